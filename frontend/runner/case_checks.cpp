#include "frontend/runner/case_checks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "calc/common/core/climate.h"
#include "calc/common/core/constants.h"
#include "calc/common/core/fortran_io.h"
#include "calc/common/geom/geom.h"
#include "calc/common/scratch/dat1.h"
#include "calc/common/window/winlib.h"
#include "frontend/model/hvac_file.h"
#include "frontend/model/text_helpers.h"
#include "frontend/model/value_ranges.h"
#include "frontend/runner/case_files.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace zomar::runner {

namespace {

using zomar::CaseModel;

constexpr const char* kDat1 = "DAT1.DAT";
constexpr const char* kDat2 = "DAT2.DAT";
constexpr const char* kDat3 = "DAT3.DAT";
constexpr const char* kDat4 = "DAT4.DAT";
constexpr const char* kWallsLib = "WALLS.LIB";
constexpr const char* kOpaqueLib = "OPAQUE.LIB";
constexpr const char* kMoveInsLib = "MOVEINS.LIB";
constexpr const char* kWindowTypesLib = "WNDTP.LIB";
constexpr const char* kGlassLib = "GLASSTP.INP";
constexpr const char* kGasLib = "GASTP.INP";
constexpr const char* kWindowLib = "Wndw.Lib";

constexpr zomar::ValueRange kFlagRange{0, 1};
constexpr NumberKind kWhole = NumberKind::Whole;
constexpr NumberKind kReal = NumberKind::Real;
constexpr NumberKind kTyped = NumberKind::Typed;

std::string quoted(const std::string& text) {
    return platform::quotedValue(platform::trimBlanks(text));
}

// "what N (NAME)": an entry of a file named by its number and, cut as a
// message shows a name, its name.
std::string named(const std::string& what, int number, const std::string& name) {
    return what + " " + std::to_string(number) + " (" +
           platform::shortenedText(platform::trimBlanks(name)) + ")";
}

// A value that must be one of a few texts exactly, because the writers
// compare it as text.
bool oneOf(InputCheck& check, const ValuePlace& at, const std::string& text,
           std::initializer_list<const char*> allowed, const std::string& wantedText) {
    const std::string t = platform::trimBlanks(text);
    for (const char* a : allowed)
        if (t == a) return true;
    check.refuse(at, t.empty() ? "no value is given; it must be " + wantedText
                               : quoted(t) + " is not " + wantedText);
    return false;
}

// ---------------------------------------------------------------- SURFACE.INP

class ElementCheck {
  public:
    // CURTAINS receives the curtains the elements name, PLACED the elements
    // whose shape, orientation, position and dimensions pass.
    ElementCheck(const CaseModel& m, InputCheck& check, std::set<int>& curtains,
                 std::set<int>& placed)
        : m_(m), check_(check), curtains_(curtains), placed_(placed) {}

    // False when the file breaks its form: the fault is refused and the
    // records from it on, misread, are not checked.
    bool run() {
        const auto& src = m_.sources.elements;
        for (int e = 1; e <= std::min(m_.elements.ElementCount, zomar::kMaxElements); ++e) {
            if (src.fault && e >= src.fault.firstMisread) {
                check_.refuse(zomar::SurfaceFaultText(src.fault));
                return false;
            }
            e_ = e;
            label_ = named("element", e, m_.elements.ElementNames[static_cast<size_t>(e)]);
            nameLine_ = src.name[static_cast<size_t>(e)];
            element();
        }
        return true;
    }

  private:
    std::string f(int k) const {
        return platform::trimBlanks(
            m_.elements.ElementData[static_cast<size_t>(e_)][static_cast<size_t>(k)]);
    }
    ValuePlace at(int k, const std::string& item) const {
        return {zomar::kSurfaceFile, nameLine_ > 0 ? nameLine_ + k : 0, label_ + ", " + item};
    }

    void element() {
        const auto shape = check_.number(at(1, "shape"), f(1), zomar::kShapeRange, kWhole);
        bool placed = true;
        for (const auto& [k, name, range] :
             {std::tuple{2, "zenith angle", zomar::kZenithRange},
              std::tuple{3, "azimuth angle", zomar::kAzimuthRange},
              std::tuple{4, "x", zomar::kPositionRange}, std::tuple{5, "y", zomar::kPositionRange},
              std::tuple{6, "z", zomar::kPositionRange}})
            placed = check_.field(at(k, name), f(k), range, kReal, 2, 10, kDat1) && placed;
        const auto front = check_.number(at(7, "front side"), f(7), zomar::kFrontSideRange, kWhole);
        const auto back = check_.number(at(8, "back side"), f(8), zomar::kBackSideRange, kWhole);
        if (!shape) return;
        const int code = static_cast<int>(*shape);
        const bool dimsOk = dimensions(code);
        if (placed && dimsOk) placed_.insert(e_);
        const bool screen = f(zomar::kFieldMainWall) == "0";
        construction(zomar::kFieldMainWall, zomar::kFieldMainWindow, "main part", "");
        if (code == 2) {
            if (screen) check_.refuse(at(1, "shape"), "a shading screen cannot have a hole");
            construction(zomar::kFieldHoleWall, zomar::kFieldHoleWindow, "hole", "hole ");
        }
        if (front && back) sides(static_cast<int>(*front), static_cast<int>(*back), screen);
        leakage(code, dimsOk, front, back);
    }

    // The dimensions A..F (fields 9..14) the shape uses: lengths above 0
    // and corner coordinates; each must fit its field of 7 columns.
    bool dimensions(int code) {
        enum Kind { Unused, Length, Corner, Coordinate };
        static const Kind uses[5][6] = {
            {Length, Length, Unused, Unused, Unused, Unused},
            {Length, Coordinate, Length, Unused, Unused, Unused},
            {Length, Length, Corner, Corner, Coordinate, Coordinate},
            {Length, Length, Length, Coordinate, Length, Unused},
            {Length, Length, Coordinate, Coordinate, Length, Coordinate},
        };
        bool ok = true;
        for (int k = 0; k < 6; ++k) {
            const Kind kind = uses[code][k];
            if (kind == Unused) continue;
            const int field = 9 + k;
            const std::string name = std::string("dimension ") + static_cast<char>('A' + k);
            const zomar::ValueRange& range = kind == Length   ? zomar::kDimensionRange
                                             : kind == Corner ? zomar::kHoleCornerRange
                                                              : zomar::kPositionRange;
            const auto v = check_.field(at(field, name), f(field), range, kReal, 2, 7, kDat1);
            if (!v) {
                ok = false;
                continue;
            }
            dims_[static_cast<size_t>(k)] = *v;
            // The geometry program reads a length of 0.00 as none.
            if (kind == Length && LeadingNumber(FormatNumField(*v, 2, 7)) <= 0) {
                check_.refuse(at(field, name), quoted(f(field)) + " is written as 0.00 in " +
                                                   kDat1 + ", which is no length");
                ok = false;
            }
        }
        if (!ok) return false;
        const float a = static_cast<float>(dims_[0]), b = static_cast<float>(dims_[1]),
                    c = static_cast<float>(dims_[2]), d = static_cast<float>(dims_[3]),
                    e = static_cast<float>(dims_[4]), ff = static_cast<float>(dims_[5]);
        if (code == 2 && (b - 0.01f < e || !(c < e) || a - 0.01f < ff || !(d < ff))) {
            check_.refuse(
                at(9, "hole"),
                "the hole from (C, D) to (E, F) does not lie inside the element: C < E <= B - "
                "0.01 and D < F <= A - 0.01 are needed");
            ok = false;
        }
        if (code == 4 && !(e < ff)) {
            check_.refuse(at(13, "dimension E"), "E must be below F");
            ok = false;
        }
        return ok;
    }

    // The construction of the main part or of the hole: a wall (field
    // WALL) or a window (field WINDOW, its curtain the next field), one of
    // the two. PREFIX names the hole's items.
    void construction(int wall, int window, const std::string& part, const std::string& prefix) {
        const bool opaque = !f(wall).empty(), glazed = !f(window).empty();
        if (opaque == glazed) {
            const std::string fields = " (field " + std::to_string(wall) + ") " +
                                       (opaque ? "and" : "nor") + " a window (field " +
                                       std::to_string(window) + ")";
            check_.refuse(at(wall, part), opaque ? "it has both a wall" + fields
                                                 : "it has neither a wall" + fields);
        } else if (opaque) {
            wallPart(wall, "wall type", prefix);
            if (!f(window + 1).empty())
                check_.refuse(at(window + 1, prefix + "curtain"),
                              "a curtain needs a window; the " + part + " is a wall");
        } else {
            windowPart(window, "window type", prefix);
        }
    }

    // The wall of the main part (field K 15) or of the hole (22), with its
    // absorptances and, unless it is a shading screen, its emittances.
    void wallPart(int k, const std::string& what, const std::string& part) {
        const bool screen = f(k) == "0";
        if (!screen) {
            if (const auto wall =
                    check_.number(at(k, part + what), f(k), {1, zomar::kMaxWalls}, kWhole)) {
                const int w = static_cast<int>(*wall);
                if (w > m_.walls.NumWalls ||
                    platform::trimBlanks(m_.walls.WallNames[static_cast<size_t>(w)]).empty())
                    check_.refuse(at(k, part + what),
                                  "wall type " + std::to_string(w) + " is not in " + kWallsLib);
            }
        }
        const auto a1 =
            check_.number(at(k + 1, part + (screen ? "absorptance" : "absorptance front")),
                          f(k + 1), zomar::kPercentRange);
        const auto a2 =
            check_.number(at(k + 2, part + (screen ? "transmittance" : "absorptance back")),
                          f(k + 2), zomar::kPercentRange);
        if (screen) {
            if (a1 && a2 && static_cast<float>(*a1) + static_cast<float>(*a2) > 100.0f)
                check_.refuse(at(k + 2, part + "transmittance"),
                              "absorptance + transmittance is above 100");
            return;
        }
        check_.number(at(k + 3, part + "emittance front"), f(k + 3), zomar::kPercentRange);
        check_.number(at(k + 4, part + "emittance back"), f(k + 4), zomar::kBackEmittanceRange);
    }

    // The window of the main part (field K 20) or of the hole (27) and its curtain.
    void windowPart(int k, const std::string& what, const std::string& part) {
        if (const auto type =
                check_.number(at(k, part + what), f(k), {1, zomar::kMaxWindowTypes}, kWhole)) {
            const int t = static_cast<int>(*type);
            if (platform::trimBlanks(m_.windowTypes.cell[static_cast<size_t>(t)][1]).empty())
                check_.refuse(at(k, part + what),
                              "window type " + std::to_string(t) + " is not in " + kWindowTypesLib);
        }
        if (f(k + 1).empty()) return;
        if (const auto key = check_.number(at(k + 1, part + "curtain"), f(k + 1),
                                           {1, zomar::kMaxMoveIns}, kWhole)) {
            const int c = static_cast<int>(*key);
            if (curtainRow(m_, c) == 0)
                check_.refuse(at(k + 1, part + "curtain"),
                              "curtain " + std::to_string(c) + " is not in " + kMoveInsLib);
            else
                curtains_.insert(c);
        }
    }

    // The sides as the element editor allows them.
    void sides(int front, int back, bool screen) {
        const ValuePlace place = at(7, "sides");
        if (screen) {
            if (front != 0 || back != 0)
                check_.refuse(place, "a shading screen stands outdoors: both sides must be 0");
            return;
        }
        if (front == back)
            check_.refuse(
                place, "the front and the back side are the same (" + std::to_string(front) + ")");
        else if (back == 0)
            check_.refuse(place, "the back side may be outdoors (0) only for a shading screen");
    }

    // The leakage: a flow per m2 (l/s m2 at 50 Pa) for an element to the
    // outdoors or the ground, an area (m2) within the element's for one
    // between two zones. An empty leakage is none (the geometry file gets 0).
    void leakage(int code, bool dimsOk, std::optional<double> front, std::optional<double> back) {
        const ValuePlace place = at(zomar::kFieldLeakage, "leakage");
        const std::string text = f(zomar::kFieldLeakage);
        const auto v = check_.optionalNumber(place, text, {0, zomar::kLargeRealRange});
        if (!v || !check_.fits(place, text, *v, 4, 10, kDat1) || !front || !back) return;
        if (*front > 0 && *back > 0) {
            if (!dimsOk) return;
            const double area = zomar::ElementArea(code, dims_);
            if (static_cast<float>(*v) > static_cast<float>(area))
                check_.refuse(place, quoted(f(zomar::kFieldLeakage)) + " is not a leakage area " +
                                         rangeText({0, area}) + " (the element's area)");
        } else if (!zomar::kLeakageFlowRange.holds(*v)) {
            check_.refuse(place, quoted(f(zomar::kFieldLeakage)) + " is not a leakage flow " +
                                     rangeText(zomar::kLeakageFlowRange));
        }
    }

