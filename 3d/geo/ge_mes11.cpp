// Minimal distance between two picks: the dispatch by pair code and the pairs of points,
// segments and unbounded lines, measured in space through a local frame.
#include "ge_mes.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "ba_cal.h"
#include "ba_str.h"
#include "ge_prj.h"

namespace {

// A rotation (rows: the three axes) and its origin; inv turns caller coordinates into local ones.
struct Repere {
    double mat[9], inv[9], org[3];
};

bool inverse_repere(Repere& r, const double* org)
{
    int ierr = 0;
    mat_moins1(r.mat, r.inv, &ierr);
    if (ierr) return false;
    std::memcpy(r.org, org, sizeof r.org);
    return true;
}

void vers_local(const Repere& r, const double* p, double* l)
{
    const double d[3] = {p[0] - r.org[0], p[1] - r.org[1], p[2] - r.org[2]};
    mat_coo(r.inv, d, l);
}

void vers_global(const Repere& r, const double* l, double* p)
{
    mat_coo(r.mat, l, p);
    for (int i = 0; i < 3; i++)
        p[i] += r.org[i];
}

// The two points of a straight element in local coordinates, the rest of the record zero.
void droite_locale(const Repere& r, const double* e, double* l)
{
    std::memset(l, 0, 9 * sizeof(double));
    vers_local(r, e, l);
    vers_local(r, e + 3, l + 3);
}

struct Resultat {
    double p1[3], p2[3];
    double d = 0.0;
    bool pris = false;
};

// One candidate of the end-point method: a candidate that gave no points takes no part; a later
// one replaces the current result when strictly nearer, or also on a tie when egal is set.
void candidat(Resultat& r, GE_PAIRE_MES f, double* a, double* b, bool egal)
{
    double q[6];
    if (f(a, b, nullptr, q, q + 1, q + 2, q + 3, q + 4, q + 5) != 0) return;
    const double d = distance3dmes(q[0], q[1], q[2], q[3], q[4], q[5]);
    if (r.pris && !(d < r.d || (egal && d == r.d))) return;
    std::memcpy(r.p1, q, sizeof r.p1);
    std::memcpy(r.p2, q + 3, sizeof r.p2);
    r.d = d;
    r.pris = true;
}

void pose3(double* p, const double* xy, double z)
{
    p[0] = xy[0], p[1] = xy[1], p[2] = z;
}

void rend(const double* p1, const double* p2, double* x1, double* y1, double* z1, double* x2,
          double* y2, double* z2)
{
    *x1 = p1[0], *y1 = p1[1], *z1 = p1[2];
    *x2 = p2[0], *y2 = p2[1], *z2 = p2[2];
}

// Result points, local to r, back into the caller's coordinates.
int rend_global(const Repere& r, const double* l1, const double* l2, double* x1, double* y1,
                double* z1, double* x2, double* y2, double* z2)
{
    double p1[3], p2[3];
    vers_global(r, l1, p1);
    vers_global(r, l2, p2);
    rend(p1, p2, x1, y1, z1, x2, y2, z2);
    return 0;
}

// Point and straight element without a frame: the point lies on the element's line (or on its
// first point). The foot is the point itself, limited to the segment when borne.
int point_sur_droite(const double* p, const double* e, bool borne, double* x1, double* y1,
                     double* z1, double* x2, double* y2, double* z2)
{
    const double u[3] = {e[3] - e[0], e[4] - e[1], e[5] - e[2]};
    const double l2 = scal_3d(u, u);
    const double w[3] = {p[0] - e[0], p[1] - e[1], p[2] - e[2]};
    double t = scal_3d(w, u) / l2;
    if (borne) t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    const double q[3] = {e[0] + t * u[0], e[1] + t * u[1], e[2] + t * u[2]};
    rend(q, p, x1, y1, z1, x2, y2, z2);
    return 0;
}

// point_segm and point_droite: the frame through the element's start, the point and its end.
int point_droit(double* pt, double* seg, bool borne, double* x1, double* y1, double* z1,
                double* x2, double* y2, double* z2)
{
    if (dist_2pts_3d(seg, seg + 3) < tolC) return GE_MES_IMPOSSIBLE;
    Repere r;
    if (!matrice_plan_3pts_3d(seg, pt, seg + 3, r.mat))
        return point_sur_droite(pt, seg, borne, x1, y1, z1, x2, y2, z2);
    if (!inverse_repere(r, seg)) return GE_MES_IMPOSSIBLE;
    double lp[3], ls[9];
    vers_local(r, pt, lp);
    droite_locale(r, seg, ls);
    double q[3];
    if (!borne) {
        proj_pt_drt(lp, ls, q);
    } else if (!ptproj_appseg(lp, ls, q)) {
        const double ds = distance(lp[0], lp[1], ls[0], ls[1]);
        const double de = distance(lp[0], lp[1], ls[3], ls[4]);
        std::memcpy(q, ds < de ? ls : ls + 3, sizeof q);
    }
    q[2] = lp[2];
    return rend_global(r, q, lp, x1, y1, z1, x2, y2, z2);
}

// Unit direction of a straight element; false when it is shorter than tolC.
bool direction(const double* e, double* u)
{
    for (int i = 0; i < 3; i++)
        u[i] = e[3 + i] - e[i];
    const double l = norme_3d(u);
    if (l < tolC) return false;
    for (int i = 0; i < 3; i++)
        u[i] /= l;
    return true;
}

// Frames of two straight elements. Not parallel: x along elt1, z their common normal, so that
// elt1 lies on the x axis and elt2 at a constant height. Parallel: both in the plane z = 0.
struct Paire {
    Repere r;
    double l1[9], l2[9];
    bool paralleles = false;
};

int repere_paire(double* elt1, double* elt2, Paire& p)
{
    double u1[3], u2[3], n[3];
    if (!direction(elt1, u1) || !direction(elt2, u2)) return GE_MES_IMPOSSIBLE;
    const double l = vect_3d(u1, u2, n);
    p.paralleles = !(l > tolC);
    if (!p.paralleles) {
        for (int i = 0; i < 3; i++)
            n[i] /= l;
        double y[3];
        if (vect_3d(n, u1, y) < tolC) return GE_MES_IMPOSSIBLE;
        std::memcpy(p.r.mat, u1, 3 * sizeof(double));
        std::memcpy(p.r.mat + 3, y, 3 * sizeof(double));
        std::memcpy(p.r.mat + 6, n, 3 * sizeof(double));
    } else if (!matrice_plan_3pts_3d(elt1, elt1 + 3, elt2, p.r.mat)) {
        return GE_MES_CONFONDUS;
    }
    if (!inverse_repere(p.r, elt1)) return GE_MES_IMPOSSIBLE;
    droite_locale(p.r, elt1, p.l1);
    droite_locale(p.r, elt2, p.l2);
    return 0;
}

// Foot of p on the plane line dro at height z. A point on the line (within tolC) is its own foot.
void pied(const double* p, const double* dro, double z, double* f)
{
    double d[9];
    if (dro_pt_dr(p, dro, 1, d) == 0) {
        pose3(f, d + 3, z);
    } else {
        proj_pt_drt(p, dro, f);
        f[2] = z;
    }
}

}  // namespace

