// Interim file listing, child process and printer description services that the file chooser,
// the catalogue panel and the print file call, until their families are written (listed in
// doc/interim.md).
#pragma once

#include <cstdint>

// Runs the program (searched in PATH when it holds no "/") with the arguments of the
// null-terminated array, each one argument whatever it holds, and waits: its exit status, or -1
// when it could not be started.
int appel_system(const char* programme, const char* const* arguments);

// One level of the regular files of a directory whose text after the last "." equals the filter
// (every file for "" or "*"), under a root node; 0, or 1 when the directory cannot be opened.
int creer_liste_fic(const char* repertoire, const char* filtre);
// Cursor moves: 0, or 1 with no move.
int get_1er_fils(void);
int get_frere(void);
// The current node's name (255 characters at most), date and time, size; 0.
int get_nom_dir(char* nom);
int get_date_fic(uint32_t* date, uint16_t* heure);
int get_taille_fic(uint32_t* taille);
// Frees the whole listing.
int desaloue_liste(void);

// Printer k of the device description: name (80 characters), four numbers, two ints (the second
// the form-feed flag); 0, or 108 for a printer that is not described (outputs untouched).
int recup_param_imp(int k, char* nom, double* p1, double* p2, double* p3, double* p4, int* i0, int* i1);
// Describes printer k (from 1) for the tests: its name and its form-feed flag; an empty name
// removes it. 0, or 1 for k below 1.
int interim_imprimante(int k, const char* nom, int saut_page);
