/*
 * Keeps string entries in one file and merges each save into what the file already holds.
 * Initialize must have succeeded before SignInAnonymously can, and Save refuses until then. File
 * work runs as jobs on the worker, which post their outcome back to the application, so `done` is
 * called from there and not from the worker. A save reads the file with Parse, overlays the new
 * entries and writes the text from Format.
 */
#include "platform/LocalCloudStore.h"

#include "engine/scene/Application.h"
#include "platform/DataFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads one `length:bytes` field at `at` and moves `at` past it; on failure `at` and `out` stay
// untouched. For `3:abc` read from 0, the colon is at 1, the length is 3, exactly 3 bytes follow,
// and `at` becomes 5.
bool ReadCounted(const std::string& text, std::size_t& at, std::string& out) {
    const std::size_t colon = text.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 10) return false;
    std::size_t length = 0;
    for (std::size_t i = at; i < colon; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    if (length > text.size() - colon - 1) return false;
    out = text.substr(colon + 1, length);
    at = colon + 1 + length;
    return true;
}

}  // namespace

LocalCloudStore::LocalCloudStore(fs::path folder) : folder_(std::move(folder)), worker_(std::make_unique<Worker>()) {}

LocalCloudStore::~LocalCloudStore() {
    // The worker goes before the anchor is cleared, since a job queued by Initialize reads `self_`
    // through `this`.
    worker_.reset();
    self_->target = nullptr;
}

std::optional<std::map<std::string, std::string>> LocalCloudStore::Parse(const std::string& text) {
    // Counted lengths let keys and values hold colons and line breaks. An empty text gives an
    // empty map, and of two entries with the same key the later one wins.
    std::map<std::string, std::string> entries;
    std::size_t at = 0;
    while (at < text.size()) {
        std::string key, value;
        if (!ReadCounted(text, at, key) || !ReadCounted(text, at, value)) return std::nullopt;
        if (at >= text.size() || text[at] != '\n') return std::nullopt;
        ++at;
        entries[key] = value;
    }
    return entries;
}

std::string LocalCloudStore::Format(const std::map<std::string, std::string>& entries) {
    std::string text;
    for (const auto& [key, value] : entries)
        text += std::to_string(key.size()) + ":" + key + std::to_string(value.size()) + ":" + value + "\n";
    return text;
}

void LocalCloudStore::Initialize(const Tracked& owner, Done done) {
    Application& app = Application::Current();
    worker_->Run([this, &app, owner = owner.Anchor(), done, folder = folder_] {
        std::string error;
        const bool ok = DataFolder::Ensure(folder, error);
        // The store starts even when the caller has gone; the caller hears only if it lives.
        app.Post(self_, [this, owner, ok, error, done] {
            if (ok) initialized_ = true;
            if (owner->target)
                done(ok ? std::nullopt : std::optional<std::string>("cloud services cannot start: " + error));
        });
    });
}

void LocalCloudStore::SignInAnonymously(const Tracked& owner, Done done) {
    Application& app = Application::Current();
    // Signing in takes effect at once; only the answer is posted.
    const bool ok = initialized_;
    if (ok) signedIn_ = true;
    app.Post(owner, [ok, done] {
        done(ok ? std::nullopt : std::optional<std::string>("cloud services are not initialised"));
    });
}

void LocalCloudStore::Save(const Tracked& owner, std::map<std::string, std::string> entries, Done done) {
    Application& app = Application::Current();
    if (!signedIn_) {
        app.Post(owner, [done] { done(std::string("the player is not signed in to the cloud services")); });
        return;
    }
    worker_->Run([&app, owner = owner.Anchor(), done, file = folder_ / "CloudSave.kv", entries = std::move(entries)] {
        std::string content, error;
        std::map<std::string, std::string> stored;
        bool ok = true;
        switch (DataFolder::ReadFile(file, MaxFileBytes, content, error)) {
            case DataFolder::ReadResult::Ok:
                // A file that does not parse fails the save and so is not overwritten, while a
                // missing file counts as an empty store.
                if (auto parsed = Parse(content))
                    stored = std::move(*parsed);
                else
                    error = file.string() + " is not a key-value file", ok = false;
                break;
            case DataFolder::ReadResult::Missing: break;
            default: ok = false;
        }
        if (ok) {
            for (const auto& [key, value] : entries) stored[key] = value;
            const std::string text = Format(stored);
            // This is the same limit as for the read above: a larger file could not be read back
            // by the next save.
            if (text.size() > MaxFileBytes) {
                error = "the key-value store would grow past its limit";
                ok = false;
            } else {
                ok = DataFolder::WriteFiles({{file, text}}, error);
            }
        }
        app.Post(owner, [ok, error, done] { done(ok ? std::nullopt : std::optional<std::string>(error)); });
    });
}
