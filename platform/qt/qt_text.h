// Texts and file names cross between plain C++ and Qt here, and only here.
//
// Two kinds of text cross: the contents of the system's files (names,
// headlines, values, messages), which are Latin-1 and go through qs() and
// latin1(); and file names, which are the operating system's bytes and go
// through qpath() and pathBytes() (QFile's file-name codec). A path is never
// converted with the Latin-1 codec: a folder "Müller" typed in a dialog must
// become the same bytes that the file system and every other program use.
#pragma once

#include <QFile>
#include <QString>
#include <filesystem>
#include <string>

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

// A file name (the operating system's bytes) for a Qt widget or call.
inline QString qpath(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
inline QString qpath(const std::filesystem::path& path) { return qpath(path.string()); }

// A file name typed, chosen or given by Qt, as the operating system's bytes.
inline std::string pathBytes(const QString& name) {
    const QByteArray bytes = QFile::encodeName(name);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A message text for display: the carriage returns that separate its lines
// become line breaks.
inline QString displayText(const std::string& latin1Text) {
    QString t = qs(latin1Text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

}  // namespace zomar::shell
