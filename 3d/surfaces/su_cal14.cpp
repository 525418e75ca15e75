// Surface fitting: the Bezier pieces of one section or guide element (segment, arc, circle,
// curve), with their lengths, in the surface's work plane and direction; the direction of a
// segment element.
#include "su_cal_f.h"
#include "su_cal_int.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_tgt.h"
#include "zvco.h"
#include "zvsu.h"

#include <cmath>
#include <cstring>

namespace {

// A curve as arrays, freed with it when `propre` (the element's own arrays are not).
struct Courbe {
    double* poles = nullptr;
    double* noeuds = nullptr;
    int nbp = 0, deg = 0, nbn = 0, kind = 0;
    // Hand this struct on by pointer or reference, since a copy with the flag set would free the
    // same arrays twice. nbp, nbn and kind must stay those of the allocation, because the
    // destructor computes the freed sizes from them.
    bool propre = false;
    ~Courbe()
    {
        if (propre) {
            su_libere(poles, (size_t)nbp * su_largeur(kind));
            su_libere(noeuds, (size_t)nbn);
        }
    }
};

// The pieces handed out: a table of n pole arrays of nbp poles, w doubles each.
void libere_pieces(double** t, int n, int nbp, int w)
{
    if (!t)
        return;
    for (int p = 0; p < n; p++)
        su_libere(t[p], (size_t)nbp * w);
    freeC(t, (unsigned)(n * sizeof(double*)));
}

// The curve of element ind: a segment gives none (true, kind 0). False for a type without one or
// a failed conversion (*err set).
bool courbe_element(int ind, int proj, int bspline, double tolcourbe, Courbe* c, int* err)
{
    const int type = l_type(ind);
    if (type == 3 || type == 6) {
        double d[9] = {0};
        int32_t n = 3;  // room for three points
        l_tabfca(3, &n, d, ind);
        // Type 6 is read as a point in d[0..2] and the centre in d[6..8], then rewritten as an arc
        // whose start and end coincide. With centre (2, 1, 0) and point (2, 4, 0), r is 3 and the
        // default start is (5, 1, 0).
        if (type == 6) {
            const double r = std::hypot(d[0] - d[6], d[1] - d[7]);
            double s[3] = {d[6] + r, d[7], d[8]};
            if (proj) {
                // Under projection the start is picked among four points of the circle a quarter
                // turn apart. A candidate counts only if its projected third coordinate stays
                // within tolC of d[8]; the one farthest from the origin after projection wins and
                // is taken back by invproj_3d. If none fits, the default start stays.
                double meilleur = -1;
                const double q[4][2] = {{r, 0}, {-r, 0}, {0, r}, {0, -r}};
                for (const auto& o : q) {
                    double p[3] = {d[6] + o[0], d[7] + o[1], d[8]};
                    proj_3d(1, p);
                    const double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                    if (std::fabs(p[2] - d[8]) < tolC && l > meilleur) {
                        meilleur = l;
                        invproj_3d(1, p);
                        std::memcpy(s, p, sizeof s);
                    }
                }
            }
            std::memcpy(d, s, sizeof s);
            std::memcpy(d + 3, s, sizeof s);
        }
        int t = 0;
        const int r = bspline ? cercle_bspline_3d(d, tolcourbe, &c->poles, &c->nbp, &c->deg, &c->noeuds, &c->nbn, &t)
                              : cercle2nurbs(d, &c->poles, &c->nbp, &c->deg, &c->noeuds, &c->nbn, &t);
        if (r != 0 || !c->poles) {
            *err = SU_FIT_CERCLE;
            return false;
        }
        // The converter's code less 99 gives the kind, so 101 becomes 2 and 103 becomes 4, the two
        // kinds that coupe treats as weighted.
        c->kind = t - 99;
        c->propre = true;
        return true;
    }
    if (type == 63 || type == 66 || type_courbe(type)) {
        COURBE k;
        init_courbe(&k);
        if (l_struct_courbe(&k, ind) != 1 || !k.adrpts) {
            *err = SU_FIT_ELEMENT;
            return false;
        }
        c->poles = k.adrpts, c->noeuds = k.adrnod, c->nbp = k.nbp, c->deg = k.deg, c->nbn = k.nbn, c->kind = k.cas;
        return true;
    }
    *err = SU_FIT_ELEMENT;
    return false;
}

// Bezier pieces of a curve with rat + 3 doubles a pole; false for a rational curve under rat 0
// (its weights have no place) or a failed cut.
bool coupe(const Courbe& c, int rat, int bitsub, double*** t, int* n, int* nbp)
{
    *t = nullptr, *n = 0, *nbp = 0;
    if (!rat && (c.kind == 2 || c.kind == 4))
        return false;
    return decomp_courbe(c.poles, c.nbp, c.deg, c.noeuds, c.nbn, c.kind, rat, bitsub, t, n, nbp) == 1;
}

// Mirrored poles exchange their weights, each keeping its Cartesian place.
void inversion_h_mem(double* p, int nbp)
{
    // The poles are stored multiplied by their weight, hence the division by the old weight before
    // the new one goes in; both weights must be non-zero. A pole (2, 4, 6, 2) facing a weight of 3
    // becomes (3, 6, 9, 3), still at (1, 2, 3). With an odd count the middle pole is left as it
    // is.
    for (int i = 0; i < nbp / 2; i++) {
        double* a = p + 4 * i;
        double* b = p + 4 * (nbp - 1 - i);
        const double wa = a[3], wb = b[3];
        for (int c = 0; c < 3; c++) {
            a[c] = a[c] / wa * wb;
            b[c] = b[c] / wb * wa;
        }
        a[3] = wb, b[3] = wa;
    }
}

// Pieces of one element before the change of plane and the reversal: 0, 231 or 259.
int det_poles_courbes_ssproj(int proj, int rat, int cas, int bitsub, int bspline, double tolcourbe, int bsens,
                             int ind, int* nbc, int* nbp, double*** pos_tabpol, double** lon)
{
    const int dim2d = cas == 21;
    const int w = rat + 3;
    *nbc = 0, *nbp = 0, *pos_tabpol = nullptr, *lon = nullptr;
    // A segment needs no conversion or cut: its two ends are the poles of a single piece, with
    // weight 1 when rat is set. Its length is filled even for cas 0, unlike that of the curves
    // below.
    if (l_type(ind) == 2) {
        double d[9] = {0};
        int32_t n = 3;  // room for three points
        l_tabfca(3, &n, d, ind);
        auto** t = static_cast<double**>(su_zero(sizeof(double*)));
        auto* l = static_cast<double*>(su_zero(sizeof(double)));
        double* p = static_cast<double*>(su_zero(2 * w * sizeof(double)));
        if (!t || !l || !p) {
            su_libere(p, 2 * (size_t)w);
            if (t)
                freeC(t, sizeof(double*));
            su_libere(l, 1);
            return SU_FIT_MEMOIRE;
        }
        for (int k = 0; k < 2; k++) {
            std::memcpy(p + k * w, d + 3 * k, 3 * sizeof(double));
            if (rat)
                p[k * w + 3] = 1.0;
        }
        // With cas 21 lengths are measured in x and y only: a segment from (0, 0, 0) to (3, 4, 12)
        // has length 5 there and 13 in the other cases. The poles keep their third coordinate
        // either way.
        const double dz = dim2d ? 0.0 : d[5] - d[2];
        l[0] = std::sqrt((d[3] - d[0]) * (d[3] - d[0]) + (d[4] - d[1]) * (d[4] - d[1]) + dz * dz);
        t[0] = p;
        *nbc = 1, *nbp = 2, *pos_tabpol = t, *lon = l;
        return 0;
    }
    Courbe c;
    int err = 0;
    if (!courbe_element(ind, proj, bspline, tolcourbe, &c, &err))
        return err;
    double** t = nullptr;
    int n = 0, np = 0;
    if (!coupe(c, rat, bitsub, &t, &n, &np))
        return SU_FIT_ELEMENT;
    auto* l = static_cast<double*>(su_zero(n * sizeof(double)));
    if (!l) {
        libere_pieces(t, n, np, w);
        return SU_FIT_MEMOIRE;
    }
    if (cas != 0)
        for (int p = 0; p < n; p++)
            calcul_longueur_courbe(t[p], np, 0, nullptr, 0, rat + 1, dim2d, 1.0, &l[p]);
    // The weights are exchanged here because the caller reverses the poles afterwards when bsens
    // is set: the places end up reversed while the weights keep their original sequence along the
    // piece.
    if (!bspline && bsens && l_type(ind) != 2 && c.kind == 2 && rat)
        for (int p = 0; p < n; p++)
            inversion_h_mem(t[p], np);
    *nbc = n, *nbp = np, *pos_tabpol = t, *lon = l;
    return 0;
}

}  // namespace

