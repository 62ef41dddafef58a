#pragma once

#include <functional>
#include <string>

#include "engine/base/Tracked.h"
#include "platform/Bitmap.h"

/// Fetches pictures by address. The call returns at once; its callback runs later on the main thread, and
/// never once `owner` has ended.
class WebDownload {
public:
    struct Result {
        bool ok = false;
        std::string error;  ///< why it failed, when it did
        Bitmap image;
    };
    using Callback = std::function<void(const Result&)>;

    virtual ~WebDownload() = default;
    virtual void GetTexture(const Tracked& owner, const std::string& url, Callback callback) = 0;
};
