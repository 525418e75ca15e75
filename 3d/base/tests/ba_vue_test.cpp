// Standard views and the planes of the windows, view types saved in piece files, the occupation
// of the planes and the lists of planes and views, on a real database in a private work
// directory with the shipped message texts. Matrices are checked against products of the
// elementary rotations; failed creations against the database's whole binary save.
#include "ba_ini.h"
#include "ba_memi.h"
#include "ba_msg.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "ba_vue.h"
#include "bd_cyc.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "gr_fen.h"
#include "ge_pla.h"
#include "ap_cmd.h"
#include "io_fic.h"
#include "zvtables.h"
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

// A plane given by its frame, written and computed as the work-plane commands do.
static int plan_repere(const char* nom)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, o[3] = {0, 0, 0}, coef[3] = {1, 0, 0};
    int p = 0, elt = 0;
    if (ecrit_plan(10010, &p, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, coef, o, x, y, z,
                   nom, &elt) != 0 ||
        exec_plan(301, elt) != 0)
        return -1;
    return p;
}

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
        zvtest::oublie_tables_allocateur();
        ASSERT_EQ(alloue_init(nullptr), 0);
        testing::internal::CaptureStdout();
        int genre = 0;
        initialise_etats(&genre, dir_.c_str());
        testing::internal::GetCapturedStdout();
        strcpy(sstate[1], dir_.c_str());
        istate[IS_NB_FENETRES] = 0;
        istate[IS_GENRE_TRAVAIL] = 0;
        istate[IS_DISPOSITION_VUES] = 0;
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
        const int p = plan_repere(texte);
        EXPECT_GT(p, 0);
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
        istate[IS_DISPOSITION_VUES] = c.disposition;
        istate[IS_NB_FENETRES] = c.fenetres;
        istate[IS_GENRE_TRAVAIL] = c.version;
        istate[IS_PLAN_ACTIF] = 77;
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
        EXPECT_EQ(istate[IS_PLAN_ACTIF], c.version == 1 ? test_revolution() : 1) << quoi;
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

// Each window's view bears the name of what it shows, told from its matrix: in the upright
// layout (z up) the view with x across and z up is the front one, its origin and axes prefixed
// by that name; the views of the other layouts keep theirs, the bottom view's own name included.
TEST_F(Vues, EachLayoutNamesItsViewsByWhatTheyShow)
{
    struct Attendu {
        Mat lignes;
        const char* nom;
    };
    const Attendu shown[] = {
        {{1, 0, 0, 0, 0, 1, 0, -1, 0}, "Front view"}, {{0, 1, 0, 0, 0, 1, 1, 0, 0}, "Side view"},
        {{1, 0, 0, 0, 0, -1, 0, 1, 0}, "Top view"},   {{0, 0, 1, 0, 1, 0, -1, 0, 0}, "Left view"},
        {{R, R, 0, -0.5, 0.5, R, 0.5, -0.5, R}, "Axonometric view"},
    };
    for (int disposition : {1, 2, 3}) {
        nouvelle_piece();
        istate[IS_DISPOSITION_VUES] = disposition;
        istate[IS_NB_FENETRES] = 4;
        istate[IS_GENRE_TRAVAIL] = 0;
        ASSERT_EQ(cree_plan_fen(), 0);
        int vues = 0;
        for (int f = 1; f <= 4; ++f) {
            if (np[f] == 1) continue;
            const int e = lire_pos_pla(np[f]);
            const std::vector<double> c = coordonnees(e);
            const Attendu* a = nullptr;
            for (const Attendu& x : shown) {
                bool meme = true;
                for (int k = 0; k < 9; ++k) meme = meme && std::fabs(c[size_t(k)] - x.lignes[size_t(k)]) < 1e-12;
                if (meme) a = &x;
            }
            ASSERT_NE(a, nullptr) << "layout " << disposition << " window " << f;
            ++vues;
            EXPECT_EQ(nom(e), a->nom) << "layout " << disposition << " window " << f;
            EXPECT_EQ(nom(e + 1), std::string(a->nom) + " Origin");
            EXPECT_EQ(nom(e + 4), std::string(a->nom) + " Z axis");
        }
        EXPECT_EQ(vues, 3) << "layout " << disposition;
    }
    // Made on its own, the same plane is still the bottom view.
    nouvelle_piece();
    EXPECT_EQ(nom(lire_pos_pla(cree_vuedessous())), "Bottom view");
}

