// Linear dimensions: the measuring angle and value, the placement values of the command, the
// height of an opening, and the built drawing (extension lines, dimension line, arrows, text).
#include "ge_cotlin.h"

#include "ba_cal.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ge_cotcon.h"
#include "ba_trc.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "zvsu.h"
#include "zvacis.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int NB_PNT = 11;
// The same byte count must serve for mallocC and freeC, hence one constant for both.
constexpr unsigned TAILLE_PNT = NB_PNT * 2 * sizeof(double);
constexpr unsigned TAILLE_SEG = 4 * sizeof(double);
// Working lines take 9 doubles each while they are cut around the text; the stored segments keep
// the first 4.
constexpr unsigned TAILLE_TRAVAIL = 9 * sizeof(double);
// At most the three lines of the dimension before they are broken around the text.
constexpr int NB_LIGNES = 3;
constexpr int TYPE_OUVERTURE = 201, TYPE_OUVERTURE_2 = 210;

using Pt = V_COTE;
double longueur(Pt a) { return std::hypot(a.x, a.y); }

// A reading angle: the measuring angle turned by pi when a text along it would read right to left.
bool a_retourner(double ang) { return ang > piC / 2 && ang < 3 * piC / 2; }
// For an angle from 0 up to 2 pi, the result stays in that range: 170 degrees becomes 350 and 200
// becomes 20. Exactly 90 and 270 degrees are not turned.
double lecture(double ang)
{
    if (!a_retourner(ang))
        return ang;
    ang += piC;
    return ang >= 2 * piC ? ang - 2 * piC : ang;
}

// Lines of the dimension, in the order they are drawn, as entries of 9 doubles.
struct Lignes {
    double s[NB_LIGNES][9];
    int nb = 0;
    void ajoute(Pt a, Pt b)
    {
        double* e = s[nb++];
        // The entry is cleared because just four of its nine values are set here.
        std::memset(e, 0, TAILLE_TRAVAIL);
        e[0] = a.x, e[1] = a.y, e[2] = b.x, e[3] = b.y;
    }
};

// Geometry of one dimension in the order the construction computes it.
struct Geo {
    // p1 and p2 are the measured points, p3 and p4 the ends of the dimension line facing them, p5
    // its middle. u is the reading direction and n the same turned by a quarter turn to the left.
    Pt p1, p2, p3, p4, p5;
    Pt u, n;
    // dist is signed and runs from p1 to the dimension line along n; dist2 is the length between
    // the points along u, made positive by oriente.
    double ang = 0, dist = 0, dist2 = 0, dmin = 0, deport = 0;
    bool attache_g = false, attache_d = false, ligne_g = false, ligne_d = false;
};

void lit_reglages(const COTATION* c, Geo& g)
{
    g.dist = c->dou[0];
    g.dmin = std::fabs(c->dou[1]);
    // Bits of flag_trait: 1 right extension line, 2 left one, 4 dimension line, 8 gap at the
    // measured point, 16 extension lines of fixed length.
    g.ligne_g = g.ligne_d = (c->flag_trait & 4) != 0;
    g.attache_d = (c->flag_trait & 1) != 0;
    g.attache_g = (c->flag_trait & 2) != 0;
    // With two stored values there is no slant angle to read, so the extension lines stay
    // perpendicular.
    g.deport = c->nb_double != 2 ? c->dou[2] : 0;
}

// The reading direction, the left point first, and the side of a half dimension taken away.
void oriente(COTATION* c, Geo& g, double* e3)
{
    double p1[3] = {g.p1.x, g.p1.y, 0}, p2[3] = {g.p2.x, g.p2.y, 0};
    calc_ang_cot_lin(c->type_cote_specif, p1, p2, e3, &g.ang);
    if (a_retourner(g.ang)) {
        g.ang = lecture(g.ang);
        // Turning the angle by pi reverses n, so dist changes sign to keep the line in place. At
        // 180 degrees with dist 5 the line lies 5 below p1; at 0 degrees that is dist -5.
        g.dist = -g.dist;
    }
    g.u = {std::cos(g.ang), std::sin(g.ang)};
    g.n = {-g.u.y, g.u.x};
    g.dist2 = scal(g.p2 - g.p1, g.u);
    const bool demi = c->type_cote_format == 1 || c->type_cote_format == 2;
    if (g.dist2 < 0) {
        std::swap(g.p1, g.p2);
        // dist must now start from the other point. With u along x, p1 = (10, 0), p2 = (0, 3) and
        // dist 8, the line is at y = 8; after the swap p1 is (0, 3) and dist 5, still y = 8.
        g.dist -= scal(g.p1 - g.p2, g.n);
        g.dist2 = -g.dist2;
        if (demi) {
            // A half dimension loses the side of the point given first, which is on the right once
            // the points have been swapped and on the left otherwise. The arrow codes are changed
            // in the dimension itself.
            g.ligne_d = g.attache_d = false;
            c->typfleche2 = 1;
        }
    } else if (demi) {
        g.ligne_g = g.attache_g = false;
        c->typfleche1 = 1;
    }
    if (c->type_cote_format == 2) {
        g.ligne_g = g.ligne_d = false;
        c->typfleche1 = c->typfleche2 = 1;
    }
}

