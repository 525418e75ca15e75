// The piece window 17 and the keypad rotations on the shared X server: the shaded view read back
// from the server against depth bands computed here, a failed preparation of window 17, the key
// interpreter, and rotations typed through XTest against matrix products computed here.
#include "ba_fen_test.h"
#include "ba_pie.h"

#include "ba_dmo.h"
#include "ba_opt_note.h"
#include "bd_elr.h"
#include "bd_pla.h"
#include "x11_ini.h"
#include "x11_pal.h"

#include <random>

namespace {

using batest::Clic;
using batest::Fenetres;

using M3 = std::array<double, 9>;

// Row-major products and rotations written out here, not taken from the library.
M3 produit(const M3& a, const M3& b)
{
    M3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                c[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return c;
}
// The turn of the view by a degrees about axis 0, 1 or 2, as rows acting on row vectors.
M3 rotation(int axe, double degres)
{
    const double a = degres * M_PI / 180, c = std::cos(a), s = std::sin(a);
    if (axe == 0)
        return {1, 0, 0, 0, c, s, 0, -s, c};
    if (axe == 1)
        return {c, 0, -s, 0, 1, 0, s, 0, c};
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}
const M3 I3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

void proche(const M3& attendu, const double* m, const char* quoi)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m[i], attendu[size_t(i)], 1e-9) << quoi << " entry " << i;
}

class PieceWindow : public Fenetres {
protected:
    void SetUp() override
    {
        Fenetres::SetUp();
        if (HasFatalFailure())
            return;
        a_ = ouvre_fen(40, 440, 200, 600);
        select_fenetre(a_);
        setscale(-200, 200, -200, 200);
        tp[a_] = 10;
        istate[IS_FENETRE_ACTIVE] = a_;
        NBCOUL_FAC = 43;
    }
    void TearDown() override
    {
        kill_matrice_faces();
        kill_matrice_pixel();
        Fenetres::TearDown();
    }

    // One polyhedron of separate triangles, vertices given three by three.
    static int polyedre(const std::vector<double>& sommets)
    {
        const int nt = int(sommets.size() / 9);
        const int p = element(80, {0, 0, 0});
        EXPECT_EQ(cre_pol(p), 1);
        auto* v = static_cast<double*>(mallocC(unsigned(sommets.size() * sizeof(double))));
        memcpy(v, sommets.data(), sommets.size() * sizeof(double));
        auto* a = static_cast<int32_t*>(mallocC(unsigned(6 * nt * 4)));
        auto* f = static_cast<int32_t*>(mallocC(unsigned(3 * nt * 4)));
        for (int t = 0; t < nt; ++t) {
            // Edge ends are offsets into the vertex array.
            for (int k = 0; k < 3; ++k) {
                a[6 * t + 2 * k] = 3 * (3 * t + k);
                a[6 * t + 2 * k + 1] = 3 * (3 * t + (k + 1) % 3);
                f[3 * t + k] = 3 * t + k;
            }
        }
        e_adrpol(0, 3 * nt, v, p);
        e_adrpol(1, 3 * nt, a, p);
        e_adrpol(2, nt, f, p);
        return p;
    }
    // A triangle of radius r about (x, y) at height z.
    static void triangle(std::vector<double>& s, double x, double y, double z, double r)
    {
        s.insert(s.end(), {x - r, y - r, z, x + r, y - r, z, x, y + r, z});
    }

    // Pixel of window 17 at the user point (x, y), from the server.
    unsigned long pixel17(double x, double y)
    {
        select_fenetre(17);
        double px = 0, py = 0;
        usertosys(x, y, &px, &py);
        return pixel(17, int(std::lround(px)) - get_xfen_g(17), get_yfen_h(17) - int(std::lround(py)));
    }
    static unsigned long couleur(int c) { return static_cast<unsigned long>(grx_recup_couleur(c)); }

    // Everything a preparation of window 17 may change.
    std::vector<double> etat17()
    {
        std::vector<double> v = etat().v;
        for (int i : {41, 5})
            v.push_back(istate[i]);
        for (int i : {23, 24, 13, 22})
            v.push_back(bstate[i]);
        v.push_back(get_fenetre());
        const int w = 17;
        for (int32_t* t : {gl, gi, di, cl, bc, nc, bp, np, tp, bf, bd})
            v.push_back(t[w]);
        v.insert(v.end(), {cf0[w], cf1[w], double(get_fenflag(w)), double(existe_rendu())});
        for (auto m : {cv, fc, qk, fn})
            v.insert(v.end(), m[w], m[w] + LONG_MASQUE_STATE);
        for (auto m : {pv, fp})
            v.insert(v.end(), m[w], m[w] + LONG_MASQUE_PLAN_STATE);
        for (int k = -7; k <= 17; ++k)
            v.push_back(get_fenflag(k));
        v.insert(v.end(), {get_xutsys(w), get_yutsys(w), double(get_xfen_g(w)), double(get_xfen_d(w)),
                           double(get_yfen_b(w)), double(get_yfen_h(w))});
        return v;
    }

