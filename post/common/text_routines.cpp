#include "post/common/text_routines.h"

#include <algorithm>
#include <string>

#include "platform/number_text.h"
#include "platform/text.h"

namespace post {

namespace {

std::size_t usedLength(const std::string& buffer) {
    const auto last = buffer.find_last_not_of(' ');
    return last == std::string::npos ? 0 : last + 1;
}

}  // namespace

void APPEND_TEXT(std::string& buffer, int n, const std::string& text) {
    const std::size_t start = usedLength(buffer) + static_cast<std::size_t>(n < 0 ? 0 : n);
    for (std::size_t i = 0; i < text.size() && start + i < buffer.size(); ++i)
        buffer[start + i] = text[i];
}

void APPEND_INT(std::string& buffer, int n, long long value) {
    APPEND_TEXT(buffer, n, std::to_string(value));
}

std::string realText(double value, int d) {
    std::string s = platform::fixedText(value, d < 0 ? 0 : d);
    // The fixed-point field may begin with a bare point; it reads as 0.
    if (!s.empty() && s[0] == '.') s.insert(0, "0");
    if (s.size() > 1 && s[0] == '-' && s[1] == '.') s.insert(1, "0");
    return s;
}

void APPEND_REAL(std::string& buffer, int n, double value, int d) {
    APPEND_TEXT(buffer, n, realText(value, d));
}

std::string realField(double value, int width, int d) {
    std::string s = realText(value, d);
    if (static_cast<int>(s.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string intField(long long value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string centeredRow(const std::string& text, int columns) {
    const std::string t = platform::trimTrailingBlanks(text);
    const int n = static_cast<int>(t.size());
    const int lead = n >= columns ? 0 : (columns - n) / 2;
    std::string row(static_cast<std::size_t>(columns), ' ');
    for (int i = 0; i < n && lead + i < columns; ++i)
        row[static_cast<std::size_t>(lead + i)] = t[static_cast<std::size_t>(i)];
    return row;
}

std::vector<std::string> wrappedRows(const std::string& text, int columns) {
    const std::string t = platform::trimTrailingBlanks(text);
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::size_t indentSize = t.find_first_not_of(' ');
    if (indentSize == std::string::npos) indentSize = t.size();
    // An indent that leaves no room for the text is not kept.
    const std::string indent = indentSize < width / 2 ? t.substr(0, indentSize) : std::string();
    std::vector<std::string> rows;
    std::size_t at = 0;
    std::string lead;  // the first row has its blanks as part of its text
    do {
        const std::size_t room = width - lead.size();
        std::size_t take = std::min(room, t.size() - at);
        if (at + take < t.size()) {
            // Break after the last blank that fits, when the row holds one
            // after its indent.
            const std::size_t blank = t.rfind(' ', at + take);
            const std::size_t firstText = rows.empty() ? at + indentSize : at;
            if (blank != std::string::npos && blank >= firstText && blank > at)
                take = blank - at + 1;
        }
        rows.push_back(lead + platform::trimTrailingBlanks(t.substr(at, take)));
        at += take;
        // The next row starts with its first character that is not a blank.
        while (at < t.size() && t[at] == ' ') ++at;
        lead = indent;
    } while (at < t.size());
    return rows;
}

}  // namespace post
