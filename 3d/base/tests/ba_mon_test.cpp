// Point digitising over a real database and window: typed values, picks on a small piece (free,
// point element, extremity, crossing, automatic middle and centre, elements without a point),
// the refusals with their messages, the questions about the last click, the plane check and the
// continuation of the last element.
#include "ge_screen.h"

#include "agc.h"
#include "ba_mon.h"
#include "ba_opt_note.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "gr_fen.h"
#include "io_dev.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cmath>
#include <random>

namespace {

using batest::notes;

// The answer of one common-point read.
struct Lu {
    int r = -9, trouve = -9, plan = -1, e1 = -9, m1 = -9, e2 = -9, m2 = -9, typdef = -9, nb = -9;
    double pt[3] = {-1, -1, -1};
};

class Digit : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        put_rap_search(3 * get_xutsys(fen_));  // an aperture of 3 units
        ax[fen_] = 0;
        for (int e = 4; e <= dernier_elt(); e++)
            if (l_type(e) == 1) a_exis(e);
        bstate[BS_OUI_3D] = 0;
        bstate[BS_POLAIRE] = 0;
        bstate[BS_SUITE] = 0;
        rstate[RS_ALTITUDE] = 0;
        caracs_entree = CARACS_ENTREE{-1, 0, 0, {-1, -1, -1, -1}};
        // The piece: two crossing segments, a point element, an arc and a line.
        a_ = segment(100, 100, 0, 300, 100, 0);
        b_ = segment(150, 50, 0, 250, 250, 0);
        p_ = point(400, 300, 0);
        c_ = element(3, {540, 150, 0, 460, 150, 0, 500, 150, 0});  // start, end, centre
        l_ = element(5, {500, 50, 0, 580, 50, 0});
        notes().appels.clear();
        notes().actif = true;
    }
    void TearDown() override
    {
        notes().actif = false;
        agu_exec_essai = nullptr;
        Screen::TearDown();
    }
    Lu lit(int bext, int mask, double x, double y, int irech = -1)
    {
        Lu l;
        double v[3] = {0, 0, 0};
        l.r = commun_point_mask(bext, mask, fen_, irech < 0 ? MAXELT_gen : irech, x, y, 0, v, l.pt,
                                &l.trouve, &l.plan, &l.e1, &l.m1, &l.e2, &l.m2, &l.typdef, &l.nb);
        return l;
    }
    std::vector<int> erreurs() const
    {
        std::vector<int> v;
        for (const auto& a : notes().de("erreur")) v.push_back(a.a);
        return v;
    }
    int a_ = 0, b_ = 0, p_ = 0, c_ = 0, l_ = 0;
};

