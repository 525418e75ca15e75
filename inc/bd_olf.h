// Piece files older than version 4000: their header record, the whole read, and the readers of
// their sections (record form, count headers).
#pragma once

#include <cstdint>

#include "bd_cyc.h"
#include "bd_eta.h"
#include "bd_ref.h"

// Record types of the older body.
#define OLF_TYPE_ELEMENT 0
#define OLF_TYPE_COURBE 60       // patch lists, curve points and knots, patches and their arrays
#define OLF_TYPE_POLYGONE 80
#define OLF_TYPE_REELS 100       // element reals, trajectory polylines and normals
#define OLF_TYPE_LIBRE 500
#define OLF_TYPE_PROFIL 3000
#define OLF_TYPE_BRUT_ORIGINE 3001
#define OLF_TYPE_BRUT_SUITE 3002
#define OLF_TYPE_TRAJECTOIRE 6000

// Codes of the older readers (besides those of bd_bin.h for a record not read, -110 for a
// position not set). Every failure closes the file and takes out of the database everything the
// readers of this file added: elements, profiles, trajectories, tools, display states.
#define OLF_ERR_MEM -50          // no memory for the working buffers
#define OLF_ERR_ALLOUE -51       // a record of a table, the raw-stock element or its history
#define OLF_ERR_SOUS_ENR -90     // an element sub-record (polygon, free arrays, reals, surface, curve, hatching)
#define OLF_ERR_CARREAU_MEM -91  // patch data, a trajectory polyline or normals
#define OLF_ERR_POLYLIGNE -91
#define OLF_ERR_COMPTE -189      // a count read disagrees with its record, its buffers or its table
#define OLF_ERR_BRUT -191        // a raw-stock entry could not be stored
#define OLF_ERR_REFERENCE -192   // a reference record could not be created or written
#define OLF_ERR_CYCLE -193       // a technology, cycle, cycle geometry or sub-cycle could not be written
#define OLF_ERR_CARREAU -195     // a patch record whose integer 11 is not 0
#define OLF_ERR_ECRITURE -196    // the element buffer could not be written
#define OLF_ERR_CAPACITE -197    // a slot outside its table, or already taken, or a table full

// Files older than format 4.0: a header record, then older or current sections. The arrays
// returned are the caller's, freed with freeC and 4 * ni, 8 * nr, 80 * ns.
int lit_entete_fichier_binaire_inf4_0(int32_t* longueur, const char* repertoire, const char* nom,
                                      int* version, int32_t** ent, int32_t* ni, double** ree,
                                      int32_t* nr, char** str, int32_t* ns);
int maj_plans_entete_inf4_0(int version, int32_t* ent, int32_t ni);
int lire_bdd_bin_inf_4_0(int mode, const char* repertoire, const char* nom, int fusion, int* version,
                         int32_t** ent, int32_t* ni, double** ree, int32_t* nr, char** str,
                         int32_t* ns);

// Readers of the sections of files older than version 4000, advancing the running offset.
int lirebddgeo_old(int fusion, int version, int32_t* offset);
int lirebddusi_old(int fusion, int version, int32_t* offset);
int lirebddtra_old(int fusion, int version, int32_t* offset);

#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// While set, a failed older read leaves taking back what it added to the caller, who holds a
// copy of the whole database (taken before the tables were compacted).
BDD_INTERNE void garde_externe_olf(bool garde);

// The references of a profile's cycle from block 15 (values v, n), the reals from real 5 (x, m)
// and the 96 flag bits of `drapeaux` (3 words); a flag past 95 reads as 0. 0, -192 or -193.
BDD_INTERNE int maj_ref(CYCLE* cyc, REFERENCE* ref, int genre, const int32_t* drapeaux, const int32_t* v,
                        int32_t n, const double* x, int32_t m, int P);
// Stamps the display state on every profile reference and box of P; 0.
BDD_INTERNE int maj_ref_prf_eta(REFERENCE* ref, REFPROFIL* prf, ETAT eta, int P);
// History of the raw-stock element e made from profile P; 1, or 0 when an array is refused.
BDD_INTERNE int histo_brut(int e, int P);
// Widens the box (min x, y, z, max x, y, z) by the first min(n, 3) points of fca; y and z then
// span the largest |y| both ways. 0.
BDD_INTERNE int min_max_bru(int n, const double* fca, double* boite);
