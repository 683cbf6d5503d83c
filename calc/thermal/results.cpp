/*
 * Writes the thermal program's result tables as TAB-separated text, each through a ResultFile that
 * puts nothing in place until it is committed. The frame tables are opened first; openResultFiles
 * then adds the optional ones, writes heads and drops what the output type does not want. Records
 * sent to a dropped table are ignored, so most later code needs no test of the type. The hourly
 * writers share Output: writeVolLoadHead leaves the column list that writeVolLoadRow follows, and
 * RowColumns keeps date and hour texts between rows. commitResults comes last, and a table not
 * committed by then is lost.
 */
#include "calc/thermal/results.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "calc/common/comfort/surf_tmp.h"
#include "calc/common/core/list_output.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zqv {

namespace fs = std::filesystem;

// ------------------------------------------------------------ ResultFile

ResultFile::~ResultFile() = default;  // an uncommitted table is dropped

// Opening again replaces the writer held so far, and what that one had not committed goes with it.
void ResultFile::open(const fs::path& dir, const std::string& name) {
    out_ = std::make_unique<platform::AtomicFileWriter>(platform::resolveFile(dir, name),
                                                        platform::Durability::durable);
}

// On a table that is not open the record is dropped silently. That lets writeMonthRow run for
// output types 1 and 2, where the monthly table has been discarded.
void ResultFile::line(std::string_view record) {
    if (!out_) return;
    out_->writeLine(record);
}

// Adds text without ending the line. The hourly rows use it for their cached head, and the line()
// that follows supplies the rest of the row.
void ResultFile::part(std::string_view text) {
    if (!out_) return;
    out_->write(text);
}

void ResultFile::lines(const std::vector<std::string>& records) {
    for (const auto& r : records) line(r);
}

// The writer is moved out before it commits, so the table already counts as closed if the commit
// throws, and a second commit() does nothing.
void ResultFile::commit() {
    if (!out_) return;
    std::unique_ptr<platform::AtomicFileWriter> out = std::move(out_);
    out->commit();
}

// Without a commit the writer's text never becomes a table. On a table that was never opened this
// has no effect, which openResultFiles relies on.
void ResultFile::discard() {
    out_.reset();
}

// ------------------------------------------------------------ lifecycle

namespace {

fs::path caseDir(const zc::ChainRun& run) {
    return fs::path(run.caseDir);
}

// Adds up the flags rather than counting zones, so a flag of 2 adds 2. openResultFiles only
// compares the sum with zero.
int selectedCount(const RunOptions& opt, const Zones& zn) {
    int n = 0;
    for (int z = 1; z <= zn.nzone; ++z) n += opt.isurfout[static_cast<std::size_t>(z)];
    return n;
}

// Two digits with a leading zero, so volume 3 reads "03" and the column names keep one width up to
// 99.
std::string i22(int v) {
    return zc::fmt("(I2.2)", v).front();
}

}  // namespace

// A table dropped in this run is never put in place, so without this step the one from an earlier
// run would stay and pass for a current result.
void removeOldResults(const zc::ChainRun& run) {
    for (const char* name :
         {kMonthlyFile, kVolLoadFile, kSurfFile, kOuterSurfFile, kAirFlowsFile}) {
        if (auto found = platform::findFile(caseDir(run), name)) {
            // With an error code the removal does not throw: a file that cannot be removed is left
            // there and the run goes on.
            std::error_code ec;
            fs::remove(*found, ec);
        }
    }
}

void openFrameResults(const zc::ChainRun& run, Output& out) {
    out.monthly.open(caseDir(run), kMonthlyFile);
    out.volLoad.open(caseDir(run), kVolLoadFile);
}

void openResultFiles(const zc::ChainRun& run, const RunOptions& opt, const Zones& zn, Output& out) {
    // With no volume selected none of the three optional tables is opened, the exterior surfaces
    // and air flows included.
    if (zn.nzone >= 1 && selectedCount(opt, zn) != 0) {
        out.surfTmp.open(caseDir(run), kSurfFile);
        out.surfTmp.lines(HEAD56(caseDir(run), opt, zn));
        if (!run.kivaret.mode) {
            out.outerSurf.open(caseDir(run), kOuterSurfFile);
            out.outerSurf.line("C This file contains hourly temperatures for the  ");
            out.outerSurf.line("C Outdoor surfaces ");
            // Without a readable DAT1.DAT the table simply lacks its column names; the rows are
            // written all the same.
            if (auto id = ID_TO_OUTERSURF_TMP(caseDir(run))) out.outerSurf.line(*id);
            out.airFlows.open(caseDir(run), kAirFlowsFile);
            out.airFlows.lines(airFlowsComments());
            out.airFlows.lines(ID_TO_AIR_FLOWS(zn.nzone));
        }
    }
    // Decided after the optional tables are opened, so for type 0 their heads are written and then
    // dropped. The monthly head needs openFrameResults to have run, since lines() on a closed
    // table writes nothing.
    if (opt.iouttype == 0) {
        out.monthly.lines(HEAD51(zn.nzone));
        out.surfTmp.discard();
        out.outerSurf.discard();
        out.volLoad.discard();
        out.airFlows.discard();
    } else {
        out.monthly.discard();
    }
}

