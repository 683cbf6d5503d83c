// A minimal chain program on the shared frame. Its body writes one listing
// line and, when the case holds "probe.inp", acts on its first record:
// "error CODE MESSAGE" reports a detected error, "fatal MESSAGE" stops with a
// fatal input error, "throw MESSAGE" fails with an ordinary exception, "fill
// N" writes N more listing lines; "early CODE MESSAGE" reports a detected
// error before that line. "clobber" before any of them first writes the front
// end's fresh status into ECM.Dat, as another run of the case would meanwhile.
// "write" writes its output file "probe.out"; "die" starts writing it and is
// killed in the middle, as a run that is ended while it writes.
#include <csignal>
#include <sstream>
#include <stdexcept>
#include <string>

#include "calc/common/core/frame.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    zc::ProgramInfo info;
    info.name = "Probe";
    // The body writes the banner, after the early error it may report.
    info.frameWritesBanner = false;
    info.writes = {"probe.out"};
    return zc::runChainProgram(argc, argv, info, [&info](zc::ChainRun& run) {
        std::error_code ec;
        auto input = run.casePath("probe.inp");
        std::vector<std::string> lines;
        if (std::filesystem::exists(input, ec)) lines = platform::readLines(input);
        std::istringstream in(lines.empty() ? std::string() : lines.front());
        std::string what;
        in >> what;
        if (what == "clobber") {
            platform::writeLinesAtomic(run.statusPath(), {"    0 Start     ", "TOM", "0"},
                                       platform::Durability::remadeByRerun);
            in >> what;
        }
        std::string rest;
        if (what == "early") {
            // "early CODE MESSAGE": a detected error before anything is listed.
            int code = 0;
            in >> code;
            std::getline(in >> std::ws, rest);
            throw zc::CalcError(code, rest, true, false);
        }
        zc::PAGE0(run.listing, info.name, info.version, run.caseTitle, run.kivaret);
        run.listing.line(" Probe body ran");
        if (lines.empty()) return;
        if (what == "error") {
            int code = 0;
            in >> code;
            std::getline(in >> std::ws, rest);
            throw zc::CalcError(code, rest, true);
        }
        std::getline(in >> std::ws, rest);
        if (what == "fatal") throw zc::FatalError(rest);
        if (what == "throw") throw std::runtime_error(rest);
        if (what == "write")
            platform::writeLinesAtomic(run.casePath("probe.out"), {"probe"},
                                       platform::Durability::remadeByRerun);
        if (what == "die") {
            platform::AtomicFileWriter out(run.casePath("probe.out"),
                                           platform::Durability::remadeByRerun);
            out.write("half a file");
            out.flush();
            std::raise(SIGKILL);
        }
        if (what == "fill")
            for (int k = std::stoi(rest); k > 0; --k)
                run.listing.line(" Probe line " + std::to_string(k));
    });
}
