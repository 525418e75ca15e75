// Revolution drawing: raw-stock half-profiles with their mirror, and surfaces swept about the
// x axis drawn as circles and meridians or measured as a box.
#include "ge_rev.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_bru.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_boi.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "io_dev.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Draws or measures a turned part in two separate ways. In plan, plrevolution draws the stored
// half-profile and its mirror; in a projected view it projects the element's cached polylines and
// draws those. The sweep entries pass one profile element through traite, which picks the point,
// segment or arc routine. An arc is cut into chords that go through the segment routine, and
// Sortie then either draws each piece or widens a box with it. The pixel size of a radius sets the
// number of steps, so the box is measured on the same facets that are drawn.
constexpr int PAS_MAX = 32767;

// What a sweep does with each piece: draw it, or widen the box by its points.
struct Sortie {
    int mode, fen, proj;
    double* cadre;
    char* nom;
    double* b[6];

    void point(const double* p)
    {
        // Projection rewrites its points in place, so it works on this local copy and the caller's
        // point survives. The six doubles not given here are zero.
        double q[9] = {p[0], p[1], p[2]};
        if (proj)
            proj_3d(1, q);
        if (mode == 1)
            max_min_3d(q[0], q[1], q[2], b[0], b[1], b[2], b[3], b[4], b[5]);
        else
            plelt_3d(0, 0, cadre, q, nom, 1, 0, fen, sstate[86], bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
    }
    void segment(const double* a, const double* c)
    {
        double q[9] = {a[0], a[1], a[2], c[0], c[1], c[2]};
        if (proj)
            proj_3d(2, q);
        if (mode == 1) {
            max_min_3d(q[0], q[1], q[2], b[0], b[1], b[2], b[3], b[4], b[5]);
            max_min_3d(q[3], q[4], q[5], b[0], b[1], b[2], b[3], b[4], b[5]);
        } else {
            plelt_3d(0, 0, cadre, q, nom, 2, 0, fen, sstate[86], bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
        }
    }
};

// (x, y, z) turned by t about the x axis, in drawing order: the axis becomes the third coordinate.
void tourne(const double* p, double t, double* q)
{
    // Example: (5, 2, 0) turned by a quarter turn gives (0, 2, 5): the radius 2 swings from the
    // first coordinate to the second, and the position 5 along the axis moves to third place.
    q[0] = p[1] * std::cos(t) - p[2] * std::sin(t);
    q[1] = p[1] * std::sin(t) + p[2] * std::cos(t);
    q[2] = p[0];
}

// Angular step of a circle of R pixels for the chord tolerance tol (pixels) and factor k.
double pas_angulaire(double R, double k, double tol)
{
    // The half-angle form equals acos(c). R must exceed k * tol, as the callers check, so that c
    // stays between 0 and 1 and the root is defined. With R = 100, k = 3 and tol = 1, c is 0.97
    // and the step about 0.2455 rad.
    const double c = 1 - k * tol / R;
    return 2 * std::atan(std::sqrt((1 - c) / (1 + c)));
}

int pas_tour(double R, double k, double tol)
{
    const double pas = pas_angulaire(R, k, tol);
    const double n = pas > 0 ? 2 * piC / pas : 1;
    // Clamped while still a double, because converting a value beyond the int range is undefined.
    // The fraction is dropped: 2 * pi / 0.2455 is about 25.6 and gives 25 steps, each slightly
    // wider than the computed one.
    return n < 1 ? 1 : n > PAS_MAX ? PAS_MAX : int(n);
}

// Pixel distance between the window images of two plane points.
double pixels(double x0, double y0, double x1, double y1)
{
    double a = 0, b = 0, c = 0, d = 0;
    usertosys(x0, y0, &a, &b);
    usertosys(x1, y1, &c, &d);
    return std::hypot(c - a, d - b);
}

int traite(int type, int mode, double* p, int fen, double* cadre, int proj, char* nom, double* b)
{
    switch (type) {
    case 1:
        return traite_revolution_pnt(mode, p, fen, cadre, proj, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    case 2:
    case 1011:
    case 1012:
        return traite_revolution_seg(mode, p, fen, cadre, proj, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    case 3:
    case 1013:
        return traite_revolution_arc(mode, p, fen, cadre, proj, nom, b, b + 1, b + 2, b + 3, b + 4, b + 5);
    default:
        // An unknown type draws nothing and leaves the box as it was.
        return 0;
    }
}

// One contour in plan: each record off the axis and its mirror below it. A clockwise arc
// (negative code) is drawn from its end to its start, counter-clockwise; its mirror turns the
// other way and keeps its own order.
void contour_plan(int k, const int32_t* types, const double* forms, double* cadre, int fen)
{
    char vide[1] = "", texte[1] = "";
    for (int i = 0; i < k; i++) {
        const double* f = forms + 9 * size_t(i);
        const int ty = std::abs(types[i]);
        // Only a record with both ends within tolC of the axis is left out; one that merely
        // touches the axis at one end is still drawn with its mirror.
        if (std::fabs(f[1]) <= tolC && std::fabs(f[4]) <= tolC)
            continue;
        const bool horaire = ty == 3 && types[i] < 0;
        double r[9], m[9];
        memcpy(r, f, sizeof r);
        if (horaire) {
            // Both copies read from f, not from r, so the ends can be exchanged without a
            // temporary.
            memcpy(r, f + 3, 3 * sizeof(double));
            memcpy(r + 3, f, 3 * sizeof(double));
        }
        plelt_3d(0, 0, cadre, r, vide, ty, 0, fen, texte, bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
        // Example: a counter-clockwise arc from (2, 0) to (0, 2) mirrors into a clockwise one from
        // (2, 0) to (0, -2), so it is stored from (0, -2) to (2, 0). A clockwise arc becomes
        // counter-clockwise by the mirror itself and needs no exchange.
        memcpy(m, horaire ? f : f + 3, 3 * sizeof(double));
        memcpy(m + 3, horaire ? f + 3 : f, 3 * sizeof(double));
        memcpy(m + 6, f + 6, 3 * sizeof(double));
        m[1] = -m[1], m[4] = -m[4], m[7] = -m[7];
        plelt_3d(0, 0, cadre, m, vide, ty, 0, fen, texte, bstate[BS_COTE_COULEUR_NEUTRE], bstate[BS_COTE_TEXTE_FORCE]);
    }
}

int cache_projete(int e, int fen)
{
    int n = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pix = nullptr;
    if (!lit_dra(e, &n, &nbp, &pts, &pix) || n <= 0 || !nbp || !pts || !pix)
        return 0;
    int total = 0;
    for (int k = 0; k < n; k++)
        total += nbp[k];
    const unsigned taille = 24u * unsigned(total);
    auto* q = static_cast<double*>(mallocC(taille));
    if (!q)
        return 0;
    // proj_3d overwrites its input, so the cached 3D points are copied first and remain valid for
    // another view.
    memcpy(q, pts, taille);
    proj_3d(total, q);
    select_fenetre(fen);
    int debut = 0;
    for (int k = 0; k < n; k++) {
        // The window must be selected before this conversion. The pixels go into the cache's own
        // array, replacing those of the previous drawing, which is why q can be freed before
        // anything is drawn.
        xpolyline_calcul(q + 3 * debut, pix + debut, nbp[k]);
        debut += nbp[k];
    }
    freeC(q, taille);
    debut = 0;
    for (int k = 0; k < n; k++) {
        if (nbp[k] == 2)
            syssegment(pix + debut);
        else
            syspolyline(pix + debut, nbp[k]);
        debut += nbp[k];
    }
    return 1;
}

}  // namespace

int plrevolution(int zero, int proj, double* cadre, int e, int fen)
{
    if (zero)
        return 0;
    int k = 0;
    int32_t* types = nullptr;
    double* forms = nullptr;
    // This test also guards the projected view: without a stored half-profile nothing is drawn
    // there either.
    if (!lit_dernier_brut_2d(&k, &types, &forms, e) || k < 1 || !types || !forms)
        return 0;
    if (proj != 0)
        return cache_projete(e, fen);
    if (ind_dernier_brut_2d(e) > 0) {
        int ko = 0;
        int32_t* to = nullptr;
        double* fo = nullptr;
        if (lit_brut_origine_2d(&ko, &to, &fo, e) && ko > 0 && to && fo) {
            sysattribut_tracer_trait(2);
            contour_plan(ko, to, fo, cadre, fen);
        }
        // Reset outside the inner test, so the current contour gets attribute 0 whether or not the
        // origin contour could be read.
        sysattribut_tracer_trait(0);
    }
    contour_plan(k, types, forms, cadre, fen);
    return 1;
}

int traite_revolution_pnt(int mode, double* p, int fen, double* cadre, int proj, char* nom, double* xmin,
                          double* ymin, double* zmin, double* xmax, double* ymax, double* zmax)
{
    Sortie s{mode, fen, proj, cadre, nom, {xmin, ymin, zmin, xmax, ymax, zmax}};
    // Same coordinate order as tourne at angle zero. A point is output once, without the circle it
    // would sweep.
    const double q[3] = {p[1], p[2], p[0]};
    s.point(q);
    return 0;
}

int traite_revolution_seg(int mode, double* p, int fen, double* cadre, int proj, char* nom, double* xmin,
                          double* ymin, double* zmin, double* xmax, double* ymax, double* zmax)
{
    const double* e0 = p;
    const double* e1 = p + 3;
    // A segment square to the axis, with equal x at both ends, produces neither circles nor
    // meridians.
    if (std::fabs(e0[0] - e1[0]) < tolC)
        return 0;
    const double tol = get_rap_dist_larg();
    const double R[2] = {pixels(e0[1], 0, 0, 0), pixels(e1[1], 0, 0, 0)};
    bool cercle[2];
    int m[2];
    for (int i = 0; i < 2; i++) {
        // The threshold matches the factor 3 given to pas_tour and keeps its cosine positive. An
        // end too close to the axis on screen gets no circle and asks for a single step.
        cercle[i] = R[i] > 3 * tol;
        m[i] = cercle[i] ? pas_tour(R[i], 3, tol) : 1;
    }
    // Both ends share the finer division, so that each meridian joins two points at the same
    // angle. With 25 and 40 steps both circles use 40; if neither end has a circle, N is 1 and a
    // single meridian remains.
    const int N = std::max(m[0], m[1]);
    const double pas = 2 * piC / N;
    Sortie s{mode, fen, proj, cadre, nom, {xmin, ymin, zmin, xmax, ymax, zmax}};
    double a[3], b[3];
    tourne(e0, 0, a);
    tourne(e1, 0, b);
    for (int j = 1; j <= N; j++) {
        double na[3], nb[3];
        tourne(e0, j * pas, na);
        tourne(e1, j * pas, nb);
        if (cercle[0])
            s.segment(a, na);
        if (cercle[1])
            s.segment(b, nb);
        s.segment(na, nb);
        memcpy(a, na, sizeof a);
        memcpy(b, nb, sizeof b);
    }
    return 0;
}

int traite_revolution_arc(int mode, double* p, int fen, double* cadre, int proj, char* nom, double* xmin,
                          double* ymin, double* zmin, double* xmax, double* ymax, double* zmax)
{
    const double* S = p;
    const double* E = p + 3;
    const double* C = p + 6;
    const double dx = E[0] - S[0], dy = E[1] - S[1], dz = E[2] - S[2];
    // Arcs whose ends coincide within tolC are dropped here, before any sweep angle is computed.
    if (dx * dx + dy * dy + dz * dz < tolC * tolC)
        return 0;
    double balayage = angle(E[0] - C[0], E[1] - C[1]) - angle(S[0] - C[0], S[1] - C[1]);
    // The sweep is taken counter-clockwise from S to E: a start at 350 degrees and an end at 10
    // give -340, which becomes 20.
    if (balayage < 0)
        balayage += 2 * piC;
    const double tol = get_rap_dist_larg();
    const double R = pixels(C[0], C[1], S[0], S[1]);
    // Written as a negation so that a NaN radius is rejected too; it also keeps the cosine in
    // pas_angulaire positive for factor 1.
    if (!(R > tol))
        return 0;
    const double pas0 = pas_angulaire(R, 1, tol);
    double nd = pas0 > 0 ? balayage / pas0 : 1;
    int n = nd > PAS_MAX ? PAS_MAX : int(nd);
    if (n == 0)
        n = 1;
    const double pas = balayage / n;
    const unsigned taille = unsigned(n + 1) * 3 * sizeof(double);
    auto* q = static_cast<double*>(mallocC(taille));
    if (!q)
        return 0;
    const double ux = S[0] - C[0], uy = S[1] - C[1];
    for (int i = 0; i <= n; i++) {
        const double a = i * pas;
        q[3 * i] = C[0] + ux * std::cos(a) - uy * std::sin(a);
        q[3 * i + 1] = C[1] + ux * std::sin(a) + uy * std::cos(a);
        // The start vector is rotated about C for the first two coordinates, while the third runs
        // evenly from S to E. For n = 4, point 1 lies a quarter of the way.
        q[3 * i + 2] = S[2] + (double(i) / n) * (E[2] - S[2]);
    }
    // Both modes sweep the chords, so that the box is the one of the surface drawn.
    for (int i = 1; i <= n; i++) {
        double c[6];
        // Six doubles cover points i - 1 and i, which are adjacent in q, and form the two ends of
        // one chord.
        memcpy(c, q + 3 * (i - 1), 6 * sizeof(double));
        traite_revolution_seg(mode, c, fen, cadre, proj, nom, xmin, ymin, zmin, xmax, ymax, zmax);
    }
    freeC(q, taille);
    return 0;
}

int plelt_revolution(int type, double* pts, int fen, double* cadre, int proj, char* nom)
{
    // Mode 0 never reads this box; it only fills the arguments that the sweep routines share with
    // measuring.
    double b[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    return traite(type, 0, pts, fen, cadre, proj, nom, b);
}

int cal_max_min_elt_revolution(int type, double* pts, double* xmin, double* ymin, double* zmin, double* xmax,
                               double* ymax, double* zmax)
{
    // Starts from the caller's values, so successive calls accumulate one box over several
    // elements; the caller must initialise all six before the first call.
    double b[6] = {*xmin, *ymin, *zmin, *xmax, *ymax, *zmax};
    char vide[1] = "";
    // Projection is on, so the box is in projected coordinates. The null frame is never used,
    // since mode 1 draws nothing.
    traite(type, 1, pts, 0, nullptr, 1, vide, b);
    *xmin = b[0], *ymin = b[1], *zmin = b[2], *xmax = b[3], *ymax = b[4], *zmax = b[5];
    return 0;
}
