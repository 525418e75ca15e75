// Block material record, modifiers, box of a block, ancestry and join edge visibility on a real
// element database: corners against closed form, volumes from the corners by the divergence
// theorem, the record's fields, modifier round trips and the splitting of master edges.
#include "ge_test.h"
#include "ge_screen.h"

#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ba_pce.h"
#include "bd_grp.h"
#include "ge_blo_mat.h"

#include <algorithm>
#include <random>
#include <cmath>
#include <vector>

namespace {

using Coins = std::array<double, 24>;

// Volume of the hexahedron of a block by the divergence theorem over its six faces (each split
// into two triangles from its first corner).
double volume(const double* c)
{
    const int faces[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};
    // Orientation so that every normal points out of the block.
    double v = 0;
    for (const auto& f : faces)
        for (int t = 1; t < 3; t++) {
            const double* a = c + 3 * f[0];
            const double* b = c + 3 * f[t];
            const double* d = c + 3 * f[t + 1];
            v += (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                  a[2] * (b[0] * d[1] - b[1] * d[0])) / 6;
        }
    return std::fabs(v);
}

// The slave face of the join tests: on face 0 (y = 0) of the master, from x 1000 to 1200, full
// height.
constexpr double ESCLAVE[12] = {1000, 0, 0, 1200, 0, 0, 1200, 0, 2500, 1000, 0, 2500};

// Joins that slave face to master m; faces gets the master's side pair.
void joint_esclave(int m, double* faces)
{
    int nb = 0;
    double* p = nullptr;
    lit_adr_liste_points_matiere_bloc(&nb, &p, m);
    affectation_faces_utiles(0, p, faces);
    test_visibilite_aretes_maitre(0, 0, ESCLAVE, faces, m);
}

class BlockRecord : public getest::Base {
protected:
    // A block element with a new record of those corners.
    int bloc(const Coins& c)
    {
        const int n = element(200, {});
        auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
        std::copy(c.begin(), c.end(), p);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
        return n;
    }
    // The corners of a block on (0,0)-(4000,0), height 2500.
    static Coins boite(int just = 1, double l1 = 200, double l2 = 200, std::array<double, 4> ang = {})
    {
        Coins c{};
        double fca[6] = {0, 0, 0, 4000, 0, 0};
        EXPECT_EQ(calcule_bloc(c.data(), fca, just, 2500, 2500, l1, l2, ang.data()), 0);
        return c;
    }
    // History of element e: typdef, re-execution code and element reference 0 (and 1).
    static void histoire(int e, int typ, int code, int ref0, int ref1 = -1)
    {
        ASSERT_TRUE(cre_his(e));
        all_ent_his(2, e);
        e_ent_his(0, typ, e);
        e_ent_his(1, code, e);
        all_pnt_his(2, e);
        e_pnt_his(0, ref0, e);
        if (ref1 >= 0)
            e_pnt_his(1, ref1, e);
    }
};

}  // namespace

