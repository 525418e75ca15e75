// Isoparametric sub-surfaces: the iso-curve of a one-patch surface at a parameter and the part
// of it between four parameter limits, rebuilt from the source surface by their executor.
#include "zvsu.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_cou.h"
#include "bd_pla.h"
#include "ge_prj.h"
#include "ge_tgt.h"
#include "zvco.h"
#include "agc_dia.h"
#include "agc_his.h"
#include "agc_pro.h"
#include "ba_att.h"
#include "ba_boi.h"
#include "ba_eta.h"
#include "ba_mon.h"
#include "ba_trc.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "x11_ini.h"
#include "ba_dmo.h"
#include <memory>
#include "su_cmd_int.h"
#include "bd_loc.h"

namespace {

// Codes given back by the executors: 248 when the computation yields no curve or patch, 158 when
// the source element cannot be read. The parallel, link and merge executors share the second one.
constexpr int SANS_RESULTAT = 248, SOURCE_ABSENTE = 158;

// Kinds 1 to 4 are those this code can carry past the 0 to 1 range, by evaluating the patches of a
// Bezier grid outside their own limits. The isoparametric dialogue uses the same test, so that it
// does not accept a value the executor would refuse.
bool etendue(int cas) { return cas >= 1 && cas <= 4; }

// The row or column of a grid of n patches holding parameter t and the local parameter there
// (outside 0 to 1 beyond the first or last patch).
int rangee(int n, double t, double* local)
{
    // With n = 4 and t = 0.6 the product is 2.4, so patch 2 is taken with local parameter 0.4.
    int i = int(n * t);
    // The clamp keeps the index on a real patch and lets the local parameter run outside 0 to 1
    // instead. With n = 4, t = 1 gives patch 3 at 1, t = 1.1 gives patch 3 at 1.4 and t = -0.1
    // gives patch 0 at -0.4. It needs n of at least 1.
    i = std::clamp(i, 0, n - 1);
    *local = n * t - i;
    return i;
}

// The Bezier grid of one patch, freed with it.
struct Grille {
    // Indexed as g[row][column], with c columns and r rows. It stays null when the decomposition
    // gives no grid, which calcul_isoparam tests before it goes beyond the patch.
    CARREAU** g = nullptr;
    int c = 0, r = 0;
    explicit Grille(const CARREAU& p) { agm_decompose_surface(p, &g, &c, &r); }
    // The counts must still be those of the decomposition at this point. Code that works on the
    // grid may replace single cells, as coupe does, but must not change c or r.
    ~Grille() { libere_liste_carreau(g, c, r); }
    // A copy would hold the same grid pointer and free it a second time, so copying is ruled out.
    Grille(const Grille&) = delete;
    Grille& operator=(const Grille&) = delete;
};

// Used on the success and the failure path of calcul_isoparam alike: the poles of each curve are
// released first, then the vector is emptied.
void libere_liste_courbe(std::vector<COURBE>& courbes)
{
    for (COURBE& k : courbes) libere_courbe(k);
    courbes.clear();
}

// Patch q replaced by its part over [u0, u1] x [v0, v1]; false when it could not be made.
bool coupe(CARREAU& q, double u0, double u1, double v0, double v1)
{
    // The part is built in a separate patch, so q is still whole when the cut fails. It can be
    // freed only after the part exists, since the part is computed from it.
    CARREAU s;
    agm_isoparacarreau(q, u0, u1, v0, v1, &s);
    if (!s.adrpts) return false;
    s.nbcl = 0, s.adrnbp = nullptr, s.adrlim = nullptr;
    libere_carreau(q);
    q = s;
    return true;
}

}  // namespace

// Gives 1 with the curve in k, or 0. Inside 0 to 1 the patch is evaluated directly; outside, one
// piece is taken from each grid patch along the fixed row (direction 0) or column (direction 1)
// and the pieces are joined. With two rows, direction 0 and t = 1.25, the pieces come from row 1
// at local parameter 1.5. The caller frees k.
int calcul_isoparam(CARREAU c, CARREAU** grille, int nc, int nr, int direction, double t, double tol, COURBE* k)
{
    // Done before any early return, so that a caller may hand k to libere_courbe even when the
    // answer is 0.
    init_courbe(k);
    if (t > -tolmC && t < 1 + tolmC) return agm_isoparametrique(c, direction, t, 0, 1, tol, k) == 0 && k->adrpts;
    // Kinds outside 1 to 4 have an iso-curve inside the patch but none beyond it.
    if (!etendue(c.cas) || !grille) return 0;
    std::vector<COURBE> pieces;
    double l = 0;
    // The curve runs across n patches while the other index stays at fixe, which is why the two
    // counts are exchanged between this line and the next.
    const int n = direction == 0 ? nc : nr;
    const int fixe = rangee(direction == 0 ? nr : nc, t, &l);
    for (int m = 0; m < n; m++) {
        COURBE p;
        const CARREAU& q = direction == 0 ? grille[fixe][m] : grille[m][fixe];
        // A zero code without poles counts as a failure too. The pieces gathered so far are
        // released, as a curve with a gap in it cannot be joined.
        if (agm_isoparametrique(q, direction, l, 0, 1, tol, &p) != 0 || !p.adrpts) {
            libere_liste_courbe(pieces);
            return 0;
        }
        pieces.push_back(p);
    }
    // The code is kept in r because the pieces have to be freed after the join whether it
    // succeeded or not.
    const int r = agm_recompose_courbe(k, int(pieces.size()), pieces.data());
    libere_liste_courbe(pieces);
    return r == 0 && k->adrpts ? 1 : 0;
}

namespace {

// Gives 1 with the part in sortie, or 0. lim[0] and lim[1] bound v, lim[2] and lim[3] bound u.
// Limits given in the wrong order are exchanged in the caller's array. When a limit lies outside
// the patch the cells of the grid are cut in place, so the grid is of no further use afterwards.
int calcul_isocarreau(CARREAU c, CARREAU** grille, int nc, int nr, double* lim, CARREAU* sortie)
{
    init_carreau(sortie);
    // Limits closer than epsuv would give a part without width, so they are refused before
    // anything is computed.
    if (!etendue(c.cas) || std::fabs(lim[0] - lim[1]) < epsuv || std::fabs(lim[2] - lim[3]) < epsuv) return 0;
    if (lim[1] < lim[0]) std::swap(lim[0], lim[1]);
    if (lim[3] < lim[2]) std::swap(lim[2], lim[3]);
    // A part lying wholly inside the patch, within epsuv, is extracted from the patch in one call.
    // The grid is needed only when a limit goes beyond it.
    const bool dedans = std::all_of(lim, lim + 4, [](double x) { return x >= -epsuv && x <= 1 + epsuv; });
    if (dedans) {
        // The u limits come first in this call, hence the pair 2, 3 before the pair 0, 1.
        agm_isoparacarreau(c, lim[2], lim[3], lim[0], lim[1], sortie);
        sortie->nbcl = 0, sortie->adrnbp = nullptr, sortie->adrlim = nullptr;
    } else {
        int ligne[2], colonne[2];
        for (int k = 0; k < 4; k++) {
            double l = 0;
            if (k < 2) {
                const int i = ligne[k] = rangee(nr, lim[k], &l);
                for (int j = 0; j < nc; j++)
                    if (!coupe(grille[i][j], 0, 1, k == 0 ? l : 0, k == 0 ? 1 : l)) return 0;
            } else {
                const int j = colonne[k - 2] = rangee(nc, lim[k], &l);
                for (int i = 0; i < nr; i++)
                    if (!coupe(grille[i][j], k == 2 ? l : 0, k == 2 ? 1 : l, 0, 1)) return 0;
            }
        }
        // Size of the window of cells that is kept. Columns 1 to 3 give nu = 3. The limits were
        // put in ascending order above, so neither count falls below 1.
        const int nu = colonne[1] - colonne[0] + 1, nv = ligne[1] - ligne[0] + 1;
        std::vector<CARREAU*> lignes(static_cast<size_t>(nv));
        // The row pointers point into the grid itself, moved along to the first kept column. No
        // cell is copied, so the grid must live until the recomposition is done.
        for (int i = 0; i < nv; i++) lignes[size_t(i)] = grille[ligne[0] + i] + colonne[0];
        if (agm_recompose_surface(lignes.data(), nu, nv, sortie) != 0) return 0;
        sortie->nbcl = 0, sortie->adrnbp = nullptr, sortie->adrlim = nullptr;
    }
    if (!sortie->adrpts) return 0;
    // The box starts inverted so that the first pole sets both bounds, and is then measured from
    // the new poles. A pole takes rat + 3 doubles: three coordinates and a weight when rational.
    for (int k = 0; k < 3; k++) sortie->mincar[k] = infiniC, sortie->maxcar[k] = -infiniC;
    agm_min_max_liste_pts(sortie->rat + 3, sortie->nbpu * sortie->nbpv, sortie->adrpts, sortie->mincar,
                          sortie->maxcar);
    return 1;
}

}  // namespace

// Rebuilds the element from its history alone: it reads the code, the limits and the source,
// computes the sub-surface or the iso-curve, and replaces the stored geometry. The first argument
// is not used. A failure after the history check marks the element with a_exis and gives back the
// code.
int exec_surf_isoparam(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    int code = 0;
    l_ent_his(0, &code, elt);
    // Code 20253 gives 1, a sub-surface; code 20252 gives 0, an iso-curve.
    const int genre = code - 20252;
    // The defaults cover the whole patch. For a curve the same slots mean something else: lim[0]
    // is the parameter and the whole part of lim[1] the direction.
    double lim[4] = {0, 1, 0, 1};
    for (int i = 0; i < 4; i++) l_dou_his(i, &lim[i], elt);
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, elt);
    // The sign of the stored reference is dropped, since only the element number serves here. It
    // is checked against MAXELT_gen before refer_elt gets it.
    const int source = std::abs(t.p0);
    if (source >= MAXELT_gen || !refer_elt(source)) {
        a_exis(elt);
        return SOURCE_ABSENTE;
    }
    SURF s;
    init_surface(&s);
    CARREAU c;
    init_carreau(&c);
    // Only patch (0, 0) is read, so the source is taken as a surface of one patch.
    if (!l_struct_surface(&s, source) || !l_carreau_surface(&c, 0, 0, source)) {
        a_exis(elt);
        return SOURCE_ABSENTE;
    }
    // The kind and the rational flag come from the surface header. They must be set before the
    // grid is built, since the later steps choose their path and pole size by them.
    c.cas = s.cas, c.rat = s.rat;
    int r = 0, type = 0;
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    CARREAU sous;
    init_carreau(&sous);
    COURBE k;
    init_courbe(&k);
    {
        // The grid is needed only while the result is computed, and this block frees it before the
        // database is touched.
        Grille g(c);
        if (genre == 1) {
            if (!calcul_isocarreau(c, g.g, g.c, g.r, lim, &sous)) r = SANS_RESULTAT;
            // Kind 1 becomes element type 110 and kind 2 type 111. For curves the offset is 99, so
            // kind 1 becomes type 100.
            type = sous.cas + 109;
            std::copy(sous.mincar, sous.mincar + 3, boite);
            std::copy(sous.maxcar, sous.maxcar + 3, boite + 3);
        } else {
            // The stored direction carries a fraction, as in 1.1, and int() cuts it back to 1.
            if (!calcul_isoparam(c, g.g, g.c, g.r, int(lim[1]), lim[0], 10 * tolC, &k)) r = SANS_RESULTAT;
            type = k.cas + 99;
            if (!r) agm_min_max_liste_pts(k.rat + 3, k.nbp, k.adrpts, boite, boite + 3);
        }
    }
    if (r) {
        // Both results were initialised, so both can be freed here although only one of them was
        // computed.
        libere_carreau(sous);
        libere_courbe(k);
        a_exis(elt);
        return r;
    }
    if (genre == 1) {
        // The old surface is removed before the new one is created, so a rebuild does not keep
        // patches of the earlier result. The header written is the one read from the source, with
        // its patch counts, kind and rational flag replaced.
        sup_sur(elt);
        cre_sur(elt);
        s.nbcu = s.nbcv = 1;
        s.cas = sous.cas, s.rat = sous.rat;
        e_struct_surface(&s, elt);
        e_carreau_surface(&sous, 0, 0, elt);
    } else {
        COURBE ancienne;
        init_courbe(&ancienne);
        // The display count of the old curve has to be read before sup_cou removes it. An element
        // without a curve yet takes the current setting.
        const int nb = l_struct_courbe(&ancienne, elt) ? ancienne.nb : istate[IS_NB_COURBES];
        sup_cou(elt);
        cre_cou(elt);
        k.nb = nb;
        e_struct_courbe(&k, elt);
    }
    e_type(type, elt);
    e_tabfca(3, 2, boite, elt);
    // The element is marked as existing only after its geometry, type and box have been written.
    e_exis(elt);
    traitebdddra(elt);
    return 0;
}

