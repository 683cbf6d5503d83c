/*
 * Lists the result files of a selected case and opens one through the desktop. ResultViewer keeps
 * the case lines, the selected index and the type; selectCase, selectType and a successful load
 * end in list, which rebuilds the folder and the file names from them. open passes a table on
 * unchanged, while a listing first goes through ListingCopies, which reads it, converts its
 * numbers and writes the result below a temporary folder. The viewer holds the ListingCopies
 * object by reference, so that object must outlive it.
 */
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

const char* resultExtension(ResultType type) {
    return type == ResultType::Listings ? "LIS" : "TXT";
}

std::vector<std::string> filesWithExtension(const fs::path& folder, const std::string& extension) {
    // With the extension TXT the tail is .TXT, so zone.txt matches; the strict length test below
    // leaves out a file named just .txt.
    const std::string tail = "." + ToUpperText(extension);
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep a folder that is absent or stops being readable from throwing: the
    // names found so far are returned, possibly none.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.size() > tail.size() &&
            ToUpperText(name.substr(name.size() - tail.size())) == tail &&
            it->is_regular_file(typeError))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = ToUpperText(a), ub = ToUpperText(b);
        // Names that differ only in letter case fall back to the plain comparison, so their order
        // does not depend on the order of the directory.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Where, in the word TEXT[FIRST, LAST), a number of the listing stands whose
// decimal separator is FROM: after opening marks ("(", "=", ...), an
// optional sign, digits, FROM, digits and an optional exponent (E or D,
// optional sign, digits), before closing marks (")", ",", ";", ":", "%",
// ...). The position of its separator, or npos when the word is no such
// number (a path, a name, a date with two points).
std::size_t separatorOfNumber(const std::string& text, std::size_t first, std::size_t last,
                              char from) {
    static const std::string opening = "([{<=:", closing = ")]}>,;:%=";
    std::size_t b = first, e = last;
    while (b < e && opening.find(text[b]) != std::string::npos) ++b;
    while (e > b && text[e - 1] != from && closing.find(text[e - 1]) != std::string::npos) --e;
    std::size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t intStart = i;
    while (i < e && digit(text[i])) ++i;
    // Digits are required on both sides of the separator, so with the point as FROM both .5 and 5.
    // are left as they are.
    if (i == intStart || i >= e || text[i] != from) return std::string::npos;
    const std::size_t separator = i++;
    const std::size_t fracStart = i;
    while (i < e && digit(text[i])) ++i;
    if (i == fracStart) return std::string::npos;
    if (i < e && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t expStart = i;
        while (i < e && digit(text[i])) ++i;
        if (i == expStart) return std::string::npos;
    }
    // Anything left over makes the word no number. With the point as FROM, the word (-3.5E-02),
    // gives the index 3 when it starts the line, while 12.03.1999 stops at its second point and
    // gives npos.
    return i == e ? separator : std::string::npos;
}

}  // namespace

std::string convertedListing(const std::string& bytes, bool decimalComma) {
    const char from = decimalComma ? '.' : ',', to = decimalComma ? ',' : '.';
    std::vector<std::string> lines = platform::splitLines(bytes);
    for (std::string& line : lines) {
        // Word by word: only the separator of a number changes; names, paths,
        // dates and every blank stay as they are, so the columns keep lining up.
        for (std::size_t w = 0; w < line.size();) {
            if (line[w] == ' ' || line[w] == '\t') {
                ++w;
                continue;
            }
            std::size_t end = line.find_first_of(" \t", w);
            if (end == std::string::npos) end = line.size();
            const std::size_t at = separatorOfNumber(line, w, end, from);
            // One character replaces another, so the line keeps its length and END stays valid.
            if (at != std::string::npos) line[at] = to;
            w = end;
        }
    }
    return platform::joinCrLf(lines);
}

ListingCopies::~ListingCopies() {
    if (folder_.empty()) return;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

fs::path ListingCopies::write(const fs::path& listing, bool decimalComma, std::string& problem) {
    try {
        if (folder_.empty()) {
            std::string name = (fs::temp_directory_path() / "zomar-listings-XXXXXX").string();
            // mkdtemp fills in the XXXXXX in place, which is why it gets the string's own buffer.
            // folder_ is set only after it succeeds, so after a failure the next write tries
            // again.
            if (!::mkdtemp(name.data()))
                throw std::runtime_error("Cannot create a folder in " +
                                         platform::pathText(fs::temp_directory_path()));
            folder_ = name;
        }
        const fs::path caseDir = listing.parent_path();
        // A listing House/Base/ZONES.LIS in some projects folder is copied to House/Base/ZONES.LIS
        // below folder_.
        const fs::path dir = folder_ / caseDir.parent_path().filename() / caseDir.filename();
        fs::create_directories(dir);
        const fs::path copy = dir / listing.filename();
        platform::atomicWrite(copy, convertedListing(platform::readBytes(listing), decimalComma),
                              platform::Durability::remadeByRerun);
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
        prompter_.message(kResultsCaption, UnreadableRegisterText(reg.file, false), Buttons::Ok,
                          Icon::Warning);
        return false;
    }
    FillCaseList(state_, cases_);
    // The first case is the fallback when no name matches the current case; an empty register
    // leaves -1, and list then shows no files.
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
    // An index outside the list, such as the -1 a list widget reports for no row, selects no case
    // and empties the file list.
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
    // No folder is set when no case is selected or its directory was not found; the result is then
    // false without a message.
    if (folder_.empty()) return false;
    const fs::path file = folder_ / name;
    if (type_ == ResultType::Tables) {
        if (opener_(file.string())) return true;
        prompter_.message(kResultsCaption,
                          "The desktop has no program to open " + platform::pathText(file),
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    std::string problem;
    // The copy is made anew at each opening, so it follows the present listing and the present
    // DecimalComma setting.
    const fs::path copy = copies_.write(file, state_.DecimalComma, problem);
    if (copy.empty()) {
        prompter_.message(kResultsCaption,
                          "The listing " + platform::pathText(file) +
                              " could not be converted for display: " + problem,
                          Buttons::Ok, Icon::Warning);
        return false;
    }
    if (opener_(copy.string())) return true;
    prompter_.message(kAppTitle, "No Excel program was found ! ", Buttons::Ok, Icon::None);
    return false;
}

}  // namespace zomar::site
