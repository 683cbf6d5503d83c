/*
 * Turns a project's glass, gas and window type tables into the text library Wndw.Lib, one section
 * per table, each headed by its count. createWindowLibrary reads the three project files, stops at
 * a read problem or a refusal by checkGlazing, has windowLibraryLines build the lines in memory,
 * and only then writes them. Faults found while building are thrown as std::invalid_argument and
 * become the caller's problem text, so the previous Wndw.Lib stays as it was. A window type
 * without panes is the exception: the file is written, yet the result is false.
 */
#include "frontend/runner/window_library.h"

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "calc/common/window/winlib.h"
#include "frontend/model/libraries.h"
#include "frontend/model/text_helpers.h"
#include "frontend/runner/case_checks.h"
#include "frontend/runner/input_check.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::runner {

namespace {

// A name must stand as one token: not empty, no blank, TAB or "!".
std::string token(const std::string& raw, const std::string& what) {
    std::string t = platform::trimBlanks(raw);
    if (t.empty()) throw std::invalid_argument(what + " is empty");
    // Only outer blanks are trimmed away. An inner one would split the value in two, since the
    // fields of a line are separated by blanks, and "!" introduces the remark on the count lines.
    if (t.find_first_of(" \t!") != std::string::npos)
        throw std::invalid_argument(what + " " + platform::quotedValue(t) +
                                    " holds a blank or \"!\"");
    return t;
}

// The calculation programs keep the first 16 characters of a glass or gas
// name: two names that agree in them would become one.
void checkDistinctNames(const std::vector<std::string>& names, const std::string& what,
                        const std::string& file) {
    const std::size_t cut = static_cast<std::size_t>(zc::window::kTokenLength);
    // Each pair is compared once, in lower case, so the message names the earlier type first.
    // Clear_float_glass_A and clear_float_glass_B both cut to "clear_float_glas" and are refused,
    // as are two identical short names.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (zomar::ToLowerText(names[i]).substr(0, cut) ==
                zomar::ToLowerText(names[j]).substr(0, cut))
                throw std::invalid_argument(
                    "The " + what + " types " + names[j] + " and " + names[i] + " of " + file +
                    " have the same first " + std::to_string(cut) +
                    " characters; the calculation programs cannot tell them apart");
}

// The first window type of TABLES without a pane, named by its line of
// WNDTP.LIB (WHERE), as every refusal names its value.
std::string panelessTypeText(const zomar::GlazingTables& tables, const GlazingLines& where) {
    for (int k = 1; k <= zomar::kMaxWindowTypes; ++k) {
        const auto& c = tables.wnd.cell[static_cast<size_t>(k)];
        const std::string name = platform::trimBlanks(c[1]);
        // An empty name marks a free number, not a type without panes, so it is passed over. The
        // pane count is read as in windowLibraryLines, so both agree on which types have none.
        if (name.empty() || zomar::LeadingInteger(c[2]) != 0) continue;
        return "WNDTP.LIB, line " + std::to_string(where.windowTypes.line[static_cast<size_t>(k)]) +
               ", window type " + std::to_string(k) + " (" + platform::shortenedText(name) +
               "), panes: the window type has no pane; the window-type editor saves no type "
               "without one";
    }
    // Reached only when every named type has a pane count other than zero.
    return "";
}

}  // namespace