TEST_F(Vues, AWindowBeyondTheCountIsLeftAlone)
{
    istate[IS_NB_FENETRES] = 2;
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
    istate[IS_DISPOSITION_VUES] = 1;
    istate[IS_NB_FENETRES] = 4;
    cree_plan_fen();
    EXPECT_EQ(test_nbvuesactuelles(), 3);
    EXPECT_EQ(existe_elts_autres_que_vue(), 0);
    element(2, 1);
    EXPECT_EQ(existe_elts_autres_que_vue(), 1);
}

// --- view types ---

// The whole table of view types, compared entry by entry.
struct Table {
    std::vector<std::string> noms;
    std::vector<std::vector<double>> mats, echs;
    bool operator==(const Table& o) const { return noms == o.noms && mats == o.mats && echs == o.echs; }
};

Table table()
{
    Table t;
    for (int i = 0; i < nbt_typevue; ++i) {
        t.noms.emplace_back(tab_typevue[i].nom);
        t.mats.emplace_back(tab_typevue[i].mat, tab_typevue[i].mat + 12);
        t.echs.emplace_back(tab_typevue[i].ech, tab_typevue[i].ech + 4);
    }
    return t;
}

const std::vector<double> IDENTITE = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

class TypesVue : public Vues {
protected:
    void SetUp() override
    {
        Vues::SetUp();
        for (int w = 0; w < NB_FENETRES_STATE; ++w)
            etendue(w, -10 - w, 10 + w, -5 - w, 5 + w);
        ASSERT_EQ(alloue_typevue(), 0);
    }
    static void etendue(int w, double x1, double x2, double y1, double y2)
    {
        put_xut_min(w, x1), put_xut_max(w, x2), put_yut_min(w, y1), put_yut_max(w, y2);
    }
    // Window w takes the matrix m as the unnamed entry, which the user then names.
    static void nomme(int w, const std::vector<double>& m, const char* texte)
    {
        std::vector<double> v = m;
        ASSERT_EQ(maj_typevue(w, v.data()), 1);
        istate[IS_VUE_CHOISIE] = lit_max_pla() + nv[w];
        char t[80];
        snprintf(t, sizeof t, "%s", texte);
        ASSERT_EQ(change_nom_planvue(0, t), 1);
    }
};

TEST_F(TypesVue, TheTableStartsWithTheUnnamedIdentity)
{
    EXPECT_EQ(nombre_typevue(), 1);
    EXPECT_EQ(table(), (Table{{"**********"}, {IDENTITE}, {{-10, 10, -5, 5}}}));
    char t[80] = "x";
    EXPECT_EQ(nom_typevue(0, t), 1);
    EXPECT_STREQ(t, "**********");
    for (int i : {-1, 1, 7}) {
        EXPECT_EQ(nom_typevue(i, t), 0) << i;
        EXPECT_STREQ(t, "");
    }
    // A new piece starts the table again.
    nomme(3, IDENTITE, "KEPT");
    desalloue_typevue();
    EXPECT_EQ(nombre_typevue(), 0);
    alloue_typevue();
    EXPECT_EQ(table(), (Table{{"**********"}, {IDENTITE}, {{-10, 10, -5, 5}}}));
}

TEST_F(TypesVue, TheUnnamedEntryFollowsTheLatestWindowChange)
{
    std::vector<double> m = {0, 1, 0, -1, 0, 0, 0, 0, 1, 4, 5, 6};
    const Table avant = table();
    EXPECT_EQ(maj_typevue(0, m.data()), 1);
    EXPECT_TRUE(table() == avant);
    nv[4] = -1;
    EXPECT_EQ(maj_typevue(4, m.data()), 1);
    EXPECT_EQ(table(), (Table{{"**********"}, {m}, {{-14, 14, -9, 9}}}));
    EXPECT_EQ(nv[4], 0);
    EXPECT_EQ(istate[IS_FENETRE_ACTIVE], 4);
    EXPECT_EQ(fenetre_planvue, 4);
    // List 0 then selects the unnamed line, after the planes.
    planvue_maj_lst(0);
    ASSERT_EQ(listate[0], 1);
    EXPECT_EQ(lcstate[0][0], lit_max_pla());
    EXPECT_STREQ(sstate[29], "**********");
}

