// Joint-plane curves of one patch for a direction d: the zero set of N(u, v) . d traced in the
// parameter square from the points where it crosses the border, and the special cases of
// cylinders and cones whose axis is parallel to d.
#include <algorithm>
#include <cmath>

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "bd_pla.h"
#include "su_cal_f.h"
#include "su_rac_f.h"
#include "zvsu.h"

namespace {

constexpr double PAS_FIXE = 0.1, PAS_MIN = 0.0001, FLECHE = 0.01, AMORTI = 1.2;
constexpr double CONVERGE = 1e-7;
constexpr int ITERATIONS = 50;
// Moves of the evaluation towards the middle of the patch before it is given up.
constexpr int DEPLACEMENTS = 1000;
// Steps of one march before it ends as a failed step.
constexpr int PAS_MARCHE = 5000;

double scal(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Every evaluation at (u, v): 0, or the first failing evaluator's result.
int evalue_ici(const CARREAU& c, double u, double v, double* p, double* n, double* du, double* dv, double* duu,
               double* dvv)
{
    if (int r = point_normale_carreau(c, u, v, p, n)) return r;
    if (int r = point_derivee_u(c, u, v, du)) return r;
    if (int r = point_derivee_v(c, u, v, dv)) return r;
    if (int r = point_derivee_seconde_u(c, u, v, duu)) return r;
    return point_derivee_seconde_v(c, u, v, dvv);
}

// The residual N . d at (u, v) with the point there; false where the normal is undefined.
bool residu(const CARREAU& c, const double* d, double u, double v, double* p, double* f)
{
    double n[3];
    if (point_normale_carreau(c, u, v, p, n) != 0) return false;
    double l = 0;
    if (normalise(n, &l) != 0) return false;
    *f = scal(n, d);
    return true;
}

bool normale_definie(const CARREAU& c, double u, double v)
{
    double p[3], n[3];
    return point_normale_carreau(c, u, v, p, n) == 0;
}

// The state of one march: evaluation at a point, unit vectors and the lengths of Du, Dv.
struct Local {
    double p[3], n[3], du[3], dv[3], duu[3], dvv[3];
    double lu = 0, lv = 0;
    bool lit(const CARREAU& c, const RC_PT& pt, double h)
    {
        if (evalue_carreau_joint(c, pt, h, p, n, du, dv, duu, dvv) != 0) return false;
        double l = 0;
        normalise(n, &l);
        normalise(du, &lu);
        normalise(dv, &lv);
        return true;
    }
};

bool marche_en_v(int code) { return code == 0 || code == 1 || code == 10 || code == 11; }
bool marche_en_u(int code) { return code == 2 || code == 3 || code == 12 || code == 13; }
bool croissant(int code) { return code % 10 == 0 || code % 10 == 2; }

}  // namespace

int evalue_carreau_joint(CARREAU c, RC_PT pt, double h, double* p, double* n, double* du, double* dv, double* duu,
                         double* dvv)
{
    int r = evalue_ici(c, pt.u, pt.v, p, n, du, dv, duu, dvv);
    if (r == 0) return 0;
    // Towards the middle; a patch without a normal there is given up after a bounded walk.
    double u = pt.u, v = pt.v;
    for (int k = 0; k < DEPLACEMENTS; k++) {
        u = u + h < 0.5 ? u + h : u - h;
        v = v + h < 0.5 ? v + h : v - h;
        r = evalue_ici(c, u, v, p, n, du, dv, duu, dvv);
        if (r == 0) return 0;
    }
    return r ? r : -1;
}

int normalise(double* v, double* l)
{
    *l = std::sqrt(scal(v, v));
    if (*l < tolC) return -1;
    for (int k = 0; k < 3; k++) v[k] /= *l;
    return 0;
}

namespace {

// The root of N . d along u (sur_u) or v between a and b, the other parameter that of pt.
int cherche(bool sur_u, CARREAU c, double* d, int fixe, double a, double b, RC_PT* pt)
{
    a = std::clamp(a, 0.0, 1.0), b = std::clamp(b, 0.0, 1.0);
    double pas = fixe == 1 ? PAS_FIXE : (b - a) * PAS_FIXE;
    if (pas < PAS_MIN) pas = PAS_MIN;
    auto eval = [&](double t, double* p, double* f) {
        return sur_u ? residu(c, d, t, pt->v, p, f) : residu(c, d, pt->u, t, p, f);
    };
    auto normal = [&](double t) { return sur_u ? normale_definie(c, t, pt->v) : normale_definie(c, pt->u, t); };
    if (!normal(a)) a += PAS_MIN;
    if (!normal(b)) b -= PAS_MIN;
    if (a > b) return -1;
    double p[3], fa = 0, ft = 0;
    auto trouve = [&](double t, const double* q) {
        (sur_u ? pt->u : pt->v) = t;
        pt->x = q[0], pt->y = q[1], pt->z = q[2];
        return 0;
    };
    if (!eval(a, p, &fa)) return -1;
    if (std::fabs(fa) < tolmC) return trouve(a, p);
    for (double t = a + pas;; t += pas) {
        const bool dernier = t >= b;
        if (dernier) t = b;
        if (!eval(t, p, &ft)) return -1;
        if (std::fabs(ft) < tolmC) return trouve(t, p);
        if (signe(fa) != signe(ft)) {
            double g = a, fg = fa, h = t;
            // Each halving shortens the interval; the bound only guards a residual that never
            // drops below tolmC.
            for (int k = 0; k < 200; k++) {
                const double m = (g + h) * 0.5;
                double fm = 0;
                if (!eval(m, p, &fm)) return -1;
                if (std::fabs(fm) < tolmC || std::fabs(h - g) < tolmC) return trouve(m, p);
                if (signe(fm) == signe(fg))
                    g = m, fg = fm;
                else
                    h = m;
            }
            return -1;
        }
        if (dernier) return -1;
        a = t, fa = ft;
    }
}

}  // namespace

int cherche_u(CARREAU c, double* d, int fixe, double a, double b, RC_PT* pt) { return cherche(true, c, d, fixe, a, b, pt); }

int cherche_v(CARREAU c, double* d, int fixe, double a, double b, RC_PT* pt)
{
    return cherche(false, c, d, fixe, a, b, pt);
}

int test_direction_ptp_ptc(RC_PT de, RC_PT a, int* code)
{
    const double du = a.u - de.u, dv = a.v - de.v;
    if (std::fabs(du) < tolmC && std::fabs(dv) < tolmC) return 0;
    const double A = angle(du, dv) / piC * 180;
    if (45 < A && A < 135)
        *code = 60 < A && A < 120 ? 0 : 10;
    else if (135 < A && A < 225)
        *code = 150 < A && A < 210 ? 3 : 13;
    else if (225 < A && A < 315)
        *code = 240 < A && A < 300 ? 1 : 11;
    else
        *code = (330 < A && A < 361) || (-1 < A && A < 30) ? 2 : 12;
    return 0;
}

int maj_pt_bord(int code, RC_PT* pt, double h, int* arret)
{
    if (!marche_en_u(code) && !marche_en_v(code)) return 0;
    double& t = marche_en_v(code) ? pt->v : pt->u;
    if (croissant(code)) {
        t += h;
        if (t + tolmC > 1) t = 1, *arret = 1;
    } else {
        t -= h;
        if (t - tolmC < 0) t = 0, *arret = 1;
    }
    return 0;
}

// The curvature of the iso line of derivatives d1, d2, from the space vectors: |d1 x d2| / |d1|^3.
double calcul_rayon_courbure(double* d1, double* d2)
{
    double x[3];
    vect_3d(d1, d2, x);
    const double l = std::sqrt(scal(d1, d1));
    if (l * l <= tolmC) return 0;
    return std::sqrt(scal(x, x)) / (l * l * l);
}

double calcul_pas_progression(int code, CARREAU c, RC_PT pt, double lmax, double s, double k, double w)
{
    // The chord of the circle of radius 1/|k| that deviates s from it; never past a half turn.
    double l = lmax;
    k = std::fabs(k);
    if (k >= tolmC) {
        const double r = 1 / k;
        l = std::min(lmax, r > s ? 2 * std::sqrt(2 * r * s - s * s) : 2 * r);
    }
    if (w < tolmC) w = tolmC;
    // At most a tenth of the patch a step, whatever the model's size: a curve that turns while
    // its iso lines stay straight is not jumped over.
    double h = std::min(l / w / AMORTI, PAS_FIXE);
    RC_PT q = pt;
    int arret = 0;
    maj_pt_bord(code, &q, h, &arret);
    if (arret) h = std::fabs(marche_en_v(code) ? q.v - pt.v : q.u - pt.u);
    double a[3], b[3];
    if (point_carreau(c, pt.u, pt.v, a) == 1 && point_carreau(c, q.u, q.v, b) == 1) {
        const double e = dist_2pts_3d(a, b);
        if (e > lmax) h *= lmax / e;
    }
    if (code >= 10) h *= 0.5;
    return h;
}

double correction_position_1(int selecteur, double f, double g, RC_LPT l, double k)
{
    if (l.n >= 2) {
        const RC_PT &a = l.pt[l.n - 1], &b = l.pt[l.n - 2];
        return (selecteur == 1 ? a.u - b.u : a.v - b.v) / AMORTI;
    }
    const int s = (g > 0 && k > 0) || (g <= 0 && k <= 0) ? 1 : -1;
    return f * s / AMORTI;
}

double correction_position_2(double f, double f0, double c)
{
    if (std::fabs(c) < tolmC) return c / AMORTI;
    const double q = (f0 - f) / c;
    if (std::fabs(q) < tolmC) return c / AMORTI;
    return f / q / AMORTI;
}

int calcul_point_arret(CARREAU c, double* d, int code, double h, double seuil, int limite, RC_PT* pt)
{
    double pas = h / 10, f0 = 0;
    for (int i = 0; i < limite; i++) {
        int inutile = 0;
        maj_pt_bord(code, pt, pas, &inutile);
        // The secant may send the point off the patch: it stays on the border segment.
        double& m = marche_en_v(code) ? pt->v : pt->u;
        m = std::clamp(m, 0.0, 1.0);
        Local e;
        if (!e.lit(c, *pt, tolmC)) return -1;
        pt->x = e.p[0], pt->y = e.p[1], pt->z = e.p[2];
        const double f = scal(d, e.n);
        if (std::fabs(f) < seuil) return 0;
        if (i >= 1) pas = correction_position_2(f, f0, pas);
        f0 = f;
    }
    return -1;
}

namespace {

// One trial of the marching step with parameter step h: the trial point moved by h, then the
// corrected parameter brought onto the curve. The correction may move it by at most 0.1 either
// way, so that a step never lands on another branch.
int essai_pas(CARREAU& c, double* d, RC_LPT& l, int code, const RC_PT& p, double h, RC_PT* suivant, int* arret)
{
    const bool en_v = marche_en_v(code);
    auto corrige = [&](RC_PT& t) -> double& { return en_v ? t.u : t.v; };
    const double depart = en_v ? p.u : p.v;
    *arret = 0;
    RC_PT t = p;
    maj_pt_bord(code, &t, h, arret);
    double f0 = 0, c0 = 0;
    for (int i = 0; i <= ITERATIONS; i++) {
        double pos[3], n[3], du[3], dv[3], duu[3], dvv[3];
        if (evalue_carreau_joint(c, t, tolmC, pos, n, du, dv, duu, dvv) != 0) return -1;
        t.x = pos[0], t.y = pos[1], t.z = pos[2];
        const double k = en_v ? calcul_rayon_courbure(dv, dvv) : calcul_rayon_courbure(du, duu);
        double lg = 0;
        normalise(n, &lg), normalise(du, &lg), normalise(dv, &lg);
        const double f = scal(d, n);
        if (std::fabs(f) < CONVERGE) {
            *suivant = t;
            return 0;
        }
        const double cor = i == 0 ? correction_position_1(en_v ? 1 : 2, f, scal(dv, du), l, k)
                                  : correction_position_2(f, f0, c0);
        f0 = f, c0 = cor;
        double& x = corrige(t);
        if (x + cor - epsuv < depart - PAS_FIXE || x + cor + epsuv > depart + PAS_FIXE) return -1;
        x += cor;
        if (x - tolmC > 1 || x + tolmC < 0) {
            *arret = 1;
            x = x - tolmC > 1 ? 1 : 0;
            int inutile = 0;
            maj_pt_bord(code, &t, -h, &inutile);
            if (calcul_point_arret(c, d, code, h, CONVERGE, ITERATIONS, &t) != 0) return -1;
            *suivant = t;
            return 0;
        }
    }
    return -1;
}

}  // namespace

int cherche_deuxieme_point(CARREAU c, double* d, RC_LPT l, int code, RC_PT p, int premier, double lmax, RC_PT* suivant,
                           int* arret)
{
    *arret = 0;
    const bool en_v = marche_en_v(code);
    if (!en_v && !marche_en_u(code)) return -1;
    double pos[3], n[3], du[3], dv[3], duu[3], dvv[3];
    if (evalue_carreau_joint(c, p, tolmC, pos, n, du, dv, duu, dvv) != 0) return -1;
    const double kp = en_v ? calcul_rayon_courbure(dv, dvv) : calcul_rayon_courbure(du, duu);
    double lg = 0, lu = 0, lv = 0;
    normalise(n, &lg), normalise(du, &lu), normalise(dv, &lv);
    double h = calcul_pas_progression(code, c, p, lmax, FLECHE, kp, en_v ? lv : lu);
    if (premier) h /= 10;
    // A trial that does not converge is tried again on shorter steps before the step fails.
    for (int k = 0; k < 4; k++, h /= 2)
        if (essai_pas(c, d, l, code, p, h, suivant, arret) == 0) return 0;
    return -1;
}

namespace {

// One march from the start point with chord lmax; the points into l (released on failure).
void marche(CARREAU& c, double* d, int code, RC_PT* courant, double lmax, RC_LPT* l, bool* memoire)
{
    lpt_init(l);
    int premier = 1;
    for (int n = 0; n < PAS_MARCHE; n++) {
        RC_PT suivant{};
        int arret = 0;
        if (cherche_deuxieme_point(c, d, *l, code, *courant, premier, lmax, &suivant, &arret) != 0) {
            // At a turn the curve leaves the marching parameter's range: march in the other
            // parameter, the way the curve was last going.
            if (l->n < 2) return;
            const RC_PT &a = l->pt[l->n - 2], &b = l->pt[l->n - 1];
            const int autre = marche_en_v(code) ? (b.u >= a.u ? 12 : 13) : (b.v >= a.v ? 10 : 11);
            if (cherche_deuxieme_point(c, d, *l, autre, *courant, 0, lmax, &suivant, &arret) != 0) return;
        }
        // A step that does not move ends the march: the curve stays without a null chord.
        if (std::fabs(suivant.u - courant->u) < tolmC && std::fabs(suivant.v - courant->v) < tolmC) return;
        test_direction_ptp_ptc(*courant, suivant, &code);
        if (premier) {
            if (lpt_ajout(*courant, l) != 0) {
                *memoire = true;
                return;
            }
            premier = 0;
        }
        if (lpt_ajout(suivant, l) != 0) {
            *memoire = true;
            return;
        }
        *courant = suivant;
        if (arret) return;
    }
}

}  // namespace

int cherche_llpt(CARREAU c, double* d, RC_LLPT* ll)
{
    for (int bord = 0; bord < 4; bord++) {
        const bool sur_u = bord < 2;
        // A border collapsed into a point (the pole of a sphere) has no normal: its curves are
        // looked for on the line shifted inwards by the step where the normal is undefined.
        double fixe = bord == 0 || bord == 2 ? 0 : 1;
        auto definie = [&](double t) { return sur_u ? normale_definie(c, t, fixe) : normale_definie(c, fixe, t); };
        if (!definie(0) && !definie(0.5) && !definie(1)) fixe += fixe == 0 ? PAS_MIN : -PAS_MIN;
        double t = 0;
        for (bool dernier = false; !dernier;) {
            if (t >= 1) t = 1, dernier = true;
            RC_PT p{};
            (sur_u ? p.v : p.u) = fixe;
            if ((sur_u ? cherche_u(c, d, 1, t, 1, &p) : cherche_v(c, d, 1, t, 1, &p)) != 0) break;
            t = sur_u ? p.u : p.v;
            for (double lmax : {2.0, 0.2}) {
                // Each march starts from the border point found, not where a failed one stopped.
                RC_PT courant = p;
                RC_LPT l;
                bool memoire = false;
                marche(c, d, bord, &courant, lmax, &l, &memoire);
                if (memoire) {
                    lpt_libere(&l);
                    return -1;
                }
                if (l.n < 4) {
                    lpt_libere(&l);
                    continue;
                }
                if (lpt_nouvelle(l, ll)) {
                    if (llpt_ajout(l, ll) != 0) {
                        lpt_libere(&l);
                        return -1;
                    }
                    debug_courbe_joint(c, ll->lpt[ll->n - 1]);
                } else {
                    lpt_libere(&l);
                }
                break;
            }
            t += PAS_FIXE;
        }
    }
    return 0;
}

namespace {

// The arrays of m curves handed out so far (the first `faites` with their points) released.
void rend_sorties(int m, int faites, int* nbp, double** pts, double** tgt, double** uv)
{
    for (int i = 0; i < faites; i++) {
        if (pts[i]) freeC(pts[i], (unsigned)(nbp[i] * 24));
        if (tgt[i]) freeC(tgt[i], (unsigned)(nbp[i] * 24));
        if (uv[i]) freeC(uv[i], (unsigned)(nbp[i] * 16));
    }
    const unsigned t = (unsigned)(m * sizeof(void*));
    freeC(nbp, (unsigned)(m * sizeof(int)));
    freeC(pts, t), freeC(tgt, t), freeC(uv, t);
}

// The unit tangent at point j of curve l: its chord projected on the tangent plane there.
bool tangente(CARREAU& c, const RC_LPT& l, int j, double* t)
{
    double p[3], n[3], du[3], dv[3], duu[3], dvv[3];
    if (evalue_carreau_joint(c, l.pt[j], 0.0001, p, n, du, dv, duu, dvv) != 0) return false;
    double nn[3];
    vect_3d(du, dv, nn);
    double ln = 0;
    if (normalise(nn, &ln) != 0) return false;
    const RC_PT &a = j + 1 < l.n ? l.pt[j] : l.pt[j - 1], &b = j + 1 < l.n ? l.pt[j + 1] : l.pt[j];
    double ch[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double s = scal(ch, nn);
    for (int k = 0; k < 3; k++) ch[k] -= s * nn[k];
    double L = norme_3d(ch);
    if (L < tolmC) L = 1;
    for (int k = 0; k < 3; k++) t[k] = ch[k] / L;
    return true;
}

}  // namespace

int planjoint(double* dir, CARREAU c, int* nb, int** nbp, double*** pts, double*** tgt, double*** uv)
{
    // The thresholds on N . d are absolute: d is made unit; a null or undefined d finds nothing.
    double d[3] = {dir[0], dir[1], dir[2]}, l = 0;
    if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2]) || normalise(d, &l) != 0) return -1;
    RC_LLPT ll;
    llpt_init(&ll);
    if (cherche_llpt(c, d, &ll) != 0) {
        llpt_libere(&ll);
        return -1;
    }
    const int m = ll.n;
    *nb = 0;
    if (m == 0) {
        llpt_libere(&ll);
        return 0;
    }
    const unsigned t = (unsigned)(m * sizeof(void*));
    int* n = static_cast<int*>(mallocC((unsigned)(m * sizeof(int))));
    double** p = static_cast<double**>(mallocC(t));
    double** g = static_cast<double**>(mallocC(t));
    double** q = static_cast<double**>(mallocC(t));
    // Any failure below releases what was built and reports no curve.
    auto echec = [&](int faites) {
        if (n && p && g && q) {
            rend_sorties(m, faites, n, p, g, q);
        } else {
            if (n) freeC(n, (unsigned)(m * sizeof(int)));
            for (double** a : {p, g, q})
                if (a) freeC(a, t);
        }
        llpt_libere(&ll);
        return -1;
    };
    if (!n || !p || !g || !q) return echec(0);
    for (int i = 0; i < m; i++) n[i] = ll.lpt[i].n, p[i] = g[i] = q[i] = nullptr;
    for (int i = 0; i < m; i++) {
        const RC_LPT& a = ll.lpt[i];
        p[i] = static_cast<double*>(mallocC((unsigned)(a.n * 24)));
        g[i] = static_cast<double*>(mallocC((unsigned)(a.n * 24)));
        q[i] = static_cast<double*>(mallocC((unsigned)(a.n * 16)));
        if (!p[i] || !g[i] || !q[i]) return echec(i + 1);
        for (int j = 0; j < a.n; j++) {
            p[i][3 * j] = a.pt[j].x, p[i][3 * j + 1] = a.pt[j].y, p[i][3 * j + 2] = a.pt[j].z;
            if (!tangente(c, a, j, g[i] + 3 * j)) return echec(i + 1);
            q[i][2 * j] = a.pt[j].u, q[i][2 * j + 1] = a.pt[j].v;
        }
    }
    *nb = m, *nbp = n, *pts = p, *tgt = g, *uv = q;
    llpt_libere(&ll);
    return 0;
}

