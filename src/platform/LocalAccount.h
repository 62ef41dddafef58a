#pragma once

#include <filesystem>
#include <memory>

#include "platform/Account.h"
#include "platform/Worker.h"

/// The account of the user running the program, with its saved games as files in the data folder: a game
/// named N is `N.json` holding exactly the stored bytes, with `N.meta` (played time, description) beside
/// it. Signing in takes the folder's lock, so a second running copy stays signed out.
class LocalAccount : public AccountService {
public:
    /// Largest saved game that a read accepts.
    static constexpr std::size_t MaxSavedBytes = 1 << 20;

    explicit LocalAccount(std::filesystem::path folder);
    ~LocalAccount() override;

    bool IsAuthenticated() const override { return signedIn_; }
    void Authenticate(const Tracked& owner, SignInCallback callback) override;
    void ManuallyAuthenticate(const Tracked& owner, SignInCallback callback) override;
    std::string GetUserId() const override;
    std::string GetUserDisplayName() const override;
    std::string GetUserImageUrl() const override;

    void OpenWithAutomaticConflictResolution(const Tracked& owner, const std::string& name, DataSource source,
                                             ConflictResolutionStrategy strategy, OpenCallback callback) override;
    void ReadBinaryData(const Tracked& owner, const SavedGameMetadata& game, ReadCallback callback) override;
    void CommitUpdate(const Tracked& owner, const SavedGameMetadata& game, const SavedGameUpdate& update,
                      std::vector<std::uint8_t> data, CommitCallback callback) override;
    void Delete(const SavedGameMetadata& game) override;

private:
    void SignIn(const Tracked& owner, SignInCallback callback);

    std::filesystem::path folder_;
    std::string userName_;
    std::filesystem::path face_;
    bool signedIn_ = false;  ///< main thread only
    /// The folder's lock, held once signed in; shared with the worker's jobs.
    std::shared_ptr<int> lock_;
    std::shared_ptr<LifeAnchor> self_ = std::make_shared<LifeAnchor>(LifeAnchor{this});
    std::unique_ptr<Worker> worker_;
};
