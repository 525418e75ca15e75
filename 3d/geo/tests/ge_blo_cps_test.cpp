// Composite layers of blocks from a materials file written here, block volumes against Open
// CASCADE's solid of the same eight corners, and the join references: working pairs, the
// references of L and T joins onto blocks and segments, the strongest layer of a wall and the
// master/slave rule of linked walls.
#include "ge_test.h"
#include "ge_screen.h"

#include "ba_ini.h"
#include "ba_mat.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_blo_mat.h"
#include "ge_pla.h"
#include "bd_pla.h"

#include "ge_alloc_echec.h"
#include "ge_blo.h"
#include "ge_blo_volume.h"

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using Coins = std::array<double, 24>;

using getest::volume_divergence;
using getest::volume_occt;

class Composites : public getest::Base {
protected:
    void SetUp() override
    {
        getest::Base::SetUp();
        // Thicknesses of the materials file in piece units as they are.
        coef_ = coef_bdd_uni_gen[indpiece_bdd];
        coef_bdd_uni_gen[indpiece_bdd] = 1.0;
    }
    void TearDown() override
    {
        desalloue_materiau();
        coef_bdd_uni_gen[indpiece_bdd] = coef_;
        getest::Base::TearDown();
    }
    double coef_ = 0;
    // A materials file: materials A, B, C numbered 3, 1, 2 (their forces), 100, 50 and 30 thick,
    // colours 4, 5, 6, line types 101, 2, 3; composite 20001 of A, B, C, 20002 of two layers of
    // force 2 then one of force 1 (C, C, B), 20003 of B twice; material 7 plain.
    void materiaux()
    {
        travail_.write("M.MAT", "#  Fichier de type materiau      : Ne pas modifier cette Ligne \n# nbf =  1\n"
                                "F | 1 | 1 | 1 | 4\n"
                                "A | 1 | 3 |  | 4 | 101 | 100\n"
                                "B | 1 | 1 |  | 5 | 2 | 50\n"
                                "C | 1 | 2 |  | 6 | 3 | 30\n"
                                "P | 1 | 7 |  | 1 | 1 | 200\n"
                                "# nbc =  3\n# tri =  0\n"
                                "W | 20001 | 3 | A | B | C |\n"
                                "X | 20002 | 3 | C | C | B |\n"
                                "Y | 20003 | 2 | B | B |\n");
        alloue_materiau_nom(travail_.path().c_str(), "M.MAT");
    }
    // A block 4000 long and 180 wide (y 0 to 180) of that material.
    int bloc(int materiau, double largeur = 180)
    {
        Coins c{};
        double fca[6] = {0, 0, 0, 4000, 0, 0}, ang[4] = {};
        EXPECT_EQ(calcule_bloc(c.data(), fca, 1, 2500, 2500, largeur, largeur, ang), 0);
        const int n = element(200, {0, 0, 0, 4000, 0, 0});
        auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
        std::copy(c.begin(), c.end(), p);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
        e_ngda(materiau, n);
        return n;
    }
    struct Couche {
        int forc, coul, trai, cas;
        double o1, o2;
    };
    static Couche couche(int k, int n)
    {
        int type = 0;
        int32_t nb = 0;
        void* v = nullptr;
        Couche c{-1, -1, -1, -1, 0, 0};
        if (!l_tout_adrcps(1, k, &type, &nb, &v, n) || type != GLO_GLOBALE)
            return c;
        const auto* b = static_cast<const GLOBALE*>(v);
        EXPECT_EQ(b->nbt, 2);
        EXPECT_EQ(b->typ[0], GLO_INT2);
        EXPECT_EQ(b->nbe[0], 4);
        EXPECT_EQ(b->typ[1], GLO_REEL8);
        EXPECT_EQ(b->nbe[1], 2);
        const auto* e = reinterpret_cast<const int16_t*>(b->chp[0]);
        const auto* o = reinterpret_cast<const double*>(b->chp[1]);
        return {e[0], e[1], e[2], e[3], o[0], o[1]};
    }
};

}  // namespace

