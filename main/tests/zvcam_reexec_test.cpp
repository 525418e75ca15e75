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

// The fillet's radius is the panel's, 10; the follow-up after an edit is off (bstate 426 at
// 0), both from the work directory's settings, so that an edit moves the edited segment only.
class ReexecutionOnScreen : public Program {
protected:
    void SetUp() override
    {
        Program::SetUp();
        std::ofstream ini(dir_ / "DEFAULT.INI");
        ini << "#  Fichier de type config      : Ne pas modifier cette Ligne\n\n"
               "# -- Bstate --\n   |BSTATE|126|1|\n   |BSTATE|426|0|\n\n"
               "# -- Rstate --\n   |RSTATE|69|10|\n";
    }
    static constexpr double R = 10;
    // The screen point of user point (u, v), root coordinates.
    P ecran(double u, double v) const { return {x0_ + s_ * u, y0_ - s_ * v}; }
    // The view, measured on the first segment typed from (-80, -40) to (-10, -40).
    Geste mesure()
    {
        return regarde([this](Display* d, int x, int y) {
            mesure_vue(d, x, y, &s_, &x0_, &y0_);
        });
    }
    // A click of the button at user point (u, v); the pixel clicked is kept in *ou.
    Geste clic(double u, double v, unsigned bouton, P* ou = nullptr)
    {
        return regarde([this, u, v, bouton, ou](Display* d, int, int) {
            if (s_ <= 0) return;
            const P p = ecran(u, v);
            const int px = int(std::lround(p[0])), py = int(std::lround(p[1]));
            if (ou) *ou = {double(px), double(py)};
            zvtest::fake_click(d, px, py, bouton);
            usleep(400000);
        });
    }
    // The corner before the edit, and after: the clicked ends, the second segment 60 above its
    // start (its end was typed relative to it).
    void modeles()
    {
        avant_.a = ecran(-80, -40);
        avant_.b = ecran(-10, 20);
        avant_.f = conge(ecran(-10, -40), avant_.a, avant_.b, R * s_);
        apres_.a = a2_;
        apres_.b = plus(b2_, {0, -60 * s_});
        apres_.f = conge(b2_, apres_.a, apres_.b, R * s_);
    }
    // One look: how many of the nine samples of the fillet of `lu` are lit, and how many
    // places of the `autre` drawing, away from `lu` and from the X axis, are left dark.
    struct Vue {
        int arc = 0, sombres = 0, testes = 0;
    };
    Vue vue(Display* d, const Dessin& lu, const Dessin& autre, bool attendre) const
    {
        Vue v;
        for (int essai = 0; essai < 100; ++essai) {
            Image im(d, 0, 0, 1280, 1024);
            v = {};
            for (int k = 1; k <= 9; ++k) {
                const P p = lu.f.point(k / 10.0);
                v.arc += im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 2);
            }
            std::vector<P> ailleurs;
            for (int k = 1; k <= 9; ++k) ailleurs.push_back(autre.f.point(k / 10.0));
            for (int k = 1; k <= 4; ++k) {
                ailleurs.push_back(plus(autre.a, fois(k / 5.0, moins(autre.f.t1, autre.a))));
                ailleurs.push_back(plus(autre.f.t2, fois(k / 5.0, moins(autre.b, autre.f.t2))));
            }
            for (const P& p : ailleurs) {
                if (lu.distance(p) < 8 || std::fabs(p[1] - y0_) < 6) continue;
                ++v.testes;
                v.sombres += !im.lit_near(int(std::lround(p[0])), int(std::lround(p[1])), 1);
            }
            if (!attendre || v.arc == 9) break;
            usleep(100000);
        }
        return v;
    }
    // The two segments typed, the view measured, their fillet picked on their lines and drawn;
    // then the free modification: the selection asks first, a click marks the first segment
    // and the middle button ends it; the segment asks its two ends again, which are clicked,
    // the second level with the first, where the angular grid of the shipped settings leaves
    // the clicked direction as it is.
    std::vector<Geste> construction()
    {
        return {frappe("!213"), frappe("-80,-40"), frappe("70,0"), frappe("0,60"), touche(XK_Escape), mesure(),
                frappe("!221"), clic(-50, -40, 1), clic(-10, -20, 1), touche(XK_Escape),
                regarde([this](Display* d, int, int) {
                    if (s_ <= 0) return;
                    modeles();
                    conge_fait_ = vue(d, avant_, avant_, true);
                }),
                frappe("!9050"), clic(-50, -40, 1), clic(-50, -40, 2), clic(-80, -55, 1, &a2_),
                clic(-15, -55, 1, &b2_),
                // Before any re-execution the fillet has not moved.
                regarde([this](Display* d, int, int) {
                    if (s_ <= 0) return;
                    modeles();
                    usleep(500000);
                    edite_ = vue(d, avant_, apres_, false);
                })};
    }
    void verifie_construction()
    {
        ASSERT_GT(s_, 2) << "no first segment measured";
        EXPECT_EQ(conge_fait_.arc, 9) << "the fillet drawn where its two segments put it";
        EXPECT_GT(norme(moins(apres_.f.centre, avant_.f.centre)), 3 * s_) << "the clicked ends move the corner";
        EXPECT_EQ(edite_.arc, 9) << "the fillet keeps its place until the re-execution";
        EXPECT_GE(edite_.testes, 8);
        EXPECT_EQ(edite_.sombres, edite_.testes) << "nothing of the new corner is drawn yet";
    }
    void photo(const char* nom)
    {
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/" + nom + ".png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    }
    double s_ = 0, x0_ = 0, y0_ = 0;
    P a2_{}, b2_{};
    Dessin avant_{}, apres_{};
    Vue conge_fait_, edite_;
};