// Closed and discarded tables are passed over. The tables are committed one by one, not as a unit,
// so an exception from one leaves the earlier ones in place and the later ones uncommitted.
void commitResults(Output& out) {
    for (ResultFile* f : {&out.monthly, &out.volLoad, &out.surfTmp, &out.outerSurf, &out.airFlows})
        f->commit();
}

// ------------------------------------------------------------ heads

std::vector<std::string> HEAD51(int nzone) {
    std::vector<std::string> out = {"C ", "C "};
    out.push_back(zc::fmt("(2A,I2)", std::string("C Monthly and yearly summaries of energy"),
                          std::string(" loads and temperatures for volumes 1 - "), nzone)
                      .front());
    out.push_back("C ");
    out.push_back("C ");
    // The order must match SummaryValues as writeSummaryRow prints it: the six of e, then the
    // three of t. The units below run in the same order.
    static const char* const labels[9] = {"Heating-",       "Cooling-",       "MinHeating-",
                                          "MaxHeating-",    "MinCooling-",    "MaxCooling-",
                                          "Av.Spacetemp.-", "MinSpacetemp.-", "MaxSpacetemp.-"};
    static const char* const units[9] = {"kWh",  "kWh",      "Wh/h",     "Wh/h",    "Wh/h",
                                         "Wh/h", "Degree C", "Degree C", "Degree C"};
    std::string names = std::string("Month") + kTab, unitLine = std::string(" ") + kTab;
    for (int z = 1; z <= nzone; ++z)
        for (int i = 0; i < 9; ++i) {
            // Volume 2 gets "Heating-02", "Cooling-02" and so on, nine names before volume 3
            // begins.
            names += labels[i] + i22(z) + kTab;
            unitLine += std::string(units[i]) + kTab;
        }
    out.push_back(names);
    out.push_back(unitLine);
    return out;
}

