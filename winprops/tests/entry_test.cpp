// The built libzomar1.so loaded as the front end loads it: its exported C
// entry, the front end's loader and the command-line tool.
#include "winprops/entry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "winprops/client/window_rating_client.h"
#include "winprops/rating.h"
#include "winprops/tests/fixture.h"

namespace zomar1 {
namespace {

namespace fs = std::filesystem;
using test::Project;

// Keeps one handle for the whole process: the static is set at the first call, and later calls
// only repeat the symbol lookup. The check on the handle is an EXPECT because an ASSERT returns
// without a value and so does not compile in a function that returns one.
GetWindowPropertiesFn entry() {
    static void* handle = dlopen(ZOMAR1_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return handle ? reinterpret_cast<GetWindowPropertiesFn>(dlsym(handle, "GETWINDOWPROPERTIES"))
                  : nullptr;
}

// The starting values mark what a call did not write. -7 is exact in a float, so the failure test
// can compare with EXPECT_EQ, and a status of -1 cannot pass for the 0 of success.
struct Call {
    int status = -1;
    float u = -7, g = -7, t = -7;  // what the caller had before the call
};

// Passes the arguments as the C entry takes them: the numbers by address as 16-bit integers, the
// results by address as floats, and the path as characters with its length by value at the end.
// TYPE and FLAG are narrowed, so they must fit in 16 bits.
Call call(const std::string& pathFile, int type, int flag = 0) {
    Call c;
    const int16_t unit = 12, t16 = static_cast<int16_t>(type), f16 = static_cast<int16_t>(flag);
    c.status = entry()(&unit, &t16, &c.u, &c.g, &c.t, &f16, pathFile.data(),
                       static_cast<int32_t>(pathFile.size()));
    return c;
}

TEST(Entry, OnlyTheRatingFunctionAndItsMessageAreExported) {
    void* handle = dlopen(ZOMAR1_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_NE(dlsym(handle, "GETWINDOWPROPERTIES"), nullptr);
    EXPECT_NE(dlsym(handle, "GETWINDOWMESSAGE"), nullptr);
    // The mangled name of zc::window::XQVWDW(WinLib&, const path&), a C++ function inside the
    // library, must not be found. The string encodes the parameter types: if the signature
    // changes, update it here, or the lookup gives null whether the function is hidden or not.
    EXPECT_EQ(dlsym(handle, "_ZN2zc6window6XQVWDWERNS0_6WinLibERKNSt10filesystem7__cxx114pathE"),
              nullptr);
}

// The eight arguments give the values of the C++ interface, also for a
// project path beyond 80 characters.
TEST(Entry, EightArgumentsGiveTheValuesOfTheCppInterface) {
    // The folder name alone has 100 characters, so the path written into the file passes 80
    // wherever the temporary folder lies.
    const Project p(test::kLibrary, std::string(100, 'x'));
    const fs::path file = p.root() / "UGFile.txt";
    platform::atomicWrite(file, p.dir().string() + "/\r\n", platform::Durability::remadeByRerun);
    for (int type = 1; type <= 4; ++type) {
        const Call c = call(file.string(), type);
        ASSERT_EQ(c.status, 0) << type;
        const RatingResult r = rateWindowType(p.dir(), type);
        // The entry hands out floats and the C++ interface doubles. Narrowing the double the same
        // way allows an exact comparison instead of a tolerance.
        EXPECT_EQ(c.u, static_cast<float>(r.values.uValue)) << type;
        EXPECT_EQ(c.g, static_cast<float>(r.values.gValue)) << type;
        EXPECT_EQ(c.t, static_cast<float>(r.values.directTrans)) << type;
    }
}

// Every failure returns its status at once and leaves the three results as
// they were.
TEST(Entry, FailuresReturnTheirStatusAndLeaveTheResults) {
    const Project p;
    // An empty text creates the folder but no Wndw.Lib, so the path file below names a real folder
    // and only the library is absent.
    const Project noLibrary("");
    const fs::path good = p.root() / "UGFile.txt", none = noLibrary.root() / "UGFile.txt";
    platform::atomicWrite(good, p.dir().string() + "/\r\n", platform::Durability::remadeByRerun);
    platform::atomicWrite(none, noLibrary.dir().string() + "/\r\n",
                          platform::Durability::remadeByRerun);
    const struct {
        std::string what, file;
        int type;
        RatingStatus status;
    } cases[] = {
        {"a missing Wndw.Lib", none.string(), 1, RatingStatus::LibraryUnreadable},
        {"a missing path file", (p.root() / "missing.txt").string(), 1,
         RatingStatus::PathFileMissing},
        {"a window type beyond the library", good.string(), 9, RatingStatus::WindowTypeOutOfRange},
    };
    for (const auto& c : cases) {
        const Call r = call(c.file, c.type);
        EXPECT_EQ(r.status, static_cast<int>(c.status)) << c.what;
        EXPECT_EQ(r.u, -7.0f) << c.what;
        EXPECT_EQ(r.g, -7.0f) << c.what;
        EXPECT_EQ(r.t, -7.0f) << c.what;
    }
    EXPECT_FALSE(fs::exists(p.root() / "missing.txt"));  // never created
}

// The front end's loader: the library is loaded at the first rating, the
// path file lives in the user's temporary folder only during the call.
TEST(Client, RatesThroughTheLibraryAndLeavesNoPathFile) {
    const Project p;
    const fs::path runtime = p.root() / "runtime";
    fs::create_directories(runtime);
    const char* before = getenv("XDG_RUNTIME_DIR");
    // Copied at once, because the setenv below may invalidate the text getenv points to.
    // Afterwards BEFORE serves only to tell whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(ratingTempFolder(), runtime);

    WindowRatingLibrary library(ZOMAR1_LIBRARY);
    EXPECT_FALSE(library.loaded());
    const RatingResult r = library.rate(p.dir(), 2);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_TRUE(library.loaded());
    const RatingResult direct = rateWindowType(p.dir(), 2);
    // The library's results pass through floats. A U-value between 2 and 4 has a float spacing of
    // about 2.4e-7, well inside the 1e-5 allowed.
    EXPECT_NEAR(r.values.uValue, direct.values.uValue, 1e-5);
    EXPECT_NEAR(r.values.gValue, direct.values.gValue, 1e-6);
    EXPECT_NEAR(r.values.directTrans, direct.values.directTrans, 1e-6);
    EXPECT_TRUE(fs::is_empty(runtime));

    // A failure comes with the library's own text of it.
    const RatingResult bad = library.rate(p.dir(), 9);
    EXPECT_EQ(bad.status, RatingStatus::WindowTypeOutOfRange);
    EXPECT_EQ(bad.message, rateWindowType(p.dir(), 9).message);
    EXPECT_NE(bad.message.find("window type 9"), std::string::npos) << bad.message;
    EXPECT_TRUE(fs::is_empty(runtime));
    // A window library the reader refuses: its file, line and item.
    std::string text = test::kLibrary;
    const std::string air = "AIR 0.02496 0 ";
    ASSERT_NE(text.find(air), std::string::npos);
    // Turns the 0 after the conductivity into "e+5", an exponent without digits before it, and
    // leaves the rest of the line intact. The ASSERT above matters because replace throws when
    // given npos.
    text.replace(text.find(air), air.size(), "AIR 0.02496 e+5 ");
    const Project broken(text);
    const RatingResult unread = library.rate(broken.dir(), 1);
    EXPECT_EQ(unread.status, RatingStatus::LibraryUnreadable);
    EXPECT_EQ(unread.message, rateWindowType(broken.dir(), 1).message);
    EXPECT_NE(unread.message.find("Wndw.Lib"), std::string::npos) << unread.message;
    EXPECT_NE(unread.message.find("\"e+5\""), std::string::npos) << unread.message;
    EXPECT_NE(unread.message.find(statusText(RatingStatus::LibraryUnreadable)), 0u)
        << "the text is the library's own";
    // A short buffer takes the start of the text; after a rating that
    // succeeds there is no message left.
    void* handle = dlopen(ZOMAR1_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // Opening the same file again yields the copy already loaded, so this reads the message left
    // by the last library.rate.
    auto message = reinterpret_cast<GetWindowMessageFn>(dlsym(handle, "GETWINDOWMESSAGE"));
    ASSERT_NE(message, nullptr);
    char start[4] = {'x', 'x', 'x', 'x'};
    // The return value is the length of the full text, not of the part copied. Of the 4
    // characters, 3 hold text and the last the terminating zero, which the next line needs to
    // build its string.
    EXPECT_EQ(message(start, 4), static_cast<int32_t>(unread.message.size()));
    EXPECT_EQ(std::string(start), unread.message.substr(0, 3));
    ASSERT_TRUE(library.rate(p.dir(), 2).ok());
    EXPECT_EQ(message(nullptr, 0), 0);

    WindowRatingLibrary missing(p.root() / "libnone.so");
    EXPECT_EQ(missing.rate(p.dir(), 1).status, RatingStatus::LibraryNotLoaded);

    // An unset variable and an empty one are different states, so the variable is removed again if
    // it was not there before.
    if (before)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST(Client, TemporaryFolderIsTheUsersOwn) {
    const char* before = getenv("XDG_RUNTIME_DIR");
    const std::string saved = before ? before : "";
    unsetenv("XDG_RUNTIME_DIR");
    const fs::path dir = ratingTempFolder();
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(dir.filename().string().rfind("zomar-", 0), 0u);
    EXPECT_EQ(fs::status(dir).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    if (before) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST(Tool, RatesEveryTypeOfAProject) {
    const Project p;
    platform::RealProgramStarter starter;
    const fs::path out = p.root() / "out.txt";
    // After the -c script the shell takes "sh" as $0, the project folder as $1 and the output file
    // as $2. Quoted in the script, both paths stay whole even with spaces in them.
    const auto run = starter.runAndWait("/bin/sh",
                                        {"-c", std::string(WINRATE_PROGRAM) + " \"$1\" > \"$2\"",
                                         "sh", p.dir().string(), out.string()},
                                        p.root());
    ASSERT_TRUE(run.ok()) << run.message;
    EXPECT_EQ(run.exitCode, 0);
    const auto lines = platform::readLines(out);
    // One heading and one line for each of the fixture's four window types.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 9), "Type Name");
    const RatingResult single = rateWindowType(p.dir(), 1);
    char expected[80];
    // The format gives 4 + 1 + 16 + 1 + 8 + 1 + 8 + 1 + 8 = 48 characters while each value fits
    // its column, within the 80 of the buffer.
    std::snprintf(expected, sizeof expected, "%-4d %-16s %8.2f %8.3f %8.3f", 1, "SINGLE",
                  single.values.uValue, single.values.gValue, single.values.directTrans);
    EXPECT_EQ(lines[1], expected);
    EXPECT_EQ(lines[4].substr(0, 11), "4    WHITE ");

    // With a type as second argument, one beyond the library's four must show in the exit code.
    const auto bad = starter.runAndWait(WINRATE_PROGRAM, {p.dir().string(), "9"}, p.root());
    EXPECT_EQ(bad.exitCode, 1);
}

}  // namespace
}  // namespace zomar1
