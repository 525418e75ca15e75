// Debug dumps of the machining geometry on a private X server: the printed text of buffer
// elements and raw elements against the expected lines byte for byte, the colours they are
// drawn in read back as pixels against plain lines of those colours, polygons, raw kinds and
// work elements.
#include "gr_sym_test.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_tam.h"
#include "bd_elr.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "bd_gen.h"
#include "bd_tra.h"
#include "bdd.h"
#include "gr_gfx.h"
#include "gr_uti.h"
#include "po_dbg.h"
#include "tk_pg2.h"
#include "tk_pg3.h"
#include "x11_evt.h"
#include "zvco.h"

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

class Dump : public gxtest::Figures {
protected:
    void SetUp() override
    {
        Figures::SetUp();
        if (HasFatalFailure())
            return;
        ancien_elt_ = MAXELT_gen;
        MAXELT_gen = 64;
        ASSERT_NE(alloue_glo_elt(), 0);
        ancien_tam_ = MAXTAM;
        desallocation_tampon(nullptr);
        MAXTAM = 100;
        ASSERT_EQ(allocation_tampon(nullptr), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        istate[IS_MODE_TRACE] = 0;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = n_;
        montre(n_, 2);
        ancien_icol_ = icol_p;
    }
    void TearDown() override
    {
        icol_p = ancien_icol_;
        desallocation_tampon(nullptr);
        MAXTAM = ancien_tam_;
        desalloue_glo_elt();
        MAXELT_gen = ancien_elt_;
        Figures::TearDown();
    }
    // The drawing goes back to this window (an element drawn through window 0 leaves that
    // selected).
    void efface()
    {
        select_fenetre(n_);
        pixel_units();
        sysattribut_tracer(0, 5, 0, 0, 0);
        sysclearall();
        settle();
    }
    Pixels dessin()
    {
        settle();
        return lit();
    }
    // The pixel value a plain line of that colour gets at the middle of (x0, y0)-(x1, y1).
    unsigned long couleur_de(int c, double x0, double y0, double x1, double y1)
    {
        efface();
        sysattribut_tracer(0, c, 0, 0, 0);
        xline(x0, y0, x1, y1);
        settle();
        const unsigned long v = at((int)std::lround((x0 + x1) / 2), (int)std::lround((y0 + y1) / 2));
        efface();
        return v;
    }
    // A buffer element: kind, direction, colour, nine coordinates; its number.
    static int pose(int kind, int trigo, int couleur, std::vector<double> v)
    {
        raz_tam();
        v.resize(9);
        e_fcatam(v.data());
        if (trigo)
            e_sensttam();
        else
            e_senshtam();
        int n = -1;
        EXPECT_EQ(ajoute_elt_tam(kind, 1, couleur, &n), 0);
        return n;
    }
    int32_t ancien_elt_ = 0, ancien_tam_ = 0;
    int ancien_icol_ = 0;
};

std::string capture(const std::function<void()>& f)
{
    testing::internal::CaptureStdout();
    f();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Every lit pixel lies within d of the segment (x0, y0)-(x1, y1).
bool pres(const Pixels& s, double x0, double y0, double x1, double y1, double d)
{
    const double dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
    for (auto [x, y] : s) {
        const double t = std::max(0.0, std::min(1.0, ((x - x0) * dx + (y - y0) * dy) / l2));
        if (std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) > d)
            return false;
    }
    return true;
}

TEST_F(Dump, BufferElementsArePrintedInTheirFormats)
{
    const int a = pose(2, 1, 3, {10, 20, 0, 110.5, 20, 0});
    const int b = pose(3, 0, 3, {110.5, 20, 0, 60.25, 70.75, -1.5, 60.25, 20, 0});
    EDM d;
    init_triedm(&d);
    d.tyray = 2, d.tydep = 1, d.mar1 = 1, d.mar2 = 0, d.rac1 = 0, d.rac2 = 1, d.sgn1 = -1, d.sgn2 = 1;
    d.depdeb = 0.125, d.depfin = -2.5, d.valray = 7;
    ASSERT_EQ(e_struct_edm_tam(&d, b), 1);
    const std::string vu = capture([&] { EXPECT_EQ(debugg(2, 0, 0, 1, 2, a, b, 4), 0); });
    const std::string attendu = "--- type : 2 ---\n"
                                "elt[0]== 10.000000\n"
                                "elt[1]== 20.000000\n"
                                "elt[2]== 0.000000\n"
                                "elt[3]== 110.500000\n"
                                "elt[4]== 20.000000\n"
                                "elt[5]== 0.000000\n"
                                "elt[6]== 0.000000\n"
                                "elt[7]== 0.000000\n"
                                "elt[8]== 0.000000\n"
                                "-----------\n"
                                "--- type : 3 ---\n"
                                "--- sens : 0 ---\n"
                                "elt[0]== 110.500000\n"
                                "elt[1]== 20.000000\n"
                                "elt[2]== 0.000000\n"
                                "elt[3]== 60.250000\n"
                                "elt[4]== 70.750000\n"
                                "elt[5]== -1.500000\n"
                                "elt[6]== 60.250000\n"
                                "elt[7]== 20.000000\n"
                                "elt[8]== 0.000000\n"
                                "-- ordres de depouille nouveau --\n"
                                "type dep=1\n"
                                "type ray=2\n"
                                "ang dep =0.125000 signe -1\n"
                                "ang arr =-2.500000 signe 1\n"
                                "ray dep =7.000000\n"
                                "mar1 1, mar2 0, rac1 0, rac2 1\n"
                                "-----------\n";
    EXPECT_EQ(vu, attendu);
    // Both were drawn; without print nothing is written.
    EXPECT_TRUE(pres(dessin(), 10, 20, 110.5, 20, 60));
    EXPECT_FALSE(dessin().empty());
    EXPECT_EQ(capture([&] { debugg(2, 0, 0, 0, 2, a, b, 4); }), "");
    EXPECT_EQ(istate[IS_ATTR_COULEUR], istate[IS_COULEUR]);
}

// Numbers past the table's end are skipped, not printed with the last element's values.
TEST_F(Dump, ElementsThatCannotBeLoadedAreSkipped)
{
    const int a = pose(2, 1, 3, {10, 20, 0, 110.5, 20, 0});
    const std::string seul = capture([&] { debugg(2, 0, 0, 1, 2, a, a, 4); });
    EXPECT_EQ(capture([&] { debugg(2, 0, 0, 1, 2, a, a + 3, 4); }), seul);
    EXPECT_EQ(capture([&] { debugg(2, 0, 0, 1, 2, a + 1, a + 3, 4); }), "");
    EXPECT_FALSE(seul.empty());
}

TEST_F(Dump, OneRawElementIsPrintedInItsFormat)
{
    double c[9] = {1, 2, 3, 4, 5, 6, 0.5, -0.5, 1e-7};
    const std::string vu = capture([&] { EXPECT_EQ(debugg_elt(0, 1, c, 2, 3), 0); });
    EXPECT_EQ(vu, "--- type : 2 ---\n"
                  "e[0]== 1.000000\n"
                  "e[1]== 2.000000\n"
                  "e[2]== 3.000000\n"
                  "e[3]== 4.000000\n"
                  "e[4]== 5.000000\n"
                  "e[5]== 6.000000\n"
                  "e[6]== 0.500000\n"
                  "e[7]== -0.500000\n"
                  "e[8]== 0.000000\n"
                  "-----------\n");
    EXPECT_EQ(capture([&] { debugg_elt(0, 0, c, 2, 3); }), "");
}

// Own colours of the elements, the background's colour 5 left out.
int propre(int k) { return k % 3 == 2 ? 7 : 2 + k % 3 + k % 2; }

// Colour -2 runs 9, 10, ... 15 and starts again at 9; colour -1 is each element's own; any
// other colour is taken as it is.
TEST_F(Dump, ColoursOfTheElements)
{
    std::vector<int> n;
    for (int k = 0; k < 9; k++)
        n.push_back(pose(2, 1, propre(k), {20.0 + 40 * k, 50, 0, 20.0 + 40 * k, 250, 0}));
    auto couleurs = [&](int couleur, int last) {
        efface();
        debugg(2, 0, 0, 0, 2, n[0], n[size_t(last)], couleur);
        settle();
        std::vector<unsigned long> v;
        for (int k = 0; k <= last; k++)
            v.push_back(at(20 + 40 * k, 150));
        return v;
    };
    const std::vector<unsigned long> trois = couleurs(-2, 2), neuf = couleurs(-2, 8), propres = couleurs(-1, 8),
                                     fixes = couleurs(6, 8);
    for (int k = 0; k < 9; k++) {
        SCOPED_TRACE(k);
        const double x = 20 + 40 * k;
        if (k < 3) {
            EXPECT_EQ(trois[size_t(k)], couleur_de(9 + k, x, 50, x, 250));
        }
        EXPECT_EQ(neuf[size_t(k)], couleur_de(9 + k % 7, x, 50, x, 250));
        EXPECT_EQ(propres[size_t(k)], couleur_de(propre(k), x, 50, x, 250));
        EXPECT_EQ(fixes[size_t(k)], couleur_de(6, x, 50, x, 250));
    }
    EXPECT_NE(neuf[0], neuf[1]);
}

// The edges between consecutive vertices, the closing one left out; one vertex draws nothing.
TEST_F(Dump, PolygonsDrawTheirOpenChain)
{
    const P2 carre[4] = {{50, 50}, {250, 50}, {250, 250}, {50, 250}};
    for (int dim : {3, 2}) {
        SCOPED_TRACE(dim);
        for (int n : {1, 4}) {
            efface();
            PG3 p3 = PG3pg0;
            PG2 p2 = PG2pg0;
            for (int k = 0; k < n; k++) {
                ASSERT_EQ(PG3pgappendC(P3{carre[k].x, carre[k].y, 7}, &p3), 0);
                ASSERT_EQ(PG2pgappendC(carre[k], &p2), 0);
            }
            EXPECT_EQ(dim == 3 ? debug_polygone(0, 0, 4, p3) : debug_polygone2(0, 0, 4, p2), 0);
            PG3pgfreeC(&p3);
            PG2pgfreeC(&p2);
            const Pixels vu = dessin();
            if (n == 1) {
                EXPECT_TRUE(vu.empty());
                continue;
            }
            // Near one of the three edges, each edge lit in its middle, the closing one dark.
            for (auto [x, y] : vu)
                EXPECT_TRUE(pres({{x, y}}, 50, 50, 250, 50, 1.5) || pres({{x, y}}, 250, 50, 250, 250, 1.5) ||
                            pres({{x, y}}, 250, 250, 50, 250, 1.5))
                    << x << " " << y;
            EXPECT_TRUE(on(150, 50));
            EXPECT_TRUE(on(250, 150));
            EXPECT_TRUE(on(150, 250));
            EXPECT_FALSE(on(50, 150));
        }
    }
}

// A raw element of a negative kind is drawn as the element of the positive kind.
TEST_F(Dump, RawElementsTakeTheirKindsAbsoluteValue)
{
    double c[18] = {30, 40, 0, 230, 140, 0, 0, 0, 0, 30, 200, 0, 230, 220, 0, 0, 0, 0};
    int negatifs[2] = {-2, -2}, positifs[2] = {2, 2};
    EXPECT_EQ(debug_brut(0, 0, 5, 2, negatifs, c), 0);
    const Pixels vu = dessin();
    efface();
    debug_brut(0, 0, 5, 2, positifs, c);
    EXPECT_EQ(dessin(), vu);
    EXPECT_FALSE(vu.empty());
    EXPECT_TRUE(on(130, 90));
}

// Work elements: nothing while icol_p is 0; an arc run clockwise draws the pixels of the same arc
// run counter-clockwise; a line between its ends; other kinds nothing.
TEST_F(Dump, WorkElementsThroughTheProgrammingInterface)
{
    montre(n_);
    elt_trav ligne{}, arc{}, inverse{}, marque{};
    ligne.type = 2;
    ligne.g[0] = 40, ligne.g[1] = 60, ligne.g[3] = 240, ligne.g[4] = 160, ligne.g[5] = 9, ligne.g[6] = 9;
    arc.type = 3;
    arc.g[0] = 200, arc.g[1] = 150, arc.g[2] = -80, arc.g[3] = 0.3, arc.g[4] = 2.5;
    inverse = arc;
    std::swap(inverse.g[3], inverse.g[4]);
    marque.type = 4;
    marque.g[0] = 100, marque.g[1] = 100;
    icol_p = 0;
    for (const elt_trav& e : {ligne, arc, marque})
        trace_elt_p(e, n_);
    EXPECT_TRUE(dessin().empty());
    icol_p = 3;
    trace_elt_p(marque, n_);
    EXPECT_TRUE(dessin().empty());
    trace_elt_p(ligne, n_);
    Pixels vu = dessin();
    EXPECT_TRUE(pres(vu, 40, 60, 240, 160, 1.5));
    EXPECT_TRUE(on(140, 110));
    const unsigned long c = at(140, 110);
    EXPECT_EQ(c, couleur_de(3, 40, 60, 240, 160));
    trace_elt_p(arc, n_);
    const Pixels direct = dessin();
    efface();
    trace_elt_p(inverse, n_);
    EXPECT_EQ(dessin(), direct);
    EXPECT_FALSE(direct.empty());
    for (auto [x, y] : direct)
        EXPECT_NEAR(std::hypot(x - 200, y - 150), 80, 2.0) << x << " " << y;
    EXPECT_TRUE(on(200, 230) || on(200, 229) || on(200, 231));
}

// The trajectory table is read the same way: kind, direction of arcs, coordinates, the element's
// own colour for colour -1.
TEST_F(Dump, TrajectoriesArePrintedAndDrawnLikeBufferElements)
{
    ASSERT_EQ(ouvre_bdd_tra(), 0);
    const bool propre_buffer = buf_tra == nullptr;
    if (propre_buffer) {
        ASSERT_EQ(alloc_buf_tra(), 1);
    }
    int t[2];
    const double v[2][9] = {{20, 100, 0, 220, 100, 0, 0, 0, 0}, {220, 100, 0, 120, 200, 2, 120, 100, 0}};
    for (int k = 0; k < 2; k++) {
        raz_tra();
        e_fcatra(v[k]);
        e_sensttra();
        t[k] = ajoute_tra();
        ASSERT_EQ(e_typetra(2 + k, t[k]), 1);
        ASSERT_EQ(e_colortra(propre(k), t[k]), 1);
    }
    efface();
    const std::string vu = capture([&] { EXPECT_EQ(debugg(2, 0, 0, 1, 1, t[0], t[1], -1), 0); });
    settle();
    const unsigned long c0 = at(120, 100);
    EXPECT_EQ(vu, "--- type : 2 ---\n"
                  "elt[0]== 20.000000\nelt[1]== 100.000000\nelt[2]== 0.000000\n"
                  "elt[3]== 220.000000\nelt[4]== 100.000000\nelt[5]== 0.000000\n"
                  "elt[6]== 0.000000\nelt[7]== 0.000000\nelt[8]== 0.000000\n"
                  "-----------\n"
                  "--- type : 3 ---\n"
                  "--- sens : 1 ---\n"
                  "elt[0]== 220.000000\nelt[1]== 100.000000\nelt[2]== 0.000000\n"
                  "elt[3]== 120.000000\nelt[4]== 200.000000\nelt[5]== 2.000000\n"
                  "elt[6]== 120.000000\nelt[7]== 100.000000\nelt[8]== 0.000000\n"
                  "-----------\n");
    EXPECT_EQ(c0, couleur_de(propre(0), 20, 100, 220, 100));
    if (propre_buffer)
        desalloc_buf_tra();
    ferme_bdd_tra();
}

// Each wait takes one key: the keys typed are all used, none comes before the next wait, and no
// wait was left to the watchdog's Escape.
TEST_F(Dump, EachWaitTakesOneKey)
{
    const int a = pose(2, 1, 3, {10, 20, 0, 110, 20, 0});
    const int b = pose(2, 1, 3, {10, 40, 0, 110, 40, 0});
    double c[18] = {30, 40, 0, 230, 140, 0, 0, 0, 0, 30, 200, 0, 230, 220, 0, 0, 0, 0};
    int kinds[2] = {2, 2};
    PG3 carre = PG3pg0;
    for (P3 p : {P3{50, 50, 0}, P3{250, 50, 0}, P3{250, 250, 0}, P3{50, 250, 0}})
        ASSERT_EQ(PG3pgappendC(p, &carre), 0);
    struct Case {
        const char* quoi;
        std::function<void()> dump;
        int touches;
    } cases[] = {
        {"every element and the end", [&] { debugg(2, 1, 1, 0, 2, a, b, 4); }, 3},
        {"the end only", [&] { debugg(2, 0, 1, 0, 2, a, b, 4); }, 1},
        {"one raw element", [&] { debugg_elt(1, 0, c, 2, 4); }, 1},
        {"every edge and the end", [&] { debug_polygone(1, 1, 4, carre); }, 4},
        {"every raw element", [&] { debug_brut(1, 0, 4, 2, kinds, c); }, 2},
    };
    Window e;
    int rx, ry;
    XTranslateCoordinates(peer_, xwindow(n_), DefaultRootWindow(peer_), 200, 150, &rx, &ry, &e);
    zvtest::fake_motion(peer_, rx, ry);
    settle();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.quoi);
        settle();
        grx_flush_tous_evenements();
        const auto debut = std::chrono::steady_clock::now();
        joue_avec(k.dump, [&] {
            for (int t = 0; t < k.touches; t++)
                touche(XK_a + t);
        });
        EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(20));
        // A key left over would come before the next one.
        EXPECT_EQ(joue(xwait, [&] { touche(XK_z); }), 'z');
    }
    PG3pgfreeC(&carre);
}

}  // namespace
