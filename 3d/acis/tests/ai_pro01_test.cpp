// The properties command run with scripted picks on solids made by the kernel: the volume line
// against the kernel's own measure, the faulty entities printed as the kit's check lists them,
// the clean-up of every live solid and none of the deleted, and the STL file read back.
#include "ai_dessin_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"
#include "ai_test.h"

#include "ai_cmd.h"
#include "bd_gen.h"
#include "io_fer.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the command showed while a test listens.
struct Ecran {
    bool actif = false;
    std::vector<std::string> lignes;   // texts written to the message line, in order
    int attentes = 0;                  // xwait calls
    std::vector<std::string> fichiers; // messages of files: number and the text after it
};

Ecran& ecran()
{
    static Ecran e;
    return e;
}

template <class F>
F suivante(const char* nom)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nom));
}

}  // namespace

void outmsg(int a, int b, const char* texte, int c)
{
    if (ecran().actif) {
        ecran().lignes.push_back(texte);
        return;
    }
    static auto f = suivante<void (*)(int, int, const char*, int)>("_Z6outmsgiiPKci");
    if (f) f(a, b, texte, c);
}

int xwait(void)
{
    if (ecran().actif) {
        ++ecran().attentes;
        return 'a';
    }
    static auto f = suivante<int (*)()>("_Z5xwaitv");
    return f ? f() : 0;
}

int dispetc(int numero, int groupe, int genre, const char* suite)
{
    if (ecran().actif) {
        ecran().fichiers.push_back(std::to_string(numero) + suite);
        return 0;
    }
    static auto f = suivante<int (*)(int, int, int, const char*)>("_Z7dispetciiiPKc");
    return f ? f(numero, groupe, genre, suite) : 0;
}

namespace {

namespace fs = std::filesystem;

class Proprietes : public aitest::Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        tolerances_.emplace();
        aitest::script() = {};
        aitest::script_obj() = {};
        aitest::script().actif = true;
        ecran() = {};
        ecran().actif = true;
    }
    void TearDown() override
    {
        ecran() = {};
        aitest::script() = {};
        aitest::script_obj() = {};
        tolerances_.reset();
        Base::TearDown();
    }
    // The command run with picks of these elements (-1 a pick of nothing), then a cancel.
    static int lance(int nofo, std::vector<int> piques)
    {
        for (int e : piques) {
            aitest::Pique p;
            p.elt = e;
            aitest::script_obj().piques.push_back(p);
        }
        return acis_objet_propriete(nofo, MAXELT_gen);
    }
    std::optional<aitest::Tolerances> tolerances_;
};

TopoDS_Shape sphere(double r, gp_Pnt c = gp_Pnt(0, 0, 0)) { return BRepPrimAPI_MakeSphere(c, r).Shape(); }

// The volume line of a cube, a sphere and a hollow sphere, the kernel's volume in the format's
// digits; the message line cleared first, a wait for a key after, and the command again.
TEST_F(Proprietes, TheVolumeLineOfSolids)
{
    struct Cas {
        const char* nom;
        TopoDS_Shape forme;
        const char* attendu;
        gp_Pnt centre;
    };
    const Cas cas[] = {
        {"cube", BRepPrimAPI_MakeBox(1, 1, 1).Shape(), "volume =   1.000", gp_Pnt(0.5, 0.5, 0.5)},
        {"sphere", sphere(10), "volume = 4188.790", gp_Pnt(0, 0, 0)},
        {"hollow", BRepAlgoAPI_Cut(sphere(10, gp_Pnt(3, -2, 7)), sphere(5, gp_Pnt(3, -2, 7))).Shape(), "volume = 3665.191",
         gp_Pnt(3, -2, 7)},
    };
    for (const Cas& c : cas) {
        ecran().lignes.clear();
        ecran().attentes = 0;
        BODY* b = kit::make_registered_body(c.forme);
        const int e = solide(160, b);
        char attendu[64];
        std::snprintf(attendu, sizeof attendu, "volume = %7.3f", aitest::volume(b));
        EXPECT_STREQ(attendu, c.attendu) << c.nom;
        EXPECT_EQ(lance(30107, {e}), 30107) << c.nom;
        ASSERT_EQ(ecran().lignes.size(), 2u) << c.nom;
        EXPECT_EQ(ecran().lignes[0], std::string(40, ' '));
        EXPECT_EQ(ecran().lignes[1], c.attendu) << c.nom;
        EXPECT_EQ(ecran().attentes, 1) << c.nom;
        double v = 0, g[3] = {0, 0, 0};
        ASSERT_EQ(calcule_proprietes(e, &v, g), 0);
        EXPECT_NEAR(g[0], c.centre.X(), 1e-6) << c.nom;
        EXPECT_NEAR(g[1], c.centre.Y(), 1e-6) << c.nom;
        EXPECT_NEAR(g[2], c.centre.Z(), 1e-6) << c.nom;
    }
}