namespace {

// An element of DAT1.DAT as the id lines use it.
struct Dat1Element {
    std::string id;  // 10 characters
    // 3 marks an element with a hole, which has a further record in the file.
    int shape = 0;
    // The zones on the two sides; 0 is the outdoors.
    int zone[2] = {0, 0};
    int kind = 0;
    int holeKind = -1;  // kind of the hole of a shape-3 element
};

// Reads the elements of DAT1.DAT; nothing when the file is missing or cannot be read.
std::optional<std::vector<Dat1Element>> readDat1Elements(const fs::path& caseDir) {
    auto found = platform::findFile(caseDir, "DAT1.DAT");
    if (!found) return std::nullopt;
    try {
        zc::RecordReader in = zc::RecordReader::fromFile(found->string());
        // The first record is passed over; the counts of zones and elements stand in the next one.
        in.nextRecord();
        double nz = 0, ne = 0;
        // Read as reals and truncated below, so a count written with a decimal point is accepted
        // too.
        in.list() >> nz >> ne;
        const int zones = static_cast<int>(nz), elements = static_cast<int>(ne);
        // Negative counts, or more elements than the program holds, are treated like an unreadable
        // file.
        if (zones < 0 || elements < 0 || elements > kMaxElements) return std::nullopt;
        // Passes over one record for each zone and one for each pair of zones: 3 zones give 3 + 3
        // = 6 records. A wrong count here would make every element be read from the wrong record.
        for (int i = 0; i < zones + zones * (zones - 1) / 2; ++i) in.nextRecord();
        std::vector<Dat1Element> out;
        for (int e = 0; e < elements; ++e) {
            Dat1Element d;
            std::string headRecord = in.nextRecord();
            zc::FixedRecord head(std::move(headRecord), "(A10,6F10.2,2F5.2)", in.lineNumber());
            d.id = zc::textField(head.text(), 10);
            d.shape = static_cast<int>(head.real());
            // Five numbers between the shape and the zones are not needed, but must be read to
            // reach the zone fields.
            for (int i = 0; i < 5; ++i) head.real();
            d.zone[0] = static_cast<int>(head.real());
            d.zone[1] = static_cast<int>(head.real());
            std::string dimsRecord = in.nextRecord();
            zc::FixedRecord dims(std::move(dimsRecord), "(6F7.2,5F5.2)", in.lineNumber());
            // The kind is the first of the F5.2 fields, behind six F7.2 fields that are read and
            // dropped.
            for (int i = 0; i < 6; ++i) dims.real();
            d.kind = static_cast<int>(dims.real());
            // Kinds 1 and 6 are followed by one more record, for an element and for a hole alike.
            // It has to be consumed to stay in step with the file.
            auto skipExtra = [&](int kind) {
                if (kind == 1 || kind == 6) in.nextRecord();
            };
            skipExtra(d.kind);
            // The hole's record comes after the element's own extra record, so the two skips
            // cannot change places.
            if (d.shape == 3) {
                std::string holeRecord = in.nextRecord();
                zc::FixedRecord hole(std::move(holeRecord), "(F5.2)", in.lineNumber());
                d.holeKind = static_cast<int>(hole.real());
                skipExtra(d.holeKind);
            }
            out.push_back(d);
        }
        return out;
    } catch (const zc::FormatError&) {
        // Elements read before the error are given up as well, since a partial list would name
        // only some of the columns. Other kinds of exception pass through to the caller.
        return std::nullopt;
    }
}

// The ids of an element: its own and, for a hole that is not a screen, the hole's.
std::vector<std::string> elementIds(const Dat1Element& d) {
    std::vector<std::string> ids = {d.id};
    // Blanks are trimmed first so that the suffix joins the name: "WALL" gives "WALL-hole". A full
    // id of 10 characters is cut at 12, so "ABCDEFGHIJ" gives "ABCDEFGHIJ-h".
    if (d.shape == 3 && d.holeKind != 0)
        ids.push_back((platform::trimTrailingBlanks(d.id) + "-hole").substr(0, 12));
    return ids;
}

}  // namespace

std::optional<std::string> ID_TO_SURF_TMP(const fs::path& caseDir, const RunOptions& opt,
                                          const Zones& zn) {
    int count = 0, zone = 0;
    for (int z = 1; z <= zn.nzone; ++z)
        if (opt.isurfout[static_cast<std::size_t>(z)] >= 1) {
            ++count;
            zone = z;
        }
    // One id line can name the surfaces of one zone only; with several zones in the table the
    // columns mean different surfaces from row to row.
    if (count != 1) return std::nullopt;
    auto elements = readDat1Elements(caseDir);
    if (!elements) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& d : *elements)
        if (d.zone[0] == zone || d.zone[1] == zone)
            for (const auto& id : elementIds(d)) names.push_back(id);
    // These follow the surfaces in the same order as in writeSurfRows: air, operative, outdoor.
    names.insert(names.end(), {"Temp", "Op_Temp", "Outd_Temp"});
    return zc::surfTmpIdLine(names, kTab);
}

std::vector<std::string> HEAD56(const fs::path& caseDir, const RunOptions& opt, const Zones& zn) {
    zc::SurfTmpHead head;
    for (int z = 1; z <= zn.nzone; ++z)
        if (opt.isurfout[static_cast<std::size_t>(z)] != 0)
            head.zones.push_back({z, zn.nsz[static_cast<std::size_t>(z)]});
    // DAT1.DAT is read only when some zone is selected.
    if (!head.zones.empty()) head.idLine = ID_TO_SURF_TMP(caseDir, opt, zn);
    return zc::surfTmpHead(head, kTab);
}

std::optional<std::string> ID_TO_OUTERSURF_TMP(const fs::path& caseDir) {
    auto elements = readDat1Elements(caseDir);
    if (!elements) return std::nullopt;
    const char t = kTab;
    std::string line = std::string("Year ") + t + "Month " + t + "Day " + t + "Hour " + t;
    int names = 0;
    for (const auto& d : *elements) {
        // Keeps kinds 1 and 6 with at least one side outdoors: zones 0 and 2 pass, zones 1 and 2
        // do not.
        if ((d.kind != 1 && d.kind != 6) || (d.zone[0] != 0 && d.zone[1] != 0)) continue;
        for (const auto& id : elementIds(d))
            if (names < kMaxElements) {
                line += platform::trimTrailingBlanks(zc::textField(id, 12)) + t;
                ++names;
            }
    }
    // With no matching element the line still carries the four date and hour columns.
    return line;
}

