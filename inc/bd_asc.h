// The ASCII exchange file: lines, header blocks, element headers, curve, patch and polyhedron records.
#pragma once

#include <cstdint>
#include <cstdio>

#include "bd_cou.h"

// Write buffer of the open file, from the tracked allocator between ouvreasci and fermeasci.
#define TASCI 1500
extern FILE* fic_asc;
extern int tasci;
extern char* sasci;
extern int comptasci;

// Suffix of the file written beside the one named; fermeasci renames it once it is whole.
#define ASC_SUFFIXE_TEMP ".~asc"

// Codes of opening and closing.
#define ASC_ERR_MEM -47        // no memory for the write buffer (or an array read)
#define ASC_ERR_OUVERTURE -48  // the file cannot be opened
#define ASC_ERR_FERMETURE -49  // a write, the flush, the close or the rename failed

// Dates of the logo block: year * 100 + month for a four-digit year (202605: May 2026); a value
// below 10000 is the older month * 100 + two-digit year of the 1900s (596: May 1996). A year
// past 9999 or before 0 is no date: 0.
int asc_date(int mois, int annee);
// Fault for the tests: writes of the ASCII file fail once `octets` more bytes were written
// (-1: never). 0.
int asc_panne_ecriture(long octets);

// Mode 1 writes (beside the file, see ASC_SUFFIXE_TEMP) and puts the four opening comment lines;
// mode 2 reads; any other mode opens nothing. 0, -47 or -48.
int ouvreasci(const char* repertoire, const char* nom, int mode);
// Writes what the buffer still holds, flushes and closes. A file written is put in place of the
// one named only when every write, the flush and the close succeeded; otherwise it is removed,
// the former file left whole, and the result is -49. 0 otherwise (also when nothing was open).
int fermeasci(void);
int asc_open_fic(const char* repertoire, const char* nom, int mode);
int asc_close_fic(void);
// The next line of fic_asc (at most 255 characters, the rest dropped); 1, or 0 at the end.
int asc_lire_fic(char* buffer, char* ligne, int taille);
// Appends the line and its terminator to the buffer, writing the buffer out first when the line
// does not fit; a line as long as the buffer goes out on its own. With `vidage`, the buffer is
// written out afterwards. 1, or 0 when a write failed.
int asc_ecrit_fic(char* buffer, const char* ligne, int* compte, int capacite, int vidage);

// Writers: 1, or 0 when a line cannot be written.
int ecritascirem(const char* texte);
int ecritascibot(void);
int ecritascilogo(int version, int date, const char* nom_logique);
int ecritasciscale(double xmin, double xmax, double ymin, double ymax, double tolerance, double unite,
                   double dimension);
// fca: the 9 reals of the canonical form. 0, writing nothing, for a type outside the keyword
// table or a negative colour.
int ecritascifca(int type, int couleur, int couche, const double* fca, const char* texte);

// Readers; comment lines ("REM...") are skipped wherever they stand.
int lireasci(char* ligne);
int lireascilogo(char* texte, int* version, int* date, char* nom_logique);
int lireasciscale(double* xmin, double* xmax, double* ymin, double* ymax, double* tolerance,
                  double* unite, double* dimension);
// 0, 1 at the end of the file before a keyword line, or a code; texte holds 256 bytes.
int lireascifca(int* type, int* couleur, int* couche, double* fca, char* texte);
// The trimmed text as a double (C locale), 0.0 when empty or not a number; bdd_str_trim is in bd_max.h.
double bdd_atof(const char* texte);

// Curve, patch and polyhedron records.
int ecritascisur(CARREAU car);
// Reads into a cleared CARREAU. Beyond the grammar's codes: a point count that is not nbpu x nbpv,
// nbpu or 3 gives -206; a degree below 0 -205 (u) or -207 (v); a knot count below 0 or above
// points + degree + 1 gives -211 or -212 (u), -216 (v); a negative limiting-curve count -220 and a
// negative UV count -222; -47 when an array cannot be had. On any failure every array read is
// released and the CARREAU's arrays are null.
int lireascisur(int rationnel, CARREAU* car);
int sautascisur(void);
int ecritascipol(int nbpts, int nbare, int nbfac, const double* pts, const int32_t* aretes,
                 const int32_t* faces);
// Vertex numbers count from 0 and must be below the point count: a number outside gives the
// wrong-tag code of its line (-230 - k). Negative counts give the keyword codes. On failure
// nothing is handed out.
int lireascipol(int* nbpts, int* nbare, int* nbfac, double** pts, int32_t** aretes, int32_t** faces);
