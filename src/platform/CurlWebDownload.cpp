/*
 * Fetches a picture by its address away from the main thread and posts the outcome back to it.
 * GetTexture queues a job on the worker; the job runs Fetch, where curl pushes the bytes through
 * Collect into a Body. Fetch then decodes them, and returns at the first step that fails with a
 * text in result.error.
 */
#include "platform/CurlWebDownload.h"

#include <curl/curl.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <mutex>

#include "engine/scene/Application.h"

namespace {

struct Body {
    std::string bytes;
    std::size_t limit = 0;
    bool tooLarge = false;
};

// Taking fewer bytes than offered makes curl stop with a write error, so tooLarge keeps the real
// cause for Fetch. A total equal to the limit passes: with limit 10 and 8 bytes held, a chunk of 2
// is kept and one of 3 ends the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& body = *static_cast<Body*>(user);
    const std::size_t n = size * count;
    if (body.bytes.size() + n > body.limit) {
        body.tooLarge = true;
        return 0;  // ends the transfer
    }
    body.bytes.append(data, n);
    return n;
}

}  // namespace

CurlWebDownload::CurlWebDownload() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::make_unique<Worker>();
}

CurlWebDownload::~CurlWebDownload() { worker_.reset(); }

void CurlWebDownload::GetTexture(const Tracked& owner, const std::string& url, Callback callback) {
    Application& app = Application::Current();
    worker_->Run([&app, owner = owner.Anchor(), url, callback] {
        Result result = Fetch(url);
        app.Post(owner, [callback, result = std::move(result)] { callback(result); });
    });
}

WebDownload::Result CurlWebDownload::Fetch(const std::string& url, long maxBytes, long timeoutSeconds) {
    Result result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the download could not start";
        return result;
    }
    Body body;
    body.limit = static_cast<std::size_t>(maxBytes);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
    // Leaves out "file", so a redirect from a web server cannot turn the download into a read of a
    // local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE, maxBytes);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);

    // Tested before the general failure, because a stop by Collect shows in code only as a write
    // error.
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the picture is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = message[0] ? message : curl_easy_strerror(code);
        return result;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(body.bytes.data());
    const int length = static_cast<int>(body.bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads the header alone, so the sides are checked before memory for the pixels is taken: 4096
    // by 4096 at four bytes each is already 64 MiB.
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
        result.error = "the download is not a picture";
        return result;
    }
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        result.error = "the picture is larger than " + std::to_string(MaxSide) + " pixels a side";
        return result;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (!pixels) {
        result.error = std::string("the picture cannot be decoded: ") + stbi_failure_reason();
        return result;
    }
    // The decoder gives rows from the top; a texture holds them from the bottom.
    result.picture = Texture(width, height);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // With width 2 and height 3 a row is 8 bytes, and y = 0 copies the decoder's last row from
    // offset 16 to offset 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(height - 1 - y) * row, row,
                    result.picture.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    stbi_image_free(pixels);
    result.ok = true;
    return result;
}
