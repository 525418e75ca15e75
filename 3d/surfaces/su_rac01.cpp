// Point lists of parameter-space curves, their end-point comparison and report, and the
// simplifying and closing of (u, v) polylines along the border of the unit square.
#include <cmath>
#include <cstdio>

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_loc.h"
#include "su_cal_f.h"
#include "su_rac_f.h"

namespace {

// A copy of the n old elements with x at index n, in an array of exactly n + 1.
template <typename T>
int ajoute(T x, int* n, T** tab)
{
    T* neuf = static_cast<T*>(mallocC((unsigned)((*n + 1) * sizeof(T))));
    if (!neuf) return -1;
    for (int i = 0; i < *n; i++) neuf[i] = (*tab)[i];
    neuf[*n] = x;
    if (*n != 0) freeC(*tab, (unsigned)(*n * sizeof(T)));
    *tab = neuf;
    (*n)++;
    return 0;
}

bool proches(const RC_PT& a, const RC_PT& b, double tol)
{
    return std::fabs(a.u - b.u) <= tol && std::fabs(a.v - b.v) <= tol;
}

RC_PT point_uv(double u, double v) { return RC_PT{u, v, 0, 0, 0}; }

}  // namespace

// ---- Point lists ----------------------------------------------------------------------------

void lpt_init(RC_LPT* l) { l->n = 0; }

void lpt_libere(RC_LPT* l)
{
    if (l->n == 0) return;
    freeC(l->pt, (unsigned)(l->n * sizeof(RC_PT)));
    l->n = 0;
}

int lpt_ajout(RC_PT p, RC_LPT* l) { return ajoute(p, &l->n, &l->pt); }

void llpt_init(RC_LLPT* ll) { ll->n = 0; }

void llpt_libere(RC_LLPT* ll)
{
    if (ll->n == 0) return;
    for (int i = 0; i < ll->n; i++) lpt_libere(&ll->lpt[i]);
    freeC(ll->lpt, (unsigned)(ll->n * sizeof(RC_LPT)));
    ll->n = 0;
}

int llpt_ajout(RC_LPT l, RC_LLPT* ll) { return ajoute(l, &ll->n, &ll->lpt); }

double dist_2pts_uv_2d(double* a, double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

int test_meme_courbe(double* a1, double* a2, double* b1, double* b2)
{
    if (dist_2pts_uv_2d(a1, b1) < epsuv) return dist_2pts_uv_2d(a2, b2) < epsuv ? 1 : 0;
    if (dist_2pts_uv_2d(a1, b2) < epsuv) return dist_2pts_uv_2d(a2, b1) < epsuv ? 1 : 0;
    return 0;
}

int lpt_nouvelle(RC_LPT l, RC_LLPT* ll)
{
    if (ll->n == 0) return 1;
    double a1[2] = {l.pt[0].u, l.pt[0].v}, a2[2] = {l.pt[l.n - 1].u, l.pt[l.n - 1].v};
    for (int i = 0; i < ll->n; i++) {
        const RC_LPT& m = ll->lpt[i];
        double b1[2] = {m.pt[0].u, m.pt[0].v}, b2[2] = {m.pt[m.n - 1].u, m.pt[m.n - 1].v};
        if (test_meme_courbe(a1, a2, b1, b2)) return 0;
    }
    return 1;
}

int debug_point_joint(CARREAU c, RC_PT p)
{
    // A failed evaluation leaves a zero normal, never what the stack held.
    double pt[3] = {0, 0, 0}, n[3] = {0, 0, 0};
    point_normale_carreau(c, p.u, p.v, pt, n);
    istate[IS_ATTR_COULEUR] = 2;
    init_attribut_tracer();
    plelement(1, 0, 0, pt, nullptr);
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l > tolmC) {
        for (double& x : n) x /= l;
        istate[IS_ATTR_COULEUR] = 3;
        init_attribut_tracer();
        plvecteur_3d(0, 0, pt, n);
    }
    return 0;
}

int debug_courbe_joint(CARREAU c, RC_LPT l)
{
    std::printf("Nouvelle courbe \xC8 %d points\n", l.n);
    for (int i = 0; i < l.n; i++) debug_point_joint(c, l.pt[i]);
    return 0;
}

// ---- Simplifying and closing ----------------------------------------------------------------

int meme(RC_LPT* l, int bord)
{
    if (bord < 0 || bord > 3) return 0;
    const double e = epsuv / 10;
    for (int i = 0; i < l->n; i++) {
        const RC_PT& p = l->pt[i];
        const double d = bord == 0 ? p.u : bord == 1 ? p.u - 1 : bord == 2 ? p.v : p.v - 1;
        if (!(std::fabs(d) <= e)) return 0;
    }
    return 1;
}

int bghd(int coin, RC_LPT* l)
{
    if (coin < 0 || coin > 3) return -1;
    const RC_PT c = point_uv(coin == 1 || coin == 3 ? 1 : 0, coin >= 2 ? 1 : 0);
    if (l->n > 0 && proches(l->pt[l->n - 1], c, epsuv)) return 0;
    if (lpt_ajout(c, l) != 0 || lpt_ajout(c, l) != 0) return -1;
    return 0;
}

