// Helix drawing: elements of a developed plane sampled to the chord tolerance and mapped onto
// the helix, drawn as short segments or measured as a box.
#include "bd_geo.h"
#include "ge_hel.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_pla.h"
#include "bd_tra.h"
#include "bdd.h"
#include "ge_boi.h"
#include "ge_tgt.h"
#include "ge_tra.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Beyond this a count would only repeat the same pixels (and overflow an int).
constexpr double COMPTE_MAX = 1e6;

// The absolute value makes the result usable as a length, which nb_points compares with the chord
// deviation.
double rayon_helice(double k1, double k2, double x) { return std::fabs(resolution_fonction_affine(k2 - k1, k1, x)); }

// Samples for a radius rho swept over theta radians with chord deviation t; never below 2.
int nb_points(double rho, double theta, double t)
{
    // The negated test also catches a NaN, and a radius no larger than the deviation needs just
    // the two end samples.
    if (!(t < rho))
        return 2;
    const double pas = 2 * std::acos((rho - t) / rho);
    // A zero t, or one so small that the quotient rounds to 1, gives a zero step; the cap is
    // returned instead of dividing by it.
    if (!(pas > 0))
        return int(COMPTE_MAX) + 2;
    // The cap comes before the conversion to int, which could not hold a huge quotient. With rho
    // 10, t 0.1 and a full turn, the step is about 0.283 rad and k about 22.2, so 24 samples make
    // 23 chords of 0.273 rad, each within the step.
    const double k = std::min(std::fabs(theta) / pas, COMPTE_MAX);
    return std::max(int(k) + 2, 2);
}

// The box outputs, or drawing: what a sampler does with each mapped sample.
struct Sortie {
    int boite;
    int fen;
    double* cadre;
    double *xmin, *ymin, *zmin, *xmax, *ymax, *zmax;
    // The previous sample, already mapped; it means something only once premier is false.
    double prec[3] = {};
    bool premier = true;

