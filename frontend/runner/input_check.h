// The checks of the values the preparation hands to the calculation
// programs: each value is read as one number and nothing else, checked
// against the range its editor enforces and against the field it is
// written into, and each refusal names the user's file, the line, the item,
// the value and what is allowed. The refusals of a case are collected, so
// that the user can mend every file in one pass.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/model/value_ranges.h"

namespace zomar::runner {

// Where a value stands: the user's file, its line (0 when the file does
// not hold the line) and what the value is.
struct ValuePlace {
    std::string file;
    int line = 0;
    std::string item;
};

enum class NumberKind {
    Real,   // any number
    Whole,  // a whole number written as one: digits, "-" before a negative one
    Typed,  // a number as a form editor takes it: digits with at most one
            // point and a sign before them, no exponent
};

// How many refusals a message shows before "and N more".
inline constexpr int kRefusalsShown = 20;

class InputCheck {
  public:
    // Records "FILE, line N, ITEM: PROBLEM"; a part that AT leaves empty (no
    // line, no item, no file) is left out, and with none of them PROBLEM
    // stands alone. A value in PROBLEM is quoted by platform::quotedValue.
    void refuse(const ValuePlace& at, const std::string& problem);
    // Records a refusal worded by its caller.
    void refuse(const std::string& text);
    // Records what the preparation does with a value that no editor stores
    // as it stands but that has one sound reading (an empty value the editor
    // would store its default for, a line that applies to nothing): "FILE,
    // line N, ITEM: WHAT". The run tells these once the case is prepared.
    void notice(const ValuePlace& at, const std::string& what);

    // The value of TEXT when it holds one number (NumberKind) within RANGE
    // and nothing else; nothing, after a refusal, otherwise (also for an
    // empty TEXT).
    std::optional<double> number(const ValuePlace& at, const std::string& text,
                                 const ValueRange& range, NumberKind kind = NumberKind::Real);
    // The same where an empty TEXT is allowed: nothing, without a refusal.
    std::optional<double> optionalNumber(const ValuePlace& at, const std::string& text,
                                         const ValueRange& range,
                                         NumberKind kind = NumberKind::Real);
    // A number field of WIDTH columns with DECIMALS decimals in the prepared
    // file PREPARED that receives VALUE (read from TEXT): true when the field
    // holds it, false after a refusal when the field would cut the number to
    // another value.
    bool fits(const ValuePlace& at, const std::string& text, double value, int decimals, int width,
              const std::string& prepared);
    // number() and fits() for a value written as it is read.
    std::optional<double> field(const ValuePlace& at, const std::string& text,
                                const ValueRange& range, NumberKind kind, int decimals, int width,
                                const std::string& prepared);
    // A value written as its text into an item of at most WIDTH characters
    // of PREPARED: false after a refusal when TEXT is longer.
    bool fitsText(const ValuePlace& at, const std::string& text, int width,
                  const std::string& prepared);

    const std::vector<std::string>& refusals() const { return refusals_; }
    const std::vector<std::string>& notices() const { return notices_; }
    bool passed() const { return refusals_.empty(); }

  private:
    std::optional<double> read(const ValuePlace& at, const std::string& text,
                               const ValueRange& range, NumberKind kind, bool emptyAllowed);
    std::vector<std::string> refusals_;
    std::vector<std::string> notices_;
};

// What a range allows, in words: "from 0 to 100", "above 0 and at most
// 999999", "above 0 and below 100", "of 0 or more and below 100", "of 0 or
// more" and "above 0" (no upper bound of its own), "of 100 or less" and
// "below 100" (no lower bound), "" (any number). A bound is written as the
// single-precision number the check compares with.
std::string rangeText(const ValueRange& range);

// The refusals as one message: the first kRefusalsShown, each on a line of
// its own (lines separated by CR LF), then "and N more" when there are more.
std::string refusalText(const std::vector<std::string>& refusals);

}  // namespace zomar::runner
