// znod: the geometry decoder, first program of the calculation chain.
// Usage: znod <case directory>/
#include <exception>
#include <iostream>

#include "calc/chain/znod/znod.h"
#include "calc/common/comfort/komfort.h"
#include "calc/common/core/frame.h"
#include "platform/files.h"

namespace {

// Writes every file of the run: the listing records after the banner, the
// scratch files and the comfort section.
void writeOutputs(zc::ChainRun& run, const znod::Output& out) {
    run.listing.lines(out.listing);
    run.listing.flush();
    zc::writeDat1(run.casePath(zc::kDat1FileName), out.dat1);
    zc::writeDat2(run.casePath(zc::kDat2FileName), out.dat2);
    zc::writeDat3(run.casePath(zc::kDat3FileName), out.dat3);
    zc::writeDat4(run.casePath(zc::kDat4FileName), out.dat4);
    platform::writeLinesAtomic(run.casePath(zc::kComfortBaseFileName), out.komfort,
                               platform::Durability::remadeByRerun);
}

void body(zc::ChainRun& run) {
    int comfortZone = 0;
    try {
        comfortZone = zc::XJ_KOMFORT_DAT4(run);
    } catch (const zc::FatalError& e) {
        throw zc::CalcError(znod::code::kDat4Error, e.what());
    }
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(run.casePath("dat1.dat"));
    } catch (const std::exception&) {
        throw zc::CalcError(znod::code::kReadError, "dat1.dat cannot be read");
    }
    zc::RecordReader dat1(std::move(lines), "dat1.dat");
    znod::Output out;
    try {
        znod::decode(dat1, comfortZone, out);
    } catch (...) {
        // The files hold what was produced up to the stop.
        try {
            writeOutputs(run, out);
        } catch (const std::exception& e) {
            std::cerr << "Znod: " << e.what() << '\n';
        }
        throw;
    }
    writeOutputs(run, out);
}

}  // namespace

int main(int argc, char** argv) {
    zc::ProgramInfo info;
    info.name = "Znod";
    // dat1.dat is Znod's own input: a missing or short file stops with its
    // read error, not with the start code left behind.
    info.dat1ReadErrorCode = znod::code::kReadError;
    info.writes = {zc::kDat1FileName, zc::kDat2FileName, zc::kDat3FileName, zc::kDat4FileName,
                   zc::kComfortBaseFileName};
    return zc::runChainProgram(argc, argv, info, body);
}
