// Texts and file names cross between plain C++ and Qt here, and only here.
//
// Three kinds of text cross: the contents of the system's files (names,
// headlines, values), which are Latin-1 and go through qs() and latin1();
// messages, which name paths by their bytes and go through messageText()
// and displayText(); and file names, which are the operating system's bytes and go
// through qpath() and pathBytes() (QFile's file-name codec). A path is never
// converted with the Latin-1 codec: a folder "Müller" typed in a dialog must
// become the same bytes that the file system and every other program use.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/prompt.h"

namespace zomar::shell {

inline QString qs(const std::string& latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

inline std::string latin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The first character of TEXT that Latin-1 cannot hold (latin1() would
// store a "?" in its place), or 0 when every one fits. A typed text that
// holds one is refused, never stored with a stand-in.
inline char32_t firstBeyondLatin1(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (c > 0xFF) return c;
    return 0;
}

// TEXT, typed for FIELD ("name"), as Latin-1; nothing, after PROMPTER has
// shown NotLatin1Message under TITLE, when it holds a character that
// Latin-1 cannot hold. Every box whose text goes into a file passes here.
inline std::optional<std::string> typedLatin1(Prompter& prompter, const std::string& title,
                                              const QString& text, const std::string& field) {
    if (const char32_t c = firstBeyondLatin1(text)) {
        prompter.message(title, NotLatin1Message(field, c), Buttons::Ok, Icon::Warning);
        return std::nullopt;
    }
    return latin1(text);
}

// A file name (the operating system's bytes) for a Qt widget or call.
inline QString qpath(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
inline QString qpath(const std::filesystem::path& path) {
    return qpath(path.string());
}

// A file name typed, chosen or given by Qt, as the operating system's bytes.
inline std::string pathBytes(const QString& name) {
    const QByteArray bytes = QFile::encodeName(name);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A message (platform::systemTextToUtf8 says how its bytes are read: the
// paths it names are their bytes, its other text Latin-1) as a Qt string.
inline QString messageText(const std::string& message) {
    const std::string utf8 = platform::systemTextToUtf8(message);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A message for display: the carriage returns that separate its lines
// become line breaks.
inline QString displayText(const std::string& message) {
    QString t = messageText(message);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

}  // namespace zomar::shell
