#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The folder where this user's game data lives, and safe ways to write and read files in it.
namespace DataFolder {

/// `$XDG_DATA_HOME/exitzone` when that variable holds an absolute path, else `~/.local/share/exitzone`.
std::filesystem::path Path();
/// The user's home folder: `$HOME`, else the account's entry.
std::filesystem::path HomeFolder();

/// Makes the folder and its parents; the folder itself is readable by the user alone.
bool Ensure(const std::filesystem::path& folder, std::string& error);

/// Replaces each file with its new content: all are written beside their targets, synced, and only then
/// renamed over them, so a failure (a full disk, say) leaves every old file whole. Files are the user's alone.
bool WriteFiles(const std::vector<std::pair<std::filesystem::path, std::string>>& files, std::string& error);

enum class ReadResult { Ok, Missing, Failed, TooLarge };
ReadResult ReadFile(const std::filesystem::path& file, std::size_t limit, std::string& content, std::string& error);

}  // namespace DataFolder
