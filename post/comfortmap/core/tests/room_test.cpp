// The comfort room and its hourly data as the mapping programs read them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/testing/normal_user.h"
#include "post/comfortmap/core/tests/room_fixture.h"

namespace {

using cmtest::box;
using cmtest::rect;
using comfortmap::Program;

class RoomFile : public TempDirTest {
  protected:
    // Reads FILE as PROGRAM and returns the data errors reported.
    std::vector<std::string> read(const zc::ComfortFileHead& h, int ndays,
                                  Program program = Program::Ambiq) {
        cmtest::writeRoomFile(dir_ / "Comfort.GGG", h, ndays);
        return readFile(dir_ / "Comfort.GGG", program);
    }
    std::vector<std::string> readFile(const std::filesystem::path& file,
                                      Program program = Program::Ambiq) {
        std::vector<std::string> errors;
        room_ = comfortmap::readRoomFile(file, program,
                                         [&](const std::string& e) { errors.push_back(e); });
        return errors;
    }
    comfortmap::ComfortRoom room_;
};

using Errors = std::vector<std::string>;

TEST_F(RoomFile, BoxGeometryDirectionsAndWindow) {
    auto s = box(4, 5, 3);
    cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
    EXPECT_EQ(read(cmtest::head(s, 30.0), 2), Errors{});
    ASSERT_EQ(room_.nsurf(), 7);
    EXPECT_NEAR(room_.angle, 30.0 * std::acos(-1.0) / 180.0, 1e-15);
    EXPECT_DOUBLE_EQ(room_.lx, 4);
    EXPECT_DOUBLE_EQ(room_.ly, 5);
    EXPECT_DOUBLE_EQ(room_.lz, 3);
    EXPECT_FALSE(room_.rotated);
    // Walls x = 0, x = 4, the window, y = 0, y = 5, floor, ceiling.
    const int dirs[] = {4, 1, 1, 5, 2, 6, 3};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(room_.surfaces[static_cast<std::size_t>(k)].dir, dirs[k]) << k;
    const auto& floor = room_.surfaces[5];
    EXPECT_EQ(floor.normal, (zc::geom::Vec3{0, 0, -1}));
    EXPECT_EQ(room_.surfaces[6].normal, (zc::geom::Vec3{0, 0, 1}));
    // The window's parent is the wall; the wall's area is net of it.
    const auto& wall = room_.surfaces[1];
    const auto& window = room_.surfaces[2];
    EXPECT_EQ(window.parent, 1);
    EXPECT_EQ(wall.parent, -1);
    EXPECT_NEAR(window.area, 2.0 * 1.2, 1e-12);
    EXPECT_NEAR(wall.area, 5.0 * 3.0 - 2.4, 1e-12);
    EXPECT_NEAR(floor.area, 20.0, 1e-12);
    EXPECT_EQ(window.low, (std::array<double, 3>{4, 1.5, 1.0}));
    EXPECT_EQ(room_.ndays, 2);
}

TEST_F(RoomFile, CoordinatesAreTakenRelativeToTheRoomsLowestCorner) {
    auto s = box(4, 5, 3);
    for (auto& surf : s)
        for (auto& c : surf.corners) c = {c[0] - 10.0, c[1] + 2.0, c[2] - 1.0};
    EXPECT_EQ(read(cmtest::head(s), 1), Errors{});
    EXPECT_EQ(room_.roomLow, (std::array<double, 3>{-10, 2, -1}));
    EXPECT_EQ(room_.surfaces[1].low, (std::array<double, 3>{4, 0, 0}));
    EXPECT_EQ(room_.surfaces[1].high, (std::array<double, 3>{4, 5, 3}));
}

TEST_F(RoomFile, RotatedWhenLongerOnAxisOne) {
    struct Case {
        double lx, ly;
        bool rotated;
        std::array<int, 10> kinds;
    } cases[] = {
        {6, 5, true, {0, 2, 3, 6, 1, 4, 5, 7, 8, 9}},
        {5, 5, false, {0, 4, 2, 6, 3, 1, 5, 7, 8, 9}},
        {4, 5, false, {0, 4, 2, 6, 3, 1, 5, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(cmtest::head(box(c.lx, c.ly, 3)), 1), Errors{});
        EXPECT_EQ(room_.rotated, c.rotated) << c.lx;
        EXPECT_EQ(room_.kindOfValue, c.kinds) << c.lx;
    }
}

TEST_F(RoomFile, SurfaceLimitAndDayCount) {
    auto many = [](int n) {
        auto s = box(4, 5, 3);
        for (int k = static_cast<int>(s.size()); k < n; ++k)
            s.push_back(rect(1, 1, {0.1 * k, 0, 0}, {0.1 * k + 0.05, 1, 0}));  // tiles on the floor
        return cmtest::head(s);
    };
    EXPECT_EQ(read(many(36), 1), Errors{});
    EXPECT_EQ(room_.nsurf(), 36);
    EXPECT_EQ(read(many(37), 1), Errors{"Too many surfaces, sdim must be increased"});
    EXPECT_EQ(room_.nsurf(), 0);

    struct Days {
        int ndays;
        Errors errors;
        int kept;
    } days[] = {
        {366, {}, 366},
        {400, {" More than 366 days not allowed"}, 366},
        {1, {}, 1},
        // Records 1 and 2, six surfaces of three records each: the days in record 21.
        {0,
         {"Error reading " + (dir_ / "Comfort.GGG").string() +
          ": record 21: the number of days is 0; a period has at least 1"},
         0},
    };
    for (const auto& d : days) {
        EXPECT_EQ(read(cmtest::head(box(4, 5, 3)), d.ndays), d.errors) << d.ndays;
        EXPECT_EQ(room_.ndays, d.kept) << d.ndays;
    }
}

TEST_F(RoomFile, OpeningRules) {
    // A window of six corners holds no opening: the message, and the next
    // surface stays on its own.
    auto s = box(4, 5, 3);
    cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
    s[1].kind = 6;
    EXPECT_EQ(read(cmtest::head(s), 1), Errors{"Window around a hole is illegal"});
    EXPECT_EQ(room_.surfaces[2].parent, -1);
    EXPECT_NEAR(room_.surfaces[1].area, 15.0, 1e-12);

    // Only the surface right after the outline is its opening; a door of
    // another kind is an opening as well.
    s = box(4, 5, 3);
    cmtest::addWindow(s, 1, {4, 1.5, 1.0}, {4, 3.5, 2.2});
    s[2].kind = 1;
    s.insert(s.begin() + 3, rect(0, 6, {4, 4.0, 1.0}, {4, 4.5, 2.0}));
    EXPECT_EQ(read(cmtest::head(s), 1), Errors{});
    EXPECT_EQ(room_.surfaces[2].parent, 1);
    EXPECT_EQ(room_.surfaces[3].parent, -1);
    EXPECT_NEAR(room_.surfaces[1].area, 15.0 - 2.4, 1e-12);

    // Five corners are no opening.
    s = box(4, 5, 3);
    s[1].corners.push_back(s[1].corners[0]);
    s[1].ncorner = 5;
    s.insert(s.begin() + 2, rect(0, 6, {4, 1.5, 1.0}, {4, 3.5, 2.2}));
    EXPECT_EQ(read(cmtest::head(s), 1), Errors{});
    EXPECT_EQ(room_.surfaces[2].parent, -1);
    EXPECT_NEAR(room_.surfaces[1].area, 15.0, 1e-12);
}

TEST_F(RoomFile, BadSurfacesAreReported) {
    auto s = box(4, 5, 3);
    s[0].absorptivity = 0.0;
    s[2].emissivity = -0.1;
    EXPECT_EQ(read(cmtest::head(s), 1),
              (Errors{"Illegal Surface Absorptivity", "Illegal Surface Emmissivity"}));
    EXPECT_EQ(read(cmtest::head(s), 1, Program::Lumetra), Errors{});

    // Flat on no axis, or on two.
    s = box(4, 5, 3);
    s[0].corners[2] = {0.5, 5, 3};
    EXPECT_EQ(read(cmtest::head(s), 1), Errors{"Surface direction problem"});
    EXPECT_EQ(room_.surfaces[0].dir, 0);
    s = box(4, 5, 3);
    s.push_back(rect(1, 1, {1, 1, 0}, {1, 2, 0}));
    EXPECT_EQ(read(cmtest::head(s), 1), Errors{"Surface direction problem"});
}

TEST_F(RoomFile, OpeningAndReadErrors) {
    const auto missing = dir_ / "Nothing.ggg";
    EXPECT_EQ(readFile(missing), Errors{"Can't open " + missing.string()});
    try {
        readFile(missing, Program::Lumetra);
        FAIL() << "Lumetra stops at once";
    } catch (const comfortmap::FatalExit& e) {
        EXPECT_EQ(std::string(e.what()), "Can't open " + missing.string());
    }
}

// Room and hourly files the user may not read (as a normal user sees
// them) cannot be opened: "Can't open " and the file.
TEST_F(RoomFile, FilesTheUserMayNotReadCannotBeOpened) {
    cmtest::writeRoomFile(dir_ / "Comfort.GGG", cmtest::head(box(4, 5, 3)), 1);
    cmtest::writeHourFile(dir_ / "Comfort.DDD", 6, std::vector(24, cmtest::uniformHour(6, 20)));
    for (const char* name : {"Comfort.GGG", "Comfort.DDD"})
        std::filesystem::permissions(dir_ / name, std::filesystem::perms::none);
    platform::testing::giveToNormalUser(dir_);
    const platform::testing::ChildReport child =
        platform::testing::runAsNormalUser([&]() -> std::string {
            std::string said;
            const auto sink = [&](const std::string& e) { said += e + "; "; };
            comfortmap::readRoomFile(dir_ / "Comfort.GGG", Program::Ambiq, sink);
            comfortmap::ComfortRoom room;
            room.surfaces.resize(6);
            room.ndays = 1;
            comfortmap::HourFile hours(dir_ / "Comfort.DDD", room, Program::Ambiq, sink);
            return said;
        });
    ASSERT_TRUE(child.ran) << child.text;
    EXPECT_EQ(child.text, "Can't open " + (dir_ / "Comfort.GGG").string() + "; Can't open " +
                              (dir_ / "Comfort.DDD").string() + "; ");
}

// A damaged or empty room file: "Error reading ", the file, and after a
// colon the record, the item and what is wrong, for both programs.
TEST_F(RoomFile, AFileThatCannotBeReadIsNamedWithItsRecordItemAndCause) {
    const auto file = dir_ / "Comfort.GGG";
    const std::string surface = "0 1 0.5 0.9 4 0 0 0 0 5 0 0 5 3 0 0 3";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string fault;  // after "Error reading FILE: "
    } cases[] = {
        {"an empty file", {}, "the file is empty"},
        {"the title only", {"title"}, "the file ends after record 1"},
        {"a text among the corners",
         {"title", "1 0.0 6", "0 1 0.5 0.9 4 0 0 0 0 5 0 0 5 3 x"},
         "record 3, item 15: \"x\" is not a number"},
        // The corners on lines of nine values, as the comfort program
        // writes them: the item counts within the record it names.
        {"a text at the start of a surface's second line of corners",
         {"title", "1 0.0 6", "         0         1      0.50      0.90         4",
          "   0.00   0.00   0.00   0.00   5.00   0.00   0.00   5.00   3.00",
          "      x   0.00   3.00"},
         "record 5, item 1: \"x\" is not a number"},
        // A comma separates values: rotation 12 and five surfaces, of which
        // the file holds one.
        {"a decimal comma in the rotation",
         {"title", "1 12,5 6", surface},
         "the file ends after record 3"},
        {"a surface count that is a real",
         {"title", "1 0.0 6.5", surface},
         "record 2, item 3: \"6.5\" is not an integer"},
        {"a file cut inside the second surface",
         {"title", "1 0.0 2", surface, "0 1 0.5"},
         "the file ends after record 4"},
        {"no surfaces",
         {"title", "1 0.0 0", " 1"},
         "the number of surfaces (the third value after the title) is 0 or less; a room has 1 "
         "to 36"},
        {"the number of days missing",
         {"title", "1 0.0 1", surface},
         "the file ends after record 3"},
        {"a text for the number of days",
         {"title", "1 0.0 1", surface, " one"},
         "record 4, item 1: \"one\" is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::writeLinesAtomic(file, c.lines, platform::Durability::remadeByRerun);
        for (Program program : {Program::Ambiq, Program::Lumetra})
            EXPECT_EQ(readFile(file, program),
                      Errors{"Error reading " + file.string() + ": " + c.fault});
    }
}

TEST_F(RoomFile, NamesInAnyLetterCaseAndLumetrasTitle) {
    auto h = cmtest::head(box(4, 5, 3));
    h.title = "";
    cmtest::writeRoomFile(dir_ / "Comfort.GGG", h, 1);
    EXPECT_EQ(readFile(dir_ / "comfort.ggg", Program::Lumetra), Errors{});
    EXPECT_EQ(room_.title, zc::textField("comfort.ggg", 80));
    EXPECT_EQ(readFile(dir_ / "Comfort.ggg"), Errors{});
    EXPECT_EQ(room_.title, std::string(80, ' '));
}

class HourData : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        cmtest::writeRoomFile(dir_ / "Comfort.GGG", cmtest::head(box(4, 5, 3)), 3);
        room_ = comfortmap::readRoomFile(dir_ / "Comfort.GGG", Program::Ambiq,
                                         [](const std::string& e) { FAIL() << e; });
    }
    // Days of the period from 27 February on, 24 hours each; record n holds the hour number n in
    // its air temperature.
    std::vector<zc::ComfortHourRecord> days(int n) {
        std::vector<zc::ComfortHourRecord> out;
        const int dates[][2] = {{2, 27}, {2, 28}, {3, 1}, {9, 1}};
        for (int d = 0; d < n; ++d)
            for (int h = 1; h <= 24; ++h) {
                auto r = cmtest::uniformHour(6, 20.0);
                r.month = dates[d][0];
                r.day = dates[d][1];
                r.hour = h;
                r.airTemp = 24.0 * d + h;
                out.push_back(r);
            }
        return out;
    }
    std::vector<std::string> open(Program program) {
        std::vector<std::string> errors;
        file_ = std::make_unique<comfortmap::HourFile>(
            dir_ / "comfort.ddd", room_, program,
            [&](const std::string& e) { errors.push_back(e); });
        return errors;
    }
    comfortmap::ComfortRoom room_;
    std::unique_ptr<comfortmap::HourFile> file_;
};