// The 3/1/2 composite laid out straight and reversed: cases, offsets, boxes and hidden edges.
TEST_F(Composites, ThreeLayersStraightAndReversed)
{
    materiaux();
    const int n = bloc(20001);
    const struct {
        int invers;
        int cas[3];
        double o[3][2];
        double y[3][2];  // y of each layer's right side (corners 2, 3) and left side (0, 1)
        int cachees[3];  // 0 none, 1 the face-0 edges (0 to 3), 2 the face-1 edges (4 to 7)
    } attendus[] = {
        {0, {0, 4, 2}, {{0, 100}, {100, 30}, {0, 30}}, {{80, 180}, {30, 80}, {0, 30}}, {1, 0, 2}},
        {1, {1, 5, 3}, {{0, 100}, {100, 30}, {0, 30}}, {{0, 100}, {100, 150}, {150, 180}}, {2, 0, 1}},
    };
    const int forces[3] = {3, 1, 2}, couleurs[3] = {4, 5, 6}, traits[3] = {101, 2, 3};
    for (const auto& a : attendus) {
        ASSERT_EQ(calcul_bloc_simple_composite(n, a.invers), 1);
        ASSERT_EQ(max_cps(n), 3);
        double somme = 0;
        for (int k = 0; k < 3; k++) {
            const Couche c = couche(k, n);
            EXPECT_EQ(c.forc, forces[k]);
            EXPECT_EQ(c.coul, couleurs[k]);
            EXPECT_EQ(c.trai, traits[k]);
            EXPECT_EQ(c.cas, a.cas[k]) << a.invers << " layer " << k;
            EXPECT_DOUBLE_EQ(c.o1, a.o[k][0]) << a.invers << " layer " << k;
            EXPECT_DOUBLE_EQ(c.o2, a.o[k][1]) << a.invers << " layer " << k;

            int forc = 0, coul = 0, trai = 0, nbp = 8;
            double pts[24];
            unsigned char bar[12];
            ASSERT_EQ(lit_caracs_composite_bloc(&forc, &coul, &trai, &nbp, pts, 12, bar, k, n), 1);
            EXPECT_EQ(nbp, 8);
            EXPECT_EQ(forc, forces[k]);
            EXPECT_EQ(coul, couleurs[k]);
            EXPECT_EQ(trai, traits[k]);
            // The box: the block's length and height, the layer's band of y.
            for (int i = 0; i < 8; i++) {
                EXPECT_NEAR(pts[3 * i], i == 1 || i == 2 || i == 5 || i == 6 ? 4000 : 0, 1e-9);
                EXPECT_NEAR(pts[3 * i + 1], a.y[k][i % 4 <= 1 ? 1 : 0], 1e-9) << a.invers << " " << k << " " << i;
                EXPECT_NEAR(pts[3 * i + 2], i < 4 ? 0 : 2500, 1e-12);
            }
            somme += volume_divergence(pts);
            for (int i = 0; i < 12; i++) {
                const bool cachee = (a.cachees[k] == 1 && i < 4) || (a.cachees[k] == 2 && i >= 4 && i < 8);
                EXPECT_EQ(bar[i], cachee ? 0 : 1) << a.invers << " layer " << k << " edge " << i;
            }
        }
        EXPECT_NEAR(somme, 4000.0 * 180 * 2500, 1e-3);
    }
}

// Equal smallest forces: the first is the strongest layer; two layers of one force hide nothing.
TEST_F(Composites, TiesAndEqualForces)
{
    materiaux();
    const struct {
        int materiau;
        std::vector<int> cas;
    } table[] = {{20002, {0, 0, 4}}, {20003, {4, 2}}};
    for (const auto& t : table) {
        const int n = bloc(t.materiau);
        ASSERT_EQ(calcul_bloc_simple_composite(n, 0), 1);
        ASSERT_EQ(max_cps(n), int(t.cas.size()));
        for (size_t k = 0; k < t.cas.size(); k++)
            EXPECT_EQ(couche(int(k), n).cas, t.cas[k]) << t.materiau << " " << k;
    }
    // 20003: two layers of force 1 both keep every edge.
    const int n = bloc(20003);
    ASSERT_EQ(calcul_bloc_simple_composite(n, 0), 1);
    for (int k = 0; k < 2; k++) {
        int f = 0, c = 0, t = 0, nbp = 8;
        double pts[24];
        unsigned char bar[12];
        ASSERT_EQ(lit_caracs_composite_bloc(&f, &c, &t, &nbp, pts, 12, bar, k, n), 1);
        EXPECT_EQ(std::vector<unsigned char>(bar, bar + 12), std::vector<unsigned char>(12, 1)) << k;
    }
    // 20002 (C C B): the offsets of its layers, against the thicknesses summed here.
    int nocps = 0, nb = 0;
    double larg = 0;
    ASSERT_EQ(indique_caracs_composite(20002, &nocps, &nb, &larg), 1);
    const struct {
        int icps, type;
        double o1, o2;
    } offsets[] = {{0, 0, 0, 30}, {1, 0, 30, 30}, {2, 4, 60, 0}, {0, 2, 80, 30}, {1, 3, 50, 30},
                   {2, 5, 60, 0}, {1, 4, 30, 50}, {0, 1, 0, 30}};
    for (const auto& o : offsets) {
        int nbd = 0;
        double* t = nullptr;
        ASSERT_EQ(affecte_double_composite(nocps, o.icps, nb, o.type, &nbd, &t), 1);
        ASSERT_EQ(nbd, 2);
        EXPECT_DOUBLE_EQ(t[0], o.o1) << o.icps << " " << o.type;
        EXPECT_DOUBLE_EQ(t[1], o.o2) << o.icps << " " << o.type;
        desalloue_champs_globale(2, GLO_REEL8, reinterpret_cast<char*>(t));
    }
}

