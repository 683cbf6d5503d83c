// The four prepared files of a case, written from the case model as text
// lines (the caller joins them with CR LF). The model holds every value as
// the text of its input file; the writers turn it into the fixed columns and
// free-form records that the calculation programs read.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zomar::runner {

constexpr int kMaxZones = 8;
constexpr int kElementFields = 29;
constexpr int kMaxMaterialNumber = 200;

struct CaseModel {
    std::string caseText;             // the headline
    std::string accuracyLevel = "2";  // "2" or "4"

    int zoneCount = 0;  // the highest zone number named by the elements

    // Elements in file order; data[f - 1] is field f (1..29).
    std::vector<std::string> elementNames;
    std::vector<std::array<std::string, kElementFields>> elementData;

    struct AdvConn {
        std::string pair;  // "1 - 2"
        std::string distance;
        std::string area;
    };
    std::vector<AdvConn> advConns;

    std::vector<std::string> fluids;  // fluid code of zone i at [i - 1]: "1" air, "2" water, "3" rock

    struct ForcedVent {
        std::string from;  // "0" = outdoor air
        std::string to;
        std::string flow;  // l/s
    };
    std::vector<ForcedVent> forcedVent;  // in the order of the connection list

    std::array<std::string, 14> site{};    // lines 1..14 of SITE.INP at [0..13]
    std::array<std::string, 7> genPars{};  // lines 1..7 of GENPARS.INP
    struct MonthCurtain {
        std::string mode = "0";
        std::string mask = std::string(24, '0');
    };
    std::array<MonthCurtain, 12> curtainSchedule{};
    std::array<std::string, 3> outputHeader{};
    std::array<std::array<std::string, 7>, kMaxZones> outputFlags{};  // per zone slot 1..8

    struct Layer {
        std::string material;   // material number as text
        std::string thickness;  // mm as text
    };
    struct Wall {
        std::string name;  // empty: the number is not used by the library
        std::vector<Layer> layers;
    };
    std::vector<Wall> walls;  // wall number i at [i - 1], up to the highest number

    struct Material {
        std::string number, name, conductivity, specificHeat, density;
    };
    std::vector<Material> opaque;  // OPAQUE.LIB in file order

    struct Curtain {
        std::string number;  // the curtain's number in the library (elements name it)
        std::string transmittance, absorptance, resistance;  // percent, percent, m2K/W
    };
    std::vector<Curtain> moveIns;  // MOVEINS.LIB in file order

    // HVAC_Cal.Inp as read line by line (blanks trimmed, TABs kept); nothing
    // when the case has no such file.
    std::optional<std::vector<std::string>> hvacLines;

    const std::string& field(size_t element, int f) const {
        return elementData[element][static_cast<size_t>(f - 1)];
    }
};

// Input that cannot give a prepared file the programs read correctly.
class CaseDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// DAT1.DAT; WITHLEAKAGE false gives the variant of the 3-D view and the
// element list (the dimension line ends after column 67).
std::vector<std::string> geometryLines(const CaseModel& model, bool withLeakage = true);
std::vector<std::string> wallLines(const CaseModel& model);         // DAT2.DAT
std::vector<std::string> siteLines(const CaseModel& model);         // DAT3.DAT
std::vector<std::string> thermalLoadLines(const CaseModel& model);  // DAT4.DAT
// The operation-schedule section of DAT4.DAT.
std::vector<std::string> scheduleSectionLines(const CaseModel& model);

// Number texts of the prepared files.
// The value of the number TEXT starts with (0 when it starts with none).
double leadingValue(const std::string& text);
// Fixed field: rounded to DECIMALS, a point also when DECIMALS is 0,
// right-aligned in WIDTH, cut to WIDTH characters when longer.
std::string numField(double value, int decimals, int width);
std::string numField(const std::string& text, int decimals, int width);
// Shortest general form, no zero before the point of a value below 1 (".2").
std::string plainNumber(double value);
// The same with a leading blank when the value is not negative (" .87").
std::string signedNumber(double value);

}  // namespace zomar::runner
