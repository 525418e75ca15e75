// Diameter and fillet-radius dimensions: the placement helpers of their dialogue, the leader on
// the circle or arc and the built drawing of a stored dimension; with the working tables that
// every dimension construction shares.
#include "ge_cotdia.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "ge_cotcon.h"

// ---- shared by the constructions ----

GE_TABLE_COTE::GE_TABLE_COTE(int nb)
{
    // A failed allocation leaves t null and reports nothing else: callers test t after
    // construction, and ajoute refuses rows.
    t = static_cast<double(*)[9]>(mallocC(unsigned(nb) * 9 * sizeof(double)));
    if (t) {
        place = nb;
        memset(t, 0, size_t(nb) * 9 * sizeof(double));
    }
}

GE_TABLE_COTE::~GE_TABLE_COTE()
{
    // freeC wants the size as well, so place must stay the row count of the current t; a routine
    // that exchanges the table has to update both.
    if (t)
        freeC(t, unsigned(place) * 9 * sizeof(double));
}

bool GE_TABLE_COTE::ajoute(const double* v, int nb)
{
    if (!t || n >= place)
        return false;
    // The row is cleared first, so a segment of 4 values leaves zeros in the other 5; nb must not
    // exceed 9.
    std::fill(t[n], t[n] + 9, 0.0);
    std::copy(v, v + nb, t[n]);
    n++;
    return true;
}

bool alloue_pnt_cote_geo(COTATION* cot, int nb)
{
    // nb counts x, y pairs, not doubles. On failure nb_pnt is 0 and tab_pnt null, so the two
    // agree.
    cot->tab_pnt = static_cast<double*>(mallocC(unsigned(nb) * 2 * sizeof(double)));
    cot->nb_pnt = cot->tab_pnt ? nb : 0;
    if (cot->tab_pnt)
        memset(cot->tab_pnt, 0, size_t(nb) * 2 * sizeof(double));
    return cot->tab_pnt != nullptr;
}

namespace {

// Copies the first k doubles of the n records of w into a new array of cot; false when memory
// runs out (the array is then null).
bool copie_table(double** dst, int n, int k, const double (*w)[9])
{
    *dst = nullptr;
    // An empty table is a success with a null array: a null pointer alone does not mean that
    // memory ran out.
    if (n <= 0)
        return true;
    double* d = static_cast<double*>(mallocC(unsigned(n) * unsigned(k) * sizeof(double)));
    if (!d)
        return false;
    for (int i = 0; i < n; i++)
        std::copy(w[i], w[i] + k, d + k * i);
    *dst = d;
    return true;
}

}  // namespace

// Passes the working tables through the text intersection, then stores compact copies in cot, 4
// doubles a segment and 6 an arc. Returns 0, or 6 for any failure, and then cot holds no traits.
int range_traits_cote_geo(COTATION* cot, GE_TABLE_COTE& segs, GE_TABLE_COTE* arcs)
{
    cot->nb_seg = segs.n;
    cot->nb_arc = arcs ? arcs->n : 0;
    // Without arcs the callee still gets valid addresses, those of a null table with no room.
    double(*aucun)[9] = nullptr;
    int place_aucun = 0;
    int r = calc_texte_inter_cote(cot, &segs.t, &segs.place, arcs ? &arcs->t : &aucun,
                                  arcs ? &arcs->place : &place_aucun);
    if (r == 0) {
        // The call can change the counts and exchange the tables, so n is read back from cot
        // before copying; the caller reads segs.n afterwards.
        segs.n = cot->nb_seg;
        if (arcs)
            arcs->n = cot->nb_arc;
        if (!copie_table(&cot->tab_seg, cot->nb_seg, 4, segs.t) ||
            !copie_table(&cot->tab_arc, cot->nb_arc, 6, arcs ? arcs->t : nullptr))
            r = 6;
    } else {
        r = 6;
    }
    if (r != 0) {
        // The segment copy may exist although the arc copy failed. It is freed with the count that
        // sized it, hence before the counts are cleared.
        if (cot->tab_seg)
            freeC(cot->tab_seg, unsigned(cot->nb_seg) * 4 * sizeof(double));
        cot->tab_seg = cot->tab_arc = nullptr;
        cot->nb_seg = cot->nb_arc = 0;
    }
    return r;
}

// Kind 1 passes through unchanged; another kind becomes 1 when p falls inside the frame stored
// from tab_pnt[6].
int fleche_hors_cadre_geo(const COTATION* cot, int kind, const double* p)
{
    return kind != 1 && point_dans_cadre(p, cot->tab_pnt + 6) ? 1 : kind;
}

