#include <exception>
#include <iostream>

#include "calc/chain/comfort/comfort.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: comfort <case directory>/\n";
        return 2;
    }
    // A file that reaches the file-size limit fails with its reason.
    platform::failWritesBeyondFileSizeLimit();
    try {
        return comfortprog::run(argv[1], std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "Comfort: " << e.what() << "\n";
        return 1;
    }
}
