// The thermal simulation at the end of the chain on the prepared example
// case, cut to January: the solar gains of its zones hour by hour, without
// sun, and with a partition that has no long-wave emittance.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "examples/tests/example_copy.h"
#include "platform/files.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

class ExampleThermal : public testing::Test {
  protected:
    void SetUp() override {
        example_test::prepareCase(project_, caseDir_);
        // January only, with the example's synthetic climate, and every
        // zone-load variable of both zones.
        example_test::endInJanuary(caseDir_);
        example_test::useBuiltClimate(caseDir_, copy_.path / "QuorlinW(QL).cli");
        edit("DAT4.DAT", [&](std::vector<std::string>& l) {
            ASSERT_EQ(l[7], "     1    -2");
            l[8] = l[9] = "123456";
        });
    }

    void edit(const char* name, const std::function<void(std::vector<std::string>&)>& change) {
        auto lines = platform::readLines(caseDir_ / name);
        change(lines);
        platform::writeLinesAtomic(caseDir_ / name, lines, platform::Durability::remadeByRerun);
    }

    void runChain() {
        example_test::runPrograms(caseDir_,
                                  {ZNOD_EXE, ZKF_EXE, ZPIX_EXE, ZCON_EXE, ZRAD_EXE, ZQV_EXE});
    }

    // The rows of the zone-load table as numbers (columns after the five
    // date columns: outdoor temperature, global irradiance, then per zone
    // temperature, heating, cooling, sun on the windows, sun in, sun absorbed).
    std::vector<std::vector<double>> rows() {
        std::vector<std::vector<double>> out;
        const auto lines = platform::readLines(caseDir_ / "Vol_load.txt");
        for (std::size_t i = 10; i < lines.size(); ++i) {
            std::stringstream s(lines[i]);
            std::string field;
            std::vector<double> row;
            while (std::getline(s, field, '\t')) row.push_back(std::stod(field));
            out.push_back(row);
        }
        return out;
    }

    // No result table or listing holds a number that is not finite.
    void expectFinite() {
        for (const char* name : {"Vol_load.txt", "Surf_tmp.TXT", "OuterSurf_tmp.TXT",
                                 "Air_flows.TXT", "Zqv.lis", "Kmfrtbas.DAT"}) {
            const std::string text = platform::asciiLowered(platform::readBytes(caseDir_ / name));
            EXPECT_EQ(text.find("nan"), std::string::npos) << name;
        }
    }

    example_test::TempCopy copy_;
    const fs::path& project_ = copy_.project;
    const fs::path caseDir_ = project_ / "case1";
};

constexpr int kIgl = 6;
int column(int zone, int variable) {
    return 7 + (zone - 1) * 6 + (variable - 1);
}

TEST_F(ExampleThermal, SolarGainsFollowTheSunAndWhatEntersIsAbsorbedAtMost) {
    runChain();
    const auto table = rows();
    ASSERT_EQ(table.size(), 31u * 24u);
    int sunny = 0;
    for (const auto& r : table) {
        ASSERT_EQ(r.size(), 19u);
        for (int z = 1; z <= 2; ++z) {
            const double out = r[column(z, 4)], in = r[column(z, 5)], absorbed = r[column(z, 6)];
            if (r[kIgl] == 0) {
                EXPECT_EQ(out, 0.0) << "hour " << r[3] << " of day " << r[2];
                EXPECT_EQ(in, 0.0);
                EXPECT_EQ(absorbed, 0.0);
            }
            EXPECT_GE(in, 0.0);
            EXPECT_LE(absorbed, in + 1.0) << "zone " << z << " hour " << r[3] << " of day " << r[2];
            sunny += in > 0;
        }
    }
    EXPECT_GT(sunny, 100);
    expectFinite();
}

TEST_F(ExampleThermal, WithoutSolarRadiationEverySolarTermIsZero) {
    edit("DAT4.DAT", [](std::vector<std::string>& l) { l[0][2] = '1'; });
    runChain();
    for (const auto& r : rows()) {
        EXPECT_EQ(r[kIgl], 0.0);
        for (int z = 1; z <= 2; ++z)
            for (int v = 4; v <= 6; ++v) EXPECT_EQ(r[column(z, v)], 0.0);
    }
    const auto komfort = platform::readLines(caseDir_ / "Kmfrtbas.DAT");
    auto at = std::find(komfort.begin(), komfort.end(), "C***ZQV2-S");
    ASSERT_NE(at, komfort.end());
    int records = 0;
    for (++at; at != komfort.end() && *at != "C***ZQV2-E"; ++at, ++records) {
        std::stringstream s(*at);
        double v = 0, hour = 0, zone = 0, count = 0;
        s >> hour >> zone >> v >> count;
        EXPECT_EQ(v, 0.0);
        while (s >> v) EXPECT_EQ(v, 0.0);
    }
    EXPECT_EQ(records, 31 * 24);
}

TEST_F(ExampleThermal, AirFlowsShowTheFansAndBalance) {
    // The example's fans blow 30 l/s from the outdoors into volume 1, from 1
    // into 2 and from 2 to the outdoors; leaks add a little.
    runChain();
    const auto lines = platform::readLines(caseDir_ / "Air_flows.TXT");
    ASSERT_EQ(lines.size(), 15u + 31u * 24u);
    for (std::size_t i = 15; i < lines.size(); ++i) {
        std::stringstream s(lines[i]);
        std::string field;
        std::vector<double> v;
        while (std::getline(s, field, '\t')) {
            if (field.find('*') != std::string::npos)
                field = "0";  // the supply temperature without supply
            if (field != " ") v.push_back(std::stod(field));
        }
        ASSERT_EQ(v.size(), 15u + 2u * 10u) << lines[i];
        const double in = v[7], inForced = v[8], inLeak = v[10], out = v[11], outForced = v[12];
        EXPECT_EQ(inForced, 30.0) << lines[i];
        EXPECT_EQ(outForced, 30.0) << lines[i];
        EXPECT_NEAR(in, out, 0.021) << lines[i];  // the building's air balances
        // 216 m3 of the two rooms.
        EXPECT_NEAR(v[6], (30.0 + inLeak) * 3.6 / 216.0, 0.006) << lines[i];
        EXPECT_GT(v[6], 0.5);
        // Volume 1 takes the fan's outdoor air, volume 2 blows it out.
        EXPECT_EQ(v[17], 30.0);
        EXPECT_EQ(v[21], 0.0);
        EXPECT_EQ(v[27], 0.0);
        EXPECT_EQ(v[31], 30.0);
    }
}

TEST_F(ExampleThermal, APartitionWithoutEmittanceGivesFiniteResults) {
    edit("DAT1.DAT", [](std::vector<std::string>& l) {
        auto at = std::find_if(l.begin(), l.end(),
                               [](const std::string& s) { return s.rfind("Partition", 0) == 0; });
        ASSERT_NE(at, l.end());
        *(at + 2) = " 0 0";  // the partition's emittances
        *(at + 4) = " 0 0";  // those of its door
    });
    runChain();
    ASSERT_EQ(rows().size(), 31u * 24u);
    expectFinite();
}

}  // namespace
