// The words of a message about an input file that cannot be used: where the
// read found what is wrong, and the message that names the file.
#pragma once

#include <filesystem>
#include <string>

#include "calc/common/core/fortran_io.h"

namespace post {

// Where the read of a text file failed and why: "line 12, columns 1-7:
// "x.00" is not a number", "line 2, item 2: ...", "the file ends after line
// 19", "the file is empty". LINE is the line the read had come to (at the
// end of the file: the lines it holds); NAME is the name the reader was
// given, dropped from the reader's own words; WORD is what a line is called
// ("record" in the comfort files).
std::string readFault(const zc::FormatError& e, int line, const std::string& name,
                      const std::string& word = "line");

// A message about FILE that keeps its cause when it is cut: the file's name,
// the cause and, last, the path: "DAT1.DAT: line 12, ... (/home/.../DAT1.DAT)".
// A cause that starts with the name already does not repeat it.
std::string fileFault(const std::filesystem::path& file, const std::string& cause);

}  // namespace post
