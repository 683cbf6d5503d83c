/*
 * Answers prompts without opening a window, in two ways, and builds the texts such prompts show.
 * The scripted prompter logs each prompt in shown, then takes its reply from the front of a queue:
 * answers for boxes and questions, values for inputs and choices. The terminal prompter sends
 * messages and questions down one path, which converts the text, indents it and prints it with the
 * answer given. Neither waits for a person, so the caller gets its reply at once.
 */
#include "platform/prompt.h"

#include <charconv>
#include <cstdint>
#include <ostream>

#include "platform/files.h"
#include "platform/text.h"

namespace zomar {

Answer ScriptedPrompter::message(const std::string& title, const std::string& text, Buttons buttons,
                                 Icon) {
    shown.push_back({"message", title, text});
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // OkCancel falls to Ok here, so an unscripted run goes ahead where TerminalPrompter would
    // cancel.
    return (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes
                                                                          : Answer::Ok;
}

Answer ScriptedPrompter::ask(const std::string& title, const std::string& text, Buttons, Icon,
                             Answer safe) {
    // Logged with the same kind as a plain message and fed from the same queue, so scripted
    // answers must follow the order of both sorts of call.
    shown.push_back({"message", title, text});
    if (!answers.empty()) {
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return safe;
}

// Input, file and folder prompts share this one queue, so values must be queued in the order of
// the prompts. A queued nullopt cancels a single prompt, just as an empty queue does.
static std::optional<std::string> takeValue(std::deque<std::optional<std::string>>& values) {
    if (values.empty()) return std::nullopt;
    auto v = values.front();
    values.pop_front();
    return v;
}

std::optional<std::string> ScriptedPrompter::input(const std::string& title,
                                                   const std::string& prompt, const std::string&) {
    shown.push_back({"input", title, prompt});
    return takeValue(values);
}

std::optional<std::string> ScriptedPrompter::chooseFile(const std::string& title,
                                                        const std::string& startDir,
                                                        const std::string&, bool) {
    // The start folder takes the place of the text; the filter and the save flag are not recorded.
    shown.push_back({"file", title, startDir});
    return takeValue(values);
}

std::optional<std::string> ScriptedPrompter::chooseFolder(const std::string& title,
                                                          const std::string& startDir) {
    shown.push_back({"folder", title, startDir});
    return takeValue(values);
}

std::string NotLatin1Message(const std::string& field, char32_t character) {
    // The character itself, in the message's UTF-8, and its code point.
    std::string utf8;
    // Unsigned, so the shifts below bring in zeros. U+20AC takes the three-byte branch and gives
    // E2 82 AC.
    const auto c = static_cast<std::uint32_t>(character);
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    char hex[16];
    const auto [end, ec] = std::to_chars(hex, hex + sizeof hex, c, 16);
    std::string code = platform::asciiUppered(std::string_view(hex, ec == std::errc() ? end : hex));
    // to_chars writes no leading zeros: 0x3A9 comes out as "3a9", is uppered to "3A9" and padded
    // to "03A9". Codes of five or more digits stay as they are.
    if (code.size() < 4) code.insert(0, 4 - code.size(), '0');
    return "The " + field + " holds the character \"" + utf8 + "\" (U+" + code +
           "), which the project files cannot store: they hold Latin-1 text only.";
}

Answer AnswerThatChangesNothing(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
            return Answer::Cancel;
    }
    // Reached only by a value outside the enumerators.
    return Answer::Cancel;
}

std::string TerminalText(const std::string& message) {
    // CR LF and a lone CR both separate lines.
    std::string lines;
    const std::string utf8 = platform::systemTextToUtf8(message);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r') {
            // A CR before an LF is dropped, as the LF is copied on the next round: "a\r\nb\rc"
            // becomes "a\nb\nc". A CR at the very end becomes an LF.
            if (i + 1 >= utf8.size() || utf8[i + 1] != '\n') lines += '\n';
        } else {
            lines += utf8[i];
        }
    }
    return lines;
}

Answer TerminalPrompter::message(const std::string& title, const std::string& text, Buttons buttons,
                                 Icon icon) {
    return ask(title, text, buttons, icon, AnswerThatChangesNothing(buttons));
}

Answer TerminalPrompter::ask(const std::string&, const std::string& text, Buttons buttons, Icon,
                             Answer safe) {
    std::string body = TerminalText(text);
    // The next search starts at p + 5, just past the break and its four blanks, so an empty line's
    // own break is still found.
    for (std::size_t p = body.find('\n'); p != std::string::npos; p = body.find('\n', p + 5))
        body.insert(p + 1, "    ");
    out_ << "  " << body;
    if (buttons != Buttons::Ok) {
        // Indexed by the value of Answer, so the order must match that enum.
        static const char* const names[] = {"OK", "Cancel", "Yes", "No"};
        out_ << " -> " << names[static_cast<int>(safe)] << " (no one to ask)";
    }
    out_ << "\n";
    return safe;
}

std::optional<std::string> TerminalPrompter::input(const std::string&, const std::string&,
                                                   const std::string&) {
    return std::nullopt;
}

std::optional<std::string> TerminalPrompter::chooseFile(const std::string&, const std::string&,
                                                        const std::string&, bool) {
    return std::nullopt;
}

std::optional<std::string> TerminalPrompter::chooseFolder(const std::string&, const std::string&) {
    return std::nullopt;
}

}  // namespace zomar
