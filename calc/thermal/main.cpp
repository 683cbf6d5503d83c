/*
 * Passes the command line and zqv::run to zc::runChainProgram, whose result becomes the exit
 * status.
 */
#include "calc/thermal/zqv.h"

int main(int argc, char** argv) {
    return zc::runChainProgram(argc, argv, zqv::programInfo(), zqv::run);
}