    // The state of the windows but window 17, whose extent and plane the rotation leaves as they
    // were last set.
    static batest::EtatFenetres sans_17(batest::EtatFenetres e)
    {
        const size_t bloc = 10 + NB_ZOOMS_STATE, debut = 32 + 17 * bloc;
        e.v.erase(e.v.begin() + long(debut), e.v.begin() + long(debut + bloc));
        return e;
    }

    int a_ = 0;
};

// Triangles apart on the screen: each painted in 16 + its band, the band being where its centre's
// depth in the turned view falls among NBCOUL_FAC equal slices from the nearest to the farthest.
TEST_F(PieceWindow, ShadedViewPaintsEachFaceInItsDepthBand)
{
    std::mt19937 g(35);
    std::uniform_real_distribution<double> z(-60, 60), angle(-25, 25);
    for (int essai = 0; essai < 4; ++essai) {
        SCOPED_TRACE(essai);
        std::vector<double> s;
        std::vector<std::array<double, 3>> centres;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                const double zc = z(g);
                triangle(s, 110.0 * i, 110.0 * j, zc, 28);
                centres.push_back({110.0 * i, 110.0 * j - 28.0 / 3, zc});
            }
        const int p = polyedre(s);
        // The view turned about x then y: a point's window coordinates are p inverse(M).
        const M3 m = produit(rotation(1, angle(g)), rotation(0, angle(g)));
        double matrice[12] = {0};
        std::copy(m.begin(), m.end(), matrice);
        std::vector<std::array<double, 3>> w;
        for (const auto& c : centres) {
            std::array<double, 3> q{};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    q[size_t(j)] += c[size_t(i)] * m[size_t(3 * j + i)];  // inverse of a rotation: its transpose
            w.push_back(q);
        }
        double zmin = 1e300, zmax = -1e300;
        for (const auto& q : w)
            zmin = std::min(zmin, q[2]), zmax = std::max(zmax, q[2]);
        const double pas = (zmax - zmin) / NBCOUL_FAC + tolC;

        int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
        ASSERT_EQ(cree_xyz(1, a_, &m1, &m2, &m3, &m4, matrice), 1);
        EXPECT_EQ(existe_rendu(), 1);
        settle();
        for (size_t k = 0; k < w.size(); ++k) {
            const int bande = std::min(int((w[k][2] - zmin) / pas), NBCOUL_FAC - 1);
            EXPECT_EQ(pixel17(w[k][0], w[k][1]), couleur(16 + bande)) << "face " << k << " band " << bande;
        }
        // Between the faces: nothing painted.
        EXPECT_EQ(pixel17(55, 55), couleur(0));
        screenshot("piece_shaded");
        kill_xyz(1, &m1, &m2, &m3, &m4);
        EXPECT_EQ(existe_rendu(), 0);
        EXPECT_FALSE(get_fenflag(17));
        sup_bdd_elt(p);
    }
}

// A face of a higher band covers one of a lower band; faces at one depth all take colour 16.
TEST_F(PieceWindow, NearerBandCoversAndOneDepthIsBandZero)
{
    double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    {
        std::vector<double> s;
        triangle(s, 0, 0, -10, 60);   // band 0
        triangle(s, 0, 0, 30, 20);    // last band, drawn over it
        triangle(s, 120, 0, 10, 20);  // in the middle
        const int p = polyedre(s);
        ASSERT_EQ(cree_xyz(1, a_, &m1, &m2, &m3, &m4, I), 1);
        settle();
        EXPECT_EQ(pixel17(0, 0), couleur(16 + NBCOUL_FAC - 1));
        EXPECT_EQ(pixel17(0, -50), couleur(16));
        EXPECT_EQ(pixel17(120, 0), couleur(16 + int(20 / (40.0 / NBCOUL_FAC + tolC))));
        kill_xyz(1, &m1, &m2, &m3, &m4);
        sup_bdd_elt(p);
    }
    {
        std::vector<double> s;
        triangle(s, -100, 0, 7, 20);
        triangle(s, 100, 0, 7, 20);
        const int p = polyedre(s);
        ASSERT_EQ(cree_xyz(1, a_, &m1, &m2, &m3, &m4, I), 1);
        settle();
        EXPECT_EQ(pixel17(-100, 0), couleur(16));
        EXPECT_EQ(pixel17(100, 0), couleur(16));
        kill_xyz(1, &m1, &m2, &m3, &m4);
        sup_bdd_elt(p);
    }
}

