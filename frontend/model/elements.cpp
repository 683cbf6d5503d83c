/*
 * Turns SURFACE.INP into element tables and back, and works out outlines and areas from an
 * element's shape number and six dimensions. One parser feeds both readers and the layout check,
 * so they agree on where each element begins. The parser goes on after a fault and remembers just
 * the first, so a damaged file still yields elements. The layout check adds a second pass by fixed
 * line positions for the older form and weighs both results. Writing builds the lines the parser
 * expects.
 */
#include "frontend/model/elements.h"

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar {

namespace {

// One element as parsed, before a reader copies what it needs. When the file ends early, the
// fields after valueLines stay empty.
struct SurfaceRecord {
    std::string name;
    ElementRecord field;
    int line = 0;        // the line of the name
    int valueLines = 0;  // value lines the file holds
};

// A CR left inside a line: a line end of CR alone, which ends no line here.
bool holdsCr(const std::string& line) {
    return line.find('\r') != std::string::npos;
}

// The words of StrayByteText, which tells of such a byte in any other file.
constexpr const char* kCrProblem =
    "a carriage return (0x0D) that no line feed follows stands inside the line; no editor writes "
    "one, so the file is damaged (a line may have been joined to the next or cut)";

// The one parser of SURFACE.INP, shared by ReadSurfaces, ReadElementSides
// and SurfaceLinesLayout. Lines are read trimmed of blanks. Where a name is
// due, a blank line is passed over; a name line is followed by 29 value
// lines taken by position, field f being the trimmed text after the first
// TAB of the f-th of them. At most kMaxElements records are taken; RESULT
// tells of a record beyond. FAULT receives the first line that breaks this
// form: a CR inside a line, a name that is empty or holds a TAB (a line
// missing or one too many before it), a value line without its TAB, a
// record cut short by the end of the file.
std::vector<SurfaceRecord> parseSurfaceFile(TextFile& file, ReadResult& result,
                                            SurfaceFault& fault) {
    std::vector<SurfaceRecord> records;
    fault = SurfaceFault{};
    auto note = [&](int line, int field, const std::string& name, std::string problem,
                    bool shiftsTheOneBefore = false) {
        // The record being read is not in the list yet, hence the 1 added. With two records
        // stored, a fault belongs to element 3; if its name line holds a TAB, the last value of
        // the fault becomes 2, because the surplus or missing line lies in the element before. For
        // the first element it stays 1.
        const int element = static_cast<int>(records.size()) + 1;
        // A single missing line shifts all that follow, so later faults may merely result from the
        // first and are dropped.
        if (!fault)
            fault = {line,
                     element,
                     name,
                     field,
                     std::move(problem),
                     shiftsTheOneBefore && element > 1 ? element - 1 : element};
    };
    int blank = 0;  // the blank line passed over last where a name was due
    while (!file.atEnd()) {
        std::string name = ReadTrimmedLine(file);
        if (name.empty()) {
            blank = file.lineNumber();
            continue;
        }
        // Tested after the blank lines are passed over, so blank lines behind the last permitted
        // element are not reported as one too many.
        if (static_cast<int>(records.size()) == kMaxElements) {
            NoteLeftOut(result, file.lineNumber(),
                        "element " + std::to_string(kMaxElements + 1) + " (" +
                            platform::shortenedText(name) + "); a case has at most " +
                            std::to_string(kMaxElements) + " elements");
            break;
        }
        SurfaceRecord rec;
        rec.name = name;
        rec.line = file.lineNumber();
        if (holdsCr(name))
            note(rec.line, 0, "", kCrProblem);
        else if (name.find(kTab) != std::string::npos && blank > 0 && blank == rec.line - 1)
            note(blank, 0, "", "the element's name is empty");
        else if (name.find(kTab) != std::string::npos)
            note(rec.line, 0, "",
                 "the element's name " + platform::quotedValue(name) +
                     " holds a TAB; each element is a name line and 29 lines of a TAB and a "
                     "value",
                 true);
        blank = 0;
        int f = 1;
        // A blank line uses up a position here, unlike one where a name is due; it is noted as a
        // line without a TAB.
        for (; f <= kElementFields && !file.atEnd(); ++f) {
            std::string line = ReadTrimmedLine(file);
            rec.field[f] = platform::trimBlanks(StrAfter(line, kTabText));
            rec.valueLines = f;
            if (holdsCr(line))
                note(file.lineNumber(), f, name, kCrProblem);
            else if (line.find(kTab) == std::string::npos)
                note(file.lineNumber(), f, name,
                     "the line holds no TAB; every value line of an element is a TAB and the "
                     "value");
        }
        // The loop leaves f one past the last value read: if the file ends after 12 values, f is
        // 13 and the text says 12. The short record is still kept.
        if (f <= kElementFields)
            note(rec.line, 0, name,
                 "the file ends after " + std::to_string(f - 1) + " of its " +
                     std::to_string(kElementFields) + " value lines");
        records.push_back(std::move(rec));
    }
    return records;
}

// Where LINES (trimmed of blanks, blank ones at the end aside) break the
// form of version 1.2, which wrote 29 lines to an element, the name and
// fields 1 to 28, and no blank line. Line 0: they are in that form.
SurfaceFault oldFormFault(const std::vector<std::string>& lines) {
    constexpr int kOldValues = kElementFields - 1;  // no leakage
    // Blank lines at the end must not count, or the remainder test below would report a cut
    // element.
    std::size_t used = lines.size();
    while (used > 0 && platform::trimBlanks(lines[used - 1]).empty()) --used;
    std::string name;
    for (std::size_t i = 0; i < used; ++i) {
        const std::string line = platform::trimBlanks(lines[i]);
        const int at = static_cast<int>(i) + 1;
        // Position alone decides what a line is, 29 lines to an element: index 28 is field 28 of
        // element 1, index 29 the name of element 2.
        const int element = static_cast<int>(i) / (kOldValues + 1) + 1;
        const int field = static_cast<int>(i) % (kOldValues + 1);
        if (field == 0) name = line;
        const bool named =
            field > 0 && !name.empty() && name.find(kTab) == std::string::npos && !holdsCr(name);
        auto fault = [&](std::string problem) {
            return SurfaceFault{at, element, named ? name : "", field, std::move(problem), element};
        };
        if (holdsCr(line)) return fault(kCrProblem);
        if (field == 0 && line.empty()) return fault("the element's name is empty");
        if (field == 0 && line.find(kTab) != std::string::npos)
            return fault("the element's name " + platform::quotedValue(line) + " holds a TAB");
        // Stricter than parseSurfaceFile, which accepts a TAB anywhere in a value line; here it
        // has to come first.
        if (field > 0 && (line.empty() || line[0] != kTab))
            return fault(
                "the line holds no TAB; every value line of an element is a TAB and the "
                "value");
    }
    if (const int rest = static_cast<int>(used % (kOldValues + 1)); rest != 0) {
        const int first = static_cast<int>(used) - rest + 1;
        const int element = (first - 1) / (kOldValues + 1) + 1;
        return SurfaceFault{first,
                            element,
                            platform::trimBlanks(lines[static_cast<std::size_t>(first - 1)]),
                            0,
                            "the file ends after " + std::to_string(rest - 1) + " of its " +
                                std::to_string(kOldValues) + " value lines",
                            element};
    }
    return SurfaceFault{};
}

}  // namespace

// Leaves out what the fault does not know: an empty name gives no brackets, and field 0, a fault
// of the name or the whole record, gives no field number.
std::string SurfaceFaultText(const SurfaceFault& fault) {
    std::string text = std::string(kSurfaceFile) + ", line " + std::to_string(fault.line) +
                       ", element " + std::to_string(fault.element);
    if (!fault.name.empty()) text += " (" + platform::shortenedText(fault.name) + ")";
    if (fault.field > 0) text += ", field " + std::to_string(fault.field);
    return text + ": " + fault.problem;
}

namespace {

std::optional<TextFile> openSurfaceFile(const fs::path& caseDir, ReadResult& result) {
    return OpenForReading(platform::resolveFile(caseDir, kSurfaceFile), result);
}

}  // namespace

// The meaning of each dimension depends on the shape. Shapes 0 and 2 give the rectangle a by b,
// for shape 2 without its inner rectangle; shape 4 takes its second point from b and its third
// from a and e. An unknown shape gives no points, so callers have to accept an empty outline.
std::vector<zc::geom::Point2> ElementOutline(int shape, const std::array<double, 6>& dims) {
    const double a = dims[0], b = dims[1], c = dims[2], d = dims[3], e = dims[4], f = dims[5];
    switch (shape) {
        case 0:
        case 2:
            return {{0, 0}, {a, 0}, {a, b}, {0, b}};
        case 1:
            return {{0, 0}, {a, 0}, {b, c}};
        case 3:
            return {{0, 0}, {a, 0}, {b, c}, {d, e}};
        case 4:
            return {{0, 0}, {b, 0}, {a, e}, {c, f}, {d, f}};
        default:
            return {};
    }
}

std::vector<std::vector<zc::geom::Point2>> ElementWallOutlines(int shape,
                                                               const std::array<double, 6>& dims) {
    if (shape != 2) return {ElementOutline(shape, dims)};
    const double a = dims[0], b = dims[1], c = dims[2], d = dims[3], e = dims[4], f = dims[5];
    // The first outline is the wall as one polygon: it runs round the outside, goes in from the
    // edge at (d, b), round the inner rectangle the other way and back, which cuts the hole. With
    // a=4, b=3, c=1, d=1, e=2, f=3 it encloses 12 - 2 = 10. The second outline is the inner
    // rectangle, with an area of 2.
    return {{{0, b}, {0, 0}, {a, 0}, {a, b}, {d, b}, {d, e}, {f, e}, {f, c}, {d, c}, {d, b}},
            {{d, c}, {f, c}, {f, e}, {d, e}}};
}

// For shape 2 this is the inner rectangle alone, not the wall around it: c=1, d=1, e=2, f=3 give
// 2. The absolute value makes the direction of the corners irrelevant.
double ElementArea(int shape, const std::array<double, 6>& dims) {
    const double a = dims[0], b = dims[1], c = dims[2], d = dims[3], e = dims[4], f = dims[5];
    if (shape == 0) return std::fabs(a * b);
    if (shape == 2) return std::fabs((e - c) * (f - d));
    return std::fabs(zc::geom::polygonArea(ElementOutline(shape, dims)));
}

void ClearElement(std::array<ElementRecord, kMaxElements + 1>& data, int i) {
    // Index 0 is unused, so it is ignored like an index past the end.
    if (i < 1 || i > kMaxElements) return;
    data[i].fill("");
    data[i][kFieldShape] = "0";
    data[i][kFieldX] = "0";
    data[i][kFieldY] = "0";
    data[i][kFieldZ] = "0";
}

ReadResult ReadSurfaces(const fs::path& caseDir, ElementTable& table, SurfaceLines* lines) {
    // Cleared before the file is opened, so that a missing file leaves no line numbers from an
    // earlier read.
    if (lines) *lines = SurfaceLines{};
    table.ElementCount = 0;
    for (int i = 0; i <= kMaxElements; ++i) {
        table.ElementNames[i].clear();
        table.ElementData[i].fill("");
    }
    // Without a file or elements, slot 1 holds an element with zero shape and position while
    // ElementCount is 0; the first record read replaces it whole.
    ClearElement(table.ElementData, 1);
    ReadResult result;
    auto file = openSurfaceFile(caseDir, result);
    if (!file) return result;
    SurfaceFault fault;
    auto records = parseSurfaceFile(*file, result, fault);
    if (lines) lines->fault = fault;
    int slot = 0;
    for (auto& rec : records) {
        ++slot;
        if (lines) {
            lines->name[slot] = rec.line;
            lines->valueLines[slot] = rec.valueLines;
        }
        table.ElementNames[slot] = std::move(rec.name);
        table.ElementData[slot] = std::move(rec.field);
    }
    table.ElementCount = slot;
    return result;
}

ReadResult ReadElementSides(const fs::path& caseDir, ElementSides& sides) {
    // Just the count is reset. Entries above it may hold texts of an earlier read, so users must
    // stop at count.
    sides.count = 0;
    ReadResult result;
    auto file = openSurfaceFile(caseDir, result);
    if (!file) return result;
    SurfaceFault fault;
    auto records = parseSurfaceFile(*file, result, fault);
    for (const auto& rec : records) {
        ++sides.count;
        sides.side[sides.count][1] = rec.field[kFieldFront];
        sides.side[sides.count][2] = rec.field[kFieldBack];
    }
    return result;
}

SurfaceLayout SurfaceLinesLayout(const std::vector<std::string>& lines, SurfaceFault* fault,
                                 SurfaceFault* oldFault) {
    TextFile file(lines);
    ReadResult result;
    SurfaceFault found;
    const bool none = parseSurfaceFile(file, result, found).empty();
    const SurfaceFault old = none ? SurfaceFault{} : oldFormFault(lines);
    if (fault) *fault = found;
    if (oldFault) *oldFault = old;
    if (none) return SurfaceLayout::Empty;
    if (!old) return SurfaceLayout::Old;
    return found ? SurfaceLayout::Damaged : SurfaceLayout::Current;
}

SurfaceLayout SurfaceFileLayout(const fs::path& caseDir, SurfaceFault* fault) {
    if (fault) *fault = SurfaceFault{};
    const fs::path file = platform::resolveFile(caseDir, kSurfaceFile);
    if (!FileExists(file)) return SurfaceLayout::Empty;
    try {
        return SurfaceLinesLayout(platform::readLines(file), fault);
    } catch (const std::exception&) {
        // A file that cannot be read gives the same answer as a missing one, so Empty does not
        // prove that the file is absent.
        return SurfaceLayout::Empty;
    }
}

std::string OldFormSurfaceText(const fs::path& file) {
    return platform::pathText(file) +
           " is still in the form of version 1.2 (no leakage). Convert the project first (File, "
           "Conversion v1.2 "
           "to V2.0).";
}

std::vector<std::string> SurfaceFileLines(const ElementTable& table) {
    std::vector<std::string> lines;
    int last = table.ElementCount < kMaxElements ? table.ElementCount : kMaxElements;
    for (int i = 1; i <= last; ++i) {
        std::string name = platform::trimBlanks(table.ElementNames[i]);
        // An element without a name cannot be written: the parser would pass over the blank line
        // and take the first value for the name. Those after it move up, so with the second of
        // three nameless, the third is read back as number 2.
        if (name.empty()) continue;
        lines.push_back(name);
        // Empty fields get their TAB line too, since the parser tells fields apart by position.
        for (int k = 1; k <= kElementFields; ++k)
            lines.push_back(std::string(kTabText) + platform::trimBlanks(table.ElementData[i][k]));
    }
    return lines;
}

// Exceptions from building or writing the lines end here as false; the message is passed on if the
// caller gave a place for it.
bool WriteSurfaceFile(const fs::path& caseDir, const ElementTable& table, std::string* error) {
    try {
        platform::writeLinesAtomic(platform::resolveFile(caseDir, kSurfaceFile),
                                   SurfaceFileLines(table), platform::Durability::durable);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace zomar
