// Drawing of patches and pole structures on the shared X server: the lit pixels against the
// iso-curves, pole polygons and borders computed here, the break keys, and what draws nothing.
#include "ba_dra_test.h"

#include <X11/keysym.h>

#include "bd_cou.h"
#include "bd_geo.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "ge_rch.h"
#include "su_cal_f.h"
#include "zvsu.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

struct Segment {
    double x0, y0, x1, y1;
};

double distance(double x, double y, const Segment& s)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

// Lit pixels not within d of any segment nor within r of any of the points.
int hors(const Pixels& vu, const std::vector<Segment>& segs, double d, const std::vector<std::pair<double, double>>& pts = {},
         double r = 0)
{
    int n = 0;
    for (auto [x, y] : vu) {
        bool pres = false;
        for (const Segment& s : segs)
            pres = pres || distance(x, y, s) <= d;
        for (auto [px, py] : pts)
            pres = pres || std::hypot(x - px, y - py) <= r;
        n += !pres;
    }
    return n;
}

// Some lit pixel within r of (x, y).
bool allume_pres(const Pixels& vu, double x, double y, double r)
{
    for (auto [a, b] : vu)
        if (std::hypot(a - x, b - y) <= r)
            return true;
    return false;
}

class Dessin : public batest::Display {
protected:
    // A 3 x 3 Bezier patch over (40, 40)-(240, 200) in plane 0, its poles on a regular grid: its
    // iso-curves are straight.
    std::vector<double> poles_ = {40, 40, 0, 140, 40, 0, 240, 40, 0, 40, 120, 0, 140, 120, 0,
                                  240, 120, 0, 40, 200, 0, 140, 200, 0, 240, 200, 0};
    CARREAU carreau(int nb, int nbu, int nbv)
    {
        CARREAU c;
        init_carreau(&c);
        c.cas = 1;
        c.nbpu = c.nbpv = 3;
        c.nb = nb;
        c.nbu = nbu;
        c.nbv = nbv;
        c.adrpts = poles_.data();
        return c;
    }
    // Iso-curves u = k / nbu and v = k / nbv of that patch.
    static std::vector<Segment> isos(int nbu, int nbv)
    {
        std::vector<Segment> s;
        for (int k = 0; k <= nbu; k++)
            s.push_back({40 + 200.0 * k / nbu, 40, 40 + 200.0 * k / nbu, 200});
        for (int k = 0; k <= nbv; k++)
            s.push_back({40, 40 + 160.0 * k / nbv, 240, 40 + 160.0 * k / nbv});
        return s;
    }
    std::vector<std::pair<double, double>> poles() const
    {
        std::vector<std::pair<double, double>> p;
        for (size_t i = 0; i < poles_.size(); i += 3)
            p.push_back({poles_[i], poles_[i + 1]});
        return p;
    }
    // A surface element of plane 0 with an empty grid of nbcu x nbcv patches (nb 4, one
    // interval each way), for its patches to be stored.
    int surface_vide(int nbcu, int nbcv)
    {
        const int e = element(110, {0, 0, 0});
        EXPECT_TRUE(cre_sur(e));
        SURF s;
        init_surface(&s);
        s.nbcu = nbcu, s.nbcv = nbcv, s.cas = 1, s.nb = 4, s.nbu = s.nbv = 1;
        EXPECT_EQ(e_struct_surface(&s, e), 1);
        return e;
    }
    // Presses a key and waits until the layer can read it.
    void presse(KeySym k)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(n_), &a);
        Window e;
        int rx, ry;
        XTranslateCoordinates(peer_, xwindow(n_), DefaultRootWindow(peer_), a.width / 2, a.height / 2, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        touche(k);
        for (int i = 0; i < 400; i++) {
            XSync(peer_, False);
            XSync(x11_disp, False);
            XEvent ev;
            if (XCheckTypedEvent(x11_disp, KeyPress, &ev)) {
                XPutBackEvent(x11_disp, &ev);
                break;
            }
            usleep(5000);
        }
    }
};

