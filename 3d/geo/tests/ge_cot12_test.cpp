// Construction of linear dimensions: hand-made drawings of each placement case, seeded random
// point pairs against an own projection, the command's placement values, the automatic case,
// and failed allocations of the built arrays.
#include "ge_test.h"

#include "ge_alloc_echec.h"
#include "ge_cotlin.h"
#include "ba_cot.h"
#include "gr_fon.h"
#include "zvtest.h"

#include <random>
#include <string>
#include <vector>

// Failures on request of the library's own allocations (the test binary links its objects).
namespace getest {
std::atomic<int> echec_malloc{0};
std::atomic<unsigned> echec_taille{0};
std::atomic<bool> echec_taille_tenu{false};
std::atomic<int> echecs_taille{0};
}
extern "C" void* __real__Z7mallocCj(unsigned int);
extern "C" void* __wrap__Z7mallocCj(unsigned int taille)
{
    if (getest::echec_malloc > 0 && --getest::echec_malloc == 0)
        return nullptr;
    unsigned t = taille;
    if (taille != 0 && getest::echec_taille_tenu && taille == getest::echec_taille) {
        ++getest::echecs_taille;
        return nullptr;
    }
    if (taille != 0 && getest::echec_taille.compare_exchange_strong(t, 0))
        return nullptr;
    return __real__Z7mallocCj(taille);
}

namespace {

constexpr double kEps = 1e-9;

struct Seg {
    double x1, y1, x2, y2;
};
struct Pt2 {
    double x, y;
};

// Texts are measured with the default vector font: a character is hautc x ratiot = 2 wide.
class ConstructionCoteLin : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (HasFatalFailure())
            return;
        snprintf(sstate[33], LONG_SSTATE, "%s", dir_.path().c_str());
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
    }
    void TearDown() override
    {
        getest::echec_malloc = 0;
        getest::echec_taille = 0;
        desalloue_tab_font();
        Base::TearDown();
    }
    // Extension lines and dimension line drawn, extension lines 2 past the line, the line 3
    // past them, pulled back 1 from the points; text 2 high, arrows of code 2 and size 3.
    static COTATION record(int specif, double dist, double dmin = 0)
    {
        COTATION c;
        initialise_cotation(&c);
        c.type_cote_general = 20;
        c.type_cote_specif = specif;
        c.type_cote_format = 0;
        c.nplan = 0;
        c.altitude = 7;
        c.flag_trait = 1 | 2 | 4 | 8;
        c.offset_attache = 2, c.offset_ligne_cote = 3, c.offset_retrait = 1;
        c.nb_double = 2;
        c.dou[0] = dist, c.dou[1] = dmin, c.dou[2] = c.dou[3] = 0;
        c.tailfleche = 3, c.typfleche1 = c.typfleche2 = 2;
        c.justif = 0, c.dx = c.dy = 0;
        c.norme = 0, c.nb_car_ap = 0, c.flag_texte = 0;
        c.prfx[0] = c.cotnom[0] = c.sufx[0] = 0;
        c.tl1 = c.tl2 = 0;
        c.hautc = 2, c.ratiot = 1, c.anglet = 0, c.inclint = 0;
        snprintf(c.nom_font, 80, "%s", "ISO.ASC");
        c.typcadre = 0;
        return c;
    }
    static ELT_COTATION point_ref(double x, double y)
    {
        ELT_COTATION e;
        initialise_elt_cotation(&e);
        e.typdef = 2, e.nplan = 0;
        e.fca[0] = e.fcaproj[0] = x, e.fca[1] = e.fcaproj[1] = y;
        return e;
    }
    // The reference direction: the x axis, or a picked line.
    static ELT_COTATION direction(double x1 = 0, double y1 = 0, double x2 = 1, double y2 = 0)
    {
        ELT_COTATION e;
        initialise_elt_cotation(&e);
        e.typdef = 3, e.nplan = 0;
        e.fcaproj[0] = x1, e.fcaproj[1] = y1, e.fcaproj[3] = x2, e.fcaproj[4] = y2;
        return e;
    }
    struct Construite {
        int r = 0;
        COTATION c{};
        std::vector<Seg> segs;
        std::vector<double> pnt;
        std::vector<int> bits;
        std::vector<double> reel;
        std::string texte;
    };
    // Builds c into arrays of alloc_fca_cote, copies what it built and gives every block back.
    static Construite construit(COTATION c, Pt2 a, Pt2 b, ELT_COTATION e3 = direction())
    {
        Construite k;
        EXPECT_EQ(alloc_fca_cote(&c), 0);
        k.r = construit_cote_lin(&c, point_ref(a.x, a.y), point_ref(b.x, b.y), e3);
        for (int i = 0; i < c.nb_seg; i++)
            k.segs.push_back({c.tab_seg[4 * i], c.tab_seg[4 * i + 1], c.tab_seg[4 * i + 2], c.tab_seg[4 * i + 3]});
        if (c.tab_pnt)
            k.pnt.assign(c.tab_pnt, c.tab_pnt + 2 * c.nb_pnt);
        for (int i = 0; i < 7; i++)
            k.bits.push_back(c.tab_bit[i]);
        k.reel.assign(c.tab_reel, c.tab_reel + 3);
        k.texte = c.tab_ch80;
        desalloc_fca_cote(&c);
        k.c = c;
        return k;
    }
    zvtest::TempDir dir_;
};

