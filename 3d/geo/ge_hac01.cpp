// Hatch drawing: lines, colour fill and repeated characters generated from a hatch element's
// parameters and clipped to its contour, into a window, a panel button or the DWG export.
#include "ge_hac.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_pla.h"
#include "bdd.h"
#include "bd_loc.h"
#include "zvdwg.h"
#include "ge_rgn.h"
#include "gr_fen.h"
#include "gr_fon.h"
#include "gr_gfx.h"
#include "x11_rec.h"

namespace {

// Byte size of one point of x, y and z; every allocation, copy and release of points is a multiple
// of it.
constexpr unsigned PT = 3 * sizeof(double);
constexpr int MAX_CROISEMENTS = 1000;
constexpr double DEG = 0.01745329252;

// The crossing buffer: allocated for 1001 points by one drawing call and freed before it
// returns. While crossings are collected nbpi is their count; once sorted, the last index.
double* pthach = nullptr;
int nbpi = 0;

bool alloue_tampon()
{
    // The one slot beyond MAX_CROISEMENTS is needed because dessin_hachure_une_ligne stores a
    // single crossing before it tests the count: the 1001st point is written here, then refused.
    pthach = static_cast<double*>(mallocC((MAX_CROISEMENTS + 1) * PT));
    nbpi = 0;
    return pthach != nullptr;
}

// freeC needs the size of the block, so a caller whose buffer did not come from alloue_tampon must
// pass its own point count, as dessin_hachure_couleur does. With no buffer it only resets the
// state, so it may follow a failed allocation.
void libere_tampon(int points = MAX_CROISEMENTS + 1)
{
    if (pthach)
        freeC(pthach, unsigned(points) * PT);
    pthach = nullptr;
    nbpi = 0;
}

double* P(int k) { return pthach + 3 * k; }

// Removes n points of the buffer from index k (nbpi the last index).
void retire(int k, int n)
{
    // The points left after the removed run. With nbpi = 5, k = 2 and n = 2 it is 2: points 4 and
    // 5 slide to 2 and 3, and nbpi becomes 3. The two ranges can overlap, hence memmove.
    const int reste = nbpi + 1 - (k + n);
    if (reste > 0)
        std::memmove(P(k), P(k + n), unsigned(reste) * PT);
    nbpi -= n;
}

// Tests the middle of a and b against the contour. Between two neighbouring sorted crossings the
// line does not cross the contour, so this one point decides for the whole stretch. The point
// count passed on is edges + 1 because the closing point is repeated.
int dedans_milieu(const double* a, const double* b, double* contour, int edges, double* r)
{
    double m[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0};
    return PtInOnRgn(m, contour, edges + 1, r);
}

// -1 button, -2 DWG: output modes 1 and 2; a window is mode 0.
int mode_sortie(int fen) { return fen == -1 ? 1 : fen == -2 ? 2 : 0; }

// A contour must be closed, its last point equal to its first, so nbpts points make nbpts - 1
// edges. The null and count tests come first because equalpt reads both ends.
bool contour_valide(double* contour, int nbpts)
{
    return contour && nbpts >= 3 && equalpt(contour, contour + 3 * (nbpts - 1));
}

void trace(int bou, double* a, double* b)
{
    switch (bou) {
    case 0:
        xline(a[0], a[1], b[0], b[1]);
        break;
    case 1:
        sysline_bouton(int(a[0]), int(a[1]), int(b[0]), int(b[1]));
        break;
    default:
        dwgline(a, b);
        break;
    }
}

// Whether the element must be projected in window fen, and the visible rectangle (xmin, ymin,
// xmax, ymax): the projected box of the element's box when it must.
bool rectangle_visible(int fen, int numplan, double* rEnc, double* vis, int* err)
{
    *err = 0;
    const bool proj = validite_projection_fen_forcee(ma[fen], np[fen], numplan, err) != 0;
    if (!proj) {
        vis[0] = rEnc[0], vis[1] = rEnc[1], vis[2] = rEnc[3], vis[3] = rEnc[4];
        return false;
    }
    // The box corners as a closed outline of five points, all at the box's z. Once projected they
    // need not form an upright rectangle, so a new box is computed around them.
    double c[15] = {rEnc[0], rEnc[1], rEnc[2], rEnc[0], rEnc[4], rEnc[2], rEnc[3], rEnc[4], rEnc[2],
                    rEnc[3], rEnc[1], rEnc[2], rEnc[0], rEnc[1], rEnc[2]};
    proj_3d(5, c);
    double b[6];
    calcul_rectangle_englobant_hachure(c, 5, b);
    vis[0] = b[0], vis[1] = b[1], vis[2] = b[3], vis[3] = b[4];
    return true;
}

// The comparisons are strict: a rectangle that only touches the window edge is not outside.
bool hors_fenetre(int fen, const double* v)
{
    return v[2] < get_xut_min(fen) || v[3] < get_yut_min(fen) || v[0] > get_xut_max(fen) ||
           v[1] > get_yut_max(fen);
}

bool dans_fenetre(int fen, const double* v)
{
    return get_xut_min(fen) <= v[0] && get_yut_min(fen) <= v[1] && v[2] <= get_xut_max(fen) &&
           v[3] <= get_yut_max(fen);
}

double frac(double v) { return v - std::trunc(v); }

}  // namespace

