// Drawing through the programming interface on a private X server: segments, arcs, elements,
// requests by kind, profiles and redraws, read back as pixels, with the drawing routine each kind
// reaches; the exchange buffers after each call.
#include "gr_sym_test.h"

#include "ag_dia.h"
#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_trc.h"
#include "gr_ent.h"
#include "zvco.h"
#include "zvsu.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvacis.h"
#include "bdd.h"

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The exchange buffers, whole, to compare before and after a call.
struct Buffers {
    int i[10];
    double r[10];
    char s[AGC_TAILLE_BUFS];
    static Buffers lit()
    {
        Buffers b;
        memcpy(b.i, bufi, sizeof b.i);
        memcpy(b.r, bufr, sizeof b.r);
        memcpy(b.s, bufs, sizeof b.s);
        return b;
    }
    bool operator==(const Buffers& o) const
    {
        return memcmp(i, o.i, sizeof i) == 0 && memcmp(r, o.r, sizeof r) == 0 && memcmp(s, o.s, sizeof s) == 0;
    }
    bool vides() const
    {
        Buffers z;
        memset(&z, 0, sizeof z);
        return memcmp(i, z.i, sizeof i) == 0 && memcmp(r, z.r, sizeof r) == 0 && s[0] == 0;
    }
};

void remplit_autres_buffers()
{
    for (int k = 0; k < 10; k++)
        bufr[k] = k + 0.25;
    snprintf(bufs, sizeof bufs, "left over");
}

class Trace : public gxtest::Figures {
protected:
    void SetUp() override
    {
        Figures::SetUp();
        if (HasFatalFailure())
            return;
        ancien_ = MAXELT_gen;
        MAXELT_gen = 64;
        ASSERT_NE(alloue_glo_elt(), 0);
        for (int n = 0; n < 8; n++)
            ASSERT_EQ(aj_bdd_elt(), n);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        istate[IS_MODE_TRACE] = 0;
        bstate[BS_COULEURS_PROPRES] = 1;  // elements in their own colours
        ag_raz_buffers();
        montre(n_);
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = n_;
        copie_hors_ecran(n_);
    }
    // Window w gets its off-screen copy, where an element is drawn besides the window itself.
    static void copie_hors_ecran(int w)
    {
        const int sys = get_nofen_systeme(w);
        select_fenetre(w);
        grx_cree_bitmap_backingstore(sys);
        grx_alloue_image(sys);
        grx_enable_backingstore(sys, 0);
    }
    void TearDown() override
    {
        ag_raz_buffers();
        desalloue_glo_elt();
        MAXELT_gen = ancien_;
        Figures::TearDown();
    }
    void segment(int n, double x0, double y0, double x1, double y1, int couleur = 3)
    {
        std::vector<double> p = {x0, y0, 0, x1, y1, 0};
        ASSERT_EQ(e_type(2, n), 1);
        ASSERT_EQ(e_tabfca(3, 2, p.data(), n), 1);
        ASSERT_EQ(e_color(couleur, n), 1);
    }
    void efface()
    {
        sysattribut_tracer(0, 5, 0, 0, 0);
        sysclearall();
        settle();
    }
    Pixels dessin()
    {
        settle();
        return lit();
    }
    // Every lit pixel lies within d of the segment (x0, y0)-(x1, y1).
    static bool pres_du_segment(const Pixels& s, double x0, double y0, double x1, double y1, double d)
    {
        double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
        for (auto [x, y] : s) {
            double t = l2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / l2 : 0;
            t = std::max(0.0, std::min(1.0, t));
            if (std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) > d)
                return false;
        }
        return true;
    }
    int ancien_ = 0;
};

TEST_F(Trace, SegmentIn2DGoesIntoTheCurrentWindowInItsColour)
{
    double a[3] = {20, 30, 0}, b[3] = {220, 130, 0};
    EXPECT_EQ(agt_trace_segment(0, a, b, 4), 0);
    EXPECT_EQ(istate[IS_ATTR_COULEUR], istate[IS_COULEUR]) << "the pending colour is used once";
    Pixels s = dessin();
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(pres_du_segment(s, 20, 30, 220, 130, 1.5));
    Box bx = box(s);
    EXPECT_NEAR(bx.x0, 20, 1);
    EXPECT_NEAR(bx.x1, 220, 1);
    EXPECT_NEAR(bx.y0, 30, 1);
    EXPECT_NEAR(bx.y1, 130, 1);
    // The colour is the one a plain line of colour 4 gets.
    unsigned long vu = at(120, 80);
    efface();
    sysattribut_tracer(0, 4, 0, 0, 0);
    xline(20, 30, 220, 130);
    settle();
    EXPECT_EQ(at(120, 80), vu);
}

