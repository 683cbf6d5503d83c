/*
 * Decides from the second record of a case's dat1.dat whether the case runs in shading-product
 * mode, and takes its two percentages from there. The record's text after column 14 goes through a
 * one-record RecordReader, and each failure becomes a KivaretError with a long text and a brief
 * one. The state is written last, so a failed check leaves it as it was.
 */
#include "calc/common/core/kivaret.h"

#include <system_error>

#include "calc/common/core/fortran_io.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zc {

void kivaret_check(const std::string& dir, KivaretState& state) {
    std::string d = platform::trimTrailingBlanks(dir);
    if (!d.empty() && d.back() != '/') d += '/';
    std::filesystem::path base = d.empty() ? std::filesystem::path(".") : std::filesystem::path(d);
    std::error_code ec;
    auto found = platform::findFile(base, "dat1.dat");
    // The error_code form reports trouble by returning false, so a directory of that name ends up
    // in the "can't find" message too.
    if (!found || !std::filesystem::is_regular_file(*found, ec))
        throw KivaretError("Error: kivaret_check can't find " + d + "dat1.dat",
                           "dat1.dat is missing");
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(*found);
    } catch (const std::exception&) {
        throw KivaretError("Error: kivaret_check can't read " + found->string(),
                           "dat1.dat cannot be read");
    }
    if (lines.size() < 2)
        throw KivaretError("Error: kivaret_check: " + found->string() + " has no second record",
                           lines.empty()
                               ? std::string("dat1.dat is empty")
                               : "dat1.dat ends after line 1, the counts of line 2 are missing");
    // Records are read as 128-character texts.
    std::string rec2 = lines[1].substr(0, std::min<std::size_t>(128, lines[1].size()));
    std::string tail = rec2.size() > 14 ? rec2.substr(14) : std::string();
    if (tail.find_first_not_of(' ') == std::string::npos) return;
    RecordReader r({tail}, found->string());
    double first = 0.0, second = 0.0;
    try {
        auto in = r.list();
        in >> first >> second;
        // A "/" ends the read without an error and would leave a number at 0, so "30 /" is refused
        // here.
        if (in.ended()) throw FormatError("two numbers expected");
    } catch (const FormatError&) {
        throw KivaretError(
            "Error: kivaret_check can't read the two shading-product numbers after column 14 "
            "of record 2 of " +
                found->string(),
            "Read error in dat1.dat line 2: two shading-product numbers expected after column 14");
    }
    state.mode = true;
    // The order is crossed: "30 20" gives frac[1] = 0.3 and frac[0] = 0.2.
    state.frac[1] = first / 100.0;
    state.frac[0] = second / 100.0;
}

}  // namespace zc
