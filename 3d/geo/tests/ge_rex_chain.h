// A dependency chain for the re-execution tests, written with the real history records into the
// database of the shared X server's fixture (segments recomputed by the stand-in of
// ge_seg_essai.h, points by their own executor), and the test's own model of what every element must
// be: intersections of segments, segments between points, middles of segments.
#pragma once

#include "ge_screen.h"

#include <map>
#include <random>

#include "ap_cmd.h"
#include "ba_svc.h"
#include "bd_his.h"
#include "ge_poi.h"
#include "ge_seg_essai.h"

namespace getest {

struct Chain {
    enum Kind { BASE, FIXED, CROSS, JOIN, MIDDLE };
    struct Node {
        Kind kind;
        int a = -1, b = -1;  // the elements it is built on
        std::vector<double> fca;  // what the model says it is
    };
    std::map<int, Node> nodes;
    std::vector<int> order;
    int base = -1, s2 = -1, s3 = -1, p1 = -1, p2 = -1, s4 = -1, p3 = -1, s5 = -1, p4 = -1;

    static TRIPLET ref(int p0, int p1, const double* pt)
    {
        TRIPLET t;
        init_triplet(&t);
        if (p0 >= 0) t.p0 = p0;
        if (p1 >= 0) t.p1 = p1;
        for (int c = 0; c < 3; c++) t.pt[c] = pt ? pt[c] : 0.0;
        return t;
    }
    // A segment record as the segment writer leaves it: kinds in typdef 1400 + 10 start + end.
    static int segment_record(int typdef, TRIPLET t0, TRIPLET t1)
    {
        const int n = aj_bdd_elt();
        EXPECT_GT(n, 0);
        cre_his(n);
        all_ent_his(3, n);
        e_ent_his(0, typdef, n);
        e_ent_his(1, 212, n);
        e_ent_his(2, 2, n);
        all_tri_his(2, n);
        e_tri_his(0, t0, n);
        e_tri_his(1, t1, n);
        all_mod_his(2, n);
        all_dou_his(2, n);
        e_plan(0, n);
        e_type(2, n);
        e_stock(n);
        return n;
    }
    static int point_record(int typdef, int p0, int p1)
    {
        double pt[3] = {0, 0, 0};
        int n = 0;
        EXPECT_EQ(ecrit_pointgeom(1, typdef, 0, 0, 0, 0, 0, 0, 0, p0, p1, 0, 0, pt, pt, &n), 0);
        e_stock(n);
        return n;
    }
    void add(int e, Node n)
    {
        nodes[e] = std::move(n);
        order.push_back(e);
    }
    // The chain over a base segment from (x0, y0) to (x1, y1): two crossing segments, the points
    // where the base crosses them, the segment joining those points, its middle, a segment from
    // that middle to a fixed place and the middle of that one.
    void build(double y0, double y1)
    {
        base = aj_bdd_elt();
        e_type(2, base);
        e_plan(0, base);
        const double b0[6] = {50, y0, 0, 550, y1, 0};
        e_tabfca(1, 6, const_cast<double*>(b0), base);
        e_exis(base);
        e_stock(base);
        add(base, {BASE, -1, -1, {50, y0, 0, 550, y1, 0}});
        const double a[3] = {150, 20, 0}, b[3] = {170, 380, 0}, c[3] = {420, 20, 0}, d[3] = {400, 380, 0};
        s2 = segment_record(1400, ref(-1, -1, a), ref(-1, -1, b));
        add(s2, {FIXED, -1, -1, {150, 20, 0, 170, 380, 0}});
        s3 = segment_record(1400, ref(-1, -1, c), ref(-1, -1, d));
        add(s3, {FIXED, -1, -1, {420, 20, 0, 400, 380, 0}});
        p1 = point_record(1070, base, s2);
        add(p1, {CROSS, base, s2, {}});
        p2 = point_record(1070, base, s3);
        add(p2, {CROSS, base, s3, {}});
        s4 = segment_record(1422, ref(p1, -1, nullptr), ref(p2, -1, nullptr));
        add(s4, {JOIN, p1, p2, {}});
        p3 = point_record(1080, s4, -1);
        add(p3, {MIDDLE, s4, -1, {}});
        const double far[3] = {300, 390, 0};
        s5 = segment_record(1420, ref(p3, -1, nullptr), ref(-1, -1, far));
        add(s5, {JOIN, p3, -1, {}});
        nodes[s5].fca = {0, 0, 0, 300, 390, 0};
        p4 = point_record(1080, s5, -1);
        add(p4, {MIDDLE, s5, -1, {}});
        for (int e : order) {
            e_color(4, e);
            e_visu(e);
            if (e == base) continue;
            int code = 0;
            l_ent_his(1, &code, e);
            EXPECT_EQ(exec_essai(code, e), 0) << e;
            model(e);
        }
    }
    // The model's value of e from the model's values of what it is built on.
    void model(int e)
    {
        Node& n = nodes[e];
        const auto& A = nodes[n.a].fca;
        switch (n.kind) {
        case BASE:
        case FIXED:
            break;
        case CROSS: {
            const auto& B = nodes[n.b].fca;
            const long double ux = A[3] - A[0], uy = A[4] - A[1], vx = B[3] - B[0], vy = B[4] - B[1];
            const long double t = ((B[0] - A[0]) * vy - (B[1] - A[1]) * vx) / (ux * vy - uy * vx);
            n.fca = {double(A[0] + t * ux), double(A[1] + t * uy), 0};
            break;
        }
        case JOIN: {
            const std::vector<double> end = n.b >= 0 ? nodes[n.b].fca : std::vector<double>(n.fca.begin() + 3, n.fca.end());
            n.fca = {A[0], A[1], A[2], end[0], end[1], end[2]};
            break;
        }
        case MIDDLE:
            n.fca = {(A[0] + A[3]) / 2, (A[1] + A[4]) / 2, (A[2] + A[5]) / 2};
            break;
        }
    }
    // Moves the base segment, in the database and in the model.
    void move_base(double y0, double y1)
    {
        nodes[base].fca = {50, y0, 0, 550, y1, 0};
        e_tabfca(1, 6, nodes[base].fca.data(), base);
    }
    // The model after a walk that recomputed exactly the elements `redone` answers true for.
    template <class F>
    void walk(F redone)
    {
        for (int e : order)
            if (nodes[e].kind != BASE && nodes[e].kind != FIXED && redone(e)) model(e);
    }
    // Differences between the database and the model, one line each. An element brought back
    // from deletion may keep a longer coordinate array than its points: the points are compared.
    std::string differences(double tol = 1e-7) const
    {
        std::string s;
        for (int e : order) {
            const auto got = coords(e);
            const auto& want = nodes.at(e).fca;
            bool same = got.size() >= want.size();
            for (size_t i = 0; same && i < want.size(); i++) same = std::fabs(got[i] - want[i]) <= tol;
            if (!same) {
                s += "element " + std::to_string(e) + ":";
                for (double v : got) s += " " + std::to_string(v);
                s += " want";
                for (double v : want) s += " " + std::to_string(v);
                s += "\n";
            }
        }
        return s;
    }
};

}  // namespace getest
