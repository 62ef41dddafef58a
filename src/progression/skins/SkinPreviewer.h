#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class SkinnedMeshRenderer;

namespace General {

class SkinDatabase;
class SkinsManager;

/// Dresses the shop's preview model: in the equipped skin when enabled, in the selected one whenever the
/// selection changes.
class SkinPreviewer : public Component {
public:
    std::shared_ptr<const SkinDatabase> skinDatabase;
    Ref<SkinnedMeshRenderer> skinRenderer;

protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void ShowSelectedSkin();

    Ref<SkinsManager> _shop;
};

}  // namespace General
