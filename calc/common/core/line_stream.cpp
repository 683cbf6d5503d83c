/*
 * Hands out a text file's records one at a time from a block buffer. nextRecord() and atEnd() call
 * fill() once the buffer is used up, and pos_ and end_ bound the bytes not yet taken. The record
 * is gathered in a string of its own, so refilling the buffer does not disturb it.
 */
#include "calc/common/core/line_stream.h"

#include <cstring>
#include <system_error>

#include "calc/common/core/fortran_io.h"

namespace zc {

namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

LineStream::LineStream(const std::filesystem::path& file, std::string name)
    : path_(file.string()), name_(name.empty() ? file.string() : std::move(name)) {
    std::error_code ec;
    // On POSIX systems fopen can open a directory for reading and only the later read fails, so it
    // is refused here.
    if (std::filesystem::is_directory(file, ec)) throw FormatError("Cannot read " + path_);
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_) throw FormatError("Cannot read " + path_);
    buffer_.resize(kBlock);
}

LineStream::~LineStream() {
    if (file_) std::fclose(file_);
}

// Call only when pos_ == end_, since the new block overwrites the old one.
bool LineStream::fill() {
    if (ended_) return false;
    const std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (n == 0) {
        // fread returns 0 both for an error and at the end; ferror tells them apart.
        if (std::ferror(file_)) throw FormatError("Cannot read " + path_);
        ended_ = true;
        return false;
    }
    pos_ = 0;
    end_ = n;
    return true;
}

bool LineStream::atEnd() {
    return pos_ == end_ && !fill();
}

const std::string& LineStream::nextRecord() {
    record_.clear();
    bool any = false;
    for (;;) {
        if (pos_ == end_ && !fill()) {
            // A last line without a line end is a record; nothing after the
            // last line end is none.
            if (!any) throw endOfFileError(name_, taken_);
            break;
        }
        any = true;
        const char* start = buffer_.data() + pos_;
        const std::size_t left = end_ - pos_;
        const void* nl = std::memchr(start, '\n', left);
        if (nl) {
            const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            record_.append(start, n);
            pos_ += n + 1;
            break;
        }
        // No line end in this block: keep the piece and go on in the next one.
        record_.append(start, left);
        pos_ = end_;
    }
    // Done on the joined record, because CR and LF may lie in different blocks.
    if (!record_.empty() && record_.back() == '\r') record_.pop_back();
    ++taken_;
    return record_;
}

}  // namespace zc
