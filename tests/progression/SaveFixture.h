#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "core/ui/PopupMessageManager.h"
#include "core/ui/PopupWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/ScriptedPlatform.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/wallet/Offers.h"
#include "support/TestApp.h"

/// The main menu with the game-flow hub and the save manager over scripted services, with every status
/// text, toast, window and load noted.
class SaveFixture : public ::testing::Test {
public:
    /// A canvas with its safe area, and the toast and window services with plain templates.
    static void SafeAreaCanvas(Scene& s) {
        SceneObject& canvas = s.AddObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        SceneObject& safe = canvas.AddChild("Safe Area");
        safe.AddComponent<RectTransform>().Stretch();
        safe.AddComponent<SafeArea>();
    }
    static void Popups(Scene& s) {
        SafeAreaCanvas(s);
        SceneObject& services = s.AddObject("Popups");
        auto& toasts = services.AddComponent<UI::PopupMessageManager>();
        auto toast = [](SceneObject& root) {
            root.AddComponent<RectTransform>();
            root.AddComponent<Label>();
        };
        toasts.textOnlyPopupTemplate = Template("Toast", toast);
        toasts.textWithBackgroundPopupTemplate = Template("Banner", toast);
        services.AddComponent<UI::PopupWindowMessageManager>().popupWindowTemplate =
            Template("Window", [](SceneObject& root) {
                root.AddComponent<RectTransform>();
                auto& window = root.AddComponent<UI::PopupWindow>();
                window.titleText = &root.AddChild("Title").AddComponent<Label>();
                window.messageText = &root.AddChild("Message").AddComponent<Label>();
                window.closeButton = &root.AddChild("Close").AddComponent<Button>();
                window.okButton = &root.AddChild("OK").AddComponent<Button>();
            });
    }

    /// The hidden bonus-coin offer that the save manager opens on a return with earnings.
    static void BonusCoinOffer(Scene& s) {
        SceneObject& panel = s.AddObject("Bonus Coin Offer");
        panel.SetActive(false);
        auto& offer = panel.AddComponent<General::BonusCoinOffer>();
        offer.earnedCoinsText = &panel.AddChild("Earned").AddComponent<Label>();
        SceneObject& claim = panel.AddChild("Claim");
        offer.claimBonusWithDiamond = &claim.AddComponent<Button>();
        claim.AddChild("Price").AddComponent<Label>();
    }

    static std::vector<SceneDefinition> Scenes() {
        auto menu = [](Scene& s) {
            s.AddObject("GameManager").AddComponent<Managers::GameManager>();
            s.AddObject("CloudSaveManager").AddComponent<CloudSaveManager>();
            Popups(s);
            BonusCoinOffer(s);
        };
        return {
            {"Main Menu", menu}, {"Level 1", SafeAreaCanvas}, {"Level 2", SafeAreaCanvas}, {"Level 3", SafeAreaCanvas}};
    }

    explicit SaveFixture(bool start = true) {
        auto& services = PlatformServices::Current();
        services.account = account;
        services.cloud = cloud;
        services.web = web;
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

    /// The texts of the toasts on the screen, oldest first.
    std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        for (Label* label : t->FindObjectsOfType<Label>())
            if (label->Object().Name().rfind("PopupMessage", 0) == 0) texts.push_back(label->Text());
        return texts;
    }
    /// The open windows as "title: message".
    std::vector<std::string> Windows() {
        std::vector<std::string> open;
        for (auto* window : t->FindObjectsOfType<UI::PopupWindow>())
            open.push_back(window->titleText->Text() + ": " + window->messageText->Text());
        return open;
    }
    const GameData& data() { return manager().GetCurrentGameData(); }
    /// Whether the menu's bonus-coin offer is open.
    bool OfferShown() {
        SceneObject* offer = t->FindObject("Bonus Coin Offer");
        return offer && offer->ActiveSelf();
    }

    /// Signs in and loads, as the menu's sign-in does, and lets the replies arrive.
    void SignInAndLoad() {
        account->signedIn = true;
        manager().WaitAndLoadFromCloud();
        t.Frames(3);
    }
    /// Plays level 1 dealing `damage`, then returns to the menu, which credits the earnings.
    void EarnInALevel(std::int64_t damage) {
        t->LoadScene("Level 1");
        t.Frame();
        Managers::GameManager::Instance()->TriggerGameStart(1);
        manager().AddMoney(damage);
        t->LoadScene("Main Menu");
        t.Frame();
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
    std::vector<std::string> statuses;
    int loads = 0, saves = 0;
};