// The table of picks over the piece: each pick gives its point kind, found flag, point and the
// elements that define it.
TEST_F(Digit, PicksOverAPiece)
{
    struct Case {
        const char* nom;
        int bext, mask, etat;  // caracs_entree.etat: 4 Control, 2 Shift
        double x, y;
        int r, trouve, typdef, nb;
        int e1;  // -2: a new hidden point element
        double px, py;
    } cases[] = {
        {"free point", 1, 0, 0, 50, 350, 1, 1, 0, 0, -1, 50, 350},
        {"free point where no search is made", 1, 4, 0, 300, 101, 1, 1, 0, 0, -1, 300, 101},
        {"point element", 1, 0, 0, 401, 300, 1, 1, 2, 1, 'p', 400, 300},
        {"extremity of a segment", 1, 0, 0, 299, 101, 1, 1, 6, 1, 'a', 300, 100},
        {"segment designated without a point", 0, 0, 0, 120, 101, 1, 0, 3, 1, 'a', 120, 101},
        {"line designated without a point", 0, 0, 0, 540, 51, 1, 0, 3, 1, 'l', 540, 51},
        {"arc designated without a point", 0, 0, 0, 500, 190, 1, 0, 4, 1, 'c', 500, 190},
        {"pick kind 8 takes no extremity", 1, 8, 0, 299, 101, 1, 0, 3, 1, 'a', 299, 101},
        {"crossing", 0, 0, 0, 176, 101, 1, 1, 5, 2, 'a', 175, 100},
        {"middle with Control", 0, 0, 4, 120, 101, 1, 1, 6, 1, -2, 200, 100},
        {"centre with Shift", 0, 0, 2, 500, 190, 1, 1, 6, 1, -2, 500, 150},
        {"Shift on a segment gives no centre", 0, 0, 2, 120, 101, 1, 0, 3, 1, 'a', 120, 101},
        {"pick kind 7 ignores Control", 0, 7, 4, 120, 101, 1, 0, 3, 1, 'a', 120, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        caracs_entree.etat = c.etat;
        const int avant = dernier_elt();
        const Lu l = lit(c.bext, c.mask, c.x, c.y);
        caracs_entree.etat = 0;
        EXPECT_EQ(l.r, c.r);
        EXPECT_EQ(l.trouve, c.trouve);
        EXPECT_EQ(l.typdef, c.typdef);
        EXPECT_EQ(l.nb, c.nb);
        EXPECT_NEAR(l.pt[0], c.px, 1e-6);
        EXPECT_NEAR(l.pt[1], c.py, 1e-6);
        EXPECT_NEAR(l.pt[2], 0, 1e-9);
        EXPECT_EQ(l.plan, 0);
        const int attendu = c.e1 == 'a' ? a_ : c.e1 == 'p' ? p_ : c.e1 == 'c' ? c_ : c.e1 == 'l' ? l_ : c.e1;
        if (c.e1 == -2) {
            // The automatic point: a new element, deleted, with a point history naming the pick.
            ASSERT_EQ(l.e1, avant + 1);
            EXPECT_EQ(l.m1, 1);
            EXPECT_EQ(valid_elt(l.e1), 0) << "kept hidden";
            EXPECT_EQ(l_type(l.e1), 1);
            const getest::Record h = getest::record(l.e1);
            ASSERT_FALSE(h.ent.empty());
            EXPECT_EQ(h.ent[0], c.etat == 4 ? 1080 : 1040);
            ASSERT_FALSE(h.tri.empty());
            EXPECT_EQ(std::abs(h.tri[0].p0), c.etat == 4 ? a_ : c_);
            const auto fca = getest::coords(l.e1);
            ASSERT_GE(fca.size(), 2u);
            EXPECT_NEAR(fca[0], c.px, 1e-6);
            EXPECT_NEAR(fca[1], c.py, 1e-6);
        } else {
            EXPECT_EQ(l.e1, attendu);
            EXPECT_EQ(dernier_elt(), avant) << "no element written";
        }
        EXPECT_EQ(l.e2, c.nb == 2 ? b_ : -1);
        EXPECT_TRUE(erreurs().empty());
    }
}

// Typed values: cartesian and polar, two values at the current altitude; other counts refused.
TEST_F(Digit, TypedValues)
{
    struct Case {
        int polaire, n;
        double v[3];
        int r, typdef;
        double x, y, z;
    } cases[] = {
        {0, 3, {1, 2, 3}, 1, 0, 1, 2, 3},
        {0, 2, {4, 5, 99}, 1, 0, 4, 5, 7.5},
        {1, 2, {10, 30, 0}, 1, 1, 10 * std::cos(M_PI / 6), 5, 7.5},
        {1, 3, {2, 90, 1}, 1, 1, 0, 2, 1},
        {0, 1, {1, 0, 0}, 0, 0, 0, 0, 0},
        {0, 4, {1, 2, 3}, 0, 0, 0, 0, 0},
    };
    rstate[RS_ALTITUDE] = 7.5;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " values, polar " << c.polaire);
        notes().appels.clear();
        bstate[BS_POLAIRE] = c.polaire;
        double v[3] = {c.v[0], c.v[1], c.v[2]}, pt[3] = {0, 0, 0};
        int trouve = -1, plan = -1, e1 = 77, m1 = 77, e2 = 77, m2 = 77, typdef = -1, nb = -1;
        const int r = point_commun(1, fen_, MAXELT_gen, 0, 0, c.n, v, pt, &trouve, &plan, &e1, &m1,
                                   &e2, &m2, &typdef, &nb);
        EXPECT_EQ(r, c.r);
        if (c.r) {
            EXPECT_EQ(trouve, 2);
            EXPECT_EQ(typdef, c.typdef);
            EXPECT_EQ(nb, 0);
            EXPECT_EQ(plan, istate[IS_PLAN_ACTIF]);
            EXPECT_NEAR(pt[0], c.x, 1e-9);
            EXPECT_NEAR(pt[1], c.y, 1e-9);
            EXPECT_NEAR(pt[2], c.z, 1e-9);
            EXPECT_EQ(e1, 77) << "the references are the caller's";
            EXPECT_TRUE(erreurs().empty());
        } else {
            EXPECT_EQ(trouve, 0);
            EXPECT_EQ(erreurs(), std::vector<int>{253});
        }
    }
}