// Corners by hand for the three justification modes; the volume from the corners.
TEST_F(BlockRecord, CornersOfTheThreeModes)
{
    const struct {
        int just;
        double gauche, droite;  // y of the left (0, 1) and right (2, 3) corners
    } cas[] = {{1, 200, 0}, {2, 100, -100}, {3, 0, -200}};
    for (const auto& k : cas) {
        const Coins c = boite(k.just);
        const double attendu[8][3] = {{0, k.gauche, 0},     {4000, k.gauche, 0},    {4000, k.droite, 0},
                                      {0, k.droite, 0},     {0, k.gauche, 2500},    {4000, k.gauche, 2500},
                                      {4000, k.droite, 2500}, {0, k.droite, 2500}};
        for (int i = 0; i < 8; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(c[size_t(3 * i + j)], attendu[i][j], 1e-9) << k.just << " corner " << i;
        EXPECT_NEAR(volume(c.data()), 4000.0 * 200 * 2500, 1e-3);
    }
}

// A wedge in plan, leaning faces, and the refused sizes and slopes.
TEST_F(BlockRecord, WedgeSlopesAndRefusals)
{
    const Coins w = boite(1, 0, 0.2);
    EXPECT_NEAR(volume(w.data()), 4000 * 0.2 / 2 * 2500, 1e-6);
    EXPECT_NEAR(w[1], 0, 1e-12);
    EXPECT_NEAR(w[4], 0.2, 1e-12);
    const double h = 2500, t = std::tan(2 * M_PI / 180);
    // Slope k moves two top corners by h tan a along the face's inward direction.
    const struct {
        int k;
        int coins[2];
        double dx, dy;
    } pentes[] = {{0, {7, 6}, 0, 1}, {1, {4, 5}, 0, -1}, {2, {7, 4}, 1, 0}, {3, {5, 6}, -1, 0}};
    const Coins droit = boite();
    for (const auto& p : pentes) {
        std::array<double, 4> a{};
        a[size_t(p.k)] = 2;
        const Coins c = boite(1, 200, 200, a);
        for (int i = 0; i < 8; i++) {
            const bool bouge = i == p.coins[0] || i == p.coins[1];
            EXPECT_NEAR(c[size_t(3 * i)], droit[size_t(3 * i)] + (bouge ? p.dx * h * t : 0), 1e-9) << p.k << " " << i;
            EXPECT_NEAR(c[size_t(3 * i + 1)], droit[size_t(3 * i + 1)] + (bouge ? p.dy * h * t : 0), 1e-9);
            EXPECT_NEAR(c[size_t(3 * i + 2)], droit[size_t(3 * i + 2)], 1e-12);
        }
    }
    double fca[6] = {0, 0, 0, 4000, 0, 0};
    Coins c{};
    double zero[4] = {}, croise[4] = {80, 80, 0, 0}, minuscule[4] = {5e-5, 0, 0, 0};
    EXPECT_EQ(calcule_bloc(c.data(), fca, 1, 2500, 2500, 200, 0, zero), 100);
    EXPECT_EQ(calcule_bloc(c.data(), fca, 1, 2500, 2500, -1, 200, zero), 100);
    EXPECT_EQ(calcule_bloc(c.data(), fca, 1, 2500, 2500, 200, 200, croise), 100);
    EXPECT_EQ(calcule_bloc(c.data(), fca, 1, 2500, 2500, 200, 200, minuscule), 0);
    for (size_t i = 0; i < 24; i++)
        EXPECT_EQ(c[i], droit[i]);
}

// A new record: 24 doubles, flags 1 to 12 and 1 to 6, no edge list, the box as coordinates; the
// readers hand out the record's own arrays.
TEST_F(BlockRecord, NewRecordAndReaders)
{
    const int n = bloc(boite(2));
    int nb = 0, nf = 0;
    double* p = nullptr;
    double* q = nullptr;
    int16_t* x = nullptr;
    unsigned char *bits = nullptr, *faces = nullptr;
    ASSERT_EQ(lit_adr_liste_points_matiere_bloc(&nb, &p, n), 1);
    ASSERT_EQ(lit_adr_liste_points_matiere_bloc(&nb, &q, n), 1);
    EXPECT_EQ(p, q);
    EXPECT_EQ(nb, 8);
    ASSERT_EQ(lit_adrs_aretes_bits_matiere_bloc(&nb, &x, &bits, n), 1);
    EXPECT_EQ(nb, 12);
    EXPECT_EQ(x, nullptr);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(bits[i], i + 1);
    ASSERT_EQ(lit_adr_bits_faces_matiere_bloc(&nf, &faces, n), 1);
    EXPECT_EQ(nf, 6);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(faces[i], i + 1);
    const std::vector<double> fca = stored(n);
    const std::vector<double> attendu = {0, -100, 0, 4000, 100, 2500};
    EXPECT_EQ(fca, attendu);
    double a[3], b[3];
    ASSERT_EQ(lit_points_arete(n, 8, a, b), 1);  // corners 2 then 1
    EXPECT_EQ(std::vector<double>(a, a + 3), std::vector<double>({4000, -100, 0}));
    EXPECT_EQ(std::vector<double>(b, b + 3), std::vector<double>({4000, 100, 0}));
    double pt[3];
    ASSERT_EQ(lit_point_modif(n, 368, pt), 1);  // middle of edge 8
    EXPECT_EQ(std::vector<double>(pt, pt + 3), std::vector<double>({4000, 0, 0}));
    ASSERT_EQ(lit_point_modif(n, 224, pt), 1);  // corner 3
    EXPECT_EQ(std::vector<double>(pt, pt + 3), std::vector<double>({0, -100, 0}));

    rend_face_invisible(4, n);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(bits[i], i == 0 || i == 8 || i == 4 || i == 9 ? 0 : i + 1) << i;
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(faces[i], i == 4 ? 0 : i + 1);
}

// An element without the record, or with fewer than eight points: 0 and zero points.
TEST_F(BlockRecord, ReadersWithoutARecord)
{
    const int nu = element(200, {1, 2, 3});
    const int court = element(200, {});
    auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
    for (int i = 0; i < 24; i++)
        p[i] = i + 1;
    ASSERT_EQ(ecrit_specifiques_aretes_faces(p, court), 0);
    auto* trois = static_cast<double*>(mallocC(9 * sizeof(double)));
    std::fill(trois, trois + 9, 7.0);
    double* ancien = nullptr;
    int nb = 0;
    lit_adr_liste_points_matiere_bloc(&nb, &ancien, court);
    remplace_caracs_points_matiere_bloc(3, trois, court);
    freeC(ancien, 24 * sizeof(double));
    for (int e : {nu, court}) {
        double a[3] = {9, 9, 9}, b[3] = {9, 9, 9}, q[12], pt[3] = {9, 9, 9}, ar[6];
        std::fill(q, q + 12, 9.0);
        std::fill(ar, ar + 6, 9.0);
        EXPECT_EQ(lit_points_arete(e, 0, a, b), 0);
        EXPECT_EQ(lit_points_face(e, 0, q), 0);
        EXPECT_EQ(lit_point_modif(e, 0, pt), 0);
        EXPECT_EQ(lit_arete_modif(e, 0, ar), 0);
        for (double v : a) EXPECT_EQ(v, 0);
        for (double v : b) EXPECT_EQ(v, 0);
        for (double v : q) EXPECT_EQ(v, 0);
        for (double v : pt) EXPECT_EQ(v, 0);
        for (double v : ar) EXPECT_EQ(v, 0);
    }
    int nf = 0;
    unsigned char* f = nullptr;
    EXPECT_EQ(lit_adr_bits_faces_matiere_bloc(&nf, &f, nu), 0);
    double pt[3];
    const int bon = bloc(boite());
    EXPECT_EQ(lit_point_modif(bon, 600, pt), 0);  // face 6 does not exist
}

// Encode, decode and re-code over every face, kind and edge.
TEST_F(BlockRecord, ModifierTable)
{
    const int faces[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};
    const int aretes_faces[12][2] = {{0, 4}, {0, 3}, {0, 5}, {0, 2}, {1, 4}, {1, 2},
                                     {1, 5}, {1, 3}, {3, 4}, {2, 4}, {2, 5}, {3, 5}};
    auto code_de = [&](int f, int k) { return k <= 3 ? faces[f][k] : k + 4; };
    auto position = [&](int code, int f) {
        if (code >= 8) return code - 4;
        for (int k = 0; k < 4; k++)
            if (faces[f][k] == code) return k;
        return 4;
    };
    for (int f = 0; f < 6; f++)
        for (int k = 0; k < 6; k++)
            for (int e = 0; e < 12; e++) {
                const int m = encode_modificateur_bloc(f, e, k);
                ASSERT_EQ(m, f * 100 + k * 15 + e);
                const int code = code_de(f, k);
                const int g = (f + 1) % 6;
                EXPECT_EQ(recode_modificateur_increment_face(m), encode_modificateur_bloc(g, e, position(code, g)));
                const int o = aretes_faces[e][0] == f ? aretes_faces[e][1] : aretes_faces[e][0];
                EXPECT_EQ(recode_modificateur_face_meme_arete(m), encode_modificateur_bloc(o, e, position(code, o)));
                const int s = recode_modificateur_increment_face_ss_haut(1, m);
                EXPECT_LE(s / 100, 3);
                EXPECT_EQ(recode_modificateur_increment_face_ss_haut(0, m), f <= 3 ? m : s);
                if (f >= 4) {
                    EXPECT_EQ(recode_modificateur_inverse_larg_long(m), 0);
                }
                int f1 = 0, f2 = 0;
                faces_contenant_arete(m, &f1, &f2);
                EXPECT_EQ(f1, aretes_faces[e][0]);
                EXPECT_EQ(f2, aretes_faces[e][1]);
            }
    EXPECT_EQ(encode_modificateur_bloc(3, 8, 4), 368);
    EXPECT_EQ(encode_modificateur_bloc(2, 9, 1), 224);
    // Face 5 goes to face 0: corner 4 is not on it (kind 4), corner 7 is its fourth.
    EXPECT_EQ(recode_modificateur_increment_face(encode_modificateur_bloc(5, 6, 3)), encode_modificateur_bloc(0, 6, 4));
    EXPECT_EQ(recode_modificateur_increment_face(encode_modificateur_bloc(5, 2, 0)), encode_modificateur_bloc(0, 2, 3));
    // Onto a pair: corner 3 of the start face is on face 0; kinds 4 and 5 pick the pair's faces.
    EXPECT_EQ(recode_modificateur_bloc_suivant_cas(0, 224), encode_modificateur_bloc(0, 9, 0));
    EXPECT_EQ(recode_modificateur_bloc_suivant_cas(0, 368), encode_modificateur_bloc(0, 8, 0));
    EXPECT_EQ(recode_modificateur_bloc_suivant_cas(2, encode_modificateur_bloc(3, 8, 5)), encode_modificateur_bloc(5, 8, 0));
    EXPECT_EQ(recode_modificateur_inverse_larg_long(224), encode_modificateur_bloc(0, 9, 0));
}

// Fixed tables: out-of-range numbers fall on the last entry as the tables say.
TEST_F(BlockRecord, TablesOutOfRange)
{
    int a = -1, b = -1;
    lit_caracs_arete(15, &a, &b);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 5);
    lit_caracs_arete_face(-3, &a, &b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    int c[4] = {9, 9, 9, 9};
    lit_caracs_face(6, c, c + 1, c + 2, c + 3);
    EXPECT_EQ(c[0], 9);
    lit_caracs_face_orientee_arete(0, 3, c);  // edge 3 (3, 7) on face 0 (3, 2, 6, 7): positions 0 and 3
    EXPECT_EQ(std::vector<int>(c, c + 4), std::vector<int>({7, 3, 2, 6}));
    lit_caracs_face_orientee_arete(0, 1, c);  // edge 1 (2, 6)
    EXPECT_EQ(std::vector<int>(c, c + 4), std::vector<int>({2, 6, 7, 3}));
    EXPECT_EQ(face_perpendiculaire_arete(2, 1), 3);
    EXPECT_EQ(face_perpendiculaire_arete(7, 0), 4);
    EXPECT_EQ(face_perpendiculaire_arete(11, 1), 1);
}

// Reference segments and the segment placements of the fifteen cases.
TEST_F(BlockRecord, SegmentsAndReferences)
{
    double pt[3] = {10, 20, 30}, f[6];
    const struct {
        int cas;
        double a[3], b[3];
    } cas[] = {{0, {10, 20, 30}, {14, 20, 30}}, {5, {6, 20, 27}, {10, 20, 27}},
               {8, {8, 22, 30}, {12, 22, 30}},  {10, {10, 21, 28.5}, {14, 21, 28.5}},
               {13, {8, 21, 27}, {12, 21, 27}}, {20, {10, 20, 30}, {10, 20, 30}}};
    for (const auto& k : cas) {
        calcul_segment(pt, k.cas, 2, 3, 4, 0, f);
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(f[i], k.a[i], 1e-12) << k.cas;
            EXPECT_NEAR(f[3 + i], k.b[i], 1e-12) << k.cas;
        }
    }
    const int n = bloc(boite(1, 200, 100));
    double seg[6], p[3];
    int j = 0;
    ASSERT_EQ(caracteristiques_bloc_reference(n, 9, 0.25, p, seg, &j), 1);  // edge 4, longer than 0
    EXPECT_EQ(j, 1);
    EXPECT_NEAR(p[0], 1000, 1e-9);
    ASSERT_EQ(caracteristiques_bloc_reference(n, 10, 0.5, p, seg, &j), 1);  // edge 9 kept: edge 8 is shorter
    EXPECT_NEAR(std::hypot(seg[3] - seg[0], seg[4] - seg[1]), 200, 1e-9);
    ASSERT_EQ(caracteristiques_bloc_reference(n, 11, 0.5, p, seg, &j), 1);  // edge 8 widened to edge 9's length
    EXPECT_EQ(j, 3);
    EXPECT_NEAR(std::hypot(seg[3] - seg[0], seg[4] - seg[1]), 200, 1e-9);
    EXPECT_NEAR(p[0], 4000, 1e-9);
    EXPECT_NEAR(p[1], 50, 1e-9);
}

