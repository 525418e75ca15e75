// Hatch drawing: the pattern of a hatch element (lines, colour fill, repeated character)
// generated from its parameters and clipped to its contour, into a graphic window (fl >= 0), the
// active panel button (-1) or the DWG export (-2).
#pragma once

// 2 when element n has no hatch record or is not of type 41, else dessin_hachure_direct's result.
int dessin_hachure(int fl, int n);
// Kind 0 lines, 1 colour fill, 2 characters; any other kind 2. A null rEncadrant is computed
// from the contour (2 for fewer than 3 points). The drawing function's result.
int dessin_hachure_direct(int fl, int type_hachure, double* rEncadrant, double* ptoff,
                          double pas_hachure, double angle_hachure, double taille_char,
                          char no_char, char* nom_fonte, int numplan, int nbpt, double* contour);
// The drawers of each kind and their steps serve the hatch drawing only (hidden in the library).
#define GE_HAC_INTERNE __attribute__((visibility("hidden")))

// 0 drawn; -1 box outside the window; 1 bad contour, a pitch not above tolC or a line with
// more than 1000 crossings; 2 no memory.
GE_HAC_INTERNE int dessin_hachure_ligne(double* contour, int nbpts, double* rEncadrant, int numplan,
                         double* ptref, double angle_deg, double pas, int fen);
// 0 drawn; -1 nothing visible; 1 bad contour; 2 no memory.
GE_HAC_INTERNE int dessin_hachure_couleur(double* contour, int nbpts, double* rEncadrant, int numplan, int fen);
// 1 bad contour or a size not above tolC; 2 no strokes or no memory; otherwise the error word
// of the projection test (0 when none).
GE_HAC_INTERNE int dessin_hachure_text(double* contour, int nbpts, double* rEncadrant, int numplan,
                        double* ptref, double angle, char car, double taille, int fen);

// One hatch line through pt1 and pt2 against the contour's edges, drawn in output mode bou
// (0 window, 1 button, 2 DWG), projected when proj is set; 0, or 1 beyond 1000 crossings.
GE_HAC_INTERNE int dessin_hachure_une_ligne(double* contour, int edges, int numplan, double* rect,
                                            int pente, double* pt1, double* pt2, int proj, int bou);
// Sorts the crossings of the buffer (by y when pente is set, else by x) and drops double points
// and touching pieces; edges is the contour's edge count.
GE_HAC_INTERNE void tripthach(double* contour, int edges, double* rContour, int pente);

// Writes the box (xmin, ymin, zmin, xmax, ymax, zmax) of n points; 1 without writing when box
// is null or n < 3, else 0.
int calcul_rectangle_englobant_hachure(double* pts, int n, double* box);

// ---------------------------------------------------------------------------------------------
// Hatching element: writers, contour building and rebuilding.
#include "bd_glo.h"

// Element (ajoutbdd set: a new one, else *noelt with its history removed), hatching record and an
// empty history; 0, or 6 (a failed new element leaves *noelt at MAXELT_gen).
int ecrit_entete_hachure_geom(int ajoutbdd, int couleur, int trait, int type, double* pt_off,
                              double pas, double angle, double taille, const char* nom_fonte,
                              char no_char, int numplan, int nocouche, int* noelt);
// Header and polygon history (kind 30515) over the nbplg polygon elements of tabplg; 0 or 6.
int ecrit_hachure_geom_new_polygones(int ajoutbdd, int couleur, int trait, int type, double* pt_off,
                                     double pas, double angle, double taille, const char* nom_fonte,
                                     char no_char, int nbplg, const int* tabplg, int numplan,
                                     int nocouche, int* noelt);
// Header and point history over elements ptdeb to ptfin (their start points, then the end of
// ptfin); 0 or 6.
int ecrit_hachure_geom_new_sans_profil(int ajoutbdd, int couleur, int trait, int type,
                                       double* pt_off, double pas, double angle, double taille,
                                       const char* nom_fonte, char no_char, int ptdeb, int ptfin,
                                       int numplan, int nocouche, int* noelt);
