#include "frontend/runner/prepare.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "frontend/model/case_model.h"
#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "frontend/runner/case_checks.h"
#include "frontend/runner/case_files.h"
#include "frontend/runner/input_check.h"
#include "platform/files.h"

namespace zomar::runner {

namespace {

std::string inCase(const PrepareContext& ctx) {
    return " (case " + platform::pathText(ctx.caseDir) + ")";
}

// Refuses an element file of version 1.2, naming the converter: read as
// the new form, 30 lines to an element where it has 29, every element after
// the first would be misread.
std::optional<std::string> oldFormProblem(const fs::path& caseDir) {
    if (zomar::SurfaceFileLayout(caseDir) == zomar::SurfaceLayout::Old)
        return zomar::OldFormSurfaceText(platform::resolveFile(caseDir, zomar::kSurfaceFile));
    return std::nullopt;
}

// The first element whose side names a zone above the data model's, as
// "SURFACE.INP, line 8, element 3 (Wall), back side: zone 9; a case has at
// most 8 zones".
std::string zoneAboveLimitText(const zomar::CaseModel& model) {
    const std::string limit = "; a case has at most " + std::to_string(zomar::kMaxZones) + " zones";
    for (int e = 1; e <= std::min(model.elements.ElementCount, zomar::kMaxElements); ++e)
        for (int k : {zomar::kFieldFront, zomar::kFieldBack}) {
            const int zone = zomar::LeadingInteger(
                model.elements.ElementData[static_cast<size_t>(e)][static_cast<size_t>(k)]);
            if (zone <= zomar::kMaxZones) continue;
            const int nameLine = model.sources.elements.name[static_cast<size_t>(e)];
            return std::string(zomar::kSurfaceFile) + ", line " + std::to_string(nameLine + k) +
                   ", element " + std::to_string(e) + " (" +
                   platform::shortenedText(model.elements.ElementNames[static_cast<size_t>(e)]) +
                   "), " + (k == zomar::kFieldFront ? "front" : "back") + " side: zone " +
                   std::to_string(zone) + limit;
        }
    return std::string(zomar::kSurfaceFile) + ": an element names a zone above " +
           std::to_string(zomar::kMaxZones) + limit;
}

// What reading the case into MODEL found against it: an input that could
// not be read whole, a missing SITE.INP. WHOLECASE: every input counts, and
// the checks of the values name what is wrong in the elements; otherwise
// only the inputs of the geometry, a damaged element file and a zone beyond
// the data model.
std::vector<std::string> readCase(const PrepareContext& ctx, zomar::CaseModel& model,
                                  bool wholeCase) {
    std::vector<std::string> problems;
    const zomar::CaseReadResults read =
        zomar::ReadCaseModel(ctx.projectDir, ctx.caseDir, ctx.caseText, model);
    if (!wholeCase && model.sources.elements.fault)
        problems.push_back(zomar::SurfaceFaultText(model.sources.elements.fault));
    else if (!wholeCase && !read.zonesFit)
        problems.push_back(zoneAboveLimitText(model));
    for (const zomar::ReadResult& r : read.all) {
        const std::string name = zomar::ToUpperText(r.file.filename().string());
        const bool geometry = name == zomar::kSurfaceFile || name == zomar::kAdvConnFile ||
                              name == zomar::kFluidsFile;
        if (!wholeCase && !geometry) continue;
        if (r.failed()) problems.push_back(zomar::ReadProblemText(r));
        // A file that no editor could have written is not read as another
        // one. A carriage return without its line feed in the element file
        // is its first fault, which names the element too.
        const zomar::SurfaceFault& fault = model.sources.elements.fault;
        const bool toldAsFault = name == zomar::kSurfaceFile && fault &&
                                 fault.line == r.text.strayLine && r.text.strayByte == '\r';
        if (const std::string stray = zomar::StrayByteText(r); !stray.empty() && !toldAsFault)
            problems.push_back(stray);
    }
    if (wholeCase && read.site.outcome == zomar::ReadOutcome::Missing)
        problems.push_back(
            "The case has no " + std::string(zomar::kSiteFile) +
            " (site, period and climate file): " + platform::pathText(read.site.file));
    return problems;
}

// Writes the prepared files FILES (name and lines) in CASEDIR, all of them
// or none; the reason of a failure, or nothing.
std::optional<std::string> writeFiles(
    const fs::path& caseDir,
    std::initializer_list<std::pair<const char*, const std::vector<std::string>*>> files) {
    std::vector<std::pair<fs::path, std::string>> contents;
    for (const auto& [name, lines] : files)
        contents.emplace_back(platform::resolveFile(caseDir, name), platform::joinCrLf(*lines));
    try {
        platform::atomicWriteAll(contents, platform::Durability::remadeByRerun);
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

}  // namespace

std::string PrepareResult::refusalMessage() const {
    if (refusals.empty()) return "";
    return "The case " + platform::pathText(caseDir) +
           " cannot be prepared; no program is started:\r\n" + refusalText(refusals);
}

PreparedFiles makePreparedFiles(const PrepareContext& context) {
    PreparedFiles made;
    PrepareResult& result = made.result;
    result.caseDir = context.caseDir;
    std::error_code ec;
    if (!fs::is_directory(context.caseDir, ec)) {
        result.refusals.push_back("The case folder " + platform::pathText(context.caseDir) +
                                  " does not exist");
        return made;
    }
    if (const auto old = oldFormProblem(context.caseDir)) {
        result.refusals.push_back(*old);
        return made;
    }
    auto model = std::make_unique<zomar::CaseModel>();
    result.refusals = readCase(context, *model, true);
    InputCheck check;
    takeEditorDefaults(*model, check);
    checkCaseInputs(*model, context.caseDir, check);
    result.refusals.insert(result.refusals.end(), check.refusals().begin(), check.refusals().end());
    if (!result.prepared()) return made;
    result.notices = check.notices();

    // A case of one zone has no forced ventilation: its only connection is
    // from the outdoors, which no fan can balance.
    made.oneZone = model->zoneCount() == 1;
    if (made.oneZone)
        for (int k = 1; k <= model->forcedVent.count; ++k)
            model->forcedVent.row[static_cast<size_t>(k)][3] = "0";
    try {
        // Every file is made before any is written, so that bad input leaves
        // the prepared files of the last preparation as they were.
        made.files = {
            {"DAT1.DAT", platform::joinCrLf(geometryLines(*model))},
            {"DAT2.DAT", platform::joinCrLf(wallLines(*model))},
            {"DAT3.DAT", platform::joinCrLf(siteLines(*model))},
            {"DAT4.DAT", platform::joinCrLf(thermalLoadLines(*model, context.accuracyLevel))}};
    } catch (const CaseDataError& e) {
        made.files.clear();
        result.refusals.push_back(std::string(e.what()) + inCase(context));
    }
    return made;
}

void afterPreparedFilesPlaced(const PrepareContext& context, PreparedFiles& prepared) {
    // The case is read, accepted and prepared: only now does its FORCEVEN.INP go.
    if (!prepared.oneZone) return;
    if (const std::optional<fs::path> flows =
            platform::findFile(context.caseDir, zomar::kForceVenFile)) {
        std::error_code removed;
        fs::remove(*flows, removed);
        if (removed)
            prepared.result.refusals.push_back("Cannot delete " + platform::pathText(*flows) +
                                               " of the one-zone case: " + removed.message());
        else
            prepared.result.notices.push_back(kForcedVentDeletedNotice);
    }
}

PrepareResult prepareCase(const PrepareContext& context) {
    PreparedFiles made = makePreparedFiles(context);
    if (!made.result.prepared()) return made.result;
    // The four files go in place together: a later run of only the
    // programs after Znod must not find new geometry beside old loads.
    std::vector<std::pair<fs::path, std::string>> contents;
    for (const auto& [name, bytes] : made.files)
        contents.emplace_back(platform::resolveFile(context.caseDir, name), bytes);
    try {
        platform::atomicWriteAll(contents, platform::Durability::remadeByRerun);
    } catch (const std::exception& e) {
        made.result.refusals.push_back(e.what());
        return made.result;
    }
    afterPreparedFilesPlaced(context, made);
    return made.result;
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
    if (const auto old = oldFormProblem(context.caseDir)) throw PrepareError(*old);
    auto model = std::make_unique<zomar::CaseModel>();
    const std::vector<std::string> problems = readCase(context, *model, false);
    if (!problems.empty()) throw PrepareError(problems.front() + inCase(context));
    // The editors' defaults as the preparation takes them (it tells them).
    InputCheck defaults;
    takeEditorDefaults(*model, defaults);
    std::vector<std::string> dat1;
    try {
        dat1 = geometryLines(*model);
    } catch (const CaseDataError& e) {
        throw PrepareError(std::string(e.what()) + inCase(context));
    }
    if (const auto failed = writeFiles(context.caseDir, {{"DAT1.DAT", &dat1}}))
        throw PrepareError(*failed);
}

}  // namespace zomar::runner
