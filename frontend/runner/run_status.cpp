#include "frontend/runner/run_status.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "calc/common/core/status.h"
#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar::runner {

namespace {

// Parses a whole (optionally signed) integer; nothing when TEXT is not one.
std::optional<int> parseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

}  // namespace

const std::array<ChainProgram, kChainPrograms>& chainPrograms() {
    static const std::array<ChainProgram, kChainPrograms> programs{{
        {"Znod", "znod", "NOD"},
        {"Zkf", "zkf", "KF"},
        {"Zpix", "zpix", "PIX"},
        {"Zcon", "zcon", "CON"},
        {"Zrad", "zrad", "RAD"},
        {"Zqv", "zqv", "QV"},
    }};
    return programs;
}

bool readRunStatus(const fs::path& caseDir, RunStatus& status) {
    std::optional<fs::path> file = platform::findFile(caseDir, "ECM.Dat");
    if (!file || !fs::is_regular_file(*file)) {
        status.module = "??";
        status.code = status.code < 0 ? -status.code : status.code;
        return false;
    }
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(*file);
    } catch (const std::exception&) {
        lines.clear();
    }
    // Record 1: the code (ends at a blank, a comma or the line end), then the
    // module name up to a comma or the line end.
    std::optional<int> code;
    std::string module;
    if (!lines.empty()) {
        const std::string& l1 = lines[0];
        size_t b = l1.find_first_not_of(" \t");
        if (b != std::string::npos) {
            size_t e = l1.find_first_of(" \t,", b);
            if (e == std::string::npos) e = l1.size();
            code = parseInt(l1.substr(b, e - b));
            std::string rest = e < l1.size() ? l1.substr(e + (l1[e] == ',' ? 1 : 0)) : "";
            size_t comma = rest.find(',');
            module =
                platform::trimBlanks(comma == std::string::npos ? rest : rest.substr(0, comma));
        }
    }
    if (!code || lines.size() < 3) {
        // Not a status record as the chain programs write it: a failure,
        // never a success.
        status.code = code && *code != 0 ? (*code < 0 ? -*code : *code) : 1;
        status.module = module.empty() ? "??" : module;
        status.message = "The status file " + file->string() + " could not be read";
        status.messageFlag = 1;
        return false;
    }
    status.module = module;
    // The whole message is kept, also when it holds a comma.
    status.message = platform::trimBlanks(lines[1]);
    std::string flagText = platform::trimBlanks(lines[2]);
    size_t fe = flagText.find_first_of(" ,");
    status.messageFlag =
        parseInt(fe == std::string::npos ? flagText : flagText.substr(0, fe)).value_or(0);
    status.code = *code < 0 ? -*code : *code;
    return *code == 0;
}

void resetRunStatus(const fs::path& caseDir) {
    platform::writeLinesAtomic(platform::resolveFile(caseDir, "ECM.Dat"),
                               {"    0 Start     ", "TOM", "0"},
                               platform::Durability::remadeByRerun);
}

void recordRunFailure(const fs::path& caseDir, const std::string& program,
                      const std::string& message) {
    // One record holds the message: its line ends become blanks.
    std::string oneLine;
    for (char c : message) {
        if (c == '\n' && !oneLine.empty() && oneLine.back() == ' ') continue;
        oneLine += c == '\r' || c == '\n' ? ' ' : c;
    }
    const fs::path file = platform::resolveFile(caseDir, zc::kStatusFileName);
    try {
        platform::writeLinesAtomic(file,
                                   zc::statusRecords(-1, program, platform::trimBlanks(oneLine), 1),
                                   platform::Durability::remadeByRerun);
        return;
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove(file, ec);
        if (ec || fs::exists(fs::symlink_status(file, ec)))
            throw std::runtime_error(std::string(e.what()) +
                                     "; the status file could not be removed either");
    }
}

