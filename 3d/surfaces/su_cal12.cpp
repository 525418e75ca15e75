// Entry and result work arrays of the surface fitting: creation and release. Every array is
// zeroed when it is made, so that the release takes whatever a failed reading left.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "bd_loc.h"

#include <cstring>
#include <initializer_list>

namespace {

template <class T>
T* bloc(size_t n)
{
    // A count of zero gives null, so callers that need the array must treat zero like a failed
    // allocation.
    return n ? static_cast<T*>(mallocC_vierge((unsigned)(n * sizeof(T)))) : nullptr;
}

// Releases an array of n elements and clears the caller's pointer, so a second call does nothing.
// The count must be the one the array was made with, since freeC is given the size.
template <class T>
void rend(T*& p, size_t n)
{
    if (p && n)
        freeC(p, (unsigned)(n * sizeof(T)));
    p = nullptr;
}

}  // namespace

void* su_zero(size_t octets) { return octets ? mallocC_vierge((unsigned)octets) : nullptr; }

// Fills entry e with a single piece and a single length. On success the entry takes over poles, to
// be freed later by su_libere_entrees; on failure no entry is touched and the caller still owns
// them.
bool su_entree_simple(int* nbc, int* nbp, double*** ent, double** lon, int e, double* poles, int np, double valeur)
{
    auto** t = static_cast<double**>(su_zero(sizeof(double*)));
    auto* l = static_cast<double*>(su_zero(sizeof(double)));
    if (!t || !l) {
        rend(t, 1);
        rend(l, 1);
        return false;
    }
    t[0] = poles;
    l[0] = valeur;
    ent[e] = t, lon[e] = l, nbc[e] = 1, nbp[e] = np;
    return true;
}

int alloue_adresse_surface(int*** t_nbe_ent, int**** t_nbc_ent, int**** t_nbp_ent, double****** t_tab_ent,
                           double***** t_tab_lon)
{
    // Each table has two slots, one per direction, and desalloue_entrees_surface walks the same
    // two.
    int** nbe = bloc<int*>(2);
    int*** nbc = bloc<int**>(2);
    int*** nbp = bloc<int**>(2);
    double***** ent = bloc<double****>(2);
    double**** lon = bloc<double***>(2);
    if (!nbe || !nbc || !nbp || !ent || !lon) {
        desalloue_adresse_surface(nbe, nbc, nbp, ent, lon);
        *t_nbe_ent = nullptr, *t_nbc_ent = nullptr, *t_nbp_ent = nullptr, *t_tab_ent = nullptr;
        *t_tab_lon = nullptr;
        return SU_FIT_MEMOIRE;
    }
    *t_nbe_ent = nbe, *t_nbc_ent = nbc, *t_nbp_ent = nbp, *t_tab_ent = ent, *t_tab_lon = lon;
    return 0;
}

// Frees just the five top tables. What hangs below them has to go first, through
// desalloue_entrees_surface, and the caller's own pointers keep their old values because they are
// passed by value.
int desalloue_adresse_surface(int** nbe_ent, int*** nbc_ent, int*** nbp_ent, double***** tab_ent,
                              double**** tab_lon)
{
    rend(nbe_ent, 2);
    rend(nbc_ent, 2);
    rend(nbp_ent, 2);
    rend(tab_ent, 2);
    rend(tab_lon, 2);
    return 0;
}

// Releases n entries from the inside out: poles, then the piece tables and lengths, and last the
// counts that gave their sizes. The pointers are references and come back null.
void su_libere_entrees(int rat, int n, int*& nbc, int*& nbp, double***& ent, double**& lon)
{
    // Three doubles per pole, or four when rat is 1.
    const size_t w = (size_t)rat + 3;
    for (int e = 0; e < n; e++) {
        // Without a table of counts, no pieces are taken to exist.
        const int nc = nbc ? nbc[e] : 0;
        if (ent && ent[e]) {
            for (int p = 0; p < nc; p++)
                if (ent[e][p])
                    freeC(ent[e][p], (unsigned)((size_t)nbp[e] * w * sizeof(double)));
            rend(ent[e], (size_t)nc);
        }
        if (lon)
            rend(lon[e], (size_t)nc);
    }
    rend(nbc, (size_t)n);
    rend(nbp, (size_t)n);
    rend(ent, (size_t)n);
    rend(lon, (size_t)n);
}