// Uses fixed slots: 12 to 15 for the line ends, 16 and 17 for the arrow direction. tab_pnt must
// therefore hold at least 9 pairs.
void range_ligne_cote_geo(COTATION* cot, V_COTE f, V_COTE p1, V_COTE p2)
{
    cot->tab_pnt[16] = f.x, cot->tab_pnt[17] = f.y;
    cot->tab_bit[5] = (cot->flag_texte & 1) ? 1 : 0;
    cot->tab_pnt[12] = p1.x, cot->tab_pnt[13] = p1.y;
    cot->tab_pnt[14] = p2.x, cot->tab_pnt[15] = p2.y;
    cot->tab_reel[2] = cot->tailfleche;
}

// ---- diameter and fillet-radius ----

namespace {

constexpr int ARC = 3, CERCLE = 6;

using V = V_COTE;
double carre(V a) { return scal(a, a); }
double ang_de(V a) { return angle(a.x, a.y); }

double rayon_fca(const double* f) { return std::hypot(f[0] - f[6], f[1] - f[7]); }

// Whether a points into the left half-plane, where texts would read backwards.
bool a_gauche(double a) { return a > piC / 2 && a <= 3 * piC / 2; }
// a turned by pi, kept in [0, 2 pi).
double demi_tour(double a)
{
    // Expects a in [0, 2 pi): 3 pi / 2 becomes 5 pi / 2, then pi / 2.
    a += piC;
    return a >= 2 * piC ? a - 2 * piC : a;
}

bool sur_elt(int typdef, const double* fca, V q)
{
    const double p[3] = {q.x, q.y, 0};
    return pappac(p, fca, typdef == ARC ? 1 : 0) != 0;
}

}  // namespace

int calcul_diam_rayon(int specif, double* fca, double* value)
{
    // With radius 50, unit coefficient 10 and dimension coefficient 1, specif 1 gives 5 and
    // another specif gives the diameter, 10.
    double r = rayon_fca(fca);
    if (specif != 1)
        r *= 2;
    *value = r / rstate[RS_COEF_UNITE] * rstate[RS_COEF_DIMENSION];
    return 0;
}

// Finds the line through the centre that has (x, y) at the perpendicular offset d. ang is its
// readable direction and len the signed distance from the centre to the foot of (x, y) on it.
// Returns 0 when no such line can be chosen.
int calcul_ang_diam_conge(int typdef, double* fca, double d, double x, double y, double* ang, double* len)
{
    const V C = vpt(fca + 6), P{x, y};
    const double dist = std::sqrt(carre(P - C));
    double pres = std::fabs(rstate[RS_DECALAGE_TEXTE_COTE]);
    // The threshold must stay above zero, because the direction below is divided by dist.
    if (pres < tolmC)
        pres = 3 * rstate[RS_COEF_UNITE];
    // Too near the centre the position gives no direction, so the element does: a circle takes 0,
    // an arc its bisector.
    if (dist < pres) {
        *len = 0;
        if (typdef == ARC) {
            const double a1 = ang_de(vpt(fca) - C);
            double a2 = ang_de(vpt(fca + 3) - C);
            // The end is put after the start before averaging: 350 and 30 degrees become 350 and
            // 390, the middle 370, brought back to 10.
            if (a2 <= a1)
                a2 += 2 * piC;
            double a = (a1 + a2) / 2;
            if (a > 2 * piC)
                a -= 2 * piC;
            *ang = a_gauche(a) ? demi_tour(a) : a;
        } else {
            *ang = 0;
        }
        return 1;
    }
    const double A = ang_de((1 / dist) * (P - C));
    // For dist 5 and d 3 the root is 4, t is atan(3/4), and the foot lies 4 from the centre.
    const double t = std::atan(d / std::sqrt(std::fabs(dist * dist - d * d)));
    double a = A - t;
    V F = C + (dist * std::cos(t)) * dir(a);
    // Within t of this vertical, turning by t carries the line over to the other half-plane, and
    // the readable direction would put the offset on the wrong side. With d = 0 the interval is
    // empty and nothing is refused.
    const double W = d > 0 ? 3 * piC / 2 : piC / 2;
    if (W - std::fabs(t) <= A && A < W + std::fabs(t))
        return 0;
    // A line on the left is turned round below, so t is applied the other way to keep d on the
    // same side of the reading direction.
    if (a_gauche(A)) {
        a = A + t;
        F = C + (dist * std::cos(t)) * dir(a);
    }
    *len = std::sqrt(carre(F - C));
    *ang = ang_de(F - C);
    // len changes sign with the half turn so that the foot stays put: angle pi with 4 becomes
    // angle 0 with -4.
    if (a_gauche(*ang)) {
        *ang = demi_tour(*ang);
        *len = -*len;
    }
    return 1;
}