// From the foot of the right extension line to the second point.
Pt ecart_droit(const Geo& g) { return g.p1 + g.dist * g.n + g.dist2 * g.u - g.p2; }

// The dimension line kept at least dmin from both points, and beyond the second one.
void allonge_minimum(Geo& g)
{
    if (g.dmin == 0)
        return;
    double delta = 0;
    if (std::fabs(g.dist) < g.dmin) {
        delta = g.dmin - std::fabs(g.dist);
    } else {
        const Pt w = ecart_droit(g);
        // Opposite signs mean the line falls short of the second point. With p2 12 above p1, dist
        // 10 and dmin 3, the vector is 2 long, delta is 5 and dist becomes 15, which is 3 beyond
        // p2.
        if (scal(w, g.n) * g.dist < -tolmC)
            delta = longueur(w) + g.dmin;
        else if (longueur(w) < g.dmin)
            delta = g.dmin - longueur(w);
    }
    // The extension goes in the direction dist already has, so the line stays on its side of p1.
    g.dist += signe(g.dist) * delta;
}

// Extension lines of fixed length dmin: the far point is brought to dmin from the line.
void coupe_attaches(const COTATION* c, Geo& g)
{
    if (g.dmin == 0 || !(c->flag_trait & 16))
        return;
    const int s = signe(g.dist);
    if (std::fabs(g.dist) > g.dmin) {
        // p1 advances along n by exactly what dist loses, so the dimension line does not move:
        // with dist 10 and dmin 3, p1 goes 7 closer and dist becomes 3.
        g.p1 = g.p1 + (g.dist - s * g.dmin) * g.n;
        g.dist = s * g.dmin;
        return;
    }
    // Reached when p1 is already within dmin; the second point is then the one that may be moved.
    const double w = longueur(ecart_droit(g));
    if (w > g.dmin)
        g.p2 = g.p2 + (s * (w - g.dmin)) * g.n;
}

void place_ligne(Geo& g)
{
    g.p3 = g.p1 + g.dist * g.n;
    g.p4 = g.p3 + g.dist2 * g.u;
    if (std::fabs(g.deport) > tolmC) {
        const double t = std::tan(g.deport);
        // This length has to be taken before p4 is moved, or the slide itself would be counted in
        // it.
        const double r = longueur(g.p4 - g.p2);
        g.p3 = g.p3 + (std::fabs(g.dist) * t) * g.u;
        g.p4 = g.p4 + (r * t) * g.u;
    }
    // The middle is computed last so that it follows the slanted ends.
    g.p5 = 0.5 * (g.p3 + g.p4);
}

void lignes_cote(const COTATION* c, const Geo& g, Lignes& l)
{
    // Unit vector from the measured points towards the dimension line; gaps and overshoots use it
    // so that they work on both sides.
    const Pt s = g.dist > 0 ? g.n : -1.0 * g.n;
    const double retrait = (c->flag_trait & 8) ? c->offset_retrait : 0;
    if (g.attache_g)
        l.ajoute(g.p1 + retrait * s, g.p3 + c->offset_attache * s);
    if ((c->flag_trait & 4) && (g.ligne_g || g.ligne_d)) {
        Pt a = g.p3 - c->offset_ligne_cote * g.u, b = g.p4 + c->offset_ligne_cote * g.u;
        // A missing half shrinks the segment to its remaining outer end, which is then handed to
        // calc_segment_cadre_proj with the direction and the text box.
        if (!g.ligne_g)
            a = b;
        if (!g.ligne_d)
            b = a;
        l.ajoute(a, b);
        // The box starts at the seventh double of tab_pnt, which is all zeros until
        // construit_texte_cote has run, so the text has to be built before the lines.
        calc_segment_cadre_proj(g.u.x, g.u.y, c->tab_pnt + 6, l.s[l.nb - 1]);
    }
    if (g.attache_d)
        l.ajoute(g.p2 + retrait * s, g.p4 + c->offset_attache * s);
}

