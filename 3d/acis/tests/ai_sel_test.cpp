// Faces and edges of solids drawn and picked: the segments handed to the display, in their
// attributes, the pick loop answered by a script, the move of a body against proj_3d.
#include "ai_sel.h"
#include "ai_plan.h"
#include "ai_script.h"
#include "ai_test.h"
#include "gx_test.h"

#include "ba_att.h"
#include "ba_trc.h"
#include "bd_pla.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fic.h"
#include "bd_max.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Trsf.hxx>
#include <gp_Pln.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <dlfcn.h>

#include <deque>
#include <tuple>
#include <random>
#include <vector>

namespace {

// One segment handed to the display, with the drawing state it was drawn in.
struct Segment {
    int fenetre, plan, mode, couleur, style, epaisseur;
    double p[6];
};

struct Enregistreur {
    bool actif = false;
    std::vector<Segment> segments;
    int attributs[4] = {0, 0, 0, 0};  // mode, colour, style, width made current last
    int syncs = 0;
    std::deque<std::pair<int, int>> reponses;  // (function code, answer) of question 92
    bool questions_reelles = false;             // question 92 asked on the screen
    int questions = 0;
};

Enregistreur& enr()
{
    static Enregistreur e;
    return e;
}

template <class F>
F suivante(const char* nom)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nom));
}

}  // namespace

// The display layer's entries, recorded while a test listens, else passed on.
int plelement(int type, int window, int plane, double* data, char* text)
{
    if (!enr().actif) {
        static auto f = suivante<int (*)(int, int, int, double*, char*)>("_Z9plelementiiiPdPc");
        return f ? f(type, window, plane, data, text) : 0;
    }
    const int* a = enr().attributs;
    Segment s{window, plane, a[0], a[1], a[2], a[3], {}};
    EXPECT_EQ(type, 2);
    for (int i = 0; i < 6; ++i) s.p[i] = data[i];
    EXPECT_EQ(data[6], 0);
    EXPECT_EQ(data[7], 0);
    EXPECT_EQ(data[8], 0);
    enr().segments.push_back(s);
    return 0;
}

// The drawing attributes made current, noted as they are asked.
int init_attribut_tracer()
{
    if (enr().actif) {
        int* a = enr().attributs;
        a[0] = istate[IS_MODE_TRACE], a[1] = istate[IS_ATTR_COULEUR], a[2] = istate[IS_ATTR_TYPE_TRAIT], a[3] = istate[IS_ATTR_EPAISSEUR];
    }
    static auto f = suivante<int (*)()>("_Z20init_attribut_tracerv");
    return f ? f() : 1;
}

void grx_sync_server()
{
    if (!enr().actif || enr().questions_reelles) {
        static auto f = suivante<void (*)()>("_Z15grx_sync_serverv");
        if (f) f();
        return;
    }
    ++enr().syncs;
}

int question_mess(int message, int groupe, int* fenetre, int* reponse)
{
    if (aitest::script().actif) return aitest::question_scriptee(message, groupe, reponse);
    if (!enr().actif || enr().questions_reelles) {
        static auto f = suivante<int (*)(int, int, int*, int*)>("_Z13question_messiiPiS_");
        return f ? f(message, groupe, fenetre, reponse) : 17;
    }
    EXPECT_EQ(message, 92);
    ++enr().questions;
    if (enr().reponses.empty()) return 17;
    const auto [code, r] = enr().reponses.front();
    enr().reponses.pop_front();
    *reponse = r;
    return code;
}

