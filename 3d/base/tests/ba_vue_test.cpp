// Standard views and the planes of the windows, view types saved in piece files, the occupation
// of the planes and the lists of planes and views, on a real database in a private work
// directory with the shipped message texts. Matrices are checked against products of the
// elementary rotations; failed creations against the database's whole binary save.
#include "ba_ini.h"
#include "ba_msg.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "ba_vue.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ge_interim_34b.h"
#include "io_fic.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Mat = std::array<double, 9>;

Mat produit(const Mat& a, const Mat& b)
{
    Mat r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return r;
}

// Elementary rotations of the frame by t degrees about Z, X and Y.
Mat rz(double t)
{
    const double c = std::cos(t * M_PI / 180), s = std::sin(t * M_PI / 180);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}
Mat rx(double t)
{
    const double c = std::cos(t * M_PI / 180), s = std::sin(t * M_PI / 180);
    return {1, 0, 0, 0, c, s, 0, -s, c};
}
Mat ry(double t)
{
    const double c = std::cos(t * M_PI / 180), s = std::sin(t * M_PI / 180);
    return {c, 0, -s, 0, 1, 0, s, 0, c};
}

struct Vue {
    const char* nom;
    int (*cree)();
    int (*test)();
    int type, code;
    std::vector<double> angles;  // empty: the fixed revolution matrix
    char regle;                  // 'X' Z-X-Z, 'Y' Z-Y-Z
    Mat lignes;                  // the rows as the views' table gives them
    const char* axes[3];
};

const double R = std::sqrt(2.0) / 2, A = (2 + std::sqrt(2.0)) / 4, B = (2 - std::sqrt(2.0)) / 4;

const std::vector<Vue> VUES = {
    {"Revolution view", cree_revolution, test_revolution, 11, 12011, {}, 0, {0, 0, 1, 1, 0, 0, 0, 1, 0},
     {"Z axis", "X axis", "Y axis"}},
    {"Left view", cree_vuegauche, test_vuegauche, 13, 12513, {0, -90, 0}, 'Y', {0, 0, 1, 0, 1, 0, -1, 0, 0},
     {"X axis", "Y axis", "Z axis"}},
    {"Right view", cree_vuedroite, test_vuedroite, 13, 12613, {0, 90, 0}, 'Y', {0, 0, -1, 0, 1, 0, 1, 0, 0},
     {"X axis", "Y axis", "Z axis"}},
    {"Top view", cree_vuedessus, test_vuedessus, 13, 12713, {0, -90, 0}, 'X', {1, 0, 0, 0, 0, -1, 0, 1, 0},
     {"X axis", "Y axis", "Z axis"}},
    {"Bottom view", cree_vuedessous, test_vuedessous, 13, 12813, {0, 90, 0}, 'X', {1, 0, 0, 0, 0, 1, 0, -1, 0},
     {"X axis", "Y axis", "Z axis"}},
    {"Axonometric view", cree_axonometrique, test_axonometrique, 13, 12913, {45, 45, 0}, 'X',
     {R, R, 0, -0.5, 0.5, R, 0.5, -0.5, R}, {"X axis", "Y axis", "Z axis"}},
    {"Isometric view", cree_isometrique, test_isometrique, 13, 13013, {45, 45, -45}, 'X',
     {A, B, -0.5, B, A, 0.5, 0.5, -0.5, R}, {"X axis", "Y axis", "Z axis"}},
    {"Side view", cree_vuecote, test_vuecote, 13, 13113, {90, 90, 0}, 'X', {0, 1, 0, 0, 0, 1, 1, 0, 0},
     {"X axis", "Y axis", "Z axis"}},
};

std::string nom(int n)
{
    char t[LONG_NOM_MAX + 1] = "";
    l_snom(t, n);
    return t;
}

std::vector<double> coordonnees(int n)
{
    int32_t nb = 0;
    double* v = nullptr;
    if (!l_adrfca(1, &nb, &v, n) || !v)
        return {};
    return std::vector<double>(v, v + nb);
}

