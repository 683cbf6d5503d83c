#include "frontend/runner/input_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::runner {

namespace {

// A bound as a plain number, as the check compares it (in single
// precision): 1901, -0.5, 0.01, 9999.99, 2.16 for an area computed as
// 2.1600000000000001.
std::string boundText(double v) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::fixed);
    return std::string(buf, res.ec == std::errc() ? res.ptr : buf);
}

// A whole number as the editors write one: digits, a "-" before a negative
// number, no "+" and no leading zero. The writers compare some of these as
// text (a shape code "2" has a hole, "02" would not), so no other spelling
// of the number passes.
bool isIntegerText(const std::string& t, double value) {
    const std::size_t start = !t.empty() && t[0] == '-' ? 1 : 0;
    if (t.size() <= start || !std::all_of(t.begin() + static_cast<std::ptrdiff_t>(start), t.end(),
                                          [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::fabs(value) < 1e18 && t == std::to_string(static_cast<long long>(value));
}

// The refusal of T (quoted as QUOTED), a whole number VALUE written
// otherwise than plainly ("080", "+80", "80.0"): the programs and the
// writers that compare it as text take only the plain form, which it names.
std::string plainWholeNumberRule(const std::string& t, const std::string& quoted, double value) {
    const std::string plain = std::to_string(static_cast<long long>(value));
    const bool exponent = t.find_first_of("eE") != std::string::npos;
    return quoted + " is not written as the editors write a whole number; write it as a plain " +
           "whole number, " + plain + ": " +
           (value < 0 ? "a minus and the digits, no leading zero, \"+\" or decimal point"
                      : "no leading zero, sign or decimal point") +
           (exponent ? ", and no exponent" : "");
}

// What a value must be, in words: "a number from 0 to 100", "a whole number from 1 to 99".
std::string wanted(const ValueRange& range, NumberKind kind) {
    const std::string bounds = rangeText(range);
    return std::string(kind == NumberKind::Whole ? "a whole number" : "a number") +
           (bounds.empty() ? "" : " " + bounds) +
           (kind == NumberKind::Typed ? ", written as digits with at most one decimal point" : "");
}

}  // namespace

std::string rangeText(const ValueRange& r) {
    const bool noMin = r.min <= -kLargeRealRange, noMax = r.max >= kLargeRealRange;
    if (noMin && noMax) return "";
    const std::string lower =
        r.aboveMin ? "above " + boundText(r.min) : "of " + boundText(r.min) + " or more";
    const std::string upper =
        r.belowMax ? "below " + boundText(r.max) : "of " + boundText(r.max) + " or less";
    if (noMax) return lower;
    if (noMin) return upper;
    if (!r.aboveMin && !r.belowMax) return "from " + boundText(r.min) + " to " + boundText(r.max);
    return lower + " and " + (r.belowMax ? upper : "at most " + boundText(r.max));
}

namespace {

// "FILE, line N, ITEM: TEXT", without the parts that AT does not give; TEXT
// alone when it gives none.
std::string placed(const ValuePlace& at, const std::string& text) {
    std::string out = at.file;
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    if (at.line > 0) add("line " + std::to_string(at.line));
    if (!at.item.empty()) add(at.item);
    return out.empty() ? text : out + ": " + text;
}

}  // namespace

void InputCheck::refuse(const ValuePlace& at, const std::string& problem) {
    refusals_.push_back(placed(at, problem));
}

void InputCheck::notice(const ValuePlace& at, const std::string& what) {
    notices_.push_back(placed(at, what));
}

void InputCheck::refuse(const std::string& text) {
    refusals_.push_back(text);
}

std::optional<double> InputCheck::read(const ValuePlace& at, const std::string& text,
                                       const ValueRange& range, NumberKind kind,
                                       bool emptyAllowed) {
    const std::string t = platform::trimBlanks(text);
    if (t.empty()) {
        if (!emptyAllowed) refuse(at, "no value is given; it must be " + wanted(range, kind));
        return std::nullopt;
    }
    const std::string quoted = platform::quotedValue(t);
    const std::optional<double> v = StrictNumber(t);
    if (!v) {
        // A decimal comma gets its hint; anything else (a text, a trailing
        // text, "nan", a number in form that no double holds) is told what
        // is allowed.
        std::string pointed = t;
        std::replace(pointed.begin(), pointed.end(), ',', '.');
        if (pointed != t && StrictNumber(pointed))
            refuse(at, quoted + " is not a number (use a decimal point)");
        else
            refuse(at, quoted + " is not " + wanted(range, kind));
        return std::nullopt;
    }
    if (kind == NumberKind::Whole && !isIntegerText(t, *v) && range.holds(*v) &&
        *v == std::floor(*v) && std::fabs(*v) < 1e18) {
        refuse(at, plainWholeNumberRule(t, quoted, *v));
        return std::nullopt;
    }
    if ((kind == NumberKind::Whole && !isIntegerText(t, *v)) ||
        (kind == NumberKind::Typed && !IsNumberText(t)) || !range.holds(*v)) {
        refuse(at, quoted + " is not " + wanted(range, kind));
        return std::nullopt;
    }
    return v;
}

std::optional<double> InputCheck::number(const ValuePlace& at, const std::string& text,
                                         const ValueRange& range, NumberKind kind) {
    return read(at, text, range, kind, false);
}

std::optional<double> InputCheck::optionalNumber(const ValuePlace& at, const std::string& text,
                                                 const ValueRange& range, NumberKind kind) {
    return read(at, text, range, kind, true);
}

bool InputCheck::fits(const ValuePlace& at, const std::string& text, double value, int decimals,
                      int width, const std::string& prepared) {
    // The whole number text, as the field formatter writes it before it cuts
    // it to the field; a cut that drops only zero decimals keeps the value.
    const std::string whole = platform::trimBlanks(FormatNumField(value, decimals, 512));
    if (static_cast<int>(whole.size()) <= width) return true;
    if (LeadingNumber(whole.substr(0, static_cast<std::size_t>(std::max(width, 0)))) ==
        LeadingNumber(whole))
        return true;
    refuse(at, platform::quotedValue(platform::trimBlanks(text)) +
                   " is too wide for its field of " + std::to_string(width) + " columns in " +
                   prepared);
    return false;
}

std::optional<double> InputCheck::field(const ValuePlace& at, const std::string& text,
                                        const ValueRange& range, NumberKind kind, int decimals,
                                        int width, const std::string& prepared) {
    const std::optional<double> v = number(at, text, range, kind);
    if (v && !fits(at, text, *v, decimals, width, prepared)) return std::nullopt;
    return v;
}

bool InputCheck::fitsText(const ValuePlace& at, const std::string& text, int width,
                          const std::string& prepared) {
    const std::string t = platform::trimBlanks(text);
    if (static_cast<int>(t.size()) <= width) return true;
    refuse(at, platform::quotedValue(t) + " is too wide for its item of " + std::to_string(width) +
                   " characters in " + prepared);
    return false;
}

std::string refusalText(const std::vector<std::string>& refusals) {
    std::string text;
    const std::size_t shown = std::min<std::size_t>(refusals.size(), kRefusalsShown);
    for (std::size_t i = 0; i < shown; ++i) text += (i ? "\r\n" : "") + refusals[i];
    if (refusals.size() > shown)
        text += "\r\nand " + std::to_string(refusals.size() - shown) + " more";
    return text;
}

}  // namespace zomar::runner
