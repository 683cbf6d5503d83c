/*
 * Works out which files a run of the chain makes again and clears them from the case folder before
 * the run, and words the message for a folder that cannot be locked. The first marked program
 * decides everything: it and the programs after it count as run again, whether marked or not. The
 * list of names drives a walk over the folder, while the comfort base file is handled apart
 * because its earlier sections may still be needed. Leftover temporary files go last. A failure
 * throws at once, and what was removed before it stays removed.
 */
#include "frontend/runner/case_results.h"

#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "calc/common/comfort/comfort_data.h"
#include "calc/common/comfort/komfort.h"
#include "platform/files.h"

namespace zomar::runner {

namespace {

// What each chain program (chain order) writes whole, beside its listing.
const std::array<std::vector<const char*>, kChainPrograms>& scratchFiles() {
    static const std::array<std::vector<const char*>, kChainPrograms> files{{
        {"1.DAT", "2.DAT", "3.DAT", "4.DAT"},
        {"5.DAT"},
        {"6.DAT", "7.DAT"},
        {"8.DAT"},
        {"9.DAT"},
        {},
    }};
    return files;
}

constexpr const char* kResultTables[] = {"MonthlySummary.TXT", "Vol_load.txt", "Surf_tmp.TXT",
                                         "OuterSurf_tmp.TXT", "Air_flows.TXT"};
// The comfort base file is not listed here, since a run that starts after Znod must keep its first
// sections.
constexpr const char* kComfortFiles[] = {zc::kComfortTextFileName, zc::kComfortHourFileName};

// The section of the comfort base file after which program P (chain order)
// writes its own; nothing for a program that writes none there. Znod starts
// the file.
std::optional<const char*> sectionBefore(int p) {
    switch (p) {
        case 1:
            return "ZNOD";  // Zkf
        case 4:
            return "ZKF";  // Zrad
        case 5:
            return "ZRAD";  // Zqv
        default:
            return std::nullopt;
    }
}

// A file that is already gone is no error: fs::remove then returns false and leaves the code
// clear.
void removeEntry(const fs::path& entry) {
    std::error_code ec;
    fs::remove(entry, ec);
    if (ec)
        throw std::runtime_error("Cannot delete the old result " + platform::pathText(entry) +
                                 ": " + ec.message());
}

// The first marked program (chain order), or nothing.
std::optional<int> firstMarked(const ProgramMarks& marks) {
    for (int p = 0; p < kChainPrograms; ++p)
        if (marks[static_cast<std::size_t>(p)]) return p;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> runResultNames(const ProgramMarks& marks) {
    std::vector<std::string> names;
    const std::optional<int> first = firstMarked(marks);
    if (!first) return names;
    // The marks after the first are not looked at. With only index 3 marked, the names are the
    // listings of programs 3, 4 and 5 with 8.DAT and 9.DAT, then the tables and comfort files.
    for (int p = *first; p < kChainPrograms; ++p) {
        names.push_back(std::string(chainPrograms()[static_cast<std::size_t>(p)].name) + ".lis");
        for (const char* f : scratchFiles()[static_cast<std::size_t>(p)]) names.push_back(f);
    }
    for (const char* t : kResultTables) names.push_back(t);
    for (const char* c : kComfortFiles) names.push_back(c);
    // The temporary names that the programs of earlier builds wrote beside
    // their results and left when they were ended.
    if (*first <= 4) names.push_back("9.DAT.tmp");  // Zrad
    for (const char* t : kResultTables) names.push_back(std::string(t) + ".tmp");
    for (const char* c : kComfortFiles) names.push_back(std::string(c) + ".new");
    return names;
}

std::string caseLockText(const platform::FolderLock& lock) {
    const std::string folder = platform::pathText(lock.folder());
    if (lock.state() == platform::FolderLock::State::Busy) {
        std::string by;
        // Without a process number the text names no process, even if a holder name is known.
        if (lock.holderPid() > 0) {
            by = " by process " + std::to_string(lock.holderPid());
            if (!lock.holderName().empty())
                by += " (" + platform::systemTextToLatin1(lock.holderName()) + ")";
        }
        return "The case " + folder + " is being calculated" + by +
               ".\r\nIt can be calculated again when that run has ended.";
    }
    return "The case folder " + folder + " cannot be locked for the run: " + lock.problem();
}

void removeRunResults(const fs::path& caseDir, const ProgramMarks& marks,
                      const std::vector<fs::path>& keep) {
    const std::vector<std::string> names = runResultNames(marks);
    std::error_code ec;
    // Walks the real entries instead of building paths from the names, so each spelling in the
    // folder is found, whatever its letter case. A failed increment ends the loop with the code
    // set, which the check after the loop reports.
    for (fs::directory_iterator it(caseDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        bool result = false;
        for (const std::string& n : names)
            result = result || platform::sameNameIgnoringCase(entry, n);
        if (!result) continue;
        std::error_code sec;
        // The status of the link itself is taken, so a link to a folder is removed as a link and
        // its target stays. If the status cannot be read, the entry goes on to removeEntry, which
        // reports a failure.
        if (fs::is_directory(it->symlink_status(sec))) continue;
        removeEntry(it->path());
    }
    if (ec)
        throw std::runtime_error("Cannot read the case folder " + platform::pathText(caseDir) +
                                 ": " + ec.message());

    // The comfort base file: whole when Znod runs, else from the section of
    // the first program from the first marked one on that writes one.
    const std::optional<int> first = firstMarked(marks);
    // With no mark the start value equals the end, so the base file is left alone.
    for (int p = first.value_or(kChainPrograms); p < kChainPrograms; ++p) {
        if (p == 0) {
            // Repeats until findFile finds no more, as one call gives one path; a folder of that
            // name ends the search.
            while (const std::optional<fs::path> base =
                       platform::findFile(caseDir, zc::kComfortBaseFileName)) {
                std::error_code sec;
                if (fs::is_directory(fs::symlink_status(*base, sec))) break;
                removeEntry(*base);
            }
            break;
        }
        // Example: with index 2 marked first, programs 2 and 3 write no section, so index 4
        // decides and the file is cut after ZKF, which keeps what Znod and Zkf wrote.
        if (const std::optional<const char*> before = sectionBefore(p)) {
            if (const std::optional<fs::path> base =
                    platform::findFile(caseDir, zc::kComfortBaseFileName)) {
                try {
                    zc::komfortCutAfter(*base, *before);
                } catch (const std::exception& e) {
                    throw std::runtime_error(
                        std::string("The old comfort sections cannot be removed: ") + e.what());
                }
            }
            // One cut is enough, because the sections of later programs lie behind it.
            break;
        }
    }

    // Done even when no program is marked; only the first problem is reported.
    const std::vector<std::string> left = platform::removeTemporaryFiles(caseDir, keep);
    if (!left.empty()) throw std::runtime_error(left.front());
}

}  // namespace zomar::runner
