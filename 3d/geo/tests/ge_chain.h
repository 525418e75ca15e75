// Shared fixture of the profile tests: the element database of ge_test.h with elements 4 to 11
// as far-away points (the walk starts at 12), windows 0 and 1 open and showing everything, and
// helpers that write segments, arcs and polygons and snapshot every element's profile links.
#pragma once

#include "ge_test.h"

#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "ge_pro.h"

#include <random>
#include <tuple>

namespace getest {

// In a chain, previous, next, reversed.
using Lien = std::tuple<int, int, int, int>;

class Chaine : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (HasFatalFailure())
            return;
        for (int n = 4; n < 12; n++)
            ASSERT_EQ(montre(element(1, {1000.0 + n, 1000, 0})), n);
        for (int w : {0, 1}) {
            bf[w] = gl[w] = gi[w] = di[w] = cl[w] = ax[w] = 1;
            bp[w] = bc[w] = bn[w] = bt[w] = ba[w] = 0;
            np[w] = 0;
            bd[w] = indice_passerelle_bdd();
            for (auto* m : {cv, fc, qk, fn})
                std::memset(m[w], '1', LONG_MASQUE_STATE);
            for (auto* m : {pv, fp})
                std::memset(m[w], '1', LONG_MASQUE_PLAN_STATE);
        }
        for (int d : {8, 9, 306, 10, 307, 549, 122, 34, 38, 41, 59, 65, 144, 191, 192, 332, 333})
            bstate[d] = 1;
        std::memset(bits_filtre_couleur, '1', LONG_MASQUE_STATE);
        bstate[BS_FILTRE_FENETRES] = 0;
        bstate[BS_OUI_3D] = 0;
        istate[IS_PLAN_ACTIF] = 0;
        istate[IS_PROFIL] = 1;
        initialise_etats_a_t(1, 0, &eta_);
    }
    static int montre(int n)
    {
        e_exis(n);
        e_visu(n);
        return n;
    }
    static int seg(double x0, double y0, double x1, double y1, double z0 = 0, double z1 = 0)
    {
        return montre(element(2, {x0, y0, z0, x1, y1, z1, 0, 0, 0}));
    }
    // Counter-clockwise arc of centre (cx, cy) from angle a0 to a1: start, end, centre.
    static int arc(double cx, double cy, double r, double a0, double a1, double z0 = 0, double z1 = 0)
    {
        return montre(element(3, {cx + r * std::cos(a0), cy + r * std::sin(a0), z0, cx + r * std::cos(a1),
                                  cy + r * std::sin(a1), z1, cx, cy, z0}));
    }
    static int polygone(const std::vector<double>& v)
    {
        const int n = montre(element(4, {}));
        auto* t = static_cast<double*>(mallocC(unsigned(v.size() * sizeof(double))));
        std::memcpy(t, v.data(), v.size() * sizeof(double));
        e_adrelt(3, int32_t(v.size() / 3), t, n);
        return n;
    }
    // Links the elements in this order, a negative number for a reversed one.
    static void chaine(const std::vector<int>& e)
    {
        for (size_t i = 0; i < e.size(); i++) {
            const int n = std::abs(e[i]);
            e_prof(n, i ? std::abs(e[i - 1]) : 0, i + 1 < e.size() ? std::abs(e[i + 1]) : 0);
            if (e[i] < 0)
                e_sinv(n);
        }
    }
    static std::vector<Lien> liens()
    {
        std::vector<Lien> v;
        for (int n = 0; n <= dernier_elt(); n++)
            v.emplace_back(l_prof(n), l_propr(n), l_prosu(n), l_sinv(n));
        return v;
    }
    // The links a chain in this order gives, over the state before.
    static std::vector<Lien> avec_chaine(std::vector<Lien> v, const std::vector<int>& e)
    {
        for (size_t i = 0; i < e.size(); i++) {
            const int n = std::abs(e[i]);
            v[size_t(n)] = Lien(1, i ? std::abs(e[i - 1]) : MAXELT_gen,
                                i + 1 < e.size() ? std::abs(e[i + 1]) : MAXELT_gen, e[i] < 0);
        }
        return v;
    }
    ETAT eta_{};
};

}  // namespace getest

