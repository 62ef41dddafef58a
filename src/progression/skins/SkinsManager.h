#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class Button;
class Image;
class Label;
class SceneObject;
class SkinnedMeshRenderer;
struct Texture;

namespace General {

class Skin;

/// The skin shop: the selected tile, the buy, equip and draw buttons, and the draw, which spends money on a
/// random skin not owned yet at a price that rises with every skin owned. Every unlocked skin also earns a
/// free upgrade token. Ownership and the equipped skin live in the save record.
class SkinsManager : public Component {
public:
    static constexpr std::int32_t FirstTierBasePrice = 18000;
    static constexpr std::int32_t SecondTierBasePrice = 48000;
    static constexpr std::int32_t DrawsPerTier = 3;
    static constexpr float TierGrowth = 2.67f;
    static constexpr float StepWithinTier = 0.1f;

    static Ref<SkinsManager> Instance();

    /// The grid's tiles, in display order.
    std::vector<Ref<Skin>> skins;
    /// Shown while the selected skin is not owned; opens the draw panel.
    Ref<Button> buyButton;
    /// Shown while the selected skin is owned; its first label reads "Equip" or "Equipped".
    Ref<Button> equipButton;
    Ref<Button> drawButton;
    /// The price of the next draw, shown while the selected skin is not owned.
    Ref<Label> drawPriceText;
    /// The preview model; its parent is hidden while the draw panel is open.
    Ref<SkinnedMeshRenderer> previewMeshRenderer;
    Ref<SceneObject> drawRandomSkinUI;
    /// The picture of the skin just drawn.
    Ref<Image> wonSkinImage;

    Event<> OnSkinSelectionChanged;
    Event<> OnSkinUnlocked;
    Event<> OnSkinEquipped;

    /// The selected tile; none once it has been destroyed.
    Ref<Skin> CurrentlySelectedSkin() const { return _currentlySelectedSkin; }
    void SetCurrentlySelectedSkin(Skin* skin);
    /// What the next draw costs with the skins now owned; held at the largest amount rather than wrapping.
    std::int32_t CurrentDrawPrice() const;
    /// The same for a count of owned skins, without the log line.
    static std::int32_t DrawPriceFor(std::size_t ownedCount);
    /// The price of a tier's first draw.
    static std::int32_t TierBasePrice(std::size_t tier);
    /// Lights the tile's outline and puts out every other tile's.
    void ShowOutline(Skin* skin);
    /// Puts the draw panel's picture back as it was built, at full size.
    void ResetWonSkinImage();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateButtons();
    void BuySkin();
    void EquipSkin();
    void DrawRandomSkin();
    void GrantFreeToken();
    void AnimateWonSkinImage();

    Ref<Skin> _currentlySelectedSkin;
    std::shared_ptr<Texture> _originalWonSkinSprite;
    bool _registered = false;
};

}  // namespace General
