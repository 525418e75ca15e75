// What the families of the geometry library share among themselves: the end of a creation or a
// modification run of the command pattern.
#pragma once

#include <string>
#include <vector>

#include "bd_glo.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "tk_typ.h"

#define GE_INTERNE __attribute__((visibility("hidden")))

// What a modification may change of an element: its attributes, existence, coordinates and
// whole history record, so that a failed recomputation can put them back.
struct GE_SAUVE_ELT {
    int elt = -1;
    int type = 0, plan = 0, trait = 0, couche = 0, groupe = 0, couleur = 0, ngda = 0, exis = 0;
    std::vector<double> fca;
    bool his = false;
    std::vector<int> ent, mod, pnt;
    std::vector<double> dou;
    std::vector<TRIPLET> tri;
    std::vector<std::string> str;
    std::vector<MTXCONV> mtx;
    std::vector<unsigned char> bit;
};
GE_INTERNE void sauve_elt_geo(int elt, GE_SAUVE_ELT* s);
GE_INTERNE void restaure_elt_geo(const GE_SAUVE_ELT* s);

// The stored coordinate array of an element (member < 0) or of a group's member, at most 9
// doubles, missing values 0.
GE_INTERNE void lit_fca9(double* pts, int member, int elt);
// lit_extrema_eltgeo_glb for an element whose type the caller has read.
GE_INTERNE int lit_extrema_type_geo(double* pts, int type, int member, int elt);

// The element a writer writes into: a new one when ajoutbdd is set, else *noelt with its history
// removed. False, with *noelt the no-element value, when the table is full.
GE_INTERNE bool element_a_ecrire_geo(int ajoutbdd, int* noelt);
// Deletes every element from premier to the last of the database.
GE_INTERNE void supprime_crees_geo(int premier);
// Shows a command's error: positive as a message, negative as a system error.
GE_INTERNE void affiche_erreur_geo(int err);

// A reference triplet of a history record: the elements (p0, p1 below 0: none) with their
// modifiers, and the point.
GE_INTERNE void reference_geo(TRIPLET* t, int p0, int m0, int p1, int m1, const double* pt);
// The point of a triplet: the crossing of its two elements, the point of its first element by
// its modifier, or its stored coordinates (element numbers in absolute value). 0 or the error.
GE_INTERNE int point_reference_geo(int plan, const TRIPLET& t, double* p);
// The characteristic form of a referenced element into out (9 doubles); 158 when the reference
// no longer gives an element, out then left as it was.
GE_INTERNE int carac_ref_geo(int plan, int elt, int mode, double* out);

// determine_references_ract, with what a join reads for the face it moves: the edges of pair
// m0 of p0 (are0), the faces of pair f1 of p1's root (fac1) and, on success, of the reference
// block *pr (facr, when given); each block's corners read once, an array left as it was where
// its block has none.
GE_INTERNE int references_ract_geo(int npl, int p0, int p1, int m0, int f1, int c1, int m1, int f0, int c0, int m3,
                                   int* m2, int* e0, int* e1, int* pr, int* nfa, double* are0, double* fac1,
                                   double* facr);

// Trims the elements of corner F (a fillet or chamfer already computed) as its variant says:
// the limited elements F + 1 and F + 2 written and computed, the replaced elements' drawings
// erased. On failure the replaced elements are restored and drawn and F with every element
// after it deleted. idx1, idx2: the replaced-extremity indexes. 0 or the error.
GE_INTERNE int limite_coin(int nofo, int fen, int F, int plan, int e1, int e2, int idx1, int idx2);
// A replaced element taken back into the database and drawn again.
GE_INTERNE void restaure_coin(int fen, int e);

// A failed re-execution of profile cycle head h: the elements the run stored (ring elements
// other than the head) are deleted, the old ring taken apart when the run had not done it yet,
// and the head's link set to none, so that no element is left outside the ring. li is freed.
GE_INTERNE void ge_abandonne_cycle_geo(int h, const std::vector<int>& stockes, bool demonte, LI* li);
// Deletes profile cycle head h with every element of its ring.
GE_INTERNE void ge_supprime_cycle_geo(int h);
// Stores buffer elements premier..dernier as the cycle of head h, after taking its old ring
// apart: one cycle element for each buffer element, or with blocs one block for every three.
// The head's link is the last element stored; on an error (the storing's own, or -9063 for an
// unreadable buffer element) the run leaves nothing behind and the link is none.
GE_INTERNE int ge_stocke_cycle_tam_geo(int h, int typdef, int premier, int dernier, bool blocs, int couche,
                                       int couleur, int plan);

// One click of a dialogue step d (its nofo, mire and inter): prompt message under the flying
// mask (kind, mask, ends, start, second). True with the window and cursor point; false after
// back (recule(d) called), an answer that ends the step (kept in d.inter) or no window.
template <class D, class R>
bool clic_etape_geo(D& d, int kind, int mask, int ends, int start, int second, int message, int* fen,
                    double* x, double* y, R recule)
{
    init_mask_flying_enculator(d.nofo, kind, mask, ends, start, second);
    const int r = entreed(message, 0, &d.mire, fen, x, y);
    annule_mask_flying_enculator();
    if (r == RETOUR) {
        recule(d);
        return false;
    }
    if (r) {
        d.inter = r;
        return false;
    }
    return *fen > 0;
}

// The element a join or break writer writes into: with ajoutbdd a copy of p0 appended, else
// *noelt with its history removed. False, *noelt the no-element value, when the table is full.
GE_INTERNE bool copie_a_ecrire_geo(int ajoutbdd, int p0, int* noelt);
// The block commands' inputs: a pick of the programming interface with message and filter (0
// with the element and its modifier, or the answer); a face of block elt chosen on the face
// picker from *modf on (mode 3 all faces, 11 sides and ends; 0 accepted, or the answer); the
// first preselected block (or segment) from element 12 on, MAXELT_gen for none; and the
// preselected elements of that type up to `dernier` but `sauf`, their flags cleared.
GE_INTERNE int pique_elt_geo(int nofo, int message, int filtre, int* elt, int* modf);
GE_INTERNE int choisit_face_bloc_geo(int message, int mode, int elt, int* modf);
GE_INTERNE int premier_bloc_manip_geo(bool segments);
GE_INTERNE std::vector<int> elements_manip_geo(int dernier, int type, int sauf);
// The blocks of e's link chain from its first element, or e alone.
GE_INTERNE std::vector<int> chaine_blocs_geo(int e);
// True while a group T join runs: the T joins it makes are plain ones.
GE_INTERNE bool groupe_ractgeom_en_cours_geo();
// Element e drawn in the erase mode in every window.
GE_INTERNE void efface_elt_geo(int e);
// The end of an executor that replaced the blocks `anciens` by the elements from premier on:
// on error r the new elements deleted and the blocks taken back (r shown with dmoins); else the
// blocks erased and deleted, the new elements drawn and, with dmoins, the undo recorded. r.
GE_INTERNE int conclut_remplacement_geo(int nofo, int r, int premier, const std::vector<int>& anciens, int dmoins);

// Opening source repeated along its base edge in direction sens (+1, -1) by istate 229 copies
// spaced by rstate 217, then in istate 230 rows of step rstate 218; the elements made are
// appended to crees. 0 or the first error (a copy that cannot be replayed is deleted again).
GE_INTERNE int repete_ouverture_geo(int source, int sens, std::vector<int>& crees);

// Solutions found by the last machining-plane computation of the command or the edit hook: 0
// none within the machine's limits, 1 the first only, 2 the second only, 3 both.
GE_INTERNE extern int typang_planusinage;