// Adds one outline of nbp points to the contour (*t_pt, *nb points); sup set hands pts over. An
// outline of fewer than 3 points is ignored. 0, or 356 when memory runs out.
int creation_contour_hachure(int sup, int* premier, int nbp, double* pts, int* nb, double** t_pt);
// ier 0: stores contour pt (nb points, taken over) and box cadre in element pos and sets it
// existing; otherwise clears its existence and frees pt, the old contour staying. 0.
int terminaison_hachure(int ier, int nb, double* pt, double* cadre, int pos);
// Rebuilds hatching pos from its profile or point history: 0, 119 or 356.
int exec_hachure_geom_new(int nofo, int pos);
// Rebuilds hatching ind from its polygon (30515) or two-element (30519) history: 0, 119, 356 or
// the polygon computation's code.
int exec_hachure_polygone(int nofo, int ind);

// ---------------------------------------------------------------------------------------------
// Hatching element: the profile writer, the state transfer and the commands 287 and 9081.
struct AGC_SAISIE_PROFIL;

// Header and profile history (kind 288) over the profiles of the input, with the input's display
// state and the chord tolerance prec_hac_arc; 0, 6, or the header's code.
int ecrit_hachure_geom_new(int ajoutbdd, int couleur, int trait, int type, double* pt_off, double pas,
                           double angle, double taille, const char* nom_fonte, char no_char,
                           double prec_hac_arc, AGC_SAISIE_PROFIL* profil, int numplan, int nocouche,
                           int* noelt);
// The pattern settings of the state (nomfonte: LONG_SSTATE bytes); 0.
int affecte_variables_hachure(int* hac_type, double* ptoff, double* pas_hachure,
                              double* inclinaison_hachure, double* taille_char, char* nochar,
                              char* nomfonte);
// The pattern settings of hatching ind (nomfonte: LONG_SSTATE bytes); 0.
int lecture_variables_hachure_elt(int* hac_type, double* ptoff, double* pas_hachure,
                                  double* inclinaison_hachure, double* taille_char, char* nochar,
                                  char* nomfonte, int ind);
// General and pattern settings of hatching ind into the state; the general copy's result.
int affecte_state_hachure(int ind);
// General and pattern settings of the state into hatching ind, the state left as it is; the
// general write's result.
int reinjecte_state_hachure(int ind);
// Interactive hatching of picked profiles (287); modification of hatching ind (9081). The next
// function code.
int hachure_geom_new(int nofo, int fen);
int hachure_modif(int nofo, int ind);
// The profile input of the hatching commands (mask 2, altitude from the state, lasso, open
// profiles accepted) on a record it initialises; the input's answer. The caller frees the record
// with agc_desalloue_saisie_profil.
GE_HAC_INTERNE int saisie_profil_hachure(AGC_SAISIE_PROFIL* profil);

// ---------------------------------------------------------------------------------------------
// Hatchings over polygon elements built first: by profile (30518), between two elements (30519),
// of picked polygons and polygon hatchings (30520), over re-passed elements (30521, 30522).
#include "bd_eta.h"

// A polygon element on the profile of tri (first and last elements with their reversed flags)
// with the state's attributes, computed; a failed computation deletes it (*noelt then "no
// element"). 0 or the error.
int cree_polygone_profil(int ajoutbdd, ETAT etat, TRIPLET tri, int* noelt);
// The same on profile ind of the input, with the input's display state.
int cree_polygone_hachure(int ajoutbdd, int ind, AGC_SAISIE_PROFIL* profil, int* noelt);
// The polygon between the two elements of tri (with their modifiers).
int cree_polygone_2elements(int ajoutbdd, TRIPLET tri, int* noelt);
// Links the segments and arcs from premier to the last element into one chain, walking down
// from the last, and builds a polygon on it; cree_polygone_profil's result, or 120 without any
// segment or arc.
int cree_polygone_repasse(int ajoutbdd, int premier, int* noelt);
int hachure_profil(int nofo, int fen);
int hachure_2elements(int nofo, int fen);
int hachure_intersection(int nofo, int fen);
int hachure_repasse(int nofo, int fen);