// No polyhedron: no shaded data and a window 17 left blank.
TEST_F(PieceWindow, PieceWithoutPolyhedraDrawsNothingShaded)
{
    element(2, {-50, -50, 0, 50, 50, 0});
    EXPECT_EQ(cree_matrice_faces(), 0);
    EXPECT_EQ(existe_rendu(), 0);
    double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    ASSERT_EQ(cree_xyz(1, a_, &m1, &m2, &m3, &m4, I), 1);
    const std::vector<unsigned long> image = grab(17);
    ASSERT_FALSE(image.empty());
    for (unsigned long v : image)
        ASSERT_EQ(v, image[0]);
    kill_xyz(1, &m1, &m2, &m3, &m4);
}

// The pixel matrix refused: window 17 released and every state item it changed given back; the
// allocator as before.
TEST_F(PieceWindow, FailedPreparationPutsBackWhatItChanged)
{
    std::vector<double> s;
    triangle(s, 0, 0, 0, 50);
    polyedre(s);
    istate[IS_MODE_XYZ] = 7;
    bstate[BS_STOPTRAJET] = bstate[BS_REDESSIN_AUTO] = bstate[BS_AFFICHAGE_COORDONNEES] = 1;
    for (int32_t* t : {gl, gi, di, cl, bc, nc, bp, np, tp})
        t[17] = 5;
    cf0[17] = 2.5, cf1[17] = 3.5;
    memset(cv[17], 'x', LONG_MASQUE_STATE);
    memset(pv[17], 'y', LONG_MASQUE_PLAN_STATE);
    select_fenetre(a_);
    // Memory taken until the allocator has none left.
    std::vector<std::pair<void*, unsigned>> pris;
    for (unsigned taille = 1u << 22; taille >= 64; taille /= 2)
        while (void* b = mallocC(taille))
            pris.emplace_back(b, taille);
    const std::vector<double> avant = etat17();
    const batest::EtatAllocateur alloc = batest::etat_allocateur();
    double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    EXPECT_EQ(cree_xyz(1, a_, &m1, &m2, &m3, &m4, I), 0);
    EXPECT_TRUE(etat17() == avant);
    EXPECT_TRUE(batest::etat_allocateur() == alloc);
    for (auto [b, taille] : pris)
        freeC(b, taille);
}

// Key interpreter: one key from a given mode and action.
TEST(PieceWindowKeys, EachKeyGivesItsActionOrStep)
{
    struct Cas {
        const char* nom;
        int mode, source, action, key;
        int mode2, action2, exit2;
        double rot2, zoom2, pan2, tour2;
    };
    const std::vector<Cas> cases = {
        {"escape, source 1", 0, 1, 3, 1, 0, 3, 17, 2, .01, 1, 90},
        {"escape, source 0 running", 0, 0, 3, 1, 0, 13, 0, 2, .01, 1, 90},
        {"escape, source 0 at rest", 0, 0, 0, 1, 0, 0, 17, 2, .01, 1, 90},
        {"return", 1, 0, 52, 2, 1, 50, 1, 2, .01, 1, 90},
        {"space", 0, 0, 3, 3, 0, 50, 0, 2, .01, 1, 90},
        {"space, source 2", 0, 2, 3, 3, 0, 3, 0, 2, .01, 1, 90},
        {"5", 1, 0, 0, '5', 1, 99, 0, 2, .01, 1, 90},
        {"2 continuous", 0, 0, 0, '2', 0, 1, 0, 2, .01, 1, 90},
        {"9 continuous", 0, 0, 0, '9', 0, 6, 0, 2, .01, 1, 90},
        {"minus", 0, 0, 0, 4, 0, 7, 0, 2, .01, 1, 90},
        {"plus", 0, 0, 0, 5, 0, 8, 0, 2, .01, 1, 90},
        {". continuous", 0, 0, 0, '.', 0, 9, 0, 2, .01, 1, 90},
        {"1 continuous", 0, 0, 0, '1', 0, 12, 0, 2, .01, 1, 90},
        {"* rotating", 0, 0, 3, 17, 0, 3, 0, 4, .01, 1, 90},
        {"/ zooming", 0, 0, 8, 18, 0, 8, 0, 2, .005, 1, 90},
        {"* panning", 0, 0, 11, 17, 0, 11, 0, 2, .01, 2, 90},
        {"backspace to step mode", 0, 0, 4, 19, 1, 0, 0, 2, .01, 1, 90},
        {"8 step", 1, 0, 0, '8', 1, 52, 0, 2, .01, 1, 90},
        {"4 step", 1, 0, 0, '4', 1, 54, 0, 2, .01, 1, 90},
        {"0 step", 1, 0, 0, '0', 1, 57, 0, 2, .01, 1, 90},
        {". step", 1, 0, 0, '.', 1, 58, 0, 2, .01, 1, 90},
        {"* step", 1, 0, 0, 17, 1, 0, 0, 2, .01, 1, 180},
        {"/ step", 1, 0, 0, 18, 1, 0, 0, 2, .01, 1, 45},
        {"backspace to continuous", 1, 0, 52, 19, 0, 0, 0, 2, .01, 1, 90},
        {"unknown key", 0, 0, 3, 'a', 0, 3, 0, 2, .01, 1, 90},
    };
    for (const Cas& k : cases) {
        SCOPED_TRACE(k.nom);
        int mode = k.mode, action = k.action, sortie = 0;
        double rot = 2, zoom = .01, pan = 1, tour = 90;
        EXPECT_EQ(traite_touche_manipulation(k.key, &mode, k.source, &action, &sortie, &rot, &zoom, &pan, &tour), 0);
        EXPECT_EQ(mode, k.mode2);
        EXPECT_EQ(action, k.action2);
        EXPECT_EQ(sortie, k.exit2);
        EXPECT_DOUBLE_EQ(rot, k.rot2);
        EXPECT_DOUBLE_EQ(zoom, k.zoom2);
        EXPECT_DOUBLE_EQ(pan, k.pan2);
        EXPECT_DOUBLE_EQ(tour, k.tour2);
    }
}

