#include "frontend/model/case_model.h"

#include "frontend/model/text_helpers.h"
#include "platform/files.h"

namespace zomar {

const ReadResult* CaseReadResults::firstFailure() const {
    for (const ReadResult& r : all)
        if (r.failed()) return &r;
    return nullptr;
}

CaseReadResults ReadCaseModel(const fs::path& projectDir, const fs::path& caseDir,
                              const std::string& caseText, CaseModel& m) {
    CaseReadResults results;
    auto keep = [&](ReadResult r) {
        results.all.push_back(r);
        return r;
    };
    m.caseText = caseText;
    // Readers that leave their tables alone without a file start from empty
    // ones, so a case never takes the values of the case read before it.
    m.site = SiteData{};
    m.outputHeader = OutputHeader{};
    m.outputFlags = OutputFlags{};
    m.fluids = FluidTable{};
    m.walls = WallsLib{};

    results.surfaces = keep(ReadElementSides(caseDir, m.sides));
    results.zonesFit = BuildVolumeList(m.volumes, m.sides);
    BuildConnectionList(m.volumes, m.connections, true);
    keep(ReadSurfaces(caseDir, m.elements));
    keep(ReadAdvConn(caseDir, m.advConn, m.sides));
    keep(ReadFluids(caseDir, m.fluids, m.volumes.count));
    keep(ReadWallsLib(projectDir, m.walls));
    results.site = keep(ReadSiteInp(caseDir, m.site));
    keep(ReadMISched(caseDir, m.curtainSchedule));
    keep(ReadGenPars(caseDir, m.genPars));
    keep(ReadOutputSpec(caseDir, m.outputHeader, m.outputFlags));
    keep(ReadForceVent(caseDir, m.forcedVent, m.connections));
    keep(ReadOpaqueLib(projectDir, m.opaque));
    keep(ReadMoveInsLib(projectDir, m.moveIns));

    ReadResult hvac;
    m.hvacLines.reset();
    if (auto file = OpenForReading(platform::resolveFile(caseDir, kHvacFile), hvac)) {
        std::vector<std::string> lines;
        while (!file->atEnd()) lines.push_back(ReadTrimmedLine(*file));
        m.hvacLines = std::move(lines);
    }
    keep(hvac);
    return results;
}

}  // namespace zomar
