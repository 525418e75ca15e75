// Arc and circle pickers: circles on a centre, circles of fixed radius under the cursor, arcs
// of a radius on two constraints, circles through or tangent to three constraints and the arc
// by centre, start point and end direction.
#include "zvmi.h"
#include "mi_int.h"

#include <cmath>
#include <cstring>

#include "ba_cal.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_max.h"
#include "fi_abs.h"
#include "ge_ecr_arc.h"
#include "gr_ent.h"
#include "gr_uti.h"

namespace {

// Draws the circle or arc that follows the cursor for the pick recorded in mactuel. mire_arc3d
// projects the cursor to the work height, hands the context to the picker for mactuel.t and then
// may move the caller's cursor to the point left in c.P. Curves are drawn from nine doubles:
// start, end, centre. The pickers read picked geometry from e1, e2 and e3 and options from the
// shared bstate, istate and rstate tables, and a picker whose construction fails draws no curve.
char texte_mire[80];

// A height counts as given while its magnitude stays below a tenth of infiniC, so 0 is a real
// height and not a missing one.
bool donnee(double h) { return std::fabs(h) < infiniC / 10; }

void hauteurs(double* cer, double z) { cer[2] = cer[5] = cer[8] = z; }

void marque(const MireCtx& c, const double* p)
{
    double q[3] = {p[0], p[1], p[2]};
    plelement(1, c.fen, c.w, q, texte_mire);
}

// The pair (q, p) turned by the angular grid about q; p takes the result.
void angulaire_autour(int fen, const double* q, double* p)
{
    double a[3] = {q[0], q[1], q[2]};
    angulaire_mire(fen, a, p);
}

// 110, 128: the circle of the record's centre through the cursor.
bool cercle_centre(MireCtx& c)
{
    const double* e = mactuel.e1;
    // Type 110 stores the centre itself at the front of e1; type 128 stores a picked curve there,
    // whose centre is the third point.
    const double* centre = mactuel.t == 110 ? e : e + 6;
    double q[3] = {c.P[0], c.P[1], c.P[2]};
    const double r = std::hypot(q[0] - centre[0], q[1] - centre[1]);
    if (mactuel.t == 110) {
        angulaire_autour(c.fen, centre, q);
        std::memcpy(c.P, q, sizeof q);
        affichage(0, 4, std::hypot(q[0] - centre[0], q[1] - centre[1]), 0);
        gril(c.k, &c.P[0], &c.P[1]);
    } else {
        // Shows the signed gap between the new radius and the picked one: a picked radius of 5 and
        // a cursor 8 from the centre give 3, and a cursor inside the picked circle gives a
        // negative value.
        affichage(0, 5, r - std::hypot(e[0] - e[6], e[1] - e[7]), 0);
    }
    double cer[9];
    if (cerc_pc_pt(centre, q, cer) != 0) return false;
    hauteurs(cer, rstate[RS_ALTITUDE]);
    trace_cercle_mire(6, c.fen, c.w, cer, texte_mire);
    marque(c, cer + 6);
    return true;
}

// 129: the circle on the cursor tangent to the picked line.
bool cercle_tangent_ligne(MireCtx& c)
{
    double cer[9];
    if (cerc_pc_dr(c.P, mactuel.e1, cer) != 0) return false;
    hauteurs(cer, rstate[RS_ALTITUDE]);
    trace_cercle_mire(6, c.fen, c.w, cer, texte_mire);
    affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
    return true;
}

// 197, 213, 232: a circle of fixed radius on the cursor with its cross; 232 also the rubber
// band from the free end of the last element.
void cercle_rayon_fixe(MireCtx& c)
{
    const int t = mactuel.t;
    // The radius comes from the record for 197 and 232, but from the current fillet setting for
    // 213, so a change of that setting shows at the next move.
    const double r = t == 197 ? mactuel.e1[0] : t == 213 ? rstate[RS_RAYON_CONGE] : mactuel.e2[0];
    const double* P = c.P;
    // Start and end are the same point, straight above the centre, which makes the curve a full
    // circle.
    double cer[9] = {P[0], P[1] + r, P[2], P[0], P[1] + r, P[2], P[0], P[1], P[2]};
    trace_cercle_mire(6, c.fen, c.w, cer, texte_mire);
    affichage(c.k, 1, P[0], P[1]);
    // The cross reaches a tenth of the radius past the circle: a radius of 10 gives arms of 11.
    const double d = r / 10 + r;
    double h[6] = {P[0] + d, P[1], P[2], P[0] - d, P[1], P[2]};
    double v[6] = {P[0], P[1] + d, P[2], P[0], P[1] - d, P[2]};
    plelement(2, c.fen, c.w, h, texte_mire);
    plelement(2, c.fen, c.w, v, texte_mire);
    if (t != 232 || !bstate[BS_SUITE] || istate[IS_ELEMENT_SUITE] == MAXELT_gen) return;
    int a = 0, b = 0;
    if (suite_digit(istate[IS_MODE_SAISIE_BLOC], &a, &b, mactuel.e1) == 0) return;
    const double* q = mactuel.e1;
    // The grid origin sits on the chained end q just for the affiche_mire call. It is shared
    // state, so a return added between the change and the restore would leave the grid displaced
    // for later picks.
    const double origine[2] = {rstate[RS_ORIGINE_GRILLE_X], rstate[RS_ORIGINE_GRILLE_Y]};
    rstate[RS_ORIGINE_GRILLE_X] = q[0], rstate[RS_ORIGINE_GRILLE_Y] = q[1];
    affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
    rstate[RS_ORIGINE_GRILLE_X] = origine[0], rstate[RS_ORIGINE_GRILLE_Y] = origine[1];
    angulaire_autour(c.fen, q, c.P);
    double s[6] = {c.P[0], c.P[1], c.P[2], q[0], q[1], q[2]};
    plelement(2, c.fen, c.w, s, texte_mire);
}

// The kind tells how a constraint's doubles are read: a point is the first three, a line is two
// end points, a circle is start, end and centre.
enum Contrainte { POINT, LIGNE, CERCLE };

// The height of constraint e at the contact point p (the arc running in sense s); false for a
// line shorter than tolC.
bool hauteur_contrainte(Contrainte k, const double* e, const double* p, int s, double* h)
{
    if (k == POINT) {
        *h = e[2];
        return true;
    }
    if (k == LIGNE) {
        const double u[2] = {e[3] - e[0], e[4] - e[1]};
        const double L2 = u[0] * u[0] + u[1] * u[1];
        if (std::sqrt(L2) < tolC) return false;
        // Projects p on the line in plan and takes the height at that fraction. For a line from
        // (0,0,0) to (10,0,5), a contact at x = 4 gives t = 0.4 and height 2; a contact beyond an
        // end is extrapolated.
        const double t = ((p[0] - e[0]) * u[0] + (p[1] - e[1]) * u[1]) / L2;
        *h = e[2] + t * (e[5] - e[2]);
        return true;
    }
    const double* C = e + 6;
    const double as = angle(e[0] - C[0], e[1] - C[1]);
    double ae = angle(e[3] - C[0], e[4] - C[1]);
    double ac = angle(p[0] - C[0], p[1] - C[1]);
    // Angles below the start angle are shifted by a signed turn before interpolating. With s = 1,
    // a start at 270 degrees, an end at 90 and a contact at 0 become 270, 450 and 360, so the
    // contact lies halfway up. A zero span falls back to the start height.
    const double tour = 2 * piC * s;
    if (ae < as) ae += tour;
    if (ac < as) ac += tour;
    *h = std::fabs(ae - as) > tolC ? e[2] + (ac - as) / (ae - as) * (e[5] - e[2]) : e[2];
    return true;
}

// 111, 113 to 120: the arc of a radius on the two picked constraints.
bool arc_deux_contraintes(MireCtx& c)
{
    const int t = mactuel.t;
    int s = bstate[BS_HORAIRE] ? 1 : -1;
    // Types 114, 116 and 119 share their construction code with 113, 115 and 118 and differ by the
    // opposite sense of travel.
    if (t == 114 || t == 116 || t == 119) s = -s;
    if (t == 115 || t == 116 || t == 118 || t == 119) c.P[2] = mactuel.e2[2];
    if (t == 120) c.P[2] = mactuel.e1[2];
    // Indexed by t - 111, so 117 gives 17 and 120 gives 20. The 0 stands at 112, which mire_arc3d
    // sends to another picker; keep the slot or the later entries shift.
    static const int codes[] = {11, 0, 13, 13, 16, 16, 17, 18, 18, 20};
    const int code = codes[t - 111];
    int m1 = 1, m2 = 1, m3 = 1;
    double r = 0;
    double* e1 = mactuel.e1;
    double* e2 = mactuel.e2;
    // The cursor supplies both the radius and the modifiers that pick one solution among several;
    // they are passed on to the construction below.
    if (calcul_mod2ray(code, c.w, c.w, e1, e2, mactuel.e3, c.P, &m1, &m2, &m3, &r) != 0) return false;
    if ((t == 118 || t == 119) && r < tolC) return false;
    double R[9] = {};
    int k = 0;
    int err = 0;
    switch (code) {
    case 11: err = cerc_2pts(e1, e2, r, s, m1, R); break;
    case 13: err = cracc_pt_dr(e1, e2, 1, s, m1, std::fabs(r), R, &k); break;
    case 16: err = cracc_pt_cr(e1, e2, 1, s, m1, m2, r, R, &k); break;
    case 17: err = cracc_dr_dr(e1, e2, 1, s, m1, m2, std::fabs(r), R, &k); break;
    case 18: err = cracc_dr_cr(e1, e2, 1, s, m1, m2, m3, r, R, &k); break;
    default: err = cracc_cr_cr(e1, e2, 1, s, m1, m2, m3, r, R, &k); break;
    }
    if (err != 0) return false;
    // Code 11 is point and point, 13 point and line, 16 point and circle, 17 line and line, 18
    // line and circle, 20 two circles. These kinds must match the switch above, since they decide
    // how e1 and e2 are read for heights.
    const Contrainte k1 = code <= 16 ? POINT : code == 20 ? CERCLE : LIGNE;
    const Contrainte k2 = code == 11 ? POINT : code == 13 || code == 17 ? LIGNE : CERCLE;
    // The end on constraint 1 is the start in the direct sense, the end otherwise.
    double* sur1 = s == 1 ? R : R + 3;
    double* sur2 = s == 1 ? R + 3 : R;
    if (bstate[BS_ALTITUDE]) {
        sur1[2] = sur2[2] = rstate[RS_ALTITUDE];
    } else {
        double h1 = 0, h2 = 0;
        if (!hauteur_contrainte(k1, e1, sur1, s, &h1) || !hauteur_contrainte(k2, e2, sur2, s, &h2)) return false;
        // Heights given in the record replace the interpolated ones, but after both interpolations
        // have succeeded: a line that is too short still rejects the arc even when its height is
        // given.
        if (donnee(mactuel.e3[7])) h1 = mactuel.e3[7];
        if (donnee(mactuel.e3[8])) h2 = mactuel.e3[8];
        sur1[2] = h1, sur2[2] = h2;
    }
    R[8] = (R[2] + R[5]) / 2;
    affichage(0, 4, std::fabs(r), 0);
    // Kind 6 is the full circle here and kind 3 the limited arc. Code 11 never sets k, so it is
    // excluded from that test and follows BS_ILLIMITE alone.
    const int kind = code != 11 && k == 6 ? 6 : bstate[BS_ILLIMITE] ? 3 : 6;
    trace_cercle_mire(kind, c.fen, c.w, R, texte_mire);
    return true;
}

// Angle of p about centre o.
double angle_autour(const double* o, const double* p) { return angle(p[0] - o[0], p[1] - o[1]); }

// The heights of the arc B climbing with the angle from p1 to p2.
void hauteurs_arc_trois(double* B, int s, const double* q1, const double* q2, double z1, double z2)
{
    if (bstate[BS_ALTITUDE]) {
        hauteurs(B, rstate[RS_ALTITUDE]);
        return;
    }
    const double* o = B + 6;
    const double deux_pi = 2 * piC;
    double as = angle_autour(o, B), ae = angle_autour(o, B + 3);
    if (s == 1) {
        // Ends at the same angle are taken as a full turn, not as an empty arc.
        if (ae - as < tolmC) ae += deux_pi;
        const double span = ae - as;
        auto ecart = [&](const double* q) {
            double a = angle_autour(o, q);
            if (a - as < tolmC) a += deux_pi;
            return a - as;
        };
        double d = ecart(q2);
        // A second contact lying on the arc's start gives no usable slope, so the first contact is
        // tried instead; if that fails too, the end height is left as it was.
        if (std::fabs(d) < tolmC || std::fabs(d - deux_pi) < tolmC) d = ecart(q1);
        // Extends the slope between the contacts to the whole arc. From 300 to 60 degrees the span
        // is 120; a second contact at 0 degrees gives d = 60, so a rise of 3 between contacts
        // becomes 6 at the end.
        if (std::fabs(d) > tolmC) B[5] = B[2] + (z2 - z1) * span / d;
    } else {
        // The other sense mirrors the first: the start is brought below the end, and the slope is
        // run back from the end height to find the start height.
        if (as - ae > tolmC) as -= deux_pi;
        const double span = ae - as;
        auto ecart = [&](const double* q) {
            double a = angle_autour(o, q);
            if (a - ae > tolmC) a -= deux_pi;
            return ae - a;
        };
        double d = ecart(q2);
        if (std::fabs(d) < tolmC || std::fabs(d - deux_pi) < tolmC) d = ecart(q1);
        if (std::fabs(d) > tolmC) B[2] = B[5] + (z2 - z1) * span / d;
    }
}

// 112, 161: the circle through or tangent to the two picked constraints and the cursor.
void cercle_trois_contraintes(MireCtx& c)
{
    const int s = bstate[BS_HORAIRE] ? 1 : -1;
    double C1[9], C2[9], p1[3], p2[3];
    // Works on copies because the heights are overwritten below, while the picked record must
    // serve the next cursor move unchanged.
    std::memcpy(C1, mactuel.e1, sizeof C1);
    std::memcpy(C2, mactuel.e2, sizeof C2);
    std::memcpy(p1, mactuel.e3, sizeof p1);
    std::memcpy(p2, mactuel.e3 + 3, sizeof p2);
    auto hauteur = [](double* C, double* p, double h) {
        if (donnee(h))
            C[2] = C[5] = C[8] = p[2] = h;
        else
            p[2] = C[2];
    };
    hauteur(C1, p1, mactuel.e3[7]);
    hauteur(C2, p2, mactuel.e3[8]);
    affichage(c.k, 1, c.P[0], c.P[1]);
    double C3[9] = {c.P[0], c.P[1], c.P[2], 0, 0, 0, 0, 0, 0};
    double p3[3] = {c.P[0], c.P[1], c.P[2]};
    double K[9];
    // find_icode produces its own code and its own set of constraints O1 to O3. The arc is later
    // limited with code0, so the matching first constraint is kept here.
    std::memcpy(K, C1, sizeof K);
    const int code0 = int(mactuel.e3[6]);
    int icode = 0;
    double O1[9] = {}, O2[9] = {}, O3[9] = {}, Q1[3] = {}, Q2[3] = {}, Q3[3] = {};
    find_icode(code0, C1, C2, C3, p1, p2, p3, &icode, O1, O2, O3, Q1, Q2, Q3);
    int m1 = 1, m2 = 1, m3 = 1, m4 = 1, n = 0;
    // Code 111 needs no choice between solutions and takes B straight from trait_cer3. The other
    // codes get two candidates, S1 and S2, and m4 selects the one copied into B.
    if (icode != 111) calcul_mod_cr3(icode, O1, O2, O3, Q1, Q2, Q3, &m1, &m2, &m3, &n);
    double B[9] = {}, S1[9] = {}, S2[9] = {};
    if (trait_cer3(icode, O1, O2, O3, m1, m2, m3, B, S1, S2) != 0) return;
    if (icode != 111) {
        choix_modf4(icode, n, O1, O2, O3, Q1, Q2, Q3, S1, S2, &m4);
        choix_cercle(S1, S2, m4, B);
        B[2] = p1[2];
    }
    const bool obstacle = mactuel.t == 161;
    if (!bstate[BS_ILLIMITE] && !obstacle) {
        trace_cercle_mire(6, c.fen, c.w, B, texte_mire);
        return;
    }
    limite_cercle(code0, s, K, C3, B);
    if (obstacle) {
        // For an obstacle the centre's height slot carries the half width instead, so this path
        // must leave before the heights are computed.
        B[8] = rstate[RS_SURFACAGE] / 2;
        int change = 0;
        pr_traite_obstacle_srf(3, bstate[BS_HORAIRE], B, &change);
        trace_cercle_mire(1013, c.fen, c.w, B, texte_mire);
        return;
    }
    // Must follow limite_cercle, because the heights depend on the final start and end angles.
    hauteurs_arc_trois(B, s, Q1, Q2, p1[2], p2[2]);
    trace_cercle_mire(3, c.fen, c.w, B, texte_mire);
}

// 215: the arc of the centre from the start point's direction to the cursor's.
void arc_par_centre(MireCtx& c)
{
    const double* e = mactuel.e1;
    angulaire_autour(c.fen, e, c.P);
    const double r = bstate[BS_RAYON_ARC_IMPOSE] ? rstate[RS_RAYON_ARC_CENTRE] : e[6];
    // Just the directions count, not the distances: with centre (0,0) and radius 5, a cursor at
    // (0,20) ends the arc at (0,5).
    const double a1 = angle_autour(e, e + 3), a2 = angle_autour(e, c.P);
    const double z = donnee(mactuel.e3[7]) ? mactuel.e3[7] : rstate[RS_ALTITUDE];
    const double d1[3] = {e[0] + r * std::cos(a1), e[1] + r * std::sin(a1), z};
    const double d2[3] = {e[0] + r * std::cos(a2), e[1] + r * std::sin(a2), z};
    // Swapping the ends, rather than passing a sense, is what selects the side of the circle that
    // gets drawn.
    const double* a = bstate[BS_HORAIRE] ? d1 : d2;
    const double* b = bstate[BS_HORAIRE] ? d2 : d1;
    double arc[9] = {a[0], a[1], z, b[0], b[1], z, e[0], e[1], z};
    trace_cercle_mire(3, c.fen, c.w, arc, texte_mire);
    marque(c, arc + 6);
    affichage(0, 3, r * std::cos(a2), r * std::sin(a2));
}

}  // namespace

