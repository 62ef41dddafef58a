#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

/// Where one device's log lines go.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// Writes a line a message to standard error, with its level, control characters escaped.
class StderrLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override;
};

/// The running device's log.
namespace Log {

void Write(LogLevel level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// The message with control characters written as escapes, so that one message is one line.
std::string Escaped(std::string_view message);

const char* LevelName(LogLevel level);

}  // namespace Log