void expect_segs(const std::vector<Seg>& lu, const std::vector<Seg>& attendu, const char* quoi)
{
    ASSERT_EQ(lu.size(), attendu.size()) << quoi;
    for (size_t i = 0; i < lu.size(); i++) {
        EXPECT_NEAR(lu[i].x1, attendu[i].x1, kEps) << quoi << " segment " << i;
        EXPECT_NEAR(lu[i].y1, attendu[i].y1, kEps) << quoi << " segment " << i;
        EXPECT_NEAR(lu[i].x2, attendu[i].x2, kEps) << quoi << " segment " << i;
        EXPECT_NEAR(lu[i].y2, attendu[i].y2, kEps) << quoi << " segment " << i;
    }
}

void expect_pnt(const std::vector<double>& pnt, int i, Pt2 p, const char* quoi)
{
    ASSERT_GE(pnt.size(), size_t(2 * i + 2)) << quoi;
    EXPECT_NEAR(pnt[2 * i], p.x, kEps) << quoi << " point " << i;
    EXPECT_NEAR(pnt[2 * i + 1], p.y, kEps) << quoi << " point " << i;
}

// Horizontal from (0, 0) to (100, 0), line 10 above: the text "100" (6 x 2) centred on the
// line's middle, its box 0.4 larger on every side, the line broken around the box.
TEST_F(ConstructionCoteLin, HorizontalDimensionDrawnByHand)
{
    const auto k = construit(record(1, 10), {0, 0}, {100, 0});
    ASSERT_EQ(k.r, 0);
    EXPECT_EQ(k.texte, "100");
    expect_segs(k.segs,
                {{0, 1, 0, 12}, {-3, 10, 46.6, 10}, {53.4, 10, 103, 10}, {100, 1, 100, 12}}, "horizontal");
    expect_pnt(k.pnt, 0, {47, 9}, "text frame");
    expect_pnt(k.pnt, 1, {53, 11}, "text frame");
    expect_pnt(k.pnt, 3, {46.6, 8.6}, "box frame");
    expect_pnt(k.pnt, 4, {53.4, 11.4}, "box frame");
    expect_pnt(k.pnt, 6, {0, 10}, "left arrow tip");
    expect_pnt(k.pnt, 7, {100, 10}, "right arrow tip");
    expect_pnt(k.pnt, 8, {1, 0}, "arrows point outwards from the text between them");
    EXPECT_EQ(k.bits[3], 2);
    EXPECT_EQ(k.bits[4], 2);
    EXPECT_EQ(k.bits[5], 0);
    EXPECT_EQ(k.reel, (std::vector<double>{7, 0, 3}));
    EXPECT_EQ(k.c.nb_pnt, 0) << "given back";
    // The extent: the segments and the box, at the altitude.
    const double fca[6] = {-3, 1, 7, 103, 12, 7};
    for (int i = 0; i < 6; i++)
        EXPECT_NEAR(k.c.fca[i], fca[i], kEps) << i;
}

