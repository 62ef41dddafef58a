// What a connected client may send: any packets at all reach a live host in Level 1.
#include "SessionTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FeedSession(LiveGame::Side::Client, {data, size});
    return 0;
}