TEST_F(Dessin, PatchGridFollowsItsIsoCurves)
{
    const struct {
        int nb, nbu, nbv;
    } cas[] = {{4, 2, 1}, {10, 4, 2}, {6, 0, 3}};
    for (const auto& e : cas) {
        SCOPED_TRACE(testing::Message() << e.nbu << " x " << e.nbv);
        CARREAU c = carreau(e.nb, e.nbu, e.nbv);
        const Pixels vu = trace([&] { EXPECT_EQ(plcarreau(n_, &c, 0), 0); });
        // An interval count of 0 draws the borders only.
        const int nbu = e.nbu ? e.nbu : 1, nbv = e.nbv ? e.nbv : 1;
        EXPECT_EQ(hors(vu, isos(nbu, nbv), 1.5), 0);
        for (const Segment& s : isos(nbu, nbv))
            EXPECT_TRUE(allume_pres(vu, (s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2, 1.5)) << s.x0 << " " << s.y0;
        if (e.nbu == 0) {
            EXPECT_FALSE(allume_pres(vu, 140, 100, 3)) << "no iso-curve u = 0.5";
        }
    }
}

TEST_F(Dessin, PoleNetsMarkEveryPoleAndJoinThem)
{
    CARREAU c = carreau(4, 1, 1);
    const Pixels sans = trace([&] { plcarreau(n_, &c, 0); });
    const Pixels avec = trace([&] { plcarreau(n_, &c, 1); });
    // The net's legs lie on the grid lines through the poles; the markers around the poles.
    EXPECT_EQ(hors(avec, isos(2, 2), 1.5, poles(), 6), 0);
    for (auto [x, y] : poles())
        EXPECT_TRUE(allume_pres(avec, x, y, 3)) << x << ", " << y;
    EXPECT_TRUE(allume_pres(avec, 140, 100, 1.5)) << "the legs through the middle pole";
    EXPECT_FALSE(allume_pres(sans, 140, 100, 3)) << "no leg without the poles";

    // The same net as a surface element's pole structure.
    const int e = surface_vide(1, 1);
    CARREAU d = c;
    ASSERT_EQ(alloue_adpts_car(3, 3, 0, &d.adrpts), 1);
    std::memcpy(d.adrpts, poles_.data(), poles_.size() * sizeof(double));
    ASSERT_EQ(e_carreau_surface(&d, 0, 0, e), 1);
    traitebdddra(e);
    const Pixels net = trace([&] { EXPECT_EQ(trace_eltpol(n_, e), 0); });
    EXPECT_EQ(hors(net, isos(2, 2), 1.5, poles(), 6), 0);
    for (auto [x, y] : poles())
        EXPECT_TRUE(allume_pres(net, x, y, 3)) << x << ", " << y;
    EXPECT_TRUE(allume_pres(net, 140, 80, 1.5)) << "a leg";

    // Its border polylines from the display record: the interior grid line stays dark.
    const Pixels bords = trace([&] { EXPECT_EQ(pl4iso_carreau(n_, e), 0); });
    EXPECT_EQ(hors(bords, isos(1, 1), 1.5), 0);
    for (const Segment& g : isos(1, 1))
        EXPECT_TRUE(allume_pres(bords, (g.x0 + g.x1) / 2, (g.y0 + g.y1) / 2, 1.5));
}

TEST_F(Dessin, CurvePolygonsAndSegmentEnds)
{
    // A rational Bezier curve of 3 poles, the middle one weighted 2: drawn at (100, 160).
    COURBE k;
    init_courbe(&k);
    k.cas = 2, k.rat = 1, k.nbp = 3;
    double p[12] = {50, 50, 0, 1, 200, 320, 0, 2, 300, 60, 0, 1};
    k.adrpts = static_cast<double*>(mallocC(sizeof p));
    std::memcpy(k.adrpts, p, sizeof p);
    const int e = element(101, {50, 50, 0, 300, 60, 0});
    ASSERT_TRUE(cre_cou(e));
    ASSERT_TRUE(e_struct_courbe(&k, e));
    const std::vector<std::pair<double, double>> pp = {{50, 50}, {100, 160}, {300, 60}};
    const Pixels vu = trace([&] { trace_eltpol(n_, e); });
    EXPECT_EQ(hors(vu, {{50, 50, 100, 160}, {100, 160, 300, 60}}, 1.5, pp, 6), 0);
    for (auto [x, y] : pp)
        EXPECT_TRUE(allume_pres(vu, x, y, 3));
    // A quarter arc about (100, 100) from (200, 100) to (100, 200), in its exact rational form:
    // the polygon (200, 100), (200, 200), (100, 200).
    bstate[BS_NURBSBSPLINE] = 0;
    const int a = element(3, {200, 100, 0, 100, 200, 0, 100, 100, 0});
    const std::vector<std::pair<double, double>> qa = {{200, 100}, {200, 200}, {100, 200}};
    const Pixels arc = trace([&] { trace_eltpol(n_, a); });
    EXPECT_EQ(hors(arc, {{200, 100, 200, 200}, {200, 200, 100, 200}}, 1.5, qa, 6), 0);
    for (auto [x, y] : qa)
        EXPECT_TRUE(allume_pres(arc, x, y, 3)) << x << ", " << y;
    // A segment: its two end poles, nothing between.
    const int s = element(2, {60, 70, 0, 260, 170, 0});
    const Pixels bouts = trace([&] { trace_eltpol(n_, s); });
    EXPECT_EQ(hors(bouts, {}, 0, {{60, 70}, {260, 170}}, 6), 0);
    EXPECT_TRUE(allume_pres(bouts, 60, 70, 3));
    EXPECT_TRUE(allume_pres(bouts, 260, 170, 3));
    sysattribut_tracer_intensite(0);
}

// A surface element of 2 x 2 flat patches over (40, 40)-(240, 200), patch (row i, column j)
// over x 40 + 100 j to 140 + 100 j, y 40 + 80 i to 120 + 80 i.
class Bords : public Dessin {
protected:
    int surface()
    {
        const int e = surface_vide(2, 2);
        for (int i = 0; i < 2; i++)
            for (int j = 0; j < 2; j++) {
                CARREAU c;
                init_carreau(&c);
                c.cas = 1, c.nbpu = c.nbpv = 2, c.nb = 4, c.nbu = c.nbv = 1;
                EXPECT_EQ(alloue_adpts_car(2, 2, 0, &c.adrpts), 1);
                const double x0 = 40 + 100 * j, y0 = 40 + 80 * i;
                const double p[12] = {x0, y0, 0, x0 + 100, y0, 0, x0, y0 + 80, 0, x0 + 100, y0 + 80, 0};
                std::memcpy(c.adrpts, p, sizeof p);
                EXPECT_EQ(e_carreau_surface(&c, i, j, e), 1);
            }
        return e;
    }
    // The pixel value a line in colour k gives.
    unsigned long couleur(int k)
    {
        sysattribut_tracer(0, 5, 0, 0, 0);
        sysclearall();
        sysattribut_tracer(0, k, 0, 0, 0);
        xline(300, 250, 340, 250);
        settle();
        const unsigned long v = at(320, 250);
        sysattribut_tracer(0, 5, 0, 0, 0);
        sysclearall();
        settle();
        return v;
    }
    static constexpr Segment V0{40, 40, 240, 40}, U0{40, 40, 40, 200}, V1{40, 200, 240, 200}, U1{240, 40, 240, 200};
    static double mx(const Segment& g) { return (g.x0 + g.x1) / 2; }
    static double my(const Segment& g) { return (g.y0 + g.y1) / 2; }
};

// Each border mode draws its border of the surface, the patches of its row or column each for
// its part, and nothing else.
TEST_F(Bords, EachModeDrawsItsBorder)
{
    const int e = surface();
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    int proj = 1;
    ASSERT_TRUE(elt_valid_c(n_, &proj, e, cadre, 0));
    const struct {
        int mode;
        Segment bord;
    } cas[] = {{64, V0}, {65, U0}, {67, V1}, {68, U1}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mode);
        const Pixels vu = trace([&] { EXPECT_EQ(plsur_3d(proj, cadre, e, c.mode, n_), 0); });
        EXPECT_EQ(hors(vu, {c.bord}, 1.5), 0) << "nothing off the border";
        const Box b = box(vu);
        EXPECT_NEAR(b.x0, std::min(c.bord.x0, c.bord.x1), 1.5);
        EXPECT_NEAR(b.x1, std::max(c.bord.x0, c.bord.x1), 1.5);
        EXPECT_NEAR(b.y0, std::min(c.bord.y0, c.bord.y1), 1.5);
        EXPECT_NEAR(b.y1, std::max(c.bord.y0, c.bord.y1), 1.5);
        // Both patches along it drew their part: a lit pixel a quarter and three quarters along.
        for (double f : {0.25, 0.75})
            EXPECT_TRUE(allume_pres(vu, c.bord.x0 + f * (c.bord.x1 - c.bord.x0), c.bord.y0 + f * (c.bord.y1 - c.bord.y0), 1.5))
                << f;
    }
}

