/*
 * Copies the player's record as JSON text into the cloud key-value store whenever the save manager
 * raises OnCloudSaved. Creation initialises the store and signs in anonymously, while enabling and
 * disabling only add and remove the event handler. A mirror run signs in first if that has not
 * happened yet, then writes. A reported failure is logged and not retried; the next save event
 * starts afresh.
 */
#include "progression/save/CloudSaveMirror.h"

#include "engine/base/Log.h"
#include "platform/PlatformServices.h"
#include "progression/save/CloudSaveManager.h"

namespace {
CloudStore* Cloud() { return PlatformServices::Current().cloud.get(); }
}  // namespace

void CloudSaveMirror::OnCreate() { InitializeCloudServices(); }

void CloudSaveMirror::OnEnable() {
    if (auto manager = CloudSaveManager::Instance())
        manager->OnCloudSaved.Add(this, &CloudSaveMirror::MirrorDataToCloud);
}

void CloudSaveMirror::OnDisable() {
    if (auto manager = CloudSaveManager::Instance())
        manager->OnCloudSaved.Remove(this, &CloudSaveMirror::MirrorDataToCloud);
}

void CloudSaveMirror::InitializeCloudServices() {
    CloudStore* cloud = Cloud();
    if (!cloud) {
        Log::Info("[CloudSaveMirror] No cloud key-value service on this device; nothing is mirrored");
        return;
    }
    cloud->Initialize(*this, [this](const std::optional<std::string>& error) {
        if (error) {
            Log::Error("[CloudSaveMirror] Cloud services initialisation failed: {}", *error);
            return;
        }
        // Looked up anew instead of captured, so a store that is gone by the time this callback
        // runs ends the step here.
        CloudStore* store = Cloud();
        if (!store || store->IsSignedIn()) return;
        store->SignInAnonymously(*this, [](const std::optional<std::string>& failure) {
            if (failure)
                Log::Error("[CloudSaveMirror] Anonymous sign-in failed: {}", *failure);
            else
                Log::Info("[CloudSaveMirror] Anonymous sign-in succeeded");
        });
    });
}

void CloudSaveMirror::MirrorDataToCloud() {
    CloudStore* cloud = Cloud();
    if (!cloud) return;
    if (cloud->IsSignedIn()) {
        WriteMirror();
        return;
    }
    cloud->SignInAnonymously(*this, [this](const std::optional<std::string>& error) {
        if (error)
            Log::Error("[CloudSaveMirror] Mirror failed: {}", *error);
        else
            WriteMirror();
    });
}

// The key is the platform account's id, not the anonymous sign-in. The record is read here, at
// write time, so after a wait for sign-in the copy holds the record as it is now, not as it was
// when the save event fired.
void CloudSaveMirror::WriteMirror() {
    CloudStore* cloud = Cloud();
    AccountService* account = PlatformServices::Current().account.get();
    auto manager = CloudSaveManager::Instance();
    if (!cloud || !account || !manager) return;
    const std::string id = account->GetUserId();
    if (id.empty()) {
        Log::Error("[CloudSaveMirror] Mirror failed: the player has no account id");
        return;
    }
    cloud->Save(*this, {{id, manager->GetCurrentGameData().ToJson()}}, [id](const std::optional<std::string>& error) {
        if (error)
            Log::Error("[CloudSaveMirror] Mirror failed: {}", *error);
        else
            Log::Info("[CloudSaveMirror] Record mirrored for player {}", id);
    });
}