int desalloue_entrees_surface(int rat, int* cpt, int**, int** nbe_ent, int*** nbc_ent, int*** nbp_ent,
                              double***** tab_ent, double**** tab_lon)
{
    if (!nbe_ent)
        return 0;
    for (int d = 1; d >= 0; d--) {
        if (!nbe_ent[d] || cpt[d] <= 0)
            continue;
        for (int c = 0; c < cpt[d]; c++) {
            // su_libere_entrees takes its pointers by reference, so a table that was never made
            // needs a null variable to bind to. New ones are made for each pass.
            int* vide = nullptr;
            double*** pv = nullptr;
            double** lv = nullptr;
            su_libere_entrees(rat, nbe_ent[d][c], nbc_ent[d] ? nbc_ent[d][c] : vide,
                              nbp_ent[d] ? nbp_ent[d][c] : vide, tab_ent[d] ? tab_ent[d][c] : pv,
                              tab_lon[d] ? tab_lon[d][c] : lv);
        }
        // The top tables stay in place with cleared slots, ready for desalloue_adresse_surface.
        rend(nbe_ent[d], (size_t)cpt[d]);
        rend(nbc_ent[d], (size_t)cpt[d]);
        rend(nbp_ent[d], (size_t)cpt[d]);
        rend(tab_ent[d], (size_t)cpt[d]);
        rend(tab_lon[d], (size_t)cpt[d]);
    }
    return 0;
}

int alloue_travail_surface(int, int nbeu, int nbev, int** t_nbcu, int** t_nbcv, int** t_nbpu, int** t_nbpv)
{
    int* cu = bloc<int>((size_t)nbeu);
    int* pu = bloc<int>((size_t)nbeu);
    int* cv = bloc<int>((size_t)nbev);
    int* pv = bloc<int>((size_t)nbev);
    // A zero count ends here with the same code as a failed allocation; whatever was made is
    // released and all four results are null.
    if (nbeu < 1 || nbev < 1 || !cu || !pu || !cv || !pv) {
        rend(cu, (size_t)nbeu), rend(pu, (size_t)nbeu), rend(cv, (size_t)nbev), rend(pv, (size_t)nbev);
        *t_nbcu = *t_nbcv = *t_nbpu = *t_nbpv = nullptr;
        return SU_FIT_MEMOIRE;
    }
    *t_nbcu = cu, *t_nbcv = cv, *t_nbpu = pu, *t_nbpv = pv;
    return 0;
}

// The three result tables are indexed by u entry, curve in that entry, v entry and curve in that
// one. Blocks are freed before the tables that lead to them, and any level may be null after a fit
// that stopped early.
int desalloue_travail_surface(int rat, int nbeu, int nbev, int* nbcu, int* nbcv, int* nbpu, int* nbpv,
                              double***** pos_tabres, double***** min, double***** max)
{
    const size_t w = (size_t)rat + 3;
    for (int i = 0; i < nbeu; i++) {
        const int na = nbcu ? nbcu[i] : 0;
        for (int a = 0; a < na; a++)
            for (int j = 0; j < nbev; j++) {
                const int nb = nbcv ? nbcv[j] : 0;
                for (int b = 0; b < nb; b++) {
                    // A patch has nbpu[i] by nbpv[j] poles: 4 by 6 rational poles make 96 doubles.
                    // The min and max blocks are 3 doubles each.
                    if (pos_tabres && pos_tabres[i] && pos_tabres[i][a] && pos_tabres[i][a][j])
                        rend(pos_tabres[i][a][j][b], (size_t)nbpu[i] * nbpv[j] * w);
                    if (min && min[i] && min[i][a] && min[i][a][j])
                        rend(min[i][a][j][b], 3);
                    if (max && max[i] && max[i][a] && max[i][a][j])
                        rend(max[i][a][j][b], 3);
                }
                // Although t is a copy of the table pointer, the slots reached through it are the
                // real ones, so they are cleared as well.
                for (double***** t : {pos_tabres, min, max})
                    if (t && t[i] && t[i][a])
                        rend(t[i][a][j], (size_t)nb);
            }
        for (double***** t : {pos_tabres, min, max})
            if (t && t[i]) {
                for (int a = 0; a < na; a++)
                    rend(t[i][a], (size_t)nbev);
                rend(t[i], (size_t)na);
            }
    }
    for (double***** t : {pos_tabres, min, max})
        if (t)
            freeC(t, (unsigned)(nbeu * sizeof(double****)));
    // The counts go last because the loops above take their sizes from them.
    rend(nbcu, (size_t)nbeu);
    rend(nbpu, (size_t)nbeu);
    rend(nbcv, (size_t)nbev);
    rend(nbpv, (size_t)nbev);
    return 0;
}
