#include "frontend/runner/prepare.h"
#include "frontend/model/text_helpers.h"

#include <memory>

#include "frontend/model/case_inputs.h"
#include "frontend/model/elements.h"
#include "frontend/model/libraries.h"
#include "frontend/runner/case_files.h"
#include "platform/files.h"

namespace zomar::runner {

namespace {

// Reads the case and its project libraries into the model of the writers,
// in the order of the preparation.
std::unique_ptr<CaseModel> readCase(const PrepareContext& ctx) {
    auto model = std::make_unique<CaseModel>();
    CaseModel& m = *model;
    m.caseText = ctx.caseText;
    m.accuracyLevel = ctx.accuracyLevel;

    auto sides = std::make_unique<zomar::ElementSides>();
    zomar::ReadElementSides(ctx.caseDir, *sides);
    zomar::VolumeList volumes;
    if (!zomar::BuildVolumeList(volumes, *sides))
        throw PrepareError("An element of case " + ctx.caseDir.string() +
                           " names a zone above 8; a case has at most 8 zones");
    m.zoneCount = volumes.count;
    zomar::ConnectionList connections;
    zomar::BuildConnectionList(volumes, connections, true);

    auto elements = std::make_unique<zomar::ElementTable>();
    zomar::ReadSurfaces(ctx.caseDir, *elements);
    for (int i = 1; i <= elements->ElementCount; ++i) {
        m.elementNames.push_back(elements->ElementNames[static_cast<size_t>(i)]);
        std::array<std::string, kElementFields> data;
        for (int f = 1; f <= kElementFields; ++f)
            data[static_cast<size_t>(f - 1)] = elements->ElementData[static_cast<size_t>(i)][static_cast<size_t>(f)];
        m.elementData.push_back(std::move(data));
    }

    zomar::AdvConnTable adv;
    zomar::ReadAdvConn(ctx.caseDir, adv, *sides);
    for (int i = 1; i <= adv.count; ++i) {
        const auto& row = adv.row[static_cast<size_t>(i)];
        m.advConns.push_back({row[1], row[2], row[3]});
    }
    zomar::FluidTable fluids;
    zomar::ReadFluids(ctx.caseDir, fluids, m.zoneCount);
    for (int i = 1; i <= m.zoneCount; ++i) m.fluids.push_back(fluids[static_cast<size_t>(i)][2]);

    auto walls = std::make_unique<zomar::WallsLib>();
    zomar::ReadWallsLib(ctx.projectDir, *walls);
    for (int w = 1; w <= walls->NumWalls; ++w) {
        CaseModel::Wall wall;
        wall.name = walls->WallNames[static_cast<size_t>(w)];
        for (int k = 1; k <= walls->WallLayerCount[static_cast<size_t>(w)]; ++k) {
            const auto& layer = walls->WallLayers[static_cast<size_t>(w)][static_cast<size_t>(k)];
            wall.layers.push_back({layer[0], layer[1]});
        }
        m.walls.push_back(std::move(wall));
    }

    zomar::SiteData site{};
    zomar::ReadSiteInp(ctx.caseDir, site);
    for (int i = 1; i <= zomar::kSiteLines; ++i) m.site[static_cast<size_t>(i - 1)] = site[static_cast<size_t>(i)];
    zomar::MISchedTable curtains{};
    zomar::ReadMISched(ctx.caseDir, curtains);
    for (int mon = 1; mon <= 12; ++mon)
        m.curtainSchedule[static_cast<size_t>(mon - 1)] = {curtains[static_cast<size_t>(mon)][1],
                                                           curtains[static_cast<size_t>(mon)][2]};
    zomar::GenParsData pars{};
    zomar::ReadGenPars(ctx.caseDir, pars);
    for (int i = 1; i <= zomar::kGenParsLines; ++i) m.genPars[static_cast<size_t>(i - 1)] = pars[static_cast<size_t>(i)];
    // Emptied first, so that a case without OUTPUT.INP never takes the
    // values of another case.
    zomar::OutputHeader header{};
    zomar::OutputFlags flags{};
    zomar::ReadOutputSpec(ctx.caseDir, header, flags);
    for (int i = 1; i <= 3; ++i) m.outputHeader[static_cast<size_t>(i - 1)] = header[static_cast<size_t>(i)];
    for (int z = 1; z <= zomar::kMaxZones; ++z)
        for (int q = 1; q <= zomar::kOutputFlagsPerZone; ++q)
            m.outputFlags[static_cast<size_t>(z - 1)][static_cast<size_t>(q - 1)] =
                flags[static_cast<size_t>(z)][static_cast<size_t>(q)];

    zomar::ForcedVentTable vent;
    zomar::ReadForceVent(ctx.caseDir, vent, connections);
    for (int i = 1; i <= vent.count; ++i) {
        const auto& row = vent.row[static_cast<size_t>(i)];
        m.forcedVent.push_back({row[1], row[2], row[3]});
    }

    auto opaque = std::make_unique<zomar::OpaqueLib>();
    zomar::ReadOpaqueLib(ctx.projectDir, *opaque);
    for (int i = 1; i <= opaque->NumOpaqueLib; ++i) {
        const auto& c = opaque->cell[static_cast<size_t>(i)];
        m.opaque.push_back({c[1], c[2], c[3], c[4], c[5]});
    }
    auto moveIns = std::make_unique<zomar::MoveInsLib>();
    zomar::ReadMoveInsLib(ctx.projectDir, *moveIns);
    for (int i = 1; i <= moveIns->NumMoveInsLib; ++i) {
        const auto& c = moveIns->cell[static_cast<size_t>(i)];
        m.moveIns.push_back({moveIns->number[static_cast<size_t>(i)], c[1], c[2], c[3]});
    }

    if (std::optional<fs::path> hvac = platform::findFile(ctx.caseDir, "HVAC_Cal.Inp");
        hvac && fs::is_regular_file(*hvac)) {
        std::vector<std::string> lines = platform::readLines(*hvac);
        for (std::string& l : lines) l = zomar::TrimBlanks(l);
        m.hvacLines = std::move(lines);
    }
    return model;
}

void writeFile(const fs::path& caseDir, const char* name, const std::vector<std::string>& lines) {
    try {
        platform::writeLinesAtomic(platform::resolveForWrite(caseDir, name), lines);
    } catch (const std::exception& e) {
        throw PrepareError(std::string("Cannot write ") + name + ": " + e.what());
    }
}

}  // namespace

void prepareCase(const PrepareContext& context) {
    std::error_code ec;
    if (!fs::is_directory(context.caseDir, ec))
        throw PrepareError("The case folder " + context.caseDir.string() + " does not exist");
    std::unique_ptr<CaseModel> model = readCase(context);
    std::vector<std::string> dat1, dat2, dat3, dat4;
    try {
        // Every file is made before any is written, so bad input leaves the
        // prepared files of the last preparation as they were.
        dat1 = geometryLines(*model);
        dat2 = wallLines(*model);
        dat3 = siteLines(*model);
        dat4 = thermalLoadLines(*model);
    } catch (const CaseDataError& e) {
        throw PrepareError(std::string(e.what()) + " (case " + context.caseDir.string() + ")");
    }
    writeFile(context.caseDir, "DAT1.DAT", dat1);
    writeFile(context.caseDir, "DAT2.DAT", dat2);
    writeFile(context.caseDir, "DAT3.DAT", dat3);
    writeFile(context.caseDir, "DAT4.DAT", dat4);
}

int caseZoneCount(const fs::path& caseDir) {
    auto sides = std::make_unique<zomar::ElementSides>();
    zomar::ReadElementSides(caseDir, *sides);
    zomar::VolumeList volumes;
    zomar::BuildVolumeList(volumes, *sides);
    return volumes.count;
}

void writeGeometryForView(const PrepareContext& context) {
    std::unique_ptr<CaseModel> model = readCase(context);
    std::vector<std::string> dat1;
    try {
        dat1 = geometryLines(*model, false);
    } catch (const CaseDataError& e) {
        throw PrepareError(std::string(e.what()) + " (case " + context.caseDir.string() + ")");
    }
    writeFile(context.caseDir, "DAT1.DAT", dat1);
}

}  // namespace zomar::runner