    const CaseModel& m_;
    InputCheck& check_;
    std::set<int>& curtains_;
    std::set<int>& placed_;
    int e_ = 0;
    int nameLine_ = 0;
    std::string label_;
    std::array<double, 6> dims_{};
};

// ---------------------------------------------------------------- a file cut short

// How an editor writes the last value of a line.
struct ItemForm {
    enum Kind {
        Number,  // a number as typed: digits, at most one point, a sign before them
        Words,   // one of WORDS, none of which starts another
        Width,   // exactly WIDTH characters (the hours of a curtain schedule)
        Tabs,    // TABS values on the line, each followed by a TAB: the line ends with one
    };
    Kind kind = Number;
    int width = 0;      // Number: the most characters its editor takes (0: no limit); Width
    int decimals = -1;  // Number: the most decimals its editor takes (-1: no limit)
    int tabs = 0;       // Tabs
    std::vector<std::string> words;
};

ItemForm numberForm(int width = 0, int decimals = -1) {
    return {ItemForm::Number, width, decimals, 0, {}};
}
ItemForm wordsForm(std::vector<std::string> words) {
    return {ItemForm::Words, 0, -1, 0, std::move(words)};
}
ItemForm tabsForm(int tabs) {
    return {ItemForm::Tabs, 0, -1, tabs, {}};
}

// The line a file ends in, without its line end, as its editor writes it.
struct CutLine {
    CutLine() = default;
    CutLine(const char* f, std::string by, int at, std::string what, std::string text)
        : file(f), editor(std::move(by)), line(at), item(std::move(what)), value(std::move(text)) {}
    const char* file = "";
    std::string editor;  // "element editor"
    int line = 0;
    std::string item;   // what the line's last value is, as the refusals name it
    std::string value;  // that value as it stands, blanks trimmed (Tabs: the whole line)
    ItemForm form;
    std::string follows;  // what the editor always writes after this line; "" where a file may end
    std::string lost;     // what a cut here loses ("the elements after the cut")
    // false for a value no program takes, which a cut changes nothing in
    bool used = true;
};

// Whether the editor may have written the number T longer: it has room for
// more characters, and for more decimals.
bool mayBeLonger(const std::string& t, const ItemForm& form) {
    if (form.width > 0 && static_cast<int>(t.size()) >= form.width) return false;
    const std::size_t point = t.find('.');
    return !(form.decimals >= 0 && point != std::string::npos &&
             static_cast<int>(t.size() - point - 1) >= form.decimals);
}

// The one rule for a file whose last line has no line end. Every editor ends
// each line with a line end, the last one too, so such a file was saved by
// a plain text editor that dropped its last line end, or it was cut inside
// that line: what the cut left may read as other valid values ("10" as 1,
// "0.12" as 0.1), with the lines after it lost. The file is taken as whole
// only where it may end and its last value stands as its editor writes it in
// full and could not have written it longer; otherwise it is refused as cut
// short, by line and item.
void refuseCutLine(const CutLine& cut, InputCheck& check) {
    const ValuePlace at{cut.file, cut.line, cut.item};
    const std::string head = "the file ends inside this line, without its line end, ";
    const std::string tail = ": the file seems cut short here, and " + cut.lost + " lost";
    const std::string editor = "the " + cut.editor;
    if (!cut.follows.empty()) {
        check.refuse(at, head + "where " + editor + " always writes " + cut.follows + tail);
        return;
    }
    const std::string& v = cut.value;
    bool written = true, longer = false;  // as the editor writes it; it may have been longer
    switch (cut.form.kind) {
        case ItemForm::Number:
            written = zomar::IsNumberText(v);
            longer = mayBeLonger(v, cut.form);
            break;
        case ItemForm::Words:
            written =
                std::find(cut.form.words.begin(), cut.form.words.end(), v) != cut.form.words.end();
            break;
        case ItemForm::Width:
            written = static_cast<int>(v.size()) == cut.form.width;
            break;
        case ItemForm::Tabs: {
            const auto tabs = std::count(v.begin(), v.end(), zomar::kTab);
            const std::size_t lastTab = v.rfind(zomar::kTab);
            if (tabs < cut.form.tabs)
                check.refuse(at, head + "where " + editor + " always writes " +
                                     std::to_string(cut.form.tabs) +
                                     " values on the line, each followed by a TAB (it holds " +
                                     std::to_string(tabs) + " TABs)" + tail);
            else if (lastTab + 1 < v.size())
                check.refuse(at, head + "at " + quoted(v.substr(lastTab + 1)) + ", after which " +
                                     editor + " always writes a TAB" + tail);
            return;
        }
    }
    if (!written)
        check.refuse(at, head + "at " + quoted(v) + ", which " + editor + " does not write" + tail);
    else if (longer && cut.used)
        check.refuse(at, head + "at " + quoted(v) + ", which " + editor +
                             " may have written longer" + tail +
                             " (a whole file ends its last line with a line end)");
}

// "line 7", "lines 5 to 7".
std::string lineRangeText(int first, int last) {
    return first == last ? "line " + std::to_string(first)
                         : "lines " + std::to_string(first) + " to " + std::to_string(last);
}

// "zone 3", "zones 2 to 4".
std::string zoneRangeText(int first, int last) {
    return first == last ? "zone " + std::to_string(first)
                         : "zones " + std::to_string(first) + " to " + std::to_string(last);
}

// How the file NAME of the case or the project was read; nothing when the
// case did not read it.
const zomar::ReadResult* fileRead(const CaseModel& m, const std::string& name) {
    for (const zomar::ReadResult& r : m.sources.files)
        if (zomar::ToUpperText(r.file.filename().string()) == zomar::ToUpperText(name)) return &r;
    return nullptr;
}

// The shape of file NAME when it was read and its last line has no line end.
const zomar::TextShape* cutShape(const CaseModel& m, const std::string& name) {
    const zomar::ReadResult* r = fileRead(m, name);
    if (!r || r->outcome != zomar::ReadOutcome::Read || r->text.lastLineEnded) return nullptr;
    if (platform::trimBlanks(r->text.lastLine).empty()) return nullptr;
    return &r->text;
}

// "element 3 (Roof)": element E of the element file as the refusals name it.
std::string elementLabel(const CaseModel& m, int e) {
    return named("element", e, m.elements.ElementNames[static_cast<size_t>(e)]);
}

// Whether the leakage line of element E, its last value line, is the last
// line of SURFACE.INP and has no line end: the file may be cut inside it.
bool endsInLeakageLine(const CaseModel& m, int e) {
    const auto& src = m.sources.elements;
    const zomar::TextShape& text = m.sources.surfaceText;
    return !text.lastLineEnded && src.valueLines[static_cast<size_t>(e)] == zomar::kElementFields &&
           src.name[static_cast<size_t>(e)] + zomar::kElementFields == text.lines;
}

// A SURFACE.INP that ends inside the leakage line of its last element,
// without a line end (a record cut shorter is the element file's own fault):
// the leakage box takes five characters, a leakage flow two decimals. A
// shading screen's leakage is taken by no program (the thermal program holds
// no screen among the elements the air passes), so a cut changes nothing in it.
void checkCutElementFile(const CaseModel& m, InputCheck& check) {
    const int e = std::min(m.elements.ElementCount, zomar::kMaxElements);
    if (e < 1 || !endsInLeakageLine(m, e)) return;
    const auto& rec = m.elements.ElementData[static_cast<size_t>(e)];
    const bool betweenZones =
        LeadingNumber(rec[zomar::kFieldFront]) > 0 && LeadingNumber(rec[zomar::kFieldBack]) > 0;
    CutLine cut;
    cut.file = zomar::kSurfaceFile;
    cut.editor = "element editor";
    cut.line = m.sources.elements.name[static_cast<size_t>(e)] + zomar::kFieldLeakage;
    cut.item = elementLabel(m, e) + ", leakage";
    cut.value = platform::trimBlanks(rec[static_cast<size_t>(zomar::kFieldLeakage)]);
    cut.form = numberForm(5, betweenZones ? -1 : 2);
    cut.lost = "the elements after the cut";
    cut.used = platform::trimBlanks(rec[zomar::kFieldMainWall]) != "0";
    refuseCutLine(cut, check);
}

// The dimensions A to F (fields 9 to 14) of the element record REC as
// DAT1.DAT holds them, with two decimals (0 for one that does not read).
std::array<double, 6> writtenDimensions(const zomar::ElementRecord& rec) {
    std::array<double, 6> dims{};
    for (int k = 0; k < 6; ++k) {
        const std::optional<double> v = StrictNumber(rec[static_cast<size_t>(9 + k)]);
        dims[static_cast<size_t>(k)] = v ? LeadingNumber(FormatNumField(*v, 2, 7)) : 0.0;
    }
    return dims;
}

// The corners (ft) at which the geometry program places the outline OUTLINE
// (m, in the element's plane) of element record REC: its origin plus the
// outline's corners along the element's axes, every value as DAT1.DAT holds
// it and in feet first, as the program reads and converts them.
std::vector<zc::geom::Vec3> placedCorners(const zomar::ElementRecord& rec,
                                          const std::vector<zc::geom::Point2>& outline) {
    using zc::units::kFeetPerMetre;
    auto written = [&](int k) {
        const std::optional<double> v = StrictNumber(rec[static_cast<size_t>(k)]);
        return v ? LeadingNumber(FormatNumField(*v, 2, 10)) : 0.0;
    };
    const zc::geom::ElementAxes axes = zc::geom::elementAxes(written(2), written(3));
    const zc::geom::Vec3 origin{written(zomar::kFieldX) * kFeetPerMetre,
                                written(zomar::kFieldY) * kFeetPerMetre,
                                written(zomar::kFieldZ) * kFeetPerMetre};
    std::vector<zc::geom::Vec3> corners;
    for (const zc::geom::Point2& p : outline) {
        const double uf = p.x * kFeetPerMetre, vf = p.y * kFeetPerMetre;
        zc::geom::Vec3 c;
        for (std::size_t k = 0; k < 3; ++k) c[k] = origin[k] + uf * axes.eh[k] + vf * axes.ev[k];
        corners.push_back(c);
    }
    return corners;
}

// The limits of the geometry program on the building as a whole: every
// corner of an element within the coordinates that its scratch files hold
// (-999.99 to 9999.99 ft), and at most its number of surfaces facing one
// zone (an element with a hole gives two). The values are taken as DAT1.DAT
// holds them.
void checkGeometryLimits(const CaseModel& m, InputCheck& check) {
    using zc::units::kFeetPerMetre;
    const auto& src = m.sources.elements;
    std::array<int, zomar::kMaxZones + 1> facing{};
    for (int e = 1; e <= std::min(m.elements.ElementCount, zomar::kMaxElements); ++e) {
        if (src.valueLines[static_cast<size_t>(e)] < zomar::kElementFields) continue;
        const auto& rec = m.elements.ElementData[static_cast<size_t>(e)];
        const std::optional<double> shape = StrictNumber(rec[zomar::kFieldShape]);
        if (!shape || !zomar::kShapeRange.holds(*shape)) continue;
        const int code = static_cast<int>(*shape);
        for (int k : {zomar::kFieldFront, zomar::kFieldBack}) {
            const std::optional<double> side = StrictNumber(rec[static_cast<size_t>(k)]);
            if (side && *side >= 1 && *side <= zomar::kMaxZones)
                facing[static_cast<size_t>(*side)] += code == 2 ? 2 : 1;
        }
        const auto corners =
            placedCorners(rec, zomar::ElementOutline(code, writtenDimensions(rec)));
        for (const zc::geom::Vec3& corner : corners) {
            bool beyond = false;
            for (std::size_t k = 0; k < 3; ++k) {
                const double rounded = std::round(corner[k] * 100.0) / 100.0;
                beyond = beyond || rounded < zc::kDat1CoordMin || rounded > zc::kDat1CoordMax;
            }
            if (!beyond) continue;
            auto metres = [&](std::size_t k) {
                return platform::fixedText(corner[k] / kFeetPerMetre, 2);
            };
            check.refuse({zomar::kSurfaceFile,
                          src.name[static_cast<size_t>(e)] > 0
                              ? src.name[static_cast<size_t>(e)] + zomar::kFieldX
                              : 0,
                          elementLabel(m, e) + ", position"},
                         "a corner of the element lies at (" + metres(0) + ", " + metres(1) + ", " +
                             metres(2) + ") m, beyond what the geometry program takes: " +
                             "every coordinate from " +
                             NumberText(zc::kDat1CoordMin / kFeetPerMetre, 4) + " to " +
                             NumberText(zc::kDat1CoordMax / kFeetPerMetre, 4) + " m");
            break;
        }
    }
    for (int z = 1; z <= zomar::kMaxZones; ++z)
        if (facing[static_cast<size_t>(z)] > zc::limits::kMaxZoneSurfaces)
            check.refuse({zomar::kSurfaceFile, 0, "zone " + std::to_string(z)},
                         std::to_string(facing[static_cast<size_t>(z)]) +
                             " element surfaces face the zone (an element with a hole gives "
                             "two); the calculation programs take at most " +
                             std::to_string(zc::limits::kMaxZoneSurfaces));
}

// The windows of the building: the window routines of the calculation
// programs hold at most their number of them, an element's window and the
// window in its hole counting one each. The first window beyond is refused.
void checkWindowCount(const CaseModel& m, InputCheck& check) {
    const auto& src = m.sources.elements;
    int windows = 0;
    for (int e = 1; e <= std::min(m.elements.ElementCount, zomar::kMaxElements); ++e) {
        if (src.valueLines[static_cast<size_t>(e)] < zomar::kElementFields) continue;
        const auto& rec = m.elements.ElementData[static_cast<size_t>(e)];
        const bool hole = platform::trimBlanks(rec[zomar::kFieldShape]) == "2";
        for (const int k : {zomar::kFieldMainWindow, zomar::kFieldHoleWindow}) {
            if ((k == zomar::kFieldHoleWindow && !hole) ||
                platform::trimBlanks(rec[static_cast<size_t>(k)]).empty() ||
                ++windows != zc::window::kMaxWindows + 1)
                continue;
            const std::string what = k == zomar::kFieldHoleWindow ? "hole window" : "window";
            check.refuse({zomar::kSurfaceFile, src.name[static_cast<size_t>(e)] + k,
                          elementLabel(m, e) + ", " + what + " type"},
                         "this is window " + std::to_string(windows) +
                             " of the building; the calculation programs take at most " +
                             std::to_string(zc::window::kMaxWindows) +
                             " windows (an element's window and the window in its hole count one "
                             "each)");
            return;
        }
    }
}

using Corner = zc::geom::Point2;

// The first two edges of the closed outline CORNERS that cross, each
// passing between the ends of the other: the indices of their first
// corners.
std::optional<std::pair<std::size_t, std::size_t>> crossingEdges(
    const std::vector<Corner>& corners) {
    auto side = [](Corner a, Corner b, Corner c) {
        const double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return (turn > 0) - (turn < 0);
    };
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // the closing edge meets the first
            const Corner p0 = corners[i], p1 = corners[i + 1];
            const Corner q0 = corners[j], q1 = corners[(j + 1) % n];
            if (side(p0, p1, q0) * side(p0, p1, q1) < 0 && side(q0, q1, p0) * side(q0, q1, p1) < 0)
                return std::pair{i, j};
        }
    return std::nullopt;
}

// What keeps the view-factor program from taking the walls of element E,
// its outlines built as the geometry program builds them from the
// dimensions DAT1.DAT holds: an outline that crosses itself, which the
// element editor allows for the corners of a four- or five-sided polygon
// (the program then stops on the surface, its area 0 or none positive from
// any start corner, or takes it turned over, facing away from its zone, or
// with the area of two lobes set against each other); or a surface, on
// either side of a wall, that no point of the program's integration grid
// lies in (the wall around a hole that leaves it a frame of a centimetre).
// Nothing when the program takes them.
std::optional<std::string> outlineProblem(const CaseModel& m, int e) {
    const auto& rec = m.elements.ElementData[static_cast<size_t>(e)];
    const std::optional<double> shape = StrictNumber(rec[zomar::kFieldShape]);
    if (!shape || !zomar::kShapeRange.holds(*shape)) return std::nullopt;
    const int code = static_cast<int>(*shape);
    const std::array<double, 6> dims = writtenDimensions(rec);
    auto point = [](Corner c) { return "(" + NumberText(c.x) + ", " + NumberText(c.y) + ")"; };
    const std::vector<Corner> corners = zomar::ElementOutline(code, dims);
    if (const auto crossing = crossingEdges(corners)) {
        auto edge = [&](std::size_t i) {
            return "from " + point(corners[i]) + " to " + point(corners[(i + 1) % corners.size()]);
        };
        std::string outline;
        for (const Corner& c : corners) outline += (outline.empty() ? "" : ", ") + point(c);
        return "the outline " + outline + " (m, in the element's plane) crosses itself: the edge " +
               edge(crossing->first) + " crosses the edge " + edge(crossing->second) +
               "; the view-factor program takes only an outline that does not cross itself";
    }
    const auto walls = zomar::ElementWallOutlines(code, dims);
    for (std::size_t w = 0; w < walls.size(); ++w) {
        // The surface facing the front, its corners as the surface file of
        // the geometry program holds them (F7.2), then the one facing the
        // back, its corners in the reverse order.
        std::vector<zc::geom::Vec3> placed = placedCorners(rec, walls[w]);
        for (zc::geom::Vec3& c : placed)
            for (std::size_t k = 0; k < 3; ++k)
                c[k] = platform::parseDecimal(platform::trimBlanks(zc::fmt("(F7.2)", c[k]).front()))
                           .value_or(c[k]);
        const std::string what = walls.size() == 1 ? "the element"
                                 : w == 0          ? "the wall around the hole"
                                                   : "the hole";
        for (int face = 0; face < 2; ++face, std::reverse(placed.begin(), placed.end())) {
            const zc::geom::OutlineFrame frame = zc::geom::outlineFrame(placed);
            if (frame.status != zc::geom::OutlineFrame::Status::Framed)
                return what +
                       " has no area that the view-factor program takes from any of its "
                       "corners";
            if (zc::geom::integrationPoints(frame.plane.u, frame.plane.v).u.empty())
                return what +
                       " is too narrow for the view-factor program: no point of its integration "
                       "grid (the centres of up to 64 by 64 cells over the surface) lies inside "
                       "it";
        }
    }
    return std::nullopt;
}

