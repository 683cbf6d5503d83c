/*
 * Builds, writes and reads back unformatted sequential records as little-endian bytes. On the way
 * out, UnfRecord's chained calls append items to a byte string, and UnfWriter::write() puts that
 * string between two copies of its length. On the way in, UnfReader::next() checks both lengths
 * and hands the payload to an UnfRecordIn, whose item calls move a position through it. The bytes
 * carry no item types or widths, so the reader must ask for the same items in the order they were
 * added.
 */
#include "calc/common/core/unformatted.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "calc/common/core/le_bytes.h"
#include "platform/files.h"

namespace zc {

UnfRecord& UnfRecord::i(std::int32_t v) {
    putLE(bytes_, v);
    return *this;
}

UnfRecord& UnfRecord::r(double v) {
    // A finite value beyond the 32-bit range has no 32-bit form (its
    // conversion would be undefined); infinities and NaN keep theirs.
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::range_error("The value " + numberText(v) +
                               " is beyond the range of a 32-bit real");
    putLE(bytes_, static_cast<float>(v));
    return *this;
}

// With width 4, "ab" becomes "ab" and two blanks, and "abcde" becomes "abcd". The fixed length
// lets a reader take the field back by width alone.
UnfRecord& UnfRecord::text(const std::string& s, std::size_t width) {
    std::string t = s.substr(0, width);
    t.resize(width, ' ');
    bytes_ += t;
    return *this;
}

UnfWriter::UnfWriter(const std::filesystem::path& file, platform::Durability durability)
    : path_(file),
      out_(std::make_unique<platform::AtomicFileWriter>(file, durability)),
      unwinding_(std::uncaught_exceptions()) {}

void UnfWriter::write(const UnfRecord& rec) {
    if (!out_) throw std::runtime_error("Write to closed file " + platform::pathText(path_));
    const std::string& b = rec.bytes();
    if (b.size() > 0x7FFFFFFFu)
        throw std::runtime_error("Record too long for " + platform::pathText(path_));
    // The same four bytes go before and after the payload, so a record of two integers takes 4 + 8
    // + 4 = 16 bytes.
    std::string frame;
    putLE(frame, static_cast<std::uint32_t>(b.size()));
    out_->write(frame);
    out_->write(b);
    out_->write(frame);
}

void UnfWriter::close() {
    if (!out_) return;
    // Ownership leaves out_ before the commit, so even if commit() throws, the writer counts as
    // closed: the destructor does not try again and a later write() throws.
    std::unique_ptr<platform::AtomicFileWriter> out = std::move(out_);
    out->commit();
}

void UnfWriter::discard() {
    out_.reset();
}

UnfWriter::~UnfWriter() {
    // Comparing with the count taken at construction, not with zero, lets a writer made while
    // another exception was already in flight still put its file in place.
    if (std::uncaught_exceptions() > unwinding_) return;  // out_ removes its temporary file
    try {
        close();
    } catch (...) {
        // A destructor must not throw; an explicit close() reports the failure.
    }
}

UnfRecordIn::UnfRecordIn(std::string payload, std::string where, int record)
    : payload_(std::move(payload)), where_(std::move(where)), record_(record) {}

UnfRecordIn UnfRecordIn::ofFile(std::string payload, const std::string& file, int record) {
    UnfRecordIn r(std::move(payload), file, record);
    r.ofFile_ = true;
    return r;
}

std::string UnfRecordIn::where() const {
    return ofFile_ ? where_ + " record " + std::to_string(record_) : where_;
}

std::int32_t UnfRecordIn::i() {
    if (remaining() < 4) throw FormatError(where() + ": record holds no further item");
    const auto v = getLE<std::int32_t>(payload_, pos_);
    pos_ += 4;
    ++items_;
    return v;
}

float UnfRecordIn::faultyReal() {
    // r() comes here without having moved the position, so this length check separates a missing
    // real from one that is NaN or infinite.
    if (remaining() < 4) throw FormatError(where() + ": record holds no further item");
    const auto v = getLE<float>(payload_, pos_);
    pos_ += 4;
    ++items_;
    const std::string detail =
        std::string("not a finite number (") + (std::isnan(v) ? "NaN" : "infinity") + ")";
    FormatError::Place place;
    place.record = record_;
    place.item = items_;
    throw FormatError(where() + ": item " + std::to_string(items_) + " is " + detail,
                      FormatError::Cause::BadField, place, detail);
}

// A text counts as one item whatever its width, which keeps the item numbers in later messages in
// step with the calls made.
std::string UnfRecordIn::text(std::size_t width) {
    if (remaining() < width) throw FormatError(where() + ": record holds no further text");
    std::string t = payload_.substr(pos_, width);
    pos_ += width;
    ++items_;
    return t;
}

UnfReader::UnfReader(const std::filesystem::path& file)
    : name_(file.string()), fileName_(file.filename().string()) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        in_.open(file, std::ios::binary);
        const auto size = std::filesystem::file_size(file, ec);
        if (in_ && !ec) {
            size_ = static_cast<std::size_t>(size);
            return;
        }
        throw FormatError("Cannot read " + name_);
    }
    try {
        data_ = platform::readBytes(file);
    } catch (const std::exception&) {
        throw FormatError("Cannot read " + name_);
    }
    whole_ = true;
    size_ = data_.size();
}

