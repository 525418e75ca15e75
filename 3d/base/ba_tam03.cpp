// Area and plane centre of gravity of a closed profile of buffer entries, and the heights of a
// range of entries set for a depth.
#include "ba_tam.h"

#include "ba_cal.h"
#include "ba_tami.h"
#include "bd_olt.h"
#include "bd_tam.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One buffer entry held in memory. The trigo flag matters only for arcs; together with type it
// lets debut and fin give the ends in the direction of travel.
struct Entree {
    int type = 0;
    int trigo = 1;
    double v[9] = {};
    const double* debut() const { return debut_courant_tam(type, trigo, v); }
    const double* fin() const { return fin_courante_tam(type, trigo, v); }
};

// The segments and arcs ideb .. ifin; false when one cannot be read or is of another kind.
bool lit_entrees(int ideb, int ifin, std::vector<Entree>* e)
{
    // An empty or reversed range fails here, so on success the list holds at least one entry and
    // callers may use front() and back().
    if (ideb < 0 || ifin < ideb)
        return false;
    for (int i = ideb; i <= ifin; i++) {
        // The entry must be loaded before its type, direction and coordinates are fetched below.
        if (!lit_tam(i))
            return false;
        Entree x;
        x.type = l_typetam(i);
        if (x.type != 2 && x.type != 3)
            return false;
        x.trigo = x.type == 3 ? l_senstam() : 1;
        l_fcatam(x.v);
        e->push_back(x);
    }
    return true;
}

// Compares the start of the first entry with the end of the last, in plan only: z is ignored.
// Squared lengths avoid a square root.
bool ferme(const std::vector<Entree>& e)
{
    const double *a = e.front().debut(), *b = e.back().fin();
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy <= tolC * tolC;
}

double aire(const std::vector<Entree>& e)
{
    double somme = 0;
    for (const Entree& x : e) {
        double s = 0;
        if (x.type == 2)
            surf_seg(x.v, 1, &s);
        else
            surf_arc(x.v, x.trigo ? 1 : -1, &s);
        somme += s;
    }
    return somme;
}

// Sums area times centroid piece by piece; the caller divides by the total area.
struct Moments {
    double mx = 0, my = 0;
    void trapeze(const double* p, const double* q)
    {
        const double s[6] = {p[0], p[1], 0, q[0], q[1], 0};
        double gx = 0, gy = 0, a = 0;
        grav_seg(s, 1, &gx, &gy, &a);
        mx += a * gx;
        my += a * gy;
    }
};

}  // namespace

int surface_tam(int ideb, int ifin, double* sur)
{
    *sur = 0;
    std::vector<Entree> e;
    if (!lit_entrees(ideb, ifin, &e) || !ferme(e))
        return TAM_NON_FERME;
    *sur = aire(e);
    return 0;
}

int gravite_2d_tam(int ideb, int ifin, double* xg, double* yg)
{
    std::vector<Entree> e;
    if (!lit_entrees(ideb, ifin, &e) || !ferme(e))
        return TAM_NON_FERME;
    // Shifted so that every y is at least about 10: no trapezoid to the x axis crosses it.
    double ymin = infiniC;
    for (const Entree& x : e)
        for (int k = 0; k < (x.type == 3 ? 3 : 2); k++)
            ymin = std::min(ymin, x.v[3 * k + 1]);
    // With ymin = -5, dec is 15: the lowest point moves to y = 10, and a centroid found at 12 is
    // returned as -3.
    const double dec = 10 - ymin;
    const double y0 = e.front().debut()[1], y1 = e.back().fin()[1];
    const bool ferme_avec_axe = std::fabs(y0) <= tolC && std::fabs(y1) <= tolC;
    // Taken on the unshifted entries, since moving a closed profile vertically leaves its area
    // unchanged.
    const double a = aire(e);
    // Protects the divisions below; xg and yg stay unwritten on this return.
    if (std::fabs(a) < tolC)
        return TAM_NON_FERME;
    Moments m;
    // Works on a copy, so e keeps its original heights.
    for (Entree x : e) {
        for (int k = 0; k < 3; k++)
            x.v[3 * k + 1] += dec;
        if (x.type == 2) {
            m.trapeze(x.v, x.v + 3);
            continue;
        }
        // An arc counts as two trapezoids, start to centre and centre to end, plus the piece given
        // by grav_arc.
        m.trapeze(x.debut(), x.v + 6);
        m.trapeze(x.v + 6, x.fin());
        double gx = 0, gy = 0, s = 0;
        grav_arc(x.v, x.trigo ? 1 : -1, &gx, &gy, &s);
        m.mx += s * gx;
        m.my += s * gy;
    }
    if (ferme_avec_axe) {
        double p[3], q[3];
        std::copy(e.front().debut(), e.front().debut() + 3, p);
        std::copy(e.back().fin(), e.back().fin() + 3, q);
        p[1] += dec, q[1] += dec;
        m.trapeze(p, q);
    }
    *xg = m.mx / a;
    *yg = m.my / a - dec;
    if (std::fabs(*xg) < tolC)
        *xg = 0;
    if (std::fabs(*yg) < tolC)
        *yg = 0;
    return 0;
}

int traite_profil_altitude(int cas, int balt, double alt, double prof, double pri, int dtam,
                           int ftam)
{
    if (cas < 1 || cas > 4)
        return 0;
    // Both bounds are included, and entries that cannot be read are skipped.
    for (int i = dtam; i <= ftam; i++) {
        if (!lit_tam(i))
            continue;
        double v[9];
        l_fcatam(v);
        // Indices 2, 5 and 8 are the z values. With z = 5, alt = 10 and prof = 3, case 1 gives 8,
        // case 3 gives 2 and case 4 gives 7.
        for (int k = 2; k < 9; k += 3) {
            if (cas == 1)
                v[k] += prof;
            else if (cas == 2)
                v[k] = balt ? alt : v[k] - prof;
            else if (cas == 3)
                v[k] -= prof;
            else
                v[k] = alt - prof;
        }
        e_fcatam(v);
        if (cas != 4) {
            int err = 0;
            for (int r = 9; r <= 11; r++)
                e_rtam(r, alt, &err);
            e_rtam(12, pri, &err);
        }
        ecrittam(i);
    }
    return 0;
}