// A block of a plain material (or none) loses its layer record on rebuild; readers of a block
// without corners or of a layer out of range give 0 and no points.
TEST_F(Composites, PlainBlocksAndBadInput)
{
    materiaux();
    const int n = bloc(20001);
    ASSERT_EQ(calcul_bloc_simple_composite(n, 0), 1);
    ASSERT_EQ(max_cps(n), 3);
    for (int m : {7, 0}) {
        e_ngda(m, n);
        ASSERT_EQ(calcul_bloc_simple_composite(n, 0), 1);
        EXPECT_EQ(max_cps(n), 0) << m;
        EXPECT_FALSE(tes_cps(n)) << m;
    }
    e_ngda(20001, n);
    ASSERT_EQ(calcul_bloc_simple_composite(n, 1), 1);
    const struct {
        int icps, place, elt;
    } mauvais[] = {{3, 8, n}, {-1, 8, n}, {0, 7, n}, {0, 8, element(200, {})}, {0, 8, element(2, {0, 0, 0, 1, 0, 0})}};
    for (const auto& m : mauvais) {
        int f = -9, c = -9, t = -9, nbp = m.place;
        double pts[24];
        std::fill(pts, pts + 24, -7.0);
        unsigned char bar[12] = {};
        EXPECT_EQ(lit_caracs_composite_bloc(&f, &c, &t, &nbp, pts, 12, bar, m.icps, m.elt), 0) << m.icps;
        EXPECT_EQ(nbp, 0);
        EXPECT_EQ(std::vector<double>(pts, pts + 24), std::vector<double>(24, -7.0));
        EXPECT_EQ(f, -9);
    }
    // A layer record on an element that has no block corners: 0 as well.
    const int sans = element(200, {});
    e_ngda(20001, sans);
    ASSERT_EQ(calcul_bloc_simple_composite(sans, 0), 1);
    EXPECT_EQ(max_cps(sans), 3);
    int f = 0, c = 0, t = 0, nbp = 8;
    double pts[24];
    unsigned char bar[12];
    EXPECT_EQ(lit_caracs_composite_bloc(&f, &c, &t, &nbp, pts, 12, bar, 0, sans), 0);
    EXPECT_EQ(nbp, 0);
}

// Volumes of blocks from their corners against Open CASCADE's solid of the same corners: the
// wall of the three justifications, a wedge and random blocks.
TEST_F(Composites, BlockVolumesAgainstTheSolid)
{
    for (int just = 1; just <= 3; just++) {
        Coins c{};
        double fca[6] = {0, 0, 0, 4000, 0, 0}, ang[4] = {};
        ASSERT_EQ(calcule_bloc(c.data(), fca, just, 2500, 2500, 200, 200, ang), 0);
        EXPECT_NEAR(volume_occt(c.data()), 4000.0 * 200 * 2500, 1e-3) << just;
        EXPECT_NEAR(volume_divergence(c.data()), 4000.0 * 200 * 2500, 1e-3) << just;
    }
    std::mt19937 g(103);
    int faits = 0;
    std::uniform_real_distribution<double> u(-5000, 5000), l(10, 500), h(100, 3000), a(-10, 10);
    for (int k = 0; k < 40; k++) {
        double fca[6] = {u(g), u(g), 0, u(g), u(g), 0};
        if (std::hypot(fca[3] - fca[0], fca[4] - fca[1]) < 100)
            continue;
        fca[5] = fca[2] = u(g) / 10;
        // Leaning faces keep the faces planar with one height and one width; two heights and
        // widths go without slopes.
        const bool pentes = k % 2 == 0;
        const double h1 = h(g), h2 = pentes ? h1 : h(g), l1 = l(g), l2 = pentes ? l1 : l(g);
        double ang[4] = {};
        if (pentes)
            for (double& x : ang)
                x = a(g);
        Coins c{};
        if (calcule_bloc(c.data(), fca, 1 + k % 3, h1, h2, l1, l2, ang) != 0)
            continue;
        faits++;
        const double v = volume_occt(c.data());
        EXPECT_NEAR(v, volume_divergence(c.data()), 1e-7 * v) << k;
    }
    EXPECT_GT(faits, 30);
}

