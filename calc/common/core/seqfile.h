// A sequential text file as the programs use it: records are read from the
// current position, and writing a record makes it the file's last record
// (everything after the position is dropped). The comfort base file and the
// run-status file are kept this way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/fortran_io.h"

namespace zc {

class SeqTextFile {
public:
    // Opens FILE (open-or-create): the records of an existing file are read,
    // a missing file starts empty and is created by the first save. The
    // position is the start of the file. Throws FormatError when the file
    // exists but cannot be read.
    explicit SeqTextFile(const std::filesystem::path& file);
    ~SeqTextFile();  // saves unsaved changes, best effort
    SeqTextFile(const SeqTextFile&) = delete;
    SeqTextFile& operator=(const SeqTextFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool existed() const { return existed_; }

    bool atEnd() const { return reader_.atEnd(); }
    // The next record; throws FormatError at end of file.
    std::string read() { return reader_.nextRecord(); }
    // A free-format read from the next record (see RecordReader::list).
    ListRead list() { return reader_.list(); }
    void backspace() { reader_.backspace(); }
    void rewind() { reader_.next_ = 0; }
    // Number of records before the position.
    std::size_t position() const { return reader_.next_; }

    // Writes REC at the position: the records after it are dropped and the
    // position is after REC, at the end of the file.
    void write(std::string_view rec);
    void writeAll(const std::vector<std::string>& recs);

    const std::vector<std::string>& records() const { return reader_.lines_; }

    // Writes the records to the file (CR LF, through a temporary file and a
    // rename) when anything was written since the last save. Throws
    // std::runtime_error naming the file on failure.
    void save();

private:
    std::filesystem::path path_;
    bool existed_ = false;  // set while reader_ is built: declared before it
    RecordReader reader_;
    bool dirty_ = false;
};

}  // namespace zc