// With the 3D switch each point is copied and taken into the current frame: with the frames of the
// base the segment is the one of its x and y, and the caller's points stay as they were.
TEST_F(Trace, SegmentIn3DLeavesTheCallersPoints)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, O[3] = {0, 0, 0};
    ASSERT_EQ(affecte_repere_3d(I, O, I, O), 0);
    double a[3] = {20, 30, 75}, b[3] = {220, 130, -40};
    const double a0[3] = {20, 30, 75}, b0[3] = {220, 130, -40};
    EXPECT_EQ(agt_trace_segment(1, a, b, 4), 0);
    EXPECT_EQ(memcmp(a, a0, sizeof a), 0);
    EXPECT_EQ(memcmp(b, b0, sizeof b), 0);
    Pixels trois = dessin();
    efface();
    agt_trace_segment(0, a, b, 4);
    EXPECT_EQ(dessin(), trois);
    EXPECT_FALSE(trois.empty());
}

// Arcs from start, end and centre, and through three points, on random circles: every lit pixel
// lies on the circle and within the arc's sweep.
TEST_F(Trace, ArcsLieOnTheirCircleAndWithinTheirSweep)
{
    std::mt19937 g(11);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI), sweep(0.5, 5.5), rayon(30, 120);
    for (int essai = 0; essai < 6; essai++) {
        SCOPED_TRACE(essai);
        double cx = 200, cy = 150, r = rayon(g), a0 = angle(g), b = sweep(g), a1 = a0 + b;
        double p1[3] = {cx + r * cos(a0), cy + r * sin(a0), 0};
        double p2[3] = {cx + r * cos(a1), cy + r * sin(a1), 0};
        double c[3] = {cx, cy, 0};
        double pm[3] = {cx + r * cos(a0 + b / 2), cy + r * sin(a0 + b / 2), 0};
        for (bool trois : {false, true}) {
            efface();
            // Through three points: start, end, then a point the arc passes through.
            EXPECT_EQ(trois ? agt_trace_arc3pts(0, p1, p2, pm, 3) : agt_trace_arc(0, p1, p2, c, 3), 0);
            Pixels s = dessin();
            ASSERT_FALSE(s.empty());
            int hors = 0;
            for (auto [x, y] : s) {
                double d = std::hypot(x - cx, y - cy);
                double a = std::atan2(y - cy, x - cx) - a0;
                while (a < -0.05)
                    a += 2 * M_PI;
                while (a > 2 * M_PI - 0.05)
                    a -= 2 * M_PI;
                if (std::fabs(d - r) > 2 || a > b + 3 / r)
                    hors++;
            }
            EXPECT_EQ(hors, 0) << (trois ? "three points" : "centre");
            // The middle of the sweep is drawn.
            bool milieu = false;
            for (auto [x, y] : s)
                milieu |= std::hypot(x - pm[0], y - pm[1]) < 2;
            EXPECT_TRUE(milieu);
        }
    }
    // The three-point arc is the element display's, clipped to the exact frame of the window: a
    // frame that cuts the arc would leave chords out.
    double p1[3] = {150, 150, 0}, pm[3] = {200, 200, 0}, p2[3] = {250, 150, 0};
    efface();
    agt_trace_arc3pts(0, p1, p2, pm, 3);
    Pixels voulu = dessin();
    efface();
    double cadre[4];
    cadre_exact_fenetre(get_fenetre(), cadre);
    double arc[9] = {150, 150, 0, 250, 150, 0, 200, 200, 0};
    sysattribut_tracer(0, 3, 0, 0, 0);
    plarc3pts(0, cadre, 0, arc);
    EXPECT_EQ(dessin(), voulu);
}

