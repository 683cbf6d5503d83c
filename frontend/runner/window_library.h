// The project's window library Wndw.Lib: glass, gas and window types as one
// stream of blank-separated tokens, written from GLASSTP.INP, GASTP.INP and
// WNDTP.LIB of the project.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zomar::runner {

namespace fs = std::filesystem;

// Rewrites PROJECTDIR/Wndw.Lib from the project's glazing libraries.
// Returns false, with PROBLEM saying why, when a defined window type has no
// pane (the file is still written completely), or when a value is not one
// number within the range its editor enforces (PROBLEM then lists every
// such value with its file, line and item, as the preparation of a case
// does) or a name or value would break the token stream of the file (a
// blank or "!" in a name, an empty value, more than five panes, a
// placeholder type without any glass type to make it of): then nothing is
// written and the old file stays.
bool createWindowLibrary(const fs::path& projectDir, std::string& problem);

}  // namespace zomar::runner

namespace zomar {
struct GlazingTables;
}

namespace zomar::runner {

// The lines of Wndw.Lib for TABLES. OK becomes false when a defined window
// type has no pane (PROBLEM, when given, then names the first such type).
// Throws std::invalid_argument, naming the type, when a name or value would
// break the token stream.
std::vector<std::string> windowLibraryLines(const zomar::GlazingTables& tables, bool& ok,
                                            std::string* problem = nullptr);

}  // namespace zomar::runner