// Continuous widening goes up to 20 times the start extent and then narrows; turning keys do
// nothing in a window of plane kind 12.
TEST_F(PieceWindow, ContinuousZoomTurnsBackAtTwentyTimes)
{
    double depart[12], m[12];
    memcpy(depart, ma[a_], sizeof depart);
    memcpy(m, ma[a_], sizeof m);
    const double l0 = get_xut_max(a_) - get_xut_min(a_);
    int mode = 0, action = 0, sortie = 0;
    double ratio = 1, cx = 0, cy = 0, rot = 2, zoom = .01, pan = 1, tour = 90;
    int key = 4;
    double plus_large = 0;
    bool retour = false;
    for (int tour_ = 0; tour_ < 400; ++tour_, key = 0) {
        ASSERT_EQ(caracteristiques_rotationxyx_piece(1, a_, &mode, key, &action, &sortie, depart, m, 0, 0, &ratio,
                                                     &cx, &cy, &rot, &zoom, &pan, &tour),
                  1);
        const double l = get_xut_max(a_) - get_xut_min(a_);
        plus_large = std::max(plus_large, l);
        EXPECT_NEAR(l / l0, ratio, 1e-6);
        retour = retour || action == 8;
    }
    EXPECT_TRUE(retour);
    EXPECT_LT(plus_large, 20 * l0);
    EXPECT_GT(plus_large, 19 * l0);
    tp[a_] = 12;
    memcpy(m, I3.data(), 9 * sizeof(double));
    action = 0;
    for (int k : {'8', '2', '6'})
        caracteristiques_rotationxyx_piece(1, a_, &mode, k, &action, &sortie, depart, m, 0, 0, &ratio, &cx, &cy,
                                           &rot, &zoom, &pan, &tour);
    proche(I3, m, "kind 12");
}