// ---- Join references.

namespace {

class Joins : public getest::Base {
protected:
    // A block on base segment (x0, y0)-(x1, y1), width 200, height 2500, justification just.
    static int bloc(double x0, double y0, double x1, double y1, int just, int niveau = 0)
    {
        Coins c{};
        double fca[6] = {x0, y0, 0, x1, y1, 0}, ang[4] = {};
        EXPECT_EQ(calcule_bloc(c.data(), fca, just, 2500, 2500, 200, 200, ang), 0);
        const int n = element(200, {x0, y0, 0, x1, y1, 0});
        auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
        std::copy(c.begin(), c.end(), p);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
        e_ngda(niveau, n);
        return n;
    }
    // An L corner: A along x, y 0 to 200, x 0 to 3800; B along y, x 3800 to 4000, y 0 to 3000.
    void coin(int na = 0, int nb = 0)
    {
        a_ = bloc(0, 0, 3800, 0, 1, na);
        b_ = bloc(3800, 0, 3800, 3000, 3, nb);
    }
    static void chaine(const std::vector<int>& c)
    {
        for (size_t k = 0; k < c.size(); k++)
            e_lien(c[k], k == 0 ? MAXELT_gen : c[k - 1], k + 1 == c.size() ? MAXELT_gen : c[k + 1]);
    }
    int a_ = 0, b_ = 0;
};

}  // namespace

// Modifier faces, edge and face sets of a pair against the tables written here, and the working
// pairs of long and square blocks.
TEST_F(Joins, PairsAndWorkingFaces)
{
    int m0 = -1, e0 = -1, f1 = -1, c1 = -1;
    EXPECT_EQ(determine_tous_modificateur_raccord_bloc(0, 0, 0, 368, 224, &m0, &e0, &f1, &c1), 1);
    EXPECT_EQ(std::vector<int>({m0, e0, f1, c1}), std::vector<int>({1, 1, 1, 0}));
    EXPECT_EQ(determine_tous_modificateur_raccord_bloc(0, 0, 0, 15, 515, &m0, &e0, &f1, &c1), 1);
    EXPECT_EQ(std::vector<int>({m0, e0, f1, c1}), std::vector<int>({0, 0, 2, 1}));

    const int n = bloc(100, 50, 4100, 50, 2);
    int nb = 0;
    double* c = nullptr;
    ASSERT_EQ(lit_adr_liste_points_matiere_bloc(&nb, &c, n), 1);
    const int aretes[3][8] = {{3, 0, 2, 1, 6, 5, 7, 4}, {3, 2, 0, 1, 4, 5, 7, 6}, {2, 6, 1, 5, 0, 4, 3, 7}};
    const int faces[3][8] = {{3, 2, 6, 7, 1, 0, 4, 5}, {0, 3, 7, 4, 2, 1, 5, 6}, {2, 3, 0, 1, 7, 6, 5, 4}};
    for (int p = 0; p < 3; p++) {
        double ar[24], fa[24];
        ASSERT_EQ(caracteristiques_aretes_raccord(0, n, p, ar), 1);
        ASSERT_EQ(caracteristiques_face_raccord(0, n, p, fa), 1);
        for (int k = 0; k < 8; k++)
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(ar[3 * k + i], c[3 * aretes[p][k] + i]) << p << " " << k;
                EXPECT_EQ(fa[3 * k + i], c[3 * faces[p][k] + i]) << p << " " << k;
            }
    }
    // Not a block, or a block without corners: the output untouched.
    for (int autre : {element(2, {0, 0, 0, 1, 0, 0}), element(200, {})}) {
        double ar[24];
        std::fill(ar, ar + 24, 3.5);
        EXPECT_EQ(caracteristiques_aretes_raccord(0, autre, 0, ar), 0);
        EXPECT_EQ(caracteristiques_face_raccord(0, autre, 0, ar), 0);
        EXPECT_EQ(std::vector<double>(ar, ar + 24), std::vector<double>(24, 3.5));
    }

    const struct {
        int n;
        int paires[3];
    } travail[] = {{n, {0, 1, 2}},
                   {bloc(0, 0, 200, 0, 1), {0, 1, 2}},        // square
                   {bloc(0, 0, 150, 0, 1), {1, 0, 2}},        // shorter than wide
                   {bloc(0, 0, 0, 4000, 3), {0, 1, 2}},       // along y
                   {element(2, {0, 0, 0, 1, 0, 0}), {0, 0, 0}}};  // no block
    for (const auto& t : travail)
        for (int cas = 0; cas < 3; cas++)
            EXPECT_EQ(determine_face_travail(cas, 0, t.n), t.paires[cas]) << t.n << " " << cas;
    // A join element is judged by its root block.
    const int j = bloc(0, 0, 150, 0, 1);
    ASSERT_TRUE(cre_his(j));
    all_ent_his(2, j);
    e_ent_his(0, 703, j);
    e_ent_his(1, 704, j);
    all_pnt_his(2, j);
    e_pnt_his(0, n, j);
    EXPECT_EQ(determine_face_travail(0, 0, j), 0);
    EXPECT_EQ(determine_face_travail(1, 0, j), 1);
}

