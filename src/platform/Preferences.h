#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

/// A device's small store of named whole numbers that outlive the program.
class Preferences {
public:
    virtual ~Preferences() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    /// The stored value, or `fallback` when the key is absent.
    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    /// Stores the value at once; a failed write keeps it for this run and logs a warning.
    virtual void SetInt(const std::string& key, int value) = 0;
};

/// Preferences kept in one file of the data folder. The file is replaced whole on every change (written beside
/// it, synced, renamed over it); a file that cannot be read as a store counts as no store at all.
class LocalPreferences : public Preferences {
public:
    explicit LocalPreferences(std::filesystem::path file);

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int fallback = 0) const override;
    void SetInt(const std::string& key, int value) override;

    /// The store's text for these values, and the values read back from a text (none when it is damaged).
    static std::string Format(const std::map<std::string, int>& values);
    static std::optional<std::map<std::string, int>> Parse(const std::string& text);

private:
    std::filesystem::path file_;
    std::map<std::string, int> values_;
};
