// Sequential reading of a text file by records, with fixed-column and
// free-format reads on the same stream, as the programs mix them on one
// unit.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/list_read.h"
#include "calc/common/core/record_format.h"

namespace zc {

class LineStream;

// The error of a record read past the end of the file NAME ("input" when
// empty) after its RECORDS records: "NAME: end of file after record N".
FormatError endOfFileError(const std::string& name, std::size_t records);

// Sequential reader of a text file (or lines) that offers whole-record reads
// (for formatted and fixed-column input) and free-format reads on the same
// stream, as the programs mix them on one unit.
class RecordReader {
  public:
    explicit RecordReader(std::vector<std::string> lines, std::string name = {});
    static RecordReader fromFile(const std::string& path);  // throws FormatError when unreadable
    // The same, the reader and its errors named NAME ("1.DAT"): a missing
    // file throws FormatError "NAME is missing: PATH", an unreadable one
    // "NAME cannot be read: PATH".
    static RecordReader fromFile(const std::string& path, std::string name);
    // The file at PATH read as its records are asked for, so that a reader
    // that stops early reads no further than a block beyond its last record
    // (a short period of a long climate file). Throws FormatError "Cannot
    // read PATH" when it cannot be opened, and when it cannot be read on.
    static RecordReader streamFile(const std::string& path);
    RecordReader(RecordReader&&) noexcept;
    RecordReader& operator=(RecordReader&&) noexcept;
    ~RecordReader();

    bool atEnd() const { return next_ >= lines_.size() && !pull(); }
    // The next record as text; throws FormatError at end of file.
    std::string nextRecord();
    // The next record without taking it (empty at end of file), and taking
    // it: for a reader of a record in a form of its own that leaves any
    // other form to the general reads.
    std::string_view peekRecord() const {
        return atEnd() ? std::string_view() : std::string_view(lines_[next_]);
    }
    void skipRecord() {
        if (!atEnd()) ++next_;
    }
    // Steps back one record (BACKSPACE).
    void backspace();
    // Back to the first record (REWIND).
    void rewind() { next_ = 0; }
    // 1-based number of the record last taken.
    int lineNumber() const { return static_cast<int>(next_); }
    const std::string& name() const { return name_; }

    // Starts one free-format read at the next record. Values are separated by
    // blanks, TABs, commas or line ends; a run of blanks and TABs is one
    // separator; texts may be quoted with ' or "; "/" ends the read, leaving
    // the remaining targets unchanged; the read continues over records as
    // needed and the rest of its last record is skipped.
    ListRead list();

  private:
    friend class ListRead;
    friend class SeqTextFile;
    // One more record from the file being streamed into the records; false
    // when there is none (or nothing is streamed).
    bool pull() const;
    // The records read so far; a streamed file adds to them as they are
    // asked for.
    mutable std::vector<std::string> lines_;
    mutable std::unique_ptr<LineStream> source_;
    std::size_t next_ = 0;
    std::string name_;
};

// Runs READ, a reader of one text file on IN, so that a FormatError it
// throws names the file: its message is given the reader's name (or
// DEFAULTNAME when the reader has none) in front, unless it starts with it
// already.
template <typename F>
auto readNamed(RecordReader& in, const std::string& defaultName, F&& read) -> decltype(read()) {
    const std::string name = in.name().empty() ? defaultName : in.name();
    try {
        return read();
    } catch (const FormatError& e) {
        std::string what = e.what();
        if (what.rfind(name, 0) == 0) throw;
        throw e.prefixed(name + ": ");
    }
}

// Reads the text file PATH whole with READ (a reader of a RecordReader).
template <typename F>
auto readTextFile(const std::string& path, F&& read) {
    RecordReader in = RecordReader::fromFile(path);
    return read(in);
}

}  // namespace zc
