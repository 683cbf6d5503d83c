// A text file read record by record as the records are asked for, so that a
// file of any length takes the memory of one buffer: the long hourly tables
// that a program reads once from start to end.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zc {

class LineStream {
  public:
    // Opens FILE for reading; NAME names it in errors (FILE's path when
    // empty). Throws FormatError "Cannot read FILE" when it cannot be opened.
    explicit LineStream(const std::filesystem::path& file, std::string name = {});
    ~LineStream();
    LineStream(const LineStream&) = delete;
    LineStream& operator=(const LineStream&) = delete;

    // True when no record follows the position.
    bool atEnd();
    // The next record without its line end (CR LF or LF, as
    // platform::readLines splits lines), valid until the next call. Throws
    // endOfFileError at the end of the file, and FormatError "Cannot read
    // FILE" when the file cannot be read.
    const std::string& nextRecord();
    // 1-based number of the record last taken.
    int lineNumber() const { return static_cast<int>(taken_); }
    const std::string& name() const { return name_; }

  private:
    // Reads the next block into the buffer; false at the end of the file.
    bool fill();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string name_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    bool ended_ = false;
    std::string record_;
    std::size_t taken_ = 0;
};

}  // namespace zc
