// The shading-device library kivaret.lib of a case in shading-product mode:
// free-format text, one record per device, the name quoted:
//   number, kind, "name", then by kind
//     1       emissivity a, reflectance b, transmittance c (percent)
//     2 or 4  (a venetian blind) slat emissivity a, slat reflectance b
//             (percent), slat width c, slat distance d (mm), slat angle e
//             (degrees)
//     other   emissivity a, reflectance b, transmittance c, openness o
//             (percent)
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zc::shade {

inline constexpr const char* kDeviceLibraryName = "kivaret.lib";

struct Device {
    int number = 0;
    int kind = 0;
    std::string name;  // up to 32 characters
    double a = 0, b = 0, c = 0;
    double d = 0, e = 0;  // blinds: slat distance and angle
    double openness = 0;  // kinds other than 1, 2 and 4
    bool isBlind() const { return kind == 2 || kind == 4; }
};

// The library file, read on first use.
class DeviceLibrary {
  public:
    explicit DeviceLibrary(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }
    // The device with NUMBER: the records are searched from the start by
    // their number and kind; the matching record is then read whole by its
    // kind. Returns nothing when no record has the number or a record before
    // it cannot be read that far (the search stops there, as the device is
    // not found). Throws zc::FatalError naming the file when it cannot be
    // read at all, and naming the file, line and item when the matching
    // record's values are bad or out of range.
    std::optional<Device> find(int number);

  private:
    std::filesystem::path file_;
    bool loaded_ = false;
    std::vector<std::string> lines_;
};

}  // namespace zc::shade
