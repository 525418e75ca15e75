// Curve, surface-header and patch records (COURBE, SURF, CARREAU) and their storage in the
// special sub-record of curve and surface elements.
#pragma once

#include <cstdint>

// Ownership: every array of these records comes from mallocC and is exactly as long as its counts
// say. e_struct_courbe and e_carreau_surface take the arrays over (the element then frees them with
// its special sub-record); the readers hand out the element's own arrays, which the caller may
// change in place but never frees. libere_courbe and libere_carreau free arrays that no element
// ever took over.

// One curve: nbp control points of rat + 3 doubles, nbn knots (0: no knot vector).
struct COURBE {
    int nb;   // drawing sampling count
    int rat;  // 0: x, y, z per point; 1: rational point with its weight
    int cas;  // kind of curve
    int nbp;
    int deg;
    int nbn;
    double* adrpts;
    double* adrnod;
};

// Header of a surface: a grid of nbcu columns by nbcv rows of patches.
struct SURF {
    int nbcu;
    int nbcv;
    int rat;
    int cas;
    int nb;
    int nbu;
    int nbv;
};

// One patch. Kind 5 is bounded by four curves whose points and knots follow one another in adrpts
// and adrnou (nbpu = sum of nbpi, nbnu = sum of nbni, nbpv = 1 once stored).
struct CARREAU {
    int nplan;
    int nb;
    int nbu;
    int nbv;
    int rat;
    int cas;
    int nbpu;
    int nbpv;
    int degu;
    int degv;
    int nbnu;
    int nbnv;
    int nbcl;      // limiting curves in the (u, v) domain
    int casi[4];
    int nbpi[4];
    int nbni[4];
    int degi[4];
    double mincar[3];
    double maxcar[3];
    double* adrpts;    // (rat + 3) * nbpu * nbpv doubles
    double* adrnou;
    double* adrnov;
    int32_t* adrnbp;   // per limiting curve, its number of (u, v) points
    double** adrlim;   // per limiting curve, 2 * adrnbp[k] doubles
};

// Initial box of a patch: empty (minimum above maximum).
#define CARREAU_BOITE_MIN 9999999999.9
#define CARREAU_BOITE_MAX (-9999999999.9)

// Curves. Results 1 done, 0 not done unless said.
int init_courbe(COURBE* c);                                  // 0
int alloue_adpts_cou(int nbp, int rat, double** adr);
int desalloue_adpts_cou(int nbp, int rat, double* adr);      // 1
int alloue_adnod_cou(int nbn, double** adr);                 // a count of 0 gives 0
int desalloue_adnod_cou(int nbn, double* adr);               // 1
int libere_courbe(COURBE c);                                 // 0
int tes_cou(int n);
int tes_cou_grp(int membre, int groupe);
int cre_cou(int n);
int sup_cou(int n);
int e_struct_courbe(COURBE* c, int n);
int l_struct_courbe(COURBE* c, int n);
int l_struct_courbe_grp(COURBE* c, int membre, int groupe);
int l_struct_courbe_glb(COURBE* c, int membre, int n);       // membre -1: element n itself

// Surface headers.
int init_surface(SURF* s);                                   // 0
int tes_sur(int n);
int tes_sur_grp(int membre, int groupe);
int cre_sur(int n);
int sup_sur(int n);
int e_struct_surface(SURF* s, int n);
int l_struct_surface(SURF* s, int n);
int l_struct_surface_grp(SURF* s, int membre, int groupe);
int l_struct_surface_glb(SURF* s, int membre, int n);

// Patches: patch (i, j) is row i (0 to nbcv - 1), column j (0 to nbcu - 1).
int init_carreau(CARREAU* c);                                // 0
int alloue_adpts_car(int nbpu, int nbpv, int rat, double** adr);
int desalloue_adpts_car(int nbpu, int nbpv, int rat, double* adr);  // 1
int alloue_adnod_car(int nbn, double** adr);
int desalloue_adnod_car(int nbn, double* adr);               // 1
int libere_carreau(CARREAU c);                               // 0; keeps adrnbp and adrlim
int e_carreau_surface(CARREAU* c, int i, int j, int n);      // sets the caller's rat and cas
int l_carreau_surface(CARREAU* c, int i, int j, int n);
int l_carreau_surface_grp(CARREAU* c, int i, int j, int membre, int groupe);
int l_carreau_surface_glb(CARREAU* c, int i, int j, int membre, int n);

// Inside the library: the special sub-record of element n (membre -1) or of member `membre` of
// group element n; null when there is none.
__attribute__((visibility("hidden"))) struct GLOBALE* spe_elt_grp(int membre, int n);

// Inside the library: the checks of the records an element holds, 1 when sound. A curve: its
// kind 1 to 4 and rational flag agree, 0 <= degree < poles, kinds 3 and 4 carry poles + degree
// + 1 non-decreasing knots over a span of positive length, every value (weights included) is
// finite and below 1e9, the arrays are as long as the header says; a curve of no points,
// degree and knots (written before it is computed) passes with its sampling count alone. A
// surface header: a grid of at least one patch matching its array, counts of the display within
// bounds, a known kind (0 before it is computed). A patch block: the same rules for its poles
// and knots, for the four curves of kind 5, and for its limiting curves. verifie_spe_elt looks
// at the sub-record of a curve or surface element and at those of the members of a group (any
// other element passes).
__attribute__((visibility("hidden"))) int verifie_spe_cou(const struct GLOBALE* spe);
__attribute__((visibility("hidden"))) int verifie_entete_sur(const struct GLOBALE* spe);
__attribute__((visibility("hidden"))) int verifie_bloc_car(const struct GLOBALE* spe, const struct GLOBALE* car);
__attribute__((visibility("hidden"))) int verifie_spe_sur(const struct GLOBALE* spe);
__attribute__((visibility("hidden"))) int verifie_spe_elt(const struct GLOBALE* elt);
// The largest coordinate, weight or parameter a record may hold: finite values beyond it are
// damage, and would make every cutting of the curve run for minutes.
constexpr double VALEUR_MAX = 1e9;
// 1 when the n values are finite and within VALEUR_MAX, or when there
// is no array to look at: the writers store no value the reader would refuse.
__attribute__((visibility("hidden"))) int valeurs_admises(const double* v, int64_t n);
