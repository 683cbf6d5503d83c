/*
 * Takes an exclusive flock on a folder without waiting and, when another holder has it, looks that
 * process up under /proc. The open descriptor carries the lock: tryLock stores it only on success,
 * a move hands it over, and release unlocks and closes it, so no two objects own the same
 * descriptor. A busy folder and a system error both come back as the state of the returned object.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// The process that holds a flock on the file DEV/INO, from the kernel's
// table of locks (lines like "3: FLOCK  ADVISORY  WRITE 4711 08:01:1234 0 EOF").
int flockHolder(dev_t dev, ino_t ino) {
    std::ifstream locks("/proc/locks");
    std::string line;
    char wanted[64];
    // The table gives the device numbers in hex and the inode in decimal: major 8, minor 1, inode
    // 1234 becomes "08:01:1234".
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(dev), minor(dev),
                  static_cast<unsigned long long>(ino));
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, access, pid, file;
        in >> number >> kind;
        // A waiter's line carries "->" before its kind.
        if (kind == "->") in >> kind;
        in >> mode >> access >> pid >> file;
        if (kind == "FLOCK" && file == wanted) {
            try {
                return std::stoi(pid);
            } catch (const std::exception&) {
                return 0;
            }
        }
    }
    return 0;
}

std::string programName(int pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

FolderLock FolderLock::tryLock(const std::filesystem::path& dir) {
    FolderLock lock;
    lock.dir_ = dir;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        lock.problem_ = std::strerror(errno);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lock.fd_ = fd;
        lock.state_ = State::Held;
        return lock;
    }
    // Saved at once, because later calls may overwrite errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
        lock.state_ = State::Busy;
        struct stat st{};
        if (::fstat(fd, &st) == 0) lock.holderPid_ = flockHolder(st.st_dev, st.st_ino);
        // The holder may have let go since the flock call; then no pid is found and the state
        // stays Busy without a name.
        if (lock.holderPid_ > 0) lock.holderName_ = programName(lock.holderPid_);
    } else {
        lock.problem_ = std::strerror(error);
    }
    ::close(fd);
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept {
    *this = std::move(other);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this == &other) return *this;
    // Frees this object's own lock before fd_ is overwritten, or that descriptor would leak;
    // during move construction fd_ is still -1.
    release();
    dir_ = std::move(other.dir_);
    fd_ = other.fd_;
    state_ = other.state_;
    holderPid_ = other.holderPid_;
    holderName_ = std::move(other.holderName_);
    problem_ = std::move(other.problem_);
    other.fd_ = -1;
    other.state_ = State::Failed;
    return *this;
}

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    fd_ = -1;
    // Busy is kept, and a second call finds fd_ at -1 and changes nothing.
    if (state_ == State::Held) state_ = State::Failed;
}

}  // namespace platform
