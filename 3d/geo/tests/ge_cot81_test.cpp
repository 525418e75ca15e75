// The automatic dimensioning on the shared X server: rows of seeded selections against the
// test's own sorted points, a hand-made row, a row along a turned line, the row re-executed after
// its elements moved, and the failures (a rebuild, the point table, a projection, a full table);
// with the ordering and placement helpers on small tables of cases.
#include "ge_repm.h"
#include "ge_cotcmd.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_ord.h"
#include "ge_alloc_echec.h"
#include "ge_cot11.h"
#include "ge_cotaut.h"

namespace {

using namespace getest;

struct Pt {
    double x, y;
};

// A characteristic point as the test sees it: where, on which element, and its reference code.
struct Car {
    Pt p;
    int elt, mod, typdef;
};

// What the test expects of one dimension of the row.
struct Attendue {
    Car s, q;
    double pos;  // coordinate of the dimension line across the measured axis
};

constexpr Pt AU_DESSUS = {250, 370}, A_DROITE = {555, 165};
constexpr unsigned TAILLE_TABLE = PT_EXT_MAX * sizeof(PT_EXT);

class CoteAuto : public CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        rstate[RS_DECALAGE_TEXTE_COTE] = 0;
        istate[IS_JUSTIFICATION_COTE] = 0;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        rstate[RS_HAUTEUR_TEXTE_COTE] = 4, rstate[RS_RAPPORT_TEXTE_COTE] = 1;
        bstate[BS_COTE_TRAIT_BIT1] = bstate[BS_COTE_TRAIT_BIT2] = 1;  // both extension lines
        bstate[BS_COTE_TRAIT_BIT4] = bstate[BS_COTE_TRAIT_BIT8] = bstate[BS_COTE_TRAIT_BIT16] = 0;
        istate[IS_CAS_COTE_REFERENCE] = 0;  // automatic
        bstate[BS_POSE_COTE] = 0, bstate[BS_TYPE_ORIGINE_COTE] = 0, istate[IS_OUVERTURE_COTE] = 0, bstate[BS_CONTOUR_COTE] = 0;
        rstate[RS_TOLERANCE_COTE] = 0;
        rstate[RS_DECALAGE_COTE] = 12;
        nofo_select = 0;
    }
    void TearDown() override
    {
        echec_taille = 0;
        desalloue_tab_font();
        CommandScreen::TearDown();
    }
    static int cercle_(double cx, double cy, double r) { return element(6, {cx + r, cy, 0, cx + r, cy, 0, cx, cy, 0}); }
    int lance(const std::function<void()>& script)
    {
        return joue([] { return cote_lin_auto(429, 0); }, script);
    }
    int place(Pt p)
    {
        return lance([this, p] { clique_u(202, p.x, p.y); });
    }
    // The characteristic points of element n, in the order the command reads them.
    static std::vector<Car> caracteristiques(int n)
    {
        const auto p = coords(n);
        switch (l_type(n)) {
        case 1: return {{{p[0], p[1]}, n, 1, 2}};
        case 2: return {{{p[0], p[1]}, n, 1, 6}, {{p[3], p[4]}, n, 2, 6}};
        case 6: return {{{p[6], p[7]}, n, 0, 4}};
        default: return {};
        }
    }
    // The row the test expects: the points of the selection sorted along the axis (x for a
    // horizontal row), ascending for a chain or a low origin; a point nearer than tol to the
    // last start (chain) or the last dimensioned point (baseline) is passed over.
    static std::vector<Attendue> rangee(std::vector<int> elts, bool horizontal, bool base, bool haut, double tol,
                                        Pt clic, double decal)
    {
        std::vector<Car> pts;
        for (int n : elts)
            for (const Car& c : caracteristiques(n)) pts.push_back(c);
        auto le_long = [&](const Car& c) { return horizontal ? c.p.x : c.p.y; };
        const bool descend = base && haut;
        std::sort(pts.begin(), pts.end(),
                  [&](const Car& a, const Car& b) { return descend ? le_long(a) > le_long(b) : le_long(a) < le_long(b); });
        std::vector<Attendue> r;
        if (pts.empty()) return r;
        const double travers0 = horizontal ? clic.y - pts[0].p.y : clic.x - pts[0].p.x;
        size_t debut = 0, dernier = 0;
        double pos = horizontal ? clic.y : clic.x;
        for (size_t i = 1; i < pts.size(); i++) {
            const double d = std::fabs(le_long(pts[i]) - le_long(pts[base ? dernier : debut]));
            if (d < 1e-4) continue;
            if (d < tol) {
                if (!base) debut = i;
                continue;
            }
            if (base && !r.empty()) pos += travers0 > 0 ? decal : -decal;
            r.push_back({pts[debut], pts[i], pos});
            dernier = i;
            if (!base) debut = i;
        }
        return r;
    }
    static void expect_bout(const TRIPLET& t, int typdef, const Car& c, const char* quoi)
    {
        SCOPED_TRACE(quoi);
        EXPECT_EQ(t.p0, c.elt);
        EXPECT_EQ(t.m0, c.mod);
        EXPECT_EQ(typdef, c.typdef);
        EXPECT_NEAR(t.pt[0], c.p.x, 1e-9);
        EXPECT_NEAR(t.pt[1], c.p.y, 1e-9);
    }
    // Dimensions premier and after against the expected row, measured along x (specif 1) or y (2).
    static void expect_rangee(int premier, const std::vector<Attendue>& w, int specif)
    {
        ASSERT_EQ(dernier_elt(), premier + int(w.size()) - 1);
        for (size_t k = 0; k < w.size(); k++) {
            SCOPED_TRACE("dimension " + std::to_string(k));
            const int n = premier + int(k);
            ASSERT_EQ(l_type(n), 20);
            EXPECT_NE(l_exis(n), 0);
            const Lu l = lu(n);
            EXPECT_EQ(l.c.type_cote_specif, specif);
            EXPECT_EQ(l.c.justif, 4);
            expect_bout(l.c.t0, l.c.typdef / 10 - 790, w[k].s, "start");
            expect_bout(l.c.t1, l.c.typdef % 10, w[k].q, "end");
            const double attendu = specif == 1 ? w[k].pos - w[k].s.p.y : -(w[k].pos - w[k].s.p.x);
            EXPECT_NEAR(l.c.dou[0], attendu, 1e-9);
        }
    }
    // The width of the message box that shows text.
    static int largeur_de(const char* texte)
    {
        return (int)(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50;
    }
};

