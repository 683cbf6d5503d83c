#include "frontend/shell/qt_settings_store.h"

#include "frontend/shell/qt_text.h"

namespace zomar::shell {

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Zomar-Qjx"), QStringLiteral("Zomar-Qjx"))) {}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

static QString projectKey(const std::string& key) { return QStringLiteral("Project/") + qs(key); }

std::optional<std::string> QtSettingsStore::get(const std::string& key) const {
    const QVariant v = settings_->value(projectKey(key));
    if (!v.isValid()) return std::nullopt;
    return latin1(v.toString());
}

void QtSettingsStore::set(const std::string& key, const std::string& value) {
    settings_->setValue(projectKey(key), qs(value));
    settings_->sync();
}

}  // namespace zomar::shell