TEST_F(HourData, DateLabelsAndHourRecords) {
    cmtest::writeHourFile(dir_ / "Comfort.DDD", 6, days(3));
    EXPECT_EQ(open(Program::Ambiq), Errors{});
    EXPECT_EQ(file_->dateLabels(), (std::vector<std::string>{"Febr 27", "Febr 28", "Mar 1"}));
    EXPECT_EQ(open(Program::Lumetra), Errors{});
    EXPECT_EQ(file_->dateLabels(), (std::vector<std::string>{"Feb 27", "Feb 28", "Mar 1"}));
    EXPECT_EQ(comfortmap::dateLabel(9, 30, Program::Ambiq), "Sept 30");
    EXPECT_EQ(comfortmap::dateLabel(6, 1, Program::Ambiq), "June 1");
    EXPECT_EQ(comfortmap::dateLabel(7, 4, Program::Lumetra), "Jul 4");
    // Record 24 (day - 1) + hour.
    EXPECT_EQ(file_->readHour(2, 5).airTemp, 24.0 + 5);
    EXPECT_EQ(file_->readHour(3, 24).airTemp, 72.0);
    EXPECT_THROW(file_->readHour(4, 1), std::runtime_error);
    EXPECT_THROW(file_->readHour(1, 25), std::runtime_error);
}

