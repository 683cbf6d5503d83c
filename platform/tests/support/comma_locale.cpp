/*
 * Finds a German locale that writes a decimal comma and puts it in force for a test, either
 * through the environment or as the process's C and C++ locales. An installed locale is tried
 * first; failing that, one is compiled with localedef into a temporary folder. The search runs
 * once per process, and its outcome, a name or a problem text, is handed to each later caller.
 */
#include "platform/tests/support/comma_locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace testlocale {

namespace fs = std::filesystem;

namespace {

// True when NAME is a locale of this process whose numbers have a comma.
bool writesComma(const char* name) {
    locale_t loc = ::newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (!loc) return false;
    const char* radix = ::nl_langinfo_l(RADIXCHAR, loc);
    // The radix text belongs to LOC, so it is compared before freelocale releases it.
    const bool comma = radix && std::string(radix) == ",";
    ::freelocale(loc);
    return comma;
}

// The locale of a German desktop, which writes 0.5 as "0,5".
constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The private folder of the compiled locale, removed when the process ends.
struct CompiledLocales {
    fs::path folder;
    ~CompiledLocales() {
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of the destructor; the
        // folder is empty when mkdtemp made none.
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

struct Found {
    std::string name, problem;
};

Found find() {
    if (writesComma(kCommaLocale)) return {kCommaLocale, {}};
    // Static, because LOCPATH goes on pointing into the folder after this call returns.
    static CompiledLocales compiled;
    std::string pattern = (fs::temp_directory_path() / "zomar-locales-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {{}, "no folder for a compiled locale could be made in the temporary folder"};
    compiled.folder = pattern;
    const fs::path target = compiled.folder / kCommaLocale;
    // localedef says "[warnings]" and exits 1 for a few harmless remarks of
    // the source files; the compiled locale is judged by what it writes.
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target.string() + "' >'" +
                                (compiled.folder / "localedef.log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ::setenv("LOCPATH", compiled.folder.c_str(), 1);
    if (writesComma(kCommaLocale)) return {kCommaLocale, {}};
    return {{},
            std::string(kCommaLocale) + " is not installed, and \"" + command + "\" (status " +
                std::to_string(status) +
                ") made none: the locale sources (Debian package \"locales\") may be missing"};
}

}  // namespace

std::string commaLocaleName(std::string& problem) {
    static const Found found = find();
    problem = found.problem;
    return found.name;
}

bool setCommaDesktopEnvironment(std::string& problem) {
    const std::string name = commaLocaleName(problem);
    if (name.empty()) return false;
    for (const char* v : {"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LC_COLLATE", "LC_TIME",
                          "LC_MONETARY", "LC_MESSAGES", "LANGUAGE"})
        ::unsetenv(v);
    ::setenv("LANG", name.c_str(), 1);
    return true;
}

std::string printfHalf() {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return text;
}

CommaLocale::CommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    // A copy is kept, because a later setlocale may overwrite the text it returned.
    savedC_ = current ? current : "C";
    name_ = commaLocaleName(problem_);
    if (!ready()) return;
    try {
        // savedCpp_ was default-constructed before this body ran, so it already holds the former
        // global locale.
        std::locale::global(std::locale(name_));
    } catch (const std::exception& e) {
        problem_ = "the C++ locale \"" + name_ + "\" cannot be made: " + e.what();
    }
    if (!std::setlocale(LC_ALL, name_.c_str())) problem_ = "setlocale refuses \"" + name_ + "\"";
    if (ready() && printfHalf() != "0,5")
        problem_ = "under \"" + name_ + "\" printf writes one half as \"" + printfHalf() +
                   "\", not \"0,5\"";
}

CommaLocale::~CommaLocale() {
    // Setting a named C++ locale also sets the C library's locale, so the C locale is restored
    // last, or its saved value would be overwritten.
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
}

}  // namespace testlocale
