// Fixture of the marker, grid and highlighting tests: one graphic window at one user unit per
// pixel, its pixels read back through the second client in this library's frame (y up).
#pragma once

#include "gx_test.h"

#include "bd_max.h"
#include "zvx11.h"

#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace gxtest {

class Figures : public Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        n_ = open_fenetre(100, 500, 100, 400);
        ASSERT_GT(n_, 0);
        select_fenetre_gfx(n_);
        H_ = grx_recup_hauteur_fenetre(get_nofen_systeme(n_));
        g_ = get_xfen_g(n_);
        b_ = get_yfen_b(n_);
        pixel_units();
        sysattribut_tracer(0, 5, 0, 0, 0);
        sysclearall();
        settle();
        auto im = grab(n_);
        ASSERT_FALSE(im.empty());
        fond_ = im[0];
    }
    // User (0, 0) at the window's bottom-left drawable pixel, one unit a pixel.
    void pixel_units() { Graphics::pixel_units(n_); }
    int width() const { return get_xfen_d(n_) - get_xfen_g(n_); }
    // The pixels that differ from the background, as user points (x, y) under pixel_units.
    std::set<std::pair<int, int>> lit()
    {
        std::set<std::pair<int, int>> s;
        auto im = grab(n_);
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(n_), &a);
        int w = a.width;
        for (int r = 0; r < a.height; r++)
            for (int c = 0; c < w; c++)
                if (im[(size_t)r * w + c] != fond_)
                    s.insert({c - g_, H_ - r - b_});
        return s;
    }
    bool on(int x, int y) { return pixel(n_, g_ + x, H_ - (b_ + y)) != fond_; }
    unsigned long at(int x, int y) { return pixel(n_, g_ + x, H_ - (b_ + y)); }
    struct Box {
        int x0, y0, x1, y1;
    };
    static Box box(const std::set<std::pair<int, int>>& s)
    {
        Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (auto [x, y] : s) {
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
        return b;
    }
    // The window table of window w: showing the current database along plane plan in the base
    // view, every layer, level and plane shown.
    static void montre(int w, int plan = 0)
    {
        indfen[w] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        bd[w] = indice_passerelle_bdd();
        np[w] = plan;
        bp[w] = bc[w] = bn[w] = 0;
        bf[w] = gl[w] = gi[w] = di[w] = cl[w] = ax[w] = 1;
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        memcpy(ma[w], vue, sizeof vue);
        memset(cv[w], '1', LONG_MASQUE_STATE);
        memset(qk[w], '1', LONG_MASQUE_STATE);
        memset(pv[w], '1', LONG_MASQUE_PLAN_STATE);
    }
    int n_ = 0, H_ = 0, g_ = 0, b_ = 0;
    unsigned long fond_ = 0;
};

}  // namespace gxtest
