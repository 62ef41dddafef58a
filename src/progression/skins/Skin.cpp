/*
 * Drives one tile of the skin grid. Creation finds the tile's pictures by object name, the first
 * frame connects the button and the shop's events, and a press hands the tile to the shop as its
 * selection. The marks are read afresh from the save record each time the shop reports an unlock
 * or an equip, so the tile keeps no ownership state of its own.
 */
#include "progression/skins/Skin.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/skins/SkinsManager.h"

namespace General {

namespace {

/// The tile itself and everything below it, inactive objects included, parents before their children.
void Collect(SceneObject& object, std::vector<SceneObject*>& into) {
    into.push_back(&object);
    for (SceneObject* child : object.Children()) Collect(*child, into);
}

}  // namespace

void Skin::OnCreate() {
    std::vector<SceneObject*> objects;
    Collect(Object(), objects);
    bool foundPicture = false, foundOwned = false, foundEquipped = false;
    auto take = [](SceneObject& object, Ref<Image>& into, bool& found) {
        // Set before the component is checked, so a well-named object without an Image gets its
        // own warning and not the "could not find" one as well.
        found = true;
        Image* image = object.GetComponent<Image>();
        if (!image) Log::Warning("[Skin] '{}' has no Image component.", object.Name());
        into = image;  // a later match replaces an earlier one, image or not
    };
    for (SceneObject* object : objects) {
        const std::string& name = object->Name();
        // The match is case-sensitive and looks for the text anywhere in the name. The three tests
        // are independent, so one object can fill more than one reference.
        if (name.find("Image - Skin") != std::string::npos) take(*object, skinImage, foundPicture);
        if (name.find("Owned Indicator") != std::string::npos) take(*object, ownedIndicator, foundOwned);
        if (name.find("Equipped Indicator") != std::string::npos) take(*object, equippedIndicator, foundEquipped);
    }
    if (!foundPicture) Log::Warning("[Skin] Could not find child with name containing 'Image - Skin'");
    if (!foundOwned) Log::Warning("[Skin] Could not find child with name containing 'Owned Indicator'");
    if (!foundEquipped) Log::Warning("[Skin] Could not find child with name containing 'Equipped Indicator'");
    if (skinId.empty()) Log::Error("[Skin] Skin ID is not set!");
}

void Skin::OnFirstFrame() {
    _button = GetComponent<Button>();
    // A tile without a Button stops here: it neither follows the shop's events nor draws its marks
    // at the start.
    if (!_button) {
        Log::Error("[Skin] No Button component found.");
        return;
    }
    _button->onClick.Add(this, &Skin::Clicked);
    if (auto shop = SkinsManager::Instance()) {
        shop->OnSkinUnlocked.Add(this, &Skin::UpdateIndicators);
        shop->OnSkinEquipped.Add(this, &Skin::UpdateIndicators);
    }
    UpdateIndicators();
}

void Skin::UpdateIndicators() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    const bool owned = save->IsSkinOwned(skinId);
    const bool equipped = save->GetEquippedSkinId() == skinId;
    // The two marks exclude each other: the equipped skin is owned too, but shows only the
    // equipped mark.
    if (equippedIndicator) equippedIndicator->Object().SetActive(equipped);
    if (ownedIndicator) ownedIndicator->Object().SetActive(owned && !equipped);
}

void Skin::Clicked() {
    if (auto shop = SkinsManager::Instance()) {
        shop->SetCurrentlySelectedSkin(this);
        // Drawn on every press, even when the tile was already selected and the call above raised
        // no event.
        shop->ShowOutline(this);
    }
}

void Skin::OnDestroy() {
    if (_button) _button->onClick.Remove(this, &Skin::Clicked);
    if (auto shop = SkinsManager::Instance()) {
        shop->OnSkinUnlocked.Remove(this, &Skin::UpdateIndicators);
        shop->OnSkinEquipped.Remove(this, &Skin::UpdateIndicators);
    }
}

}  // namespace General