// The end of A joined onto B's side pair by mode: a mitre splits the edges two and two, a master
// runs to the far face, a slave and every T join stop at the near face; the chosen-face T join
// keeps its recorded face unless the test agrees and the blocks are of one group.
TEST_F(Joins, LAndTJoinReferencesByMode)
{
    const struct {
        int na, nb;
        int mode, c1;
        int rc, mode_apres, e0;
        int nfa[4];
    } table[] = {
        {0, 0, 0, 1, 0, 0, 1, {0, 1, 1, 0}},      // mitre: outer edges to x 4000, inner to 3800
        {0, 0, 1, 1, 0, 1, 1, {0, 0, 0, 0}},      // master: the far face
        {0, 0, -1, 1, 0, -1, 1, {1, 1, 1, 1}},    // slave: the near face
        {32, 32, -2, 1, 0, -2, 1, {1, 1, 1, 1}},  // automatic T join
        {32, 33, -3, 1, 0, -3, 1, {1, 1, 1, 1}},  // chosen faces agree, groups differ: stays -3
        {32, 20, -3, 1, 0, -2, 1, {1, 1, 1, 1}},  // chosen faces agree, one group: -2
        {0, 40, -3, 1, 0, -2, 1, {1, 1, 1, 1}},   // no level: the rule does not apply, -2
        {32, 33, -3, 0, 0, -3, 1, {0, 0, 0, 0}},  // the test disagrees: the recorded face kept
    };
    for (const auto& t : table) {
        coin(t.na, t.nb);
        // The recorded end is A's finish end, as the edge test finds it.
        int mode = t.mode, e0 = 1, e1 = 0, pr = -1, nfa[4] = {-1, -1, -1, -1};
        // A's moved pair is its end pair 1; B's target pair its side pair 0. B's own moved
        // pair (for the mitre) is its end pair 1, onto A's side pair 0.
        EXPECT_EQ(determine_references_ract(0, a_, b_, 1, 0, t.c1, 1, 0, 0, 0, &mode, &e0, &e1, &pr, nfa), t.rc)
            << t.mode << " " << t.c1;
        EXPECT_EQ(mode, t.mode_apres) << t.mode << " " << t.na << " " << t.nb;
        EXPECT_EQ(e0, t.e0) << t.mode;
        EXPECT_EQ(pr, b_);
        EXPECT_EQ(std::vector<int>(nfa, nfa + 4), std::vector<int>(t.nfa, t.nfa + 4)) << t.mode << " " << t.c1;
        if (t.mode == 0) {
            EXPECT_EQ(e1, 0) << "B's start end moves";
        }
    }
}

