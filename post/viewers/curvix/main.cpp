// curvix: diagrams of a case's hourly results; one argument, the case
// directory ending in "/".
#include "post/common/program.h"
#include "post/viewers/curvix/curvix.h"

int main(int argc, char** argv) {
    return post::runProgram(argc, argv, "Curvix", curvix::start);
}