void UnfReader::take(char* out, std::size_t n) {
    if (whole_) {
        std::memcpy(out, data_.data() + pos_, n);
        pos_ += n;
        return;
    }
    // pos_ counts bytes handed out, not bytes read from disk, since chunk_ may hold more. Callers
    // check n against size_ first.
    pos_ += n;
    while (n > 0) {
        if (chunkPos_ == chunk_.size()) {
            // The next block; one cut short ends the file, and a file that
            // gives nothing where the size says there is more cannot be read.
            constexpr std::size_t kChunk = 1u << 16;
            chunk_.resize(kChunk);
            in_.read(chunk_.data(), static_cast<std::streamsize>(kChunk));
            chunk_.resize(static_cast<std::size_t>(in_.gcount()));
            chunkPos_ = 0;
            if (chunk_.empty()) throw FormatError("Cannot read " + name_);
        }
        // A request may span blocks: after a 4-byte count at the start of the file, 100004 bytes
        // come as 65532 from the first block and 34472 from the second.
        const std::size_t k = std::min(n, chunk_.size() - chunkPos_);
        std::memcpy(out, chunk_.data() + chunkPos_, k);
        chunkPos_ += k;
        out += k;
        n -= k;
    }
}

UnfRecordIn UnfReader::next() {
    // Messages within the file name it by its name: the scratch files all lie
    // in the case folder, and the status file keeps a short message.
    auto where = [&] { return fileName_ + " record " + std::to_string(count_ + 1); };
    if (atEnd())
        throw FormatError(fileName_ + ": end of file after record " + std::to_string(count_));
    // Eight bytes is the smallest record, two counts around an empty payload; this also keeps the
    // subtraction below from wrapping.
    if (size_ - pos_ < 8) throw FormatError(where() + ": bad record frame");
    char frame[4];
    take(frame, 4);
    const std::uint32_t len = getLE<std::uint32_t>(std::string_view(frame, 4), 0);
    // Checked before the payload is allocated, so a corrupt count cannot ask for more than the
    // file holds. In a 20-byte file, the first record's length can be at most 20 - 4 - 4 = 12.
    if (len > size_ - pos_ - 4) throw FormatError(where() + ": bad record frame");
    // The payload and the count after it in one read.
    std::string payload(std::size_t{len} + 4, '\0');
    take(payload.data(), payload.size());
    const std::uint32_t tail = getLE<std::uint32_t>(payload, len);
    if (tail != len) throw FormatError(where() + ": bad record frame");
    payload.resize(len);
    // Counted only once both lengths agree, so where() names a failing record as count_ + 1.
    ++count_;
    return UnfRecordIn::ofFile(std::move(payload), fileName_, count_);
}

}  // namespace zc