// An element drawn with the mode of bufi[1]: exclusive-or twice rubs it out. The first call
// clears the buffers, so a second call without them draws in mode 0 and stays.
TEST_F(Trace, ElementDrawnWithTheModeOfTheBuffers)
{
    segment(2, 10, 10, 300, 200);
    bufi[0] = n_;
    bufi[1] = 128;
    remplit_autres_buffers();
    EXPECT_EQ(agt_trace_elt(2), 1);
    EXPECT_EQ(istate[IS_MODE_TRACE], 0);
    EXPECT_TRUE(Buffers::lit().vides());
    Pixels une = dessin();
    ASSERT_FALSE(une.empty());
    EXPECT_TRUE(pres_du_segment(une, 10, 10, 300, 200, 1.5));
    bufi[0] = n_;
    bufi[1] = 128;
    EXPECT_EQ(agt_trace_elt(2), 1);
    EXPECT_TRUE(dessin().empty()) << "exclusive-or twice";
    bufi[0] = n_;
    bufi[1] = 128;
    EXPECT_EQ(agt_trace_elt(2), 1);
    EXPECT_EQ(agt_trace_elt(2), 1);
    EXPECT_EQ(dessin(), une) << "the second call drew in mode 0";
}

TEST_F(Trace, ElementKinds)
{
    segment(1, 10, 10, 100, 10);
    struct Case {
        int genre, elt, resultat;
        bool dessine, buffers_vides;
    } cases[] = {
        {0, 1, 1, true, true},      {0, -1, 0, false, false},   {0, 8, 0, false, false},
        {0, 64, 0, false, false},   {1, 1, 1, false, true},     {2, 1, 1, false, true},
        {3, 1, 1, false, true},     {7, 1, 1, false, true},     {1, -5, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.genre << " element " << c.elt);
        efface();
        bufi[0] = n_;
        bufi[4] = c.genre;
        bufi[6] = 9;
        remplit_autres_buffers();
        Buffers avant = Buffers::lit();
        EXPECT_EQ(agt_trace_elt(c.elt), c.resultat);
        EXPECT_EQ(!dessin().empty(), c.dessine);
        if (c.buffers_vides)
            EXPECT_TRUE(Buffers::lit().vides());
        else
            EXPECT_TRUE(Buffers::lit() == avant) << "nothing drawn: buffers as they were";
        EXPECT_EQ(istate[IS_MODE_TRACE], 0);
        ag_raz_buffers();
    }
}