// Aligned from (0, 0) to (30, 40), 5 to the left: u = (0.6, 0.8), n = (-0.8, 0.6); the line
// from (-4, 3) to (26, 43), the text "50" (4 long) centred on (11, 23), its box 2.4 along u from
// the centre on each side.
TEST_F(ConstructionCoteLin, SlantedDimensionDrawnByHand)
{
    COTATION c = record(0, 5);
    c.flag_trait = 1 | 2 | 4;
    c.offset_attache = c.offset_ligne_cote = c.offset_retrait = 0;
    const auto k = construit(c, {0, 0}, {30, 40}, direction(0, 0, 0, 0));
    ASSERT_EQ(k.r, 0);
    EXPECT_EQ(k.texte, "50");
    expect_segs(k.segs, {{0, 0, -4, 3}, {-4, 3, 9.56, 21.08}, {12.44, 24.92, 26, 43}, {30, 40, 26, 43}}, "slanted");
    // Text frame p0 = centre - 2 u - 1 n.
    expect_pnt(k.pnt, 0, {10.6, 20.8}, "text frame");
    expect_pnt(k.pnt, 6, {-4, 3}, "left tip");
    expect_pnt(k.pnt, 7, {26, 43}, "right tip");
    expect_pnt(k.pnt, 8, {0.6, 0.8}, "arrow direction");
}

// Points given right to left: the measuring angle pi is turned to 0 so that the text reads left
// to right and the offset changes sign; the drawing is that of the points given left to right.
TEST_F(ConstructionCoteLin, TextTurnedToReadLeftToRight)
{
    const auto g = construit(record(0, 10), {100, 0}, {0, 0}, direction(0, 0, 0, 0));
    const auto d = construit(record(0, -10), {0, 0}, {100, 0}, direction(0, 0, 0, 0));
    ASSERT_EQ(g.r, 0);
    expect_segs(g.segs,
                {{0, -1, 0, -12}, {-3, -10, 46.6, -10}, {53.4, -10, 103, -10}, {100, -1, 100, -12}},
                "right to left");
    expect_segs(d.segs, g.segs, "left to right");
    ASSERT_EQ(g.pnt.size(), d.pnt.size());
    for (size_t i = 0; i < g.pnt.size(); i++)
        EXPECT_NEAR(g.pnt[i], d.pnt[i], kEps) << i;
    expect_pnt(g.pnt, 0, {47, -11}, "text upright below the points");
    expect_pnt(g.pnt, 1, {53, -9}, "text upright below the points");
    // Measured towards the lower left (5 pi / 4): read along pi / 4 from the lower point, the
    // line kept 10 across the measuring direction from the first point.
    const double r = 10 / std::sqrt(2.0);
    const auto v = construit(record(0, 10), {100, 100}, {0, 0}, direction(0, 0, 0, 0));
    ASSERT_EQ(v.r, 0);
    expect_pnt(v.pnt, 6, {r, -r}, "lower tip");
    expect_pnt(v.pnt, 7, {100 + r, 100 - r}, "upper tip");
    EXPECT_NEAR(v.pnt[4] - v.pnt[0], v.pnt[5] - v.pnt[1], kEps) << "text base along (1, 1)";
    EXPECT_GT(v.pnt[4] - v.pnt[0], 0) << "text base along (1, 1)";
    // Straight down (3 pi / 2) is not turned.
    const auto w = construit(record(0, 10), {0, 100}, {0, 0}, direction(0, 0, 0, 0));
    expect_pnt(w.pnt, 6, {10, 100}, "upper tip first");
    expect_pnt(w.pnt, 7, {10, 0}, "lower tip");
}

// Half dimensions: the side of the first picked point loses its extension line, its overhang
// and its arrow; the line runs from the text to the kept end. Format 2 keeps no line at all.
TEST_F(ConstructionCoteLin, HalfDimensionKeepsTheSideOfTheSecondPoint)
{
    const struct {
        const char* quoi;
        int format;
        Pt2 a, b;
        std::vector<Seg> segs;
        int fleche1, fleche2;
    } cas[] = {
        {"first point left", 1, {0, 0}, {100, 0}, {{46.6, 10, 46.6, 10}, {53.4, 10, 103, 10}, {100, 1, 100, 12}}, 1, 2},
        {"first point right", 1, {100, 0}, {0, 0}, {{0, 1, 0, 12}, {-3, 10, 46.6, 10}, {53.4, 10, 53.4, 10}}, 2, 1},
        {"no line", 2, {0, 0}, {100, 0}, {{100, 1, 100, 12}}, 1, 1},
    };
    for (const auto& k : cas) {
        COTATION c = record(1, 10);
        c.type_cote_format = k.format;
        const auto r = construit(c, k.a, k.b);
        ASSERT_EQ(r.r, 0) << k.quoi;
        expect_segs(r.segs, k.segs, k.quoi);
        EXPECT_EQ(r.bits[3], k.fleche1) << k.quoi;
        EXPECT_EQ(r.bits[4], k.fleche2) << k.quoi;
        EXPECT_EQ(r.c.typfleche1, k.fleche1) << k.quoi << ": the record too";
        EXPECT_EQ(r.c.typfleche2, k.fleche2) << k.quoi;
    }
}

