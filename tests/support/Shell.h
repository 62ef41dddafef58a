#pragma once

#include <string>

/// Runs `command` through the shell and returns what it printed on standard output; `status` is the wait status
/// that pclose gives (WIFEXITED, WEXITSTATUS), or -1 when the shell could not be started.
std::string Shell(const std::string& command, int& status);
