// Support of the picker tests: the geometry tests' screen (window 1 in user units of one pixel,
// plane 0, a database), a picker record played through the dispatcher at one cursor position,
// and the pixels each call leaves.
#pragma once

#include "ge_screen.h"

#include <algorithm>
#include <functional>

#include "ap_svc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "zvmi.h"

namespace mitest {

// A picker record: number, plane, the three blocks.
struct Mire {
    int t;
    std::vector<double> e1, e2, e3;
};

// Pixels changed between two grabs, as a box (x0, y0, x1, y1) in window pixels y up.
struct Boite {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool vide() const { return x1 < 0; }
};

// A case of a table: the record, the state it needs, the cursor, the user box of the figure
// (empty: nothing may be drawn) and the margin its drawing may take beyond it.
struct Cas {
    const char* nom;
    Mire mire;
    std::function<void()> etat;
    double X, Y;
    std::vector<double> boite;
    int marge = 2;
};

class Pickers : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        defaut();
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        largeur_ = a.width;
        hauteur_ = a.height;
    }

    // The state every case starts from: no grid, no options, plane 0, plain lines.
    static void defaut()
    {
        for (int b : {1, 2, 3, 11, 13, 14, 19, 20, 37, 40, 72, 96, 97, 124, 136, 189, 31, 309, 392}) bstate[b] = 0;
        istate[IS_MODE_SAISIE_BLOC] = 0;
        istate[IS_CHOIX_224_226] = 1;
        istate[IS_PLAN_ACTIF] = 0;
        istate[IS_NB_DECALAGES_SEGMENT] = 0;
        rstate[RS_ALTITUDE] = 0;
        rstate[RS_LONGUEUR_SEGMENT] = 1;
        sstate[64][0] = '\0';
        init_param_mire(&mactuel);
    }
    static void charge(const Mire& m)
    {
        init_param_mire(&mactuel);
        mactuel.t = m.t;
        mactuel.fen = 0;
        std::copy(m.e1.begin(), m.e1.end(), mactuel.e1);
        std::copy(m.e2.begin(), m.e2.end(), mactuel.e2);
        std::copy(m.e3.begin(), m.e3.end(), mactuel.e3);
    }
    // The cursor pixels of user point (X, Y) of the window.
    void pixels(double X, double Y, double* x, double* y)
    {
        select_fenetre(fen_);
        usertosys(X, Y, x, y);
    }
    // One call of the current picker at the cursor of user point (X, Y); the position it leaves.
    std::pair<double, double> appel(double X, double Y)
    {
        double x, y;
        pixels(X, Y, &x, &y);
        appel_mires(mactuel.t, &x, &y, fen_);
        return {x, y};
    }
    // The user point the picker writes back for the cursor at user point (X, Y).
    std::pair<double, double> rendu(double X, double Y)
    {
        auto [x, y] = appel(X, Y);
        double U, V;
        systouser(x, y, &U, &V);
        return {U, V};
    }
    Boite changes(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b) const
    {
        Boite r;
        for (size_t k = 0; k < a.size() && k < b.size(); k++) {
            if (a[k] == b[k]) continue;
            const int x = int(k % size_t(largeur_)), y = hauteur_ - 1 - int(k / size_t(largeur_));
            r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x);
            r.y0 = std::min(r.y0, y), r.y1 = std::max(r.y1, y);
        }
        return r;
    }
    // The window pixel box of the user box (X0, Y0, X1, Y1).
    Boite attendue(double X0, double Y0, double X1, double Y1)
    {
        double a[2], b[2];
        pixels(std::min(X0, X1), std::min(Y0, Y1), &a[0], &a[1]);
        pixels(std::max(X0, X1), std::max(Y0, Y1), &b[0], &b[1]);
        const int dx = get_xfen_g(fen_), dy = get_yfen_b(fen_);
        return {int(std::lround(a[0])) - dx, int(std::lround(a[1])) - dy, int(std::lround(b[0])) - dx,
                int(std::lround(b[1])) - dy};
    }

    // Draw, erase, draw, erase at one position: the first erase gives back every pixel, the
    // second drawing is the first; the box of what the drawing changed.
    Boite joue(double X, double Y)
    {
        const auto avant = grab(fen_);
        appel(X, Y);
        const auto dessin = grab(fen_);
        appel(X, Y);
        const auto efface = grab(fen_);
        EXPECT_TRUE(efface == avant) << "the erasing call restores every pixel";
        appel(X, Y);
        const auto redessin = grab(fen_);
        EXPECT_TRUE(redessin == dessin) << "two calls at one position draw the same";
        appel(X, Y);
        EXPECT_TRUE(grab(fen_) == avant);
        return changes(avant, dessin);
    }
    // The drawing lies in the user box (margin m pixels) and reaches each of its sides.
    void dans_boite(const Boite& vu, const Boite& b, int m)
    {
        ASSERT_FALSE(vu.vide()) << "nothing drawn";
        EXPECT_GE(vu.x0, b.x0 - m);
        EXPECT_LE(vu.x1, b.x1 + m);
        EXPECT_GE(vu.y0, b.y0 - m);
        EXPECT_LE(vu.y1, b.y1 + m);
        EXPECT_LE(vu.x0, b.x0 + m);
        EXPECT_GE(vu.x1, b.x1 - m);
        EXPECT_LE(vu.y0, b.y0 + m);
        EXPECT_GE(vu.y1, b.y1 - m);
    }

    // Plays a case of a table and checks where its figure lies.
    void verifie(const Cas& c)
    {
        SCOPED_TRACE(c.nom);
        defaut();
        if (c.etat) c.etat();
        charge(c.mire);
        const Boite vu = joue(c.X, c.Y);
        if (c.boite.empty()) {
            EXPECT_TRUE(vu.vide()) << "nothing may be drawn";
            return;
        }
        // Unbounded figures stop at the window's edges.
        Boite b = attendue(c.boite[0], c.boite[1], c.boite[2], c.boite[3]);
        b.x0 = std::max(b.x0, 0), b.y0 = std::max(b.y0, 0);
        b.x1 = std::min(b.x1, largeur_ - 1), b.y1 = std::min(b.y1, hauteur_ - 1);
        dans_boite(vu, b, c.marge);
    }

    int largeur_ = 0, hauteur_ = 0;
};

}  // namespace mitest
