// Shared fixture of the profile tests: the element database of ge_test.h with elements 4 to 11
// as far-away points (the walk starts at 12), windows 0 and 1 open and showing everything, and
// helpers that write segments, arcs and polygons and snapshot every element's profile links.
#pragma once

#include "ge_test.h"

#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "ge_pro.h"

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
        bstate[308] = 0;
        bstate[39] = 0;
        istate[35] = 0;
        istate[63] = 1;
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
