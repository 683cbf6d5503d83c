#include "calc/chain/zpix/zpix.h"

int main(int argc, char** argv) {
    zc::ProgramInfo info;
    info.name = "Zpix";
    // The title comes from 2.DAT, so the program writes its banner itself.
    info.frameWritesBanner = false;
    info.writes = {"6.DAT", "7.DAT"};
    return zc::runChainProgram(argc, argv, info, zpix::run);
}
