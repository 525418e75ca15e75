// The history made up for basic solids that reach the piece without one: the record measured
// from bodies the kit makes, exactly as the basic-solid writer lays it out, and its
// re-execution giving back a body of the same volume.
#include "ai_hfi.h"
#include "ai_cmd.h"
#include "ai_obj.h"
#include "ai_prof_test.h"

#include "bd_eta.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using aitest::P;

class Historique : public aitest::Profils {
  protected:
    // A solid element of the type on the body, in recognisable attributes, without history.
    int element(int type, BODY* b)
    {
        const int n = solide(type, b);
        e_trait(3, n);
        e_couche(4, n);
        e_color(5, n);
        e_ngda(2, n);
        e_groupe(0, n);
        return n;
    }
    static std::vector<int> entiers(int n)
    {
        std::vector<int> v(size_t(tes_ent_his(n)));
        for (size_t i = 0; i < v.size(); ++i) l_ent_his(int(i), &v[i], n);
        return v;
    }
    static std::vector<double> reels(int n)
    {
        std::vector<double> v(size_t(tes_dou_his(n)));
        for (size_t i = 0; i < v.size(); ++i) l_dou_his(int(i), &v[i], n);
        return v;
    }
    static TRIPLET pick(int i, int n)
    {
        TRIPLET t;
        l_tri_his(i, &t, n);
        return t;
    }
    static bool proche(const double* a, P b) { return aitest::dist({a[0], a[1], a[2]}, b) < 1e-6; }
};

BODY* sphere(P c, double r)
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_sphere(position(c[0], c[1], c[2]), r, b).ok());
    return b;
}

BODY* cylindre_cone(P a, P h, double r, double rh)
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone(position(a[0], a[1], a[2]), position(h[0], h[1], h[2]), r, r, rh, nullptr, b)
                    .ok());
    return b;
}

// Each made-up record holds the four integers, the picks (no elements, their points) and the
// four doubles of the basic-solid writer; the second pick only when the height is 0. The
// record re-executes into a body of the same volume and box, on the element's attributes.
TEST_F(Historique, EachBasicSolidGetsTheRecordItsCommandWouldHaveWritten)
{
    struct Cas {
        const char* quoi;
        int type;
        std::function<BODY*()> corps;
        int code;
        double rayon, hauteur, epaisseur;
        P premier;
        std::vector<P> second;  // empty: one pick; two candidates: the ends in either order
        bool meme_volume;
    };
    const std::vector<Cas> cas = {
        {"cylinder drawn downwards", 161, [] { return cylindre_cone({0, 0, 5}, {0, 0, 0}, 3, 3); }, 32008, 3, 5, 0,
         {0, 0, 0}, {}, true},
        {"cylinder along x", 161, [] { return cylindre_cone({0, 0, 0}, {10, 0, 0}, 2, 2); }, 32000, 2, 0, 0,
         {0, 0, 0}, {{0, 0, 0}, {10, 0, 0}}, true},
        {"hollow sphere 10 and 8", 160,
         [] {
             BODY* b = sphere({1, 2, 3}, 10);
             EXPECT_TRUE(api_subtract(sphere({1, 2, 3}, 8), b).ok());
             return b;
         },
         31000, 10, 0, 2, {1, 2, 3}, {{0, 0, 0}}, true},
        // Two spherical faces of one radius: the union of two balls.
        {"two faces of radius 10", 160,
         [] {
             BODY* b = sphere({0, 0, 0}, 10);
             EXPECT_TRUE(api_unite(sphere({5, 0, 0}, 10), b).ok());
             return b;
         },
         31000, 10, 0, 0, {0, 0, 0}, {{0, 0, 0}}, false},
        {"torus 20, 3", 163,
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_torus(position(4, 5, 6), 20, 3, b).ok());
             return b;
         },
         34000, 20, 6, 0, {4, 5, 6}, {}, true},
        {"upright cone", 162, [] { return cylindre_cone({1, 2, 3}, {1, 2, 13}, 4, 0); }, 33008, 4, 10, 0, {1, 2, 3},
         {}, true},
        {"cone along x", 162, [] { return cylindre_cone({0, 0, 0}, {10, 0, 0}, 4, 0); }, 33000, 4, 0, 0, {0, 0, 0},
         {{10, 0, 0}}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        BODY* b = c.corps();
        ASSERT_NE(b, nullptr);
        const double v = aitest::volume(b);
        const std::array<double, 6> bb = aitest::bornes(b);
        const int n = element(c.type, b);
        ASSERT_FALSE(tes_his(n));
        EXPECT_EQ(a6_cree_historique_fictif(n), 0);
        ASSERT_TRUE(tes_his(n));
        const int nbtri = c.hauteur == 0 ? 2 : 1;
        EXPECT_EQ(entiers(n), (std::vector<int>{c.code, 30230, nbtri, 0}));
        const std::vector<double> d = reels(n);
        ASSERT_EQ(d.size(), 4u);
        EXPECT_NEAR(d[0], c.rayon, 1e-6);
        EXPECT_NEAR(d[1], c.hauteur, 1e-6);
        EXPECT_EQ(d[2], 0);
        EXPECT_NEAR(d[3], c.epaisseur, 1e-6);
        ASSERT_EQ(tes_tri_his(n), nbtri);
        const TRIPLET t0 = pick(0, n);
        EXPECT_EQ(std::vector<int>({t0.p0, t0.m0, t0.p1, t0.m1}), (std::vector<int>{MAXELT_gen, 0, MAXELT_gen, 0}));
        if (c.second.size() == 2) {
            // Ends at the same height: either may come first, the other is second.
            const TRIPLET t1 = pick(1, n);
            const bool ordre = proche(t0.pt, c.second[0]) && proche(t1.pt, c.second[1]);
            const bool inverse = proche(t0.pt, c.second[1]) && proche(t1.pt, c.second[0]);
            EXPECT_TRUE(ordre || inverse);
        } else {
            EXPECT_TRUE(proche(t0.pt, c.premier));
            if (nbtri == 2) {
                const TRIPLET t1 = pick(1, n);
                EXPECT_EQ(std::vector<int>({t1.p0, t1.m0, t1.p1, t1.m1}),
                          (std::vector<int>{MAXELT_gen, 0, MAXELT_gen, 0}));
                EXPECT_TRUE(proche(t1.pt, c.second.at(0)));
            }
        }
        EXPECT_EQ(std::vector<int>({l_type(n), l_trait(n), l_couche(n), l_color(n), l_ngda(n)}),
                  (std::vector<int>{c.type, 3, 4, 5, 2}));
        if (c.meme_volume) {
            ASSERT_EQ(exec_acis_objet_base(30230, n), 0);
            EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-6 * v);
            const std::array<double, 6> apres = aitest::bornes(corps(n));
            for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(apres[k], bb[k], 1e-6) << "box " << k;
        }
    }
}

