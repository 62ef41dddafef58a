/*
 * Finds the user's data folder, prepares it, and writes and reads whole files by plain POSIX
 * calls. WriteFiles works in two passes, first filling and syncing a temporary for each target,
 * then renaming them in the same order, and it syncs the folders last. Failures come back as a
 * return value with a text built by Failure; nothing is kept between calls.
 */
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace DataFolder {

namespace {

// The error number is a parameter so that callers read errno before the string work here, or a
// later close or unlink, can change it.
std::string Failure(std::string_view what, const fs::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// A write may take only part of the data: if 4 of 10 bytes go out, the loop goes on with the other
// 6. A call interrupted by a signal is repeated, and empty data succeeds without a write.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

fs::path Path() {
    // A relative value is ignored, as the base-directory convention asks.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "exitzone";
    return HomeFolder() / ".local" / "share" / "exitzone";
}

bool Ensure(const fs::path& folder, std::string& error) {
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) {
        error = "cannot make " + folder.string() + ": " + code.message();
        return false;
    }
    // Applies to a folder that existed before as well; the parents keep the rights they have.
    if (::chmod(folder.c_str(), S_IRWXU) != 0) {
        error = Failure("cannot restrict", folder, errno);
        return false;
    }
    return true;
}

bool WriteFiles(const std::vector<std::pair<fs::path, std::string>>& files, std::string& error) {
    std::vector<fs::path> temporaries;
    auto cleanUp = [&] {
        for (const fs::path& t : temporaries) ::unlink(t.c_str());
    };
    for (const auto& [target, content] : files) {
        fs::path temporary = target;
        temporary += ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            error = Failure("cannot create", temporary, errno);
            cleanUp();
            return false;
        }
        temporaries.push_back(temporary);
        // A file made earlier with other rights is brought back to the user's alone.
        const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
        const int failure = errno;
        // The close stands first in the test so that it runs even when an earlier step failed. It
        // can itself report a write error, and it may overwrite errno, which is why the earlier
        // value was saved.
        if (::close(fd) != 0 || !ok) {
            error = Failure("cannot write", temporary, ok ? errno : failure);
            cleanUp();
            return false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (::rename(temporaries[i].c_str(), files[i].first.c_str()) != 0) {
            error = Failure("cannot replace", files[i].first, errno);
            // The temporaries before i have been renamed and no longer exist under these names, so
            // cleanUp is left with the rest.
            temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<std::ptrdiff_t>(i));
            cleanUp();
            return false;
        }
    }
    std::vector<fs::path> folders;
    for (const auto& file : files) {
        fs::path folder = file.first.parent_path();
        // A bare file name has an empty parent path, which open would refuse; "." is the same
        // folder.
        if (folder.empty()) folder = ".";
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const fs::path& folder : folders) SyncFolder(folder);
    return true;
}

// A missing file returns before content is cleared, so both strings keep what the caller had in
// them. After Failed or TooLarge, content may hold leftovers or a part of the file. A file of
// exactly limit bytes is still read.
ReadResult ReadFile(const fs::path& file, std::size_t limit, std::string& content, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Failure("cannot open", file, errno);
        return ReadResult::Failed;
    }
    content.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = Failure("cannot read", file, errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (got == 0) break;
        if (content.size() + static_cast<std::size_t>(got) > limit) {
            error = file.string() + " is larger than " + std::to_string(limit) + " bytes";
            ::close(fd);
            return ReadResult::TooLarge;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadResult::Ok;
}

}  // namespace DataFolder
