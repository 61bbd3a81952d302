/*
 * Hands the command line to runBilliards and returns its exit code.
 */
#include "billiards/app/ProgramMain.h"

int main(int argc, char** argv) {
    return billiards::runBilliards(argc, argv);
}
