// Piece-file services of the file commands until their families are written: the ASCII
// exchange file, the directory listing and the framing of a window.
#pragma once

#include <cstdio>

// Opens an ASCII exchange file for reading (the one file of the exchange reader); 0 when open.
int ouvre_fichier_interface(FILE** fic, char* adr, char* nom);
int ferme_fichier_interface(FILE* fic);
// Reads an exchange file into the database: only checks that it opens and carries a logo
// block, and notes the call in the journal; 1 when read.
int lire_bdd_asc(char* adr, char* nom, char* nom_log);
// Writes the elements' coordinates as an exchange file; 1 when written, 0 on failure.
int ecrit_bdd_asc(char* adr, char* nom, char* nom_log);

// Listing of the regular files of a directory that match a pattern ("*", "?"), in name order.
// creer_liste_fic: 0, or 1 when the directory cannot be read (empty listing then).
int creer_liste_fic(char* adr, char* pattern);
// 0 while there is an entry, 1 at the end.
int get_1er_fils(void);
int get_frere(void);
int get_nom_dir(char* nom);
int desaloue_liste(void);

// Frames a window on the whole drawing (the extent of the valid elements' coordinates).
int cadrage_fenetre(int fen, double* xmin, double* xmax, double* ymin, double* ymax);

// The top and left views: created as a work plane number that a test's script gives
// (script_interim_etat), 0 without one; the call is noted in the journal.
int cree_vuedessus(void);
int cree_vuegauche(void);
