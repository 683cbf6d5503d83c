// The comfort data codecs: the text form Comfort.GGG and the direct-access
// form Comfort.DDD.
#include "calc/common/comfort/comfort_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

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
    zc::ComfortHourRecord rec;
    rec.month = 7;
    rec.day = 31;
    rec.hour = 13;
    rec.airTemp = 24.5;
    rec.directRad = 612.25;
    rec.sun = {0.25, -0.5, 0.75};
    rec.surfaces = {{120.5, 22.25, 0.5}, {-3.125, 19.0, 0.0}};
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

}  // namespace
