/*
 * Gathers a command's output through a pipe, at most 255 characters at a time, joining longer
 * lines piece by piece.
 */
#include "support/Shell.h"

#include <array>
#include <cstdio>

std::string Shell(const std::string& command, int& status) {
    std::string out;
    status = -1;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    status = ::pclose(pipe);
    return out;
}
