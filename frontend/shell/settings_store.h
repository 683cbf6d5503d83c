// The per-user settings of the front end: application "Zomar-Qjx", group
// "Project". The Qt program keeps them with QSettings (qt_settings_store.h);
// the rules and tests see only this interface.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace zomar::shell {

inline constexpr const char* kKeySystemPath = "SystemPath";
inline constexpr const char* kKeyLocalPath = "LocalPath";
inline constexpr const char* kKeyAccuracyLevel = "AccuracyLevelQV";
// The installation folder whose first start this user has had where its
// marker cannot tell: a marker that could not be deleted, or an
// installation the user cannot write (whose first start is each user's).
inline constexpr const char* kKeyFirstStartDone = "FirstStartDone";
// The address of the climate-data download page; read only.
inline constexpr const char* kKeyClimateDataPage = "ClimateDataPage";
inline constexpr const char* kDefaultClimateDataPage = "https://example.org/climate-data";

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // Values are bytes as the program uses them: the two roots as the
    // operating system's file-name bytes; the other keys hold plain ASCII.
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
};

class MemorySettingsStore : public SettingsStore {
  public:
    std::optional<std::string> get(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void set(const std::string& key, const std::string& value) override { values[key] = value; }
    std::map<std::string, std::string> values;
};

}  // namespace zomar::shell
