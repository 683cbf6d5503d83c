// The trims and the letter case of the system's texts, one of each for
// every program.
//
// A blank is the space character. The blank trims keep a TAB: in a
// fixed-column record, a register line or a grid cell a TAB is text (a
// field separator), never padding. The blank-and-TAB trims are for texts
// where a TAB pads like a blank: a free-format record, a climate file's
// head, a text the user typed into a file by hand.
#pragma once

#include <string>
#include <string_view>

namespace platform {

namespace detail {

inline std::string trimmed(std::string_view text, std::string_view pads, bool leading) {
    const std::size_t last = text.find_last_not_of(pads);
    if (last == std::string_view::npos) return {};
    const std::size_t first = leading ? text.find_first_not_of(pads) : 0;
    return std::string(text.substr(first, last + 1 - first));
}

}  // namespace detail

// TEXT without its leading and trailing blanks.
inline std::string trimBlanks(std::string_view text) {
    return detail::trimmed(text, " ", true);
}
// TEXT without its trailing blanks.
inline std::string trimTrailingBlanks(std::string_view text) {
    return detail::trimmed(text, " ", false);
}
// TEXT without the blanks and TABs that lead and end it.
inline std::string trimBlanksAndTabs(std::string_view text) {
    return detail::trimmed(text, " \t", true);
}
// TEXT without the blanks and TABs that end it.
inline std::string trimTrailingBlanksAndTabs(std::string_view text) {
    return detail::trimmed(text, " \t", false);
}

// The letter case of the ASCII letters A-Z and a-z; every other byte, a
// Latin-1 letter too, stays as it is, whatever the locale. (The front end
// folds project and case names with the Latin-1 letters: ToLowerText.)
inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// TEXT with its ASCII letters in lower case, and in upper case.
inline std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiLower(c);
    return out;
}
inline std::string asciiUppered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

}  // namespace platform