// Refused picks show their message and change nothing of the piece.
TEST_F(Digit, RefusedPicksLeaveThePiece)
{
    const std::string avant = state();
    // A segment not older than the element being built.
    Lu l = lit(1, 0, 299, 101, a_);
    EXPECT_EQ(l.r, 0);
    EXPECT_EQ(erreurs(), std::vector<int>{257});
    notes().appels.clear();
    l = lit(1, 0, 176, 101, b_);
    EXPECT_EQ(l.r, 0);
    EXPECT_EQ(erreurs(), std::vector<int>{257});
    // The same element as first and second element of a crossing.
    notes().appels.clear();
    double pt[3];
    int plan = 0, e1 = a_, m1 = 0, e2 = -1, m2 = 0, typdef = 0, nb = 0;
    EXPECT_EQ(autre_digit(0, 0, fen_, MAXELT_gen, 120, 101, pt, &plan, &e1, &m1, &e2, &m2, &typdef, &nb), 0);
    EXPECT_EQ(erreurs(), std::vector<int>{84});
    // A plane that the window cannot show.
    notes().appels.clear();
    plan = 0;
    const int np0 = np[fen_];
    np[fen_] = -1;
    EXPECT_EQ(point_digit(0, 0, fen_, MAXELT_gen, 50, 350, pt, &plan, &e1, &m1, &e2, &m2, &typdef, &nb), 0);
    np[fen_] = np0;
    EXPECT_EQ(erreurs().size(), 1u);
    // No plane for the cursor point.
    notes().appels.clear();
    istate[IS_PLAN_ACTIF] = -1;
    plan = -1;
    EXPECT_EQ(point_digit(0, 0, fen_, MAXELT_gen, 50, 350, pt, &plan, &e1, &m1, &e2, &m2, &typdef, &nb), 0);
    istate[IS_PLAN_ACTIF] = 0;
    EXPECT_EQ(erreurs(), std::vector<int>{254});
    // A window number outside the window tables.
    for (int f : {-3, NB_FENETRES_STATE, 1000}) {
        plan = 0;
        EXPECT_EQ(point_digit(0, 0, f, MAXELT_gen, 50, 350, pt, &plan, &e1, &m1, &e2, &m2, &typdef, &nb), 0) << f;
        EXPECT_EQ(autre_digit(0, 0, f, MAXELT_gen, 50, 350, pt, &plan, &e1, &m1, &e2, &m2, &typdef, &nb), 0) << f;
        EXPECT_EQ(point_projete_fen_forcee(f, 0, pt, pt), 0) << f;
        EXPECT_EQ(point_planref_fen_forcee(0, f, pt, pt, 0), 0) << f;
    }
    // No window: nothing read.
    double v[3] = {0, 0, 0};
    int trouve = 5;
    EXPECT_EQ(point_commun(0, 0, MAXELT_gen, 1, 1, 0, v, pt, &trouve, &plan, &e1, &m1, &e2, &m2, &typdef, &nb), 0);
    EXPECT_EQ(trouve, 0);
    EXPECT_EQ(state(), avant);
}

// The second element of a crossing: its extremity replaces the first, or both are crossed, or
// nothing is found and the point is free.
TEST_F(Digit, SecondElement)
{
    struct Case {
        const char* nom;
        int mask;
        double x, y;
        int r, e1, e2, nb;
        double px, py;
    } cases[] = {
        {"crossing", 2, 200, 150, 1, 'a', 'b', 2, 175, 100},
        {"a point element as second", 0, 401, 300, 1, 'p', -1, 1, 400, 300},
        {"pick kind 2 always crosses", 2, 249, 249, 1, 'a', 'b', 2, 175, 100},
        {"nothing found", 0, 50, 350, 1, 'a', -1, 0, 50, 350},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        double pt[3] = {0, 0, 0};
        int plan = -1, e1 = a_, m1 = 0, e2 = 77, m2 = 77, typdef = -1, nb = -1;
        EXPECT_EQ(autre_digit(1, c.mask, fen_, MAXELT_gen, c.x, c.y, pt, &plan, &e1, &m1, &e2, &m2,
                              &typdef, &nb),
                  c.r);
        auto num = [&](int k) { return k == 'a' ? a_ : k == 'b' ? b_ : k == 'p' ? p_ : k; };
        EXPECT_EQ(e1, num(c.e1));
        EXPECT_EQ(e2, num(c.e2));
        EXPECT_EQ(nb, c.nb);
        EXPECT_NEAR(pt[0], c.px, 1e-6);
        EXPECT_NEAR(pt[1], c.py, 1e-6);
        EXPECT_EQ(typdef, c.nb == 2 ? 2 + 2 * 1000 : c.nb == 1 ? 1 : 0);
    }
}