// Sorts the crossings along the line, on y when pente is set and on x otherwise, then removes
// repeats so that they pair up as entry and exit. On entry nbpi must be the last index, not the
// count; it is still the last index on return, and is -1 if every point was removed.
void tripthach(double* contour, int edges, double* r, int pente)
{
    const int cle = pente ? 1 : 0;
    for (int k = 0; k < nbpi; k++) {
        int m = k;
        for (int j = k + 1; j <= nbpi; j++)
            if (P(j)[cle] < P(m)[cle])
                m = j;
        // Only x and y are swapped, since all the crossings of one line share the same z.
        if (m != k)
            for (int c = 0; c < 2; c++)
                std::swap(P(k)[c], P(m)[c]);
    }
    // At an even index the line is expected to enter the contour, at an odd one to leave it. A
    // doubled point, as at a vertex shared by two edges, is kept once if the line really changes
    // side there and dropped entirely if it does not.
    int k = 0;
    while (k < nbpi) {
        if (!equalpt(P(k), P(k + 1))) {
            k++;
            continue;
        }
        // The doubled point ends the list, so no stretch follows to test. At an even index it
        // opens nothing and goes; at an odd index one copy stays as the exit if the stretch before
        // it is inside.
        if (k + 1 == nbpi) {
            if (k % 2 == 0)
                retire(k, 2);
            else
                retire(k, dedans_milieu(P(k - 1), P(k), contour, edges, r) ? 1 : 2);
            k++;
            continue;
        }
        // Three equal points are cut to one, and the loop resumes at the same k to compare it with
        // its new neighbour. Index k + 2 exists because the end of the list was handled above.
        if (equalpt(P(k + 1), P(k + 2))) {
            retire(k + 1, 2);
            continue;
        }
        // One copy stays for an entry (even k, inside afterwards) or an exit (odd k, outside
        // afterwards). For A, V, V, B with V to B inside, k is 1 and the line stays inside at V:
        // both copies go and A to B is drawn in one piece.
        const bool in = dedans_milieu(P(k + 1), P(k + 2), contour, edges, r) != 0;
        if (in == (k % 2 == 0)) {
            retire(k + 1, 1);
            k++;
        } else {
            retire(k, 2);
        }
    }
    // An even last index means an odd number of points, which cannot pair up. A point with inside
    // stretches on both sides is then superfluous: points at 0, 4 and 10 with both stretches
    // inside become 0 and 10.
    if (nbpi > 0 && nbpi % 2 == 0) {
        int a = dedans_milieu(P(0), P(1), contour, edges, r);
        for (k = 1; k < nbpi;) {
            const int b = dedans_milieu(P(k), P(k + 1), contour, edges, r);
            if (a && b) {
                retire(k, 1);
                continue;
            }
            a = b;
            k++;
        }
    }
}