TEST_F(TypesVue, NamingKeepsTheViewAndStartsAFreshUnnamedOne)
{
    const std::vector<double> m = {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    nomme(2, m, "   FRONT  ");
    EXPECT_EQ(table(), (Table{{"FRONT", "**********"}, {m, IDENTITE}, {{-12, 12, -7, 7}, {-10, 10, -5, 5}}}));
    // List 0 was rebuilt, its chosen line in the text.
    ASSERT_EQ(listate[0], 1);
    EXPECT_STREQ(sstate[29], lsstate[0] + LONG_SSTATE * istate[IS_VUE_CHOISIE]);
    // List 0 was rebuilt: the planes, then both view types.
    const int p = lit_max_pla();
    ASSERT_EQ(lnstate[0], p + 2);
    EXPECT_STREQ(lsstate[0] + LONG_SSTATE * p, "FRONT");
    EXPECT_STREQ(lsstate[0] + LONG_SSTATE * (p + 1), "**********");
    // A named entry is renamed in place; a long name keeps 39 characters; an empty one is refused.
    istate[IS_VUE_CHOISIE] = p;
    char t[80] = "SIDE";
    EXPECT_EQ(change_nom_planvue(0, t), 1);
    EXPECT_STREQ(tab_typevue[0].nom, "SIDE");
    EXPECT_STREQ(lsstate[0] + LONG_SSTATE * p, "SIDE");
    snprintf(t, sizeof t, "%s", std::string(60, 'L').c_str());
    EXPECT_EQ(change_nom_planvue(0, t), 1);
    EXPECT_EQ(std::string(tab_typevue[0].nom), std::string(39, 'L'));
    const Table avant = table();
    snprintf(t, sizeof t, "    ");
    EXPECT_EQ(change_nom_planvue(0, t), 0);
    EXPECT_TRUE(table() == avant);
    EXPECT_EQ(std::string(sstate[29]), std::string(60, 'L'));
}

TEST_F(TypesVue, DeletionRefusesTheUnnamedEntryAndIndexesOutside)
{
    nomme(1, IDENTITE, "ONE");
    nomme(1, {0, 1, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0}, "TWO");
    const Table avant = table();
    for (int i : {-1, 2, 3, 99}) {
        EXPECT_EQ(sup_typevue(i), 0) << i;
        EXPECT_TRUE(table() == avant) << i;
    }
    // The unnamed line of list 0 deletes nothing either.
    istate[IS_VUE_CHOISIE] = lit_max_pla() + 2;
    EXPECT_EQ(suppression_planvue(0), 1);
    EXPECT_TRUE(table() == avant);
    // A named one goes; the later ones move down.
    istate[IS_VUE_CHOISIE] = lit_max_pla();
    EXPECT_EQ(suppression_planvue(0), 1);
    EXPECT_EQ(table().noms, (std::vector<std::string>{"TWO", "**********"}));
    EXPECT_EQ(istate[IS_VUE_CHOISIE], 0);
    EXPECT_EQ(sup_typevue(0), 1);
    EXPECT_EQ(table().noms, (std::vector<std::string>{"**********"}));
}

// The named view types go into the piece file as records of two fields and come back before the
// unnamed entry, in file order.
TEST_F(TypesVue, NamedViewsAreSavedWithThePieceAndReadBack)
{
    const std::vector<double> a = {0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 2, 3};
    const std::vector<double> b = {1, 0, 0, 0, 0, -1, 0, 1, 0, -4, -5, -6};
    nomme(2, a, "FIRST");
    nomme(5, b, "SECOND");
    const Table sauve = table();
    ASSERT_EQ(sauve.noms.size(), 3u);
    e_type(1, aj_bdd_elt());
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "VIEWS.ZOR", "VIEWS.SAT", ""), 1);

    // The records, read straight from the file.
    GLOBALE e{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(2, dir_.c_str(), "VIEWS.ZOR", 0, &version, &e), 0);
    ASSERT_GE(e.nbt, 3);
    ASSERT_EQ(e.typ[2], GLO_GLOBALE);
    ASSERT_EQ(e.nbe[2], 2);
    for (int i = 0; i < 2; ++i) {
        const GLOBALE& g = reinterpret_cast<GLOBALE*>(e.chp[2])[i];
        ASSERT_EQ(g.nbt, 2);
        EXPECT_EQ(g.typ[0], GLO_REEL8);
        EXPECT_EQ(g.nbe[0], 16);
        EXPECT_EQ(g.typ[1], GLO_TXT40);
        EXPECT_EQ(g.nbe[1], 1);
        std::vector<double> v(16);
        std::memcpy(v.data(), g.chp[0], 16 * sizeof(double));
        std::vector<double> attendu = sauve.mats[size_t(i)];
        attendu.insert(attendu.end(), sauve.echs[size_t(i)].begin(), sauve.echs[size_t(i)].end());
        EXPECT_EQ(v, attendu);
        EXPECT_STREQ(g.chp[1], i == 0 ? "FIRST" : "SECOND");
    }
    desalloue_stucture_globale(&e);

    // Read into a new piece whose table holds only the unnamed entry.
    desalloue_typevue();
    alloue_typevue();
    char lu[256];
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "VIEWS.ZOR", "VIEWS.SAT", lu), 1);
    Table attendu = sauve;
    attendu.echs[2] = {-10, 10, -5, 5};
    EXPECT_TRUE(table() == attendu);
    // Read again, they come after the first two and still before the unnamed entry.
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "VIEWS.ZOR", "VIEWS.SAT", lu), 1);
    EXPECT_EQ(table().noms, (std::vector<std::string>{"FIRST", "SECOND", "FIRST", "SECOND", "**********"}));
}

