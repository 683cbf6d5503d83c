// A project folder with a small window library for the rating tests.
//
// Glass CLEAR: kind 3, T 0.85, R 0.08, emittance 0.84 on both faces. LOWE:
// the same glass with a low-emittance front face (0.04). Gases with the
// properties of EN 673 at 10 degC (density, viscosity, conductivity and, from
// the specific heat, the Prandtl number mu c / k), slopes 0:
//   air   1.232 kg/m3, 1.761e-5 kg/ms, 0.02496 W/mK, c 1008 J/kgK: Pr 0.7112
//   argon 1.699 kg/m3, 2.164e-5 kg/ms, 0.01684 W/mK, c  519 J/kgK: Pr 0.6669
// Window types: 1 SINGLE (one CLEAR pane), 2 DOUBLE (CLEAR, 12 mm air,
// CLEAR), 3 LOWEAR (CLEAR, 16 mm argon, LOWE with its low-e face on face 3),
// 4 WHITE (one pane that transmits 0.9 and reflects 0.1, absorbing nothing).
#pragma once

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/testing/temp_folder.h"

namespace zomar1::test {

inline const char* kLibrary =
    "3 ! glass\n"
    "CLEAR 0.84 0.84 3 0.85 0.08\n"
    "LOWE 0.04 0.84 3 0.85 0.08\n"
    "WHITE 0.84 0.84 3 0.90 0.10\n"
    "2 ! gases\n"
    "AIR 0.02496 0 1.761E-05 0 1.232 0 0.7112 0\n"
    "ARGON 0.01684 0 2.164E-05 0 1.699 0 0.6669 0\n"
    "4 ! window types\n"
    "SINGLE 1 CLEAR 0\n"
    "DOUBLE 2 CLEAR 0 12 AIR CLEAR 0\n"
    "LOWEAR 2 CLEAR 0 16 ARGON LOWE 0\n"
    "WHITE 1 WHITE 0\n";

class Project {
  public:
    explicit Project(const std::string& libraryText = kLibrary, const std::string& leaf = "project")
        : dir_(root_ / leaf) {
        std::filesystem::create_directories(dir_);
        if (!libraryText.empty())
            platform::atomicWrite(dir_ / "Wndw.Lib", libraryText,
                                  platform::Durability::remadeByRerun);
    }
    const std::filesystem::path& dir() const { return dir_; }
    const std::filesystem::path& root() const { return root_.path(); }

  private:
    platform::testing::TempFolder root_{"zomar1_test"};
    std::filesystem::path dir_;
};

// Writes the stored shading state temporar/WSState.Dat and the shading
// library Kivaret.lib of project P; an empty text writes no file.
inline void writeShadingState(const Project& p, const std::string& state,
                              const std::string& library) {
    if (!state.empty()) {
        std::filesystem::create_directories(p.dir() / "temporar");
        platform::atomicWrite(p.dir() / "temporar" / "WSState.Dat", state,
                              platform::Durability::remadeByRerun);
    }
    if (!library.empty())
        platform::atomicWrite(p.dir() / "Kivaret.lib", library,
                              platform::Durability::remadeByRerun);
}

}  // namespace zomar1::test
