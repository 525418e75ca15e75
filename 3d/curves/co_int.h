// Helpers shared by the curve library's families and hidden from its callers.
#pragma once

#include <cstddef>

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
// An error shown: positive by its message, negative as a system error; 0 shows nothing.
CO_INTERNE void montre_erreur_co(int r);