// The last, empty record leaves a blank line before the two column heads that openResultFiles
// writes next.
std::vector<std::string> airFlowsComments() {
    return {"C Hourly values for ",
            "C ",
            "C  1. Wind speed",
            "C  2. Wind direction",
            "C  3. Air exchange rate",
            "C  4. Rate of inflow of air from outdoors, summed up for all volumes",
            "C  5. Rate of outflow of air to outdoors, summed up for all volumes",
            "C  6. Air pressure above 1 bar, rates of in- & outflow, air heating/cooling for each "
            "volume",
            "C ",
            "C ",
            "C ",
            "C ",
            ""};
}

std::vector<std::string> ID_TO_AIR_FLOWS(int nzone) {
    const std::string t(1, kTab), t4(4, kTab);
    // Seven TABs pass the date, hour, wind and air exchange columns. Each flow title then spans
    // four columns, which makes 15, the 4 date and hour columns and 11 values of a row in
    // WRITE_AIR_FLOWS.
    std::string group = std::string(7, kTab) + "All volumes - Inflow rate (l/s)" + t4 +
                        "All volumes - Outflow rate (l/s)" + t4;
    std::string cols;
    for (const char* c :
         {"Year ", "Month ", "Day ", "Hour ", "Wind speed (m/s)", "Wind direction (\xBA)",
          "Air exchange rate (1/h)", "Total", "Forced ventilation", "Natural ventilation",
          "Leakage", "Total", "Forced ventilation", "Natural ventilation", "Leakage"})
        cols += std::string(c) + t;
    for (int z = 1; z <= nzone; ++z) {
        // The TABs add up to 1 + 4 + 4 + 1 = 10, one for each of the volume's ten columns below.
        // Both lines must change together with the row format.
        group += "Volume " + i22(z) + t + " Inflow rate (l/s)" + t4 + "Outflow rate (l/s)" + t4 +
                 "Air heating/cooling " + t;
        // The degree sign's literal ends right after \xB0, because a C behind it would be read as
        // another hex digit.
        for (const char* c :
             {"Pressure in volume (Pa)", "Total", "Forced ventilation", "Natural ventilation",
              "Leakage", "Total", "Forced ventilation", "Natural ventilation", "Leakage",
              "Supply air temperature (\xB0"
              "C) "})
            cols += std::string(c) + t;
    }
    return {group, cols};
}

// ------------------------------------------------------------ Vol_load.txt

namespace {

// Indexed by the digit of the selection code, so entry 0 is never used as a title.
const char* const kVarName[7] = {"",         "Temperature", "Heating", "Cooling",
                                 "Sol(out)", "Sol(in)",     "Sol(abs)"};
// Must agree with the repeat count of 50 in the row format of writeVolLoadRow.
constexpr int kVolLoadColumns = 50;

// The columns of the zone-load table: (zone, variable), 0 for the outdoor
// temperature and the global irradiance.
std::vector<std::pair<int, int>> volLoadColumns(const RunOptions& opt) {
    std::vector<std::pair<int, int>> cols = {{0, 1}, {0, 2}};
    for (int z = 1; z <= kMaxZones; ++z) {
        const int code = opt.ivlsel[static_cast<std::size_t>(z)];
        if (code <= 0) continue;
        // Each digit of the code asks for one variable: 123 becomes "000123" and gives
        // temperature, heating and cooling. Zeros and digits above 6 add no column, and a repeated
        // digit gives a repeated column.
        const std::string digits = zc::fmt("(I6.6)", code).front();
        for (char c : digits) {
            const int d = c - '0';
            if (d >= 1 && d <= 6 && cols.size() < static_cast<std::size_t>(kVolLoadColumns))
                cols.emplace_back(z, d);
        }
    }
    return cols;
}

}  // namespace

