// The records the thermal program writes for the comfort data, each written
// by its writer and read back by the comfort program's reader: the ZQV1 and
// ZQV2 sections of the comfort base file and the table Surf_tmp.TXT.
#include <gtest/gtest.h>

#include <stdexcept>

#include "calc/common/comfort/surf_tmp.h"
#include "calc/common/comfort/zqv_section.h"
#include "calc/common/core/list_output.h"

namespace {

using Lines = std::vector<std::string>;

TEST(Zqv1Section, SurfaceRecordsReadBackInTheirFixedColumns) {
    EXPECT_EQ(zc::zqv1SectionHead(3), (Lines{"C***ZQV1-S", " 3"}));
    EXPECT_EQ(zc::zqv1SectionHead(-2), (Lines{"C***ZQV1-S", " -2"}));
    const zc::Zqv1Surface cases[] = {
        {1, 1, 2, 1, 1, 0, 0.90, 0.40},      // an outer wall
        {2, 2, 4, 6, 1, 0, 0.84, 0.30},      // its window
        {8, 12, 24, 1, 1, -1, 0.90, 0.50},   // a floor on the ground
        {27, 199, 398, 10, 9, 8, 0.0, 1.0},  // the last surface of a large case, an opening
    };
    for (const auto& s : cases) {
        const std::string rec = zc::zqv1SurfaceRecord(s);
        ASSERT_EQ(rec.size(), 6u * 5u + 2u * 8u) << rec;
        zc::RecordReader in({rec});
        const zc::Zqv1Surface r = zc::readZqv1SurfaceRecord(in.list());
        EXPECT_EQ(r.local, s.local) << rec;
        EXPECT_EQ(r.element, s.element) << rec;
        EXPECT_EQ(r.surface, s.surface) << rec;
        EXPECT_EQ(r.type, s.type) << rec;
        EXPECT_EQ(r.zone, s.zone) << rec;
        EXPECT_EQ(r.other, s.other) << rec;
        EXPECT_DOUBLE_EQ(r.emissivity, s.emissivity) << rec;
        EXPECT_DOUBLE_EQ(r.absorptance, s.absorptance) << rec;
    }
    EXPECT_EQ(zc::zqv1SurfaceRecord(cases[1]), "    2    2    4    6    1    0    0.84    0.30");
}

TEST(Zqv2Section, HourRecordsReadBackWithTheirCount) {
    std::vector<double> full;
    for (int i = 0; i < zc::kZqv2MaxValues; ++i) full.push_back(10.0 * i + 0.125);
    const zc::Zqv2Hour cases[] = {
        {1, 1, 0.0, {0, 0, 0, 0, 0}},              // night
        {12, 1, 593.358, {8.86, 12.268, 88.409}},  // noon
        {24, -2, 0.0, {}},                         // no comfort zone: count 0
        {13, 9, 1000.5, full},                     // a zone of 27 surfaces
    };
    for (const auto& h : cases) {
        const std::string rec = zc::zqv2HourRecord(h);
        EXPECT_EQ(rec.size(), 19u + 8u * h.power.size()) << rec;
        const zc::Zqv2Hour r = zc::readZqv2HourRecord(rec, 7);
        EXPECT_EQ(r.hour, h.hour) << rec;
        EXPECT_EQ(r.zone, h.zone) << rec;
        EXPECT_NEAR(r.directNormal, h.directNormal, 5e-4) << rec;
        ASSERT_EQ(r.power.size(), h.power.size()) << rec;
        for (std::size_t i = 0; i < h.power.size(); ++i)
            EXPECT_NEAR(r.power[i], h.power[i], 5e-4) << rec << " " << i;
    }
    EXPECT_EQ(zc::zqv2HourRecord({12, 1, 593.358, {8.86, 12.268}}),
              " 12  1   593.358  2   8.860  12.268");
    EXPECT_EQ(zc::zqv2HourRecord({24, -2, 0.0, {}}), " 24 -2     0.000  0");

    // One record holds no more than a zone's surfaces.
    full.push_back(1.0);
    EXPECT_THROW(zc::zqv2HourRecord({1, 1, 0.0, full}), std::invalid_argument);
    // A count beyond a record's values, or below 0, names the record.
    for (const char* count : {" 28", " -1"}) {
        std::string rec = zc::zqv2HourRecord({1, 1, 0.0, {1.0}});
        rec.replace(16, 3, count);
        try {
            zc::readZqv2HourRecord(rec, 7);
            ADD_FAILURE() << count;
        } catch (const zc::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("record 7"), std::string::npos) << e.what();
        }
    }
}

