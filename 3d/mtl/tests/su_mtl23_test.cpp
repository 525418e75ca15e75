// Smoothing tables (store, reverse, clean, renumber, the 5000-point cap, allocation failures) and
// branch tables (chaining, shares, release).
#include <cmath>
#include <cstring>
#include <vector>

#include "su_mtl_test.h"

namespace {

using mtltest::q4;
using mtltest::same;
using mtltest::v3;

// Holds one table in t and releases it after the test, even when an ASSERT has ended the test
// early. Building a table overwrites t without releasing the old one, so a test that needs several
// calls liss_table_detruit between them.
class Smoothing : public mtltest::Engine {
protected:
    void TearDown() override
    {
        // liss_table_detruit sets t to null, so a test that has already released its table is not
        // released twice here.
        if (t) liss_table_detruit(&t);
        mtltest::Engine::TearDown();
    }
    // A table of the given supports with points (parameter, x, y, z), tangents along x, and
    // support positions (10 i + k, 20 i + k) for point i, support k.
    void fill(long supports, const std::vector<std::vector<double>>& pts)
    {
        t = liss_table_cree(supports);
        ASSERT_NE(t, nullptr);
        for (size_t i = 0; i < pts.size(); i++) {
            t_q p;
            p.pt.a = pts[i][0];
            p.pt.v = v3(pts[i][1], pts[i][2], pts[i][3]);
            // A table with supports refuses liss_table_add_3d with an assertion, and one without
            // has no array for the support positions, so the count decides the call.
            if (supports == 0)
                liss_table_add_3d(t, p);
            else
                liss_table_add_tps(t, p, q4(10.0 * i, 20.0 * i, 10.0 * i + 1, 20.0 * i + 1));
            // Tangents are indexed from 0, while the reading calls below number points from 1. The
            // z component holds i, so a tangent can be traced to its point after the order
            // changes.
            liss_table_set_tgt(t, (long)i, v3(1, 0, (double)i));
        }
    }
    double param(int num)
    {
        t_q q;
        liss_table_giv_pt_3d(t, num, &q);
        return q.pt.a;
    }
    t_v pos(int num)
    {
        t_q q;
        liss_table_giv_pt_3d(t, num, &q);
        return q.pt.v;
    }
    t_q supports(int num)
    {
        t_q p, s;
        // Fills p with the point and s with the support positions; the caller wants the latter,
        // (u, v) of the first support in q[0] and q[1], of the second in q[2] and q[3].
        liss_table_giv_pt_tps(t, num, &p, &s);
        return s;
    }
    // Everything the table holds for its points.
    std::vector<char> contents()
    {
        // Starts with the table's own bytes, so a changed count, setting or array pointer shows.
        // Since the pointers are included, two results compare only when taken from the same
        // table.
        std::vector<char> c(reinterpret_cast<char*>(t), reinterpret_cast<char*>(t) + sizeof *t);
        auto add = [&](const void* a, size_t n) {
            const char* b = static_cast<const char*>(a);
            c.insert(c.end(), b, b + n);
        };
        // The arrays are copied at full capacity, not just up to the stored count, so a stray
        // write beyond the last point shows as well.
        add(t->lis_pts, LISS_CAPACITE * sizeof(t_q));
        add(t->lis_tgt, LISS_CAPACITE * sizeof(t_v));
        // Stops at nb_tps because the supports beyond it have a null point array.
        for (int k = 0; k < t->nb_tps; k++) add(t->lis_tps[k].point, LISS_CAPACITE * sizeof(t_q));
        return c;
    }
    t_liss_table* t = nullptr;
};

TEST_F(Smoothing, Creation)
{
    for (long n : {0L, 1L, 2L}) {
        t = liss_table_cree(n);
        ASSERT_TRUE(liss_is_a(t));
        EXPECT_EQ(t->lis_avec_tps, n > 0);
        EXPECT_EQ(liss_giv_mod_tps(t), n > 0);
        EXPECT_EQ(t->nb_tps, n);
        // The support arrays exist only as far as asked: none for 0, the first for 1, both for 2.
        EXPECT_EQ(t->lis_tps[0].point != nullptr, n >= 1);
        EXPECT_EQ(t->lis_tps[1].point != nullptr, n == 2);
        EXPECT_EQ(t->lis_mod_param, 1);
        EXPECT_EQ(t->lis_mod_lis, lis_bz);
        EXPECT_EQ(t->lis_deg_min, 2);
        EXPECT_EQ(t->lis_deg_max, 12);
        EXPECT_EQ(t->lis_extr[1].ext_info, lis_fixe);
        EXPECT_EQ(liss_table_nb_pts(t), 0);
        liss_table_detruit(&t);
        EXPECT_EQ(t, nullptr);
    }
    EXPECT_FALSE(liss_is_a(nullptr));
}

TEST_F(Smoothing, Settings)
{
    t = liss_table_cree(2);
    struct {
        t_mod_param mode;
        int code;
    } cases[] = {{lis_pa_calc, 0}, {lis_pa_indet, 0}, {lis_pa_absc, 1}, {lis_pa_uni, 2}, {(t_mod_param)9, 2}};
    // The setter folds the modes into three codes: calculated and undetermined give 0, abscissa 1,
    // uniform 2. The out-of-range value 9 also ends as 2.
    for (const auto& c : cases) {
        liss_set_mod_param(t, c.mode);
        EXPECT_EQ(t->lis_mod_param, c.code) << c.mode;
    }
    liss_set_degre(t, 3, 7);
    liss_set_err(t, 0.05, 0.02);
    liss_set_mod_liss(t, lis_g);
    EXPECT_EQ(t->lis_deg_min, 3);
    EXPECT_EQ(t->lis_deg_max, 7);
    EXPECT_EQ(t->lis_err_moy, 0.02);
    EXPECT_EQ(t->lis_mod_lis, lis_g);
    liss_set_mod_tps(t, 0);
    EXPECT_FALSE(liss_giv_mod_tps(t));
    // Giving a support empties the table.
    t_surface s{};
    // A point goes in first; without it the count of 0 below would hold even if liss_set_surf left
    // the points alone.
    liss_table_add_tps(t, q4(0, 1, 2, 3), qzero);
    // Supports are numbered from 1 here, so number 2 lands in lis_tps[1].
    liss_set_surf(t, 2, &s);
    EXPECT_EQ(liss_table_nb_pts(t), 0);
    EXPECT_EQ(t->lis_tps[1].supp, &s);
    // The death checks run their statement in a child process, so the table in this process is not
    // altered by them.
    EXPECT_DEATH(liss_set_degre(t, 1, 4), "2 <= deg_min");
    EXPECT_DEATH(liss_table_add_3d(t, qzero), "nb_tps == 0");
}

TEST_F(Smoothing, StoreAndRead)
{
    fill(1, {{0, 1, 2, 3}, {0.5, 4, 5, 6}});
    EXPECT_EQ(liss_table_nb_pts(t), 2);
    EXPECT_TRUE(same(pos(2), v3(4, 5, 6)));
    EXPECT_EQ(param(2), 0.5);
    // One support: its (u, v), and zeros in the places of the second.
    t_q s = supports(2);
    // fill passed (10, 20, 11, 21) for the second point. With one support the 11 and 21 are not
    // kept, and the last two places read as 0.
    EXPECT_EQ(s.q.q[0], 10);
    EXPECT_EQ(s.q.q[1], 20);
    EXPECT_EQ(s.q.q[2], 0);
    EXPECT_EQ(s.q.q[3], 0);
    EXPECT_TRUE(same(t->lis_tgt[1], v3(1, 0, 1)));
    double deb[3], fin[3];
    // deb and fin receive the positions of the first and last points, (1, 2, 3) and (4, 5, 6).
    EXPECT_EQ(get_deb_fin_branche(t, deb, fin), 0);
    EXPECT_EQ(deb[0], 1);
    EXPECT_EQ(fin[2], 6);
    liss_annule_pts(t, 1);
    EXPECT_EQ(liss_table_nb_pts(t), 1);
    // One point is left, so number 2 is past the end and trips the assertion rather than returning
    // the old data.
    EXPECT_DEATH(liss_table_giv_pt_3d(t, 2, &s), "num <= les_pts->lis_niv");
}

TEST_F(Smoothing, Reversal)
{
    // Computed parameters are mirrored so that they still rise: 0, 1, 3 becomes 3-3, 3-1, 3-0,
    // that is 0, 2, 3. In abscissa mode the parameters move with their points and end up falling:
    // 3, 1, 0.
    struct {
        const char* name;
        t_mod_param mode;
        std::vector<std::vector<double>> pts;
        std::vector<double> params, xs;
    } cases[] = {
        {"one point", lis_pa_calc, {{0, 5, 0, 0}}, {0}, {5}},
        {"two points", lis_pa_absc, {{0, 1, 0, 0}, {1, 2, 0, 0}}, {1, 0}, {2, 1}},
        {"three computed", lis_pa_calc, {{0, 1, 0, 0}, {1, 2, 0, 0}, {3, 3, 0, 0}}, {0, 2, 3}, {3, 2, 1}},
        {"three abscissa", lis_pa_absc, {{0, 1, 0, 0}, {1, 2, 0, 0}, {3, 3, 0, 0}}, {3, 1, 0}, {3, 2, 1}},
        {"four computed", lis_pa_calc, {{0, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}, {4, 4, 0, 0}}, {0, 2, 3, 4}, {4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        fill(2, c.pts);
        liss_set_mod_param(t, c.mode);
        liss_table_retourne(t);
        const int n = (int)c.pts.size();
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(param(i + 1), c.params[i]) << c.name << " " << i;
            EXPECT_EQ(pos(i + 1).x[0], c.xs[i]) << c.name << " " << i;
            // Tangents and support positions travel with their points, tangents negated (one
            // point is left as it was).
            const int from = n == 1 ? 0 : n - 1 - i;
            // With three points, the new first one was point 2, so its tangent (1, 0, 2) must read
            // (-1, 0, -2) and its q[2] must be 21.
            EXPECT_TRUE(same(t->lis_tgt[i], n == 1 ? v3(1, 0, 0) : v3(-1, 0, -from))) << c.name << " " << i;
            EXPECT_EQ(supports(i + 1).q.q[2], 10.0 * from + 1) << c.name << " " << i;
        }
        liss_table_detruit(&t);
    }
}

TEST_F(Smoothing, UniformParameters)
{
    // Parameters are brought to the range 0 to 1 by (a - first) / (last - first): for 2, 3, 6 the
    // middle one is (3 - 2) / (6 - 2) = 0.25. When all are equal the range is zero, and they stay
    // as they are without an abort.
    struct {
        std::vector<double> in, out;
        bool aborts;
    } cases[] = {
        {{2, 3, 6}, {0, 0.25, 1}, false},
        {{5, 5, 5}, {5, 5, 5}, false},
        {{0, 0.5, 2}, {0, 0.25, 1}, false},
        {{-1, 0, 0.000001}, {-1, 0, 0.000001}, true},  // a last parameter below eps
    };
    for (const auto& c : cases) {
        reset_abort_consulte();
        std::vector<std::vector<double>> pts;
        for (double a : c.in) pts.push_back({a, a, 0, 0});
        fill(2, pts);
        liss_set_mod_param(t, lis_pa_calc);
        // Taken after the mode is set, because the mode is part of the bytes compared.
        const std::vector<char> before = contents();
        liss_table_unif_param(t);
        EXPECT_EQ((bool)abort_consulte(), c.aborts) << c.in[0];
        for (size_t i = 0; i < c.out.size(); i++) EXPECT_DOUBLE_EQ(param((int)i + 1), c.out[i]) << c.in[0];
        if (c.aborts) {
            EXPECT_EQ(contents(), before);
        }
        liss_table_detruit(&t);
    }
}

TEST_F(Smoothing, CapOfFiveThousandPoints)
{
    for (long supports : {0L, 2L}) {
        // The first pass ends with the abort flag raised on purpose. Without this reset the second
        // pass would fail its check that filling up to the cap raises nothing.
        reset_abort_consulte();
        t = liss_table_cree(supports);
        for (int i = 0; i < LISS_CAPACITE; i++) {
            t_q p;
            p.pt.a = i;
            p.pt.v = v3(i, 0, 0);
            supports ? liss_table_add_tps(t, p, q4(0.1, 0.2, 0.3, 0.4)) : liss_table_add_3d(t, p);
        }
        // The cap itself is allowed: the last of the LISS_CAPACITE points fits and no abort is
        // raised.
        EXPECT_EQ(liss_table_nb_pts(t), LISS_CAPACITE);
        EXPECT_FALSE(abort_consulte());
        const std::vector<char> before = contents();
        // One point too many raises the abort and is dropped; neither the count nor a stored point
        // changes.
        supports ? liss_table_add_tps(t, q4(1, 2, 3, 4), q4(5, 6, 7, 8)) : liss_table_add_3d(t, q4(1, 2, 3, 4));
        EXPECT_TRUE(abort_consulte());
        EXPECT_EQ(contents(), before);
        liss_table_detruit(&t);
    }
}

TEST_F(Smoothing, ShapingShortBranches)
{
    // Four points respaced along the farthest one.
    fill(2, {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 3, 0, 0}, {3, 2, 0, 0}});
    // The farthest point from the start is the third, at x = 3, with support value 20. The four
    // points are spread evenly up to it: x becomes 0, 1, 2, 3 and the support values 0, 6.67,
    // 13.33, 20. The last point's own 30 is gone, while the parameters stay 0 to 3.
    EXPECT_EQ(reclasse_point_branche(t), 0);
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(same(pos(i + 1), v3(i, 0, 0), 1e-15)) << i;
        EXPECT_TRUE(same(t->lis_tgt[i], v3(1, 0, 0))) << i;
        EXPECT_NEAR(supports(i + 1).q.q[0], 20.0 * i / 3, 1e-12) << i;
        EXPECT_EQ(param(i + 1), i);
    }
    liss_table_detruit(&t);
    // Five points are already too many for the respacing, so the branch must come back byte for
    // byte.
    fill(2, {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 3, 0, 0}, {3, 2, 0, 0}, {4, 9, 0, 0}});
    std::vector<char> before = contents();
    reclasse_point_branche(t);
    EXPECT_EQ(contents(), before);
    liss_table_detruit(&t);

    // The last point: too close, or the tangent turned too far.
    fill(0, {{0, 0, 0, 0}, {1, 1, 0, 0}});
    liss_table_set_tgt(t, 1, v3(1, 0, 0));
    EXPECT_FALSE(ote_dernier_point_branche(t));
    // This tangent is 60 degrees from the first point's and is too far; the one of about 26
    // degrees below is accepted, so the limit lies between them.
    liss_table_set_tgt(t, 1, v3(0.5, 0.866, 0));
    EXPECT_TRUE(ote_dernier_point_branche(t));
    liss_table_set_tgt(t, 1, v3(0.9, 0.43, 0));
    EXPECT_FALSE(ote_dernier_point_branche(t));
    liss_table_detruit(&t);
    // The last two points are half an eps apart, which is the too-close case.
    fill(0, {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 1 + 0.5 * eps, 0, 0}});
    EXPECT_TRUE(ote_dernier_point_branche(t));
}

