#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace General {

/// Hides its target each time its countdown runs out, then counts again from the start. It counts only
/// while its own object is shown, so with itself as target it hides itself a while after each showing.
class DisableMe : public Component {
public:
    float timer = 0;  ///< seconds
    Ref<SceneObject> objectToDisable;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float _timerCopy = 0;
};

}  // namespace General