namespace getest {

inline int Chaine_montre(int n)
{
    e_exis(n);
    e_visu(n);
    return n;
}
inline int Chaine_element(int type, std::vector<double> p)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    if (!p.empty())
        e_tabfca(3, int32_t(p.size() / 3), p.data(), n);
    e_plan(0, n);
    return Chaine_montre(n);
}
inline int Chaine_seg(const L3& a, const L3& b)
{
    return Chaine_element(2, {double(a[0]), double(a[1]), double(a[2]), double(b[0]), double(b[1]), double(b[2]), 0, 0, 0});
}
inline int Chaine_arc(const L3& a, const L3& b, const L3& c)
{
    return Chaine_element(3, {double(a[0]), double(a[1]), double(a[2]), double(b[0]), double(b[1]), double(b[2]),
                              double(c[0]), double(c[1]), double(c[2])});
}
inline int Chaine_polygone(const std::vector<double>& v)
{
    const int n = Chaine_element(4, {});
    auto* t = static_cast<double*>(mallocC(unsigned(v.size() * sizeof(double))));
    std::memcpy(t, v.data(), v.size() * sizeof(double));
    e_adrelt(3, int32_t(v.size() / 3), t, n);
    return n;
}

}  // namespace getest

namespace getest {

// A random connected profile written into the database and linked, with what an independent
// computation needs: the travel points of every element and its length.
struct Piece {
    int elt;        // negative when run reversed
    int type;       // 2, 3 or 4
    std::vector<L3> trajet;  // points in the order of travel (arcs: start and end only)
    L3 centre{};    // arcs
    long double rayon = 0, balayage = 0;  // arcs: radius and signed sweep in the order of travel
    long double longueur = 0;
};

template <class G>
std::vector<Piece> profil_aleatoire(G& g, int n, bool lisse, const std::vector<int>& types = {2, 3, 4})
{
    std::uniform_real_distribution<double> u(-1, 1), ul(1, 30), ur(0.5, 15), uw(0.3, 4.5);
    std::uniform_int_distribution<int> ut(0, int(types.size()) - 1), ub(0, 1), uv(2, 4);
    std::vector<Piece> out;
    L3 P{u(g) * 50, u(g) * 50, 0};
    long double dir = std::atan2(u(g), u(g));
    for (int k = 0; k < n; k++) {
        Piece pc;
        pc.type = types[size_t(ut(g))];
        const bool inverse = ub(g);
        if (!lisse)
            dir = std::atan2(u(g), u(g));
        if (pc.type == 2) {
            const long double l = ul(g);
            const L3 Q{P[0] + l * std::cos(dir), P[1] + l * std::sin(dir), 0};
            pc.trajet = {P, Q};
            pc.longueur = l;
            const int e = inverse ? Chaine_seg(Q, P) : Chaine_seg(P, Q);
            pc.elt = inverse ? -e : e;
            P = Q;
        } else if (pc.type == 3) {
            const long double r = ur(g), w = uw(g);
            const bool ccw = ub(g);
            // The centre on the left of the direction for a counterclockwise run.
            const long double s = ccw ? 1 : -1;
            const L3 C{P[0] - s * r * std::sin(dir), P[1] + s * r * std::cos(dir), 0};
            const long double a0 = std::atan2(P[1] - C[1], P[0] - C[0]);
            const long double a1 = a0 + s * w;
            const L3 Q{C[0] + r * std::cos(a1), C[1] + r * std::sin(a1), 0};
            pc.trajet = {P, Q};
            pc.centre = C;
            pc.rayon = r;
            pc.balayage = s * w;
            pc.longueur = r * w;
            // Stored counterclockwise: from P when run so, from Q (run reversed) otherwise.
            const int e = ccw ? Chaine_arc(P, Q, C) : Chaine_arc(Q, P, C);
            pc.elt = ccw ? e : -e;
            P = Q;
            dir += s * w;
        } else {
            std::vector<L3> v{P};
            const int m = uv(g);
            for (int i = 0; i < m; i++) {
                const long double l = ul(g);
                const L3 Q{v.back()[0] + l * std::cos(dir), v.back()[1] + l * std::sin(dir), 0};
                pc.longueur += l;
                v.push_back(Q);
                if (i + 1 < m)
                    dir = std::atan2(u(g), u(g));
            }
            pc.trajet = v;
            std::vector<double> s;
            for (size_t i = 0; i < v.size(); i++) {
                const L3& q = inverse ? v[v.size() - 1 - i] : v[i];
                s.insert(s.end(), {double(q[0]), double(q[1]), double(q[2])});
            }
            const int e = Chaine_polygone(s);
            pc.elt = inverse ? -e : e;
            P = v.back();
        }
        out.push_back(pc);
    }
    return out;
}

}  // namespace getest
