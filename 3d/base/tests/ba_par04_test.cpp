// History reinitialisation of one element and of every element.
#include "../../geo/tests/ge_test.h"

#include <string>

#include "ba_par.h"
#include "bd_geo.h"
#include "bd_his.h"

namespace {

class HistoryReset : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_EQ(alloc_buf_elt(), 1);
    }
    void TearDown() override
    {
        desalloc_buf_elt();
        Base::TearDown();
    }
    static int avec_histoire(int type, int typdef)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        cre_his(n);
        all_ent_his(3, n);
        e_ent_his(0, typdef, n);
        e_ent_his(1, 202, n);
        e_stock(n);
        return n;
    }
};

// Plain geometry loses its history; work planes, solids, openings and type 3001 keep theirs.
TEST_F(HistoryReset, KindsThatKeepTheirHistory)
{
    struct Case {
        int type;
        bool garde;
    } cases[] = {{1, false}, {2, false}, {6, false}, {26, false}, {110, false}, {200, false},
                 {10, true},  {12, true},  {14, true}, {150, true}, {169, true}, {201, true},
                 {210, true}, {3001, true}, {149, false}, {170, false}, {202, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int n = avec_histoire(c.type, 1000);
        EXPECT_EQ(reinit_historique_un_elt(n), 0);
        EXPECT_EQ(tes_his(n) != 0, c.garde);
    }
    const int sans = aj_bdd_elt();
    e_type(2, sans);
    EXPECT_EQ(reinit_historique_un_elt(sans), 0) << "no history: nothing to do";
    EXPECT_EQ(reinit_historique_un_elt(-3), 0);
}

// Every element from 12 on; the reserved elements before it keep their histories.
TEST_F(HistoryReset, EveryElementFromTwelve)
{
    std::vector<int> elts;
    for (int k = 0; k < 12; k++) elts.push_back(avec_histoire(1, 1000));
    ASSERT_LE(elts.front(), 11);
    reinit_historique_tous_elts();
    for (int e : elts) EXPECT_EQ(tes_his(e) != 0, e < 12) << e;
}

}  // namespace
