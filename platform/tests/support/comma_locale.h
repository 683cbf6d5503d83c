// A locale that writes a decimal comma, for the tests that show that numbers
// are read and written the same in every locale. The machine need not have
// one installed: it is then compiled with localedef into a private folder
// that LOCPATH names. A test that cannot have it fails; it never skips.
#pragma once

#include <locale>
#include <string>

namespace testlocale {

// "de_DE.UTF-8", the decimal-comma locale of a German desktop, once
// setlocale accepts it in this process: compiled on first use when it is
// not installed (LOCPATH is then set in the environment, for this process
// and the programs it starts). Empty, with PROBLEM saying why, when it
// cannot be had.
std::string commaLocaleName(std::string& problem);

// The environment of a German desktop, for a test program that makes its one
// QApplication after it (Qt takes the whole C locale from the environment):
// LANG is the comma locale, and no LC_ variable or LANGUAGE overrides it.
// False, with PROBLEM saying why, when the locale cannot be had.
bool setCommaDesktopEnvironment(std::string& problem);

// For its lifetime, the C library's locale (all categories, as a Qt program
// sets it from the environment) and the C++ global locale are the comma
// locale; both are restored at its end. ready() tells that the locale is in
// effect: printf then writes one half as "0,5".
class CommaLocale {
  public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool ready() const { return problem_.empty(); }
    // What went wrong when not ready.
    const std::string& problem() const { return problem_; }
    const std::string& name() const { return name_; }

  private:
    std::string name_, problem_, savedC_;
    std::locale savedCpp_;
};

// printf's text of one half in the C library's current numeric locale:
// "0,5" under a comma locale, "0.5" in "C".
std::string printfHalf();

// The leak checker of the sanitizer build is told that glibc keeps a loaded
// locale, and the search path LOCPATH gives, for the life of the process:
// a test program's __lsan_default_suppressions returns these lines. (The
// path is made in argz_add_sep, which older C libraries name
// __argz_add_sep: the pattern matches both.)
inline constexpr const char* kLocaleLeakSuppressions =
    "leak:argz_add_sep\nleak:_nl_find_locale\nleak:_nl_load_locale\n";

}  // namespace testlocale
