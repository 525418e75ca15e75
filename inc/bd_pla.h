// Work planes of a database slot, and the frame changes between planes and windows.
#pragma once

#include <cstdint>

#include "bd_max.h"

// Names shared by the files of the library, not exported.
#ifndef BDD_INTERNE
#define BDD_INTERNE __attribute__((visibility("hidden")))
#endif

// Work-plane numbers: 0 is the base frame, 1 to MAXPLA_gen - 1 are plane elements,
// MAXPLA_gen is the fictive plane. A 3x3 matrix is 9 doubles, row-major; points are
// row vectors multiplied on the left (v x M), so a plane's axes are the matrix rows.

// One plane record; it never reaches a file.
struct ENRPLA {
    double mat[9];    // X, Y, Z axes as rows, in base coordinates
    double ori[3];    // origin in base coordinates
    double coe0;      // first coefficient (cone radius at axial position 0 on a developed plane)
    double coe1;      // second coefficient (radius at axial position 1)
    int32_t pos;      // element number of the plane element; origin pos + 1, axes pos + 2 to pos + 4
    int32_t pla_ref;  // view plane: the plane it was made from; any other plane: its own number
    int32_t typ_vue;  // view kind 1..10 of a view plane, 0 other plane, 10 unfilled, 15 fictive
    char nom[256];    // NUL-terminated name
};

// Plane kinds as the readers report them (element types of plane elements, and two more).
enum {
    PLA_TYPE_BASE = 10,       // plane 0, and the kind of an ordinary plane element
    PLA_TYPE_DEVELOPPE = 12,  // developed (conical) plane
    PLA_TYPE_VUE = 13,        // view plane
    PLA_TYPE_FICTIF = 15      // the fictive plane; not an element type
};

// Message number that the validity tests set when a developed or fictive plane is involved.
enum { ERR_PROJECTION_BDD = 117 };

// Per slot: MAXPLA_gen + 1 pointers into one block of as many records, record i at place i;
// null while the slot has no element table.
extern ENRPLA** adpla_gen_bdd[NB_BDD];
// Per slot: plane elements counted by the last maj_pla; 0 after allocation.
extern int32_t max_pla_gen_bdd[NB_BDD];
// The same of the current slot.
#define adpla_gen (adpla_gen_bdd[indpiece_bdd])
#define max_pla_gen (max_pla_gen_bdd[indpiece_bdd])

// Plane table of the current slot. Results: 1 done, 0 not done, unless said.
int alloue_tab_pla();       // 1, or 0 when memory runs out; the records start reset
int desalloue_tab_pla();    // 0
int lit_max_pla();
int maj_pla();              // rebuild from the plane elements; 0
// Whether the table holds what maj_pla builds from the elements as they are: 1 or 0.
int tab_pla_a_jour();
// Marks the table up to date, for a caller whose element writes since it was last up to date
// changed nothing the table holds (display records).
void marque_tab_pla_a_jour();
// After the frame (field 1) of plane element e, valid before and after, was written on a table
// up to date just before: e's record entered again, or the whole table rebuilt when e does not
// hold its number's record; 0.
int maj_pla_repere(int e);
// The same when the elements from `premier` on that can be plane elements are known: the nb
// numbers of `plans`, in increasing order; the elements before `premier` are all looked at.
BDD_INTERNE int maj_pla_depuis(int premier, const int32_t* plans, int32_t nb);
// Grows at every write of a record of any slot's table and at every allocation or freeing of one.
uint64_t version_tab_pla();
// Plane q's kind as caracs_plan_ref reports it: the element whose type it is, or -1 when it is
// *type_fixe (the base plane, the fictive plane).
BDD_INTERNE int genre_plan(int q, int* type_fixe);
// Whether elements of the type are plane elements.
BDD_INTERNE bool type_de_plan(int type);
// The number a new plane takes: one that no plane element holds, never the fictive plane's;
// 0 when every number is held.
int num_plan_libre();
// Element numbers of plane p's element and of its origin; 0 when p (1..MAXPLA_gen) has none.
int lire_pos_pla(int p);
int lire_pos_ori(int p);
int lire_coe_pla(int p, double* c0, double* c1);
int caracs_plan_ref(int e, int p, int* position, int* kind, double mat[9], double ori[3],
                    double* c0, double* c1);  // always 0
