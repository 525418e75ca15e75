// Element lengths, moving an end, tangents at a point, quarter and equal splits of arcs,
// loops of a plane polyline and the box of a point list.
#include "ba_cal.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Trims, orients and splits plane segments (type 2) and arcs (type 3), and cleans up polylines.
// Arc records hold start, end and centre, three doubles each, and run counterclockwise; sens equal
// to 0 means the arc is travelled backwards, so its first end is the stored second point. The
// splitting functions turn the ends into angles, cut there and write each cut as the end of one
// piece and the start of the next. Polyline loops are only marked, through flags that the caller
// provides.
double longueur_elt(int type, const double* elt)
{
    return longueur_2d(type, elt);
}

namespace {

// Index of the record's point that takes pt: the stored start (0) or end (3).
int bout_a_limiter(int type, int sens, int fin)
{
    // For a segment sens plays no part: fin, 0 or 1, names the stored point directly.
    if (type == 2)
        return 3 * fin;
    // On a backward arc the ends trade places: sens = 0 with fin = 1 gives the stored start, sens
    // = 1 with fin = 1 the stored end.
    return sens + fin == 1 ? 0 : 3;
}

}  // namespace

int limite_elt(int type, int sens, double* elt, const double* pt, int fin)
{
    if (type != 2 && type != 3)
        return 0;
    // The centre is not touched, so pt has to lie on the circle for an arc to keep its radius.
    double* p = elt + bout_a_limiter(type, sens, fin);
    p[0] = pt[0];
    p[1] = pt[1];
    return 1;
}

int limite_elt_3d(int type, int sens, double* elt, const double* pt, int fin)
{
    if (type != 2 && type != 3)
        return 0;
    double* p = elt + bout_a_limiter(type, sens, fin);
    for (int c = 0; c < 3; c++)
        p[c] = pt[c];
    return 1;
}

int tangence_point(int type, int sens, const double* elt, const double* pt, double* vt)
{
    vt[0] = vt[1] = vt[2] = 0.0;
    if (type == 2) {
        vt[0] = elt[3] - elt[0];
        vt[1] = elt[4] - elt[1];
    } else if (type == 3) {
        // The radius turned a quarter turn left: centre (0,0) and pt (2,0) give (0,2), then (0,1)
        // once normalised.
        vt[0] = -(pt[1] - elt[7]);
        vt[1] = pt[0] - elt[6];
        if (sens == 0) {
            vt[0] = -vt[0];
            vt[1] = -vt[1];
        }
    } else {
        return 0;
    }
    double d = std::sqrt(vt[0] * vt[0] + vt[1] * vt[1]);
    if (d < tolC)
        return 0;
    vt[0] /= d;
    vt[1] /= d;
    return 1;
}

// Orders the two points so that pres1 is the nearer to the end where travel begins. Distances
// ignore z, but the swap carries it along; equal distances also swap.
int choix_point(int type, int sens, const double* elt, double* pres1, double* pres2)
{
    if (type != 2 && type != 3)
        return 0;
    const double* ref = (type == 3 && sens == 0) ? elt + 3 : elt;
    auto d2 = [&](const double* p) {
        double dx = p[0] - ref[0], dy = p[1] - ref[1];
        return dx * dx + dy * dy;
    };
    if (!(d2(pres1) < d2(pres2)))
        for (int c = 0; c < 3; c++)
            std::swap(pres1[c], pres2[c]);
    return 1;
}