// Cuts the line pt1 to pt2 with each contour edge and draws the inside stretches. The buffer must
// already be allocated. Returns 0, also when nothing is crossed, or 1 when there are too many
// crossings, in which case none of this line is drawn.
int dessin_hachure_une_ligne(double* contour, int edges, int, double* rect, int pente, double* pt1,
                             double* pt2, int proj, int bou)
{
    nbpi = 0;
    const double z = contour[2];
    for (int e = 0; e < edges; e++) {
        double* p3 = contour + 3 * e;
        double* p4 = p3 + 3;
        double x[3] = {0, 0, z};
        int fl = 99;
        intdroit(pt1, pt2, p3, p4, x, &fl);
        if (fl == 10 || fl == 11) {
            // The contour's z is put back after intdroit, so the projection below works on points
            // of the hatch plane.
            x[2] = z;
            std::memcpy(P(nbpi++), x, PT);
            if (nbpi > MAX_CROISEMENTS) {
                nbpi = 0;
                return 1;
            }
        } else if (fl == 98) {
            // Two points are about to be stored, so the room is tested beforehand; the spare slot
            // would not be enough.
            if (nbpi + 2 > MAX_CROISEMENTS) {
                nbpi = 0;
                return 1;
            }
            for (double* q : {p3, p4}) {
                double* d = P(nbpi++);
                d[0] = q[0], d[1] = q[1], d[2] = z;
            }
        }
    }
    if (nbpi == 0)
        return 0;
    // From here nbpi is the last index, as tripthach and retire expect. Two points need no
    // sorting, since either direction draws the same line and an equal pair is skipped below.
    nbpi--;
    if (nbpi >= 2)
        tripthach(contour, edges, rect, pente);
    const int n = nbpi + 1;
    if (n > 0 && n % 2 == 0) {
        // Projection waits until the pairing is done, because the inside tests compare with the
        // unprojected contour.
        if (proj)
            proj_3d(n, pthach);
        for (int k = 0; k + 1 < n; k += 2)
            if (!equalpt(P(k), P(k + 1)))
                trace(bou, P(k), P(k + 1));
    }
    nbpi = 0;
    return 0;
}

