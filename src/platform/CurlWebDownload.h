#pragma once

#include <memory>

#include "platform/WebDownload.h"
#include "platform/Worker.h"

/// Downloads over file, http and https with libcurl on a thread of its own, within a size and a time limit,
/// and decodes the picture.
class CurlWebDownload : public WebDownload {
public:
    static constexpr long MaxBytes = 8 << 20;
    static constexpr long TimeoutSeconds = 20;
    static constexpr int MaxSide = 4096;

    CurlWebDownload();
    ~CurlWebDownload() override;

    void GetTexture(const Tracked& owner, const std::string& url, Callback callback) override;

    /// The download and decoding itself, on the calling thread.
    static Result Fetch(const std::string& url, long maxBytes = MaxBytes, long timeoutSeconds = TimeoutSeconds);

private:
    std::unique_ptr<Worker> worker_;
};