// Each kind of request reaches its routine with the window and planes of the buffers, never
// those of the record.
TEST_F(Trace, RequestKindsReachTheirRoutines)
{
    double pt[3] = {50, 60, 0}, ps[3] = {110, 140, 0};
    double ext[9] = {10, 10, 0, 200, 10, 0, 200, 150, 0};
    double som[9] = {20, 20, 0, 120, 20, 0, 120, 120, 0};
    int32_t aretes[4] = {0, 1, 1, 2};
    double hac[6] = {1, 2, 3, 4, 5, 6};
    AGC_ELT elt;
    memset(&elt, 0, sizeof elt);
    elt.nbextrems = 3;
    elt.adrext = ext;
    elt.nbhachures = 1;
    elt.adrhac = hac;
    elt.adrsom = som;
    elt.adrare = aretes;
    elt.nbaretes = 2;
    snprintf(elt.nom, sizeof elt.nom, "E7");
    // A parabola of three poles, drawn through the curve library.
    double poles[9] = {10, 10, 0, 100, 150, 0, 200, 10, 0};
    COURBE cou{10, 0, 1, 3, 2, 0, poles, nullptr};
    // A flat bilinear patch over (20, 20)-(180, 120) in plane 0: iso-curves u = 0, 0.5, 1 and
    // v = 0, 1 of 5 points each.
    double coins[12] = {20, 20, 0, 180, 20, 0, 20, 120, 0, 180, 120, 0};
    CARREAU car;
    init_carreau(&car);
    car.cas = 1;
    car.nbpu = car.nbpv = 2;
    car.nb = 4;
    car.nbu = 2;
    car.nbv = 1;
    car.adrpts = coins;
    struct Case {
        int genre;
        const char* routine;  // journal entry, or nullptr
        int entier;
        const void* objet;
    } cases[] = {
        {-14, "plfl_3d", 1, nullptr},         {-13, "plcoincidence_3d", 6, nullptr},
        {-11, "plfl_3d", 2, nullptr},         {-10, "plvecteur_3d", 0, nullptr},
        {4, "plpolygone", 3, ext},            {40, "plhachure", 1, hac},
        {80, "plpolyedre", 2, aretes},        {100, "plcourbe", 0, &cou},
        {103, "plcourbe", 0, &cou},           {110, "plcarreau", 0, &car},
        {125, "plcarreau", 0, &car},          {-3, nullptr, 0, nullptr},
        {-7, nullptr, 0, nullptr},            {0, nullptr, 0, nullptr},
        {104, nullptr, 0, nullptr},           {-15, nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.genre);
        AGT_TRACER t{3, 9, 9, 77, &elt, &cou, &car, pt, ps};
        bufi[0] = 1;
        bufi[2] = 5;
        bufi[3] = 6;
        remplit_autres_buffers();
        EXPECT_EQ(agt_trace(c.genre, 2, t), 0);
        EXPECT_TRUE(Buffers::lit().vides());
        EXPECT_EQ(istate[IS_MODE_TRACE], 0);
        EXPECT_EQ(istate[IS_ATTR_COULEUR], istate[IS_COULEUR]);
        const bool marque =
            c.routine && (strcmp(c.routine, "plfl_3d") == 0 || strcmp(c.routine, "plvecteur_3d") == 0 ||
                          strcmp(c.routine, "plcoincidence_3d") == 0 || strcmp(c.routine, "plpolygone") == 0 ||
                          strcmp(c.routine, "plhachure") == 0 || strcmp(c.routine, "plpolyedre") == 0 ||
                          strcmp(c.routine, "plcourbe") == 0);
        if (marque) {
            // The element display's marks: drawn in the windows that show the plane of the
            // buffers, not that of the record; a plane below 0 is shown nowhere.
            EXPECT_FALSE(dessin().empty()) << "plane 5 of the buffers";
            efface();
            bufi[0] = 1;
            bufi[2] = -1;
            bufi[3] = -1;
            AGT_TRACER u{3, 9, 9, 5, &elt, &cou, &car, pt, ps};
            EXPECT_EQ(agt_trace(c.genre, 2, u), 0);
            EXPECT_TRUE(dessin().empty()) << "plane -1 of the buffers";
            efface();
            continue;
        }
        if (c.routine && strcmp(c.routine, "plcarreau") == 0) {
            // The patch itself, in its own plane: its five iso-curves and nothing else.
            const Pixels vu = dessin();
            const double isos[5][4] = {
                {20, 20, 20, 120}, {100, 20, 100, 120}, {180, 20, 180, 120}, {20, 20, 180, 20}, {20, 120, 180, 120}};
            int hors = 0;
            for (auto [x, y] : vu) {
                bool pres = false;
                for (const auto& l : isos)
                    pres = pres || pres_du_segment({{x, y}}, l[0], l[1], l[2], l[3], 1.5);
                hors += !pres;
            }
            EXPECT_EQ(hors, 0);
            for (const auto& l : isos) {
                const int mx = (int)std::lround((l[0] + l[2]) / 2), my = (int)std::lround((l[1] + l[3]) / 2);
                bool allume = false;
                for (int d = -1; d <= 1 && !allume; d++)
                    allume = vu.count({mx + (l[0] == l[2] ? d : 0), my + (l[0] == l[2] ? 0 : d)}) > 0;
                EXPECT_TRUE(allume) << "iso-curve through " << mx << ", " << my;
            }
            efface();
            continue;
        }
        if (!c.routine) {
            continue;
        }
        ADD_FAILURE() << "no check for " << c.routine;
    }
    // Markers: the symbol of kind -n is n, at the point: the very pixels of that marker.
    static void (*const formes[6])(double, double) = {xtriangle, xtrianinv, xcarre, xlosan, xhexa, xpole};
    for (int genre = -6; genre <= -1; genre++) {
        AGT_TRACER t{0, 0, 0, 0, nullptr, nullptr, nullptr, pt, ps};
        efface();
        agt_trace(genre, 3, t);
        Pixels vu = dessin();
        efface();
        sysattribut_tracer(0, 3, 0, 0, 0);
        formes[-genre - 1](pt[0], pt[1]);
        EXPECT_EQ(dessin(), vu) << "symbol " << -genre;
        EXPECT_FALSE(vu.empty());
    }
}