TEST_F(TypesVue, RecordsThatAreNotViewsAreNotTaken)
{
    const Table avant = table();
    GLOBALE vide{};
    alloue_stucture_globale(0, &vide);
    EXPECT_EQ(lit_vue_globale(&vide), 0);
    // A record short of values is skipped, and reading goes on.
    const struct {
        int champs, type0, nb0, type1, nb1;
    } cas[] = {{1, GLO_REEL8, 16, 0, 0}, {2, GLO_REEL8, 12, GLO_TXT40, 1}, {2, GLO_INT4, 16, GLO_TXT40, 1},
               {2, GLO_REEL8, 16, GLO_TXT20, 1}, {2, GLO_REEL8, 16, GLO_TXT40, 0}};
    for (const auto& c : cas) {
        GLOBALE g{};
        ASSERT_TRUE(alloue_stucture_globale(c.champs, &g));
        g.typ[0] = int16_t(c.type0), g.nbe[0] = c.nb0;
        alloue_champs_globale(c.nb0, c.type0, &g.chp[0]);
        if (c.champs > 1) {
            g.typ[1] = int16_t(c.type1), g.nbe[1] = c.nb1;
            alloue_champs_globale(c.nb1, c.type1, &g.chp[1]);
        }
        EXPECT_EQ(lit_vue_globale(&g), 1);
        EXPECT_TRUE(table() == avant) << c.nb0;
        desalloue_stucture_globale(&g);
    }
    // A table not started takes nothing.
    GLOBALE g{};
    ASSERT_EQ(ecrit_vue_globale(0, &g), 1);
    desalloue_typevue();
    EXPECT_EQ(lit_vue_globale(&g), 0);
    EXPECT_EQ(nombre_typevue(), 0);
    EXPECT_EQ(ecrit_vue_globale(0, &vide), 0);
    desalloue_stucture_globale(&g);
}

// --- occupation and lists ---

TEST_F(TypesVue, APlaneIsOccupiedByWhatIsVisibleInIt)
{
    const int p2 = plan("SECOND"), p3 = plan("THIRD");
    ASSERT_EQ(determine_occupation_plan(), 1);
    ASSERT_EQ(nbt_planocc, lit_max_pla());
    // Only its own origin and axes: free.
    EXPECT_EQ(std::string(tab_planocc, size_t(nbt_planocc)), std::string(size_t(nbt_planocc), '0'));
    const int visible = element(2, p2);
    const int cache = element(2, p3);
    a_visu(cache);
    const int efface = element(2, p3);
    sup_bdd_elt(efface);
    ASSERT_EQ(traite_difference_occupation_plan(), 1);
    std::string attendu(size_t(nbt_planocc), '0');
    attendu[size_t(p2 - 1)] = '1';
    EXPECT_EQ(std::string(tab_planocc, size_t(nbt_planocc)), attendu);
    EXPECT_EQ(std::string(tab_planmem, size_t(nbt_planocc)), attendu);
    e_visu(cache);
    sup_bdd_elt(visible);
    ASSERT_EQ(determine_occupation_plan(), 1);
    attendu[size_t(p2 - 1)] = '0';
    attendu[size_t(p3 - 1)] = '1';
    EXPECT_EQ(std::string(tab_planocc, size_t(nbt_planocc)), attendu);
    // The same marks through the usage that a run of updates takes once.
    {
        UsageCommune usage;
        ASSERT_EQ(determine_occupation_plan(), 1);
    }
    EXPECT_EQ(std::string(tab_planocc, size_t(nbt_planocc)), attendu);
    // A new plane grows both tables; the remembered marks stay.
    const int p4 = plan("FOURTH");
    element(1, p4);
    ASSERT_EQ(traite_difference_occupation_plan(), 1);
    ASSERT_EQ(nbt_planocc, p4);
    attendu += '1';
    EXPECT_EQ(std::string(tab_planmem, size_t(nbt_planocc)), attendu);
}