TEST_F(Smoothing, ReversalPointsCutTheBranch)
{
    fill(2, {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {3, 3, 0, 0}});
    std::vector<char> before = contents();
    // True is returned for an untouched branch as well as for a cut one, so the result does not
    // tell whether points were removed.
    EXPECT_TRUE(gere_point_inversion_branche(t));
    EXPECT_EQ(contents(), before);
    liss_table_detruit(&t);
    // Along x, back from point 6 of 10: points 0 to 5 stay; the last tangent points forwards.
    std::vector<std::vector<double>> pts;
    const double xs[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
    for (int i = 0; i < 10; i++) pts.push_back({(double)i, xs[i], 0, 0});
    fill(2, pts);
    // Sets the tangent at the turning point backwards, so the test can see that the cut also turns
    // it to the direction in which the kept points advance.
    liss_table_set_tgt(t, 5, v3(-1, 0, 0));
    EXPECT_TRUE(gere_point_inversion_branche(t));
    EXPECT_EQ(liss_table_nb_pts(t), 6);
    EXPECT_TRUE(same(t->lis_tgt[5], v3(1, 0, 0)));
}

TEST_F(Smoothing, AllocationFailuresKeepNothing)
{
    // Budgets short of each array the table needs: no table, and the allocator as it was.
    const unsigned table = sizeof(t_liss_table), q = LISS_CAPACITE * sizeof(t_q), v = LISS_CAPACITE * sizeof(t_v);
    // The whole need is the table, three arrays of t_q (points and two supports) and one of t_v.
    // The budgets step up through the partial sums, and the last is a mere 8 bytes short, so
    // failure is tried with varying amounts already allocated.
    for (unsigned budget : {0u, table, table + q, table + q + v, table + 2 * q + v, table + 3 * q + v - 8}) {
        bdtest::Exhaust dry(budget);
        // Recorded once the budget is in force, so the comparison covers just the failed creation.
        const auto before = bdtest::whole_allocator();
        EXPECT_EQ(liss_table_cree(2), nullptr) << budget;
        EXPECT_EQ(bdtest::whole_allocator(), before) << budget;
    }
    // Room for everything plus 64 bytes: the same call now succeeds, which shows that the refusals
    // above came from the budget.
    bdtest::Exhaust dry(sizeof(t_liss_table) + 3 * LISS_CAPACITE * sizeof(t_q) + LISS_CAPACITE * sizeof(t_v) + 64);
    t = liss_table_cree(2);
    EXPECT_NE(t, nullptr);
    liss_table_detruit(&t);
}

// ---- Branch tables --------------------------------------------------------------------------

class Branches : public mtltest::Engine {
protected:
    void TearDown() override
    {
        // The release takes tab and n by value and cannot clear them. A test that releases the
        // table itself must set both back to null and 0, or it would be released again here.
        if (tab || n) desalloue_tableau_branche(n, tab);
        mtltest::Engine::TearDown();
    }
    void add(t_v deb, t_v fin, double l, int surf1 = 0)
    {
        // The surface and edge numbers 1 to 5 are fixed and all different, so a swapped field
        // shows. The addresses of tab and n are passed for the call to update.
        ASSERT_EQ(ajoute_une_branche(surf1, 1, 2, 3, 4, 5, l, deb.x, fin.x, &tab, &n), 0);
    }
    type_branche** tab = nullptr;
    int n = 0;
};

TEST_F(Branches, AppendKeepsEveryField)
{
    add(v3(0, 0, 0), v3(1, 0, 0), 2.5, 7);
    add(v3(1, 0, 0), v3(2, 0, 0), 1.5);
    ASSERT_EQ(n, 2);
    const type_branche& b = *tab[0];
    EXPECT_EQ(b.surf1, 7);
    EXPECT_EQ(b.surf2, 1);
    EXPECT_EQ(b.car1[0], 2);
    EXPECT_EQ(b.car1[1], 3);
    EXPECT_EQ(b.car2[0], 4);
    EXPECT_EQ(b.car2[1], 5);
    EXPECT_EQ(b.long_unit, 2.5);
    EXPECT_EQ(b.fin[0], 1);
    // A new branch belongs to no chain: its number and both links are -1, and the chain length
    // stays 0 until traite_tableau_branche fills it.
    EXPECT_EQ(b.nocourbe, -1);
    EXPECT_EQ(b.prec, -1);
    EXPECT_EQ(b.suiv, -1);
    EXPECT_EQ(b.long_tota, 0);
}

// What one branch should hold after chaining. prec is the neighbour at the branch's own deb and
// suiv the one at its fin, whichever way the chain runs through it; -1 means none.
struct Expected {
    // A link type of 1 means that unlike ends meet (fin with deb), 2 that like ends meet (fin with
    // fin, or deb with deb).
    int nocourbe, prec, suiv, typprec, typsuiv;
    // pour_deb is the chain share at the branch's deb, and pour_tot its own share, negative when
    // the chain runs from fin to deb. With lengths 1 and 3 and fin meeting fin, the second has 1
    // and -0.75, so its fin lies at 0.25, where the first one ends.
    double pour_deb, pour_tot, long_tota;
};

TEST_F(Branches, Chaining)
{
    // Ends 0.05 apart are joined and ends 0.15 apart are not. A closed ring is opened at branch 0,
    // whose prec becomes -1, so that the shares have a starting point.
    struct {
        const char* name;
        std::vector<std::pair<t_v, t_v>> ends;
        std::vector<double> lengths;
        std::vector<Expected> out;
    } cases[] = {
        {"fin 0 meets deb 1",
         {{v3(0, 0, 0), v3(1, 0, 0)}, {v3(1.05, 0, 0), v3(2, 0, 0)}},
         {1, 3},
         {{0, -1, 1, 0, 1, 0, 0.25, 4}, {0, 0, -1, 1, 0, 0.25, 0.75, 4}}},
        {"fin 0 meets fin 1",
         {{v3(0, 0, 0), v3(1, 0, 0)}, {v3(2, 0, 0), v3(1.05, 0, 0)}},
         {1, 3},
         {{0, -1, 1, 0, 2, 0, 0.25, 4}, {0, -1, 0, 0, 2, 1, -0.75, 4}}},
        {"ends 0.15 apart",
         {{v3(0, 0, 0), v3(1, 0, 0)}, {v3(1.15, 0, 0), v3(2, 0, 0)}},
         {1, 3},
         {{0, -1, -1, 0, 0, 1, -1, 1}, {1, -1, -1, 0, 0, 1, -1, 3}}},
        {"ring of three, cut before branch 0",
         {{v3(0, 0, 0), v3(1, 0, 0)}, {v3(1, 0, 0), v3(0, 1, 0)}, {v3(0, 1, 0), v3(0, 0, 0)}},
         {1, 2, 1},
         {{0, -1, 1, 1, 1, 0, 0.25, 4}, {0, 0, 2, 1, 1, 0.25, 0.5, 4}, {0, 1, -1, 1, 1, 0.75, 0.25, 4}}},
        {"ring of two through the deb of its neighbour",
         {{v3(0, 0, 0), v3(1, 0, 0)}, {v3(0, 0, 0), v3(1, 0, 0)}},
         {1, 1},
         {{0, -1, 1, 2, 2, 0, 0.5, 2}, {0, -1, 0, 2, 2, 1, -0.5, 2}}},
    };
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.ends.size(); i++) add(c.ends[i].first, c.ends[i].second, c.lengths[i]);
        ASSERT_EQ(traite_tableau_branche(n, tab), 0) << c.name;
        for (int i = 0; i < n; i++) {
            const type_branche& b = *tab[i];
            const Expected& e = c.out[i];
            EXPECT_EQ(b.nocourbe, e.nocourbe) << c.name << " " << i;
            EXPECT_EQ(b.prec, e.prec) << c.name << " " << i;
            EXPECT_EQ(b.suiv, e.suiv) << c.name << " " << i;
            // Types are compared just where a neighbour exists; beside a link of -1 the value in
            // the table is not looked at.
            if (e.prec != -1) {
                EXPECT_EQ(b.typprec, e.typprec) << c.name << " " << i;
            }
            if (e.suiv != -1) {
                EXPECT_EQ(b.typsuiv, e.typsuiv) << c.name << " " << i;
            }
            EXPECT_DOUBLE_EQ(b.pour_deb, e.pour_deb) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(b.pour_tot, e.pour_tot) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(b.long_tota, e.long_tota) << c.name << " " << i;
        }
        // The shares of each chain add up to its whole: |pour_tot| sums to 1.
        std::vector<double> sum(n, 0);
        // Absolute values are needed because a branch run backwards has a negative share: 0.25 and
        // -0.75 must count as 1. Chain numbers stay below n, so n sums are enough.
        for (int i = 0; i < n; i++) sum[tab[i]->nocourbe] += std::fabs(tab[i]->pour_tot);
        for (int i = 0; i < n; i++) EXPECT_NEAR(sum[tab[i]->nocourbe], 1, 1e-15) << c.name;
        desalloue_tableau_branche(n, tab);
        tab = nullptr, n = 0;
    }
}

