#include "calc/thermal/zqv.h"

#include "calc/common/comfort/komfort.h"
#include "calc/common/comfort/zqv_section.h"
#include "calc/common/core/numeric.h"
#include "calc/thermal/input.h"
#include "calc/thermal/results.h"
#include "calc/thermal/summaries.h"
#include "calc/thermal/timeloop.h"
#include "platform/text.h"

namespace zqv {

void badInput(const std::string& message) {
    throw zc::CalcError(kBadInput, message, true);
}

namespace {

void runBody(Qv& q) {
    zc::ChainRun& run = q.run;
    removeOldResults(run);
    openFrameResults(run, q.out);

    // The comfort zone and the start of section ZQV1.
    q.comfort.zone = zc::XJ_KOMFORT_DAT4(run);
    q.comfort.file = zc::XJ_KOMFORT_POS(run, zc::komfortMarker("ZRAD", false), 0);
    q.comfort.file->writeAll(zc::zqv1SectionHead(q.comfort.zone));

    try {
        // Named by its name: a message says what is wrong before where, and
        // the case folder is the one the run is in.
        q.dat4.emplace(zc::RecordReader::fromFile(run.casePath("dat4.dat").string(), "DAT4.DAT"));
    } catch (const zc::FormatError&) {
        badInput("The prepared input DAT4.DAT is missing or cannot be read: " +
                 run.casePath("dat4.dat").string());
    }
    readRunOptions(*q.dat4, q.gen, q.opt, q.climopt);

    int ierr = 0;
    auto climate = zc::G_CL_F(*q.dat4, ierr);
    if (ierr > 0 || !climate) {
        // The record just read names the file: the message repeats it.
        q.dat4->backspace();
        const std::string named = platform::trimBlanks(q.dat4->nextRecord());
        const char* what = ierr == zc::kClimateNotRegular   ? " is not a regular file: "
                           : ierr == zc::kClimateUnreadable ? " cannot be read: "
                                                            : " does not exist: ";
        // Nothing is listed yet: an earlier listing of the case stays as it was.
        throw zc::CalcError(kNoClimateFile,
                            std::string("The climate file named in DAT4.DAT") + what + named, true,
                            false);
    }
    q.climate.emplace(std::move(*climate));
    q.climatePath = q.climate->name();

    INDAT1(run, *q.dat4, q.climatePath, q.climopt, q.gen, q.opt);
    zc::Listing& lis = q.lis();
    INDAT2(run, *q.dat4, lis, q.opt, q.loads, q.sched, q.zn, q.adv, q.walls, q.sf, q.el, q.winlib,
           q.winlibRead);
    writeComfortSurfaces(q.sf, q.el, q.comfort);
    openResultFiles(run, q.opt, q.zn, q.out);
    XQV_SHADE_INIT(run, q.sf, q.winlibRead ? &q.winlib : nullptr, lis, q.devices, q.shade);
    q.comfort.file->write(zc::komfortMarker("ZQV1", false));
    q.comfort.file->write(zc::komfortMarker("ZQV2", true));

    const int nodes = BOKEEP(q.zn, q.walls, q.el, q.sf, q.net);
    INDATA(*q.dat4, q.gen, q.opt, q.sched, q.zn, q.el, q.adv, lis, q.furn, q.fans, q.mi, q.winlib,
           q.sol);
    zc::BOKEEP_OUT(nodes, kReportedMaxNodes, lis);
    INTCND(q.zn, q.sf, lis, q.fans, q.net, q.hr, q.tm, q.zs, q.gains, q.tab);
    KGEN(q.el, q.mi, q.walls, q.net);

    MNTHLY(q);
    QPRINT(q.building(), q.hourState(), 4, 0, q.sums, q.out);

    q.comfort.file->write(zc::komfortMarker("ZQV2", false));
    q.comfort.file->save();
    commitResults(q.out);
}

}  // namespace

zc::ProgramInfo programInfo() {
    zc::ProgramInfo info;
    info.name = "Zqv";
    // The title comes from 8.DAT, so the program writes its banner itself.
    info.frameWritesBanner = false;
    info.writes = {kMonthlyFile,   kVolLoadFile,  kSurfFile,
                   kOuterSurfFile, kAirFlowsFile, zc::kComfortBaseFileName};
    return info;
}

Settings defaultSettings() {
    return Settings{kTolerance, natvent::kConvergence};
}

void run(zc::ChainRun& run) {
    runWith(run, defaultSettings());
}

void runWith(zc::ChainRun& run, const Settings& settings) {
    auto q = std::make_unique<Qv>(run);
    q->sol.tolerance = settings.tolerance;
    q->sol.passCount = settings.passes;
    q->vent.input.convergence = settings.airTolerance;
    q->trace = settings.trace;
    try {
        runBody(*q);
    } catch (const zc::FormatError& e) {
        // A record of an input file that cannot be read as its layout says.
        throw zc::CalcError(kBadInput, e.what(), true);
    }
}

}  // namespace zqv