// The instantaneous rotation typed through XTest: step turns of 90 degrees (180 after "*"), the
// view matrix the product of the turns; Escape gives every window its view back.
TEST_F(PieceWindow, InstantaneousRotationTypedOnTheKeypad)
{
    const Clic dedans = clic_user(a_, 0, 0);
    struct Cas {
        const char* nom;
        std::vector<unsigned long> touches;
        M3 attendu;
    };
    const std::vector<Cas> cases = {
        {"8", {XK_8}, rotation(0, 90)},
        {"8 then 6", {XK_8, XK_6}, produit(rotation(1, -90), rotation(0, 90))},
        {"* then 9", {XK_asterisk, XK_9}, rotation(2, 180)},
        {"7 then 4 then 2", {XK_7, XK_4, XK_2},
         produit(rotation(0, -90), produit(rotation(1, 90), rotation(2, -90)))},
    };
    for (const Cas& k : cases) {
        SCOPED_TRACE(k.nom);
        memcpy(ma[a_], I3.data(), 9 * sizeof(double));
        EXPECT_EQ(joue([] { return rotation_instantanneexyz_piece(30051, 0); },
                       [&] {
                           zvtest::fake_motion(peer_, dedans.rx, dedans.ry);
                           pause(300);
                           for (unsigned long t : k.touches) {
                               touche(t);
                               pause(300);
                           }
                           touche(XK_Return);
                       }),
                  0);
        proche(k.attendu, ma[a_], "view");
        EXPECT_EQ(bstate[BS_ROTATION_INSTANTANEE], 0);
    }
    // Cancelled: the view and the extent of before.
    memcpy(ma[a_], I3.data(), 9 * sizeof(double));
    select_fenetre(a_);
    setscale(-150, 250, -180, 220);
    const batest::EtatFenetres avant = etat();
    std::vector<double> mat(ma[a_], ma[a_] + 12);
    EXPECT_EQ(joue([] { return rotation_instantanneexyz_piece(30051, 0); },
                   [&] {
                       zvtest::fake_motion(peer_, dedans.rx, dedans.ry);
                       pause(300);
                       touche(XK_8);
                       pause(300);
                       touche(XK_Escape);
                   }),
              0);
    EXPECT_TRUE(etat() == avant);
    EXPECT_EQ(std::vector<double>(ma[a_], ma[a_] + 12), mat);
}

// A window whose plane cannot turn: message 102, nothing changed.
TEST_F(PieceWindow, InstantaneousRotationRefusesPlaneKinds12And15)
{
    const Clic principale = clic_ecran(600, 800);
    for (int t : {12, 15}) {
        SCOPED_TRACE(t);
        tp[a_] = t;
        const batest::EtatFenetres avant = etat();
        std::vector<double> mat(ma[a_], ma[a_] + 12);
        std::atomic<bool> erreur{false};
        EXPECT_EQ(joue([] { return rotation_instantanneexyz_piece(30051, 0); },
                       [&] {
                           erreur = ferme_erreur();
                           clique(principale);
                       }),
                  0);
        EXPECT_TRUE(erreur);
        EXPECT_TRUE(etat() == avant);
        EXPECT_EQ(std::vector<double>(ma[a_], ma[a_] + 12), mat);
    }
}

// The piece turned in window 17 from the identity (a typed 0): step mode, a quarter turn about
// x, validated: a new plane "Plan ROTXYZ" with that orientation, given to window 1, undoable.
TEST_F(PieceWindow, PieceRotationKeepsTheTurnedPlane)
{
    ASSERT_EQ(a_, 1);
    const int plans = lit_max_pla();
    const int dernier = dernier_elt();
    const Clic dedans = clic_user(a_, 0, 0);
    EXPECT_EQ(joue([] { return rotationxyz_piece(76, 0); },
                   [&] {
                       saisit("0");
                       pause(600);
                       zvtest::fake_motion(peer_, dedans.rx, dedans.ry);
                       pause(300);
                       touche(XK_BackSpace);
                       pause(200);
                       touche(XK_8);
                       pause(300);
                       touche(XK_Return);
                   }),
              0);
    ASSERT_EQ(lit_max_pla(), plans + 1);
    const int pos = lire_pos_pla(plans + 1);
    ASSERT_GT(pos, dernier);
    char nom[256] = "";
    l_snom(nom, pos);
    char attendu[64];
    snprintf(attendu, sizeof attendu, "Plan ROTXYZ %2d", plans + 1);
    EXPECT_STREQ(nom, attendu);
    double t[12];
    int32_t n = 12;
    ASSERT_EQ(l_tabfca(1, &n, t, pos), 1);
    proche(rotation(0, 90), t, "plane");
    EXPECT_EQ(np[1], plans + 1);
    EXPECT_EQ(tp[1], 10);
    EXPECT_EQ(ordfen[1], 1);
    EXPECT_EQ(nofo_dapp, 76);
    EXPECT_EQ(nofo_dmoins, 150);
    EXPECT_FALSE(get_fenflag(17));
}

