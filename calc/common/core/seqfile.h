// A sequential text file as the programs use it: records are read from the
// current position, and writing a record makes it the file's last record
// (everything after the position is dropped). The comfort base file and the
// run-status file are kept this way.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/fortran_io.h"
#include "platform/files.h"

namespace zc {

class SeqTextFile {
  public:
    // Opens FILE (open-or-create): the records of an existing file are read
    // from it, a missing file starts empty and is created by the first save.
    // The position is the start of the file. Throws FormatError when the
    // file exists but cannot be read. Its saves are written with DURABILITY.
    SeqTextFile(const std::filesystem::path& file, platform::Durability durability);
    ~SeqTextFile();  // saves unsaved changes, best effort
    SeqTextFile(const SeqTextFile&) = delete;
    SeqTextFile& operator=(const SeqTextFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool existed() const { return existed_; }

    bool atEnd() { return reader_.atEnd() && !pull(); }
    // The next record; throws FormatError at end of file.
    std::string read() {
        if (reader_.atEnd()) pull();
        return reader_.nextRecord();
    }
    // A free-format read from the next record (see RecordReader::list).
    ListRead list();
    void backspace();
    void rewind();
    // Number of records before the position.
    std::size_t position() const { return kept_ + reader_.next_; }

    // Writes REC at the position: the records after it are dropped and the
    // position is after REC, at the end of the file.
    void write(std::string_view rec);
    void writeAll(const std::vector<std::string>& recs);

    // Every record of the file as it stands.
    const std::vector<std::string>& records();

    // Writes the records to the file (CR LF, through a temporary file and a
    // rename) when anything was written since the last save. Throws
    // std::runtime_error naming the file on failure.
    void save();

  private:
    // The file's records are read as they are asked for: a record written
    // at the position drops the records after it unread. True when one more
    // record was read.
    bool pull();
    std::unique_ptr<std::ifstream> source_;
    // A long run of written records goes to the file's temporary
    // replacement as it is written, so the memory stays the same however
    // long the run: the first kept_ records are there (or, after a save, in
    // the file itself) and the reader holds the records after them.
    void spill();
    void bringBack();
    static constexpr std::size_t kSpillRecords = 1024;

    std::filesystem::path path_;
    platform::Durability durability_;
    bool existed_ = false;  // set while reader_ is built: declared before it
    RecordReader reader_;
    bool dirty_ = false;
    std::size_t kept_ = 0;
    std::unique_ptr<platform::AtomicFileWriter> spilled_;
};

}  // namespace zc