// Minimum and fixed extension lengths, horizontal dimensions without overhangs or pull-back.
TEST_F(ConstructionCoteLin, MinimumAndFixedExtensionLength)
{
    const struct {
        const char* quoi;
        Pt2 a, b;
        double dist, dmin;
        bool fixe;
        Seg gauche, droite;  // the extension lines
    } cas[] = {
        {"line too near: moved out to dmin", {0, 0}, {100, 0}, 2, 5, false, {0, 0, 0, 5}, {100, 0, 100, 5}},
        {"second point beyond the line: dmin past it", {0, 0}, {100, 20}, 10, 5, false, {0, 0, 0, 25}, {100, 20, 100, 25}},
        {"second point too near: dmin from it", {0, 0}, {100, 8}, 10, 5, false, {0, 0, 0, 13}, {100, 8, 100, 13}},
        {"far enough: kept", {0, 0}, {100, 0}, 10, 5, false, {0, 0, 0, 10}, {100, 0, 100, 10}},
        {"dmin 0: nothing applies", {0, 0}, {100, 20}, 10, 0, true, {0, 0, 0, 10}, {100, 20, 100, 10}},
        {"fixed: left line cut to dmin", {0, 0}, {100, 20}, 40, 5, true, {0, 35, 0, 40}, {100, 20, 100, 40}},
        {"fixed: right line cut to dmin", {0, 20}, {100, 0}, 3, 5, true, {0, 20, 0, 25}, {100, 20, 100, 25}},
    };
    for (const auto& k : cas) {
        COTATION c = record(1, k.dist, k.dmin);
        c.flag_trait = 1 | 2 | (k.fixe ? 16 : 0);
        c.offset_attache = c.offset_ligne_cote = c.offset_retrait = 0;
        const auto r = construit(c, k.a, k.b);
        ASSERT_EQ(r.r, 0) << k.quoi;
        ASSERT_EQ(r.segs.size(), 2u) << k.quoi;
        expect_segs(r.segs, {k.gauche, k.droite}, k.quoi);
    }
}

// Texts outside and arrows covered by the text.
TEST_F(ConstructionCoteLin, TextOutsideAndArrowsUnderTheText)
{
    // After the right end, 3 above the line: the text centre (104, 13), its box from x 100.6 to
    // 107.4 and y 11.6 to 14.4; the line reaches under it; the arrows point inwards.
    COTATION c = record(1, 10);
    c.justif = 7, c.dy = 3;
    const auto d = construit(c, {0, 0}, {100, 0});
    ASSERT_EQ(d.r, 0);
    expect_segs(d.segs, {{0, 1, 0, 12}, {-3, 10, 107.4, 10}, {100, 1, 100, 12}}, "text outside");
    expect_pnt(d.pnt, 3, {100.6, 11.6}, "box frame");
    expect_pnt(d.pnt, 8, {-1, 0}, "arrows pointing inwards");
    EXPECT_EQ(d.bits[3], 2);
    EXPECT_EQ(d.bits[4], 2);

    // From (0, 0) to (4, 0): "AB 4" (8 long) centred on (2, 10) covers both tips; the tips are
    // not drawn while the record keeps its codes.
    c = record(1, 10);
    snprintf(c.prfx, 80, "%s", "AB");
    const auto i = construit(c, {0, 0}, {4, 0});
    ASSERT_EQ(i.r, 0);
    EXPECT_EQ(i.texte, "AB 4");
    expect_segs(i.segs,
                {{0, 1, 0, 8.6}, {0, 11.4, 0, 12}, {-3, 10, -2.4, 10}, {6.4, 10, 7, 10}, {4, 1, 4, 8.6}, {4, 11.4, 4, 12}},
                "arrows inside, the extension lines broken too");
    EXPECT_EQ(i.bits[3], 1);
    EXPECT_EQ(i.bits[4], 1);
    EXPECT_EQ(i.c.typfleche1, 2);
    EXPECT_EQ(i.c.typfleche2, 2);

    // A forced text is marked in the drawing.
    c = record(1, 10);
    c.flag_texte = 1;
    snprintf(c.cotnom, 80, "%s", "X");
    const auto f = construit(c, {0, 0}, {100, 0});
    EXPECT_EQ(f.texte, "X");
    EXPECT_EQ(f.bits[5], 1);
}