int iso_lpt(RC_LPT* l)
{
    const int n = l->n;
    if (n == 0) return 0;
    const double e = epsuv / 10;
    RC_LPT r;
    lpt_init(&r);
    auto echec = [&r] {
        lpt_libere(&r);
        return -1;
    };
    RC_PT ref = l->pt[0];
    if (lpt_ajout(ref, &r) != 0) return echec();
    bool suite = false;
    int i = 1;
    while (i < n) {
        RC_PT c = l->pt[i];
        const bool en_u = std::fabs(c.u - ref.u) <= e, en_v = std::fabs(c.v - ref.v) <= e;
        if (en_u && en_v) {
            i++;
            continue;
        }
        if (en_u || en_v) {
            // Along the iso-line through ref: its far end, or the point before it turns back.
            auto sur_ligne = [&](const RC_PT& p) { return en_u ? std::fabs(p.u - ref.u) <= e : std::fabs(p.v - ref.v) <= e; };
            auto ecart = [&](const RC_PT& p) { return en_u ? std::fabs(p.v - ref.v) : std::fabs(p.u - ref.u); };
            if (!suite && lpt_ajout(ref, &r) != 0) return echec();
            while (sur_ligne(c) && i < n) {
                const RC_PT prec = c;
                i++;
                if (i < n) c = l->pt[i];
                if (ecart(prec) > ecart(c)) break;
            }
            i--;
            c = l->pt[i];
            if (lpt_ajout(c, &r) != 0) return echec();
            suite = true;
        } else {
            suite = false;
        }
        if (lpt_ajout(c, &r) != 0) return echec();
        ref = c;
        i++;
    }
    lpt_libere(l);
    *l = r;
    return 0;
}

namespace {

// Border lines of the closing table: 0 u = 0, 1 u = 1, 2 v = 0, 3 v = 1.
bool sur_bord(const RC_PT& p, int b)
{
    const double d = b == 0 ? p.u : b == 1 ? p.u - 1 : b == 2 ? p.v : p.v - 1;
    return std::fabs(d) <= epsuv;
}

int bord_de(const RC_PT& p)
{
    for (int b = 0; b < 4; b++)
        if (sur_bord(p, b)) return b;
    return -1;
}

// Whether F, on the border line b of L, is the first thing met walking that line from L in the
// sense s: the border runs from L to F with no corner between.
bool avant(const RC_PT& f, const RC_PT& l, int b, int s)
{
    // Sense 1 walks v down on u = 0, v up on u = 1, u up on v = 0, u down on v = 1.
    const bool monte = (b == 1 || b == 2) == (s == 1);
    const double df = b < 2 ? f.v : f.u, dl = b < 2 ? l.v : l.u;
    return monte ? df > dl : df < dl;
}

}  // namespace

int ferme_lpt(RC_LPT* l, int s)
{
    if (l->n == 0) return 0;
    const RC_PT f = l->pt[0], d = l->pt[l->n - 1];
    if (proches(f, d, epsuv)) return 0;
    if (bord_de(f) < 0 || bord_de(d) < 0) return 0;
    // A list along one border line that closing would run back over.
    for (int b = 0; b < 4; b++) {
        if (!meme(l, b)) continue;
        if ((s == 1 || s == -1) && avant(f, d, b, s)) return 0;
        break;
    }
    if (s != 1 && s != -1) return -1;
    // Corners met from L's border in the sense s, and the borders F may lie on after each.
    static const int coins[2][4][4] = {{{0, 1, 3, 2}, {3, 2, 0, 1}, {1, 3, 2, 0}, {2, 0, 1, 3}},
                                       {{2, 3, 1, 0}, {1, 0, 2, 3}, {0, 2, 3, 1}, {3, 1, 0, 2}}};
    static const int suivants[2][4][3] = {{{2, 1, 3}, {3, 0, 2}, {1, 3, 0}, {0, 2, 1}},
                                          {{3, 1, 2}, {2, 0, 3}, {0, 3, 1}, {1, 2, 0}}};
    const int sl = s == 1 ? 0 : 1, bl = bord_de(d);
    int k = -1;
    if (sur_bord(f, bl) && avant(f, d, bl, s)) k = 0;
    for (int j = 0; j < 3 && k < 0; j++)
        if (sur_bord(f, suivants[sl][bl][j])) k = j + 1;
    if (k < 0 && sur_bord(f, bl)) k = 4;
    if (k < 0) return -1;
    if (l->n >= 2 && !proches(l->pt[l->n - 2], d, epsuv) && lpt_ajout(d, l) != 0) return -1;
    for (int j = 0; j < k; j++)
        if (bghd(coins[sl][bl][j], l) != 0) return -1;
    if (proches(l->pt[l->n - 1], f, epsuv)) return 0;
    if (lpt_ajout(f, l) != 0 || lpt_ajout(f, l) != 0) return -1;
    return 0;
}

int iso_ferme_uv(int n, double* uv, int simplifier, int sens, int* nb, double** resultat)
{
    if (n < 0) return -1;
    RC_LPT l;
    lpt_init(&l);
    auto echec = [&l] {
        lpt_libere(&l);
        return -1;
    };
    for (int i = 0; i < n; i++)
        if (lpt_ajout(point_uv(uv[2 * i], uv[2 * i + 1]), &l) != 0) return echec();
    if (simplifier == 1 && iso_lpt(&l) != 0) return echec();
    if ((sens == 1 || sens == -1) && ferme_lpt(&l, sens) != 0) return echec();
    double* r = nullptr;
    if (l.n > 0) {
        r = static_cast<double*>(mallocC((unsigned)(l.n * 2 * sizeof(double))));
        if (!r) return echec();
        for (int i = 0; i < l.n; i++) r[2 * i] = l.pt[i].u, r[2 * i + 1] = l.pt[i].v;
    }
    *nb = l.n;
    *resultat = r;
    lpt_libere(&l);
    return 0;
}