// The lines broken around the text into tab_seg, and the extent. False when memory runs out
// (nothing of its own is then held).
bool ecrit_segments(COTATION* c, const Lignes& l)
{
    // place counts the entries allocated, not those in use. It goes by address with the buffer
    // because cutting lines can need more room, and freeC needs its final value.
    int place = l.nb;
    double(*segs)[9] = nullptr;
    if (place > 0) {
        segs = static_cast<double(*)[9]>(mallocC(unsigned(place) * TAILLE_TRAVAIL));
        if (!segs)
            return false;
        std::memcpy(segs, l.s, size_t(place) * TAILLE_TRAVAIL);
    }
    double(*arcs)[9] = nullptr;
    int place_arc = 0;
    // nb_seg must hold the number of lines before the cut; afterwards it is read again as the
    // number of pieces to store.
    c->nb_seg = l.nb;
    c->nb_arc = 0;
    bool ok = calc_texte_inter_cote(c, &segs, &place, &arcs, &place_arc) == 0;
    if (ok && c->nb_seg > 0) {
        c->tab_seg = static_cast<double*>(mallocC(unsigned(c->nb_seg) * TAILLE_SEG));
        ok = c->tab_seg != nullptr;
        for (int k = 0; ok && k < c->nb_seg; k++)
            std::memcpy(c->tab_seg + 4 * k, segs[k], TAILLE_SEG);
    }
    if (ok) {
        // This altitude is what centre_du_texte reads back as the z of the text centre.
        c->tab_reel[0] = c->altitude;
        calc_maxi_mini_cote(c, c->nb_seg, segs);
    } else {
        // After a failure the dimension must not show a count without its table; the caller then
        // releases tab_pnt.
        c->tab_seg = nullptr;
        c->nb_seg = 0;
    }
    // The working buffers are released on success and failure alike, since tab_seg holds its own
    // copy.
    if (segs)
        freeC(segs, unsigned(place) * TAILLE_TRAVAIL);
    if (arcs)
        freeC(arcs, unsigned(place_arc) * TAILLE_TRAVAIL);
    return ok;
}

// Arrow codes, their direction and tips, the forced-text bit and the arrow size.
void fleches(COTATION* c, const Geo& g, double xm, double ym)
{
    double* tp = c->tab_pnt;
    const double* boite = tp + 6;
    const double p3[2] = {g.p3.x, g.p3.y}, p4[2] = {g.p4.x, g.p4.y};
    // A tip inside the text box is forced to code 1; otherwise the code chosen in the dimension is
    // kept.
    c->tab_bit[3] = static_cast<char>(c->typfleche1 != 1 && point_dans_cadre(p3, boite) ? 1 : c->typfleche1);
    c->tab_bit[4] = static_cast<char>(c->typfleche2 != 1 && point_dans_cadre(p4, boite) ? 1 : c->typfleche2);
    const double a = g.u.x, b = g.u.y;
    // Positions of the text along u seen from each end. With ends at 0 and 20, a text at 8 gives 8
    // and -12, so it is between them; a text at 30 gives 30 and 10, so it is outside and the
    // direction is reversed.
    const double k1 = (xm - g.p3.x) * a + (ym - g.p3.y) * b, k2 = (xm - g.p4.x) * a + (ym - g.p4.y) * b;
    const bool dehors = std::fabs(k1) > tolmC && std::fabs(k2) > tolmC && signe(k1) == signe(k2);
    range_ligne_cote_geo(c, dehors ? Pt{-a, -b} : g.u, g.p3, g.p4);
}

// Signed distances across the measuring direction (c, s) of the position moved back by the text
// offset, seen from p.
struct Repere {
    // c and s belong to the measuring angle, cl and sl to the reading angle; they differ in sign
    // when the text had to be turned.
    double c, s, cl, sl;
};
// Moves the position back by dy across the reading direction, from the text to the dimension line.
Pt recule(const Repere& r, double xref, double yref, double dy) { return {xref + r.sl * dy, yref - r.cl * dy}; }
double travers(const Repere& r, Pt q, const double* p) { return r.c * (q.y - p[1]) - r.s * (q.x - p[0]); }
Repere repere(double ang)
{
    const double l = lecture(ang);
    return {std::cos(ang), std::sin(ang), std::cos(l), std::sin(l)};
}

}  // namespace

