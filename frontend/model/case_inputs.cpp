/*
 * Reads the input files of a case into tables indexed from 1, and derives the lists and checks
 * that depend on them. Control starts at the element sides: they give the volumes, the volumes
 * give the connections, and the connections give the rows of the forced ventilation table, so the
 * builders run in that order before ReadForceVent. Several readers first fill their table with
 * defaults and then lay the file's values over them, so a file that cannot be opened leaves usable
 * rows. What went wrong or was left out travels back in the ReadResult. The text functions compare
 * the finished tables and return an empty text when there is nothing to report.
 */
#include "frontend/model/case_inputs.h"

#include <cmath>

#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar {

namespace {

// The optional is empty when the file could not be opened; the readers test it and hand RESULT
// back to their own caller.
std::optional<TextFile> openCaseFile(const fs::path& caseDir, const char* name,
                                     ReadResult& result) {
    return OpenForReading(platform::resolveFile(caseDir, name), result);
}

// Starts with a semicolon because it is appended to a message that has just named the rejected
// zone.
const std::string kZoneRange = "; zones are 1 to " + std::to_string(kMaxZones);

// Zone numbers are compared as numbers when both are digit strings, so the
// order stays right beyond single digits; other texts compare as text.
bool zoneGreater(const std::string& a, const std::string& b) {
    // The empty tests are needed because IsDigitsOrEmpty also accepts an empty text. As text "10"
    // would sort before "9"; as numbers 10 is the greater.
    if (!a.empty() && !b.empty() && IsDigitsOrEmpty(a) && IsDigitsOrEmpty(b))
        return LeadingNumber(a) > LeadingNumber(b);
    return a > b;
}

}  // namespace

// The list runs without gaps from 1 to the highest zone found on either side of an element: sides
// 1 and 4 alone give volumes 1, 2, 3 and 4. False means a zone number lay above kMaxZones and the
// list was cut there.
bool BuildVolumeList(VolumeList& volumes, const ElementSides& sides) {
    int highest = 0;
    int count = sides.count < kMaxElements ? sides.count : kMaxElements;
    for (int i = 1; i <= count; ++i) {
        for (int s = 1; s <= 2; ++s) {
            const std::string& text = sides.side[i][s];
            if (LeadingNumber(text) == -1.0) continue;
            int zone = LeadingInteger(text);
            if (zone > highest) highest = zone;
        }
    }
    // Taken before the cut on the next line, which keeps the loop below inside the zone array but
    // would hide that a number was too high.
    bool fits = highest <= kMaxZones;
    if (!fits) highest = kMaxZones;
    volumes.count = highest;
    for (int k = 1; k <= highest; ++k) volumes.zone[k] = std::to_string(k);
    return fits;
}

// Each pair of volumes appears once, lower number first, and the outdoors, 0, stands on the from
// side. Three volumes with the outdoors give 1-2, 1-3, 0-1, 2-3, 0-2, 0-3, in that order. Pairs
// beyond kMaxConnections are not added.
void BuildConnectionList(const VolumeList& volumes, ConnectionList& connections, bool withOutdoor) {
    connections.count = 0;
    auto append = [&](const std::string& text) {
        if (connections.count < kMaxConnections) connections.item[++connections.count] = text;
    };
    int n = volumes.count < kMaxZones ? volumes.count : kMaxZones;
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j)
            append(volumes.zone[i] + kConnectionArrow + volumes.zone[j]);
        if (withOutdoor) append(std::string("0") + kConnectionArrow + volumes.zone[i]);
    }
}

