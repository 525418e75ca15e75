// Helpers shared inside the patch mathematics of zvsu (hidden from the other libraries).
#pragma once

#include <cstddef>

#define SU_INTERNE __attribute__((visibility("hidden")))

// A block of n doubles from mallocC, freed with its size when the holder goes.
struct SU_INTERNE SU_BLOC {
    double* p = nullptr;
    size_t n = 0;
    explicit SU_BLOC(size_t nb);
    ~SU_BLOC();
    SU_BLOC(SU_BLOC&& o) noexcept : p(o.p), n(o.n) { o.p = nullptr, o.n = 0; }
    SU_BLOC(const SU_BLOC&) = delete;
    SU_BLOC& operator=(const SU_BLOC&) = delete;
    double& operator[](size_t i) { return p[i]; }
    // Frees the block and takes a new one of nb doubles.
    void alloue(size_t nb);
    // Gives the block to the caller, who frees it with freeC and n doubles.
    double* cede();
};

// A new mallocC copy of n doubles (null for n 0 or a failed allocation).
SU_INTERNE double* su_copie(const double* p, size_t n);
SU_INTERNE void su_libere(double* p, size_t n);

// The knot index idx (span [K[idx - 1], K[idx]]) that holds t, for order n on N knots; a
// parameter at or above the last knot is taken on the last span.
SU_INTERNE int su_travee(double t, const double* k, int nb, int ordre);
// De Casteljau at t on n points of w doubles, in place; point 0 is the result.
SU_INTERNE void su_casteljau(double* q, int n, int w, double t);
// De Boor at t on the order p + 1 window d of w doubles for the span idx; d[p] is the result.
// false for a knot interval below tolmC.
SU_INTERNE bool su_de_boor(double* d, int p, int w, const double* k, int idx, double t);
// The first (ordre 1) or second derivative of a curve in its own parameter: the curve library's
// derivative, which for the spline kinds is taken in the parameter of the span's Bezier segment,
// divided by the span length (squared). 0 done, else the curve library's code.
SU_INTERNE int su_derivee_courbe(int ordre, double* poles, int nbp, int deg, double* noeuds, int nbn, int cas,
                                 double t, double* d);
// Pole width of a pole kind (3, or 4 for the rational kinds).
inline int su_largeur(int cas) { return cas == 2 || cas == 4 ? 4 : 3; }

struct CARREAU;
// The four boundary curves of a Coons record, one after the other in its pole and knot arrays.
struct SU_INTERNE SU_BORDS {
    double* poles[4];
    double* noeuds[4];
    int nbp[4], deg[4], nbn[4], cas[4];
    explicit SU_BORDS(const CARREAU& c);
};
// The six arguments of boundary curve k.
#define SU_BORD(b, k) (b).poles[k], (b).nbp[k], (b).deg[k], (b).noeuds[k], (b).nbn[k], (b).cas[k]

// Surface fitting: a zeroed mallocC block (null for 0 bytes or no memory).
SU_INTERNE void* su_zero(size_t octets);
// Frees n entries of one curve (their pieces of rat + 3 doubles a pole, the per-entry arrays)
// and nulls the four arrays; a null array or piece is skipped.
SU_INTERNE void su_libere_entrees(int rat, int n, int*& nbc, int*& nbp, double***& ent, double**& lon);
// A pipe section's pieces against the guide frames of isos nbrip .. nbri: 0 or 243.
SU_INTERNE int su_section_sur_guide(int rat, int cas, int unisec, int possurf, int tgtsurf, int npsur, int ind,
                                    double** tab_mat, double** tab_tgt, int prem, int nbri, int nbrip,
                                    double* loncol, double lonc, int nbc, int nbp, double** pol);
// Entry e of one curve as its one piece (np poles) with its length or fraction; false without
// memory, the poles then left to the caller.
SU_INTERNE bool su_entree_simple(int* nbc, int* nbp, double*** ent, double** lon, int e, double* poles, int np,
                                 double valeur);