// The reverse case, with the angle imposed: the position is turned into the line's axes. At angle
// 0, a point (4, 3) from the centre gives len 4 and dy 3.
int calcul_dy_diam_conge(double x, double y, double ang, double* fca, double* len, double* dy)
{
    const double c = std::cos(ang), s = std::sin(ang), cx = fca[6], cy = fca[7];
    *dy = c * (y - cy) - s * (x - cx);
    *len = c * (x - cx) + s * (y - cy);
    return 0;
}

// Chooses the arrow point Q on the element and fills leader with the foot F, the shelf length, Q,
// the signed radius, the direction and the distance of F from the centre. ang is both input and
// result.
int struct_ang_conge(int typdef, double* fca, int side, double* ang, double lh, double len, double* leader)
{
    const V C = vpt(fca + 6);
    const double r = rayon_fca(fca);
    const V u = dir(*ang);
    const V Q1 = C - r * u, Q2 = C + r * u;
    V F = C + len * u;
    V Q;
    const bool sur1 = sur_elt(typdef, fca, Q1), sur2 = sur_elt(typdef, fca, Q2);
    if (sur1) {
        // Q2 must be clearly nearer, so a tie goes to Q1. With radius 5 and angle 0, len 8 picks
        // (5, 0) and len 0 picks (-5, 0).
        Q = sur2 && carre(F - Q2) + tolmC < carre(F - Q1) ? Q2 : Q1;
    } else if (sur2) {
        Q = Q2;
    } else {
        // The line misses the arc: an end, or the mirror of an end so that the line crosses the
        // centre; the first nearest wins.
        const V S = vpt(fca), E = vpt(fca + 3);
        const V cand[4] = {S, E, C + (C - S), C + (C - E)};
        int k = 0;
        for (int i = 1; i < 4; i++)
            if (carre(F - cand[i]) < carre(F - cand[k]))
                k = i;
        // Even candidates come from the start and odd ones from the end, so a mirror leads back to
        // its real end. F keeps its distance from the centre but moves onto the candidate's ray.
        Q = k % 2 == 0 ? S : E;
        F = C + std::sqrt(carre(F - C)) * dir(ang_de(cand[k] - C));
    }
    // A text foot on the arrow point leaves the line along the radius.
    double a = carre(Q - F) > tolC * tolC ? ang_de(Q - F) : ang_de(Q - C);
    if (a_gauche(a))
        a = demi_tour(a);
    *ang = a;
    const V w = dir(a);
    leader[0] = F.x, leader[1] = F.y;
    leader[2] = lh;
    leader[3] = Q.x, leader[4] = Q.y;
    leader[5] = side == 1 ? r : -r;
    leader[6] = w.x, leader[7] = w.y;
    leader[8] = scal(F - C, w);
    return 0;
}

// Finds where the line must be left for a horizontal shelf to reach (x, y). With the centre at the
// origin, sine 0.5, y 7 and dy 2, len is 10.
int calcul_lhori_diam_conge(double cx, double cy, double ang, double dy, double x, double y, double* lh,
                            double* len)
{
    const double c = std::cos(ang), s = std::sin(ang);
    // A horizontal line never meets another height, so len takes the whole x distance and no shelf
    // remains.
    if (std::fabs(s) < tolmC) {
        *len = x - cx;
        *lh = 0;
    } else {
        *len = ((y - dy) - cy) / s;
        *lh = (x - cx) - *len * c;
    }
    return 1;
}

