// The manipulation record, its transformation, the reference window and the selection tests.
#pragma once

#include "bd_glo.h"

// One manipulation of elements. The kind lives in typdef: 4001 to 4020 make copies, 4501 to
// 4520 transform in place (kind = typdef - 4000, or typdef - 4500 from 4501 on); 4000 is the
// combined group placement. tri[0] and tri[1] hold the two defining points (creat: tens digit
// for the first, units digit for the second) and, in their coordinates, the numeric values of
// the kind (vector, angle in degrees, altitude step, scale factors, new altitude).
// A transformation is 12 doubles: a 3 x 3 matrix whose value 3j + i is coordinate i of the
// image of axis j, then a vector.
struct MANIPULATION {
    int typdef;
    int creat;
    int bcree;   // 1: the result is a new copy of ind; 0: noelt itself is transformed
    int bmat;    // 1 when mat holds a ready transformation; carried only
    int blien;   // 1: copies stay linked to their sources
    int histo;   // 1: the result keeps its history record
    int ind;     // source element, sign ignored
    int nplan_ref;  // the plane whose coordinates the transformation uses
    int noelt;   // result element
    int* tab_mar;   // the marked elements; the caller owns the array
    int nb_mar;
    int nb_fois;    // number of repetitions
    int imanip;     // repetition index from 1: multiplies moves and angles, powers scale factors
    double mat[12];   // kind 20: the given transformation; typdef 4000: move, centre, angle
    double matm[12];  // the transformation of the last element treated
    TRIPLET tri[2];
};

// Codes of the tests and the transformation.
enum {
    MAN_PAS_DE_SELECTION = 118,  // no marked element
    MAN_TYPE_INVALIDE = 262      // the kind in typdef is none of the table
};

// Initial values: identity transformations, cleared triplets, current plane (integer item 35),
// links as boolean item 69, no result element (MAXELT_gen), one repetition. 0.
int init_structure_manip(MANIPULATION* man);
// Copies man1 into *man2, its marked elements into the array man2->tab_mar already points to
// (the caller sized it for man1.nb_mar entries). 0; -1 with *man2 untouched when there are
// entries to copy and man2 has no array.
int copie_structure_manip(MANIPULATION* man2, MANIPULATION man1);
// 1 when elements of type itype can be manipulated, else 0.
int type_manip(int itype);
// The transformation of man for element ind: kind into *manip, man's plane into *nplan_ref,
// the 12 values into mat (identity for the plane transfers and kinds that move nothing). The
// plane transfers and the altitude give ind the reference plane (an altitude may also turn a
// vertical line into a point). 0, 262 for an invalid kind, or the code of a point that could
// not be computed.
int calcul_matrice_manip(int ind, MANIPULATION man, int* manip, int* nplan_ref, double* mat);
// The 9 matrix values of the right-handed rotation by ang (radians) about the axis from
// axe[0..2] to axe[3..5]; an axis along Z (either way) or of no length turns as Rz(ang). 0, or
// -1 with mat untouched when the frame of the axis cannot be built.
int matrice_rotat_axe(const double* axe, double ang, double* mat);

// The reference window that the selection and manipulation commands share (0: none).
int recup_fenetre_ref(void);
int affecte_fenetre_ref(int fenetre);  // 0

// Selection tests over elements 4 and up: 0 when a marked, existing, visible element is found
// (with valide, only valid ones), *last its highest number; else 118 with *last = 3. *fen is
// always 0 and *plan the current plane (integer item 35).
int test_manip_general(int valide, int* fen, int* last, int* plan);
int test_manip(int* fen, int* last, int* plan);
int test_manip_valid(int* fen, int* last, int* plan);
