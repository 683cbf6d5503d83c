#include "frontend/site/results_logic.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "frontend/model/registers.h"
#include "frontend/model/text_helpers.h"
#include "platform/files.h"

namespace zomar::site {

const char* resultExtension(ResultType type) { return type == ResultType::Listings ? "LIS" : "TXT"; }

std::vector<std::string> filesWithExtension(const fs::path& folder, const std::string& extension) {
    const std::string tail = "." + ToUpperText(extension);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.size() > tail.size() && ToUpperText(name.substr(name.size() - tail.size())) == tail &&
            it->is_regular_file(typeError))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = ToUpperText(a), ub = ToUpperText(b);
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

std::string convertedListing(const std::string& bytes, bool decimalComma) {
    const char from = decimalComma ? '.' : ',', to = decimalComma ? ',' : '.';
    std::vector<std::string> lines = platform::splitLines(bytes);
    for (std::string& line : lines) {
        line = TrimBlanks(line);
        std::replace(line.begin(), line.end(), from, to);
    }
    return platform::joinCrLf(lines);
}

ListingCopies::~ListingCopies() {
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

fs::path ListingCopies::write(const fs::path& listing, bool decimalComma, std::string& problem) {
    try {
        if (folder_.empty()) {
            std::string name = (fs::temp_directory_path() / "zomar-listings-XXXXXX").string();
            if (!::mkdtemp(name.data()))
                throw std::runtime_error("Cannot create a folder in " + platform::pathText(fs::temp_directory_path()));
            folder_ = name;
        }
        const fs::path caseDir = listing.parent_path();
        const fs::path dir = folder_ / caseDir.parent_path().filename() / caseDir.filename();
        fs::create_directories(dir);
        const fs::path copy = dir / listing.filename();
        platform::atomicWrite(copy, convertedListing(platform::readBytes(listing), decimalComma));
        return copy;
    } catch (const std::exception& e) {
        problem = e.what();
        return {};
    }
}

bool ResultViewer::load() {
    cases_.clear();
    selected_ = -1;
    type_ = ResultType::Tables;
    const CaseRegister reg = ReadCaseRegisterFile(state_.CurProjectDir);
    if (reg.outcome == ReadOutcome::Unreadable) {
        prompter_.message(kResultsCaption, UnreadableRegisterText(reg.file, false), Buttons::Ok, Icon::Warning);
        return false;
    }
    FillCaseList(state_, cases_);
    if (!cases_.empty()) selected_ = 0;
    for (size_t i = 0; i < cases_.size(); ++i) {
        if (ParseCaseLine(cases_[i]).name == state_.CurCaseName) {
            selected_ = static_cast<int>(i);
            break;
        }
    }
    list();
    return true;
}

std::string ResultViewer::caption() const {
    return std::string(kResultsCaption) + " - Project : " + ToLowerText(state_.CurProjectName);
}

void ResultViewer::selectCase(int index) {
    selected_ = index >= 0 && index < static_cast<int>(cases_.size()) ? index : -1;
    list();
}

void ResultViewer::selectType(ResultType type) {
    type_ = type;
    list();
}

void ResultViewer::list() {
    folder_.clear();
    files_.clear();
    if (selected_ < 0) return;
    const auto dir = CaseDirectory(state_.CurProjectDir, ParseCaseLine(cases_[selected_]).name);
    if (!dir) return;
    folder_ = *dir;
    files_ = filesWithExtension(folder_, resultExtension(type_));
}

bool ResultViewer::open(const std::string& name) {
    if (folder_.empty()) return false;
    const fs::path file = folder_ / name;
    if (type_ == ResultType::Tables) {
        if (opener_(file.string())) return true;
        prompter_.message(kResultsCaption, "The desktop has no program to open " + platform::pathText(file), Buttons::Ok,
                          Icon::Warning);
        return false;
    }
    std::string problem;
    const fs::path copy = copies_.write(file, state_.DecimalComma, problem);
    if (copy.empty()) {
        prompter_.message(kResultsCaption, "The listing " + platform::pathText(file) + " could not be converted for display: " +
                                               problem, Buttons::Ok, Icon::Warning);
        return false;
    }
    if (opener_(copy.string())) return true;
    prompter_.message(kAppTitle, "No Excel program was found ! ", Buttons::Ok, Icon::None);
    return false;
}

}  // namespace zomar::site
