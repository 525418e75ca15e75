// End vectors of profiles against an independent computation on random segments and arcs, and
// the cancelling of a chain.
#include "ag_pro_test.h"
#include "ge_tra.h"

#include <cmath>
#include <random>

#include "agc_dia.h"
#include "bd_his.h"
#include "gr_sym.h"
#include "x11_pal.h"

namespace {

using agpro::Lien;
using agpro::liens;

class Vectors : public agpro::Base {};

// The travel direction at one end of an element run one way or the other, worked out from the
// geometry alone: a segment's direction, an arc's radius turned a quarter.
struct Attendu {
    double point[2];
    double angle;
};
Attendu attendu_segment(const double* a, const double* b, int sinv, int extremite)
{
    const bool au_debut_elt = (extremite == 0) == (sinv == 0);
    const double* p = au_debut_elt ? a : b;
    double dx = b[0] - a[0], dy = b[1] - a[1];
    if (sinv) dx = -dx, dy = -dy;
    return {{p[0], p[1]}, std::atan2(dy, dx)};
}
Attendu attendu_arc(double cx, double cy, double r, double a0, double a1, int sinv, int extremite)
{
    const bool au_debut_elt = (extremite == 0) == (sinv == 0);
    const double t = au_debut_elt ? a0 : a1;
    // Counter-clockwise the travel runs a quarter turn ahead of the radius.
    double dir = t + M_PI / 2;
    if (sinv) dir += M_PI;
    return {{cx + r * std::cos(t), cy + r * std::sin(t)}, dir};
}

// Angles compared on the circle, so that 2 pi - e and e are close.
void expect_angle(double a, double b, const char* quoi, int i)
{
    EXPECT_NEAR(std::cos(a), std::cos(b), 1e-9) << quoi << " " << i;
    EXPECT_NEAR(std::sin(a), std::sin(b), 1e-9) << quoi << " " << i;
    EXPECT_GE(a, -1e-8) << quoi << " " << i;
    EXPECT_LT(a, 2 * M_PI) << quoi << " " << i;
}

TEST_F(Vectors, RandomSegmentsAndArcs)
{
    std::mt19937 gen(29);
    std::uniform_real_distribution<double> c(-50, 50), r(0.5, 20), a(-M_PI, M_PI);
    for (int i = 0; i < 200; ++i) {
        const int sinv = i % 2, extremite = (i / 2) % 2;
        double ang = 0, pt[3] = {7, 7, 7};
        Attendu att;
        int e;
        if (i % 3 == 0) {
            const double p[3] = {c(gen), c(gen), 0}, q[3] = {c(gen), c(gen), 0};
            e = segment(p[0], p[1], q[0], q[1]);
            att = attendu_segment(p, q, sinv, extremite);
        } else {
            const double cx = c(gen), cy = c(gen), rr = r(gen), a0 = a(gen);
            const double a1 = a0 + 0.1 + std::fabs(a(gen));
            e = arc(cx, cy, rr, a0, a1);
            att = attendu_arc(cx, cy, rr, a0, a1, sinv, extremite);
        }
        // The reversed flag belongs to a chain: the element is a profile of its own.
        agc_ecrit_un_elt_profil(e, 0, 0);
        if (sinv) e_sinv(e);
        ASSERT_EQ(agc_calcul_vecteur_profil(0, e, extremite, &ang, pt), 0) << i;
        EXPECT_NEAR(pt[0], att.point[0], 1e-9) << i;
        EXPECT_NEAR(pt[1], att.point[1], 1e-9) << i;
        expect_angle(ang, att.angle, i % 3 == 0 ? "segment" : "arc", i);
    }
}

// The reversed start of a profile: its end point and the negated end tangent.
TEST_F(Vectors, ReversedStartGivesTheEndAndTheNegatedTangent)
{
    const int e = segment(1, 2, 4, 6);
    agc_ecrit_un_elt_profil(e, 0, 0);
    e_sinv(e);
    double ang = -1, pt[3];
    ASSERT_EQ(agc_calcul_vecteur_profil(0, e, 0, &ang, pt), 0);
    EXPECT_DOUBLE_EQ(pt[0], 4);
    EXPECT_DOUBLE_EQ(pt[1], 6);
    EXPECT_NEAR(ang, std::atan2(-4, -3) + 2 * M_PI, 1e-12);
}

// An element that cannot be read gives its reading code and writes nothing.
TEST_F(Vectors, UnreadableElementWritesNothing)
{
    const int e = segment(1, 2, 4, 6);
    sup_bdd_elt(e);
    double ang = -1, pt[3] = {7, 8, 9};
    EXPECT_NE(agc_calcul_vecteur_profil(0, e, 0, &ang, pt), 0);
    EXPECT_EQ(ang, -1);
    EXPECT_EQ(pt[0], 7);
    EXPECT_EQ(pt[1], 8);
    EXPECT_EQ(pt[2], 9);
}

TEST_F(Vectors, CancelUnlinksTheWholeChainOnly)
{
    const int a = segment(0, 0, 1, 0), b = segment(1, 0, 2, 0), c = segment(2, 0, 3, 0);
    const int x = segment(0, 5, 1, 5);
    const auto libre = liens();
    agc_ecrit_un_elt_profil(a, 0, b);
    agc_ecrit_un_elt_profil(b, a, c);
    agc_ecrit_un_elt_profil(c, b, 0);
    e_sinv(b);
    agc_ecrit_un_elt_profil(x, 0, 0);
    auto attendu = libre;
    attendu[x] = liens()[x];
    EXPECT_EQ(agc_annule_efface_profil(a, 1), 0);
    EXPECT_EQ(liens(), attendu);
}

}  // namespace

