// The fast path of records that the programs write themselves: numbers in
// their plain form taken apart without the general readers. What they read
// is what the general reader of the record gives; a value in any other form
// is refused, and the caller then reads the record with the general reader
// (ListRead, FixedRecord), which reads it or words its fault.
#pragma once

#include <cstddef>
#include <string_view>

namespace zc {

// A free-format record of plain numbers: values separated by blanks and
// TABs, each an optional "-" and digits with at most one point (no "+", no
// exponent, comma, slash, quote or repeat count).
class PlainNumbers {
  public:
    explicit PlainNumbers(std::string_view record)
        : p_(record.data()), end_(record.data() + record.size()) {}
    // The next value as an integer (an optional "-" and at most 9 digits)
    // or as a real; false when the record holds no further value or the
    // next one is not in the plain form.
    bool next(int& v);
    bool next(double& v);

  private:
    // In a local, which a read of the characters does not make the
    // compiler store at every step.
    void skipBlanks() {
        const char* p = p_;
        while (p != end_ && (*p == ' ' || *p == '\t')) ++p;
        p_ = p;
    }
    // The rest of the record: from P_ to END_.
    const char* p_;
    const char* end_;
};

// The fixed-column field of WIDTH columns from column START (0-based) of
// RECORD as FixedRecord reads it, when it is plain: blanks, then an optional
// "-" and digits (an integer field) or digits with a point (a real field),
// up to the field's last column; a field of blanks reads as 0. False for any
// other field: one that runs past the end of the record, holds a blank or a
// TAB between its characters, a real without a point (implied decimals), an
// exponent, a "+".
bool plainFixedField(std::string_view record, std::size_t start, std::size_t width, long long& v);
bool plainFixedField(std::string_view record, std::size_t start, std::size_t width, double& v);

}  // namespace zc