namespace {

class Selection : public aitest::Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        tolerances_.emplace();
        enr() = {};
        enr().actif = true;
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = 1;
        // Window 1 looks down the z axis onto plane 1.
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        std::copy(vue, vue + 12, ma[1]);
        np[1] = 1;
    }
    void TearDown() override
    {
        enr() = {};
        tolerances_.reset();
        Base::TearDown();
    }
    // A numbered solid of plane 1, colour 3, line 205 (width 2, style 5).
    static int numerote(BODY* b, bool numeros = true, bool boite = true)
    {
        if (numeros) cree_attrib_body(b);
        const int e = solide(150, b);
        // A solid keeps its body's box as its two points.
        double bx[6];
        if (boite && lecture_boite_body(b, bx) == 0) e_tabfca(3, 2, bx, e);
        e_plan(1, e);
        e_color(3, e);
        e_trait(205, e);
        return e;
    }
    // The heights of the segments drawn: one per segment (they are all level here).
    static std::vector<double> hauteurs(const std::vector<Segment>& s)
    {
        std::vector<double> h;
        for (const Segment& x : s) h.push_back(x.p[2]);
        return h;
    }
    // The number of the body's face lying at height z.
    static int face_a(BODY* b, double z)
    {
        ENTITY_LIST f;
        api_get_faces(b, f);
        for (int i = 0; i < f.count(); ++i) {
            ENTITY_LIST a;
            api_get_edges(f[i], a);
            const EDGE* e = static_cast<EDGE*>(a[0]);
            if (std::fabs(e->start_pos().z() - z) < 1e-9 && std::fabs(e->end_pos().z() - z) < 1e-9) {
                ATTRIB* at = find_attrib(f[i], ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1);
                return at ? static_cast<ATTRIB_PTR*>(at)->ref_value : -1;
            }
        }
        return -2;
    }
    std::optional<aitest::Tolerances> tolerances_;
};

// A box and a level square sheet above it: three faces under a point of the square.
BODY* boite_et_feuille()
{
    BRep_Builder bb;
    TopoDS_Compound c;
    bb.MakeCompound(c);
    bb.Add(c, BRepPrimAPI_MakeBox(10, 20, 10).Shape());
    bb.Add(c, BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 20), gp_Dir(0, 0, 1)), 0, 10, 0, 20).Face());
    return kit::make_registered_body(c);
}

// The heights each answer script highlights (colour 5, drawn in mode 0) and redraws, and what it
// picks.
TEST_F(Selection, ThePickLoopFollowsItsAnswers)
{
    BODY* b = boite_et_feuille();
    const int e = numerote(b);
    const int f20 = face_a(b, 20), f10 = face_a(b, 10), f0 = face_a(b, 0);
    ASSERT_GT(f20, 0);
    ASSERT_GT(f10, 0);
    ASSERT_GT(f0, 0);
    struct Cas {
        const char* quoi;
        std::deque<std::pair<int, int>> reponses;
        int code, genre, numero;
        std::vector<double> eclairees;  // heights highlighted in turn
    };
    const std::vector<Cas> cas = {
        {"chosen at once", {{0, 2}}, 0, 2, f20, {20}},
        {"three times round", {{0, 3}, {0, 3}, {0, 3}, {0, 2}}, 0, 2, f20, {20, 10, 0, 20}},
        {"the second", {{0, 3}, {0, 2}}, 0, 2, f10, {20, 10}},
        {"none, then chosen", {{0, 1}, {0, 2}}, 0, -1, -1, {20}},
        {"none, then the first again", {{0, 1}, {0, 3}, {0, 2}}, 0, 2, f20, {20, 20}},
        {"back, then chosen", {{35, 0}, {0, 2}}, 0, -1, -1, {20}},
        {"another answer changes nothing", {{0, 7}, {0, 2}}, 0, 2, f20, {20}},
        {"cancelled", {{0, 3}, {17, 0}}, 17, -1, -1, {20, 10}},
    };
    // A first pick round every hit makes the entities the body keeps for their faces and edges.
    {
        enr().reponses = {{0, 3}, {0, 3}, {0, 3}, {0, 2}};
        int genre = 9, numero = 9;
        a6_select_face(e, 1, 5, 10, &genre, &numero);
    }
    for (const Cas& c : cas) {
        enr().segments.clear();
        enr().reponses = c.reponses;
        const kit_counts avant = kit_live_counts();
        int genre = 9, numero = 9;
        EXPECT_EQ(a6_select_face(e, 1, 5, 10, &genre, &numero), c.code) << c.quoi;
        EXPECT_TRUE(enr().reponses.empty()) << c.quoi;
        EXPECT_EQ(genre, c.genre) << c.quoi;
        EXPECT_EQ(numero, c.numero) << c.quoi;
        EXPECT_TRUE(kit_live_counts() == avant) << c.quoi << ": nothing is left behind";
        // Highlights: colour 5, style 0, width 0, drawn; redraws: erased in 5, then 3, 5, 2.
        std::vector<double> eclairees;
        for (size_t i = 0; i < enr().segments.size(); ++i) {
            const Segment& s = enr().segments[i];
            EXPECT_EQ(s.plan, 1);
            EXPECT_EQ(s.fenetre, 1);
            if (s.mode == 0 && s.couleur == 5) {
                EXPECT_EQ(s.style, 0);
                EXPECT_EQ(s.epaisseur, 0);
                if (eclairees.empty() || i == 0 || enr().segments[i - 1].couleur != 5 || enr().segments[i - 1].mode != 0)
                    eclairees.push_back(s.p[2]);
            } else if (s.mode == -4) {
                EXPECT_EQ(s.couleur, 5);
            } else {
                EXPECT_EQ((std::vector<int>{s.mode, s.couleur, s.style, s.epaisseur}), (std::vector<int>{0, 3, 5, 2}));
            }
        }
        EXPECT_EQ(eclairees, c.eclairees) << c.quoi;
    }
}