// Ancestry: a join chain to its root, the join count, the lists, and a reference cycle that ends.
TEST_F(BlockRecord, AncestryAndCycles)
{
    const int racine = element(200, {}), l1 = element(200, {}), t1 = element(200, {}), autre = element(200, {});
    histoire(racine, 701, 702, MAXELT_gen);
    histoire(l1, 703, 704, racine, autre);
    histoire(t1, 705, 704, l1, autre);
    EXPECT_EQ(trouve_aieul_bloc(t1), l1);
    EXPECT_EQ(trouve_aieul_bloc(racine), racine);
    EXPECT_EQ(trouve_trisaieul_bloc(t1), racine);
    EXPECT_EQ(trouve_trisaieul_bloc(autre), autre);
    EXPECT_EQ(trouve_nombre_raccord_l(t1), 2);
    int* l = nullptr;
    ASSERT_EQ(trouve_liste_aieux_bloc(&l, t1), 3);
    EXPECT_EQ(std::vector<int>(l, l + 3), std::vector<int>({t1, l1, racine}));
    freeC(l, 3 * sizeof(int));
    ASSERT_EQ(trouve_liste_freres_bloc(&l, l1), 1);
    EXPECT_EQ(l[0], autre);
    freeC(l, sizeof(int));
    EXPECT_EQ(trouve_liste_freres_bloc(&l, t1), 0);
    EXPECT_EQ(l, nullptr);
    ASSERT_EQ(trouve_liste_meres_bloc(&l, t1), 1);
    EXPECT_EQ(l[0], autre);
    freeC(l, sizeof(int));

    // A damaged file: two joins that reference each other.
    const int a = element(200, {}), b = element(200, {});
    histoire(a, 703, 704, b);
    histoire(b, 703, 704, a);
    EXPECT_EQ(trouve_trisaieul_bloc(a), MAXELT_gen);
    EXPECT_EQ(trouve_nombre_raccord_l(a), -1);
    EXPECT_EQ(trouve_liste_aieux_bloc(&l, a), -1);
    EXPECT_EQ(l, nullptr);
}