// ---- Patch reorientation: a chosen border brought to the first or last column of poles.

namespace {

// Mirrors a knot array: reversed, each t replaced by t0 + tn-1 - t.
void miroir_noeuds(double* t, int n)
{
    // Arrays that are absent or have fewer than two knots stay as they are. Otherwise the end
    // values and the rising order are kept: 0, 0, 0.3, 1, 1 becomes 0, 0, 0.7, 1, 1.
    if (!t || n < 2) return;
    const double s = t[0] + t[n - 1];
    std::reverse(t, t + n);
    for (int i = 0; i < n; i++) t[i] = s - t[i];
}

// Null stands both for a patch without knots and for a failed allocation. The copy belongs to the
// reoriented patch, so the source can be freed separately.
double* copie_noeuds(const double* t, int n)
{
    if (!t || n <= 0) return nullptr;
    double* c = nullptr;
    if (!alloue_adnod_car(n, &c) || !c) return nullptr;
    std::copy(t, t + n, c);
    return c;
}

}  // namespace

// Borders 1 and 2 are the first and last rows of poles, 3 and 4 the first and last columns. The
// chosen one ends up as the last column when cote is 0 and as the first otherwise; a negative bord
// also reverses the direction along it. The result has its own poles and knots, s keeps its own,
// and 83 means no memory.
int reoriente_surface(int cote, CARREAU s, int bord, CARREAU* r)
{
    const int w = s.rat + 3, b = std::abs(bord);
    CARREAU c = s;
    c.adrpts = nullptr;
    if (!alloue_adpts_car(s.nbpu, s.nbpv, s.rat, &c.adrpts) || !c.adrpts) return 83;
    if (b == 1 || b == 2) {
        // Borders 1 and 2 run along u, so the patch is transposed to make them columns: pole (i,
        // j) moves to (j, i), and counts, degrees and knots change places with it. After that
        // border 1 is the first column and border 2 the last.
        std::swap(c.nbpu, c.nbpv), std::swap(c.nbnu, c.nbnv), std::swap(c.degu, c.degv);
        for (int j = 0; j < s.nbpv; j++)
            for (int i = 0; i < s.nbpu; i++)
                std::copy_n(s.adrpts + size_t(i + s.nbpu * j) * w, w, c.adrpts + size_t(j + c.nbpu * i) * w);
        c.adrnou = copie_noeuds(s.adrnov, s.nbnv);
        c.adrnov = copie_noeuds(s.adrnou, s.nbnu);
    } else {
        std::copy_n(s.adrpts, size_t(s.nbpu) * s.nbpv * w, c.adrpts);
        c.adrnou = copie_noeuds(s.adrnou, s.nbnu);
        c.adrnov = copie_noeuds(s.adrnov, s.nbnv);
    }
    // After the possible transposition, borders 1 and 3 lie in the first column and 2 and 4 in the
    // last. The rows are reversed only when that is not the side cote asks for, and the u knots
    // are mirrored along with the poles so that the shape stays the same.
    if ((cote == 0 && (b == 1 || b == 3)) || (cote != 0 && (b == 2 || b == 4))) {
        for (int j = 0; j < c.nbpv; j++) inversion_tab_pole(c.nbpu, w, c.adrpts + size_t(c.nbpu) * j * w);
        miroir_noeuds(c.adrnou, c.nbnu);
    }
    if (bord < 0) {
        // The poles of one column are not next to each other in memory, so they pass through this
        // buffer to be reversed as one run.
        std::vector<double> colonne(size_t(c.nbpv) * w);
        for (int i = 0; i < c.nbpu; i++) {
            for (int j = 0; j < c.nbpv; j++)
                std::copy_n(c.adrpts + size_t(i + c.nbpu * j) * w, w, colonne.data() + size_t(j) * w);
            inversion_tab_pole(c.nbpv, w, colonne.data());
            for (int j = 0; j < c.nbpv; j++)
                std::copy_n(colonne.data() + size_t(j) * w, w, c.adrpts + size_t(i + c.nbpu * j) * w);
        }
        miroir_noeuds(c.adrnov, c.nbnv);
    }
    *r = c;
    return 0;
}

// The turned patch serves only to build the grid and is freed here. The grid belongs to the
// caller, and 302 reports that none could be made.
int reoriente_decompose_surface(int cote, CARREAU s, int bord, CARREAU*** grille, int* nc, int* nr)
{
    CARREAU t;
    init_carreau(&t);
    if (int r = reoriente_surface(cote, s, bord, &t)) return r;
    agm_decompose_surface(t, grille, nc, nr);
    libere_carreau(t);
    return *grille ? 0 : 302;
}

// ---- Sample grids of a patch and the spline patch fitted through them (parallel and link).

namespace {

// 100 is given when a sample point has no usable frame, 302 when a grid is missing or too small to
// sample or fit, and 303 when the parallel executor meets a kind outside 1 to 4.
constexpr int NORMALE_ABSENTE = 100, NON_DECOMPOSABLE = 302, GENRE_REFUSE = 303;

// Asks for at least one element, so a count of 0 still gives a pointer that can be told from a
// failure.
template <class T>
T* bloc(size_t n)
{
    return static_cast<T*>(mallocC_vierge(unsigned(std::max<size_t>(n, 1) * sizeof(T))));
}
// freeC takes the size as well, so n must be the count given to bloc. A null pointer is accepted,
// which lets cleanup run over arrays that were filled only in part.
template <class T>
void rend(T* p, size_t n)
{
    if (p) freeC(p, unsigned(std::max<size_t>(n, 1) * sizeof(T)));
}

void unitaire3(double* v)
{
    // A vector of length 0 is left as it is instead of being divided by zero.
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (int k = 0; k < 3; k++) v[k] /= l;
}

// The frame of a patch at (u, v); where it fails the parameters are nudged towards the middle
// of the patch. False when no nearby frame exists.
bool triedre(const CARREAU& c, double u, double v, double* pt, double* tu, double* tv, double* n)
{
    // The nudge grows from nothing to a hundredth of the way to the middle: for u = 0 the last try
    // is at 0.005, for u = 1 at 0.995. This gives a direction near an edge drawn together to a
    // point, where a tangent vanishes.
    for (double d : {0.0, 1e-6, 1e-4, 1e-2}) {
        const double a = u + (0.5 - u) * d, b = v + (0.5 - v) * d;
        if (point_triedre_carreau(c, a, b, pt, tu, tv, n) == 0) {
            // Only the directions may come from the nudged place. The point is evaluated again at
            // the true parameters, so that samples on a border stay on it.
            if (d != 0) point_carreau(c, u, v, pt);
            unitaire3(tu), unitaire3(tv);
            return true;
        }
    }
    return false;
}

}  // namespace

// Frees nv rows of nu samples and nu columns of nv samples. Null tables are accepted, and so are
// null entries inside a table, which an allocation that stopped half way depends on. The caller's
// own pointers are not reset.
int desalloue_caracs_offset_surface(int nu, int nv, int** drl, int** drc, double** tgl, double** tgc, double** ptl,
                                    double** ptc)
{
    for (int i = 0; i < nv; i++) {
        if (drl) rend(drl[i], size_t(nu));
        if (tgl) rend(tgl[i], 3 * size_t(nu));
        if (ptl) rend(ptl[i], 3 * size_t(nu));
    }
    for (int j = 0; j < nu; j++) {
        if (drc) rend(drc[j], size_t(nv));
        if (tgc) rend(tgc[j], 3 * size_t(nv));
        if (ptc) rend(ptc[j], 3 * size_t(nv));
    }
    // The tables of pointers go last, because the loops above still read them.
    rend(drl, size_t(nv)), rend(tgl, size_t(nv)), rend(ptl, size_t(nv));
    rend(drc, size_t(nu)), rend(tgc, size_t(nu)), rend(ptc, size_t(nu));
    return 0;
}

// Samples su by sv points on each grid patch, moved by distance along the normal. Points are
// stored twice, by rows with the u tangents and by columns with the v tangents, as the fitting
// needs runs in both directions. The outputs are written only on success. The drl and drc arrays
// are allocated here and filled in creation_courbes_interpolation.
int affecte_caracs_offset_surface(int plan, int plan_carreau, int su, int sv, CARREAU** grille, int nc, int nr,
                                  double distance, int* nu, int* nv, int*** drl, int*** drc, double*** tgl,
                                  double*** tgc, double*** ptl, double*** ptc)
{
    int err = 0;
    const bool porte = validite_projection(plan, plan_carreau, &err);
    if (err) return err;
    // At least two samples each way are needed, since su - 1 and sv - 1 are divisors below.
    if (su < 2 || sv < 2 || nc < 1 || nr < 1) return NON_DECOMPOSABLE;
    // Neighbouring patches share the samples on their common border: two patches of four samples
    // give 7 columns, not 8.
    const int NU = nc * (su - 1) + 1, NV = nr * (sv - 1) + 1;
    int **rl = bloc<int*>(size_t(NV)), **rc = bloc<int*>(size_t(NU));
    double **tl = bloc<double*>(size_t(NV)), **tc = bloc<double*>(size_t(NU));
    double **pl = bloc<double*>(size_t(NV)), **pc = bloc<double*>(size_t(NU));
    bool ok = rl && rc && tl && tc && pl && pc;
    for (int i = 0; ok && i < NV; i++)
        ok = (rl[i] = bloc<int>(size_t(NU))) && (tl[i] = bloc<double>(3 * size_t(NU))) &&
             (pl[i] = bloc<double>(3 * size_t(NU)));
    for (int j = 0; ok && j < NU; j++)
        ok = (rc[j] = bloc<int>(size_t(NV))) && (tc[j] = bloc<double>(3 * size_t(NV))) &&
             (pc[j] = bloc<double>(3 * size_t(NV)));
    int r = ok ? 0 : 83;
    for (int k = 0; k < nr && !r; k++)
        for (int l = 0; l < nc && !r; l++)
            for (int i = 0; i < sv && !r; i++)
                for (int j = 0; j < su; j++) {
                    const double u = double(j) / (su - 1), v = double(i) / (sv - 1);
                    double p[3], tu[3], tv[3], n[3];
                    if (!triedre(grille[k][l], u, v, p, tu, tv, n)) {
                        r = NORMALE_ABSENTE;
                        break;
                    }
                    // Points and directions are carried into the target plane before the shift, so
                    // the distance is applied along the carried normal. Points go through proj_3d
                    // and directions through rotproj_3d.
                    if (porte) proj_3d(1, p), rotproj_3d(1, tu), rotproj_3d(1, tv), rotproj_3d(1, n);
                    for (int c = 0; c < 3; c++) p[c] += distance * n[c];
                    // The last sample of one patch and the first of the next fall on the same
                    // index: with su = 4, patch 0 at j = 3 and patch 1 at j = 0 both give x = 3.
                    // The patch visited later leaves its values there.
                    const int x = l * (su - 1) + j, y = k * (sv - 1) + i;
                    std::copy_n(p, 3, pl[y] + 3 * x), std::copy_n(tu, 3, tl[y] + 3 * x);
                    std::copy_n(p, 3, pc[x] + 3 * y), std::copy_n(tv, 3, tc[x] + 3 * y);
                }
    if (r) {
        desalloue_caracs_offset_surface(NU, NV, rl, rc, tl, tc, pl, pc);
        return r;
    }
    *nu = NU, *nv = NV;
    *drl = rl, *drc = rc, *tgl = tl, *tgc = tc, *ptl = pl, *ptc = pc;
    return 0;
}

