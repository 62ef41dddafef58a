#pragma once

/// Mixed into a component that can be played on demand, as an effect is.
class Playable {
public:
    virtual ~Playable() = default;
    virtual void Play() = 0;
};