// Slanted extension lines: the tips move along the line by the length of each extension line
// times the tangent of the slant.
TEST_F(ConstructionCoteLin, SlantedExtensionLines)
{
    COTATION c = record(1, 10);
    c.flag_trait = 1 | 2;
    c.offset_attache = c.offset_ligne_cote = c.offset_retrait = 0;
    c.nb_double = 3;
    c.dou[2] = std::atan(0.5);
    const auto r = construit(c, {0, 0}, {100, 4});
    ASSERT_EQ(r.r, 0);
    expect_segs(r.segs, {{0, 0, 5, 10}, {100, 4, 103, 10}}, "slanted");
    expect_pnt(r.pnt, 6, {5, 10}, "left tip");
    expect_pnt(r.pnt, 7, {103, 10}, "right tip");
}

// Over seeded random point pairs and directions, the value text and the dimension line agree
// with a projection computed here.
TEST_F(ConstructionCoteLin, RandomPairsAgainstOwnProjection)
{
    std::mt19937 gen(4211);
    std::uniform_real_distribution<double> u(-500, 500), o(-80, 80);
    std::uniform_int_distribution<int> t(0, 4);
    int faits = 0;
    for (int n = 0; n < 300; n++) {
        const Pt2 a{u(gen), u(gen)}, b{u(gen), u(gen)};
        const int itype = t(gen);
        const Pt2 r1{u(gen), u(gen)}, r2{u(gen), u(gen)};
        double dx = b.x - a.x, dy = b.y - a.y;
        if (itype != 0)
            dx = r2.x - r1.x, dy = r2.y - r1.y;
        if (itype == 2 || itype == 4) {
            const double x = dx;
            dx = -dy, dy = x;
        }
        const double l = std::hypot(dx, dy);
        dx /= l, dy /= l;
        if (std::fabs(dx) < 1e-6)
            continue;
        const double dist = o(gen);
        COTATION c = record(itype, dist);
        c.nb_car_ap = 4;
        const auto k = construit(c, a, b, direction(r1.x, r1.y, r2.x, r2.y));
        ASSERT_EQ(k.r, 0);
        const double valeur = std::fabs((b.x - a.x) * dx + (b.y - a.y) * dy);
        EXPECT_NEAR(std::stod(k.texte), valeur, 0.6e-4) << n << " " << k.texte;
        // The line lies dist from a across the measuring direction; its ends are the feet of
        // both points, the left one in reading order first.
        const Pt2 f1{a.x - dist * dy, a.y + dist * dx};
        const double s = (b.x - a.x) * dx + (b.y - a.y) * dy;
        const Pt2 f2{f1.x + s * dx, f1.y + s * dy};
        const double rx = dx < 0 ? -dx : dx, ry = dx < 0 ? -dy : dy;
        const bool f1_gauche = f1.x * rx + f1.y * ry <= f2.x * rx + f2.y * ry;
        const Pt2 g = f1_gauche ? f1 : f2, d = f1_gauche ? f2 : f1;
        EXPECT_NEAR(k.pnt[12], g.x, 1e-7) << n;
        EXPECT_NEAR(k.pnt[13], g.y, 1e-7) << n;
        EXPECT_NEAR(k.pnt[14], d.x, 1e-7) << n;
        EXPECT_NEAR(k.pnt[15], d.y, 1e-7) << n;
        faits++;
    }
    EXPECT_GT(faits, 250);
}

