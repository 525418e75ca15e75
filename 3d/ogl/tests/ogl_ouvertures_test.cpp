// Blocks cut around their openings: face records of a stand-in reader and face builder, in front
// of the exchange library's, drawn under GL_FEEDBACK.
#include "ogl_test.h"

#include "bd_loc.h"
#include "dw_ouv.h"
#include "ogl_ouvertures.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace ogltest;

namespace {

// What the stand-ins hand out for the next call.
struct Scenario {
    bool lit = true;
    std::vector<int32_t> ouvertures;      // indBDD of each opening
    std::vector<int32_t> indBDD_vus;      // as the face builder saw them
    std::vector<DPoint3d> points;
    std::vector<int32_t> records;
    int nb_face = 0;
    int erreur = 0;                       // the builder fails with it when not 0
};
Scenario sc;

}  // namespace

DArchi3d* lecture_bloc_ouvertures(int, int, TabDyn* td, int* err)
{
    if (!sc.lit) {
        *err = -2;
        return nullptr;
    }
    const int n = 1 + static_cast<int>(sc.ouvertures.size());
    td->id = -1;
    td->tid = sizeof(DArchi3d);
    td->red = 1;
    td->maxe = n;
    td->siz = n * static_cast<int32_t>(sizeof(DArchi3d));
    td->err = 0;
    td->mem = mallocC(static_cast<unsigned>(td->siz));
    std::memset(td->mem, 0, static_cast<size_t>(n) * sizeof(DArchi3d));
    auto* items = static_cast<DArchi3d*>(td->mem);
    for (int i = 1; i < n; i++)
        items[i].ouverture.indBDD = sc.ouvertures[static_cast<size_t>(i - 1)];
    td->nbok = n;
    return items;
}

DPoint3d* faces_bloc_ouvertures(TabDyn* te, TabDyn* tf, int* nbf, int* err, int* pntsize, int, int)
{
    sc.indBDD_vus.clear();
    auto* items = static_cast<DArchi3d*>(te->mem);
    for (int i = 1; i < te->nbok; i++)
        sc.indBDD_vus.push_back(items[i].ouverture.indBDD);
    if (sc.erreur) {
        *err = sc.erreur;
        return nullptr;
    }
    tf->maxe = tf->nbok = static_cast<int32_t>(sc.records.size());
    tf->id = -3;
    tf->tid = sizeof(int32_t);
    tf->red = 1;
    tf->err = 0;
    tf->siz = tf->maxe * static_cast<int32_t>(sizeof(int32_t));
    tf->mem = tf->siz > 0 ? mallocC(static_cast<unsigned>(tf->siz)) : nullptr;
    if (!tf->mem)
        tf->siz = 0;
    if (tf->mem)
        std::memcpy(tf->mem, sc.records.data(), sc.records.size() * sizeof(int32_t));
    *nbf = sc.nb_face;
    *pntsize = static_cast<int>(sc.points.size() * sizeof(DPoint3d));
    auto* p = static_cast<DPoint3d*>(mallocC(static_cast<unsigned>(*pntsize)));
    std::memcpy(p, sc.points.data(), static_cast<size_t>(*pntsize));
    return p;
}