// Cancelled in window 17: no plane, the database as before.
TEST_F(PieceWindow, CancelledPieceRotationAddsNothing)
{
    const int plans = lit_max_pla();
    const int dernier = dernier_elt();
    const batest::EtatFenetres avant = etat();
    const Clic dedans = clic_user(a_, 0, 0);
    EXPECT_EQ(joue([] { return rotationxyz_piece(76, 0); },
                   [&] {
                       saisit("0");
                       pause(600);
                       zvtest::fake_motion(peer_, dedans.rx, dedans.ry);
                       pause(300);
                       touche(XK_8);
                       pause(300);
                       // The first Escape brings the turning view back to its start, the second cancels.
                       touche(XK_Escape);
                       pause(300);
                       touche(XK_Escape);
                   }),
              0);
    EXPECT_EQ(lit_max_pla(), plans);
    EXPECT_EQ(dernier_elt(), dernier);
    EXPECT_TRUE(sans_17(etat()) == sans_17(avant));
    EXPECT_FALSE(get_fenflag(17));
}

// The wire view draws the piece through the inverse of the matrix: a segment along y turned a
// quarter about z lies along x in window 17.
TEST_F(PieceWindow, WireViewTurnsThePieceByTheMatrix)
{
    traitebdddra(element(2, {0, -100, 0, 0, 100, 0}));
    const M3 m = rotation(2, 90);
    double matrice[12] = {0};
    std::copy(m.begin(), m.end(), matrice);
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    ASSERT_EQ(cree_xyz(0, a_, &m1, &m2, &m3, &m4, matrice), 1);
    // One read of the window; a line may fall on either pixel row next to a rounded point.
    const std::vector<unsigned long> image = grab(17);
    XWindowAttributes attr;
    XGetWindowAttributes(peer_, xwindow(17), &attr);
    select_fenetre(17);
    auto lu = [&](double x, double y, int dy) {
        double px = 0, py = 0;
        usertosys(x, y, &px, &py);
        const int i = int(std::lround(px)) - get_xfen_g(17), j = get_yfen_h(17) - int(std::lround(py)) + dy;
        return i >= 0 && j >= 0 && i < attr.width && j < attr.height ? image[size_t(j * attr.width + i)] : 0ul;
    };
    auto trace = [&](double x, double y) {
        const unsigned long fond = lu(-150, 150, 0);
        return lu(x, y, -1) != fond || lu(x, y, 0) != fond || lu(x, y, 1) != fond;
    };
    for (double x : {-60.0, -30.0, 40.0, 70.0})
        EXPECT_TRUE(trace(x, 0)) << x;
    for (double y : {-60.0, 40.0})
        EXPECT_FALSE(trace(0, y)) << y;
    // The axes and their flat box at the bottom right of the window.
    const double x0 = get_xut_min(17), x1 = get_xut_max(17), y0 = get_yut_min(17), y1 = get_yut_max(17);
    const double s = (y1 - y0) / 50, ox = 0.2 * x0 + 0.8 * x1, oy = 0.9 * y0 + 0.1 * y1;
    int traces = 0;
    for (double dx = -6 * s; dx <= 6 * s; dx += s / 4)
        for (double dy = -6 * s; dy <= 6 * s; dy += s / 4)
            traces += lu(ox + dx, oy + dy, 0) != lu(-150, 150, 0);
    EXPECT_GT(traces, 20);
    screenshot("piece_wire");
    kill_xyz(0, &m1, &m2, &m3, &m4);
    EXPECT_EQ(istate[IS_MODE_XYZ], m1);
}

// Release gives back the four memorised state items; a new plane with window 0 does nothing.
TEST_F(PieceWindow, ReleaseRestoresAndPlaneOfWindowZeroDoesNothing)
{
    istate[IS_MODE_XYZ] = 6;
    bstate[BS_STOPTRAJET] = 1, bstate[BS_REDESSIN_AUTO] = 1, bstate[BS_AFFICHAGE_COORDONNEES] = 1;
    double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    ASSERT_EQ(cree_xyz(0, a_, &m1, &m2, &m3, &m4, I), 1);
    EXPECT_EQ(istate[IS_MODE_XYZ], 3);
    EXPECT_EQ(bstate[BS_STOPTRAJET] + bstate[BS_REDESSIN_AUTO] + bstate[BS_AFFICHAGE_COORDONNEES], 0);
    EXPECT_EQ(np[17], -1);
    EXPECT_EQ(tp[17], 10);
    EXPECT_EQ(gl[17], gl[a_]);
    EXPECT_EQ(0, memcmp(cv[17], cv[a_], LONG_MASQUE_STATE));
    kill_xyz(0, &m1, &m2, &m3, &m4);
    EXPECT_EQ(istate[IS_MODE_XYZ], 6);
    EXPECT_EQ(bstate[BS_STOPTRAJET] + bstate[BS_REDESSIN_AUTO] + bstate[BS_AFFICHAGE_COORDONNEES], 3);
    EXPECT_FALSE(get_fenflag(17));

    const batest::EtatFenetres avant = etat();
    std::vector<int32_t> plans(np, np + NB_FENETRES_STATE);
    EXPECT_EQ(trace_plan_specif(0, 3, 10, 1.0, 1.0), 0);
    EXPECT_TRUE(etat() == avant);
    EXPECT_EQ(std::vector<int32_t>(np, np + NB_FENETRES_STATE), plans);
}