// A line, an empty pick and a solid without a body: the first two ask again, the last shows
// nothing and the command starts again; the piece is as it was.
TEST_F(Proprietes, PicksThatAreNoSolidAskAgain)
{
    const int ligne = aj_bdd_elt();
    e_type(2, ligne);
    e_exis(ligne);
    const int vide = solide(150, nullptr);
    const int cube = solide(150, aitest::boite(2, 2, 2));
    const std::string avant = aitest::piece();
    EXPECT_EQ(lance(30107, {ligne, -1, vide}), 30107);
    EXPECT_TRUE(ecran().lignes.empty());
    EXPECT_EQ(ecran().attentes, 0);
    EXPECT_EQ(aitest::script_obj().masques, (std::vector<int>{98, 98, 98}));
    EXPECT_EQ(lance(30107, {ligne, cube}), 30107);
    ASSERT_EQ(ecran().lignes.size(), 2u);
    EXPECT_EQ(ecran().lignes[1], "volume =   8.000");
    double v = 0, g[3];
    EXPECT_EQ(calcule_proprietes(vide, &v, g), 1);
    EXPECT_EQ(calcule_proprietes(ligne, &v, g), 1);
    // A cancelled pick ends the command with 0, and 30138 on a line asks again too.
    EXPECT_EQ(lance(30107, {}), 0);
    EXPECT_EQ(lance(30138, {ligne}), 0);
    EXPECT_EQ(aitest::piece(), avant);
}

// A box with a vertex moved off its edges: one line per entity the kit's check lists, numbered
// from 0 with its type name, printed before the volume is shown.
TEST_F(Proprietes, ADamagedBodyPrintsItsFaultyEntities)
{
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    TopTools_IndexedMapOfShape sommets;
    TopExp::MapShapes(box, TopAbs_VERTEX, sommets);
    BRep_Builder().UpdateVertex(TopoDS::Vertex(sommets(1)), BRep_Tool::Pnt(TopoDS::Vertex(sommets(1))).Translated(gp_Vec(1, 2, 0.5)), 1e-7);
    BODY* b = kit::make_registered_body(box);
    const int e = solide(150, b);
    ENTITY_LIST liste;
    ASSERT_TRUE(api_check_entity(b, &liste).ok());
    ASSERT_GT(liste.count(), 0);
    std::string attendu;
    for (int i = 0; i < liste.count(); ++i)
        attendu += "entite " + std::to_string(i) + " = " + liste[i]->type_name() + "\n";
    testing::internal::CaptureStdout();
    EXPECT_EQ(lance(30107, {e}), 30107);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), attendu);
    ASSERT_EQ(ecran().lignes.size(), 2u);
    EXPECT_EQ(ecran().lignes[1].rfind("volume = ", 0), 0u);
    // A sound body prints nothing.
    const int sain = solide(150, aitest::boite(1, 2, 3));
    testing::internal::CaptureStdout();
    lance(30107, {sain});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// 30137 numbers the edges and faces of every live solid's body, and leaves the deleted one and
// the other elements as they were; with no solid it does nothing.
TEST_F(Proprietes, TheCleanUpSkipsDeletedSolids)
{
    EXPECT_EQ(lance(30137, {}), 0);
    const int a = solide(150, aitest::boite(1, 1, 1));
    const int mort = solide(161, aitest::cylindre(1, 2));
    const int c = solide(169, aitest::boite(2, 1, 1));
    sup_bdd_elt(mort);
    ASSERT_FALSE(valid_elt(mort));
    EXPECT_TRUE(aitest::numeros(corps(a)).empty());
    const std::string avant = aitest::piece();
    EXPECT_EQ(lance(30137, {}), 0);
    EXPECT_TRUE(aitest::script_obj().masques.empty());
    std::vector<int> un_a_n(12 + 6);
    for (int i = 0; i < 18; ++i) un_a_n[size_t(i)] = i + 1;
    EXPECT_EQ(aitest::numeros(corps(a)), un_a_n);
    EXPECT_EQ(aitest::numeros(corps(c)), un_a_n);
    EXPECT_TRUE(aitest::numeros(corps(mort)).empty());
    EXPECT_EQ(aitest::piece(), avant);
}