// The head of Surf_tmp.TXT as the thermal program writes it.
zc::SurfTmpHead headOf(std::vector<zc::SurfTmpZone> zones, bool ids) {
    zc::SurfTmpHead h;
    h.zones = std::move(zones);
    if (ids)
        h.idLine =
            zc::surfTmpIdLine({"South", "South-hole", "1", "Temp", "Op_Temp", "Outd_Temp"}, '\t');
    return h;
}

TEST(SurfTmpTable, HeadReadsBackWithAndWithoutTheIdLine) {
    struct Case {
        const char* what;
        zc::SurfTmpHead head;
        std::size_t records;  // after the 21 comment lines
    } cases[] = {
        {"one zone with its ids", headOf({{1, 10}}, true), 3},
        {"one zone without DAT1.DAT: no id line", headOf({{3, 6}}, false), 2},
        {"two zones: no id line", headOf({{1, 10}, {2, 6}}, false), 3},
        {"no zone selected", headOf({}, false), 0},
    };
    for (const auto& c : cases) {
        Lines lines = zc::surfTmpHead(c.head, '\t');
        ASSERT_EQ(lines.size(), 21u + c.records) << c.what;
        EXPECT_EQ(lines[0], "C Hourly temperatures for ") << c.what;
        EXPECT_EQ(lines[20], "C  Column 7- : Temperatures ") << c.what;
        // Rows follow the head of selected zones.
        const bool rows = !c.head.zones.empty();
        if (rows)
            lines.push_back(zc::surfTmpRow({2009, 1, 1, 1, 1, 1, {16.2}, 17.0, 16.7, -4.1}, '\t'));
        zc::RecordReader in(lines);
        const zc::SurfTmpHead r = zc::readSurfTmpHead(in);
        EXPECT_EQ(r.idLine, c.head.idLine) << c.what;
        ASSERT_EQ(r.zones.size(), c.head.zones.size()) << c.what;
        for (std::size_t i = 0; i < r.zones.size(); ++i) {
            EXPECT_EQ(r.zones[i].zone, c.head.zones[i].zone) << c.what;
            EXPECT_EQ(r.zones[i].surfaces, c.head.zones[i].surfaces) << c.what;
        }
        if (rows) {
            EXPECT_EQ(in.nextRecord(), lines.back()) << c.what;
        }
    }
    // The id line: six blank fields over year, month, day, hour, zone and
    // index, then the names in 12 characters.
    std::string blanks;
    for (int i = 0; i < 6; ++i) blanks += std::string(12, ' ') + "\t";
    const std::string ids = *headOf({{1, 1}}, true).idLine;
    EXPECT_EQ(ids.substr(0, 6 * 13), blanks);
    EXPECT_EQ(ids.substr(6 * 13, 26), "South       \tSouth-hole  \t");
    // A zone line with its two numbers, as the writer forms it.
    EXPECT_EQ(zc::surfTmpHead(headOf({{2, 11}}, false), '\t')[22], "002\t011");
}