// The shaded rotation asks the palette for its bands: never more than the band tables hold.
TEST_F(PieceWindow, ShadedRotationKeepsTheBandCountTo44)
{
    // A rendering palette of 100 colours for the test, the palette of before given back after.
    const int avant_rendu = grx_recup_max_couleur_rendu();
    grx_affecte_max_couleur_rendu(100);
    grx_init_colormap_24_plans();
    const int dispo = grx_dernier_index_rendu() - grx_premier_index_rendu();
    ASSERT_GT(dispo, 44);
    NBCOUL_FAC = 200;
    const Clic dedans = clic_user(a_, 0, 0);
    EXPECT_EQ(joue([] { return rotationxyz_piece(30050, 0); },
                   [&] {
                       saisit("0");
                       pause(600);
                       zvtest::fake_motion(peer_, dedans.rx, dedans.ry);
                       pause(300);
                       touche(XK_Escape);
                   }),
              0);
    EXPECT_EQ(NBCOUL_FAC, 44);
    EXPECT_FALSE(get_fenflag(17));
    grx_affecte_max_couleur_rendu(avant_rendu);
    grx_init_colormap_24_plans();
}

// No room for the shading palette: error 73 and the command ends as cancelled, nothing opened.
TEST_F(PieceWindow, ShadedRotationWithoutPaletteEndsWithError73)
{
    if (grx_dernier_index_rendu() - grx_premier_index_rendu() >= 8)
        GTEST_SKIP() << "this server's palette has room for the shading";
    const batest::EtatFenetres avant = etat();
    const int bandes = NBCOUL_FAC;
    std::atomic<bool> erreur{false};
    EXPECT_EQ(joue([] { return rotationxyz_piece(30050, 0); }, [&] { erreur = ferme_erreur(); }), 17);
    EXPECT_TRUE(erreur);
    EXPECT_EQ(NBCOUL_FAC, bandes);
    EXPECT_TRUE(etat() == avant);
    EXPECT_FALSE(get_fenflag(17));
}

// Full screen: the picked window's contents in window 17 until a key; cancelled, nothing opens.
TEST_F(PieceWindow, FullScreenShowsThePickedWindowUntilAKey)
{
    traitebdddra(element(2, {-100, 0, 0, 100, 0, 0}));
    redessine_c(a_, 0);
    settle();
    const Clic dans_a = clic_user(a_, 50, 50);
    std::atomic<bool> ouverte{false};
    bstate[BS_STOPTRAJET] = 1, bstate[BS_AFFICHAGE_COORDONNEES] = 1;
    EXPECT_EQ(joue([] { return plein_ecran(96, 0); },
                   [&] {
                       clique(dans_a);
                       pause(800);
                       ouverte = get_fenflag(17) != 0;
                       touche(XK_space);
                   }),
              0);
    EXPECT_TRUE(ouverte);
    EXPECT_FALSE(get_fenflag(17));
    EXPECT_EQ(bstate[BS_STOPTRAJET], 1);
    EXPECT_EQ(bstate[BS_AFFICHAGE_COORDONNEES], 1);
    EXPECT_EQ(np[17], np[a_]);
    EXPECT_EQ(0, memcmp(fp[17], fp[a_], LONG_MASQUE_PLAN_STATE));

    const batest::EtatFenetres avant = etat();
    EXPECT_EQ(joue([] { return plein_ecran(96, 0); }, [&] { touche(XK_Escape); }), 0);
    EXPECT_TRUE(etat() == avant);
    EXPECT_FALSE(get_fenflag(17));
}

