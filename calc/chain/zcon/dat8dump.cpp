// dat8dump: prints the wall response data and element records of an 8.DAT.
#include <iostream>

#include "calc/common/scratch/dat8.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: dat8dump <8.DAT>\n";
        return 2;
    }
    try {
        for (const auto& line : zc::dumpDat8(zc::readDat8(argv[1]))) std::cout << line << '\n';
    } catch (const std::exception& e) {
        std::cerr << "dat8dump: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