// Seeded selections of segments, points and circles, chains and baselines from either end, the
// row placed above (horizontal) or to the right (vertical), points nearer than the tolerance
// passed over: every dimension joins the points the test sorted itself; the undo is recorded
// with the first dimension and takes the row back; the selection is cleared.
TEST_F(CoteAuto, SeededRowsAgainstSortedPoints)
{
    std::mt19937 gen(44129);
    std::uniform_real_distribution<double> X(100, 400), Y(80, 250), R(5, 30), T(0, 25);
    struct Cas {
        bool base, haut;
        Pt clic;
    } cas[] = {{false, false, AU_DESSUS}, {false, false, A_DROITE}, {true, false, AU_DESSUS},
               {true, true, A_DROITE},   {true, true, AU_DESSUS},   {false, true, A_DROITE}};
    for (const Cas& c : cas) {
        const double tol = T(gen);
        SCOPED_TRACE(std::string(c.base ? "baseline" : "chain") + (c.haut ? " from the high end" : "") +
                     (c.clic.x == AU_DESSUS.x ? " above" : " right") + " tolerance " + std::to_string(tol));
        bstate[BS_POSE_COTE] = c.base;
        bstate[BS_TYPE_ORIGINE_COTE] = c.haut;
        rstate[RS_TOLERANCE_COTE] = tol;
        std::vector<int> choisis;
        for (int k = 0; k < 7; k++) {
            int n = -1;
            switch (gen() % 3) {
            case 0: n = segment(X(gen), Y(gen), 0, X(gen), Y(gen), 0); break;
            case 1: n = point(X(gen), Y(gen), 0); break;
            default: n = cercle_(X(gen), Y(gen), R(gen));
            }
            if (k < 2 || gen() % 3) choisis.push_back(n);
        }
        segment(5, 5, 0, 590, 390, 0);  // not selected: it must not count
        const std::string avant = state();
        for (int n : choisis) e_manip(n);
        const bool horizontal = c.clic.x == AU_DESSUS.x;
        const auto w = rangee(choisis, horizontal, c.base, c.haut, tol, c.clic, 12);
        ASSERT_FALSE(w.empty());
        const int dernier = dernier_elt();
        EXPECT_EQ(place(c.clic), 429);
        expect_rangee(dernier + 1, w, horizontal ? 1 : 2);
        EXPECT_EQ(istate[IS_ELEMENT_SUITE], dernier_elt());
        EXPECT_EQ(nofo_dmoins, 150);
        EXPECT_EQ(noel_dmoins, dernier + 1);
        for (int n = 4; !fin_elt(n); n++) EXPECT_EQ(l_manip(n), 0) << n;
        traite_dmoins(36, 0);
        EXPECT_EQ(dernier_elt(), dernier);
        EXPECT_TRUE(state() == avant) << "the undo gives the piece back";
        nofo_dmoins = noel_dmoins = 0;
    }
}

