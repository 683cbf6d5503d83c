// zcon: wall response data of a case. Argument: the case directory.
#include "calc/chain/zcon/zcon.h"

int main(int argc, char** argv) {
    zc::ProgramInfo info;
    info.name = "Zcon";
    // The banner carries the title of 3.DAT, written once that file is read.
    info.frameWritesBanner = false;
    info.writes = {"8.DAT"};
    return zc::runChainProgram(argc, argv, info, zcon::runZcon);
}