// A plane that cannot be written: the error shown, the elements of before all kept, no plane.
TEST_F(PieceWindow, FailedRotationPlaneKeepsTheElementsOfBefore)
{
    std::vector<int> remplis;
    for (;;) {
        const int n = aj_bdd_elt();
        if (n < 0)
            break;
        e_type(1, n);
        remplis.push_back(n);
        if (remplis.size() > 1000)
            break;
    }
    ASSERT_FALSE(remplis.empty());
    const int plans = lit_max_pla(), dernier = dernier_elt();
    const Clic dedans = clic_user(a_, 0, 0);
    batest::notes().vide();
    batest::notes().actif = true;
    EXPECT_EQ(joue([] { return rotationxyz_piece(76, 0); },
                   [&] {
                       saisit("0");
                       pause(600);
                       zvtest::fake_motion(peer_, dedans.rx, dedans.ry);
                       pause(300);
                       touche(XK_Return);
                   }),
              0);
    batest::notes().actif = false;
    // The plane writer found no free element: its message 6.
    const auto erreurs = batest::notes().de("erreur");
    ASSERT_FALSE(erreurs.empty());
    EXPECT_EQ(erreurs.back().a, 6);
    EXPECT_EQ(lit_max_pla(), plans);
    EXPECT_EQ(dernier_elt(), dernier);
    for (int n : remplis)
        EXPECT_TRUE(valid_elt(n) && l_type(n) == 1) << n;
}

// The loop turns the window the command checked, whatever the current window says; waiting for a
// key leaves the processor alone.
TEST_F(PieceWindow, InstantaneousRotationTurnsTheCheckedWindowAndWaitsIdle)
{
    istate[IS_FENETRE_ACTIVE] = 0;
    memcpy(ma[a_], I3.data(), 9 * sizeof(double));
    const Clic dedans = clic_user(a_, 0, 0);
    timespec t0{}, t1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(joue([] { return rotation_instantanneexyz_piece(30051, 0); },
                   [&] {
                       zvtest::fake_motion(peer_, dedans.rx, dedans.ry);
                       pause(300);
                       touche(XK_2);
                       pause(2000);
                       touche(XK_Return);
                   }),
              0);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    const double cpu = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
    const double mur = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    proche(rotation(0, -90), ma[a_], "view");
    EXPECT_GT(mur, 2.0);
    EXPECT_LT(cpu, 0.5 * mur) << "cpu " << cpu << " s for " << mur << " s";
}

// A face that names an edge or a point the polyhedron does not have is left out; the others are
// painted.
TEST_F(PieceWindow, FacesNamingMissingEdgesOrPointsAreLeftOut)
{
    std::vector<double> s;
    triangle(s, -100, 0, 0, 30);
    triangle(s, 100, 0, 5, 30);
    const int p = polyedre(s);
    int nf = 0;
    void* f = nullptr;
    ASSERT_EQ(l_adrpol(2, &nf, &f, p), 1);
    ASSERT_EQ(nf, 2);
    static_cast<int32_t*>(f)[4] = 99;  // the second face's second edge
    int na = 0;
    void* a = nullptr;
    ASSERT_EQ(l_adrpol(1, &na, &a, p), 1);
    std::vector<double> s2;
    triangle(s2, 0, 100, 10, 30);
    const int q = polyedre(s2);
    void* a2 = nullptr;
    ASSERT_EQ(l_adrpol(1, &na, &a2, q), 1);
    static_cast<int32_t*>(a2)[0] = 3 * 50;  // an edge ending past the points
    double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    ASSERT_EQ(cree_xyz(1, a_, &m1, &m2, &m3, &m4, I), 1);
    EXPECT_EQ(existe_rendu(), 1);
    settle();
    EXPECT_EQ(pixel17(-100, -10), couleur(16));
    EXPECT_EQ(pixel17(100, -10), couleur(0));
    EXPECT_EQ(pixel17(0, 90), couleur(0));
    kill_xyz(1, &m1, &m2, &m3, &m4);
}

// Views come back only inside the run that memorised them: a return with no run, or after the
// run ended, leaves every window as it is.
TEST_F(PieceWindow, ViewsComeBackOnlyInsideTheirRun)
{
    const M3 r = rotation(1, 30);
    memcpy(ma[a_], r.data(), 9 * sizeof(double));
    std::vector<double> vue(ma[a_], ma[a_] + 12);
    const batest::EtatFenetres avant = etat();
    EXPECT_EQ(comp_fenetrexyz_piece(a_), 0);
    EXPECT_EQ(retour_fenetrexyz_piece(), 0);
    EXPECT_TRUE(etat() == avant);
    EXPECT_EQ(std::vector<double>(ma[a_], ma[a_] + 12), vue);

    init_fenetrexyz_piece();
    EXPECT_EQ(comp_fenetrexyz_piece(a_), 0);
    memcpy(ma[a_], I3.data(), 9 * sizeof(double));
    EXPECT_EQ(comp_fenetrexyz_piece(a_), 1);
    retour_fenetrexyz_piece();
    proche(r, ma[a_], "given back");
    memcpy(ma[a_], I3.data(), 9 * sizeof(double));
    retour_fenetrexyz_piece();
    proche(I3, ma[a_], "after the run");
}

}  // namespace
