// The body sweep headless on kit bodies: volumes against closed forms and against the engine's
// own union of the body, its moved copy and the prism of its section; the attributes the faces
// keep; failures that leave the body as it was.
#include "ai_test.h"
#include "ai_swp.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

class BalayageCorps : public aitest::Base {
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
    std::optional<aitest::Tolerances> tolerances_;
};

BODY* corps_de(const TopoDS_Shape& s) { return kit::make_registered_body(s); }

int compte(BODY* b, TopAbs_ShapeEnum k)
{
    TopTools_IndexedMapOfShape m;
    TopExp::MapShapes(kit::shape_of(b), k, m);
    return m.Extent();
}

// Edges of the body's faces that only one face uses.
int aretes_libres(const TopoDS_Shape& s)
{
    TopTools_IndexedDataMapOfShapeListOfShape m;
    TopExp::MapShapesAndAncestors(s, TopAbs_EDGE, TopAbs_FACE, m);
    int n = 0;
    for (int i = 1; i <= m.Extent(); ++i) {
        if (BRep_Tool::Degenerated(TopoDS::Edge(m.FindKey(i)))) continue;
        if (m(i).Extent() < 2) ++n;
    }
    return n;
}

// Split and sweep as the callers run them; the two outcomes' error numbers.
std::pair<int, int> balaie(BODY* b, const vector& v)
{
    const int e1 = api_vek_split_faces(b, normalise(v)).error_number();
    const int e2 = api_vek_sweep_body(b, v).error_number();
    return {e1, e2};
}

// The whole state of a body: its shape's identity, its faces' addresses and every attribute
// value on its edges and faces, its volume.
std::string etat(BODY* b)
{
    std::ostringstream o;
    o << kit::shape_of(b).TShape().get() << " " << aitest::volume(b);
    ENTITY_LIST e, f;
    api_get_edges(b, e);
    api_get_faces(b, f);
    for (ENTITY_LIST* l : {&e, &f})
        for (int i = 0; i < l->count(); ++i) {
            o << " " << (*l)[i] << ":";
            for (ATTRIB* a = find_attrib((*l)[i]); a; a = find_next_attrib(a))
                o << a->type_name() << (is_ATTRIB_PTR(a) ? static_cast<ATTRIB_PTR*>(a)->ref_value : -1) << ",";
        }
    return o.str();
}

TopoDS_Shape tore(double R, double r) { return BRepPrimAPI_MakeTorus(R, r).Shape(); }

// Boxes, a cylinder across its axis, spheres, a torus along its axis, vectors short and long:
// one valid closed solid of the closed form's volume.
TEST_F(BalayageCorps, VolumesOfClosedForms)
{
    struct Cas {
        const char* quoi;
        TopoDS_Shape corps;
        vector v;
        double attendu;
    };
    const double a = 10, b = 20, c = 30;
    auto pave = [&](const vector& v) { return a * b * c + b * c * std::fabs(v.x()) + a * c * std::fabs(v.y()) + a * b * std::fabs(v.z()); };
    const TopoDS_Shape boite = BRepPrimAPI_MakeBox(a, b, c).Shape();
    const vector diag = 6.0 * normalise(vector(1, 1, 1));
    std::vector<Cas> cas = {
        {"box along its normal", boite, vector(0, 0, 7), pave(vector(0, 0, 7))},
        {"box backwards", boite, vector(-15, 0, 0), pave(vector(-15, 0, 0))},
        {"box slanted", boite, vector(3, -4, 5), pave(vector(3, -4, 5))},
        {"box by a tiny vector", boite, vector(0, 0.01, 0), pave(vector(0, 0.01, 0))},
        {"box by a long vector", boite, vector(0, 0, 1000), pave(vector(0, 0, 1000))},
        {"cylinder across its axis", BRepPrimAPI_MakeCylinder(10, 20).Shape(), vector(30, 0, 0), 2000 * M_PI + 12000},
        {"sphere", BRepPrimAPI_MakeSphere(5).Shape(), vector(0, 0, 9), M_PI * 25 * 9 + 4 * M_PI * 125 / 3},
        {"sphere slanted", BRepPrimAPI_MakeSphere(gp_Pnt(3, 2, 1), 4).Shape(), diag, M_PI * 16 * 6 + 4 * M_PI * 64 / 3},
        {"torus along its axis", tore(20, 5), vector(0, 0, 8), 2 * M_PI * M_PI * 20 * 25 + 4 * M_PI * 20 * 5 * 8},
    };
    for (const Cas& k : cas) {
        BODY* corps = garde(corps_de(k.corps));
        const auto [e1, e2] = balaie(corps, k.v);
        ASSERT_EQ(e1, 0) << k.quoi;
        ASSERT_EQ(e2, 0) << k.quoi;
        const TopoDS_Shape& s = kit::shape_of(corps);
        EXPECT_EQ(compte(corps, TopAbs_SOLID), 1) << k.quoi;
        EXPECT_TRUE(BRepCheck_Analyzer(s).IsValid()) << k.quoi;
        EXPECT_EQ(aretes_libres(s), 0) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps), k.attendu, 1e-6 * k.attendu) << k.quoi;
        EXPECT_FALSE(corps->is_2d()) << k.quoi;
    }
}