TEST_F(HourData, FileOfTheWrongSizeOrWithBadValues) {
    // The file is named as it is spelt on the disk.
    const std::string name = (dir_ / "Comfort.DDD").string();
    // Six surfaces: records of 46 + 6 x 24 = 190 bytes; three days of 24
    // records need 13680 bytes.
    const std::string need =
        " bytes, where the 3 days of the room file need 3 x 24 records of 190 bytes (13680 "
        "bytes, 6 surfaces)";
    // Two days where the room file says three: the days present are listed.
    cmtest::writeHourFile(dir_ / "Comfort.DDD", 6, days(2));
    EXPECT_EQ(open(Program::Ambiq),
              Errors{"Error reading " + name + ": the file holds 9120" + need});
    EXPECT_EQ(file_->dateLabels().size(), 2u);
    // One day too many is no better.
    cmtest::writeHourFile(dir_ / "Comfort.DDD", 6, days(4));
    EXPECT_EQ(open(Program::Ambiq),
              Errors{"Error reading " + name + ": the file holds 18240" + need});
    // The last day cut after ten hours: its first record can be read, yet
    // the file is refused, for both programs, so that no hour of the dialog
    // lies beyond the file.
    auto cut = days(3);
    cut.resize(2 * 24 + 10);
    cmtest::writeHourFile(dir_ / "Comfort.DDD", 6, cut);
    const Errors cutShort{"Error reading " + name + ": the file holds 11020" + need};
    EXPECT_EQ(open(Program::Ambiq), cutShort);
    EXPECT_EQ(file_->dateLabels().size(), 3u);
    EXPECT_EQ(open(Program::Lumetra), cutShort);
    // An empty file says so; a day whose first hour holds no date names
    // its record (day 2 begins at record 25).
    platform::atomicWrite(dir_ / "Comfort.DDD", "", platform::Durability::remadeByRerun);
    EXPECT_EQ(open(Program::Ambiq), Errors{"Error reading " + name + ": the file is empty"});
    EXPECT_EQ(open(Program::Lumetra), Errors{"Error reading " + name + ": the file is empty"});
    auto undated = days(3);
    undated[24].month = 13;
    cmtest::writeHourFile(dir_ / "Comfort.DDD", 6, undated);
    EXPECT_EQ(open(Program::Ambiq),
              Errors{"Error reading " + name +
                     ": record 25, items 1 and 2: month 13, day 28 of the first hour of day 2 is "
                     "not a date"});
    EXPECT_EQ(file_->dateLabels().size(), 1u);

    auto recs = days(3);
    recs[24 + 6].surfaces[3].temperature = std::numeric_limits<double>::quiet_NaN();
    recs[24 + 7].directRad = std::numeric_limits<double>::infinity();
    cmtest::writeHourFile(dir_ / "Comfort.DDD", 6, recs);
    EXPECT_EQ(open(Program::Ambiq), Errors{});
    EXPECT_NO_THROW(file_->readHour(2, 6));
    // Record 24 + hour of day 2; items: 4 the air temperature, 5 the direct
    // radiation, 6-8 the sun, then three per surface from 9.
    const std::pair<int, std::string> refused[] = {
        {7, ": record 31, item 19: the temperature of surface 4 is not a finite number"},
        {8, ": record 32, item 5: the direct radiation is not a finite number"},
    };
    for (const auto& [hour, why] : refused) {
        try {
            file_->readHour(2, hour);
            FAIL() << "hour " << hour;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Error reading " + name + why);
        }
    }

    std::filesystem::remove(dir_ / "Comfort.DDD");
    // A file that is not there keeps the name as the program formed it.
    EXPECT_EQ(open(Program::Ambiq), Errors{"Can't open " + (dir_ / "comfort.ddd").string()});
    EXPECT_THROW(open(Program::Lumetra), comfortmap::FatalExit);
}

}  // namespace

