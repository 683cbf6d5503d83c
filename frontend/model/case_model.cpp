#include "frontend/model/case_model.h"

#include "frontend/model/text_helpers.h"
#include "platform/files.h"

namespace zomar {

namespace {

// FILE line by line, blanks trimmed; nothing when it cannot be read (its
// reader tells why).
std::vector<std::string> trimmedLines(const fs::path& file) {
    std::vector<std::string> lines;
    if (auto text = TextFile::open(file))
        while (!text->atEnd()) lines.push_back(ReadTrimmedLine(*text));
    return lines;
}

}  // namespace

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

    CaseSources& src = m.sources;
    src = CaseSources{};
    results.surfaces = keep(ReadElementSides(caseDir, m.sides));
    src.surfaceText = results.surfaces.text;
    results.zonesFit = BuildVolumeList(m.volumes, m.sides);
    BuildConnectionList(m.volumes, m.connections, true);
    // The same file through the same parser: what it found is told once.
    ReadSurfaces(caseDir, m.elements, &src.elements);
    keep(ReadAdvConn(caseDir, m.advConn, m.sides, &src.advConn));
    src.advConnText = trimmedLines(platform::resolveFile(caseDir, kAdvConnFile));
    keep(ReadFluids(caseDir, m.fluids, m.volumes.count, &src.fluids));
    src.fluidsText = trimmedLines(platform::resolveFile(caseDir, kFluidsFile));
    keep(ReadWallsLib(projectDir, m.walls, &src.walls));
    results.site = keep(ReadSiteInp(caseDir, m.site));
    keep(ReadMISched(caseDir, m.curtainSchedule, &src.curtainSchedule));
    results.genPars = keep(ReadGenPars(caseDir, m.genPars));
    results.output = keep(ReadOutputSpec(caseDir, m.outputHeader, m.outputFlags, &src.outputFlags));
    results.forcedVent = keep(ReadForceVent(caseDir, m.forcedVent, m.connections, &src.forcedVent));
    src.forcedVentText = trimmedLines(platform::resolveFile(caseDir, kForceVenFile));
    keep(ReadOpaqueLib(projectDir, m.opaque, &src.opaque));
    results.moveIns = keep(ReadMoveInsLib(projectDir, m.moveIns, &src.moveIns));
    src.wallsText = trimmedLines(platform::resolveFile(projectDir, "WALLS.LIB"));
    src.opaqueText = trimmedLines(platform::resolveFile(projectDir, "OPAQUE.LIB"));
    src.moveInsText = trimmedLines(platform::resolveFile(projectDir, "MOVEINS.LIB"));
    results.windowTypes = keep(ReadWindowTypes(projectDir, m.windowTypes, &src.windowTypes));
    // The line counts of the files read line by line (a value past the end
    // of a file is named as missing).
    auto lineCount = [](const ReadResult& r) {
        return r.outcome == ReadOutcome::Read ? r.text.lines : 0;
    };
    src.siteLines = lineCount(results.site);
    src.genParsLines = lineCount(results.genPars);
    src.outputLines = lineCount(results.output);

    ReadResult hvac;
    m.hvacLines.reset();
    if (auto file = OpenForReading(platform::resolveFile(caseDir, kHvacFile), hvac)) {
        std::vector<std::string> lines;
        while (!file->atEnd()) lines.push_back(ReadTrimmedLine(*file));
        m.hvacLines = std::move(lines);
    }
    results.hvac = keep(hvac);
    src.files = results.all;
    return results;
}

}  // namespace zomar
