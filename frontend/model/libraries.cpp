/*
 * Reads the TAB-separated library files of a project into fixed tables of text and answers small
 * lookups on them. The readers share one path: openLibrary finds and opens the file, a loop takes
 * its lines, the fields are cut at the TABs, and whatever passes a limit goes to NoteLeftOut with
 * its line number. Some tables fill in file order behind a running count; window types, walls and
 * the older windows are placed by the number in the line. In WALLS.LIB and WINDS.LIB a line
 * starting with a TAB belongs to the last header, so line order matters there.
 */
#include "frontend/model/libraries.h"

#include "frontend/model/element_use.h"
#include "frontend/model/text_helpers.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zomar {

namespace {

// Gives nothing when the file was not opened; the readers then return RESULT as it stands, after
// their resets.
std::optional<TextFile> openLibrary(const fs::path& projectDir, const char* name,
                                    ReadResult& result) {
    return OpenForReading(platform::resolveFile(projectDir, name), result);
}

// The tail of a limit message: 20 and "layers in a wall" give "; there are at most 20 layers in a
// wall".
std::string atMost(int limit, const std::string& what) {
    return "; there are at most " + std::to_string(limit) + " " + what;
}

// Splits LINE at every TAB: the fields between them and the text after the
// last one.
std::vector<std::string> splitTabs(const std::string& line) {
    // A line without TABs gives one field and a TAB at the end gives a last empty one, so there is
    // at least one entry and a caller may take entry 0 without asking.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Takes fields one by one from the front of a line: each is the text up to
// the next TAB, after which the rest of the line continues behind that TAB.
class FieldCursor {
  public:
    explicit FieldCursor(std::string line) : rest_(std::move(line)) {}
    // The next field, trimmed ("" when no TAB follows it).
    std::string next() {
        std::string field = platform::trimBlanks(StrBefore(rest_, kTabText));
        rest_ = StrAfter(rest_, kTabText);
        return field;
    }
    // The last field of a line has no TAB behind it, so next() would give "" for it and rest()
    // must be used. For 7, Brick and 0.8 parted by TABs, two calls of next() give 7 and Brick,
    // then rest() gives 0.8.
    std::string rest() const { return platform::trimBlanks(rest_); }

  private:
    std::string rest_;
};

}  // namespace

ReadResult ReadGlassTypes(const fs::path& projectDir, GlassTp& table,
                          RowLines<kMaxGlassTypes + 1>* lines) {
    table.NumGlassTypes = 0;
    if (lines) lines->fill(0);
    ReadResult result;
    auto file = openLibrary(projectDir, "Glasstp.INP", result);
    if (!file) return result;
    while (!file->atEnd()) {
        // With 40 rows filled, the loop only looks for a further line that is not blank. The first
        // one is reported and ends the reading, so row 41, which the table does not have, is never
        // written.
        if (table.NumGlassTypes == kMaxGlassTypes) {
            const std::string next = ReadTrimmedLine(*file);
            if (platform::trimBlanks(next).empty()) continue;  // blank lines at the end
            NoteLeftOut(result, file->lineNumber(),
                        "glass type " + std::to_string(kMaxGlassTypes + 1) +
                            atMost(kMaxGlassTypes, "glass types"));
            break;
        }
        // The row is only on trial here: the count is raised after the whole record is read and
        // its name is known.
        int n = table.NumGlassTypes + 1;
        auto& row = table.cell[n];
        std::string first = ReadTrimmedLine(*file);
        if (lines) (*lines)[static_cast<std::size_t>(n)] = file->lineNumber();
        for (int c = 1; c <= 8; ++c) row[c] = platform::trimBlanks(NthField(first, kTabText, c));
        for (int part = 0; part < 3; ++part) {
            std::string line = ReadTrimmedLine(*file);
            // The three value lines lie one behind the other in the row: angle 1 of part 0 goes to
            // column 8 + 0 + 1 = 9, angle 15 of part 2 to 8 + 30 + 15 = 53, the last column.
            for (int a = 1; a <= kGlassAngles; ++a)
                row[8 + part * kGlassAngles + a] =
                    platform::trimBlanks(NthField(line, kTabText, a));
        }
        // Tested only now, so that a nameless record has used up its three value lines as well.
        // Its texts are wiped because the row may stay the first one behind the count.
        if (row[1].empty()) {
            row.fill("");
        } else {
            table.NumGlassTypes = n;
        }
    }
    return result;
}

ReadResult ReadGasTypes(const fs::path& projectDir, GasTp& table,
                        RowLines<kMaxGasTypes + 1>* lines) {
    table.NumGasTypes = 0;
    if (lines) lines->fill(0);
    ReadResult result;
    auto file = openLibrary(projectDir, "Gastp.INP", result);
    if (!file) return result;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        // The name is tested before the limit, so nameless lines after the tenth gas type are not
        // reported as an eleventh.
        if (platform::trimBlanks(NthField(line, kTabText, 1)).empty()) continue;
        if (table.NumGasTypes == kMaxGasTypes) {
            NoteLeftOut(
                result, file->lineNumber(),
                "gas type " + std::to_string(kMaxGasTypes + 1) + atMost(kMaxGasTypes, "gas types"));
            break;
        }
        auto& row = table.cell[++table.NumGasTypes];
        if (lines) (*lines)[static_cast<std::size_t>(table.NumGasTypes)] = file->lineNumber();
        for (int c = 1; c <= 9; ++c) row[c] = platform::trimBlanks(NthField(line, kTabText, c));
    }
    return result;
}

