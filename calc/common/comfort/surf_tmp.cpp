/*
 * Writes and reads back the hourly surface-temperature table, whose rows have a fixed width but
 * are read in free format. On the writing side each column is formatted through a caller's
 * RecordWriter, and the date, hour and zone columns can be made once and joined with the
 * temperatures of many rows. On the reading side the head gives the zones with their surface
 * counts, and a row needs its zone's count to be taken apart. SurfTmpRowReader first tries a quick
 * pass over plain numbers and falls back to the free-format reads, which also word the errors.
 */
#include "calc/common/comfort/surf_tmp.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "calc/common/core/list_output.h"

namespace zc {

namespace {

// The reader skips this many records without looking at their text, so the number must stay equal
// to the comment lines written.
constexpr int kCommentLines = 21;
constexpr std::size_t kNameWidth = 12;
// The hour column takes 3 characters, the zone and index 5, and 30 temperatures of 6 each take
// 180: 188 in all.
constexpr std::size_t kBlockWidth = 188;

const char* const kComments[kCommentLines] = {
    "C Hourly temperatures for ",
    "C inner surfaces, indoor temperature, operative temperature",
    "C outdoor temperature .",
    "C There are three types of records :",
    "C Type 1 :",
    "C  Number of selected volumes",
    "C Type 2 :",
    "C  One record for each selected volume",
    "C   Column 1  : Volume index ",
    "C   Column 2  : Number of surfaces facing volume",
    "C Type 3 :",
    "C  Records with date and hourly values for temperatures",
    "C   The temperatures comes in the order :",
    "C   1 : Surface temperatures",
    "C   2 : Indoor temperature",
    "C   3 : Operative temperature",
    "C   4 : Outdoor temperature",
    "C  Column 1-4  Date (year,month,day,hour of day) ",
    "C  Column 5  : Volume index",
    "C  Column 6  : Records per volume index",
    "C  Column 7- : Temperatures "};

// A format with the separator TAB as a literal at every "*".
std::string withSeparator(const char* pattern, char tab) {
    // With a TAB, "(I2.2,*)" becomes the same format with a quoted TAB in place of the star.
    std::string f;
    for (const char* c = pattern; *c; ++c) {
        if (*c == '*')
            f += std::string("'") + tab + "'";
        else
            f += *c;
    }
    return f;
}

// Runs READ, a free-format read of the record REC alone (a read never
// goes on to the next record); a FormatError names the record LINE.
template <typename F>
void readRecord(const std::string& rec, int line, F&& read) {
    // The reader holds this one record, so a row that is too short raises an error instead of
    // taking values from the next row. It cannot know the record's place in the file, which is why
    // the caller passes LINE.
    RecordReader one({rec});
    try {
        ListRead items = one.list();
        read(items);
    } catch (const FormatError& e) {
        throw FormatError("record " + std::to_string(line) + ": " + e.inRecord());
    }
}

// The first items of the record REC.
template <typename... T>
void readItems(const std::string& rec, int line, T&... items) {
    readRecord(rec, line, [&](ListRead& read) { (read >> ... >> items); });
}

}  // namespace

std::string surfTmpIdLine(const std::vector<std::string>& names, char tab) {
    std::string line;
    // The six blank fields stand over the year, month, day, hour, zone and index, so that the
    // names begin at the first temperature.
    for (int i = 0; i < 6; ++i) line += std::string(kNameWidth, ' ') + tab;
    for (const auto& n : names) line += textField(n, kNameWidth) + tab;
    return line;
}

std::vector<std::string> surfTmpHead(const SurfTmpHead& head, char tab) {
    std::vector<std::string> out(std::begin(kComments), std::end(kComments));
    // Without zones the id line is dropped too, and readHead takes the end of the file after the
    // comments as this case.
    if (head.zones.empty()) return out;
    if (head.idLine) out.push_back(*head.idLine);
    out.push_back(listRecord({static_cast<int>(head.zones.size())}));
    for (const auto& z : head.zones)
        out.push_back(fmt("(I3.3,A,I3.3)", z.zone, std::string(1, tab), z.surfaces).front());
    return out;
}

namespace {

template <typename Reader>
SurfTmpHead readHead(Reader& in) {
    SurfTmpHead head;
    for (int r = 0; r < kCommentLines; ++r) in.nextRecord();
    // A table without selected zones ends here and gives an empty zone list, not an error.
    if (in.atEnd()) return head;
    // In an id line the first character that is not a blank is the separator at offset 12, just at
    // the limit tested. A blank record of 12 or more characters also passes for an id line, since
    // the search then returns npos.
    std::string rec = in.nextRecord();
    // The id line opens with blank fields; the count line with its number.
    if (rec.size() >= kNameWidth && rec.find_first_not_of(' ') >= kNameWidth) {
        head.idLine = rec;
        rec = in.nextRecord();
    }
    int count = 0;
    readItems(rec, in.lineNumber(), count);
    // A negative count would otherwise skip the loop below and look like a table without zones.
    if (count < 0)
        throw FormatError("record " + std::to_string(in.lineNumber()) + ": " +
                          std::to_string(count) + " selected zones");
    for (int i = 0; i < count; ++i) {
        SurfTmpZone z;
        // The record is taken before lineNumber() is asked, so that an error names this zone line.
        const std::string zoneRec = in.nextRecord();
        readItems(zoneRec, in.lineNumber(), z.zone, z.surfaces);
        head.zones.push_back(z);
    }
    return head;
}

}  // namespace

SurfTmpHead readSurfTmpHead(RecordReader& in) {
    return readHead(in);
}
SurfTmpHead readSurfTmpHead(LineStream& in) {
    return readHead(in);
}

namespace {

constexpr const char* kDatePattern = "(3(I5,*))";
constexpr const char* kHourPattern = "(I2.2,*)";
constexpr const char* kZonePattern = "(I2.2,*,I1,*)";
constexpr const char* kTempsPattern = "(30(F5.1,*))";
static_assert(kSurfTmpMaxValues == 30, "the temperature fields of kTempsPattern");

// The format of PATTERN with the separator TAB: for the table's own
// separator the one made at the first use (FORMAT's), for another one made
// into OTHER.
const CompiledFormat& withTab(const CompiledFormat& format, const char* pattern, char tab,
                              std::optional<CompiledFormat>& other) {
    // The result may refer to OTHER, which must therefore outlive the use of the format.
    if (tab == '\t') return format;
    other.emplace(withSeparator(pattern, tab));
    return *other;
}

// The record of the integers V in the format of PATTERN with the separator TAB.
std::string columns(const CompiledFormat& format, const char* pattern, char tab,
                    std::initializer_list<long long> v, RecordWriter& writer) {
    std::optional<CompiledFormat> other;
    writer.start(withTab(format, pattern, tab, other)).integers(v).finish();
    // The text is copied out because the same writer goes on to format the next column.
    return std::string(writer.front());
}

}  // namespace

std::string surfTmpDateColumns(int year, int month, int day, char tab, RecordWriter& writer) {
    static const CompiledFormat kDateTab(withSeparator(kDatePattern, '\t'));
    return columns(kDateTab, kDatePattern, tab, {year, month, day}, writer);
}

std::string surfTmpHourColumn(int hour, char tab, RecordWriter& writer) {
    static const CompiledFormat kHourTab(withSeparator(kHourPattern, '\t'));
    return columns(kHourTab, kHourPattern, tab, {hour}, writer);
}

// Zone 2 with index 1 gives "02" and "1", each with its separator. The fields hold zones up to 99
// and indexes up to 9.
std::string surfTmpZoneColumns(int zone, int index, char tab, RecordWriter& writer) {
    static const CompiledFormat kZoneTab(withSeparator(kZonePattern, '\t'));
    return columns(kZoneTab, kZonePattern, tab, {zone, index}, writer);
}

// DATE, HOUR and ZONE must not be views into LINE, which is overwritten while they are still being
// read.
void surfTmpRow(std::string_view date, std::string_view hour, std::string_view zone,
                const double* temps, std::size_t n, char tab, RecordWriter& writer,
                std::string& line) {
    if (n > static_cast<std::size_t>(kSurfTmpMaxValues))
        throw std::invalid_argument("a row of Surf_tmp.TXT holds at most " +
                                    std::to_string(kSurfTmpMaxValues - 3) + " surfaces, not " +
                                    std::to_string(n < 3 ? 0 : n - 3));
    static const CompiledFormat kTempsTab(withSeparator(kTempsPattern, '\t'));
    std::optional<CompiledFormat> other;
    writer.start(withTab(kTempsTab, kTempsPattern, tab, other)).reals(temps, n);
    line.assign(date);
    const std::size_t block = line.size();
    line.append(hour);
    line.append(zone);
    line.append(writer.finish().front());
    // Pads the block to its full width: 5 surfaces make 8 temperatures, so 8 + 48 = 56 characters
    // are filled and 132 blanks follow. With the 18 of the date the row has 206.
    line.resize(block + kBlockWidth, ' ');
}

void surfTmpRow(const SurfTmpRow& row, char tab, RecordWriter& writer, std::string& line) {
    // Checked before the copy, because the array below has room for just 30 values.
    if (row.surfaces.size() + 3 > static_cast<std::size_t>(kSurfTmpMaxValues))
        throw std::invalid_argument("a row of Surf_tmp.TXT holds at most " +
                                    std::to_string(kSurfTmpMaxValues - 3) + " surfaces, not " +
                                    std::to_string(row.surfaces.size()));
    // The temperatures in one run: the surfaces, the air, the operative and
    // the outdoor temperature.
    double temps[kSurfTmpMaxValues];
    const std::size_t n = row.surfaces.size();
    std::copy(row.surfaces.begin(), row.surfaces.end(), temps);
    temps[n] = row.air;
    temps[n + 1] = row.operative;
    temps[n + 2] = row.outdoor;
    const std::string date = surfTmpDateColumns(row.year, row.month, row.day, tab, writer);
    const std::string hour = surfTmpHourColumn(row.hour, tab, writer);
    const std::string zone = surfTmpZoneColumns(row.zone, row.index, tab, writer);
    surfTmpRow(date, hour, zone, temps, n + 3, tab, writer, line);
}

std::string surfTmpRow(const SurfTmpRow& row, char tab) {
    RecordWriter writer;
    std::string line;
    surfTmpRow(row, tab, writer, line);
    return line;
}

SurfTmpRow readSurfTmpRowHead(const std::string& rec, int line) {
    SurfTmpRow row;
    readItems(rec, line, row.year, row.month, row.day, row.hour, row.zone, row.index);
    return row;
}

// Until values() is called, the temperatures in the returned row may still be those of an earlier
// row.
const SurfTmpRow& SurfTmpRowReader::start(std::string_view rec, int line) {
    rec_ = rec;
    line_ = line;
    // The position in REST_ carries over to values(), which goes on behind the index.
    rest_ = PlainNumbers(rec);
    SurfTmpRow& r = row_;
    plain_ = rest_.next(r.year) && rest_.next(r.month) && rest_.next(r.day) && rest_.next(r.hour) &&
             rest_.next(r.zone) && rest_.next(r.index);
    if (!plain_) {
        // Assigning the newly read row would replace the vector, so it is set aside to keep its
        // storage for later rows.
        std::vector<double> keep = std::move(r.surfaces);
        r = readSurfTmpRowHead(std::string(rec), line);
        r.surfaces = std::move(keep);
    }
    return r;
}

const SurfTmpRow& SurfTmpRowReader::values(int nsurf) {
    SurfTmpRow& r = row_;
    r.surfaces.resize(static_cast<std::size_t>(nsurf));
    bool plain = plain_;
    for (std::size_t i = 0; plain && i < r.surfaces.size(); ++i) plain = rest_.next(r.surfaces[i]);
    plain = plain && rest_.next(r.air) && rest_.next(r.operative);
    // REST_ has moved past the temperatures, so a second call for the same row must read the whole
    // record again.
    plain_ = false;  // the values are taken
    if (!plain) r = readSurfTmpRow(std::string(rec_), nsurf, line_);
    // The outdoor temperature is not read on either path, so both leave it at 0.
    r.outdoor = 0.0;
    return r;
}

// NSURF must be the zone's own count: with 5 surfaces, 6 + 5 + 2 = 13 values are read and the
// outdoor temperature is left over, while a smaller count would take a surface's temperature for
// the air's.
SurfTmpRow readSurfTmpRow(const std::string& rec, int nsurf, int line) {
    SurfTmpRow row;
    row.surfaces.resize(static_cast<std::size_t>(nsurf));
    readRecord(rec, line, [&](ListRead& read) {
        read >> row.year >> row.month >> row.day >> row.hour >> row.zone >> row.index;
        for (double& t : row.surfaces) read >> t;
        read >> row.air >> row.operative;
    });
    return row;
}

}  // namespace zc