// Values that no room can have are refused with the file, the record and the
// item, never drawn: temperatures outside -100 to 200 C where the program
// uses them (Ambiq), negative radiation or direct factors in both. The
// bounds and zero pass.
TEST_F(HourData, ValuesOutsidePhysicsAreRefusedWithTheirRecordAndItem) {
    struct Case {
        const char* what;
        std::function<void(zc::ComfortHourRecord&)> set;
        std::string ambiq, lumetra;  // the refusal after "record 30, ", "" when the hour is taken
    };
    const std::vector<Case> cases{
        {"an air temperature of 1e300 C", [](auto& r) { r.airTemp = 1e300; },
         "item 4: the air temperature, 1e+300 C, lies outside -100 to 200 C", ""},
        {"a surface at 250 C", [](auto& r) { r.surfaces[1].temperature = 250; },
         "item 13: the temperature of surface 2, 250 C, lies outside -100 to 200 C", ""},
        {"a surface at -150 C", [](auto& r) { r.surfaces[5].temperature = -150; },
         "item 25: the temperature of surface 6, -150 C, lies outside -100 to 200 C", ""},
        {"negative direct radiation", [](auto& r) { r.directRad = -5; },
         "item 5: the direct radiation, -5 W/m2, is negative",
         "item 5: the direct radiation, -5 W/m2, is negative"},
        {"negative short-wave radiation", [](auto& r) { r.surfaces[0].swRad = -1; },
         "item 9: the short-wave radiation of surface 1, -1 W/m2, is negative",
         "item 9: the short-wave radiation of surface 1, -1 W/m2, is negative"},
        {"a negative direct factor", [](auto& r) { r.surfaces[2].directFactor = -0.5; },
         "item 17: the direct factor of surface 3, -0.5, is negative",
         "item 17: the direct factor of surface 3, -0.5, is negative"},
        {"the bounds and zero",
         [](auto& r) {
             r.airTemp = 200;
             r.surfaces[0].temperature = -100;
             r.directRad = 0;
             r.surfaces[0].swRad = 0;
             r.surfaces[0].directFactor = 0;
         },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto recs = days(3);
        c.set(recs[24 + 5]);  // day 2, 6:00: record 30
        cmtest::writeHourFile(dir_ / "Comfort.DDD", 6, recs);
        for (const auto& [program, why] :
             {std::pair{Program::Ambiq, c.ambiq}, std::pair{Program::Lumetra, c.lumetra}}) {
            EXPECT_EQ(open(program), Errors{});
            if (why.empty()) {
                EXPECT_NO_THROW(file_->readHour(2, 6));
                continue;
            }
            try {
                file_->readHour(2, 6);
                ADD_FAILURE() << "taken";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(
                    std::string(e.what()),
                    "Error reading " + (dir_ / "Comfort.DDD").string() + ": record 30, " + why);
            }
        }
    }
}