// Draws parallel lines pas apart over the box. Returns 0, 1 for an unusable contour or step or for
// a line with too many crossings, 2 without memory, and -1 when the hatch lies outside the window.
int dessin_hachure_ligne(double* contour, int nbpts, double* rEnc, int numplan, double* ptref,
                         double angle_deg, double pas, int fen)
{
    const int bou = mode_sortie(fen);
    if (!contour_valide(contour, nbpts) || !(pas > tolC))
        return 1;
    if (!alloue_tampon())
        return 2;
    int proj = 0;
    if (bou == 0) {
        double vis[4];
        int err = 0;
        proj = rectangle_visible(fen, numplan, rEnc, vis, &err) ? 1 : 0;
        if (hors_fenetre(fen, vis)) {
            libere_tampon();
            return -1;
        }
    }
    // A line's direction repeats every 180 degrees, so the angle is brought into [-90, 90): 135
    // becomes -45 and 90 becomes -90. The exact tests for -90 and 0 below rely on this range.
    double a = angle_deg;
    if (std::fabs(a) > 360)
        a -= std::floor(a / 360) * 360;
    while (a >= 90)
        a -= 180;
    while (a < -90)
        a += 180;
    const double rad = a * DEG;
    const double xmin = rEnc[0], ymin = rEnc[1], xmax = rEnc[3], ymax = rEnc[4], z = rEnc[2];
    // c is the height at x = 0 of the line through the reference point. The vertical case, where
    // the tangent is unusable, does not read it.
    const double p = pas, t = std::tan(rad), c = ptref[1] - t * ptref[0];
    const int edges = nbpts - 1;
    int r = 0;
    // Returns false when a line fails, which stops the loop that called it and leaves the code in
    // r.
    auto ligne = [&](double x1, double y1, double x2, double y2, int pente) {
        double a1[3] = {x1, y1, z}, a2[3] = {x2, y2, z};
        r = dessin_hachure_une_ligne(contour, edges, numplan, rEnc, pente, a1, a2, proj, bou);
        return r == 0;
    };
    if (a == -90) {
        for (double x = xmin + p * frac(std::fabs(xmin - ptref[0]) / p); x <= xmax; x += p)
            if (!ligne(x, ymin, x, ymax, 1))
                break;
    } else if (a == 0) {
        for (double y = ymin + p * frac(std::fabs(ymin - ptref[1]) / p); y <= ymax; y += p)
            if (!ligne(xmin, y, xmax, y, 0))
                break;
    } else if (a < -45) {
        // For steep lines the step L is measured along x and D is the x shift from the bottom of
        // the box to its top, negative here. Starting a whole number of steps from m keeps the
        // lines in phase with the reference point.
        const double L = p / std::fabs(std::sin(rad)), D = (ymax - ymin) / t, m = (ymin - c) / t;
        for (double x = m - std::round((m - xmin) / L) * L; x < xmax - D; x += L)
            if (!ligne(x + D, ymax, x, ymin, 1))
                break;
    } else if (a < 0) {
        const double L = p / std::cos(rad), D = (xmax - xmin) * t, m = t * xmin + c;
        for (double y = m - std::round((m - ymin) / L) * L; y < ymax - D; y += L)
            if (!ligne(xmin, y, xmax, y + D, 0))
                break;
    } else if (a <= 45) {
        // L is the step along y and D the rise across the box. For a box from 0 to 100, reference
        // (0, 0), 45 degrees and pas 10, L is 14.14 and m is 100; seven steps back, the first line
        // starts at y = -98.99 and reaches 1.01 at the right side.
        const double L = p / std::cos(rad), D = (xmax - xmin) * t, m = t * xmax + c;
        for (double y = t * xmin + c - std::round((m - ymin) / L) * L; y < ymax; y += L)
            if (!ligne(xmin, y, xmax, y + D, 0))
                break;
    } else {
        const double L = p / std::sin(rad), D = (ymax - ymin) / t, m = (ymax - c) / t;
        for (double x = m - D - std::round((m - xmin) / L) * L; x < xmax; x += L)
            if (!ligne(x + D, ymax, x, ymin, 0))
                break;
    }
    libere_tampon();
    return r;
}

int dessin_hachure_couleur(double* contour, int nbpts, double* rEnc, int numplan, int fen)
{
    if (!contour_valide(contour, nbpts))
        return 1;
    const int bou = mode_sortie(fen);
    // Projection overwrites the points, so it works on a copy and the caller's contour stays
    // intact. Up to six points fit on the stack; libere frees the copy only when it came from
    // mallocC.
    double local[6 * 3];
    double* copie = local;
    const unsigned taille = unsigned(nbpts) * PT;
    if (nbpts > 6 && !(copie = static_cast<double*>(mallocC(taille))))
        return 2;
    std::memcpy(copie, contour, taille);
    GRX_POINT_POLY* pix = nullptr;
    // The button polygon leaves out the repeated closing point, hence nbpts - 1.
    const unsigned taille_pix = unsigned(nbpts - 1) * sizeof(GRX_POINT_POLY);
    auto libere = [&] {
        if (copie != local)
            freeC(copie, taille);
        if (pix)
            freeC(pix, taille_pix);
    };
    if (bou == 1) {
        pix = static_cast<GRX_POINT_POLY*>(mallocC(taille_pix));
        if (!pix) {
            libere();
            return 2;
        }
        for (int i = 0; i < nbpts - 1; i++)
            pix[i].x = int16_t(int(copie[3 * i])), pix[i].y = int16_t(int(copie[3 * i + 1]));
    }
    int r = 0;
    double vis[4] = {rEnc[0], rEnc[1], rEnc[3], rEnc[4]};
    if (bou == 0) {
        int err = 0;
        if (rectangle_visible(fen, numplan, rEnc, vis, &err))
            proj_3d(nbpts, copie);
        if (hors_fenetre(fen, vis)) {
            libere();
            return -1;
        }
    }
    // Clipping is only for a window that the fill overlaps in part. Button and DWG output receive
    // the whole polygon, without projection.
    if (bou != 0 || dans_fenetre(fen, vis)) {
        if (bou == 0)
            xfillpolygone(copie, nbpts);
        else if (bou == 1)
            fillpolygone_bouton(pix, nbpts - 1);
        else
            dwgfillpolygone(copie, nbpts);
    } else {
        double fenetre[4] = {get_xut_min(fen), get_yut_min(fen), get_xut_max(fen), get_yut_max(fen)};
        // clip_contour hands its result back through pthach and nbpi, so no other buffer may be
        // held at this point. n is the number of points to fill, while nbpi gives the size to
        // release.
        const int n = clip_contour(copie, nbpts, fenetre, &pthach, &nbpi);
        if (n > 0)
            xfillpolygone(pthach, n);
        r = n > 0 ? 0 : n == -2 ? 2 : -1;
        libere_tampon(nbpi);
    }
    libere();
    return r;
}

