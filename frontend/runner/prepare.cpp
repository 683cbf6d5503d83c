#include "frontend/runner/prepare.h"

#include <memory>

#include "frontend/model/case_model.h"
#include "frontend/model/text_helpers.h"
#include "frontend/runner/case_files.h"
#include "platform/files.h"

namespace zomar::runner {

namespace {

std::string inCase(const PrepareContext& ctx) { return " (case " + platform::pathText(ctx.caseDir) + ")"; }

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
    auto model = std::make_unique<zomar::CaseModel>();
    readCase(context, *model, true);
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