// A machining trajectory in a plane occupies it, and keeps it from deletion from list 10.
TEST_F(TypesVue, AMachiningTrajectoryOccupiesItsPlane)
{
    plan("SECOND");
    const int p3 = plan("THIRD");
    const int pr = aj_bdd_pro();
    ASSERT_GT(pr, 0);
    ASSERT_EQ(cre_cyc_pro(1, pr), 1);
    CYCLE c;
    init_cycle(&c);
    c.nbsscyc = 1;
    ASSERT_EQ(e_struct_cyc_pro(&c, 0, pr), 1);
    CYCTRAJET t;
    init_cyctrajet(&t);
    t.npla = NOPLAN(p3);
    ASSERT_EQ(e_struct_cyc_tra_pro(&t, 0, 0, pr), 1);
    ASSERT_EQ(determine_occupation_plan(), 1);
    std::string attendu(size_t(nbt_planocc), '0');
    attendu[size_t(p3 - 1)] = '1';
    EXPECT_EQ(std::string(tab_planocc, size_t(nbt_planocc)), attendu);
    istate[IS_PLAN_ACTIF] = p3;
    const std::vector<char> avant = octets();
    EXPECT_EQ(suppression_planvue(10), 1);
    EXPECT_TRUE(octets() == avant);
    // The deletion service itself refuses it too, with its message.
    EXPECT_EQ(supprime_physiquement_plan(p3), 0);
    EXPECT_TRUE(octets() == avant);
}

// The line of list 10 for plane k, built from the marks.
std::string ligne10(bool visible, bool pick, bool occupe, int k, const std::string& nom)
{
    std::string m = "          ";
    if (visible) m[1] = 'o';
    if (pick) m[4] = '+';
    if (occupe) m[7] = '*';
    return m + "<" + std::to_string(k) + "> " + nom;
}

TEST_F(TypesVue, ListsShowThePlanesTheirMarksAndTheViews)
{
    const int p2 = plan("SECOND"), p3 = plan("THIRD");
    const int axo = cree_axonometrique();
    element(2, p3);
    determine_occupation_plan();
    const int w = 3;
    istate[IS_FENETRE_ACTIVE] = w;
    pv[w][p2] = '0';
    fp[w][p3] = '0';
    istate[IS_PLAN_ACTIF] = p3;
    nv[w] = -p2;
    bstate[BS_OUI_3D] = 0;
    planvue_maj_lst(0);
    const int p = lit_max_pla();
    ASSERT_EQ(lnstate[0], p + 1);
    EXPECT_STREQ(lsstate[0] + LONG_SSTATE * (p2 - 1), "SECOND");
    EXPECT_STREQ(lsstate[0] + LONG_SSTATE * (axo - 1), "Axonometric view");
    EXPECT_STREQ(lsstate[0] + LONG_SSTATE * p, "**********");
    ASSERT_EQ(listate[0], 1);
    EXPECT_EQ(lcstate[0][0], p2 - 1);
    EXPECT_EQ(istate[IS_VUE_CHOISIE], p2 - 1);
    EXPECT_STREQ(sstate[29], "SECOND");

    planvue_maj_lst(10);
    ASSERT_EQ(lnstate[10], p);
    char n1[LONG_NOM_MAX + 1];
    l_snom(n1, lire_pos_pla(1));
    EXPECT_EQ(std::string(lsstate[10]), ligne10(true, true, false, 1, n1));
    EXPECT_EQ(std::string(lsstate[10] + LONG_SSTATE * (p2 - 1)), ligne10(false, true, false, p2, "SECOND"));
    EXPECT_EQ(std::string(lsstate[10] + LONG_SSTATE * (p3 - 1)), ligne10(true, false, true, p3, "THIRD"));
    ASSERT_EQ(listate[10], 1);
    EXPECT_EQ(lcstate[10][0], p3 - 1);
    EXPECT_EQ(bstate[BS_PLAN_VISIBLE_FENETRE], 1);
    EXPECT_EQ(bstate[BS_PLAN_RECHERCHE_FENETRE], 0);
    EXPECT_EQ(std::string(sstate[28]), "<" + std::to_string(p3) + "> THIRD");

    // With the filter flag the axonometric view's plane leaves list 10, not list 0, and giving it
    // as the active plane makes its reference plane active.
    bstate[BS_OUI_3D] = 1;
    planvue_maj_lst(10);
    EXPECT_EQ(lnstate[10], p - 1);
    for (int i = 0; i < lnstate[10]; ++i)
        EXPECT_EQ(std::string(lsstate[10] + LONG_SSTATE * i).find("Axonometric"), std::string::npos);
    planvue_maj_lst(0);
    EXPECT_EQ(lnstate[0], p + 1);
    int reference = 0;
    reference_vue(1, axo, &reference);
    maj_nom_plan_actif(axo);
    EXPECT_EQ(istate[IS_PLAN_ACTIF], reference ? reference : 1);
    EXPECT_NE(istate[IS_PLAN_ACTIF], axo);
    bstate[BS_OUI_3D] = 0;
    maj_nom_plan_actif(axo);
    EXPECT_EQ(istate[IS_PLAN_ACTIF], axo);
    EXPECT_EQ(std::string(sstate[28]), "<" + std::to_string(axo) + "> Axonometric view");
}

