// Helpers shared by the curve library's families and hidden from its callers.
#pragma once

#include <cstddef>
#include <vector>

#define CO_INTERNE __attribute__((visibility("hidden")))

// Doubles of a pole: 3 for kinds 1 and 3, 4 (weighted form, weight last) for kinds 2 and 4.
inline int dim_pole_co(int kind) { return (kind == 2 || kind == 4) ? 4 : 3; }

// A scratch or result block of n doubles from the tracked allocator; null on failure. The
// caller gives it back with libere_reels_co and the same count.
CO_INTERNE double* alloue_reels_co(size_t n);
CO_INTERNE void libere_reels_co(double* p, size_t n);
// A new block holding a copy of n doubles; null on failure.
CO_INTERNE double* copie_reels_co(const double* p, size_t n);
// The binomial coefficient C(n, k) in double precision, for any n (0 outside 0 <= k <= n).
CO_INTERNE double binome_co(int n, int k);
// The degree + 1 Bezier poles (d values each) of the span [u[r - 1], u[r]] of a spline, as
// inserting its two knots up to multiplicity degree would give them; false on a knot gap below
// tolmC.
CO_INTERNE bool segment_bezier_co(const double* poles, int degree, const double* u, int r, int d, double* seg);
// v divided by its length when that exceeds tolmC; 0.
CO_INTERNE int normalise(double* v);
// acos(a.b / |a||b|); 1 for a vector below tolmC or a cosine within tolmC of 1.
CO_INTERNE int angle_local(double* a, double* b, double* angle);

// The steps of a curve command's dialogue: accepted input pushes the step and goes on, answer
// 35 pops the previous one (step 1 stays).
struct CO_INTERNE PasCo {
    int etape = 1;
    std::vector<int> pile;
    void avance(int suivante)
    {
        pile.push_back(etape);
        etape = suivante;
    }
    void recule()
    {
        if (!pile.empty()) etape = pile.back(), pile.pop_back();
    }
};
// A command's error shown: negative codes as system errors, positive ones as messages of the
// group; 0 shows nothing.
CO_INTERNE void montre_erreur_co(int r, int groupe = 0);
// The index r of the span [U[r - 1], U[r]] that evaluates t, with k the order.
CO_INTERNE int cherche_span_co(const double* u, int nknots, int k, double t);
// Knots that the spline evaluators can read: nknots - order poles take part, never more than
// the array holds.
CO_INTERNE bool noeuds_lisibles_co(int npoles, int degree, int nknots);
// Drops the curve record of an element; the display segments it had.
CO_INTERNE int vide_courbe_co(int element);
// One pick, without a picker, of an element of filter masque under prompt (message, groupe):
// the answer of the input; with 0, the window, and the element found under the cursor (-1 for
// none) with its type and position code (extremites as for search_3d_c).
CO_INTERNE int pique_element_co(int message, int groupe, int masque, int extremites, int* fen, int* type, int* elt,
                                int* position);
// One value typed under prompt (message, groupe), without a picker, *valeur shown first: the
// answer of the input.
CO_INTERNE int entre_valeur_co(int message, int groupe, double* valeur);

// The start of a command's writing: a cleared buffer for a new element, or the element loaded
// with its old history dropped (*supprime 1: it was marked deleted); an empty history opened.
CO_INTERNE void ouvre_ecriture_co(int nouveau, int element, int* supprime);
// The end of it: the element added (new) or written back (and marked deleted again), then its
// empty curve of `segments` display segments, type, layer, colour and line style. 6 no element,
// a negative element number, else 0.
CO_INTERNE int ferme_ecriture_co(int nouveau, int supprime, int type, int trait, int couche, int couleur,
                                 int segments, int* element);
// A modification saves the piece, so that a failure can bring it back (true when saved), and
// erases the element's old drawing; a creation does neither (false).
CO_INTERNE bool prepare_modification_co(int nouveau, int fen, int element);
// After the writing and rebuild of a command gave r: success records the undo (150 for a new
// element, the reload 198 for a saved modification); failure removes a new element, brings a
// saved piece back or draws the element again, and shows r.
CO_INTERNE void conclut_commande_co(int code, int r, int nouveau, bool sauve, int fen, int element, int e);
