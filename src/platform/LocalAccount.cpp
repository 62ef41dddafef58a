/*
 * Keeps the player's account and saved games in one local folder, with the system user as the
 * player. Sign-in takes a lock on that folder, and until it has succeeded the saved-game calls are
 * refused. Each call checks its input on the calling thread, queues the file work on the worker
 * with copies of what it needs, and posts the reply to the application. A saved game is a pair of
 * files, N.json for the data and N.meta for the played time and description.
 */
#include "platform/LocalAccount.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "platform/DataFolder.h"

namespace fs = std::filesystem;

namespace {

/// A saved game's name becomes a file name: letters, digits, '-' and '_' only.
bool IsSafeName(const std::string& name) {
    // Without '.' and '/' a name cannot lead out of the folder: "slot_1" passes, "../slot" does
    // not. The length limit leaves room for the endings added to it.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

/// The address of a local file: every byte of the path but letters, digits, "-._~" and '/' is
/// percent-encoded, so a folder named with a blank, '#' or '%' still names the file.
std::string FileAddress(const fs::path& file) {
    // A blank is byte 0x20, so its halves 2 and 0 give "%20". The cast to unsigned matters for
    // bytes above 127, which as a signed char would give a negative index into hex.
    constexpr char hex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::string_view("-._~/").find(c) != std::string_view::npos) {
            address += c;
        } else {
            address += '%';
            address += hex[byte >> 4];
            address += hex[byte & 15];
        }
    }
    return address;
}

struct Metadata {
    std::int64_t playedMilliseconds = 0;
    std::string description;
};

/// `N.meta`: the played time in milliseconds on the first line, the description on the second.
Metadata ParseMetadata(const std::string& text) {
    // Damaged text gives defaults instead of an error: "1500" is read as 1500, "-5" becomes 0, and
    // "abc" or a number too large for stoll throws and also ends as 0. Empty text gives 0 and no
    // description.
    Metadata meta;
    std::istringstream in(text);
    std::string line;
    if (std::getline(in, line)) {
        try {
            meta.playedMilliseconds = std::max<std::int64_t>(0, std::stoll(line));
        } catch (...) {
            meta.playedMilliseconds = 0;
        }
    }
    std::getline(in, meta.description);
    return meta;
}

// Line breaks in the description become blanks, because ParseMetadata takes only the second line
// and would lose the rest.
std::string FormatMetadata(const Metadata& meta) {
    std::string description = meta.description;
    for (char& c : description)
        if (c == '\n' || c == '\r') c = ' ';
    return std::to_string(meta.playedMilliseconds) + "\n" + description + "\n";
}

/// Runs the reply on the main thread of `app` unless its owner has ended.
template <class F>
void Reply(Application& app, const std::shared_ptr<LifeAnchor>& owner, F reply) {
    app.Post(owner, std::move(reply));
}

}  // namespace

LocalAccount::LocalAccount(fs::path folder) : folder_(std::move(folder)), worker_(std::make_unique<Worker>()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name) userName_ = entry->pw_name;
    if (userName_.empty()) userName_ = "Player";
    std::error_code code;
    fs::path face = DataFolder::HomeFolder() / ".face";
    if (fs::is_regular_file(face, code)) face_ = face;
}

// The order matters. The worker ends first, so the folder stays locked while its jobs still write;
// clearing the target then keeps sign-in steps already posted, which use this object, from
// running. Closing the descriptor last releases the lock for another copy of the game.
LocalAccount::~LocalAccount() {
    worker_.reset();  // the writes already asked for finish first
    self_->target = nullptr;
    if (lock_ && *lock_ >= 0) ::close(*lock_);
}

std::string LocalAccount::GetUserId() const { return signedIn_ ? userName_ : std::string(); }
std::string LocalAccount::GetUserDisplayName() const { return signedIn_ ? userName_ : std::string(); }
std::string LocalAccount::GetUserImageUrl() const {
    return signedIn_ && !face_.empty() ? FileAddress(face_) : std::string();
}