namespace {

class OpeningBlocks : public Ogl {
protected:
    void SetUp() override
    {
        Ogl::SetUp();
        ASSERT_TRUE(ouvre_17(TK_DOUBLE | TK_DEPTH, 100, 100));
        vue_ortho(100, 50);
        sc = Scenario{};
    }
};

// What one call draws.
std::vector<Polygone> dessine(int* r)
{
    return feedback([r] { *r = ogl_compose_bloc_ouvertures(300, -1); });
}

// A unit square's corners at height z, counter-clockwise seen from above.
void carre(std::vector<DPoint3d>* pts, double z)
{
    for (DPoint3d p : {DPoint3d{0, 0, z}, DPoint3d{10, 0, z}, DPoint3d{10, 10, z}, DPoint3d{0, 10, z}})
        pts->push_back(p);
}

void face(std::vector<int32_t>* rec, std::vector<int> ips)
{
    rec->push_back(2);
    rec->push_back(static_cast<int32_t>(ips.size()));
    for (int ip : ips) {
        rec->push_back(ip);
        rec->push_back(0);
    }
}

TEST_F(OpeningBlocks, FourCornerFacesAreDrawnOthersCountedAndSkipped)
{
    carre(&sc.points, 0);
    carre(&sc.points, 5);
    face(&sc.records, {0, 1, 2, 3});
    sc.records.insert(sc.records.end(), {1, 7, 7});  // a record of kind 1, skipped
    face(&sc.records, {4, 5, 6});                    // three corners: counted, not drawn
    face(&sc.records, {4, 5, 6, 7, 0});              // five corners: likewise
    face(&sc.records, {7, 6, 5, 4});
    sc.nb_face = 4;
    int r = 1;
    auto polys = dessine(&r);
    EXPECT_EQ(r, 0);
    // Two quadrilaterals, each handed back by Mesa as two triangles: at window z of 0 and 5.
    ASSERT_EQ(polys.size(), 4u);
    for (size_t t = 0; t < 4; t++)
        for (const auto& s : polys[t])
            EXPECT_NEAR(s[2], t < 2 ? 0.5f : 0.45f, 1e-4) << t;
}

TEST_F(OpeningBlocks, NormalsFromCornerZeroOrFromCornerTwo)
{
    // Corner 0 in line with corners 1 and 3 (a degenerate corner): the normal comes from corner 2,
    // on the same side as the face's other corners give it.
    struct Cas { const char* nom; std::vector<DPoint3d> p; std::array<double, 3> n; };
    const Cas cas[] = {
        {"plain", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 0, 100}},
        {"corner 0 in line", {{5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, {0, 0, 100}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        sc = Scenario{};
        sc.points = c.p;
        face(&sc.records, {0, 1, 2, 3});
        sc.nb_face = 1;
        GLuint l = glGenLists(1);
        glNewList(l, GL_COMPILE);
        EXPECT_EQ(ogl_compose_bloc_ouvertures(300, -1), 0);
        glEndList();
        glCallList(l);
        GLfloat n[3];
        glGetFloatv(GL_CURRENT_NORMAL, n);
        glDeleteLists(l, 1);
        for (int k = 0; k < 3; k++)
            EXPECT_FLOAT_EQ(n[k], static_cast<float>(c.n[static_cast<size_t>(k)]));
    }
}

TEST_F(OpeningBlocks, FailuresDrawNothing)
{
    struct Cas { const char* nom; int resultat; void (*prepare)(); };
    const Cas cas[] = {
        {"block not read", -2, [] { sc.lit = false; }},
        {"builder error", -7, [] { sc.erreur = -7; }},
        {"record of another kind after a face", -2,
         [] {
             carre(&sc.points, 0);
             face(&sc.records, {0, 1, 2, 3});
             sc.records.push_back(9);
             sc.nb_face = 2;
         }},
        {"fewer records than faces", -2,
         [] {
             carre(&sc.points, 0);
             face(&sc.records, {0, 1, 2, 3});
             sc.nb_face = 3;
         }},
        {"record cut short", -2,
         [] {
             carre(&sc.points, 0);
             face(&sc.records, {0, 1, 2, 3});
             sc.records.resize(sc.records.size() - 3);
             sc.nb_face = 1;
         }},
        {"corner outside the points", -2,
         [] {
             carre(&sc.points, 0);
             face(&sc.records, {0, 1, 2, 4});
             sc.nb_face = 1;
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        sc = Scenario{};
        c.prepare();
        int r = 0;
        auto polys = dessine(&r);
        EXPECT_EQ(r, c.resultat);
        EXPECT_TRUE(polys.empty());
    }
}

TEST_F(OpeningBlocks, DeletedOpeningsLeaveNoHole)
{
    sc.ouvertures = {12345, -4, 0};  // 12345 is no element of the table
    carre(&sc.points, 0);
    face(&sc.records, {0, 1, 2, 3});
    sc.nb_face = 1;
    int r = 1;
    dessine(&r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(sc.indBDD_vus, (std::vector<int32_t>{-12345, -4, 0}));
}

}  // namespace