class Vues : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        desalloue_init();
        // Room for a few hundred planes.
        std::ofstream(dir_ / "INI_MBDD.MAX") << "MAXELT 3000\nMAXPLA 300\nMAXPRO 100\nMAXTRA 100\n";
        ouvre_piece();
        ouvre_messages();
    }
    // The shipped message texts; their buffers come from the allocator the database opens.
    void ouvre_messages()
    {
        char t[TAILLE_TEXTE_MSG];
        init_msg_std();
        ASSERT_EQ(f_me_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        ASSERT_EQ(f_er_open(zvtest::data_file("msg").c_str(), t), 0) << t;
    }
    void nouvelle_piece()
    {
        f_me_close();
        f_er_close();
        desalloue_typevue();
        desalloue_init();
        ferme_desalloue_bdd();
        ouvre_piece();
        ouvre_messages();
    }
    void ouvre_piece()
    {
        ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        istate[5] = 0;
        istate[4] = 0;
        istate[107] = 0;
        for (int k = 0; k < 18; ++k)
            ordfen_p[k + 7] = k;
    }
    void TearDown() override
    {
        f_me_close();
        f_er_close();
        desalloue_typevue();
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // The whole database, as the bytes of its own binary save.
    std::vector<char> octets()
    {
        GLOBALE vide{};
        alloue_stucture_globale(0, &vide);
        EXPECT_EQ(ecrit_bdd_bin(dir_.c_str(), "ETAT.BIN", &vide), 0);
        desalloue_stucture_globale(&vide);
        std::ifstream in(dir_ / "ETAT.BIN", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static int element(int type, int plan)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(plan, n);
        e_exis(n);
        e_visu(n);
        return n;
    }
    // A plane of our own, as the work-plane commands write one.
    static int plan(const char* texte)
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, o[3] = {0, 0, 0};
        int p = 0;
        EXPECT_EQ(ecrit_plan(301, &p, m, o, texte), 0);
        return p;
    }
};

TEST_F(Vues, EachViewIsFiveElementsOfANewPlaneWithTheMatrixOfItsRotations)
{
    for (const Vue& v : VUES) {
        const int plans = lit_max_pla();
        const int premier = dernier_elt() + 1;
        const int p = v.cree();
        ASSERT_EQ(p, plans + 1) << v.nom;
        ASSERT_EQ(dernier_elt(), premier + 4) << v.nom;
        EXPECT_EQ(lit_max_pla(), plans + 1);
        EXPECT_EQ(lire_pos_pla(p), premier) << v.nom;
        EXPECT_EQ(v.test(), p) << v.nom;

        // The plane element: matrix, origin, coefficients; the rows against the table and against
        // the product of the three elementary rotations.
        EXPECT_EQ(l_type(premier), v.type);
        EXPECT_EQ(nom(premier), v.nom);
        const std::vector<double> c = coordonnees(premier);
        ASSERT_EQ(c.size(), 14u) << v.nom;
        Mat rotations = v.lignes;
        if (!v.angles.empty()) {
            const Mat milieu = v.regle == 'X' ? rx(v.angles[1]) : ry(v.angles[1]);
            rotations = produit(produit(rz(v.angles[2]), milieu), rz(v.angles[0]));
        }
        for (int k = 0; k < 9; ++k) {
            EXPECT_NEAR(c[k], v.lignes[k], 1e-15) << v.nom << " " << k;
            EXPECT_NEAR(c[k], rotations[k], 1e-15) << v.nom << " " << k;
        }
        EXPECT_EQ(std::vector<double>(c.begin() + 9, c.end()), (std::vector<double>{0, 0, 0, 1, 1}));

        // Its history: the view's code, the plane command, the angles, the reference.
        int code = 0, commande = 0, reference = -1;
        EXPECT_TRUE(l_ent_his(0, &code, premier) && l_ent_his(1, &commande, premier));
        EXPECT_EQ(code, v.code);
        EXPECT_EQ(commande, 301);
        const std::vector<double> angles = v.angles.empty() ? std::vector<double>{0.0} : v.angles;
        for (size_t k = 0; k < angles.size(); ++k) {
            double a = 99;
            EXPECT_TRUE(l_dou_his(int(k), &a, premier));
            EXPECT_EQ(a, angles[k]) << v.nom;
        }
        EXPECT_TRUE(l_pnt_his(0, &reference, premier));
        EXPECT_EQ(reference, v.angles.empty() ? lire_pos_pla(1) : 0) << v.nom;

        // Origin and axes, in the new plane, colour 2.
        const std::vector<std::string> noms = {std::string(v.nom) + " Origin", std::string(v.nom) + " " + v.axes[0],
                                               std::string(v.nom) + " " + v.axes[1], std::string(v.nom) + " " + v.axes[2]};
        const std::vector<std::vector<double>> points = {
            {0, 0, 0}, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1}};
        for (int k = 0; k < 4; ++k) {
            const int n = premier + 1 + k;
            EXPECT_EQ(l_type(n), k == 0 ? 1 : 5) << v.nom << k;
            EXPECT_EQ(l_color(n), 2);
            EXPECT_EQ(l_trait(n), k == 0 ? 0 : 1);
            EXPECT_EQ(nom(n), noms[k]);
            EXPECT_EQ(coordonnees(n), points[k]) << v.nom << k;
            EXPECT_EQ(test_axe_plan(n, p), k + 1);
        }
        for (int n = premier; n <= premier + 4; ++n)
            EXPECT_EQ(l_plan(n), p);
    }
    // Right and bottom share their angles, as left and top do: each test finds its own view.
    EXPECT_EQ(test_nbvuesactuelles(), 8);
    std::vector<int> plans;
    for (const Vue& v : VUES)
        plans.push_back(v.test());
    for (size_t i = 0; i < plans.size(); ++i)
        for (size_t j = i + 1; j < plans.size(); ++j)
            EXPECT_NE(plans[i], plans[j]);
}

