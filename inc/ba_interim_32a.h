// Interim file commands and directory listing of the piece-file services, until their family is
// written; listed in doc/interim.md.
#pragma once

// Codes 2 copy, 5 and 10 move, 11 remove path 1: the program's status, -1 when it cannot start;
// other codes print "fct_system : Commande inconnue \n" and give -1.
int fct_system(int code, const char* repertoire1, const char* nom1, const char* repertoire2,
               const char* nom2);
// 0 and the size in bytes, or 1 when the file cannot be examined.
int get_systaille_fic(const char* repertoire, const char* nom, double* taille);
// One level of the regular files of a directory whose extension equals `extension` (all for an
// empty filter or "*"); 0, or 1 when the directory cannot be read.
int creer_liste_fic(const char* repertoire, const char* extension);
int get_1er_fils(void);
int get_frere(void);
int get_nom_dir(char* nom);
int desaloue_liste(void);

// ASCII exchange dump: writes a short text file naming the logical name and the last element;
// 1 written, 0 when it cannot be written or when ZV_ECHEC names "ecrit_bdd_asc".
int ecrit_bdd_asc(const char* repertoire, const char* nom, const char* nom_logique);
