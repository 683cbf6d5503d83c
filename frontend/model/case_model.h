// The case model: every input of one case and the project libraries that the
// prepared files need, held in the model's own tables exactly as the readers
// fill them. The preparation, the 3-D view and the element list read a case
// into one of these and write from it; the editors read and change the same
// tables through the same readers and writers. There is no second copy.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/model/case_inputs.h"
#include "frontend/model/elements.h"
#include "frontend/model/libraries.h"
#include "frontend/model/read_outcome.h"

namespace zomar {

namespace fs = std::filesystem;

inline constexpr const char* kHvacFile = "HVAC_Cal.Inp";

// Where the rows of the case model's tables came from in their files, as
// the readers report it, so that a check of the values can name the line
// of each.
struct CaseSources {
    SurfaceLines elements;
    TextShape surfaceText;  // how SURFACE.INP stands as text (a last line without its end)
    RowLines<kMaxAdvPairs + 1> advConn{};
    RowLines<kMaxZones + 1> fluids{};
    WallLines walls;
    KeyedLines<13> curtainSchedule;
    KeyedLines<kMaxZones + 1> outputFlags;
    RowLines<kMaxConnections + 1> forcedVent{};
    RowLines<kMaxOpaque + 1> opaque{};
    RowLines<kMaxMoveIns + 1> moveIns{};
    KeyedLines<kMaxWindowTypes + 1> windowTypes;
    // ADVCONN.INP, FLUIDS.INP, FORCEVEN.INP and the construction libraries
    // line by line, blanks trimmed (TABs kept), for the checks of each line's
    // form; empty when a file is missing.
    std::vector<std::string> advConnText;
    std::vector<std::string> fluidsText;
    std::vector<std::string> forcedVentText;
    std::vector<std::string> wallsText;
    std::vector<std::string> opaqueText;
    std::vector<std::string> moveInsText;
    // Every file read, in reading order, with how it stands as text (a last
    // line without its line end, the lines it holds).
    std::vector<ReadResult> files;
    int siteLines = 0;     // the lines SITE.INP holds
    int genParsLines = 0;  // the lines GENPARS.INP holds (0 when it is missing)
    int outputLines = 0;   // the lines OUTPUT.INP holds (0 when it is missing)
};

struct CaseModel {
    std::string caseText;  // the headline (CurCaseText)

    ElementSides sides;
    VolumeList volumes;          // zones 1 .. volumes.count
    ConnectionList connections;  // zone pairs and the outdoor connections
    ElementTable elements;
    AdvConnTable advConn;
    FluidTable fluids{};
    WallsLib walls;
    SiteData site{};
    MISchedTable curtainSchedule{};
    GenParsData genPars{};
    OutputHeader outputHeader{};
    OutputFlags outputFlags{};
    ForcedVentTable forcedVent;
    OpaqueLib opaque;
    MoveInsLib moveIns;
    WndTp windowTypes;  // the project's window types, which the elements name
    // HVAC_Cal.Inp line by line, blanks trimmed (TABs kept); nothing when the
    // case has no such file.
    std::optional<std::vector<std::string>> hvacLines;

    CaseSources sources;

    int zoneCount() const { return volumes.count; }
};

// What reading a case found, file by file in reading order.
struct CaseReadResults {
    ReadResult surfaces;     // SURFACE.INP (for the sides and the elements)
    ReadResult site;         // SITE.INP
    ReadResult genPars;      // GENPARS.INP
    ReadResult output;       // OUTPUT.INP
    ReadResult forcedVent;   // FORCEVEN.INP
    ReadResult moveIns;      // MOVEINS.LIB
    ReadResult windowTypes;  // WNDTP.LIB
    ReadResult hvac;         // HVAC_Cal.Inp
    std::vector<ReadResult> all;
    bool zonesFit = true;  // false when an element names a zone above 8
};

// Fills MODEL from the case CASEDIR of the project PROJECTDIR in the order
// of the preparation: element sides, zone and connection lists, elements,
// advection connections, fluids, walls, site, curtain schedule, general
// parameters, outputs, forced ventilation, opaque materials, curtains, the
// window types and the operation schedules, with the lines of each row
// (MODEL.sources). Every table is emptied first, so nothing of a
// case read before remains. Nothing is written and nothing shown.
CaseReadResults ReadCaseModel(const fs::path& projectDir, const fs::path& caseDir,
                              const std::string& caseText, CaseModel& model);

}  // namespace zomar