int gestion_cas_particulier_planjoint(int plan, int elt, double* d, int* special)
{
    *special = 0;
    if (litout_elt(elt) != 1) return 158;
    // The record through the database's accessors: the element buffer is not kept loaded.
    int err = 0, code = 0;
    const int plan_elt = l_plan(elt);
    if (tes_his(elt)) l_ent_his(0, &code, elt);
    auto parallele = [&](const double* a) {
        double x[3];
        vect_3d(a, d, x);
        return norme_3d(x) < tolmC;
    };
    if (code == 20220) {
        double v[2][3];
        for (int k = 0; k < 2; k++) {
            TRIPLET t;
            init_triplet(&t);
            l_tri_his(1 + k, &t, elt);
            if (t.p0 >= 0 && t.p0 < MAXELT_gen) {
                double axe[3];
                if (calcul_direction(plan, t.p0, t.m0, MAXELT_gen, 0, v[k], axe) != 0) return 0;
            } else {
                for (int j = 0; j < 3; j++) v[k][j] = t.pt[j];
            }
        }
        const double l0 = norme_3d(v[0]), l1 = norme_3d(v[1]);
        if (l0 > tolmC && l1 > tolmC) {
            for (int j = 0; j < 3; j++) v[0][j] /= l0, v[1][j] /= l1;
            double x[3];
            vect_3d(v[0], v[1], x);
            if (norme_3d(x) > tolmC) return 0;
        } else if (l0 <= tolmC && l1 <= tolmC) {
            return 0;
        }
        if (parallele(v[0])) *special = 2;
        return 1;
    }
    if (code == 20226 || code == 20227) {
        double axe[3] = {0, 0, 1};
        if (validite_projection(plan, plan_elt, &err)) rotproj_3d(1, axe);  // a direction: no translation
        if (parallele(axe)) *special = 3;
        return 1;
    }
    return 0;
}