// Returns 0 on every path; the outcome is the drawing and, when a grid applies, the new values of
// *x and *y. An unknown type leaves at once unless coordinates or the grid are displayed.
int mire_arc3d(double* x, double* y, int fen)
{
    const int t = mactuel.t;
    const bool connu = t == 110 || t == 128 || t == 129 || t == 197 || t == 213 || t == 232 ||
                       (t >= 111 && t <= 120 && t != 112) || t == 112 || t == 161 || t == 215;
    if (!connu && !bstate[BS_AFFICHAGE_COORDONNEES] && !bstate[BS_GRILLE]) return 0;
    MireCtx c;
    prepare_mire_3d(c, fen);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return 0;
    // A failed picker clears this flag instead of returning, so the cursor stays put and fin_mire
    // still runs.
    bool retour = true;
    // Set for the pickers built on a centre, where the reticule grid is enough to move the cursor
    // even with the plain grid off.
    bool angulaire = false;
    switch (t) {
    case 110:
    case 128:
        retour = cercle_centre(c);
        angulaire = true;
        break;
    case 129:
        retour = cercle_tangent_ligne(c);
        break;
    case 197:
    case 213:
    case 232:
        cercle_rayon_fixe(c);
        break;
    case 112:
    case 161:
        cercle_trois_contraintes(c);
        break;
    case 215:
        arc_par_centre(c);
        angulaire = true;
        break;
    default:
        if (t >= 111 && t <= 120) {
            retour = arc_deux_contraintes(c);
        } else {
            affiche_mire(c.k, 1, &c.P[0], &c.P[1]);
        }
        break;
    }
    if (retour && (bstate[BS_GRILLE] || (angulaire && bstate[BS_GRILLE_RETICULAIRE]))) retour_mire(c, c.P, x, y);
    fin_mire(c);
    return 0;
}
