// Shared fixture of the profile and sweep tests: elements drawn with the geometry commands'
// writers and re-executed, chained into profiles, and edges read back from the kernel.
#pragma once

#include "ai_pro.h"
#include "ai_script.h"
#include "ai_script_obj.h"
#include "ai_test.h"

#include "ap_cmd.h"
#include "bd_cou.h"
#include "bd_olg.h"
#include "ge_arc31.h"
#include "ge_ecr.h"
#include "ge_ecr_arc.h"
#include "ge_pla.h"
#include "ge_rec.h"
#include "ge_tgt.h"
#include "po_con.h"
#include "ba_dem.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace aitest {

using P = std::array<double, 3>;

// The kernel's edge behind a kit edge.
inline TopoDS_Edge arete_occ(EDGE* e) { return TopoDS::Edge(kit::shape_of(e)); }
inline P p3(const gp_Pnt& p) { return {p.X(), p.Y(), p.Z()}; }
// Where the edge starts and ends as it runs.
inline P debut(EDGE* e) { return p3(BRep_Tool::Pnt(TopExp::FirstVertex(arete_occ(e), Standard_True))); }
inline P fin(EDGE* e) { return p3(BRep_Tool::Pnt(TopExp::LastVertex(arete_occ(e), Standard_True))); }
// The point half way along the edge's curve.
inline P milieu(EDGE* e)
{
    BRepAdaptor_Curve c(arete_occ(e));
    return p3(c.Value((c.FirstParameter() + c.LastParameter()) / 2));
}
inline double dist(const P& a, const P& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

class Profils : public Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        tolerances_.emplace();
    }
    void TearDown() override
    {
        tolerances_.reset();
        Base::TearDown();
    }
    static int segment(P a, P b, int plan = 0)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 0, plan, 0, -1, -1, 0, 0, a.data(), b.data(), &n), 0);
        EXPECT_EQ(exec_segmentgeom(212, n), 0);
        return n;
    }
    static int cercle(P c, double r, int plan = 0)
    {
        int n = MAXELT_gen;
        P q{0, 0, 0};
        EXPECT_EQ(ecrit_cerclegeom(1, 1600, 0, 0, 0, 0, 0, plan, 0, -1, -1, -1, -1, 0, 0, 0, 0, c.data(), q.data(), r,
                                   &n),
                  0);
        EXPECT_EQ(exec_cerclegeom(230, n), 0);
        return n;
    }
    // The arc from a through m to b, whichever way that turns.
    static int arc(P a, P m, P b, int plan = 0)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_arc3geom(1, 3, 2000, 0, 0, 0, 0, 0, plan, 1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 1, 1, 1,
                                 1, 0, 0, 0, 0, 0, a.data(), m.data(), b.data(), 0, &n),
                  0);
        lit_elt(n);
        EXPECT_EQ(exec_arc3geom(234, n), 0);
        return n;
    }
    // A rectangle of corners a and b along the axes, or an oblong of axis a-b and that radius.
    static int rectangle(P a, P b, int type = 9, double rayon = 0, int plan = 0)
    {
        int n = MAXELT_gen;
        EXPECT_EQ(ecrit_rectanglegeom(1, 3200, type, 0, 0, 0, 0, 0, plan, 0, 0, -1, -1, -1, -1, -1, 0, 0, 0, 0, a.data(),
                                      b.data(), type == 19 ? rayon : 0, &n),
                  0);
        EXPECT_EQ(exec_rectanglegeom(223, n), 0);
        return n;
    }
    // A curve element of the kind with its record (poles as the kind stores them).
    static int courbe(int type, int cas, int deg, const std::vector<double>& poles, const std::vector<double>& noeuds)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_exis(n);
        COURBE c;
        init_courbe(&c);
        c.cas = cas;
        c.rat = cas == 2 || cas == 4;
        const int dim = c.rat ? 4 : 3;
        c.nbp = int(poles.size()) / dim;
        c.deg = deg;
        c.nbn = int(noeuds.size());
        // The record takes its arrays over: they come from the tracked allocator.
        c.adrpts = static_cast<double*>(mallocC(poles.size() * sizeof(double)));
        std::copy(poles.begin(), poles.end(), c.adrpts);
        c.adrnod = nullptr;
        if (!noeuds.empty()) {
            c.adrnod = static_cast<double*>(mallocC(noeuds.size() * sizeof(double)));
            std::copy(noeuds.begin(), noeuds.end(), c.adrnod);
        }
        cre_cou(n);
        EXPECT_NE(e_struct_courbe(&c, n), 0);
        return n;
    }
    // The elements chained into one profile in that order.
    static void chaine(const std::vector<int>& e)
    {
        for (std::size_t i = 0; i < e.size(); ++i)
            e_prof(e[i], i ? e[i - 1] : 0, i + 1 < e.size() ? e[i + 1] : 0);
    }
    // A plane whose frame turns x, y, z of its own points into o + x.X + y.Y + z.Z.
    static int plan(P o, P X, P Y, P Z)
    {
        const double coef[3] = {1, 0, 0};
        int p = 0, elt = 0;
        EXPECT_EQ(ecrit_plan(10010, &p, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, coef,
                             o.data(), X.data(), Y.data(), Z.data(), "P", &elt),
                  0);
        EXPECT_EQ(exec_plan(301, elt), 0);
        return p;
    }
    // The edges of a profile handed back and the array freed.
    static void libere(EDGE** a, int n)
    {
        for (int i = 0; i < n; ++i)
            if (a[i]) api_del_entity(a[i]);
        if (a) freeC(a, n * sizeof(EDGE*));
    }
    std::optional<Tolerances> tolerances_;
};

// The profile commands' tests: the start-up journal in the test's folder, no scripted answers,
// the chaining tolerance and the contour geometry's stores, as the start-up takes them.
class CommandesProfil : public Profils {
  protected:
    void SetUp() override
    {
        Profils::SetUp();
        journal_ = (dir_ / "journal.txt").string();
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
        script() = {};
        script_obj() = {};
        rstate[RS_TOLERANCE_COURBE] = 0.01;
        ASSERT_EQ(alloue_trav_poc(), 0);
        ASSERT_EQ(alloue_cree_poc_(), 0);
    }
    void TearDown() override
    {
        desalloue_cree_poc_();
        desalloue_trav_poc();
        script() = {};
        script_obj() = {};
        unsetenv("ZV_JOURNAL");
        journal_relu();
        Profils::TearDown();
    }
    std::string journal_;
};

}  // namespace aitest