// The polygon of kind 4 drawn twice in exclusive-or (bufi[1] 128) leaves nothing.
TEST_F(Trace, RequestDrawnInTheModeOfTheBuffers)
{
    double ext[9] = {10, 10, 0, 200, 10, 0, 200, 150, 0};
    AGC_ELT elt;
    memset(&elt, 0, sizeof elt);
    elt.nbextrems = 3;
    elt.adrext = ext;
    AGT_TRACER t{0, 0, 0, 0, &elt, nullptr, nullptr, nullptr, nullptr};
    bufi[1] = 128;
    agt_trace(4, 3, t);
    Pixels une = dessin();
    ASSERT_FALSE(une.empty());
    bool bas = false, droite = false;
    for (auto [x, y] : une) {
        bas |= y == 10 && x == 100;
        droite |= x == 200 && y == 80;
    }
    EXPECT_TRUE(bas && droite);
    bufi[1] = 128;
    agt_trace(4, 3, t);
    EXPECT_TRUE(dessin().empty());
    // Without the buffers the mode is 0: drawn twice, it stays.
    agt_trace(4, 3, t);
    agt_trace(4, 3, t);
    EXPECT_TRUE(on(100, 10) && on(200, 80) && on(200, 10));
}

// Kind -12: the segment as an element of kind 2 and an arrow at pt pointing away from ps; no
// arrow when the points coincide.
TEST_F(Trace, SegmentWithArrow)
{
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(30, 250), z(-100, 100);
    for (int essai = 0; essai < 5; essai++) {
        double pt[3] = {u(g), u(g), z(g)}, ps[3] = {u(g), u(g), z(g)};
        AGT_TRACER t{0, 0, 0, 0, nullptr, nullptr, nullptr, pt, ps};
        bufi[0] = n_;
        bufi[2] = 0;
        efface();
        agt_trace(-12, 3, t);
        Pixels vu = dessin();
        // The same from the kernel: the segment, and the arrow of kind 1 at pt along pt - ps.
        efface();
        sysattribut_tracer(0, 3, 0, 0, 0);
        xline(pt[0], pt[1], ps[0], ps[1]);
        const double dx = pt[0] - ps[0], dy = pt[1] - ps[1], l = std::hypot(dx, dy);
        xfleche(pt[0], pt[1], dx / l, dy / l, 1.0, 1, 0);
        EXPECT_EQ(dessin(), vu) << essai;
    }
    // Coincident points: no arrow, at most the segment's single pixel.
    double p[3] = {100, 100, 5};
    AGT_TRACER t{0, 0, 0, 0, nullptr, nullptr, nullptr, p, p};
    bufi[0] = n_;
    efface();
    agt_trace(-12, 3, t);
    for (auto [x, y] : dessin()) {
        EXPECT_LE(std::abs(x - 100), 1);
        EXPECT_LE(std::abs(y - 100), 1);
    }
}

// A request without the points or the element its kind reads draws nothing.
TEST_F(Trace, RequestWithoutItsDataDrawsNothing)
{
    for (int genre : {-14, -13, -12, -11, -10, -2, 4, 40, 80, 100, 110, 5}) {
        SCOPED_TRACE(genre);
        AGT_TRACER t{};
        bufi[0] = n_;
        EXPECT_EQ(agt_trace(genre, 3, t), 0);
        EXPECT_TRUE(dessin().empty());
        EXPECT_TRUE(Buffers::lit().vides());
    }
}

// Kind 5 and the other element kinds go to the element drawing with the record's reals.
TEST_F(Trace, OtherKindsDrawTheElementRecord)
{
    AGC_ELT elt;
    memset(&elt, 0, sizeof elt);
    double f[6] = {100, 100, 0, 200, 100, 0};
    memcpy(elt.fca, f, sizeof f);
    AGT_TRACER t{0, 0, 0, 0, &elt, nullptr, nullptr, nullptr, nullptr};
    agt_trace(5, 3, t);
    Pixels s = dessin();
    ASSERT_FALSE(s.empty());
    for (auto [x, y] : s)
        EXPECT_NEAR(y, 100, 1);
    Box b = box(s);
    EXPECT_LE(b.x0, 1) << "a line across the window";
}

class Profil : public Trace {
protected:
    // Segments 1 - 2 - 3 chained; closed, 3 leads back to 1.
    void chaine(bool fermee)
    {
        istate[IS_STYLE_TRACE] = 4;  // the profile colour, a visible one
        segment(1, 10, 10, 200, 10);
        segment(2, 200, 10, 200, 150);
        segment(3, 200, 150, 10, 150);
        ASSERT_EQ(e_prof(1, fermee ? 3 : MAXELT_gen, 2), 1);
        ASSERT_EQ(e_prof(2, 1, 3), 1);
        ASSERT_EQ(e_prof(3, 2, fermee ? 1 : MAXELT_gen), 1);
    }
};