using V = std::array<double, 3>;

// The facets of an ASCII STL file as the test reads them; empty when the text is out of place.
std::vector<std::array<V, 4>> facettes(const fs::path& f)
{
    std::vector<std::array<V, 4>> out;
    std::ifstream in(f);
    std::string mot;
    if (!(in >> mot) || mot != "solid") return {};
    std::getline(in, mot);
    while (in >> mot && mot == "facet") {
        std::array<V, 4> t{};
        std::string normal, outer, loop;
        in >> normal >> t[0][0] >> t[0][1] >> t[0][2] >> outer >> loop;
        for (int k = 1; k <= 3; ++k) {
            std::string vertex;
            in >> vertex >> t[size_t(k)][0] >> t[size_t(k)][1] >> t[size_t(k)][2];
            if (vertex != "vertex") return {};
        }
        std::string endloop, endfacet;
        in >> endloop >> endfacet;
        if (normal != "normal" || outer != "outer" || endloop != "endloop" || endfacet != "endfacet") return {};
        out.push_back(t);
    }
    return mot == "end" || mot == "endsolid" ? out : std::vector<std::array<V, 4>>{};
}

// 30138 writes the picked box as the file named by string item 104: its triangles enclose the
// box's volume, each normal pointing out of the box and along its corners' turn.
TEST_F(Proprietes, TheStlFileOfABoxEnclosesItsVolume)
{
    BODY* b = kit::make_registered_body(BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 4, 5, 6).Shape());
    const int e = solide(150, b);
    e_plan(1, e);
    const fs::path f = fs::path(dir_) / "boite.stl";
    std::strcpy(sstate[104], f.c_str());
    rstate[RS_PRECISION_STL] = 0.1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(lance(30138, {e}), 0);
    testing::internal::GetCapturedStdout();
    const auto t = facettes(f);
    ASSERT_EQ(t.size(), 12u);
    double volume = 0;
    for (const auto& x : t) {
        const V& a = x[1];
        const V& b2 = x[2];
        const V& c = x[3];
        volume += (a[0] * (b2[1] * c[2] - b2[2] * c[1]) - a[1] * (b2[0] * c[2] - b2[2] * c[0]) +
                   a[2] * (b2[0] * c[1] - b2[1] * c[0])) / 6;
        const V u{b2[0] - a[0], b2[1] - a[1], b2[2] - a[2]}, w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const V n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const V m{(a[0] + b2[0] + c[0]) / 3 - 3, (a[1] + b2[1] + c[1]) / 3 - 4.5, (a[2] + b2[2] + c[2]) / 3 - 6};
        EXPECT_GT(n[0] * x[0][0] + n[1] * x[0][1] + n[2] * x[0][2], 0);
        EXPECT_GT(m[0] * x[0][0] + m[1] * x[0][1] + m[2] * x[0][2], 0);
    }
    EXPECT_NEAR(volume, 120, 1e-6);
    EXPECT_TRUE(ecran().fichiers.empty());
}

// A file that cannot be opened is said, with its name; nothing is written.
TEST_F(Proprietes, AnStlFileThatCannotBeOpenedIsSaid)
{
    const int e = solide(150, aitest::boite(1, 1, 1));
    e_plan(1, e);
    const fs::path f = fs::path(dir_) / "absent" / "b.stl";
    std::strcpy(sstate[104], f.c_str());
    EXPECT_EQ(lance(30138, {e}), 0);
    EXPECT_EQ(ecran().fichiers, (std::vector<std::string>{"612 " + f.string()}));
    EXPECT_FALSE(fs::exists(f));
    // A solid without a body writes nothing and says nothing.
    ecran().fichiers.clear();
    const int vide = solide(150, nullptr);
    EXPECT_EQ(lance(30138, {vide}), 0);
    EXPECT_TRUE(ecran().fichiers.empty());
}

}  // namespace