ReadResult ReadWindowTypes(const fs::path& projectDir, WndTp& table,
                           KeyedLines<kMaxWindowTypes + 1>* lines) {
    // There is no count here: an empty name marks a free number, so a row left from an earlier
    // reading would pass for a type of this file.
    for (auto& row : table.cell) row.fill("");
    if (lines) *lines = KeyedLines<kMaxWindowTypes + 1>{};
    ReadResult result;
    auto file = openLibrary(projectDir, "Wndtp.lib", result);
    if (!file) return result;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        std::vector<std::string> f = splitTabs(line);
        int n = LeadingInteger(platform::trimBlanks(f[0]));
        if (n < 1 || n > kMaxWindowTypes) {
            NoteLeftOut(result, file->lineNumber(),
                        "window type number " +
                            platform::shortenedText(platform::trimBlanks(f[0])) +
                            "; numbers are 1 to " + std::to_string(kMaxWindowTypes));
            continue;
        }
        auto& row = table.cell[n];
        // When the file gives a number twice, the last line wins whole. Without this, a later line
        // with fewer panes would leave the earlier line's panes in the columns behind its own.
        row.fill("");
        if (lines) {
            lines->line[static_cast<std::size_t>(n)] = file->lineNumber();
            lines->key[static_cast<std::size_t>(n)] = platform::trimBlanks(f[0]);
        }
        // A line may end before its last pane; the fields it lacks become empty instead of being
        // read past the end of F.
        auto field = [&](std::size_t i) {
            return i < f.size() ? platform::trimBlanks(f[i]) : std::string();
        };
        row[1] = field(1);
        row[2] = field(2);
        int panes = LeadingInteger(row[2]);
        if (panes < 0) panes = 0;
        if (panes > kMaxPanes) {
            NoteLeftOut(result, file->lineNumber(),
                        "window type " + std::to_string(n) + " has " +
                            platform::shortenedText(row[2]) + " panes" +
                            atMost(kMaxPanes, "panes"));
            // Only the columns to read are cut back; row[2] keeps the count as the file gives it,
            // so whoever uses it must limit it again, as IsGlassOrGasUnused does.
            panes = kMaxPanes;
        }
        // Field and column numbers agree because field 0 is the type number. Two panes fill
        // columns 3 to 8 (glass 3 and 4, gap 5 and 6, glass 7 and 8); five end at column 20, the
        // last.
        for (int c = 3; c <= 4 * panes; ++c) row[c] = field(static_cast<std::size_t>(c));
    }
    return result;
}

bool IsGlassOrGasUnused(const fs::path& projectDir, WndTp& table, const std::string& name, int kind,
                        ReadResult* read) {
    // This replaces all that TABLE held, so changes not yet written to the file are lost from it
    // and do not count in the answer.
    const ReadResult result = ReadWindowTypes(projectDir, table);
    if (read) *read = result;
    const std::string wanted = ToLowerText(platform::trimBlanks(name));
    for (int t = 1; t <= kMaxWindowTypes; ++t) {
        const auto& row = table.cell[t];
        if (row[1].empty()) continue;
        int panes = LeadingInteger(platform::trimBlanks(row[2]));
        if (panes < 0) panes = 0;
        if (panes > kMaxPanes) panes = kMaxPanes;
        table.NumPanes = panes;
        auto names = [&](int column) {
            return ToLowerText(platform::trimBlanks(row[column])) == wanted;
        };
        if (kind == 1) {
            // Pane k has its glass in column 4k - 1: 3, 7, 11, 15 and 19 for five panes.
            for (int k = 1; k <= panes; ++k)
                if (names(4 * k - 1)) return false;
        } else {
            // Gaps lie between panes, so there is one fewer: three panes have gases in columns 6
            // and 10, and a single pane has none to compare.
            for (int k = 1; k <= panes - 1; ++k)
                if (names(4 * k + 2)) return false;
        }
    }
    return true;
}

