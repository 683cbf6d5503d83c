// Ambiq: the windowed program over its library.
#include <memory>

#include "post/comfortmap/programs/ambiq.h"
#include "post/common/program.h"

int main(int argc, char** argv) {
    // Declared outside the callback so that the program outlives it and stays alive until
    // runProgram has returned; inside, it would end right after start.
    std::unique_ptr<comfortmap::Ambiq> program;
    return post::runProgram(argc, argv, "Ambiq",
                            [&](post::Frame& frame, const std::vector<std::string>& args) {
                                program = std::make_unique<comfortmap::Ambiq>(frame);
                                program->start(args);
                            });
}
