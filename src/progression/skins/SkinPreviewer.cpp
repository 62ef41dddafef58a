/*
 * Puts a mesh on the shop's preview model from two sources: the save record's equipped id on
 * enable, and the shop's selected tile on each selection change. Both paths look the id up in the
 * database and leave the model as it was when no mesh comes back.
 */
#include "progression/skins/SkinPreviewer.h"

#include "engine/base/Log.h"
#include "engine/render/Renderers.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/skins/Skin.h"
#include "progression/skins/SkinDatabase.h"
#include "progression/skins/SkinsManager.h"

namespace General {

void SkinPreviewer::OnEnable() {
    auto save = CloudSaveManager::Instance();
    if (!save || !skinDatabase || !skinRenderer) return;
    const std::string& id = save->GetEquippedSkinId();
    if (auto mesh = skinDatabase->GetMeshById(id))
        skinRenderer->SetSharedMesh(std::move(mesh));
    else
        Log::Warning("[SkinPreviewer] Equipped skin mesh not found for ID: {}", id);
}

void SkinPreviewer::OnFirstFrame() {
    // Remembered so that OnDestroy unsubscribes from the same shop that was subscribed to here.
    if ((_shop = SkinsManager::Instance())) _shop->OnSkinSelectionChanged.Add(this, &SkinPreviewer::ShowSelectedSkin);
}

void SkinPreviewer::ShowSelectedSkin() {
    Ref<Skin> selected = _shop ? _shop->CurrentlySelectedSkin() : Ref<Skin>{};
    // The selection can be empty, because the shop accepts a null tile and still raises the event;
    // the model then keeps its last mesh.
    if (!selected || !skinDatabase || !skinRenderer) return;
    if (auto mesh = skinDatabase->GetMeshById(selected->SkinId()))
        skinRenderer->SetSharedMesh(std::move(mesh));
    else
        Log::Warning("[SkinPreviewer] Selected skin mesh not found for ID: {}", selected->SkinId());
}

void SkinPreviewer::OnDestroy() {
    if (_shop) _shop->OnSkinSelectionChanged.Remove(this, &SkinPreviewer::ShowSelectedSkin);
}

}  // namespace General