TEST(SurfTmpTable, RowsReadBackAndEndWithTheirRecord) {
    const zc::SurfTmpRow row{2009, 7, 31, 24, 2, 1, {16.2, 14.3, -0.5, 25.0}, 17.0, 16.7, -4.1};
    const std::string rec = zc::surfTmpRow(row, '\t');
    EXPECT_EQ(rec.size(), 206u);
    EXPECT_EQ(rec.substr(0, 44), " 2009\t    7\t   31\t24\t02\t1\t 16.2\t 14.3\t -0.5\t");
    const zc::SurfTmpRow head = zc::readSurfTmpRowHead(rec, 30);
    EXPECT_EQ(head.year, 2009);
    EXPECT_EQ(head.month, 7);
    EXPECT_EQ(head.day, 31);
    EXPECT_EQ(head.hour, 24);
    EXPECT_EQ(head.zone, 2);
    EXPECT_EQ(head.index, 1);
    const zc::SurfTmpRow r = zc::readSurfTmpRow(rec, 4, 30);
    ASSERT_EQ(r.surfaces.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(r.surfaces[i], row.surfaces[i]);
    EXPECT_DOUBLE_EQ(r.air, 17.0);
    EXPECT_DOUBLE_EQ(r.operative, 16.7);

    // A row read for more surfaces than it holds does not go on into the
    // next row: it is an error that names the record.
    try {
        zc::readSurfTmpRow(rec, 6, 30);
        ADD_FAILURE();
    } catch (const zc::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("record 30"), std::string::npos) << e.what();
    }
    // 27 surfaces fill the row; one more is refused by the writer.
    zc::SurfTmpRow full = row;
    full.surfaces.assign(27, 20.0);
    EXPECT_EQ(zc::surfTmpRow(full, '\t').size(), 206u);
    full.surfaces.push_back(20.0);
    EXPECT_THROW(zc::surfTmpRow(full, '\t'), std::invalid_argument);
}

// The one-pass reader of a row against the two free-format reads it
// stands for: rows as the thermal program writes them, and rows in other
// forms (a sign, an exponent, commas) that the free-format reads take.
TEST(SurfTmpTable, TheOnePassReaderReadsEveryRowAsTheFreeFormatReads) {
    const zc::SurfTmpRow row{2009, 7, 31, 24, 2, 1, {16.2, 14.3, -0.5, 25.0}, 17.0, 16.7, -4.1};
    const std::vector<std::string> rows = {
        zc::surfTmpRow(row, '\t'),
        " 2009 7 31 24 2 1 16.2 14.3 -0.5 25.0 17.0 16.7",
        " 2009\t7\t31\t24\t2\t1\t+16.2\t1.43e1\t-0.5\t25\t17.0\t16.7",
        "2009,7,31,24,2,1,16.2,14.3,-0.5,25.0,17.0,16.7",
        "2009 7 31 24 2 1 16.2 14.3 -0.5 25.0 17.0 16.7 99.0 98.0",
    };
    zc::SurfTmpRowReader reader;
    for (const std::string& rec : rows) {
        SCOPED_TRACE(rec);
        const zc::SurfTmpRow wantHead = zc::readSurfTmpRowHead(rec, 30);
        const zc::SurfTmpRow want = zc::readSurfTmpRow(rec, 4, 30);
        const zc::SurfTmpRow& head = reader.start(rec, 30);
        EXPECT_EQ(head.year, wantHead.year);
        EXPECT_EQ(head.month, wantHead.month);
        EXPECT_EQ(head.day, wantHead.day);
        EXPECT_EQ(head.hour, wantHead.hour);
        EXPECT_EQ(head.zone, wantHead.zone);
        EXPECT_EQ(head.index, wantHead.index);
        const zc::SurfTmpRow& got = reader.values(4);
        EXPECT_EQ(got.surfaces, want.surfaces);
        EXPECT_EQ(got.air, want.air);
        EXPECT_EQ(got.operative, want.operative);
    }
    // A row that holds too few values is refused as the free-format read
    // refuses it, naming the record.
    const std::string shortRow = "2009 7 31 24 2 1 16.2 14.3";
    reader.start(shortRow, 31);
    try {
        reader.values(4);
        ADD_FAILURE();
    } catch (const zc::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("record 31"), std::string::npos) << e.what();
    }
}

}  // namespace
