// Element boxes read from a real database, and a model box grown by them.
#include "ogl_test.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ogl_materiel.h"
#include "ogl_matrice.h"

#include <array>
#include <vector>

using namespace ogltest;

namespace {

// The element table of slot 0 with its reserved first elements, for each test.
class ElementBoxes : public Ogl {
protected:
    void SetUp() override
    {
        Ogl::SetUp();
        slot_ = indpiece_bdd;
        elt_ = MAXELT_gen_bdd[0];
        pla_ = MAXPLA_gen_bdd[0];
        indpiece_bdd = 0;
        MAXELT_gen = 500;
        MAXPLA_gen = 10;
        ASSERT_EQ(alloue_glo_elt(), 1);
        for (int i = 0; i < NB_ELT_RESERVES; ++i)
            ASSERT_EQ(aj_bdd_elt(), i);
    }
    void TearDown() override
    {
        desalloue_glo_elt();
        MAXELT_gen_bdd[0] = elt_;
        MAXPLA_gen_bdd[0] = pla_;
        indpiece_bdd = slot_;
        Ogl::TearDown();
    }
    int32_t slot_ = 0, elt_ = 0, pla_ = 0;
};

int element(int type, const std::vector<double>& pts)
{
    int n = aj_bdd_elt();
    EXPECT_GT(n, 0);
    e_type(type, n);
    e_plan(1, n);
    e_tabfca(3, static_cast<int32_t>(pts.size() / 3), pts.data(), n);
    return n;
}

using Boite = std::array<double, 6>;

TEST_F(ElementBoxes, BoxOfEachKind)
{
    struct Cas {
        const char* nom;
        int type;
        std::vector<double> pts;
        Boite attendu;
    };
    const Cas cas[] = {
        {"circle", 6, {8, 5, 2, 8, 5, 2, 5, 5, 2}, {2, 2, 2, 8, 8, 2}},
        {"arc", 3, {8, 5, 2, 5, 8, 2, 5, 5, 2}, {2, 2, 2, 8, 8, 2}},
        {"segment", 2, {4, 0, 1, 1, 3, 0}, {1, 0, 0, 4, 3, 1}},
        {"type 1 as stored", 1, {4, 0, 1, 1, 3, 0}, {4, 0, 1, 1, 3, 0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        int n = element(c.type, c.pts);
        Boite b;
        EXPECT_EQ(ogl_calcul_boite_elt(n, -1, b.data()), 1);
        EXPECT_EQ(b, c.attendu);
        // Grown from empty: exactly the element's corners; again: unchanged.
        Boite m = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
        ogl_affecte_boite(n, -1, m.data());
        EXPECT_EQ(m, c.attendu);
        ogl_affecte_boite(n, -1, m.data());
        EXPECT_EQ(m, c.attendu);
    }
}

TEST_F(ElementBoxes, BoxGrowsOverSeveralElements)
{
    int a = element(2, {0, 0, 0, 1, 1, 1});
    int b = element(2, {-2, 0.5, 3, 0.5, 4, -1});
    Boite m = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    ogl_affecte_boite(a, -1, m.data());
    ogl_affecte_boite(b, -1, m.data());
    EXPECT_EQ(m, (Boite{-2, 0, -1, 1, 4, 3}));
}

}  // namespace
