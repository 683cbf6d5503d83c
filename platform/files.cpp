#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/text.h"

namespace platform {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::optional<fs::path> findFile(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::path exact = dir / name;
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (sameNameIgnoringCase(entry, name)) matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return dir / matches.front();
}

fs::path resolveFile(const fs::path& dir, const std::string& name) {
    if (auto found = findFile(dir, name)) return *found;
    return dir / name;
}

std::string readBytes(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(cannotReadText(file, errno));
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw std::runtime_error(cannotReadText(file, error));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::string unreadableReason(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    // A folder opens, but holds nothing to read.
    char byte;
    ssize_t n;
    do {
        n = ::read(fd, &byte, 1);
    } while (n < 0 && errno == EINTR);
    const int error = n < 0 ? errno : 0;
    ::close(fd);
    return error != 0 ? std::strerror(error) : std::string();
}

std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t nl = bytes.find('\n', start);
        std::size_t end = (nl == std::string::npos) ? bytes.size() : nl;
        std::size_t cut = end;
        if (cut > start && bytes[cut - 1] == '\r') --cut;
        lines.push_back(bytes.substr(start, cut - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::vector<std::string> readLines(const fs::path& file) {
    return splitLines(readBytes(file));
}

std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

bool writableFolder(const fs::path& dir) {
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool copyOwnFile(const fs::path& from, const fs::path& to, fs::copy_options options,
                 std::error_code& ec) {
    if (!fs::copy_file(from, to, options, ec) || ec) return false;
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    return true;
}

std::string cannotWriteText(const fs::path& file, int error) {
    return "Cannot write " + pathText(file) + ": " + std::strerror(error);
}

std::string cannotReadText(const fs::path& file, int error) {
    return "Cannot read " + pathText(file) + ": " + std::strerror(error);
}

namespace {

constexpr const char* kTemporaryMark = ".tmp";
constexpr std::size_t kUniqueLength = 6;  // mkstemp's XXXXXX

}  // namespace

bool isTemporaryName(const std::string& name) {
    const std::size_t tail = std::strlen(kTemporaryMark) + kUniqueLength;
    // "." + at least one character of the file's name + ".tmp" + XXXXXX.
    if (name.size() < 2 + tail || name[0] != '.') return false;
    if (name.compare(name.size() - tail, std::strlen(kTemporaryMark), kTemporaryMark) != 0)
        return false;
    for (std::size_t i = name.size() - kUniqueLength; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

namespace {

// Removes every regular file or link in DIR whose name is a temporary of
// the writer's and that REMOVE takes (given the entry's name); folders are
// left. The entries that could not be removed, as messages.
std::vector<std::string> removeTemporariesWhere(
    const fs::path& dir, const std::function<bool(const std::string&)>& remove) {
    std::vector<std::string> problems;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name) || !remove(name)) continue;
        std::error_code sec;
        const fs::file_status st = it->symlink_status(sec);
        if (sec || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;
        std::error_code rec;
        fs::remove(it->path(), rec);
        if (rec) problems.push_back("Cannot delete " + pathText(it->path()) + ": " + rec.message());
    }
    return problems;
}

}  // namespace

std::vector<std::string> removeTemporaryFiles(const fs::path& dir,
                                              const std::vector<fs::path>& keep) {
    return removeTemporariesWhere(dir, [&](const std::string& name) {
        return std::none_of(keep.begin(), keep.end(),
                            [&](const fs::path& k) { return k.filename() == name; });
    });
}

std::vector<std::string> removeTemporariesOf(const fs::path& dir,
                                             const std::vector<std::string>& names) {
    const std::size_t tail = std::strlen(kTemporaryMark) + kUniqueLength;
    return removeTemporariesWhere(dir, [&](const std::string& entry) {
        // ".NAME.tmpXXXXXX": the file the temporary was made for.
        const std::string file = entry.substr(1, entry.size() - 1 - tail);
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return sameNameIgnoringCase(file, n); });
    });
}

namespace {

// A new, empty file beside FILE under a temporary name of the writer's
// pattern (".NAME.tmpXXXXXX"), created exclusively, so that no entry that is
// there already (a link planted under a guessed name) is ever opened; its
// descriptor in FD. The name is empty, with errno set, when none can be made.
fs::path makeTemporary(const fs::path& file, int& fd) {
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string tmpName = ".";
    tmpName.append(file.filename().string()).append(kTemporaryMark).append(kUniqueLength, 'X');
    std::string pattern = (dir / tmpName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    return fd < 0 ? fs::path() : fs::path(name.data());
}

// "Cannot write FILE: ..." for a temporary file that cannot be made beside
// FILE with ERROR: where the fault is the folder's (it may not be written,
// it is on a read-only file system, it is not there), the folder is named,
// since FILE itself may well be writable.
std::string cannotMakeBesideText(const fs::path& file, int error) {
    if (error != EACCES && error != EPERM && error != EROFS && error != ENOENT && error != ENOTDIR)
        return cannotWriteText(file, error);
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    return "Cannot write " + pathText(file) + ": the folder " + pathText(dir) +
           " cannot be written: " + std::strerror(error);
}

// TMP put in FILE's place at once, as rename puts it: 0, or the reason it
// could not be. Over a file or a link that is there, the two entries are
// exchanged and the old one, now under the temporary name, is removed: a
// rename over a file makes some file systems write the new one out before
// the rename returns (ext4's rule for files replaced by a rename), which
// costs a run of the chain more than its own syncs. Where the exchange is
// not supported, or nothing is there, the plain rename.
int replaceEntry(const fs::path& tmp, const fs::path& file) {
#ifdef RENAME_EXCHANGE
    struct stat st{};
    if (::lstat(file.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
        ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0) {
        // A removal that fails leaves a temporary, which the next run clears.
        ::unlink(tmp.c_str());
        return 0;
    }
#endif
    return ::rename(tmp.c_str(), file.c_str()) == 0 ? 0 : errno;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const fs::path& file, Durability durability)
    : file_(file), durability_(durability) {
    // The rename would replace a file that its owner made read-only: such a
    // file is refused like one in a read-only folder. A link in its place is
    // no such file: it is replaced, and what it points to is never looked at.
    struct stat st{};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
        throw std::runtime_error("Cannot write " + pathText(file) + ": the file is read-only");
    tmp_ = makeTemporary(file, fd_);
    if (fd_ < 0) {
        failed_ = true;
        error_ = errno;
        throw std::runtime_error(cannotMakeBesideText(file, error_));
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    std::error_code ec;
    if (completed_) fs::remove(tmp_, ec);
    if (fd_ < 0) return;
    if (published_) {
        // The file is in place already: what is still buffered goes after it.
        try {
            flush();
        } catch (const std::exception&) {
            // A destructor must not throw; commit() reports the failure.
        }
        ::close(fd_);
        return;
    }
    ::close(fd_);
    fs::remove(tmp_, ec);
}

void AtomicFileWriter::fail(int error) {
    failed_ = true;
    error_ = error;
    throw std::runtime_error(cannotWriteText(file_, error));
}

void AtomicFileWriter::writeOut(const char* p, std::size_t left) {
    if (failed_) throw std::runtime_error(cannotWriteText(file_, error_));
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is a full disk.
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void AtomicFileWriter::flush() {
    writeOut(buffer_.get(), used_);
    used_ = 0;
}

void AtomicFileWriter::writeSlow(std::string_view bytes) {
    if (fd_ < 0)
        throw std::runtime_error("Cannot write " + pathText(file_) + ": the file is closed");
    if (!buffer_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(kBuffer);
        capacity_ = kBuffer;
    }
    if (used_ + bytes.size() < kBuffer) {
        if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
        return;
    }
    flush();
    if (bytes.size() < kBuffer) {
        std::memcpy(buffer_.get(), bytes.data(), bytes.size());
        used_ = bytes.size();
    } else {
        writeOut(bytes.data(), bytes.size());
    }
}

unsigned AtomicFileWriter::keptMode() const {
    // The permissions of a file that is written over (not those of what a
    // link in its place points to); a new file's are read-write for its owner
    // and readable for everyone.
    struct stat st{};
    return ::lstat(file_.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
}

void AtomicFileWriter::putInPlace() {
    if (::fchmod(fd_, keptMode()) != 0) fail(errno);
    if (const int error = replaceEntry(tmp_, file_); error != 0) fail(error);
}

void AtomicFileWriter::publish() {
    if (fd_ < 0)
        throw std::runtime_error("Cannot write " + pathText(file_) + ": the file is closed");
    if (published_) return;
    try {
        flush();
        putInPlace();
    } catch (const std::exception&) {
        ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        fs::remove(tmp_, ec);
        throw;
    }
    published_ = true;
}

void AtomicFileWriter::complete() {
    if (fd_ < 0)
        throw std::runtime_error("Cannot write " + pathText(file_) + ": the file is closed");
    int error = 0;
    try {
        flush();
    } catch (const std::exception&) {
        error = error_ != 0 ? error_ : EIO;
    }
    if (error == 0 && !published_ && durability_ == Durability::durable && ::fsync(fd_) != 0)
        error = errno;
    if (error == 0 && !published_ && ::fchmod(fd_, keptMode()) != 0) error = errno;
    // A close that fails (a full disk of a network file system) is known
    // before the file takes its name.
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error == 0) {
        completed_ = !published_;
        return;
    }
    if (!published_) {
        std::error_code ec;
        fs::remove(tmp_, ec);
    }
    throw std::runtime_error(cannotWriteText(file_, error));
}

void AtomicFileWriter::commit() {
    complete();
    if (!completed_) return;  // published: in place already
    completed_ = false;
    const int error = replaceEntry(tmp_, file_);
    if (error == 0) return;
    std::error_code ec;
    fs::remove(tmp_, ec);
    throw std::runtime_error(cannotWriteText(file_, error));
}

AtomicFileWriter& AtomicFileSet::add(const fs::path& file) {
    writers_.push_back(std::make_unique<AtomicFileWriter>(file, durability_));
    return *writers_.back();
}

namespace {

// A file of a set on its way into place, and what was in its place before.
struct Placing {
    fs::path file;
    fs::path kept;        // the old entry, moved aside; empty: there was none
    bool placed = false;  // the new file has FILE's name
};

// Moves the old entry of P.file (a file or a link; a folder is never one a
// file goes over) aside under a temporary name of the writer's pattern, to
// be given back should the set fail. The system's error, or 0.
int keepOldEntry(Placing& p) {
    struct stat st{};
    if (::lstat(p.file.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    int fd = -1;
    const fs::path kept = makeTemporary(p.file, fd);
    if (fd < 0) return errno;
    ::close(fd);
    // The old entry takes the name of the empty file made for it.
    if (::rename(p.file.c_str(), kept.c_str()) != 0) {
        const int error = errno;
        ::unlink(kept.c_str());
        return error;
    }
    p.kept = kept;
    return 0;
}

// Gives P.file back what it held before the set: the old entry, or no entry
// when there was none. What could not be given back, or nothing.
std::string giveBack(const Placing& p) {
    int failed = 0;
    if (!p.kept.empty()) {
        if (::rename(p.kept.c_str(), p.file.c_str()) != 0) failed = errno;
    } else if (p.placed && ::unlink(p.file.c_str()) != 0) {
        failed = errno;
    }
    if (failed == 0) return "";
    return "; " + pathText(p.file) +
           " could not be given back what it held: " + std::strerror(failed);
}

}  // namespace

std::vector<fs::path> AtomicFileSet::temporaries() const {
    std::vector<fs::path> files;
    for (const auto& w : writers_) files.push_back(w->tmp_);
    return files;
}

void AtomicFileSet::complete() {
    // A failure here has changed nothing, and the writers remove their
    // temporary files.
    if (completed_) return;
    for (const auto& w : writers_) w->complete();
    completed_ = true;
}

void AtomicFileSet::commit() {
    // Every file complete first.
    complete();
    std::vector<Placing> placing;
    placing.reserve(writers_.size());
    for (const auto& w : writers_) {
        placing.push_back(Placing{w->file_, {}, false});
        Placing& p = placing.back();
        int error = keepOldEntry(p);
        if (error == 0) {
            if (::rename(w->tmp_.c_str(), p.file.c_str()) == 0) {
                p.placed = true;
                w->completed_ = false;
            } else {
                error = errno;
            }
        }
        if (error == 0) continue;
        std::string text = cannotWriteText(p.file, error);
        for (auto back = placing.rbegin(); back != placing.rend(); ++back) text += giveBack(*back);
        throw std::runtime_error(text);
    }
    for (const Placing& p : placing)
        if (!p.kept.empty()) ::unlink(p.kept.c_str());
}

void atomicWriteAll(const std::vector<std::pair<fs::path, std::string>>& files,
                    Durability durability) {
    AtomicFileSet set(durability);
    for (const auto& [file, bytes] : files) set.add(file).write(bytes);
    set.commit();
}

void atomicWrite(const fs::path& file, const std::string& bytes, Durability durability) {
    AtomicFileWriter out(file, durability);
    out.write(bytes);
    out.commit();
}

void writeLinesAtomic(const fs::path& file, const std::vector<std::string>& lines,
                      Durability durability) {
    atomicWrite(file, joinCrLf(lines), durability);
}

void syncFileSystem(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::syncfs(fd) != 0) error = errno;
        ::close(fd);
    }
    if (error != 0)
        throw std::runtime_error("Cannot write the files of " + pathText(dir) +
                                 " to the disk: " + std::strerror(error));
}

std::int64_t fileClockNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

namespace {

[[noreturn]] void cannotSync(const std::string& what, int error) {
    throw std::runtime_error("Cannot write " + what + " to the disk: " + std::strerror(error));
}

void syncOrThrow(int fd, const std::string& what) {
    if (::fsync(fd) == 0) return;
    const int error = errno;
    ::close(fd);
    cannotSync(what, error);
}

// A file changed this long before the moment given still counts as changed
// since: the clock may have been set back a little meanwhile.
constexpr std::int64_t kClockMargin = 1000000000;

// How many files are synced at once: the data of each is sent to the disk
// first, then each is waited for, so the disk takes them in one go.
constexpr std::size_t kSyncBatch = 64;

}  // namespace

void syncFilesChangedSince(const fs::path& dir, std::int64_t since) {
    const std::string folder = "the files of " + pathText(dir);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) cannotSync(folder, errno);
    std::vector<std::string> names;
    {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        if (ec) {
            ::close(dirFd);
            cannotSync(folder, ec.value());
        }
    }
    std::vector<std::pair<int, std::string>> batch;
    const auto syncBatch = [&] {
        for (auto& [fd, name] : batch) {
            const int error = ::fsync(fd) == 0 ? 0 : errno;
            ::close(fd);
            fd = -1;
            if (error == 0) continue;
            for (auto& [other, n] : batch)
                if (other >= 0) ::close(other);
            ::close(dirFd);
            cannotSync(pathText(dir / name), error);
        }
        batch.clear();
    };
    for (const std::string& name : names) {
        struct stat st{};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const std::int64_t changed =
            static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        if (changed < since - kClockMargin) continue;
        // A file that has gone, or that is not the user's to read, is none a
        // run wrote.
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        batch.emplace_back(fd, name);
        if (batch.size() == kSyncBatch) syncBatch();
    }
    syncBatch();
    syncOrThrow(dirFd, folder);
    ::close(dirFd);
}

void syncFileAndItsFolder(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) cannotSync(pathText(file), errno);
    syncOrThrow(fd, pathText(file));
    ::close(fd);
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string folder = "the files of " + pathText(dir);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) cannotSync(folder, errno);
    syncOrThrow(dirFd, folder);
    ::close(dirFd);
}

std::string latin1ToUtf8(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// The length of the well-formed UTF-8 sequence that starts at byte I of
// BYTES (its character in CP), or 0 when none starts there: an ASCII byte, a
// lone Latin-1 byte, an overlong form, a surrogate or a cut-off sequence.
std::size_t utf8SequenceAt(const std::string& bytes, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const auto continuation = [&](std::size_t k) {
        return k < bytes.size() && (byte(k) & 0xC0) == 0x80;
    };
    const unsigned char c = byte(i);
    if (c >= 0xC2 && c <= 0xDF && continuation(i + 1)) {
        cp = ((c & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
        cp = ((c & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
        return cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) ? 0 : 3;
    }
    if (c >= 0xF0 && c <= 0xF4 && continuation(i + 1) && continuation(i + 2) &&
        continuation(i + 3)) {
        cp = ((c & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) | ((byte(i + 2) & 0x3Fu) << 6) |
             (byte(i + 3) & 0x3Fu);
        return cp < 0x10000 || cp > 0x10FFFF ? 0 : 4;
    }
    return 0;
}

}  // namespace

std::string systemTextToLatin1(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8SequenceAt(bytes, i, cp);
        if (len == 0) {
            out += bytes[i++];
            continue;
        }
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
        i += len;
    }
    return out;
}

std::string systemTextToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8SequenceAt(bytes, i, cp);
        if (len == 0) {
            out += latin1ToUtf8(std::string(1, bytes[i++]));
            continue;
        }
        out.append(bytes, i, len);
        i += len;
    }
    return out;
}

namespace {

// The characters of TEXT as a message shows them, and the byte at which the
// first LIMIT of them end (TEXT's size when it has no more).
std::pair<std::size_t, std::size_t> messageCharacters(const std::string& text, std::size_t limit) {
    std::size_t count = 0, end = text.size();
    for (std::size_t i = 0; i < text.size(); ++count) {
        if (count == limit) end = i;
        char32_t cp = 0;
        const std::size_t len = utf8SequenceAt(text, i, cp);
        i += len == 0 ? 1 : len;
    }
    return {count, end};
}

}  // namespace

std::string quotedValue(const std::string& text) {
    const auto [count, end] = messageCharacters(text, kQuotedCharacters);
    if (count <= kQuotedCharacters) return "\"" + text + "\"";
    return "\"" + text.substr(0, end) + "...\" (" + std::to_string(count) + " characters)";
}

std::string shortenedText(const std::string& text) {
    const auto [count, end] = messageCharacters(text, kQuotedCharacters);
    return count <= kQuotedCharacters ? text : text.substr(0, end) + "...";
}

std::string pathText(const fs::path& path) {
    return path.string();
}

}  // namespace platform
