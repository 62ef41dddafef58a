#include "engine/base/Log.h"

int main() {
    Log::Info("Exit Zone");
    return 0;
}