// Faces without numbers, edges under the cursor, nothing under it, an element without a body,
// and the near face of a tall building in millimetres.
TEST_F(Selection, WhatIsPicked)
{
    int genre = 9, numero = 9;
    const int sans = numerote(boite_et_feuille(), false);
    enr().reponses = {{0, 2}};
    EXPECT_EQ(a6_select_face(sans, 1, 5, 10, &genre, &numero), 0);
    EXPECT_EQ(genre, 2);
    EXPECT_EQ(numero, -1);
    // On the box's edge x = 0, y = 0 .. 20 of its top.
    BODY* b = aitest::boite(10, 20, 10);
    const int e = numerote(b);
    enr().reponses = {{0, 2}};
    EXPECT_EQ(a6_select_face(e, 1, 0, 10, &genre, &numero), 0);
    EXPECT_EQ(genre, 1);
    ENTITY_LIST a;
    api_get_edges(b, a);
    int attendu = -1;
    for (int i = 0; i < a.count(); ++i) {
        const EDGE* x = static_cast<EDGE*>(a[i]);
        if (std::fabs(x->start_pos().x()) < 1e-9 && std::fabs(x->end_pos().x()) < 1e-9 &&
            std::fabs(x->start_pos().z() - 10) < 1e-9 && std::fabs(x->end_pos().z() - 10) < 1e-9)
            attendu = static_cast<ATTRIB_PTR*>(find_attrib(a[i], ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1))->ref_value;
    }
    EXPECT_EQ(numero, attendu);
    // Beside the box: nothing, no question.
    enr().questions = 0;
    EXPECT_EQ(a6_select_face(e, 1, 50, 50, &genre, &numero), 0);
    EXPECT_EQ(genre, -1);
    EXPECT_EQ(numero, -1);
    EXPECT_EQ(enr().questions, 0);
    // No body: 17, outputs untouched.
    genre = numero = 9;
    EXPECT_EQ(a6_select_face(solide(150, nullptr), 1, 5, 5, &genre, &numero), 17);
    EXPECT_EQ(genre, 9);
    EXPECT_EQ(numero, 9);
    // A building 40 m tall in millimetres: its roof is what the first candidate is.
    // With the box the element keeps, and without one (the body's own then).
    for (bool boite : {true, false}) {
        BODY* tour = aitest::boite(20000, 10000, 40000);
        const int t = numerote(tour, true, boite);
        enr().reponses = {{0, 2}};
        EXPECT_EQ(a6_select_face(t, 1, 5000, 5000, &genre, &numero), 0);
        EXPECT_EQ(genre, 2);
        EXPECT_EQ(numero, face_a(tour, 40000)) << boite;
    }
}

// A box stored in the frame of plane 2 (turned a quarter about x and moved) is picked where it
// lies in plane 1's frame, with the same faces as the same box made there.
TEST_F(Selection, AnElementOfAnotherPlaneFindsTheSameFaces)
{
    aitest::plan_2_tourne();
    int err = 0;
    ASSERT_NE(validite_projection(1, 2, &err), 0) << "plane 2 differs from plane 1";
    // The base box [100, 110] x [40, 60] x [0, 30] in plane 2's coordinates: x - 100, z, 50 - y.
    gp_Trsf t;
    t.SetValues(1, 0, 0, -100, 0, 0, 1, 0, 0, -1, 0, 50);
    const TopoDS_Shape base = BRepPrimAPI_MakeBox(gp_Pnt(100, 40, 0), gp_Pnt(110, 60, 30)).Shape();
    BODY* dans2 = kit::make_registered_body(BRepBuilderAPI_Transform(base, t, true).Shape());
    const int e2 = numerote(dans2);
    e_plan(2, e2);
    BODY* dans1 = kit::make_registered_body(base);
    const int e1 = numerote(dans1);
    for (const auto& [x, y, reponses] :
         {std::tuple{105.0, 50.0, 2}, std::tuple{105.0, 45.0, 3}, std::tuple{108.0, 59.0, 3}}) {
        int g1 = 9, n1 = 9, g2 = 9, n2 = 9;
        enr().reponses.assign(size_t(reponses - 2), {0, 3});
        enr().reponses.push_back({0, 2});
        EXPECT_EQ(a6_select_face(e1, 1, x, y, &g1, &n1), 0);
        enr().reponses.assign(size_t(reponses - 2), {0, 3});
        enr().reponses.push_back({0, 2});
        EXPECT_EQ(a6_select_face(e2, 1, x, y, &g2, &n2), 0);
        EXPECT_EQ(g1, 2);
        EXPECT_EQ(g2, g1) << x << "," << y;
        EXPECT_EQ(n2, n1) << x << "," << y;
    }
}