// Measuring angles and values by case; an undefined direction gives 1 and the angle 0.
TEST_F(ConstructionCoteLin, AnglesAndValues)
{
    double a[3] = {1, 1, 0}, b[3] = {4, 5, 0}, x[9] = {0, 0, 0, 1, 0, 0}, pl[9] = {2, 2, 0, 2, 7, 0};
    double nul[9] = {3, 3, 0, 3, 3, 0};
    const struct {
        int itype;
        double* e3;
        int r;
        double ang, valeur;
    } cas[] = {
        {0, x, 0, std::atan2(4.0, 3.0), 5}, {1, x, 0, 0, 3},           {2, x, 0, M_PI / 2, 4},
        {3, pl, 0, M_PI / 2, 4},           {4, pl, 0, M_PI, 3},        {1, nul, 1, 0, 3},
        {7, x, 1, 0, 3},
    };
    for (const auto& k : cas) {
        double ang = -1, v = -1;
        EXPECT_EQ(calc_ang_cot_lin(k.itype, a, b, k.e3, &ang), k.r) << k.itype;
        EXPECT_NEAR(ang, k.ang, kEps) << k.itype;
        EXPECT_EQ(calcul_cot_lin(k.itype, a, b, k.e3, 1, 1, &v), k.r) << k.itype;
        EXPECT_NEAR(v, k.valeur, kEps) << k.itype;
    }
    // Coincident points aligned: angle and value 0.
    double ang = -1, v = -1;
    EXPECT_EQ(calc_ang_cot_lin(0, a, a, x, &ang), 1);
    EXPECT_EQ(ang, 0);
    calcul_cot_lin(0, a, a, x, 1, 1, &v);
    EXPECT_EQ(v, 0);
    // At the scale of the piece.
    rstate[RS_COEF_DIMENSION] = 2, rstate[RS_COEF_UNITE] = 4;
    calcul_cot_lin(0, a, b, x, 1, 1, &v);
    EXPECT_NEAR(v, 2.5, kEps);
}

// The automatic case from the position: inside the box aligned, above or below horizontal,
// left or right vertical, in the open corners of a slope aligned.
TEST_F(ConstructionCoteLin, AutomaticCase)
{
    double p1[3] = {0, 0, 0}, p2[3] = {100, 50, 0};
    const struct {
        double x, y;
        int cas;
    } cas[] = {
        {50, 25, 0}, {50, 200, 1}, {50, -200, 1}, {300, 25, 2}, {-300, 25, 2},
        {-10, 60, 0}, {110, -10, 0}, {-10, -10, 1}, {110, 60, 1},
    };
    for (const auto& k : cas) {
        double clic[3] = {k.x, k.y, 0}, elt[9];
        int c = -1;
        std::fill(elt, elt + 9, 9.0);
        EXPECT_EQ(determine_cas_cote_lin(p1, p2, clic, &c, elt), 0);
        EXPECT_EQ(c, k.cas) << k.x << " " << k.y;
        const std::vector<double> attendu =
            c == 0 ? std::vector<double>{0, 0, 0, 100, 50, 0, 0, 0, 0} : std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0, 0};
        EXPECT_EQ(std::vector<double>(elt, elt + 9), attendu) << k.x << " " << k.y;
    }
    // A falling pair: its open corners are the other two.
    double q1[3] = {0, 50, 0}, q2[3] = {100, 0, 0}, elt[9];
    int c = -1;
    double clic[3] = {-10, -10, 0};
    determine_cas_cote_lin(q1, q2, clic, &c, elt);
    EXPECT_EQ(c, 0);
    double clic2[3] = {-10, 60, 0};
    determine_cas_cote_lin(q1, q2, clic2, &c, elt);
    EXPECT_EQ(c, 1);
}

// The placement values of the command: the offset of a position, the text shift back from a kept
// offset, and the minimum extension.
TEST_F(ConstructionCoteLin, PlacementValues)
{
    double a[3] = {0, 0, 0}, b[3] = {100, 0, 0}, x[9] = {0, 0, 0, 1, 0, 0};
    double dist = 0, dx = 0, dy = 0;
    int sens = 0;
    // Position (70, 30) with a text offset 4: moved back to (70, 26).
    EXPECT_EQ(calcul_distmod_cot(1, 70, 30, 4, a, b, x, &dist, &dx, &sens), 0);
    EXPECT_NEAR(dist, 26, kEps);
    EXPECT_NEAR(dx, 20, kEps);
    EXPECT_EQ(sens, 1);
    EXPECT_EQ(calcul_distmod_cot(1, 70, 30, 4, b, a, x, &dist, &dx, &sens), 0);
    EXPECT_EQ(sens, -1);
    // Round trip: the kept offset 26 gives back the text offset 4 and the shift 20.
    EXPECT_EQ(calcul_dymod_cot(1, 70, 30, 26, a, b, x, &dx, &dy), 0);
    EXPECT_NEAR(dy, 4, kEps);
    EXPECT_NEAR(dx, 20, kEps);
    // Measured leftwards: the reading direction is turned, so is the text offset.
    double l[9] = {0, 0, 0, -1, 0, 0};
    EXPECT_EQ(calcul_distmod_cot(3, 70, 30, 4, a, b, l, &dist, &dx, &sens), 0);
    EXPECT_NEAR(dist, -26, kEps);
    EXPECT_EQ(calcul_dymod_cot(3, 70, 30, -26, a, b, l, &dx, &dy), 0);
    EXPECT_NEAR(dy, 4, kEps);
    // Undefined direction.
    double nul[9] = {};
    EXPECT_EQ(calcul_distmod_cot(1, 70, 30, 4, a, b, nul, &dist, &dx, &sens), 1);
    EXPECT_EQ(dist, 0);
    EXPECT_EQ(sens, 0);
    EXPECT_EQ(calcul_dymod_cot(1, 70, 30, 4, a, b, nul, &dx, &dy), 1);

    double c[3] = {100, 20, 0}, dm = -1;
    const struct {
        double y;
        double attendu;
    } cas[] = {{30, 10}, {-5, -5}, {10, 0}, {20, 0}};
    for (const auto& k : cas) {
        EXPECT_EQ(calcul_distmin(1, 50, k.y, 0, a, c, x, &dm), 0);
        EXPECT_NEAR(dm, k.attendu, kEps) << k.y;
    }
}

