// The tests' temporary folder: its own for each object, removed whole even
// where a test took permissions away, and a link in it never followed.
#include "platform/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/normal_user.h"

namespace {

namespace fs = std::filesystem;

TEST(TempFolder, EachIsNewAndEmpty) {
    const platform::testing::TempFolder a("zplatform_temp"), b("zplatform_temp");
    ASSERT_NE(a.path(), b.path());
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    EXPECT_EQ(a.path().parent_path(), fs::temp_directory_path());
    EXPECT_EQ(a / "x", a.path() / "x");
}

// Root removes what a mode forbids, so the removal is checked as a normal user.
TEST(TempFolder, GoesWithAFolderAndAFileMadeInaccessible) {
    const platform::testing::ChildReport report = platform::testing::runAsNormalUser([] {
        fs::path kept;
        {
            const platform::testing::TempFolder folder("zplatform_temp");
            kept = folder.path();
            fs::create_directories(folder / "locked" / "inner");
            std::ofstream(folder / "locked" / "inner" / "file.txt") << "y";
            fs::permissions(folder / "locked" / "inner" / "file.txt", fs::perms::none);
            fs::permissions(folder / "locked" / "inner", fs::perms::none);
            fs::permissions(folder / "locked", fs::perms::none);
        }
        return fs::exists(fs::symlink_status(kept)) ? "left " + kept.string() : std::string("gone");
    });
    ASSERT_TRUE(report.ran) << report.text;
    EXPECT_EQ(report.text, "gone");
}

// Run as root here: a link followed would change its target's permissions.
TEST(TempFolder, ALinkInItIsRemovedAndItsTargetLeftAlone) {
    const platform::testing::TempFolder outside("zplatform_outside");
    const fs::path target = outside / "target.txt";
    std::ofstream(target) << "x";
    fs::permissions(target, fs::perms::owner_read);
    fs::path kept;
    {
        const platform::testing::TempFolder folder("zplatform_temp");
        kept = folder.path();
        fs::create_symlink(target, folder / "link");
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(kept)));
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read);
}

}  // namespace