namespace {

// One cell of the character grid at origin O: the strokes drawn whole when the cell lies inside
// the contour, clipped to it when the contour crosses it.
struct GRILLE {
    double* contour;
    int nbpts, bou, proj;
    double* rEnc;
    double* traits;  // 2 s points relative to the character origin
    double* travail;  // 2 s points
    // Number of strokes. Each is two consecutive points, so stroke i starts at double 6 * i in
    // both arrays.
    int s;
};

// Gathers the ends of the stroke that lie in the contour and its crossings with the edges, then
// draws them two by two. When the buffer is full it stops gathering and draws what it has, without
// reporting an error.
void trace_trait_coupe(GRILLE& g, double* a, double* b)
{
    nbpi = 0;
    if (PtInOnRgn(a, g.contour, g.nbpts, g.rEnc))
        std::memcpy(P(nbpi++), a, PT);
    for (int e = 1; e < g.nbpts && nbpi < MAX_CROISEMENTS; e++) {
        double x[3] = {0, 0, a[2]};
        int fl = 99;
        intdroit(a, b, g.contour + 3 * (e - 1), g.contour + 3 * e, x, &fl);
        if (fl == 11)
            std::memcpy(P(nbpi++), x, PT);
    }
    if (nbpi < MAX_CROISEMENTS && PtInOnRgn(b, g.contour, g.nbpts, g.rEnc))
        std::memcpy(P(nbpi++), b, PT);
    const int n = nbpi;
    if (n >= 3) {
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        // Sorts on y for strokes at least as steep as 45 degrees. The dx test comes first, so a
        // vertical stroke does not divide by zero.
        const int pente = std::fabs(dx) <= tolC || std::fabs(dy / dx) >= 1 ? 1 : 0;
        nbpi = n - 1;
        tripthach(g.contour, g.nbpts - 1, g.rEnc, pente);
    } else {
        nbpi = n - 1;
    }
    // Back to a count: with nothing gathered nbpi is -1 and m is 0, so nothing is projected or
    // drawn.
    const int m = nbpi + 1;
    if (g.proj && m > 0)
        proj_3d(m, pthach);
    for (int k = 0; k + 1 < m; k += 2)
        trace(g.bou, P(k), P(k + 1));
    nbpi = 0;
}

void cellule(GRILLE& g, const double* O, const double* boite)
{
    double rc[6] = {boite[0], boite[1], 0, boite[2], boite[3], 0};
    // 0 skips the cell, 1 draws its strokes whole, and any other answer has each stroke clipped.
    const int in = RectInRgn(rc, g.contour, g.nbpts, g.rEnc);
    if (in == 0)
        return;
    const double z = g.contour[2];
    for (int i = 0; i < 2 * g.s; i++) {
        g.travail[3 * i] = g.traits[3 * i] + O[0];
        g.travail[3 * i + 1] = g.traits[3 * i + 1] + O[1];
        g.travail[3 * i + 2] = z;
    }
    if (in == 1) {
        // Projecting in place is possible because travail is filled again for the next cell.
        // Clipped strokes stay unprojected until trace_trait_coupe has compared them with the
        // contour.
        if (g.proj)
            proj_3d(2 * g.s, g.travail);
        for (int i = 0; i < g.s; i++)
            trace(g.bou, g.travail + 6 * i, g.travail + 6 * i + 3);
        return;
    }
    for (int i = 0; i < g.s; i++)
        trace_trait_coupe(g, g.travail + 6 * i, g.travail + 6 * i + 3);
}

}  // namespace