// One row made by hand: segments, a point and a circle, chain then baseline, every value of the
// records written out.
TEST_F(CoteAuto, HandMadeRow)
{
    const int s1 = segment(100, 100, 0, 150, 200, 0);
    const int s2 = segment(220, 120, 0, 300, 120, 0);
    const int p = point(260, 90, 0);
    const int c = cercle_(350, 150, 20);
    struct Dim {
        int typdef, p0, m0, p1, m1, flag_trait;
        double dou0;
    };
    struct Cas {
        const char* quoi;
        int base;
        std::vector<Dim> dims;
    } cas[] = {
        {"chain",
         0,
         {{7966, s1, 1, s1, 2, 3, 270},
          {7966, s1, 2, s2, 1, 1, 170},
          {7962, s2, 1, p, 1, 1, 250},
          {7926, p, 1, s2, 2, 3, 280},
          {7964, s2, 2, c, 0, 3, 250}}},
        {"baseline",
         1,
         {{7966, s1, 1, s1, 2, 1, 270},
          {7966, s1, 1, s2, 1, 1, 282},
          {7962, s1, 1, p, 1, 1, 294},
          {7966, s1, 1, s2, 2, 3, 306},
          {7964, s1, 1, c, 0, 3, 318}}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        bstate[BS_POSE_COTE] = k.base;
        for (int n : {s1, s2, p, c}) e_manip(n);
        const int dernier = dernier_elt();
        EXPECT_EQ(place({250, 370}), 429);
        ASSERT_EQ(dernier_elt(), dernier + 5);
        for (int i = 0; i < 5; i++) {
            SCOPED_TRACE(i);
            const Dim& d = k.dims[size_t(i)];
            const int n = dernier + 1 + i;
            EXPECT_EQ(record(n).ent, (std::vector<int>{d.typdef, 490, 2}));
            const Lu l = lu(n);
            EXPECT_EQ(l.c.t0.p0, d.p0);
            EXPECT_EQ(l.c.t0.m0, d.m0);
            EXPECT_EQ(l.c.t1.p0, d.p1);
            EXPECT_EQ(l.c.t1.m0, d.m1);
            EXPECT_EQ(l.c.type_cote_specif, 1);
            EXPECT_EQ(l.c.flag_trait, d.flag_trait);
            EXPECT_DOUBLE_EQ(l.c.dou[0], d.dou0);
            EXPECT_NE(l_exis(n), 0);
        }
    }
}

// Variant 3: the row measures along a picked line at 120 degrees, in a frame turned by 60
// degrees; the points are written in drawing coordinates, the line is the third reference.
TEST_F(CoteAuto, AlongAPickedLine)
{
    istate[IS_CAS_COTE_REFERENCE] = 4;
    const double a = 2 * M_PI / 3;
    const Pt o = {450, 100};
    const int ligne = segment(o.x, o.y, 0, o.x + 150 * std::cos(a), o.y + 150 * std::sin(a), 0);
    std::mt19937 gen(8131);
    std::uniform_real_distribution<double> X(120, 330), Y(120, 300);
    std::vector<int> pts;
    for (int k = 0; k < 5; k++) pts.push_back(point(X(gen), Y(gen), 0));
    for (int n : pts) e_manip(n);
    // Along the line's direction the turned frame's x axis runs the other way.
    std::vector<Car> w;
    for (int n : pts) w.push_back(caracteristiques(n)[0]);
    auto le_long = [&](const Car& c) { return -((c.p.x - o.x) * std::cos(a) + (c.p.y - o.y) * std::sin(a)); };
    std::sort(w.begin(), w.end(), [&](const Car& x, const Car& y) { return le_long(x) < le_long(y); });
    const int dernier = dernier_elt();
    const Pt sur = {o.x + 75 * std::cos(a), o.y + 75 * std::sin(a)};
    EXPECT_EQ(lance([&] {
                  clique_u(391, sur.x, sur.y);
                  clique_u(202, 200, 360);
              }),
              429);
    ASSERT_EQ(dernier_elt(), dernier + 4);
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        const int n = dernier + 1 + k;
        const Record r = record(n);
        EXPECT_EQ(r.ent, (std::vector<int>{7922, 490, 3}));
        ASSERT_EQ(r.tri.size(), 3u);
        EXPECT_EQ(r.tri[2].p0, ligne);
        const Lu l = lu(n);
        EXPECT_EQ(l.c.type_cote_specif, 3);
        expect_bout(l.c.t0, 2, w[size_t(k)], "start");
        expect_bout(l.c.t1, 2, w[size_t(k) + 1], "end");
        EXPECT_NE(l_exis(n), 0);
    }
}

