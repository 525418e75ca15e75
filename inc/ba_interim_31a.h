// Interim printer description that the print file calls, until the device description file is
// written (listed in doc/interim.md).
#pragma once

// Printer k of the device description: name (80 characters), four numbers, two ints (the second
// the form-feed flag); 0, or 108 for a printer that is not described (outputs untouched).
int recup_param_imp(int k, char* nom, double* p1, double* p2, double* p3, double* p4, int* i0, int* i1);
// Describes printer k (from 1) for the tests: its name and its form-feed flag; an empty name
// removes it. 0, or 1 for k below 1.
int interim_imprimante(int k, const char* nom, int saut_page);