// The cells are those of the grid turned by the angle and anchored on the reference point whose
// bounding boxes meet the contour's box; each is handled once.
int dessin_hachure_text(double* contour, int nbpts, double* rEnc, int numplan, double* ptref,
                        double angle, char car, double taille, int fen)
{
    if (!contour_valide(contour, nbpts) || !(taille > tolC))
        return 1;
    const int bou = mode_sortie(fen);
    double a = angle * DEG;
    while (a > piC)
        a -= 2 * piC;
    while (a < -piC)
        a += 2 * piC;
    // The label settings are shared globals, kept here around the size and slant calls and
    // restored at the end. No return may be added in between, or later labels would be drawn with
    // the hatch's settings.
    const double h0 = hauteurlabel, l0 = largeurlabel, e0 = espacelabel, c0 = cosinuslabel,
                 s0 = sinuslabel;
    taillestr(taille, taille);
    inclinaison(a);
    int proj = 0, err = 0;
    if (bou == 0) {
        double vis[4];
        proj = rectangle_visible(fen, numplan, rEnc, vis, &err) ? 1 : 0;
    }
    int s = 0;
    // Must follow the size and slant calls: cellule only shifts these strokes and never turns
    // them. The array belongs to this function, which frees it as 2 * s points.
    double* traits = get_car_tab(car, &s);
    double* travail = nullptr;
    int r = err;
    // The tests stop at the first failure, so travail stays null if it was not reached, and the
    // common cleanup below copes with whichever blocks exist.
    if (!traits || s <= 0 || !alloue_tampon() ||
        !(travail = static_cast<double*>(mallocC(unsigned(2 * s) * PT)))) {
        r = 2;
    } else {
        GRILLE g{contour, nbpts, bou, proj, rEnc, traits, travail, s};
        // u runs along the row of characters and v is u turned a quarter turn, so cell (i, j)
        // starts at O0 + T * (i * u + j * v).
        const double u[2] = {std::cos(a), std::sin(a)}, v[2] = {-u[1], u[0]};
        const double T = taille;
        // The origin anchored on the reference point, offsets reduced into (-T, 0].
        auto reduit = [&](double d) {
            // fmod keeps the sign of d: with T = 10, 23 gives 3 and then -7, while -23 gives -3.
            // The origin moves by whole cells only, so the grid still passes through the reference
            // point.
            double m = std::fmod(d, T);
            if (m > 0)
                m -= T;
            return m;
        };
        const double w[2] = {ptref[0] - rEnc[0], ptref[1] - rEnc[1]};
        const double ou = reduit(w[0] * u[0] + w[1] * u[1]), ov = reduit(w[0] * v[0] + w[1] * v[1]);
        const double O0[2] = {rEnc[0] + ou * u[0] + ov * v[0], rEnc[1] + ou * u[1] + ov * v[1]};
        // Range of grid indices whose cells can meet the box: the box corners along u and v.
        double imin = 1e300, imax = -1e300, jmin = 1e300, jmax = -1e300;
        for (double x : {rEnc[0], rEnc[3]})
            for (double y : {rEnc[1], rEnc[4]}) {
                const double du = (x - O0[0]) * u[0] + (y - O0[1]) * u[1];
                const double dv = (x - O0[0]) * v[0] + (y - O0[1]) * v[1];
                imin = std::fmin(imin, du / T), imax = std::fmax(imax, du / T);
                jmin = std::fmin(jmin, dv / T), jmax = std::fmax(jmax, dv / T);
            }
        // The range is one cell wider than the floor at the low end; surplus cells are discarded
        // by the box test below.
        for (long i = long(std::floor(imin)) - 1; i <= long(std::ceil(imax)); i++)
            for (long j = long(std::floor(jmin)) - 1; j <= long(std::ceil(jmax)); j++) {
                const double O[2] = {O0[0] + T * (i * u[0] + j * v[0]), O0[1] + T * (i * u[1] + j * v[1])};
                double bx[4] = {O[0], O[1], O[0], O[1]};
                // The two bits of k choose the corner: 1 adds u, 2 adds v and 3 adds both. Corner
                // 0 is O, already in bx.
                for (int k = 1; k < 4; k++) {
                    const double x = O[0] + T * ((k & 1) * u[0] + (k >> 1) * v[0]);
                    const double y = O[1] + T * ((k & 1) * u[1] + (k >> 1) * v[1]);
                    bx[0] = std::fmin(bx[0], x), bx[1] = std::fmin(bx[1], y);
                    bx[2] = std::fmax(bx[2], x), bx[3] = std::fmax(bx[3], y);
                }
                if (bx[1] >= rEnc[4] || bx[2] < rEnc[0] || bx[0] > rEnc[3] || bx[3] < rEnc[1])
                    continue;
                cellule(g, O, bx);
            }
    }
    if (travail)
        freeC(travail, unsigned(2 * s) * PT);
    if (traits)
        freeC(traits, unsigned(s) * 2 * PT);
    libere_tampon();
    hauteurlabel = h0, largeurlabel = l0, espacelabel = e0, cosinuslabel = c0, sinuslabel = s0;
    return r;
}