// The walls of the elements PLACED (whose shape, orientation, position and
// dimensions passed) as the view-factor program takes them (outlineProblem).
void checkElementOutlines(const CaseModel& m, const std::set<int>& placed, InputCheck& check) {
    for (const int e : placed)
        if (const auto problem = outlineProblem(m, e))
            check.refuse({zomar::kSurfaceFile, m.sources.elements.name[static_cast<size_t>(e)] + 9,
                          elementLabel(m, e) + ", dimensions"},
                         *problem);
}

// ---------------------------------------------------------------- the air

std::string pairText(const std::string& pair) {
    return "zones " + pair;
}

// The distance and the area of every advection connection, each within the
// field that the geometry file holds, and the two together no wider than the
// thermal program solves.
void checkAdvection(const CaseModel& m, InputCheck& check) {
    for (int k = 1; k <= m.advConn.count && k <= zomar::kMaxAdvPairs; ++k) {
        const int line = m.sources.advConn[static_cast<size_t>(k)];
        if (line == 0) continue;  // a pair the file does not give: 0 and 0
        const auto& row = m.advConn.row[static_cast<size_t>(k)];
        const ValuePlace distanceAt{zomar::kAdvConnFile, line, "distance of " + pairText(row[1])};
        const ValuePlace areaAt{zomar::kAdvConnFile, line, "area of " + pairText(row[1])};
        const auto distance =
            check.field(distanceAt, row[2], zomar::kAdvectionRange, kReal, 2, 7, kDat1);
        const auto area = check.field(areaAt, row[3], zomar::kAdvectionRange, kReal, 2, 7, kDat1);
        if (!distance || !area) continue;
        if (const auto refusal = advectionWidthRefusal(areaAt, row[3], *distance, *area))
            check.refuse(*refusal);
    }
}

void checkFluids(const CaseModel& m, InputCheck& check) {
    for (int z = 1; z <= m.zoneCount() && z <= zomar::kMaxZones; ++z) {
        const int line = m.sources.fluids[static_cast<size_t>(z)];
        if (line == 0) continue;  // air
        const auto& row = m.fluids[static_cast<size_t>(z)];
        check.number({zomar::kFluidsFile, line, "fluid of zone " + std::to_string(z)}, row[2],
                     zomar::kFluidRange, kWhole);
    }
}

// LINE cut at its TABs.
std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find(zomar::kTab, start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// A zone number as the editors write one: digits without a leading zero.
std::optional<int> zoneNumberText(const std::string& text) {
    if (text.empty() || text.size() > 2 || !zomar::IsDigitsOrEmpty(text) || text[0] == '0')
        return std::nullopt;
    return std::stoi(text);
}

// ---------------------------------------------------------------- the fields of a line

// LINE as a refusal quotes it, each TAB written as the word TAB ("TAB 7 25"),
// cut as every quoted value is cut.
std::string quotedLine(const std::string& line) {
    std::string shown;
    auto word = [&](const std::string& w) { shown += (shown.empty() ? "" : " ") + w; };
    const std::vector<std::string> fields = tabFields(line);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0) word("TAB");
        if (const std::string f = platform::trimBlanks(fields[k]); !f.empty()) word(f);
    }
    return platform::quotedValue(shown);
}

// A line with other than the WANTED fields of its record (WHAT, with the
// fields it has in FIELDS): said once, with the line quoted. The reader cuts
// a line at its TABs, so a TAB lost or added would give every value after it
// to another field.
void refuseFieldCount(InputCheck& check, const ValuePlace& at, const std::string& line, int fields,
                      int wanted, const std::string& what, const std::string& names) {
    check.refuse(at, "the line " + quotedLine(line) + " holds " + std::to_string(fields) +
                         (fields == 1 ? " field" : " fields") + " where " + what + " has " +
                         std::to_string(wanted) + ": " + names);
}

// Every line of FLUIDS.INP names its zone as the fluids editor writes it,
// and each zone once: the reader takes a zone by the number its text starts
// with, so "1.7.5" or a zone given twice would fill another zone, or the
// same one again, in silence.
void checkFluidLines(const CaseModel& m, InputCheck& check) {
    std::map<int, int> lineOfZone;
    const auto& lines = m.sources.fluidsText;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int line = static_cast<int>(i) + 1;
        const std::string zone = platform::trimBlanks(tabFields(lines[i]).front());
        const std::optional<int> z = zoneNumberText(zone);
        if (!z || *z > zomar::kMaxZones) {
            check.refuse({zomar::kFluidsFile, line, "zone"},
                         quoted(zone) + " is not a zone number from 1 to " +
                             std::to_string(zomar::kMaxZones));
            continue;
        }
        if (const auto [it, fresh] = lineOfZone.emplace(*z, line); !fresh)
            check.refuse({zomar::kFluidsFile, line, "zone " + std::to_string(*z)},
                         "the zone is given again; line " + std::to_string(it->second) +
                             " gives its fluid already");
    }
}

// Every line of ADVCONN.INP in the advection editor's form: the pair "a - b"
// of two zones a < b of the case, a TAB, the distance, a TAB and the area;
// blank lines and the editor's line of two TABs for a case without pairs
// pass. The reader takes a line that names no pair of the case for nothing,
// so a garbled pair would lose its opening in silence. A pair of zones that
// share no element is left out, as the editor leaves it out, and the run
// says so; a pair given twice is refused.
void checkAdvectionLines(const CaseModel& m, InputCheck& check) {
    const int n = m.zoneCount();
    std::map<std::string, int> lineOfPair;
    const auto& lines = m.sources.advConnText;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        if (text.empty() || text == "\t\t") continue;
        const int line = static_cast<int>(i) + 1;
        const std::vector<std::string> fields = tabFields(text);
        const std::string pair = platform::trimBlanks(fields.front());
        const ValuePlace at{zomar::kAdvConnFile, line, "zone pair"};
        const std::size_t dash = pair.find(zomar::kPairSeparator);
        const std::optional<int> a =
            dash == std::string::npos ? std::nullopt : zoneNumberText(pair.substr(0, dash));
        const std::optional<int> b =
            dash == std::string::npos
                ? std::nullopt
                : zoneNumberText(pair.substr(dash + std::string(zomar::kPairSeparator).size()));
        if (!a || !b || !(*a < *b) || *b > n) {
            check.refuse(at, quoted(pair) +
                                 " is not a pair of zones of the case as the advection "
                                 "editor writes it: the smaller zone number, \"" +
                                 zomar::kPairSeparator + "\" and the larger, from 1 to " +
                                 std::to_string(n));
            continue;
        }
        if (fields.size() != 3) {
            check.refuse(at, "the line holds " + std::to_string(fields.size()) +
                                 (fields.size() == 1 ? " value" : " values") +
                                 "; the advection editor writes the zone pair, the distance and "
                                 "the area, separated by TABs");
            continue;
        }
        if (const auto [it, fresh] = lineOfPair.emplace(pair, line); !fresh) {
            check.refuse({zomar::kAdvConnFile, line, pairText(pair)},
                         "the pair is given again; line " + std::to_string(it->second) +
                             " gives its connection already");
            continue;
        }
        bool shared = false;
        for (int k = 1; k <= m.advConn.count && k <= zomar::kMaxAdvPairs; ++k)
            shared = shared || m.advConn.row[static_cast<size_t>(k)][1] == pair;
        if (!shared)
            check.notice({zomar::kAdvConnFile, line, pairText(pair)},
                         "the zones share no element, so the connection is left out");
    }
}

// "line 3", "lines 1 and 3", "lines 1, 2 and 3".
std::string linesText(const std::vector<int>& lines) {
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
    return text;
}

// One refusal per zone of fluid CODE with forced flows (not 0), from or to
// the outdoors only with OUTDOORSONLY, named by its line of FLUIDS.INP:
// "Volume 2" IS, the lines of the flows, GIVES, the flows and ADVICE.
void refuseFluidFlows(const CaseModel& m, InputCheck& check, const char* code, bool outdoorsOnly,
                      const std::string& is, const std::string& gives, const std::string& advice) {
    for (int z = 1; z <= m.zoneCount() && z <= zomar::kMaxZones; ++z) {
        if (platform::trimBlanks(m.fluids[static_cast<size_t>(z)][2]) != code) continue;
        const std::string zone = std::to_string(z);
        std::vector<int> lines;
        std::string flows;
        for (int k = 1; k <= m.forcedVent.count && k <= zomar::kMaxConnections; ++k) {
            const auto& row = m.forcedVent.row[static_cast<size_t>(k)];
            const std::string from = platform::trimBlanks(row[1]),
                              to = platform::trimBlanks(row[2]);
            const std::string flow = platform::trimBlanks(row[3]);
            if ((outdoorsOnly && from != "0") || (from != zone && to != zone) || flow.empty() ||
                LeadingNumber(flow) == 0.0)
                continue;
            lines.push_back(m.sources.forcedVent[static_cast<size_t>(k)]);
            flows += (flows.empty() ? "" : ", ") + from + zomar::kConnectionArrow + to + ": " +
                     flow + " l/s";
        }
        if (lines.empty()) continue;
        std::sort(lines.begin(), lines.end());
        check.refuse(
            {zomar::kFluidsFile, m.sources.fluids[static_cast<size_t>(z)], "fluid of zone " + zone},
            "Volume " + zone + is + linesText(lines) + "," + gives + flows + advice);
    }
}

// Every line of FORCEVEN.INP in the forced-ventilation editor's form: the
// zone the air comes from (0 for the outdoor air), a TAB, the zone it goes
// to, the lower number first, a TAB and the flow; each connection once. The
// reader takes a line that names no connection of the case for nothing, and
// of two lines of one connection the later, so a pair reversed or given
// twice would change the flows in silence. A line of zones that the case no
// longer has is left out, as the editor leaves it out, and the run says so
// when its flow is not 0. False after a refusal.
bool checkForcedVentLines(const CaseModel& m, InputCheck& check) {
    bool ok = true;
    const int n = m.zoneCount();
    std::map<std::pair<int, int>, int> lineOfConnection;
    const auto& lines = m.sources.forcedVentText;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        if (text.empty()) continue;
        const int line = static_cast<int>(i) + 1;
        auto place = [&](const std::string& item) {
            return ValuePlace{zomar::kForceVenFile, line, item};
        };
        const std::vector<std::string> fields = tabFields(text);
        if (fields.size() != 3) {
            refuseFieldCount(check, place(""), text, static_cast<int>(fields.size()), 3,
                             "a line of a flow",
                             "the zone the air comes from, the zone it goes to and the flow "
                             "(l/s), separated by TABs");
            ok = false;
            continue;
        }
        const auto a = check.number(place("from zone"), fields[0], {0, zomar::kMaxZones}, kWhole);
        const auto b = a ? check.number(place("to zone"), fields[1], {1, zomar::kMaxZones}, kWhole)
                         : std::nullopt;
        if (!a || !b) {
            ok = false;
            continue;
        }
        const int from = static_cast<int>(*a), to = static_cast<int>(*b);
        const std::string connection =
            std::to_string(from) + zomar::kConnectionArrow + std::to_string(to);
        if (from != 0 && from >= to) {
            check.refuse(place("flow " + connection),
                         from == to ? std::string("the air comes from and goes to the same zone; "
                                                  "a connection joins two zones")
                                    : "the forced-ventilation editor writes a connection of two "
                                      "zones from the lower to the higher (" +
                                          std::to_string(to) + zomar::kConnectionArrow +
                                          std::to_string(from) +
                                          ", a negative flow for air the other way)");
            ok = false;
            continue;
        }
        if (to > n) {
            const auto flow = check.number(place("flow"), fields[2], zomar::kFanFlowRange);
            if (!flow)
                ok = false;
            else if (*flow != 0)
                check.notice(place(""), "the case has no connection " + connection +
                                            ", so its flow is left out");
            continue;
        }
        if (const auto [it, fresh] = lineOfConnection.emplace(std::pair{from, to}, line); !fresh) {
            check.refuse(place("flow " + connection), "the connection is given again; line " +
                                                          std::to_string(it->second) +
                                                          " gives its flow already");
            ok = false;
        }
    }
    return ok;
}