void writeVolLoadHead(const RunOptions& opt, const zc::Period& p, Output& out) {
    // Set before the branches, whatever the selection, because writeVolLoadRow takes its columns
    // from here and not from OPT.
    out.volLoadColumns = volLoadColumns(opt);
    if (opt.ivlfirst >= 1) {
        std::vector<zc::FValue> vals = {
            static_cast<long long>(p.startMonth), static_cast<long long>(p.startDay),
            static_cast<long long>(p.endMonth), static_cast<long long>(p.endDay)};
        // The last zone may be given as a negative number; only its size counts, and kMaxZones
        // limits it.
        for (int z = opt.ivlfirst; z <= std::abs(opt.ivln) && z <= kMaxZones; ++z) {
            vals.emplace_back(static_cast<long long>(z));
            vals.emplace_back(static_cast<long long>(opt.ivlsel[static_cast<std::size_t>(z)]));
        }
        out.volLoad.lines(zc::formatRecords("(4I3,2X,9(1X,I2,':',I6))", vals));
        out.volLoad.lines({"", " Code  Variabel", " 1     Indoor temperature",
                           " 2     Heating load", " 3     Cooling load",
                           " 4     Insolation on outer-transparent surfaces",
                           " 5     Insolation transmitted into the volume",
                           " 6     Insolation absorbed in the volume"});
        const char t = kTab;
        std::string line =
            std::string("Year") + t + "Month" + t + "Day" + t + "Hour" + t + "Seq." + t;
        // Zone 0 stands for the outdoor columns. The pair (2, 3) gives "Vol2_Cooling", fitted to
        // 20 characters.
        for (const auto& [z, d] : out.volLoadColumns) {
            const std::string title = z == 0 ? std::string(d == 1 ? "O_Temperature" : "Igl")
                                             : "Vol" + std::to_string(z) + "_" + kVarName[d];
            line += zc::textField(title, 20) + t;
        }
        out.volLoad.line(line);
    } else if (opt.iouttype != 0) {
        // Without a zone selection the table holds only the period, as writeVolLoadRow then adds
        // no rows.
        out.volLoad.line(zc::fmt("(4I3)", p.startMonth, p.startDay, p.endMonth, p.endDay).front());
    }
}

double globalIrradiance(const Hour& hr, const Solar& solar, int hour) {
    const double s = solar.sinalt(hour);
    const double g = s > 0 ? s * (hr.dirn + hr.difh) : hr.dirn + hr.difh;
    return g * kIrradianceSi;
}

namespace {

using RowColumns = Output::RowColumns;

// The record of the integers V in FORMAT, through W.
std::string integerColumns(zc::RecordWriter& w, const zc::CompiledFormat& format,
                           std::initializer_list<long long> v) {
    // Restarts W, so this must not be called while a row is being built in it. The result is
    // copied out because W goes on to make other records.
    w.start(format).integers(v).finish();
    return std::string(w.front());
}

// The date columns of the tables for the day of H in C, made through W; the
// rows' heads made with the earlier date are dropped.
[[gnu::noinline]] void makeDateColumns(const HourState& h, zc::RecordWriter& w, RowColumns& c) {
    const int y = h.tm.year, m = h.tm.month, d = h.tm.day;
    // Compiled once and kept. The two tables differ in width: the year 2024 takes 5 columns in one
    // and 4 in the other.
    static const zc::CompiledFormat kVolLoadDate("(3(I5,'\t'))"), kFlowsDate("(3(I4,'\t'))");
    c.volLoadDate = integerColumns(w, kVolLoadDate, {y, m, d});
    c.flowsDate = integerColumns(w, kFlowsDate, {y, m, d});
    c.surfDate = zc::surfTmpDateColumns(y, m, d, kTab, w);
    c.dated = true;
    c.year = y;
    c.month = m;
    c.day = d;
    // The cached heads contain the old date. No hour equals -1, so the next rowHead call rebuilds
    // them even if the hour is the same as before.
    c.volLoadHeadHour = c.flowsHeadHour = -1;
}

// The date columns of the day of H in C, made through W when they were made
// for another day.
inline void dateColumns(const HourState& h, zc::RecordWriter& w, RowColumns& c) {
    if (!c.dated || c.year != h.tm.year || c.month != h.tm.month || c.day != h.tm.day)
        makeDateColumns(h, w, c);
}

// HEAD, the columns DATE and HOUR's text of TABLE (made by MAKE), made
// again when HEADHOUR is not HOUR.
template <class Make>
const std::string& rowHead(std::string& head, int& headHour, const std::string& date,
                           std::array<std::string, 25>& table, int hour, Make make) {
    // Compares the hour only; a change of day is noticed through the reset in makeDateColumns, so
    // dateColumns has to be called first.
    if (headHour != hour) {
        // Holds the text of an hour outside 0 to 24, which has no place in the table, until it is
        // appended.
        std::string beyond;
        head.assign(date);
        head.append(hourColumn(table, beyond, hour, make));
        headHour = hour;
    }
    return head;
}

}  // namespace

