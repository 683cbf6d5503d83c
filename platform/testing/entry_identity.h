// For tests of writers: whether an entry of a folder is still the same one.
// A file written anew under its name is a new entry; one left alone, or given
// back after a failed write, is the old one.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <utility>

namespace platform::testing {

// The identity of the entry PATH (a link itself, not what it points to): its
// device and inode; zeros when there is no such entry.
inline std::pair<dev_t, ino_t> entryIdentity(const std::filesystem::path& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return {0, 0};
    return {st.st_dev, st.st_ino};
}

}  // namespace platform::testing