std::optional<ErrorText> lookupErrorText(const fs::path& errorFile, int code) {
    std::error_code ec;
    if (!fs::is_regular_file(errorFile, ec)) return std::nullopt;
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(errorFile);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = platform::trimTrailingBlanks(lines[i]);
        size_t blank = line.find(' ');
        std::string head = blank == std::string::npos ? std::string() : line.substr(0, blank);
        std::string tail = blank == std::string::npos
                               ? std::string()
                               : platform::trimTrailingBlanks(line.substr(blank + 1));
        // A code line starts in column 1 with the number in digits.
        if (head.empty() || !zomar::IsDigitsOrEmpty(head)) continue;
        std::optional<int> value = parseInt(head.size() > 9 ? head.substr(0, 9) : head);
        if (!value || *value != code) continue;
        ErrorText found;
        found.title = "Error " + zomar::SignedNumberText(code) + " in module " + tail;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            std::string t = platform::trimTrailingBlanks(lines[j]);
            std::string trimmed = platform::trimBlanks(t);
            size_t tb = trimmed.find(' ');
            std::string thead = tb == std::string::npos ? std::string() : trimmed.substr(0, tb);
            if (trimmed.size() < 4 && zomar::IsDigitsOrEmpty(thead)) break;  // closes the entry
            found.text += t + " ";
        }
        return found;
    }
    return std::nullopt;
}

namespace {

// The words of TEXT of four letters or more, in lower case.
std::vector<std::string> longWords(const std::string& text) {
    std::vector<std::string> words;
    std::string w;
    auto flush = [&] {
        if (w.size() >= 4) words.push_back(w);
        w.clear();
    };
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u) || u >= 0x80)
            w += platform::asciiLower(c);
        else
            flush();
    }
    flush();
    return words;
}

}  // namespace

std::string sentencesNotIn(const std::string& text, const std::string& message) {
    std::vector<std::string> said = longWords(message);
    std::sort(said.begin(), said.end());
    // What the message names as its cause: its words before the first ": "
    // (after it come the file, the line, the value).
    std::vector<std::string> cause = longWords(message.substr(0, message.find(": ")));
    std::sort(cause.begin(), cause.end());
    cause.erase(std::unique(cause.begin(), cause.end()), cause.end());
    auto share = [](const std::vector<std::string>& words, const std::vector<std::string>& in) {
        std::size_t found = 0;
        for (const std::string& w : words)
            found += std::binary_search(in.begin(), in.end(), w) ? 1 : 0;
        return found;
    };
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        // A sentence ends at ". " before a capital letter, or with the text.
        std::size_t end = start;
        for (;;) {
            end = text.find(". ", end);
            if (end == std::string::npos ||
                (end + 2 < text.size() && std::isupper(static_cast<unsigned char>(text[end + 2]))))
                break;
            end += 2;
        }
        const std::size_t next = end == std::string::npos ? text.size() : end + 2;
        const std::string sentence = text.substr(start, next - start);
        std::vector<std::string> words = longWords(sentence);
        // Said already: two thirds of the sentence's words are in the
        // message, or the sentence holds three quarters of the message's cause.
        const bool repeats = words.size() >= 3 && 3 * share(words, said) >= 2 * words.size();
        std::sort(words.begin(), words.end());
        const bool names = cause.size() >= 3 && 4 * share(cause, words) >= 3 * cause.size();
        if (!repeats && !names) kept += sentence;
        start = next;
    }
    return kept;
}

std::string wholeMessage(const std::string& statusMessage, const std::string& errorOutput) {
    const std::string cut = platform::trimBlanks(platform::trimTrailingBlanks(statusMessage));
    if (cut.empty()) return cut;
    // Standard error holds the message as shown (UTF-8), the status file its
    // bytes: both are compared as shown.
    const std::string shown = platform::systemTextToUtf8(cut);
    // A message of several lines stands in the status file as its lines
    // joined with a blank.
    std::vector<std::string> lines;
    for (std::string line : platform::splitLines(errorOutput)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\t')) line.pop_back();
        line = platform::trimBlanks(line);
        if (!line.empty()) lines.push_back(line);
    }
    std::string joined;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->size() >= shown.size() && it->compare(0, shown.size(), shown) == 0) return *it;
        joined = joined.empty() ? *it : *it + " " + joined;
        if (joined.size() >= shown.size() && joined.compare(0, shown.size(), shown) == 0)
            return joined;
    }
    return cut;
}

