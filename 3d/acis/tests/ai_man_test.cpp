// Copies and transforms of solid bodies for the element manipulations: every kind against the
// box its corners give when moved by hand, the numbering, other work planes, copies that stand
// alone and failures that change nothing.
#include "ai_plan.h"
#include "ai_test.h"

#include <array>
#include <vector>

namespace {

using aitest::boite;
using aitest::numeros;
using aitest::volume;

using Boite = std::array<double, 6>;

class Manip : public aitest::Base {
  protected:
    // A box solid of 2 x 1 x 1 at the origin on plane pl, its box stored as the element's.
    int solide_boite(int pl = 1)
    {
        const int n = solide(150, boite(2, 1, 1));
        e_plan(pl, n);
        double b[6] = {0, 0, 0, 2, 1, 1};
        e_tabfca(3, 2, b, n);
        return n;
    }
    static Boite boite_elt(int n)
    {
        Boite b{};
        int32_t nb = 2;
        l_tabfca(3, &nb, b.data(), n);
        return b;
    }
    static Boite boite_corps(int n)
    {
        Boite b{};
        lecture_boite_body(corps(n), b.data());
        return b;
    }
};

void proche(const Boite& a, const Boite& b, const char* quoi)
{
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << quoi << " coordinate " << i;
}

// The box of the 2 x 1 x 1 box's corners moved by p -> p.M + V' (row vectors), by hand.
Boite boite_attendue(const std::array<double, 9>& m, const std::array<double, 3>& t)
{
    Boite b{1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
    for (int k = 0; k < 8; ++k) {
        const double p[3] = {k & 1 ? 2.0 : 0.0, k & 2 ? 1.0 : 0.0, k & 4 ? 1.0 : 0.0};
        for (int i = 0; i < 3; ++i) {
            const double q = p[0] * m[i] + p[1] * m[3 + i] + p[2] * m[6 + i] + t[i];
            b[i] = std::min(b[i], q);
            b[3 + i] = std::max(b[3 + i], q);
        }
    }
    return b;
}

struct Cas {
    const char* nom;
    int genre;
    std::array<double, 12> m;
    // The whole move as one matrix and translation, written out by hand.
    std::array<double, 9> mat;
    std::array<double, 3> tra;
    double rapport_volume;
};

constexpr std::array<double, 9> I3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

const Cas CAS[] = {
    {"translation", 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, -1, 2}, I3, {5, -1, 2}, 1},
    {"mirror about the y axis", 2, {-1, 0, 0, 0, 1, 0, 0, 0, 1, -3, 0, 0}, {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {6, 0, 0}, 1},
    {"turn by -90 about (1, 1)", 3, {0, -1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 2, 0}, 1},
    {"cosine out of range: no turn", 3, {1.5, 0.5, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}, I3, {0, 0, 0}, 1},
    {"uniform scale", 4, {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 0, 0}, {2, 0, 0, 0, 2, 0, 0, 0, 2}, {2, 0, 0}, 8},
    {"mirror through the plane", 12, {1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 4}, {1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 4}, 1},
    {"turn about an axis", 13, {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 0, 0}, {0, 1, 0, -1, 0, 0, 0, 0, 1}, {1, -1, 0}, 1},
    {"three factors about (1, 0, 0)", 14, {2, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}, {2, 0, 0, 0, 1, 0, 0, 0, 1}, {-1, 0, 0}, 2},
    {"matrix and vector", 20, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 3}, {0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 0, 3}, 1},
    {"change of plane", 5, {2, 0, 0, 0, 2, 0, 0, 0, 2, 9, 9, 9}, I3, {0, 0, 0}, 1},
    {"projection", 16, {2, 0, 0, 0, 2, 0, 0, 0, 2, 9, 9, 9}, I3, {0, 0, 0}, 1},
    {"projection along", 17, {2, 0, 0, 0, 2, 0, 0, 0, 2, 9, 9, 9}, I3, {0, 0, 0}, 1},
};

TEST_F(Manip, EveryKindMovesTheBodyAsItsCornersMoveAndNumbersItAgain)
{
    for (const Cas& c : CAS) {
        SCOPED_TRACE(c.nom);
        const int n = solide_boite();
        BODY* avant = corps(n);
        std::array<double, 12> m = c.m;
        ASSERT_EQ(manip_objet_acis(n, c.genre, 1, 1, m.data()), 0);
        EXPECT_NE(corps(n), avant);
        EXPECT_TRUE(l_exis(n));
        const Boite attendue = boite_attendue(c.mat, c.tra);
        proche(boite_corps(n), attendue, "body");
        proche(boite_elt(n), attendue, "element");
        EXPECT_NEAR(volume(corps(n)), 2 * c.rapport_volume, 1e-6);
        std::vector<int> attendus(12 + 6);
        for (size_t i = 0; i < attendus.size(); ++i) attendus[i] = int(i) + 1;
        EXPECT_EQ(numeros(corps(n)), attendus);
    }
}

// Plane 2's axes are base x, base z and -(base y): a move by base (0, 5, 0) is (0, 0, -5) in its
// coordinates, where its solids are stored.
TEST_F(Manip, ASolidOnAnotherPlaneMovesAsSeenInTheReferencePlane)
{
    aitest::plan_2_tourne();
    struct {
        int genre;
        Boite attendue;
    } const cas[] = {
        {1, {0, 0, -5, 2, 1, -4}},
        // Projections stay in the reference frame: the body's place in base coordinates.
        {16, {100, 49, 0, 102, 50, 1}},
        {5, {0, 0, 0, 2, 1, 1}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.genre);
        const int n = solide_boite(2);
        double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0};
        ASSERT_EQ(manip_objet_acis(n, c.genre, 1, 2, m), 0);
        proche(boite_corps(n), c.attendue, "body");
        // The same move of the corners by the piece's own frame change, for kind 1.
        if (c.genre == 1) {
            double p[6] = {0, 0, 0, 2, 1, 1};
            calcule_repere_3d(1, 2);
            proj_3d(2, p);
            for (double* q : {p, p + 3}) q[1] += 5;
            calcule_repere_3d(2, 1);
            proj_3d(2, p);
            const Boite b = boite_corps(n);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(std::min(p[i], p[3 + i]), b[i], 1e-6);
                EXPECT_NEAR(std::max(p[i], p[3 + i]), b[3 + i], 1e-6);
            }
        }
    }
}