// The row follows its elements: saved, read back and re-executed it keeps its records; a moved
// segment end and a moved circle carry the dimensions that refer to them (9002).
TEST_F(CoteAuto, RowFollowsItsElements)
{
    const int s = segment(120, 100, 0, 200, 220, 0);
    const int c = cercle_(320, 160, 30);
    e_manip(s);
    e_manip(c);
    const int dernier = dernier_elt();
    ASSERT_EQ(place(AU_DESSUS), 429);
    const int fin = dernier_elt();
    ASSERT_EQ(fin, dernier + 2);
    sauve_relit_reexecute(dir_.path().string(), fen_, s, fin);
    const double neuf[6] = {90, 100, 0, 200, 220, 0};
    e_tabfca(1, 6, const_cast<double*>(neuf), s);
    const double cercle[9] = {370, 140, 0, 370, 140, 0, 340, 140, 0};
    e_tabfca(1, 9, const_cast<double*>(cercle), c);
    ASSERT_EQ(reexecute(fen_, s, fin), 0);
    const Lu a = lu(dernier + 1), b = lu(dernier + 2);
    EXPECT_NEAR(a.e1.fcaproj[0], 90, 1e-9);
    EXPECT_NEAR(a.e2.fcaproj[0], 200, 1e-9);
    EXPECT_NEAR(b.e1.fcaproj[0], 200, 1e-9);
    EXPECT_NEAR(b.e2.fcaproj[0], 340, 1e-9);
    EXPECT_NEAR(b.e2.fcaproj[1], 140, 1e-9);
    EXPECT_NE(l_exis(dernier + 1), 0);
    EXPECT_NE(l_exis(dernier + 2), 0);
    EXPECT_EQ(dernier_elt(), fin);
}