// Crossings of random segment pairs: the point returned lies on both segments, against the
// crossing solved here.
TEST_F(Digit, RandomCrossings)
{
    std::mt19937 rng(4217);
    std::uniform_real_distribution<double> u(20, 380);
    int vus = 0;
    for (int k = 0; k < 40; k++) {
        const double x0 = 100 + u(rng), y0 = u(rng), x1 = 100 + u(rng), y1 = u(rng);
        const double x2 = 100 + u(rng), y2 = u(rng), x3 = 100 + u(rng), y3 = u(rng);
        const double d = (x1 - x0) * (y3 - y2) - (y1 - y0) * (x3 - x2);
        if (std::fabs(d) < 1e3) continue;
        const double s = ((x2 - x0) * (y3 - y2) - (y2 - y0) * (x3 - x2)) / d;
        const double t = ((x2 - x0) * (y1 - y0) - (y2 - y0) * (x1 - x0)) / d;
        if (s < 0.2 || s > 0.8 || t < 0.2 || t > 0.8) continue;
        const double cx = x0 + s * (x1 - x0), cy = y0 + s * (y1 - y0);
        // Alone in the piece: the fixture's elements are taken out.
        for (int e : {a_, b_, p_, c_, l_}) a_exis(e);
        const int e = segment(x0, y0, 0, x1, y1, 0), f = segment(x2, y2, 0, x3, y3, 0);
        const Lu l = lit(0, 0, cx + 0.5, cy + 0.5);
        EXPECT_EQ(l.typdef, 5) << k;
        EXPECT_NEAR(l.pt[0], cx, 1e-6) << k;
        EXPECT_NEAR(l.pt[1], cy, 1e-6) << k;
        EXPECT_TRUE((l.e1 == e && l.e2 == f) || (l.e1 == f && l.e2 == e)) << k;
        a_exis(e);
        a_exis(f);
        vus++;
    }
    EXPECT_GE(vus, 5);
}

// The questions about the last click.
TEST_F(Digit, ClickQuestions)
{
    struct Case {
        const char* nom;
        int etat, bouton, cas, modf;
        int r, modf_apres, etat_apres;
    } cases[] = {
        {"plain left click", 0, 1, 0, 5, 0, 5, 0},
        {"plain middle click, request 5", 0, 2, 5, 5, 1, 5, 0},
        {"plain middle click, request 3: next face", 0, 2, 3, 215, 1, 360, 0},
        {"plain middle click, request 3 from the last face", 0, 2, 3, 530, 1, 60, 0},
        {"plain middle click, request 7", 0, 2, 7, 5, 0, 5, 0},
        {"plain middle click, request 2 clears", 0, 2, 2, 5, 0, 0, 0},
        {"double click, request 4", 1, 1, 4, 5, 1, 5, 0},
        {"double click, request 200", 1, 1, 200, 5, 1, 5, 0},
        {"double click, other request", 1, 1, 6, 5, 0, 5, 0},
        {"right double click", 1, 3, 4, 5, 0, 5, 1},
        {"Shift, request 2", 2, 1, 2, 5, 1, 1, 2},
        {"Shift, request 6", 2, 1, 6, 5, 1, 5, 2},
        {"Shift, request 7", 2, 1, 7, 5, 0, 5, 2},
        {"Control, request 7", 4, 1, 7, 5, 1, 5, 4},
        {"Control, request 6", 4, 1, 6, 5, 0, 5, 4},
        {"Shift and Control, request 7", 6, 1, 7, 5, 1, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        caracs_entree.etat = c.etat;
        caracs_entree.etatbouton = c.bouton;
        int modf = c.modf;
        EXPECT_EQ(traitement_infos_clic(c.cas, &modf, fen_), c.r);
        EXPECT_EQ(modf, c.modf_apres);
        EXPECT_EQ(caracs_entree.etat, c.etat_apres);
    }
    // A double click is answered once.
    caracs_entree.etat = 1;
    caracs_entree.etatbouton = 1;
    int m = 0;
    EXPECT_EQ(traitement_infos_clic(4, &m, 0), 1);
    EXPECT_EQ(traitement_infos_clic(4, &m, 0), 0);
    // A plain middle click runs the continuation switch (request 0) or the clockwise switch (1).
    static std::vector<std::pair<int, int>> codes;
    codes.clear();
    agu_exec_essai = [](int nofo, int elt) {
        codes.push_back({nofo, elt});
        return 0;
    };
    caracs_entree.etat = 0;
    caracs_entree.etatbouton = 2;
    EXPECT_EQ(traitement_infos_clic(0, &m, 0), 1);
    EXPECT_EQ(traitement_infos_clic(1, &m, 0), 1);
    EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{56, 0}, {53, 0}}));
}

