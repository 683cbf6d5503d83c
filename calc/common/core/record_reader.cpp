/*
 * Serves the records of a text in order, loaded whole or pulled from a LineStream on demand. next_
 * counts the records taken, and atEnd pulls one more only when lines_ is used up. Records stay in
 * lines_, so stepping back works on a streamed file too.
 */
#include "calc/common/core/record_reader.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "calc/common/core/line_stream.h"
#include "platform/files.h"

namespace zc {

RecordReader::RecordReader(std::vector<std::string> lines, std::string name)
    : lines_(std::move(lines)), name_(std::move(name)) {}

// Defaulted here, where LineStream is complete, as the unique_ptr member needs to delete it.
RecordReader::RecordReader(RecordReader&&) noexcept = default;
RecordReader& RecordReader::operator=(RecordReader&&) noexcept = default;
RecordReader::~RecordReader() = default;

RecordReader RecordReader::streamFile(const std::string& path) {
    RecordReader r({}, path);
    r.source_ = std::make_unique<LineStream>(path);
    return r;
}

bool RecordReader::pull() const {
    if (!source_) return false;
    if (source_->atEnd()) {
        source_.reset();
        return false;
    }
    lines_.push_back(source_->nextRecord());
    return true;
}

RecordReader RecordReader::fromFile(const std::string& path) {
    try {
        return RecordReader(platform::readLines(path), path);
    } catch (const std::exception&) {
        throw FormatError("Cannot read " + path);
    }
}

RecordReader RecordReader::fromFile(const std::string& path, std::string name) {
    std::error_code ec;
    // With ec, a failed query gives false instead of throwing, so it counts as missing.
    if (!std::filesystem::is_regular_file(path, ec))
        throw FormatError(name + " is missing: " + path);
    try {
        return RecordReader(platform::readLines(path), std::move(name));
    } catch (const std::exception&) {
        throw FormatError(name + " cannot be read: " + path);
    }
}

FormatError endOfFileError(const std::string& name, std::size_t records) {
    FormatError::Place place;
    place.record = static_cast<int>(records);
    return FormatError((name.empty() ? std::string("input") : name) +
                           ": end of file after record " + std::to_string(records),
                       FormatError::Cause::EndOfFile, place, "end of file");
}

std::string RecordReader::nextRecord() {
    // atEnd must run first, as it may pull the record read below; after 3 records the error names
    // record 3.
    if (atEnd()) throw endOfFileError(name_, lines_.size());
    return lines_[next_++];
}

void RecordReader::backspace() {
    // At the first record nothing moves, so the unsigned next_ cannot wrap.
    if (next_ > 0) --next_;
}

ListRead RecordReader::list() {
    return ListRead(*this);
}

}  // namespace zc