namespace {

// Homogeneous pole k of a 4 x 4 rational cell.
double* pole(double* p, int k) { return p + 4 * k; }
// Divides by the weight, which must not be 0.
void cartesien4(const double* q, double* x)
{
    for (int c = 0; c < 3; c++) x[c] = q[c] / q[3];
}

// The cubic span between two points with their tangents; 0 or the fitting's code.
int travee(const double* a, const double* b, const double* ta, const double* tb, double* span)
{
    // Two points and two tangents make one span, written to span as four homogeneous poles, hence
    // 16 doubles.
    double pts[6], tg[6];
    std::copy_n(a, 3, pts), std::copy_n(b, 3, pts + 3);
    std::copy_n(ta, 3, tg), std::copy_n(tb, 3, tg + 3);
    int garde[2] = {1, 1}, genre = 0;
    return calcul_poles_beziers(2, pts, garde, tg, &genre, span, 1.0);
}

// Builds one rational bicubic cell between each pair of neighbouring row curves and column curves.
// The 12 outer poles are copied from those curves, and the four inner ones are estimated once
// along u and once along v and averaged. Poles are numbered 0 to 15, with 0 to 3 on the lower row
// and 12 to 15 on the upper one.
int relie_courbes_interpolation(int nb, int nbu, int nbv, int plan, int NU, int NV, double** tgl, double** tgc,
                                double** lignes, double** colonnes, int* nbcu, int* nbcv, CARREAU*** grille,
                                double* mini, double* maxi, int* type)
{
    *type = 111;
    const int cu = NU - 1, cv = NV - 1;
    if (cu < 1 || cv < 1) return NON_DECOMPOSABLE;
    CARREAU** g = nullptr;
    if (!alloue_liste_carreau_surface(cu, cv, &g)) return 83;
    // Every cell is initialised before the first is filled, so that the whole grid can be freed
    // when a later cell fails.
    for (int l = 0; l < cv; l++)
        for (int e = 0; e < cu; e++) init_carreau(&g[l][e]);
    int r = 0;
    for (int l = 0; l < cv && !r; l++)
        for (int e = 0; e < cu && !r; e++) {
            double* p = nullptr;
            if (!alloue_adpts_car(4, 4, 1, &p) || !p) {
                r = 83;
                break;
            }
            // Each span of a curve takes 16 doubles. The row curves supply the corner poles too,
            // so the column curves below add only their two middle poles.
            std::copy_n(lignes[l] + 16 * e, 16, pole(p, 0));
            std::copy_n(lignes[l + 1] + 16 * e, 16, pole(p, 12));
            std::copy_n(colonnes[e] + 16 * l + 4, 4, pole(p, 4));
            std::copy_n(colonnes[e] + 16 * l + 8, 4, pole(p, 8));
            std::copy_n(colonnes[e + 1] + 16 * l + 4, 4, pole(p, 7));
            std::copy_n(colonnes[e + 1] + 16 * l + 8, 4, pole(p, 11));
            double tu1[2][3], tu2[2][3], tv1[2][3], tv2[2][3];
            for (int k = 0; k < 2; k++)
                for (int c = 0; c < 3; c++) {
                    // Tangents at one third and two thirds of the cell are blended from the two
                    // facing borders, two parts of the nearer to one of the farther. Border values
                    // 3 and 6 give 4 and 5.
                    const double a = tgl[l][3 * (e + k) + c], b = tgl[l + 1][3 * (e + k) + c];
                    tu1[k][c] = 2 * a / 3 + b / 3, tu2[k][c] = a / 3 + 2 * b / 3;
                    const double x = tgc[e][3 * (l + k) + c], y = tgc[e + 1][3 * (l + k) + c];
                    tv1[k][c] = 2 * x / 3 + y / 3, tv2[k][c] = x / 3 + 2 * y / 3;
                }
            double a[3], b[3], k1[16], k2[16], k3[16], k4[16];
            cartesien4(pole(p, 4), a), cartesien4(pole(p, 7), b);
            // k1 and k2 cross the cell along u through the border poles 4 to 7 and 8 to 11. k3 and
            // k4 cross it along v through 1 to 13 and 2 to 14.
            r = travee(a, b, tu1[0], tu1[1], k1);
            cartesien4(pole(p, 8), a), cartesien4(pole(p, 11), b);
            if (!r) r = travee(a, b, tu2[0], tu2[1], k2);
            cartesien4(pole(p, 1), a), cartesien4(pole(p, 13), b);
            if (!r) r = travee(a, b, tv1[0], tv1[1], k3);
            cartesien4(pole(p, 2), a), cartesien4(pole(p, 14), b);
            if (!r) r = travee(a, b, tv2[0], tv2[1], k4);
            for (int c = 0; c < 4 && !r; c++) {
                // Each inner pole lies on one crossing span of either direction, and the mean of
                // the two, weight included, treats u and v alike. Pole 5 is the second pole of
                // both k1 and k3.
                pole(p, 5)[c] = (k1[4 + c] + k3[4 + c]) / 2;
                pole(p, 6)[c] = (k1[8 + c] + k4[4 + c]) / 2;
                pole(p, 9)[c] = (k2[4 + c] + k3[8 + c]) / 2;
                pole(p, 10)[c] = (k2[8 + c] + k4[8 + c]) / 2;
            }
            CARREAU& q = g[l][e];
            // The poles are attached even when a span has failed, so that freeing the grid below
            // releases them.
            q.adrpts = p;
            q.cas = 2, q.rat = 1, q.nbpu = q.nbpv = 4, q.degu = q.degv = 3;
            q.nb = nb, q.nbu = nbu, q.nbv = nbv, q.nplan = plan;
            for (int c = 0; c < 3; c++) q.mincar[c] = infiniC, q.maxcar[c] = -infiniC;
            min_max_poles(1, 4, 4, p, q.mincar, q.maxcar);
            // The total box is only widened, so the caller must start it inverted, with its minima
            // high and its maxima low.
            for (int c = 0; c < 3; c++) mini[c] = std::min(mini[c], q.mincar[c]), maxi[c] = std::max(maxi[c], q.maxcar[c]);
        }
    if (r) {
        libere_liste_carreau(g, cu, cv);
        return r;
    }
    *nbcu = cu, *nbcv = cv;
    *grille = g;
    // A single cell is already the result. Several are merged by recompose_surface_unique, which
    // receives the counts, the grid and the type by address and may replace them.
    if (cu * cv > 1) r = recompose_surface_unique(plan, 1, nbcu, nbcv, grille, mini, maxi, type);
    return r;
}

}  // namespace

// Fits a curve through each row and each column of samples, then has relie_courbes_interpolation
// fill the cells between them. The curves are only working data and are freed on every path. At
// least two samples each way are needed, or 302 is returned.
int creation_courbes_interpolation(int nb, int nbu, int nbv, int plan, double coef, int NU, int NV, int** drl,
                                   int** drc, double** tgl, double** tgc, double** ptl, double** ptc, int* nbcu,
                                   int* nbcv, CARREAU*** grille, double* mini, double* maxi, int* type)
{
    if (NU < 2 || NV < 2) return NON_DECOMPOSABLE;
    std::vector<double*> lignes(size_t(NV), nullptr), colonnes(size_t(NU), nullptr);
    // Four poles of four doubles for each span: 7 samples make 6 spans and 96 doubles.
    const size_t tl = 16 * size_t(NU - 1), tc = 16 * size_t(NV - 1);
    int r = 0, genre = 0;
    for (int i = 0; i < NV && !r; i++) {
        // Sets the flag of every sample to 1, as travee does for its two end points. The sampling
        // step leaves these flags unset, so this must come before the fit.
        std::fill_n(drl[i], NU, 1);
        if (!(lignes[size_t(i)] = bloc<double>(tl))) r = 83;
        if (!r) r = calcul_poles_beziers(NU, ptl[i], drl[i], tgl[i], &genre, lignes[size_t(i)], coef);
    }
    for (int j = 0; j < NU && !r; j++) {
        std::fill_n(drc[j], NV, 1);
        if (!(colonnes[size_t(j)] = bloc<double>(tc))) r = 83;
        if (!r) r = calcul_poles_beziers(NV, ptc[j], drc[j], tgc[j], &genre, colonnes[size_t(j)], coef);
    }
    if (!r)
        r = relie_courbes_interpolation(nb, nbu, nbv, plan, NU, NV, tgl, tgc, lignes.data(), colonnes.data(), nbcu,
                                        nbcv, grille, mini, maxi, type);
    // Entries not reached after an error are still null, and rend skips them.
    for (double* p : lignes) rend(p, tl);
    for (double* p : colonnes) rend(p, tc);
    return r;
}

// ---- Parallel surfaces.

