#pragma once

#include <filesystem>
#include <memory>

#include "platform/CloudStore.h"
#include "platform/Worker.h"

/// The key-value store as one file in the data folder, `CloudSave.kv`: each entry is the key's length, a
/// colon, the key, the value's length, a colon, the value and a line break.
class LocalCloudStore : public CloudStore {
public:
    static constexpr std::size_t MaxFileBytes = 4 << 20;

    explicit LocalCloudStore(std::filesystem::path folder);
    ~LocalCloudStore() override;

    void Initialize(const Tracked& owner, Done done) override;
    bool IsSignedIn() const override { return signedIn_; }
    void SignInAnonymously(const Tracked& owner, Done done) override;
    void Save(const Tracked& owner, std::map<std::string, std::string> entries, Done done) override;

    /// Reads the entries a store file holds; nullopt when it is not one.
    static std::optional<std::map<std::string, std::string>> Parse(const std::string& text);
    static std::string Format(const std::map<std::string, std::string>& entries);

private:
    std::filesystem::path folder_;
    bool initialized_ = false;  ///< main thread only, like signedIn_
    bool signedIn_ = false;
    std::shared_ptr<LifeAnchor> self_ = std::make_shared<LifeAnchor>(LifeAnchor{this});
    std::unique_ptr<Worker> worker_;
};
