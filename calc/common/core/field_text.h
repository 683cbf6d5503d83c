// The text of one field of a record, both ways (used inside the record I/O
// only): a number edited into an I, F or E field as the formats write it,
// and the number that the text of a field or a free-format item holds.
#pragma once

#include <string>
#include <string_view>

namespace zc::detail {

// W asterisks: the field of a value too wide for it.
std::string stars(int w);
// V in an Iw.m field: at least M digits (none for a zero when M is 0, no
// minimum when M is -1); W 0 makes the field as wide as it needs.
std::string editInteger(long long v, int w, int m);
// V in an Fw.d field, rounded half away from zero from its exact value; W 0
// makes the field as wide as it needs.
std::string editFixed(double v, int w, int d);
// V in an Ew.d field: 0.ddddE+xx, rounded half away from zero.
std::string editExponent(double v, int w, int d);

// The whole number T holds: an optional sign and digits (at most 9e18).
bool parseInteger(std::string_view t, long long& out);
// A real as the programs read it: optional sign, digits with an optional
// point, an optional exponent (E, D, or a bare sign). Without a point the
// value gets IMPLIED decimals (fixed-column input; 0 in free format).
bool parseReal(std::string_view t, int implied, double& out);

}  // namespace zc::detail
