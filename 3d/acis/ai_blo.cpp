// The closed body of a block or an opening from its eight corners: a hexahedron, or a wedge
// when one side face has shrunk to an edge.
#include "ai_att.h"
#include "ba_cal.h"
#include "zvacis.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Face {
    int coin;  // the corner its plane passes through
    int normale;  // index of its normal
};

// Faces, edges and loops of a solid on its corners: the coedges signed, minus for a reversed use.
struct Topologie {
    std::vector<Face> faces;
    std::vector<int> de, vers;
    std::vector<std::vector<int>> boucles;
};

const Topologie& hexaedre()
{
    static const Topologie t{{{0, 0}, {0, 1}, {3, 2}, {1, 3}, {4, 4}, {0, 5}},
                             {0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 6},
                             {1, 4, 3, 2, 5, 6, 3, 7, 5, 7, 6, 7},
                             {{-1, 2, 9, -5}, {-2, 3, 8, -10}, {-8, -7, 6, 12}, {-6, -4, 5, 11}, {10, -12, -11, -9},
                              {-3, 1, 4, 7}}};
    return t;
}

// The wedge on A1..A6; its faces' corners are indices into A, their normals into N1..N6.
Topologie coin(int w1, int w2, int w3)
{
    return Topologie{{{0, w1}, {0, w2}, {1, w3}, {4, 4}, {0, 5}},
                     {0, 0, 0, 1, 1, 2, 3, 3, 4},
                     {1, 3, 2, 2, 4, 5, 4, 5, 5},
                     {{-1, 2, 7, -5}, {-2, 3, 6, -8}, {-6, -4, 5, 9}, {8, -9, -7}, {-3, 1, 4}}};
}

vector difference(const double* c, int a, int b)
{
    return vector(c[3 * a] - c[3 * b], c[3 * a + 1] - c[3 * b + 1], c[3 * a + 2] - c[3 * b + 2]);
}

// The normal of a face from its two estimates (a - o) x (b - o), the second taken when the first
// is shorter than tolC.
vector normale(const double* c, const int premier[3], const int second[3])
{
    const vector n = cross(difference(c, premier[1], premier[0]), difference(c, premier[2], premier[0]));
    if (n.len() >= tolC) return n;
    return cross(difference(c, second[1], second[0]), difference(c, second[2], second[0]));
}

// Builds the solid on the corners; null when the kit refused it (the frame then holds the error).
BODY* construit(const std::vector<position>& p, const Topologie& t, const vector* n)
{
    std::vector<APOINT*> pts;
    for (const position& q : p) pts.push_back(new APOINT(q));
    std::vector<PLANE*> plans;
    for (const Face& f : t.faces) plans.push_back(new PLANE(p[size_t(f.coin)], normalise(n[f.normale])));
    const size_t ne = t.de.size();
    std::vector<STRAIGHT*> droites;
    for (size_t e = 0; e < ne; ++e)
        droites.push_back(new STRAIGHT(p[size_t(t.de[e])], normalise(p[size_t(t.vers[e])] - p[size_t(t.de[e])])));
    std::vector<VERTEX*> sommets;
    for (APOINT* a : pts) sommets.push_back(new VERTEX(a));
    std::vector<EDGE*> aretes;
    for (size_t e = 0; e < ne; ++e)
        aretes.push_back(new EDGE(sommets[size_t(t.de[e])], sommets[size_t(t.vers[e])], droites[e], FORWARD));
    std::vector<LOOP*> boucles;
    for (const std::vector<int>& b : t.boucles) {
        COEDGE* premier = nullptr;
        COEDGE* avant = nullptr;
        for (size_t j = 0; j < b.size(); ++j) {
            EDGE* e = aretes[size_t(std::abs(b[j]) - 1)];
            COEDGE* c = new COEDGE(e, b[j] < 0 ? REVERSED : FORWARD, avant, j + 1 == b.size() ? premier : nullptr);
            if (!premier) premier = c;
            avant = c;
        }
        boucles.push_back(new LOOP(premier, nullptr));
    }
    FACE* suivante = nullptr;
    for (size_t k = 0; k < boucles.size(); ++k) suivante = new FACE(boucles[k], suivante, plans[k], FORWARD);
    return new BODY(new LUMP(new SHELL(suivante, nullptr, nullptr), nullptr));
}

// True when an edge of the solid is shorter than tolC.
bool arete_nulle(const std::vector<position>& p, const Topologie& t)
{
    for (size_t e = 0; e < t.de.size(); ++e)
        if ((p[size_t(t.vers[e])] - p[size_t(t.de[e])]).len() < tolC) return true;
    return false;
}

}  // namespace

int cree_bloc_acis(double* coins, BODY** corps)
{
    *corps = nullptr;
    // Both estimates of each face normal: three corners (origin, a, b) for (a - o) x (b - o).
    static const int premier[6][3] = {{0, 4, 1}, {0, 3, 4}, {2, 6, 3}, {1, 5, 2}, {7, 6, 4}, {0, 1, 3}};
    static const int second[6][3] = {{5, 1, 4}, {7, 4, 3}, {7, 3, 6}, {6, 2, 5}, {5, 4, 6}, {2, 3, 1}};
    vector n[6];
    int sain[6], ecrase[6], nb_sains = 0;
    for (int k = 0; k < 6; ++k) {
        n[k] = normale(coins, premier[k], second[k]);
        const double l = n[k].len();
        sain[k] = l > tolC;
        ecrase[k] = l < tolC;
        nb_sains += sain[k];
    }
    std::vector<position> p;
    auto garde = [&](std::initializer_list<int> indices) {
        for (int i : indices) p.emplace_back(coins[3 * i], coins[3 * i + 1], coins[3 * i + 2]);
    };
    Topologie t;
    if (nb_sains == 6) {
        garde({0, 1, 2, 3, 4, 5, 6, 7});
        t = hexaedre();
    } else if (nb_sains == 5 && ecrase[0]) {
        garde({0, 2, 3, 4, 6, 7});
        t = coin(3, 1, 2);
    } else if (nb_sains == 5 && ecrase[1]) {
        garde({0, 1, 2, 4, 5, 6});
        t = coin(0, 2, 3);
    } else if (nb_sains == 5 && ecrase[2]) {
        garde({0, 1, 2, 4, 5, 6});
        t = coin(0, 1, 3);
    } else if (nb_sains == 5 && ecrase[3]) {
        garde({0, 1, 3, 4, 5, 7});
        t = coin(0, 1, 2);
    } else {
        return 3;
    }
    // A side face sound by its second estimate alone may still hide an edge of no length: such
    // corners make no solid.
    if (arete_nulle(p, t)) return 3;
    cadre_api cadre;
    BODY* b = construit(p, t, n);
    if (cadre.fin() != 0) return 1;
    *corps = b;
    return 0;
}
