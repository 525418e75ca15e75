// Meshes for the polyhedron and projection tests.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "tk_test.h"

// A polyhedron of triangles over shared vertices; each edge is stored once, faces refer to it
// with the sign of their travel.
inline PH maillage(const std::vector<P3>& v, const std::vector<std::array<int, 3>>& tris)
{
    // Keyed by the directed vertex pair under which an edge was first met; the value is its index
    // in es.
    std::map<std::pair<int, int>, int> aretes;
    std::vector<PH_EDGE> es;
    std::vector<std::array<int, 3>> refs;
    for (auto& t : tris) {
        std::array<int, 3> r;
        for (int k = 0; k < 3; k++) {
            int a = t[k], b = t[(k + 1) % 3];
            // The reverse direction is tried first, because consistently turned neighbours travel
            // a shared edge opposite ways. The +1 leaves a sign even for index 0. For triangles
            // {0,1,2} and {0,2,3}, the first gives refs 1, 2, 3; the second starts with 0 to 2,
            // finds {2,0} at index 2 and stores -3.
            auto it = aretes.find({b, a});
            if (it != aretes.end()) {
                r[k] = -(it->second + 1);
            } else {
                auto jt = aretes.find({a, b});
                if (jt == aretes.end()) {
                    es.push_back({a, b});
                    jt = aretes.emplace(std::make_pair(a, b), (int)es.size() - 1).first;
                }
                r[k] = jt->second + 1;
            }
        }
        refs.push_back(r);
    }
    PH ph;
    // The allocation needs the final edge count, so the edges are gathered before it.
    EXPECT_EQ(PHphalloc((int)tris.size(), (int)es.size(), (int)v.size(), &ph), 0);
    for (size_t i = 0; i < v.size(); i++) ph.lvert.p[i] = v[i];
    for (size_t i = 0; i < es.size(); i++) ph.ledge.e[i] = es[i];
    for (size_t f = 0; f < tris.size(); f++) {
        LI l = Tli0;
        for (int k = 0; k < 3; k++) TliappendC(refs[f][k], &l);
        TlliappendC(&l, &ph.face[f]);
        TlifreeC(&l);
    }
    return ph;
}

// The record is set up by PHmoreinit before the three steps fill it. A nonzero status marks the
// test as failed but does not stop it, so m is returned even then.
inline PH_MORE derivees(const PH& ph)
{
    PH_MORE m;
    PHmoreinit(&m);
    EXPECT_EQ(PHmorephbxfcbx(ph, &m), 0);
    EXPECT_EQ(PHmorefcnv(ph, &m), 0);
    EXPECT_EQ(PHmoreedtv(ph, &m), 0);
    return m;
}

// A UV sphere of radius rayon around c: nb rings, nb sectors.
inline PH sphere(P3 c, double rayon, int anneaux, int secteurs)
{
    std::vector<P3> v;
    std::vector<std::array<int, 3>> t;
    const double pi = 4 * std::atan(1.0);
    // Vertex 0 is the lower pole, then come anneaux - 1 rings of secteurs points, then the upper
    // pole, which makes 2 + (anneaux - 1) * secteurs vertices. The rings leave out both poles,
    // where all sectors would coincide.
    v.push_back({c.x, c.y, c.z - rayon});
    for (int i = 1; i < anneaux; i++) {
        double phi = -pi / 2 + pi * i / anneaux;
        for (int j = 0; j < secteurs; j++) {
            double th = 2 * pi * j / secteurs;
            v.push_back({c.x + rayon * std::cos(phi) * std::cos(th), c.y + rayon * std::cos(phi) * std::sin(th),
                         c.z + rayon * std::sin(phi)});
        }
    }
    v.push_back({c.x, c.y, c.z + rayon});
    int haut = (int)v.size() - 1;
    // Ring i counts from 1, and j wraps so that the last sector closes on the first: with 8
    // sectors id(1, 8) is id(1, 0), vertex 1, and id(2, 0) is vertex 9.
    auto id = [&](int i, int j) { return 1 + (i - 1) * secteurs + (j % secteurs); };
    // Taking j + 1 before j turns the face outward and travels the ring edge against the band
    // above it.
    for (int j = 0; j < secteurs; j++) t.push_back({0, id(1, j + 1), id(1, j)});
    // Each quad is cut along the diagonal from id(i, j) to id(i + 1, j + 1). With two rings the
    // loop does not run and both fans share the single ring of vertices.
    for (int i = 1; i + 1 < anneaux; i++)
        for (int j = 0; j < secteurs; j++) {
            t.push_back({id(i, j), id(i, j + 1), id(i + 1, j + 1)});
            t.push_back({id(i, j), id(i + 1, j + 1), id(i + 1, j)});
        }
    for (int j = 0; j < secteurs; j++) t.push_back({id(anneaux - 1, j), id(anneaux - 1, j + 1), haut});
    return maillage(v, t);
}
