// Block characteristics read back from random blocks of the block builder; deformations of a
// wall 4000 x 200 x 2500 measured by Open CASCADE's volume of the new corners, refused ones
// leaving the whole database as it was, the rewritten history replaying the new shape and an
// opening following its block; blocks along closed and broken profiles, with and without
// history; the edge-visibility command over a selection.
#include "ge_test.h"
#include "ge_blo_coins.h"
#include "ge_blo_volume.h"

#include "ba_ord.h"
#include "ba_par.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_ecr.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using getest::Coins;
using getest::coins;
using getest::volume_occt;

class BlockDeformation : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ouverte_ = test_bdd_ouverte[indpiece_bdd];
        test_bdd_ouverte[indpiece_bdd] = 1;
        istate[IS_CHOIX_224_226] = 1, istate[IS_ENTREE_SPLINE] = 1, istate[IS_PLAN_ACTIF] = 0;
        istate[IS_COUCHE] = 3, istate[IS_COULEUR] = 5, istate[IS_TRAIT] = 1, istate[IS_GROUPE] = 0, istate[IS_MATERIAU] = 0;
        bstate[BS_SUITE] = bstate[BS_LARGEUR_BLOC_UNIQUE] = bstate[BS_JOINT_AUTO_BLOC] = bstate[BS_RHUIS_BLOC] = bstate[BS_MODHIS] = bstate[BS_SUPPRO] = 0;
        rstate[RS_ALTITUDE] = 0;
        rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 200;
        rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 2500;
        for (int i : {45, 46, 49, 50, 51, 52, 53, 54, 101, 102, 103, 104, 105, 106}) rstate[i] = 0;
        istate[IS_GENRE_OUVERTURE] = 2, istate[IS_MODF_OUVERTURE] = 1, istate[IS_JUSTIFICATION_OUVERTURE] = 2, istate[IS_CADRE_OUVERTURE] = 1;
        rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = 2100, rstate[RS_HAUTEUR_SOUS_OUVERTURE] = 0, rstate[RS_BLOC_CADRE_HAUTEUR] = 2100, rstate[RS_BLOC_CADRE_LONGUEUR] = 900, rstate[RS_POURCENT_OUVERTURE] = 30, rstate[RS_DISTANCE_OUVERTURE] = 0;
        sstate[63][0] = 0;
    }
    void TearDown() override
    {
        test_bdd_ouverte[indpiece_bdd] = ouverte_;
        Base::TearDown();
    }
    int32_t ouverte_ = 0;
    static int bloc(double x0, double y0, double x1, double y1)
    {
        double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0}, z[9] = {0};
        const int L = MAXELT_gen;
        int n = -1;
        EXPECT_EQ(creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, &n), 0);
        return n;
    }
    static int segment(double x0, double y0, double x1, double y1)
    {
        const double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
        const int L = MAXELT_gen;
        int n = L;
        EXPECT_EQ(ecrit_segmentgeom_s(1, 1400, 1, 3, 0, 0, 5, 0, 0, L, L, 0, 0, a, b, &n), 0);
        EXPECT_EQ(exec_segmentgeom(702, n), 0);
        return n;
    }
    // The elements linked into one profile in this order.
    static void chaine(const std::vector<int>& e)
    {
        for (size_t i = 0; i < e.size(); i++)
            e_prof(e[i], i ? e[i - 1] : MAXELT_gen, i + 1 < e.size() ? e[i + 1] : MAXELT_gen);
    }
    // Every element of the piece: type, existence, coordinates, history and block corners.
    static std::string etat()
    {
        std::string s;
        for (int e = 0; !fin_elt(e); e++) {
            if (!valid_elt(e)) continue;
            s += std::to_string(e) + ":" + std::to_string(l_type(e)) + "/" + std::to_string(l_exis(e)) + " ";
            for (double v : stored(e)) s += std::to_string(v) + ",";
            s += tes_his(e) ? "h" : "-";
            for (int i = 0; i < tes_dou_his(e); i++) {
                double v = 0;
                l_dou_his(i, &v, e);
                s += "d" + std::to_string(v);
            }
            if (l_type(e) == 200)
                for (double v : coins(e)) s += "c" + std::to_string(v);
            s += "\n";
        }
        return s;
    }
    static std::vector<int> blocs_depuis(int premier)
    {
        std::vector<int> v;
        for (int e = premier; !fin_elt(e); e++)
            if (valid_elt(e) && l_exis(e) && l_type(e) == 200) v.push_back(e);
        return v;
    }
    // The deformation of mode m of block b on modifier ext by a typed distance; 1 when made.
    static int deforme(int b, int m, int ext, double d)
    {
        istate[IS_MODE_DEFORMATION] = m;
        double seg[6], pts[24];
        if (!dist_deformation_bloc(b, ext, d, seg) || !calcule_bloc_deforme(b, ext, seg, pts)) return 0;
        return modifie_bloc_deforme(b, bstate[BS_MODHIS], pts);
    }
};

