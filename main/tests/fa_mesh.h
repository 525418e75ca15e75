// Checks of faceted patches: the triangles of an LPH as position triples, shared edges counted
// by vertex positions across polyhedra.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "tk_lis.h"
#include "tk_ph.h"

namespace fatest {

using Tri = std::array<P3, 3>;

// The triangles of every polyhedron, vertices in the order of their loop.
inline std::vector<Tri> triangles(const LPH& lph)
{
    std::vector<Tri> t;
    for (int i = 0; i < lph.n; i++) {
        const PH& ph = lph.ph[i];
        for (int f = 0; f < ph.nface; f++) {
            const LI& b = ph.face[f].l[0];
            Tri q;
            for (int k = 0; k < 3; k++) {
                const PH_EDGE e = ph.ledge.e[std::abs(b.l[k]) - 1];
                q[k] = ph.lvert.p[b.l[k] > 0 ? e.iv1 : e.iv2];
            }
            t.push_back(q);
        }
    }
    return t;
}

// Loops of every face close: each entry ends where the next starts.
inline bool boucles_fermees(const LPH& lph)
{
    for (int i = 0; i < lph.n; i++) {
        const PH& ph = lph.ph[i];
        for (int f = 0; f < ph.nface; f++) {
            const LI& b = ph.face[f].l[0];
            if (b.n != 3)
                return false;
            for (int k = 0; k < 3; k++) {
                const PH_EDGE e = ph.ledge.e[std::abs(b.l[k]) - 1], s = ph.ledge.e[std::abs(b.l[(k + 1) % 3]) - 1];
                const int fin = b.l[k] > 0 ? e.iv2 : e.iv1, debut = b.l[(k + 1) % 3] > 0 ? s.iv1 : s.iv2;
                if (fin != debut)
                    return false;
            }
        }
    }
    return true;
}

// Undirected edges by vertex position: how many triangles use each, and the sum of their
// directions (+1 one way, -1 the other) that is 0 for a consistently oriented inner edge.
struct Arete {
    int n = 0, sens = 0;
};
using Cle = std::array<double, 6>;
inline std::map<Cle, Arete> aretes(const std::vector<Tri>& t)
{
    std::map<Cle, Arete> m;
    for (const Tri& q : t)
        for (int k = 0; k < 3; k++) {
            const P3 a = q[k], b = q[(k + 1) % 3];
            Cle ka{a.x, a.y, a.z, b.x, b.y, b.z}, kb{b.x, b.y, b.z, a.x, a.y, a.z};
            const bool av = ka < kb;
            Arete& e = m[av ? ka : kb];
            e.n++;
            e.sens += av ? 1 : -1;
        }
    return m;
}

inline double aire2d(const Tri& q)
{
    return 0.5 * ((q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[2].x - q[0].x) * (q[1].y - q[0].y));
}

inline double aire3d(const Tri& q)
{
    const double a[3] = {q[1].x - q[0].x, q[1].y - q[0].y, q[1].z - q[0].z};
    const double b[3] = {q[2].x - q[0].x, q[2].y - q[0].y, q[2].z - q[0].z};
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// The triangles appended to l as one polyhedron, vertices merged by position and edges shared
// (both signs used), its PH_MORE boxes, edge directions and face normals up to date; l's box
// grows to hold it.
inline void ajoute_polyedre(const std::vector<Tri>& tris, LPH* l)
{
    std::vector<P3> v;
    std::map<std::array<long long, 3>, int> ids;
    std::map<std::pair<int, int>, int> edges;
    std::vector<PH_EDGE> e;
    std::vector<std::array<int, 3>> loops;
    auto vid = [&](P3 p) {
        const std::array<long long, 3> k = {std::llround(p.x * 1e9), std::llround(p.y * 1e9), std::llround(p.z * 1e9)};
        auto it = ids.find(k);
        if (it != ids.end())
            return it->second;
        v.push_back(p);
        return ids[k] = (int)v.size() - 1;
    };
    for (const Tri& t : tris) {
        std::array<int, 3> loop;
        for (int s = 0; s < 3; s++) {
            const int a = vid(t[s]), b = vid(t[(s + 1) % 3]);
            auto it = edges.find({b, a});
            if (it != edges.end()) {
                loop[s] = -it->second;
                continue;
            }
            e.push_back(PH_EDGE{a, b});
            loop[s] = edges[{a, b}] = (int)e.size();
        }
        loops.push_back(loop);
    }
    PH ph;
    EXPECT_EQ(PHphalloc((int)tris.size(), (int)e.size(), (int)v.size(), &ph), 0);
    for (size_t f = 0; f < loops.size(); f++) {
        LI b{3, loops[f].data()};
        EXPECT_EQ(TlliappendC(&b, &ph.face[f]), 0);
    }
    std::copy(e.begin(), e.end(), ph.ledge.e);
    std::copy(v.begin(), v.end(), ph.lvert.p);
    PH_MORE m;
    PHmoreinit(&m);
    EXPECT_EQ(PHmorephbxfcbx(ph, &m), 0);
    EXPECT_EQ(PHmoreedtv(ph, &m), 0);
    EXPECT_EQ(PHmorefcnv(ph, &m), 0);
    const bool premier = l->n == 0;
    EXPECT_EQ(PHlphappend(ph, m, l), 0);
    l->pmn = premier ? m.phbxmn : P3{std::min(l->pmn.x, m.phbxmn.x), std::min(l->pmn.y, m.phbxmn.y), std::min(l->pmn.z, m.phbxmn.z)};
    l->pmx = premier ? m.phbxmx : P3{std::max(l->pmx.x, m.phbxmx.x), std::max(l->pmx.y, m.phbxmx.y), std::max(l->pmx.z, m.phbxmx.z)};
    PHphfree(&ph);
    PHmorefree(&m);
}

}  // namespace fatest