int construit_cote_diam_conge(COTATION* cot, ELT_COTATION e)
{
    if (!alloue_pnt_cote_geo(cot, 11))
        return 6;
    double* fca = e.fca;
    const int typdef = e.typdef, format = cot->type_cote_format;
    const bool rayon = cot->type_cote_specif == 1, etagere = format == 1 || format == 3;
    // A local copy: struct_ang_conge rewrites the angle, and the stored dou[0] must not change.
    double ang = cot->dou[0];
    const double lh = cot->dou[1], len = cot->dx;
    double leader[9] = {};
    // An arc may force the line onto one of its ends, so the angle is settled before the text and
    // the end points are derived from it.
    if (rayon && typdef == ARC && (format == 0 || format == 2))
        struct_ang_conge(typdef, fca, 0, &ang, lh, len, leader);

    const V C = vpt(fca + 6);
    const double r = rayon_fca(fca), c = std::cos(ang), s = std::sin(ang);
    const V u{c, s};
    V P1 = C - r * u, P2 = C + r * u;
    if (scal(P2 - P1, u) < 0)
        std::swap(P1, P2);
    V T = C;
    // At angle 0 the two dy terms cancel and T is the centre moved by lh; at pi / 2 it also moves
    // by dy in x and y.
    if (etagere && lh != 0)
        T = {C.x + cot->dy * s + lh, C.y - cot->dy * c + cot->dy};

    double valeur = 0;
    calcul_diam_rayon(cot->type_cote_specif, fca, &valeur);
    double p1[2] = {P1.x, P1.y}, p2[2] = {P2.x, P2.y}, t[2] = {T.x, T.y};
    double tx = 0, ty = 0;
    construit_texte_cote(cot, valeur, 0.0, p1, p2, t, ang, c, s, nullptr, &tx, &ty);
    V Tt{tx, ty};
    const double* cadre = cot->tab_pnt + 6;

    GE_TABLE_COTE segs(10);
    if (!segs.t)
        return 6;
    if (cot->flag_trait & 4) {
        V d = u;
        // A plain diameter crosses the whole circle: radius 5 with an extension of 2 runs from -7
        // to 7 along u.
        if (!rayon && format == 0) {
            const V a = P1 - cot->offset_ligne_cote * u, b = P2 + cot->offset_ligne_cote * u;
            const double sg[4] = {a.x, a.y, b.x, b.y};
            segs.ajoute(sg, 4);
        } else {
            struct_ang_conge(typdef, fca, 0, &ang, lh, len, leader);
            const V F = vpt(leader), Q = vpt(leader + 3);
            // Kind 1 goes to the end that the leader does not reach: Q on the side of u is the P2
            // end, so P1 gets it.
            if (scal(Q - C, u) > 0)
                cot->typfleche1 = 1;
            else
                cot->typfleche2 = 1;
            V a = F, b = Q;
            // These formats run to the centre. With radius 5, len 8 draws from F to the centre,
            // through the circle; len 3 draws from the centre to Q.
            if (format == 2 || format == 3)
                (r < std::fabs(len) ? b : a) = C;
            const double sg[4] = {a.x, a.y, b.x, b.y};
            segs.ajoute(sg, 4);
            if (etagere) {
                Tt = a;
                const double sh[4] = {F.x, F.y, F.x + lh, F.y};
                segs.ajoute(sh, 4);
                d = {1, 0};
            }
        }
        double* last = segs.t[segs.n - 1];
        // The last segment, the shelf if there is one, must run along d before it is fitted to the
        // text frame; a negative lh gets its ends swapped here.
        if ((last[2] - last[0]) * d.x + (last[3] - last[1]) * d.y < 0) {
            std::swap(last[0], last[2]);
            std::swap(last[1], last[3]);
        }
        calc_segment_cadre_proj(d.x, d.y, cadre, last);
    }
    if (int err = range_traits_cote_geo(cot, segs, nullptr))
        return err;
    cot->tab_reel[0] = cot->altitude;
    calc_maxi_mini_cote(cot, segs.n, segs.t);

    cot->tab_bit[3] = static_cast<char>(fleche_hors_cadre_geo(cot, cot->typfleche1, p1));
    cot->tab_bit[4] = static_cast<char>(fleche_hors_cadre_geo(cot, cot->typfleche2, p2));

    // Positions of the text along u from both ends. With radius 5, a text at 8 gives 13 and 3, the
    // same sign, so it is outside and the arrows turn round; at 0 it gives 5 and -5.
    const double q1 = scal(Tt - P1, u), q2 = scal(Tt - P2, u);
    V fl = u;
    if (signe(q1) == signe(q2)) {
        const bool garde = typdef != CERCLE && ((std::fabs(q2) < std::fabs(q1) && cot->typfleche2 == 1) ||
                                                (std::fabs(q1) < std::fabs(q2) && cot->typfleche1 == 1));
        if (!garde)
            fl = -1.0 * u;
    }
    range_ligne_cote_geo(cot, fl, P1, P2);
    return 0;
}
