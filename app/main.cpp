/*
 * Passes the command line and the unit hooks to RunVorlane.
 */
#include "Program.h"

int main(int argc, char* argv[]) { return vorlane::RunVorlane(argc, argv, vorlane::kUnitHooks); }