double aire_face(const Coins& c, int f)
{
    const int* q = getest::FACES_BOITE[f];
    double n[3] = {0, 0, 0};
    for (int k = 0; k < 4; k++) {
        const double* a = c.data() + 3 * q[k];
        const double* b = c.data() + 3 * q[(k + 1) % 4];
        n[0] += a[1] * b[2] - a[2] * b[1];
        n[1] += a[2] * b[0] - a[0] * b[2];
        n[2] += a[0] * b[1] - a[1] * b[0];
    }
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
}

}  // namespace

// Random blocks of the builder (equal widths): their characteristics give back the heights,
// widths, length, lean angles and base points they were made with; a vertical block has no lean and its
// thickness as widths; a face leaning 10 over 100 leans atan(0.1).
TEST_F(BlockDeformation, CharacteristicsOfBuiltBlocks)
{
    struct Cas {
        double h0, h1, w0, w1, ang[4];
    };
    std::vector<Cas> cas = {{100, 100, 20, 20, {0, 0, 0, 0}},
                            {100, 100, 20, 20, {std::atan(0.1) * 180 / M_PI, 0, 0, 0}}};
    std::mt19937 g(7);
    std::uniform_real_distribution<double> H(500, 3000), W(50, 400), A(-8, 8);
    // The widths are measured across the start and end from the line of edge 0: equal widths
    // keep that line along the base.
    for (int i = 0; i < 40; i++) {
        const double w = W(g);
        cas.push_back({H(g), H(g), w, w, {A(g), A(g), A(g), A(g)}});
    }
    std::uniform_real_distribution<double> X(-5000, 5000);
    for (const Cas& c : cas) {
        double fca[6] = {X(g), X(g), 0, X(g), X(g), 0};
        const double L = std::hypot(fca[3] - fca[0], fca[4] - fca[1]);
        double pts[24];
        double ang[4] = {c.ang[0], c.ang[1], c.ang[2], c.ang[3]};
        // Slopes the builder refuses make no block.
        if (calcule_bloc(pts, fca, 3, c.h0, c.h1, c.w0, c.w1, ang)) continue;
        const int n = element(200, {});
        auto* p = static_cast<double*>(mallocC(sizeof pts));
        std::memcpy(p, pts, sizeof pts);
        ASSERT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
        double hd, hf, ld, lf, lg, a[4], p0[3], p1[3];
        EXPECT_EQ(caracteristiques_bloc(n, &hd, &hf, &ld, &lf, &lg, a, p0, p1), 0);
        EXPECT_NEAR(hd, c.h0, 1e-6);
        EXPECT_NEAR(hf, c.h1, 1e-6);
        EXPECT_NEAR(ld, c.w0, 1e-6);
        EXPECT_NEAR(lf, c.w1, 1e-6);
        EXPECT_NEAR(lg, L, 1e-6);
        for (int k = 0; k < 4; k++) EXPECT_NEAR(a[k], c.ang[k], 1e-9) << k;
        for (int k = 0; k < 3; k++) {
            EXPECT_NEAR(p0[k], fca[k], 1e-9);
            EXPECT_NEAR(p1[k], fca[3 + k], 1e-9);
        }
    }
    // No record: the outputs stay as they were.
    const int n = element(200, {});
    double v[15];
    for (double& x : v) x = 7;
    EXPECT_EQ(caracteristiques_bloc(n, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 9, v + 12), 0);
    for (double x : v) EXPECT_EQ(x, 7);
}