void LocalAccount::Authenticate(const Tracked& owner, SignInCallback callback) { SignIn(owner, std::move(callback)); }
void LocalAccount::ManuallyAuthenticate(const Tracked& owner, SignInCallback callback) {
    SignIn(owner, std::move(callback));
}

void LocalAccount::SignIn(const Tracked& owner, SignInCallback callback) {
    Application& app = Application::Current();
    // The lock belongs to the opened file, not to the process, so opening and locking it again
    // here would be refused by the lock already held.
    if (signedIn_) {
        Reply(app, owner.Anchor(), [callback] { callback(SignInStatus::Success); });
        return;
    }
    // The reply marks the account signed in on the main thread before the caller hears of it.
    worker_->Run([this, &app, owner = owner.Anchor(), callback, folder = folder_] {
        // The worker only prepares the descriptor. signedIn_ and lock_ are changed in the posted
        // step, on the main thread, so the other methods can read them there without a mutex.
        std::string error;
        int fd = -1;
        if (DataFolder::Ensure(folder, error)) {
            const fs::path lockFile = folder / "exitzone.lock";
            fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0) {
                error = "cannot open " + lockFile.string() + ": " + std::strerror(errno);
            } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                error = "another running copy of the game holds " + folder.string();
                ::close(fd);
                // A negative descriptor is what tells the posted step that sign-in failed.
                fd = -1;
            } else if (::access(folder.c_str(), W_OK) != 0) {
                error = folder.string() + " cannot be written";
                ::close(fd);
                fd = -1;
            }
        }
        // The account's own state changes even when the caller has gone; the caller hears only if it lives.
        app.Post(self_, [this, owner, fd, error, callback] {
            if (fd >= 0) {
                if (signedIn_) {
                    ::close(fd);  // a second sign-in raced the first
                } else {
                    // From here lock_ owns the descriptor, and keeping it open is what holds the
                    // folder until the destructor.
                    lock_ = std::make_shared<int>(fd);
                    signedIn_ = true;
                }
                if (owner->target) callback(SignInStatus::Success);
            } else {
                Log::Warning("[LocalAccount] Sign-in failed: {}", error);
                if (owner->target) callback(SignInStatus::InternalError);
            }
        });
    });
}

void LocalAccount::OpenWithAutomaticConflictResolution(const Tracked& owner, const std::string& name, DataSource,
                                                       ConflictResolutionStrategy, OpenCallback callback) {
    // One copy lives on this machine, so there is never a conflict to resolve.
    Application& app = Application::Current();
    if (!signedIn_) {
        Reply(app, owner.Anchor(), [callback] { callback(SavedGameStatus::AuthenticationError, {}); });
        return;
    }
    if (!IsSafeName(name)) {
        Reply(app, owner.Anchor(), [callback] { callback(SavedGameStatus::BadInputError, {}); });
        return;
    }
    worker_->Run([&app, owner = owner.Anchor(), callback, name, folder = folder_] {
        SavedGameMetadata game;
        // The name travels on in the metadata to the read, commit or delete that follows. The
        // refusals above pass empty metadata, whose empty name IsSafeName rejects if it is used
        // anyway.
        game.name = name;
        std::string content, error;
        SavedGameStatus status = SavedGameStatus::Success;
        std::error_code code;
        // The data file alone decides whether the game exists. If only N.meta is missing, the open
        // still succeeds, with zero played time and no description.
        game.exists = fs::exists(folder / (name + ".json"), code);
        switch (DataFolder::ReadFile(folder / (name + ".meta"), 4096, content, error)) {
            case DataFolder::ReadResult::Ok: {
                Metadata meta = ParseMetadata(content);
                game.TotalTimePlayed = std::chrono::milliseconds(meta.playedMilliseconds);
                game.description = meta.description;
                break;
            }
            case DataFolder::ReadResult::Missing: break;
            case DataFolder::ReadResult::TooLarge: break;  // a broken description is no reason to lose the game
            case DataFolder::ReadResult::Failed: status = SavedGameStatus::InternalError; break;
        }
        app.Post(owner, [callback, status, game] { callback(status, game); });
    });
}