void writeVolLoadRow(const Building& b, const HourState& h, int hour, Output& out) {
    // Counted ahead of the return below, so the number advances on every call, with or without a
    // row.
    ++out.vlSequence;
    if (b.opt.ivlfirst < 1 || !out.volLoad.isOpen()) return;
    // The sequence number and the columns; the date and the hour go before
    // them as text.
    static const zc::CompiledFormat kRow("(I5,'\t',50(F10.1,'\t'))"), kHour("(I5,'\t')");
    zc::RecordWriter& w = out.volLoad.writer();
    RowColumns& c = out.rowColumns;
    dateColumns(h, w, c);
    const std::string& head =
        rowHead(c.volLoadHead, c.volLoadHeadHour, c.volLoadDate, c.volLoadHour, hour,
                [&] { return integerColumns(w, kHour, {hour}); });
    // Started only after the head is complete, since making the date and hour texts uses the same
    // writer.
    w.start(kRow).integers({out.vlSequence});
    double row[kVolLoadColumns];
    std::size_t n = 0;
    for (const auto& [z, d] : out.volLoadColumns) {
        if (n == std::size(row)) {
            w.reals(row, n);
            n = 0;
        }
        // Node Z is the air of zone Z and node nnode + 1 the outdoor air. Temperatures and loads
        // are converted here, while the insolation sums are written as they stand.
        double& x = row[n++];
        const auto uz = ix(z);
        if (z == 0)
            x = d == 1 ? toCelsius(h.net.tnode[ix(h.net.nnode + 1)])
                       : globalIrradiance(h.hr, h.solar, hour);
        else if (d == 1)
            x = toCelsius(h.net.tnode[uz]);
        else if (d == 2)
            x = h.zs.qheat[uz] * kWattPerBtuh;
        else if (d == 3)
            x = h.zs.qcool[uz] * kWattPerBtuh;
        else if (d == 4)
            x = h.gains.solout[uz];
        else if (d == 5)
            x = h.gains.solin[uz];
        else
            x = h.gains.solabsz[uz];
    }
    w.reals(row, n);
    // The cached date and hour go out first, then the finished values end the line.
    out.volLoad.part(head);
    out.volLoad.line(w.finish().front());
}

// ------------------------------------------------------------ surface tables

ZoneTemps VOLVAR2(const Building& b, const Network& net, int z) {
    // The operative temperature is the mean of the air and the area-weighted surface temperature.
    // Areas 10 and 30 at 60 and 68 F give 2640 / 40 = 66; with air at 70 the result is 68.
    double area = 0, at = 0;
    for (int s : b.zn.list[static_cast<std::size_t>(z)]) {
        const double a = b.el.earea[ix(elementOf(s))];
        area += a;
        at += a * net.tnode[static_cast<std::size_t>(b.sf.snode[static_cast<std::size_t>(s)])];
    }
    ZoneTemps r;
    r.tair = net.tnode[static_cast<std::size_t>(z)];
    // A zone without surfaces has only its air to show.
    r.top = area > 0 ? (r.tair + at / area) / 2.0 : r.tair;
    return r;
}

void writeSurfRows(const Building& b, const HourState& h, int hour, Output& out) {
    if (!out.surfTmp.isOpen()) return;
    zc::RecordWriter& w = out.surfTmp.writer();
    RowColumns& c = out.rowColumns;
    dateColumns(h, w, c);
    // Must live as long as hourText, which refers to it when the hour lies outside the table.
    std::string beyond;
    const std::string& hourText =
        hourColumn(c.surfHour, beyond, hour, [&] { return zc::surfTmpHourColumn(hour, kTab, w); });
    for (int z = 1; z <= b.zn.nzone; ++z) {
        if (b.opt.isurfout[ix(z)] == 0) continue;
        std::string& zoneText = c.surfZone[ix(z)];
        // A zone's text does not depend on the day or hour, so it is made once and kept for the
        // run.
        if (zoneText.empty()) zoneText = zc::surfTmpZoneColumns(z, 1, kTab, w);
        const ZoneTemps zt = VOLVAR2(b, h.net, z);
        // The surfaces, the air, the operative and the outdoor temperature;
        // a zone of more than a row holds is refused before any is read.
        const auto& list = b.zn.list[ix(z)];
        const std::size_t n = list.size() + 3;
        double temps[zc::kSurfTmpMaxValues];
        if (n <= std::size(temps)) {
            std::size_t k = 0;
            for (int s : list) temps[k++] = toCelsius(h.net.tnode[ix(b.sf.snode[ix(s)])]);
            temps[k] = toCelsius(zt.tair);
            temps[k + 1] = toCelsius(zt.top);
            temps[k + 2] = toCelsius(h.net.tnode[ix(h.net.nnode + 1)]);
        }
        zc::surfTmpRow(c.surfDate, hourText, zoneText, temps, n, kTab, w, out.surfTmp.row());
        out.surfTmp.line(out.surfTmp.row());
    }
}

