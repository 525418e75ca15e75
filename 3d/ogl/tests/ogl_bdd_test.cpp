// Display lists of the elements on a real element table and display cache: building, erasing,
// the queries, a real compaction, and the facet table.
#include "ogl_test.h"

#include "ba_dra.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "ogl_bdd.h"
#include "zvogl.h"

#include <cstring>
#include <vector>

using namespace ogltest;

namespace {

class ListTable : public OglBdd {
protected:
    void SetUp() override
    {
        OglBdd::SetUp();
        ASSERT_EQ(alloue_bdd_dra(), 0);  // opens the list table with the display cache
    }
    void TearDown() override
    {
        desalloue_bdd_dra();
        OglBdd::TearDown();
    }
    // The list of element n, 0 when it has none.
    static GLint liste(int n)
    {
        GLint l = 0;
        return ogl_lit_indice_bdd(n, &l) == 1 ? l : 0;
    }
};

TEST_F(ListTable, ListsAreBuiltOnlyWhileProcessingIsOn)
{
    const int b = cube(2);
    const int s = element(2, {0, 0, 0, 1, 1, 1});
    ogl_switch_traitebdddra(0);
    EXPECT_EQ(ogl_traitebdddra(b), -2);
    EXPECT_EQ(ogl_get_validite_bdd(b), 0);

    ogl_switch_traitebdddra(1);
    EXPECT_EQ(ogl_traitebdddra(b), 0);
    EXPECT_EQ(ogl_get_validite_bdd(b), 1);
    const GLint l = liste(b);
    ASSERT_GT(l, 0);
    EXPECT_TRUE(glIsList(static_cast<GLuint>(l)));
    EXPECT_EQ(feedback([&] { glCallList(static_cast<GLuint>(l)); }).size(), 12u);
    // A kind that is not composed: an empty record and 0.
    EXPECT_EQ(ogl_traitebdddra(s), 0);
    EXPECT_EQ(ogl_get_validite_bdd(s), 0);
    EXPECT_EQ(liste(s), 0);
    // A rebuild replaces the list and deletes the old one.
    EXPECT_EQ(ogl_traitebdddra(b), 0);
    EXPECT_GT(liste(b), 0);
    EXPECT_NE(liste(b), l);
    EXPECT_FALSE(glIsList(static_cast<GLuint>(l)));

    // Processing off: the list still valid reads as not valid, a change erases it.
    const GLint m = liste(b);
    ogl_switch_traitebdddra(0);
    EXPECT_EQ(ogl_get_validite_bdd(b), 0);
    GLint lu = -5;
    EXPECT_EQ(ogl_lit_indice_bdd(b, &lu), 0);
    EXPECT_EQ(lu, -5);
    EXPECT_EQ(ogl_traitebdddra(b), -2);
    EXPECT_FALSE(glIsList(static_cast<GLuint>(m)));
    ogl_switch_traitebdddra(1);
    EXPECT_EQ(ogl_get_validite_bdd(b), 0);
}

TEST_F(ListTable, QueriesRefuseNumbersOutsideTheTable)
{
    const int b = cube(1);
    ogl_switch_traitebdddra(1);
    GLint l = 0;
    for (int n : {-1, dernier_elt() + 1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ogl_get_validite_bdd(n), -1);
        EXPECT_EQ(ogl_set_validite_bdd(n, 1), -1);
        EXPECT_EQ(ogl_lit_indice_bdd(n, &l), -1);
    }
    EXPECT_EQ(ogl_set_validite_bdd(b, 1), 0);
    EXPECT_EQ(ogl_get_validite_bdd(b), 1);
    EXPECT_EQ(ogl_set_validite_bdd(b, 2), 0);
    EXPECT_EQ(ogl_get_validite_bdd(b), 0);
}

// Without a current context no list name can be reserved: the element keeps its record.
TEST_F(ListTable, NoContextKeepsTheOldRecord)
{
    const int b = cube(1);
    ogl_switch_traitebdddra(1);
    ASSERT_EQ(ogl_traitebdddra(b), 0);
    const GLint l = liste(b);
    Display* d = glXGetCurrentDisplay();
    const GLXDrawable w = glXGetCurrentDrawable();
    const GLXContext c = glXGetCurrentContext();
    ASSERT_TRUE(glXMakeCurrent(d, None, nullptr));
    EXPECT_EQ(ogl_traitebdddra(b), -1);
    ASSERT_TRUE(glXMakeCurrent(d, w, c));
    EXPECT_EQ(liste(b), l);
    EXPECT_EQ(ogl_get_validite_bdd(b), 1);
}

// Elements 10 of 12 deleted and the database compacted by the base library: the elements before
// it keep their lists, the one after it moves down with its list.
TEST_F(ListTable, CompactionMovesTheListsWithTheirElements)
{
    ogl_switch_traitebdddra(1);
    std::vector<int> e;
    for (int i = 0; i < 12; i++) {
        e.push_back(cube(0.5 * (1 + i)));
        ASSERT_EQ(ogl_traitebdddra(e.back()), 0);
    }
    std::vector<GLint> avant;
    for (int n : e)
        avant.push_back(liste(n));
    ASSERT_TRUE(sup_bdd_elt(e[10]));
    ASSERT_EQ(compact_elt_dra(), 0);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(liste(e[i]), avant[i]) << i;
    EXPECT_EQ(liste(e[10]), avant[11]);
    EXPECT_EQ(ogl_get_validite_bdd(e[10]), 1);
    EXPECT_FALSE(glIsList(static_cast<GLuint>(avant[10]))) << "the dropped element's list is deleted";
    EXPECT_EQ(dernier_elt(), e[10]);
    // Element 10 now draws the largest block, the one of element 11.
    const auto t = triangles([&] { glCallList(static_cast<GLuint>(liste(e[10]))); });
    double xmax = 0;
    for (const auto& p : t)
        for (const P& q : p)
            xmax = std::max(xmax, q[0]);
    EXPECT_NEAR(xmax, 6, 1e-3);
    // Restoring without a saved copy is refused.
    EXPECT_EQ(ogl_reaffecte_bdd(), -1);
}

TEST_F(ListTable, WithoutTableEveryQueryIsMinusOne)
{
    const int b = cube(1);
    ogl_switch_traitebdddra(1);
    ASSERT_EQ(ogl_desalloue_bdd(), 0);
    GLint l = 0;
    EXPECT_EQ(ogl_get_validite_bdd(b), -1);
    EXPECT_EQ(ogl_lit_indice_bdd(b, &l), -1);
    EXPECT_EQ(ogl_vide_bdd(), -1);
    EXPECT_EQ(ogl_memorise_bdd(), -1);
    EXPECT_EQ(ogl_reaffecte_bdd(), -1);
    EXPECT_EQ(ogl_desalloue_bdd(), 0);
    // The table is freed with processing off.
    ASSERT_EQ(ogl_alloue_bdd(), 0);
    EXPECT_EQ(ogl_traitebdddra(b), -2);
}

TEST_F(ListTable, FacetTable)
{
    EXPECT_EQ(ogl_alloue_tab_facet(0), -1);
    EXPECT_EQ(ogl_ecrit_pointeurs(0, 0, nullptr, 0, nullptr), -1);
    ASSERT_EQ(ogl_alloue_tab_facet(3), 0);
    auto* idx = static_cast<int*>(mallocC(4 * sizeof(int)));
    auto* pts = static_cast<double*>(mallocC(6 * sizeof(double)));
    EXPECT_EQ(ogl_ecrit_pointeurs(3, 4, idx, 6, pts), -1);
    EXPECT_EQ(ogl_ecrit_pointeurs(2, 4, idx, 6, pts), 0);
    int ni = 0, np = 0, *li = nullptr;
    double* lp = nullptr;
    EXPECT_EQ(ogl_lit_pointeurs(2, &ni, &li, &np, &lp), 0);
    EXPECT_EQ(ni, 4);
    EXPECT_EQ(np, 6);
    EXPECT_EQ(li, idx);
    EXPECT_EQ(lp, pts);
    EXPECT_EQ(ogl_lit_pointeurs(0, &ni, &li, &np, &lp), 0);
    EXPECT_EQ(ni, 0);
    EXPECT_EQ(li, nullptr);
    EXPECT_EQ(ogl_lit_pointeurs(-1, &ni, &li, &np, &lp), -1);
    // The table frees what it owns (the tracked allocator checks the sizes).
    EXPECT_EQ(ogl_desalloue_tab_facet(), 0);
    EXPECT_EQ(ogl_lit_pointeurs(0, &ni, &li, &np, &lp), -1);
}

}  // namespace
