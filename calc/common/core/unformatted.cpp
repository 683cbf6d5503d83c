#include "calc/common/core/unformatted.h"

#include <cmath>
#include <limits>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "calc/common/core/le_bytes.h"
#include "platform/files.h"

namespace zc {

namespace {

constexpr std::size_t kFlushSize = 1 << 20;

}  // namespace

UnfRecord& UnfRecord::i(std::int32_t v) {
    putLE(bytes_, v);
    return *this;
}

UnfRecord& UnfRecord::r(double v) {
    // A finite value beyond the 32-bit range has no 32-bit form (its
    // conversion would be undefined); infinities and NaN keep theirs.
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        throw std::range_error("The value " + numberText(v) + " is beyond the range of a 32-bit real");
    putLE(bytes_, static_cast<float>(v));
    return *this;
}

UnfRecord& UnfRecord::text(const std::string& s, std::size_t width) {
    std::string t = s.substr(0, width);
    t.resize(width, ' ');
    bytes_ += t;
    return *this;
}

UnfWriter::UnfWriter(const std::filesystem::path& file) : path_(file) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot create " + path_.string());
}

void UnfWriter::write(const UnfRecord& rec) {
    if (closed_) throw std::runtime_error("Write to closed file " + path_.string());
    const std::string& b = rec.bytes();
    if (b.size() > 0x7FFFFFFFu) throw std::runtime_error("Record too long for " + path_.string());
    putLE(data_, static_cast<std::uint32_t>(b.size()));
    data_ += b;
    putLE(data_, static_cast<std::uint32_t>(b.size()));
    if (data_.size() >= kFlushSize) {
        std::ofstream out(path_, std::ios::binary | std::ios::app);
        out.write(data_.data(), static_cast<std::streamsize>(data_.size()));
        out.close();
        if (!out) throw std::runtime_error("Cannot write " + path_.string());
        data_.clear();
    }
}

void UnfWriter::close() {
    if (closed_) return;
    closed_ = true;
    std::ofstream out(path_, std::ios::binary | std::ios::app);
    out.write(data_.data(), static_cast<std::streamsize>(data_.size()));
    out.close();
    data_.clear();
    if (!out) throw std::runtime_error("Cannot write " + path_.string());
}

UnfWriter::~UnfWriter() {
    try {
        close();
    } catch (...) {
        // A destructor must not throw; an explicit close() reports the failure.
    }
}

UnfRecordIn::UnfRecordIn(std::string payload, std::string where, int record)
    : payload_(std::move(payload)), where_(std::move(where)), record_(record) {}

std::int32_t UnfRecordIn::i() {
    if (remaining() < 4) throw FormatError(where_ + ": record holds no further item");
    const auto v = getLE<std::int32_t>(payload_, pos_);
    pos_ += 4;
    ++items_;
    return v;
}

float UnfRecordIn::r() {
    if (remaining() < 4) throw FormatError(where_ + ": record holds no further item");
    const auto v = getLE<float>(payload_, pos_);
    pos_ += 4;
    ++items_;
    if (!std::isfinite(v)) {
        const std::string detail = std::string("not a finite number (") + (std::isnan(v) ? "NaN" : "infinity") + ")";
        FormatError::Place place;
        place.record = record_;
        place.item = items_;
        throw FormatError(where_ + ": item " + std::to_string(items_) + " is " + detail,
                          FormatError::Cause::BadField, place, detail);
    }
    return v;
}

std::string UnfRecordIn::text(std::size_t width) {
    if (remaining() < width) throw FormatError(where_ + ": record holds no further text");
    std::string t = payload_.substr(pos_, width);
    pos_ += width;
    ++items_;
    return t;
}

UnfReader::UnfReader(const std::filesystem::path& file) : name_(file.string()), fileName_(file.filename().string()) {
    try {
        data_ = platform::readBytes(file);
    } catch (const std::exception&) {
        throw FormatError("Cannot read " + name_);
    }
}

UnfRecordIn UnfReader::next() {
    // Messages within the file name it by its name: the scratch files all lie
    // in the case folder, and the status file keeps a short message.
    std::string where = fileName_ + " record " + std::to_string(count_ + 1);
    if (atEnd()) throw FormatError(fileName_ + ": end of file after record " + std::to_string(count_));
    if (data_.size() - pos_ < 8) throw FormatError(where + ": bad record frame");
    std::uint32_t len = getLE<std::uint32_t>(data_, pos_);
    if (len > data_.size() - pos_ - 8) throw FormatError(where + ": bad record frame");
    std::uint32_t tail = getLE<std::uint32_t>(data_, pos_ + 4 + len);
    if (tail != len) throw FormatError(where + ": bad record frame");
    std::string payload = data_.substr(pos_ + 4, len);
    pos_ += 8 + static_cast<std::size_t>(len);
    ++count_;
    return UnfRecordIn(std::move(payload), where, count_);
}

}  // namespace zc