// Counterpart corners and faces of an opening, and the edges that give its height.
TEST_F(ConstructionCoteLin, OpeningEdges)
{
    const int vis[8][2] = {{3, 4}, {2, 4}, {1, 4}, {0, 4}, {7, 5}, {6, 5}, {5, 5}, {4, 5}};
    for (int p = 0; p < 8; p++) {
        int c = 0, f = 0;
        recup_pnt_face(p, &c, &f);
        EXPECT_EQ(c, vis[p][0]) << p;
        EXPECT_EQ(f, vis[p][1]) << p;
    }
    int c = 0, f = 0;
    recup_pnt_face(8, &c, &f);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(f, -1);
    // Picks at corners (0, 1), (2, 3), (4, 5), (6, 7) name an edge; others not.
    auto arete = [](int p1, int p2) {
        int c1, f1, c2, f2;
        recup_pnt_face(p1, &c1, &f1);
        recup_pnt_face(p2, &c2, &f2);
        return test_validite_point(f2, f1, c2, c1);
    };
    EXPECT_EQ(arete(0, 1), 1);
    EXPECT_EQ(arete(1, 0), 1);
    EXPECT_EQ(arete(3, 2), 1);
    EXPECT_EQ(arete(4, 5), 1);
    EXPECT_EQ(arete(7, 6), 1);
    EXPECT_EQ(arete(0, 2), 0);
    EXPECT_EQ(arete(1, 4), 0);
    EXPECT_EQ(arete(0, 9), 0);
    EXPECT_EQ(arete(9, 0), 0);
    // Two references on points that are no opening: the height is kept.
    const int p = element(1, {0, 0, 0});
    ELT_COTATION e1 = point_ref(0, 0), e2 = point_ref(0, 0);
    e1.trip.p0 = e2.trip.p0 = p;
    double h = 42;
    traite_hauteur_ouverture(0, e1, e2, &h);
    EXPECT_EQ(h, 42);
}

// Every allocation of the construction that fails gives 6 and gives back every block; the
// failed construction holds no point or segment array.
TEST_F(ConstructionCoteLin, FailedAllocationsGiveEveryBlockBack)
{
    // The font the text is measured with stays loaded: once before.
    ASSERT_EQ(construit(record(1, 10), {0, 0}, {100, 0}).r, 0);
    for (int k = 1; k <= 4; k++) {
        COTATION c = record(1, 10);
        ASSERT_EQ(alloc_fca_cote(&c), 0);
        const auto avant = getest::etat_alloc();
        getest::echec_malloc = k;
        const int r = construit_cote_lin(&c, point_ref(0, 0), point_ref(100, 0), direction());
        const bool echoue = getest::echec_malloc == 0;
        getest::echec_malloc = 0;
        if (k <= 3) {
            EXPECT_TRUE(echoue) << k;
            EXPECT_EQ(r, 6) << k;
            EXPECT_EQ(c.tab_pnt, nullptr) << k;
            EXPECT_EQ(c.tab_seg, nullptr) << k;
            EXPECT_EQ(c.nb_seg, 0) << k;
            EXPECT_TRUE(getest::etat_alloc() == avant) << k << ": every block back";
        } else {
            EXPECT_FALSE(echoue) << "three allocations in all";
            EXPECT_EQ(r, 0);
        }
        desalloc_fca_cote(&c);
    }
}

