#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Tracked.h"

/// A key-value store of text values kept for the player apart from the saved games. Every call returns at
/// once; its callback runs later on the main thread, with an error message or none, and never once `owner`
/// has ended.
class CloudStore {
public:
    using Done = std::function<void(const std::optional<std::string>& error)>;

    virtual ~CloudStore() = default;

    virtual void Initialize(const Tracked& owner, Done done) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SignInAnonymously(const Tracked& owner, Done done) = 0;
    /// Stores the entries, replacing earlier values under the same keys.
    virtual void Save(const Tracked& owner, std::map<std::string, std::string> entries, Done done) = 0;
};
