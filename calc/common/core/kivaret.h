// The shading-product mode of a case, found from the second record of the
// case's DAT1.DAT.
#pragma once

#include <string>
#include <utility>

#include "calc/common/core/frame.h"

namespace zc {

// A failure of kivaret_check on DAT1.DAT. what() is the text for the listing
// and the window (it names the full path); brief() a short text of at most
// 100 characters that names the file and its record, for a program that
// reports a failure on its own input with a status code of its own.
class KivaretError : public FatalError {
  public:
    KivaretError(const std::string& text, std::string brief)
        : FatalError(text), brief_(std::move(brief)) {}
    const std::string& brief() const { return brief_; }

  private:
    std::string brief_;
};

// Sets STATE from DAT1.DAT of the case directory DIR: when columns 15 and
// following of record 2 hold text, the case is in shading-product mode and
// the two numbers there (in percent) give frac[1] (the first) and frac[0]
// (the second); otherwise STATE is left unchanged. Throws FatalError with the
// message for the listing and the window when the file is missing, too short
// or its two numbers cannot be read.
void kivaret_check(const std::string& dir, KivaretState& state);

}  // namespace zc
