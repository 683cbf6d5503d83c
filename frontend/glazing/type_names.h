// The names of glass and gas types: window types name their panes' glass
// and their gaps' gas by them, and the window library written from them is
// a stream of blank-separated tokens whose readers keep 16 characters and
// find names without regard to letter case. So a name has at most its
// limit of characters, holds no blank, TAB, line break or "!", and differs
// from every other name of its library in more than letter case.
#pragma once

#include <string>
#include <vector>

namespace zomar::glazing {

inline constexpr int kGlassNameLength = 16;
inline constexpr int kGasNameLength = 10;

// "" when NAME (trimmed) can stand as a name of at most MAXLENGTH
// characters; else the message that refuses it ("The name: ... should not
// include spaces !" and its kin).
std::string typeNameProblem(const std::string& name, int maxLength);

// "" when NAME differs from every name of OTHERS in more than letter case;
// else the message "A KIND type named ... already exists".
std::string duplicateTypeName(const std::string& name, const std::vector<std::string>& others,
                              const std::string& kind);

// A and B are one name: equal, trimmed, without regard to letter case.
bool sameTypeName(const std::string& a, const std::string& b);

}  // namespace zomar::glazing
