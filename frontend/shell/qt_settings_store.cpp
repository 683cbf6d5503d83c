#include "frontend/shell/qt_settings_store.h"

#include "platform/qt/qt_text.h"

namespace zomar::shell {

QtSettingsStore::QtSettingsStore()
    : settings_(
          std::make_unique<QSettings>(QStringLiteral("Zomar-Qjx"), QStringLiteral("Zomar-Qjx"))) {}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

static QString projectKey(const std::string& key) {
    return QStringLiteral("Project/") + qs(key);
}

// The stored values are paths or ASCII: they are kept as the file names they
// are, so a root "Müller" is stored as that text and read back as its bytes.
std::optional<std::string> QtSettingsStore::get(const std::string& key) const {
    const QVariant v = settings_->value(projectKey(key));
    if (!v.isValid()) return std::nullopt;
    return pathBytes(v.toString());
}

void QtSettingsStore::set(const std::string& key, const std::string& value) {
    settings_->setValue(projectKey(key), qpath(value));
    settings_->sync();
}

}  // namespace zomar::shell
