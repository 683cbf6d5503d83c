// The per-user settings kept with QSettings: application "Zomar-Qjx",
// group "Project".
#pragma once

#include <QSettings>
#include <memory>

#include "frontend/shell/settings_store.h"

namespace zomar::shell {

class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();                                 // the user's settings
    explicit QtSettingsStore(const QString& iniFile);  // a settings file of its own (tests)
    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;

  private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace zomar::shell