// Gives the measuring angle from 0 up to 2 pi. Type 0 follows the two points, 1 and 3 the
// reference, 2 and 4 its perpendicular. An unknown type or a direction of no length returns 1 with
// the angle at 0.
int calc_ang_cot_lin(int itype, double* e1, double* e2, double* e3, double* ang)
{
    *ang = 0;
    double dx, dy, plus = 0;
    switch (itype) {
    case 0:
        dx = e2[0] - e1[0], dy = e2[1] - e1[1];
        break;
    case 1:
    case 3:
        dx = e3[3] - e3[0], dy = e3[4] - e3[1];
        break;
    case 2:
    case 4:
        dx = e3[3] - e3[0], dy = e3[4] - e3[1], plus = piC / 2;
        break;
    default:
        return 1;
    }
    if (std::hypot(dx, dy) <= tolC)
        return 1;
    double a = angle(dx, dy) + plus;
    // The quarter turn can pass a full turn: a reference at 300 degrees gives 390, brought back to
    // 30.
    if (a >= 2 * piC)
        a -= 2 * piC;
    *ang = a < 0 ? 0 : a;
    return 0;
}

// The length is the projection of the two points on the measuring direction, then scaled by the
// two coefficients. For (0, 0) and (30, 40), before scaling, type 0 gives 50 and type 1 along x
// gives 30.
int calcul_cot_lin(int itype, double* e1, double* e2, double* e3, double, double, double* longd)
{
    double ang = 0;
    const int r = calc_ang_cot_lin(itype, e1, e2, e3, &ang);
    *longd = std::fabs((e2[0] - e1[0]) * std::cos(ang) + (e2[1] - e1[1]) * std::sin(ang)) * rstate[RS_COEF_DIMENSION] / rstate[RS_COEF_UNITE];
    return r;
}

// Chooses the case from where the click lies around the two points: 0 along the points, 1 along x,
// 2 along y. elt receives the matching reference in the form calc_ang_cot_lin expects.
int determine_cas_cote_lin(double* pt1, double* pt2, double* pclic, int* cas, double* elt)
{
    *cas = 0;
    std::memset(elt, 0, 9 * sizeof(double));
    const double xmin = std::min(pt1[0], pt2[0]), xmax = std::max(pt1[0], pt2[0]);
    const double ymin = std::min(pt1[1], pt2[1]), ymax = std::max(pt1[1], pt2[1]);
    const double x = pclic[0], y = pclic[1];
    bool aligne = x > xmin && x < xmax && y > ymin && y < ymax;
    // Outside the box, the two corner zones facing the sides of the segment also count as aligned.
    // For (0, 0) and (40, 20), a click at (-5, 30) is in one of them. Points at equal height skip
    // both tests and cannot be aligned.
    if (!aligne) {
        const double* L = pt1[0] <= pt2[0] ? pt1 : pt2;
        const double* R = L == pt1 ? pt2 : pt1;
        if (L[1] < R[1])
            aligne = (x < L[0] && y > R[1]) || (x > R[0] && y < L[1]);
        else if (L[1] > R[1])
            aligne = (x < L[0] && y < R[1]) || (x > R[0] && y > L[1]);
    }
    if (!aligne) {
        const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
        const double hx = xmax - cx, hy = ymax - cy, vx = x - cx, vy = y - cy;
        // The diagonals of the box split what remains into four sectors. For (0, 0) and (40, 20),
        // a click at (20, 50) gives opposite signs and case 1; a click at (60, 10) gives equal
        // signs and case 2.
        const int s1 = signe(hx * vy - hy * vx), s2 = signe((xmin - cx) * vy - (ymax - cy) * vx);
        *cas = s1 == s2 ? 2 : 1;
    }
    if (*cas == 0) {
        elt[0] = pt1[0], elt[1] = pt1[1];
        elt[3] = pt2[0], elt[4] = pt2[1];
    } else {
        elt[3] = 1;
    }
    return 0;
}

