#include "frontend/runner/prepare.h"

#include <memory>
#include <optional>

#include "frontend/model/case_model.h"
#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "frontend/runner/case_files.h"
#include "platform/files.h"

namespace zomar::runner {

namespace {

std::string inCase(const PrepareContext& ctx) { return " (case " + platform::pathText(ctx.caseDir) + ")"; }

// Refuses an element file of version 1.2, naming the converter: read as
// the new form, 30 lines to an element where it has 29, every element after
// the first would be misread. Each entry checks it before it reads the case.
void refuseOldForm(const fs::path& caseDir) {
    if (zomar::SurfaceFileIsOldForm(caseDir))
        throw PrepareError(zomar::OldFormSurfaceText(platform::resolveFile(caseDir, zomar::kSurfaceFile)));
}

// Reads the case into MODEL; refuses a case whose inputs could not be read
// whole. WHOLECASE: every input counts; otherwise only those of the geometry.
void readCase(const PrepareContext& ctx, zomar::CaseModel& model, bool wholeCase) {
    const zomar::CaseReadResults read = zomar::ReadCaseModel(ctx.projectDir, ctx.caseDir, ctx.caseText, model);
    if (!read.zonesFit)
        throw PrepareError("An element of case " + platform::pathText(ctx.caseDir) + " names a zone above " +
                           std::to_string(zomar::kMaxZones) + "; a case has at most " +
                           std::to_string(zomar::kMaxZones) + " zones");
    for (const zomar::ReadResult& r : read.all) {
        if (!r.failed()) continue;
        const std::string name = zomar::ToUpperText(r.file.filename().string());
        const bool geometry = name == zomar::kSurfaceFile || name == zomar::kAdvConnFile || name == zomar::kFluidsFile;
        if (wholeCase || geometry) throw PrepareError(zomar::ReadProblemText(r) + inCase(ctx));
    }
    if (wholeCase && read.site.outcome == zomar::ReadOutcome::Missing)
        throw PrepareError("The case has no " + std::string(zomar::kSiteFile) + " (site, period and climate file): " +
                           read.site.file.string());
}

void writeFile(const fs::path& caseDir, const char* name, const std::vector<std::string>& lines) {
    try {
        platform::writeLinesAtomic(platform::resolveFile(caseDir, name), lines);
    } catch (const std::exception& e) {
        throw PrepareError(std::string("Cannot write ") + name + ": " + e.what());
    }
}

}  // namespace

void prepareCase(const PrepareContext& context) {
    std::error_code ec;
    if (!fs::is_directory(context.caseDir, ec))
        throw PrepareError("The case folder " + platform::pathText(context.caseDir) + " does not exist");
    refuseOldForm(context.caseDir);
    // A case of one zone has no forced ventilation: its only connection is
    // from the outdoors, which no fan can balance. Its FORCEVEN.INP goes
    // before the case is read.
    if (caseZoneCount(context.caseDir) == 1) {
        if (const std::optional<fs::path> flows = platform::findFile(context.caseDir, zomar::kForceVenFile)) {
            std::error_code removed;
            fs::remove(*flows, removed);
            if (removed)
                throw PrepareError("Cannot delete " + platform::pathText(*flows) + " of the one-zone case: " + removed.message());
        }
    }
    auto model = std::make_unique<zomar::CaseModel>();
    readCase(context, *model, true);
    const std::string waterFlows = zomar::WaterZoneFlowsText(model->fluids, model->zoneCount(), model->forcedVent);
    if (!waterFlows.empty())
        throw PrepareError(waterFlows + "\rA volume filled with water takes no air: set its flows to 0 in the "
                                        "forced-ventilation editor, or fill it with air." + inCase(context));
    std::vector<std::string> dat1, dat2, dat3, dat4;
    try {
        // Every file is made before any is written, so bad input leaves the
        // prepared files of the last preparation as they were.
        dat1 = geometryLines(*model);
        dat2 = wallLines(*model);
        dat3 = siteLines(*model);
        dat4 = thermalLoadLines(*model, context.accuracyLevel);
    } catch (const CaseDataError& e) {
        throw PrepareError(std::string(e.what()) + inCase(context));
    }
    writeFile(context.caseDir, "DAT1.DAT", dat1);
    writeFile(context.caseDir, "DAT2.DAT", dat2);
    writeFile(context.caseDir, "DAT3.DAT", dat3);
    writeFile(context.caseDir, "DAT4.DAT", dat4);
}

int caseZoneCount(const fs::path& caseDir, zomar::ReadResult* read) {
    auto sides = std::make_unique<zomar::ElementSides>();
    const zomar::ReadResult r = zomar::ReadElementSides(caseDir, *sides);
    if (read) *read = r;
    zomar::VolumeList volumes;
    zomar::BuildVolumeList(volumes, *sides);
    return volumes.count;
}

void writeGeometryForView(const PrepareContext& context) {
    refuseOldForm(context.caseDir);
    auto model = std::make_unique<zomar::CaseModel>();
    readCase(context, *model, false);
    std::vector<std::string> dat1;
    try {
        dat1 = geometryLines(*model, false);
    } catch (const CaseDataError& e) {
        throw PrepareError(std::string(e.what()) + inCase(context));
    }
    writeFile(context.caseDir, "DAT1.DAT", dat1);
}

}  // namespace zomar::runner
