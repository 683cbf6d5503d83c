// "mwzomar --run ..." works without any display: the program must hand the
// command line to the runner before it creates a window system connection.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

TEST(CommandLine, WindowLessModesNeedNoDisplay) {
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
        "'" ZOMAR_MWZOMAR "' --run >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);  // the usage of --run, not a failed window start
}
