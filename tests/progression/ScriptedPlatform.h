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
    bool hold = false;

    void Reply(const Tracked& owner, std::function<void()> reply) {
        if (hold)
            held_.push_back({owner.Anchor(), std::move(reply)});
        else
            Application::Current().Post(owner.Anchor(), std::move(reply));
    }
    /// Posts every held reply; they run at the next frame.
    void Release() {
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
    std::string GetUserId() const override { return signedIn ? id : ""; }
    std::string GetUserDisplayName() const override { return signedIn ? displayName : ""; }
    std::string GetUserImageUrl() const override { return signedIn ? imageUrl : ""; }

    void OpenWithAutomaticConflictResolution(const Tracked& owner, const std::string& name, DataSource,
                                             ConflictResolutionStrategy, OpenCallback callback) override {
        ++opens;
        const SavedGameStatus status = Next(openResults);
        SavedGameMetadata game{name, playedTime, description, stored.has_value()};
        Reply(owner, [callback, status, game] { callback(status, game); });
    }
    void ReadBinaryData(const Tracked& owner, const SavedGameMetadata&, ReadCallback callback) override {
        ++reads;
        const SavedGameStatus status = Next(readResults);
        std::vector<std::uint8_t> bytes;
        if (status == SavedGameStatus::Success && stored) bytes.assign(stored->begin(), stored->end());
        Reply(owner, [callback, status, bytes] { callback(status, bytes); });
    }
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
    void SignIn(const Tracked& owner, SignInCallback callback) {
        Reply(owner, [this, callback] {
            if (signInResult == SignInStatus::Success) signedIn = true;
            callback(signInResult);
        });
    }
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
            if (!initialized) return done(std::string("cloud services are not initialised"));
            signedIn = true;
            done(std::nullopt);
        });
    }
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
    std::map<std::string, Bitmap> pictures;
    std::vector<std::string> asked;

    void GetTexture(const Tracked& owner, const std::string& url, Callback callback) override {
        asked.push_back(url);
        Result result;
        if (auto found = pictures.find(url); found != pictures.end()) {
            result.ok = true;
            result.image = found->second;
        } else {
            result.error = "HTTP/1.1 404 Not Found";
        }
        Reply(owner, [callback, result] { callback(result); });
    }
};