// A plane name longer than a line is cut at 79 characters in both lists and in the texts.
TEST_F(TypesVue, LongPlaneNamesAreCutToTheLine)
{
    const std::string long_nom(200, 'N');
    const int p2 = plan(long_nom.c_str());
    ASSERT_EQ(nom(lire_pos_pla(p2)), long_nom);
    istate[IS_FENETRE_ACTIVE] = 1;
    istate[IS_PLAN_ACTIF] = p2;
    nv[1] = -p2;
    planvue_maj_lst(0);
    planvue_maj_lst(10);
    EXPECT_EQ(std::string(lsstate[0] + LONG_SSTATE * (p2 - 1)), long_nom.substr(0, 79));
    const std::string ligne = ligne10(true, true, false, p2, long_nom);
    EXPECT_EQ(std::string(lsstate[10] + LONG_SSTATE * (p2 - 1)), ligne.substr(0, 79));
    EXPECT_EQ(std::string(sstate[28]), ("<" + std::to_string(p2) + "> " + long_nom).substr(0, 79));
    EXPECT_EQ(std::string(sstate[29]), long_nom.substr(0, 79));
    initialise_vue_fenetre(1, p2);
    EXPECT_EQ(std::string(sstate[29]), long_nom.substr(0, 79));
}

TEST_F(TypesVue, ChoosingALineShowsThePlaneOrTheView)
{
    const int p2 = plan("SECOND");
    const int dessus = cree_vuedessus();
    const std::vector<double> m = {0, 1, 0, 0, 0, 1, 1, 0, 0, 7, 8, 9};
    nomme(4, m, "SAVED");
    const int w = 4;
    istate[IS_FENETRE_ACTIVE] = w;
    planvue_maj_lst(0);
    // A plane line: the window shows that plane.
    lcstate[0][0] = dessus - 1;
    EXPECT_EQ(planvue_fct_maj_liste_state(0), 0);
    EXPECT_EQ(np[w], dessus);
    EXPECT_EQ(nv[w], -dessus);
    const std::vector<double> c = coordonnees(lire_pos_pla(dessus));
    EXPECT_EQ(std::vector<double>(ma[w], ma[w] + 12), std::vector<double>(c.begin(), c.begin() + 12));
    EXPECT_STREQ(sstate[29], "Top view");
    EXPECT_EQ(istate[IS_VUE_CHOISIE], dessus - 1);
    // A view-type line: its matrix and extents.
    etendue(w, 0, 1, 0, 1);
    lcstate[0][0] = lit_max_pla();
    EXPECT_EQ(planvue_fct_maj_liste_state(0), 0);
    EXPECT_EQ(std::vector<double>(ma[w], ma[w] + 12), m);
    EXPECT_EQ(nv[w], 0);
    const std::vector<double> montre = {get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w)};
    etendue(w, 0, 1, 0, 1);
    select_fenetre(w);
    setscale(-14, 14, -9, 9);
    EXPECT_EQ(montre, (std::vector<double>{get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w)}));
    EXPECT_STREQ(sstate[29], "SAVED");
    // Renaming a plane line writes the plane element's name.
    istate[IS_VUE_CHOISIE] = p2 - 1;
    char t[80] = " RENAMED ";
    EXPECT_EQ(change_nom_planvue(0, t), 1);
    EXPECT_EQ(nom(lire_pos_pla(p2)), "RENAMED");
    EXPECT_STREQ(lsstate[0] + LONG_SSTATE * (p2 - 1), "RENAMED");
    // Without a chosen line nothing changes.
    planvue_maj_lst(0);
    freeC(lcstate[0], unsigned(listate[0]) * sizeof(int32_t));
    lcstate[0] = nullptr, listate[0] = 0;
    const std::vector<double> avant(ma[w], ma[w] + 12);
    EXPECT_EQ(planvue_fct_maj_liste_state(0), 0);
    EXPECT_EQ(std::vector<double>(ma[w], ma[w] + 12), avant);
}