// Edit, Re-execute the piece rebuilds the fillet and the trimmed segments from the new ends:
// lit where the new corner must be, dark where the old one was.
TEST_F(ReexecutionOnScreen, TheMenuMovesTheFilletAfterTheEndsWereClicked)
{
    Vue reexecute;
    Geste reexecution;
    reexecution.menu = 2;  // Edit; the piece's re-execution follows Undo and its separator
    reexecution.entree = 2;
    std::vector<Geste> g = construction();
    g.push_back(reexecution);
    g.push_back(regarde([&](Display* d, int, int) {
        if (s_ <= 0) return;
        reexecute = vue(d, apres_, avant_, true);
        photo("reexecution_menu");
    }));
    g.push_back(FIN);
    g.push_back(touche(XK_n));
    const Execution r = run("-m", "", g);
    EXPECT_EQ(r.status, 0) << r.sortie;
    verifie_construction();
    EXPECT_EQ(reexecute.arc, 9) << "the re-executed fillet is lit where the new ends put it";
    EXPECT_GE(reexecute.testes, 8);
    EXPECT_EQ(reexecute.sombres, reexecute.testes) << "the old corner is gone";
}

// The edited piece saved as it stands: read back with "-r" it shows the old corner, started
// with "-e" it is re-executed once and shows the new one.
TEST_F(ReexecutionOnScreen, TheEStartReexecutesTheSavedPieceOnce)
{
    std::vector<Geste> g = construction();
    g.insert(g.end(), {touche(XK_Escape), touche(XK_Escape), SAUVE_AUTO, FIN, touche(XK_n)});
    Execution r = run("-m", "", g);
    ASSERT_EQ(r.status, 0) << r.sortie;
    verifie_construction();
    ASSERT_TRUE(fs::exists(dir_ / "SAUV_BDD"));
    for (const char* option : {"-r", "-e"}) {
        const bool e = option[1] == 'e';
        Vue v;
        r = run(option, "",
                {regarde([&](Display* d, int, int) {
                     v = e ? vue(d, apres_, avant_, true) : vue(d, avant_, apres_, true);
                     if (e) photo("reexecution_e");
                 }),
                 FIN, touche(XK_n)});
        EXPECT_EQ(r.status, 0) << option << "\n" << r.sortie;
        EXPECT_EQ(std::count(r.journal.begin(), r.journal.end(), "reexe_source"), e ? 1 : 0) << option;
        EXPECT_EQ(v.arc, 9) << option << ": the fillet where the piece puts it";
        EXPECT_GE(v.testes, 8) << option;
        EXPECT_EQ(v.sombres, v.testes) << option << ": nothing of the other corner";
    }
}

}  // namespace
