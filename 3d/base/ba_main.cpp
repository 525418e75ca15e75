// The program's entry, called by the start code of the executable.
#include <cstdlib>

#include "ba_dem.h"

int main(int argc, char** argv) { exit(programme_principal(argc, argv)); }
