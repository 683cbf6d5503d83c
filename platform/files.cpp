#include "platform/files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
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
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open " + pathText(file));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Cannot read " + pathText(file));
    return ss.str();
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

std::vector<std::string> readLines(const fs::path& file) { return splitLines(readBytes(file)); }

std::string joinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

AtomicFileWriter::AtomicFileWriter(const fs::path& file) : file_(file) {
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string tmpName = ".";
    tmpName.append(file.filename().string()).append(".tmpXXXXXX");
    std::string pattern = (dir / tmpName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The rename would replace a file that its owner made read-only: such a
    // file is refused like one in a read-only folder.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS))
        throw std::runtime_error("Cannot write " + pathText(file) + ": the file is read-only");
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) throw std::runtime_error("Cannot write " + pathText(file) + ": " + std::strerror(errno));
    tmp_ = fs::path(name.data());
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ < 0) return;
    ::close(fd_);
    std::error_code ec;
    fs::remove(tmp_, ec);
}

void AtomicFileWriter::writeOut(const char* p, std::size_t left) {
    while (!failed_ && left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n <= 0) {
            failed_ = true;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (failed_) throw std::runtime_error("Cannot write " + pathText(file_));
}

void AtomicFileWriter::flush() {
    writeOut(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void AtomicFileWriter::write(std::string_view bytes) {
    if (fd_ < 0) throw std::runtime_error("Cannot write " + pathText(file_));
    constexpr std::size_t kBuffer = 1u << 16;
    if (buffer_.size() + bytes.size() < kBuffer) {
        buffer_.append(bytes);
        return;
    }
    flush();
    if (bytes.size() < kBuffer) buffer_.append(bytes);
    else writeOut(bytes.data(), bytes.size());
}

void AtomicFileWriter::commit() {
    if (fd_ < 0) throw std::runtime_error("Cannot write " + pathText(file_));
    bool ok = true;
    try {
        flush();
    } catch (const std::runtime_error&) {
        ok = false;
    }
    if (ok && ::fsync(fd_) != 0) ok = false;
    if (::close(fd_) != 0) ok = false;
    fd_ = -1;
    std::error_code ec;
    if (ok) {
        // Keep the permissions of a file that is written over.
        auto st = fs::status(file_, ec);
        if (!ec && fs::exists(st)) fs::permissions(tmp_, st.permissions(), ec);
        else fs::permissions(tmp_, fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read, ec);
        ec.clear();
        fs::rename(tmp_, file_, ec);
        if (ec) ok = false;
    }
    if (!ok) {
        fs::remove(tmp_, ec);
        throw std::runtime_error("Cannot write " + pathText(file_));
    }
}

void atomicWrite(const fs::path& file, const std::string& bytes) {
    AtomicFileWriter out(file);
    out.write(bytes);
    out.commit();
}

void writeLinesAtomic(const fs::path& file, const std::vector<std::string>& lines) {
    atomicWrite(file, joinCrLf(lines));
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
    const auto continuation = [&](std::size_t k) { return k < bytes.size() && (byte(k) & 0xC0) == 0x80; };
    const unsigned char c = byte(i);
    if (c >= 0xC2 && c <= 0xDF && continuation(i + 1)) {
        cp = ((c & 0x1Fu) << 6) | (byte(i + 1) & 0x3Fu);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
        cp = ((c & 0x0Fu) << 12) | ((byte(i + 1) & 0x3Fu) << 6) | (byte(i + 2) & 0x3Fu);
        return cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) ? 0 : 3;
    }
    if (c >= 0xF0 && c <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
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

std::string pathText(const fs::path& path) { return path.string(); }

}  // namespace platform