// A slave edge inside a master edge leaves two visible remainders with their identity; a second
// join splits a remainder again; flush slaves hide their edges and face.
TEST_F(BlockRecord, MasterEdgesSplitAndSlavesHidden)
{
    const int m = bloc(boite());
    double faces[24];
    joint_esclave(m, faces);
    const double* nouveaux = ESCLAVE;
    int nb = 0;
    double* p = nullptr;
    int na = 0;
    int16_t* x = nullptr;
    unsigned char* bits = nullptr;
    ASSERT_EQ(lit_adrs_aretes_bits_matiere_bloc(&na, &x, &bits, m), 1);
    ASSERT_EQ(na, 16);
    ASSERT_EQ(lit_adr_liste_points_matiere_bloc(&nb, &p, m), 1);
    ASSERT_EQ(nb, 12);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[2], 0);
    // Bottom: after-piece (1200 .. corner 2), before-piece (corner 3 .. 1000); top likewise.
    const std::vector<int> attendu = {1, 1, 3, 3};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(bits[12 + i], attendu[size_t(i)]) << i;
    auto longueur = [&](int k) {
        const double* a = p + 3 * x[2 * k];
        const double* b = p + 3 * x[2 * k + 1];
        return std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    };
    EXPECT_NEAR(longueur(0), 2800, 1e-9);
    EXPECT_NEAR(longueur(1), 1000, 1e-9);
    // A second slave from 2000 to 2200 splits the long bottom remainder.
    const double deux[12] = {2000, 0, 0, 2200, 0, 0, 2200, 0, 3000, 2000, 0, 3000};
    test_visibilite_aretes_maitre(0, 0, deux, faces, m);
    ASSERT_EQ(lit_adrs_aretes_bits_matiere_bloc(&na, &x, &bits, m), 1);
    ASSERT_EQ(lit_adr_liste_points_matiere_bloc(&nb, &p, m), 1);
    ASSERT_EQ(na, 18);  // the top is higher: its identity is dropped
    EXPECT_EQ(bits[12], 0);
    EXPECT_EQ(bits[16], 1);
    EXPECT_EQ(bits[17], 1);
    EXPECT_NEAR(longueur(4), 1800, 1e-9);
    EXPECT_NEAR(longueur(5), 800, 1e-9);

    const int s = bloc(boite());
    const int choix[4] = {0, 0, 0, 0};
    test_visibilite_aretes_esclave(3, nouveaux, faces, choix, s);
    unsigned char* sb = nullptr;
    unsigned char* sf = nullptr;
    int nf = 0;
    lit_adrs_aretes_bits_matiere_bloc(&na, &x, &sb, s);
    lit_adr_bits_faces_matiere_bloc(&nf, &sf, s);
    EXPECT_EQ(sb[8], 0);
    EXPECT_EQ(sb[11], 0);
    EXPECT_EQ(sf[3], 0);
    const int bas = bloc(boite());
    const double plus_bas[12] = {1000, 0, -10, 1200, 0, -10, 1200, 0, 2500, 1000, 0, 2500};
    test_visibilite_aretes_esclave(3, plus_bas, faces, choix, bas);
    lit_adrs_aretes_bits_matiere_bloc(&na, &x, &sb, bas);
    lit_adr_bits_faces_matiere_bloc(&nf, &sf, bas);
    EXPECT_EQ(sb[8], 9);
    EXPECT_EQ(sb[11], 0);
    EXPECT_EQ(sf[3], 4);
}

