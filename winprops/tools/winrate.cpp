// winrate: rates window types of a project's window library as the
// window-type editor does, and prints the U-value, the total solar energy
// transmittance and the direct solar transmittance of each.
//
//   winrate PROJECTDIR [TYPE ...]
//
// Without TYPE every window type of PROJECTDIR/Wndw.Lib is rated. Exit
// status 0 when every rating succeeds, 1 when one fails, 2 for a wrong
// command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/common/core/frame.h"
#include "calc/common/window/winlib.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "winprops/rating.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: winrate <project directory> [window type ...]\n");
        return 2;
    }
    const std::string project = argv[1];
    std::vector<int> types;
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long v = std::strtol(argv[i], &end, 10);
        if (!*argv[i] || *end || v < 1 || v > 1000) {
            std::fprintf(stderr, "winrate: \"%s\" is not a window-type number\n", argv[i]);
            return 2;
        }
        types.push_back(static_cast<int>(v));
    }
    // The names of the types, and all of them when none is given.
    zc::window::WinLib lib;
    lib.model = zc::window::ratingModel();
    try {
        zc::window::XQVWDW(lib, platform::resolveFile(project, "Wndw.Lib"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "winrate: %s\n", e.what());
        return 1;
    }
    if (types.empty())
        for (std::size_t t = 1; t <= lib.types.size(); ++t) types.push_back(static_cast<int>(t));
    std::printf("%-4s %-16s %8s %8s %8s\n", "Type", "Name", "U W/m2K", "g", "Tsol");
    int failures = 0;
    for (int t : types) {
        const std::string name = t <= static_cast<int>(lib.types.size())
                                     ? lib.types[static_cast<std::size_t>(t - 1)].name
                                     : "";
        const zomar1::RatingResult r = zomar1::rateWindowType(project, t);
        if (!r.ok()) {
            ++failures;
            std::printf("%-4d %-16s %s: %s\n", t, name.c_str(), zomar1::statusText(r.status),
                        r.message.c_str());
            continue;
        }
        std::printf("%-4d %-16s %8s %8s %8s\n", t, name.c_str(),
                    platform::fixedText(r.values.uValue, 2).c_str(),
                    platform::fixedText(r.values.gValue, 3).c_str(),
                    platform::fixedText(r.values.directTrans, 3).c_str());
    }
    return failures == 0 ? 0 : 1;
}
