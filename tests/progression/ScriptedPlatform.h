/*
 * Plays the account, key-value store, picture download, ads and purchases in memory, so that a
 * test decides every outcome. Most calls count themselves and hand a closure to
 * ScriptedReplies::Reply, which posts it to the main thread instead of calling back from inside
 * the call. What a method does before Reply takes effect at once; what sits in the closure waits
 * until the reply runs, which makes a difference while replies are held. Ad notices and purchases
 * come only when the test raises them.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Application.h"
#include "platform/PlatformServices.h"

/// Replies of a scripted service: each posted to the main thread at once, or held until released, so a test
/// can keep a call in flight.
class ScriptedReplies {
public:
    // Read at each Reply. Clearing it does not send what is already held; that takes Release.
    bool hold = false;

    // The owner's anchor is kept beside a held reply, so Release can post it just as the direct
    // path would have.
    void Reply(const Tracked& owner, std::function<void()> reply) {
        if (hold)
            held_.push_back({owner.Anchor(), std::move(reply)});
        else
            Application::Current().Post(owner.Anchor(), std::move(reply));
    }
    /// Posts every held reply; they run at the next frame.
    void Release() {
        // Replies go out in the order of the calls. The flag hold stays as it is, so while it is
        // set a call made by one of these replies is held again.
        for (auto& [owner, reply] : held_) Application::Current().Post(owner, std::move(reply));
        held_.clear();
    }
    std::size_t Held() const { return held_.size(); }

private:
    std::vector<std::pair<std::shared_ptr<LifeAnchor>, std::function<void()>>> held_;
};

/// An account whose saved game lives in memory and whose every call can be made to fail or wait.
class ScriptedAccount : public AccountService, public ScriptedReplies {
public:
    // Set by a successful sign-in reply, or directly by a test that wants a player who is signed
    // in from the start.
    bool signedIn = false;
    std::string id = "player-7";
    std::string displayName = "Ada";
    std::string imageUrl;
    SignInStatus signInResult = SignInStatus::Success;

    std::optional<std::string> stored;  ///< the saved game's bytes; none until something is stored
    std::chrono::milliseconds playedTime{0};
    std::string description;

    /// Statuses the next calls report, in order; Success once a list runs dry.
    std::deque<SavedGameStatus> openResults, readResults, commitResults;
    // Counted when the call is made, so failed and held calls are included.
    int authenticateCalls = 0, manualCalls = 0, opens = 0, reads = 0, commits = 0, deletes = 0;

    bool IsAuthenticated() const override { return signedIn; }
    void Authenticate(const Tracked& owner, SignInCallback callback) override {
        ++authenticateCalls;
        SignIn(owner, std::move(callback));
    }
    void ManuallyAuthenticate(const Tracked& owner, SignInCallback callback) override {
        ++manualCalls;
        SignIn(owner, std::move(callback));
    }
    // Empty while signed out, whatever id holds; the name and picture address follow the same
    // rule.
    std::string GetUserId() const override { return signedIn ? id : ""; }
    std::string GetUserDisplayName() const override { return signedIn ? displayName : ""; }
    std::string GetUserImageUrl() const override { return signedIn ? imageUrl : ""; }

    // Status and metadata are fixed at the call, so a held open still reports the game as it was
    // then. The last member says whether anything is stored; data source and conflict strategy
    // have no effect.
    void OpenWithAutomaticConflictResolution(const Tracked& owner, const std::string& name, DataSource,
                                             ConflictResolutionStrategy, OpenCallback callback) override {
        ++opens;
        const SavedGameStatus status = Next(openResults);
        SavedGameMetadata game{name, playedTime, description, stored.has_value()};
        Reply(owner, [callback, status, game] { callback(status, game); });
    }
    // There is one saved game, so the metadata is not looked at. The bytes are empty both after a
    // failure and after a success with nothing stored.
    void ReadBinaryData(const Tracked& owner, const SavedGameMetadata&, ReadCallback callback) override {
        ++reads;
        const SavedGameStatus status = Next(readResults);
        std::vector<std::uint8_t> bytes;
        if (status == SavedGameStatus::Success && stored) bytes.assign(stored->begin(), stored->end());
        Reply(owner, [callback, status, bytes] { callback(status, bytes); });
    }
    // A successful commit changes the stored game before its reply, so a test that holds replies
    // already sees the new bytes. A failed one changes nothing, and an update without a played
    // time or description leaves the old one.
    void CommitUpdate(const Tracked& owner, const SavedGameMetadata&, const SavedGameUpdate& update,
                      std::vector<std::uint8_t> data, CommitCallback callback) override {
        ++commits;
        const SavedGameStatus status = Next(commitResults);
        if (status == SavedGameStatus::Success) {
            stored = std::string(data.begin(), data.end());
            if (update.playedTime) playedTime = *update.playedTime;
            if (update.description) description = *update.description;
        }
        Reply(owner, [callback, status] { callback(status); });
    }
    void Delete(const SavedGameMetadata&) override {
        ++deletes;
        stored.reset();
        playedTime = {};
    }

private:
    // Shared by the silent and the manual sign-in. The result is read when the reply runs, so a
    // test may still change it while the reply is held. The flag is set before the callback, which
    // may therefore ask for the user's id at once; a failure does not sign out a player who was
    // signed in.
    void SignIn(const Tracked& owner, SignInCallback callback) {
        Reply(owner, [this, callback] {
            if (signInResult == SignInStatus::Success) signedIn = true;
            callback(signInResult);
        });
    }
    // Takes one status per call: with {TimeoutError} in commitResults the first commit fails and
    // the second succeeds.
    static SavedGameStatus Next(std::deque<SavedGameStatus>& results) {
        if (results.empty()) return SavedGameStatus::Success;
        SavedGameStatus status = results.front();
        results.pop_front();
        return status;
    }
};

/// A key-value store in memory.
class ScriptedCloudStore : public CloudStore, public ScriptedReplies {
public:
    bool initialized = false, signedIn = false;
    // Each is both switch and message: a text makes the call fail with that text, and nothing
    // means success. They are read when the reply runs, not at the call.
    std::optional<std::string> failInitialize, failSave;
    std::map<std::string, std::string> entries;
    int saves = 0;

    void Initialize(const Tracked& owner, Done done) override {
        Reply(owner, [this, done] {
            if (!failInitialize) initialized = true;
            done(failInitialize);
        });
    }
    bool IsSignedIn() const override { return signedIn; }
    void SignInAnonymously(const Tracked& owner, Done done) override {
        Reply(owner, [this, done] {
            // Signing in works only after an Initialize whose reply succeeded, so the order of the
            // two calls matters.
            if (!initialized) return done(std::string("cloud services are not initialised"));
            signedIn = true;
            done(std::nullopt);
        });
    }
    // The values are merged into the entries: named keys are overwritten and others stay. On
    // failure none is written, yet the call still counts in saves.
    void Save(const Tracked& owner, std::map<std::string, std::string> values, Done done) override {
        ++saves;
        Reply(owner, [this, values, done] {
            if (!failSave)
                for (const auto& [key, value] : values) entries[key] = value;
            done(failSave);
        });
    }
};

/// Pictures by address, from a table.
class ScriptedWeb : public WebDownload, public ScriptedReplies {
public:
    std::map<std::string, Texture> pictures;
    std::vector<std::string> asked;

    // The lookup happens at the call, so a picture added while the reply is held comes too late.
    // An address not in the table fails with the 404 text.
    void GetTexture(const Tracked& owner, const std::string& url, Callback callback) override {
        asked.push_back(url);
        Result result;
        if (auto found = pictures.find(url); found != pictures.end()) {
            result.ok = true;
            result.picture = found->second;
        } else {
            result.error = "HTTP/1.1 404 Not Found";
        }
        Reply(owner, [callback, result] { callback(result); });
    }
};

/// An ad whose notices the test raises itself; it counts what the game asked of it.
template <class Base>
class ScriptedAd : public Base {
public:
    std::string unitId;
    bool ready = false;  ///< what the ready test answers
    int loads = 0, shows = 0;
    std::vector<std::string> placementsShown;

    AdInfo Info() const { return {unitId, "Scripted", "creative-1"}; }
    // Only counts; the ad stays unready until the test calls Loaded.
    void Load() override { ++loads; }
    bool IsReady() const override { return ready; }
    /// The network's notices, as a test plays them.
    void Loaded() {
        // Set before the notice, so a handler that asks IsReady gets true.
        ready = true;
        // The event belongs to a base that depends on the template parameter, so the name is found
        // only through this.
        this->OnLoaded.Raise(Info());
    }
    void Displayed() {
        // Showing uses the ad up: a handler of the notice already finds it unready, and another
        // Loaded is needed to make it ready again.
        ready = false;
        this->OnDisplayed.Raise(Info());
    }
    void Closed() { this->OnClosed.Raise(Info()); }
};

class ScriptedRewardedAd : public ScriptedAd<RewardedAd> {
public:
    // Records the request without looking at ready and raises nothing; the test follows with
    // Displayed, Rewarded and Closed in whatever order it wants to try.
    void Show(const std::string& placement) override {
        ++shows;
        placementsShown.push_back(placement);
    }
    void Rewarded(std::string name, int amount) { OnRewarded.Raise(Info(), AdReward{std::move(name), amount}); }
};

class ScriptedInterstitialAd : public ScriptedAd<InterstitialAd> {
public:
    void Show() override { ++shows; }
};

/// An ad network that answers every start-up at the next frame, with success unless told to fail.
class ScriptedAds : public AdService, public ScriptedReplies {
public:
    std::optional<std::string> failInitialize;
    int initializeCalls = 0;
    // Every ad made is kept in order of creation, so the test can reach the ones the game holds
    // and raise their notices.
    std::vector<std::shared_ptr<ScriptedRewardedAd>> rewarded;
    std::vector<std::shared_ptr<ScriptedInterstitialAd>> interstitials;

    void Initialize(const std::string& appKey, const std::optional<std::string>&) override {
        ++initializeCalls;
        Reply(life_, [this, appKey] {
            if (failInitialize)
                OnInitializeFailed.Raise(AdError{*failInitialize});
            else
                OnInitialized.Raise(AdConfiguration{appKey});
        });
    }
    // Makes a new ad on each call, even for a unit id asked for before.
    std::shared_ptr<RewardedAd> MakeRewardedAd(const std::string& adUnitId) override {
        auto ad = std::make_shared<ScriptedRewardedAd>();
        ad->unitId = adUnitId;
        rewarded.push_back(ad);
        return ad;
    }
    std::shared_ptr<InterstitialAd> MakeInterstitialAd(const std::string& adUnitId) override {
        auto ad = std::make_shared<ScriptedInterstitialAd>();
        ad->unitId = adUnitId;
        interstitials.push_back(ad);
        return ad;
    }

private:
    // Initialize is given no owner, so its replies are posted under this one.
    Tracked life_;
};

/// A store whose catalogue the test writes; it connects at the next frame and keeps its listener, as a real
/// store does, for the test to hand purchases to.
class ScriptedStore : public PurchaseService, public ScriptedReplies {
public:
    class Controller : public StoreController {
    public:
        std::vector<Product> catalogue;
        std::vector<std::string> started;
        // Returns the first match, or null for an unknown id. The pointer leads into catalogue, so
        // changing that list can leave it dangling.
        const Product* FindProduct(std::string_view id) const override {
            for (const Product& product : catalogue)
                if (product.definition.id == id) return &product;
            return nullptr;
        }
        // Notes the id only; no purchase reaches the listener until the test calls Bought.
        void StartPurchase(const Product& product) override { started.push_back(product.definition.id); }
    };

    std::shared_ptr<Controller> controller = std::make_shared<Controller>();
    std::shared_ptr<StoreListener> listener;
    std::vector<ProductDefinition> registered;
    std::optional<StoreFailure> fail;
    int initializeCalls = 0;

    void Initialize(std::vector<ProductDefinition> products, std::shared_ptr<StoreListener> storeListener) override {
        ++initializeCalls;
        registered = std::move(products);
        // Stored before the reply, so it is there even while the connection's outcome is held.
        listener = std::move(storeListener);
        Reply(life_, [this] {
            if (fail)
                listener->OnInitializeFailed(*fail);
            else
                listener->OnInitialized(controller, std::make_shared<StoreExtensions>());
        });
    }
    /// The store reports a purchase of `id`, as after the player paid.
    PurchaseProcessing Bought(const std::string& id) {
        // The product is made from the id alone, without the catalogue, so a test can also report
        // one the store does not list. The listener is called directly and its answer returned;
        // Initialize must have come first, since the listener is null until then.
        Product product{{id, ProductKind::Consumable}, "", "", true};
        return listener->ProcessPurchase(product);
    }

private:
    Tracked life_;
};
