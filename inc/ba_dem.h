// Start-up, shutdown, the close and reopen around external programs, a new piece, the annex
// databases and the debug word.
#pragma once

// The word given after "-d" (80 bytes; empty without the option).
extern char debug_general[80];

// 1 when the modeller is up; 0 after a failure, everything opened before it closed again.
int initialisation(int* genre_version, char* debug, int recuperation);
int fermeprincipal(void);
int fermeswapprincipal(void);
int ouvreswapprincipal(void);
// Commands: "menuswap" between a close and a reopen; the batch files of codes 9100 to 9199.
int systeme(int nofo, int elt);
int v4_exterieurs(int nofo, int elt);
int suppression_bdd(void);
int suppression_bdd_reinit_trace(void);
int ouvre_fics_travail(void);
int ferme_fics_travail(void);
int ouvre_multi_bdd_annexe(int indice);
int ferme_multi_bdd_annexe(int indice);
// Directory, file name and kind text of the current database; 80-byte outputs.
int get_adr_fichier_bdd_annexe(char* repertoire);
int get_nom_fichier_bdd_annexe(char* nom);
int get_caracs_fichier_bdd_annexe(char* repertoire, char* nom, char* genre);
int put_nom_fichier_bdd_annexe(char* nom);
int traite_debug(const char* mot, int n);

// The program's entry: the command line, start-up, the control loop and shutdown.
int programme_principal(int argc, char** argv);

// When the system variable ZV_JOURNAL names a file, start-up and shutdown append the name of
// every service they call to it, one a line; so do a few services on their way (each element
// search: whether the pick index answered it or every element was walked).
void journal_demarrage(const char* appel);
// The journal's variable is read once; after a change of ZV_JOURNAL, journal_relu reads it again.
void journal_relu(void);
