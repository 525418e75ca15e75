// Reference table of the re-execution: interim body in 3d/base/ba_interim_37a.cpp.
#pragma once

// Replaces the profile references of a command by the recorded ones; 0.
int trouve_tableau_references(char* name, int code, int slot, int* deb, int* invdeb, int* fin, int* invfin);