// The border drawing of a surface: the borders of the colours not 0, each in its colour; the
// drawing mode item kept.
TEST_F(Bords, IsoSurfaceDrawsTheChosenBordersInTheirColours)
{
    const int e = surface();
    const struct {
        int v0, u0, v1, u1;
    } cas[] = {{3, 0, 0, 0}, {0, 0, 0, 4}, {0, 6, 2, 0}, {3, 4, 6, 2}};
    const unsigned long fond = fond_;
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.v0 << " " << c.u0 << " " << c.v1 << " " << c.u1);
        const std::pair<Segment, int> bords[] = {{V0, c.v0}, {U0, c.u0}, {V1, c.v1}, {U1, c.u1}};
        std::vector<Segment> choisis;
        for (const auto& [g, k] : bords)
            if (k) choisis.push_back(g);
        istate[IS_MODE_TRACE] = 3;
        const Pixels vu = trace([&] { EXPECT_EQ(plisosurface(n_, e, c.v0, c.u0, c.v1, c.u1), 0); });
        EXPECT_EQ(istate[IS_MODE_TRACE], 3);
        istate[IS_MODE_TRACE] = 0;
        EXPECT_EQ(hors(vu, choisis, 1.5), 0);
        std::vector<unsigned long> attendu;
        for (const auto& [g, k] : bords) attendu.push_back(k ? couleur(k) : fond);
        // Read back after the reference lines: draw again, then look at each border's middle.
        trace([&] { plisosurface(n_, e, c.v0, c.u0, c.v1, c.u1); });
        for (size_t i = 0; i < 4; i++) {
            const Segment& g = bords[i].first;
            // The middle of a border lies on the seam of two patches: look a quarter along.
            const int x = int(std::lround(g.x0 + 0.25 * (g.x1 - g.x0))), y = int(std::lround(g.y0 + 0.25 * (g.y1 - g.y0)));
            EXPECT_EQ(at(x, y), attendu[i]) << "border " << i;
        }
    }
}