namespace {

constexpr int HISTOIRE_PARALLELE = 20216, HISTOIRE_LIEN = 20212, HISTOIRE_UNIQUE = 20211;

// Patch (0, 0) of surface e with its kind and weights from the header; false when unreadable.
bool carreau_source(int e, CARREAU* c)
{
    // The patch is initialised before the reads, so c is in a defined state when the answer is
    // false. Only patch (0, 0) is loaded.
    SURF s;
    init_surface(&s);
    init_carreau(c);
    if (!l_struct_surface(&s, e) || !l_carreau_surface(c, 0, 0, e)) return false;
    c->cas = s.cas, c->rat = s.rat;
    return true;
}

// The range is tested first, so valid_elt and refer_elt are called only with a number inside the
// table.
bool en_service(int e) { return e > 0 && e < MAXELT_gen && valid_elt(e) && refer_elt(e); }

// The sample grid of one patch, freed with it.
struct Echantillons {
    // Zero counts and null tables let the destructor run on an object that was never filled.
    int nu = 0, nv = 0;
    int **drl = nullptr, **drc = nullptr;
    double **tgl = nullptr, **tgc = nullptr, **ptl = nullptr, **ptc = nullptr;
    Echantillons() = default;
    Echantillons(const Echantillons&) = delete;
    Echantillons& operator=(const Echantillons&) = delete;
    ~Echantillons() { desalloue_caracs_offset_surface(nu, nv, drl, drc, tgl, tgc, ptl, ptc); }
    // The members are written only when the sampling succeeds. After a failure the object is as
    // empty as before, so the arrays freed inside are not freed again. It does not release an
    // earlier content, so it is meant for an empty object.
    int preleve(int plan, int plan_carreau, int su, int sv, CARREAU** g, int nc, int nr, double d)
    {
        return affecte_caracs_offset_surface(plan, plan_carreau, su, sv, g, nc, nr, d, &nu, &nv, &drl, &drc, &tgl,
                                             &tgc, &ptl, &ptc);
    }
    // Empty arrays of nv rows of nu samples; false without memory.
    bool alloue(int u, int v)
    {
        // The counts are set before the allocations, so the destructor frees the right sizes when
        // one of them fails part way.
        nu = u, nv = v;
        drl = bloc<int*>(size_t(v)), tgl = bloc<double*>(size_t(v)), ptl = bloc<double*>(size_t(v));
        drc = bloc<int*>(size_t(u)), tgc = bloc<double*>(size_t(u)), ptc = bloc<double*>(size_t(u));
        if (!drl || !tgl || !ptl || !drc || !tgc || !ptc) return false;
        for (int i = 0; i < v; i++)
            if (!(drl[i] = bloc<int>(size_t(u))) || !(tgl[i] = bloc<double>(3 * size_t(u))) ||
                !(ptl[i] = bloc<double>(3 * size_t(u))))
                return false;
        for (int j = 0; j < u; j++)
            if (!(drc[j] = bloc<int>(size_t(v))) || !(tgc[j] = bloc<double>(3 * size_t(v))) ||
                !(ptc[j] = bloc<double>(3 * size_t(v))))
                return false;
        return true;
    }
    // Column x of s becomes column y here (both its column and its entries of the rows).
    void colonne(int y, const Echantillons& s, int x)
    {
        // Both objects must have the same number of rows, because nv of this one sets the length
        // copied from s. cree_surface_lien checks this before it calls.
        std::copy_n(s.tgc[x], 3 * nv, tgc[y]), std::copy_n(s.ptc[x], 3 * nv, ptc[y]);
        for (int i = 0; i < nv; i++)
            std::copy_n(s.tgl[i] + 3 * x, 3, tgl[i] + 3 * y), std::copy_n(s.ptl[i] + 3 * x, 3, ptl[i] + 3 * y);
    }
    int ajuste(const SURF& h, int plan, double coef, SURF* sortie, CARREAU*** g, double* boite, int* type)
    {
        // The counts are passed to the fit by value, so h and sortie may be the same header, as in
        // cree_surface_lien. The box is split into its minima and, three places on, its maxima.
        return creation_courbes_interpolation(h.nb, h.nbu, h.nbv, plan, coef, nu, nv, drl, drc, tgl, tgc, ptl, ptc,
                                              &sortie->nbcu, &sortie->nbcv, g, boite, boite + 3, type);
    }
};

// Sample counts of a Bezier grid: its first patch's pole counts, a count of 1 taking the other.
void pas_initial(CARREAU** g, int* su, int* sv)
{
    *su = g[0][0].nbpu, *sv = g[0][0].nbpv;
    // Three poles by one give three samples each way. One by one stays at 1 and is refused by the
    // sampling with 302.
    if (*su == 1) *su = *sv;
    if (*sv == 1) *sv = *su;
}

// Takes over the grid in *g: samples it at the given distance, frees it, and leaves the fitted
// grid in its place with the new counts. coef goes unchanged to the curve fitting.
int decale_surface_generale(const SURF& h, int plan, int plan_carreau, double distance, double coef, CARREAU*** g,
                            int* nc, int* nr, SURF* sortie, double* boite, int* type)
{
    int su = 0, sv = 0;
    pas_initial(*g, &su, &sv);
    Echantillons e;
    const int r = e.preleve(plan, plan_carreau, su, sv, *g, *nc, *nr, distance);
    // The samples hold all that the fit needs, so the source grid is freed at once, whether the
    // sampling succeeded or not.
    libere_liste_carreau(*g, *nc, *nr);
    *g = nullptr, *nc = *nr = 0;
    if (r) return r;
    const int s = e.ajuste(h, plan, coef, sortie, g, boite, type);
    if (!s) *nc = sortie->nbcu, *nr = sortie->nbcv;
    return s;
}

// The element's surface built into grid g (nu x nv) stored, or the element marked not existing.
int termine_exec(int elt, int r, CARREAU** g, int nu, int nv, int type, const double* boite)
{
    // Common exit of the parallel, link and merge executors. The flag passed after the type is
    // true for types 111 and 113.
    return su_termine(elt, r, g, nu, nv, type, type == 111 || type == 113, boite);
}
}  // namespace

// Writes only the history and attributes of a parallel surface; exec_surf_parallele then builds
// the geometry from them. The slots used here must therefore stay in step with those read there:
// triplet 0 holds the source, the side and, in pt[1], the distance.
int ecrit_surf_parallele(int trait, int couche, int niveau, int couleur, int nb, int nbu, int nbv, int plan,
                         int entier3, int source, int cote, double distance, double d6, int d7, double d8, int d9,
                         double d10, int* elt)
{
    // The element number is read from *elt only after this call has succeeded, since the call
    // receives it by address.
    if (const int r = su_historique(1, elt, HISTOIRE_PARALLELE, HISTOIRE_PARALLELE, 4, 1, 11)) return r;
    const int e = *elt;
    e_ent_his(3, entier3, e);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = source, t.m0 = cote, t.p1 = MAXELT_gen, t.m1 = 0;
    t.pt[0] = 0, t.pt[1] = distance, t.pt[2] = 0;
    e_tri_his(0, t, e);
    // The two integers are stored as doubles so that all five values fill the neighbouring slots 6
    // to 10.
    const double d[5] = {d6, double(d7), d8, double(d9), d10};
    for (int i = 0; i < 5; i++) e_dou_his(6 + i, d[i], e);
    su_attributs(e, 113, trait, couche, niveau, couleur, nb, nbu, nbv, plan);
    return 0;
}

// Rebuilds a parallel surface from its history: the source patch is cut into a Bezier grid,
// sampled at the signed distance and fitted again. The display counts come from the element's own
// header, the shape from the source.
int exec_surf_parallele(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    const int plan = l_plan(elt);
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(0, &t, elt);
    const int source = std::abs(t.p0);
    // Side 0 shifts along the normal and any other side against it: distance 5 with side 1 gives
    // -5.
    const double d = t.m0 == 0 ? t.pt[1] : -t.pt[1];
    SURF h;
    init_surface(&h);
    CARREAU c;
    // The checks run from left to right, so the patch is read only once the source is known to be
    // usable.
    if (!en_service(source) || !l_struct_surface(&h, elt) || !carreau_source(source, &c))
        return termine_exec(elt, SOURCE_ABSENTE, nullptr, 0, 0, 0, nullptr);
    // A Coons patch has no poles to sample, the analytic kinds no pole net.
    if (c.cas < 1 || c.cas > 4) return termine_exec(elt, GENRE_REFUSE, nullptr, 0, 0, 0, nullptr);
    CARREAU** g = nullptr;
    int nc = 0, nr = 0;
    agm_decompose_surface(c, &g, &nc, &nr);
    if (!g || nc < 1 || nr < 1) return termine_exec(elt, NON_DECOMPOSABLE, nullptr, 0, 0, 0, nullptr);
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    int type = 0;
    // The copy receives the new patch counts, while h goes on supplying the display counts for the
    // fit.
    SURF s = h;
    const int r = decale_surface_generale(h, plan, c.nplan, d, 1.0, &g, &nc, &nr, &s, boite, &type);
    return termine_exec(elt, r, g, nc, nr, type, boite);
}

// ---- Link surfaces.

namespace {

// Sample counts of the two grids so that both borders get the same number NV of samples.
int determine_pas(CARREAU*** g, const int*, const int* nr, int* su, int* sv)
{
    // Starts from the pole counts of each grid. The u counts stay as they are; only the v counts
    // are raised below.
    for (int k = 0; k < 2; k++) pas_initial(g[k], &su[k], &sv[k]);
    // Starting at base + 1 and growing by base keeps NV - 1 divisible by both row counts, so that
    // each grid can reach NV exactly. Rows 2 and 3 with 4 samples each give base 6: NV = 7 is too
    // small for 3 rows of 3 steps, so 13 is taken.
    const int base = nr[0] * nr[1];
    int NV = base + 1;
    while (!(nr[0] * (sv[0] - 1) < NV && nr[1] * (sv[1] - 1) < NV)) NV += base;
    // Carrying on with NV = 13, 2 rows take 7 samples each and 3 rows take 5, and both borders
    // then have 13 points.
    for (int k = 0; k < 2; k++) sv[k] = (NV - 1) / nr[k] + 1;
    return 0;
}

// Mode 0 fits one surface through the samples of both patches and the gap between them; any other
// mode fits only the gap, from the two facing borders. *h supplies the display counts and receives
// the patch counts. The box is set here, so the caller need not initialise it.
int cree_surface_lien(int mode, CARREAU* c, const int* bords, double coef, CARREAU*** g, int plan, SURF* h,
                      int* type, double* boite)
{
    for (int k = 0; k < 3; k++) boite[k] = infiniC, boite[k + 3] = -infiniC;
    CARREAU** grilles[2] = {nullptr, nullptr};
    int nc[2] = {0, 0}, nr[2] = {0, 0}, su[2], sv[2];
    // The index k serves as the side: the border of the first patch becomes its last column and
    // that of the second its first, so the two borders face each other.
    for (int k = 0; k < 2; k++)
        if (int r = reoriente_decompose_surface(k, c[k], bords[k], &grilles[k], &nc[k], &nr[k])) {
            // When the second patch fails, the grid already made for the first has to be freed
            // here.
            if (k) libere_liste_carreau(grilles[0], nc[0], nr[0]);
            return r;
        }
    determine_pas(grilles, nc, nr, su, sv);
    Echantillons e[2];
    int r = 0;
    for (int k = 0; k < 2; k++) {
        // A distance of 0 samples the surface itself. Each patch is carried from its own plane
        // into the common one.
        if (!r) r = e[k].preleve(plan, c[k].nplan, su[k], sv[k], grilles[k], nc[k], nr[k], 0.0);
        // Stands outside the test, so that both grids are freed even after the first sampling has
        // failed.
        libere_liste_carreau(grilles[k], nc[k], nr[k]);
    }
    if (r) return r;
    const int u0 = e[0].nu, nv = e[0].nv;
    if (e[1].nv != nv) return NON_DECOMPOSABLE;
    Echantillons joint;
    if (mode == 0) {
        // All columns of the first patch come first, then those of the second. Columns u0 - 1 and
        // u0 are the two borders, and the cell between them forms the link.
        if (!joint.alloue(u0 + e[1].nu, nv)) return 83;
        for (int x = 0; x < u0; x++) joint.colonne(x, e[0], x);
        for (int x = 0; x < e[1].nu; x++) joint.colonne(u0 + x, e[1], x);
    } else {
        if (!joint.alloue(2, nv)) return 83;
        // Just the last column of the first patch and the first of the second: a strip one cell
        // wide.
        joint.colonne(0, e[0], u0 - 1);
        joint.colonne(1, e[1], 0);
    }
    return joint.ajuste(*h, plan, coef, h, g, boite, type);
}

}  // namespace