// Pieces of a master segment around a slave segment, and the face replacement's turn-over test.
TEST_F(BlockRecord, SegmentPiecesAndTurnOver)
{
    const struct {
        double s0, s1;
        int ok, genre, nb;
    } cas[] = {{2, 4, 1, 3, 2}, {-1, 4, 1, 1, 1}, {4, -1, 1, 1, 1}, {6, 12, 1, 2, 1}, {-2, 12, 1, 0, 0}, {11, 12, 0, 0, 0}};
    for (const auto& k : cas) {
        double s[6] = {k.s0, 0, 0, k.s1, 0, 0};
        const double m[6] = {0, 0, 0, 10, 0, 0};
        double pieces[12];
        int genre = -1, nb = -1;
        EXPECT_EQ(remplace_segment(s, m, &genre, &nb, pieces), k.ok) << k.s0;
        EXPECT_EQ(genre, k.genre) << k.s0;
        EXPECT_EQ(nb, k.nb) << k.s0;
    }
    Coins c = boite();
    const unsigned char tout[4] = {1, 1, 1, 1};
    // Face 3 (finish end) moved to x 3000: the block stays the right way; to x -10 it turns over.
    double fin[12] = {3000, 0, 0, 3000, 200, 0, 3000, 200, 2500, 3000, 0, 2500};
    EXPECT_EQ(remplacement_pts_aretes_face(3, c.data(), fin, tout), 0);
    EXPECT_NEAR(volume(c.data()), 3000.0 * 200 * 2500, 1e-3);
    double au_dela[12] = {-10, 0, 0, -10, 200, 0, -10, 200, 2500, -10, 0, 2500};
    EXPECT_EQ(remplacement_pts_aretes_face(3, c.data(), au_dela, tout), 1);
    const Coins avant = c;
    EXPECT_EQ(remplacement_pts_aretes_face(6, c.data(), fin, tout), 0);
    EXPECT_EQ(c, avant);
}

