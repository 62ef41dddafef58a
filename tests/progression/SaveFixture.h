#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "progression/ScriptedPlatform.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/save/PopupServices.h"
#include "support/TestApp.h"

/// The main menu with the game-flow hub and the save manager over scripted services, with every status
/// text, toast, window and load noted.
class SaveFixture : public ::testing::Test {
public:
    static std::vector<SceneDefinition> Scenes() {
        auto menu = [](Scene& s) {
            s.AddObject("GameManager").AddComponent<Managers::GameManager>();
            s.AddObject("CloudSaveManager").AddComponent<CloudSaveManager>();
        };
        return {{"Main Menu", menu}, {"Level 1", nullptr}, {"Level 2", nullptr}, {"Level 3", nullptr}};
    }

    explicit SaveFixture(bool start = true) {
        auto& services = PlatformServices::Current();
        services.account = account;
        services.cloud = cloud;
        services.web = web;
        auto& popups = PopupServices::Current();
        popups.showPopupMessage = [this](const std::string& m) { toasts.push_back(m); };
        popups.showPopupWindow = [this](const std::string& title, const std::string& m) {
            windows.push_back(title + ": " + m);
        };
        popups.openBonusCoinOffer = [this] {
            ++offers;
            return true;
        };
        if (start) Start();
    }

    /// Runs the first frame: the main menu is built and the manager starts.
    void Start() {
        t.Frame();
        Listen();
    }
    void Listen() {
        manager().OnStatusUpdated.Add(&listener, [this](const std::string& s) { statuses.push_back(s); });
        manager().OnCloudLoaded.Add(&listener, [this] { ++loads; });
        manager().OnCloudSaved.Add(&listener, [this] { ++saves; });
    }

    CloudSaveManager& manager() { return *CloudSaveManager::Instance(); }
    const GameData& data() { return manager().GetCurrentGameData(); }

    /// Signs in and loads, as the menu's sign-in does, and lets the replies arrive.
    void SignInAndLoad() {
        account->signedIn = true;
        manager().WaitAndLoadFromCloud();
        t.Frames(3);
    }
    /// A stored game holding this record.
    void Store(const GameData& record) { account->stored = record.ToJson(); }
    GameData StoredRecord() {
        std::string error;
        auto record = GameData::FromJson(account->stored.value_or(""), error);
        EXPECT_TRUE(record) << error;
        return record.value_or(GameData{});
    }

    TestApp t{Scenes()};
    std::shared_ptr<ScriptedAccount> account = std::make_shared<ScriptedAccount>();
    std::shared_ptr<ScriptedCloudStore> cloud = std::make_shared<ScriptedCloudStore>();
    std::shared_ptr<ScriptedWeb> web = std::make_shared<ScriptedWeb>();
    Tracked listener;
    std::vector<std::string> statuses, toasts, windows;
    int loads = 0, saves = 0, offers = 0;
};
