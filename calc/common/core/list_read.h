// Free-format (list-directed) reads: one read of a RecordReader, which
// takes values one after another over as many records as it needs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "calc/common/core/record_format.h"

namespace zc {

class RecordReader;

// One free-format read, started by RecordReader::list() at the reader's
// next record.
class ListRead {
  public:
    explicit ListRead(RecordReader& reader) : reader_(&reader) {}
    ListRead& operator>>(int& v);
    ListRead& operator>>(long long& v);
    ListRead& operator>>(float& v);
    ListRead& operator>>(double& v);
    ListRead& operator>>(std::string& v);
    // True once a "/" ended the read.
    bool ended() const { return slashed_; }

  private:
    // The next value's text (valid until the next token); false for a null
    // value (",,", "r*") or once a "/" ended the read.
    bool token(std::string_view& out, bool& quoted);
    std::string where() const;
    FormatError::Place place() const;
    FormatError itemError(const std::string& detail) const;
    RecordReader* reader_;
    // The record being read (an index into the reader's records) and the
    // column of its rest; no record yet while record_ is npos.
    std::size_t record_ = std::string::npos;
    std::size_t pos_ = 0;
    std::string quotedValue_;  // a quoted text with its doubled quotes made single
    bool started_ = false;
    bool slashed_ = false;
    std::size_t recordLine_ = 0;
    bool needSeparator_ = false;  // a value was taken; a comma now only separates
    int item_ = 0;                // number of the value last taken in its record, for messages
    int repeatLeft_ = 0;          // copies of a "r*value" still to hand out
    std::string repeatValue_;
    bool repeatQuoted_ = false;
    bool repeatNull_ = false;
};

}  // namespace zc
