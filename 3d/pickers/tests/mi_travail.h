// Support of the tests of the pickers that read a command's work record: the record a dialogue
// step filled copied whole into the current picker, the calls the input layer makes while the
// cursor moves, and the pixels a drawing lit.
#pragma once

#include "mi_test.h"

#include <cmath>
#include <utility>
#include <vector>

#include "ba_sta.h"
#include "gr_ent.h"

namespace mitest {

class Travail : public Pickers {
protected:
    // The record as an input routine copies it in when it starts waiting.
    static void attend(const PARAM_MIRE& m) { mactuel = m; }

    // The moves of the cursor over user points, as the input layer plays them: the figure drawn
    // at the first, then at each move erased at the old place and drawn at the new one, erased
    // at the end of the wait. The position the last call left.
    std::pair<double, double> deplace(const std::vector<std::pair<double, double>>& chemin)
    {
        std::pair<double, double> r{0, 0};
        for (size_t i = 0; i < chemin.size(); i++) {
            if (i > 0) appel(chemin[i - 1].first, chemin[i - 1].second);
            r = appel(chemin[i].first, chemin[i].second);
        }
        if (!chemin.empty()) appel(chemin.back().first, chemin.back().second);
        return r;
    }

    // Whether the drawing changed a pixel within r pixels of user point (X, Y).
    bool allume(const std::vector<unsigned long>& avant, const std::vector<unsigned long>& apres, double X, double Y,
                int r = 1)
    {
        const Boite p = attendue(X, Y, X, Y);
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++) {
                const int x = p.x0 + dx, y = p.y0 + dy;
                if (x < 0 || y < 0 || x >= largeur_ || y >= hauteur_) continue;
                const size_t k = size_t(hauteur_ - 1 - y) * size_t(largeur_) + size_t(x);
                if (avant[k] != apres[k]) return true;
            }
        return false;
    }

    // The drawing of one call at (X, Y) on the current screen, the screen given back after.
    std::vector<unsigned long> dessin(double X, double Y)
    {
        appel(X, Y);
        auto d = grab(fen_);
        appel(X, Y);
        return d;
    }

    // One call of picker number t at user point (203.4, 177.2) of window f (the test's window
    // when 0) leaves the cursor and the screen as they were.
    void rien_du_tout(int t, int f = 0)
    {
        const auto avant = grab(fen_);
        double x = 0, y = 0;
        pixels(203.4, 177.2, &x, &y);
        const double x0 = x, y0 = y;
        appel_mires(t, &x, &y, f ? f : fen_);
        EXPECT_TRUE(grab(fen_) == avant) << "nothing drawn";
        EXPECT_EQ(x, x0) << "the cursor not moved";
        EXPECT_EQ(y, y0);
    }
    // With a grid of 10 the call at (203.4, 177.2) writes (200, 180) back; the screen stays.
    void curseur_saisi()
    {
        bstate[BS_GRILLE] = 1;
        rstate[RS_PAS_GRILLE_1] = rstate[RS_PAS_GRILLE_2] = 10;
        const auto avant = grab(fen_);
        const auto [X, Y] = user(appel(203.4, 177.2));
        EXPECT_NEAR(X, 200, 1e-6);
        EXPECT_NEAR(Y, 180, 1e-6);
        EXPECT_TRUE(grab(fen_) == avant);
    }
    // The numbers without a figure: nothing at all without the grid or the coordinates, the
    // snapped cursor written back with the grid.
    void sans_figure(const PARAM_MIRE& m)
    {
        SCOPED_TRACE(m.t);
        attend(m);
        bstate[BS_GRILLE] = bstate[BS_AFFICHAGE_COORDONNEES] = 0;
        rien_du_tout(m.t);
        curseur_saisi();
        bstate[BS_GRILLE] = 0;
    }

    // The user point of the pixels a picker wrote back.
    std::pair<double, double> user(std::pair<double, double> px)
    {
        select_fenetre(fen_);
        double X = 0, Y = 0;
        systouser(px.first, px.second, &X, &Y);
        return {X, Y};
    }
};

}  // namespace mitest