// Places the line from the click with a known text offset. For points (0, 0) and (40, 0) along x,
// a click at (25, 12) and dy 2 give dist 10 and dx 5, counted from the middle of the points. sens
// is -1 when the second point comes before the first in reading order.
int calcul_distmod_cot(int itype, double xref, double yref, double dy, double* e1, double* e2, double* e3,
                       double* dist, double* dx, int* sens)
{
    *dist = *dx = 0;
    *sens = 0;
    double ang = 0;
    if (calc_ang_cot_lin(itype, e1, e2, e3, &ang))
        return 1;
    const Repere r = repere(ang);
    const Pt q = recule(r, xref, yref, dy);
    const Pt m{(e1[0] + e2[0]) / 2, (e1[1] + e2[1]) / 2};
    *dist = travers(r, q, e1);
    *dx = r.cl * (q.x - m.x) + r.sl * (q.y - m.y);
    *sens = r.cl * (e2[0] - e1[0]) + r.sl * (e2[1] - e1[1]) < -tolmC ? -1 : 1;
    return 0;
}

// The reverse of calcul_distmod_cot: with the same points and click, dist 10 gives back dy 2 and
// dx 5.
int calcul_dy_cotlin(double ang, double xref, double yref, double dist, double* e1, double* e2, double* dx,
                     double* dy)
{
    const Repere r = repere(ang);
    const Pt m{(e1[0] + e2[0]) / 2, (e1[1] + e2[1]) / 2};
    // The reading direction is the measuring one or its opposite: the divisor is 1 or -1.
    *dy = (r.c * (yref - e1[1]) - r.s * (xref - e1[0]) - dist) / (r.cl * r.c + r.s * r.sl);
    *dx = r.cl * (r.sl * *dy + xref - m.x) + r.sl * (yref - r.cl * *dy - m.y);
    return 0;
}

int calcul_dymod_cot(int itype, double xref, double yref, double dist, double* e1, double* e2, double* e3,
                     double* dx, double* dy)
{
    double ang = 0;
    // The 1 returned for a missing direction reaches cree_historique_cote_lin, which refuses the
    // placement.
    if (calc_ang_cot_lin(itype, e1, e2, e3, &ang)) {
        *dx = *dy = 0;
        return 1;
    }
    return calcul_dy_cotlin(ang, xref, yref, dist, e1, e2, dx, dy);
}

int calcul_distmin(int itype, double xref, double yref, double dy, double* e1, double* e2, double* e3,
                   double* distmin)
{
    *distmin = 0;
    double ang = 0;
    if (calc_ang_cot_lin(itype, e1, e2, e3, &ang))
        return 0;
    const Repere r = repere(ang);
    const Pt q = recule(r, xref, yref, dy);
    const double d1 = travers(r, q, e1), d2 = travers(r, q, e2);
    // Both points on one side of the line give the signed distance of the nearer: heights 0 and 6
    // with the line at 10 give 4. A line between or on the points leaves 0, for which
    // allonge_minimum and coupe_attaches do nothing.
    if ((d1 < 0 && d2 < 0) || (d1 > 0 && d2 > 0))
        *distmin = std::fabs(d1) < std::fabs(d2) ? d1 : d2;
    return 0;
}

