// Display cache of the element databases: per element its display polylines (3D points and their
// window pixels) and its search boxes with their pixel rectangles per window.
#pragma once

#include "gr_fen.h"
#include "x11_rec.h"

#include <cstdint>

// Search record of an element. One tracked block holds, in this order, the box doubles, this
// record, the nb box pointers of cad and the 18 window flags of vis. Each cad[k] is a block of
// its own holding nbfen windows of four 16-bit pixel values (x min, y min, x max, y max);
// nbfen is the count it was allocated with, whatever the flags say.
struct enr_fic_rec {
    int16_t np;      // work plane of the element
    int16_t nb;      // number of boxes
    uint8_t ty;      // 1: infinite line, stretched across the window
    uint8_t alt;     // 0: 24 doubles a box, 1: 9, 2: 8, 3: 10
    int16_t nbfen;   // windows allocated in every cad[k]
    uint8_t* vis;    // 18 flags: 1 the window's rectangles are computed, 2 and up they are due
    double* elt;     // nb boxes
    uint16_t** cad;  // per box, 4 values per window
};

// Display slot of one element number. nbc 0: no record, and the three arrays are null.
// Otherwise pts holds 3 N doubles and pol N pixel points, N the sum of the nbp entries; the slot
// owns them (pol 4 N bytes, pts 24 N, nbp 4 nbc).
struct enr_fic_dra {
    enr_fic_rec* rec;
    int* nbp;
    int nbc;
    char bit;    // 1: pol holds the pixels of the window last drawn into
    char boite;  // 1: rec is null and the search boxes are made at their first reader
    double* pts;
    GRX_POINT_POLY* pol;
};

extern enr_fic_dra* addra_gen[50];
extern int search_actif_gen[50];

// Cache of the current database. Openers: 0, or -42 when memory is short.
int ouvre_bdd_dra(void);
int ouvre_bdd_dra_annexe(void);
int ferme_bdd_dra(void);
int ferme_bdd_dra_annexe(void);  // -1000 when the current database is not open
int alloue_bdd_dra(void);
int desalloue_bdd_dra(void);
// Refreshes the record of element ind after a change; 0.
int traitebdddra(int ind);
int traite_bdd_dra(int inddeb, int indfin);
int affectebdddra(int ref, int ind);
// 1 with the slot's own arrays (valid until the element's next refresh); 0 without a record.
int lit_dra(int ind, int* nbc, int** adrnbp, double** adrpts, GRX_POINT_POLY** adrpol);
int lit_bit_dra(int ind);
int ecrit_bit_dra(int ind);
int annule_bit_dra(int ind);
// Around a compaction of the element table: 0, or -42.
int memorise_bdd_dra(void);
int reaffecte_bdd_dra(void);
// compact_elt with the display records kept with their elements; 0.
int compact_elt_dra(void);

// Search boxes.
int det_boite_element(int ind);
int supprime_rec(int ind);
int calc_boite_bdd_dra(int fen, int ind, int proj);
// What calc_boite_bdd_dra reads of window fen, read once for a walk over many elements during
// which the window stays selected and its extent and search margin stay the same.
struct VUE_BOITE_DRA {
    int fen = -1;
    VUE_FENETRE vue{};
    double rap = 0;  // the search margin in pixels
    int due = -1;    // where the rectangles this view leaves due find it
    uint32_t tour = 0;
};
// Selects window fen and reads it into v; 0 when no rectangle can be made there.
int prepare_boite_dra(int fen, VUE_BOITE_DRA* v);
// calc_boite_bdd_dra in the window v was prepared for.
int calc_boite_vue_dra(const VUE_BOITE_DRA* v, int ind, int proj);
// The same rectangles of an element the window's filter took (valid and existing), left due:
// made, with the same values, when they are first read (the search's test of an element,
// boites_a_jour_dra), or emptied by supp_boite_bdd_dra. 1 when left due or made; 0 as
// calc_boite_vue_dra.
int due_boite_vue_dra(const VUE_BOITE_DRA* v, int ind, int proj);
// Every rectangle of window fen left due in the current database, made.
int boites_a_jour_dra(int fen);
int supp_boite_bdd_dra(int fen, int ind);
int validite_elt_bdd_dra(int fen, int mask, int ind, int xpel, int ypel);
int cree_bdd_dra(void);
int supp_bdd_dra(void);
// The elements that a pick at (x, y) within d user units in window fen may find, at least every
// one the exact test would, in ascending numbers in *liste (valid until the next call); 0 when
// the index cannot answer (no display cache, no such window) and every element must be tried.
int candidats_pick_dra(int fen, int oui_3d, double x, double y, double d, const int** liste, int* nb);
// Of the last answer of candidats_pick_dra, the elements that may be points (at least every
// point element among them), in ascending numbers in *liste (valid until the next call).
int candidats_points_pick_dra(const int** liste, int* nb);
int affecte_aretes(const double* pdeb, double h, double l, double z, double ang, double* pts);
int ecrit_rec_elt(int ind, int nbdou, int noc, const double* boi);
int lit_rec_elt(int ind, int nbdou, int noc, double* boi);

// Decompositions of the element families (geometry libraries): set *nbc and hand over the
// three arrays from mallocC; *nbc stays 0 when there is nothing to draw. nch -1: the whole
// element ind, else member nch of group ind.
typedef int (*DECOMPOSE_BDD_DRA)(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_droite_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_cercle_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_polygone_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_rectangle_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_oblong_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_hachure_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_polyedre_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_bloc_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);
int decompose_brut_bdd_dra(int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);

// Drops the element's history (dimensioning and re-execution).
int reinit_historique_un_elt(int elt);