// A record with extra edges (points, 16-bit edge list, flag bytes) survives a piece file written
// and read back.
namespace {

class BlockFile : public getest::Screen {
protected:
    zvtest::TempDir fic_;
};

}  // namespace

TEST_F(BlockFile, RecordSurvivesAPieceFile)
{
    Coins c{};
    double fca[6] = {0, 0, 0, 4000, 0, 0}, ang[4] = {};
    ASSERT_EQ(calcule_bloc(c.data(), fca, 1, 2500, 2500, 200, 200, ang), 0);
    const int m = element(200, {0, 0, 0});
    auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
    std::copy(c.begin(), c.end(), coins);
    ASSERT_EQ(ecrit_specifiques_aretes_faces(coins, m), 0);
    double faces[24];
    joint_esclave(m, faces);
    auto lu = [](int n) {
        int np = 0, na = 0, nf = 0;
        double* q = nullptr;
        int16_t* x = nullptr;
        unsigned char *b = nullptr, *f = nullptr;
        std::vector<double> v;
        if (!lit_adr_liste_points_matiere_bloc(&np, &q, n) || !lit_adrs_aretes_bits_matiere_bloc(&na, &x, &b, n) ||
            !lit_adr_bits_faces_matiere_bloc(&nf, &f, n))
            return v;
        v.assign(q, q + 3 * np);
        for (int i = 0; i < na; i++)
            v.push_back(b[i]);
        for (int i = 0; i < 2 * (na - 12); i++)
            v.push_back(x[i]);
        for (int i = 0; i < nf; i++)
            v.push_back(f[i]);
        return v;
    };
    const std::vector<double> avant = lu(m);
    ASSERT_EQ(avant.size(), size_t(36 + 16 + 8 + 6));
    ASSERT_EQ(ecrit_bdd_elt_general(2, fic_.path().c_str(), "BLO.PCE", "BLO.SAT", ""), 1);
    sup_bdd_elt(m);
    char nom[256] = "";
    ASSERT_EQ(lire_bdd_elt_general(0, fic_.path().c_str(), "BLO.PCE", "BLO.SAT", nom), 1);
    int trouve = 0;
    for (int n = 0; !fin_elt(n); n++)
        if (valid_elt(n) && l_type(n) == 200) {
            EXPECT_EQ(lu(n), avant);
            trouve++;
        }
    EXPECT_EQ(trouve, 1);
}