// A face of area A pushed by d along its normal adds A d (random distances on every face), the
// block moved keeps its volume and its heights, a side face raised on its top edge; each by
// Open CASCADE's volume of the new corners.
TEST_F(BlockDeformation, VolumesOfDeformations)
{
    std::mt19937 g(3);
    std::uniform_real_distribution<double> D(-150, 400);
    for (int f = 0; f < 6; f++) {
        const int b = bloc(0, 0, 4000, 0);
        const Coins avant = coins(b);
        const double v0 = volume_occt(avant.data()), A = aire_face(avant, f);
        const double d = f <= 1 ? D(g) / 4 : D(g);
        const int edge = (f == 0 ? 0 : f == 1 ? 4 : f == 2 ? 9 : f == 3 ? 8 : f == 4 ? 0 : 2);
        ASSERT_EQ(deforme(b, 2, encode_modificateur_bloc(f, edge, 0), d), 1) << "face " << f;
        EXPECT_NEAR(volume_occt(coins(b).data()), v0 + A * d, 1e-7 * v0) << "face " << f;
        EXPECT_FALSE(tes_his(b)) << "the history goes without bstate 69";
    }
    // Moved: same volume, z unchanged.
    const int b = bloc(0, 0, 4000, 0);
    const Coins avant = coins(b);
    ASSERT_EQ(deforme(b, 1, encode_modificateur_bloc(0, 0, 0), 300), 1);
    const Coins apres = coins(b);
    EXPECT_NEAR(volume_occt(apres.data()), volume_occt(avant.data()), 1);
    for (int k = 0; k < 8; k++) EXPECT_EQ(apres[size_t(3 * k + 2)], avant[size_t(3 * k + 2)]);
    // Through face 0 (y = 0 with justification 1 along x): out by 300 along -y.
    for (int k = 0; k < 8; k++) EXPECT_NEAR(apres[size_t(3 * k + 1)] - avant[size_t(3 * k + 1)], -300, 1e-9);
    // Side face 0 raised by 500 on its top edge: the wall sheared, its volume kept, face 1 where
    // it was.
    const int r = bloc(0, 1000, 4000, 1000);
    const Coins cr = coins(r);
    ASSERT_EQ(deforme(r, 4, encode_modificateur_bloc(0, 2, 0), 500), 1);
    const Coins lr = coins(r);
    EXPECT_NEAR(volume_occt(lr.data()), volume_occt(cr.data()), 1e-7 * volume_occt(cr.data()));
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(lr[size_t(3 * k + 2)], cr[size_t(3 * k + 2)] + (k == 2 || k == 3 || k == 6 || k == 7 ? 500 : 0)) << k;
}

// Refused deformations change nothing at all: a face pushed past the opposite one, an edge
// pushed so that its face turns over, a vertical edge raised, an unknown mode.
TEST_F(BlockDeformation, RefusedDeformationsLeaveTheDatabase)
{
    const int b = bloc(0, 0, 4000, 0);
    const std::string avant = etat();
    struct Cas {
        const char* quoi;
        int mode, ext;
        double d;
    };
    for (const Cas& c : {Cas{"face 0 past face 1", 2, encode_modificateur_bloc(0, 0, 0), -250},
                         Cas{"face 2 past face 3", 2, encode_modificateur_bloc(2, 9, 0), -4100},
                         Cas{"top pushed below the bottom", 2, encode_modificateur_bloc(5, 2, 0), -2600},
                         Cas{"edge across its face past the other side", 3, encode_modificateur_bloc(5, 2, 0), -300},
                         Cas{"vertical edge raised", 4, encode_modificateur_bloc(0, 1, 0), 500},
                         Cas{"unknown mode", 9, encode_modificateur_bloc(0, 0, 0), 100}}) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(deforme(b, c.mode, c.ext, c.d), 0);
        EXPECT_EQ(etat(), avant);
    }
}

