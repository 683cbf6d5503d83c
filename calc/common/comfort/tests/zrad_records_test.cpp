// The records of the ZRAD section that the comfort program reads back: the
// plain reads of the records as the solar program writes them against the
// general reads (the free-format read of an hour record, the fixed-column
// read of a face record), on the records of the writer and on those that
// only the general reads take or refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/common/comfort/zrad_section.h"
#include "calc/common/core/fortran_io.h"

namespace {

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// An hour record: the plain read takes the writer's records and hands back
// what the free-format read of the record alone gives; it leaves a record
// in any other form to that read (an exponent, a "+", commas, a value that
// the record lacks and a read would look for on the next line).
TEST(ZradSection, PlainHourReadIsTheFreeFormatRead) {
    zc::RecordWriter writer;
    struct Case {
        std::string record;
        bool plain;
    };
    const Case cases[] = {
        {std::string(zc::zradHourRecord(writer, 9, 0.004, 0.741, 0.671)), true},
        {std::string(zc::zradHourRecord(writer, 24, 0.0, -0.0004, -12.5)), true},
        {"  13\t0\t0.155\t0.981\t-0.120", true},
        {"  13 0  1.55e-1 0.981 -0.120", false},
        {"  13 0 +0.155 0.981 -0.120", false},
        {"  13,0,0.155,0.981,-0.120", false},
        {"  13 0 0.155 0.981", false},
        {"  13.0 0 0.155 0.981 -0.120", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.record + "'");
        zc::ZradHour plain;
        const bool took = zc::readPlainZradHourRecord(c.record, plain);
        EXPECT_EQ(took, c.plain);
        if (!took) continue;
        zc::RecordReader in({c.record, "1 0 0.5 0.5 0.5"});
        const zc::ZradHour want = zc::readZradHourRecord(in.list());
        EXPECT_EQ(plain.hour, want.hour);
        EXPECT_TRUE(sameBits(plain.cosZenith, want.cosZenith));
        EXPECT_TRUE(sameBits(plain.south, want.south));
        EXPECT_TRUE(sameBits(plain.east, want.east));
    }
}

// A face record reads as its fixed columns read, whichever way it is taken:
// the writer's records, and the implied decimals, inner blanks, exponents,
// blank and missing fields that only the fixed-column read takes; a field
// that is no number is refused as that read refuses it.
TEST(ZradSection, FaceRecordReadsAsItsFixedColumns) {
    zc::RecordWriter writer;
    const std::string records[] = {
        std::string(zc::zradFaceRecord(writer, 9, 6, 4, 0.741, 0.736, 0.528)),
        std::string(zc::zradFaceRecord(writer, 13, 1, 27, -0.0004, 0.198, 1.0)),
        "   9 1   6   4       741     0.736     0.528",
        "   9 1   6   4     0. 74     0.736     0.528",
        "   9 1   6   4   7.41E-1     0.736     0.528",
        "   9 1   6   4     0.741               0.528",
        "   9 1   6   4     0.741     0.736",
        "   9 1 6     4     0.741     0.736     0.528",
        "   9 1   6   4    +0.741     0.736     0.528",
        "   9 1   6   4    -0.741     0.736     0.528    trailing text",
    };
    for (const std::string& rec : records) {
        SCOPED_TRACE("'" + rec + "'");
        const zc::ZradFace got = zc::readZradFaceRecord(rec, 7);
        zc::FixedRecord r(rec, "(I4,I2,2I4,3F10.3)", 7);
        EXPECT_EQ(got.hour, r.integer());
        r.integer();
        EXPECT_EQ(got.kind, r.integer());
        EXPECT_EQ(got.surface, r.integer());
        EXPECT_TRUE(sameBits(got.cosInc, r.real())) << got.cosInc;
        EXPECT_TRUE(sameBits(got.angle, r.real())) << got.angle;
        EXPECT_TRUE(sameBits(got.trans, r.real())) << got.trans;
    }
    EXPECT_THROW(zc::readZradFaceRecord("   9 x   6   4     0.741     0.736     0.528", 7),
                 zc::FormatError);
    EXPECT_THROW(zc::readZradFaceRecord("   9 1   6   4     0.7x1     0.736     0.528", 7),
                 zc::FormatError);
}

}  // namespace