// A dimension whose rebuild fails is deleted, as a failed linear creation: a row of one such
// dimension leaves the piece and the undo as they were; in a longer row the others stay and
// the undo starts at the first one made.
TEST_F(CoteAuto, FailedRebuildIsDeleted)
{
    const int a = point(150, 100, 0), b = point(250, 120, 0);
    e_manip(a);
    e_manip(b);
    const auto avant = vivants();
    echec_taille = TAILLE_POINTS_COTE_LIN;
    EXPECT_EQ(place(AU_DESSUS), 429);
    echec_taille = 0;
    EXPECT_EQ(vivants(), avant);
    EXPECT_EQ(nofo_dmoins, 0);

    const int c = point(350, 90, 0);
    for (int n : {a, b, c}) e_manip(n);
    const int dernier = dernier_elt();
    echec_taille = TAILLE_POINTS_COTE_LIN;
    EXPECT_EQ(place(AU_DESSUS), 429);
    echec_taille = 0;
    ASSERT_EQ(dernier_elt(), dernier + 2);
    EXPECT_FALSE(valid_elt(dernier + 1)) << "the dimension that could not be rebuilt";
    ASSERT_TRUE(valid_elt(dernier + 2));
    EXPECT_NE(l_exis(dernier + 2), 0);
    EXPECT_EQ(lu(dernier + 2).c.t0.p0, b);
    EXPECT_EQ(noel_dmoins, dernier + 2);
}

// Without its point table the command shows system error -1010 and message 278 and changes
// nothing, the selection kept.
TEST_F(CoteAuto, NoPointTable)
{
    const int a = point(150, 100, 0), b = point(250, 120, 0);
    e_manip(a);
    e_manip(b);
    const std::string avant = state();
    std::vector<int> largeurs;
    EXPECT_EQ(lance([&] {
                  echec_taille = TAILLE_TABLE;
                  clique_u(202, AU_DESSUS.x, AU_DESSUS.y);
                  largeurs.push_back(ferme_fenetre_erreur());
                  largeurs.push_back(ferme_fenetre_erreur());
              }),
              429);
    ASSERT_EQ(largeurs.size(), 2u);
    EXPECT_EQ(largeurs[1], largeur_de("The dimension line cannot be placed"));
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0);
}

// A reference line that cannot be brought into the plane of the dimensions stops the row before
// anything is written: message 117, the piece, the undo and the selection as they were.
TEST_F(CoteAuto, ProjectionErrorStopsTheRow)
{
    istate[IS_CAS_COTE_REFERENCE] = 4;
    const int ligne = segment(100, 300, 0, 400, 300, 0);
    const int a = point(150, 100, 0), b = point(250, 120, 0);
    e_manip(a);
    e_manip(b);
    const std::string avant = state();
    COTATION_AUTO c;
    initialise_cote_auto(429, &c);
    ASSERT_EQ(c.inter, 0);
    c.elt_ref.typdef = 3;
    c.elt_ref.nplan = -1;  // a plane that sees no other
    c.elt_ref.trip.p0 = ligne;
    const double f[6] = {100, 300, 0, 400, 300, 0};
    std::memcpy(c.elt_ref.fca, f, sizeof f);
    c.xref = 250, c.yref = 370;
    c.f1 = fen_;
    c.sortie = 1;
    int largeur = 0;
    EXPECT_EQ(joue([&] { return creation_cote_auto(&c); }, [&] { largeur = ferme_fenetre_erreur(); }), 429);
    EXPECT_EQ(largeur, largeur_de("The second corner lies in a window with another plane"));
    EXPECT_TRUE(state() == avant);
    EXPECT_EQ(nofo_dmoins, 0);
    EXPECT_EQ(l_manip(a), 1);
}