// Levels 32 and 33 (groups 0 and 1): the two-block rule makes the level-32 block the master; the
// other, moved onto it, the slave; a level-0 block is mitred.
TEST_F(Joins, MasterAndSlaveByLevelGroup)
{
    const struct {
        int na, nb;
        bool b_deplace;
        int mode, nfa[4];
    } table[] = {{32, 33, false, 1, {0, 0, 0, 0}},
                 {33, 32, false, -1, {1, 1, 1, 1}},
                 {0, 33, false, 0, {0, 1, 1, 0}},
                 {32, 33, true, -1, {1, 1, 1, 1}}};
    for (const auto& t : table) {
        coin(t.na, t.nb);
        const int p0 = t.b_deplace ? b_ : a_, p1 = t.b_deplace ? a_ : b_;
        int mode = 0;
        traite_modificateur_maitre_esclave(p0, p1, &mode);
        EXPECT_EQ(mode, t.mode) << t.na << " " << t.nb << " " << t.b_deplace;
        int e0 = 0, e1 = 0, pr = -1, nfa[4] = {-1, -1, -1, -1};
        // B's start face (pair 1, side 0) onto A's side pair; A's end onto B's side pair.
        ASSERT_EQ(determine_references_ract(0, p0, p1, 1, 0, 1, 1, 0, 0, 0, &mode, &e0, &e1, &pr, nfa), 0);
        EXPECT_EQ(std::vector<int>(nfa, nfa + 4), std::vector<int>(t.nfa, t.nfa + 4)) << t.na << " " << t.nb;
        EXPECT_EQ(e0, t.b_deplace ? 0 : 1);
    }
}

// Failures: an edge parallel to the target faces gives 346, a root missing through a cycle 158;
// neither changes the outputs. In mode -3 a missed face keeps the recorded choice.
TEST_F(Joins, ReferencesRefused)
{
    coin();
    const int parallele = bloc(0, 500, 3000, 500, 1);
    const int x = bloc(0, 0, 100, 0, 1), y = bloc(0, 0, 100, 0, 1);
    for (int e : {x, y}) {
        ASSERT_TRUE(cre_his(e));
        all_ent_his(2, e);
        e_ent_his(0, 703, e);
        e_ent_his(1, 704, e);
        all_pnt_his(2, e);
    }
    e_pnt_his(0, y, x);
    e_pnt_his(0, x, y);
    const struct {
        int p0, p1, m0, mode, rc;
    } cas[] = {{parallele, a_, 1, 0, 346}, {parallele, a_, 1, -1, 346}, {x, b_, 1, 0, 158}, {a_, y, 1, 0, 158}};
    for (const auto& k : cas) {
        int mode = k.mode, e0 = 1, e1 = 1, pr = -5, nfa[4] = {7, 7, 7, 7};
        EXPECT_EQ(determine_references_ract(0, k.p0, k.p1, k.m0, 0, 1, 1, 0, 0, 0, &mode, &e0, &e1, &pr, nfa), k.rc);
        EXPECT_EQ(std::vector<int>({mode, e0, e1, pr}), std::vector<int>({k.mode, 1, 1, -5})) << k.rc;
        EXPECT_EQ(std::vector<int>(nfa, nfa + 4), std::vector<int>(4, 7)) << k.rc;
    }
    // Mode -3: the parallel block's end-pair edges (along x) meet no face plane of A's side pair,
    // yet the recorded face is kept.
    int mode = -3, e0 = 1, e1 = 0, pr = -1, nfa[4] = {};
    EXPECT_EQ(determine_references_ract(0, parallele, a_, 1, 0, 1, 1, 0, 0, 0, &mode, &e0, &e1, &pr, nfa), 0);
    EXPECT_EQ(mode, -3);
    EXPECT_EQ(std::vector<int>(nfa, nfa + 4), std::vector<int>(4, 1));
}

// The end of A onto the vertical plane through a segment: only the moved end matters.
TEST_F(Joins, ReferencesAgainstASegment)
{
    coin();
    const struct {
        std::vector<double> seg;
        int e0_avant, rc, e0;
    } table[] = {{{5000, -100, 0, 5000, 900, 0}, 0, 0, 1},   // beyond the finish end
                 {{-700, 0, 0, -600, 600, 0}, 1, 0, 0},      // before the start
                 {{0, 900, 0, 3000, 900, 0}, 1, 346, 1}};    // parallel to the edges
    for (const auto& t : table) {
        const int s = element(2, t.seg);
        int e0 = t.e0_avant, nfa[4] = {5, 5, 5, 5};
        EXPECT_EQ(determine_references_ract_seg(0, a_, s, 1, &e0, 0, nfa), t.rc) << t.seg[0];
        EXPECT_EQ(e0, t.e0) << t.seg[0];
        EXPECT_EQ(std::vector<int>(nfa, nfa + 4), std::vector<int>(4, 0));
    }
}

