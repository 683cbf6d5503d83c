// Numbers as text, the same in every locale: the one parser and the one pair
// of printers that every library and program uses for the numbers of its
// files, records and drawings. They never look at the C library's locale, so
// a program whose locale writes a decimal comma (a Qt program takes its
// locale from the environment) still reads and writes "0.84", and a library
// gives the same results in whichever host loads it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of TEXT read whole as a decimal number with a "." as its point:
// an optional sign ("+" or "-"), digits with an optional point (".5" and "5."
// included), and an optional exponent: "e" or "E", an optional sign and
// digits. Nothing else: no blanks, no hexadecimal, no "inf" or "nan", no ",".
// A value beyond the range of a double gives nothing; a value too small for
// it reads as zero with its sign (as the C library reads it in the "C"
// locale).
std::optional<double> parseDecimal(std::string_view text);

// TEXT read as parseDecimal reads it, when it is in the plain form that the
// programs write: an optional "-" and digits with at most one point (exactly
// one when WITHPOINT). Nothing for any other text ("+", an exponent, ...).
// One scan of the text, for the many short numbers of a record.
std::optional<double> parsePlainDecimal(std::string_view text, bool withPoint);

// The same for the token at the start of TEXT, which ends at its first
// blank or TAB (or at the end of TEXT); USED gets the token's length.
std::optional<double> parsePlainDecimalToken(std::string_view text, bool withPoint,
                                             std::size_t& used);

// The length of the longest number in that form that TEXT starts with, 0
// when it starts with none; an exponent without digits is not part of it
// ("2e+" gives 1).
std::size_t decimalPrefixLength(std::string_view text);

// VALUE with DECIMALS digits after the point (at least 0), rounded as printf's
// "%.*f" rounds it in the C locale, and with the same text: "-0.50", "3",
// "inf", "nan".
std::string fixedText(double value, int decimals);

// VALUE in scientific form with DECIMALS digits after the point, as printf's
// "%.*e" writes it in the C locale: "1.2346e+03", "-5.0e-324".
std::string scientificText(double value, int decimals);

// Sets the C library's numeric locale to "C". A Qt program calls it right
// after constructing its QApplication, which takes the whole locale from the
// environment; the user's own separator stays known to QLocale.
void useClassicNumericLocale();

}  // namespace platform