// ---------------------------------------------------------------- drawing, read back from X

namespace {

class Drawing : public agpro::Screen {
protected:
    // Pixels of that palette colour within d pixels of user point (x, y) of the window.
    int autour(const std::vector<unsigned long>& image, double x, double y, int couleur, int d = 8)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        const unsigned long p = static_cast<unsigned long>(grx_recup_couleur(couleur)) & 0xffffff;
        int n = 0;
        for (int j = -d; j <= d; ++j)
            for (int i = -d; i <= d; ++i) {
                const int px = (int)std::lround(x) + i, py = a.height - 1 - (int)std::lround(y) + j;
                if (px >= 0 && py >= 0 && px < a.width && py < a.height &&
                    (image[(size_t)py * a.width + px] & 0xffffff) == p)
                    ++n;
            }
        return n;
    }
    void chaine(const std::vector<int>& e)
    {
        for (size_t i = 0; i < e.size(); ++i) {
            agc_ecrit_un_elt_profil(e[i], i ? e[i - 1] : 0, i + 1 < e.size() ? e[i + 1] : 0);
            e_color(3, e[i]);
        }
    }
};

// An open profile: a segment, a tangent arc, a segment at an angle. Tangent marker at the first
// junction, angle marker at the second, gap markers at both free ends.
TEST_F(Drawing, AnalysisMarksEachJunction)
{
    const int s1 = segment(50, 50, 250, 50);
    const int a2 = arc(250, 150, 100, -M_PI / 2, M_PI / 2);
    const int s3 = segment(250, 250, 150, 330);
    chaine({s1, a2, s3});
    const auto vide = grab(fen_);
    bufi[0] = fen_;
    EXPECT_EQ(agc_trace_analyse_profil(a2), 1);
    const auto image = grab(fen_);
    struct Case {
        double x, y;
        int couleur;
        bool present;
    };
    const Case cas[] = {
        {250, 50, 18, true},   {250, 50, 19, false},  {250, 50, 20, false},
        {250, 250, 19, true},  {250, 250, 18, false}, {250, 250, 20, false},
        {150, 330, 20, true},  {50, 50, 20, true},    {50, 50, 18, false},
        {150, 200, 20, false},
    };
    for (const Case& k : cas)
        EXPECT_EQ(autour(image, k.x, k.y, k.couleur) > 0, k.present)
            << k.x << " " << k.y << " colour " << k.couleur;
    EXPECT_NE(image, vide);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bufi[i], 0) << i;
}

