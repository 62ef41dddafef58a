#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace Content {

/// Shows its mark on a button while the button cannot be pressed.
class LockMark : public Component {
public:
    Ref<Label> mark;

protected:
    void OnLateFrame() override;
};

}  // namespace Content