namespace {

// The date and hour columns of the exterior-surface and the air-flow rows
// of the day of H and HOUR, made through W when needed, in C.
const std::string& flowsHead(const HourState& h, int hour, zc::RecordWriter& w, RowColumns& c) {
    // The exterior-surface and air-flow rows share this head, so for the same hour the second
    // table finds it ready made.
    static const zc::CompiledFormat kHour("(I3,'\t')");
    dateColumns(h, w, c);
    return rowHead(c.flowsHead, c.flowsHeadHour, c.flowsDate, c.flowsHour, hour,
                   [&] { return integerColumns(w, kHour, {hour}); });
}

}  // namespace

void TEMP_OUTERSURF(const Building& b, const HourState& h, int hour, Output& out) {
    // The temperatures; the date and the hour go before them as text.
    static const zc::CompiledFormat kRow("(200(F5.1,'\t'))");
    // There is no isOpen test here as in writeSurfRows; the call is meant for a run in which this
    // table is open.
    zc::RecordWriter& w = out.outerSurf.writer();
    const std::string& head = flowsHead(h, hour, w, out.rowColumns);
    w.start(kRow);
    // The temperatures in rows of a few at a time.
    double row[64];
    std::size_t n = 0;
    for (int p = 1; p <= b.el.nelem; ++p) {
        // Looks at surface 2P - 1 of element P, so element 3 is judged by surface 5. Only those
        // with zone 0, the outdoors, give a column.
        const auto k = ix(2 * p - 1);
        if (b.sf.szone[k] != 0) continue;
        row[n++] = toCelsius(h.net.tnode[ix(b.sf.snode[k])]);
        // A full buffer is handed over and refilled: 150 temperatures go as 64, 64 and 22, all
        // into the same record.
        if (n == std::size(row)) {
            w.reals(row, n);
            n = 0;
        }
    }
    w.reals(row, n);
    out.outerSurf.part(head);
    out.outerSurf.line(w.finish().front());
}

namespace {

// An F7.2 field holds the value as it is written.
bool fitsF72(double v) {
    // Seven characters hold from -999.99 to 9999.99. The limits lie half a hundredth further out,
    // because 9999.995 would round to 10000.00, which needs eight. NaN fails both comparisons and
    // so counts as not fitting.
    return v < 9999.995 && v > -999.995;
}

// V in the 7 columns of an F7.2 field, with fewer decimals where it has
// more digits than the field holds with 2, so that a flow of several fans
// (each up to 20000 l/s) keeps its value and its column.
std::string sevenColumns(double v) {
    // A field too narrow comes back as asterisks, and then one decimal less is tried: 12345.678
    // does not fit with two decimals but gives "12345.7" with one.
    for (const char* f : {"(F7.2)", "(F7.1)", "(F7.0)"}) {
        std::string t = zc::formatRecords(f, {v}).front();
        if (t.find('*') == std::string::npos) return t;
    }
    return std::string(7, '*');
}

}  // namespace

