// The comfort data codecs: the text form Comfort.GGG and the direct-access
// form Comfort.DDD.
#include "calc/common/comfort/comfort_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

#include "calc/common/comfort/komfort_create.h"
#include "calc/common/core/tests/test_dir.h"
#include "platform/files.h"

namespace {

zc::ComfortHourRecord hourOf(int nsurf) {
    zc::ComfortHourRecord r;
    r.month = 2;
    r.day = 28;
    r.hour = 13;
    r.airTemp = 1.0;
    r.directRad = 2.0;
    r.sun = {-0.5, 0.25, 0.75};
    for (int k = 0; k < nsurf; ++k) r.surfaces.push_back({10.0 * (k + 1), 20.0 + k, 0.5});
    return r;
}

// An hour of two surfaces whose values each stand in their fields with
// room to spare: the base that the awkward cases change.
zc::ComfortHourRecord awkwardBase() {
    zc::ComfortHourRecord r;
    r.month = 7;
    r.day = 31;
    r.hour = 13;
    r.airTemp = 24.5;
    r.directRad = 612.25;
    r.sun = {0.25, -0.5, 0.75};
    r.surfaces = {{120.5, 22.25, 0.5}, {-3.125, 19.0, 0.0}};
    return r;
}

std::string le64(double v) {
    std::string s(8, '\0');
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int k = 0; k < 8; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<char>((bits >> (8 * k)) & 0xFF);
    return s;
}

TEST(ComfortText, HeadRecordsHaveTheirFieldsAndReadBack) {
    zc::ComfortFileHead head;
    head.title = "Example house";
    head.zone = 2;
    head.rotation = 15.0;
    head.surfaces.push_back({0, 6, 0.5, 0.84, 4, {{0, 0, 0}, {4, 0, 0}, {4, 0, 2.5}, {0, 0, 2.5}}});
    head.surfaces.push_back({-1, 1, 0.7, 0.9, 0, {}});
    const auto recs = zc::comfortHeadRecords(head);
    ASSERT_EQ(recs.size(), 6u);
    EXPECT_EQ(recs[0], zc::textField("Example house", 80));
    EXPECT_EQ(recs[1], "         2     15.00         2");  // I10, F10.2, I10
    EXPECT_EQ(recs[2], "         0         6      0.50      0.84         4");
    // 9F7.2: three corners on the first record, the fourth on the next.
    EXPECT_EQ(recs[3], "   0.00   0.00   0.00   4.00   0.00   0.00   4.00   0.00   2.50");
    EXPECT_EQ(recs[4], "   0.00   0.00   2.50");
    EXPECT_EQ(recs[5], "        -1         1      0.70      0.90         0");

    auto lines = recs;
    lines.push_back(zc::comfortDaysRecord(31));
    zc::RecordReader in(lines, "Comfort.GGG");
    const auto back = zc::readComfortHead(in);
    EXPECT_EQ(back.title, recs[0]);
    EXPECT_EQ(back.zone, 2);
    EXPECT_DOUBLE_EQ(back.rotation, 15.0);
    ASSERT_EQ(back.surfaces.size(), 2u);
    EXPECT_EQ(back.surfaces[0].kind, 6);
    ASSERT_EQ(back.surfaces[0].corners.size(), 4u);
    EXPECT_DOUBLE_EQ(back.surfaces[0].corners[3][2], 2.5);
    EXPECT_EQ(back.surfaces[1].side, -1);
    EXPECT_EQ(zc::readComfortDays(in), 31);
}

TEST(ComfortText, TooManySurfacesStopsBeforeTheFirstSurface) {
    zc::RecordReader in({"title", "1 0.0 37", "not a surface"}, "Comfort.GGG");
    EXPECT_THROW(zc::readComfortHead(in, 36), zc::ComfortTooManySurfaces);
    zc::RecordReader missing({"title", "1 0.0 2", "0 1 0.5 0.9 4 0 0 0 1 0 0 1 0 1 0 0 1"},
                             "Comfort.GGG");
    EXPECT_THROW(zc::readComfortHead(missing, 36), zc::FormatError);
}

TEST(ComfortText, HourRecordIsFiftyPlusTwentySixCharactersPerSurfaceAndReadsBack) {
    for (int ns : {0, 5, 27}) {
        const auto rec = hourOf(ns);
        const std::string line = zc::comfortHourText(rec);
        EXPECT_EQ(line.size(), zc::comfortHourTextLength(ns)) << ns;
        if (ns == 5) {
            EXPECT_EQ(line.size(), 180u);
            // 3I3, 2F10.3, 3F7.3, then per surface 2F10.3, F6.3.
            EXPECT_EQ(line.substr(0, 50), "  2 28 13     1.000     2.000 -0.500  0.250  0.750");
            EXPECT_EQ(line.substr(50, 26), "    10.000    20.000 0.500");
        }
        zc::RecordReader in({line}, "Comfort.GGG");
        const auto back = zc::readComfortHourText(in, ns);
        EXPECT_EQ(back.hour, 13);
        ASSERT_EQ(back.surfaces.size(), static_cast<std::size_t>(ns));
        if (ns > 0) {
            EXPECT_DOUBLE_EQ(back.surfaces.back().swRad, 10.0 * ns);
        }
    }
    zc::RecordReader end({}, "Comfort.GGG");
    EXPECT_THROW(zc::readComfortHourText(end, 1), zc::FormatError);
}

TEST(ComfortHourRecord, FieldsLieAtTheirOffsetsLittleEndian) {
    const auto rec = hourOf(2);
    const std::string b = zc::encodeComfortHour(rec, 2);
    ASSERT_EQ(b.size(), 46u + 2 * 24u);
    EXPECT_EQ(b.substr(0, 6),
              std::string("\x02\x00\x1c\x00\x0d\x00", 6));  // month 2, day 28, hour 13
    EXPECT_EQ(b.substr(6, 8), le64(1.0));
    EXPECT_EQ(b.substr(14, 8), le64(2.0));
    EXPECT_EQ(b.substr(22, 8), le64(-0.5));
    EXPECT_EQ(b.substr(30, 8), le64(0.25));
    EXPECT_EQ(b.substr(38, 8), le64(0.75));
    EXPECT_EQ(b.substr(46, 8), le64(10.0));  // surface 1: radiation, temperature, transmittance
    EXPECT_EQ(b.substr(54, 8), le64(20.0));
    EXPECT_EQ(b.substr(62, 8), le64(0.5));
    EXPECT_EQ(b.substr(70, 8), le64(20.0));  // surface 2 starts 24 bytes on
    // 1.0 as IEEE-754 double, low byte first.
    EXPECT_EQ(le64(1.0), std::string("\0\0\0\0\0\0\xf0\x3f", 8));

    const auto back = zc::decodeComfortHour(b, 2);
    EXPECT_EQ(back.day, 28);
    EXPECT_EQ(back.sun[0], -0.5);
    EXPECT_EQ(back.surfaces[1].temperature, 21.0);
    EXPECT_THROW(zc::decodeComfortHour(b.substr(1), 2), zc::FormatError);
    auto wide = rec;
    wide.month = 40000;
    EXPECT_THROW(zc::encodeComfortHour(wide, 2), zc::FormatError);
}

class ComfortHourFile : public TempDirTest {};

TEST_F(ComfortHourFile, WrittenRecordsAreReadByNumberAndTheSizeIsChecked) {
    const auto file = dir_ / "Comfort.DDD";
    {
        zc::ComfortHourWriter w(file, 3);
        for (int h = 1; h <= 48; ++h) {
            auto r = hourOf(3);
            r.day = (h - 1) / 24 + 1;
            r.hour = (h - 1) % 24 + 1;
            w.write(r);
        }
        w.close();
    }
    EXPECT_EQ(std::filesystem::file_size(file), 48u * (46u + 72u));
    zc::ComfortHourReader r(file, 3);
    EXPECT_EQ(r.recordCount(), 48);
    EXPECT_TRUE(r.holdsDays(2));
    EXPECT_FALSE(r.holdsDays(1));
    EXPECT_FALSE(r.holdsDays(3));
    const auto rec = r.read(zc::comfortHourRecordNumber(2, 5));
    EXPECT_EQ(rec.day, 2);
    EXPECT_EQ(rec.hour, 5);
    EXPECT_EQ(r.read(1).hour, 1);  // any order
    try {
        r.read(49);
        FAIL() << "read beyond the file";
    } catch (const zc::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Comfort.DDD"), std::string::npos);
    }
    EXPECT_THROW(zc::ComfortHourReader(dir_ / "missing.ddd", 3), zc::FormatError);
}

// The hourly record read from its text alone, against the free-format read
// of the same line: the writer's own form, a value that fills its field and
// joins the one before, a field of asterisks, a line that ends early.
TEST(ComfortText, AnHourlyLineReadsAsTheFreeFormatReadReadsIt) {
    const zc::ComfortHourRecord rec = awkwardBase();
    const std::string plain = zc::comfortHourText(rec);
    std::string joined = plain;
    joined.replace(50, 10, "-123456.78");  // the first surface's power fills its field
    std::string starred = plain;
    starred.replace(50, 10, "**********");
    for (const std::string& line : {plain, joined, starred, plain.substr(0, 60)}) {
        SCOPED_TRACE(line);
        std::optional<zc::ComfortHourRecord> want;
        try {
            zc::RecordReader in({line});
            want = zc::readComfortHourText(in, 2);
        } catch (const zc::FormatError&) {
        }
        zc::ComfortHourRecord got;
        ASSERT_EQ(zc::readComfortHourText(std::string_view(line), 2, got), want.has_value());
        if (!want) continue;
        EXPECT_EQ(got.month, want->month);
        EXPECT_EQ(got.day, want->day);
        EXPECT_EQ(got.hour, want->hour);
        EXPECT_EQ(got.airTemp, want->airTemp);
        EXPECT_EQ(got.directRad, want->directRad);
        EXPECT_EQ(got.sun, want->sun);
        ASSERT_EQ(got.surfaces.size(), want->surfaces.size());
        for (std::size_t i = 0; i < got.surfaces.size(); ++i) {
            EXPECT_EQ(got.surfaces[i].swRad, want->surfaces[i].swRad);
            EXPECT_EQ(got.surfaces[i].temperature, want->surfaces[i].temperature);
            EXPECT_EQ(got.surfaces[i].directFactor, want->surfaces[i].directFactor);
        }
    }
}

// The same double, a zero with its sign.
bool sameDouble(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// Hourly records of two surfaces whose lines are awkward to read: values
// that round to zero from below, round up across a digit, fill their field
// and join the one before, or overflow into asterisks, in each kind of
// field; FITS tells whether every field's text still stands alone after a
// blank (each derived from the field's width by hand).
struct AwkwardHour {
    const char* what;
    std::function<void(zc::ComfortHourRecord&)> set;
    bool fits;
};

std::vector<AwkwardHour> awkwardHours() {
    return {
        {"plain", [](zc::ComfortHourRecord&) {}, true},
        {"zeros of both signs",
         [](zc::ComfortHourRecord& r) {
             r.airTemp = -0.0;
             r.directRad = -0.0004;
             r.sun = {-0.0, -0.0004, 0.0};
             r.surfaces[0] = {-0.0, -0.0004, -0.0};
         },
         true},
        {"negative values that keep a blank",
         [](zc::ComfortHourRecord& r) {
             r.day = -9;
             r.airTemp = -9999.9994;
             r.sun = {-0.9995, -0.0005, -1.0};
             r.surfaces[1] = {-9999.999, -12.5, 0.0};
         },
         true},
        {"rounding up across a digit",
         [](zc::ComfortHourRecord& r) {
             r.airTemp = 9.9996;
             r.directRad = 9999.9996;
             r.sun = {0.9996, 9.9996, 0.0996};
             r.surfaces[0] = {0.9996, 99.9996, 0.9996};
         },
         true},
        {"a transmittance rounded up into its last column",
         [](zc::ComfortHourRecord& r) { r.surfaces[1].directFactor = 9.9996; }, false},
        {"a negative transmittance that fills its field",
         [](zc::ComfortHourRecord& r) { r.surfaces[0].directFactor = -0.5; }, false},
        {"a power that fills its field",
         [](zc::ComfortHourRecord& r) { r.surfaces[0].swRad = -12345.678; }, false},
        {"a temperature rounded up to fill its field",
         [](zc::ComfortHourRecord& r) { r.surfaces[1].temperature = 99999.99951; }, false},
        {"a month of three digits", [](zc::ComfortHourRecord& r) { r.month = 100; }, false},
        {"an air temperature in asterisks", [](zc::ComfortHourRecord& r) { r.airTemp = 2e6; },
         false},
        {"a sun component in asterisks", [](zc::ComfortHourRecord& r) { r.sun[1] = -100.0; },
         false},
    };
}

// The line of an hourly record as the interpreter writes it: the hour's
// record, then each surface's.
std::string interpretedLine(const zc::ComfortHourRecord& r) {
    std::string line =
        zc::formatRecords(
            "(3I3,2F10.3,3F7.3)",
            {static_cast<long long>(r.month), static_cast<long long>(r.day),
             static_cast<long long>(r.hour), r.airTemp, r.directRad, r.sun[0], r.sun[1], r.sun[2]})
            .at(0);
    for (const auto& s : r.surfaces)
        line += zc::formatRecords("(2F10.3,F6.3)", {s.swRad, s.temperature, s.directFactor}).at(0);
    return line;
}

// The values that the writer hands back with an hourly line are those of
// the free-format read of the line, to the sign of a zero; where a field's
// text does not stand alone the writer says so, and the line stays the
// interpreter's.
TEST(ComfortText, HandedBackValuesAreThoseOfTheLinesRead) {
    zc::RecordWriter writer;
    std::string line;
    zc::ComfortHourRecord read;
    for (const AwkwardHour& a : awkwardHours()) {
        SCOPED_TRACE(a.what);
        zc::ComfortHourRecord rec = awkwardBase();
        a.set(rec);
        const bool allRead = zc::comfortHourText(rec, writer, line, read);
        EXPECT_EQ(line, interpretedLine(rec));
        EXPECT_EQ(allRead, a.fits) << line;
        if (!allRead) continue;
        zc::RecordReader in({line});
        const zc::ComfortHourRecord want = zc::readComfortHourText(in, 2);
        EXPECT_EQ(read.month, want.month);
        EXPECT_EQ(read.day, want.day);
        EXPECT_EQ(read.hour, want.hour);
        EXPECT_TRUE(sameDouble(read.airTemp, want.airTemp)) << read.airTemp;
        EXPECT_TRUE(sameDouble(read.directRad, want.directRad)) << read.directRad;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_TRUE(sameDouble(read.sun[k], want.sun[k])) << k << " " << read.sun[k];
        ASSERT_EQ(read.surfaces.size(), want.surfaces.size());
        for (std::size_t i = 0; i < read.surfaces.size(); ++i) {
            const auto& g = read.surfaces[i];
            const auto& w = want.surfaces[i];
            EXPECT_TRUE(sameDouble(g.swRad, w.swRad)) << i << " " << g.swRad;
            EXPECT_TRUE(sameDouble(g.temperature, w.temperature)) << i << " " << g.temperature;
            EXPECT_TRUE(sameDouble(g.directFactor, w.directFactor)) << i << " " << g.directFactor;
        }
    }
}

// However many surfaces an hour has (one record of the writer's surface
// format holds 36), its line is the interpreter's and the values handed back
// are those of the line's read; a surface whose field overflows spoils the
// line's allRead() wherever it stands.
TEST(ComfortText, LinesOfManySurfacesAreTheInterpretersLines) {
    zc::RecordWriter writer;
    std::string line;
    zc::ComfortHourRecord read;
    for (int ns : {1, 35, 36, 37, 72, 80}) {
        for (bool overflow : {false, true}) {
            SCOPED_TRACE(std::to_string(ns) + (overflow ? " surfaces, the last one too wide" : ""));
            zc::ComfortHourRecord rec = hourOf(ns);
            for (auto& s : rec.surfaces) s.directFactor = (s.temperature - 20.0) / 100.0;
            if (overflow) rec.surfaces.back().temperature = 1e9;
            const bool allRead = zc::comfortHourText(rec, writer, line, read);
            EXPECT_EQ(line, interpretedLine(rec));
            EXPECT_EQ(allRead, !overflow);
            if (!allRead) continue;
            zc::RecordReader in({line});
            const zc::ComfortHourRecord want = zc::readComfortHourText(in, ns);
            ASSERT_EQ(read.surfaces.size(), want.surfaces.size());
            EXPECT_TRUE(sameDouble(read.sun[2], want.sun[2]));
            for (std::size_t i = 0; i < read.surfaces.size(); ++i) {
                EXPECT_TRUE(sameDouble(read.surfaces[i].swRad, want.surfaces[i].swRad)) << i;
                EXPECT_TRUE(sameDouble(read.surfaces[i].temperature, want.surfaces[i].temperature))
                    << i;
                EXPECT_TRUE(
                    sameDouble(read.surfaces[i].directFactor, want.surfaces[i].directFactor))
                    << i;
            }
        }
    }
}

class ComfortConversion : public TempDirTest {};

// Comfort.DDD from the same lines is the same file whether the values come
// with each line (where the writer could tell them) or are read from its
// text: over every awkward hour, up to the first line that cannot be read,
// where the conversion stops.
TEST_F(ComfortConversion, HandedBackValuesGiveTheFileOfTheReadLines) {
    zc::ComfortFileHead head;
    head.title = "Box";
    head.zone = 1;
    // A 4 x 2.5 m wall holding a 1 x 1 m window.
    head.surfaces.push_back({0,
                             1,
                             0.5,
                             0.9,
                             10,
                             {{0, 0, 0},
                              {4, 0, 0},
                              {4, 0, 2.5},
                              {0, 0, 2.5},
                              {0, 0, 0},
                              {1, 0, 1},
                              {1, 0, 2},
                              {2, 0, 2},
                              {2, 0, 1},
                              {1, 0, 1}}});
    head.surfaces.push_back({0, 6, 0.1, 0.84, 4, {{1, 0, 1}, {2, 0, 1}, {2, 0, 2}, {1, 0, 2}}});
    std::vector<std::string> headRecords = zc::comfortHeadRecords(head);
    headRecords.push_back(zc::comfortDaysRecord(1));

    zc::KomfortDacc handed("Comfort.GGG", dir_ / "handed.ddd");
    zc::KomfortDacc readBack("Comfort.GGG", dir_ / "read.ddd");
    handed.head(headRecords);
    readBack.head(headRecords);
    zc::RecordWriter writer;
    std::string line;
    zc::ComfortHourRecord read;
    long handedLines = 0, readable = 0;
    bool stopped = false;
    for (const AwkwardHour& a : awkwardHours()) {
        zc::ComfortHourRecord rec = awkwardBase();
        a.set(rec);
        const bool allRead = zc::comfortHourText(rec, writer, line, read);
        handedLines += allRead ? 1 : 0;
        handed.hour(line, allRead ? &read : nullptr);
        readBack.hour(line, nullptr);
        // The conversion stops at the first line that the free-format
        // read refuses.
        try {
            zc::RecordReader in({line});
            zc::readComfortHourText(in, 2);
        } catch (const zc::FormatError&) {
            stopped = true;
        }
        readable += stopped ? 0 : 1;
    }
    EXPECT_EQ(handedLines, 4);
    EXPECT_GE(readable, 4);
    EXPECT_EQ(handed.result().records, readable);
    EXPECT_EQ(readBack.result().records, readable);
    handed.commit();
    readBack.commit();
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string got = bytes(dir_ / "handed.ddd");
    EXPECT_EQ(got.size(), static_cast<std::size_t>(readable) * zc::comfortHourRecordLength(2));
    EXPECT_EQ(got, bytes(dir_ / "read.ddd"));
}

}  // namespace
