// The binary piece file: header, sections, writer and reader.
#pragma once

#include <cstdint>

#include "bd_bin.h"
#include "bd_glo.h"
#include "bd_glo_bin.h"

// Codes of the piece file (besides those of bd_bin.h and bd_glo_bin.h).
#define FIC_ERR_MEM_ANCIEN -92   // no memory for the older header's arrays
#define FIC_ERR_OUVERTURE -100   // the file cannot be opened
#define FIC_ERR_MEM_INDEX -107   // no memory for an index
#define FIC_ERR_INDEX -196       // an index read names slots outside what it declares, or twice
#define FIC_ERR_CAPACITE -197    // the table cannot take the file's slots
#define FIC_ERR_ENTETE -198      // the header block is not a current header
#define FIC_ERR_ETATS -199       // no room for another display state
#define FIC_ERR_FERMETURE -193   // the flush, the close or the replacing of the former file failed
#define FIC_ERR_ENREG -190       // a curve or surface record read fails its checks (counts, kinds, values)
#define FIC_ERR_SANS_BDD -188    // no database is open (its opening failed, or it was closed)

// Version written by the current format.
#define FIC_VERSION_COURANTE 4002

// The piece file of the current database.
// Writes beside the file and replaces it only when everything was written; 0 or a negative code,
// the former file being left whole on failure; FIC_ERR_SANS_BDD, no file touched, with no database
// open.
int ecrit_bdd_bin(const char* repertoire, const char* nom, GLOBALE* entete);
// Mode 2 header only, 1 header and elements, 3 header and elements with merge 2, other: all.
// Merges into the current database, then compacts it. A read that fails in any way gives a
// negative code and leaves the database as it was, deleted records and numbers included: nothing
// is compacted; with no database open, FIC_ERR_SANS_BDD (mode 2 excepted). `entete` must be empty;
// the caller frees it after a success.
int lire_bdd_bin(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                 GLOBALE* entete);
// The element records the last read left out because the checks of their curve or surface
// refused them (each alone, the rest of the file read): their count; with 0 <= i < count, the
// i-th one's rank in the file's element section and its type.
int elts_ecartes_lecture(int i, int32_t* rang, int32_t* type);
int ecrit_entete_fichier_bin(int32_t* octets, const char* repertoire, const char* nom, GLOBALE* entete);
int lit_entete_fichier_bin(int32_t* octets, const char* repertoire, const char* nom, int* version,
                           GLOBALE* entete);

// Sections at the current position of the current binary file. Each reader reads its whole
// section before it changes the database, so a failed section leaves the tables unchanged.
int ecrit_bdd_geo(int32_t* octets);
int ecrit_bdd_pro(int32_t* octets);
int ecrit_bdd_tra(int32_t* octets);
int ecrit_bdd_eta(int32_t* octets);
int ecrit_bdd_env(int32_t* octets);
int lire_bdd_geo(int fusion, int version, int32_t* octets);
int lire_bdd_pro(int fusion, int version, int32_t* octets);
int lire_bdd_tra(int fusion, int version, int32_t* octets);
int lire_bdd_eta(int fusion, int version, int32_t* octets);
int lire_bdd_env(int fusion, int version, int32_t* octets);

// Sections of many blocks are coded by up to this many threads (1: by the caller alone); the
// bytes are the same. The former setting. For the tests.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif
BDD_INTERNE int fic_passes_max(int nb);
// With true every read ends in the whole compaction of the element table, the way taken when
// the read cannot say what it placed; the former setting. For the tests.
BDD_INTERNE bool fic_compaction_entiere(bool oui);

// Counts for the version block of the header.
int nb_entites_fichier_geo(void);
int nb_entites_fichier_pro(void);
int nb_entites_fichier_tra(void);
int nb_entites_fichier_eta(void);

// A read that must leave the current database as it was when it fails: a raw copy of its element,
// profile and trajectory tables, display states and environment (records, maps and bounds, the
// reference counts as they are). Any reader that changes the database as it goes takes one before
// its first change and either puts it back (restaure_bdd_lecture) or drops it
// (oublie_bdd_lecture); either frees the copy. A null copy is allowed and does nothing.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif
struct BDD_SAUVEE;
// 0, or FIC_ERR_MEM (nothing kept).
BDD_INTERNE int sauve_bdd_lecture(BDD_SAUVEE** copie);
BDD_INTERNE void restaure_bdd_lecture(BDD_SAUVEE* copie);
BDD_INTERNE void oublie_bdd_lecture(BDD_SAUVEE* copie);
// 1 when compacting the element, profile and trajectory tables would change nothing: no record to
// remove and no free slot below a table's highest one.
BDD_INTERNE int compaction_sans_effet(void);
// Before the renumbering compacts the tables: a copy of the database when the compaction or the
// reader would change it before the file is known to be sound (null when none is needed); 0, or
// FIC_ERR_MEM.
BDD_INTERNE int prepare_lecture_bdd(BDD_SAUVEE** copie);
// Reads the current sections at the current position (all, or the elements alone), checks them,
// places them and compacts the tables; a failure puts the database back from the copy, which
// either way is freed.
BDD_INTERNE int lit_place_sections_bdd(int fusion, bool toutes, BDD_SAUVEE* copie);

