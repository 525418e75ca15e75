// Input monitors of the base library: picks and typed values into points and their element
// references, vectors, work planes and reference elements; the questions about the last click,
// the plane check of a construction and the conversion of a cursor position into a point of a
// work plane.
#pragma once

#include "bd_glo.h"
#include "gr_ent.h"

// ---- Point digitising and pick interpretation ----
//
// Point kind codes (`typdef` of the common point readers): 0 typed cartesian or free point, 1
// typed polar point, 2 point element, 3 line-shaped element designated without a point, 4
// circle-shaped one, 5 crossing of two elements, 6 point designated on an element (extremity,
// automatic middle or centre), other: the type of an element designated without a point.
// Found flag `trouve`: 2 typed, 1 picked, 0 an element designated without a point.
// Messages (dispe, group 0): 253 typed point of other than 2 or 3 values, 257 the pick names an
// element not older than itaref, 254 cursor point not convertible into the plane, 84 second
// element of a crossing is the first one, 117 point on another work plane.

// One point from typed values (iclavier of them, in trnum) or from a pick in window f1 with pick
// kind mask; elements from irech on may not be referenced. 1 when a point or an element was
// obtained; nplan in: the plane fixed so far (-1 or 0: none), out: the point's plane.
int point_commun_glb(int bext, int mask, int f1, int irech, double xref, double yref, int iclavier,
                     double* trnum, double* pt, int* trouve, int* nplan, int* itab1, int* m0,
                     int* itab2, int* m1, int* typdef, int* nbelt);
// The same with pick kind 0.
int point_commun(int bext, int f1, int irech, double xref, double yref, int iclavier, double* trnum,
                 double* pt, int* trouve, int* nplan, int* itab1, int* m0, int* itab2, int* m1,
                 int* typdef, int* nbelt);
// Pick kind 0, no found flag.
int commun_point(int bext, int f1, int irech, double xref, double yref, int iclavier, double* trnum,
                 double* pt, int* nplan, int* itab1, int* m0, int* itab2, int* m1, int* typdef,
                 int* nbelt);
int commun_point_mask(int bext, int mask, int f1, int irech, double xref, double yref, int iclavier,
                      double* trnum, double* pt, int* trouve, int* nplan, int* itab1, int* m0,
                      int* itab2, int* m1, int* typdef, int* nbelt);

// A pick at (x, y) of window f1: 1 when a point was determined (nbelt elements define it: 0 free
// point, 1 extremity or automatic middle/centre, 2 crossing); 0 on failure and also when one
// element was designated without a point (then nbelt is 1 and typdef its type). typdef: the
// element's type (blocks 2), 1000 an automatic middle or centre, type1 + type2 x 1000 a crossing.
// No element is -1.
int point_digit(int iext, int mask, int f1, int itaref, double x, double y, double* pt, int* nplan,
                int* itab1, int* modf1, int* itab2, int* modf2, int* typdef, int* nbelt);
// With the first element in itab1/modf1, a pick of a second element: its extremity (which then
// replaces the first), the crossing of both, or a free point when nothing is found.
int autre_digit(int iext, int mask, int f1, int itaref, double x, double y, double* pt, int* nplan,
                int* itab1, int* modf1, int* itab2, int* modf2, int* typdef, int* nbelt);
// 2 or 3 typed values to a point (polar with boolean item 14; two values take the current
// altitude); 1, or 0 after message 253.
int point_clavier(int iclavier, double* trnum, double* elt);

// The element searches of the pick (a machining trajectory in machining mode).
int recherche2_general(int iext, double x, double y, int mask, int ideb, int fen, int* itype1,
                       int* itype2, int* itab1, int* itab2, int* modf1, int* modf2);
int recherche_general(int iext, double x, double y, int mask, int ideb, int fen, int* itype,
                      int* itab, int* modf);
// The machining trajectory under the cursor made an element of its own; 1, 0 nothing, 6 when the
// database is full.
int cree_elt_trajectoire(int bext, double x, double y, int mask, int ideb, int fen, int* itype1,
                         int* itype2, int* itab1, int* itab2, int* modf1, int* modf2);

// The dialogue's question cas about the last click (caracs_entree); modf in/out; fen unused.
int traitement_infos_clic(int cas, int* modf, int fen);
// The same from the modifier keys held now.
int traitement_infos_clavier(int cas);
// 1080 (middle, Control), 1040 (centre, Shift) with the point, or 0; cas 1 asks the keyboard,
// any other value the last click.
int teste_point_digit_milieu_centre(int cas, int mask, int itab, int modf, double* pt);
// On an automatic middle or centre, a hidden point element written for it: *itab1 becomes that
// element with modifier 1 and pt its point; 1, else 0.
int cree_automatique_milieu_centre(int mask, int* itab1, int* modf1, double* pt);
// The search mask codes of a pick kind; 0.
int mask_point_digit(int mask, int* mask1, int* mask2);
int mask_autre_digit(int mask, int* mask1, int* mask2);