// The rows come from the elements alone; the file can only fill columns 2 and 3 of a pair that
// some element joins, and its other lines are passed over. LINES gets the file line behind each
// row, or 0 where the row kept its defaults.
ReadResult ReadAdvConn(const fs::path& caseDir, AdvConnTable& table, const ElementSides& sides,
                       RowLines<kMaxAdvPairs + 1>* lines) {
    if (lines) lines->fill(0);
    bool skipped = false;
    table.count = 0;
    int count = sides.count < kMaxElements ? sides.count : kMaxElements;
    for (int i = 1; i <= count; ++i) {
        std::string a = platform::trimBlanks(sides.side[i][1]);
        std::string b = platform::trimBlanks(sides.side[i][2]);
        // Only an element between two zones makes a pair, so a side that is blank, 0 or -1 drops
        // it.
        if (a.empty() || b.empty() || a == "0" || a == "-1" || b == "0" || b == "-1") continue;
        // Puts both directions into one form, so that elements 3 to 1 and 1 to 3 give the same
        // text and the search below finds the second one as known.
        if (zoneGreater(a, b)) SwapText(a, b);
        std::string pair = a + kPairSeparator + b;
        bool known = false;
        for (int k = 1; k <= table.count && !known; ++k) known = table.row[k][1] == pair;
        if (known) continue;
        if (table.count == kMaxAdvPairs) {
            skipped = true;
            continue;
        }
        auto& row = table.row[++table.count];
        row[1] = pair;
        row[2] = "0";
        row[3] = "0";
    }
    ReadResult result;
    auto file = openCaseFile(caseDir, kAdvConnFile, result);
    // Noted once, however many pairs were dropped, and before the return below so that it is
    // reported without a file too. The line number is 0 because the elements, not a line of the
    // file, are the cause.
    if (skipped)
        NoteLeftOut(
            result, 0,
            "the elements join more than " + std::to_string(kMaxAdvPairs) + " pairs of zones");
    if (!file) return result;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        // A line "1-3", tab, "20", tab, "5" sets the row of zones 1 and 3 to 20 and 5. Both sides
        // are trimmed, so blanks around the dash do not matter, but the zones must stand in the
        // row's own order. A later line for the same pair replaces the earlier one.
        std::string a = platform::trimBlanks(StrBefore(line, "-"));
        std::string b = platform::trimBlanks(StrBetween(line, "-", kTabText));
        for (int k = 1; k <= table.count; ++k) {
            auto& row = table.row[k];
            if (platform::trimBlanks(StrBefore(row[1], "-")) == a &&
                platform::trimBlanks(StrAfter(row[1], "-")) == b) {
                row[2] = platform::trimBlanks(StrBetween(line, kTabText, kTabText));
                row[3] = platform::trimBlanks(StrAfterNth(line, kTabText, 2));
                if (lines) (*lines)[static_cast<std::size_t>(k)] = file->lineNumber();
            }
        }
    }
    return result;
}

// Zones 1 to ZONECOUNT start with fluid "1". The file may also set zones above that count, up to
// kMaxZones; rows there without a line keep what the caller passed in.
ReadResult ReadFluids(const fs::path& caseDir, FluidTable& table, int zoneCount,
                      RowLines<kMaxZones + 1>* lines) {
    if (lines) lines->fill(0);
    int n = zoneCount < kMaxZones ? zoneCount : kMaxZones;
    for (int i = 1; i <= n; ++i) {
        table[i][1] = std::to_string(i);
        table[i][2] = "1";
    }
    ReadResult result;
    auto file = openCaseFile(caseDir, kFluidsFile, result);
    if (!file) return result;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        std::string first = platform::trimBlanks(StrBefore(line, kTabText));
        int r = LeadingInteger(first);
        // R indexes the table and LINES, so it must be in range before either is touched. A bad
        // zone costs only its own line; reading goes on.
        if (r < 1 || r > kMaxZones) {
            NoteLeftOut(result, file->lineNumber(),
                        "the fluid of zone " + platform::shortenedText(first) + kZoneRange);
            continue;
        }
        table[r][1] = first;
        table[r][2] = platform::trimBlanks(StrAfter(line, kTabText));
        if (lines) (*lines)[static_cast<std::size_t>(r)] = file->lineNumber();
    }
    return result;
}

// Each connection gets a row with flow 0, and the file then sets flows by matching both ends as
// text. Direction counts: a line from 2 to 1 does not fill the row from 1 to 2.
ReadResult ReadForceVent(const fs::path& caseDir, ForcedVentTable& table,
                         const ConnectionList& connections, RowLines<kMaxConnections + 1>* lines,
                         PassedLines* passed) {
    if (lines) lines->fill(0);
    if (passed) passed->clear();
    table.count = 0;
    int n = connections.count < kMaxConnections ? connections.count : kMaxConnections;
    for (int c = 1; c <= n; ++c) {
        std::string from = platform::trimBlanks(StrBefore(connections.item[c], kConnectionArrow));
        std::string to = platform::trimBlanks(StrAfter(connections.item[c], kConnectionArrow));
        if (from == "-1" || to == "-1") continue;
        auto& row = table.row[++table.count];
        row[1] = from;
        row[2] = to;
        row[3] = "0";
    }
    ReadResult result;
    auto file = openCaseFile(caseDir, kForceVenFile, result);
    if (!file) return result;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        std::string from = platform::trimBlanks(StrBefore(line, kTabText));
        std::string to = platform::trimBlanks(StrBetween(line, kTabText, kTabText));
        bool set = false;
        for (int k = 1; k <= table.count && !set; ++k) {
            if (table.row[k][1] == from && table.row[k][2] == to) {
                table.row[k][3] = platform::trimBlanks(StrAfterNth(line, kTabText, 2));
                if (lines) (*lines)[static_cast<std::size_t>(k)] = file->lineNumber();
                set = true;
            }
        }
        // A line that fits no connection goes to PASSED with its line number, so the caller can
        // still account for it; blank lines are not worth keeping.
        if (!set && passed && !line.empty()) passed->emplace_back(file->lineNumber(), line);
    }
    return result;
}