// Each kit step of a pick failed in turn: the answer the whole pick gives, or nothing picked;
// nothing left behind.
TEST_F(Selection, FaultSweep)
{
    BODY* b = boite_et_feuille();
    const int e = numerote(b);
    const int f10 = face_a(b, 10);
    auto pique = [&](int* genre, int* numero) {
        enr().reponses = {{0, 3}, {0, 2}};
        const int r = a6_select_face(e, 1, 5, 10, genre, numero);
        enr().reponses.clear();
        return r;
    };
    int genre = 9, numero = 9;
    ASSERT_EQ(pique(&genre, &numero), 0);
    ASSERT_EQ(genre, 2);
    ASSERT_EQ(numero, f10);
    const kit_counts avant = kit_live_counts();
    bool fin = false;
    int vides = 0;
    for (long n = 1; n < 3000 && !fin; ++n) {
        genre = numero = 9;
        kit_test_fail_at(n);
        const int r = pique(&genre, &numero);
        fin = !kit_test_fault_fired();
        kit_test_fail_at(0);
        EXPECT_TRUE(r == 0 || r == 17) << n;
        const bool entier = genre == 2 && numero == f10;
        const bool rien = genre == -1 && numero == -1;
        EXPECT_TRUE(entier || rien || (genre == 2 && r == 0)) << n << " " << genre << " " << numero;
        vides += rien;
        EXPECT_TRUE(kit_live_counts() == avant) << n;
    }
    EXPECT_TRUE(fin);
    EXPECT_GT(vides, 0);
}