// Past 499 points the rest are not dimensioned and a warning says so: 260 segments give 520
// points; the baseline row of 50 units reaches x = 200 but not the 250 that only the ignored
// points hold.
TEST_F(CoteAuto, FullTableWarns)
{
    bstate[BS_POSE_COTE] = 1;
    rstate[RS_TOLERANCE_COTE] = 50;
    for (int k = 0; k < 260; k++) e_manip(segment(k, 100, 0, k + 0.5, 120, 0));
    const int dernier = dernier_elt();
    int largeur = 0;
    EXPECT_EQ(lance([&] {
                  clique_u(202, 130, 300);
                  largeur = ferme_fenetre_erreur();
              }),
              429);
    EXPECT_EQ(largeur, largeur_de("Only the first 499 points were dimensioned"));
    ASSERT_EQ(dernier_elt(), dernier + 4);
    for (int k = 0; k < 4; k++) EXPECT_NEAR(lu(dernier + 1 + k).c.t1.pt[0], 50.0 * (k + 1), 1e-9) << k;
}

// Without a selection the command hands over to the selection command; Escape at the position
// ends it with 0, nothing written and nothing left selected, so that no later command takes over
// the selection of the abandoned one.
TEST_F(CoteAuto, NoSelectionAndEscape)
{
    const int a = point(150, 100, 0), b = point(250, 120, 0);
    std::string avant = state();
    EXPECT_EQ(cote_lin_auto(429, 0), 500);
    EXPECT_EQ(nofo_select, 429);
    EXPECT_TRUE(state() == avant);
    nofo_select = 0;
    e_manip(a);
    e_manip(b);
    EXPECT_EQ(lance([this] { echap(202); }), 0);
    EXPECT_TRUE(state() == avant) << "the piece as before the selection";
    EXPECT_EQ(l_manip(a), 0);
    EXPECT_EQ(l_manip(b), 0);
    EXPECT_EQ(nofo_select, 0);
}

// The helpers alone, with the tolerances of a piece.
class CoteAutoCalculs : public ::testing::Test {
protected:
    void SetUp() override { affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9); }
};

PT_EXT pt_ext(double x, double y, double min_max = 0, int typel = 2, int indbdd2 = -1)
{
    PT_EXT p{};
    p.indbdd = 12;
    p.typel = int16_t(typel);
    p.indbdd2 = indbdd2;
    p.x = x, p.y = y, p.min_max = min_max;
    return p;
}

// The placement case against the box (0, 0) - (200, 100): left and right sectors between the
// diagonals give 1, above and below 0, a point on a diagonal 0.
TEST_F(CoteAutoCalculs, PlacementCase)
{
    double box[6] = {0, 0, 0, 200, 100, 0};
    const struct {
        double x, y;
        int cas;
    } cas[] = {{300, 60, 1}, {-50, 40, 1}, {100, 200, 0}, {120, -30, 0}, {300, 150, 0}, {-100, -50, 0}, {250, 49, 1}};
    for (const auto& c : cas) EXPECT_EQ(determine_cas_cote(box, c.x, c.y), c.cas) << c.x << "," << c.y;
}

// The frame's turn brings a line onto the x axis by the smallest turn; the rotation there and
// back gives the point again.
TEST_F(CoteAutoCalculs, FrameTurn)
{
    const struct {
        double deg, turn;
    } cas[] = {{0, 0}, {30, -30}, {89, -89}, {90, 90}, {120, 60}, {200, -20}, {269, -89}, {270, 90}, {300, 60}};
    for (const auto& c : cas) {
        const double a = c.deg * M_PI / 180;
        double l[6] = {10, 20, 0, 10 + 5 * std::cos(a), 20 + 5 * std::sin(a), 0};
        double alpha = 7;
        calcul_angle_rota(l, &alpha);
        EXPECT_NEAR(alpha, c.turn * M_PI / 180, 1e-9) << c.deg;
        double q[3] = {l[3], l[4], 0};
        rotation_repere(1, l, alpha, q);
        EXPECT_NEAR(q[1], 20, 1e-9) << c.deg;
        rotation_repere(-1, l, alpha, q);
        EXPECT_NEAR(q[0], l[3], 1e-9);
        EXPECT_NEAR(q[1], l[4], 1e-9);
    }
}