// The result sizes the entries that det_poles_courbes later fills, so bitsub, bspline and
// tolcourbe must be the same in both calls. Zero stands for an unusable type as well as for a
// failed conversion or cut.
int nombre_courbes_unitaires(int ind, int bitsub, int bspline, double tolcourbe)
{
    const int type = l_type(ind);
    if (type == 2)
        return 1;
    if (type == 9)
        return 4;
    if (type != 3 && type != 6 && type != 63 && type != 66 && !type_courbe(type))
        return 0;
    Courbe c;
    int err = 0;
    if (!courbe_element(ind, 0, bspline, tolcourbe, &c, &err))
        return 0;
    double** t = nullptr;
    int n = 0, np = 0;
    const int rat = c.kind == 2 || c.kind == 4;
    if (!coupe(c, rat, bitsub, &t, &n, &np))
        return 0;
    libere_pieces(t, n, np, rat + 3);
    return n;
}

// On success the caller owns the piece table, its pole arrays and the lengths. SU_FIT_PLAN returns
// before the outputs are touched; the later errors leave them at zero and null. Pieces are cut,
// then reversed, then either projected or, for cas 2 to 4, handed to su_section_sur_guide.
int det_poles_courbes(int rat, int cas, int unisec, int bitsub, int bspline, double tolcourbe, int possurf,
                      int tgtsurf, int ind, int bsens, int npsur, double** tab_mat, double** tab_tgt, int prem,
                      int nbri, int nbrip, double* loncol, double lonc, int* nbc, int* nbp, double*** pos_tabpol,
                      double** lon)
{
    const bool balayage = cas >= 2 && cas <= 4;
    int proj = 0;
    if (!balayage) {
        int err = 0;
        proj = validite_projection(npsur, l_plan(ind), &err);
        if (err)
            return SU_FIT_PLAN;
    }
    int r = det_poles_courbes_ssproj(proj, rat, cas, bitsub, bspline, tolcourbe, bsens, ind, nbc, nbp, pos_tabpol,
                                     lon);
    if (r)
        return r;
    const int n = *nbc, np = *nbp, w = rat + 3;
    double** t = *pos_tabpol;
    double* l = *lon;
    if (bsens) {
        // The order of the pieces and the direction inside each piece must both turn, and the
        // lengths follow their piece: 1, 2, 4 become 4, 2, 1.
        for (int a = 0, b = n - 1; a < b; a++, b--) {
            std::swap(t[a], t[b]);
            std::swap(l[a], l[b]);
        }
        for (int p = 0; p < n; p++)
            inversion_tab_pole(np, w, t[p]);
    }
    if (proj)
        for (int p = 0; p < n; p++)
            for (int k = 0; k < np; k++) {
                // proj_3d gets plain coordinates, so a weighted pole is divided out first and
                // multiplied again after: (4, 6, 8, 2) goes through as (2, 3, 4). The weight
                // itself is unchanged, and the test on tolmC keeps a vanishing weight out of the
                // division.
                double* q = t[p] + (size_t)k * w;
                const double h = w == 4 ? q[3] : 1.0;
                const bool pese = std::fabs(h) > tolmC;
                double x[3];
                for (int c = 0; c < 3; c++)
                    x[c] = pese ? q[c] / h : 0.0;
                proj_3d(1, x);
                for (int c = 0; c < 3; c++)
                    q[c] = pese ? x[c] * h : x[c];
            }
    if (balayage) {
        r = su_section_sur_guide(rat, cas, unisec, possurf, tgtsurf, npsur, ind, tab_mat, tab_tgt, prem, nbri,
                                 nbrip, loncol, lonc, n, np, t);
        if (r) {
            libere_pieces(t, n, np, w);
            su_libere(l, (size_t)n);
            *nbc = 0, *nbp = 0, *pos_tabpol = nullptr, *lon = nullptr;
            return r;
        }
    }
    return 0;
}

