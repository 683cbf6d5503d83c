// Lumetra: the windowed program over its library.
#include <memory>

#include "post/comfortmap/programs/lumetra.h"
#include "post/common/program.h"

// The pointer lives outside the start callback because the program object must outlast it: the
// menu routines that start() sets up hold the object's address.
int main(int argc, char** argv) {
    std::unique_ptr<comfortmap::Lumetra> program;
    return post::runProgram(argc, argv, "Lumetra",
                            [&](post::Frame& frame, const std::vector<std::string>& args) {
                                program = std::make_unique<comfortmap::Lumetra>(frame);
                                program->start(args);
                            });
}