// Splits the arc at the multiples of 90 degrees and hands back piece no_cad, counted from 0. From
// 45 to 200 degrees the pieces are 45-90, 90-180 and 180-200. nb_cad is set even if no_cad is out
// of range and 0 is returned. A null radius returns 1 with nb_cad 0 and cero untouched.
int cadran_cercle(int no_cad, const double* cer, double* cero, int* nb_cad)
{
    const double* C = cer + 6;
    double ray = dist_2pts_2d(cer, C);
    if (ray <= tolC) {
        *nb_cad = 0;
        return 1;
    }
    double a1 = angle(cer[0] - C[0], cer[1] - C[1]);
    double a2 = angle(cer[3] - C[0], cer[4] - C[1]);
    double lon_tot = longueur_elt(3, cer);
    if (lon_tot < tolC)
        lon_tot = 2.0 * piC * ray;  // a closed arc is a full circle here
    // tolC turned into an angle on this circle.
    double e = tolC / ray;
    if (a2 < a1 + e)
        a2 += 2.0 * piC;
    // The tolerance keeps a quarter point within tolC of an end from making a null piece.
    int q1 = static_cast<int>(std::trunc((a1 + e) / (piC / 2.0)));
    int q2 = static_cast<int>(std::trunc((a2 - e) / (piC / 2.0)));
    // A piece of about tolC across a quarter point would give no piece at all.
    q2 = std::clamp(q2, q1, q1 + 4);
    int n = q2 - q1 + 1;
    TR9 pieces[5];
    for (int k = 0; k < n; k++)
        std::copy(cer, cer + 9, pieces[k]);
    double z0 = cer[2], z1 = cer[5];
    for (int i = q1; i < q2; i++) {
        int k = i - q1;
        double aq = (i + 1) * piC / 2.0;
        double* P = pieces[k];
        P[3] = C[0] + ray * std::cos(aq);
        P[4] = C[1] + ray * std::sin(aq);
        P[5] = P[2];
        // P[3] and P[4] must be set before this, because the length of the piece is measured from
        // them.
        if (std::fabs(z0 - z1) > tolC)
            P[5] += (z1 - z0) * longueur_elt(3, P) / lon_tot;  // a helix keeps its slope
        P[8] = (P[2] + P[5]) / 2.0;
        for (int c = 0; c < 3; c++)
            pieces[k + 1][c] = P[3 + c];
    }
    *nb_cad = n;
    if (no_cad < 0 || no_cad >= n)
        return 0;
    // The pieces were built in a local array, so cero may be the same record as cer.
    std::copy(pieces[no_cad], pieces[no_cad] + 9, cero);
    return 1;
}

int decoupe_cercle(const double* cer, int is, TR9* tcer, int* nb)
{
    const double* C = cer + 6;
    double ray = dist_2pts_2d(cer, C);
    double a1 = 0.0, a2 = 0.0;
    if (ray > tolC) {
        a1 = angle(cer[0] - C[0], cer[1] - C[1]);
        a2 = angle(cer[3] - C[0], cer[4] - C[1]);
    }
    // Unlike in cadran_cercle, ends at equal angles keep a null sweep and give one piece.
    if (a2 < a1)
        a2 += 2.0 * piC;
    int q1 = static_cast<int>(std::trunc(a1 / (piC / 2.0)));
    int q2 = static_cast<int>(std::trunc(a2 / (piC / 2.0)));
    q2 = std::clamp(q2, q1, q1 + 4);  // room for five pieces
    int n = q2 - q1 + 1;
    for (int k = 0; k < n; k++)
        std::copy(cer, cer + 9, tcer[k]);
    if (q1 != q2) {
        for (int i = q1; i < q2; i++) {
            double aq = (i + 1) * piC / 2.0;
            double x = C[0] + ray * std::cos(aq), y = C[1] + ray * std::sin(aq);
            tcer[i - q1][3] = tcer[i - q1 + 1][0] = x;
            tcer[i - q1][4] = tcer[i - q1 + 1][1] = y;
        }
        // Only the order of the pieces is reversed; each one still runs counterclockwise.
        if (is == 0)
            for (int k = 0; k < n / 2; k++)
                std::swap_ranges(tcer[k], tcer[k] + 9, tcer[n - 1 - k]);
    }
    *nb = n;
    return 1;
}

// Expects the radius, start angle and sweep to be worked out beforehand, in radians. A sweep of pi
// from 0 in 4 pieces ends at 45, 90, 135 and 180 degrees. eltdec must not overlap elt, whose z
// values are still read after the first piece is written.
int decoupe_arc_en_n_arc(const double* elt, double rayon, double angdeb, double angfin,
                         double dangle, int nbdecoupe, TR9* eltdec)
{
    (void)angfin;
    if (nbdecoupe <= 1 || dangle < tolC || rayon < tolC) {
        std::copy(elt, elt + 9, eltdec[0]);
        return 0;
    }
    const double* C = elt + 6;
    double pas_ang = dangle / nbdecoupe;
    for (int i = 0; i < nbdecoupe; i++)
        for (int c = 0; c < 3; c++)
            eltdec[i][6 + c] = C[c];
    for (int c = 0; c < 3; c++)
        eltdec[0][c] = elt[c];
    for (int i = 1; i <= nbdecoupe; i++) {
        double a = angdeb + i * pas_ang;
        double* P = eltdec[i - 1];
        P[3] = C[0] + rayon * std::cos(a);
        P[4] = C[1] + rayon * std::sin(a);
        // z rises in equal steps, so a helix arc from 0 to 8 in 4 pieces gets 2, 4, 6 and 8.
        P[5] = elt[2] + i * (elt[5] - elt[2]) / nbdecoupe;
        P[8] = (P[2] + P[5]) / 2.0;
        if (i < nbdecoupe)
            for (int c = 0; c < 3; c++)
                eltdec[i][c] = P[3 + c];
    }
    return 0;
}

