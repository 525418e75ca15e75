// Input monitors of the base library: picks and typed values turned into points, vectors, work
// planes and reference elements.
#pragma once

#include "bd_glo.h"
#include "gr_ent.h"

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