TEST_F(Profil, EveryElementOfTheChainIsDrawn)
{
    for (bool fermee : {false, true}) {
        SCOPED_TRACE(fermee ? "closed" : "open");
        efface();
        chaine(fermee);
        for (int depart : {1, 2, 3}) {
            efface();
            bufi[0] = n_;
            remplit_autres_buffers();
            EXPECT_EQ(agt_trace_profil(depart), 1);
            EXPECT_TRUE(Buffers::lit().vides());
            Pixels s = dessin();
            auto on = [&](int x, int y) { return s.count({x, y}) > 0; };
            EXPECT_TRUE(on(100, 10) && on(200, 80) && on(100, 150));
            EXPECT_FALSE(on(10, 80)) << "no fourth side";
        }
        // Drawn in exclusive-or: each element once, so a second drawing rubs out the whole chain.
        efface();
        bufi[1] = 128;
        agt_trace_profil(2);
        bufi[1] = 128;
        agt_trace_profil(3);
        EXPECT_TRUE(dessin().empty());
    }
}

TEST_F(Profil, NoProfileLeavesEverythingAsItWas)
{
    chaine(false);
    for (int profil : {-1, 8, 64, 1000}) {
        SCOPED_TRACE(profil);
        bufi[0] = n_;
        bufi[1] = 7;
        remplit_autres_buffers();
        Buffers avant = Buffers::lit();
        EXPECT_EQ(agt_trace_profil(profil), 0);
        EXPECT_TRUE(Buffers::lit() == avant);
        EXPECT_TRUE(dessin().empty());
        EXPECT_EQ(istate[IS_MODE_TRACE], 0);
        ag_raz_buffers();
    }
}

// Window queries give the kernel's bounds and user extent, in the order of their arguments.
TEST_F(Trace, WindowQueries)
{
    select_fenetre(n_);
    setscale(-5, 15, 2, 40);
    double x0, x1, y0, y1;
    EXPECT_EQ(agt_recup_position_fenetre_uti(n_, &x0, &x1, &y0, &y1), 0);
    // The extent holds the one asked for (the kernel keeps the window's proportions).
    EXPECT_LE(x0, -5);
    EXPECT_GE(x1, 15);
    EXPECT_LE(y0, 2 + 1e-9);
    EXPECT_GE(y1, 40 - 1e-9);
    EXPECT_NEAR((x0 + x1) / 2, 5, 1e-9);
    EXPECT_NEAR((y0 + y1) / 2, 21, 1e-9);
    EXPECT_DOUBLE_EQ(agt_get_xut_min(n_), x0);
    EXPECT_DOUBLE_EQ(agt_get_xut_max(n_), x1);
    EXPECT_DOUBLE_EQ(agt_get_yut_min(n_), y0);
    EXPECT_DOUBLE_EQ(agt_get_yut_max(n_), y1);
    int g, d, b, h;
    EXPECT_EQ(agt_recup_position_fenetre_pix(n_, &g, &d, &b, &h), 0);
    // The drawable width in pixels, from the server.
    XWindowAttributes a;
    XGetWindowAttributes(peer_, xwindow(n_), &a);
    EXPECT_EQ(g, agt_get_xfen_g(n_));
    EXPECT_EQ(h, agt_get_yfen_h(n_));
    EXPECT_LE(d - g, a.width);
    EXPECT_LE(h - b, a.height);
    EXPECT_GT(d - g, a.width / 2);
    EXPECT_EQ(agt_get_fenetre(), n_);
}

