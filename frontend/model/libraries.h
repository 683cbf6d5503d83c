// The project libraries: glazing tables (glass, gas and window types) and the
// construction libraries (opaque materials, walls, movable insulation), plus
// the older read-only GLASS.LIB and WINDS.LIB. All values are held as text.
//
// Tables are 1-based like the files' numbering: index 0 of every row and
// column array is unused. Every reader takes the project directory; file
// names are matched there without regard to letter case; a missing file is
// never an error and leaves the tables as the reader's resets leave them.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/model/read_outcome.h"

namespace zomar {

namespace fs = std::filesystem;

inline constexpr int kMaxGlassTypes = 40;
inline constexpr int kGlassTpColumns = 53;  // 1..8 header, 9..23 T, 24..38 Rf, 39..53 Rb
inline constexpr int kGlassAngles = 15;     // value columns per optical line
inline constexpr int kMaxGasTypes = 10;
inline constexpr int kGasTpColumns = 12;  // 1 name, 2..9 properties used
inline constexpr int kMaxWindowTypes = 40;
inline constexpr int kWndTpColumns = 20;
inline constexpr int kMaxPanes = 5;
inline constexpr int kMaxOpaque = 200;
inline constexpr int kMaxWalls = 100;
inline constexpr int kMaxWallLayers = 20;
inline constexpr int kMaxMoveIns = 76;
inline constexpr int kMaxGlassLib = 99;
inline constexpr int kMaxWindsLib = 76;
inline constexpr int kMaxWindsLines = 10;

// Glass types, rows 1..NumGlassTypes in file order ("Glasstp.INP").
// Columns: 1 name, 2..7 further properties, 8 angle count N, then the
// transmittance, front and back reflectance (%) at angles 1..15 in columns
// 9..23, 24..38 and 39..53.
struct GlassTp {
    std::array<std::array<std::string, kGlassTpColumns + 1>, kMaxGlassTypes + 1> cell;
    int NumGlassTypes = 0;
};

// Gas types, rows 1..NumGasTypes in file order ("Gastp.INP"): column 1 the
// name, 2..9 the eight property values.
struct GasTp {
    std::array<std::array<std::string, kGasTpColumns + 1>, kMaxGasTypes + 1> cell;
    int NumGasTypes = 0;
};

// Window types by type number 1..40 ("Wndtp.lib"): column 1 the name (empty:
// number free), 2 the pane count P, per pane k column 4k-1 the glass name and
// 4k the reversed-coating flag, per gap k < P column 4k+1 the gap thickness
// and 4k+2 the gas name.
struct WndTp {
    std::array<std::array<std::string, kWndTpColumns + 1>, kMaxWindowTypes + 1> cell;
    int NumPanes = 0;  // pane count of the type last examined by IsGlassOrGasUnused
};

// The three glazing tables as the glazing editors, the window-library writer
// and the element editor share them.
struct GlazingTables {
    GlassTp glass;
    GasTp gas;
    WndTp wnd;
};

// The readers below fill LINES, when it is given, with the line that set
// each row.
//
// Sets NumGlassTypes to 0 and reads the glass types; a record whose name is
// empty is dropped and the next record takes its row.
// LINES, when given, receives the first line of each row's record (its
// three value lines follow it).
ReadResult ReadGlassTypes(const fs::path& projectDir, GlassTp& table,
                          RowLines<kMaxGlassTypes + 1>* lines = nullptr);
// Sets NumGasTypes to 0 and reads the gas types (lines without a name are
// passed over).
ReadResult ReadGasTypes(const fs::path& projectDir, GasTp& table,
                        RowLines<kMaxGasTypes + 1>* lines = nullptr);
// Clears every row, then reads the window types into the rows of their numbers.
ReadResult ReadWindowTypes(const fs::path& projectDir, WndTp& table,
                           KeyedLines<kMaxWindowTypes + 1>* lines = nullptr);

// Reloads TABLE from the project's window types, then: true when no window
// type uses NAME, as the glass of one of its panes (KIND 1) or as the gas of
// one of its gaps (any other KIND). Names are compared trimmed and without
// regard to letter case, as the window library's readers find them. READ,
// when given, receives what reading WNDTP.LIB found: when it could not be
// read the answer says nothing, and a caller must not delete on it.
bool IsGlassOrGasUnused(const fs::path& projectDir, WndTp& table, const std::string& name, int kind,
                        ReadResult* read = nullptr);

// The texts of rows 1..N of the angle column of the glass-type editor:
// none for N <= 0, "??" for N = 1, else (i - 1) * 90 / (N - 1) in single
// precision, written by SignedNumberText.
std::vector<std::string> FillAngleColumn(int n);

// Opaque materials in file order ("OPAQUE.LIB"): columns 1 number, 2 name,
// 3 conductivity, 4 specific heat, 5 density.
struct OpaqueLib {
    std::array<std::array<std::string, 6>, kMaxOpaque + 1> cell;
    int NumOpaqueLib = 0;
};
ReadResult ReadOpaqueLib(const fs::path& projectDir, OpaqueLib& lib,
                         RowLines<kMaxOpaque + 1>* lines = nullptr);
// The row of the material whose number (column 1) names NUMBER
// (SameNumberText); 0 when none.
int FindOpaqueByNumber(const OpaqueLib& lib, const std::string& number);

// Wall constructions by wall number 1..100 ("WALLS.LIB").
struct WallsLib {
    std::array<std::string, kMaxWalls + 1> WallNames;
    std::array<int, kMaxWalls + 1> WallLayerCount{};
    // [wall][layer][0] material number, [wall][layer][1] thickness (mm)
    std::array<std::array<std::array<std::string, 2>, kMaxWallLayers + 1>, kMaxWalls + 1>
        WallLayers;
    int NumWalls = 0;  // the highest wall number read
};
// A header line of WALLS.LIB as the file gives it.
struct WallHeaderLine {
    int line = 0;
    int wall = 0;        // the wall number it was read as
    std::string number;  // the number field, trimmed
    std::string name;    // the text after the first TAB, blanks trimmed (TABs kept)
};
// Where the walls came from in WALLS.LIB: the line of each wall's header
// and of each of its layers, and every header line in file order (a number
// the file names twice is read from its last header).
struct WallLines {
    RowLines<kMaxWalls + 1> header{};
    std::array<RowLines<kMaxWallLayers + 1>, kMaxWalls + 1> layer{};
    std::vector<WallHeaderLine> headers;
};
// Sets NumWalls to 0 and reads the walls over what the table holds (walls the
// file does not name keep what the caller left in them).
ReadResult ReadWallsLib(const fs::path& projectDir, WallsLib& lib, WallLines* lines = nullptr);

// Movable insulation (curtain) types in file order ("MOVEINS.LIB"): columns
// 1 solar transmittance (%), 2 solar absorptance (%), 3 R-value; the number
// (field 1 of the line) and the name are kept beside them, because elements
// name a curtain by its number.
struct MoveInsLib {
    std::array<std::array<std::string, 4>, kMaxMoveIns + 1> cell;
    std::array<std::string, kMaxMoveIns + 1> number;
    std::array<std::string, kMaxMoveIns + 1> name;
    int NumMoveInsLib = 0;
};
ReadResult ReadMoveInsLib(const fs::path& projectDir, MoveInsLib& lib,
                          RowLines<kMaxMoveIns + 1>* lines = nullptr);
// The row of the curtain whose number names NUMBER (SameNumberText); 0 when none.
int FindMoveInsByNumber(const MoveInsLib& lib, const std::string& number);

// The older glass library ("GLASS.LIB"): four fields per line, in file order.
struct GlassLib {
    std::array<std::array<std::string, 5>, kMaxGlassLib + 1> cell;
    int NumGlassLib = 0;
};
ReadResult ReadGlassLib(const fs::path& projectDir, GlassLib& lib);

// The older window library ("WINDS.LIB"): by entry number 1..76 the four
// fields after the number, and the sub-lines (text after their leading TAB).
struct WindsLib {
    std::array<std::array<std::string, 5>, kMaxWindsLib + 1> cell;
    std::array<int, kMaxWindsLib + 1> WindsLineCount{};
    std::array<std::array<std::string, kMaxWindsLines + 1>, kMaxWindsLib + 1> WindsLines;
};
ReadResult ReadWindsLib(const fs::path& projectDir, WindsLib& lib);

}  // namespace zomar