int point_segm(double* elt1, double* elt2, double*, double* x1, double* y1, double* z1,
               double* x2, double* y2, double* z2)
{
    return point_droit(elt1, elt2, true, x1, y1, z1, x2, y2, z2);
}

int point_droite(double* elt1, double* elt2, double*, double* x1, double* y1, double* z1,
                 double* x2, double* y2, double* z2)
{
    return point_droit(elt1, elt2, false, x1, y1, z1, x2, y2, z2);
}

int segm_segm(double* elt1, double* elt2, double*, double* x1, double* y1, double* z1,
              double* x2, double* y2, double* z2)
{
    Paire p;
    if (const int k = repere_paire(elt1, elt2, p)) return k;
    double a[3], b[3];
    if (!p.paralleles) {
        const double h2 = p.l2[2];
        double c[3];
        const int k = dintd(p.l1, p.l2, c);
        if (k == BA_INT_NUL) return GE_MES_IMPOSSIBLE;
        const bool croise = k == 0 && pappad(c, p.l1, 1) && pappad(c, p.l2, 1);
        if (croise) {
            if (std::fabs(h2) < tolC) return GE_MES_CROISES;
            pose3(a, c, 0.0);
            pose3(b, c, h2);
            return rend_global(p.r, a, b, x1, y1, z1, x2, y2, z2);
        }
    } else {
        double o[9];
        if (recouvre(p.l1, p.l2, o)) {
            const double m[3] = {(o[0] + o[3]) / 2, (o[1] + o[4]) / 2, 0.0};
            double d[9];
            if (dro_pt_dr(m, p.l2, 1, d) != 0) return GE_MES_IMPOSSIBLE;
            pose3(b, d + 3, 0.0);
            return rend_global(p.r, m, b, x1, y1, z1, x2, y2, z2);
        }
    }
    Resultat r;
    candidat(r, point_segm, p.l1, p.l2, false);
    candidat(r, point_segm, p.l1 + 3, p.l2, false);
    candidat(r, point_segm, p.l2, p.l1, false);
    candidat(r, point_segm, p.l2 + 3, p.l1, false);
    if (!r.pris) return GE_MES_IMPOSSIBLE;
    return rend_global(p.r, r.p1, r.p2, x1, y1, z1, x2, y2, z2);
}