// Rebuilds a link surface from the two source numbers, the signed borders and the coefficient in
// its history. Both sources must be usable, with one exception for a surface made in mode 0.
int exec_surf_lien(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    int code = 0;
    l_ent_his(0, &code, elt);
    // Code 20263 gives mode 0, the one in which the dialogue deletes the two sources after
    // creation.
    const int mode = code - 20263;
    double coef = 0;
    l_dou_his(6, &coef, elt);
    // The default MAXELT_gen is refused by en_service, so a reference that was not read is treated
    // as a missing source.
    int p[2] = {MAXELT_gen, MAXELT_gen}, bords[2] = {0, 0};
    for (int k = 0; k < 2; k++) {
        l_pnt_his(k, &p[k], elt);
        l_mod_his(k, &bords[k], elt);
        p[k] = std::abs(p[k]);
    }
    CARREAU c[2];
    SURF h;
    init_surface(&h);
    l_struct_surface(&h, elt);
    for (int k = 0; k < 2; k++)
        if (!en_service(p[k]) || !carreau_source(p[k], &c[k])) {
            // A surface made through its sources, which it replaced, keeps what it has.
            if (mode == 0 && l_exis(elt) && h.nbcu * h.nbcv > 0) return 0;
            return termine_exec(elt, SOURCE_ABSENTE, nullptr, 0, 0, 0, nullptr);
        }
    double boite[6];
    int type = 0;
    CARREAU** g = nullptr;
    // The counts are cleared only after the sources were found, as the test above needs the stored
    // ones. A failure then passes an empty 0 by 0 grid on.
    h.nbcu = h.nbcv = 0;
    const int r = cree_surface_lien(mode, c, bords, coef, &g, l_plan(elt), &h, &type, boite);
    return termine_exec(elt, r, g, h.nbcu, h.nbcv, type, boite);
}

// ---- Merged surfaces.