// The keys held now, read from the server: Shift answers request 6, Control 7 and Alt 4; the
// keyboard variant of the automatic point follows them.
TEST_F(Digit, KeysHeldNow)
{
    struct Case {
        KeySym touche;
        int cas6, cas7, cas4;
    } cases[] = {{0, 0, 0, 0}, {XK_Shift_L, 1, 0, 0}, {XK_Control_L, 0, 1, 0}, {XK_Alt_L, 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touche);
        const KeyCode k = c.touche ? XKeysymToKeycode(peer_, c.touche) : 0;
        if (k) XTestFakeKeyEvent(peer_, k, True, CurrentTime);
        XSync(peer_, False);
        settle();
        const int r6 = traitement_infos_clavier(6), r7 = traitement_infos_clavier(7),
                  r4 = traitement_infos_clavier(4);
        double pt[3] = {0, 0, 0};
        const int auto_a = teste_point_digit_milieu_centre(1, 0, a_, 0, pt);
        const int auto_c = teste_point_digit_milieu_centre(1, 0, c_, 0, pt);
        if (k) XTestFakeKeyEvent(peer_, k, False, CurrentTime);
        XSync(peer_, False);
        EXPECT_EQ(r6, c.cas6);
        EXPECT_EQ(r7, c.cas7);
        EXPECT_EQ(r4, c.cas4);
        EXPECT_EQ(auto_a, c.cas7 ? 1080 : 0) << "the middle of a segment, never its centre";
        EXPECT_EQ(auto_c, c.cas7 ? 1080 : c.cas6 ? 1040 : 0);
    }
}

// The plane check of one point in 2D and 3D.
TEST_F(Digit, PlaneFilter)
{
    struct Case {
        int trois_d, typdef, elt, fen, fin;
        int r, elt_apres, fin_apres;
    } cases[] = {
        // Plane fixed: 2D.
        {0, 0, -1, -1, 3, 1, 3, 3},
        {0, 6, 3, -1, 3, 1, 3, 3},
        {0, 6, 4, -1, 3, 0, 4, 3},
        {0, 6, 3, 4, 3, 0, 3, 3},
        {0, 3, -1, 3, 3, 1, -1, 3},
        // Plane fixed: 3D holds only circles designated without a point.
        {1, 6, 4, -1, 3, 1, 4, 3},
        {1, 4, 4, -1, 3, 0, 4, 3},
        {1, 4, 3, 3, 3, 1, 3, 3},
        {1, 0, -1, 5, 3, 0, -1, 3},
        // Plane not fixed: 2D takes the window's plane, else the point's.
        {0, 6, 4, 2, -1, 0, 4, -1},
        {0, 6, 4, -1, -1, 1, 4, 4},
        {0, 0, -1, 2, -1, 1, 2, 2},
        {0, 6, 2, 2, -1, 1, 2, 2},
        // Plane not fixed: 3D.
        {1, 0, -1, 2, -1, 1, 2, -1},
        {1, 6, 4, 2, -1, 1, 4, -1},
        {1, 4, 4, 2, -1, 0, 4, -1},
        {1, 4, 4, -1, -1, 1, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "3D " << c.trois_d << " kind " << c.typdef << " planes "
                                        << c.elt << " " << c.fen << " " << c.fin);
        notes().appels.clear();
        bstate[BS_OUI_3D] = c.trois_d;
        int elt = c.elt, fin = c.fin;
        EXPECT_EQ(filtre_plan(c.typdef, &elt, c.fen, &fin), c.r);
        EXPECT_EQ(elt, c.elt_apres);
        EXPECT_EQ(fin, c.fin_apres);
        EXPECT_EQ(erreurs(), c.r ? std::vector<int>{} : std::vector<int>{117});
    }
}