int segm_droite(double* elt1, double* elt2, double* ptclic, double* x1, double* y1, double* z1,
                double* x2, double* y2, double* z2)
{
    Paire p;
    if (const int k = repere_paire(elt1, elt2, p)) return k;
    double a[3], b[3];
    if (!p.paralleles) {
        const double h2 = p.l2[2];
        double c[3];
        const int k = dintd(p.l1, p.l2, c);
        if (k == BA_INT_NUL) return GE_MES_IMPOSSIBLE;
        if (k == 0 && pappad(c, p.l1, 1)) {
            if (std::fabs(h2) < tolC) return GE_MES_CROISES;
            pose3(a, c, 0.0);
            pose3(b, c, h2);
            return rend_global(p.r, a, b, x1, y1, z1, x2, y2, z2);
        }
        Resultat r;
        candidat(r, point_droite, p.l1, p.l2, false);
        candidat(r, point_droite, p.l1 + 3, p.l2, true);
        if (!r.pris) return GE_MES_IMPOSSIBLE;
        return rend_global(p.r, r.p1, r.p2, x1, y1, z1, x2, y2, z2);
    }
    // Parallel: the click chooses where along the segment the perpendicular is drawn.
    double lc[3], f[3];
    vers_local(p.r, ptclic, lc);
    pied(lc, p.l1, 0.0, f);
    const double milieu[2] = {(p.l1[0] + p.l1[3]) / 2, (p.l1[1] + p.l1[4]) / 2};
    pose3(a, pappad(f, p.l1, 1) ? f : milieu, 0.0);
    double d[9];
    if (dro_pt_dr(a, p.l2, 1, d) != 0) return GE_MES_IMPOSSIBLE;
    pose3(b, d + 3, 0.0);
    return rend_global(p.r, a, b, x1, y1, z1, x2, y2, z2);
}

int droite_droite(double* elt1, double* elt2, double* ptclic, double* x1, double* y1, double* z1,
                  double* x2, double* y2, double* z2)
{
    Paire p;
    if (const int k = repere_paire(elt1, elt2, p)) return k;
    double a[3], b[3];
    if (!p.paralleles) {
        const double h2 = p.l2[2];
        if (std::fabs(h2) < tolC) return GE_MES_CROISES;
        double c[3];
        if (dintd(p.l1, p.l2, c) != 0) return GE_MES_IMPOSSIBLE;
        pose3(a, c, 0.0);
        pose3(b, c, h2);
        return rend_global(p.r, a, b, x1, y1, z1, x2, y2, z2);
    }
    double lc[3], d[9];
    vers_local(p.r, ptclic, lc);
    pied(lc, p.l1, 0.0, a);
    if (dro_pt_dr(a, p.l2, 1, d) != 0) return GE_MES_IMPOSSIBLE;
    pose3(b, d + 3, 0.0);
    return rend_global(p.r, a, b, x1, y1, z1, x2, y2, z2);
}

namespace {

// Pairs put into canonical order, and the pairs that have a pair function.
constexpr const char* PAIRES_ECHANGEES = "21,31,32,35,51,52,61,62,63,65";
constexpr const char* PAIRES_MESUREES = "11,12,13,15,16,22,23,25,26,36,53,55,56,66";

GE_PAIRE_MES fonction_paire(int paire)
{
    switch (paire) {
    case 12: return point_segm;
    case 13: return point_arc;
    case 15: return point_droite;
    case 16: return point_cercle;
    case 22: return segm_segm;
    case 23: return segm_arc;
    case 25: return segm_droite;
    case 26: return segm_cercle;
    case 36: return arc_cercle;
    case 53: return droite_arc;
    case 55: return droite_droite;
    case 56: return droite_cercle;
    case 66: return cercle_cercle;
    default: return nullptr;
    }
}

}  // namespace

int determine_points_mesure(double* e1, int* itype1, int* nplan1, double* e2, int* itype2,
                            int* nplan2, int nplan_mes, double* ptclic, double* p1, double* p2)
{
    int paire = *itype2 + 10 * *itype1;
    if (int_in(paire, PAIRES_ECHANGEES)) {
        for (int i = 0; i < 9; i++)
            std::swap(e1[i], e2[i]);
        std::swap(*itype1, *itype2);
        std::swap(*nplan1, *nplan2);
        paire = *itype2 + 10 * *itype1;
    }
    if (!int_in(paire, PAIRES_MESUREES)) return GE_MES_IMPOSSIBLE;
    for (double* e : {e1, e2}) {
        const int t = e == e1 ? *itype1 : *itype2;
        if (t == 3 || t == 6) e[5] = e[8] = e[2];
    }
    if (int_in(paire, "36,66") && *nplan1 != *nplan2) return GE_MES_PLANS;
    double c1[9] = {}, c2[9] = {};
    if (!validite_point(nplan_mes, *nplan1, *itype1 == 1 ? 1 : 3, e1, c1) ||
        !validite_point(nplan_mes, *nplan2, *itype2 == 1 ? 1 : 3, e2, c2) ||
        !validite_point(nplan_mes, *nplan2, 1, ptclic, ptclic))
        return GE_MES_IMPOSSIBLE;
    double q[6];
    if (paire == 11) {
        std::memcpy(q, c1, 3 * sizeof(double));
        std::memcpy(q + 3, c2, 3 * sizeof(double));
    } else if (const int k = fonction_paire(paire)(c1, c2, ptclic, q, q + 1, q + 2, q + 3, q + 4, q + 5)) {
        return k;
    }
    std::memcpy(p1, q, 3 * sizeof(double));
    std::memcpy(p2, q + 3, 3 * sizeof(double));
    return 0;
}