// The whole state a manipulation may touch.
struct Etat {
    BODY* corps;
    Boite boite_elt;
    int exis;
    double volume;
    std::vector<int> numeros;
};

TEST_F(Manip, AFailedKitStepLeavesTheOldBodyAndMarksTheElementNotExisting)
{
    const struct {
        const char* appel;
        int rang, plan;
        bool existe_encore;
    } cas[] = {
        {"api_apply_transf", 1, 1, false},
        {"api_change_body_trans", 1, 1, false},
        // The first change of frame fails: nothing changes at all.
        {"api_apply_transf", 1, 2, true},
        {"api_copy_body", 1, 1, true},
    };
    aitest::plan_2_tourne();
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.appel) + " plane " + std::to_string(c.plan));
        const int n = solide_boite(c.plan);
        a6_nettoie_volume(n);
        auto etat = [&] {
            return Etat{corps(n), boite_elt(n), l_exis(n), volume(corps(n)), numeros(corps(n))};
        };
        const Etat avant = etat();
        double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
        kit_test_fail_call(c.appel, c.rang);
        EXPECT_EQ(manip_objet_acis(n, 1, 1, c.plan, m), 3);
        kit_test_fail_call("", 0);
        const Etat apres = etat();
        EXPECT_EQ(apres.corps, avant.corps);
        proche(apres.boite_elt, avant.boite_elt, "element");
        EXPECT_EQ(apres.volume, avant.volume);
        EXPECT_EQ(apres.numeros, avant.numeros);
        EXPECT_EQ(apres.exis != 0, c.existe_encore);
    }
}

TEST_F(Manip, WithoutABodyNothingChanges)
{
    const int n = solide(150, nullptr);
    double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    EXPECT_EQ(manip_objet_acis(n, 1, 1, 1, m), 3);
    EXPECT_TRUE(l_exis(n));
    EXPECT_EQ(corps(n), nullptr);
}

TEST_F(Manip, ACopyStandsAloneAndReplacesABodyOfItsOwn)
{
    const int a = solide_boite();
    BODY* source = corps(a);
    // A fresh copy of the element still points at the source's body; another holds its own.
    const int partage = solide(150, source);
    const int propre = solide(150, aitest::cylindre(1, 1));
    for (int cible : {partage, propre}) {
        EXPECT_EQ(ecrit_struct_acis(cible, a), cible);
        ASSERT_NE(corps(cible), nullptr);
        EXPECT_NE(corps(cible), source);
        EXPECT_NEAR(volume(corps(cible)), 2, 1e-9);
    }
    // The element's own body is kept when it is its own source.
    EXPECT_EQ(ecrit_struct_acis(a, a), a);
    EXPECT_EQ(corps(a), source);
    // Deleting the source leaves the copies whole.
    api_delent(source);
    ACISBODY vide;
    init_acisbody(&vide);
    e_struct_aci_elt(&vide, a);
    for (int cible : {partage, propre}) {
        EXPECT_NEAR(volume(corps(cible)), 2, 1e-9);
        ENTITY_LIST f;
        api_get_faces(corps(cible), f);
        EXPECT_EQ(f.count(), 6);
    }
    // A source without a body leaves a null body.
    const int vide_elt = solide(150, nullptr);
    const int c = solide(150, nullptr);
    EXPECT_EQ(ecrit_struct_acis(c, vide_elt), c);
    EXPECT_EQ(corps(c), nullptr);
}

}  // namespace