// Random boxes by random vectors against the closed form.
TEST_F(BalayageCorps, RandomBoxes)
{
    std::mt19937 g(30235);
    std::uniform_real_distribution<double> cote(1, 50), comp(-40, 40);
    for (int i = 0; i < 8; ++i) {
        const double a = cote(g), b = cote(g), c = cote(g);
        const gp_Pnt o(comp(g), comp(g), comp(g));
        const vector v(comp(g), comp(g), comp(g));
        BODY* corps = garde(corps_de(BRepPrimAPI_MakeBox(o, a, b, c).Shape()));
        const auto [e1, e2] = balaie(corps, v);
        ASSERT_EQ(e1 + e2, 0) << i;
        const double attendu = a * b * c + b * c * std::fabs(v.x()) + a * c * std::fabs(v.y()) + a * b * std::fabs(v.z());
        EXPECT_NEAR(aitest::volume(corps), attendu, 1e-6 * attendu) << i;
        EXPECT_EQ(compte(corps, TopAbs_SOLID), 1) << i;
    }
}

// The engine's own: the body, its moved copy and the prism of its section across the vector,
// fused; the same volume as the sweep on the same case.
TEST_F(BalayageCorps, AgainstTheEngine)
{
    struct Cas {
        const char* quoi;
        TopoDS_Shape corps, section;
        gp_Vec v;
    };
    const std::vector<Cas> cas = {
        {"cylinder", BRepPrimAPI_MakeCylinder(10, 20).Shape(),
         BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(gp_Pnt(0, 0, 0), gp::DX(), gp::DY())), -10, 10, 0, 20).Face(), gp_Vec(30, 0, 0)},
        {"sphere", BRepPrimAPI_MakeSphere(7).Shape(),
         BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 1)), -7, 7, -7, 7).Face(), gp_Vec(0, 5, 5)},
    };
    for (const Cas& k : cas) {
        gp_Trsf t;
        t.SetTranslation(k.v);
        // The section's square is cut to the body by the fuse with the body's own volume only
        // where the sphere's disk is: the sphere case takes the disk's prism alone.
        TopoDS_Shape prisme = BRepPrimAPI_MakePrism(k.section, k.v).Shape();
        if (std::string(k.quoi) == "sphere")
            prisme = BRepPrimAPI_MakePrism(
                         BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 1)), 7)).Edge()).Wire()).Face(), k.v)
                         .Shape();
        BRepAlgoAPI_Fuse f1(k.corps, BRepBuilderAPI_Transform(k.corps, t, true).Shape());
        BRepAlgoAPI_Fuse f2(f1.Shape(), prisme);
        ASSERT_TRUE(f2.IsDone()) << k.quoi;
        GProp_GProps props;
        BRepGProp::VolumeProperties(f2.Shape(), props);
        const double moteur = props.Mass();
        BODY* corps = garde(corps_de(k.corps));
        const auto [e1, e2] = balaie(corps, vector(k.v.X(), k.v.Y(), k.v.Z()));
        ASSERT_EQ(e1 + e2, 0) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps), moteur, 1e-6 * moteur) << k.quoi;
    }
}