// The sort keys: x first; on one x the point nearer the row first (above the points: the higher
// one); descending keeps the second key; by distance to the row, then by x.
TEST_F(CoteAutoCalculs, OrderingAndThinning)
{
    std::vector<PT_EXT> t = {pt_ext(30, 0, 100), pt_ext(10, 5, 95), pt_ext(10, 20, 80), pt_ext(20, 0, 100)};
    tri_pts_cote(1, 1, 1, t.data(), 4);
    EXPECT_EQ(t[0].y, 20);
    EXPECT_EQ(t[1].y, 5);
    EXPECT_EQ(t[2].x, 20);
    EXPECT_EQ(t[3].x, 30);
    tri_pts_cote(2, 2, 1, t.data(), 4);
    EXPECT_EQ(t[0].x, 30);
    EXPECT_EQ(t[2].y, 20);
    EXPECT_EQ(t[3].y, 5);
    // Below the points the lower one is nearer; along y, left of them the one on the left.
    std::vector<PT_EXT> b = {pt_ext(10, 20, -30), pt_ext(10, 5, -15)};
    EXPECT_GT(cmp_x(&b[0], &b[1]), 0);
    EXPECT_GT(cmp_x_inv(&b[0], &b[1]), 0);
    std::vector<PT_EXT> g = {pt_ext(20, 10, -30), pt_ext(5, 10, -15), pt_ext(20, 10, 30), pt_ext(5, 10, 45)};
    EXPECT_GT(cmp_y(&g[0], &g[1]), 0);
    EXPECT_LT(cmp_y(&g[2], &g[3]), 0);
    EXPECT_LT(cmp_y_inv(&g[2], &g[3]), 0);
    PT_EXT m1 = pt_ext(50, 0, -3), m2 = pt_ext(0, 0, 4), m3 = pt_ext(5, 1, 4);
    EXPECT_LT(cmp_min_max(&m1, &m2), 0);
    EXPECT_LT(cmp_min_max(&m2, &m3), 0);
    EXPECT_EQ(cmp_min_max(&m3, &m3), 0);
    // Of three coinciding points the third stays.
    std::vector<PT_EXT> c = {pt_ext(1, 1), pt_ext(1, 1), pt_ext(1, 1), pt_ext(2, 1), pt_ext(2, 1.00001)};
    int n = 5;
    elimine_pts_confondus(c.data(), &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(c[1].x, 1);
    EXPECT_EQ(c[2].x, 2);
}

// Reference codes of collected points, and the extension lines cleared along a row.
TEST_F(CoteAutoCalculs, ReferenceCodesAndExtensionLines)
{
    EXPECT_EQ(traite_typdef(pt_ext(0, 0, 0, 1)), 2);
    EXPECT_EQ(traite_typdef(pt_ext(0, 0, 0, 6)), 4);
    EXPECT_EQ(traite_typdef(pt_ext(0, 0, 0, 201, 14)), 9);
    EXPECT_EQ(traite_typdef(pt_ext(0, 0, 0, 201)), 6);
    EXPECT_EQ(traite_typdef(pt_ext(0, 0, 0, 3)), 6);
    const struct {
        int pose, origine, precedent, ind, flag;
    } cas[] = {{1, 1, 1, 1, 1}, {1, 1, 0, 1, 3}, {1, 1, 1, 8, 3}, {2, 1, 0, 1, 1}, {2, 2, 0, 1, 2}, {2, 2, 0, 9, 3}};
    for (const auto& c : cas) {
        COTATION_AUTO a{};
        a.type_pose = c.pose;
        a.type_origine = c.origine;
        COTATION_LIN l{};
        l.scot.flag_trait = 3;
        traite_ligne_attache_superpose(c.precedent, c.ind, 10, &a, &l);
        EXPECT_EQ(l.scot.flag_trait, c.flag) << c.pose << c.origine << c.precedent << c.ind;
    }
}

}  // namespace
