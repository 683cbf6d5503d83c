// What a reader of the case model found.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace zomar {

enum class ReadOutcome {
    Missing,     // no such file: the tables hold the defaults the reader sets
    Read,        // the file was read whole
    Skipped,     // the file was read, but some lines exceed the data model (a
                 // number out of range, too many records) and were left out
    Unreadable,  // the file is there but cannot be read (no permission, a
                 // folder in its place): the tables hold the defaults, as
                 // for Missing, and the caller must not take them for the file
};

// How a file read as text stands: its lines, whether the last one has its
// line end, and the first byte that no editor writes into a line (a control
// character other than TAB, or a carriage return that no line feed follows).
struct TextShape {
    int lines = 0;
    bool lastLineEnded = true;  // also for an empty file
    std::string lastLine;       // the last line as it stands, without its line end
    int strayLine = 0;          // the line of the first such byte; 0 when there is none
    int strayColumn = 0;        // its column, from 1
    unsigned char strayByte = 0;
};

// A reader's outcome with what a caller needs to tell the user: the file,
// and for Skipped the first item left out (its line and the limit it passes).
// It converts to its ReadOutcome, so callers may compare it directly.
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Read;
    std::filesystem::path file;  // the file read (or looked for)
    int line = 0;                // Skipped: the line of the first item left out; 0 when none
    std::string problem;         // Skipped: that item and the limit, e.g. "wall 3 has more
                                 // than 20 layers"
    TextShape text;              // Read, Skipped: how the file stands as text
    std::string reason;          // Unreadable: why, in the system's words ("Permission denied")
    operator ReadOutcome() const { return outcome; }
    bool failed() const {
        return outcome == ReadOutcome::Skipped || outcome == ReadOutcome::Unreadable;
    }
};

// Where the rows of a table came from: for each row the number (from 1) of
// the line of its file that set it last; 0 for a row the file did not set.
// A reader fills one when the caller gives it, so that a check of the values
// can name the line of each.
template <std::size_t Rows>
using RowLines = std::array<int, Rows>;

// The same for a table whose rows a field of each line chooses (a zone, a
// month, a type number): the line of each row and that field's text as
// the file gives it (the reader takes it by its leading number).
template <std::size_t Rows>
struct KeyedLines {
    RowLines<Rows> line{};
    std::array<std::string, Rows> key{};
};

// What the user is told of a file that holds a byte no editor writes into a
// line: "FILE, line N, column C: ..."; "" when it holds none.
std::string StrayByteText(const ReadResult& r);

// The lines of a file that its reader passed over because they set no row
// of its table (the pair they name is no connection of the case), each with
// its number (from 1) and its text, so that a check can tell a damaged line
// from one that the case no longer uses.
using PassedLines = std::vector<std::pair<int, std::string>>;

// What the user is told of a failed read: "Cannot read FILE: REASON" or
// "FILE, line N: PROBLEM"; "" when nothing failed.
inline std::string ReadProblemText(const ReadResult& r) {
    if (r.outcome == ReadOutcome::Unreadable)
        return "Cannot read " + platform::pathText(r.file) +
               (r.reason.empty() ? std::string() : ": " + r.reason);
    if (r.outcome != ReadOutcome::Skipped) return "";
    std::string text = platform::pathText(r.file);
    if (r.line > 0) text += ", line " + std::to_string(r.line);
    return text + ": " + r.problem;
}

}  // namespace zomar
