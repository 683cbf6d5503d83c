// Fixed-column input of a record with implied decimals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/common/core/record_format.h"

namespace zc {

// Fixed-column input of one record with a format of I, F, E, A and X items
// (and repeat counts): "(A10,6F10.2,2F5.2)". A blank field reads as 0 (or an
// empty text); a real field without a decimal point gets d implied decimals;
// columns past the end of the record read as blanks. Getters take the fields
// in order and throw FormatError naming LINENO and the field on bad text.
class FixedRecord {
  public:
    FixedRecord(std::string record, std::string_view format, int lineNo = 0);
    long long integer();
    double real();
    std::string text();  // the field's text untrimmed
    std::size_t fieldsLeft() const;

  private:
    struct Field {
        char kind;  // 'I', 'F', 'E', 'A'
        std::size_t start, width;
        int decimals;
    };
    const Field& next(char wanted);
    FormatError fieldError(std::size_t index, const Field& f, const std::string& detail) const;
    std::string record_;
    std::vector<Field> fields_;
    std::size_t pos_ = 0;
    int lineNo_;
};

}  // namespace zc