// A stored dimension whose rebuild fails for memory keeps its history and gives 6; nothing
// else of the database changes and every block of the rebuild comes back.
TEST_F(ConstructionCoteLin, FailedRebuildOfAStoredDimension)
{
    const int a = element(1, {0, 0, 0}), b = element(1, {100, 0, 0});
    COTATION c = record(1, 10);
    c.typdef = 7922;
    c.nofo_exec = 420;
    c.nb_triplets = 2;
    c.t0.p0 = a, c.t1.p0 = b;
    int n = 0;
    ASSERT_EQ(ecrit_cote(1, &c, &n), 0);
    ASSERT_EQ(exec_cote(420, n), 0);
    int nb = 0;
    double fca[6], *seg = nullptr;
    unsigned char* ent;
    int na, np;
    double *arc, *pnt, *reel;
    CH80* t80;
    CH20* t20;
    ASSERT_EQ(lit_fca_cote(n, fca, &ent, &nb, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20), 0);
    EXPECT_EQ(nb, 4);
    EXPECT_EQ(np, 11);
    EXPECT_NEAR(pnt[14], 100, kEps);
    EXPECT_NEAR(pnt[15], 10, kEps);
    const auto dessin = [&] {
        std::vector<double> v;
        if (lit_fca_cote(n, fca, &ent, &nb, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20) != 0)
            return v;
        v.assign(fca, fca + 6);
        v.insert(v.end(), seg, seg + 4 * nb);
        v.insert(v.end(), pnt, pnt + 2 * np);
        v.insert(v.end(), reel, reel + 3);
        v.insert(v.end(), ent, ent + 7);
        return v;
    };
    for (int k = 1; k <= 3; k++) {
        const auto avant = getest::etat_alloc();
        const auto vu = dessin();
        getest::echec_malloc = k;
        EXPECT_EQ(exec_cote(420, n), 6) << k;
        getest::echec_malloc = 0;
        EXPECT_TRUE(getest::etat_alloc() == avant) << k;
        EXPECT_EQ(dessin(), vu) << k << ": the former drawing stays";
        EXPECT_EQ(l_exis(n), 0) << k << ": shown as not rebuilt";
        COTATION apres{};
        ELT_COTATION r1, r2, r3;
        ASSERT_EQ(lit_histo_cote(n, &apres, &r1, &r2, &r3), 0) << "the history stays";
        EXPECT_EQ(apres.dou[0], 10);
        EXPECT_EQ(stored(a), (std::vector<double>{0, 0, 0}));
        EXPECT_EQ(stored(b), (std::vector<double>{100, 0, 0}));
        ASSERT_EQ(exec_cote(420, n), 0) << "rebuilt again";
    }
}

}  // namespace

namespace {

// A dimension on the two ends of a segment is rebuilt from the segment as it is: after the
// segment is lengthened its value and its line follow.
TEST_F(ConstructionCoteLin, DimensionFollowsTheSegmentItMeasures)
{
    const int s = element(2, {0, 0, 0, 40, 0, 0});
    COTATION c = record(1, 10);
    c.typdef = 7966;
    c.nofo_exec = 420;
    c.nb_triplets = 2;
    init_triplet(&c.t0);
    init_triplet(&c.t1);
    c.t0.p0 = s, c.t0.m0 = 1;
    c.t1.p0 = s, c.t1.m0 = 2;
    int n = 0;
    ASSERT_EQ(ecrit_cote(1, &c, &n), 0);
    const auto lu = [n](std::string* texte, double* x4) {
        double fca[6], *seg, *arc, *pnt, *reel;
        unsigned char* ent;
        int ns, na, np;
        CH80* t80;
        CH20* t20;
        ASSERT_EQ(lit_fca_cote(n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20), 0);
        *texte = t80[0];
        *x4 = pnt[14];
    };
    std::string t;
    double x4 = 0;
    ASSERT_EQ(exec_cote(420, n), 0);
    lu(&t, &x4);
    EXPECT_EQ(t, "40");
    EXPECT_NEAR(x4, 40, kEps);
    coords(s, {0, 0, 0, 55, 0, 0});
    ASSERT_EQ(exec_cote(420, n), 0);
    lu(&t, &x4);
    EXPECT_EQ(t, "55");
    EXPECT_NEAR(x4, 55, kEps);
}

}  // namespace
