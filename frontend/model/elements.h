// The building elements of a case: the element table held in memory and
// its file SURFACE.INP (per element a name line and 29 lines, each a TAB and
// the value of field 1..29; CR LF line ends; no blank lines; an empty table
// gives an empty file).
//
// Tables are 1-based: slot 0 and field 0 are unused.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "calc/common/geom/geom.h"
#include "frontend/model/read_outcome.h"

namespace zomar {

namespace fs = std::filesystem;

inline constexpr int kMaxElements = 100;
inline constexpr int kElementFields = 29;
inline constexpr const char* kSurfaceFile = "SURFACE.INP";

// Field numbers the data layer relies on.
inline constexpr int kFieldShape = 1;
inline constexpr int kFieldX = 4, kFieldY = 5, kFieldZ = 6;
inline constexpr int kFieldFront = 7, kFieldBack = 8;
inline constexpr int kFieldMainWall = 15, kFieldMainWindow = 20, kFieldMainCurtain = 21;
inline constexpr int kFieldHoleWall = 22, kFieldHoleWindow = 27, kFieldHoleCurtain = 28;
inline constexpr int kFieldLeakage = 29;

using ElementRecord = std::array<std::string, kElementFields + 1>;  // fields 1..29

struct ElementTable {
    std::array<std::string, kMaxElements + 1> ElementNames;   // slots 1..100
    std::array<ElementRecord, kMaxElements + 1> ElementData;  // [slot][field]
    int ElementCount = 0;                                     // slots 1..ElementCount in use
};

// Front (column 1) and back (column 2) side of each element: "-1" ground,
// "0" outdoor air, otherwise a zone number.
struct ElementSides {
    std::array<std::array<std::string, 3>, kMaxElements + 1> side;
    int count = 0;
};

// Where the lines of SURFACE.INP break the form its reader takes them by
// (a name line, then 29 lines of a TAB and a value): the first such line,
// the element record it is in and what is wrong there.
struct SurfaceFault {
    int line = 0;         // from 1; 0 when the file is in its form
    int element = 0;      // the record, from 1
    std::string name;     // the record's name; empty when the name line is at fault
    int field = 0;        // the value line (1..29) at fault; 0 for the record or its name
    std::string problem;  // what is wrong, e.g. "the element's name is empty"
    // The first record read wrongly because of it: the record itself, or the
    // one before when a value line stands where the name is due (a line too
    // many in that record shifts its values).
    int firstMisread = 0;
    explicit operator bool() const { return line > 0; }
};

// A fault as the user is told of it: "SURFACE.INP, line 31, element 2
// (Wall2), field 29: PROBLEM"; an element whose name is at fault is named by
// its number alone.
std::string SurfaceFaultText(const SurfaceFault& fault);

// Where each element slot came from in SURFACE.INP: the line of its name,
// how many of its 29 value lines the file holds (fewer when the file ends
// inside the record), and the first place where the file breaks its form
// (after it the records are not what the editor wrote).
struct SurfaceLines {
    RowLines<kMaxElements + 1> name{};
    RowLines<kMaxElements + 1> valueLines{};
    SurfaceFault fault;
};

// The corners of the outline of an element of shape code SHAPE in its own
// plane (along its base, then up its slope), from its dimensions A..F
// (DIMS[0..5]), as the geometry program lays it out: the rectangle (0,0),
// (A,0), (A,B), (0,B) for shapes 0 and 2 (whose hole lies inside it), the
// triangle (0,0), (A,0), (B,C), the four-sided polygon (0,0), (A,0), (B,C),
// (D,E) and the five-sided (0,0), (B,0), (A,E), (C,F), (D,F); none for any
// other code.
std::vector<zc::geom::Point2> ElementOutline(int shape, const std::array<double, 6>& dims);

// The outlines of the walls that the geometry program makes of the element,
// each its corners in the element's plane in the order the program lists
// them: ElementOutline's, or for a rectangle with a hole (shape 2) the wall,
// (0,B), (0,0), (A,0), (A,B), (D,B), (D,E), (F,E), (F,C), (D,C), (D,B),
// which runs from its top edge down into the hole and round it, and the
// hole (D,C), (F,C), (F,E), (D,E).
std::vector<std::vector<zc::geom::Point2>> ElementWallOutlines(int shape,
                                                               const std::array<double, 6>& dims);

// The area (m2) of an element of shape code SHAPE (0 rectangle, 1 triangle,
// 2 rectangle with a hole, 3 four-sided and 4 five-sided polygon) with the
// dimensions A..F (DIMS[0..5]): the rectangle A x B; the hole's rectangle
// (E - C) x (F - D) for shape 2, which is what its leakage area is bounded
// by; the polygons from their corners (0,0), (A,0), (B,C) for a triangle,
// and so on; 0 for any other code. Corners given clockwise give the same area.
double ElementArea(int shape, const std::array<double, 6>& dims);

// Empties slot I of DATA, then sets shape, x, y and z ("0").
void ClearElement(std::array<ElementRecord, kMaxElements + 1>& data, int i);

// Reads SURFACE.INP of CASEDIR into TABLE: every slot is emptied first and
// slot 1 cleared with ClearElement; each record fills the next slot with its
// trimmed name and, for field f, the trimmed text after the first TAB of its
// f-th value line (empty without a TAB). Blank lines where a name is due are
// passed over. A record cut short by the end of the file keeps empty fields.
// More than 100 records: the rest is left out (Skipped, naming the 101st).
// LINES, when given, receives where each slot came from.
ReadResult ReadSurfaces(const fs::path& caseDir, ElementTable& table,
                        SurfaceLines* lines = nullptr);

// The same file through the same parser, keeping fields 7 and 8 only.
ReadResult ReadElementSides(const fs::path& caseDir, ElementSides& sides);

// The form of an element file's lines.
enum class SurfaceLayout {
    Empty,    // no line but blank ones
    Current,  // every element a name line and 29 lines of a TAB and a value
    Old,      // version 1.2: every element a name line and 28 such lines (no
              // leakage), nothing else but blank lines at the end
    Damaged,  // neither: FAULT says where the current form breaks
};
// The form of LINES (an element file read line by line) and, when given,
// where they break the current form (FAULT, for an old file too) and the
// form of version 1.2 (OLDFAULT).
SurfaceLayout SurfaceLinesLayout(const std::vector<std::string>& lines,
                                 SurfaceFault* fault = nullptr, SurfaceFault* oldFault = nullptr);
// The same for SURFACE.INP of CASEDIR; Empty also when it is missing or
// cannot be read (its reader tells which).
SurfaceLayout SurfaceFileLayout(const fs::path& caseDir, SurfaceFault* fault = nullptr);
// What the user is told of an element FILE of version 1.2: it names the converter.
std::string OldFormSurfaceText(const fs::path& file);

// Writes slots 1..ElementCount with a non-empty name to SURFACE.INP of
// CASEDIR (the existing entry matched without regard to letter case),
// names and fields trimmed, through a temporary file and a rename. Marking
// the chain programs for a rerun is the caller's next step. On failure the
// old file stays, ERROR (when given) receives the reason, and the result is
// false.
bool WriteSurfaceFile(const fs::path& caseDir, const ElementTable& table,
                      std::string* error = nullptr);

// The lines WriteSurfaceFile writes (without line ends).
std::vector<std::string> SurfaceFileLines(const ElementTable& table);

}  // namespace zomar