// Redraw of every window: framed on the contents (or the default extent when nothing is
// found), zoom memorised, the last window of the window order first.
TEST_F(Trace, RedrawOfEveryWindowFramesThemLastFirst)
{
    int m = open_fenetre(600, 900, 100, 400);
    ASSERT_GT(m, 0);
    int p = open_fenetre(600, 900, 500, 800);
    ASSERT_GT(p, 0);
    settle();
    // The window order: m, then n_, then p.
    if (!ordfen)
        initialise_ordfen();
    const int nb = istate[IS_NB_FENETRES];
    int anciens[4];
    memcpy(anciens, ordfen, sizeof anciens);
    istate[IS_NB_FENETRES] = 3;
    ordfen[1] = m;
    ordfen[2] = n_;
    ordfen[3] = p;
    const std::vector<int> ordre = {p, n_, m};
    // The extents that the kernel gives a window asked for the box.
    auto etendue = [](int w, double x0, double x1, double y0, double y1) {
        select_fenetre(w);
        setscale(x0, x1, y0, y1);
        return std::vector<double>{get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w)};
    };
    auto vue = [](int w) {
        return std::vector<double>{get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w)};
    };
    std::map<int, std::vector<double>> cadre_boite, cadre_defaut;
    for (int w : ordre) {
        cadre_boite[w] = etendue(w, -10, 30, -20, 40);
        cadre_defaut[w] = etendue(w, -80, 80, -60, 60);
        etendue(w, 0, 1, 0, 1);
    }
    rstate[RS_ZONE_XMIN] = -80;
    rstate[RS_ZONE_XMAX] = 80;
    rstate[RS_ZONE_YMIN] = -60;
    rstate[RS_ZONE_YMAX] = 60;
    for (int w : ordre) {
        montre(w);
        memozi[w][0] = 1;  // as the start-up leaves the zoom memories
        memozi[w][1] = 0;
    }
    // What the framing finds: a segment from (0, -10) to (20, 40), a tenth wider on each side.
    const int seg = aj_bdd_elt();
    e_type(2, seg);
    double s[6] = {0, -10, 0, 20, 40, 0};
    e_tabfca(3, 2, s, seg);
    for (int w : ordre) {
        cadre_boite[w] = etendue(w, -2, 22, -15, 45);
        etendue(w, 0, 1, 0, 1);
    }
    for (bool trouve : {true, false}) {
        SCOPED_TRACE(trouve);
        if (!trouve)
            sup_bdd_elt(seg);
        std::map<int, int> comptes;
        for (int w : ordre)
            comptes[w] = memozi[w][0];
        bufi[4] = 0;
        bufi[5] = 3;
        bufi[6] = 1;
        EXPECT_EQ(agt_redessine(25), 0);
        EXPECT_TRUE(Buffers::lit().vides());
        for (int w : ordre) {
            // Memorised once, after it was scaled.
            const auto& e = (trouve ? cadre_boite : cadre_defaut)[w];
            const int k = memozi[w][1];
            EXPECT_EQ(memozi[w][0], std::min(6, comptes[w] + 1));
            EXPECT_DOUBLE_EQ(memozr[w][k], e[0]);
            EXPECT_DOUBLE_EQ(memozr[w][6 + k], e[1]);
            EXPECT_DOUBLE_EQ(memozr[w][12 + k], e[2]);
            EXPECT_DOUBLE_EQ(memozr[w][18 + k], e[3]);
            EXPECT_EQ(vue(w), e);
        }
        EXPECT_EQ(get_fenetre(), ordre.back()) << "the first window of the order comes last";
    }
    auto memoires = [&] {
        std::vector<double> v;
        for (int w : ordre) {
            v.push_back(memozi[w][0]);
            v.push_back(memozi[w][1]);
            v.insert(v.end(), memozr[w], memozr[w] + NB_ZOOMS_STATE);
            auto e = vue(w);
            v.insert(v.end(), e.begin(), e.end());
        }
        return v;
    };
    // One window alone, without framing: nothing is framed or memorised.
    auto avant = memoires();
    bufi[6] = 0;
    EXPECT_EQ(agt_redessine(m), 0);
    EXPECT_EQ(memoires(), avant);
    // Machining cycles: neither framing nor zoom.
    bufi[4] = 1;
    bufi[6] = 1;
    bufi[1] = -4;
    EXPECT_EQ(agt_redessine(25), 0);
    EXPECT_EQ(memoires(), avant);
    EXPECT_TRUE(Buffers::lit().vides());
    // Framing one window on a segment from (1, 2) to (3, 4).
    const int petit = aj_bdd_elt();
    e_type(2, petit);
    double q[6] = {1, 2, 0, 3, 4, 0};
    e_tabfca(3, 2, q, petit);
    const int compte = memozi[p][0];
    bufi[6] = 1;
    agt_redessine(p);
    EXPECT_EQ(memozi[p][0], std::min(6, compte + 1));
    EXPECT_NEAR((get_xut_min(p) + get_xut_max(p)) / 2, 2, 1e-9);
    EXPECT_EQ(vue(m), cadre_defaut[m]) << "the other windows keep their extent";
    istate[IS_NB_FENETRES] = nb;
    memcpy(ordfen, anciens, sizeof anciens);
}

}  // namespace
