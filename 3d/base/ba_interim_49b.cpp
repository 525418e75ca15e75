// Interim area and centre of gravity of a closed profile of buffer segments and arcs, by the
// boundary integrals of each piece (an arc as its sector closed by two radii).
#include "ba_interim_49b.h"

#include "ba_cal.h"
#include "bd_olt.h"
#include "bd_tam.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int NON_FERME = 120;

struct Morceau {
    bool arc = false;
    bool trigo = true;
    double v[9] = {};
    const double* debut() const { return v; }
    const double* fin() const { return v + 3; }
};

// The entries, read without disturbing the caller's current buffer record.
bool lit_morceaux(int first, int last, std::vector<Morceau>* m)
{
    if (first < 0 || last < first)
        return false;
    BUF_TAM sauve{};
    if (buf_tam != nullptr)
        sauve = *buf_tam;
    bool ok = true;
    for (int n = first; n <= last && ok; n++) {
        const int t = valid_tam(n) ? l_typetam(n) : 0;
        if ((t != 2 && t != 3) || !lit_tam(n)) {
            ok = false;
            break;
        }
        Morceau p;
        p.arc = t == 3;
        p.trigo = l_senstam() == 1;
        l_fcatam(p.v);
        m->push_back(p);
    }
    if (buf_tam != nullptr)
        *buf_tam = sauve;
    return ok;
}

bool ferme(const std::vector<Morceau>& m)
{
    const double* a = m.front().debut();
    const double* b = m.back().fin();
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy <= tolC * tolC;
}

// Boundary integrals of the enclosed region: area, and its first moments in x and in y.
struct Integrales {
    double a = 0, mx = 0, my = 0;
    void segment(const double* p, const double* q)
    {
        const double x0 = p[0], y0 = p[1], x1 = q[0], y1 = q[1];
        a += (x0 * y1 - x1 * y0) / 2;
        mx += (y1 - y0) * (x0 * x0 + x0 * x1 + x1 * x1) / 6;
        my -= (x1 - x0) * (y0 * y0 + y0 * y1 + y1 * y1) / 6;
    }
    // The arc of centre c from its running start to its running end: the two radii and the
    // sector they close, whose centroid lies on the bisector at 4 r sin(t/2) / 3t.
    void arc(const Morceau& m)
    {
        // The counter-clockwise arc from S to E.
        const double *S = m.trigo ? m.v : m.v + 3, *E = m.trigo ? m.v + 3 : m.v, *C = m.v + 6;
        const double r = std::hypot(S[0] - C[0], S[1] - C[1]);
        segment(m.debut(), C);
        segment(C, m.fin());
        if (r <= tolC)
            return;
        const double a0 = std::atan2(S[1] - C[1], S[0] - C[0]);
        double a1 = std::atan2(E[1] - C[1], E[0] - C[0]);
        while (a1 < a0 + tolC / r)
            a1 += 2 * piC;  // coincident ends make a full turn
        while (a1 > a0 + 2 * piC + tolC / r)
            a1 -= 2 * piC;
        const double t = a1 - a0, s = (m.trigo ? 1 : -1) * r * r * t / 2;
        const double d = 4 * r * std::sin(t / 2) / (3 * t), b = a0 + t / 2;
        a += s;
        mx += s * (C[0] + d * std::cos(b));
        my += s * (C[1] + d * std::sin(b));
    }
};

Integrales integre(const std::vector<Morceau>& m)
{
    Integrales g;
    for (const Morceau& p : m) {
        if (p.arc)
            g.arc(p);
        else
            g.segment(p.debut(), p.fin());
    }
    return g;
}

}  // namespace

int surface_tam(int first, int last, double* area)
{
    *area = 0;
    std::vector<Morceau> m;
    if (!lit_morceaux(first, last, &m) || !ferme(m))
        return NON_FERME;
    *area = -integre(m).a;
    return 0;
}

int gravite_2d_tam(int first, int last, double* x, double* y)
{
    std::vector<Morceau> m;
    if (!lit_morceaux(first, last, &m) || !ferme(m))
        return NON_FERME;
    const Integrales g = integre(m);
    if (std::fabs(g.a) < tolC)
        return NON_FERME;
    *x = g.mx / g.a;
    *y = g.my / g.a;
    return 0;
}
