// The re-execution of the piece run from the Edit menu of the program: two segments typed into
// the band, their fillet picked, the first segment's ends moved by clicks through the free
// modification with the follow-up off, and the window's pixels read back before and after.
#include "zvcam_program.h"

#include <array>
#include <fstream>

namespace {

using P = std::array<double, 2>;

P plus(P a, P b) { return {a[0] + b[0], a[1] + b[1]}; }
P moins(P a, P b) { return {a[0] - b[0], a[1] - b[1]}; }
P fois(double k, P a) { return {k * a[0], k * a[1]}; }
double norme(P a) { return std::hypot(a[0], a[1]); }
P unitaire(P a) { return fois(1 / norme(a), a); }

// The fillet of radius r inside the corner at c between the rays towards q1 and q2: its centre
// and its tangent points, worked out on the screen (a similarity keeps tangent circles).
struct Conge {
    P centre, t1, t2;
    double r;
    // A point of the arc, from t1 (k = 0) to t2 (k = 1), the short way round.
    P point(double k) const
    {
        const double a1 = std::atan2(t1[1] - centre[1], t1[0] - centre[0]);
        double da = std::atan2(t2[1] - centre[1], t2[0] - centre[0]) - a1;
        while (da > M_PI) da -= 2 * M_PI;
        while (da < -M_PI) da += 2 * M_PI;
        return plus(centre, {r * std::cos(a1 + k * da), r * std::sin(a1 + k * da)});
    }
};
Conge conge(P c, P q1, P q2, double r)
{
    const P u1 = unitaire(moins(q1, c)), u2 = unitaire(moins(q2, c));
    const double demi = std::acos(u1[0] * u2[0] + u1[1] * u2[1]) / 2;
    const P b = unitaire(plus(u1, u2));
    return {plus(c, fois(r / std::sin(demi), b)), plus(c, fois(r / std::tan(demi), u1)),
            plus(c, fois(r / std::tan(demi), u2)), r};
}

double distance_segment(P p, P a, P b)
{
    const P ab = moins(b, a), ap = moins(p, a);
    const double t = std::clamp((ap[0] * ab[0] + ap[1] * ab[1]) / (ab[0] * ab[0] + ab[1] * ab[1]), 0.0, 1.0);
    return norme(moins(p, plus(a, fois(t, ab))));
}

// The drawing of the corner: the first segment from a to the fillet, the fillet, the second
// segment from the fillet to b.
struct Dessin {
    P a, b;
    Conge f;
    double distance(P p) const
    {
        double d = std::min(distance_segment(p, a, f.t1), distance_segment(p, f.t2, b));
        for (int k = 0; k <= 200; ++k) d = std::min(d, norme(moins(p, f.point(k / 200.0))));
        return d;
    }
};

class ReexecutionOnScreen : public Program {};

// The follow-up after an edit is off (bstate 426 at 0, from the work directory's settings): the
// moved segment alone changes until Edit, Re-execute the piece rebuilds the fillet and the
// trimmed segments from the new ends. The fillet's radius is the panel's, 10.
TEST_F(ReexecutionOnScreen, TheMenuMovesTheFilletAfterTheEndsWereClicked)
{
    {
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|126|1|\n   |BSTATE|426|0|\n\n"
               "# -- Rstate --\n   |RSTATE|69|10|\n";
    }
    const double R = 10;
    auto frappe = [](const char* t) {
        Geste g;
        g.frappe = t;
        return g;
    };
    auto touche = [](unsigned long k) {
        Geste g;
        g.touche = k;
        return g;
    };
    auto regarde = [](std::function<void(Display*, int, int)> f) {
        Geste g;
        g.regarde = std::move(f);
        return g;
    };
    // The view, measured on the first segment typed from (-80, -40) to (-10, -40): the screen
    // point of user point (u, v) is (x0 + s u, y0 - s v), root coordinates.
    double s = 0, x0 = 0, y0 = 0;
    auto ecran = [&](double u, double v) { return P{x0 + s * u, y0 - s * v}; };
    const Geste mesure = regarde([&](Display* d, int x, int y) {
        for (int i = 0; i < 100 && s <= 0; ++i) {
            Image im(d, x + 110, y + 580, 500, 300);
            int meilleure = -1, nb = 0, g = -1, dr = -1;
            for (int j = y + 580; j < y + 880; ++j) {
                int k = 0, a = -1, b = -1;
                for (int i2 = x + 110; i2 < x + 610; ++i2)
                    if (im.lit(i2, j)) ++k, b = i2, a = a < 0 ? i2 : a;
                if (k > nb) nb = k, meilleure = j, g = a, dr = b;
            }
            if (nb > 200) {
                s = (dr - g) / 70.0;
                x0 = g + 80 * s;
                y0 = meilleure - 40 * s;
            } else {
                usleep(100000);
            }
        }
    });
    auto clic = [&](double u, double v, unsigned bouton, P* ou = nullptr) {
        return regarde([&, u, v, bouton, ou](Display* d, int, int) {
            if (s <= 0) return;
            const P p = ecran(u, v);
            const int px = int(std::lround(p[0])), py = int(std::lround(p[1]));
            if (ou) *ou = {double(px), double(py)};
            zvtest::fake_click(d, px, py, bouton);
            usleep(400000);
        });
    };
    // The corner before the edit, and after: the clicked ends, the second segment 60 above its
    // start (its end was typed relative to it).
    Dessin avant{}, apres{};
    P a2{}, b2{};
    auto modeles = [&] {
        avant.a = ecran(-80, -40);
        avant.b = ecran(-10, 20);
        avant.f = conge(ecran(-10, -40), avant.a, avant.b, R * s);
        apres.a = a2;
        apres.b = plus(b2, {0, -60 * s});
        apres.f = conge(b2, apres.a, apres.b, R * s);
    };
    // Each look: how many of the arc's samples are lit, and how many places of the other
    // drawing, away from this one, are left dark.
    struct Vue {
        int arc = 0, sombres = 0, testes = 0;
    };
    auto regarde_dessin = [&](Display* d, const Dessin& lu, const Dessin& autre, Vue* v, bool attendre) {
        for (int essai = 0; essai < 100; ++essai) {
            Image im(d, 0, 0, 1280, 1024);
            *v = {};
            for (int k = 1; k <= 9; ++k) {
                const P p = lu.f.point(k / 10.0);
                v->arc += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 2);
            }
            std::vector<P> ailleurs;
            for (int k = 1; k <= 9; ++k) ailleurs.push_back(autre.f.point(k / 10.0));
            for (int k = 1; k <= 4; ++k) {
                ailleurs.push_back(plus(autre.a, fois(k / 5.0, moins(autre.f.t1, autre.a))));
                ailleurs.push_back(plus(autre.f.t2, fois(k / 5.0, moins(autre.b, autre.f.t2))));
            }
            for (const P& p : ailleurs) {
                if (lu.distance(p) < 8 || std::fabs(p[1] - y0) < 6) continue;  // nor on the X axis
                ++v->testes;
                v->sombres += !im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 1);
            }
            if (!attendre || v->arc == 9) return;
            usleep(100000);
        }
    };
    Vue conge_fait, edite, reexecute;
    const Geste vue_conge = regarde([&](Display* d, int, int) {
        if (s <= 0) return;
        modeles();
        regarde_dessin(d, avant, avant, &conge_fait, true);
    });
    // Before the re-execution the fillet has not moved: the old one is lit, the new one dark.
    const Geste vue_edition = regarde([&](Display* d, int, int) {
        if (s <= 0) return;
        modeles();
        usleep(500000);
        regarde_dessin(d, avant, apres, &edite, false);
    });
    const Geste vue_reexecution = regarde([&](Display* d, int, int) {
        if (s <= 0) return;
        regarde_dessin(d, apres, avant, &reexecute, true);
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/reexecution_menu.png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    });
    Geste reexecution;
    reexecution.menu = 2;  // Edit; the piece's re-execution follows Undo and its separator
    reexecution.entree = 2;
    const Execution r = run(
        "-m", "",
        {frappe("!213"), frappe("-80,-40"), frappe("70,0"), frappe("0,60"), touche(XK_Escape), mesure,
         // The fillet: the first segment, then the second, picked on their lines.
         frappe("!221"), clic(-50, -40, 1), clic(-10, -20, 1), touche(XK_Escape), vue_conge,
         // The free modification: the selection asks first; a click marks the first segment and
         // the middle button ends it; the segment then asks its two ends again.
         frappe("!9050"), clic(-50, -40, 1), clic(-50, -40, 2), clic(-80, -55, 1, &a2), clic(-15, -45, 1, &b2),
         vue_edition, reexecution, vue_reexecution, FIN, touche(XK_n)});
    EXPECT_EQ(r.status, 0) << r.sortie;
    ASSERT_GT(s, 2) << "no first segment measured";
    EXPECT_NEAR(y0 + 40 * s, ecran(0, -40)[1], 1e-9);
    EXPECT_EQ(conge_fait.arc, 9) << "the fillet drawn where its two segments put it";
    EXPECT_GT(norme(moins(apres.f.centre, avant.f.centre)), 3 * s) << "the clicked ends move the corner";
    EXPECT_EQ(edite.arc, 9) << "the fillet keeps its place until the re-execution";
    EXPECT_GE(edite.testes, 8);
    EXPECT_EQ(edite.sombres, edite.testes) << "nothing of the new corner is drawn yet";
    EXPECT_EQ(reexecute.arc, 9) << "the re-executed fillet is lit where the new ends put it";
    EXPECT_GE(reexecute.testes, 8);
    EXPECT_EQ(reexecute.sombres, reexecute.testes) << "the old corner is gone";
}

}  // namespace
