/*
 * Converts the cases of a project, and then its curtain library, from the version-1.2 form to that
 * of 2.0. For each case the first line of SITE.INP tells whether there is work to do; the new
 * SITE.INP and SURFACE.INP are first written under temporary names, then renamed over the old
 * ones, and only after that are the two files that are not carried over deleted. An error ends the
 * run with its text in the report, next to the cases converted until then.
 */
#include "frontend/projects/converter.h"

#include <exception>
#include <stdexcept>
#include <system_error>

#include "frontend/model/elements.h"
#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::projects {

namespace {

// A converted file waiting under its temporary name.
struct Pending {
    // Both paths lie in the same folder, so the rename stays within one file system and replaces
    // the target.
    fs::path temp, target;
};

std::vector<std::string> trimmedLines(const fs::path& file) {
    std::vector<std::string> lines = platform::readLines(file);
    for (std::string& l : lines) l = platform::trimBlanks(l);
    return lines;
}

Pending writeTemp(const fs::path& file, const std::vector<std::string>& lines) {
    // SITE.INP waits as XSITE.INP beside the original, which stays untouched until the rename.
    const fs::path temp = file.parent_path() / ("X" + file.filename().string());
    platform::writeLinesAtomic(temp, lines, platform::Durability::durable);
    return {temp, file};
}

void dropTemps(const std::vector<Pending>& pending) {
    for (const Pending& p : pending) {
        // A failed removal is ignored so that the report keeps the error that led here.
        std::error_code ignore;
        fs::remove(p.temp, ignore);
    }
}

// LINES of the version-1.2 form (whole blocks of 29, blank lines at the end aside).
std::vector<std::string> convertSurface(std::vector<std::string> lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::vector<std::string> out;
    // The lines must be whole blocks of 29, or the copy would run past their end; the caller
    // converts only what SurfaceLinesLayout calls Old. Two elements, 58 lines, start at b = 0 and
    // 29 and become 60 lines.
    for (size_t b = 0; b < lines.size(); b += 29) {
        out.insert(out.end(), lines.begin() + static_cast<long>(b),
                   lines.begin() + static_cast<long>(b + 29));
        // The eighth and ninth lines of a block hold the front and back side; the flag made from
        // them becomes its thirtieth line.
        out.push_back(std::string(kTabText) + LeakageFlag(lines[b + 7], lines[b + 8]));
    }
    return out;
}

// MOVEINS.LIB in the version-1.2 form: no name field, so field 2 is the
// transmittance, a number.
bool curtainsAreOld(const std::vector<std::string>& lines) {
    // The first line that is not empty decides for the whole file. A file without such a line is
    // not old and stays as it is.
    for (const std::string& l : lines) {
        if (l.empty()) continue;
        const std::string second = platform::trimBlanks(NthField(l, kTabText, 2));
        return IsNumberText(second) || IsRealNumberText(second);
    }
    return false;
}

// Puts a made-up name in as field 2 and moves the old fields 2 and up one place on: 1, 50, 30
// becomes 1, Curtain type_1, 50, 30. As that name is no number, curtainsAreOld turns the result
// down on a later run. Empty lines are dropped and not counted, so the numbers have no gaps.
std::vector<std::string> convertCurtains(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    int n = 0;
    for (const std::string& l : lines) {
        if (l.empty()) continue;
        ++n;
        out.push_back(NthField(l, kTabText, 1) + kTabText + "Curtain type_" + std::to_string(n) +
                      kTabText + NthField(l, kTabText, 2) + kTabText + NthField(l, kTabText, 3) +
                      kTabText + StrAfterNth(l, kTabText, 3));
    }
    return out;
}

std::optional<fs::path> projectFolder(const fs::path& localPath, const ProjectRecord& record) {
    return ProjectDirectory(localPath, record);
}

}  // namespace

// Sides above 0 are zones. Front 1 and back 2 give " 0"; front 0 or -1 with back 1 gives " 1", as
// one side is then not a zone.
std::string LeakageFlag(const std::string& front, const std::string& back) {
    return LeadingNumber(front) <= 0 || LeadingNumber(back) <= 0 ? " 1" : " 0";
}

// STATUS is cleared first and set again on each path that returns no names. The names are in lower
// case, as in the lists of ConvertProject's report.
std::vector<std::string> ConverterCases(const fs::path& localPath, const ProjectRecord& record,
                                        std::string& status) {
    std::vector<std::string> names;
    status.clear();
    const std::optional<fs::path> project = projectFolder(localPath, record);
    const CaseRegister reg = project ? ReadCaseRegisterFile(*project) : CaseRegister{};
    if (reg.outcome == ReadOutcome::Unreadable) {
        status = UnreadableRegisterText(reg.file, false);
        return names;
    }
    if (reg.outcome != ReadOutcome::Read) {
        status = "Can't find file Cases.lib";
        return names;
    }
    for (const CaseRecord& r : reg.records) names.push_back(ToLowerText(r.name));
    if (names.empty()) status = "There are no cases";
    return names;
}

