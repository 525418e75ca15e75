// STL files of solids read back by a parser of the test's own: the layout of the text, facets
// turning counter-clockwise about unit normals seen from outside, the volume they enclose, the
// frame of another plane, and the failures that leave no file and the kit as it was.
#include "ai_plan.h"
#include "ai_test.h"

#include <BRepPrimAPI_MakeSphere.hxx>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using V = std::array<double, 3>;

V moins(V a, V b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V vect(V a, V b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double scal(V a, V b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct Facette {
    V normale;
    std::vector<V> sommets;
};

// The file as the format lays it out; false with a reason at the first line out of place.
struct Stl {
    std::vector<Facette> facettes;
    std::string defaut;
    bool ok() const { return defaut.empty(); }
};

Stl lit_stl(const fs::path& f)
{
    Stl s;
    std::ifstream in(f);
    std::vector<std::string> l;
    for (std::string t; std::getline(in, t);) l.push_back(t);
    auto refuse = [&](size_t i, const char* quoi) {
        s.defaut = std::string(quoi) + " at line " + std::to_string(i + 1);
        return s;
    };
    if (l.size() < 2 || l.front() != "solid ascii") return refuse(0, "no header");
    if (l.back() != "end solid") return refuse(l.size() - 1, "no end");
    size_t i = 1;
    while (i + 1 < l.size()) {
        Facette f;
        if (std::sscanf(l[i].c_str(), "  facet normal %le %le %le", &f.normale[0], &f.normale[1], &f.normale[2]) != 3 ||
            l[i].rfind("  facet normal ", 0) != 0)
            return refuse(i, "no facet");
        if (l[++i] != "    outer loop") return refuse(i, "no loop");
        while (++i < l.size() && l[i].rfind("      vertex   ", 0) == 0) {
            V v;
            if (std::sscanf(l[i].c_str(), "      vertex   %le %le %le", &v[0], &v[1], &v[2]) != 3)
                return refuse(i, "bad vertex");
            f.sommets.push_back(v);
        }
        if (i >= l.size() || l[i] != "    endloop") return refuse(i, "no endloop");
        if (l[++i] != "  endfacet") return refuse(i, "no endfacet");
        ++i;
        s.facettes.push_back(f);
    }
    return s;
}

// The volume the facets enclose (divergence theorem over the triangles).
double volume_stl(const Stl& s)
{
    double v = 0;
    for (const Facette& f : s.facettes) v += scal(f.sommets[0], vect(f.sommets[1], f.sommets[2])) / 6;
    return v;
}

class Stereo : public aitest::Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        rep_ = fs::path(dir_) / "stl";
        fs::create_directories(rep_);
        tolerances_.emplace();
    }
    void TearDown() override
    {
        tolerances_.reset();
        Base::TearDown();
    }
    int ecrit(int elt, const char* nom, int plan = 1, double tol = 0.01)
    {
        std::string r = rep_.string(), n = nom;
        return STL_objet_acis(elt, tol, plan, r.data(), n.data());
    }
    static MESH_MANAGER* courant()
    {
        MESH_MANAGER* m = nullptr;
        api_get_mesh_manager(m);
        return m;
    }
    fs::path rep_;
    std::optional<aitest::Tolerances> tolerances_;
};

// A cube: "solid ascii", twelve facets of three vertices, "end solid"; each normal of length 1,
// the cross product of the first sides, pointing away from the cube; together they enclose the
// cube's volume. Nothing is printed; the mesh manager is the caller's again.
TEST_F(Stereo, ACubeIsTwelveOutwardTriangles)
{
    const int e = solide(150, aitest::boite(10, 10, 10));
    e_plan(1, e);
    MESH_MANAGER* avant = courant();
    testing::internal::CaptureStdout();
    ASSERT_EQ(ecrit(e, "cube.stl"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(courant(), avant);
    const Stl s = lit_stl(rep_ / "cube.stl");
    ASSERT_TRUE(s.ok()) << s.defaut;
    ASSERT_EQ(s.facettes.size(), 12u);
    const V centre{5, 5, 5};
    for (const Facette& f : s.facettes) {
        ASSERT_EQ(f.sommets.size(), 3u);
        EXPECT_NEAR(std::sqrt(scal(f.normale, f.normale)), 1, 1e-6);
        const V n = vect(moins(f.sommets[1], f.sommets[0]), moins(f.sommets[2], f.sommets[1]));
        const double l = std::sqrt(scal(n, n));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(f.normale[size_t(k)], n[size_t(k)] / l, 1e-6);
        const V m{(f.sommets[0][0] + f.sommets[1][0] + f.sommets[2][0]) / 3,
                  (f.sommets[0][1] + f.sommets[1][1] + f.sommets[2][1]) / 3,
                  (f.sommets[0][2] + f.sommets[1][2] + f.sommets[2][2]) / 3};
        EXPECT_GT(scal(f.normale, moins(m, centre)), 4.9) << "the normal leaves the cube";
    }
    EXPECT_NEAR(volume_stl(s), 1000, 1e-3);
}

// A sphere: triangles all round, enclosing the kernel's volume within the faceting's loss.
TEST_F(Stereo, ASphereEnclosesNearlyItsVolume)
{
    BODY* b = kit::make_registered_body(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 5).Shape());
    const int e = solide(150, b);
    e_plan(1, e);
    ASSERT_EQ(ecrit(e, "sphere.stl", 1, 0.01), 0);
    const Stl s = lit_stl(rep_ / "sphere.stl");
    ASSERT_TRUE(s.ok()) << s.defaut;
    EXPECT_GT(s.facettes.size(), 100u);
    const double v = aitest::volume(b);
    EXPECT_LT(volume_stl(s), v);
    EXPECT_GT(volume_stl(s), 0.98 * v);
    // The faceter's triangles at the poles may have two corners on the pole: no area, no
    // normal. Every other one faces out.
    size_t plats = 0;
    for (const Facette& f : s.facettes) {
        ASSERT_EQ(f.sommets.size(), 3u);
        const V n = vect(moins(f.sommets[1], f.sommets[0]), moins(f.sommets[2], f.sommets[1]));
        if (std::sqrt(scal(n, n)) < 1e-12) {
            ++plats;
            continue;
        }
        const V m{(f.sommets[0][0] + f.sommets[1][0] + f.sommets[2][0]) / 3 - 1,
                  (f.sommets[0][1] + f.sommets[1][1] + f.sommets[2][1]) / 3 - 2,
                  (f.sommets[0][2] + f.sommets[1][2] + f.sommets[2][2]) / 3 - 3};
        EXPECT_GT(scal(f.normale, m), 4.5);
    }
    EXPECT_LT(plats, s.facettes.size() / 10);
}

// A box on plane 2 written for plane 1: its vertices in plane 1's frame, the element's body
// unmoved.
TEST_F(Stereo, ASolidOnAnotherPlaneIsWrittenInTheTargetFrame)
{
    aitest::plan_2_tourne();
    BODY* b = aitest::boite(2, 1, 1);
    const int e = solide(150, b);
    e_plan(2, e);
    const double v = aitest::volume(b);
    ASSERT_EQ(ecrit(e, "plan.stl", 1), 0);
    const Stl s = lit_stl(rep_ / "plan.stl");
    ASSERT_TRUE(s.ok()) << s.defaut;
    V bas{1e9, 1e9, 1e9}, haut{-1e9, -1e9, -1e9};
    for (const Facette& f : s.facettes)
        for (const V& p : f.sommets)
            for (size_t k = 0; k < 3; ++k) bas[k] = std::min(bas[k], p[k]), haut[k] = std::max(haut[k], p[k]);
    const V bas_attendu{100, 49, 0}, haut_attendu{102, 50, 1};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(bas[k], bas_attendu[k], 1e-6) << k;
        EXPECT_NEAR(haut[k], haut_attendu[k], 1e-6) << k;
    }
    EXPECT_NEAR(std::fabs(volume_stl(s)), 2, 1e-6);
    EXPECT_NEAR(aitest::volume(corps(e)), v, 1e-9);
    // Written for its own plane: the box where the body is.
    ASSERT_EQ(ecrit(e, "propre.stl", 2), 0);
    const Stl t = lit_stl(rep_ / "propre.stl");
    ASSERT_TRUE(t.ok());
    EXPECT_NEAR(volume_stl(t), 2, 1e-6);
}

// No file name, no body, a failing faceting: the result tells, no file (or the partial one) is
// left, the copy is gone (the fixture counts the kit's objects) and the mesh manager is back.
TEST_F(Stereo, FailuresLeaveNoFileAndTheKitAsItWas)
{
    const int plein = solide(150, aitest::boite(3, 3, 3));
    const int vide = solide(150, nullptr);
    e_plan(1, plein);
    e_plan(1, vide);
    MESH_MANAGER* avant = courant();
    const struct {
        const char* quoi;
        int elt;
        const char* nom;
        const char* panne;
        int res;
        bool fichier;
    } cas[] = {
        {"empty name", plein, "", "", -1, false},
        {"no body", vide, "vide.stl", "", -1, false},
        {"no copy", plein, "copie.stl", "api_copy_body", 1, false},
        {"faceting fails", plein, "panne.stl", "api_facet_body", -2, true},
        {"refinement refused", plein, "raf.stl", "api_set_body_refinement", -2, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        const kit_counts kit = kit_live_counts();
        kit_test_fail_call(c.panne, 1);
        EXPECT_EQ(ecrit(c.elt, c.nom), c.res);
        kit_test_fail_call("", 0);
        EXPECT_TRUE(kit_live_counts() == kit);
        EXPECT_EQ(courant(), avant);
        EXPECT_EQ(fs::exists(rep_ / c.nom) && !std::string(c.nom).empty(), c.fichier);
    }
    EXPECT_TRUE(fs::is_empty(rep_) == false);
    for (const auto& f : fs::directory_iterator(rep_))
        EXPECT_TRUE(f.path().filename() == "panne.stl" || f.path().filename() == "raf.stl") << f.path();
}

// The kit's STL manager reports a short polygon and a node out of range on standard error and
// writes on; standard output stays silent.
TEST_F(Stereo, TheManagersComplaintsGoToStandardError)
{
    const fs::path f = rep_ / "manuel.stl";
    FILE* out = std::fopen(f.c_str(), "w");
    ASSERT_NE(out, nullptr);
    STL_MESH_MANAGER m;
    m.output_stream = out;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m.announce_counts(3, 2);
    m.announce_node(0, position(0, 0, 0));
    m.announce_node(1, position(1, 0, 0));
    m.announce_node(2, position(0, 1, 0));
    m.announce_node(7, position(0, 0, 0));
    m.start_polygon(0);
    for (int k : {0, 1}) m.announce_polygon_node(0, k);
    m.end_polygon(0);
    m.start_polygon(1);
    for (int k : {0, 1, 2}) m.announce_polygon_node(1, k);
    m.end_polygon(1);
    m.end_output();
    const std::string erreur = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::fclose(out);
    EXPECT_NE(erreur.find(" Unexpected node id 7 in STL output"), std::string::npos) << erreur;
    EXPECT_NE(erreur.find("ERROR: Polygon node count = 2\n"), std::string::npos) << erreur;
    const Stl s = lit_stl(f);
    ASSERT_TRUE(s.ok()) << s.defaut;
    ASSERT_EQ(s.facettes.size(), 1u);
    EXPECT_NEAR(s.facettes[0].normale[2], 1, 1e-9);
}

}  // namespace