void WRITE_AIR_FLOWS(const Building& b, const HourState& h, int hour, Output& out) {
    // The values; the date and the hour go before them as text.
    static const zc::CompiledFormat kRow("(11(F7.2,'\t'),9(10(F7.2,'\t'),A))");
    // The same row with every field given as its text.
    static const zc::CompiledFormat kTextRow("(11(A,'\t'),9(10(A,'\t'),A))");
    zc::RecordWriter& w = out.airFlows.writer();
    // Taken before the row is started, because making the head may use W itself.
    const std::string& head = flowsHead(h, hour, w, out.rowColumns);
    const AirFlows& a = h.air;
    // The flows in l/s.
    const double all[11] = {a.windSpeed,
                            a.windDir,
                            a.hasAch ? a.achFactor * 1000.0 : 0.0,
                            a.all.inTotal * 1000.0,
                            a.all.inForced * 1000.0,
                            a.all.inWindow * 1000.0,
                            a.all.inLeak * 1000.0,
                            a.all.outTotal * 1000.0,
                            a.all.outForced * 1000.0,
                            a.all.outWindow * 1000.0,
                            a.all.outLeak * 1000.0};
    // Only the case's zones are set and read.
    std::array<std::array<double, 10>, kMaxZones + 1> zones;
    // One flow too wide for its field sends the whole row through the text format, as a record is
    // built in a single format.
    bool fit = std::all_of(std::begin(all), std::end(all), fitsF72);
    for (int z = 1; z <= b.zn.nzone; ++z) {
        const AirFlows::Zone& zz = a.zone[ix(z)];
        zones[ix(z)] = {zz.pressure,           zz.inTotal * 1000.0,   zz.inForced * 1000.0,
                        zz.inWindow * 1000.0,  zz.inLeak * 1000.0,    zz.outTotal * 1000.0,
                        zz.outForced * 1000.0, zz.outWindow * 1000.0, zz.outLeak * 1000.0,
                        h.zs.tsupply[ix(z)]};
        // The supply temperature of a zone without supply, 1E6 F, stays a
        // field of asterisks.
        fit = fit && std::all_of(zones[ix(z)].begin(), zones[ix(z)].end() - 1, fitsF72);
    }
    if (fit) {
        w.start(kRow).reals(all);
        for (int z = 1; z <= b.zn.nzone; ++z)
            w.reals(zones[ix(z)].data(), 10) << " ";  // each zone's block ends with a blank
    } else {
        w.start(kTextRow);
        for (double v : all) w << sevenColumns(v);
        for (int z = 1; z <= b.zn.nzone; ++z) {
            for (int k = 0; k < 9; ++k) w << sevenColumns(zones[ix(z)][ix(k)]);
            // The supply temperature keeps F7.2 here, without fewer decimals, so it looks the same
            // whichever branch writes the row.
            w << zc::formatRecords("(F7.2)", {zones[ix(z)][9]}).front() << " ";
        }
    }
    out.airFlows.part(head);
    out.airFlows.line(w.finish().front());
}

// ------------------------------------------------------------ monthly summary

namespace {

struct SummaryValues {
    double e[6];  // heating and cooling energy (kWh), extremes (W)
    double t[3];  // mean, minimum and maximum air temperature (C)
};

void writeSummaryRow(ResultFile& monthly, const std::string& first,
                     const std::vector<SummaryValues>& v, const char* tempFormat) {
    const char t = kTab;
    std::string line = first + t;
    for (std::size_t z = 0; z < v.size(); ++z) {
        // Eight zones to a line; a ninth goes on a line of its own.
        if (z == 8) {
            monthly.line(line);
            // The continued line begins directly with the ninth zone's values, without the month
            // or "Summary" column.
            line.clear();
        }
        for (double x : v[z].e) line += zc::fmt("(F10.1)", x).front() + t;
        for (double x : v[z].t) line += zc::fmt(tempFormat, x).front() + t;
    }
    monthly.line(line);
}

}  // namespace

namespace {

// The nine values of every zone from the sums of a summarised span.
std::vector<SummaryValues> summaryValues(int nzone, const SpanSums& s) {
    std::vector<SummaryValues> v;
    // The sums are in Btu/h, and added over hours in Btu. With about 0.293 W to a Btu/h, an energy
    // sum of 10000 becomes about 2.93 kWh, while the extremes stay in W.
    const double w = kWattPerBtuh, kwh = w / 1000.0;
    for (int z = 1; z <= nzone; ++z) {
        const auto u = ix(z);
        // Keep this order in step with the labels of HEAD51. The temperatures are passed on
        // unchanged, so tsum must already hold the mean, in Celsius, when a row is written.
        v.push_back({{s.heat[u] * kwh, s.cool[u] * kwh, s.hmin[u] * w, s.hmax[u] * w, s.cmin[u] * w,
                      s.cmax[u] * w},
                     {s.tsum[u], s.tmin[u], s.tmax[u]}});
    }
    return v;
}

}  // namespace

void writeMonthRow(const Zones& zn, const Sums& sums, int month, Output& out) {
    writeSummaryRow(out.monthly, zc::fmt("(I3)", month).front(),
                    summaryValues(zn.nzone, sums.month), "(F10.1)");
}

// Differs from a month's row in the first column and in the narrower temperature fields, 5
// characters in place of 10.
void writePeriodRow(const Zones& zn, const Sums& sums, Output& out) {
    writeSummaryRow(out.monthly, "Summary", summaryValues(zn.nzone, sums.period), "(F5.1)");
}

}  // namespace zqv