TEST_F(Branches, SnappedEndsMeetAtTheirMiddle)
{
    add(v3(0, 0, 0), v3(1, 0, 0), 1);
    // The gap is (0.05, 0.02), and both ends move to its middle, (1.025, 0.01), instead of one
    // being pulled onto the other.
    add(v3(1.05, 0.02, 0), v3(2, 0, 0), 1);
    ASSERT_EQ(traite_tableau_branche(n, tab), 0);
    EXPECT_TRUE(same(t_v{{tab[0]->fin[0], tab[0]->fin[1], tab[0]->fin[2]}}, v3(1.025, 0.01, 0), 1e-15));
    EXPECT_TRUE(same(t_v{{tab[1]->deb[0], tab[1]->deb[1], tab[1]->deb[2]}}, v3(1.025, 0.01, 0), 1e-15));
}

TEST_F(Branches, ReleaseGivesEveryByteBack)
{
    const int64_t before = bdtest::bytes_in_use();
    for (int i = 0; i < 37; i++) add(v3(i, 0, 0), v3(i + 1, 0, 0), 1);
    EXPECT_GT(bdtest::bytes_in_use(), before);
    ASSERT_EQ(traite_tableau_branche(n, tab), 0);
    for (int i = 0; i < n; i++) {
        // Laid end to end, the 37 unit branches form a single chain numbered 0, in which branch i
        // starts at i / 37.
        EXPECT_EQ(tab[i]->nocourbe, 0);
        EXPECT_NEAR(tab[i]->pour_deb, i / 37.0, 1e-12);
    }
    EXPECT_EQ(desalloue_tableau_branche(n, tab), 0);
    tab = nullptr, n = 0;
    EXPECT_EQ(bdtest::bytes_in_use(), before);
    // An empty table frees only its array.
    type_branche** empty = static_cast<type_branche**>(mallocC(8));
    EXPECT_EQ(traite_tableau_branche(0, empty), 0);
    EXPECT_EQ(desalloue_tableau_branche(0, empty), 0);
    // freeC takes the size along with the pointer, so it must be the 8 bytes asked for above. The
    // byte count is compared after this call.
    freeC(empty, 8);
    EXPECT_EQ(bdtest::bytes_in_use(), before);
}

