#include <exception>
#include <iostream>

#include "calc/chain/comfort/comfort.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: comfort <case directory>/\n";
        return 2;
    }
    try {
        return comfortprog::run(argv[1], std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "Comfort: " << e.what() << "\n";
        return 1;
    }
}