void checkForcedVentilation(const CaseModel& m, InputCheck& check) {
    bool flowsOk = true;
    for (int k = 1; k <= m.forcedVent.count && k <= zomar::kMaxConnections; ++k) {
        const int line = m.sources.forcedVent[static_cast<size_t>(k)];
        if (line == 0) continue;  // no flow given: 0
        const auto& row = m.forcedVent.row[static_cast<size_t>(k)];
        const std::string item = "flow " + row[1] + zomar::kConnectionArrow + row[2];
        const auto flow =
            check.number({zomar::kForceVenFile, line, item}, row[3], zomar::kFanFlowRange);
        if (!flow) flowsOk = false;
    }
    if (!checkForcedVentLines(m, check)) flowsOk = false;
    if (!flowsOk) return;
    // As the forced-ventilation editor refuses to save unbalanced flows; the
    // lines are those of the zone's flows.
    for (const zomar::ZoneImbalance& u : zomar::UnbalancedZones(m.forcedVent, m.volumes)) {
        const std::string zone = std::to_string(u.zone);
        std::vector<int> lines;
        for (int k = 1; k <= m.forcedVent.count && k <= zomar::kMaxConnections; ++k) {
            const auto& row = m.forcedVent.row[static_cast<size_t>(k)];
            const int line = m.sources.forcedVent[static_cast<size_t>(k)];
            if (line > 0 &&
                (platform::trimBlanks(row[1]) == zone || platform::trimBlanks(row[2]) == zone))
                lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        const std::string net = platform::trimBlanks(zomar::SignedNumberText(u.net));
        const std::string more =
            zomar::NumberText(std::fabs(u.net)) + " l/s more flow " +
            (u.net < 0 ? "into the volume than out of it" : "out of the volume than into it");
        check.refuse(std::string(zomar::kForceVenFile) + ", " + linesText(lines) +
                     ", NO BALANCE: Volume " + zone + ": " + net + " l/s (" + more + ")");
    }
    refuseFluidFlows(m, check, "2", false,
                     " is filled with water, but " + std::string(zomar::kForceVenFile) + ", ",
                     " gives it forced ventilation: ",
                     ". A volume filled with water takes no air: set its flows to 0 in the "
                     "forced-ventilation editor, or fill it with air.");
    // The thermal program stops on a forced flow between a rock bed and the
    // outdoors: the store's air comes from the zones it serves and goes back
    // to them.
    refuseFluidFlows(m, check, "3", true,
                     " is a rock bed, but " + std::string(zomar::kForceVenFile) + ", ",
                     " gives it a flow from or to the outdoors: ",
                     ". A rock bed exchanges air only with the volumes it serves: set its flow "
                     "from the outdoors to 0 in the forced-ventilation editor, or fill the volume "
                     "with air.");
}

// ---------------------------------------------------------------- SITE.INP

struct Date {
    int year = 0, month = 0, day = 0;
};

// A date of SITE.INP lines FIRST .. FIRST + 2; nothing after a refusal.
std::optional<Date> siteDate(const CaseModel& m, InputCheck& check, int first,
                             const std::string& which) {
    auto place = [&](int line, const char* item) {
        return ValuePlace{zomar::kSiteFile, line, which + " " + item};
    };
    // "first year", "first month", "first day"; "last ..." likewise.
    auto site = [&](int line) { return m.site[static_cast<size_t>(line)]; };
    const auto y =
        check.field(place(first, "year"), site(first), zomar::kYearRange, kWhole, 3, 10, kDat3);
    const auto mo = check.field(place(first + 1, "month"), site(first + 1), zomar::kMonthRange,
                                kWhole, 3, 10, kDat3);
    if (!y || !mo) {
        check.optionalNumber(place(first + 2, "day"), site(first + 2), {1, 31}, kWhole);
        return std::nullopt;
    }
    const int last =
        zomar::LastDayOfMonth(static_cast<int>(*mo), zomar::IsLeapYear(static_cast<int>(*y)));
    const auto d = check.field(place(first + 2, "day"), site(first + 2),
                               {1, static_cast<double>(last)}, kWhole, 3, 10, kDat3);
    if (!d) return std::nullopt;
    return Date{static_cast<int>(*y), static_cast<int>(*mo), static_cast<int>(*d)};
}

std::string dateText(const Date& d) {
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

// The climate file that SITE.INP line 5 names, as the thermal program
// finds it (a relative path from the case folder): the file, when it is
// there and can be read.
std::optional<fs::path> checkClimateFile(const std::string& named, const fs::path& caseDir,
                                         const ValuePlace& at, InputCheck& check) {
    const fs::path file = zomar::ClimateFileOf(named, caseDir);
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    const std::string shown = platform::pathText(file);
    if (!fs::exists(status))
        check.refuse(at, "the climate file " + shown + " does not exist");
    else if (!fs::is_regular_file(status))
        check.refuse(at, "the climate file " + shown + " is not a regular file");
    else if (!zomar::FileExists(file))
        check.refuse(at, "the climate file " + shown + " cannot be read");
    else
        return file;
    return std::nullopt;
}

// The calculation programs divide the period into the calendar months it
// touches, at most twelve of them: false after a refusal.
bool checkPeriodLength(const Date& first, const Date& last, const ValuePlace& at,
                       InputCheck& check) {
    const int months = (last.year - first.year) * 12 + last.month - first.month + 1;
    if (months <= 12) return true;
    check.refuse(at, "the period from " + dateText(first) + " to " + dateText(last) + " touches " +
                         std::to_string(months) +
                         " calendar months; the calculation programs take at most 12 (a "
                         "month counts when the period touches one of its days)");
    return false;
}

// The climate FILE read as the thermal program reads it, from the first
// hour of the period FIRST to LAST to its last: positioned on the first day,
// then 24 records a day, each day's first naming its date and each hour the
// one after the hour before. The first hour it does not give is refused,
// with the date, the hour and the line in the thermal program's words.
// The values of an hour of the climate file that the thermal program takes,
// by their index in its day table, with their item in the record.
struct ClimateValue {
    enum Kind { Temperature, Irradiance, Wind };
    std::size_t index;
    int item;
    const char* name;
    const char* unit;
    const zomar::ValueRange* range;
    Kind kind;  // a wind value is given only by a file with wind data
};
constexpr ClimateValue kClimateValues[] = {
    {1, 5, "air temperature", "C", &zomar::kClimateAirTemperatureRange, ClimateValue::Temperature},
    {4, 7, "diffuse horizontal irradiance", "W/m2", &zomar::kClimateIrradianceRange,
     ClimateValue::Irradiance},
    {5, 8, "direct normal irradiance", "W/m2", &zomar::kClimateIrradianceRange,
     ClimateValue::Irradiance},
    {7, 9, "sky temperature", "C", &zomar::kClimateSkyTemperatureRange, ClimateValue::Temperature},
    {8, 10, "wind speed", "m/s", &zomar::kClimateWindSpeedRange, ClimateValue::Wind},
    {9, 11, "wind direction", "degrees", &zomar::kClimateWindDirectionRange, ClimateValue::Wind},
};

// What of the climate file's hours the thermal program leaves unused: the
// temperatures with a fixed outdoor temperature, the irradiances without
// solar radiation.
struct ClimateUse {
    bool fixedTemperature = false, noSolar = false;
    bool takes(const ClimateValue& v, bool windData) const {
        return v.kind == ClimateValue::Wind         ? windData
               : v.kind == ClimateValue::Irradiance ? !noSolar
                                                    : !fixedTemperature;
    }
};

// The first hour of the period whose value V lies outside its bounds, and
// how many more hours do.
struct ClimateValueFault {
    int line = 0, hour = 0, more = 0;
    int year = 0, month = 0, day = 0;
    double value = 0;
};

void checkClimateCoverage(const fs::path& file, const Date& first, const Date& last,
                          const ClimateUse& use, const ValuePlace& at, InputCheck& check) {
    const std::string shown = platform::pathText(file);
    const std::string period = " the period from " + dateText(first) + " to " + dateText(last);
    std::optional<zc::ClimateFault> fault;
    std::array<std::optional<ClimateValueFault>, std::size(kClimateValues)> beyond;
    // Every value the thermal program takes from an hour within its bounds.
    auto values = [&](const zc::ClimatePeriodDay& d) {
        for (std::size_t c = 0; c < std::size(kClimateValues); ++c) {
            const ClimateValue& cv = kClimateValues[c];
            if (!use.takes(cv, d.windData)) continue;
            for (int h = 1; h <= 24; ++h) {
                const double v = d.hours[static_cast<std::size_t>(h)][cv.index];
                if (cv.range->holds(v)) continue;
                if (beyond[c])
                    ++beyond[c]->more;
                else
                    beyond[c] = ClimateValueFault{
                        d.lines[static_cast<std::size_t>(h)], h, 0, d.year, d.month, d.day, v};
            }
        }
    };
    try {
        zc::RecordReader climate = zc::RecordReader::fromFile(file.string());
        fault = zc::climatePeriodFault(climate, first.year, first.month, first.day, last.year,
                                       last.month, last.day, values);
    } catch (const zc::FormatError&) {
        check.refuse(at, "the climate file " + shown + " cannot be read");
        return;
    }
    if (fault) {
        std::string cause = fault->text;
        cause[0] = platform::asciiLower(cause[0]);
        if (fault->lastLine > 0)
            cause += " (its last line is " + std::to_string(fault->lastLine) + ")";
        check.refuse(at, "the climate file " + shown + " does not give every hour of" + period +
                             ": " + cause);
        return;
    }
    for (std::size_t c = 0; c < std::size(kClimateValues); ++c) {
        if (!beyond[c]) continue;
        const ClimateValue& cv = kClimateValues[c];
        const ClimateValueFault& f = *beyond[c];
        const std::string more =
            f.more == 0
                ? ""
                : "; " + std::to_string(f.more) + (f.more == 1 ? " more hour" : " more hours") +
                      " of the period " + (f.more == 1 ? "has" : "have") + " one outside";
        check.refuse(at, "the climate file " + shown + " gives in" + period +
                             " a value that no weather on Earth has: climate line " +
                             std::to_string(f.line) + ", item " + std::to_string(cv.item) +
                             ": the " + cv.name + " " + NumberText(f.value, kDoubleDigits) + " " +
                             cv.unit + " (hour " + std::to_string(f.hour) + " of " +
                             zc::climateDateText(f.year, f.month, f.day) + ") is not " +
                             rangeText(*cv.range) + " " + cv.unit + more);
    }
}

void checkSite(const CaseModel& m, const fs::path& caseDir, InputCheck& check,
               std::optional<Date>& firstDay, std::optional<Date>& lastDay) {
    if (m.sources.siteLines == 0) return;  // a missing SITE.INP is refused as such
    auto site = [&](int line) { return m.site[static_cast<size_t>(line)]; };
    auto place = [&](int line, const std::string& item) {
        return ValuePlace{zomar::kSiteFile, line, item};
    };
    const std::string l1 = site(1);
    const std::string latitude =
        l1.find(zomar::kTab) == std::string::npos ? l1 : zomar::StrBefore(l1, zomar::kTabText);
    // The site editor takes these as typed numbers: digits and at most one point.
    check.field(place(1, "latitude"), latitude, zomar::kLatitudeRange, kTyped, 3, 10, kDat3);
    const std::string afterLatitude = zomar::StrAfter(l1, zomar::kTabText);
    const std::string wind = afterLatitude.find(zomar::kTab) == std::string::npos
                                 ? afterLatitude
                                 : zomar::StrBefore(afterLatitude, zomar::kTabText);
    const auto windOn =
        check.optionalNumber(place(1, "wind recalculation"), wind, kFlagRange, kWhole);
    if (windOn && *windOn != 0) {
        const std::string rest = zomar::StrAfter(afterLatitude, zomar::kTabText);
        const std::string terrain = rest.find(zomar::kTab) == std::string::npos
                                        ? rest
                                        : zomar::StrBefore(rest, zomar::kTabText);
        check.number(place(1, "terrain"), terrain, zomar::kTerrainRange, kWhole);
    }
    check.field(place(2, "longitude"), site(2), zomar::kLongitudeRange, kTyped, 3, 10, kDat3);
    check.field(place(3, "time meridian"), site(3), zomar::kTimeMeridianRange, kTyped, 3, 10,
                kDat3);
    check.field(place(4, "rotation"), site(4), zomar::kRotationRange, kTyped, 3, 10, kDat3);
    const std::string climate = platform::trimBlanks(site(5));
    std::optional<fs::path> climateFile;
    if (climate.empty())
        check.refuse(place(5, "climate file"), "no climate file is given");
    else if (std::any_of(climate.begin(), climate.end(), [](char c) {
                 const auto u = static_cast<unsigned char>(c);
                 return u < 0x20 || u == 0x7f;
             }))
        check.refuse(place(5, "climate file"), "the name holds a control character");
    else
        climateFile = checkClimateFile(climate, caseDir, place(5, "climate file"), check);
    firstDay = siteDate(m, check, 6, "first");
    lastDay = siteDate(m, check, 9, "last");
    if (firstDay && lastDay &&
        std::tie(firstDay->year, firstDay->month, firstDay->day) >
            std::tie(lastDay->year, lastDay->month, lastDay->day))
        check.refuse(place(6, "simulation period"), "the first day " + dateText(*firstDay) +
                                                        " comes after the last day " +
                                                        dateText(*lastDay));
    else if (firstDay && lastDay &&
             checkPeriodLength(*firstDay, *lastDay, place(9, "simulation period"), check) &&
             climateFile) {
        // The options of lines 12 and 13 as the thermal program takes them
        // (they are checked below).
        auto on = [&](int line) { return StrictNumber(site(line)).value_or(0) >= 1; };
        checkClimateCoverage(*climateFile, *firstDay, *lastDay, ClimateUse{on(13), on(12)},
                             place(5, "climate file"), check);
    }
    // Line 1 of DAT4.DAT takes these three as items of at most 7 characters.
    const auto solar = check.number(place(12, "no-solar option"), site(12), kFlagRange, kWhole);
    if (solar) check.fitsText(place(12, "no-solar option"), site(12), 7, kDat4);
    const auto fixed =
        check.number(place(13, "fixed-temperature option"), site(13), kFlagRange, kWhole);
    if (fixed) check.fitsText(place(13, "fixed-temperature option"), site(13), 7, kDat4);
    // The fixed outdoor temperature, or -1000 when it is not fixed.
    const ValuePlace tPlace = place(14, "outdoor temperature");
    const std::optional<double> given = StrictNumber(site(14));
    const bool notFixed = given && *given == zomar::kNoFixedTemperature && !(fixed && *fixed == 1);
    if (notFixed || check.number(tPlace, site(14), zomar::kOutdoorTemperatureRange, kTyped))
        check.fitsText(tPlace, site(14), 7, kDat4);
}

// ---------------------------------------------------------------- MISCHED.INP

void checkCurtainSchedule(const CaseModel& m, InputCheck& check) {
    const auto& src = m.sources.curtainSchedule;
    for (int month = 1; month <= 12; ++month) {
        const int line = src.line[static_cast<size_t>(month)];
        if (line == 0) continue;  // months the file does not give: no curtain
        const auto& c = m.curtainSchedule[static_cast<size_t>(month)];
        const std::string item = "month " + std::to_string(month);
        if (const auto named =
                check.number({zomar::kMISchedFile, line, item}, src.key[static_cast<size_t>(month)],
                             zomar::kMonthRange, kWhole);
            named && static_cast<int>(*named) != month)
            check.refuse({zomar::kMISchedFile, line, item},
                         "the line names month " + std::to_string(static_cast<int>(*named)) +
                             "; the lines give the months 1 to 12 in order");
        if (!oneOf(check, {zomar::kMISchedFile, line, item + ", curtain mode"}, c[1],
                   {"0", "1", "2"}, "0 (at night), 1 (by day) or 2 (in the hours marked)"))
            continue;
        const std::string mask = platform::trimBlanks(c[2]);
        if (platform::trimBlanks(c[1]) == "2" &&
            (mask.size() != 24 || mask.find_first_not_of("01") != std::string::npos))
            check.refuse({zomar::kMISchedFile, line, item + ", curtain hours"},
                         quoted(mask) + " is not 24 digits 0 or 1");
    }
}

// ---------------------------------------------------------------- GENPARS.INP, OUTPUT.INP

void checkGeneralParameters(const CaseModel& m, InputCheck& check) {
    const int lines = m.sources.genParsLines;
    auto gen = [&](int line) { return platform::trimBlanks(m.genPars[static_cast<size_t>(line)]); };
    auto place = [&](int line, const char* item) {
        return ValuePlace{zomar::kGenParsFile, line, item};
    };
    // Lines the file lacks take their defaults.
    auto given = [&](int line) { return line <= lines; };
    if (given(1))
        oneOf(check, place(1, "external long-wave radiation"), gen(1), {"Y", "N"}, "Y or N");
    if (given(2)) check.number(place(2, "ground reflectivity"), gen(2), zomar::kReflectivityRange);
    if (given(3)) check.number(place(3, "soil resistance"), gen(3), zomar::kSoilResistanceRange);
    if (given(4))
        check.optionalNumber(place(4, "exterior film coefficient"), gen(4),
                             zomar::kExteriorCoefficientRange);
    if (given(7))
        oneOf(check, place(7, "interior coefficient calculated"), gen(7), {"Y", "N"}, "Y or N");
    if (given(5)) {
        if (!zomar::IsCalculatedInteriorCoefficient(gen(7) == zomar::kCalculatedFlag, gen(5)))
            check.optionalNumber(place(5, "interior film coefficient"), gen(5),
                                 zomar::kInteriorCoefficientRange);
    }
    if (given(6))
        check.field(place(6, "loops on the first day"), gen(6), zomar::kFirstDayLoopsRange, kWhole,
                    0, 10, kDat4);
}

void checkOutputs(const CaseModel& m, InputCheck& check) {
    if (m.sources.outputLines == 0) return;  // no OUTPUT.INP: summaries only
    auto place = [&](int line, const std::string& item) {
        return ValuePlace{zomar::kOutputFile, line, item};
    };
    oneOf(check, place(1, "output type"), m.outputHeader[1], {"0", "1", "2"},
          "0 (summaries), 1 (one day a month) or 2 (hourly values)");
    const char* onOff = "-1 (wanted) or 0";
    if (m.sources.outputLines >= 2)
        oneOf(check, place(2, "zone-load table"), m.outputHeader[2], {"-1", "0"}, onOff);
    if (m.sources.outputLines >= 3)
        oneOf(check, place(3, "surface-temperature table"), m.outputHeader[3], {"-1", "0"}, onOff);
    static const char* const quantities[zomar::kOutputFlagsPerZone + 1] = {"",
                                                                           "temperature",
                                                                           "heating",
                                                                           "cooling",
                                                                           "solar gain outside",
                                                                           "solar gain inside",
                                                                           "absorbed solar gain",
                                                                           "comfort zone"};
    const auto& src = m.sources.outputFlags;
    for (int z = 1; z <= zomar::kMaxZones; ++z) {
        const int line = src.line[static_cast<size_t>(z)];
        if (line == 0) continue;
        check.number(place(line, "zone"), src.key[static_cast<size_t>(z)], {1, zomar::kMaxZones},
                     kWhole);
        for (int q = 1; q <= zomar::kOutputFlagsPerZone; ++q)
            oneOf(check, place(line, "zone " + std::to_string(z) + ", " + quantities[q]),
                  m.outputFlags[static_cast<size_t>(z)][static_cast<size_t>(q)], {"-1", "0", ""},
                  onOff);
    }
}

// ---------------------------------------------------------------- HVAC_Cal.Inp

// A period bound "day/month" of a daily or weekend/weekday period; nothing after a refusal.
std::optional<std::pair<int, int>> dayMonthBound(InputCheck& check, const ValuePlace& at,
                                                 const std::string& bound) {
    const std::string t = platform::trimBlanks(bound);
    const std::size_t slash = t.find('/');
    if (slash == std::string::npos) {
        check.refuse(at, quoted(t) + " is not a date day/month");
        return std::nullopt;
    }
    const auto month = check.number(at, t.substr(slash + 1), zomar::kMonthRange, kWhole);
    if (!month) return std::nullopt;
    // February has 29 days: the schedule serves every year of the period.
    const auto day = check.number(
        at, t.substr(0, slash),
        {1, static_cast<double>(zomar::LastDayOfMonth(static_cast<int>(*month), true))}, kWhole);
    if (!day) return std::nullopt;
    return std::pair{static_cast<int>(*day), static_cast<int>(*month)};
}

// "volume 1, period 2": period slot SLOT of a volume whose periods are of KIND.
std::string periodLabel(int volume, int kind, int slot) {
    const int p = kind == hvac::kWeekendWeekday ? slot - hvac::kWeekendSlot + 1
                  : kind == hvac::kMonthly      ? slot - hvac::kFirstMonthlySlot + 1
                                                : slot;
    return "volume " + std::to_string(volume) + ", period " + std::to_string(p);
}

// The values an hour row of HVAC_Cal.Inp holds after its two hour fields.
constexpr int kHvacRowTabs = 2 + hvac::kColumns;

// The hour rows of every schedule of HVAC_Cal.Inp (read into MODEL, WHERE
// their lines) as the HVAC editor writes them: the hour twice, then the 36
// values, each followed by a TAB. The rows are cut at their TABs, so a TAB
// too many or too few would give every value after it to another column.
// A file whose last line has no line end is judged as cut there. The lines
// refused.
std::set<int> checkHvacRows(const CaseModel& m, const hvac::ScheduleModel& model,
                            const hvac::HvacLines& where, InputCheck& check) {
    std::set<int> refused;
    const std::vector<std::string>& text = *m.hvacLines;
    const zomar::TextShape* cut = cutShape(m, zomar::kHvacFile);
    const int lastLine = cut ? cut->lines : 0;
    bool lastIsRow = false, lastIsCount = false;
    for (int s = 1; s <= hvac::kMaxSchedules; ++s)
        for (int v = 1; v <= hvac::kMaxVolumes; ++v) {
            const auto& lines = where.volume[static_cast<size_t>(s)][static_cast<size_t>(v)];
            lastIsCount = lastIsCount || lines.count == lastLine;
            for (int slot = 1; slot <= hvac::kSlots; ++slot)
                for (int h = 1; h <= lines.rows[static_cast<size_t>(slot)]; ++h) {
                    const int line = lines.firstRow[static_cast<size_t>(slot)] + h - 1;
                    if (line < 1 || line > static_cast<int>(text.size())) continue;
                    if (line == lastLine) {
                        lastIsRow = true;  // judged below as the line the file ends in
                        continue;
                    }
                    const std::string& row = text[static_cast<size_t>(line - 1)];
                    const auto tabs = std::count(row.begin(), row.end(), zomar::kTab);
                    const bool closed = !row.empty() && row.back() == zomar::kTab;
                    if (tabs == kHvacRowTabs && closed) continue;
                    refused.insert(line);
                    // The last value ends at the row's last TAB, or at its end.
                    const int values = static_cast<int>(tabs) - 2 + (closed ? 0 : 1);
                    check.refuse(
                        {zomar::kHvacFile, line,
                         "schedule " + std::to_string(s) + ", " +
                             periodLabel(v, model.volume(s, v).PeriodType, slot) + ", hour " +
                             std::to_string(h)},
                        "the row " + quotedLine(row) + " holds " + std::to_string(values) +
                            " values after its two hour fields where the HVAC editor writes " +
                            std::to_string(hvac::kColumns) +
                            ", each followed by a TAB; a TAB too many or too few gives every "
                            "value after it to another column");
                }
        }
    if (cut) {
        CutLine end;
        end.file = zomar::kHvacFile;
        end.editor = "HVAC editor";
        end.line = lastLine;
        end.value = platform::trimBlanks(cut->lastLine);
        end.lost = "the lines after the cut";
        if (lastIsRow)
            end.form = tabsForm(kHvacRowTabs);
        else if (lastIsCount)
            end.form = wordsForm({"0", "1", "2", "3", "4", "5"});
        else
            end.follows = "the rest of the schedules after it";
        const std::size_t before = check.refusals().size();
        refuseCutLine(end, check);
        if (check.refusals().size() > before) refused.insert(lastLine);
    }
    return refused;
}

// The empty values of the hour rows of the selected schedule S that the
// thermal-load input takes with their defaults, one notice per period and
// column: the load columns of every volume, the openings between the N
// volumes of the first volume's first period (the thermal program takes the
// openings from it alone), and the hours a period does not give.
void noticeHvacDefaults(const hvac::ScheduleModel& model, const hvac::HvacLines& where, int s,
                        int n, InputCheck& check) {
    static const char* const meaning[hvac::kLoadColumns + 1] = {
        "", " W (no limit)", " (no heating)", " W (no limit)", " (no cooling)", "", "", "", ""};
    for (int z = 1; z <= n; ++z) {
        const hvac::VolumeOperation& op = model.volume(s, z);
        const auto& lines = where.volume[static_cast<size_t>(s)][static_cast<size_t>(z)];
        const int kind = op.PeriodType;
        for (int p = 1; p <= op.PeriodCount[static_cast<size_t>(kind)]; ++p) {
            const int slot = hvac::periodSlot(kind, p);
            const hvac::HourTable& table = op.HourlyValues(slot);
            const int rows = lines.rows[static_cast<size_t>(slot)];
            const int first = lines.firstRow[static_cast<size_t>(slot)];
            const std::string period = periodLabel(z, kind, slot);
            auto notice = [&](int column, const std::string& name, const std::string& value) {
                std::vector<int> hours;
                for (int h = 1; h <= rows; ++h)
                    if (platform::trimBlanks(table.at(h, column)).empty()) hours.push_back(h);
                if (hours.empty()) return;
                std::string list;
                for (std::size_t i = 0; i < hours.size();) {
                    std::size_t j = i;
                    while (j + 1 < hours.size() && hours[j + 1] == hours[j] + 1) ++j;
                    const std::string run =
                        i == j ? std::to_string(hours[i])
                               : std::to_string(hours[i]) + " to " + std::to_string(hours[j]);
                    list += (i == 0 ? "" : j + 1 == hours.size() ? " and " : ", ") + run;
                    i = j + 1;
                }
                check.notice({zomar::kHvacFile, first + hours.front() - 1, period + ", " + name},
                             std::string("no value is given in ") +
                                 (hours.size() == 1 ? "hour " : "hours ") + list +
                                 "; the thermal-load input's default, " + value + ", is taken");
            };
            for (int c = 1; c <= hvac::kLoadColumns; ++c)
                notice(c, hvac::kLoadColumnNames[static_cast<size_t>(c)],
                       std::string(kHourDefaults[static_cast<size_t>(c - 1)]) + meaning[c]);
            if (z == 1 && p == 1)
                hvac::forEachPair(n, [&](int a, int b, int) {
                    notice(hvac::openingColumn(a, b),
                           "opening between volumes " + std::to_string(a) + " and " +
                               std::to_string(b),
                           "0");
                });
            if (rows < hvac::kHours)
                check.notice(
                    {zomar::kHvacFile, lines.rowCount[static_cast<size_t>(slot)], period},
                    "the period gives " + std::to_string(rows) +
                        " hour rows where the HVAC "
                        "editor writes " +
                        std::to_string(hvac::kHours) + "; " +
                        (rows + 1 == hvac::kHours
                             ? "hour " + std::to_string(hvac::kHours) + " takes"
                             : "hours " + std::to_string(rows + 1) + " to " +
                                   std::to_string(hvac::kHours) + " take") +
                        " the defaults of the thermal-load input (no heating, no cooling, no "
                        "loads, no openings)");
        }
    }
}

// The area (m2) of the element surfaces facing each zone, holes included,
// the elements whose shape reads taken with the dimensions as DAT1.DAT
// holds them.
std::array<double, zomar::kMaxZones + 1> zoneSurfaceAreas(const CaseModel& m) {
    std::array<double, zomar::kMaxZones + 1> area{};
    for (int e = 1; e <= std::min(m.elements.ElementCount, zomar::kMaxElements); ++e) {
        const auto& rec = m.elements.ElementData[static_cast<size_t>(e)];
        const std::optional<double> shape = StrictNumber(rec[zomar::kFieldShape]);
        if (!shape || !zomar::kShapeRange.holds(*shape)) continue;
        // The whole outline: an element's hole faces the same zones.
        const double a = std::fabs(zc::geom::polygonArea(
            zomar::ElementOutline(static_cast<int>(*shape), writtenDimensions(rec))));
        for (int k : {zomar::kFieldFront, zomar::kFieldBack}) {
            const std::optional<double> side = StrictNumber(rec[static_cast<size_t>(k)]);
            if (side && *side >= 1 && *side <= zomar::kMaxZones)
                area[static_cast<size_t>(*side)] += a;
        }
    }
    return area;
}

// The column of the internal loads (W) in an hour row of HVAC_Cal.Inp.
constexpr int kInternalLoadsColumn = 5;

// The values of an hour row of volume Z that the thermal program does not
// solve: internal loads beyond kInternalLoadPerArea of the volume's element
// surfaces AREA (m2), a heating set point above kHeatingSetPointMax, a
// cooling set point below kCoolingSetPointMin. LOADS holds the row's values
// that read (column 1..8), TEXT their texts; the internal loads count unless
// they come from a load file (FROMFILE).
void checkHourSolved(const std::array<std::optional<double>, hvac::kLoadColumns + 1>& loads,
                     const std::function<std::string(int)>& text, int z, double area, bool fromFile,
                     const std::function<ValuePlace(int)>& at, InputCheck& check) {
    const std::string volume = "volume " + std::to_string(z);
    if (const auto& load = loads[kInternalLoadsColumn]; load && !fromFile) {
        const double most = std::floor(zomar::kInternalLoadPerArea * area);
        if (*load > most)
            check.refuse(at(kInternalLoadsColumn),
                         quoted(text(kInternalLoadsColumn)) +
                             " W is more than the thermal program solves in " + volume +
                             ": at most " + NumberText(most, kDoubleDigits) + " W, " +
                             NumberText(zomar::kInternalLoadPerArea) + " W per m2 of the " +
                             platform::fixedText(area, 1) +
                             " m2 of element surfaces facing the volume (the heat balance of a "
                             "volume loaded harder does not converge)");
    }
    if (const auto& heat = loads[hvac::kHeatingSetPointColumn];
        heat && *heat > zomar::kHeatingSetPointMax)
        check.refuse(at(hvac::kHeatingSetPointColumn),
                     quoted(text(hvac::kHeatingSetPointColumn)) +
                         " degrees C is above what the thermal program solves: a heating set "
                         "point holds the volume at most " +
                         NumberText(zomar::kHeatingSetPointMax) + " degrees C");
    if (const auto& cool = loads[hvac::kCoolingSetPointColumn];
        cool && *cool < zomar::kCoolingSetPointMin)
        check.refuse(at(hvac::kCoolingSetPointColumn),
                     quoted(text(hvac::kCoolingSetPointColumn)) +
                         " degrees C is below what the thermal program solves: a cooling set "
                         "point holds the volume at least " +
                         NumberText(zomar::kCoolingSetPointMin) + " degrees C");
}

void checkSchedules(const CaseModel& m, const fs::path& caseDir, InputCheck& check) {
    if (!m.hvacLines) return;  // the default schedule
    const int n = m.zoneCount();
    const std::array<double, zomar::kMaxZones + 1> areas = zoneSurfaceAreas(m);
    auto model = std::make_unique<hvac::ScheduleModel>();
    auto where = std::make_unique<hvac::HvacLines>();
    try {
        hvac::readHvacLines(*m.hvacLines, *model, n, hvac::HvacReadRules::Preparation, where.get());
    } catch (const hvac::HvacFileError& e) {
        check.refuse(e.what());
        return;
    }
    const std::set<int> misshapen = checkHvacRows(m, *model, *where, check);
    const hvac::CaseSettings& set = model->settings;
    check.optionalNumber({zomar::kHvacFile, where->settings, "heat-exchanger efficiency"},
                         set.efficiency, zomar::kEfficiencyRange, kWhole);
    if (set.loadsFromFile) {
        const std::string name = platform::trimBlanks(set.loadFile);
        const ValuePlace place{zomar::kHvacFile, where->loadFile, "internal-load file"};
        if (name.empty()) {
            check.refuse(place, "no file is given, but the internal loads are to come from one");
        } else {
            const fs::path file(name);
            const fs::path full = file.is_relative() ? caseDir / file : file;
            if (!zomar::FileExists(
                    platform::resolveFile(full.parent_path(), full.filename().string())))
                check.refuse(place, "the file " + name + " does not exist");
        }
    }
    const int s = model->Active_Schedule > 0 ? model->Active_Schedule : 1;
    noticeHvacDefaults(*model, *where, s, n, check);
    for (int z = 1; z <= n; ++z) {
        const hvac::VolumeOperation& op = model->volume(s, z);
        const auto& lines = where->volume[static_cast<size_t>(s)][static_cast<size_t>(z)];
        const int kind = op.PeriodType;
        for (int p = 1; p <= op.PeriodCount[static_cast<size_t>(kind)]; ++p) {
            const int slot = hvac::periodSlot(kind, p);
            const auto& bounds = op.PeriodBounds[static_cast<size_t>(slot)];
            const std::string period =
                "volume " + std::to_string(z) + ", period " + std::to_string(p);
            const ValuePlace first{zomar::kHvacFile, lines.bounds[static_cast<size_t>(slot)],
                                   period + ", first day"};
            const ValuePlace last{zomar::kHvacFile, lines.bounds[static_cast<size_t>(slot)],
                                  period + ", last day"};
            if (kind == hvac::kMonthly) {
                const auto a = check.number(first, bounds[1], zomar::kMonthRange, kWhole);
                const auto b = check.number(last, bounds[2], zomar::kMonthRange, kWhole);
                if (a && b && *a > *b) check.refuse(first, "the first month comes after the last");
            } else {
                const auto a = dayMonthBound(check, first, bounds[1]);
                const auto b = dayMonthBound(check, last, bounds[2]);
                if (kind == hvac::kDaily && a && b &&
                    std::pair{a->second, a->first} > std::pair{b->second, b->first})
                    check.refuse(first, "the first day comes after the last");
            }
            const hvac::HourTable& table = op.HourlyValues(slot);
            for (int h = 1; h <= lines.rows[static_cast<size_t>(slot)]; ++h) {
                const int line = lines.firstRow[static_cast<size_t>(slot)] + h - 1;
                if (misshapen.count(line)) continue;  // its values stand in other columns
                auto cell = [&](int column, hvac::HvacRule rule,
                                const std::string& item) -> std::optional<double> {
                    const std::string t = platform::trimBlanks(table.at(h, column));
                    if (t.empty()) return std::nullopt;  // the column's default
                    const ValuePlace place{zomar::kHvacFile, line, item};
                    const auto v =
                        check.number(place, t, {-zomar::kLargeRealRange, zomar::kLargeRealRange});
                    if (!v) return std::nullopt;
                    if (!hvac::hvacRuleFailure(rule, t).empty()) {
                        static const char* const allowed[] = {
                            "a whole number of 0 or more", "a whole number",
                            "a number of 0 or more with at most 4 characters",
                            "a whole number from 0 to 100"};
                        check.refuse(place,
                                     quoted(t) + " is not " + allowed[static_cast<int>(rule)]);
                        return std::nullopt;
                    }
                    return v;
                };
                std::array<std::optional<double>, hvac::kLoadColumns + 1> loads{};
                for (int c = 1; c <= hvac::kLoadColumns; ++c)
                    loads[static_cast<size_t>(c)] =
                        cell(c, hvac::kLoadColumnRules[static_cast<size_t>(c)],
                             hvac::kLoadColumnNames[static_cast<size_t>(c)]);
                checkHourSolved(
                    loads, [&](int c) { return platform::trimBlanks(table.at(h, c)); }, z,
                    areas[static_cast<size_t>(z)], set.loadsFromFile,
                    [&](int c) {
                        return ValuePlace{zomar::kHvacFile, line,
                                          hvac::kLoadColumnNames[static_cast<size_t>(c)]};
                    },
                    check);
                const auto& heat = loads[hvac::kHeatingSetPointColumn];
                const auto& cool = loads[hvac::kCoolingSetPointColumn];
                if (heat && cool && *heat > *cool)
                    check.refuse(
                        {zomar::kHvacFile, line, "heating set point"},
                        "the heating set point " +
                            platform::trimBlanks(table.at(h, hvac::kHeatingSetPointColumn)) +
                            " is above the cooling set point " +
                            platform::trimBlanks(table.at(h, hvac::kCoolingSetPointColumn)));
                hvac::forEachPair(n, [&](int a, int b, int) {
                    cell(hvac::openingColumn(a, b), hvac::kOpeningRule,
                         "opening between volumes " + std::to_string(a) + " and " +
                             std::to_string(b));
                });
            }
        }
    }
}

// ---------------------------------------------------------------- libraries

// Whether line AT.line of a library (its lines TEXT) holds the TABS TABs of
// its record, WHAT, with FIELDS fields (NAMES); refused once, with the line
// quoted, otherwise: the reader would give a value to another field, or
// none, and its values are not checked one by one.
bool libraryLineWhole(InputCheck& check, const std::vector<std::string>& text, const ValuePlace& at,
                      int tabs, int fields, const std::string& what, const std::string& names) {
    if (at.line < 1 || at.line > static_cast<int>(text.size())) return true;
    const std::string& line = text[static_cast<size_t>(at.line - 1)];
    const auto given = std::count(line.begin(), line.end(), zomar::kTab);
    if (given == tabs) return true;
    refuseFieldCount(check, at, line, static_cast<int>(given) + fields - tabs, fields, what, names);
    return false;
}

// WALLS.LIB (every wall goes into DAT2.DAT) and the materials they use.
void checkWalls(const CaseModel& m, InputCheck& check) {
    const auto& src = m.sources.walls;
    std::set<int> described;
    for (int w = 1; w <= std::min(m.walls.NumWalls, zomar::kMaxWalls); ++w) {
        const std::string name = platform::trimBlanks(m.walls.WallNames[static_cast<size_t>(w)]);
        if (name.empty()) continue;  // a free number: a placeholder wall
        const std::string label = named("wall", w, name);
        const int header = src.header[static_cast<size_t>(w)];
        const int layers =
            std::min(m.walls.WallLayerCount[static_cast<size_t>(w)], zomar::kMaxWallLayers);
        if (layers == 0) check.refuse({kWallsLib, header, label}, "the wall has no layer");
        for (int k = 1; k <= layers; ++k) {
            const auto& layer = m.walls.WallLayers[static_cast<size_t>(w)][static_cast<size_t>(k)];
            const int line = src.layer[static_cast<size_t>(w)][static_cast<size_t>(k)];
            const std::string item = label + ", layer " + std::to_string(k);
            if (!libraryLineWhole(check, m.sources.wallsText, {kWallsLib, line, item}, 2, 2,
                                  "a layer line",
                                  "the material number and the thickness "
                                  "(mm), each after a TAB"))
                continue;
            const auto mat = check.field({kWallsLib, line, item + ", material"}, layer[0],
                                         {1, kMaxMaterialNumber}, kWhole, 0, 10, kDat2);
            check.number({kWallsLib, line, item + ", thickness (mm)"}, layer[1],
                         zomar::kLayerThicknessRange);
            if (!mat) continue;
            const int number = static_cast<int>(*mat);
            const int row = zomar::FindOpaqueByNumber(m.opaque, std::to_string(number));
            if (row == 0) {
                check.refuse({kWallsLib, line, item + ", material"},
                             "material " + std::to_string(number) + " is not in " + kOpaqueLib);
                continue;
            }
            if (!described.insert(number).second) continue;
            const auto& c = m.opaque.cell[static_cast<size_t>(row)];
            const int at = m.sources.opaque[static_cast<size_t>(row)];
            const std::string mlabel = named("material", number, c[2]);
            if (!libraryLineWhole(check, m.sources.opaqueText, {kOpaqueLib, at, mlabel}, 4, 5,
                                  "a line of a material",
                                  "the number, the name, the conductivity, the specific heat "
                                  "and the density, separated by TABs"))
                continue;
            check.number({kOpaqueLib, at, mlabel + ", conductivity"}, c[3],
                         zomar::kConductivityRange);
            // The wall-response program's air space needs no heat capacity.
            const bool air = number == kAirSpaceMaterial;
            check.number({kOpaqueLib, at, mlabel + ", specific heat"}, c[4],
                         air ? zomar::ValueRange{0, zomar::kSpecificHeatRange.max}
                             : zomar::kSpecificHeatRange);
            check.number(
                {kOpaqueLib, at, mlabel + ", density"}, c[5],
                air ? zomar::ValueRange{0, zomar::kDensityRange.max} : zomar::kDensityRange);
        }
    }
}

// The header lines of WALLS.LIB as the wall editor writes them: the wall
// number, a TAB and the name, the walls in ascending number order, each
// once. The reader takes any line that does not start with a TAB for a
// header, so a lost line end or a layer line that lost its leading TAB
// would make other walls of the library in silence.
void checkWallHeaders(const CaseModel& m, InputCheck& check) {
    std::map<int, int> lineOfWall;
    int previous = 0;
    for (const zomar::WallHeaderLine& h : m.sources.walls.headers) {
        const std::string label = "wall " + h.number;
        check.number({kWallsLib, h.line, label + ", number"}, h.number, {1, zomar::kMaxWalls},
                     kWhole);
        const ValuePlace at{kWallsLib, h.line, label + ", name"};
        if (h.name.empty())
            check.refuse(at,
                         "the header gives no name; the wall editor writes the number, a "
                         "TAB and the name");
        else if (h.name.find(zomar::kTab) != std::string::npos)
            check.refuse(at,
                         "the name holds a TAB: a name is the text after the number and one "
                         "TAB (a layer line may have lost its leading TAB, or two lines "
                         "their line end)");
        if (const auto [it, fresh] = lineOfWall.emplace(h.wall, h.line); !fresh)
            check.refuse({kWallsLib, h.line, label}, "the wall is given again; line " +
                                                         std::to_string(it->second) +
                                                         " gives it already");
        else if (h.wall < previous)
            check.refuse({kWallsLib, h.line, label},
                         "wall " + std::to_string(h.wall) + " comes after wall " +
                             std::to_string(previous) +
                             "; the walls stand in ascending number order");
        previous = h.wall;
    }
}

// The curtains of MOVEINS.LIB that the elements name.
void checkCurtains(const CaseModel& m, const std::set<int>& keys, InputCheck& check) {
    for (int key : keys) {
        const int row = curtainRow(m, key);
        if (row == 0) continue;
        const auto& c = m.moveIns.cell[static_cast<size_t>(row)];
        const int line = m.sources.moveIns[static_cast<size_t>(row)];
        const std::string label = named("curtain", key, m.moveIns.name[static_cast<size_t>(row)]);
        if (!libraryLineWhole(check, m.sources.moveInsText, {kMoveInsLib, line, label}, 4, 5,
                              "a line of a curtain",
                              "the number, the name, the transmittance, the absorptance and the "
                              "R-value, separated by TABs"))
            continue;
        const auto t = check.number({kMoveInsLib, line, label + ", transmittance"}, c[1],
                                    zomar::kPercentRange);
        const auto a =
            check.number({kMoveInsLib, line, label + ", absorptance"}, c[2], zomar::kPercentRange);
        if (t && a && static_cast<float>(*t) + static_cast<float>(*a) > 100.0f)
            check.refuse({kMoveInsLib, line, label}, "transmittance + absorptance is above 100");
        check.number({kMoveInsLib, line, label + ", R-value"}, c[3],
                     zomar::kCurtainResistancePreparedRange);
    }
}

// ---------------------------------------------------------------- files cut short, files short

// The items of GENPARS.INP lines 1 to 7.
const char* const kGenParsItems[zomar::kGenParsLines + 1] = {"",
                                                             "external long-wave radiation",
                                                             "ground reflectivity",
                                                             "soil resistance",
                                                             "exterior film coefficient",
                                                             "interior film coefficient",
                                                             "loops on the first day",
                                                             "interior coefficient calculated"};

// The case files that end inside their last line (refuseCutLine), each
// judged by what its editor writes: the seven lines of the general
// parameters (the last a Y or N), the fourteen of the site (the last -1000
// when the outdoor temperature is not fixed), the twelve months of the
// curtain schedule (each with 24 hours), the output options (three lines,
// then one per zone, each ending with a TAB), one line per zone of the
// fluids (a code 1, 2 or 3), and the lines of the advection and the fans,
// which end with a number. The files of the zones only when ZONESSOUND: the
// element file gives the zones soundly.
void checkCutCaseFiles(const CaseModel& m, bool zonesSound, InputCheck& check) {
    const int n = m.zoneCount();
    auto lastOf = [](const zomar::TextShape& t) { return platform::trimBlanks(t.lastLine); };
    if (const zomar::TextShape* t = cutShape(m, zomar::kGenParsFile);
        t && t->lines <= zomar::kGenParsLines) {
        CutLine cut{zomar::kGenParsFile, "general-parameters editor", t->lines,
                    kGenParsItems[t->lines], lastOf(*t)};
        cut.form = t->lines == 1 || t->lines == zomar::kGenParsLines ? wordsForm({"Y", "N"})
                                                                     : numberForm();
        if (t->lines < zomar::kGenParsLines)
            cut.follows = lineRangeText(t->lines + 1, zomar::kGenParsLines) + " after it";
        cut.lost = "the lines after the cut";
        refuseCutLine(cut, check);
    }
    if (const zomar::TextShape* t = cutShape(m, zomar::kSiteFile);
        t && t->lines <= zomar::kSiteLines) {
        CutLine cut{zomar::kSiteFile, "site editor", t->lines, "", lastOf(*t)};
        if (t->lines < zomar::kSiteLines) {
            cut.follows = lineRangeText(t->lines + 1, zomar::kSiteLines) + " after it";
        } else {
            cut.item = "outdoor temperature";
            // What the editor writes when the temperature is not fixed.
            if (platform::trimBlanks(m.site[13]) != "1") cut.form = wordsForm({"-1000"});
        }
        cut.lost = "the lines after the cut";
        refuseCutLine(cut, check);
    }
    if (const zomar::TextShape* t = cutShape(m, zomar::kMISchedFile); t && hasCurtainedWindow(m)) {
        const auto& src = m.sources.curtainSchedule;
        for (int month = 1; month <= 12; ++month) {
            if (src.line[static_cast<size_t>(month)] != t->lines) continue;
            CutLine cut{zomar::kMISchedFile, "curtain-schedule editor", t->lines,
                        "month " + std::to_string(month) + ", curtain hours",
                        platform::trimBlanks(m.curtainSchedule[static_cast<size_t>(month)][2])};
            cut.form = {ItemForm::Width, 24, -1, 0, {}};
            if (month < 12)
                cut.follows =
                    "the lines of the months " + std::to_string(month + 1) + " to 12 after it";
            cut.lost = "the months after the cut";
            refuseCutLine(cut, check);
        }
    }
    // The files of the zones, when the element file gives them soundly.
    if (!zonesSound) return;
    if (const zomar::TextShape* t = cutShape(m, zomar::kOutputFile)) {
        CutLine cut{zomar::kOutputFile, "output editor", t->lines, "", lastOf(*t)};
        cut.lost = "the lines after the cut";
        if (t->lines <= 3) {
            cut.follows = (t->lines < 3 ? lineRangeText(t->lines + 1, 3) + " and " : "") +
                          std::string("the lines of the zones after it");
        } else {
            const auto& src = m.sources.outputFlags;
            for (int z = 1; z <= zomar::kMaxZones; ++z)
                if (src.line[static_cast<size_t>(z)] == t->lines) {
                    cut.item = "zone " + std::to_string(z);
                    if (z < n)
                        cut.follows = "the lines of " + zoneRangeText(z + 1, n) + " after it";
                }
            cut.form = tabsForm(1 + zomar::kOutputFlagsPerZone);
        }
        refuseCutLine(cut, check);
    }
    if (const zomar::TextShape* t = cutShape(m, zomar::kFluidsFile)) {
        for (int z = 1; z <= std::min(n, zomar::kMaxZones); ++z) {
            if (m.sources.fluids[static_cast<size_t>(z)] != t->lines) continue;
            CutLine cut{zomar::kFluidsFile, "fluids editor", t->lines,
                        "fluid of zone " + std::to_string(z),
                        platform::trimBlanks(m.fluids[static_cast<size_t>(z)][2])};
            cut.form = wordsForm({"1", "2", "3"});
            if (z < n) cut.follows = "the lines of " + zoneRangeText(z + 1, n) + " after it";
            cut.lost = "the zones after the cut";
            refuseCutLine(cut, check);
        }
    }
    // A line of advection or fans without its three fields is refused by its form.
    auto lastNumber = [&](const char* file, const std::vector<std::string>& lines,
                          const char* editor, bool flow, const char* lost) {
        const zomar::TextShape* t = cutShape(m, file);
        if (!t || t->lines < 1 || t->lines > static_cast<int>(lines.size())) return;
        const std::string& line = lines[static_cast<size_t>(t->lines - 1)];
        const std::vector<std::string> fields = tabFields(line);
        if (line == "\t\t" || fields.size() != 3) return;
        CutLine cut{file, editor, t->lines,
                    flow ? "flow " + platform::trimBlanks(fields[0]) + zomar::kConnectionArrow +
                               platform::trimBlanks(fields[1])
                         : "area of zones " + platform::trimBlanks(fields[0]),
                    platform::trimBlanks(fields[2])};
        cut.lost = lost;
        refuseCutLine(cut, check);
    };
    lastNumber(zomar::kAdvConnFile, m.sources.advConnText, "advection editor", false,
               "the pairs after the cut");
    if (n > 1)
        lastNumber(zomar::kForceVenFile, m.sources.forcedVentText, "forced-ventilation editor",
                   true, "the flows after the cut");
}

// The construction libraries that end inside their last line
// (refuseCutLine): a layer of WALLS.LIB ends with its thickness, a material
// of OPAQUE.LIB with its density, a curtain of MOVEINS.LIB with its R-value,
// which the curtain editor takes with at most four characters. An entry
// that the case does not use (a wall no element names, a material of no
// such wall, a curtain no window names: CURTAINS) changes nothing in a
// result, and an entry the cut lost that the case uses is refused as
// missing from its library.
void checkCutLibraries(const CaseModel& m, InputCheck& check) {
    std::set<int> walls, curtains;
    for (int e = 1; e <= std::min(m.elements.ElementCount, zomar::kMaxElements); ++e) {
        const auto& rec = m.elements.ElementData[static_cast<size_t>(e)];
        auto number = [&](int k) { return StrictNumber(rec[static_cast<size_t>(k)]); };
        for (int k : {zomar::kFieldMainWall, zomar::kFieldHoleWall})
            if (const auto w = number(k)) walls.insert(static_cast<int>(*w));
        for (int k : {zomar::kFieldMainWindow, zomar::kFieldHoleWindow})
            if (number(k))
                if (const auto c = number(k + 1)) curtains.insert(static_cast<int>(*c));
    }
    std::set<std::string> materials;  // as their numbers read
    for (int w : walls)
        if (w >= 1 && w <= std::min(m.walls.NumWalls, zomar::kMaxWalls))
            for (int k = 1; k <= std::min(m.walls.WallLayerCount[static_cast<size_t>(w)],
                                          zomar::kMaxWallLayers);
                 ++k)
                materials.insert(NumberText(LeadingNumber(
                    m.walls.WallLayers[static_cast<size_t>(w)][static_cast<size_t>(k)][0])));
    if (const zomar::TextShape* t = cutShape(m, kWallsLib)) {
        const std::string line = platform::trimBlanks(t->lastLine);
        CutLine cut{kWallsLib, "wall editor", t->lines, "", ""};
        cut.lost = "the layers and walls after the cut";
        const auto& src = m.sources.walls;
        if (line[0] != zomar::kTab) {
            cut.follows = "the wall's layer lines after it";
        } else if (tabFields(line).size() != 3) {
            return;  // refused by its form
        } else {
            for (int w = 1; w <= std::min(m.walls.NumWalls, zomar::kMaxWalls); ++w)
                for (int k = 1; k <= zomar::kMaxWallLayers; ++k)
                    if (src.layer[static_cast<size_t>(w)][static_cast<size_t>(k)] == t->lines) {
                        cut.item = named("wall", w, m.walls.WallNames[static_cast<size_t>(w)]) +
                                   ", layer " + std::to_string(k) + ", thickness (mm)";
                        cut.used = walls.count(w) > 0;
                    }
            cut.value = platform::trimBlanks(tabFields(line)[2]);
        }
        refuseCutLine(cut, check);
    }
    auto lastField = [&](const char* file, const std::vector<std::string>& lines,
                         const char* editor, const std::string& what, const char* item,
                         ItemForm form, const char* lost, const auto& used) {
        const zomar::TextShape* t = cutShape(m, file);
        if (!t || t->lines < 1 || t->lines > static_cast<int>(lines.size())) return;
        const std::vector<std::string> fields = tabFields(lines[static_cast<size_t>(t->lines - 1)]);
        if (fields.size() != 5) return;  // refused by its form where it is used
        CutLine cut{file, editor, t->lines,
                    what + " " + platform::trimBlanks(fields[0]) + " (" +
                        platform::shortenedText(platform::trimBlanks(fields[1])) + "), " + item,
                    platform::trimBlanks(fields[4])};
        cut.form = form;
        cut.lost = lost;
        cut.used = used(platform::trimBlanks(fields[0]));
        refuseCutLine(cut, check);
    };
    lastField(kOpaqueLib, m.sources.opaqueText, "opaque-material editor", "material", "density",
              numberForm(), "the materials after the cut", [&](const std::string& number) {
                  return materials.count(NumberText(LeadingNumber(number))) > 0;
              });
    lastField(kMoveInsLib, m.sources.moveInsText, "curtain editor", "curtain", "R-value",
              numberForm(4), "the curtains after the cut", [&](const std::string& number) {
                  const auto key = StrictNumber(number);
                  return key && curtains.count(static_cast<int>(*key)) > 0;
              });
}

// Files with fewer lines than their editor always writes: the lines the
// file lacks take the editor's defaults, and the run says which (the
// general parameters; the curtain schedule when a window has a curtain).
// Empty film coefficients take the defaults of the thermal-load input.
void noticeShortFiles(const CaseModel& m, InputCheck& check) {
    const zomar::ReadResult* gen = fileRead(m, zomar::kGenParsFile);
    if (gen && gen->outcome == zomar::ReadOutcome::Read && gen->text.lastLineEnded &&
        gen->text.lines < zomar::kGenParsLines) {
        const int lines = gen->text.lines;
        std::string taken;
        for (int k = lines + 1; k <= zomar::kGenParsLines; ++k)
            taken += (k == lines + 1 ? "" : ", ") + std::string(kGenParsItems[k]) + " " +
                     zomar::kGenParsDefaults[static_cast<size_t>(k)];
        check.notice({zomar::kGenParsFile, 0, lineRangeText(lines + 1, zomar::kGenParsLines)},
                     "the file ends after line " + std::to_string(lines) +
                         ", where the general-parameters editor writes " +
                         std::to_string(zomar::kGenParsLines) +
                         " lines; its defaults are taken: " + taken);
    }
    const int given = m.sources.genParsLines;
    auto gen4 = [&](int line) {
        return platform::trimBlanks(m.genPars[static_cast<size_t>(line)]);
    };
    if (given >= 4 && gen4(4).empty())
        check.notice({zomar::kGenParsFile, 4, kGenParsItems[4]},
                     std::string("no value is given; the thermal-load input's default, ") +
                         (gen4(1) == "Y" ? "11.0 W/m2K (with the long-wave radiation)"
                                         : "15.0 W/m2K (without the long-wave radiation)") +
                         ", is taken");
    if (given >= 5 && gen4(5).empty())
        check.notice({zomar::kGenParsFile, 5, kGenParsItems[5]},
                     "no value is given; the thermal-load input's default, -1 (the thermal "
                     "program calculates it), is taken");
    const zomar::ReadResult* curtains = fileRead(m, zomar::kMISchedFile);
    if (curtains && curtains->outcome == zomar::ReadOutcome::Read && curtains->text.lastLineEnded &&
        hasCurtainedWindow(m)) {
        int months = 0;
        while (months < 12 && m.sources.curtainSchedule.line[static_cast<size_t>(months + 1)] > 0)
            ++months;
        if (months < 12)
            check.notice({zomar::kMISchedFile, 0, ""},
                         "the file gives " + std::to_string(months) +
                             (months == 1 ? " month" : " months") +
                             ", where the curtain-schedule editor writes all 12; months " +
                             std::to_string(months + 1) +
                             " to 12 take its default, the curtains drawn at night (mode 0)");
    }
}

// The libraries the elements name, missing or empty, each said once and
// before the entries it lacks: the wall types, the window types and the
// curtains of the elements, and the materials of the walls.
void checkLibrariesPresent(const CaseModel& m, InputCheck& check) {
    bool walls = false, windows = false, curtains = false;
    for (int e = 1; e <= std::min(m.elements.ElementCount, zomar::kMaxElements); ++e) {
        const auto& rec = m.elements.ElementData[static_cast<size_t>(e)];
        auto given = [&](int k) {
            return !platform::trimBlanks(rec[static_cast<size_t>(k)]).empty();
        };
        for (int k : {zomar::kFieldMainWall, zomar::kFieldHoleWall})
            walls = walls || (given(k) && platform::trimBlanks(rec[static_cast<size_t>(k)]) != "0");
        for (int k : {zomar::kFieldMainWindow, zomar::kFieldHoleWindow}) {
            windows = windows || given(k);
            curtains = curtains || (given(k) && given(k + 1));
        }
    }
    bool layers = false;
    for (int w = 1; w <= std::min(m.walls.NumWalls, zomar::kMaxWalls); ++w)
        layers = layers || m.walls.WallLayerCount[static_cast<size_t>(w)] > 0;
    auto present = [&](bool needed, const char* file, const char* what, bool empty) {
        if (!needed) return;
        const zomar::ReadResult* r = fileRead(m, file);
        if (!r) return;
        const std::string path = platform::pathText(r->file);
        if (r->outcome == zomar::ReadOutcome::Missing)
            check.refuse(std::string(file) + ", the project's library of " + what +
                         ", is missing: " + path);
        else if (r->outcome == zomar::ReadOutcome::Read && empty)
            check.refuse(std::string(file) + ", the project's library of " + what +
                         ", is empty: " + path);
    };
    present(walls, kWallsLib, "wall types that the elements name", m.walls.NumWalls == 0);
    present(layers, kOpaqueLib, "materials that the walls are made of", m.opaque.NumOpaqueLib == 0);
    bool types = false;
    for (int k = 1; k <= zomar::kMaxWindowTypes; ++k)
        types =
            types || !platform::trimBlanks(m.windowTypes.cell[static_cast<size_t>(k)][1]).empty();
    present(windows, kWindowTypesLib, "window types that the elements name", !types);
    present(curtains, kMoveInsLib, "curtains that the windows name", m.moveIns.NumMoveInsLib == 0);
}

}  // namespace

std::optional<std::string> advectionWidthRefusal(const ValuePlace& at, const std::string& areaText,
                                                 double distance, double area) {
    // The conductance grows with the area and the square root of the distance.
    const double root = std::sqrt(std::max(distance, 0.0));
    if (!(area * root > zomar::kAdvectionWidthLimit)) return std::nullopt;
    // The largest area at this distance, to the hundredth that the file holds.
    const double widest = std::floor(zomar::kAdvectionWidthLimit / root * 100) / 100;
    InputCheck check;
    check.refuse(at, quoted(areaText) +
                         " is more than the thermal program solves at a distance of " +
                         NumberText(distance) +
                         " m: the air flows of zones joined this wide do not converge. The area "
                         "times the square root of the distance must be at most " +
                         NumberText(zomar::kAdvectionWidthLimit) +
                         ", so at this distance the area must be " + rangeText({0, widest}) +
                         " m2 (zones joined wider are one volume in effect: make them one zone)");
    return check.refusals().front();
}

void takeEditorDefaults(CaseModel& m, InputCheck& check) {
    // The element editor stores its leakage default for an empty box: a
    // leakage area of 0 between two zones, else a leakage flow of 1.
    const auto& src = m.sources.elements;
    for (int e = 1; e <= std::min(m.elements.ElementCount, zomar::kMaxElements); ++e) {
        auto& rec = m.elements.ElementData[static_cast<size_t>(e)];
        std::string& leakage = rec[zomar::kFieldLeakage];
        if (src.valueLines[static_cast<size_t>(e)] < zomar::kElementFields ||
            !platform::trimBlanks(leakage).empty() || endsInLeakageLine(m, e))
            continue;
        const bool betweenZones =
            LeadingNumber(rec[zomar::kFieldFront]) > 0 && LeadingNumber(rec[zomar::kFieldBack]) > 0;
        leakage = betweenZones ? "0" : "1";
        check.notice({zomar::kSurfaceFile, src.name[static_cast<size_t>(e)] + zomar::kFieldLeakage,
                      elementLabel(m, e) + ", leakage"},
                     betweenZones
                         ? "no value is given; the element editor's default for an element "
                           "between two zones, a leakage area of 0 m2, is taken"
                         : "no value is given; the element editor's default, a leakage flow of 1 "
                           "l/s m2 at 50 Pa, is taken");
    }
    // The site editor reads an empty wind value as 0 and stores it so.
    if (m.sources.siteLines > 0) {
        const std::string wind = platform::trimBlanks(zomar::StrBefore(
            zomar::StrAfter(m.site[1], zomar::kTabText) + zomar::kTabText, zomar::kTabText));
        if (wind.empty())
            check.notice({zomar::kSiteFile, 1, "wind recalculation"},
                         "no value is given; the site editor's default, 0 (the wind data are "
                         "not recalculated), is taken");
    }
}

void checkCaseInputs(const CaseModel& m, const fs::path& caseDir, InputCheck& check) {
    std::set<int> curtains, placed;
    // The zones come from the elements: past a damaged line of the element
    // file they are misread, and so are the rows that the zones give the
    // advection, the fluids, the fans and the schedules. Those are checked
    // on a sound element file only; the other files are checked in any case.
    // What is missing or cut short is said before what it leaves out.
    checkLibrariesPresent(m, check);
    checkCutCaseFiles(m, !m.sources.elements.fault, check);
    checkCutLibraries(m, check);
    const bool zonesRead = ElementCheck(m, check, curtains, placed).run();
    if (zonesRead) {
        checkCutElementFile(m, check);
        checkGeometryLimits(m, check);
        checkWindowCount(m, check);
        checkElementOutlines(m, placed, check);
        checkAdvection(m, check);
        checkAdvectionLines(m, check);
        checkFluids(m, check);
        // A case of one zone has no forced ventilation: its FORCEVEN.INP goes.
        if (m.zoneCount() > 1) checkForcedVentilation(m, check);
    }
    checkFluidLines(m, check);
    std::optional<Date> firstDay, lastDay;
    checkSite(m, caseDir, check, firstDay, lastDay);
    if (hasCurtainedWindow(m)) checkCurtainSchedule(m, check);
    checkGeneralParameters(m, check);
    checkOutputs(m, check);
    if (zonesRead) checkSchedules(m, caseDir, check);
    checkWalls(m, check);
    checkWallHeaders(m, check);
    checkCurtains(m, curtains, check);
    noticeShortFiles(m, check);
}

namespace {

// Who the bounds of the gas properties are made for.
constexpr const char* kAnyFillGas = "a gas that a window may be filled with";

// The properties of a gas type at every temperature of a window (its
// value + its slope x t for t from -50 to 100 degrees C) against what a gas
// can have: V holds, at 2 to 9, conductivity, viscosity, density and
// Prandtl number, each followed by its slope (nothing where a value did not
// read). AT names the file, the line and the gas type.
void checkGasProperties(const std::array<std::optional<double>, 10>& v, const ValuePlace& at,
                        InputCheck& check) {
    struct Property {
        const char* name;
        const zomar::ValueRange* range;
        const char* unit;
    };
    static const Property properties[4] = {{"conductivity", &zomar::kGasConductivityRange, "W/m K"},
                                           {"viscosity", &zomar::kGasViscosityRange, "kg/m s"},
                                           {"density", &zomar::kGasDensityRange, "kg/m3"},
                                           {"Prandtl number", &zomar::kGasPrandtlRange, ""}};
    auto place = [&](const std::string& item) {
        return ValuePlace{at.file, at.line, at.item + ", " + item};
    };
    auto unitText = [](const char* unit) { return *unit ? std::string(" ") + unit : ""; };
    const double temperatures[3] = {zomar::kGasColdest, 0.0, zomar::kGasWarmest};
    bool all = true;  // every value read and within its bounds
    std::array<std::array<double, 3>, 4> at3{};
    for (int p = 0; p < 4; ++p) {
        const auto& a = v[static_cast<size_t>(2 + 2 * p)];
        const auto& b = v[static_cast<size_t>(3 + 2 * p)];
        if (!a || !b) {
            all = false;
            continue;
        }
        const Property& prop = properties[p];
        bool refused = false;
        for (int t = 0; t < 3 && !refused; ++t) {
            const double value = *a + *b * temperatures[t];
            at3[static_cast<size_t>(p)][static_cast<size_t>(t)] = value;
            if (!(value > 0.0)) {
                check.refuse(place(prop.name),
                             "the value at t degrees C (value + slope x t) is not above 0 for t "
                             "from -50 to 100");
                refused = true;
            } else if (!prop.range->holds(value)) {
                check.refuse(place(prop.name), "the value at t degrees C (value + slope x t) is " +
                                                   NumberText(value, kDoubleDigits) + " at " +
                                                   NumberText(temperatures[t]) + " degrees C; " +
                                                   kAnyFillGas + " has a " + prop.name + " " +
                                                   rangeText(*prop.range) + unitText(prop.unit));
                refused = true;
            }
        }
        all = all && !refused;
    }
    if (!all) return;
    // The specific heat that the four give: Prandtl number x conductivity / viscosity.
    for (int t = 0; t < 3; ++t) {
        const auto ut = static_cast<size_t>(t);
        const double cp = at3[3][ut] * at3[0][ut] / at3[1][ut];
        if (!zomar::kGasSpecificHeatRange.holds(cp)) {
            check.refuse(
                place("specific heat"),
                "Prandtl number x conductivity / viscosity gives " + NumberText(cp, kDoubleDigits) +
                    " J/kg K at " + NumberText(temperatures[t]) + " degrees C; " + kAnyFillGas +
                    " has a specific heat " + rangeText(zomar::kGasSpecificHeatRange) + " J/kg K");
            return;
        }
    }
}

// The glazing libraries that the window types need, missing or empty, each
// said once and before the names it lacks: the glass types of the panes and
// the gas types of the gaps.
void checkGlazingPresent(const zomar::GlazingTables& tables, const GlazingLines& lines,
                         InputCheck& check) {
    int panes = 0;
    for (int k = 1; k <= zomar::kMaxWindowTypes; ++k)
        if (!platform::trimBlanks(tables.wnd.cell[static_cast<size_t>(k)][1]).empty())
            panes =
                std::max(panes, zomar::LeadingInteger(tables.wnd.cell[static_cast<size_t>(k)][2]));
    auto present = [&](bool needed, const zomar::ReadResult& r, const char* file, const char* what,
                       bool empty) {
        if (!needed) return;
        const std::string path = platform::pathText(r.file);
        if (r.outcome == zomar::ReadOutcome::Missing)
            check.refuse(std::string(file) + ", the project's library of " + what +
                         ", is missing: " + path);
        else if (r.outcome == zomar::ReadOutcome::Read && empty)
            check.refuse(std::string(file) + ", the project's library of " + what +
                         ", is empty: " + path);
    };
    present(panes >= 1, lines.glassRead, kGlassLib, "glass types that the window types name",
            tables.glass.NumGlassTypes == 0);
    present(panes >= 2, lines.gasRead, kGasLib, "gas types that the window types name",
            tables.gas.NumGasTypes == 0);
}

// The glazing libraries that end inside their last line (refuseCutLine):
// every line of a glass type (four lines a type) and of a gas type ends with
// a TAB after its last value; a window-type line holds 21 values, the last
// the reversed coating of a fifth pane, or empty.
void checkCutGlazing(const zomar::GlazingTables& tables, const GlazingLines& lines,
                     InputCheck& check) {
    auto cutOf = [](const zomar::ReadResult& r) -> const zomar::TextShape* {
        if (r.outcome != zomar::ReadOutcome::Read || r.text.lastLineEnded ||
            platform::trimBlanks(r.text.lastLine).empty())
            return nullptr;
        return &r.text;
    };
    if (const zomar::TextShape* t = cutOf(lines.glassRead)) {
        const int part = (t->lines - 1) % 4;  // 0: the line of the name
        CutLine cut{kGlassLib, "glass-type editor", t->lines, "",
                    platform::trimBlanks(t->lastLine)};
        for (int i = 1; i <= tables.glass.NumGlassTypes; ++i)
            if (lines.glass[static_cast<size_t>(i)] == t->lines - part)
                cut.item = "glass type " + platform::shortenedText(platform::trimBlanks(
                                               tables.glass.cell[static_cast<size_t>(i)][1]));
        cut.form = tabsForm(part == 0 ? 8 : 12);
        if (part < 3) cut.follows = lineRangeText(t->lines + 1, t->lines + 3 - part) + " after it";
        cut.lost = "the glass types after the cut";
        refuseCutLine(cut, check);
    }
    if (const zomar::TextShape* t = cutOf(lines.gasRead)) {
        CutLine cut{kGasLib, "gas-type editor", t->lines, "", platform::trimBlanks(t->lastLine)};
        for (int j = 1; j <= tables.gas.NumGasTypes; ++j)
            if (lines.gas[static_cast<size_t>(j)] == t->lines)
                cut.item = "gas type " + platform::shortenedText(platform::trimBlanks(
                                             tables.gas.cell[static_cast<size_t>(j)][1]));
        cut.form = tabsForm(9);
        cut.lost = "the gas types after the cut";
        refuseCutLine(cut, check);
    }
    if (const zomar::TextShape* t = cutOf(lines.windowTypesRead)) {
        const std::string line = platform::trimBlanks(t->lastLine);
        const auto tabs = std::count(line.begin(), line.end(), zomar::kTab);
        CutLine cut{kWindowTypesLib, "window-type editor", t->lines, "", line};
        cut.lost = "the window types after the cut";
        int type = 0;
        for (int k = 1; k <= zomar::kMaxWindowTypes; ++k)
            if (lines.windowTypes.line[static_cast<size_t>(k)] == t->lines) type = k;
        if (type > 0)
            cut.item = named("window type", type, tables.wnd.cell[static_cast<size_t>(type)][1]);
        if (tabs < zomar::kWndTpColumns) {
            cut.follows = std::to_string(zomar::kWndTpColumns + 1) +
                          " values on the line, separated by TABs (it holds " +
                          std::to_string(tabs + 1) + ")";
        } else {
            // Field 20 is the reversed coating of a fifth pane, else empty.
            const std::string last = platform::trimBlanks(line.substr(line.rfind(zomar::kTab) + 1));
            if (last.empty()) return;
            cut.item += ", reversed coating of pane 5";
            cut.value = last;
            cut.form = wordsForm({"Yes", "No"});
        }
        refuseCutLine(cut, check);
    }
}

}  // namespace

void checkGlazing(const zomar::GlazingTables& tables, const GlazingLines& lines,
                  InputCheck& check) {
    checkGlazingPresent(tables, lines, check);
    checkCutGlazing(tables, lines, check);
    // Wndw.Lib is a stream of blank-separated tokens in which "!" starts a
    // comment: a name is one word.
    auto oneWord = [&](const ValuePlace& at, const std::string& name) {
        if (platform::trimBlanks(name).find_first_of(" \t!") != std::string::npos)
            check.refuse(at, quoted(name) + " holds a blank or \"!\"; a name is one word");
    };
    std::set<std::string> glassNames, gasNames;  // in lower case, as the writer finds them
    const zomar::GlassTp& glass = tables.glass;
    for (int i = 1; i <= glass.NumGlassTypes; ++i) {
        const auto& c = glass.cell[static_cast<size_t>(i)];
        const int line = lines.glass[static_cast<size_t>(i)];
        const std::string label =
            "glass type " + platform::shortenedText(platform::trimBlanks(c[1]));
        auto at = [&](int offset, const std::string& item) {
            return ValuePlace{kGlassLib, line + offset, label + ", " + item};
        };
        oneWord(at(0, "name"), c[1]);
        glassNames.insert(zomar::ToLowerText(platform::trimBlanks(c[1])));
        check.number(at(0, "emittance front"), c[2], zomar::kPercentRange);
        check.number(at(0, "emittance back"), c[3], zomar::kBackEmittanceRange);
        if (!oneOf(check, at(0, "kind"), c[4], {"1", "2", "3"},
                   "1 (values by angle), 2 (thickness and constants) or 3 (values at normal "
                   "incidence)"))
            continue;
        const std::string kind = platform::trimBlanks(c[4]);
        if (kind == "2") {
            check.field(at(0, "thickness (mm)"), c[5], zomar::kGlassThicknessRange, kReal, 2, 7,
                        kWindowLib);
            check.field(at(0, "refraction index"), c[6], zomar::kGlassConstantRange, kReal, 2, 8,
                        kWindowLib);
            check.field(at(0, "extinction"), c[7], zomar::kGlassConstantRange, kReal, 2, 8,
                        kWindowLib);
        } else if (kind == "3") {
            const auto t =
                check.number(at(0, "transmittance"), c[5], zomar::kGlassNormalRange, kWhole);
            const auto r =
                check.number(at(0, "reflectance"), c[6], zomar::kGlassNormalRange, kWhole);
            if (t && r && !zomar::kGlassNormalRange.holds(*t + *r))
                check.refuse(at(0, "transmittance + reflectance"),
                             "the sum " + NumberText(*t + *r) + " is not " +
                                 rangeText(zomar::kGlassNormalRange));
        } else if (const auto angles = check.number(at(0, "number of angles"), c[8],
                                                    zomar::kGlassAnglesRange, kWhole)) {
            const int n = static_cast<int>(*angles);
            std::array<std::optional<double>, 3> last{};
            for (int a = 1; a <= n; ++a) {
                std::array<std::optional<double>, 3> v{};
                static const char* const names[3] = {"transmittance", "front reflectance",
                                                     "back reflectance"};
                for (int part = 0; part < 3; ++part)
                    v[static_cast<size_t>(part)] = check.number(
                        at(1 + part, std::string(names[part]) + " at angle " + std::to_string(a)),
                        c[static_cast<size_t>(8 + part * zomar::kGlassAngles + a)],
                        zomar::kPercentRange);
                for (int part = 1; part < 3; ++part)
                    if (v[0] && v[static_cast<size_t>(part)] &&
                        static_cast<float>(*v[0]) +
                                static_cast<float>(*v[static_cast<size_t>(part)]) >
                            100.0f)
                        check.refuse(
                            at(part + 1,
                               std::string(names[part]) + " at angle " + std::to_string(a)),
                            std::string("transmittance + ") + names[part] + " is above 100");
                last = v;
            }
            // At 90 degrees a pane transmits nothing and reflects everything.
            if (last[0] && last[1] && last[2] &&
                !(static_cast<float>(*last[0]) == 0.0f &&
                  static_cast<float>(*last[1]) + static_cast<float>(*last[2]) >= 200.0f))
                check.refuse(
                    at(1, "angle " + std::to_string(n)),
                    "the last angle (90 degrees) must have transmittance 0 and reflectances 100");
        }
    }

    const zomar::GasTp& gas = tables.gas;
    static const char* const gasValues[9] = {
        "",        "conductivity",  "conductivity slope", "viscosity",           "viscosity slope",
        "density", "density slope", "Prandtl number",     "Prandtl number slope"};
    for (int j = 1; j <= gas.NumGasTypes; ++j) {
        const auto& c = gas.cell[static_cast<size_t>(j)];
        const int line = lines.gas[static_cast<size_t>(j)];
        const std::string label = "gas type " + platform::shortenedText(platform::trimBlanks(c[1]));
        oneWord({kGasLib, line, label + ", name"}, c[1]);
        gasNames.insert(zomar::ToLowerText(platform::trimBlanks(c[1])));
        std::array<std::optional<double>, 10> v{};
        for (int k = 2; k <= 9; ++k) {
            const ValuePlace at{kGasLib, line, label + ", " + gasValues[k - 1]};
            v[static_cast<size_t>(k)] = check.number(
                at, c[static_cast<size_t>(k)], {-zomar::kLargeRealRange, zomar::kLargeRealRange});
            // The window library's reader needs a digit before an exponent.
            if (v[static_cast<size_t>(k)] &&
                !zc::window::isLibraryReal(platform::trimBlanks(c[static_cast<size_t>(k)]))) {
                check.refuse(at, quoted(c[static_cast<size_t>(k)]) +
                                     " is not a number the window library reads");
                v[static_cast<size_t>(k)].reset();
            }
        }
        checkGasProperties(v, {kGasLib, line, label}, check);
    }

    const zomar::WndTp& wnd = tables.wnd;
    for (int k = 1; k <= zomar::kMaxWindowTypes; ++k) {
        const auto& c = wnd.cell[static_cast<size_t>(k)];
        if (platform::trimBlanks(c[1]).empty()) continue;
        const int line = lines.windowTypes.line[static_cast<size_t>(k)];
        const std::string label = named("window type", k, c[1]);
        check.number({kWindowTypesLib, line, label + ", number"},
                     lines.windowTypes.key[static_cast<size_t>(k)], {1, zomar::kMaxWindowTypes},
                     kWhole);
        oneWord({kWindowTypesLib, line, label + ", name"}, c[1]);
        // A type without panes is the window library's own fault (its file is
        // still written, and the run does not start).
        const auto panes = check.number({kWindowTypesLib, line, label + ", panes"}, c[2],
                                        {0, zomar::kMaxPanes}, kWhole);
        if (!panes) continue;
        for (int p = 1; p <= static_cast<int>(*panes); ++p) {
            const std::string pane = std::to_string(p);
            const std::string glassName = platform::trimBlanks(c[static_cast<size_t>(4 * p - 1)]);
            if (!glassNames.count(zomar::ToLowerText(glassName)))
                check.refuse({kWindowTypesLib, line, label + ", glass of pane " + pane},
                             quoted(glassName) + " is not in " + kGlassLib);
            // The window library takes anything but "Yes" for a pane the right way round.
            oneOf(check, {kWindowTypesLib, line, label + ", reversed coating of pane " + pane},
                  c[static_cast<size_t>(4 * p)], {"Yes", "No"},
                  "Yes or No, as the window-type editor writes it");
            if (p == static_cast<int>(*panes)) break;
            check.number({kWindowTypesLib, line, label + ", gap after pane " + pane + " (mm)"},
                         c[static_cast<size_t>(4 * p + 1)], zomar::kGapRange);
            const std::string gasName = platform::trimBlanks(c[static_cast<size_t>(4 * p + 2)]);
            if (!gasNames.count(zomar::ToLowerText(gasName)))
                check.refuse({kWindowTypesLib, line, label + ", gas after pane " + pane},
                             quoted(gasName) + " is not in " + kGasLib);
        }
    }
}

}  // namespace zomar::runner
