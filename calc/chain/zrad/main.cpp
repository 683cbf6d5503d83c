// zrad: sun positions, sunlit areas and the solar file 9.DAT of a case.
#include "calc/chain/zrad/zrad.h"
#include "calc/common/comfort/komfort.h"

int main(int argc, char** argv) {
    zc::ProgramInfo info;
    info.name = "Zrad";
    info.frameWritesBanner = false;  // the banner carries the title of 7.DAT
    info.writes = {"9.DAT", zc::kComfortBaseFileName};
    return zc::runChainProgram(argc, argv, info, zrad::run);
}
