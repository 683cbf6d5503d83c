// zkf: surface set-up, zone volumes and interior view factors of a case.
#include "calc/chain/zkf/zkf.h"
#include "calc/common/comfort/komfort.h"

int main(int argc, char** argv) {
    zc::ProgramInfo info;
    info.name = "Zkf";
    info.bannerModule = "Zkf ";
    info.frameWritesBanner = false;  // the banner carries the title of 1.DAT
    info.writes = {"5.DAT", zc::kComfortBaseFileName};
    return zc::runChainProgram(argc, argv, info, zkf::runZkf);
}