// The faces that came from a numbered body keep one ATTRIB_PTR each, with the number of the
// face they came from; the side faces have none. A body without numbers ends without any.
TEST_F(BalayageCorps, FacesKeepTheirNumbers)
{
    BODY* corps = garde(aitest::cylindre(10, 20));
    ASSERT_EQ(cree_attrib_body(corps), 0);
    std::set<int> origines;
    ENTITY_LIST f0;
    api_get_faces(corps, f0);
    for (int i = 0; i < f0.count(); ++i) origines.insert(attrib_ptr_de(f0[i])->ref_value);
    ASSERT_EQ(origines.size(), 3u);
    const auto [e1, e2] = balaie(corps, vector(30, 0, 0));
    ASSERT_EQ(e1 + e2, 0);
    ENTITY_LIST f;
    api_get_faces(corps, f);
    int cotes = 0;
    std::map<int, int> par_origine;
    for (int i = 0; i < f.count(); ++i) {
        int n = 0, valeur = 0;
        for (ATTRIB* a = find_attrib(f[i], ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE); a;
             a = find_next_attrib(a, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE), ++n)
            valeur = static_cast<ATTRIB_PTR*>(a)->ref_value;
        EXPECT_LE(n, 1);
        if (n == 0) {
            ++cotes;
            continue;
        }
        EXPECT_TRUE(origines.count(valeur)) << valeur;
        ++par_origine[valeur];
    }
    // The slot: two flat sides swept from the silhouettes, two half cylinders, two ends.
    EXPECT_EQ(f.count(), 6);
    EXPECT_EQ(cotes, 2);
    // The cylinder's number on both halves, each end's on its end.
    std::multiset<int> nombres;
    for (auto [o, n] : par_origine) nombres.insert(n);
    EXPECT_EQ(nombres, std::multiset<int>({1, 1, 2}));
    // No system mark of the split is left.
    ENTITY_LIST e;
    api_get_edges(corps, e);
    for (int i = 0; i < e.count(); ++i) EXPECT_EQ(find_attrib(e[i], ATTRIB_SYS_TYPE), nullptr);

    BODY* nu = garde(aitest::boite(10, 10, 10));
    ASSERT_EQ(balaie(nu, vector(0, 0, 5)), std::make_pair(0, 0));
    EXPECT_TRUE(aitest::numeros(nu).empty());
}

// The split alone: a cylinder across its axis in two halves along its silhouettes, a sphere in
// two along its great circle, a box untouched; the volume kept.
TEST_F(BalayageCorps, TheSplitCutsAlongSilhouettes)
{
    struct Cas {
        const char* quoi;
        TopoDS_Shape corps;
        unit_vector d;
        int faces;
    };
    const std::vector<Cas> cas = {
        // Two halves, the one the seam crosses parted by it.
        {"cylinder across", BRepPrimAPI_MakeCylinder(10, 20).Shape(), unit_vector(1, 0, 0), 5},
        {"cylinder along", BRepPrimAPI_MakeCylinder(10, 20).Shape(), unit_vector(0, 0, 1), 3},
        {"sphere", BRepPrimAPI_MakeSphere(5).Shape(), unit_vector(0, 0, 1), 2},
        {"box", BRepPrimAPI_MakeBox(1, 2, 3).Shape(), unit_vector(1, 1, 0), 6},
        {"torus along", tore(20, 5), unit_vector(0, 0, 1), 2},
    };
    for (const Cas& k : cas) {
        BODY* corps = garde(corps_de(k.corps));
        const double v0 = aitest::volume(corps);
        ASSERT_TRUE(api_vek_split_faces(corps, k.d).ok()) << k.quoi;
        EXPECT_EQ(compte(corps, TopAbs_FACE), k.faces) << k.quoi;
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(corps)).IsValid()) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps), v0, 1e-6 * v0) << k.quoi;
    }
}