namespace {

// 310: the first two patches of a row share no border. 311: a later patch of a row does not fit,
// or its pieces do not line up. 312: the second row does not meet the first at its first patch.
// 313: the same mismatch elsewhere in a column. 314: there is nothing to merge.
constexpr int PAS_DE_BORD_1 = 310, PAS_DE_BORD_RANGEE = 311, PAS_DE_BORD_2 = 312, PAS_DE_BORD_COLONNE = 313,
              SURFACE_SEULE = 314;

// The poles of a border as points.
void lit_frontiere_carreau(const CARREAU& c, int bord, double* sortie)
{
    // Border 1 is the first row, 2 the last row, 3 the first column and 4 the last column. The
    // output takes three doubles for each pole, so it needs room for nbpu or nbpv points according
    // to the border.
    const int w = c.rat + 3;
    const int n = bord == 1 || bord == 2 ? c.nbpu : c.nbpv;
    for (int k = 0; k < n; k++) {
        const int i = bord == 1 || bord == 2 ? k : bord == 3 ? 0 : c.nbpu - 1;
        const int j = bord == 1 ? 0 : bord == 2 ? c.nbpv - 1 : k;
        const double* q = c.adrpts + size_t(i + c.nbpu * j) * w;
        // Rational poles are divided by their weight so that they compare as points. A weight
        // within tolmC of 0 is left out of the division.
        for (int m = 0; m < 3; m++) sortie[3 * k + m] = c.rat && std::fabs(q[3]) > tolmC ? q[m] / q[3] : q[m];
    }
}

double ecart(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The border of c (bord, or any when 0) whose every pole lies within tolC of the polyline of n
// points: positive in the same direction, negative reversed; 0 when none.
int teste_legitimite_frontiere(int bord, const double* poly, int n, const CARREAU& c)
{
    std::vector<double> b(3 * size_t(std::max(c.nbpu, c.nbpv)));
    for (int f = bord ? bord : 1; f <= (bord ? bord : 4); f++) {
        // Borders with different pole counts cannot be compared pole by pole. This is why the
        // merge tests use patches raised to equal degrees.
        if ((f <= 2 ? c.nbpu : c.nbpv) != n) continue;
        lit_frontiere_carreau(c, f, b.data());
        bool direct = true, inverse = true;
        for (int k = 0; k < n; k++) {
            // Compares with the border read backwards, so pole 0 of the polyline is set against
            // the last pole.
            direct = direct && ecart(poly + 3 * k, b.data() + 3 * k) < tolC;
            inverse = inverse && ecart(poly + 3 * k, b.data() + 3 * (n - 1 - k)) < tolC;
        }
        // The same direction wins when both fit, as on a border whose poles read alike both ways.
        // Border 3 met in reverse is returned as -3.
        if (direct) return f;
        if (inverse) return -f;
    }
    return 0;
}

// Turns patch x in place.
void tourne(CARREAU& x, int cote, int bord)
{
    // The copy keeps hold of the old poles until the turned patch exists. If the turn fails, x is
    // left untouched.
    const CARREAU ancien = x;
    if (reoriente_surface(cote, ancien, bord, &x) == 0) libere_carreau(ancien);
}

// Finds how the input patches must be turned to form a grid of H rows and W columns. Tests read P,
// but every turn is made on P and Q together, and Q is the caller's own vector, so the turned
// patches are the result.
struct Fusion {
    int W, H;
    std::vector<CARREAU>& Q;  // the input patches, row after row
    std::vector<CARREAU> P;   // the same recomposed with equal degrees, for the tests
    CARREAU& q(int r, int c) { return Q[size_t(r * W + c)]; }
    CARREAU& p(int r, int c) { return P[size_t(r * W + c)]; }
    // Both sets must be turned alike, or later tests on P would no longer describe Q.
    void deux(int r, int c, int cote, int bord) { tourne(q(r, c), cote, bord), tourne(p(r, c), cote, bord); }
    int bord_de(int r, int c, int f, std::vector<double>& b)
    {
        const CARREAU& x = p(r, c);
        b.resize(3 * size_t(std::max(x.nbpu, x.nbpv)));
        lit_frontiere_carreau(x, f, b.data());
        return f <= 2 ? x.nbpu : x.nbpv;
    }
    // First joins each row from left to right along border 4 to border 3, then finds which side of
    // row 0 meets row 1, then makes every column agree. It gives 0 or one of the border codes. W
    // must be at least 2, which cree_surface_unique ensures before the call.
    int determine_orientation()
    {
        std::vector<double> b;
        for (int r = 0; r < H; r++) {
            int f = 1, s = 0;
            for (; f <= 4 && !s; f++) s = teste_legitimite_frontiere(0, b.data(), bord_de(r, 0, f, b), p(r, 1));
            if (!s) return PAS_DE_BORD_1;
            // The loop has already stepped f past the border it found, hence f - 1. The first
            // patch gets its common border as last column and the second as first column, with the
            // sign of s giving both the same v direction.
            deux(r, 0, 0, f - 1), deux(r, 1, 1, s);
            for (int c = 2; c < W; c++) {
                // The previous patch has already been turned, so its last column is the border the
                // next one has to meet. The patches must be handled in this order.
                const int n = bord_de(r, c - 1, 4, b);
                if (!(s = teste_legitimite_frontiere(0, b.data(), n, p(r, c)))) return PAS_DE_BORD_RANGEE;
                deux(r, c, 1, s);
            }
        }
        if (H < 2) return 0;
        // e tells which border of row 0 touches row 1: 0 for the first row of poles, 1 for the
        // last. The first pass looks for the opposite border on the other patch, which needs no
        // flip; only then does the second pass accept the border with the same number.
        int e = -1;
        for (int passe = 0; passe < 2 && e < 0; passe++)
            for (int k = 0; k < 2 && e < 0; k++) {
                const int n = bord_de(0, 0, k + 1, b);
                if (teste_legitimite_frontiere(passe ? k + 1 : 2 - k, b.data(), n, p(1, 0)) > 0) e = k;
            }
        if (e < 0) return PAS_DE_BORD_2;
        for (int c = 0; c < W; c++)
            for (int r = 1; r < H; r++) {
                // The patch above has its final position by now, since r rises. Only matches above
                // 0 are accepted: after the joining of the rows, u must run the same way in
                // neighbouring rows.
                const int n = bord_de(r - 1, c, e + 1, b);
                if (teste_legitimite_frontiere(2 - e, b.data(), n, p(r, c)) > 0) continue;
                if (teste_legitimite_frontiere(e + 1, b.data(), n, p(r, c)) <= 0)
                    return r == 1 && c == 0 ? PAS_DE_BORD_2 : PAS_DE_BORD_COLONNE;
                // Side 1 with border 3 leaves the columns where they are, and the minus sign
                // reverses v alone. The row joined earlier therefore stays joined, and the common
                // border moves to the opposite side.
                deux(r, c, 1, -3);
            }
        // When the rows grow towards the first row of poles, their order is turned round so that v
        // rises from one row to the next. With three rows, rows 0 and 2 change places. Only Q is
        // reordered, as no test on P follows.
        if (e == 0)
            for (int r = 0; r < H / 2; r++)
                for (int c = 0; c < W; c++) std::swap(q(r, c), q(H - 1 - r, c));
        return 0;
    }
};

// The Bezier grid of every input patch, carried into the plane and raised to common degrees
// (equal in u and v with egaux); *rat set when any piece is rational.
struct Decoupe {
    std::vector<CARREAU**> g;
    std::vector<int> nc, nr;
    ~Decoupe() { vide(); }
    void vide()
    {
        for (size_t k = 0; k < g.size(); k++) libere_liste_carreau(g[k], nc[k], nr[k]);
        g.clear(), nc.clear(), nr.clear();
    }
    int decompose_projete(bool egaux, int plan, std::vector<CARREAU>& Q, int* rat)
    {
        // Lets the same object be used again without losing the earlier grids.
        vide();
        const size_t n = Q.size();
        g.assign(n, nullptr), nc.assign(n, 0), nr.assign(n, 0);
        int mu = 0, mv = 0;
        for (size_t k = 0; k < n; k++) {
            agm_decompose_surface(Q[k], &g[k], &nc[k], &nr[k]);
            if (!g[k]) return NON_DECOMPOSABLE;
            for (int i = 0; i < nr[k]; i++)
                for (int j = 0; j < nc[k]; j++) {
                    CARREAU& b = g[k][i][j];
                    if (int r = projete_liste_points(plan, b.nplan, b.rat, b.nbpu * b.nbpv, b.adrpts)) return r;
                    b.nplan = plan;
                    mu = std::max(mu, b.nbpu), mv = std::max(mv, b.nbpv);
                    // The flag is only ever raised here. In cree_surface_unique it passes from the
                    // first decomposition to the second.
                    if (b.rat) *rat = 1;
                }
        }
        // In the orientation tests any border may meet any other, one along u against one along v,
        // so both directions need the same pole count.
        if (egaux) mu = mv = std::max(mu, mv);
        // A second pass is needed because the common counts are known only after every piece has
        // been looked at.
        for (size_t k = 0; k < n; k++)
            for (int i = 0; i < nr[k]; i++)
                for (int j = 0; j < nc[k]; j++)
                    if (int r = eleve(g[k][i][j], *rat, mu, mv)) return r;
        return 0;
    }
    static int eleve(CARREAU& b, int rat, int mu, int mv)
    {
        double* p = nullptr;
        if (b.nbpu != mu || b.nbpv != mv) {
            // The raised poles are made before the old ones are freed, and the old ones are freed
            // with their old counts; the counts change only after that.
            if (augmente_degre_carreau_poles(b.rat, b.adrpts, b.nbpu, b.nbpv, mu, mv, &p) || !p) return 83;
            desalloue_adpts_car(b.nbpu, b.nbpv, b.rat, b.adrpts);
            b.adrpts = p, b.nbpu = mu, b.nbpv = mv;
        }
        if (rat && !b.rat) {
            double* h = nullptr;
            if (!alloue_adpts_car(mu, mv, 1, &h) || !h) return 83;
            // A weight of 1 turns a plain pole into a rational one without moving it: (2, 3, 4)
            // becomes (2, 3, 4, 1). The kind goes up by one along with it.
            for (int k = 0; k < mu * mv; k++) std::copy_n(b.adrpts + 3 * k, 3, h + 4 * k), h[4 * k + 3] = 1;
            desalloue_adpts_car(mu, mv, 0, b.adrpts);
            b.adrpts = h, b.rat = 1, b.cas += 1;
        }
        // In a Bezier piece the degree is one less than the number of poles: 4 poles give degree
        // 3.
        b.degu = mu - 1, b.degv = mv - 1;
        return 0;
    }
};

// All Bezier pieces joined into one grid (row after row of pieces); the per-patch grid arrays
// freed, their poles passed on. 311 or 313 when the pieces of a row or column do not line up.
int affecte_sortie_decomposee(int rat, int W, int H, Decoupe& d, CARREAU*** sortie, int* nc, int* nr, int* type)
{
    *type = rat + 110;
    // Each patch is compared with the first of its row for the number of piece rows, and with the
    // patch in row 0 of its column for the number of piece columns. Without this the joined grid
    // would have holes.
    for (int r = 0; r < H; r++)
        for (int c = 0; c < W; c++) {
            if (d.nr[size_t(r * W + c)] != d.nr[size_t(r * W)]) return PAS_DE_BORD_RANGEE;
            if (d.nc[size_t(r * W + c)] != d.nc[size_t(c)]) return PAS_DE_BORD_COLONNE;
        }
    int tu = 0, tv = 0;
    for (int c = 0; c < W; c++) tu += d.nc[size_t(c)];
    for (int r = 0; r < H; r++) tv += d.nr[size_t(r * W)];
    CARREAU** g = nullptr;
    if (!alloue_liste_carreau_surface(tu, tv, &g)) return 83;
    int y = 0;
    for (int r = 0; r < H; r++)
        for (int i = 0; i < d.nr[size_t(r * W)]; i++, y++) {
            int x = 0;
            for (int c = 0; c < W; c++) {
                const size_t k = size_t(r * W + c);
                // The cell is copied as it stands, so its poles now belong to the joined grid.
                for (int j = 0; j < d.nc[k]; j++) g[y][x++] = d.g[k][i][j];
            }
        }
    // Only the grid arrays are released here. The vectors are then cleared, because otherwise the
    // destructor of d would free poles that the joined grid now owns.
    for (size_t k = 0; k < d.g.size(); k++) desalloue_liste_carreau_surface(d.nc[k], d.nr[k], d.g[k]);
    d.g.clear(), d.nc.clear(), d.nr.clear();
    *sortie = g, *nc = tu, *nr = tv;
    return 0;
}

// Merges W by H patches into one grid. The first decomposition, with equal degrees, serves only to
// find the orientation; the second works on the turned patches and gives the pieces that are
// joined. Q is changed in place and still belongs to the caller.
int cree_surface_unique(std::vector<CARREAU>& Q, int* W, int* H, CARREAU*** g, int plan, SURF* h, int* type,
                        double* boite)
{
    if (*W == 1 && *H == 1) return SURFACE_SEULE;
    // A single column is taken as a single row.
    if (*W == 1) std::swap(*W, *H);
    int rat = 0;
    Fusion f{*W, *H, Q, {}};
    {
        Decoupe d;
        if (int r = d.decompose_projete(true, plan, Q, &rat)) return r;
        f.P.resize(Q.size());
        for (size_t k = 0; k < Q.size(); k++) {
            init_carreau(&f.P[k]);
            if (recompose_surface(d.g[k], d.nc[k], d.nr[k], &f.P[k]) != 0 || !f.P[k].adrpts) {
                // Frees the patches recomposed so far. The pieces themselves go with d on the way
                // out.
                for (size_t m = 0; m < k; m++) libere_carreau(f.P[m]);
                return NON_DECOMPOSABLE;
            }
        }
    }
    // The code is held back until the test patches have been freed.
    const int o = f.determine_orientation();
    for (CARREAU& x : f.P) libere_carreau(x);
    if (o) return o;
    Decoupe d;
    // Without equal degrees, u and v are raised only to the largest count found in their own
    // direction, as the borders now face like with like.
    if (int r = d.decompose_projete(false, plan, Q, &rat)) return r;
    int nc = 0, nr = 0;
    if (int r = affecte_sortie_decomposee(rat, *W, *H, d, g, &nc, &nr, type)) return r;
    for (int k = 0; k < 3; k++) boite[k] = infiniC, boite[k + 3] = -infiniC;
    const int r = recompose_surface_unique(plan, rat, &nc, &nr, g, boite, boite + 3, type);
    if (r) {
        libere_liste_carreau(*g, nc, nr);
        *g = nullptr;
        return r;
    }
    h->nbcu = nc, h->nbcv = nr;
    return 0;
}

}  // namespace

// Rebuilds a merged surface from the stored row width W, number of rows H and the list of sources,
// row after row. The first argument is not used.
int exec_surf_unique(int, int elt)
{
    if (int r = su_sans_historique(elt)) return r;
    int W = 0, H = 0, n = 0;
    l_mod_his(0, &W, elt);
    l_mod_his(1, &H, elt);
    l_ent_his(2, &n, elt);
    SURF h;
    init_surface(&h);
    l_struct_surface(&h, elt);
    // The list must hold at least W times H sources, since each place of the grid is read from its
    // own triplet.
    if (W < 1 || H < 1 || n < W * H) return termine_exec(elt, SURFACE_SEULE, nullptr, 0, 0, 0, nullptr);
    std::vector<CARREAU> Q;
    int r = 0;
    for (int k = 0; k < W * H && !r; k++) {
        TRIPLET t;
        init_triplet(&t);
        l_tri_his(k, &t, elt);
        CARREAU c, copie;
        if (!en_service(std::abs(t.p0)) || !carreau_source(std::abs(t.p0), &c)) r = SOURCE_ABSENTE;
        else if (!agm_copie_alloue_carreau(c, &copie)) r = 83;
        if (r) break;
        // The working copy owns no limitation of the database.
        copie.nbcl = 0, copie.adrnbp = nullptr, copie.adrlim = nullptr;
        Q.push_back(copie);
    }
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    CARREAU** g = nullptr;
    int type = 0;
    if (!r) r = cree_surface_unique(Q, &W, &H, &g, l_plan(elt), &h, &type, boite);
    // The merge turns these copies in place, so this frees them in their final state. It runs
    // after success and failure alike.
    for (CARREAU& c : Q) libere_carreau(c);
    // A merge whose sources it replaced are gone keeps what it has.
    if (r == SOURCE_ABSENTE && l_exis(elt) && h.nbcu * h.nbcv > 0) return 0;
    return termine_exec(elt, r, g, h.nbcu, h.nbcv, type, boite);
}

// ---- The dialogues of the sub-surface, parallel, link and merge commands.

namespace {

constexpr int FILTRE_SURFACES = 61;

// The steps passed and the current one.
using Pas = SU_PAS;

}  // namespace

int fin_table()
{
    // The first number past the used elements. The dialogues take it just before they create
    // something, so what stands from there on afterwards was added by them.
    int n = 1;
    while (!fin_elt(n)) n++;
    return n;
}

// Undoes a failed creation. The new element may have taken a free place below the old end, so it
// is removed on its own first; then all valid elements from the old end onwards go.
void supprime_ajouts(int e, int fin)
{
    if (e > 0 && e < fin && valid_elt(e)) sup_bdd_elt(e);
    for (int k = fin; !fin_elt(k); k++)
        if (valid_elt(k)) sup_bdd_elt(k);
}

void montre_agt(int r)
{
    // Positive codes go to agt_erreur and negative ones to agt_error. Nothing is shown for 0.
    if (r > 0) agt_erreur(r);
    else if (r < 0) agt_error(r);
}

// Fills an element record from the current settings and the given history and hands it to
// agc_cree_element. *e receives the position in the record even after an error, because
// echec_creation needs it for the cleanup.
int cree_par_interface(AGC_HISTOGEO& h, int code, int histoire, int type, int couche, int plan, int* e, int libre)
{
    h.typdef = code, h.nofo = histoire, h.libre = libre;
    AGC_ELT n;
    agc_init_elt(&n);
    n.type = type, n.trait = istate[IS_TRAIT], n.couche = couche, n.couleur = istate[IS_COULEUR], n.plan = plan;
    // Types from 110 up are surfaces and get display counts for both directions; lower ones are
    // curves and get a single count.
    if (type >= 110) {
        n.tsur = 1;
        init_surface(&n.sur);
        n.sur.nb = istate[IS_NB_COURBES], n.sur.nbu = istate[IS_NBU_SURFACES], n.sur.nbv = istate[IS_NBV_SURFACES];
    } else {
        n.tcou = 1;
        init_courbe(&n.cou);
        n.cou.nb = istate[IS_NB_COURBES];
    }
    n.histo = &h;
    const int r = agc_cree_element(&n);
    *e = n.pos_bdd;
    return r;
}

void echec_creation(int e, int fin, int r)
{
    supprime_ajouts(e, fin);
    montre_agt(r);
}

namespace {

// A surface picked with the reference input: 0 taken (its record, patch and layer), 35 back,
// another code; *pris false when it was refused.
int pique_surface(int, int* plan, bool premier, AGC_ELT* x, CARREAU* c, int* couche, int* fen, bool* pris)
{
    *pris = false;
    AGT_RECHERCHE q;
    // The input call takes its message, group and filter from bufi, so they have to be set again
    // before each pick.
    bufi[0] = 25, bufi[1] = 4, bufi[2] = FILTRE_SURFACES;
    const int r = agt_elt_reference(&q);
    if (r) return r;
    // Nothing usable was picked: the answer is 0 with *pris false, and the dialogue asks again.
    if (q.pos1 <= 0 || q.pos1 >= MAXELT_gen) return 0;
    // The first pick sets the plane, and later picks are read in that same plane.
    if (premier) *plan = q.npl1;
    agc_init_elt(x);
    if (int e = agc_lit_elt_repere(*plan, q.pos1, x)) {
        agt_warning(e);
        return 0;
    }
    // Only surfaces of one patch are accepted, as carreau_source loads patch (0, 0) and nothing
    // else.
    if (x->sur.nbcu * x->sur.nbcv >= 2) {
        bufi[1] = 4;
        agt_erreur(13);
        return 0;
    }
    if (!carreau_source(q.pos1, c)) return 0;
    x->pos_bdd = q.pos1;
    if (premier) *couche = q.cact;
    *fen = agt_get_fenetre();
    *pris = true;
    return 0;
}

}  // namespace

int su_demande(int message, int groupe, int* reponse, int* fen)
{
    AGT_ENTREE e{};
    bufi[0] = message, bufi[1] = groupe;
    const int r = agt_entree(10, &e);
    *reponse = e.ires;
    // The window is replaced only when the input reports one, so the last known window stays in
    // use for drawing.
    if (e.fen > 0) *fen = e.fen;
    return r;
}

namespace {

void trace_courbe(int mode, COURBE& k, int plan, int couleur)
{
    k.nb = istate[IS_NB_COURBES];
    // Mode 0 erases, through the value -4; any other mode draws.
    bufi[1] = mode ? 0 : -4, bufi[2] = plan;
    AGT_TRACER t{};
    t.cou = &k;
    agt_trace(k.cas + 99, couleur, t);
}

void trace_isoparam(int mode, CARREAU c, CARREAU** g, int nc, int nr, int direction, double t, int couleur)
{
    COURBE k;
    // Nothing is drawn when no curve exists at t. The curve can be freed either way, since
    // calcul_isoparam initialises it first.
    if (calcul_isoparam(c, g, nc, nr, direction, t, 0.1, &k)) trace_courbe(mode, k, c.nplan, couleur);
    libere_courbe(k);
}

void frontieres(const CARREAU& c, bool couleurs, int couleur)
{
    init_attribut_tracer();
    // Four different colours let the user tell the borders apart while choosing one. A single
    // colour puts the surface's own look back afterwards.
    if (couleurs) plfrontieres(1, c, 18, 20, 22, 21);
    else plfrontieres(1, c, couleur, couleur, couleur, couleur);
}

}  // namespace

// Dialogue for an iso-curve or, with code 20253, a sub-surface. Step 1 picks the surface, step 2 a
// direction or step 3 a border, step 10 moves the value by increments and step 11 takes a typed
// one. The element is created after the loop from the limits gathered. It gives the code on
// success and 0 when cancelled.
int cree_surf_isoparam(int code, int)
{
    agt_allumefctm(code, 2);
    const bool sous = code == 20253;
    Pas p;
    int statut = 0, fini = 0, fen = 0, plan = 0, couche = 0, direction = 0, courante = 0;
    double lim[4] = {0, 1, 0, 1}, pas = 0.1;
    AGC_ELT x;
    CARREAU c;
    init_carreau(&c);
    // Held by pointer because the grid cannot be copied and is rebuilt for each picked surface.
    std::unique_ptr<Grille> g;
    // An erased curve takes the surface's own lines under it: the surface is drawn again.
    auto retrace = [&] {
        bufi[0] = fen;
        agt_trace_elt(x.pos_bdd);
    };
    while (statut == 0 && !fini) {
        int rep = 0;
        switch (p.etape) {
        case 1: {
            bool pris = false;
            const int r = pique_surface(code, &plan, true, &x, &c, &couche, &fen, &pris);
            if (r == RETOUR) break;
            if (r) {
                statut = r;
                break;
            }
            if (!pris) break;
            plan = x.plan;
            g = std::make_unique<Grille>(c);
            // A new surface starts again from its full range, whatever was set on the one before.
            lim[0] = 0, lim[1] = 1, lim[2] = 0, lim[3] = 1;
            p.suit(sous ? 3 : 2);
            break;
        }
        case 2: {
            // The middle curves of both directions are shown in two colours for the choice, then
            // erased with the same arguments once the answer is in.
            trace_isoparam(1, c, g->g, g->c, g->r, 0, 0.5, 18);
            trace_isoparam(1, c, g->g, g->c, g->r, 1, 0.5, 20);
            const int r = su_demande(29, 4, &rep, &fen);
            trace_isoparam(0, c, g->g, g->c, g->r, 0, 0.5, 18);
            trace_isoparam(0, c, g->g, g->c, g->r, 1, 0.5, 20);
            retrace();
            if (r == RETOUR) {
                g.reset();
                p.recule();
            } else if (r) {
                statut = r;
            } else if (rep != 1) {
                direction = rep == 2 ? 0 : 1;
                // A curve uses lim[0] for the parameter, starting at the middle, and lim[1] for
                // the direction. The added 0.1 protects the later int() from rounding: 1.1 gives
                // 1, while a 1 stored slightly low would give 0.
                courante = 0, lim[0] = 0.5, lim[1] = direction + 0.1;
                p.suit(10);
            }
            break;
        }
        case 3: {
            frontieres(c, true, 0);
            const int r = su_demande(98, 4, &rep, &fen);
            frontieres(c, false, x.couleur);
            if (r == RETOUR) {
                g.reset();
                p.recule();
            } else if (r) {
                statut = r;
            } else if (rep != 1) {
                // Answers 2, 3 and 4 choose limits 0, 1 and 2, and any other choice takes limit 3.
                // The first two bound v and are drawn in direction 0, the last two bound u and are
                // drawn in direction 1.
                courante = rep >= 2 && rep <= 4 ? rep - 2 : 3;
                direction = courante < 2 ? 0 : 1;
                p.suit(10);
            }
            break;
        }
        case 10: {
            const int couleur = recup_couleur_contrastee();
            trace_isoparam(1, c, g->g, g->c, g->r, direction, lim[courante], couleur);
            const int r = su_demande(sous ? 110 : 41, 4, &rep, &fen);
            // Erased before the answer is handled, while the limit and colour are still those it
            // was drawn with.
            trace_isoparam(0, c, g->g, g->c, g->r, direction, lim[courante], couleur);
            retrace();
            if (r == RETOUR) {
                // Stepping back drops the change to this border: limits 0 and 2 return to 0,
                // limits 1 and 3 to 1.
                if (sous) lim[courante] = courante == 0 || courante == 2 ? 0 : 1;
                p.recule();
            } else if (r) {
                statut = r;
            } else if (rep == 1) {
                fini = 1;
            } else if (rep == 2 || rep == 3) {
                const double v = lim[courante] + (rep == 2 ? pas : -pas);
                // Kinds outside 1 to 4 cannot go past the patch, and for them the executor refuses
                // a sub-surface altogether. The value is tested before it is stored, so a refused
                // step leaves the limit as it was.
                if (!etendue(c.cas) && (sous || v < -tolmC || v > 1 + tolmC)) {
                    bufi[1] = 4;
                    agt_erreur(23);
                } else {
                    lim[courante] = v;
                }
            } else if (rep == 4) {
                p.suit(11);
            } else if (rep == 5) {
                // Halves the step; the last branch doubles it. From 0.1 the next finer step is
                // 0.05.
                pas /= 2;
            } else if (rep == 7) {
                p.suit(3);
            } else {
                pas *= 2;
            }
            break;
        }
        default: {
            trace_isoparam(1, c, g->g, g->c, g->r, direction, lim[courante], recup_couleur_contrastee());
            AGT_ENTREE e{};
            bufi[0] = 43, bufi[1] = 4;
            const int r = agt_entree(7, &e);
            trace_isoparam(0, c, g->g, g->c, g->r, direction, lim[courante], recup_couleur_contrastee());
            retrace();
            const double v = e.tabvn[0];
            if (r == RETOUR) {
                p.recule();
            } else if (r) {
                statut = r;
            } else if (!std::isfinite(v) || (!etendue(c.cas) && (v < -tolmC || v > 1 + tolmC))) {
                bufi[1] = 4;
                agt_erreur(23);
            } else {
                lim[courante] = v;
                fini = 1;
            }
            break;
        }
        }
    }
    if (statut == 0) {
        // Must be taken before the creation, as echec_creation removes what was added from this
        // number on.
        const int fin = fin_table();
        AGC_HISTOGEO h;
        agc_alloue_init_histo_geo(1, &h);
        init_triplet(&h.tri[0]);
        h.tri[0].p0 = x.pos_bdd, h.tri[0].p1 = MAXELT_gen;
        h.poi0 = h.poi1 = MAXELT_gen;
        // The four values go into the history just as the executor reads them back.
        for (int i = 0; i < 4; i++) h.vec[i] = lim[i];
        int e = MAXELT_gen;
        const int r = cree_par_interface(h, code, 20215, sous ? 110 : 100, couche, plan, &e);
        if (r == 0) {
            agc_prep_dmoins(code, 150, fen, e);
            bufi[0] = fen;
            agt_trace_elt(e);
            statut = code;
        } else {
            echec_creation(e, fin, r);
        }
    }
    g.reset();
    agt_allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}

namespace {

// The normal of the surface at the middle of its first patch, drawn as an arrow (colour 0
// erases it).
void trace_direction_offset_carreau(int e, int couleur)
{
    CARREAU c;
    if (!carreau_source(e, &c)) return;
    double p[3], n[3];
    if (point_normale_carreau(c, 0.5, 0.5, p, n) != 0) return;
    // The drawing colour is a shared setting, so it is kept and put back. The trace mode is set to
    // -4 only to erase and returns to 0 in both cases.
    const int avant = istate[IS_ATTR_COULEUR];
    istate[IS_ATTR_COULEUR] = couleur;
    if (couleur == 0) istate[IS_MODE_TRACE] = -4;
    plvecteur_3d(0, l_plan(e), p, n);
    istate[IS_MODE_TRACE] = 0;
    istate[IS_ATTR_COULEUR] = avant;
}

}  // namespace

// Dialogue for a parallel surface: step 1 picks the source, step 2 takes the distance, step 10 the
// side and step 99 the plane. Unlike the other dialogues here it writes the history and runs the
// executor itself.
int cree_surf_parallele(int code, int)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE box;
    init_moni_manip(&box);
    box.nomes1 = 721, box.flag_box = 3, box.mask = 3;
    Pas p;
    int statut = 0, fini = 0, source = MAXELT_gen, cote = 0, fen = 0, plan = -1;
    double d = 0;
    while (statut == 0 && !fini) {
        switch (p.etape) {
        case 1: {
            const int r = moni_manip(&box);
            if (r == RETOUR) break;
            if (r) {
                statut = r;
                break;
            }
            const int e = box.icas;
            if (box.sortie != 1 || e <= 0 || e >= MAXELT_gen || !valid_elt(e) || !type_carreau(l_type(e)))
                break;
            // The surface flag is set aside because the saved state is brought back below, and the
            // flag has to keep its present value.
            const int garde = bstate[BS_CARREAU];
            memorise_annule_etat_a_t();
            ecr_eff_bit_mani(1, &box);
            recupere_etat_a_t();
            bstate[BS_CARREAU] = garde;
            source = e, fen = box.f1;
            p.suit(2);
            break;
        }
        case 2: {
            PARAM_MIRE m;
            init_param_mire(&m);
            m.t = 0;
            int f = 0;
            double v = 0;
            const int r = entreevn(500, 0, &m, &f, &v);
            if (r == RETOUR) {
                sup_1elt_manipes(source, fen, 0);
                p.recule();
            } else if (r) {
                statut = r;
            } else if (!std::isfinite(v)) {
            } else if (v < -tolC) {
                dispe(266, 0, 1);
            } else {
                d = v;
                p.suit(10);
            }
            break;
        }
        case 10: {
            trace_direction_offset_carreau(source, l_color(source) + 8);
            int f = 0, rep = 0;
            // Answer 2 gives side 0, along the arrow, and answer 3 side 1, against it. The arrow
            // is erased and the surface drawn again before the answer is used.
            const int r = question_mess(52, 4, &f, &rep);
            trace_direction_offset_carreau(source, 0);
            pleltgeo_c(fen, source, 0, 0);
            if (r == RETOUR) p.recule();
            else if (r) statut = r;
            else if (rep != 1) cote = rep - 2, p.suit(99);
            break;
        }
        default: {
            plan = -1;
            const int r = caracteristiques_plan_fenetre(&fen, &plan);
            if (r == RETOUR) p.recule();
            else fini = 1;
            break;
        }
        }
    }
    if (statut == 0) {
        dispm(134, 0);
        brkkbd();
        const int fin = fin_table();
        int e = MAXELT_gen;
        int r = ecrit_surf_parallele(istate[IS_TRAIT], istate[IS_COUCHE], istate[IS_MATERIAU], istate[IS_COULEUR], istate[IS_NB_COURBES], istate[IS_NBU_SURFACES], istate[IS_NBV_SURFACES],
                                     plan, istate[IS_DECOMPOSITION] - 1, source, cote, d, rstate[RS_COEFF_CONICITE], bstate[BS_NURBSBSPLINE], rstate[RS_TOLERANCE_COURBE],
                                     istate[IS_TANGENTE_FORCEE] - 1, rstate[RS_FLECHE_LISSAGE], &e);
        // The executor reads what was just written, so it runs only when the history was stored.
        if (r == 0) r = exec_surf_parallele(code, e);
        if (r == 0) {
            prep_dmoins(code, 150, fen, e);
            // Draws the new element and all that follow it up to the end of the table.
            for (int k = e; !fin_elt(k); k++) pleltgeo_c(fen, k, 0, 0);
        } else {
            supprime_ajouts(e, fin);
            su_montre_erreur(r);
        }
        statut = code;
    }
    sup_elts_manipes(fen, 0);
    allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}