// Plane check of one point of a construction: 1, or 0 after message 117. nplan_fin is the plane
// fixed so far (below 0: none) and may be fixed here; nplan_elt the point's plane (-1 none).
int filtre_plan(int typdef, int* nplan_elt, int nplan_fen, int* nplan_fin);
// *nplan = the current work plane; 0.
int trouve_plan_fenetre(int* fen, int* nplan);
// *nplan = the current work plane, a window of 0 or less becomes the front window; 0.
int caracteristiques_plan_fenetre(int* fen, int* nplan);
// Continuation of the last element (cas 0 lines, arcs and curves, 1 blocks): 1 with the element,
// the modifier of its end and that end; 0 when off, not continuable or not computable.
int suite_digit(int cas, int* p0, int* m0, double* pt0);
// 1 when continuation is switched off where it would start at the end of the element drawn last.
int suite_coupee(int cas);
// Cursor point pd of window fen into a point of plane np1 (pd and pt may be one array); 1, or 0
// when the window's frame cannot be projected into that plane.
int point_projete_fen_forcee(int fen, int np1, double* pd, double* pt);
// nbpt points from eld to elt, projected from the window's frame into np1 when needed; 1 or 0.
int validite_point_fen_forcee(int fen, int np1, int nbpt, double* eld, double* elt);
// Cursor point pd of window fen onto the reference plane nplan of the window's view; 1 or 0.
int point_planref_fen_forcee(int oui_3d, int fen, double* pd, double* pt, int nplan);
// rstate 101 to 106 set to 0 and their panel items shown again; 0.
int raz_globales_geometriques_relatives(void);
// nb x 3 doubles from tabe to tabs; 0.
int affecte_tableau_triplets(int nb, double* tabe, double* tabs);

// Test hook: when a test sets one of these, point_digit or autre_digit answers through it in
// place of the interpretation. Null outside tests.
typedef int (*DIGIT_SCRIPTE)(int iext, int mask, int f1, int itaref, double x, double y,
                             double* pt, int* nplan, int* itab1, int* modf1, int* itab2,
                             int* modf2, int* typdef, int* nbelt);
struct SCRIPT_DIGIT {
    DIGIT_SCRIPTE point_digit;
    DIGIT_SCRIPTE autre_digit;
};
extern SCRIPT_DIGIT script_digit;

// ---- Vector, plane and reference-element dialogues.
//
// Each dialogue returns the answer that ended it: 0 when done, 35 back, 17 cancelled, or the
// function code chosen meanwhile. Element outputs of the pick operations are -1 for none unless
// said; the no-element number is MAXELT_gen of the current database.

// A direction: a typed angle in degrees (*typdef 1), three typed values (2), no vector (3, with
// cas 1 when nothing was picked), the window plane's normal (4, cas 2), an element's direction
// or tangent (5). *modf: the picked element's end code, 10 added when the user asked to reverse
// the vector (vt is not reversed). nplan below 0 stands for the current work plane.
int moniteur_vecteur(int imess, int iver, int mask, int cas, int itaref, int nplan, int* typdef,
                     int* itab, int* modf, double vt[3]);
// A vector typed as three values or the difference of two picked points (cas 0 points, 1 two
// extremities, 2 points only, no typed values); prompts imess and imess + 1.
int moniteur_vecteur_2points_valnum_gen(int imess, int iver, int cas, int itaref, int nplan, int* p0,
                                        int* m0, int* p1, int* m1, int* p2, int* m2, int* p3, int* m3,
                                        double vt[3]);
int moniteur_vecteur_2points_valnum(int imess, int iver, int itaref, int nplan, int* p0, int* m0,
                                    int* p1, int* m1, int* p2, int* m2, int* p3, int* m3, double vt[3]);
int moniteur_vecteur_2extremites_valnum(int imess, int iver, int itaref, int nplan, int* p0, int* m0,
                                        int* p2, int* m2, double vt[3]);
int moniteur_vecteur_2points(int imess, int iver, int itaref, int nplan, int* p0, int* m0, int* p1,
                             int* m1, int* p2, int* m2, int* p3, int* m3, double vt[3]);

// A work plane by pick, name or number: *fen the window of the pick (0 after a typed answer),
// *nplan the reference plane of the chosen plane.
int demande_toujours_plan(int* fen, int* nplan);
// With *nplan below 0: the one reference plane of every work plane and the first window, in
// display order, that shows it; 1 when found (at once when *nplan is 0 or more), else 0.
int trouve_plan_fin(int* fen, int* nplan);

// The reference element by pick, number, entity name, or a typed point (ptu, no element).
// cas 0 plain; 1 an empty typed answer ends it (*iclavier 2) and an empty pick answers no
// element; 2 and 3 an empty pick tries a machining trajectory, 2 then asks again, 3 answers. In
// the outputs no element is MAXELT_gen (the second element -1 when a pick found one) and no
// profile MAXPRO_gen. *flag_clic in: 1 to report a Shift click; out: 1 when the answer was one.
int moni_elt_refnew_general(int cas, int nomess, int nover, int mask, PARAM_MIRE* mire, int* fen,
                            double ptu[3], int* iclavier, int* iel1, int* iel2, int* ipro, int* icyc,
                            int* ityp1, int* ityp2, int* iex1, int* iex2, int* supprime, int* flag_clic);
// One element of any kind (prompt 261): the element, its type and whether it is deleted.
int moni_elt_reference(int* fen, int* itab, int* itype, int* supprime);
int moni_elt_reference_mod(int* fen, int* itab, int* iext, int* itype, int* supprime);
// The same, an empty typed answer ending it with *iclavier 2.
int moni_elt_reference_retour(int* fen, int* iclavier, int* itab, int* itype, int* supprime);
// Two elements and the point into tri; *flag_ret 1 after an empty typed answer. A non-zero
// mask_usi also takes machining trajectories.
int moni_elt2_reference(int nomess, int nover, int mask, int mask_usi, PARAM_MIRE* mire, int* fen,
                        TRIPLET* tri, int* flag_ret, int* flag_clic, int* ipro, int* icyc);
