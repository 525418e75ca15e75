// Support of the curve command tests on the shared X server: a Bezier curve element drawn in
// the window and picked there by the element search, the prompts of the curve messages awaited,
// the answers of a question typed, and the curve evaluated by its Bernstein sum.
#pragma once

#include "ge_repm.h"

#include <array>
#include <cstring>

#include "bd_cou.h"
#include "bd_olg.h"
#include "io_dev.h"
#include "ge_rch.h"
#include "ba_dra.h"
#include "gr_fen.h"
#include "ba_trc.h"
#include "zvco.h"

namespace cotest {

using namespace std::chrono_literals;

using Poles = std::vector<std::array<double, 3>>;

class CurveScreen : public getest::CommandScreen {
protected:
    std::string limits() const override { return limite_; }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        istate[IS_NB_COURBES] = 24;
        istate[IS_TRAIT] = 0;
        // A pick aperture of 3 units, and the display cache that the search reads.
        put_rap_search(3 * get_xutsys(fen_));
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    void TearDown() override
    {
        desalloue_bdd_dra();
        CommandScreen::TearDown();
    }
    // A Bezier curve element of these poles, in plane 0, drawn in the window.
    int courbe(const Poles& p)
    {
        const int n = element(100, {p.front()[0], p.front()[1], 0, p.back()[0], p.back()[1], 0});
        e_visu(n);
        EXPECT_EQ(cre_cou(n), 1);
        ecrit_poles(n, p);
        traitebdddra(n);
        // The full redraw also brings the pick index up to date.
        redessine_c(fen_, 0);
        return n;
    }
    static void ecrit_poles(int n, const Poles& p)
    {
        COURBE c;
        init_courbe(&c);
        c.cas = 1, c.nbp = int(p.size()), c.deg = c.nbp - 1, c.nb = 30;
        EXPECT_EQ(alloue_adpts_cou(c.nbp, 0, &c.adrpts), 1);
        for (size_t i = 0; i < p.size(); i++) std::memcpy(c.adrpts + 3 * i, p[i].data(), 3 * sizeof(double));
        EXPECT_EQ(e_struct_courbe(&c, n), 1);
    }
    // The Bezier curve of these poles at t, by its Bernstein sum.
    static std::array<double, 3> bezier(const Poles& p, double t)
    {
        const int n = int(p.size()) - 1;
        std::array<double, 3> r{0, 0, 0};
        double c = 1;
        for (int i = 0; i <= n; i++) {
            if (i > 0) c = c * (n - i + 1) / i;
            const double b = c * std::pow(t, i) * std::pow(1 - t, n - i);
            for (int k = 0; k < 3; k++) r[k] += b * p[size_t(i)][k];
        }
        return r;
    }
    // The element's curve follows p on [u0, u1] at 200 samples.
    static void suit(int e, const Poles& p, double u0, double u1)
    {
        COURBE c;
        init_courbe(&c);
        ASSERT_EQ(l_struct_courbe(&c, e), 1);
        for (int i = 0; i <= 200; i++) {
            const double s = i / 200.0;
            double q[3];
            ASSERT_EQ(pt_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, s, q), 0);
            const auto r = bezier(p, u0 + s * (u1 - u0));
            for (int k = 0; k < 3; k++) EXPECT_NEAR(q[k], r[k], 1e-9) << "s " << s;
        }
    }
    static bool attend4(int numero) { return attend_invite(numero, 4); }
    void pique(double x, double y)
    {
        EXPECT_TRUE(attend4(17)) << "curve prompt";
        int px, py;
        pixel_de(x, y, &px, &py);
        clique(px, py);
        std::this_thread::sleep_for(150ms);
    }
    // An answer of the question, by its first letter.
    void repond(const char* lettre)
    {
        EXPECT_TRUE(question_posee("Question")) << lettre;
        std::this_thread::sleep_for(150ms);
        vers(500, 300);
        tape(lettre);
        std::this_thread::sleep_for(250ms);
    }
    static int derniere()
    {
        int n = 0;
        for (int e = 12; !fin_elt(e); e++)
            if (l_type(e) >= 100 && l_type(e) <= 103) n = e;
        return n;
    }
    std::string limite_ = "MAXELT 1000\n";
};

inline const Poles P = {{{100, 100, 0}, {200, 320, 0}, {380, 40, 5}, {480, 260, 10}}};

}  // namespace cotest