ErrorText composeRunError(const fs::path& errorFile, int code, const std::string& module,
                          const std::string& message, int messageFlag,
                          const std::vector<std::string>& lastLines) {
    ErrorText shown;
    // The program's own words come first: its message, also one it did not
    // flag for the user, is what it knew of the fault.
    const bool ownWords = messageFlag == 1 || isOwnMessage(message);
    if (ownWords) shown.text = platform::trimTrailingBlanks(message) + "\r\n";
    if (!lastLines.empty()) shown.text += lastLinesText(module, lastLines) + "\r\n";
    if (std::optional<ErrorText> entry = lookupErrorText(errorFile, code)) {
        shown.title = code == kStoppedCode
                          ? "Error " + zomar::SignedNumberText(code) + " in module " + module
                          : entry->title;
        // What the program said is not said again.
        shown.text += ownWords ? sentencesNotIn(entry->text, message) : entry->text;
        return shown;
    }
    shown.title = "Error " + zomar::SignedNumberText(code) + " in module " + module;
    shown.text += "No text for this error code in " + platform::pathText(errorFile);
    return shown;
}

namespace {

constexpr std::size_t kLastLines = 4;

std::string cleanLine(std::string t) {
    while (!t.empty() && (t.back() == '\r' || t.back() == '\t')) t.pop_back();
    return platform::trimBlanks(t);
}

}  // namespace

std::vector<std::string> lastErrorLines(const std::string& errorOutput) {
    std::vector<std::string> words;
    const std::vector<std::string> err = platform::splitLines(errorOutput);
    for (auto it = err.rbegin(); it != err.rend() && words.size() < kLastLines; ++it)
        if (!cleanLine(*it).empty()) words.insert(words.begin(), cleanLine(*it));
    return words;
}

std::vector<std::string> linesBesides(const std::vector<std::string>& lines,
                                      const std::string& message) {
    const std::string said =
        platform::systemTextToUtf8(platform::trimBlanks(platform::trimTrailingBlanks(message)));
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        const std::string t = platform::systemTextToUtf8(platform::trimBlanks(line));
        if (!t.empty() && said.find(t) == std::string::npos) kept.push_back(line);
    }
    return kept;
}

std::vector<std::string> lastLinesOf(const fs::path& caseDir, const std::string& program,
                                     const std::string& errorOutput) {
    // Standard error holds what the program meant for its window.
    std::vector<std::string> words = lastErrorLines(errorOutput);
    if (!words.empty()) return words;
    // Without it, the last paragraph of the listing.
    const std::optional<fs::path> listing = platform::findFile(caseDir, program + ".lis");
    if (!listing) return words;
    std::vector<std::string> lines;
    try {
        lines = platform::readLines(*listing);
    } catch (const std::exception&) {
        return words;
    }
    auto it = lines.rbegin();
    while (it != lines.rend() && cleanLine(*it).empty()) ++it;
    for (; it != lines.rend() && !cleanLine(*it).empty() && words.size() < kLastLines; ++it)
        words.insert(words.begin(), cleanLine(*it));
    return words;
}

bool isOwnMessage(const std::string& message) {
    const std::string own = platform::trimBlanks(message);
    return !own.empty() && own != "TOM";
}

std::string lastLinesText(const std::string& module, const std::vector<std::string>& lines) {
    std::string text = "Last lines of " + module + ":";
    for (const std::string& line : lines) text += "\r\n  " + line;
    return text;
}

std::string caseArgument(const fs::path& caseDir) {
    std::string dir = caseDir.string();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/";
}

platform::StartOutcome startChainProgram(platform::ProgramStarter& starter,
                                         const fs::path& wzomarDir, int index,
                                         const fs::path& caseDir) {
    const ChainProgram& p = chainPrograms().at(static_cast<size_t>(index));
    // Both paths are made absolute from our own directory: the program runs
    // in the case folder, where a relative root or case path would point
    // somewhere else.
    std::error_code ec;
    const fs::path dir = caseDir.is_absolute() ? caseDir : fs::absolute(caseDir, ec);
    const fs::path program =
        platform::absoluteProgram(platform::resolveFile(wzomarDir, p.executable));
    return starter.runAndWait(program, {caseArgument(dir)}, dir);
}

}  // namespace zomar::runner