TEST_F(Branches, RefusedAllocationsLeaveTheTable)
{
    for (int i = 0; i < 3; i++) add(v3(i, 0, 0), v3(i + 1, 0, 0), 1);
    std::vector<type_branche> records;
    for (int i = 0; i < n; i++) records.push_back(*tab[i]);
    auto same_table = [&] {
        for (int i = 0; i < n; i++)
            if (std::memcmp(&records[i], tab[i], sizeof(type_branche))) return false;
        return true;
    };
    // An append needs memory for the record and for the larger pointer array. A budget of 0
    // refuses at once; one of a single record lets part of the work through, and the call must
    // still return -1 with tab and n as they were.
    for (unsigned budget : {0u, (unsigned)sizeof(type_branche)}) {
        bdtest::Exhaust dry(budget);
        const auto before = bdtest::whole_allocator();
        type_branche** t0 = tab;
        double p[3] = {9, 9, 9};
        EXPECT_EQ(ajoute_une_branche(0, 0, 0, 0, 0, 0, 1, p, p, &tab, &n), -1) << budget;
        EXPECT_EQ(tab, t0);
        EXPECT_EQ(n, 3);
        // Chaining needs working memory too, and for three branches it fits in the space of one
        // record: it succeeds with the larger budget and returns -1 with none.
        EXPECT_EQ(traite_tableau_branche(n, tab), budget ? 0 : -1);
        // The records can be compared only when chaining failed, since a successful run writes
        // links and shares into them.
        if (budget == 0) {
            EXPECT_TRUE(same_table());
            EXPECT_EQ(bdtest::whole_allocator(), before);
        }
    }
}

}  // namespace