// Failures give an error and leave the body as it was, compared whole: a vector below tolC
// (388), no face looking along the vector (a sheet facing away), no free edge (a sphere not
// split, its one face looking along), and a fault at every step of the kit in turn.
TEST_F(BalayageCorps, FailuresLeaveTheBody)
{
    BODY* boite = garde(aitest::boite(10, 20, 30));
    cree_attrib_body(boite);
    std::string avant = etat(boite);
    EXPECT_EQ(api_vek_sweep_body(boite, vector(0, 0, 0.5 * tolC)).error_number(), 388);
    EXPECT_EQ(etat(boite), avant);

    BODY* feuille = garde(corps_de(BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp::DZ()), 0, 1, 0, 1).Face()));
    avant = etat(feuille);
    EXPECT_EQ(api_vek_sweep_body(feuille, vector(0, 0, -3)).error_number(), api_errmod.message_code(0));
    EXPECT_EQ(etat(feuille), avant);

    BODY* sphere = garde(corps_de(BRepPrimAPI_MakeSphere(5).Shape()));
    avant = etat(sphere);
    EXPECT_EQ(api_vek_sweep_body(sphere, vector(4, 0, 0)).error_number(), api_errmod.message_code(0));
    EXPECT_EQ(etat(sphere), avant);

    // A fault at each step in turn: the sweep fails with it, or (past the last step) succeeds.
    int echecs = 0;
    for (long n = 1; n < 4000; n += 37) {
        BODY* b = garde(aitest::cylindre(10, 20));
        cree_attrib_body(b);
        const std::string av = etat(b);
        const long corps_avant = kit_live_counts().bodies;
        kit_test_fail_at(n);
        testing::internal::CaptureStdout();
        const auto [e1, e2] = balaie(b, vector(30, 0, 0));
        testing::internal::GetCapturedStdout();
        const bool tire = kit_test_fault_fired();
        kit_test_fail_at(0);
        if (!tire) {
            EXPECT_EQ(e1 + e2, 0) << n;
            break;
        }
        ++echecs;
        const int e = e1 ? e1 : e2;
        EXPECT_NE(e, 0) << n;
        if (e1) {
            EXPECT_EQ(etat(b), av) << n;
        } else {
            EXPECT_NEAR(aitest::volume(b), 2000 * M_PI, 1e-6 * 2000 * M_PI) << n;
        }
        EXPECT_EQ(kit_live_counts().bodies, corps_avant) << n;
    }
    EXPECT_GT(echecs, 5);
}

// A side union that fails prints one line with its error and leaves the body as it was.
TEST_F(BalayageCorps, AFailedSideUnionIsPrinted)
{
    BODY* b = garde(aitest::boite(10, 20, 30));
    ASSERT_TRUE(api_vek_split_faces(b, unit_vector(0, 0, 1)).ok());
    const std::string avant = etat(b);
    kit_test_fail_call("api_boolean", 1);
    testing::internal::CaptureStdout();
    const int e = api_vek_sweep_body(b, vector(0, 0, 5)).error_number();
    const std::string sortie = testing::internal::GetCapturedStdout();
    kit_test_fail_call("", 0);
    EXPECT_EQ(e, KIT_INJECTED_FAULT);
    EXPECT_EQ(sortie, "Boolean failed 1010\n");
    EXPECT_EQ(etat(b), avant);
}

}  // namespace