std::vector<std::string> FillAngleColumn(int n) {
    std::vector<std::string> rows;
    if (n <= 0) return rows;
    // One row has no step: the division below would be by 0.
    if (n == 1) {
        rows.push_back("??");
        return rows;
    }
    // Both ends are included, so N rows make N - 1 steps: 10 rows give a step of 10 and the angles
    // 0, 10, up to 90.
    float step = 90.0f / static_cast<float>(n - 1);
    for (int i = 1; i <= n; ++i) {
        // Multiplied out from the row number rather than summed, so rounding does not build up
        // from row to row.
        float angle = static_cast<float>(i - 1) * step;
        rows.push_back(SignedNumberText(static_cast<double>(angle)));
    }
    return rows;
}

ReadResult ReadOpaqueLib(const fs::path& projectDir, OpaqueLib& lib,
                         RowLines<kMaxOpaque + 1>* lines) {
    lib.NumOpaqueLib = 0;
    if (lines) lines->fill(0);
    ReadResult result;
    auto file = openLibrary(projectDir, "OPAQUE.LIB", result);
    if (!file) return result;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        // Blank lines are passed over before this test, so only a real 201st material is reported;
        // the reading stops there and the first 200 stay.
        if (lib.NumOpaqueLib == kMaxOpaque) {
            NoteLeftOut(
                result, file->lineNumber(),
                "material " + std::to_string(kMaxOpaque + 1) + atMost(kMaxOpaque, "materials"));
            return result;
        }
        auto& row = lib.cell[++lib.NumOpaqueLib];
        if (lines) (*lines)[static_cast<std::size_t>(lib.NumOpaqueLib)] = file->lineNumber();
        FieldCursor cur(line);
        for (int c = 1; c <= 4; ++c) row[c] = cur.next();
        row[5] = cur.rest();
    }
    return result;
}

int FindOpaqueByNumber(const OpaqueLib& lib, const std::string& number) {
    // The second bound keeps the index inside the table even if the count were set too high. The
    // first match wins, and 0 can mean none because row 0 is unused.
    for (int r = 1; r <= lib.NumOpaqueLib && r <= kMaxOpaque; ++r)
        if (SameNumberText(lib.cell[r][1], number)) return r;
    return 0;
}

ReadResult ReadWallsLib(const fs::path& projectDir, WallsLib& lib, WallLines* lines) {
    lib.NumWalls = 0;
    if (lines) *lines = WallLines{};
    ReadResult result;
    auto file = openLibrary(projectDir, "WALLS.LIB", result);
    if (!file) return result;
    int wall = 0;  // the wall the layer lines belong to; 0 before any usable header
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        if (line[0] == '\t') {
            if (wall == 0) {
                NoteLeftOut(result, file->lineNumber(), "a layer that belongs to no wall");
                continue;
            }
            // Only the surplus layer is dropped; the reading goes on, so the walls that follow are
            // still taken.
            if (lib.WallLayerCount[wall] >= kMaxWallLayers) {
                NoteLeftOut(result, file->lineNumber(),
                            "layer " + std::to_string(kMaxWallLayers + 1) + " of wall " +
                                std::to_string(wall) + atMost(kMaxWallLayers, "layers in a wall"));
                continue;
            }
            int k = ++lib.WallLayerCount[wall];
            if (lines)
                lines->layer[static_cast<std::size_t>(wall)][static_cast<std::size_t>(k)] =
                    file->lineNumber();
            // The leading TAB only marks a layer line. Behind it, 12 and 150 parted by a TAB
            // become material number 12 and thickness 150.
            std::string rest = line.substr(1);
            lib.WallLayers[wall][k][0] = StrBefore(rest, kTabText);
            lib.WallLayers[wall][k][1] = StrAfter(rest, kTabText);
            continue;
        }
        // A header of a number alone has no TAB to cut at, so the whole line is taken as the
        // number.
        std::string first = line.find('\t') == std::string::npos ? line : StrBefore(line, kTabText);
        int w = LeadingInteger(platform::trimBlanks(first));
        if (w < 1 || w > kMaxWalls) {
            // Forgets the previous wall, so that the layers under a refused header are not added
            // to it; they are reported as belonging to no wall.
            wall = 0;
            NoteLeftOut(result, file->lineNumber(),
                        "wall number " + platform::shortenedText(platform::trimBlanks(first)) +
                            "; numbers are 1 to " + std::to_string(kMaxWalls));
            continue;
        }
        wall = w;
        // The highest number, not a count: walls 2 and 7 alone give 7, and the numbers between may
        // hold nothing from this file.
        if (w > lib.NumWalls) lib.NumWalls = w;
        lib.WallNames[w] = platform::trimBlanks(StrAfter(line, kTabText));
        if (lines) {
            lines->header[static_cast<std::size_t>(w)] = file->lineNumber();
            lines->headers.push_back(
                {file->lineNumber(), w, platform::trimBlanks(first), lib.WallNames[w]});
        }
        // A wall named again starts its layers afresh. Texts of earlier layers may remain behind
        // the new count, so WallLayerCount decides which layers are valid.
        lib.WallLayerCount[w] = 0;
    }
    return result;
}

