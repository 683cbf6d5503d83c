// 9.DAT reads back what was written, with each month part placed in the
// period; inconsistent files are refused with the record named.
#include "calc/common/scratch/dat9.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "calc/common/scratch/tests/temp_file.h"

namespace fs = std::filesystem;

namespace {

using scratch_test::tempFile;

// A part whose every value tells where it stands: surface s, hour h of part
// number n carries n * 1000 + s * 30 + h (areas), and so on; the normals and
// the sun (hours 5 to 24, night before) are unit vectors that change with
// s, n and h.
zc::Dat9Part makePart(int n, int nb, int ns) {
    zc::Dat9Part p;
    for (int s = 0; s < ns; ++s) {
        zc::Dat9Hourly all{};
        for (int h = 0; h < 24; ++h) all[h] = float(n * 1000 + s * 30 + h);
        p.sunlitAll.push_back(all);
    }
    for (int s = 0; s < nb; ++s) {
        zc::Dat9Hourly a{}, c{};
        for (int h = 0; h < 24; ++h) {
            a[h] = float(n * 1000 + 500 + s * 30 + h);
            c[h] = float(-1.0 + 0.01 * (s * 24 + h));
        }
        p.sunlit.push_back(a);
        p.cosInc.push_back(c);
        const double len = std::sqrt(double(s) * s + double(n) * n + 1.0);
        p.normals.push_back({float(s / len), float(n / len), float(-1 / len)});
    }
    for (int h = 4; h < 24; ++h) {
        const double zenith = 0.03 * h + 0.002 * n, azimuth = 0.25 * h;
        p.sun[h] = {float(std::sin(zenith) * std::cos(azimuth)),
                    float(std::sin(zenith) * std::sin(azimuth)), float(std::cos(zenith))};
    }
    p.rotation = float(n) * 1.5f;
    return p;
}

// 20 November 2009 to 10 February 2010: November from its third part
// (days 15 to 21), December and January whole, February up to its second
// part (days 8 to 14).
zc::Dat9 winterFile(int nb, int ns) {
    zc::Dat9 d;
    d.header.startYear = 2009;
    d.header.startMonth = 11;
    d.header.startDay = 20;
    d.header.endYear = 2010;
    d.header.endMonth = 2;
    d.header.endDay = 10;
    d.header.months = 4;
    const int partsOf[4] = {2, 4, 4, 2};
    int n = 0;
    for (int j = 0; j < 4; ++j) {
        zc::Dat9Month m;
        if (j == 1) {
            m.insulation.assign(24, 0.0f);
            for (int h = 0; h < 7; ++h) m.insulation[h] = 1.0f;
        } else {
            m.insulation = {float(j == 2)};
        }
        for (int k = 0; k < partsOf[j]; ++k) m.parts.push_back(makePart(++n, nb, ns));
        d.months.push_back(std::move(m));
    }
    return d;
}

TEST(Dat9, WinterPeriodReadsBackEveryValueInItsMonthPart) {
    const zc::Dat9 d = winterFile(3, 5);
    const fs::path file = tempFile("9.DAT");
    zc::writeDat9(file, d);
    const zc::Dat9 r = zc::readDat9(file);

    EXPECT_EQ(r.header.startYear, 2009.0f);
    EXPECT_EQ(r.header.endMonth, 2);
    EXPECT_EQ(r.header.months, 4);
    ASSERT_EQ(r.months.size(), 4u);
    // Where each part lies: calendar month, part, first and last day, day of
    // the year of the first day (by hand: 1 Nov is day 305 of 2009).
    struct Where {
        int month, part, firstOfMonth, dayOfYear;
    };
    const std::vector<std::vector<Where>> where = {
        {{11, 3, 15, 319}, {11, 4, 22, 326}},
        {{12, 1, 1, 335}, {12, 2, 8, 342}, {12, 3, 15, 349}, {12, 4, 22, 356}},
        {{1, 1, 1, 1}, {1, 2, 8, 8}, {1, 3, 15, 15}, {1, 4, 22, 22}},
        {{2, 1, 1, 32}, {2, 2, 8, 39}},
    };
    for (std::size_t j = 0; j < 4; ++j) {
        SCOPED_TRACE("month " + std::to_string(j + 1));
        EXPECT_EQ(r.months[j].insulation, d.months[j].insulation);
        ASSERT_EQ(r.months[j].parts.size(), where[j].size());
        for (std::size_t k = 0; k < where[j].size(); ++k) {
            const zc::Dat9Part& p = r.months[j].parts[k];
            const zc::Dat9Part& w = d.months[j].parts[k];
            EXPECT_EQ(p.monthIndex, int(j + 1));
            EXPECT_EQ(p.month, where[j][k].month);
            EXPECT_EQ(p.part, where[j][k].part);
            EXPECT_EQ(zc::dateOfDayNumber(p.firstDay).day, where[j][k].firstOfMonth);
            EXPECT_EQ(p.dayOfYear, where[j][k].dayOfYear);
            EXPECT_EQ(p.sunlit, w.sunlit);
            EXPECT_EQ(p.sunlitAll, w.sunlitAll);
            EXPECT_EQ(p.sun, w.sun);
            EXPECT_EQ(p.cosInc, w.cosInc);
            EXPECT_EQ(p.rotation, w.rotation);
            EXPECT_EQ(p.normals, w.normals);
        }
    }
    // The last part of a month runs to the month's end: December part 4 is
    // 22 to 31; February 2010 part 2 ends on the 14th.
    EXPECT_EQ(zc::dateOfDayNumber(r.months[1].parts[3].lastDay).day, 31);
    EXPECT_EQ(zc::dateOfDayNumber(r.months[3].parts[1].lastDay).day, 14);
}

TEST(Dat9, ACaseOfScreensOnlyAndNoSurfacesAtAllReadBack) {
    // No non-screen surface: the NS record follows the insulation states
    // directly. No surface at all: nothing but the NS record, sun and rotation.
    for (const auto& [nb, ns] : {std::pair{0, 2}, std::pair{0, 0}}) {
        const zc::Dat9 d = winterFile(nb, ns);
        const fs::path file = tempFile("9.DAT");
        zc::writeDat9(file, d);
        const zc::Dat9 r = zc::readDat9(file);
        ASSERT_EQ(r.months.size(), 4u);
        EXPECT_TRUE(r.months[1].parts[2].sunlit.empty());
        EXPECT_EQ(r.months[1].parts[2].sunlitAll.size(), std::size_t(ns));
        EXPECT_EQ(r.months[1].parts[2].sun, d.months[1].parts[2].sun);
    }
}

TEST(Dat9, DumpNamesThePeriodThePartsAndTheValues) {
    const fs::path file = tempFile("9.DAT");
    zc::writeDat9(file, winterFile(1, 2));
    const auto lines = zc::dumpDat9(zc::readDat9(file));
    auto has = [&](const std::string& text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_EQ(lines.front(), " Period 2009-11-20 to 2010-02-10, 4 months");
    EXPECT_TRUE(
        has(" Month  1 part 3: days 15 to 21 of month 11, day of year 319, rotation    1.50 deg"));
    EXPECT_TRUE(has(" Month  2 of the period: movable insulation, 24 state(s)"));
    EXPECT_TRUE(has("   Non-screen surfaces   1 of   2"));
    // Part 1, hour 1 of the first non-screen surface: 1000 + 500.
    EXPECT_TRUE(has("      1500.00  1501.00"));
}

// Writes the winter file, then lets EDIT change its bytes.
fs::path editedFile(const std::function<void(std::string&)>& edit) {
    const fs::path file = tempFile("9.DAT");
    zc::writeDat9(file, winterFile(2, 3));
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    edit(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file;
}

void putInt(std::string& bytes, std::size_t at, std::int32_t v) {
    for (int b = 0; b < 4; ++b) bytes[at + b] = char((std::uint32_t(v) >> (8 * b)) & 0xff);
}

// Offsets: the header record is 4 + 28 + 4 bytes; month 1's count record
// follows with its payload at 36 + 4.
constexpr std::size_t kMonthsItem = 4 + 24;
constexpr std::size_t kFirstCount = 36 + 4;

TEST(Dat9, InconsistentFilesAreRefusedNamingTheRecord) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> edit;
        const char* message;
    };
    const Case cases[] = {
        {"a header month count the period does not have",
         [](std::string& b) { putInt(b, kMonthsItem, 5); },
         "9.DAT record 1: the header counts 5 months, the period has 4"},
        {"an insulation state count other than 1 or 24",
         [](std::string& b) { putInt(b, kFirstCount, 3); },
         "9.DAT record 2: month 1 has 3 insulation states, not 1 or 24"},
        {"a start month outside the calendar", [](std::string& b) { putInt(b, 4 + 4, 13); },
         "9.DAT record 1: the period 2009-13-20 to 2010-02-10 is outside the calendar"},
        {"a file cut in its last part", [](std::string& b) { b.resize(b.size() - 10); }, "9.DAT"},
        {"a record after the last part",
         [](std::string& b) { b += std::string("\4\0\0\0\1\0\0\0\4\0\0\0", 12); },
         "records follow the last month part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = editedFile(c.edit);
        try {
            zc::readDat9(file);
            ADD_FAILURE() << "read without error";
        } catch (const zc::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Dat9, NonScreenCountsThatDisagreeOrExceedTheSurfacesAreRefused) {
    // The second part holds one non-screen surface fewer than the first.
    zc::Dat9 d = winterFile(2, 3);
    d.months[0].parts[1].sunlit.pop_back();
    d.months[0].parts[1].cosInc.pop_back();
    d.months[0].parts[1].normals.pop_back();
    fs::path file = tempFile("9.DAT");
    zc::writeDat9(file, d);
    EXPECT_THROW(zc::readDat9(file), zc::FormatError);

    // More non-screen surfaces than surfaces, or lists of different lengths,
    // are not written at all.
    zc::Dat9Part p = makePart(1, 3, 2);
    file = tempFile("9.DAT");
    zc::UnfWriter w(file, platform::Durability::remadeByRerun);
    EXPECT_THROW(zc::writeDat9Part(w, p), std::invalid_argument);
    p = makePart(1, 2, 2);
    p.normals.pop_back();
    EXPECT_THROW(zc::writeDat9Part(w, p), std::invalid_argument);
    EXPECT_THROW(zc::writeDat9States(w, std::vector<float>(2, 0.0f)), std::invalid_argument);
}

}  // namespace
