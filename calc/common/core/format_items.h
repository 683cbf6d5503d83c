// The items of a record format, for the writers and the fixed-column
// reader of the record I/O (used inside it only).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zc::detail {

// One item of a format: a field (I, F, E, A), a position (X, T, TR, TL), a
// literal, a record end ("/"), a colon or a group in parentheses, with its
// repeat count.
struct Item {
    enum Kind { I, F, E, A, X, T, TR, TL, Lit, Slash, Colon, Group };
    explicit Item(Kind k) : kind(k) {}
    Kind kind;
    int repeat = 1;
    int w = -1;                  // -1: no width given (A alone)
    int d = -1;                  // decimals (F, E) or minimum digits (I); -1 when absent
    std::string text;            // literal
    std::vector<Item> children;  // group
};

// The items of FORMAT, such as "(1X,I5,2F10.3,A,'text',3X/)"; throws
// FormatError naming the format for one it cannot read.
std::vector<Item> parseFormat(std::string_view format);
// The same, each format parsed once and kept: a program's formats are few
// and used again and again.
const std::vector<Item>& parsedFormat(std::string_view format);

}  // namespace zc::detail