// Drawing: each segment of each edge once, in the given attributes, or erased then redrawn in
// the element's; a reversed edge over the same points; edges without geometry draw nothing and
// still synchronise.
TEST_F(Selection, EdgesDrawn)
{
    BODY* cyl = aitest::cylindre(3, 5);
    const int e = numerote(cyl);
    istate[IS_MODE_TRACE] = 0;
    rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.001;
    trace_face_acis(cyl, 1, -1, e, 7, 1, 2);
    const std::vector<Segment> avant = enr().segments;
    ASSERT_GT(avant.size(), 20u);
    EXPECT_EQ(enr().syncs, 1);
    for (const Segment& s : avant)
        EXPECT_EQ((std::vector<int>{s.mode, s.couleur, s.style, s.epaisseur}), (std::vector<int>{0, 7, 1, 2}));
    // Every point within 10 x the display precision of the cylinder.
    for (const Segment& s : avant)
        for (int k = 0; k < 2; ++k) {
            const double r = std::hypot(s.p[3 * k], s.p[3 * k + 1]);
            EXPECT_TRUE(std::fabs(r - 3) < 1e-9 || r < 1e-9 + 3) << r;
        }
    // In the element's attributes: each segment erased, then drawn in colour 3, style 5, width 2.
    enr().segments.clear();
    trace_face_acis(cyl, 1, 0, e, 7, 1, 2);
    ASSERT_EQ(enr().segments.size(), 2 * avant.size());
    EXPECT_EQ(enr().segments.front().mode, -4);
    EXPECT_EQ(enr().segments.back().mode, 0);
    EXPECT_EQ(enr().segments.back().couleur, 3);
    EXPECT_EQ(enr().segments.back().style, 5);
    EXPECT_EQ(enr().segments.back().epaisseur, 2);
    EXPECT_EQ(istate[IS_MODE_TRACE], 0);
    // Reversed edges: the same segments, each either way round.
    auto cle = [](const Segment& s) {
        std::array<double, 6> a{}, b{};
        for (int i = 0; i < 3; ++i) a[i] = s.p[i], a[3 + i] = s.p[3 + i], b[i] = s.p[3 + i], b[3 + i] = s.p[i];
        for (double& x : a) x = std::round(x * 1e9) / 1e9;
        for (double& x : b) x = std::round(x * 1e9) / 1e9;
        return std::min(a, b);
    };
    std::vector<std::array<double, 6>> droits, inverses;
    for (const Segment& s : avant) droits.push_back(cle(s));
    kit_test_report_reversed_edges(1);
    enr().segments.clear();
    trace_face_acis(cyl, 1, -1, e, 7, 1, 2);
    kit_test_report_reversed_edges(0);
    for (const Segment& s : enr().segments) inverses.push_back(cle(s));
    std::sort(droits.begin(), droits.end());
    std::sort(inverses.begin(), inverses.end());
    EXPECT_EQ(inverses, droits);
    // A sphere's pole edges have no curve: nothing drawn, the server still synchronised.
    BODY* sphere = garde(kit::make_registered_body(BRepPrimAPI_MakeSphere(2).Shape()));
    ENTITY_LIST aretes, poles;
    api_get_edges(sphere, aretes);
    for (int i = 0; i < aretes.count(); ++i)
        if (!static_cast<EDGE*>(aretes[i])->has_curve()) poles.add(aretes[i]);
    ASSERT_EQ(poles.count(), 2);
    enr().segments.clear();
    enr().syncs = 0;
    trace_face_acis(poles[0], 1, -1, e, 7, 1, 2);
    a6_trace_sequence_edge(poles, 1, 4, 0, 1);
    EXPECT_TRUE(enr().segments.empty());
    EXPECT_EQ(enr().syncs, 2);
    // A sequence: the coarse tolerance, its own attributes.
    ENTITY_LIST cercles;
    api_get_edges(cyl, cercles);
    a6_trace_sequence_edge(cercles, 1, 4, 0, 1);
    ASSERT_FALSE(enr().segments.empty());
    EXPECT_LT(enr().segments.size(), avant.size());
    for (const Segment& s : enr().segments)
        EXPECT_EQ((std::vector<int>{s.couleur, s.style, s.epaisseur}), (std::vector<int>{4, 0, 1}));
}

// The body moved by the current change of frame lands where proj_3d puts its points: 100
// random points of a wire, on a rotated and translated frame.
TEST_F(Selection, TheMoveOfABodyIsProj3d)
{
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-100, 100), a(-M_PI, M_PI);
    // A rotation by three random angles, and two random origins.
    const double x = a(g), y = a(g), z = a(g);
    const double rx[9] = {1, 0, 0, 0, std::cos(x), std::sin(x), 0, -std::sin(x), std::cos(x)};
    const double ry[9] = {std::cos(y), 0, -std::sin(y), 0, 1, 0, std::sin(y), 0, std::cos(y)};
    const double rz[9] = {std::cos(z), std::sin(z), 0, -std::sin(z), std::cos(z), 0, 0, 0, 1};
    double t[9], m[9];
    mat_pro_bdd(rx, ry, t);
    mat_pro_bdd(t, rz, m);
    const double o1[3] = {u(g), u(g), u(g)}, o2[3] = {u(g), u(g), u(g)};
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(affecte_repere_3d(m, o1, id, o2), 0);
    std::vector<double> pts;
    for (int i = 0; i < 100; ++i) pts.insert(pts.end(), {u(g), u(g), u(g)});
    std::vector<EDGE*> aretes;
    for (int i = 0; i + 1 < 100; ++i) {
        EDGE* e = nullptr;
        ASSERT_TRUE(api_curve_line(position(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]),
                                   position(pts[3 * i + 3], pts[3 * i + 4], pts[3 * i + 5]), e)
                        .ok());
        aretes.push_back(e);
    }
    BODY* fil = nullptr;
    ASSERT_TRUE(api_make_ewire(int(aretes.size()), aretes.data(), fil).ok());
    garde(fil);
    ASSERT_EQ(a6_proj_3d(fil), 0);
    ASSERT_TRUE(api_change_body_trans(fil, nullptr, 0).ok());
    std::vector<double> attendus = pts;
    proj_3d(100, attendus.data());
    double pire = 0;
    int vus = 0;
    for (TopExp_Explorer v(kit::shape_of(fil), TopAbs_VERTEX); v.More(); v.Next(), ++vus) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
        double proche = 1e300;
        for (int i = 0; i < 100; ++i)
            proche = std::min(proche, std::hypot(p.X() - attendus[3 * i], p.Y() - attendus[3 * i + 1], p.Z() - attendus[3 * i + 2]));
        pire = std::max(pire, proche);
    }
    EXPECT_GE(vus, 100);
    EXPECT_LT(pire, 1e-12);
    EXPECT_EQ(a6_proj_3d(nullptr), 1);
}

}  // namespace

