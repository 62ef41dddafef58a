/*
 * Routes each message to the running device's sink, or to standard error when no device is
 * current; escaping is left to the sink, so a device's sink receives the message raw.
 */
#include "engine/base/Log.h"

#include <cstdio>

#include "engine/base/Device.h"

namespace Log {

std::string Escaped(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    // Unsigned, so that UTF-8 bytes from 0x80 up pass through unchanged instead of comparing below
    // 0x20 where char is signed.
    for (unsigned char c : message) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // Doubled, so that a backslash followed by n in the text stays distinct from an
            // escaped newline.
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7f)
                    out += fmt::format("\\x{:02x}", c);
                else
                    out += static_cast<char>(c);
        }
    }
    return out;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Write(LogLevel level, std::string_view message) {
    if (Device* device = Device::CurrentOrNull()) {
        device->GetLog().Write(level, message);
    } else {
        StderrLogSink().Write(level, message);
    }
}

}  // namespace Log

void StderrLogSink::Write(LogLevel level, std::string_view message) {
    std::string line = fmt::format("{}: {}\n", Log::LevelName(level), Log::Escaped(message));
    std::fwrite(line.data(), 1, line.size(), stderr);
}