// The flags of the planes in the lists' window, as pv and fp hold them for planes 1 to 127.
struct Drapeaux {
    std::vector<char> pv, fp;
    bool operator==(const Drapeaux& o) const { return pv == o.pv && fp == o.fp; }
};
Drapeaux drapeaux()
{
    return {std::vector<char>(pv[0], pv[0] + NB_FENETRES_STATE * LONG_MASQUE_PLAN_STATE),
            std::vector<char>(fp[0], fp[0] + NB_FENETRES_STATE * LONG_MASQUE_PLAN_STATE)};
}

TEST_F(TypesVue, FlagButtonsWorkOnTheChosenPlane)
{
    const int p2 = plan("SECOND");
    plan("THIRD");
    const int w = 2;
    istate[IS_FENETRE_ACTIVE] = w;
    istate[IS_PLAN_ACTIF] = p2;
    planvue_maj_lst(10);
    const int p = lit_max_pla();
    // Case 0 and 1 invert the chosen plane's flags and its marks.
    Drapeaux attendu = drapeaux();
    EXPECT_EQ(inverse_vis_rec_planvue(0), 1);
    attendu.pv[size_t(w * LONG_MASQUE_PLAN_STATE + p2)] = '0';
    EXPECT_TRUE(drapeaux() == attendu);
    EXPECT_EQ(bstate[BS_PLAN_VISIBLE_FENETRE], 0);
    EXPECT_EQ(std::string(lsstate[10] + LONG_SSTATE * (p2 - 1)), ligne10(false, true, false, p2, "SECOND"));
    EXPECT_EQ(inverse_vis_rec_planvue(1), 1);
    attendu.fp[size_t(w * LONG_MASQUE_PLAN_STATE + p2)] = '0';
    EXPECT_TRUE(drapeaux() == attendu);
    EXPECT_EQ(bstate[BS_PLAN_RECHERCHE_FENETRE], 0);
    EXPECT_EQ(std::string(lsstate[10] + LONG_SSTATE * (p2 - 1)), ligne10(false, false, false, p2, "SECOND"));
    // Case 2 with the visibility toggle off hides every plane of the window, pick kept on.
    bstate[BS_PLAN_VISIBLE_FENETRE] = 0, bstate[BS_PLAN_RECHERCHE_FENETRE] = 1;
    EXPECT_EQ(inverse_vis_rec_planvue(2), 1);
    for (int k = 1; k <= p; ++k) {
        attendu.pv[size_t(w * LONG_MASQUE_PLAN_STATE + k)] = '0';
        attendu.fp[size_t(w * LONG_MASQUE_PLAN_STATE + k)] = '1';
    }
    EXPECT_TRUE(drapeaux() == attendu);
    // Case 3 inverts the visibility of every plane.
    EXPECT_EQ(inverse_vis_rec_planvue(3), 1);
    for (int k = 1; k <= p; ++k)
        attendu.pv[size_t(w * LONG_MASQUE_PLAN_STATE + k)] = '1';
    EXPECT_TRUE(drapeaux() == attendu);
    EXPECT_EQ(std::string(lsstate[10]).substr(0, 10), " o  +     ");
    // Another case does nothing; no chosen line gives 0 and changes nothing.
    EXPECT_EQ(inverse_vis_rec_planvue(4), 1);
    EXPECT_TRUE(drapeaux() == attendu);
    freeC(lcstate[10], unsigned(listate[10]) * sizeof(int32_t));
    lcstate[10] = nullptr, listate[10] = 0;
    for (int cas = 0; cas < 4; ++cas) {
        const int32_t b220 = bstate[BS_PLAN_VISIBLE_FENETRE], b221 = bstate[BS_PLAN_RECHERCHE_FENETRE];
        EXPECT_EQ(inverse_vis_rec_planvue(cas), 0);
        EXPECT_TRUE(drapeaux() == attendu);
        EXPECT_EQ(bstate[BS_PLAN_VISIBLE_FENETRE], b220);
        EXPECT_EQ(bstate[BS_PLAN_RECHERCHE_FENETRE], b221);
    }
}