// Continuation of the last element, and no continuation when its end cannot be computed.
TEST_F(Digit, Continuation)
{
    struct Case {
        const char* nom;
        int option, cas, elt, modif;
        int r;
        double x, y;
    } cases[] = {
        {"end of the last segment", 1, 0, 'a', 2, 1, 300, 100},
        {"start of the last segment", 1, 0, 'a', 1, 1, 100, 100},
        {"option off", 0, 0, 'a', 2, 0, 0, 0},
        {"a segment is not a block", 1, 1, 'a', 2, 0, 0, 0},
        {"a line is never continued", 1, 0, 'l', 2, 0, 0, 0},
        {"an end that cannot be computed", 1, 0, 'a', 9, 0, 0, 0},
        {"no element", 1, 0, -5, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        bstate[BS_SUITE] = c.option;
        istate[IS_ELEMENT_SUITE] = c.elt == 'a' ? a_ : c.elt == 'l' ? l_ : c.elt;
        istate[IS_MODIF_SUITE] = c.modif;
        int p0 = -7, m0 = -7;
        double pt[3] = {-7, -7, -7};
        EXPECT_EQ(suite_digit(c.cas, &p0, &m0, pt), c.r);
        if (c.r) {
            EXPECT_EQ(p0, a_);
            EXPECT_EQ(m0, c.modif);
            EXPECT_NEAR(pt[0], c.x, 1e-9);
            EXPECT_NEAR(pt[1], c.y, 1e-9);
        } else {
            EXPECT_EQ(p0, -7);
            EXPECT_EQ(pt[0], -7);
        }
    }
}

// The small helpers: masks, window planes, relative reals and triplet copies.
TEST_F(Digit, Helpers)
{
    struct M {
        int kind, m1, m2;
    } masques[] = {{0, 74, 74},   {1, 66, 75},   {2, 74, 39},   {3, 71, 71},   {4, 74, 74},
                   {5, 69, 69},   {6, 66, 66},   {7, 40, 28},   {8, 66, 75},   {9, 76, 75},
                   {10, 152, 152}, {11, 150, 150}, {12, 153, 153}, {13, 152, 152}, {99, 74, 74}};
    for (const auto& m : masques) {
        int a = 0, b = 0;
        EXPECT_EQ(mask_point_digit(m.kind, &a, &b), 0);
        EXPECT_EQ(a, m.m1) << m.kind;
        EXPECT_EQ(b, m.m2) << m.kind;
    }
    M autres[] = {{1, 66, 75}, {2, 66, 75}, {3, 153, 153}, {0, 71, 74}, {7, 71, 74}};
    for (const auto& m : autres) {
        int a = 0, b = 0;
        mask_autre_digit(m.kind, &a, &b);
        EXPECT_EQ(a, m.m1) << m.kind;
        EXPECT_EQ(b, m.m2) << m.kind;
    }
    istate[IS_PLAN_ACTIF] = 0;
    int f = 0, p = 9;
    EXPECT_EQ(caracteristiques_plan_fenetre(&f, &p), 0);
    EXPECT_EQ(f, ordfen[1]);
    EXPECT_EQ(p, 0);
    f = 3, p = 9;
    trouve_plan_fenetre(&f, &p);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(p, 0);
    for (int i = 101; i <= 106; i++) rstate[i] = i;
    EXPECT_EQ(raz_globales_geometriques_relatives(), 0);
    for (int i = 101; i <= 106; i++) EXPECT_EQ(rstate[i], 0);
    double a[6] = {1, 2, 3, 4, 5, 6}, b[6] = {0};
    affecte_tableau_triplets(2, a, b);
    EXPECT_EQ(std::vector<double>(b, b + 6), std::vector<double>(a, a + 6));
    // The window's own plane needs no projection: the point stays.
    double q[3] = {12, 13, 0};
    EXPECT_EQ(point_projete_fen_forcee(fen_, 0, q, q), 1);
    EXPECT_EQ(q[0], 12);
    EXPECT_EQ(q[1], 13);
    EXPECT_EQ(validite_point_fen_forcee(fen_, 0, 2, a, b), 1);
    EXPECT_EQ(point_projete_fen_forcee(fen_, -1, q, q), 0);
    // A window plane with no other reference plane keeps the point.
    double r[3] = {0, 0, 0};
    EXPECT_EQ(point_planref_fen_forcee(0, fen_, q, r, 0), 1);
    EXPECT_EQ(std::vector<double>(r, r + 3), std::vector<double>(q, q + 3));
}

}  // namespace