// A closed profile of smooth junctions shows tangent markers only, the last junction included;
// an element in no profile draws nothing.
TEST_F(Drawing, ClosedSmoothProfileAndFreeElement)
{
    // A stadium: two segments and two half circles.
    const int b = segment(100, 100, 300, 100);
    const int d = arc(300, 175, 75, -M_PI / 2, M_PI / 2);
    const int h = segment(300, 250, 100, 250);
    const int g = arc(100, 175, 75, M_PI / 2, 3 * M_PI / 2);
    chaine({b, d, h, g});
    const int libre = segment(400, 50, 500, 60);
    bufi[0] = fen_;
    const auto vide = grab(fen_);
    EXPECT_EQ(agc_trace_analyse_profil(libre), 0);
    EXPECT_EQ(grab(fen_), vide);
    bufi[0] = fen_;
    EXPECT_EQ(agc_trace_analyse_profil(b), 1);
    const auto image = grab(fen_);
    for (auto [x, y] : {std::pair{300.0, 100.0}, {300.0, 250.0}, {100.0, 250.0}, {100.0, 100.0}}) {
        EXPECT_GT(autour(image, x, y, 18), 0) << x << " " << y;
        EXPECT_EQ(autour(image, x, y, 19), 0) << x << " " << y;
        EXPECT_EQ(autour(image, x, y, 20), 0) << x << " " << y;
    }
}

// A profile made of one special element is drawn without any junction marker.
TEST_F(Drawing, SpecialElementHasNoMarker)
{
    for (int type : {1, 6, 9, 19, 200}) {
        const int e = element(type, {200, 200, 0, 260, 200, 0});
        agc_ecrit_un_elt_profil(e, 0, 0);
        sysclearall();
        bufi[0] = fen_;
        EXPECT_EQ(agc_trace_analyse_profil(e), 1) << type;
        const auto image = grab(fen_);
        for (int c : {18, 19, 20}) {
            EXPECT_EQ(autour(image, 200, 200, c), 0) << type << " colour " << c;
            EXPECT_EQ(autour(image, 260, 200, c), 0) << type << " colour " << c;
        }
        agc_annule_profil(e);
    }
}

// The vector: a segment between its points and an arrow with its tip on the first, pointing away
// from the second; colour 0 erases it.
TEST_F(Drawing, VectorArrowAndErase)
{
    const auto vide = grab(fen_);
    EXPECT_EQ(agc_trace_vecteur_profil(300, 200, 200, 100, 0.0, fen_, 20), 0);
    const auto image = grab(fen_);
    const double u = std::sqrt(0.5);
    EXPECT_GT(autour(image, 300 - 3 * u, 200 - 3 * u, 20, 3), 0) << "the head behind its tip";
    EXPECT_GT(autour(image, 200, 100, 20, 4), 0) << "the segment to the second point";
    EXPECT_EQ(agc_trace_vecteur_profil(300, 200, 200, 100, 0.0, fen_, 0), 0);
    EXPECT_EQ(grab(fen_), vide);
    // The very segment and arrow head of kind 1 the kernel draws, the tip on the first point,
    // along (1, 1).
    select_fenetre(fen_);
    sysattribut_tracer(0, 20, 0, 0, 0);
    xline(300, 200, 200, 100);
    xfleche(300, 200, u, u, 1.0, 1, 0);
    EXPECT_EQ(grab(fen_), image);
}

// Cancelling a drawn chain: its end markers and elements erased, every element drawn again,
// no element left in a profile.
TEST_F(Drawing, CancelRedrawsTheChain)
{
    const int s1 = segment(50, 50, 250, 50), s2 = segment(250, 50, 250, 250);
    chaine({s1, s2});
    bufi[0] = fen_;
    agt_trace_profil(s1);
    const auto dessine = grab(fen_);
    EXPECT_EQ(agc_annule_efface_profil(s1, fen_), 0);
    EXPECT_EQ(l_prof(s1), 0);
    EXPECT_EQ(l_prof(s2), 0);
    const auto image = grab(fen_);
    EXPECT_GT(autour(image, 150, 50, 3, 1), 0);
    EXPECT_GT(autour(image, 250, 150, 3, 1), 0);
    // Drawn as a profile the chain had its markers and the profile colour; cancelled, the
    // window shows the two elements as a fresh drawing of them outside any chain does.
    EXPECT_NE(image, dessine);
    select_fenetre(fen_);
    sysclearall();
    pleltgeo_c(fen_, s1, 0, 0);
    pleltgeo_c(fen_, s2, 0, 0);
    settle();
    EXPECT_EQ(grab(fen_), image);
}

}  // namespace
