// The main of a windowed post-processing program: the Qt application, the
// fonts, the prompter and dialog runner, the frame (maximised) and its event
// loop. START builds the program on the frame (its menus, windows and first
// work) and gets the command-line arguments after the program name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "post/common/frame.h"

namespace post {

using ProgramStart = std::function<void(Frame& frame, const std::vector<std::string>& args)>;

// Returns the program's exit code: 0 after Exit, the code of a fatal end.
int runProgram(int argc, char** argv, const std::string& title, const ProgramStart& start);

// The folder of the running executable.
std::string executableFolder();

}  // namespace post
