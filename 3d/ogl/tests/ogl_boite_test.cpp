// Element boxes read from a real database, and a model box grown by them.
#include "ogl_test.h"

#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ogl_materiel.h"
#include "ogl_matrice.h"

#include <array>
#include <functional>
#include <vector>

using namespace ogltest;

namespace {

// The element table of slot 0 with its reserved first elements, for each test.
class ElementBoxes : public OglBdd {};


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

#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "ge_blo.h"

#include <algorithm>
#include <cstring>
#include "ogl_compose.h"

namespace {

// Triangles of what f draws; their window z appended to z when given.
int nb_triangles(const std::function<void()>& f, std::vector<float>* z = nullptr)
{
    std::vector<Polygone> p = feedback(f);
    for (const Polygone& t : p)
        for (const auto& v : t)
            if (z)
                z->push_back(v[2]);
    return static_cast<int>(p.size());
}


TEST_F(ElementBoxes, PlainBlockIsSixQuadsWithOutwardNormals)
{
    vue_ortho(100, 20);
    int n = bloc(0, 0, 0, 4, 3, 2);
    EXPECT_EQ(nb_triangles([&] { EXPECT_EQ(ogl_compose_bloc(n, -1), 0); }), 12);
    // Culling the back faces seen from +z leaves the faces turned towards the viewer: outward
    // normals keep the top and the four sides' halves that face it, never the bottom.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    std::vector<float> z;
    nb_triangles([&] { ogl_compose_bloc(n, -1); }, &z);
    glDisable(GL_CULL_FACE);
    // Window z: 0.5 at the bottom (z 0), 0.45 at the top (z 2).
    ASSERT_GE(z.size(), 6u);
    for (size_t t = 0; t + 3 <= z.size(); t += 3)
        EXPECT_LT(std::min({z[t], z[t + 1], z[t + 2]}), 0.49f) << "a triangle of the bottom faces the viewer";
    // The last face drawn is the top: its normal +z, unit.
    GLfloat nn[3];
    ogl_compose_bloc(n, -1);
    glGetFloatv(GL_CURRENT_NORMAL, nn);
    EXPECT_FLOAT_EQ(nn[0], 0);
    EXPECT_FLOAT_EQ(nn[1], 0);
    EXPECT_FLOAT_EQ(nn[2], 1);
    // A flat block: the four sides are degenerate and left out.
    int plat = bloc(0, 0, 0, 4, 3, 0);
    EXPECT_EQ(nb_triangles([&] { ogl_compose_bloc(plat, -1); }), 4);
    // Not a block: 2 and nothing drawn.
    int seg = element(2, {0, 0, 0, 1, 1, 1});
    EXPECT_EQ(nb_triangles([&] { EXPECT_EQ(ogl_compose_bloc(seg, -1), 2); }), 0);
    int vide = element(200, {0, 0, 0, 1, 1, 1});
    EXPECT_EQ(nb_triangles([&] { EXPECT_EQ(ogl_compose_bloc(vide, -1), 2); }), 0);
}

}  // namespace
