/*
 * Passes the command line to quib::ProgramMain and returns its result.
 */
#include "app/ui/ProgramMain.h"

int main(int argc, char** argv)
{
    return quib::ProgramMain(argc, argv);
}