// The strongest layer of a wall: the lowest level group, the first on a tie, the walk ending at
// a cleared blie flag when asked; an unchained block is its own.
TEST_F(Joins, StrongestLayerOfAWall)
{
    const int p = bloc(0, 0, 1000, 0, 1, 65), q = bloc(0, 0, 1000, 0, 1, 40), r = bloc(0, 0, 1000, 0, 1, 33),
              s = bloc(0, 0, 1000, 0, 1, 1), seul = bloc(0, 0, 1000, 0, 1, 1);
    chaine({p, q, r, s});
    const struct {
        int blie, depart;
        bool efface;  // blie flag of s cleared
        int fort, groupe;
    } table[] = {{1, p, false, s, 0}, {0, r, false, s, 0}, {1, q, true, q, 1}, {0, q, true, s, 0}, {1, s, true, s, 9}};
    for (const auto& t : table) {
        e_blie(s);
        if (t.efface)
            a_blie(s);
        int f = -1, g = 9;
        EXPECT_EQ(trouve_plus_fort_bloc(t.blie, t.depart, &f, &g), 0);
        EXPECT_EQ(f, t.fort) << t.blie << " " << t.depart << " " << t.efface;
        EXPECT_EQ(g, t.groupe) << t.blie << " " << t.depart << " " << t.efface;
    }
    e_blie(s);
    int f = -1, g = 9;
    trouve_plus_fort_bloc(1, seul, &f, &g);
    EXPECT_EQ(std::vector<int>({f, g}), std::vector<int>({seul, 9}));
    // A closed chain ends its walk.
    const int u = bloc(0, 0, 1000, 0, 1, 70), v = bloc(0, 0, 1000, 0, 1, 35);
    e_lien(u, v, v);
    e_lien(v, u, u);
    trouve_plus_fort_bloc(0, u, &f, &g);
    EXPECT_EQ(g, 1);
}

// The master/slave rule of linked walls: the reference layer of the other wall and the mode.
TEST_F(Joins, LinkedWallsReferenceLayer)
{
    // Wall P: layers of groups 2, 1, 2; wall Q: groups 2, 1, 3; wall R: groups 1, 2.
    const int pa = bloc(0, 0, 1, 0, 1, 65), pb = bloc(0, 0, 1, 0, 1, 33), pc = bloc(0, 0, 1, 0, 1, 65);
    const int qa = bloc(0, 0, 1, 0, 1, 70), qb = bloc(0, 0, 1, 0, 1, 40), qc = bloc(0, 0, 1, 0, 1, 100);
    const int rb = bloc(0, 0, 1, 0, 1, 40), rc = bloc(0, 0, 1, 0, 1, 70);
    const int seul0 = bloc(0, 0, 1, 0, 1, 65), seul1 = bloc(0, 0, 1, 0, 1, 65);
    chaine({pa, pb, pc});
    chaine({qa, qb, qc});
    chaine({rb, rc});
    const struct {
        int p0, p1, face0, face1, mode, mext;
        int rc, pr, mode_apres;
    } table[] = {
        {seul0, seul1, 0, 0, 0, 1, 0, seul1, 0},  // both single
        {pa, qb, 0, 0, -2, 1, 1, qc, -1},         // a slave onto the last layer
        {pa, qb, 1, 0, -2, 1, 1, qa, -1},         // ... or the first, by its face
        {pa, qb, 1, 0, 1, 1, 1, qc, 1},           // a master the other way round
        {pa, qb, 0, 0, 1, 1, 1, qa, 1},
        {pa, seul1, 0, 0, -3, 1, 0, seul1, -1},   // the other block unchained
        {pb, qa, 0, 0, 0, 1, 1, qb, 0},           // its own strongest: the other's strongest
        {pa, qa, 0, 0, 0, 1, 1, qa, 0},           // one step before it, face inverted: back
        {pa, qa, 0, 1, 0, 1, 1, qc, 1},           // one step on: group 3, p0 the master
        {pa, rb, 0, 0, 0, -1, 1, rb, -1},         // off the wall: its first layer and mext
        {pc, qa, 0, 1, 0, 1, 1, qa, 0},           // from the strongest first
    };
    for (const auto& t : table) {
        int mode = t.mode, pr = -1;
        EXPECT_EQ(traite_modificateur_maitre_esclave_lien(t.p0, t.p1, t.face0, t.face1, &mode, t.mext, &pr), t.rc)
            << t.p0 << " " << t.p1 << " " << t.face0 << " " << t.face1 << " " << t.mode;
        EXPECT_EQ(pr, t.pr) << t.p0 << " " << t.p1 << " " << t.face0 << " " << t.face1 << " " << t.mode;
        EXPECT_EQ(mode, t.mode_apres) << t.p0 << " " << t.p1 << " " << t.face0 << " " << t.face1 << " " << t.mode;
    }
}