namespace {

bool boites_disjointes(const double* a0, const double* a1, const double* b0, const double* b1)
{
    // A cheap rejection before the real intersection; the margin of tolC keeps segments that just
    // touch.
    for (int c = 0; c < 2; c++) {
        double amin = std::min(a0[c], a1[c]), amax = std::max(a0[c], a1[c]);
        double bmin = std::min(b0[c], b1[c]), bmax = std::max(b0[c], b1[c]);
        if (amin > bmax + tolC || bmin > amax + tolC)
            return true;
    }
    return false;
}

bool segments_croises(const double* pts, int i, int j)
{
    const double *a0 = pts + 3 * i, *a1 = pts + 3 * (i + 1);
    const double *b0 = pts + 3 * j, *b1 = pts + 3 * (j + 1);
    if (boites_disjointes(a0, a1, b0, b1))
        return false;
    double s1[9] = {a0[0], a0[1], a0[2], a1[0], a1[1], a1[2], 0, 0, 0};
    double s2[9] = {b0[0], b0[1], b0[2], b1[0], b1[1], b1[2], 0, 0, 0};
    double p1[3], p2[3];
    int n = 0;
    intersec(2, 2, s1, s2, p1, p2, &n);
    return n >= 1;
}

}  // namespace

// Clears the flags of points caught in a loop or repeated. It writes only zeros, so the caller
// must set bit beforehand; the flags of the first and last points are not touched.
int gestion_collision_2d(int nbc, const double* tabnor, int* bit)
{
    int n = nbc - 1;  // segment k joins points k and k + 1
    if (n < 2)
        return 0;
    int i = 0, j = 1;
    auto suivant = [&]() {
        j++;
        if (j >= n) {
            i++;
            j = i + 1;
        }
    };
    while (i < n && j < n) {
        const double *pi = tabnor + 3 * i, *pj = tabnor + 3 * j;
        double dx = pj[0] - pi[0], dy = pj[1] - pi[1];
        if (dx * dx + dy * dy < tolC * tolC) {
            bit[j] = 0;
            // Moves on to the next pair, and to the next first segment once j runs out.
            suivant();
        } else if (j - i < 2) {
            // Neighbouring segments share a point and would count as crossing.
            j++;
        } else if (!segments_croises(tabnor, i, j)) {
            suivant();
        } else {
            // The first segment against the last one is where a closed polyline closes.
            if (!(i == 0 && j >= nbc - 2))
                for (int k = i + 1; k <= j; k++)
                    bit[k] = 0;
            // If segments 1 and 4 cross, points 2, 3 and 4 are dropped and the scan resumes at
            // segment 5.
            i = j + 1;
            j = i + 1;
        }
    }
    return 0;
}

// fca receives the three minima, then the three maxima; an empty list leaves them inverted. rat is
// the number of extra doubles per point, and with 1 the coordinates are divided by the weight.
int cal_max_min_liste_points(int nbp, const double* adrpts, int rat, double* fca)
{
    for (int c = 0; c < 3; c++) {
        fca[c] = infiniC;
        fca[c + 3] = -infiniC;
    }
    for (int k = 0; k < nbp; k++) {
        const double* p = adrpts + k * (3 + rat);
        double w = rat == 1 && std::fabs(p[3]) > tolmC ? p[3] : 1.0;
        for (int c = 0; c < 3; c++) {
            fca[c] = minimum(fca[c], p[c] / w);
            fca[c + 3] = maximum(fca[c + 3], p[c] / w);
        }
    }
    return 0;
}