// An edge pushed across its face leans the neighbouring face: the top edge 2 of face 0 pushed
// 100 across the top leans face 0 by atan(100 / 2500), and the volume grows by the wedge.
TEST_F(BlockDeformation, EdgePushedAcrossItsFaceLeansTheOther)
{
    const int b = bloc(0, 0, 4000, 0);
    const double v0 = volume_occt(coins(b).data());
    ASSERT_EQ(deforme(b, 3, encode_modificateur_bloc(5, 2, 0), 100), 1);
    double hd, hf, ld, lf, lg, a[4], p0[3], p1[3];
    caracteristiques_bloc(b, &hd, &hf, &ld, &lf, &lg, a, p0, p1);
    EXPECT_NEAR(std::fabs(a[0]), std::atan(100.0 / 2500) * 180 / M_PI, 1e-9);
    EXPECT_LT(a[0], 0) << "pushed out: leaning outwards";
    EXPECT_NEAR(volume_occt(coins(b).data()), v0 + 4000.0 * 2500 * 100 / 2, 1);
}

// With bstate 69 the block keeps a history that replays its new shape (pushed faces and edges);
// a raised side face loses it all the same.
TEST_F(BlockDeformation, RewrittenHistoryReplaysTheShape)
{
    bstate[BS_MODHIS] = 1;
    struct Cas {
        int mode, ext;
        double d;
        bool histoire;
    };
    for (const Cas& c : {Cas{1, encode_modificateur_bloc(2, 9, 0), 250, true},
                         Cas{2, encode_modificateur_bloc(0, 0, 0), 80, true},
                         Cas{2, encode_modificateur_bloc(3, 8, 0), 600, true},
                         Cas{3, encode_modificateur_bloc(5, 2, 0), 100, true},
                         Cas{4, encode_modificateur_bloc(0, 2, 0), 300, false}}) {
        SCOPED_TRACE(c.mode);
        const int b = bloc(1000, 500, 5000, 2000);
        ASSERT_EQ(deforme(b, c.mode, c.ext, c.d), 1);
        const Coins forme = coins(b);
        EXPECT_EQ(tes_his(b) != 0, c.histoire);
        if (!c.histoire) continue;
        for (size_t i = 0; i < 24; i++) ASSERT_NEAR(coins(b)[i], forme[i], 1e-6);
        // Replayed again from the record alone.
        ASSERT_EQ(exec_blocgeom(702, b), 0);
        for (size_t i = 0; i < 24; i++) EXPECT_NEAR(coins(b)[i], forme[i], 1e-6) << i;
    }
}

// An opening written in a block follows the block's pushed face when the piece is re-executed
// from the block on.
TEST_F(BlockDeformation, OpeningFollowsItsBlock)
{
    const int b = bloc(0, 0, 4000, 0);
    TRIPLET t0, t1;
    init_triplet(&t0);
    init_triplet(&t1);
    t0.p0 = b, t0.m0 = 0;
    t1.p0 = t1.p1 = MAXELT_gen;
    double z[9] = {0};
    int o = MAXELT_gen;
    ASSERT_EQ(ecrit_blocgeom(1, 706, 201, 0, 3, 0, 0, 2, 0, 0, 0, t0, t1, z, z, 0, 2100, 0, 212, 30, 0, 2100, 2100,
                             900, z, &o),
              0);
    ASSERT_EQ(exec_blocgeom(702, o), 0);
    const Coins avant = coins(o);
    // Face 0 (y = 0) pushed out by 100: the opening's face 0 side moves with it.
    ASSERT_EQ(deforme(b, 2, encode_modificateur_bloc(0, 0, 0), 100), 1);
    EXPECT_EQ(reexec_simplifiee(717, b), 0);
    const Coins apres = coins(o);
    double ymin = 1e9, ymax = -1e9, y0 = 1e9, y1 = -1e9;
    for (int k = 0; k < 8; k++) {
        ymin = std::min(ymin, apres[size_t(3 * k + 1)]), ymax = std::max(ymax, apres[size_t(3 * k + 1)]);
        y0 = std::min(y0, avant[size_t(3 * k + 1)]), y1 = std::max(y1, avant[size_t(3 * k + 1)]);
    }
    EXPECT_NEAR(ymax - ymin, (y1 - y0) + 100, 1e-6) << "through the new thickness";
}