ReadResult ReadMoveInsLib(const fs::path& projectDir, MoveInsLib& lib,
                          RowLines<kMaxMoveIns + 1>* lines) {
    lib.NumMoveInsLib = 0;
    if (lines) lines->fill(0);
    ReadResult result;
    auto file = openLibrary(projectDir, "MOVEINS.LIB", result);
    if (!file) return result;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        if (lib.NumMoveInsLib == kMaxMoveIns) {
            NoteLeftOut(
                result, file->lineNumber(),
                "curtain " + std::to_string(kMaxMoveIns + 1) + atMost(kMaxMoveIns, "curtains"));
            return result;
        }
        int r = ++lib.NumMoveInsLib;
        if (lines) (*lines)[static_cast<std::size_t>(r)] = file->lineNumber();
        FieldCursor cur(line);
        // Each call moves the cursor on, so these statements must keep the order of the fields in
        // the line.
        lib.number[r] = cur.next();
        lib.name[r] = cur.next();
        lib.cell[r][1] = cur.next();
        lib.cell[r][2] = cur.next();
        lib.cell[r][3] = cur.rest();
    }
    return result;
}

int FindMoveInsByNumber(const MoveInsLib& lib, const std::string& number) {
    // Searched by number text, not by position: the row follows the order of the file and may
    // differ from the curtain's number.
    for (int r = 1; r <= lib.NumMoveInsLib && r <= kMaxMoveIns; ++r)
        if (SameNumberText(lib.number[r], number)) return r;
    return 0;
}

ReadResult ReadGlassLib(const fs::path& projectDir, GlassLib& lib) {
    lib.NumGlassLib = 0;
    ReadResult result;
    auto file = openLibrary(projectDir, "GLASS.LIB", result);
    if (!file) return result;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        if (lib.NumGlassLib == kMaxGlassLib) {
            NoteLeftOut(
                result, file->lineNumber(),
                "glass " + std::to_string(kMaxGlassLib + 1) + atMost(kMaxGlassLib, "glasses"));
            return result;
        }
        auto& row = lib.cell[++lib.NumGlassLib];
        FieldCursor cur(line);
        for (int c = 1; c <= 3; ++c) row[c] = cur.next();
        // The fourth field ends the line, so rest() takes it.
        row[4] = cur.rest();
    }
    return result;
}

// Nothing is reset here: entries the file does not name, and the whole table when the file is
// missing, keep what the caller passed in.
ReadResult ReadWindsLib(const fs::path& projectDir, WindsLib& lib) {
    ReadResult result;
    auto file = openLibrary(projectDir, "WINDS.LIB", result);
    if (!file) return result;
    int entry = 0;
    while (!file->atEnd()) {
        std::string line = ReadTrimmedLine(*file);
        if (line.empty()) continue;
        if (line[0] == '\t') {
            // Either no usable header came before, or the entry already has its 10 sub-lines; the
            // message tells the two apart. Later entries are still read.
            if (entry == 0 || lib.WindsLineCount[entry] >= kMaxWindsLines) {
                NoteLeftOut(result, file->lineNumber(),
                            entry == 0 ? std::string("a line that belongs to no window")
                                       : "line " + std::to_string(kMaxWindsLines + 1) +
                                             " of window " + std::to_string(entry) +
                                             atMost(kMaxWindsLines, "lines in a window"));
                continue;
            }
            lib.WindsLines[entry][++lib.WindsLineCount[entry]] = line.substr(1);
            continue;
        }
        FieldCursor cur(line);
        const std::string number = cur.next();
        int e = LeadingInteger(number);
        if (e < 1 || e > kMaxWindsLib) {
            // As with the walls, sub-lines under a refused number must not fall to the entry
            // before it.
            entry = 0;
            NoteLeftOut(result, file->lineNumber(),
                        "window number " + platform::shortenedText(number) + "; numbers are 1 to " +
                            std::to_string(kMaxWindsLib));
            continue;
        }
        entry = e;
        for (int c = 1; c <= 3; ++c) lib.cell[e][c] = cur.next();
        lib.cell[e][4] = cur.rest();
        // The sub-lines that follow count from 1 again, also when the file repeats an entry
        // number.
        lib.WindsLineCount[e] = 0;
    }
    return result;
}

}  // namespace zomar