// A case that fails is in neither list of the report; the cases after it and the curtain library
// are then left alone.
ConversionReport ConvertProject(const fs::path& localPath, const ProjectRecord& record) {
    ConversionReport report;
    const std::optional<fs::path> project = projectFolder(localPath, record);
    if (!project) {
        report.error = "The project register names no folder for " + record.name;
        return report;
    }
    for (const CaseRecord& r : ReadCaseRegister(*project)) {
        const std::string name = ToLowerText(r.name);
        // The one folder rule: a register line never leads out of the project.
        const std::optional<fs::path> caseDir = CaseDirectory(*project, r.name);
        const std::optional<fs::path> site =
            caseDir ? platform::findFile(*caseDir, "SITE.INP") : std::nullopt;
        // A case without a usable folder or SITE.INP is listed as not converted, and the run goes
        // on.
        if (!site || !FileExists(*site)) {
            report.notConverted.push_back(name);
            continue;
        }
        // Declared outside the try block so that the handler can still remove the temporary files.
        std::vector<Pending> pending;
        try {
            std::vector<std::string> siteLines = trimmedLines(*site);
            // Text before a TAB marks a converted file, because the conversion appends to this
            // line: "Delft" becomes "Delft", TAB, 0, TAB, 0 and is recognised on the next run.
            if (!siteLines.empty() && !StrBefore(siteLines[0], kTabText).empty()) {
                report.notConverted.push_back(name);  // already in the version-2.0 form
                continue;
            }
            // An empty file gets one line, as the next statement needs a first line to extend.
            if (siteLines.empty()) siteLines.push_back("");
            siteLines[0] += std::string(kTabText) + "0" + kTabText + "0";
            pending.push_back(writeTemp(*site, siteLines));
            if (const std::optional<fs::path> surface = platform::findFile(*caseDir, "SURFACE.INP");
                surface && fs::is_regular_file(*surface)) {
                std::vector<std::string> lines = trimmedLines(*surface);
                SurfaceFault oldFault;
                // A file that is neither Old nor Damaged is kept unchanged. The throw for a
                // damaged one comes before any rename, so the handler only has the waiting
                // SITE.INP to remove.
                const SurfaceLayout form = SurfaceLinesLayout(lines, nullptr, &oldFault);
                if (form == SurfaceLayout::Old)
                    pending.push_back(writeTemp(*surface, convertSurface(lines)));
                // Neither form: blocks of 29 lines would cut the elements
                // wrongly, so nothing of the case is converted.
                else if (form == SurfaceLayout::Damaged)
                    throw std::runtime_error(
                        platform::pathText(*surface) +
                        " is not in the form of version 1.2 (a name and 28 lines of a TAB and "
                        "a value to an element), nor in that of 2.0: " +
                        SurfaceFaultText(oldFault));
            }
            // Every new file is ready: they take their names, and the old
            // files of the version-1.2 form go.
            for (const Pending& p : pending) {
                std::error_code ec;
                fs::rename(p.temp, p.target, ec);
                if (ec)
                    throw std::runtime_error("Cannot rename " + platform::pathText(p.temp) + ": " +
                                             ec.message());
            }
            // The temporary names are gone now, so an error while deleting below leaves the
            // handler nothing to remove.
            pending.clear();
            for (const char* old : {"FORCEVEN.INP", "HVAC_Cal.Inp"})
                if (const std::optional<fs::path> f = platform::findFile(*caseDir, old)) {
                    std::error_code ec;
                    fs::remove(*f, ec);
                    if (ec)
                        throw std::runtime_error("Cannot delete " + platform::pathText(*f) + ": " +
                                                 ec.message());
                }
        } catch (const std::exception& e) {
            dropTemps(pending);
            report.error = e.what();
            return report;
        }
        report.converted.push_back(name);
    }
    if (const std::optional<fs::path> curtains = platform::findFile(*project, "MOVEINS.LIB");
        curtains && fs::is_regular_file(*curtains)) {
        // An error here is caught separately and only adds its text: the cases already converted
        // stay in the report.
        try {
            const std::vector<std::string> lines = trimmedLines(*curtains);
            if (curtainsAreOld(lines)) {
                const Pending p = writeTemp(*curtains, convertCurtains(lines));
                std::error_code ec;
                fs::rename(p.temp, p.target, ec);
                if (ec) {
                    // The temporary file is removed here because p is out of scope in the handler.
                    dropTemps({p});
                    throw std::runtime_error("Cannot rename " + platform::pathText(p.temp) + ": " +
                                             ec.message());
                }
            }
        } catch (const std::exception& e) {
            report.error = e.what();
        }
    }
    return report;
}

}  // namespace zomar::projects
