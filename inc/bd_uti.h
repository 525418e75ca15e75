// Version identity of the library, init files (numbered parameter records in a binary file) and
// the string helpers they need.
#pragma once

#include <cstdint>

// Version identity: 4002 reads as 4.2.
#define NOV_BDD_PRODUIT 4002
#define REL_BDD_PRODUIT 7
extern const int32_t nov_bdd_produit;
// Edition, set once at start-up by initialise_version_nom: 0 internal use, 1 CAD/CAM, 2 CAE.
extern int32_t cas_bdd_produit;
extern char nom_bdd_produit[256];
// 80 flag bytes; a byte is set when it is not 0.
#define TAILLE_ETAT 80
extern char str_etat[TAILLE_ETAT];

// Each returns 0. Text buffers: date 9 bytes, name 256, logo texts 16.
int lit_caracs_version(int mode_date, int* version, int* release, char* date);
int initialise_version_nom(int cas, int* version, int* release, char* date, char* nom);
int indique_nom_version(char* nom);
int convert_logo_version(int version, int release, char* texte);
int chaine_logo_version(int version, int release, const char* date, char* texte);
int chaine_logo_release(int version, int release, char* texte);
// Copies exactly 80 bytes; 0.
int ouvre_etat(const char* texte);
// 1 when byte i (0 to 79) is not 0, else 0 (also for i outside 0 to 79).
int trie_etat(int i);

// Init files: record 0 is a header of n + 1 integers (its own size, then the size of each data
// record, 0 until written); records 1 to n follow in order. Texts are slots of 80 bytes, stored
// blank-padded to 79 characters. Results: 0, 1 for a record number beyond the header's count
// (or below 1 for a write, or a record count outside 0 to 29 at creation), ERR_INIT_CAPACITE for
// more than 30 integers or negative counts, or for a rewrite whose size differs from the stored
// record's, or a code of the binary file primitives (-118: the record does not fit the arrays).
#define INIT_MAX_ENT 30     // integers of a record
#define INIT_MAX_REC 29     // data records of a file
#define INIT_LONG_TEXTE 80  // bytes of a text slot
#define ERR_INIT_CAPACITE -120
// The end offset of the file being created.
extern int32_t taille_init;

int ouvre_init(const char* repertoire, const char* nom);
int ferme_init(void);
// Creates the file with room for n (0 to 29) records; it stays open after the header. The three
// last arguments are not used.
int cree_init(const char* repertoire, const char* nom, int n, int nbent, int nbree, int nbstr);
// Appends record k. The texts come back blank-padded to 79 characters.
int premiers_init(int k, const int32_t* ent, int ni, const double* ree, int nr, char* textes, int ns);
// Writes record k again in place, with the counts it was written with.
int ecriture_init(int k, const int32_t* ent, int ni, const double* ree, int nr, char* textes, int ns);
// Reads record k (record 0: the header's sizes). On entry *ni, *nr, *ns give the room of the
// caller's arrays (integers, doubles, 80-byte slots); on return the record's counts.
int lecture_init(int k, int32_t* ent, int* ni, double* ree, int* nr, char* textes, int* ns);

// String helpers (internal to the library; declared for its tests). uti_trim: leading and
// trailing blanks removed; dest may be source; 1. uti_blanc / bdd_str_blanc: pads with blanks to
// n characters (the buffer holds n + 1 bytes); 1. bdd_str_ftoa: "%w.dlf" when w and d are below
// 35 and at least 0, 1; otherwise nothing written, 0.
int uti_trim(char* dest, const char* source);
int uti_blanc(char* texte, int n);
int bdd_str_blanc(char* texte, int n);
int bdd_str_ftoa(char* dest, double valeur, int largeur, int decimales);