int recup_pnt_face(int npt1, int* npt2, int* nfa)
{
    // The pairing works both ways, 0 with 3 and 4 with 7 for instance, and stays within one group
    // of four, so a corner and its partner share the same face.
    static const int vis_a_vis[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    if (npt1 < 0 || npt1 > 7) {
        *npt2 = *nfa = -1;
        return 0;
    }
    *npt2 = vis_a_vis[npt1];
    *nfa = npt1 < 4 ? 4 : 5;
    return 0;
}

int test_validite_point(int nfa1, int nfa2, int npt1, int npt2)
{
    if (npt2 == -1 || nfa1 != nfa2)
        return 0;
    // The accepted pairs are listed in both orders, so the order in which the two points were
    // picked does not matter.
    static const int aretes[2][4][2] = {{{0, 1}, {1, 0}, {3, 2}, {2, 3}}, {{4, 5}, {5, 4}, {7, 6}, {6, 7}}};
    if (nfa1 != 4 && nfa1 != 5)
        return 0;
    for (const auto& a : aretes[nfa1 - 4])
        if (a[0] == npt1 && a[1] == npt2)
            return 1;
    return 0;
}

// Gives the second value of a dimension between two corners of one opening. The return is 0 in
// every case and hautd is written at the very end, so the caller must set it to 0 beforehand.
int traite_hauteur_ouverture(int nplan, ELT_COTATION e1, ELT_COTATION e2, double* hautd)
{
    if (e1.trip.p0 != e2.trip.p0)
        return 0;
    const int elt = std::abs(e1.trip.p0);
    const int type = l_type(elt);
    if (type != TYPE_OUVERTURE && type != TYPE_OUVERTURE_2)
        return 0;
    int face, index, pt1, pt2;
    // Just the corner numbers are used; face and index are overwritten by the second call.
    decode_modificateur_bloc(e1.trip.m0, &face, &index, &pt1);
    decode_modificateur_bloc(e2.trip.m0, &face, &index, &pt2);
    int vis1, fa1, vis2, fa2;
    recup_pnt_face(pt1, &vis1, &fa1);
    recup_pnt_face(pt2, &vis2, &fa2);
    if (!test_validite_point(fa2, fa1, vis2, vis1))
        return 0;
    double a[3] = {}, b[3] = {};
    lit_point_modif(elt, e1.trip.m0, a);
    int coin[4] = {-1, -1, -1, -1};
    lit_caracs_face(fa1, &coin[0], &coin[1], &coin[2], &coin[3]);
    int pos = -1;
    // The opposite corner has to be expressed as a position on its face, because that is how the
    // modifier encoded below names a point.
    for (int k = 0; k < 4 && pos < 0; k++)
        if (coin[k] == vis1)
            pos = k;
    if (pos < 0)
        return 0;
    lit_point_modif(elt, encode_modificateur_bloc(fa1, 0, pos), b);
    int err = 0;
    if (validite_projection(nplan, e1.nplan, &err))
        proj_3d(1, a);
    if (validite_projection(nplan, e2.nplan, &err))
        proj_3d(1, b);
    if (err != 0)
        return 0;
    // The height is the difference in z after both corners went through the projection tests, with
    // the same scaling as the length in calcul_cot_lin.
    const double h = std::fabs(a[2] - b[2]) * rstate[RS_COEF_DIMENSION] / rstate[RS_COEF_UNITE];
    *hautd = h < tolmC ? 0 : h;
    return 0;
}

// Builds the drawing into cot, which on success holds tab_pnt and, if there are segments, tab_seg.
// On memory failure it returns 6 with neither table held.
int construit_cote_lin(COTATION* cot, ELT_COTATION e1, ELT_COTATION e2, ELT_COTATION e3)
{
    cot->tab_pnt = static_cast<double*>(mallocC(TAILLE_PNT));
    cot->tab_seg = nullptr;
    cot->nb_pnt = cot->nb_seg = cot->nb_arc = 0;
    if (!cot->tab_pnt)
        return 6;
    std::memset(cot->tab_pnt, 0, TAILLE_PNT);
    cot->nb_pnt = NB_PNT;

    Geo g;
    g.p1 = vpt(e1.fcaproj);
    g.p2 = vpt(e2.fcaproj);
    lit_reglages(cot, g);
    // The next four calls depend on this order: the direction and signs come first, then the
    // minimum distance, then the shortening, and the end points are placed from the final dist.
    oriente(cot, g, e3.fcaproj);
    allonge_minimum(g);
    coupe_attaches(cot, g);
    place_ligne(g);

    double m1[3] = {g.p1.x, g.p1.y, 0}, m2[3] = {g.p2.x, g.p2.y, 0}, longd = 0;
    calcul_cot_lin(cot->type_cote_specif, m1, m2, e3.fcaproj, 1, 1, &longd);
    double hautd = 0;
    traite_hauteur_ouverture(cot->nplan, e1, e2, &hautd);

    double A[3] = {g.p3.x, g.p3.y, 0}, B[3] = {g.p4.x, g.p4.y, 0}, C[3] = {g.p5.x, g.p5.y, 0};
    double xm = 0, ym = 0;
    // The text comes before the lines, which are broken around it, and xm and ym are needed by
    // fleches to tell whether it lies outside.
    construit_texte_cote(cot, longd, hautd, A, B, C, g.ang, g.u.x, g.u.y, nullptr, &xm, &ym);

    Lignes l;
    lignes_cote(cot, g, l);
    if (!ecrit_segments(cot, l)) {
        freeC(cot->tab_pnt, TAILLE_PNT);
        cot->tab_pnt = nullptr;
        cot->nb_pnt = 0;
        return 6;
    }
    fleches(cot, g, xm, ym);
    return 0;
}

