// The ruled-surface element on a real database: its record written, executed, re-executed after
// a profile moved and after a save and read back; the kinds without construction and a record
// that is gone fail and leave the element marked not existing.
#include "ge_dialogue.h"
#include "su_cmd_test.h"

#include <array>

#include "ap_app.h"
#include "bd_cou.h"
#include "su_cmd.h"
#include "zvsu.h"

namespace {

using sucmd::P3;
using sucmd::dist;

class RuledSurfaces : public getest::Dialogue {
protected:
    // A profile of one segment (a chain of its own).
    static int profil(const P3& a, const P3& b)
    {
        const int n = segment(a[0], a[1], a[2], b[0], b[1], b[2]);
        e_prof(n, MAXELT_gen, MAXELT_gen);
        return n;
    }
    static int ecrit(int code, std::vector<int> profils)
    {
        const int n = int(profils.size());
        std::vector<int> inv(size_t(n), 0);
        const double libre[3] = {1e15, 1e15, 1e15};
        ETAT etat{};
        int e = 0;
        EXPECT_EQ(ecrit_surf_gauches(1, code, 1, 2, 3, 4, 8, 5, 6, 0, n, 0, etat, profils.data(), inv.data(),
                                     profils.data(), inv.data(), 0.9, 0, 0.01, 0, 0, 0, MAXELT_gen, 0, MAXELT_gen, 0,
                                     libre, libre, &e),
                  0);
        return e;
    }
    static sucmd::P3 at(int e, double u, double v) { return sucmd::point_element(e, u, v); }
};

// Two profiles through the multi-section construction (one rational patch), four through the Coons one: the record's
// slots, the type and kind the construction gives, the corners on the profiles' ends.
TEST_F(RuledSurfaces, RecordAndConstructionOfEachKind)
{
    const P3 a{0, 0, 0}, b{40, 0, 0}, c{0, 30, 10}, d{40, 30, 10};
    struct Cas {
        int code;
        std::vector<std::pair<P3, P3>> lignes;
        int type;
    };
    const Cas cas[] = {
        {20230, {{a, b}, {c, d}}, 111},
        {20238, {{a, b}, {b, d}, {d, c}, {c, a}}, 114},
        {20239, {{a, b}, {b, d}, {d, a}}, 114},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.code);
        std::vector<int> p;
        for (const auto& l : k.lignes) p.push_back(profil(l.first, l.second));
        const int e = ecrit(k.code, p);
        const getest::Record h = getest::record(e);
        EXPECT_EQ(h.ent, (std::vector<int>{k.code, 20210, int(p.size()), 0}));
        ASSERT_EQ(h.tri.size(), p.size());
        for (size_t i = 0; i < p.size(); i++) EXPECT_EQ(h.tri[i].p0, p[i]);
        ASSERT_EQ(h.dou.size(), 12u);
        for (int i = 0; i < 6; i++) EXPECT_EQ(h.dou[size_t(i)], 1e15);
        EXPECT_EQ(h.dou[6], 0.9);
        EXPECT_EQ(h.pnt, (std::vector<int>{MAXELT_gen, MAXELT_gen}));
        EXPECT_EQ(l_type(e), 110);
        ASSERT_EQ(exec_surf_gauches(0, e), 0);
        EXPECT_EQ(l_type(e), k.type);
        SURF s;
        init_surface(&s);
        ASSERT_EQ(l_struct_surface(&s, e), 1);
        EXPECT_EQ(s.cas, k.type - 109);
        EXPECT_EQ(s.nb, 8);
        EXPECT_EQ(s.nbu, 5);
        EXPECT_EQ(s.nbv, 6);
        for (const P3& q : {a, b, c, d}) {
            double m = 1e30;
            for (const P3& r : {at(e, 0, 0), at(e, 1, 0), at(e, 0, 1), at(e, 1, 1)}) m = std::min(m, dist(q, r));
            if (k.code != 20239 || dist(q, c) > 1) {
                EXPECT_LT(m, 1e-9);
            }
        }
        EXPECT_TRUE(l_exis(e));
    }
}

// Moved, the profile carries the surface with it at re-execution, through the executor table
// and after a save and read back.
TEST_F(RuledSurfaces, ReexecutionFollowsTheProfiles)
{
    const int p0 = profil({0, 0, 0}, {40, 0, 0}), p1 = profil({0, 30, 0}, {40, 30, 0});
    const int e = ecrit(20230, {p0, p1});
    ASSERT_EQ(exec_surf_gauches(0, e), 0);
    const double ailleurs[6] = {0, 30, 20, 40, 30, 20};
    e_tabfca(1, 6, ailleurs, p1);
    e_stock(p1);
    state();
    sucmd::relit(dir_.path(), snap_.path());
    if (HasFatalFailure()) return;
    appel_sur_geo(20210, e);
    bool haut = false;
    for (const P3& q : {at(e, 0, 1), at(e, 1, 1), at(e, 0, 0), at(e, 1, 0)}) haut |= std::fabs(q[2] - 20) < 1e-9;
    EXPECT_TRUE(haut) << "the moved profile is one side of the surface";
    EXPECT_TRUE(l_exis(e));
}

// The kinds without construction give 1, a record that is gone 119: the element is marked not
// existing, its patches as they were.
TEST_F(RuledSurfaces, KindsWithoutConstructionAndMissingRecordFail)
{
    for (int code : {20235, 20236, 20240, 20245, 20249}) {
        const int p0 = profil({0, 0, 0}, {40, 0, 0}), p1 = profil({0, 30, 0}, {40, 30, 0});
        const int e = ecrit(code, {p0, p1});
        EXPECT_EQ(exec_surf_gauches(0, e), 1) << code;
        EXPECT_FALSE(l_exis(e));
    }
    const int p0 = profil({0, 0, 0}, {40, 0, 0}), p1 = profil({0, 30, 0}, {40, 30, 0});
    const int e = ecrit(20230, {p0, p1});
    ASSERT_EQ(exec_surf_gauches(0, e), 0);
    sup_his(e);
    EXPECT_EQ(exec_surf_gauches(0, e), 119);
    EXPECT_FALSE(l_exis(e));
}

}  // namespace