// A closed rectangle of four segments gives four chained blocks, the last closing on the first;
// segment, arc, segment gives two blocks; both whatever the single-block switch holds.
TEST_F(BlockDeformation, BlocksAlongProfiles)
{
    for (int unitaire : {1, 0}) {
        SCOPED_TRACE(unitaire);
        istate[IS_ENTREE_SPLINE] = unitaire;
        const int s0 = segment(0, 0, 4000, 0), s1 = segment(4000, 0, 4000, 3000), s2 = segment(4000, 3000, 0, 3000),
                  s3 = segment(0, 3000, 0, 0);
        chaine({s0, s1, s2, s3});
        const int d = dernier_elt();
        ASSERT_EQ(calcule_bloc_profil(719, s0, 0, s3, 0), 0);
        const std::vector<int> b = blocs_depuis(d + 1);
        ASSERT_EQ(b.size(), 4u);
        for (size_t i = 1; i < 4; i++) {
            TRIPLET t;
            l_tri_his(0, &t, b[i]);
            EXPECT_EQ(std::abs(t.p0), b[i - 1]) << "block " << i << " starts at the block before";
        }
        TRIPLET t;
        l_tri_his(1, &t, b[3]);
        EXPECT_EQ(std::abs(t.p0), b[0]) << "the last ends at the first";
        // Each along its segment, 200 wide, 2500 high.
        const double longueurs[4] = {4000, 3000, 4000, 3000};
        for (size_t i = 0; i < 4; i++)
            EXPECT_NEAR(getest::volume_divergence(coins(b[i]).data()) / 2500 / 200, longueurs[i], 1e-6) << i;
        EXPECT_EQ(istate[IS_ELEMENT_SUITE], MAXELT_gen);

        const int a0 = segment(0, 5000, 2000, 5000);
        const int arc = element(3, {2000, 5000, 0, 3000, 6000, 0, 2000, 6000, 0});
        const int a1 = segment(3000, 6000, 3000, 8000);
        chaine({a0, arc, a1});
        const int d2 = dernier_elt();
        ASSERT_EQ(calcule_bloc_profil(719, a0, 0, a1, 0), 0);
        const std::vector<int> c = blocs_depuis(d2 + 1);
        ASSERT_EQ(c.size(), 2u);
        for (int e : c) {
            TRIPLET u;
            l_tri_his(0, &u, e);
            EXPECT_EQ(l_type(std::abs(u.p0)), 2) << "no block joined to the other";
        }
        for (int e = 4; !fin_elt(e); e++)
            if (valid_elt(e)) recup_bdd_elt(e), sup_bdd_elt(e);
    }
}

// A profile whose creation fails leaves the database whole (719 and 732).
TEST_F(BlockDeformation, FailedProfileLeavesTheDatabase)
{
    const int s0 = segment(0, 0, 4000, 0), s1 = segment(4000, 0, 4000, 3000), s2 = segment(4000, 3000, 0, 3000);
    chaine({s0, s1, s2});
    const std::string avant = etat();
    for (int historique : {1, 0}) {
        SCOPED_TRACE(historique);
        const int garde = MAXELT_gen;
        MAXELT_gen = dernier_elt() + 3;
        const int r = historique ? calcule_bloc_profil(719, s0, 0, s2, 0) : calcule_bloc_profil_sshisto(732, s0, 0, s2, 0);
        MAXELT_gen = garde;
        EXPECT_NE(r, 0);
        EXPECT_EQ(etat(), avant);
    }
    // Without history: three plain blocks on the points.
    const int d = dernier_elt();
    ASSERT_EQ(calcule_bloc_profil_sshisto(732, s0, 0, s2, 0), 0);
    EXPECT_EQ(blocs_depuis(d + 1).size(), 3u);
}

