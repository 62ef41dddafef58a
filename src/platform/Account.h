#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Tracked.h"

enum class SignInStatus { Success = 0, InternalError = 1, Canceled = 2 };

enum class SavedGameStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };

/// Where an open reads a saved game from.
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };

/// Which copy wins when two copies of a saved game disagree.
enum class ConflictResolutionStrategy { UseLongestPlaytime, UseMostRecentlySaved };

std::string_view StatusName(SignInStatus status);
std::string_view StatusName(SavedGameStatus status);

/// What an open tells about a saved game; it names the game for the read, commit and delete that follow.
struct SavedGameMetadata {
    std::string name;
    std::chrono::milliseconds TotalTimePlayed{0};
    std::string description;
    bool exists = false;  ///< false when nothing has been stored under the name yet
};

/// The metadata changes that a commit stores with the data.
struct SavedGameUpdate {
    std::optional<std::chrono::milliseconds> playedTime;
    std::optional<std::string> description;

    SavedGameUpdate& WithUpdatedPlayedTime(std::chrono::milliseconds time) {
        playedTime = time;
        return *this;
    }
    SavedGameUpdate& WithUpdatedDescription(std::string text) {
        description = std::move(text);
        return *this;
    }
};

/// The player's account and its saved games. Every call returns at once; its callback runs later on the
/// main thread of the application that made the call, and never once `owner` has ended.
class AccountService {
public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using OpenCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameStatus, const std::vector<std::uint8_t>&)>;
    using CommitCallback = std::function<void(SavedGameStatus)>;

    virtual ~AccountService() = default;

    virtual bool IsAuthenticated() const = 0;
    /// The sign-in that asks the player nothing.
    virtual void Authenticate(const Tracked& owner, SignInCallback callback) = 0;
    /// The sign-in the player asked for.
    virtual void ManuallyAuthenticate(const Tracked& owner, SignInCallback callback) = 0;
    virtual std::string GetUserId() const = 0;
    virtual std::string GetUserDisplayName() const = 0;
    /// The address of the player's picture, or empty.
    virtual std::string GetUserImageUrl() const = 0;

    virtual void OpenWithAutomaticConflictResolution(const Tracked& owner, const std::string& name, DataSource source,
                                                     ConflictResolutionStrategy strategy, OpenCallback callback) = 0;
    /// The stored bytes; none when nothing is stored.
    virtual void ReadBinaryData(const Tracked& owner, const SavedGameMetadata& game, ReadCallback callback) = 0;
    /// Replaces the stored bytes and metadata as one: on failure the earlier copy stays whole.
    virtual void CommitUpdate(const Tracked& owner, const SavedGameMetadata& game, const SavedGameUpdate& update,
                              std::vector<std::uint8_t> data, CommitCallback callback) = 0;
    /// Deletes the saved game; nothing reports when it is done.
    virtual void Delete(const SavedGameMetadata& game) = 0;
};