namespace {

bool isFluid(const FluidTable& fluids, int zone, const char* code) {
    return platform::trimBlanks(fluids[static_cast<std::size_t>(zone)][2]) == code;
}

// The flows (not 0) of TABLE from or to ZONE; only those from the outdoors
// with OUTDOORSONLY.
std::vector<std::string> flowsOf(const ForcedVentTable& table, int zone, bool outdoorsOnly) {
    std::vector<std::string> out;
    const std::string z = std::to_string(zone);
    for (int k = 1; k <= table.count; ++k) {
        const auto& row = table.row[static_cast<std::size_t>(k)];
        const std::string from = platform::trimBlanks(row[1]), to = platform::trimBlanks(row[2]);
        const std::string flow = platform::trimBlanks(row[3]);
        // The zones asked for start at 1, so with OUTDOORSONLY a row can match only by its to
        // side. That covers the outdoor connections, since BuildConnectionList writes the outdoors
        // as the from side.
        if (outdoorsOnly && from != "0") continue;
        if ((from == z || to == z) && !flow.empty() && LeadingNumber(flow) != 0.0)
            out.push_back(from + kConnectionArrow + to + ": " + flow + " l/s");
    }
    return out;
}

// One line per zone 1..ZONECOUNT of fluid CODE that has flows (flowsOf):
// "Volume Z" WHAT and the flows.
std::string zoneFlowsText(const FluidTable& fluids, int zoneCount, const ForcedVentTable& table,
                          const char* code, bool outdoorsOnly, const std::string& what) {
    std::string text;
    for (int z = 1; z <= zoneCount && z <= kMaxZones; ++z) {
        if (!isFluid(fluids, z, code)) continue;
        const std::vector<std::string> flows = flowsOf(table, z, outdoorsOnly);
        if (flows.empty()) continue;
        std::string list;
        for (const std::string& f : flows) list += (list.empty() ? "" : ", ") + f;
        // The separator goes between lines and not after the last one, so the text stays empty
        // when no zone qualifies.
        text +=
            (text.empty() ? "" : "\r") + std::string("Volume ") + std::to_string(z) + what + list;
    }
    return text;
}

}  // namespace

// Any flow that is not 0 counts for a water zone, whether it joins another zone or the outdoors.
std::string WaterZoneFlowsText(const FluidTable& fluids, int zoneCount,
                               const ForcedVentTable& table) {
    return zoneFlowsText(fluids, zoneCount, table, "2", false,
                         std::string(" is filled with water, but ") + kForceVenFile +
                             " gives it forced ventilation: ");
}

// Flows between a rock bed and other zones are accepted; only rows that start at the outdoors are
// reported.
std::string RockBedOutdoorFlowsText(const FluidTable& fluids, int zoneCount,
                                    const ForcedVentTable& table) {
    return zoneFlowsText(fluids, zoneCount, table, "3", true,
                         std::string(" is a rock bed, but ") + kForceVenFile +
                             " gives it a flow from or to the outdoors: ");
}

// The net flow is what leaves a zone minus what enters it. With 50 from 0 to 1 and 30 from 1 to 2,
// zone 1 gets -50 + 30 = -20 and zone 2 gets -30. The outdoors itself is not balanced, as the
// volumes start at 1.
std::vector<ZoneImbalance> UnbalancedZones(const ForcedVentTable& table,
                                           const VolumeList& volumes) {
    std::vector<ZoneImbalance> zones;
    for (int z = 1; z <= volumes.count && z <= kMaxZones; ++z) {
        const std::string& zone = volumes.zone[static_cast<std::size_t>(z)];
        float sum = 0.0f;
        for (int k = 1; k <= table.count && k <= kMaxConnections; ++k) {
            const auto& row = table.row[static_cast<std::size_t>(k)];
            const float flow = static_cast<float>(LeadingNumber(platform::trimBlanks(row[3])));
            if (platform::trimBlanks(row[1]) == zone) sum += flow;
            if (platform::trimBlanks(row[2]) == zone) sum -= flow;
        }
        // The size of the sum is tested, so a surplus and a shortage both count, and a sum equal
        // to the tolerance is already unbalanced. Float sums of decimal flows may miss 0 slightly,
        // which rules out a test for exactly 0.
        if (std::fabs(sum) >= kFanBalanceTolerance) zones.push_back({z, sum});
    }
    return zones;
}

// Here each line ends with "\r", the last one included; an empty text means that all volumes
// balance.
std::string UnbalancedZonesText(const ForcedVentTable& table, const VolumeList& volumes) {
    std::string message;
    for (const ZoneImbalance& u : UnbalancedZones(table, volumes))
        message += "Volume " + volumes.zone[static_cast<std::size_t>(u.zone)] + ": " +
                   platform::trimBlanks(SignedNumberText(u.net)) + "\r";
    return message;
}

