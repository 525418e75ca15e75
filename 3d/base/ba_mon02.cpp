// Target limits at obstacles: the selected lines and circles, each a band around it, stop or
// guide the moving end of the element being drawn.
#include "ba_mon02.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "ge_tgt.h"

namespace {

// Stops or deflects the moving end of a line or circle at the selected obstacles.
// limite_mire_obstacle works on a copy of the element and runs two passes over one list of
// obstacles. premiere_passe detects a blocked end and chooses at most one obstacle to follow;
// seconde_passe then cuts the element, or the followed path, at the sides of the bands, and
// retient keeps the shortest result. Etat carries the path and the best length from one to the
// other, so the first pass must finish before the second starts. test_mire_obstacle checks a
// single point against the same bands.
struct Obstacle {
    int n;
    int type;  // 2 line, 3 circle
    int sens;
    double g[9];  // start, end, centre
};

// Half the width of a band: with 20 for RS_SURFACAGE and 2 for RS_VISUDEP it is 20 / 2 + 2 = 12.
double demi_largeur() { return rstate[RS_SURFACAGE] / 2 + rstate[RS_VISUDEP]; }

// Lists the selected, valid lines and circles numbered from 4 up. One whose geometry cannot be
// read is left out without an error.
std::vector<Obstacle> obstacles()
{
    std::vector<Obstacle> v;
    for (int n = 4; !fin_elt(n); ++n) {
        if (!l_manip(n) || !valid_elt(n)) continue;
        const int t = l_type(n);
        if (t != 2 && t != 3) continue;
        Obstacle o{n, t, l_sarc(n), {}};
        if (lit_extrema_eltgeo(o.g, n) != 0) continue;
        v.push_back(o);
    }
    return v;
}

// Both arrays must hold nine doubles, even for a line, which uses only the first six.
void copie(double* dst, const double* src) { std::memcpy(dst, src, 9 * sizeof(double)); }

// The altitude of an element at a plane point.
double altitude(int type, int sens, const double* e, const double* p)
{
    double q[3] = {p[0], p[1], p[2]};
    // The element is passed as both partners, so the height obtained is its own; q is a copy,
    // which keeps p unchanged.
    traite_alt_intersec(1, type, type, sens, e, e, q, q);
    return q[2];
}

bool sur(int type, const double* p, const double* e) { return type == 2 ? pappad(p, e, 1) : pappac(p, e, 1); }

// The two sides of an obstacle (extended by `ext` at both ends): side 1 offset by +d along the
// left normal of a line or the outward radius of a circle, side 2 by -d.
void cotes(const Obstacle& o, double ext, double d, double* prolonge, double* c1, double* c2)
{
    // The extension is made on a copy and before the offsets, so both sides get the added length
    // and the obstacle's own geometry stays as read.
    copie(prolonge, o.g);
    calcul_surlong(0, o.type, o.sens, prolonge, ext);
    calcul_surlong(1, o.type, o.sens, prolonge, ext);
    const int inv = o.type == 3 ? -1 : 1;
    int it = o.type;
    copie(c1, prolonge);
    dec_elt(inv, d, d, &it, c1);
    // dec_elt receives the type by pointer, so it is set again before the second offset.
    it = o.type;
    copie(c2, prolonge);
    dec_elt(inv, -d, -d, &it, c2);
}

// Keeps, of the nb crossing points, those where the element does not pass higher than the side
// by more than h, and of two the one choix_point prefers; the point left in p1, or 0.
int filtre_altitude(int nb, int ts, int ss, const double* side, int te, int se, const double* elt, double* p1,
                    double* p2, double h)
{
    // With the element at height 12, the side at 5 and h at 2, the gap of 7 exceeds 2: the element
    // passes over and the crossing does not count.
    auto haut = [&](const double* p) { return altitude(te, se, elt, p) - altitude(ts, ss, side, p) > h; };
    // p2 is tested first, so that when p1 fails with nb still at 2, p2 is known to be good and can
    // take its place.
    if (nb == 2 && haut(p2)) nb = 1;
    if (nb >= 1 && haut(p1)) {
        if (nb == 2) std::memcpy(p1, p2, 3 * sizeof(double));
        --nb;
    }
    if (nb == 2) choix_point(te, se, elt, p1, p2);
    return nb > 0 ? 1 : 0;
}

// State shared by the two passes. mobile and fixe point to the two ends inside the array elm
// points to, so that array must outlive this object. ptsuiv and geo_suivi have meaning only once
// suivi is true.
struct Etat {
    int itypelm, isenselm;
    const double* elm;
    double* mobile;
    const double* fixe;
    double lmin;
    double ptobs[3];
    double ptsuiv[3];
    bool suivi = false;
    double chemin[9];   // the followed path, or the element
    double geo_suivi[9];
};

// The element limited at p is the shortest so far: p (at the moving end's height) becomes the
// obstacle point.
void retient(Etat& s, const double* limite, const double* p, int n, int cote, int* pobs, int* mobs)
{
    double c[9];
    // The cut is made on a copy, because the same element or path is tried against the other
    // obstacles too.
    copie(c, limite);
    limite_elt(s.itypelm, s.isenselm, c, p, 1);
    const double l = longueur_elt(s.itypelm, c);
    // Strictly shorter: of two obstacles that limit the element to the same length, the first met
    // is kept.
    if (l < s.lmin) {
        s.lmin = l;
        s.ptobs[0] = p[0], s.ptobs[1] = p[1], s.ptobs[2] = s.mobile[2];
        *pobs = n, *mobs = cote;
    }
}

// An element number of -1 means none, and side 0 goes with it.
void efface(int* pobs, int* psuiv, int* mobs, int* msuiv) { *pobs = *psuiv = -1, *mobs = *msuiv = 0; }

// First pass over one obstacle; false when the moving end is blocked.
bool premiere_passe(Etat& s, const Obstacle& o, double d, double h, int* pobs, int* psuiv, int* mobs, int* msuiv)
{
    double ext[9], c1[9], c2[9];
    cotes(o, d, d, ext, c1, c2);
    // For a line this is the direction of its left normal: one drawn along +x has direction 0, so
    // a is 90 degrees and points to +y. For a circle it is the direction from the fixed end to the
    // centre.
    double a = o.type == 2 ? std::atan2(ext[4] - ext[1], ext[3] - ext[0]) + piC / 2
                           : std::atan2(o.g[7] - s.fixe[1], o.g[6] - s.fixe[0]);
    // Only an obstacle with the fixed end on one of its sides matters in this pass; the others are
    // left to the second.
    int cote = sur(o.type, s.fixe, c1) ? 1 : sur(o.type, s.fixe, c2) ? 2 : 0;
    if (cote == 0) return true;
    // A fixed end more than h above the side passes over the obstacle, which then does not
    // constrain it.
    if (s.fixe[2] > altitude(o.type, o.sens, cote == 1 ? c1 : c2, s.fixe) + h) return true;
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    int nb = 0;
    if (cote == 1 && o.type == 3) {
        double c[9];
        copie(c, s.elm);
        calcul_surlong(0, s.itypelm, s.isenselm, c, -2 * tolC);
        intersec(s.itypelm, 3, c, c1, p1, p2, &nb);
        if (nb == 0) {
            double l[9] = {s.mobile[0], s.mobile[1], s.mobile[2], c1[6], c1[7], c1[8], 0, 0, 0};
            intersec(2, 3, l, c1, p1, p2, &nb);
            if (nb == 1) {
                efface(pobs, psuiv, mobs, msuiv);
                return false;
            }
            return true;
        }
        if (filtre_altitude(nb, o.type, o.sens, c1, s.itypelm, s.isenselm, s.elm, p1, p2, h))
            retient(s, s.elm, p1, o.n, 1, pobs, mobs);
        return true;
    }
    double cote_g[9], obs[9];
    copie(cote_g, cote == 1 ? c1 : c2);
    copie(obs, ext);
    int type_obs = o.type;
    // On the inner side of a circle, the side is replaced by a straight line through the fixed
    // end, perpendicular to the direction of the centre, and the obstacle by a parallel line at
    // distance d towards the centre.
    if (cote == 2 && o.type == 3) {
        const double q[2] = {s.fixe[0] + d * std::cos(a), s.fixe[1] + d * std::sin(a)};
        const double u[2] = {std::cos(a + piC / 2), std::sin(a + piC / 2)};
        const double l[9] = {q[0], q[1], 0, q[0] + u[0], q[1] + u[1], 0, 0, 0, 0};
        copie(obs, l);
        type_obs = 2;
        const double l2[9] = {s.fixe[0], s.fixe[1], 0, s.fixe[0] + u[0], s.fixe[1] + u[1], 0, 0, 0, 0};
        copie(cote_g, l2);
    }
    // Line through the moving end along the normal; where it meets the side is the foot of that
    // end. With a side at y = 5 and the moving end at (8, 3), the foot is (8, 5).
    const double r[9] = {s.mobile[0], s.mobile[1], 0, s.mobile[0] - std::cos(a), s.mobile[1] - std::sin(a), 0, 0, 0, 0};
    intersec(5, 5, r, cote_g, p1, p2, &nb);
    if (nb == 0) return true;
    if (nb == 2) choix_point(2, s.isenselm, r, p1, p2);
    const double dist = pdistd(s.mobile, cote_g, 0);
    double q1[3], q2[3];
    int nbc = 0;
    if (type_obs != o.type) {
        intersec(s.itypelm, 5, s.elm, obs, q1, q2, &nbc);
    } else {
        double c[9];
        copie(c, s.elm);
        // The fixed end is recognised by comparing pointers: it is the start if fixe equals elm,
        // otherwise the end at index 3.
        double* f = c + (s.fixe == s.elm ? 0 : 3);
        // Only lines come here. The fixed end lies on the side, so it is first moved 10 * tolC
        // away from the obstacle: an element that leaves the band no longer touches the side, and
        // one that enters it still crosses.
        const double sg = cote == 1 ? 1 : -1;
        f[0] += sg * 10 * tolC * std::cos(a), f[1] += sg * 10 * tolC * std::sin(a);
        intersec(s.itypelm, 2, c, cote_g, q1, q2, &nbc);
    }
    if (!(dist < d || nbc == 1)) return true;
    // The first obstacle met is followed, and only by a line. A second one, or a circle as the
    // element, leaves no direction to slide in and blocks the end.
    if (!s.suivi && s.itypelm == 2) {
        s.suivi = true;
        s.ptsuiv[0] = p1[0], s.ptsuiv[1] = p1[1], s.ptsuiv[2] = s.mobile[2];
        *psuiv = o.n, *msuiv = cote == 1 ? 1 : -1;
        // The path runs from the fixed end to the foot on the side; the second pass cuts it in
        // place of the element.
        copie(s.chemin, s.elm);
        double* m = s.chemin + (s.fixe == s.elm ? 3 : 0);
        std::memcpy(m, s.ptsuiv, 3 * sizeof(double));
        copie(s.geo_suivi, o.g);
        return true;
    }
    efface(pobs, psuiv, mobs, msuiv);
    return false;
}

// Heights are ignored: two ends at the same place in the plane match at different altitudes.
bool egal_xy(const double* a, const double* b) { return std::fabs(a[0] - b[0]) <= tolC && std::fabs(a[1] - b[1]) <= tolC; }

void seconde_passe(Etat& s, const Obstacle& o, double d, double h, int* pobs, int* mobs)
{
    const double* f = s.geo_suivi;
    // An obstacle that shares an end with the followed one continues it, and the followed one
    // itself matches too. Its band is not lengthened, so that its extension does not cut the path
    // running alongside.
    const bool continue_suivi = s.suivi && (egal_xy(o.g, f + 3) || egal_xy(o.g + 3, f) || egal_xy(o.g, f) ||
                                            egal_xy(o.g + 3, f + 3));
    double ext[9], c1[9], c2[9];
    cotes(o, continue_suivi ? 0.0 : d + tolC, d, ext, c1, c2);
    if (sur(o.type, s.elm, c1) || sur(o.type, s.elm, c2)) return;
    const double* chemin = s.suivi ? s.chemin : s.elm;
    double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 0};
    int nb = 0;
    intersec(s.itypelm, o.type, chemin, c1, p1, p2, &nb);
    if (nb > 0 && filtre_altitude(nb, o.type, o.sens, c1, s.itypelm, s.isenselm, chemin, p1, p2, h))
        retient(s, s.elm, p1, o.n, 1, pobs, mobs);
    nb = 0;
    intersec(s.itypelm, o.type, chemin, c2, p1, p2, &nb);
    if (nb > 0 && filtre_altitude(nb, o.type, o.sens, c2, s.itypelm, s.isenselm, chemin, p1, p2, h))
        retient(s, chemin, p1, o.n, -1, pobs, mobs);
}

}  // namespace

