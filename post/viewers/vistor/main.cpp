// vistor: the building of a case in 3-D; one argument, the case directory
// ending in "/". Its site list VISTOR.DAT lies beside the program.
#include "post/common/program.h"
#include "post/viewers/vistor/vistor.h"

int main(int argc, char** argv) {
    return post::runProgram(argc, argv, "Vistor", vistor::start);
}