// Draws a hatch from explicit parameters, the type choosing lines, fill or characters. A null
// rEncadrant has the box computed from the contour; a failure there, or an unknown type, returns
// 2.
int dessin_hachure_direct(int fl, int type_hachure, double* rEncadrant, double* ptoff,
                          double pas_hachure, double angle_hachure, double taille_char, char no_char,
                          char* nom_fonte, int numplan, int nbpt, double* contour)
{
    // Declared outside the test because rEncadrant may point to it until the drawing ends.
    double boite[6];
    if (!rEncadrant) {
        if (calcul_rectangle_englobant_hachure(contour, nbpt, boite))
            return 2;
        rEncadrant = boite;
    }
    switch (type_hachure) {
    case 0:
        return dessin_hachure_ligne(contour, nbpt, rEncadrant, numplan, ptoff, angle_hachure,
                                    pas_hachure, fl);
    case 1:
        return dessin_hachure_couleur(contour, nbpt, rEncadrant, numplan, fl);
    case 2: {
        if (nom_fonte && *nom_fonte)
            charge_font(sstate[33], nom_fonte);
        // The result is held so that the font call after it runs whether or not the drawing
        // succeeded.
        const int r = dessin_hachure_text(contour, nbpt, rEncadrant, numplan, ptoff, angle_hachure,
                                          no_char, taille_char, fl);
        charge_font(sstate[33], "");
        return r;
    }
    default:
        return 2;
    }
}

// Reads the parameters of hatch element n and draws it through dessin_hachure_direct. Returns 2 if
// n is not a hatch of type 41.
int dessin_hachure(int fl, int n)
{
    if (!tes_hac(n) || l_type(n) != 41)
        return 2;
    double ptoff[3] = {0, 0, 0};
    l_hac_point(ptoff, n);
    char fonte[LONG_NOM_MAX + 1] = "";
    l_font(fonte, n);
    double boite[6] = {0, 0, 0, 0, 0, 0};
    int32_t deux = 2;
    l_tabfca(3, &deux, boite, n);
    int32_t nb = 0;
    // l_adrelt supplies the address of the points, which are not freed here. If it stays null, the
    // contour check in the drawing functions refuses it with 1.
    double* contour = nullptr;
    l_adrelt(3, &nb, &contour, n);
    return dessin_hachure_direct(fl, l_hac_type(n), boite, ptoff, l_hac_pas(n), l_hac_angle(n),
                                 l_hac_taille(n), char(l_hac_char(n)), fonte, l_plan(n), int(nb),
                                 contour);
}
