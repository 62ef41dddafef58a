#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace Content {

/// The Escape key (a phone's back button) closes the topmost open window: each entry says whether its window
/// is open and how to close it, topmost first.
class BackKey : public Component {
public:
    struct Window {
        std::function<bool()> open;
        std::function<void()> close;
    };
    std::vector<Window> windows;

protected:
    void OnFrame() override;
};

}  // namespace Content
