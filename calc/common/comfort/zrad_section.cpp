/*
 * Builds the text records of one comfort-file section and turns the hour and face records back
 * into structs. The writers go from head to month part to hour to faces to end marker, and the
 * caller must emit them in that order. Writing and reading share no format object, so a change to
 * a field width here has to be made on both sides. Each of the two record readers has a quick path
 * for plain numbers and a general read that takes over when the quick one declines.
 */
#include "calc/common/comfort/zrad_section.h"

#include "calc/common/comfort/komfort.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/core/list_output.h"
#include "calc/common/core/plain_numbers.h"

namespace zc {

std::vector<std::string> zradSectionHead(int comfortZone, double rotation,
                                         const double (&dates)[6]) {
    // The list starts with two records, and the rotation and the six dates follow one to a record,
    // nine in total. The dates go through F10.3 as well, so the year 2009 is written as 2009.000
    // after two blanks.
    std::vector<std::string> out{komfortMarker("ZRAD", true), listRecord({comfortZone})};
    appendRecords(out, fmt("(F10.3)", rotation));
    for (double d : dates) appendRecords(out, fmt("(F10.3)", d));
    return out;
}

std::string zradPartRecord(int month, int dayOfYear) {
    // The day is passed as a double while the month stays an int; the free-format record is made
    // from these two kinds of number, so keep the cast.
    return listRecord({month, static_cast<double>(dayOfYear)});
}

std::string_view zradHourRecord(RecordWriter& writer, int hour, double cosZenith, double south,
                                double east) {
    // Static, so the format is compiled on the first call and reused for the later hours. The text
    // " 0" fills the two columns after the hour.
    static const CompiledFormat kRecord("(I4,A,3F10.3)");
    return writer.write(kRecord, hour, " 0", cosZenith, south, east).front();
}

std::string_view zradFaceRecord(RecordWriter& writer, int hour, int kind, int surface,
                                double cosInc, double angle, double trans) {
    static const CompiledFormat kRecord("(I4,A,2I4,3F10.3)");
    return writer.write(kRecord, hour, " 1", kind, surface, cosInc, angle, trans).front();
}

std::string zradHourRecord(int hour, double cosZenith, double south, double east) {
    RecordWriter writer;
    // The view must be copied into a string here, because the local writer ends with this
    // function.
    return std::string(zradHourRecord(writer, hour, cosZenith, south, east));
}

std::string zradFaceRecord(int hour, int kind, int surface, double cosInc, double angle,
                           double trans) {
    RecordWriter writer;
    return std::string(zradFaceRecord(writer, hour, kind, surface, cosInc, angle, trans));
}

std::string zradSectionEnd() {
    return komfortMarker("ZRAD", false);
}

ZradHour readZradHourRecord(ListRead read) {
    ZradHour h;
    double zero = 0.0;
    // The flag after the hour is read into a throwaway variable to keep the later values in step.
    read >> h.hour >> zero >> h.cosZenith >> h.south >> h.east;
    return h;
}

bool readPlainZradHourRecord(std::string_view rec, ZradHour& h) {
    PlainNumbers plain(rec);
    double zero = 0.0;
    return plain.next(h.hour) && plain.next(zero) && plain.next(h.cosZenith) &&
           plain.next(h.south) && plain.next(h.east);
}

namespace {

// The face record as the solar program writes it, read without the format:
// false when a field is not plain, which the fixed-column read then reads
// or refuses.
bool readPlainZradFace(std::string_view rec, ZradFace& f) {
    long long hour = 0, flag = 0, kind = 0, surface = 0;
    // Offsets count from 0 and follow the widths 4, 2, 4, 4, 10, 10, 10: the surface starts at 4 +
    // 2 + 4 = 10 and the last field ends at 44. The flag has to parse but its value is not
    // compared, so the caller must already know that this is a face record.
    if (!plainFixedField(rec, 0, 4, hour) || !plainFixedField(rec, 4, 2, flag) ||
        !plainFixedField(rec, 6, 4, kind) || !plainFixedField(rec, 10, 4, surface) ||
        !plainFixedField(rec, 14, 10, f.cosInc) || !plainFixedField(rec, 24, 10, f.angle) ||
        !plainFixedField(rec, 34, 10, f.trans))
        return false;
    f.hour = static_cast<int>(hour);
    f.kind = static_cast<int>(kind);
    f.surface = static_cast<int>(surface);
    return true;
}

}  // namespace

ZradFace readZradFaceRecord(const std::string& rec, int line) {
    // A failed attempt may have filled some members of plain; they are dropped, and the
    // fixed-column read below starts with a fresh struct.
    if (ZradFace plain; readPlainZradFace(rec, plain)) return plain;
    FixedRecord r(rec, "(I4,I2,2I4,3F10.3)", line);
    ZradFace f;
    f.hour = static_cast<int>(r.integer());
    r.integer();  // the flag " 1"
    f.kind = static_cast<int>(r.integer());
    f.surface = static_cast<int>(r.integer());
    f.cosInc = r.real();
    f.angle = r.real();
    f.trans = r.real();
    return f;
}

}  // namespace zc
