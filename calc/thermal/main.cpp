#include "calc/thermal/zqv.h"

int main(int argc, char** argv) {
    zc::ProgramInfo info;
    info.name = "Zqv";
    // The title comes from 8.DAT, so the program writes its banner itself.
    info.frameWritesBanner = false;
    return zc::runChainProgram(argc, argv, info, zqv::run);
}