// The four borders of one patch, thick, each in its colour, whether drawn once or erased first.
TEST_F(Bords, PatchBordersInTheirColours)
{
    const unsigned long c3 = couleur(3), c4 = couleur(4), c6 = couleur(6), c2 = couleur(2);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        CARREAU c = carreau(4, 1, 1);
        istate[IS_NB_COURBES] = 8;
        const Pixels vu = trace([&] { EXPECT_EQ(plfrontieres(mode, c, 3, 4, 6, 2), 0); });
        EXPECT_EQ(hors(vu, {V0, V1, U0, U1}, 2.5), 0);
        EXPECT_FALSE(allume_pres(vu, 140, 120, 10)) << "nothing inside the patch";
        EXPECT_EQ(at(90, 40), c3) << "v = 0";
        EXPECT_EQ(at(90, 200), c4) << "v = 1";
        EXPECT_EQ(at(40, 80), c6) << "u = 0";
        EXPECT_EQ(at(240, 80), c2) << "u = 1";
    }
}

TEST_F(Dessin, WhatDrawsNothing)
{
    CARREAU c = carreau(4, 1, 1);
    const int e = element(5, {0, 0, 0, 100, 100, 0});
    double cadre[4];
    cadre_exact_fenetre(n_, cadre);
    EXPECT_TRUE(trace([&] { EXPECT_EQ(trace_eltpol(n_, e), 0); }).empty()) << "a line carries no poles";
    EXPECT_TRUE(trace([&] { EXPECT_EQ(plsur_3d(2, cadre, e, 74, n_), 0); }).empty()) << "projection flag 2";
    EXPECT_TRUE(trace([&] { EXPECT_EQ(plcarreau(-1, &c, 1), 0); }).empty()) << "a negative window";
}

// A break key waiting stops the grid at the next poll: 5 and 1 are given back, the rest of the
// grid and the pole net are not drawn.
TEST_F(Dessin, BreakKeysStopTheGrid)
{
    for (KeySym k : {XK_plus, XK_Escape}) {
        CARREAU c = carreau(4, 2, 2);
        double cadre[4];
        cadre_exact_fenetre(n_, cadre);
        int r = -1;
        const Pixels vu = trace([&] {
            presse(k);
            r = plcarreau_simple(0, cadre, c, 0.5, 0.25, 0.5, 0.25, 1);
        });
        EXPECT_EQ(r, k == XK_plus ? 5 : 1);
        // '+' comes after the Shift press, which the first poll takes without a code.
        const std::vector<Segment> faits = k == XK_plus ? std::vector<Segment>{{40, 40, 40, 200}, {140, 40, 140, 200}}
                                                        : std::vector<Segment>{{40, 40, 40, 200}};
        EXPECT_EQ(hors(vu, faits, 1.5), 0) << "key " << k;
        EXPECT_FALSE(allume_pres(vu, 240, 120, 3)) << "the curve u = 1 is not drawn";
        EXPECT_TRUE(allume_pres(vu, 40, 120, 1.5));
    }
}

}  // namespace