// Hollow cylinders and cones made by the basic solid itself, their record taken away: the
// made-up record is the one the command wrote. The inner face of a hollow cone stops short of
// the outer apex; the height is the outer face's.
TEST_F(Historique, HollowSolidsOfTheCommandGetTheirOwnRecordBack)
{
    const struct {
        const char* quoi;
        int code, type;
        double rayon, hauteur, epaisseur;
    } cas[] = {
        {"hollow cylinder", 32008, 161, 20, 50, 4},
        {"hollow cone", 33008, 162, 40, 100, 10},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        ETAT etat;
        std::memset(&etat, 0, sizeof etat);
        const int M = MAXELT_gen;
        double base[3] = {7, 8, 9}, zero[3] = {0, 0, 0};
        int n = M;
        ASSERT_EQ(ecrit_acis_objet_base(1, c.code, M, 0, M, 0, base, c.rayon, M, 0, M, 0, zero, c.hauteur, 0,
                                        c.epaisseur, 0, zero, 0, 0, 0, 0, etat, c.type, 0, 0, &n),
                  0);
        ASSERT_EQ(exec_acis_objet_base(30230, n), 0);
        const std::vector<int> ecrits = entiers(n);
        const std::vector<double> doubles = reels(n);
        const double v = aitest::volume(corps(n));
        ASSERT_TRUE(sup_his(n));
        EXPECT_EQ(a6_cree_historique_fictif(n), 0);
        EXPECT_EQ(entiers(n), ecrits);
        const std::vector<double> d = reels(n);
        ASSERT_EQ(d.size(), doubles.size());
        for (size_t i = 0; i < d.size(); ++i) EXPECT_NEAR(d[i], doubles[i], 1e-6) << i;
        EXPECT_TRUE(proche(pick(0, n).pt, {7, 8, 9}));
        ASSERT_EQ(exec_acis_objet_base(30230, n), 0);
        EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-6 * v);
    }
}

// No body, a body without the faces of its type, another type: nothing is written.
TEST_F(Historique, WithoutTheExpectedFacesNothingIsWritten)
{
    const struct {
        const char* quoi;
        int type;
        bool corps;
    } cas[] = {
        {"sphere without body", 160, false},
        {"box as a cylinder", 161, true},
        {"box as a sphere", 160, true},
        {"box as a torus", 163, true},
        {"cylinder as a solid of type 150", 150, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        BODY* b = c.corps ? (c.type == 150 ? cylindre_cone({0, 0, 0}, {0, 0, 5}, 2, 2) : aitest::boite(1, 2, 3)) : nullptr;
        const int n = element(c.type, b);
        EXPECT_EQ(a6_cree_historique_fictif(n), 0);
        EXPECT_FALSE(tes_his(n));
        EXPECT_EQ(corps(n), b);
    }
}

// The face measurement alone: a face without circles, and a cone whose face lost its apex
// edge (a frustum), give 0.
TEST_F(Historique, AFaceWithoutItsEdgesIsNotMeasured)
{
    BODY* tronc = garde(cylindre_cone({0, 0, 0}, {0, 0, 10}, 6, 3));
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(tronc, faces).ok());
    int mesurees = 0;
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        double r = -1, h = -1, a[3] = {}, s[3] = {};
        int code = -1;
        EXPECT_EQ(recup_param_cone_cyclindre(162, f, &r, &h, a, s, &code), 0) << i;
        // As a cylinder the frustum's side has two circles.
        mesurees += recup_param_cone_cyclindre(161, f, &r, &h, a, s, &code);
    }
    EXPECT_EQ(mesurees, 1);
}

}  // namespace