int det_poles_isoextr_ssproj(int rat, int cas, int bitsub, int ind, int, int uv, double t, int* nbc, int* nbp,
                             double*** pos_tabpol, double** lon)
{
    *nbc = 0, *nbp = 0, *pos_tabpol = nullptr, *lon = nullptr;
    CARREAU car;
    init_carreau(&car);
    if (l_carreau_surface(&car, 0, 0, ind) != 1)
        return SU_FIT_CARREAU;
    if (car.cas != 1 && car.cas != 2)
        return SU_FIT_ISO_CAS;
    Courbe c;
    if (isoparam(car, uv, t, 0.0, 1.0, tolC, &c.poles, &c.nbp, &c.deg, &c.noeuds, &c.nbn, &c.kind) != 0 || !c.poles)
        return SU_FIT_ISO;
    // From here c owns what isoparam built, so the returns below free it.
    c.propre = true;
    double** tab = nullptr;
    int n = 0, np = 0;
    if (!coupe(c, rat, bitsub, &tab, &n, &np))
        return SU_FIT_ISO;
    auto* l = static_cast<double*>(su_zero(n * sizeof(double)));
    if (!l) {
        libere_pieces(tab, n, np, rat + 3);
        return SU_FIT_MEMOIRE;
    }
    if (cas != 0)
        for (int p = 0; p < n; p++)
            calcul_longueur_courbe(tab[p], np, 0, nullptr, 0, rat + 1, 0, 1.0, &l[p]);
    *nbc = n, *nbp = np, *pos_tabpol = tab, *lon = l;
    return 0;
}