TEST_F(Vues, AViewIsFoundByItsCodeWhateverItsName)
{
    const int p = cree_vuedessus();
    e_snom("ANOTHER NAME", lire_pos_pla(p));
    sup_bdd_elt(lire_pos_pla(p) + 2);
    EXPECT_EQ(test_vuedessus(), p);
    EXPECT_EQ(test_vuedessous(), 0);
    // A plane element of the same type without the view's code is no view.
    const int q = cree_vuedessous();
    e_ent_his(0, 12913, lire_pos_pla(q));
    EXPECT_EQ(test_vuedessous(), 0);
    EXPECT_EQ(test_axonometrique(), q);
}

// A view that runs out of room takes back what it added: the database is byte for byte what
// it was, and the plane count too.
TEST_F(Vues, AViewWithoutRoomLeavesNoHalfPlane)
{
    plan("FIRST");
    for (int place = 0; place <= 5; ++place) {
        for (const Vue& v : VUES) {
            const int garde = MAXELT_gen;
            const std::vector<char> avant = octets();
            const int dernier = dernier_elt(), plans = lit_max_pla();
            MAXELT_gen = dernier_elt() + 1 + place;
            const int p = v.cree();
            MAXELT_gen = garde;
            if (place == 5) {
                EXPECT_EQ(p, plans + 1) << v.nom;
                // Taken away again for the next view.
                continue;
            }
            EXPECT_EQ(p, 0) << v.nom << " room " << place;
            EXPECT_EQ(dernier_elt(), dernier);
            EXPECT_EQ(lit_max_pla(), plans);
            EXPECT_EQ(v.test(), 0);
            EXPECT_TRUE(octets() == avant) << v.nom << " room " << place;
            // What is added next takes the number the view would have had.
            EXPECT_EQ(aj_bdd_elt(), dernier + 1);
            sup_bdd_elt(dernier + 1);
        }
    }
}

