// Unformatted sequential files: each record is a 4-byte little-endian byte
// count, the payload (32-bit little-endian integers and IEEE-754 single
// precision reals, fixed-width texts) and the count again. Every such file
// has one codec built on these classes, shared by its writer and its readers.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calc/common/core/fortran_io.h"  // FormatError
#include "calc/common/core/le_bytes.h"
#include "platform/files.h"

namespace zc {

class UnfRecord {
  public:
    UnfRecord& i(std::int32_t v);
    // Stored as a 32-bit real; a finite value beyond that range throws
    // std::range_error.
    UnfRecord& r(double v);
    UnfRecord& text(const std::string& s, std::size_t width);  // blank-padded or cut
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// Writes an unformatted file through the shared atomic writer: the records
// go to a temporary file beside FILE, and close() puts it in place, so FILE
// is either the whole new file or untouched. Destroyed without close(), the
// writer puts the file in place when its scope ends normally and drops it
// while an exception unwinds (a run that stops leaves no half file).
class UnfWriter {
  public:
    // Starts the file; throws std::runtime_error "Cannot write FILE: reason".
    UnfWriter(const std::filesystem::path& file, platform::Durability durability);
    void write(const UnfRecord& rec);
    void close();  // puts the file in place; throws on a write error
    // Drops what was written; FILE stays as it was.
    void discard();
    ~UnfWriter();

  private:
    std::filesystem::path path_;
    std::unique_ptr<platform::AtomicFileWriter> out_;
    int unwinding_ = 0;  // exceptions in flight when the writer was made
};

// One record read back: items are taken in order; a reader may take fewer
// items than the record holds; taking more throws FormatError.
class UnfRecordIn {
  public:
    explicit UnfRecordIn(std::string payload, std::string where, int record = 0);
    // Record RECORD of the file named FILE: its messages name it "FILE record
    // RECORD", a text made only when one is needed.
    static UnfRecordIn ofFile(std::string payload, const std::string& file, int record);
    std::int32_t i();
    // A real; an infinity or NaN throws FormatError naming the record and
    // the item (no file of the programs holds one).
    float r() {
        if (remaining() >= 4) {
            const float v = getLE<float>(payload_, pos_);
            if (std::isfinite(v)) {
                pos_ += 4;
                ++items_;
                return v;
            }
        }
        return faultyReal();
    }
    std::string text(std::size_t width);
    std::size_t remaining() const { return payload_.size() - pos_; }

  private:
    // What the messages name the record by.
    std::string where() const;
    // r() for a real that is missing or not finite: throws its fault.
    [[noreturn]] float faultyReal();
    std::string payload_;
    std::size_t pos_ = 0;
    std::string where_;
    bool ofFile_ = false;  // WHERE_ is the file's name, the record's number follows it
    int record_ = 0;
    int items_ = 0;  // items taken so far
};

class UnfReader {
  public:
    // Opens an existing file; throws FormatError naming it when missing or unreadable.
    // Records are read from the file as they are asked for.
    explicit UnfReader(const std::filesystem::path& file);
    bool atEnd() const { return pos_ >= size_; }
    // The next record; throws FormatError at end of file or on a bad frame.
    UnfRecordIn next();
    int recordNumber() const { return count_; }

  private:
    // N bytes at the position into OUT; throws FormatError when the file cannot be read.
    void take(char* out, std::size_t n);
    std::string name_;      // the path, for a file that cannot be read
    std::string fileName_;  // the name, for faults within the file
    std::ifstream in_;      // a regular file, read a block at a time into CHUNK_
    std::string chunk_;     // the block read last, taken from CHUNKPOS_ on
    std::string data_;      // any other file, read whole
    bool whole_ = false;
    std::size_t size_ = 0, pos_ = 0;
    std::size_t chunkPos_ = 0;
    int count_ = 0;
};

}  // namespace zc