// The greatest of three weights, and the master/slave rule of two unchained blocks by level group.
TEST_F(BlockRecord, GreatestWeightAndMasterSlave)
{
    const struct {
        double a, b, c;
        int attendu;
    } poids[] = {{1, 1, 0, -1}, {2, 1, 2, -1}, {2, 1, 0, 0}, {2, 1, 3, 2}, {1, 2, 2, -1}, {1, 3, 2, 1}, {1, 2, 3, 2}};
    for (const auto& p : poids)
        EXPECT_EQ(maxima_mat_axe_preferentiel(p.a, p.b, p.c), p.attendu) << p.a << " " << p.b << " " << p.c;
    const struct {
        int n0, n1, mode, lie, resultat, mode_apres;
    } cas[] = {{32, 33, 0, 0, 1, 1},  {33, 32, 0, 0, 1, -1}, {32, 32, 0, 0, 1, 0},  {0, 33, 0, 0, 0, 0},
               {32, 33, -2, 0, 1, -1}, {40, 50, -2, 0, 1, -2}, {32, 33, 1, 0, 0, 1}, {32, 33, 0, 1, 0, 0}};
    for (const auto& k : cas) {
        const int a = element(200, {}), b = element(200, {}), c = element(200, {});
        e_ngda(k.n0, a);
        e_ngda(k.n1, b);
        if (k.lie)
            e_lien(a, MAXELT_gen, c);
        int m = k.mode;
        EXPECT_EQ(traite_modificateur_maitre_esclave(a, b, &m), k.resultat) << k.n0 << " " << k.n1 << " " << k.mode;
        EXPECT_EQ(m, k.mode_apres) << k.n0 << " " << k.n1 << " " << k.mode;
    }
}