fs::path ClimateFileOf(const std::string& text, const fs::path& caseDir) {
    const fs::path typed(platform::trimBlanks(text));
    // Without this return an empty text would be joined to the case folder and name the folder
    // itself.
    if (typed.empty()) return {};
    // A relative name is taken from the case folder; an absolute one, or any name while no case
    // folder is given, stays as typed.
    const fs::path full = typed.is_relative() && !caseDir.empty() ? caseDir / typed : typed;
    return platform::resolveFile(full.parent_path(), full.filename().string());
}

// There are no defaults here: SITE keeps the caller's contents when the file cannot be opened.
ReadResult ReadSiteInp(const fs::path& caseDir, SiteData& site) {
    ReadResult result;
    auto file = openCaseFile(caseDir, kSiteFile, result);
    if (!file) return result;
    for (int i = 1; i <= kSiteLines; ++i) site[i] = ReadTrimmedLine(*file);
    return result;
}

// The value -1 has this meaning only while CALCULATED is set; a text that yields no number gives
// false.
bool IsCalculatedInteriorCoefficient(bool calculated, const std::string& text) {
    const std::optional<double> v = StrictNumber(text);
    return calculated && v && *v == -1;
}

ReadResult ReadGenPars(const fs::path& caseDir, GenParsData& pars) {
    ReadResult result;
    auto file = openCaseFile(caseDir, kGenParsFile, result);
    for (int i = 1; i <= kGenParsLines; ++i)
        pars[i] = (file && !file->atEnd()) ? ReadTrimmedLine(*file) : kGenParsDefaults[i];
    return result;
}

// Months are counted by the order of the non-blank lines, not read from the first column; that
// column only goes into LINES as the key. Months the file does not reach keep "0" and 24 zeros.
ReadResult ReadMISched(const fs::path& caseDir, MISchedTable& table, KeyedLines<13>* lines) {
    if (lines) *lines = KeyedLines<13>{};
    for (int m = 1; m <= 12; ++m) {
        table[m][1] = "0";
        table[m][2] = std::string(24, '0');
    }
    ReadResult result;
    auto file = openCaseFile(caseDir, kMISchedFile, result);
    if (!file) return result;
    int month = 0;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        // Tested after blank lines are skipped, so empty lines at the end of the file raise no
        // note. The twelve months already read stay in the table.
        if (month == 12) {
            NoteLeftOut(result, file->lineNumber(),
                        "a 13th month; the curtain schedule has 12 months");
            return result;
        }
        ++month;
        if (lines) {
            lines->line[static_cast<std::size_t>(month)] = file->lineNumber();
            lines->key[static_cast<std::size_t>(month)] = platform::trimBlanks(
                line.find(kTab) == std::string::npos ? line : StrBefore(line, kTabText));
        }
        table[month][1] = platform::trimBlanks(StrBetween(line, kTabText, kTabText));
        table[month][2] = platform::trimBlanks(StrAfterNth(line, kTabText, 2));
    }
    return result;
}

// HEADER and FLAGS get no defaults: they stay as passed in when the file cannot be opened, and so
// do the flags of a zone that has no line.
ReadResult ReadOutputSpec(const fs::path& caseDir, OutputHeader& header, OutputFlags& flags,
                          KeyedLines<kMaxZones + 1>* lines) {
    if (lines) *lines = KeyedLines<kMaxZones + 1>{};
    ReadResult result;
    auto file = openCaseFile(caseDir, kOutputFile, result);
    if (!file) return result;
    // The header lines are taken by position, blank or not; blank lines are skipped only in the
    // zone part below.
    for (int i = 1; i <= 3; ++i) header[i] = ReadTrimmedLine(*file);
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        const std::string zone = platform::trimBlanks(StrBefore(line, kTabText));
        int r = LeadingInteger(zone);
        if (r < 1 || r > kMaxZones) {
            NoteLeftOut(result, file->lineNumber(),
                        "the outputs of zone " + platform::shortenedText(zone) + kZoneRange);
            continue;
        }
        // With the zone column cut off, field F is flag F: "3", tab, "1", tab, "0" sets flag 1 of
        // zone 3 to "1" and flag 2 to "0".
        std::string rest = StrAfter(line, kTabText);
        if (lines) {
            lines->line[static_cast<std::size_t>(r)] = file->lineNumber();
            lines->key[static_cast<std::size_t>(r)] = zone;
        }
        for (int f = 1; f <= kOutputFlagsPerZone; ++f)
            flags[r][f] = platform::trimBlanks(NthField(rest, kTabText, f));
    }
    return result;
}

}  // namespace zomar
