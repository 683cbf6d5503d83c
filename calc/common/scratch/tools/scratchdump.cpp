// scratchdump: prints a numbered scratch file of a case (5.DAT to 9.DAT) as
// text, chosen by the file's name. For any other unformatted file, unfdump
// prints the raw records.
#include <filesystem>
#include <iostream>
#include <string>

#include "calc/common/scratch/dat5.h"
#include "calc/common/scratch/dat6.h"
#include "calc/common/scratch/dat7.h"
#include "calc/common/scratch/dat8.h"
#include "calc/common/scratch/dat9.h"
#include "platform/text.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: scratchdump <5.DAT | 6.DAT | 7.DAT | 8.DAT | 9.DAT>\n";
        return 2;
    }
    const std::filesystem::path file = argv[1];
    const std::string name = platform::asciiUppered(file.filename().string());
    try {
        std::vector<std::string> lines;
        if (name == "5.DAT")
            lines = zc::dumpDat5(zc::readDat5(file));
        else if (name == "6.DAT")
            lines = zc::dumpDat6(zc::readDat6(file));
        else if (name == "7.DAT")
            lines = zc::dumpDat7(zc::readDat7(file));
        else if (name == "8.DAT")
            lines = zc::dumpDat8(zc::readDat8(file));
        else if (name == "9.DAT")
            lines = zc::dumpDat9(zc::readDat9(file));
        else {
            std::cerr << "scratchdump: " << file.string()
                      << " is not one of 5.DAT, 6.DAT, 7.DAT, 8.DAT, 9.DAT\n";
            return 2;
        }
        for (const auto& line : lines) std::cout << line << '\n';
    } catch (const std::exception& e) {
        std::cerr << "scratchdump: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
