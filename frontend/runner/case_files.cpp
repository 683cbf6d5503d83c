/*
 * Turns a case model into the text lines of DAT1.DAT to DAT4.DAT; the functions return the lines
 * in memory and leave the model unchanged. Geometry, walls and site data are built independently
 * of each other, while the thermal-load lines take in the schedule section between the output
 * selection and the forced ventilation. Most lines carry no label, so their order and number carry
 * the meaning, and unused columns are filled with zeros. Element data pass through one trimming
 * accessor, and a blank field there means that the part is absent. Data that cannot be written
 * consistently end the build with CaseDataError, so a caller gets either the whole list or none.
 */
#include "frontend/runner/case_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "frontend/model/hvac_file.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::runner {

namespace {

using zomar::CaseModel;
using zomar::FormatNumField;
using zomar::LeadingInteger;
using zomar::LeadingNumber;
using zomar::StrAfter;
using zomar::StrBefore;

// Cuts as well as pads, so the columns that follow always start at the same position: "Mineral
// wool" in ten columns becomes "Mineral wo".
std::string padRight(const std::string& s, size_t width) {
    std::string r = s.substr(0, std::min(s.size(), width));
    r.resize(width, ' ');
    return r;
}

// Shortens but never pads; a text already within WIDTH comes back unchanged. Digits beyond the
// width are dropped, not rounded.
std::string cut(const std::string& s, size_t width) {
    return s.substr(0, std::min(s.size(), width));
}

// The free form of a value of a prepared file: " .87", "-2", ".2".
std::string freeForm(double value) {
    return zomar::NumberText(value, zomar::kDoubleDigits);
}
std::string signedFreeForm(double value) {
    return zomar::SignedNumberText(value, zomar::kDoubleDigits);
}

// Field K of element slot E, trimmed.
std::string field(const CaseModel& m, int e, int k) {
    // Neither index is checked here: callers keep E between 1 and elementCount. The trimming
    // matters to them, because they test for an empty text to tell whether a wall, window or
    // curtain is given.
    return platform::trimBlanks(
        m.elements.ElementData[static_cast<size_t>(e)][static_cast<size_t>(k)]);
}

std::string elementLabel(const CaseModel& m, int e) {
    return "element " + std::to_string(e) + " (" + m.elements.ElementNames[static_cast<size_t>(e)] +
           ")";
}

// The cap is applied here so that the count written in the head of DAT1.DAT and the loops over the
// elements in all the sections agree, and no loop runs past the last element slot.
int elementCount(const CaseModel& m) {
    return std::min(m.elements.ElementCount, zomar::kMaxElements);
}

// A blank fluid counts as code 1. The geometry lines and the forced-ventilation blocks both ask
// here, so they cannot disagree about the fluid of a zone.
std::string fluidOf(const CaseModel& m, int zone) {
    const std::string f = platform::trimBlanks(m.fluids[static_cast<size_t>(zone)][2]);
    return f.empty() ? std::string("1") : f;
}

}  // namespace

// ---------------------------------------------------------------- DAT1.DAT

