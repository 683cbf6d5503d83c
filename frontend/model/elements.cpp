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

struct SurfaceRecord {
    std::string name;
    ElementRecord field;
    int line = 0;             // the line of the name
    int valueLines = 0;       // value lines the file holds
    int firstWithoutTab = 0;  // the first value line without a TAB
};

// The one parser of SURFACE.INP, shared by ReadSurfaces and ReadElementSides.
// Lines are read trimmed of blanks. Where a name is due, a blank line is
// passed over; a name line is followed by 29 value lines taken by position,
// field f being the trimmed text after the first TAB of the f-th of them.
// At most kMaxElements records are taken; RESULT tells of a record beyond.
std::vector<SurfaceRecord> parseSurfaceFile(TextFile& file, ReadResult& result) {
    std::vector<SurfaceRecord> records;
    while (!file.atEnd()) {
        std::string name = ReadTrimmedLine(file);
        if (name.empty()) continue;
        if (static_cast<int>(records.size()) == kMaxElements) {
            NoteLeftOut(result, file.lineNumber(),
                        "element " + std::to_string(kMaxElements + 1) + " (" + name +
                            "); a case has at most " + std::to_string(kMaxElements) + " elements");
            break;
        }
        SurfaceRecord rec;
        rec.name = name;
        rec.line = file.lineNumber();
        for (int f = 1; f <= kElementFields && !file.atEnd(); ++f) {
            std::string line = ReadTrimmedLine(file);
            rec.field[f] = platform::trimBlanks(StrAfter(line, kTabText));
            rec.valueLines = f;
            if (rec.firstWithoutTab == 0 && line.find(kTab) == std::string::npos)
                rec.firstWithoutTab = f;
        }
        records.push_back(std::move(rec));
    }
    return records;
}

std::optional<TextFile> openSurfaceFile(const fs::path& caseDir, ReadResult& result) {
    return OpenForReading(platform::resolveFile(caseDir, kSurfaceFile), result);
}

}  // namespace

std::vector<std::pair<double, double>> ElementOutline(int shape,
                                                      const std::array<double, 6>& dims) {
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

double ElementArea(int shape, const std::array<double, 6>& dims) {
    const double a = dims[0], b = dims[1], c = dims[2], d = dims[3], e = dims[4], f = dims[5];
    if (shape == 0) return std::fabs(a * b);
    if (shape == 2) return std::fabs((e - c) * (f - d));
    const std::vector<std::pair<double, double>> corners = ElementOutline(shape, dims);
    double twice = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& p = corners[i];
        const auto& q = corners[(i + 1) % corners.size()];
        twice += p.first * q.second - q.first * p.second;
    }
    return std::fabs(twice) / 2;
}

void ClearElement(std::array<ElementRecord, kMaxElements + 1>& data, int i) {
    if (i < 1 || i > kMaxElements) return;
    data[i].fill("");
    data[i][kFieldShape] = "0";
    data[i][kFieldX] = "0";
    data[i][kFieldY] = "0";
    data[i][kFieldZ] = "0";
}

ReadResult ReadSurfaces(const fs::path& caseDir, ElementTable& table, SurfaceLines* lines) {
    if (lines) *lines = SurfaceLines{};
    table.ElementCount = 0;
    for (int i = 0; i <= kMaxElements; ++i) {
        table.ElementNames[i].clear();
        table.ElementData[i].fill("");
    }
    ClearElement(table.ElementData, 1);
    ReadResult result;
    auto file = openSurfaceFile(caseDir, result);
    if (!file) return result;
    auto records = parseSurfaceFile(*file, result);
    int slot = 0;
    for (auto& rec : records) {
        ++slot;
        if (lines) {
            lines->name[slot] = rec.line;
            lines->valueLines[slot] = rec.valueLines;
            lines->firstWithoutTab[slot] = rec.firstWithoutTab;
        }
        table.ElementNames[slot] = std::move(rec.name);
        table.ElementData[slot] = std::move(rec.field);
    }
    table.ElementCount = slot;
    return result;
}

ReadResult ReadElementSides(const fs::path& caseDir, ElementSides& sides) {
    sides.count = 0;
    ReadResult result;
    auto file = openSurfaceFile(caseDir, result);
    if (!file) return result;
    auto records = parseSurfaceFile(*file, result);
    for (const auto& rec : records) {
        ++sides.count;
        sides.side[sides.count][1] = rec.field[kFieldFront];
        sides.side[sides.count][2] = rec.field[kFieldBack];
    }
    return result;
}

bool SurfaceLinesAreOldForm(const std::vector<std::string>& lines) {
    std::size_t used = lines.size();
    while (used > 0 && platform::trimBlanks(lines[used - 1]).empty()) --used;
    if (used == 0) return false;
    return !(used >= 30 && !lines[29].empty() && lines[29][0] == '\t');
}

bool SurfaceFileIsOldForm(const fs::path& caseDir) {
    const fs::path file = platform::resolveFile(caseDir, kSurfaceFile);
    if (!FileExists(file)) return false;
    try {
        return SurfaceLinesAreOldForm(platform::readLines(file));
    } catch (const std::exception&) {
        return false;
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
        if (name.empty()) continue;
        lines.push_back(name);
        for (int k = 1; k <= kElementFields; ++k)
            lines.push_back(std::string(kTabText) + platform::trimBlanks(table.ElementData[i][k]));
    }
    return lines;
}

bool WriteSurfaceFile(const fs::path& caseDir, const ElementTable& table, std::string* error) {
    try {
        platform::writeLinesAtomic(platform::resolveFile(caseDir, kSurfaceFile),
                                   SurfaceFileLines(table));
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace zomar