void trace_direction(int mode, CARREAU c, int bord, int couleur)
{
    COURBE k;
    init_courbe(&k);
    // Borders 1 and 2 are curves of direction 0, at 0 and 1; borders 3 and 4 are the same for
    // direction 1.
    const int direction = bord <= 2 ? 0 : 1;
    const double t = bord == 1 || bord == 3 ? 0 : 1;
    if (agm_isoparametrique(c, direction, t, 0, 1, 0.1, &k) != 0 || !k.adrpts) return;
    if (mode == 1) couleur += 8;
    bufi[2] = c.nplan;
    trace_courbe(1, k, c.nplan, couleur);
    // In mode 0 the border is drawn again in the given colour and the arrows in colour 0, which
    // removes them.
    if (mode == 0) couleur = 0;
    // Tangent arrows at the start, middle and end show which way the border runs, so the user can
    // decide whether to reverse it.
    for (double s : {0.0, 0.5, 1.0}) {
        double pt[3], tg[3], d2[3], repere[9];
        int droite = 0;
        agm_caracs_point_courbe(k, s, pt, tg, d2, repere, &droite);
        AGT_TRACER t{};
        t.pt = pt, t.ps = tg;
        bufi[2] = c.nplan;
        agt_trace(-11, couleur, t);
    }
    libere_courbe(k);
}