// Place of e among plane p's elements: 0 plane element, 1 origin, 2..4 axes, -1 none;
// for p < 1 the base origin and axes 0..3 give 1..4.
int test_axe_plan(int e, int p);
int nom_plan(const char* name, int t);        // plane number, -1 when none
int det_nom_plan(int p, char name[256]);      // always 1
int plan_specifique(int p, int* plane, int* kind);
int reference_vue(int flag, int p, int* plane);
int plan_usinage(int flag, int p, int* plane);
int cree_planreference();   // the new plane's number, or 0

// Used inside the library only.
int ecrit_tab_pla(int i, int pos, int pla_ref, int typ_vue, const double mat[9],
                  const double ori[3], double coe0, double coe1, const char nom[256]);
int lire_tab_pla(int i, int* pos, int* pla_ref, int* typ_vue, double mat[9], double ori[3],
                 double* coe0, double* coe1, char nom[256]);
int init_tab_pla();

// The one current pair of frames of the process, shared by every slot; all zero at start.
extern double MATREF1[9];  // source axes: source coordinates to base directions
extern double PTREF1[3];   // source origin, base coordinates
extern double MATREF2[9];  // inverse destination axes: base directions to destination
extern double PTREF2[3];   // destination origin, base coordinates
extern double MATROT[9];   // MATREF1 x MATREF2
extern double PTTRA[3];    // (PTREF1 - PTREF2) x MATREF2
extern double COEF0, COEF1;  // coefficients of the source plane

// Matrix helpers.
double mat_det_bdd(const double m[9]);
int mat_moins1_bdd(const double m[9], double r[9]);                  // 0; r may be m
int mat_coo_bdd(const double m[9], const double v[3], double r[3]);  // r = v x m; 0; r may be v
int mat_pro_bdd(const double a[9], const double b[9], double c[9]);  // c = b x a; 1; c may alias

// Frame setters and readers; each returns 0. Destination matrices are already inverted.
int affecte_repere_3d(const double mat1[9], const double pt1[3], const double mat2[9],
                      const double pt2[3]);
int affecte_repere_fen_3d(const double mat2[9], const double pt2[3]);
int affecte_repere_elt_3d(const double mat1[9], const double pt1[3]);
int lecture_repere_3d(double mat1[9], double pt1[3], double mat2[9], double pt2[3]);
int lecture_matrice_3d(double mat[9], double vec[3]);

// Frames from plane numbers (a destination, b source) and from a forced window frame
// (12 doubles: axes as rows, then origin, in base coordinates).
int calcule_repere_3d(int a, int b);
int validite_projection(int a, int b, int* err);
int calcule_repere_fen_forcee_3d(const double f[12], int a, int b);
int test_existence_projection_reelle(const double f[12], int a, int b);
int validite_projection_fen_forcee(const double f[12], int a, int b, int* err);

// In-place transforms of n points or vectors (3n doubles); n <= 0 does nothing; each 0.
int proj_3d(int n, double* p);
int invproj_3d(int n, double* p);
int rotproj_3d(int n, double* p);
int invrotproj_3d(int n, double* p);
int traproj_3d(int n, double* p);
int devproj_3d(int n, double* p);
int rotdevproj_3d(int n, double* p);

// Cone development: (axial position, angle in degrees, offset) to a 3D point; q may be p; 1.
int calcul_point_developpe_conique(double r0, double r1, const double p[3], double q[3]);
double angle_bdd(double x, double y);  // in [-1e-8, 2 pi)
int norme_vecteur_bdd(double v[3]);    // 1 normalised, 0 too short (left as it is)