void LocalAccount::ReadBinaryData(const Tracked& owner, const SavedGameMetadata& game, ReadCallback callback) {
    Application& app = Application::Current();
    // The name is checked again because a caller can fill in the metadata itself, without an open.
    // Not being signed in takes precedence over a bad name in the status.
    if (!signedIn_ || !IsSafeName(game.name)) {
        const auto status = signedIn_ ? SavedGameStatus::BadInputError : SavedGameStatus::AuthenticationError;
        Reply(app, owner.Anchor(), [callback, status] { callback(status, {}); });
        return;
    }
    worker_->Run([&app, owner = owner.Anchor(), callback, file = folder_ / (game.name + ".json")] {
        std::string content, error;
        SavedGameStatus status = SavedGameStatus::Success;
        switch (DataFolder::ReadFile(file, MaxSavedBytes, content, error)) {
            case DataFolder::ReadResult::Ok: break;
            // A game never stored is no failure: the caller gets Success with no bytes.
            case DataFolder::ReadResult::Missing: content.clear(); break;
            case DataFolder::ReadResult::TooLarge: status = SavedGameStatus::BadInputError; break;
            case DataFolder::ReadResult::Failed: status = SavedGameStatus::InternalError; break;
        }
        std::vector<std::uint8_t> bytes(content.begin(), content.end());
        // A failed read can leave part of the file in content, which must not reach the caller as
        // data.
        if (status != SavedGameStatus::Success) bytes.clear();
        app.Post(owner, [callback, status, bytes = std::move(bytes)] { callback(status, bytes); });
    });
}

void LocalAccount::CommitUpdate(const Tracked& owner, const SavedGameMetadata& game, const SavedGameUpdate& update,
                                std::vector<std::uint8_t> data, CommitCallback callback) {
    Application& app = Application::Current();
    if (!signedIn_ || !IsSafeName(game.name)) {
        const auto status = signedIn_ ? SavedGameStatus::BadInputError : SavedGameStatus::AuthenticationError;
        Reply(app, owner.Anchor(), [callback, status] { callback(status); });
        return;
    }
    Metadata meta;
    // N.meta is rewritten whole, so a value the update leaves out is carried over from the opened
    // game. If that had 60000 ms and the update sets only a description, 60000 is stored again.
    meta.playedMilliseconds = update.playedTime ? update.playedTime->count() : game.TotalTimePlayed.count();
    meta.description = update.description ? *update.description : game.description;
    worker_->Run(
        [&app, owner = owner.Anchor(), callback, folder = folder_, name = game.name, meta, data = std::move(data)] {
            std::string error;
            // Both files go in one call, so neither target is touched until both temporaries are
            // written and synced.
            const bool ok = DataFolder::WriteFiles({{folder / (name + ".json"), std::string(data.begin(), data.end())},
                                                    {folder / (name + ".meta"), FormatMetadata(meta)}},
                                                   error);
            app.Post(owner, [callback, ok, error] {
                if (!ok) Log::Warning("[LocalAccount] Saved game not written: {}", error);
                callback(ok ? SavedGameStatus::Success : SavedGameStatus::InternalError);
            });
        });
}

void LocalAccount::Delete(const SavedGameMetadata& game) {
    // A refused delete returns silently, as there is no callback to tell. Both files have to go:
    // an open reads N.meta even without N.json, so a leftover would give its old played time and
    // description to a new game of that name. Unlinking a file that is not there changes nothing.
    if (!signedIn_ || !IsSafeName(game.name)) return;
    worker_->Run([folder = folder_, name = game.name] {
        ::unlink((folder / (name + ".json")).c_str());
        ::unlink((folder / (name + ".meta")).c_str());
    });
}
