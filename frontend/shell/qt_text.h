// Texts cross between the Latin-1 files and Qt here, and only here.
#pragma once

#include <QString>
#include <string>

namespace zomar::shell {

inline QString qs(const std::string& latin1) {
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

inline std::string latin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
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
