// Modal file and directory dialogs of the window layer, children of the main window.
#pragma once

#include "fi_sel.h"

// 1 when a path was accepted and split: its directory replaces the adrs of *sfic and its name
// is appended to *sfic, *err the code of those copies (0 when both worked); 0 when cancelled,
// closed, when the path gave no name or there is no main window, with *sfic and *err untouched.
int select_fichier_x11(STRUCT_CATAL scat, STRUCT_FICHIER sfic_def, STRUCT_SFILTRE sfiltre, STRUCT_FICHIER* sfic,
                       int* err);
// 1 when accepted, rep_def (1000 bytes) then holds the selection text; else 0, rep_def untouched.
int select_repertoire_x11(char* titre, char* rep_def);