// Returns the lines without touching any file. Throws std::invalid_argument at the first value
// that cannot be written; ok turns false only for a type without panes, and the lines are still
// complete then. problem may be null and is set only in that case.
std::vector<std::string> windowLibraryLines(const zomar::GlazingTables& tables, bool& ok,
                                            std::string* problem) {
    ok = true;
    std::vector<std::string> out;
    const zomar::GlassTp& glass = tables.glass;
    const zomar::GasTp& gas = tables.gas;
    const zomar::WndTp& wnd = tables.wnd;

    out.push_back(std::to_string(glass.NumGlassTypes) + " ! Number of glass types");
    out.push_back(" ");
    for (int i = 1; i <= glass.NumGlassTypes; ++i) {
        const auto& c = glass.cell[static_cast<size_t>(i)];
        auto pct = [&](int col) {
            // The tables hold percentages and the library takes fractions: 83.7 becomes 0.837 and
            // is written as "  0.84" in six columns.
            return zomar::LeadingNumber(c[static_cast<size_t>(col)]) * 0.01;
        };
        // Numbers run from 1 without gaps here: an empty name inside the count is refused, whereas
        // a free window type number gets a placeholder.
        const std::string name = token(c[1], "The name of glass type " + std::to_string(i));
        const std::string label = "Glass type " + name;
        const std::string kind = token(c[4], "The kind of " + label);
        out.push_back(name + zomar::FormatNumField(pct(2), 2, 6) +
                      zomar::FormatNumField(pct(3), 2, 6) + " " + kind);
        if (kind == "2") {
            // These three values are written as they stand, not as percentages: 4, 1.526 and 30
            // give 4.00, 1.53 and 30.00.
            out.push_back(" " + zomar::FormatNumField(c[5], 2, 7) +
                          zomar::FormatNumField(c[6], 2, 8) + zomar::FormatNumField(c[7], 2, 8));
        } else if (kind == "3") {
            out.push_back(" " + zomar::FormatNumField(pct(5), 2, 6) +
                          zomar::FormatNumField(pct(6), 2, 6));
        } else {
            // Any kind other than 2 and 3 takes this branch and needs a table by angle.
            const std::string angles = token(c[8], "The number of angles of " + label);
            const long n = zomar::LeadingInteger(angles);
            if (n < 2 || n > zomar::kGlassAngles)
                throw std::invalid_argument(label + " has " + angles + " angles; 2 to " +
                                            std::to_string(zomar::kGlassAngles) + " are possible");
            out.push_back(" " + angles);
            // Three rows of n values each, whose columns start 15 apart. With 11 angles they are
            // columns 9 to 19, 24 to 34 and 39 to 49, and a cell of 85 is written as 0.850.
            for (int first : {9, 24, 39}) {
                std::string line;
                for (long a = 0; a < n; ++a)
                    line += zomar::FormatNumField(pct(first + static_cast<int>(a)), 3, 6);
                out.push_back(line);
            }
        }
        out.push_back(" ");
    }

    out.push_back(std::to_string(gas.NumGasTypes) +
                  " ! Number of gas types  k   dk   u   du   r   dr   p   dp");
    out.push_back(" ");
    for (int j = 1; j <= gas.NumGasTypes; ++j) {
        const auto& c = gas.cell[static_cast<size_t>(j)];
        std::string line = token(c[1], "The name of gas type " + std::to_string(j));
        // The gas values are copied as text, because a fixed number of decimals would lose small
        // ones such as 4.7E-08. An empty value is refused, as it would move the later ones one
        // place forward.
        for (int k = 2; k <= 9; ++k)
            line += " " + token(c[static_cast<size_t>(k)], "Value " + std::to_string(k - 1) +
                                                               " of gas type " +
                                                               platform::trimBlanks(c[1]));
        out.push_back(line);
    }
    out.push_back(" ");

    std::vector<std::string> glassList, gasList;
    for (int i = 1; i <= glass.NumGlassTypes; ++i)
        glassList.push_back(platform::trimBlanks(glass.cell[static_cast<size_t>(i)][1]));
    for (int j = 1; j <= gas.NumGasTypes; ++j)
        gasList.push_back(platform::trimBlanks(gas.cell[static_cast<size_t>(j)][1]));
    // Done after both sections are built, so every name here has already passed token() and is
    // neither empty nor split by a blank.
    checkDistinctNames(glassList, "glass", "GLASSTP.INP");
    checkDistinctNames(gasList, "gas", "GASTP.INP");

    // The calculation programs find a pane's glass and a gap's gas by its
    // name as the glass and gas sections spell it; the libraries match a
    // reference without regard to letter case, so the section's spelling is
    // written.
    std::map<std::string, std::string> glassNames, gasNames;
    // No entry is dropped by emplace: names equal apart from letter case were refused just above.
    for (const std::string& n : glassList) glassNames.emplace(zomar::ToLowerText(n), n);
    for (const std::string& n : gasList) gasNames.emplace(zomar::ToLowerText(n), n);

    // The highest number in use, not how many types are defined: with types 1 and 3 named the
    // count is 3, and number 2 is filled below.
    int count = 0;
    for (int k = 1; k <= zomar::kMaxWindowTypes; ++k)
        if (!platform::trimBlanks(wnd.cell[static_cast<size_t>(k)][1]).empty()) count = k;
    out.push_back(std::to_string(count) + " ! Number of window types");
    out.push_back(" ");
    for (int k = 1; k <= count; ++k) {
        const auto& c = wnd.cell[static_cast<size_t>(k)];
        if (platform::trimBlanks(c[1]).empty()) {
            // A free number: a one-pane placeholder keeps the numbering.
            if (glass.NumGlassTypes < 1)
                throw std::invalid_argument("Window type number " + std::to_string(k) +
                                            " is free and there is no glass type to fill it with");
            out.push_back(" Dummy 1");
            // The placeholder borrows glass type 1, which is why at least one glass type must
            // exist.
            out.push_back("  " + token(glass.cell[1][1], "The name of glass type 1") + " 0");
            out.push_back(" ");
            continue;
        }
        const std::string name = token(c[1], "The name of window type " + std::to_string(k));
        const std::string label = "Window type " + std::to_string(k) + " (" + name + ")";
        const long panes = zomar::LeadingInteger(c[2]);
        if (panes < 0 || panes > zomar::kMaxPanes)
            throw std::invalid_argument(label + " has " + platform::trimBlanks(c[2]) +
                                        " panes; at most " + std::to_string(zomar::kMaxPanes) +
                                        " are possible");
        // Reported rather than thrown, so the remaining types are still written. Testing ok first
        // keeps the label of the first such type in problem.
        if (panes == 0) {
            if (ok && problem) *problem = label + " has no pane";
            ok = false;
        }
        out.push_back(" " + name + " " + std::to_string(panes));
        for (long p = 1; p <= panes; ++p) {
            // Each pane after the first takes four columns: gap width, gas, glass, turned. Pane 1
            // has glass in 3 and its turn in 4; pane 2 has width in 5, gas in 6, glass in 7 and
            // turn in 8.
            const size_t g = static_cast<size_t>(4 * p - 1);
            // The gap line goes before the line of the pane behind it, so a type with two panes
            // gives glass, gap, glass.
            if (p > 1) {
                const size_t gap = static_cast<size_t>(4 * (p - 1) + 1);
                const std::string gasName =
                    token(c[gap + 1], "The gas before pane " + std::to_string(p) + " of " + label);
                const auto gasFound = gasNames.find(zomar::ToLowerText(gasName));
                if (gasFound == gasNames.end())
                    throw std::invalid_argument(label + " names the gas " + gasName +
                                                ", which is not in GASTP.INP");
                out.push_back(" " +
                              token(c[gap], "The gap width before pane " + std::to_string(p) +
                                                " of " + label) +
                              " " + gasFound->second);
            }
            const std::string glassName =
                token(c[g], "The glass of pane " + std::to_string(p) + " of " + label);
            const auto glassFound = glassNames.find(zomar::ToLowerText(glassName));
            if (glassFound == glassNames.end())
                throw std::invalid_argument(label + " names the glass " + glassName +
                                            ", which is not in GLASSTP.INP");
            // The match is exact: "yes" or an empty cell gives 0.
            out.push_back(" " + glassFound->second + " " + (c[g + 1] == "Yes" ? "1" : "0"));
        }
        out.push_back(" ");
    }
    return out;
}