// The edge test decides alike wherever the case lies: the cases above turned and moved at
// random, and an edge slanted across both faces, which keeps its recorded end.
TEST_F(BlockRecord, EdgeTestTurnedAndMoved)
{
    std::mt19937 gen(106);
    std::uniform_real_distribution<double> u(-1, 1), loin(-1e5, 1e5);
    const struct {
        double x0, x1, y, z;
        int e0_avant, e0, face;
    } cas[] = {{0, 500, 0, 0, 0, 1, 0}, {2500, 3000, 0, 0, 0, 0, 1}, {1200, 1800, 0, 0, 1, 1, 1},
               {0, 1500, 0, 0, 0, 1, 0}, {0, 3000, 0, 900, 0, 0, 1}};
    for (int essai = 0; essai < 200; essai++) {
        // A random rotation (Gram-Schmidt of two random vectors) and translation.
        double a[3] = {u(gen), u(gen), u(gen)}, b[3] = {u(gen), u(gen), u(gen)}, c[3], t[3] = {loin(gen), loin(gen), loin(gen)};
        const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        for (double& v : a) v /= la;
        const double ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        for (int i = 0; i < 3; i++) b[i] -= ab * a[i];
        const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
        for (double& v : b) v /= lb;
        c[0] = a[1] * b[2] - a[2] * b[1], c[1] = a[2] * b[0] - a[0] * b[2], c[2] = a[0] * b[1] - a[1] * b[0];
        auto place = [&](double* p, int nb) {
            for (int k = 0; k < nb; k++) {
                double* q = p + 3 * k;
                const double x = q[0], y = q[1], z = q[2];
                for (int i = 0; i < 3; i++) q[i] = x * a[i] + y * b[i] + z * c[i] + t[i];
            }
        };
        double faces[24] = {1000, 0, 0, 1000, 100, 0, 1000, 100, 100, 1000, 0, 100,
                            2000, 0, 0, 2000, 100, 0, 2000, 100, 100, 2000, 0, 100};
        place(faces, 8);
        for (const auto& k : cas) {
            double ar[24] = {k.x0, 0, 0, k.x1, 0, k.z, k.x0, 10, k.y, k.x1, 10, k.y + k.z};
            place(ar, 4);
            int e0 = k.e0_avant, face = -1;
            double tg[3];
            ASSERT_EQ(test_validite_modif(1, ar, faces, &e0, tg, &face), 1) << essai << " " << k.x0;
            EXPECT_EQ(e0, k.e0) << essai << " " << k.x0;
            EXPECT_EQ(face, k.face) << essai << " " << k.x0;
            // The direction: the edge's, turned, towards the end that stays.
            const double dx = k.x1 - k.x0, l = std::hypot(dx, k.z), s = k.e0 == 1 ? -1 : 1;
            for (int i = 0; i < 3; i++) EXPECT_NEAR(tg[i], s * (dx * a[i] + k.z * c[i]) / l, 1e-9) << essai;
        }
    }
}

// Where an edge of the moved block meets the two target faces (planes x = 1000 and x = 2000).
TEST_F(BlockRecord, EdgeTestAgainstTwoFaces)
{
    double faces[24] = {1000, 0, 0, 1000, 100, 0, 1000, 100, 100, 1000, 0, 100,
                        2000, 0, 0, 2000, 100, 0, 2000, 100, 100, 2000, 0, 100};
    const struct {
        double x0, x1, y;  // edges 0 and 1 along x from x0 to x1 (edge 1 at height y)
        int e0_avant, ok, e0, face;
        double tx;
    } cas[] = {{0, 500, 0, 0, 1, 1, 0, -1},       // before both faces: the start end moves, near face A
               {2500, 3000, 0, 0, 1, 0, 1, 1},   // beyond both: the finish end moves, face B nearer the fixed end
               {1200, 1800, 0, 1, 1, 1, 1, -1},  // between the faces twice: the recorded end, face = end
               {0, 1500, 0, 0, 1, 1, 0, -1}};   // starts before A, ends between: the start end moves
    for (const auto& k : cas) {
        double ar[24] = {k.x0, 0, 0, k.x1, 0, 0, k.x0, 10, k.y, k.x1, 10, k.y};
        int e0 = k.e0_avant, face = -1;
        double t[3];
        EXPECT_EQ(test_validite_modif(1, ar, faces, &e0, t, &face), k.ok) << k.x0;
        EXPECT_EQ(e0, k.e0) << k.x0;
        EXPECT_EQ(face, k.face) << k.x0;
        EXPECT_NEAR(t[0], k.tx, 1e-12) << k.x0;
    }
    // An edge parallel to the faces meets neither plane: 0 and nothing changed.
    double ar[24] = {0, 0, 0, 0, 50, 0, 0, 0, 10, 0, 50, 10};
    int e0 = 1, face = 7;
    double t[3];
    EXPECT_EQ(test_validite_modif(1, ar, faces, &e0, t, &face), 0);
    EXPECT_EQ(e0, 1);
    EXPECT_EQ(face, 7);
}