// The answer is in pt_sur_obs; the return value is 0 in both cases. The loop stops at the first
// band that holds the point.
int test_mire_obstacle(double* ptmire, int* pt_sur_obs)
{
    *pt_sur_obs = 0;
    const double d = demi_largeur(), h = rstate[RS_VISUDEP];
    for (const Obstacle& o : obstacles()) {
        const double dist = o.type == 2 ? pdistd(ptmire, o.g, 1) : pdistc(ptmire, o.g, 1);
        if (!(dist < d + tolC)) continue;
        // A target higher than the obstacle by more than h is above the band and does not count.
        if (ptmire[2] <= altitude(o.type, o.sens, o.g, ptmire) + h) {
            *pt_sur_obs = 1;
            break;
        }
    }
    return 0;
}

int limite_mire_obstacle(int itypelm, int isenselm, double* elm, int* pobs, int* psuiv, int* mobs, int* msuiv)
{
    efface(pobs, psuiv, mobs, msuiv);
    // Other element types leave elm as it is, with the outputs already reset to none.
    if (itypelm != 2 && itypelm != 3) return 0;
    const double d = demi_largeur(), h = rstate[RS_VISUDEP];
    Etat s;
    s.itypelm = itypelm, s.isenselm = isenselm;
    double travail[9];
    // The passes read this copy; elm itself is written only once the outcome is known.
    copie(travail, elm);
    s.elm = travail;
    s.mobile = isenselm == 0 ? travail : travail + 3;
    s.fixe = isenselm == 0 ? travail + 3 : travail;
    // Starts at infinity, so the first limit found is kept whatever its length.
    s.lmin = infiniC;
    copie(s.chemin, travail);
    const std::vector<Obstacle> obs = obstacles();
    for (const Obstacle& o : obs) {
        if (premiere_passe(s, o, d, h, pobs, psuiv, mobs, msuiv)) continue;
        double* m = isenselm == 0 ? elm : elm + 3;
        const double* f = isenselm == 0 ? elm + 3 : elm;
        // A blocked element shrinks to its fixed end, and premiere_passe has already cleared the
        // four outputs.
        std::memcpy(m, f, 3 * sizeof(double));
        return 0;
    }
    for (const Obstacle& o : obs) seconde_passe(s, o, d, h, pobs, mobs);
    double* m = isenselm == 0 ? elm : elm + 3;
    // An obstacle point takes priority over the followed one, as it lies on the shorter result.
    // With neither, elm keeps its moving end.
    if (*pobs >= 0) std::memcpy(m, s.ptobs, 3 * sizeof(double));
    else if (s.suivi) std::memcpy(m, s.ptsuiv, 3 * sizeof(double));
    return 0;
}