// Dialogue for a link surface. Each of the two patches goes through picking, choice of border and
// choice of direction, as steps 1 to 3 and then 11 to 13; step 99 asks for the plane. With code
// 20263 the two sources are absorbed into the result.
int cree_surf_lien(int code, int)
{
    agt_allumefctm(code, 2);
    Pas p;
    int statut = 0, fini = 0, fen = 0, plan = 0, couche = 0, plan_nouveau = 0;
    AGC_ELT x[2];
    CARREAU c[2];
    int bords[2] = {0, 0};
    for (CARREAU& k : c) init_carreau(&k);
    while (statut == 0 && !fini) {
        // Step 12 gives s = 1 and local step 2, so one set of cases serves both patches. Step 99
        // belongs to neither.
        const int s = p.etape > 10 && p.etape < 99 ? 1 : 0;
        const int etape = p.etape == 99 ? 99 : p.etape - 10 * s;
        int rep = 0;
        switch (etape) {
        case 1: {
            bool pris = false;
            const int r = pique_surface(code, &plan, s == 0, &x[s], &c[s], &couche, &fen, &pris);
            if (r == RETOUR) {
                if (s) p.recule();
            } else if (r) {
                statut = r;
            } else if (pris) {
                p.suit(2 + 10 * s);
            }
            break;
        }
        case 2: {
            frontieres(c[s], true, 0);
            // Answers 2 to 5 stand for borders 1 to 4, the numbering that reoriente_surface
            // expects.
            const int r = su_demande(98, 4, &rep, &fen);
            frontieres(c[s], false, x[s].couleur);
            if (r == RETOUR) p.recule();
            else if (r) statut = r;
            else if (rep >= 2 && rep <= 5) bords[s] = rep - 1, p.suit(3 + 10 * s);
            break;
        }
        case 3: {
            trace_direction(1, c[s], bords[s], 23);
            // Answer 2 keeps the direction shown and the others reverse it, stored as the sign of
            // the border number. abs() makes the result independent of an earlier choice.
            const int r = su_demande(584, 0, &rep, &fen);
            trace_direction(0, c[s], bords[s], x[s].couleur);
            bufi[0] = fen;
            agt_trace_elt(x[s].pos_bdd);
            if (r == RETOUR) p.recule();
            else if (r) statut = r;
            else if (rep != 1) bords[s] = rep == 2 ? std::abs(bords[s]) : -std::abs(bords[s]), p.suit(s ? 99 : 11);
            break;
        }
        default: {
            // Restarts from the plane of the first pick each time, so a plane changed before
            // stepping back does not linger.
            plan_nouveau = plan;
            const int r = agc_caracteristiques_plan(&plan_nouveau);
            if (r == RETOUR) p.recule();
            else if (r) statut = r;
            else fini = 1;
            break;
        }
        }
    }
    if (statut == 0) {
        const int fin = fin_table();
        AGC_HISTOGEO h;
        agc_alloue_init_histo_geo(0, &h);
        // These slots are the ones exec_surf_lien reads: the two sources, the two signed borders
        // and the coefficient at index 6.
        h.poi0 = x[0].pos_bdd, h.poi1 = x[1].pos_bdd, h.mod0 = bords[0], h.mod1 = bords[1];
        h.vec[6] = rstate[RS_COEFF_CONICITE];
        int e = MAXELT_gen;
        const int r = cree_par_interface(h, code, HISTOIRE_LIEN, 113, couche, plan_nouveau, &e);
        if (r == 0) {
            agc_prep_dmoins(code, 158, fen, e);
            if (code == 20263)
                for (int k = 0; k < 2; k++) {
                    // Both borders may lie on the same surface, which must be deleted only once.
                    if (k == 1 && x[1].pos_bdd == x[0].pos_bdd) break;
                    bufi[0] = fen, bufi[1] = -4;
                    agt_trace_elt(x[k].pos_bdd);
                    // The sources go only after the creation has succeeded, because the new
                    // surface is computed from them.
                    agc_supprime_elt(x[k].pos_bdd);
                }
            bufi[0] = fen;
            agt_trace_elt(e);
            statut = code;
        } else {
            echec_creation(e, fin, r);
        }
    }
    agt_allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}

// Dialogue for a merge. Surfaces are picked row by row: a first empty confirmation fixes the row
// width, a second one on full rows ends the list. Picked surfaces carry a row colour in the
// database for that time, so their own colours are kept in couleurs, in step with sel.
int cree_surf_unique(int code, int)
{
    agt_allumefctm(code, 2);
    constexpr int MAX_SEL = 100;
    std::vector<int> sel, couleurs;
    int W = 0, H = 0, statut = 0, fini = 0, fen = 0, plan = 0, couche = 0, plan_nouveau = 0;
    Pas p;
    auto colore = [](int e, int couleur) {
        AGC_ELT a;
        agc_init_elt(&a);
        agc_lit_attributs_elt(e, &a);
        a.couleur = couleur;
        agc_ecrit_attributs_elt(e, a);
    };
    auto retire = [&] {
        // The colour must be put back before the entries are dropped, since both are taken from
        // the ends of the two lists.
        colore(sel.back(), couleurs.back());
        bufi[0] = fen;
        agt_trace_elt(sel.back());
        sel.pop_back(), couleurs.pop_back();
    };
    while (statut == 0 && !fini) {
        if (p.etape == 1) {
            AGT_ENTREE e{};
            AGT_RECHERCHE q;
            bufi[0] = W ? 100 : 99, bufi[1] = 4, bufi[2] = FILTRE_SURFACES;
            const int r = agt_ref_volee_ret(&e, &q);
            if (e.fen > 0) fen = e.fen;
            const int n = int(sel.size());
            const bool elt = q.pos1 > 0 && q.pos1 < MAXELT_gen;
            if (r == RETOUR) {
                // Stepping back just after the row width was fixed reopens the first row.
                // Otherwise it removes the surface picked last.
                if (n == W) W = 0;
                else if (n > 0) retire();
            } else if (r) {
                statut = r;
            } else if (!elt && e.iclav) {
                // With a width of 3, six surfaces give 2 rows and the dialogue goes on; five leave
                // a row unfinished and are refused.
                if (!W) W = n;
                else if (n % W == 0) H = n / W, p.suit(99);
                else bufi[1] = 4, agt_erreur(28);
            } else if (elt) {
                if (n == 0) plan = q.npl1;
                AGC_ELT a;
                agc_init_elt(&a);
                const int t = l_type(q.pos1);
                if (int k = agc_lit_elt_repere(plan, q.pos1, &a)) {
                    agt_warning(k);
                } else if (a.sur.nbcu * a.sur.nbcv >= 2 || t < 110 || t > 113) {
                    bufi[1] = 4, agt_erreur(13);
                } else if (auto it = std::find(sel.begin(), sel.end(), q.pos1); it != sel.end()) {
                    // Picking the last surface again takes it back. An earlier one cannot be
                    // removed from the middle, as that would shift the places of all that follow.
                    if (it + 1 != sel.end()) bufi[1] = 4, agt_erreur(27);
                    else retire();
                } else if (n < MAX_SEL) {
                    if (n == 0) couche = q.cact;
                    couleurs.push_back(a.couleur);
                    sel.push_back(q.pos1);
                    // Rows are told apart by colour: with a width of 3 the fourth surface, n = 3,
                    // gets colour 9. The first row uses 8 while its width is still open.
                    colore(q.pos1, 8 + (W ? n / W : 0));
                    bufi[0] = fen;
                    agt_trace_elt(q.pos1);
                }
            }
        } else {
            plan_nouveau = plan;
            const int r = agc_caracteristiques_plan(&plan_nouveau);
            if (r == RETOUR) p.recule();
            else if (r) statut = r;
            else fini = 1;
        }
    }
    // Done before creation and after a cancel alike, so that the temporary row colours do not stay
    // in the database.
    for (size_t k = 0; k < sel.size(); k++) colore(sel[k], couleurs[k]);
    auto redessine = [&] {
        for (int e : sel) bufi[0] = fen, agt_trace_elt(e);
    };
    if (statut != 0) {
        redessine();
    } else {
        const int fin = fin_table();
        const int n = int(sel.size());
        AGC_HISTOGEO h;
        agc_alloue_init_histo_geo(n, &h);
        for (int k = 0; k < n; k++) {
            init_triplet(&h.tri[k]);
            h.tri[k].p0 = sel[size_t(k)], h.tri[k].p1 = MAXELT_gen;
        }
        // exec_surf_unique reads the width and the number of rows back from these two slots and
        // the sources from the triplets, in picking order.
        h.poi0 = h.poi1 = MAXELT_gen, h.mod0 = W, h.mod1 = H;
        int e = MAXELT_gen;
        const int r = cree_par_interface(h, code, HISTOIRE_UNIQUE, 112, couche, plan_nouveau, &e);
        if (r == 0) {
            agc_prep_dmoins(code, 158, fen, e);
            // The merged surface replaces its sources, each erased from the window before it is
            // deleted.
            for (int k : sel) {
                bufi[0] = fen, bufi[1] = -4;
                agt_trace_elt(k);
                agc_supprime_elt(k);
            }
            bufi[0] = fen;
            agt_trace_elt(e);
            statut = code;
        } else {
            echec_creation(e, fin, r);
            // The sources remain after a failure, so they are drawn again in the colours put back
            // above.
            redessine();
        }
    }
    agt_allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}