// True means that Wndw.Lib was written and every defined window type has a pane. On false, problem
// holds the reason, and the file may still have been renewed if a type without panes is the only
// fault.
bool createWindowLibrary(const fs::path& projectDir, std::string& problem) {
    problem.clear();
    auto tables = std::make_unique<zomar::GlazingTables>();
    auto where = std::make_unique<GlazingLines>();
    // A library that cannot be read, or holds more than the tables take,
    // would give a window library without some of its types; one that holds
    // a byte no editor writes would be read as another library.
    where->glassRead = zomar::ReadGlassTypes(projectDir, tables->glass, &where->glass);
    where->gasRead = zomar::ReadGasTypes(projectDir, tables->gas, &where->gas);
    where->windowTypesRead = zomar::ReadWindowTypes(projectDir, tables->wnd, &where->windowTypes);
    // All three files have been read by now, but only the first problem is reported, in the order
    // glass, gas, window types.
    for (const zomar::ReadResult* r :
         {&where->glassRead, &where->gasRead, &where->windowTypesRead}) {
        if (r->failed()) {
            problem = zomar::ReadProblemText(*r);
            return false;
        }
        if (const std::string stray = zomar::StrayByteText(*r); !stray.empty()) {
            problem = stray;
            return false;
        }
    }
    // Every value the file hands on, all refusals at once.
    InputCheck check;
    // Runs before the lines are built because windowLibraryLines stops at its first fault, while
    // this gathers them for one message.
    checkGlazing(*tables, *where, check);
    if (!check.passed()) {
        problem = refusalText(check.refusals());
        return false;
    }
    bool ok = true;
    std::vector<std::string> lines;
    try {
        // The short text left in problem for a type without panes is replaced further down by one
        // that also gives its line in WNDTP.LIB.
        lines = windowLibraryLines(*tables, ok, &problem);
    } catch (const std::invalid_argument& e) {
        problem = e.what();
        return false;
    }
    // A type without panes: the file is still written, and no run starts.
    if (!ok) problem = panelessTypeText(*tables, *where);
    try {
        platform::writeLinesAtomic(platform::resolveFile(projectDir, "Wndw.Lib"), lines,
                                   platform::Durability::remadeByRerun);
    } catch (const std::exception& e) {
        // A failed write takes precedence over the text about a type without panes.
        problem = e.what();
        return false;
    }
    return ok;
}

}  // namespace zomar::runner