std::vector<std::string> geometryLines(const CaseModel& m) {
    std::vector<std::string> out;
    const int n = m.zoneCount();
    // Surplus elements are cut off by elementCount, but surplus zones are refused. The check has
    // to come before the loops below, which use zone numbers up to n as indices.
    if (n > zomar::kMaxZones)
        throw CaseDataError("The elements name zone " + std::to_string(n) +
                            "; a case has at most " + std::to_string(zomar::kMaxZones) + " zones");
    out.push_back(m.caseText);
    out.push_back(FormatNumField(static_cast<double>(n), 2, 7) +
                  FormatNumField(static_cast<double>(elementCount(m)), 2, 7));
    for (int i = 1; i <= n; ++i) out.push_back(FormatNumField(fluidOf(m, i), 2, 7));
    // Writes one line for each pair with i < j; three zones give 1-2, 1-3 and 2-3 in that order.
    // The line does not name its zones, so a pair without a connection still needs its line, with
    // distance and area 0. The first matching row wins, and a row matches only when it names the
    // lower zone first.
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            std::string dist = "0", area = "0";
            for (int r = 1; r <= m.advConn.count; ++r) {
                const auto& row = m.advConn.row[static_cast<size_t>(r)];
                // A row without the separator names no pair and is passed over before its text is
                // split.
                if (row[1].find(zomar::kPairSeparator) == std::string::npos) continue;
                if (LeadingInteger(StrBefore(row[1], zomar::kPairSeparator)) == i &&
                    LeadingInteger(StrAfter(row[1], zomar::kPairSeparator)) == j) {
                    dist = row[2];
                    area = row[3];
                    break;
                }
            }
            out.push_back(FormatNumField(dist, 2, 7) + FormatNumField(area, 2, 7));
        }
    }
    for (int e = 1; e <= elementCount(m); ++e) {
        auto f = [&](int k) { return field(m, e, k); };
        // Percentages of the element record go out as fractions: 70 becomes 0.7.
        auto pct = [&](int k) { return LeadingNumber(f(k)) * 0.01; };
        const std::string code = f(zomar::kFieldShape);
        const double shapeCode = LeadingNumber(code);
        std::string line = padRight(m.elements.ElementNames[static_cast<size_t>(e)], 10);
        line += FormatNumField(shapeCode + 1, 2, 10);
        for (int k = 2; k <= 6; ++k) line += FormatNumField(f(k), 2, 10);
        line += FormatNumField(f(zomar::kFieldFront), 2, 5) +
                FormatNumField(f(zomar::kFieldBack), 2, 5);
        out.push_back(line);

        // The element record holds the shape as a code 0 to 4; the file
        // writes it plus one.
        if (shapeCode != std::floor(shapeCode) || shapeCode < 0 || shapeCode > 4)
            throw CaseDataError("The shape code of " + elementLabel(m, e) + " is " +
                                platform::quotedValue(code) + "; shape codes are 0 to 4");
        // The cast and the use as an index rely on the check above. Entry 0 of the table is a
        // filler, since shapes count from 1 here: code 2 becomes shape 3, which uses all six
        // dimensions, and code 0 becomes shape 1, which uses two.
        const int shape = static_cast<int>(shapeCode) + 1;
        // Which of the dimensions A..F (fields 9..14) each shape uses.
        static const int used[6] = {0, 2, 3, 6, 5, 6};
        std::string dims;
        // Always writes six columns. A dimension that the shape does not use goes out as 0 even if
        // the record still holds a value for it, so the columns after it keep their places.
        for (int k = 0; k < 6; ++k)
            dims += k < used[shape] ? FormatNumField(f(9 + k), 2, 7) : FormatNumField(0.0, 2, 7);

        const bool opaque = !f(zomar::kFieldMainWall).empty();
        const bool window = !f(zomar::kFieldMainWindow).empty();
        // Equal flags mean both or neither. Exactly one must be set, because the branch below
        // chooses the layout of the following lines from it.
        if (opaque == window)
            throw CaseDataError(
                std::string("The main part of ") + elementLabel(m, e) +
                (opaque ? " has both a wall and a window" : " has neither a wall nor a window"));
        const std::string leak = FormatNumField(f(zomar::kFieldLeakage), 4, 10);
        if (opaque) {
            // Wall number 0 marks a screen. It has 0 in the first two columns and no line with the
            // fractions of fields 18 and 19; any other wall has 1, its number and that extra line.
            // The number of lines of an element therefore depends on this test.
            const bool screen = f(15) == "0";
            dims += FormatNumField(screen ? 0.0 : 1.0, 2, 5);
            dims += FormatNumField(screen ? 0.0 : LeadingNumber(f(15)), 2, 5);
            dims += FormatNumField(pct(16), 2, 5) + FormatNumField(pct(17), 2, 5) +
                    FormatNumField(0.0, 2, 5) + leak;
            out.push_back(dims);
            if (!screen) out.push_back(signedFreeForm(pct(18)) + " " + signedFreeForm(pct(19)));
        } else {
            // A window fills the same columns as a wall, with fixed values in the first four. The
            // fifth tells only whether there is a curtain, 0 or 1; the properties of the curtain
            // are written by thermalLoadLines. The window type follows on a line of its own.
            dims += FormatNumField(6.0, 2, 5) + FormatNumField(1.0, 2, 5) +
                    FormatNumField(0.0, 2, 5) + FormatNumField(0.0, 2, 5);
            dims += FormatNumField(f(21).empty() ? 0.0 : 1.0, 2, 5) + leak;
            out.push_back(dims);
            out.push_back(f(20));
        }
        // Only shape code 2 has a hole, so hole fields left in an element of another shape are
        // ignored. The hole repeats the layout of the main part from the wall or window columns
        // on, without dimensions and without leakage.
        if (code == "2") {
            const bool holeWall = !f(zomar::kFieldHoleWall).empty();
            const bool holeWindow = !f(zomar::kFieldHoleWindow).empty();
            if (holeWall == holeWindow)
                throw CaseDataError(std::string("The hole of ") + elementLabel(m, e) +
                                    (holeWall ? " has both a wall and a window"
                                              : " has neither a wall nor a window"));
            if (holeWall) {
                const bool screen = f(22) == "0";
                out.push_back(FormatNumField(screen ? 0.0 : 1.0, 2, 5) +
                              FormatNumField(screen ? 0.0 : LeadingNumber(f(22)), 2, 5) +
                              FormatNumField(pct(23), 2, 5) + FormatNumField(pct(24), 2, 5) +
                              FormatNumField(0.0, 2, 5));
                if (!screen) out.push_back(signedFreeForm(pct(25)) + " " + signedFreeForm(pct(26)));
            } else {
                out.push_back(FormatNumField(6.0, 2, 5) + FormatNumField(1.0, 2, 5) +
                              FormatNumField(0.0, 2, 5) + FormatNumField(0.0, 2, 5) +
                              FormatNumField(f(28).empty() ? 0.0 : 1.0, 2, 5));
                out.push_back(f(27));
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- DAT2.DAT

std::vector<std::string> wallLines(const CaseModel& m) {
    std::vector<std::string> out;
    // Remembers which materials have had their name and properties written. These follow the first
    // layer that uses the material, and later layers give only thickness and number: with layers
    // 3, 8, 3 the second 3 adds a single line. The array has one entry extra because material
    // numbers index it directly from 1.
    std::array<bool, kMaxMaterialNumber + 1> described{};
    const zomar::WallsLib& walls = m.walls;
    const int count = std::min(walls.NumWalls, zomar::kMaxWalls);
    out.push_back(m.caseText);
    out.push_back(FormatNumField(static_cast<double>(count), 0, 10));
    for (int w = 1; w <= count; ++w) {
        const std::string name = platform::trimBlanks(walls.WallNames[static_cast<size_t>(w)]);
        if (name.empty()) {
            // A number the library leaves free: ten layers of mineral wool, so
            // that the following walls keep their numbers.
            out.push_back(FormatNumField(10.0, 0, 10));
            for (int k = 0; k < 10; ++k) {
                out.push_back(FormatNumField(10.0, 3, 10) + FormatNumField(6.0, 0, 10));
                // The built-in properties are written only if no earlier layer has described
                // material 6. Marking it as described keeps a later wall that uses material 6 from
                // writing a second description.
                if (!described[6]) {
                    out.push_back(padRight("Mineral wool", 10));
                    out.push_back("0.04 0.24 50");
                    described[6] = true;
                }
            }
            continue;
        }
        const std::string wallLabel = "Wall " + std::to_string(w) + " (" + name + ")";
        const int layers =
            std::min(walls.WallLayerCount[static_cast<size_t>(w)], zomar::kMaxWallLayers);
        out.push_back(FormatNumField(static_cast<double>(layers), 0, 10));
        for (int k = 1; k <= layers; ++k) {
            const auto& layer = walls.WallLayers[static_cast<size_t>(w)][static_cast<size_t>(k)];
            const double matValue = LeadingNumber(layer[0]);
            // Must stay ahead of the cast, because the number becomes an index of the described
            // array. A fraction such as 3.5 is refused, where the cast would quietly turn it into
            // material 3.
            if (matValue < 1 || matValue > kMaxMaterialNumber || matValue != std::floor(matValue))
                throw CaseDataError(
                    "Layer " + std::to_string(k) + " of " + wallLabel +
                    " of WALLS.LIB names material " + platform::trimBlanks(layer[0]) +
                    "; material numbers are 1 to " + std::to_string(kMaxMaterialNumber));
            const int mat = static_cast<int>(matValue);
            // The library value is divided by ten: 240 goes out as 24.
            out.push_back(FormatNumField(LeadingNumber(layer[1]) / 10.0, 3, 10) +
                          FormatNumField(layer[0], 0, 10));
            if (described[static_cast<size_t>(mat)]) continue;
            // Row 0 is the answer for a number that the library does not hold, hence the refusal
            // that follows.
            const int row = zomar::FindOpaqueByNumber(m.opaque, std::to_string(mat));
            if (row == 0)
                throw CaseDataError(wallLabel + " uses material " + std::to_string(mat) +
                                    ", which is not in OPAQUE.LIB");
            const auto& c = m.opaque.cell[static_cast<size_t>(row)];
            const std::string material = "Material " + std::to_string(mat) + " (" +
                                         platform::trimBlanks(c[2]) + ") of OPAQUE.LIB";
            if (LeadingNumber(c[3]) == 0.0) throw CaseDataError(material + " has no conductivity");
            // The wall-response program reads three numbers and needs a heat
            // capacity for every material but its built-in air space.
            auto given = [&](const std::string& text) {
                // The air space needs only some number here, while other materials need one above
                // 0. A blank is refused for both, since the three values go out on one line
                // separated by blanks and an empty one would leave only two numbers to read.
                const std::string t = platform::trimBlanks(text);
                return !t.empty() && (mat == kAirSpaceMaterial
                                          ? zomar::IsRealNumberText(t) || zomar::IsNumberText(t)
                                          : LeadingNumber(t) > 0.0);
            };
            if (!given(c[4]))
                throw CaseDataError(material + " has no specific heat (used by " + wallLabel + ")");
            if (!given(c[5]))
                throw CaseDataError(material + " has no density (used by " + wallLabel + ")");
            out.push_back(padRight(c[2], 10));
            out.push_back(platform::trimBlanks(c[3]) + " " + platform::trimBlanks(c[4]) + " " +
                          platform::trimBlanks(c[5]));
            described[static_cast<size_t>(mat)] = true;
        }
    }
    return out;
}

// ---------------------------------------------------------------- DAT3.DAT

bool hasCurtainedWindow(const CaseModel& m) {
    // A curtain counts only together with a window in the same part: fields 20 and 21 for the main
    // part, 27 and 28 for the hole, and the hole only for shape code 2. The result decides whether
    // siteLines adds the curtain schedule.
    for (int e = 1; e <= elementCount(m); ++e) {
        auto f = [&](int k) { return field(m, e, k); };
        if (!f(20).empty() && !f(21).empty()) return true;
        if (f(1) == "2" && !f(27).empty() && !f(28).empty()) return true;
    }
    return false;
}

std::vector<std::string> siteLines(const CaseModel& m) {
    std::vector<std::string> out;
    auto site = [&](int line) { return m.site[static_cast<size_t>(line)]; };
    out.push_back(m.caseText);
    out.push_back(FormatNumField(site(4), 3, 10));
    // The latitude is the first field of line 1 (the whole line when it has no TAB).
    const std::string lat =
        site(1).find('\t') == std::string::npos ? site(1) : StrBefore(site(1), zomar::kTabText);
    out.push_back(FormatNumField(lat, 3, 10) + FormatNumField(site(2), 3, 10) +
                  FormatNumField(site(3), 3, 10));
    for (int line = 6; line <= 11; ++line) out.push_back(FormatNumField(site(line), 3, 10));
    // Without a curtained window the file ends with the dates, and the curtain schedule is neither
    // written nor checked.
    if (!hasCurtainedWindow(m)) return out;
    const int y0 = LeadingInteger(site(6)), m0 = LeadingInteger(site(7));
    const int y1 = LeadingInteger(site(9)), m1 = LeadingInteger(site(10));
    // Refused before the loop, which writes at least one line for every month of the period: years
    // 20 to 2020, for instance, would give some 24000 months.
    if (y1 - y0 > 200)
        throw CaseDataError("The simulation period of SITE.INP runs from " + std::to_string(y0) +
                            " to " + std::to_string(y1));
    for (int y = y0; y <= y1; ++y) {
        // Only the first and last year are cut to the given months. A period from November 2019 to
        // February 2020 visits 11, 12, 1 and 2. The schedule is stored by month alone, so a month
        // that recurs in a later year writes the same entry again.
        const int first = y == y0 ? m0 : 1;
        const int last = y == y1 ? m1 : 12;
        for (int mon = first; mon <= last; ++mon) {
            // Guards the index into the curtain schedule. January to December of the years in
            // between cannot fail it; only the first or last month of the period can.
            if (mon < 1 || mon > 12)
                throw CaseDataError("The simulation period of SITE.INP names month " +
                                    std::to_string(mon));
            const auto& c = m.curtainSchedule[static_cast<size_t>(mon)];
            const std::string mode = platform::trimBlanks(c[1]);
            if (mode != "0" && mode != "1" && mode != "2")
                throw CaseDataError("The curtain schedule of month " + std::to_string(mon) +
                                    " has the mode " + platform::quotedValue(c[1]) +
                                    "; modes are 0, 1 and 2");
            out.push_back(mode);
            // Mode 2 alone is followed by a second line with the hours. The mask is checked to
            // have exactly 24 digits, then spread out with blanks, "011..." becoming "0 1 1 ...".
            if (mode == "2") {
                const std::string mask = platform::trimBlanks(c[2]);
                if (mask.size() != 24 || mask.find_first_not_of("01") != std::string::npos)
                    throw CaseDataError("The curtain hours of month " + std::to_string(mon) +
                                        " are not 24 digits 0 or 1");
                std::string hours;
                for (char ch : mask) {
                    hours += ch;
                    hours += ' ';
                }
                out.push_back(hours);
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------- DAT4.DAT

namespace {

std::string monthLength(int month) {
    // February runs to day 29: the schedule is used in every year of the
    // period, so a period that ends in February covers the leap day too.
    if (month < 1 || month > 12)
        throw CaseDataError("HVAC_Cal.Inp names month " + std::to_string(month));
    return std::to_string(zomar::LastDayOfMonth(month, true));
}

// A daily or weekend/weekday bound "day/month" as day, TAB, month.
std::string dayMonth(const std::string& bound, int zone) {
    const size_t slash = bound.find('/');
    if (slash == std::string::npos)
        throw CaseDataError("HVAC_Cal.Inp gives zone " + std::to_string(zone) +
                            " the period bound " + platform::quotedValue(bound) +
                            "; a bound is day/month");
    // "15/4" becomes 15, TAB, 4. Only the presence of the slash is tested here; the texts on both
    // sides go out as they stand.
    return bound.substr(0, slash) + "\t" + bound.substr(slash + 1);
}

// Hour H of TABLE (none: every value empty) for N zones: the hour twice, the
// eight loads (an empty value takes its default), then the openings of the
// zone pairs and "0" for the columns beyond them.
std::string hourLine(const hvac::HourTable* table, int h, int n) {
    std::string line = std::to_string(h) + "\t" + std::to_string(h) + "\t";
    auto value = [&](int column) {
        return table ? platform::trimBlanks(table->at(h, column)) : std::string();
    };
    for (int c = 1; c <= hvac::kLoadColumns; ++c) {
        const std::string v = value(c);
        // Load columns count from 1 and the table of defaults from 0, hence c - 1.
        line += (v.empty() ? std::string(kHourDefaults[static_cast<size_t>(c - 1)]) : v) + "\t";
    }
    std::vector<std::string> openings;
    hvac::forEachPair(
        n, [&](int a, int b, int) { openings.push_back(value(hvac::openingColumn(a, b))); });
    // Brings the list to the full number of opening columns, so a line has the same layout for any
    // number of zones. The added entries are empty and are written as "0" below, just like an
    // opening left blank.
    openings.resize(hvac::kColumns - hvac::kLoadColumns);
    for (size_t k = 0; k < openings.size(); ++k)
        line += (openings[k].empty() ? std::string("0") : openings[k]) +
                (k + 1 < openings.size() ? "\t\t" : "\t");
    return line;
}

}  // namespace

std::vector<std::string> scheduleSectionLines(const CaseModel& m) {
    const int n = m.zoneCount();
    std::vector<std::string> out;
    // Without an HVAC file each zone gets two half-year periods, January to June and July to
    // December, with default values in all 24 hours. That makes 3 lines of settings and 54 per
    // zone, so 111 lines for two zones. The shape must match that of the branch below, as both
    // feed the same section.
    if (!m.hvacLines) {
        out.push_back(" 0\t 0\t 0\t 0\t");
        out.push_back("");
        out.push_back("Default_Schedule-1 ");
        for (int z = 1; z <= n; ++z) {
            out.push_back("0\t1E+20\t1E+20");
            out.push_back("2");
            for (const char* period : {"1\t1\t30\t6", "1\t7\t31\t12"}) {
                out.push_back(period);
                out.push_back("24");
                for (int h = 1; h <= 24; ++h) out.push_back(hourLine(nullptr, h, n));
            }
        }
        return out;
    }

    // The editor's reader, with the preparation's rules.
    auto model = std::make_unique<hvac::ScheduleModel>();
    // The reader has its own error type. It is passed on as CaseDataError, the type of the other
    // refusals here, with the text unchanged.
    try {
        hvac::readHvacLines(*m.hvacLines, *model, n, hvac::HvacReadRules::Preparation);
    } catch (const hvac::HvacFileError& e) {
        throw CaseDataError(e.what());
    }
    const hvac::CaseSettings& set = model->settings;
    // The thermal program reads four whole numbers here.
    auto whole = [](double v) { return zomar::SignedNumberText(v, zomar::kDoubleDigits); };
    // The three switches become 1 or 0, and the efficiency is rounded to a whole number: 72.6 goes
    // out as 73.
    out.push_back(whole(set.loadsFromFile ? 1 : 0) + "\t" + whole(set.heatExchanger ? 1 : 0) +
                  "\t" + whole(std::round(LeadingNumber(set.efficiency))) + "\t" +
                  whole(set.bypass ? 1 : 0) + "\t");
    out.push_back(platform::trimBlanks(set.loadFile));
    // When no schedule is active, the first one is used.
    const int s = model->Active_Schedule > 0 ? model->Active_Schedule : 1;
    out.push_back(model->schedule(s).name);
    for (int z = 1; z <= n; ++z) {
        const hvac::VolumeOperation& op = model->volume(s, z);
        const int type = op.PeriodType;
        out.push_back((type == hvac::kMonthly ? std::string(" 1") : std::to_string(type)) +
                      "\t1E+20\t1E+20");
        const int count = op.PeriodCount[static_cast<size_t>(type)];
        out.push_back(std::to_string(count));
        for (int p = 1; p <= count; ++p) {
            // One slot leads to both the bounds and the hourly values of a period, so both must be
            // fetched with the same one.
            const int slot = hvac::periodSlot(type, p);
            const auto& bounds = op.PeriodBounds[static_cast<size_t>(slot)];
            if (type == hvac::kMonthly) {
                // Called only for its refusal of a month outside 1 to 12; the length is not
                // needed, because the period starts on day 1. The end month is checked by the call
                // that supplies its last day. Months 3 to 5 give 01, 3, 31, 5.
                monthLength(LeadingInteger(bounds[1]));
                out.push_back("01\t" + bounds[1] + "\t" + monthLength(LeadingInteger(bounds[2])) +
                              "\t" + bounds[2]);
            } else {
                out.push_back(dayMonth(bounds[1], z) + "\t" + dayMonth(bounds[2], z));
            }
            out.push_back("24");
            for (int h = 1; h <= 24; ++h) out.push_back(hourLine(&op.HourlyValues(slot), h, n));
        }
    }
    return out;
}

int curtainRow(const CaseModel& m, int key) {
    // A library without numbers counts its lines from 1.
    int row = zomar::FindMoveInsByNumber(m.moveIns, std::to_string(key));
    if (row == 0 && key >= 1 && key <= m.moveIns.NumMoveInsLib &&
        platform::trimBlanks(m.moveIns.number[static_cast<size_t>(key)]).empty())
        row = key;
    return row;
}

std::vector<std::string> thermalLoadLines(const CaseModel& m, const std::string& accuracyLevel) {
    std::vector<std::string> out;
    const int n = m.zoneCount();
    auto site = [&](int line) { return m.site[static_cast<size_t>(line)]; };
    auto gen = [&](int line) { return platform::trimBlanks(m.genPars[static_cast<size_t>(line)]); };
    auto header = [&](int line) {
        return platform::trimBlanks(m.outputHeader[static_cast<size_t>(line)]);
    };
    auto flag = [&](int zone, int q) {
        return platform::trimBlanks(
            m.outputFlags[static_cast<size_t>(zone)][static_cast<size_t>(q)]);
    };

    // Terrain class: 0 without wind recalculation, else the terrain index + 1.
    const std::string windAndTerrain = StrAfter(site(1), zomar::kTabText);
    const std::string windFlag = StrBefore(windAndTerrain, zomar::kTabText);
    const std::string terrainIndex = StrAfter(windAndTerrain, zomar::kTabText);
    const std::string terrain =
        LeadingInteger(windFlag) != 0 ? freeForm(std::round(LeadingNumber(terrainIndex) + 1)) : "0";
    const std::string level = accuracyLevel.empty() ? std::string() : accuracyLevel.substr(0, 1);
    // Only the first character of the accuracy level is used. The other values are limited to
    // seven characters by cutting, so 0.123456 goes out as 0.12345.
    out.push_back(level + " " + cut(site(12), 7) + " " + cut(site(13), 7) + " " + cut(site(14), 7) +
                  " " + cut(terrain, 7));
    out.push_back(site(5));
    out.push_back(m.caseText);
    out.push_back(gen(1) == "Y" ? "0" : "1");
    out.push_back(FormatNumField(gen(6), 0, 10));
    out.push_back(FormatNumField(m.outputHeader[1], 0, 10));
    // A blank exterior coefficient takes its default from the same switch that was written as 0 or
    // 1 above: 11.0 for "Y", otherwise 15.0. A blank interior one takes the fixed text for a
    // calculated coefficient.
    const std::string exterior = gen(4).empty() ? (gen(1) == "Y" ? "11.0" : "15.0") : gen(4);
    const std::string interior = gen(5).empty() ? zomar::kCalculatedCoefficient : gen(5);
    out.push_back(gen(3) + " " + exterior + " " + interior + " " +
                  freeForm(LeadingNumber(gen(2)) * 0.01));

    // Output selection of the hourly zone-load table.
    if (header(1) == "2" && header(2) == "-1") {
        // The number of zones goes out negative, set to the right in six columns: three zones give
        // four blanks and "-3". One line for each zone follows.
        const std::string count = std::to_string(-n);
        out.push_back("     1" + std::string(6 - std::min<size_t>(6, count.size()), ' ') + count);
        for (int z = 1; z <= n; ++z) {
            std::string digits;
            // Collects the numbers of the chosen quantities into one text: flags set for 1, 3 and
            // 6 give "136". A zone with none chosen still gets its line, holding "0".
            for (int q = 1; q <= 6; ++q)
                if (flag(z, q) == "-1") digits += static_cast<char>('0' + q);
            out.push_back(digits.empty() ? "0" : digits);
        }
    } else {
        out.push_back("      0      0");
    }
    // Comfort line: the surface-temperature flag of each zone slot.
    std::string comfort;
    const bool surfaceTable = header(3) == "-1";
    // Runs over all zone slots, not just the zones of the case, so the line has a fixed length.
    // The flags count only when the surface table itself is switched on; otherwise every digit is
    // 0.
    for (int z = 1; z <= zomar::kMaxZones; ++z)
        comfort += surfaceTable && flag(z, 7) == "-1" ? '1' : '0';
    out.push_back(comfort + "0");

    for (std::string& line : scheduleSectionLines(m)) out.push_back(std::move(line));

    // Forced ventilation, each zone's block as the thermal program reads it
    // for the zone's fluid: nothing for water, no furniture line for a rock bed.
    for (int v = 1; v <= n; ++v) {
        const int code = LeadingInteger(fluidOf(m, v));
        if (code == 2) continue;
        if (code != 3) out.push_back(FormatNumField(-1.0, 2, 10));
        out.push_back(FormatNumField(0.0, 2, 10));
        const std::string zone = std::to_string(v);
        for (int r = 1; r <= m.forcedVent.count; ++r) {
            const auto& row = m.forcedVent.row[static_cast<size_t>(r)];
            if (platform::trimBlanks(row[1]) == zone) {
                // Flows of rows with this zone in the first column go out negative, ahead of the
                // positive ones from rows that lead from 0 to this zone: 150 from zone 1 gives
                // -150 there, and 150 from 0 to zone 1 gives 150. The pass through single
                // precision can decide the rounding: 150.49999999 becomes 150.5 and then -151.
                const float flow = static_cast<float>(LeadingNumber(row[3]));
                out.push_back(FormatNumField(std::round(-static_cast<double>(flow)), 0, 10));
            }
        }
        for (int r = 1; r <= m.forcedVent.count; ++r) {
            const auto& row = m.forcedVent.row[static_cast<size_t>(r)];
            if (platform::trimBlanks(row[2]) == zone && platform::trimBlanks(row[1]) == "0")
                out.push_back(FormatNumField(row[3], 0, 10));
        }
    }

    // Interior curtains.
    int smallest = 9999, largest = 0;
    // Finds out whether the curtains in use all have one number. Without a curtain, largest stays
    // 0 and the whole section is left out.
    for (int e = 1; e <= elementCount(m); ++e)
        for (int k : {zomar::kFieldMainCurtain, zomar::kFieldHoleCurtain}) {
            const int key = LeadingInteger(field(m, e, k));
            if (key > 0) {
                smallest = std::min(smallest, key);
                largest = std::max(largest, key);
            }
        }
    // The order differs from the library's: second cell as a fraction, third as it stands, first
    // as a fraction. Cells 30, 20 and 5 give 0.2, 5 and 0.3. The element e serves only to name the
    // place in the refusal.
    auto curtainLine = [&](int key, int e) {
        const int row = curtainRow(m, key);
        if (row == 0)
            throw CaseDataError("The curtain of " + elementLabel(m, e) + " is number " +
                                std::to_string(key) + ", which is not in MOVEINS.LIB");
        const auto& c = m.moveIns.cell[static_cast<size_t>(row)];
        return freeForm(LeadingNumber(c[2]) * 0.01) + " " + platform::trimBlanks(c[3]) + " " +
               freeForm(LeadingNumber(c[1]) * 0.01) + " ";
    };
    if (largest > 0) {
        // With a single number in use, code 0 and one line of properties are enough, taken at the
        // first element that has it. Numbers 3, 3 give 0 and one line; 3, 5, 3 give 2 and three
        // lines.
        if (smallest == largest) {
            out.push_back(FormatNumField(0.0, 0, 10));
            for (int e = 1; e <= elementCount(m); ++e)
                if (LeadingInteger(field(m, e, 21)) == largest ||
                    LeadingInteger(field(m, e, 28)) == largest) {
                    out.push_back(curtainLine(largest, e));
                    break;
                }
        } else {
            out.push_back(FormatNumField(2.0, 0, 10));
            // Here every curtain gets its own line, repeated numbers included, in the order of the
            // elements and with the main part before the hole. The lines do not name their
            // element, so this order is the only link to it.
            for (int e = 1; e <= elementCount(m); ++e) {
                const int main = LeadingInteger(field(m, e, 21));
                if (main > 0) out.push_back(curtainLine(main, e));
                const int hole = LeadingInteger(field(m, e, 28));
                if (field(m, e, 1) == "2" && hole > 0) out.push_back(curtainLine(hole, e));
            }
        }
    }
    return out;
}

}  // namespace zomar::runner