// The edge-visibility command: nothing selected asks for a selection and remembers the code;
// selected blocks take the mode of the code, openings and unselected blocks keep theirs.
TEST_F(BlockDeformation, EdgeVisibilityOfTheSelection)
{
    const int a = bloc(0, 0, 4000, 0), b = bloc(0, 1000, 4000, 1000), c = bloc(0, 2000, 4000, 2000);
    const int o = element(201, {0, 0, 0, 1, 1, 1});
    e_exis(o), e_visu(o);
    nofo_select = 0;
    EXPECT_EQ(visibilite_aretes_bloc(714, 0), 500);
    EXPECT_EQ(nofo_select, 714);
    for (int e : {a, b, c}) e_visu(e);
    for (int e : {a, b, o}) e_manip(e);
    struct Cas {
        int code, mode;
    };
    for (const Cas& k : {Cas{714, 2}, Cas{710, 1}, Cas{713, 0}}) {
        e_blov(5, o);
        e_blov(7, c);
        EXPECT_EQ(visibilite_aretes_bloc(k.code, 0), 0);
        EXPECT_EQ(l_blov(a), k.mode);
        EXPECT_EQ(l_blov(b), k.mode);
        EXPECT_EQ(l_blov(c), 7);
        EXPECT_EQ(l_blov(o), 5);
        EXPECT_EQ(nofo_select, 0);
    }
}

// A profile whose first segment is run reversed: its block starts at the segment's end point
// (corner 3 on the base with justification 1) and the next block starts at the end of the first.
TEST_F(BlockDeformation, ReversedFirstSegment)
{
    const int s0 = segment(4000, 0, 0, 0), s1 = segment(4000, 0, 4000, 3000);
    chaine({s0, s1});
    e_sinv(s0);
    const int d = dernier_elt();
    ASSERT_EQ(calcule_bloc_profil(719, s0, 1, s1, 0), 0);
    const std::vector<int> b = blocs_depuis(d + 1);
    ASSERT_EQ(b.size(), 2u);
    const Coins c = coins(b[0]);
    EXPECT_NEAR(c[9], 0, 1e-6);
    EXPECT_NEAR(c[10], 0, 1e-6);
    EXPECT_NEAR(c[6], 4000, 1e-6);
    EXPECT_NEAR(c[7], 0, 1e-6);
    TRIPLET t;
    l_tri_his(0, &t, b[1]);
    EXPECT_EQ(std::abs(t.p0), b[0]);
}

// Corners written by hand: face 0 (y = 0) of a block 200 long, 20 thick and 100 high whose top
// edge is 10 further in gives atan(0.1) in degrees, positive; 10 further out, negative.
TEST_F(BlockDeformation, FaceLeaningTenOverAHundred)
{
    for (double dy : {10.0, -10.0}) {
        const double c[24] = {0, 20, 0, 200, 20, 0, 200, 0, 0, 0, 0, 0,
                              0, 20, 100, 200, 20, 100, 200, dy, 100, 0, dy, 100};
        const int n = element(200, {});
        auto* p = static_cast<double*>(mallocC(sizeof c));
        std::memcpy(p, c, sizeof c);
        ASSERT_EQ(ecrit_specifiques_aretes_faces(p, n), 0);
        double hd, hf, ld, lf, lg, a[4], p0[3], p1[3];
        caracteristiques_bloc(n, &hd, &hf, &ld, &lf, &lg, a, p0, p1);
        EXPECT_NEAR(a[0], (dy > 0 ? 1 : -1) * std::atan(0.1) * 180 / M_PI, 1e-12);
        for (int k = 1; k < 4; k++) EXPECT_EQ(a[k], 0) << k;
        EXPECT_EQ(hd, 100);
        EXPECT_EQ(ld, 20);
        EXPECT_EQ(lg, 200);
    }
}