// Planes above 127 have no flags: the buttons never write past a window's 128 flags into the
// next window's.
TEST_F(TypesVue, PlanesAbove127HaveNoFlagsToWrite)
{
    while (lit_max_pla() < 130)
        ASSERT_NE(plan("MANY"), 0);
    const int w = 5;
    istate[IS_FENETRE_ACTIVE] = w;
    istate[IS_PLAN_ACTIF] = 129;
    planvue_maj_lst(10);
    ASSERT_EQ(lnstate[10], lit_max_pla());
    EXPECT_EQ(std::string(lsstate[10] + LONG_SSTATE * 128), ligne10(false, false, false, 129, "MANY"));
    EXPECT_EQ(bstate[BS_PLAN_VISIBLE_FENETRE], 0);
    EXPECT_EQ(bstate[BS_PLAN_RECHERCHE_FENETRE], 0);
    Drapeaux attendu = drapeaux();
    // The chosen plane 129 has no flag to invert.
    EXPECT_EQ(inverse_vis_rec_planvue(0), 1);
    EXPECT_EQ(inverse_vis_rec_planvue(1), 1);
    EXPECT_TRUE(drapeaux() == attendu);
    bstate[BS_PLAN_VISIBLE_FENETRE] = 0, bstate[BS_PLAN_RECHERCHE_FENETRE] = 0;
    EXPECT_EQ(inverse_vis_rec_planvue(2), 1);
    for (int k = 1; k <= 127; ++k) {
        attendu.pv[size_t(w * LONG_MASQUE_PLAN_STATE + k)] = '0';
        attendu.fp[size_t(w * LONG_MASQUE_PLAN_STATE + k)] = '0';
    }
    EXPECT_TRUE(drapeaux() == attendu);
    EXPECT_EQ(inverse_vis_rec_planvue(3), 1);
    for (int k = 1; k <= 127; ++k)
        attendu.pv[size_t(w * LONG_MASQUE_PLAN_STATE + k)] = '1';
    EXPECT_TRUE(drapeaux() == attendu);
}

TEST_F(TypesVue, OnlyAFreeActivePlaneIsDeletedFromList10)
{
    const int p2 = plan("SECOND"), p3 = plan("THIRD");
    element(2, p3);
    determine_occupation_plan();
    istate[IS_FENETRE_ACTIVE] = 1;
    // An occupied active plane stays.
    istate[IS_PLAN_ACTIF] = p3;
    std::vector<char> avant = octets();
    EXPECT_EQ(suppression_planvue(10), 1);
    EXPECT_TRUE(octets() == avant);
    EXPECT_EQ(lit_max_pla(), p3);
    // A plane number above the occupation count is not deleted either.
    const int p4 = plan("FOURTH");
    istate[IS_PLAN_ACTIF] = p4;
    avant = octets();
    EXPECT_EQ(suppression_planvue(10), 1);
    EXPECT_TRUE(octets() == avant);
    // A free one goes; plane 1 is refused with message 202.
    istate[IS_PLAN_ACTIF] = p2;
    EXPECT_EQ(suppression_planvue(10), 1);
    EXPECT_EQ(lit_max_pla(), p4 - 1);
    determine_occupation_plan();
    istate[IS_PLAN_ACTIF] = 1;
    avant = octets();
    EXPECT_EQ(suppression_planvue(10), 1);
    EXPECT_TRUE(octets() == avant);
    EXPECT_EQ(lit_max_pla(), p4 - 1);
}

}  // namespace