int det_poles_courbes_isopar(int, int, int, int, int, int, double, int*, int*, double***, double**) { return 0; }

int calcul_direction(int nplanref, int deb, int mod, int, int, double* vt, double* axe)
{
    for (int c = 0; c < 3; c++)
        vt[c] = axe[c] = 0.0;
    // An index at or above MAXELT_gen is not an error: vt and axe stay zero and the code is 0.
    if (deb >= MAXELT_gen)
        return 0;
    if (!refer_elt(deb))
        return SU_FIT_REFERENCE;
    if (l_type(deb) != 2)
        return SU_FIT_SEGMENT;
    double d[9] = {0};
    int32_t n = 3;  // room for three points
    l_tabfca(3, &n, d, deb);
    int err = 0;
    if (validite_projection(nplanref, l_plan(deb), &err))
        proj_3d(2, d);
    // Modes 2 and 12 anchor the axis at the second end, the others at the first; modes from 10 up
    // turn the direction round. For ends (0, 0, 0) and (1, 0, 5), mod 12 gives axe (1, 0, 5) and
    // vt (-1, 0, -5). vt is not normalised.
    const double* a = (mod == 2 || mod == 12) ? d + 3 : d;
    for (int c = 0; c < 3; c++) {
        axe[c] = a[c];
        vt[c] = mod < 10 ? d[3 + c] - d[c] : d[c] - d[3 + c];
    }
    // A plane error is reported only here, so vt and axe are filled even then.
    return err ? SU_FIT_PLAN : 0;
}