    // Maps q in place, so the caller must refill all three coordinates before the next call.
    void ajoute(double* q)
    {
        // No coefficient is passed here: in the samplers k1 and k2 only decide how many samples
        // are taken, not where they land.
        devproj_3d(1, q);
        // Box mode returns before cadre is used, which lets cal_max_min_elt_helice pass a null
        // one.
        if (boite) {
            max_min_3d(q[0], q[1], q[2], xmin, ymin, zmin, xmax, ymax, zmax);
            return;
        }
        if (!premier) {
            double s[9] = {prec[0], prec[1], prec[2], q[0], q[1], q[2], 0, 0, 0};
            char vide[1] = "";
            plelt_3d(0, 0, cadre, s, vide, 2, 3, fen, sstate[86], bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
        }
        // Runs for the first sample too, which draws nothing but becomes the start of the next
        // segment; n samples thus give n - 1 segments.
        memcpy(prec, q, sizeof prec);
        premier = false;
    }
};

// A box that the drawing samplers widen when they only draw.
struct BoiteMorte {
    // Inverted bounds, so that a first point would set all six. When drawing, these addresses only
    // fill the box parameters, since ajoute writes them in box mode alone.
    double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
};

// Represents the cylinder by its axis and two full circles, at the heights p[2] and c[2]. All
// three go to the same six bounds, so in box mode they accumulate.
int cylindre(int boite, double* p, int fen, double* cadre, double t, double k1, double k2, char* nom, double* b)
{
    const double* c = p + 6;
    // Taken from x alone, so the first point is expected to share the centre's y.
    const double R = p[0] - c[0];
    double axe[6] = {c[0], c[1], p[2], c[0], c[1], c[2]};
    // Start and end coincide, so the points carry no sweep; the complet argument of 1 makes the
    // sampler use a full turn.
    double haut[9] = {c[0] + R, c[1], c[2], c[0] + R, c[1], c[2], c[0], c[1], c[2]};
    double bas[9] = {c[0] + R, c[1], p[2], c[0] + R, c[1], p[2], c[0], c[1], p[2]};
    traite_helice_seg(boite, axe, fen, cadre, t, k1, k2, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    traite_helice_arc(1, boite, haut, fen, cadre, t, k1, k2, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    traite_helice_arc(1, boite, bas, fen, cadre, t, k1, k2, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    return 0;
}

}  // namespace

int traite_helice_pnt(int type, int boite, double* pt, int fen, double* cadre, char* nom, double* xmin,
                      double* ymin, double* zmin, double* xmax, double* ymax, double* zmax)
{
    // Works on a copy, so the caller's point keeps its developed coordinates; the other six values
    // stay zero.
    double q[9] = {pt[0], pt[1], pt[2]};
    devproj_3d(1, q);
    if (boite)
        return max_min_3d(q[0], q[1], q[2], xmin, ymin, zmin, xmax, ymax, zmax), 0;
    plelt_3d(0, 0, cadre, q, nom, type, 3, fen, sstate[86], bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
    return 0;
}

int traite_helice_seg(int boite, double* seg, int fen, double* cadre, double t, double k1, double k2, char*,
                      double* xmin, double* ymin, double* zmin, double* xmax, double* ymax, double* zmax)
{
    const double* p0 = seg;
    const double* p1 = seg + 3;
    // The larger end radius gives the finer step, which then holds along the whole segment.
    const double rho = std::max(rayon_helice(k1, k2, p0[0]), rayon_helice(k1, k2, p1[0]));
    // In the developed plane y is an angle in degrees, hence the conversion. A segment of constant
    // y sweeps nothing and gets two samples; 90 degrees at rho 10 and t 0.1 gets 7.
    const int n = nb_points(rho, std::fabs(p1[1] - p0[1]) * piC / 180, t);
    Sortie s{boite, fen, cadre, xmin, ymin, zmin, xmax, ymax, zmax};
    for (int i = 0; i < n; i++) {
        double q[3];
        // The weights give p0 at i = 0 and p1 at i = n - 1; n is at least 2, so the divisor is
        // never zero.
        for (int c = 0; c < 3; c++)
            q[c] = ((n - 1 - i) * p0[c] + i * p1[c]) / (n - 1);
        s.ajoute(q);
    }
    return 0;
}

// Computes two counts, one for the arc's own curvature in the developed plane and one for the
// winding its y extent causes around the axis, and keeps the larger so that both bends are
// followed.
int calcul_nbpoints_helice_arc_2d(int complet, const double* arc, double t, double k1, double k2, int* n)
{
    double R = 0, a0 = 0, a1 = 0, phi = 0;
    rayon_angles_cercle(arc, &R, &a0, &a1, &phi);
    if (complet)
        phi = 2 * piC;
    const int propre = nb_points(R, phi, t);
    double rho = 0, theta = 0;
    if (complet) {
        // The extreme radii are looked for at the two x ends of the circle.
        rho = std::max(rayon_helice(k1, k2, arc[6] + R), rayon_helice(k1, k2, arc[6] - R));
        // The circle's y extent is its diameter in degrees: R = 45 spans 90 degrees, or about
        // 1.571 rad.
        theta = 2 * R * piC / 180;
    } else {
        double xmin = infiniC, ymin = infiniC, xmax = -infiniC, ymax = -infiniC;
        double e[9];
        memcpy(e, arc, sizeof e);
        // An arc may bulge beyond its end points, so its real extent is measured, on a copy of the
        // nine values.
        cal_max_min(3, e, &xmin, &ymin, &xmax, &ymax);
        rho = std::max(rayon_helice(k1, k2, xmin), rayon_helice(k1, k2, xmax));
        theta = (ymax - ymin) * piC / 180;
    }
    *n = std::max(propre, nb_points(rho, theta, t));
    return 0;
}

int traite_helice_arc(int complet, int boite, double* arc, int fen, double* cadre, double t, double k1,
                      double k2, char*, double* xmin, double* ymin, double* zmin, double* xmax, double* ymax,
                      double* zmax)
{
    int n = 2;
    calcul_nbpoints_helice_arc_2d(complet, arc, t, k1, k2, &n);
    double R = 0, a0 = 0, a1 = 0, phi = 0;
    rayon_angles_cercle(arc, &R, &a0, &a1, &phi);
    if (complet)
        phi = 2 * piC;
    const double* c = arc + 6;
    Sortie s{boite, fen, cadre, xmin, ymin, zmin, xmax, ymax, zmax};
    // The first sample is the stored start point itself, not one recomputed from the angle, so the
    // loop begins at 1.
    double q[3] = {arc[0], arc[1], arc[2]};
    s.ajoute(q);
    for (int i = 1; i < n; i++) {
        const double f = double(i) / (n - 1), a = a0 + i * phi / (n - 1);
        q[0] = c[0] + R * std::cos(a);
        q[1] = c[1] + R * std::sin(a);
        // Height runs linearly from the start's z to the end's z while the angle advances.
        q[2] = arc[2] + f * (arc[5] - arc[2]);
        s.ajoute(q);
    }
    return 0;
}

int plelt_helice(int type, double* p, int fen, double* cadre, double k1, double k2, char* nom)
{
    // This setting serves as the chord deviation for both drawing and boxes, so the two sample
    // alike.
    const double t = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    BoiteMorte m;
    double* b = m.b;
    switch (type) {
    case 1:
    case 30:
    case 31:
        return traite_helice_pnt(type, 0, p, fen, cadre, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    case 2:
    case 1011:
    case 1012:
        return traite_helice_seg(0, p, fen, cadre, t, k1, k2, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    case 3:
    case 1013:
        return traite_helice_arc(0, 0, p, fen, cadre, t, k1, k2, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    case 6:
        return traite_helice_arc(1, 0, p, fen, cadre, t, k1, k2, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    case 8:
    case 18:
    case 38:
        return cylindre(0, p, fen, cadre, t, k1, k2, nom, b);
    default:
        return 0;
    }
}

int plhelice(int trajectoire, int mode, double* cadre, int e, int fen)
{
    int plan = 0, t = 0;
    double p[9] = {};
    if (trajectoire) {
        plan = l_plantra(e);
        t = l_typetra(e);
        int32_t nb = 0;
        double* r = nullptr;
        // This count is in doubles and is capped at 9, the size of p; values the element lacks
        // stay zero.
        if (l_adrfcatra(1, &nb, &r, e) && r && nb > 0)
            memcpy(p, r, size_t(std::min<int32_t>(nb, 9)) * sizeof(double));
    } else {
        plan = l_plan(e);
        t = l_type(e);
        double* fca = nullptr;
        int32_t nb = 0;
        // This count is in points, so the cap is 3 and each takes three doubles.
        if (l_adrfca(3, &nb, &fca, e) && fca && nb > 0)
            memcpy(p, fca, size_t(std::min<int32_t>(nb, 3)) * 3 * sizeof(double));
        lit_extrema_eltgeo(p, e);
    }
    double k1 = 1, k2 = 1;
    lire_coe_pla(plan, &k1, &k2);
    char vide[1] = "";
    const bool courbe_ou_surface = type_courbe(t) || t == 63 || t == 66 || type_carreau(t);
    if (t == 2 || t == 3 || t == 6 || courbe_ou_surface) {
        // A result of 1 means nothing is left to draw. Otherwise types 2, 3 and 6 go on to the
        // samplers, while curves and surfaces stop below; trajectories skip this attempt.
        if (!trajectoire && charge_direct(0, mode, 0, cadre, e, fen) == 1)
            return 0;
        if (courbe_ou_surface)
            return 0;
    }
    if (t == 80)
        return 0;
    if (t == 4 && !trajectoire) {
        int32_t n = 0;
        double* s = nullptr;
        if (!l_adrelt(3, &n, &s, e) || !s)
            return 0;
        // Each pair of neighbouring points is drawn as a type 2 segment, so four points give three
        // and a single point none.
        for (int32_t i = 0; i + 1 < n; i++) {
            double seg[9] = {};
            memcpy(seg, s + 3 * i, 6 * sizeof(double));
            plelt_helice(2, seg, fen, cadre, k1, k2, vide);
        }
        return 0;
    }
    plelt_helice(t, p, fen, cadre, k1, k2, vide);
    return 0;
}

int cal_max_min_elt_helice(int type, double* p, double k1, double k2, double* xmin, double* ymin, double* zmin,
                           double* xmax, double* ymax, double* zmax)
{
    if (type == 1011 || type == 1012)
        type = 2;
    else if (type == 1013)
        type = 3;
    const double t = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    char vide[1] = "";
    double* b[6] = {xmin, ymin, zmin, xmax, ymax, zmax};
    switch (type) {
    case 1:
    case 30:
    case 31:
        return traite_helice_pnt(type, 1, p, 0, nullptr, vide, xmin, ymin, zmin, xmax, ymax, zmax);
    case 2:
        return traite_helice_seg(1, p, 0, nullptr, t, k1, k2, vide, xmin, ymin, zmin, xmax, ymax, zmax);
    case 3:
    case 6:
        return traite_helice_arc(type == 6, 1, p, 0, nullptr, t, k1, k2, vide, xmin, ymin, zmin, xmax, ymax, zmax);
    case 8:
    case 18: {
        // cylindre wants six contiguous bounds while the caller has six separate ones. Starting
        // from their current values widens the caller's box instead of replacing it.
        double u[6] = {*b[0], *b[1], *b[2], *b[3], *b[4], *b[5]};
        cylindre(1, p, 0, nullptr, t, k1, k2, vide, u);
        for (int i = 0; i < 6; i++)
            *b[i] = u[i];
        return 0;
    }
    default:
        return 0;
    }
}