namespace {

// The pick loop on a real window: question 92 ("Direction shown -Accept -Reverse") answered by
// the user's keys, the segments still recorded.
class PickOnScreen : public gxtest::Graphics {
  protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        affecte_tolc(1e-4, 1e-8, 4 * std::atan(1.0), 999999999.9);
        ASSERT_EQ(ouvre_acis(), 0);
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        g_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(g_, 0);
        select_fenetre(g_);
        setscale(0, 600, 0, 400);
        delai_script_ = std::chrono::milliseconds(400);
        settle();
        enr() = {};
        enr().actif = enr().questions_reelles = true;
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        std::copy(vue, vue + 12, ma[g_]);
        np[g_] = 1;
    }
    void TearDown() override
    {
        enr() = {};
        if (corps_) api_delent(corps_);
        ferme_fenetre_message();
        efface_question(0);
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    zvtest::TempDir dir_;
    int g_ = -1;
    BODY* corps_ = nullptr;
};

TEST_F(PickOnScreen, TheUserCyclesThroughTheFacesWithTheKeys)
{
    corps_ = boite_et_feuille();
    cree_attrib_body(corps_);
    const int e = aj_bdd_elt();
    e_type(150, e);
    e_exis(e);
    e_plan(1, e);
    e_color(3, e);
    cre_aci_elt(e);
    ACISBODY a{corps_};
    e_struct_aci_elt(&a, e);
    ENTITY_LIST faces;
    api_get_faces(corps_, faces);
    struct Cas {
        const char* touches;
        bool echap;
        int code, genre;
        std::vector<double> eclairees;
    };
    for (const Cas& c : {Cas{"rrra", false, 0, 2, {20, 10, 0, 20}}, Cas{"ra", false, 0, 2, {20, 10}},
                         Cas{"r", true, 17, -1, {20, 10}}}) {
        enr().segments.clear();
        struct R {
            int code = -9, genre = -9, numero = -9;
        };
        const R r = joue(
            [&] {
                R x;
                x.code = a6_select_face(e, g_, 5, 10, &x.genre, &x.numero);
                return x;
            },
            [&] {
                // One key per question, each once the question is asked again.
                for (const char* k = c.touches; *k; ++k) {
                    attend_fenetre("Question");
                    usleep(400000);
                    const char t[2] = {*k, 0};
                    tape(t);
                    usleep(600000);
                    if (k == c.touches + 1 && c.touches[2]) screenshot("solid_pick_question");
                }
                if (c.echap) {
                    attend_fenetre("Question");
                    usleep(400000);
                    touche(XK_Escape);
                }
            });
        EXPECT_EQ(r.code, c.code) << c.touches;
        EXPECT_EQ(r.genre, c.genre) << c.touches;
        std::vector<double> eclairees;
        for (size_t i = 0; i < enr().segments.size(); ++i) {
            const Segment& s = enr().segments[i];
            const bool haut = s.mode == 0 && s.couleur == 5;
            if (haut && (i == 0 || !(enr().segments[i - 1].mode == 0 && enr().segments[i - 1].couleur == 5)))
                eclairees.push_back(s.p[2]);
        }
        EXPECT_EQ(eclairees, c.eclairees) << c.touches;
        if (c.genre == 2) {
            ATTRIB* at = nullptr;
            for (int i = 0; i < faces.count(); ++i) {
                ENTITY_LIST l;
                api_get_edges(faces[i], l);
                if (std::fabs(static_cast<EDGE*>(l[0])->start_pos().z() - eclairees.back()) < 1e-9)
                    at = find_attrib(faces[i], ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1);
            }
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(r.numero, static_cast<ATTRIB_PTR*>(at)->ref_value) << c.touches;
        }
    }
}

}  // namespace