TEST_F(Vues, WindowsTakeTheViewsOfTheirLayout)
{
    enum { REV = -1, OBL = -2, DES = -3, GAU = -4, COT = -5, DSS = -6, UN = 1 };
    const struct {
        int disposition, fenetres, version;
        std::vector<int> plans;  // windows 1 to n
    } cas[] = {
        {1, 1, 0, {UN}},
        {1, 2, 0, {UN, OBL}},
        {1, 3, 0, {UN, GAU, OBL}},
        {1, 4, 0, {UN, GAU, DES, OBL}},
        {2, 1, 0, {UN}},
        {2, 2, 0, {OBL, UN}},
        {2, 3, 0, {OBL, DES, UN}},
        {2, 4, 0, {OBL, DES, GAU, UN}},
        {2, 4, 1, {OBL, DES, GAU, REV}},
        {3, 2, 0, {UN, OBL}},
        {3, 4, 0, {UN, COT, DSS, OBL}},
        {3, 4, 1, {REV, COT, DSS, OBL}},
        {0, 3, 0, {UN, UN, UN}},
        {7, 2, 1, {REV, REV}},
    };
    for (const auto& c : cas) {
        nouvelle_piece();
        istate[107] = c.disposition;
        istate[5] = c.fenetres;
        istate[4] = c.version;
        istate[35] = 77;
        EXPECT_EQ(cree_plan_fen(), 0);
        const int oblique = c.version == 1 ? test_isometrique() : test_axonometrique();
        auto attendu = [&](int k) {
            switch (k) {
            case REV: return test_revolution();
            case OBL: return oblique;
            case DES: return test_vuedessus();
            case GAU: return test_vuegauche();
            case COT: return test_vuecote();
            case DSS: return test_vuedessous();
            default: return k;
            }
        };
        const std::string quoi = "layout " + std::to_string(c.disposition) + " windows " +
                                 std::to_string(c.fenetres) + " version " + std::to_string(c.version);
        // The views of the layout exist; those of the other layouts do not.
        const bool l12 = c.disposition == 1 || c.disposition == 2, l3 = c.disposition == 3;
        EXPECT_EQ(oblique != 0, l12 || l3) << quoi;
        EXPECT_EQ(test_vuedessus() != 0, l12) << quoi;
        EXPECT_EQ(test_vuegauche() != 0, l12) << quoi;
        EXPECT_EQ(test_vuedessous() != 0, l3) << quoi;
        EXPECT_EQ(test_vuecote() != 0, l3) << quoi;
        EXPECT_EQ(test_vuedroite(), 0);
        EXPECT_EQ(test_revolution() != 0, c.version == 1) << quoi;
        EXPECT_EQ(istate[35], c.version == 1 ? test_revolution() : 1) << quoi;
        for (int f = 1; f <= c.fenetres; ++f) {
            const int p = attendu(c.plans[size_t(f - 1)]);
            ASSERT_NE(p, 0) << quoi;
            EXPECT_EQ(np[f], p) << quoi << " window " << f;
            EXPECT_EQ(nv[f], -p);
            EXPECT_EQ(tp[f], l_type(lire_pos_pla(p)));
            const std::vector<double> m = coordonnees(lire_pos_pla(p));
            EXPECT_EQ(std::vector<double>(ma[f], ma[f] + 12), std::vector<double>(m.begin(), m.begin() + 12));
            EXPECT_EQ(cf0[f], 1.0);
            EXPECT_EQ(cf1[f], 1.0);
        }
        // Run again: nothing is added, the windows are set the same.
        const std::vector<char> avant = octets();
        const std::vector<int32_t> plans(np + 1, np + 1 + c.fenetres);
        EXPECT_EQ(cree_plan_fen(), 0);
        EXPECT_TRUE(octets() == avant) << quoi;
        EXPECT_EQ(std::vector<int32_t>(np + 1, np + 1 + c.fenetres), plans);
    }
}

TEST_F(Vues, AWindowBeyondTheCountIsLeftAlone)
{
    istate[5] = 2;
    np[3] = 5, nv[3] = 9, tp[3] = 4, cf0[3] = 7;
    EXPECT_EQ(gere_plan_fen(3), 0);
    EXPECT_EQ(np[3], 5);
    EXPECT_EQ(nv[3], 9);
    EXPECT_EQ(tp[3], 4);
    EXPECT_EQ(cf0[3], 7);
    // A window without a plane shows the identity.
    np[2] = 0;
    for (double& v : ma[2]) v = 3;
    EXPECT_EQ(maj_matrice_fen(2), 0);
    EXPECT_EQ(std::vector<double>(ma[2], ma[2] + 12), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(nv[2], -1);
}

TEST_F(Vues, OnlyTheViewsIsNothingWorthSaving)
{
    while (dernier_elt() < 11)
        element(1, 1);
    istate[107] = 1;
    istate[5] = 4;
    cree_plan_fen();
    EXPECT_EQ(test_nbvuesactuelles(), 3);
    EXPECT_EQ(existe_elts_autres_que_vue(), 0);
    element(2, 1);
    EXPECT_EQ(existe_elts_autres_que_vue(), 1);
}

}  // namespace