// Working pairs seen from a vertical work plane: the block axis nearest the plane's normal
// decides the order of the pairs.
namespace {

class WorkingPairsInAPlane : public getest::Screen {
protected:
    std::string limits() const override { return "MAXELT 1000\nMAXPLA 100\n"; }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure())
            return;
        maj_pla();
    }
    static int bloc(double x1, double y1)
    {
        Coins c{};
        double fca[6] = {0, 0, 0, x1, y1, 0}, ang[4] = {};
        EXPECT_EQ(calcule_bloc(c.data(), fca, 1, 2500, 2500, 200, 200, ang), 0);
        const int n = element(200, {0, 0, 0, x1, y1, 0});
        auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
        std::copy(c.begin(), c.end(), p);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
        return n;
    }
};

}  // namespace

TEST_F(WorkingPairsInAPlane, TheAxisNearestTheNormal)
{
    // Planes whose normals are the base x axis and y axis.
    const double px[9] = {0, 0, 0, 0, 1, 0, 0, 0, 1}, py[9] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    int nx = lit_max_pla(), ny = 0;
    ASSERT_EQ(cree_plan3points_manuel(px, &nx), 0);
    ny = lit_max_pla();
    ASSERT_EQ(cree_plan3points_manuel(py, &ny), 0);
    const int le_long_de_x = bloc(4000, 0), le_long_de_y = bloc(0, 4000);
    const struct {
        int plan, bloc;
        int paires[3];
    } table[] = {
        {0, le_long_de_x, {0, 1, 2}},
        // Base x along the normal: order (2, 0, 1); the first edges of the bottom face and of
        // the side face are both the length, so the first pair of the order is the side pair.
        {nx, le_long_de_x, {2, 0, 1}},
        // Base y along the normal: order (1, 2, 0); the end face's first edge (the width) is
        // shorter than the bottom's (the length): the second pair is the side pair.
        {ny, le_long_de_x, {2, 1, 0}},
        {nx, le_long_de_y, {2, 0, 1}},
        {ny, le_long_de_y, {2, 1, 0}},
    };
    for (const auto& t : table)
        for (int cas = 0; cas < 3; cas++)
            EXPECT_EQ(determine_face_travail(cas, t.plan, t.bloc), t.paires[cas]) << t.plan << " " << t.bloc << " " << cas;
}

// The layers of an L pair read in a work plane: 0 and both blocks as they were (corners and every
// layer); with no memory for the layers, 6 and nothing changed either.
TEST_F(Composites, AnLPairReadInAPlaneChangesNothing)
{
    materiaux();
    const int a = bloc(20001);
    const int b = bloc(7);
    ASSERT_EQ(calcul_bloc_simple_composite(a, 0), 1);
    ASSERT_EQ(calcul_bloc_simple_composite(b, 0), 1);
    ASSERT_EQ(max_cps(a), 3);
    auto etat = [&] {
        std::vector<double> v;
        for (int n : {a, b}) {
            int nb = 0;
            double* p = nullptr;
            if (lit_adr_liste_points_matiere_bloc(&nb, &p, n)) v.insert(v.end(), p, p + 3 * nb);
        }
        for (int k = 0; k < 3; k++) {
            const Couche c = couche(k, a);
            v.insert(v.end(), {double(c.forc), double(c.coul), double(c.trai), double(c.cas), c.o1, c.o2});
        }
        return v;
    };
    const std::vector<double> avant = etat();
    EXPECT_EQ(calcule_L_composite(0, a, b, 0, 0, 0), 0);
    EXPECT_EQ(calcule_L_composite(0, b, a, 0, 0, 0), 0);
    EXPECT_EQ(etat(), avant);
    getest::echec_malloc = 1;
    EXPECT_EQ(calcule_L_composite(0, a, b, 0, 0, 0), 6);
    getest::echec_malloc = 0;
    EXPECT_EQ(etat(), avant);
}
