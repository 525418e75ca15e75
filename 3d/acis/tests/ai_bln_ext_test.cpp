// The vertex blend, the entity-pair blend, the sequence blend and the blend instruction on a real
// piece: monitors driven by scripted picks and answers, results against closed forms and the
// engine called directly, re-executions after the inputs changed, pieces saved and read back,
// and failures with the piece compared whole.
#include "ai_bln_cotes.h"
#include "ai_bln_script.h"
#include "ai_dessin_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"
#include "ai_scripte_test.h"

#include "ai_bln.h"
#include "ai_cmd.h"
#include "ai_mon.h"
#include "ai_pro.h"
#include "ba_dem.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_pce.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "ge_ecr.h"
#include "gx_test.h"
#include "io_fer.h"
#include "io_fic.h"
#include "zvacis.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <dlfcn.h>

#include <algorithm>

#include <functional>
#include <random>
#include <regex>
#include <string>

// --- the drawing of faces and edges, noted while a script is set --------------------------------

namespace {

// One drawing: the numbers of the entities drawn, face or edges, and the attributes.
struct Trace {
    bool face;
    std::vector<int> numeros;
    int couleur, style, epaisseur;
};
std::vector<Trace>& traces()
{
    static std::vector<Trace> t;
    return t;
}

}  // namespace

void trace_face_acis(ENTITY* entite, int plan, int mode, int elt, int couleur, int style, int epaisseur)
{
    if (aitest::script().actif) {
        traces().push_back({true, {a6_numero_ref(entite)}, couleur, style, epaisseur});
        return;
    }
    using F = void (*)(ENTITY*, int, int, int, int, int, int);
    static F f = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z15trace_face_acisP6ENTITYiiiiii"));
    if (f) f(entite, plan, mode, elt, couleur, style, epaisseur);
}

void a6_trace_sequence_edge(ENTITY_LIST& aretes, int plan, int couleur, int style, int epaisseur)
{
    if (aitest::script().actif) {
        Trace t{false, {}, couleur, style, epaisseur};
        for (int i = 0; i < aretes.count(); ++i) t.numeros.push_back(a6_numero_ref(aretes[i]));
        traces().push_back(t);
        return;
    }
    using F = void (*)(ENTITY_LIST&, int, int, int, int);
    static F f = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z22a6_trace_sequence_edgeR11ENTITY_LISTiiii"));
    if (f) f(aretes, plan, couleur, style, epaisseur);
}

namespace {

using aitest::compte;
using aitest::script;
using aitest::script_obj;
using aitest::volume_occ;

constexpr double PI = M_PI;

// An element's whole history record as text.
std::string histoire(int n)
{
    HistoireSolide h;
    h.lit(n);
    std::ostringstream o;
    for (int v : h.ent) o << v << " ";
    o << "|";
    for (int v : h.pnt) o << v << " ";
    o << "|";
    for (int v : h.mod) o << v << " ";
    o << "|";
    for (double v : h.dou) o << v << " ";
    o << "|";
    for (const TRIPLET& t : h.tri) o << t.p0 << " " << t.m0 << " " << t.p1 << " " << t.m1 << " " << t.pt[0] << " " << t.pt[1] << " " << t.pt[2] << " ";
    return o.str();
}

bool a_sommet(BODY* b, const position& p)
{
    ENTITY_LIST l;
    api_get_vertices(b, l);
    for (int i = 0; i < l.count(); ++i)
        if ((static_cast<VERTEX*>(l[i])->geometry()->coords() - p).len() < 1e-6) return true;
    return false;
}

class Suite : public aitest::BaseScriptee {
  protected:
    void SetUp() override
    {
        BaseScriptee::SetUp();
        bstate[BS_CHANFREIN_SOLIDE] = bstate[BS_RACCORD_ARETE_SEULE] = bstate[BS_CONVEXITE_RACCORD] = 0;
        istate[IS_GENRE_TRANSITION_RACCORD] = 1, istate[IS_GENRE_RACCORD_SEQUENCE] = 3, istate[IS_SECTION_RACCORD] = 0;
        aitest::libelles().clear();
        aitest::dernier_clic() = {};
    }
    // A numbered box element of the kernel's box, corner at the origin, of the type.
    static int boite_elt(double dx, double dy, double dz, int type = 153)
    {
        BODY* b = aitest::boite(dx, dy, dz);
        cree_attrib_body(b);
        return solide(type, b);
    }
    static int numerote_elt(const TopoDS_Shape& s, int type = 150)
    {
        BODY* b = kit::make_registered_body(s);
        cree_attrib_body(b);
        return solide(type, b);
    }
    static EDGE* arete_n(BODY* b, int i)
    {
        ENTITY_LIST l;
        api_get_edges(b, l);
        return static_cast<EDGE*>(l[i]);
    }
    // The index of the body's first edge whose ends satisfy the test, -1 when none.
    static int arete(BODY* b, const std::function<bool(const position&, const position&)>& t)
    {
        ENTITY_LIST l;
        api_get_edges(b, l);
        for (int i = 0; i < l.count(); ++i) {
            EDGE* e = static_cast<EDGE*>(l[i]);
            if (t(e->start_pos(), e->end_pos()) || t(e->end_pos(), e->start_pos())) return i;
        }
        return -1;
    }
    // A box edge between two corners.
    static int arete_entre(BODY* b, const position& p, const position& q)
    {
        return arete(b, [&](const position& a, const position& c) { return (a - p).len() < 1e-7 && (c - q).len() < 1e-7; });
    }
    // The number of the face all of whose vertices satisfy the test, 0 when none.
    static int face(BODY* b, const std::function<bool(const position&)>& t)
    {
        ENTITY_LIST l;
        api_get_faces(b, l);
        for (int i = 0; i < l.count(); ++i) {
            ENTITY_LIST v;
            api_get_vertices(l[i], v);
            bool tous = v.count() > 0;
            for (int k = 0; k < v.count(); ++k) tous = tous && t(static_cast<VERTEX*>(v[k])->geometry()->coords());
            if (tous) return a6_numero_ref(l[i]);
        }
        return 0;
    }
    static std::string& sortie()
    {
        static std::string s;
        return s;
    }
    // The entry run with the scripted inputs; its answer. The kit's printing is kept in sortie().
    static int lance(int (*entree)(int, int), int code)
    {
        script().actif = true;
        testing::internal::CaptureStdout();
        const int r = entree(code, 0);
        sortie() = testing::internal::GetCapturedStdout();
        script().actif = false;
        return r;
    }
    // The piece as text, each body by its volume and counts instead of its address.
    static std::string piece_entiere()
    {
        std::string s = std::regex_replace(aitest::piece(), std::regex(" body 0x[0-9a-f]+| body 0| body \\(nil\\)"), "");
        std::ostringstream o;
        o << s;
        for (int n = 0; !fin_elt(n); ++n)
            if (tes_aci_elt(n) && corps_elt(n)) {
                BODY* b = corps_elt(n);
                o << n << " volume " << aitest::volume(b) << " faces " << compte(b, TopAbs_FACE) << " edges "
                  << compte(b, TopAbs_EDGE) << " exists " << l_exis(n) << " valid " << valid_elt(n) << "\n";
            }
        return o.str();
    }
    static int dernier_valide() { return valid_elt(dernier_elt()) ? dernier_elt() : -1; }
    // Every body the piece holds kept by the test, so that the piece can be emptied.
    void garde_tout()
    {
        for (int n = 0; !fin_elt(n); ++n)
            if (tes_aci_elt(n) && corps_elt(n)) garde(corps_elt(n));
    }
    // The piece saved as nom.ZOR and nom.SAT read back into the emptied piece.
    void relit(const std::string& nom)
    {
        garde_tout();
        suppression_bdd();
        char lu[256] = "";
        ASSERT_EQ(lire_bdd_elt(dir_.c_str(), (nom + ".ZOR").c_str(), (nom + ".SAT").c_str(), lu), 1);
    }
    // The elements whose history holds the code, in order.
    static std::vector<int> de_code(int code)
    {
        std::vector<int> r;
        for (int k = 0; !fin_elt(k); ++k) {
            int c = 0;
            if (valid_elt(k) && tes_his(k) && l_ent_his(1, &c, k) && c == code) r.push_back(k);
        }
        return r;
    }
    // The element of the type read back last, -1 when none.
    static int lu_de_type(int type)
    {
        int r = -1;
        for (int n = 0; !fin_elt(n); ++n)
            if (valid_elt(n) && l_type(n) == type) r = n;
        return r;
    }
};

// --- the vertex blend -------------------------------------------------------------------------

class Coins : public Suite {
  protected:
    // The corner at the origin of a 20 x 30 x 40 box element picked by its x and y edges.
    int coin(int s, double r146, double r145, double r144, int chanfrein = 0, int feuilles = 0, int* retour = nullptr)
    {
        BODY* b = corps(s);
        const int ex = arete_entre(b, {0, 0, 0}, {20, 0, 0}), ey = arete_entre(b, {0, 0, 0}, {0, 30, 0});
        rstate[RS_RAYON_CONGE_SOLIDE_3] = r146, rstate[RS_RAYON_CONGE_SOLIDE_2] = r145, rstate[RS_RAYON_CONGE_SOLIDE] = r144;
        bstate[BS_CHANFREIN_SOLIDE] = chanfrein, bstate[BS_RACCORD_ARETE_SEULE] = feuilles;
        script_obj().piques = {{0, s, 0, ex * 10}, {0, s, 0, ey * 10}, {17, -1, 0, 0}};
        const int avant = dernier_elt();
        int r = lance(acis_objet_blend_ext, 30124);
        // The command continues: the next corner is cancelled.
        if (r == 30126) r = lance(acis_objet_blend_ext, 30126);
        if (retour) *retour = r;
        return dernier_elt() > avant && valid_elt(dernier_elt()) ? dernier_elt() : -1;
    }
};

// The three values on the corner's edges in the kit's order at the vertex: each far end face
// shows its edge's radius; equal radii remove the closed form, as the engine's own fillet does.
TEST_F(Coins, ThreeRadiiOnTheCornersEdges)
{
    const double L[3] = {20, 30, 40}, V = 20 * 30 * 40;
    struct Cas {
        double r146, r145, r144;
        int chanfrein;
    } cas[] = {{2, 2, 2, 0}, {1, 2, 3, 0}, {3, 1.5, 2, 0}, {2, 2, 2, 1}};
    for (const Cas& k : cas) {
        const int s = boite_elt(20, 30, 40);
        // The kit's order of the corner's edges, on the body before.
        ENTITY_LIST sv, ev;
        api_get_vertices(corps(s), sv);
        VERTEX* v0 = nullptr;
        for (int i = 0; i < sv.count(); ++i)
            if ((static_cast<VERTEX*>(sv[i])->geometry()->coords() - position(0, 0, 0)).len() < 1e-9) v0 = static_cast<VERTEX*>(sv[i]);
        ASSERT_NE(v0, nullptr);
        api_get_edges(v0, ev);
        ASSERT_EQ(ev.count(), 3);
        int axe[3];
        for (int j = 0; j < 3; ++j) {
            EDGE* e = static_cast<EDGE*>(ev[j]);
            const position far = (e->start_pos() - position(0, 0, 0)).len() < 1e-9 ? e->end_pos() : e->start_pos();
            axe[j] = far.x() > 1 ? 0 : far.y() > 1 ? 1 : 2;
        }
        const int n = coin(s, k.r146, k.r145, k.r144, k.chanfrein);
        ASSERT_GE(n, 0) << sortie();
        BODY* b = corps(n);
        EXPECT_EQ(l_type(n), 150);
        EXPECT_EQ(valid_elt(s), 0);
        EXPECT_NEAR(aitest::volume(corps(s)), V, 1e-9);
        // The record.
        int i0 = 0, i1 = 0, i2 = -1, ref = -1, m[6];
        double d[4];
        l_ent_his(0, &i0, n), l_ent_his(1, &i1, n), l_ent_his(2, &i2, n), l_pnt_his(0, &ref, n);
        for (int i = 0; i < 6; ++i) l_mod_his(i, &m[i], n);
        for (int i = 0; i < 4; ++i) l_dou_his(i, &d[i], n);
        EXPECT_EQ(i0, 30124 + k.chanfrein);
        EXPECT_EQ(i1, 30221);
        EXPECT_EQ(i2, 0);
        EXPECT_EQ(std::abs(ref), s);
        EXPECT_EQ(m[4], 0);
        EXPECT_EQ(m[5], 0);
        EXPECT_GT(m[1] * m[2] * m[3], 0);
        EXPECT_EQ(d[0], k.r146);
        EXPECT_EQ(d[1], k.r145);
        EXPECT_EQ(d[2], k.r144);
        EXPECT_EQ(d[3], 0);
        EXPECT_FALSE(a_sommet(b, {0, 0, 0}));
        const double r[3] = {k.r146, k.r145, k.r144};
        if (!k.chanfrein) {
            // Edge j of the kit's order carries value j: a quarter arc of that radius on the end
            // face across its far end.
            for (int j = 0; j < 3; ++j) {
                double best = 1e9;
                for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More(); x.Next()) {
                    BRepAdaptor_Curve a(TopoDS::Edge(x.Current()));
                    if (a.GetType() != GeomAbs_Circle) continue;
                    if (std::fabs(a.Circle().Location().Coord(axe[j] + 1) - L[axe[j]]) > 1e-9) continue;
                    best = std::min(best, std::fabs(a.Circle().Radius() - r[j]));
                }
                EXPECT_LT(best, 1e-9) << j << " " << r[j];
            }
        }
        if (k.r146 == k.r145 && k.r145 == k.r144 && !k.chanfrein) {
            const double rr = k.r146;
            double enleve = rr * rr * rr * (1 - PI / 6);
            for (double l : L) enleve += (1 - PI / 4) * rr * rr * (l - rr);
            EXPECT_NEAR((V - aitest::volume(b)) / enleve, 1, 1e-9);
            // The engine's fillet of the three edges at once.
            const TopoDS_Shape box = BRepPrimAPI_MakeBox(20, 30, 40).Shape();
            BRepFilletAPI_MakeFillet f(box);
            for (TopExp_Explorer x(box, TopAbs_EDGE); x.More(); x.Next()) {
                const TopoDS_Edge& e = TopoDS::Edge(x.Current());
                const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(e)), q = BRep_Tool::Pnt(TopExp::LastVertex(e));
                if (p.Distance(gp_Pnt(0, 0, 0)) < 1e-9 || q.Distance(gp_Pnt(0, 0, 0)) < 1e-9) f.Add(rr, e);
            }
            EXPECT_NEAR(aitest::volume(b), volume_occ(f.Shape()), 1e-7 * V);
        }
        // Re-executed: the same solid.
        const double avant = aitest::volume(b);
        ASSERT_EQ(appel_aci_geo(30221, n), 0);
        EXPECT_NEAR(aitest::volume(corps(n)), avant, 1e-9 * V);
    }
}

// Flag 143: no vertex blend, two sheets; the record says so and the corner differs from the
// vertex-blended one with the same radii.
TEST_F(Coins, TwoSheets)
{
    const int a = boite_elt(20, 30, 40), b = boite_elt(20, 30, 40);
    const int un = coin(a, 1, 2, 2, 0, 0);
    const int deux = coin(b, 1, 2, 2, 0, 1);
    ASSERT_GE(un, 0);
    ASSERT_GE(deux, 0) << sortie();
    int m5 = -1;
    l_mod_his(5, &m5, deux);
    EXPECT_EQ(m5, 1);
    EXPECT_LT(aitest::volume(corps(deux)), 24000);
    EXPECT_FALSE(a_sommet(corps(deux), {0, 0, 0}));
    const bool autre = compte(corps(un), TopAbs_FACE) != compte(corps(deux), TopAbs_FACE) ||
                       std::fabs(aitest::volume(corps(un)) - aitest::volume(corps(deux))) > 1e-6;
    EXPECT_TRUE(autre) << aitest::volume(corps(un)) << " " << aitest::volume(corps(deux));
    ASSERT_EQ(appel_aci_geo(30221, deux), 0);
}

// The picks refused with error 3, asked again: a face's line, the same pair of faces, an edge
// apart from the first, a solid without numbers. Cancelling leaves the piece as it was.
TEST_F(Coins, PicksRefusedWithError3)
{
    const int s = boite_elt(20, 30, 40);
    BODY* b = corps(s);
    const int ex = arete_entre(b, {0, 0, 0}, {20, 0, 0});
    const int loin = arete_entre(b, {0, 30, 40}, {20, 30, 40});
    const int sans = solide(150, aitest::boite(5, 5, 5));
    ASSERT_GE(ex, 0);
    ASSERT_GE(loin, 0);
    struct Cas {
        const char* quoi;
        std::vector<aitest::Pique> piques;
        std::vector<int> erreurs;
    };
    const std::vector<Cas> cas = {
        {"a face's line", {{0, s, 0, 150}, {17, -1, 0, 0}}, {3}},
        {"the same edge twice", {{0, s, 0, ex * 10}, {0, s, 0, ex * 10}, {17, -1, 0, 0}}, {3}},
        {"an edge apart", {{0, s, 0, ex * 10}, {0, s, 0, loin * 10}, {17, -1, 0, 0}}, {3}},
        {"no numbers", {{0, sans, 0, 10}, {17, -1, 0, 0}}, {3}},
        {"35 at the second goes back", {{0, s, 0, ex * 10}, {35, -1, 0, 0}, {0, s, 0, 150}, {17, -1, 0, 0}}, {3}},
        {"nothing picked", {{0, -1, 0, 0}, {17, -1, 0, 0}}, {}},
    };
    for (const Cas& k : cas) {
        const std::string avant = piece_entiere();
        script().erreurs.clear();
        script_obj().piques.assign(k.piques.begin(), k.piques.end());
        script_obj().masques.clear();
        aitest::activites_items().clear();
        EXPECT_EQ(lance(acis_objet_blend_ext, 30124), 0) << k.quoi;
        // The three values can be typed, whatever another panel disabled.
        for (int item : {144, 145, 146}) {
            const auto& a = aitest::activites_items();
            EXPECT_NE(std::find(a.begin(), a.end(), std::make_tuple(4, item, 1)), a.end()) << item;
        }
        EXPECT_TRUE(script_obj().piques.empty()) << k.quoi;
        EXPECT_EQ(script().erreurs, k.erreurs) << k.quoi;
        for (int m : script_obj().masques) EXPECT_EQ(m, 98);
        EXPECT_EQ(piece_entiere(), avant) << k.quoi;
    }
}

// The corner display: every solid 152 while the command runs, corner after corner; cancelling
// gives each its own type back; a save meanwhile writes the own types.
TEST_F(Coins, CornerDisplayKeepsEachSolidsType)
{
    const int elev = boite_elt(20, 30, 40, 153);
    const int cyl = solide(161, aitest::cylindre(5, 10));
    const int autre = boite_elt(10, 10, 10, 150);
    const int ligne = aj_bdd_elt();
    e_type(2, ligne);
    e_exis(ligne);
    BODY* b = corps(elev);
    const int ex = arete_entre(b, {0, 0, 0}, {20, 0, 0}), ey = arete_entre(b, {0, 0, 0}, {0, 30, 0});
    rstate[RS_RAYON_CONGE_SOLIDE_3] = rstate[RS_RAYON_CONGE_SOLIDE_2] = rstate[RS_RAYON_CONGE_SOLIDE] = 2;
    script_obj().piques = {{0, elev, 0, ex * 10}, {0, elev, 0, ey * 10}};
    EXPECT_EQ(lance(acis_objet_blend_ext, 30124), 30126) << sortie();
    const int n = dernier_elt();
    for (int e : {elev, cyl, autre, n}) EXPECT_EQ(l_type(e), 152) << e;
    EXPECT_EQ(l_type(ligne), 2);
    // A save now writes the solids' own types; the display stays.
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "C.ZOR", "C.SAT", ""), 1);
    for (int e : {elev, cyl, autre, n}) EXPECT_EQ(l_type(e), 152) << e;
    // A second corner on the new element, at the far corner (20, 30, 40).
    BODY* nb = corps(n);
    const int fx = arete_entre(nb, {0, 30, 40}, {20, 30, 40}), fy = arete_entre(nb, {20, 0, 40}, {20, 30, 40});
    ASSERT_GE(fx, 0);
    ASSERT_GE(fy, 0);
    script_obj().piques = {{0, n, 0, fx * 10}, {0, n, 0, fy * 10}};
    EXPECT_EQ(lance(acis_objet_blend_ext, 30126), 30126) << sortie();
    const int n2 = dernier_elt();
    EXPECT_EQ(l_type(n2), 152);
    EXPECT_FALSE(a_sommet(corps(n2), {20, 30, 40}));
    EXPECT_FALSE(a_sommet(corps(n2), {0, 0, 0}));
    // Cancelled: every solid as it was, the deleted ones too.
    script_obj().piques = {{17, -1, 0, 0}};
    EXPECT_EQ(lance(acis_objet_blend_ext, 30126), 0);
    EXPECT_EQ(l_type(elev), 153);
    EXPECT_EQ(l_type(cyl), 161);
    EXPECT_EQ(l_type(autre), 150);
    EXPECT_EQ(l_type(n), 150);
    EXPECT_EQ(l_type(n2), 150);
    EXPECT_EQ(a6_types_coins(0), 0);
    // The saved piece read back: the own types.
    ASSERT_NO_FATAL_FAILURE(relit("C"));
    int types[4] = {0, 0, 0, 0};
    for (int e = 0; !fin_elt(e); ++e) {
        const int t = l_type(e);
        types[0] += t == 153, types[1] += t == 161, types[2] += t == 150, types[3] += t == 152;
    }
    EXPECT_EQ(types[0], 1);
    EXPECT_EQ(types[1], 1);
    EXPECT_EQ(types[2], 2);
    EXPECT_EQ(types[3], 0);
    // The corners read back with their blended bodies.
    int coins = 0;
    for (int e = 0; !fin_elt(e); ++e)
        if (tes_his(e) && valid_elt(e)) {
            int code = 0;
            l_ent_his(1, &code, e);
            if (code != 30221) continue;
            ++coins;
            ASSERT_NE(corps(e), nullptr);
            EXPECT_FALSE(a_sommet(corps(e), {0, 0, 0}));
        }
    EXPECT_EQ(coins, 1);
}

// A failed corner: the error shown, the command ends, every solid shown normally, the piece as
// it was; kit faults along the re-execution and records that name no corner.
TEST_F(Coins, FailuresLeaveThePieceAsItWas)
{
    struct Cas {
        const char* appel;
        int feuilles, chanfrein, err;
    } cas[] = {{"api_copy_body", 0, 0, 442},        {"api_set_const_rounds", 0, 0, 444},
               {"api_set_const_chamfers", 0, 1, 444}, {"api_set_vblend_auto", 0, 0, 444},
               {"api_make_blend_sheet", 1, 0, 444}, {"api_make_blend_wire", 0, 0, 444},
               {"api_complete_blends", 1, 0, 444}};
    for (const Cas& k : cas) {
        const int s = boite_elt(20, 30, 40);
        const std::string avant = piece_entiere();
        const long corps_avant = kit_live_counts().bodies;
        script().erreurs.clear();
        kit_test_fail_call(k.appel, 1);
        int retour = -1;
        EXPECT_EQ(coin(s, 2, 2, 2, k.chanfrein, k.feuilles, &retour), -1) << k.appel;
        EXPECT_TRUE(kit_test_fault_fired()) << k.appel;
        kit_test_fail_at(0);
        EXPECT_EQ(retour, 0) << k.appel;
        EXPECT_EQ(script().erreurs, std::vector<int>{k.err}) << k.appel;
        EXPECT_EQ(piece_entiere(), avant) << k.appel;
        EXPECT_EQ(kit_live_counts().bodies, corps_avant) << k.appel;
        EXPECT_EQ(l_type(s), 153) << k.appel;
    }
    // Records: none, faces meeting in no single vertex, a solid without a body.
    const int s = boite_elt(20, 30, 40);
    const int n = coin(s, 2, 2, 2);
    ASSERT_GE(n, 0);
    int m[6];
    for (int i = 0; i < 6; ++i) l_mod_his(i, &m[i], n);
    const int vide = aj_bdd_elt();
    e_type(150, vide);
    EXPECT_EQ(exec_acis_objet_blend_ext(30221, vide), 119);
    e_mod_his(3, m[1], n);  // the third face one of the first two: the two faces share a whole edge
    EXPECT_EQ(exec_acis_objet_blend_ext(30221, n), 442);
    EXPECT_EQ(l_exis(n), 0);
    EXPECT_NEAR(aitest::volume(corps(s)), 24000, 1e-9);
    e_mod_his(3, m[3], n);
    ASSERT_EQ(exec_acis_objet_blend_ext(30221, n), 0);
    EXPECT_EQ(l_exis(n), 1);
    const int nu = solide(150, nullptr);
    e_pnt_his(0, nu, n);
    EXPECT_EQ(exec_acis_objet_blend_ext(30221, n), 441);
}

// The edge blend's dialog leaves a vertex blend's record and the state blocks alone.
TEST_F(Coins, TheEdgeBlendDialogLeavesAVertexRecord)
{
    const int s = boite_elt(20, 30, 40);
    const int n = coin(s, 1, 2, 3);
    ASSERT_GE(n, 0);
    const std::string avant = histoire(n);
    const std::vector<int32_t> b(bstate, bstate + nbt_bstate);
    const std::vector<double> r(rstate, rstate + nbt_rstate);
    EXPECT_EQ(affecte_state_acis_blend(n), 30124);
    EXPECT_EQ(std::vector<int32_t>(bstate, bstate + nbt_bstate), b);
    EXPECT_EQ(std::vector<double>(rstate, rstate + nbt_rstate), r);
    rstate[RS_RAYON_CONGE_SOLIDE] = 77;
    EXPECT_EQ(reinjecte_state_acis_blend(n), 30124);
    EXPECT_EQ(histoire(n), avant);
    // Through the editor's dispatch as well.
    affecte_state_acis(n);
    reinjecte_state_acis(n);
    EXPECT_EQ(histoire(n), avant);
}


// --- the entity-pair blend --------------------------------------------------------------------

class Paires : public Suite {
  protected:
    static aitest::Entree clic_face(int numero, int code = 0)
    {
        aitest::Entree e;
        e.code = code;
        e.face = numero;
        return e;
    }
    static int segment(position a, position b, int n = MAXELT_gen)
    {
        const int nouveau = n == MAXELT_gen ? 1 : 0;
        double p[3] = {a.x(), a.y(), a.z()}, q[3] = {b.x(), b.y(), b.z()};
        EXPECT_EQ(ecrit_segmentgeom_s(nouveau, 1400, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, p, q, &n), 0);
        EXPECT_EQ(exec_segmentgeom(212, n), 0);
        return n;
    }
};

// Two faces chosen through the face pick are rounded at their common edge: the closed form, the
// engine's own fillet, the record; re-executed the same.
TEST_F(Paires, TwoFacesAreBlended)
{
    const int s = boite_elt(20, 30, 40);
    BODY* b = corps(s);
    const int haut = face(b, [](const position& p) { return std::fabs(p.z() - 40) < 1e-9; });
    const int avant = face(b, [](const position& p) { return std::fabs(p.y()) < 1e-9; });
    ASSERT_TRUE(haut && avant);
    rstate[RS_RAYON_CONGE_SOLIDE] = 3;
    bstate[BS_CONVEXITE_RACCORD] = 1;
    script_obj().piques = {{0, s, 0, 0}};
    script_obj().entrees = {clic_face(haut), clic_face(avant), aitest::tapees({10, 0, 40})};
    EXPECT_EQ(lance(acis_objet_blend_av, 30140), 30140) << sortie();
    const int n = dernier_valide();
    ASSERT_GT(n, s);
    EXPECT_EQ(valid_elt(s), 0);
    EXPECT_NEAR(aitest::volume(corps(s)), 24000, 1e-9);
    EXPECT_EQ(script_obj().invites, (std::vector<int>{10108, 10108, 10208}));
    EXPECT_NEAR(aitest::volume(corps(n)), 24000 - (1 - PI / 4) * 9 * 20, 1e-6);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(20, 30, 40).Shape();
    BRepFilletAPI_MakeFillet f(box);
    for (TopExp_Explorer x(box, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(e)), q = BRep_Tool::Pnt(TopExp::LastVertex(e));
        if (std::fabs(p.Y()) < 1e-9 && std::fabs(q.Y()) < 1e-9 && std::fabs(p.Z() - 40) < 1e-9 && std::fabs(q.Z() - 40) < 1e-9)
            f.Add(3, e);
    }
    EXPECT_NEAR(aitest::volume(corps(n)), volume_occ(f.Shape()), 1e-7 * 24000);
    int i0 = 0, i1 = 0, i2 = 0, m[3];
    double r = 0;
    TRIPLET t;
    l_ent_his(0, &i0, n), l_ent_his(1, &i1, n), l_ent_his(2, &i2, n), l_dou_his(0, &r, n), l_tri_his(0, &t, n);
    for (int i = 0; i < 3; ++i) l_mod_his(i, &m[i], n);
    EXPECT_EQ(i0, 30140);
    EXPECT_EQ(i1, 30240);
    EXPECT_EQ(i2, 1);
    EXPECT_EQ(m[0], haut);
    EXPECT_EQ(m[1], avant);
    EXPECT_EQ(m[2], 1);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(t.p0, MAXELT_gen);
    EXPECT_EQ(t.pt[0], 10);
    EXPECT_EQ(t.pt[2], 40);
    const double v = aitest::volume(corps(n));
    ASSERT_EQ(appel_aci_geo(30240, n), 0);
    EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-9 * v);
    // The dialog state: the radius in and out.
    rstate[RS_RAYON_CONGE_SOLIDE] = 0;
    EXPECT_EQ(affecte_state_acis_blend_av(n), 30140);
    EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE], 3);
    rstate[RS_RAYON_CONGE_SOLIDE] = 4;
    EXPECT_EQ(reinjecte_state_acis_blend_av(n), 30140);
    l_dou_his(0, &r, n);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(acis_objet_blend_av_modif(30190, n), 0);
}

// Two faces parted by a chamfer: the ball rolls on both and its round takes the chamfer away,
// as the kernel's fillet of the sharp box; made again, then saved and read back.
TEST_F(Paires, FacesPartedByAChamferAreRoundedReexecutedAndSaved)
{
    // The engine's analyser through the kit's check: no entity at fault.
    auto sans_defaut = [](BODY* b) {
        ENTITY_LIST defauts;
        return api_check_entity(b, &defauts).ok() && defauts.count() == 0;
    };
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(20, 30, 40).Shape();
    auto long_x_at_top_front = [](const TopoDS_Edge& e) {
        const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(e)), q = BRep_Tool::Pnt(TopExp::LastVertex(e));
        return std::fabs(p.Y()) < 1e-9 && std::fabs(q.Y()) < 1e-9 && std::fabs(p.Z() - 40) < 1e-9 &&
               std::fabs(q.Z() - 40) < 1e-9;
    };
    BRepFilletAPI_MakeChamfer chamfer(box);
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer x(box, TopAbs_EDGE); x.More(); x.Next())
        if (long_x_at_top_front(TopoDS::Edge(x.Current()))) {
            chamfer.Add(1, TopoDS::Edge(x.Current()));
            fillet.Add(3, TopoDS::Edge(x.Current()));
        }
    const double rounded = volume_occ(fillet.Shape());
    const int s = numerote_elt(BRepBuilderAPI_Copy(chamfer.Shape()).Shape());
    BODY* b = corps(s);
    const int haut = face(b, [](const position& p) { return std::fabs(p.z() - 40) < 1e-9; });
    const int avant = face(b, [](const position& p) { return std::fabs(p.y()) < 1e-9; });
    ASSERT_TRUE(haut && avant);
    rstate[RS_RAYON_CONGE_SOLIDE] = 3;
    bstate[BS_CONVEXITE_RACCORD] = 1;
    script_obj().piques = {{0, s, 0, 0}};
    script_obj().entrees = {clic_face(haut), clic_face(avant), aitest::tapees({10, 0, 40})};
    EXPECT_EQ(lance(acis_objet_blend_av, 30140), 30140) << sortie();
    const int n = dernier_valide();
    ASSERT_GT(n, s);
    EXPECT_TRUE(sans_defaut(corps(n)));
    EXPECT_NEAR(aitest::volume(corps(n)), rounded, 1e-8 * rounded);
    BODY* premier = corps(n);
    ASSERT_EQ(appel_aci_geo(30240, n), 0);
    EXPECT_NE(corps(n), premier);
    EXPECT_TRUE(sans_defaut(corps(n)));
    EXPECT_NEAR(aitest::volume(corps(n)), rounded, 1e-8 * rounded);
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "P.ZOR", "P.SAT", ""), 1);
    ASSERT_NO_FATAL_FAILURE(relit("P"));
    const std::vector<int> lus = de_code(30240);
    ASSERT_FALSE(lus.empty());
    const int e = lus.back();
    ASSERT_NE(corps(e), nullptr);
    EXPECT_TRUE(sans_defaut(corps(e)));
    EXPECT_NEAR(aitest::volume(corps(e)), rounded, 1e-8 * rounded);
}

// The monitor's steps: a pick on another solid at an edge step is ignored, 35 at an edge step
// asks again and at a face step goes back. Blends the kit cannot make (two edges, faces that do
// not meet, a face answered with nothing) end in 444 with the kit's text, the piece as it was.
TEST_F(Paires, StepsAndRefusals)
{
    const int s = boite_elt(20, 30, 40);
    const int t = boite_elt(5, 5, 5);
    BODY* b = corps(s);
    const int haut = face(b, [](const position& p) { return std::fabs(p.z() - 40) < 1e-9; });
    const int bas = face(b, [](const position& p) { return std::fabs(p.z()) < 1e-9; });
    const int avant = face(b, [](const position& p) { return std::fabs(p.y()) < 1e-9; });
    rstate[RS_RAYON_CONGE_SOLIDE] = 2;
    // The convexity flag cleared while the first face is asked.
    const auto concave = [](aitest::Entree e) {
        e.panneau = [] { bstate[BS_CONVEXITE_RACCORD] = 0; };
        return e;
    };
    struct Cas {
        const char* quoi;
        int code;
        std::vector<aitest::Pique> piques;
        std::vector<aitest::Entree> entrees;
        std::vector<int> invites;
        bool fait;
    };
    const std::vector<Cas> cas = {
        {"two edges, another solid's pick ignored", 30142,
         {{0, s, 0, 0}, {0, t, 0, 10}, {0, s, 0, 10}, {35, -1, 0, 0}, {0, s, 0, 20}},
         {aitest::tapees({0, 0, 0})}, {10208}, false},
        {"an edge then a face, 35 at the face goes back", 30141,
         {{0, s, 0, 0}, {0, s, 0, 10}, {0, s, 0, 20}},
         {clic_face(haut, 35), clic_face(avant), aitest::tapees({0, 0, 0})}, {10108, 10108, 10208}, false},
        {"faces that do not meet", 30140, {{0, s, 0, 0}}, {clic_face(haut), clic_face(bas), aitest::tapees({0, 0, 0})},
         {10108, 10108, 10208}, false},
        {"a concave blend asked at a convex edge", 30140, {{0, s, 0, 0}},
         {concave(clic_face(haut)), clic_face(avant), aitest::tapees({0, 0, 0})}, {10108, 10108, 10208}, false},
        {"a face answered with nothing", 30140, {{0, s, 0, 0}}, {clic_face(haut), clic_face(-1), aitest::tapees({0, 0, 0})},
         {10108, 10108, 10208}, false},
        {"35 at the first face goes back to the solid", 30140, {{0, s, 0, 0}, {17, -1, 0, 0}},
         {clic_face(haut, 35)}, {10108}, false},
    };
    for (const Cas& k : cas) {
        const std::string avant_p = piece_entiere();
        bstate[BS_CONVEXITE_RACCORD] = 1;
        script().erreurs.clear();
        script_obj().piques.assign(k.piques.begin(), k.piques.end());
        script_obj().entrees.assign(k.entrees.begin(), k.entrees.end());
        script_obj().invites.clear();
        script_obj().masques.clear();
        const int r = lance(acis_objet_blend_av, k.code);
        EXPECT_TRUE(script_obj().piques.empty()) << k.quoi;
        EXPECT_TRUE(script_obj().entrees.empty()) << k.quoi;
        EXPECT_EQ(script_obj().invites, k.invites) << k.quoi;
        for (int m : script_obj().masques) EXPECT_EQ(m, 98) << k.quoi;
        EXPECT_EQ(piece_entiere(), avant_p) << k.quoi;
        if (k.invites.back() == 10208) {
            EXPECT_EQ(r, k.code) << k.quoi;
            EXPECT_EQ(script().erreurs, std::vector<int>{444}) << k.quoi;
            if (k.code != 30140 || k.entrees[1].face != -1) {
                EXPECT_NE(sortie().find("api_set_ee_cr_blend()"), std::string::npos) << k.quoi << sortie();
            }
        } else {
            EXPECT_EQ(r, 0) << k.quoi;
        }
    }
    // The face answered with nothing is recorded as -1, and its re-execution fails with 444.
    TRIPLET p;
    init_triplet(&p);
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_acis_objet_blend_av(1, 30140, 1, s, 2, haut, -1, &p, 0, 0, 1, 0, 150, 0, 0, &n), 0);
    int m1 = 0;
    l_mod_his(1, &m1, n);
    EXPECT_EQ(m1, -1);
    EXPECT_EQ(appel_aci_geo(30240, n), 444);
    EXPECT_EQ(l_exis(n), 0);
    EXPECT_NEAR(aitest::volume(corps(s)), 24000, 1e-9);
    // No record; no body; a second element without a first.
    const int vide = solide(150, nullptr);
    EXPECT_EQ(exec_acis_objet_blend_av(30240, vide), 119);
    e_pnt_his(0, vide, n);
    EXPECT_EQ(exec_acis_objet_blend_av(30240, n), 441);
    e_pnt_his(0, s, n);
    e_mod_his(1, avant, n);
    p.p1 = t;
    e_tri_his(0, p, n);
    EXPECT_EQ(exec_acis_objet_blend_av(30240, n), -1651);
    p.p1 = MAXELT_gen;
    e_tri_his(0, p, n);
    EXPECT_EQ(exec_acis_objet_blend_av(30240, n), 0);
    EXPECT_EQ(l_exis(n), 1);
}

// An edge then a face, and two edges, picked on the solid: the top edge of a step rounded to
// the floor, a ball resting on a slot's top edges filled up to; the section's closed form, the
// record, the same again at re-execution.
TEST_F(Paires, EdgesAreRoundedToAFaceAndToAnEdge)
{
    const double L = 20;
    auto prisme = [&](std::initializer_list<std::pair<double, double>> xy) {
        BRepBuilderAPI_MakePolygon poly;
        for (auto [x, y] : xy) poly.Add(gp_Pnt(x, y, 0));
        poly.Close();
        return BRepBuilderAPI_Copy(
                   BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(0, 0, L))
                       .Shape())
            .Shape();
    };
    // The step's floor filled under the ball resting on it and on the step's top edge.
    const double r1 = 5, d = std::sqrt(24.0);
    const double marche = r1 * d - 0.5 * (d * std::sqrt(r1 * r1 - d * d) + r1 * r1 * std::asin(d / r1));
    // The slot less the ball's cap that dips into it.
    const double r2 = 3, h = std::sqrt(5.0);
    const double fente = 16 - (r2 * r2 * std::acos(h / r2) - h * std::sqrt(r2 * r2 - h * h));
    struct Cas {
        const char* quoi;
        int code;
        TopoDS_Shape forme;
        position arete[2];  // (x, y) of the edges along z
        double rayon, aire;
        position aide;
    } cas[] = {
        {"an edge then a face", 30141, prisme({{0, -10}, {20, -10}, {20, 4}, {10, 4}, {10, 0}, {0, 0}}),
         {position(10, 4, 0), position(0, 0, 0)}, r1, marche, position(8, 1, 10)},
        {"two edges", 30142, prisme({{0, -10}, {24, -10}, {24, 6}, {14, 6}, {14, 2}, {10, 2}, {10, 6}, {0, 6}}),
         {position(10, 6, 0), position(14, 6, 0)}, r2, fente, position(12, 5, 10)},
    };
    for (const Cas& k : cas) {
        const int s = numerote_elt(k.forme);
        BODY* b = corps(s);
        const double avant = aitest::volume(b);
        const int a0 = arete_entre(b, k.arete[0], k.arete[0] + vector(0, 0, L));
        ASSERT_GE(a0, 0) << k.quoi;
        rstate[RS_RAYON_CONGE_SOLIDE] = k.rayon;
        bstate[BS_CONVEXITE_RACCORD] = 0;
        script_obj().piques = {{0, s, 0, 0}, {0, s, 0, 10 * a0}};
        script_obj().entrees.clear();
        std::vector<int> invites;
        if (k.code == 30141) {
            const int sol = face(b, [](const position& p) { return std::fabs(p.y()) < 1e-9; });
            ASSERT_TRUE(sol) << k.quoi;
            script_obj().entrees.push_back(clic_face(sol));
            invites.push_back(10108);
        } else {
            const int a1 = arete_entre(b, k.arete[1], k.arete[1] + vector(0, 0, L));
            ASSERT_GE(a1, 0) << k.quoi;
            script_obj().piques.push_back({0, s, 0, 10 * a1});
        }
        script_obj().entrees.push_back(aitest::tapees({k.aide.x(), k.aide.y(), k.aide.z()}));
        invites.push_back(10208);
        script_obj().invites.clear();
        script().erreurs.clear();
        EXPECT_EQ(lance(acis_objet_blend_av, k.code), k.code) << k.quoi << sortie();
        EXPECT_TRUE(script().erreurs.empty()) << k.quoi << sortie();
        EXPECT_EQ(script_obj().invites, invites) << k.quoi;
        const int n = dernier_valide();
        ASSERT_GT(n, s) << k.quoi;
        EXPECT_EQ(valid_elt(s), 0) << k.quoi;
        ENTITY_LIST defauts;
        EXPECT_TRUE(api_check_entity(corps(n), &defauts).ok() && defauts.count() == 0) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(n)) - avant, k.aire * L, 1e-7 * avant) << k.quoi;
        int i0 = 0, m2 = -1;
        l_ent_his(0, &i0, n);
        l_mod_his(2, &m2, n);
        EXPECT_EQ(i0, k.code) << k.quoi;
        EXPECT_EQ(m2, 0) << k.quoi;
        const double v = aitest::volume(corps(n));
        ASSERT_EQ(appel_aci_geo(30240, n), 0) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-9 * v) << k.quoi;
    }
}

// A help point at the crossing of two segments follows them at re-execution: of the two edges
// the flat and the curved faces of a half cylinder share, the one nearer the point is rounded.
TEST_F(Paires, TheHelpPointFollowsItsElements)
{
    const TopoDS_Shape cyl =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(0, -1, 0)), 10, 20).Shape();
    const TopoDS_Shape demi = BRepAlgoAPI_Cut(cyl, BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, -1), 40, 20, 30).Shape()).Shape();
    const int s = numerote_elt(demi);
    BODY* cb = corps(s);
    const int plat = face(cb, [](const position& x) { return std::fabs(x.y()) < 1e-7; });
    ENTITY_LIST fl;
    api_get_faces(cb, fl);
    int courbe = 0;
    for (int i = 0; i < fl.count(); ++i) {
        const int r = a6_numero_ref(fl[i]);
        bool plane_z = true;
        ENTITY_LIST v;
        api_get_vertices(fl[i], v);
        const double z0 = static_cast<VERTEX*>(v[0])->geometry()->coords().z();
        for (int k = 0; k < v.count(); ++k) plane_z = plane_z && std::fabs(static_cast<VERTEX*>(v[k])->geometry()->coords().z() - z0) < 1e-9;
        if (r != plat && !plane_z) courbe = r;
    }
    ASSERT_TRUE(plat && courbe);
    const int a = segment({5, 0, 0}, {15, 0, 0}), c = segment({10, -5, 0}, {10, 5, 0});
    TRIPLET p;
    init_triplet(&p);
    p.p0 = a, p.m0 = 0, p.p1 = c, p.m1 = 0;
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_acis_objet_blend_av(1, 30140, 1, s, 2, plat, courbe, &p, 0, 0, 1, 0, 150, 0, 0, &n), 0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(appel_aci_geo(30240, n), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(a_sommet(corps(n), {10, 0, 0}));
    EXPECT_TRUE(a_sommet(corps(n), {-10, 0, 0}));
    // Both segments moved to cross at the other edge.
    segment({-15, 0, 0}, {-5, 0, 0}, a);
    segment({-10, -5, 0}, {-10, 5, 0}, c);
    testing::internal::CaptureStdout();
    ASSERT_EQ(appel_aci_geo(30240, n), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(a_sommet(corps(n), {10, 0, 0}));
    EXPECT_FALSE(a_sommet(corps(n), {-10, 0, 0}));
}

// A pick on a solid's drawing designates the edge nearest the cursor, whatever the order of its
// edges: a thin box seen from above, its edges a unit apart, random cursors against the
// distances to the edges' ends projected.
TEST_F(Paires, ThePickDesignatesTheNearestEdge)
{
    ASSERT_EQ(alloue_bdd_dra(), 0);
    const int s = boite_elt(20, 1, 40);
    traitebdddra(s);
    ENTITY_LIST l;
    api_get_edges(corps(s), l);
    ASSERT_EQ(l.count(), 12);
    auto distance = [&](int i, double x, double y) {
        const EDGE* e = static_cast<EDGE*>(l[i]);
        const double ax = e->start_pos().x(), ay = e->start_pos().y();
        const double dx = e->end_pos().x() - ax, dy = e->end_pos().y() - ay, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0;
        return std::hypot(x - ax - t * dx, y - ay - t * dy);
    };
    std::mt19937 g(165);
    std::uniform_real_distribution<double> ux(-3, 23), uy(-3, 4);
    const double dmini = 2;
    int touches = 0, autres_premieres = 0;
    for (int k = 0; k < 400; ++k) {
        const double x = ux(g), y = uy(g);
        double proche = 1e300;
        int premiere = -1;
        for (int i = 0; i < l.count(); ++i) {
            const double d = distance(i, x, y);
            proche = std::min(proche, d);
            if (premiere < 0 && d < dmini) premiere = i;
        }
        int extre = -1, sortie = 0;
        const int r = recherche_3d(0, 0, 0, 0, 0, s, 153, 0, 0, x, y, dmini, &extre, &sortie);
        ASSERT_EQ(r, proche < dmini ? 1 : 0) << x << " " << y;
        if (!r) continue;
        ++touches;
        const int i = extre / 10;
        ASSERT_GE(i, 0);
        ASSERT_LT(i, l.count());
        EXPECT_NEAR(distance(i, x, y), proche, 1e-9) << x << " " << y;
        autres_premieres += distance(premiere, x, y) > proche + 1e-6;
    }
    EXPECT_GT(touches, 200);
    // Where the first edge within reach is not the nearest, the pick still took the nearest.
    EXPECT_GT(autres_premieres, 20);
}

// Kit faults along the entity-pair re-execution: the solid keeps an unblended copy, the new
// element is removed, nothing is left over.
TEST_F(Paires, KitFaultsLeaveThePieceAsItWas)
{
    for (const char* appel : {"api_copy_body", "api_set_ee_cr_blend", "api_fix_blends", "api_set_const_rounds"}) {
        const int s = boite_elt(20, 30, 40);
        BODY* b = corps(s);
        const int haut = face(b, [](const position& p) { return std::fabs(p.z() - 40) < 1e-9; });
        const int avant = face(b, [](const position& p) { return std::fabs(p.y()) < 1e-9; });
        const std::string avant_p = piece_entiere();
        const long corps_avant = kit_live_counts().bodies;
        rstate[RS_RAYON_CONGE_SOLIDE] = 3;
        bstate[BS_CONVEXITE_RACCORD] = 1;
        script().erreurs.clear();
        script_obj().piques = {{0, s, 0, 0}};
        script_obj().entrees = {clic_face(haut), clic_face(avant), aitest::tapees({10, 0, 40})};
        kit_test_fail_call(appel, 1);
        EXPECT_EQ(lance(acis_objet_blend_av, 30140), 30140) << appel;
        EXPECT_TRUE(kit_test_fault_fired()) << appel;
        kit_test_fail_at(0);
        EXPECT_EQ(script().erreurs.size(), 1u) << appel;
        EXPECT_EQ(piece_entiere(), avant_p) << appel;
        EXPECT_EQ(kit_live_counts().bodies, corps_avant) << appel;
    }
}

// --- the blend instruction --------------------------------------------------------------------

class Instructions : public Suite {
  protected:
    int instruit(int s, int idx, int transition, int* retour = nullptr)
    {
        istate[IS_GENRE_TRANSITION_RACCORD] = transition;
        script().erreurs.clear();
        script_obj().piques = {{0, s, 0, idx * 10}, {17, -1, 0, 0}};
        const int avant = dernier_elt();
        const int r = lance(acis_instr_blend, 30143);
        if (retour) *retour = r;
        return dernier_elt() > avant && valid_elt(dernier_elt()) ? dernier_elt() : -1;
    }
    // The transition recorded on the edge numbered ref of the body.
    static int transition(BODY* b, int ref)
    {
        ENTITY_LIST l;
        api_get_edges(b, l);
        for (int i = 0; i < l.count(); ++i)
            if (a6_numero_ref(l[i]) == ref) return kit_blend_instruction(l[i]);
        return -1;
    }
};

// Item 305 to the recorded digit and the kit's transition; 0 and 4 are refused with 444 and the
// piece is as it was.
TEST_F(Instructions, TransitionsByTheDialogItem)
{
    struct Cas {
        int item, int3, kit;
    } cas[] = {{1, 11, 3}, {2, 12, 2}, {3, 13, 1}, {0, 0, 0}, {4, 0, 0}};
    for (const Cas& k : cas) {
        const int s = boite_elt(20, 30, 40);
        const std::string avant = piece_entiere();
        const double v = aitest::volume(corps(s));
        int retour = -1;
        const int n = instruit(s, 4, k.item, &retour);
        EXPECT_EQ(retour, 30143) << k.item;
        if (!k.kit) {
            EXPECT_EQ(n, -1) << k.item;
            EXPECT_EQ(script().erreurs, std::vector<int>{444}) << k.item;
            EXPECT_EQ(piece_entiere(), avant) << k.item;
            continue;
        }
        ASSERT_GE(n, 0) << k.item << sortie();
        int i0 = 0, i1 = 0, i3 = 0, m0 = 0;
        l_ent_his(0, &i0, n), l_ent_his(1, &i1, n), l_ent_his(3, &i3, n), l_mod_his(0, &m0, n);
        EXPECT_EQ(i0, 30143);
        EXPECT_EQ(i1, 30243);
        EXPECT_EQ(i3, k.int3);
        EXPECT_EQ(m0, 5);
        EXPECT_EQ(transition(corps(n), 5), k.kit);
        EXPECT_EQ(transition(corps(n), 6), 0);
        EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-9);
        EXPECT_EQ(valid_elt(s), 0);
        EXPECT_EQ(transition(corps(s), 5), 0);
        EXPECT_EQ(bstate[BS_DRAPEAU_RACCORD_INSTRUCTION], 0);
    }
}

// The instruction replaces its solid in one undo step: the undo takes the new solid away and
// gives the first back with its own body, the piece as it was.
TEST_F(Instructions, UndoGivesTheSolidBack)
{
    const int s = boite_elt(20, 30, 40);
    const std::string avant = piece_entiere();
    const int n = instruit(s, 4, 1);
    ASSERT_GE(n, 0) << sortie();
    ASSERT_EQ(valid_elt(s), 0);
    testing::internal::CaptureStdout();
    traite_dmoins(36, 0);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(valid_elt(s), 0);
    EXPECT_EQ(valid_elt(n), 0);
    ASSERT_NE(corps(s), nullptr);
    EXPECT_NEAR(aitest::volume(corps(s)), 20 * 30 * 40, 1e-6);
    EXPECT_EQ(transition(corps(s), 5), 0);
    EXPECT_EQ(piece_entiere(), avant);
}

// The new element's display is made from the solid's: the same polylines.
TEST_F(Instructions, TheDisplayIsTheSolids)
{
    ASSERT_EQ(alloue_bdd_dra(), 0);
    const int s = boite_elt(20, 30, 40);
    traitebdddra(s);
    int nbc = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    ASSERT_EQ(lit_dra(s, &nbc, &nbp, &pts, &pol), 1);
    int total = 0;
    for (int i = 0; i < nbc; ++i) total += nbp[i];
    const std::vector<int> avant_nbp(nbp, nbp + nbc);
    const std::vector<double> avant_pts(pts, pts + 3 * total);
    const int n = instruit(s, 2, 2);
    ASSERT_GE(n, 0);
    ASSERT_EQ(lit_dra(n, &nbc, &nbp, &pts, &pol), 1);
    EXPECT_EQ(std::vector<int>(nbp, nbp + nbc), avant_nbp);
    EXPECT_EQ(std::vector<double>(pts, pts + 3 * total), avant_pts);
}

// Re-executed through 30243 the instruction is put again on a fresh copy; saved and read back,
// it is on the edge. A record without history gives 119.
TEST_F(Instructions, SavedReadBackAndReexecuted)
{
    const int s = boite_elt(20, 30, 40);
    const int n = instruit(s, 7, 3);
    ASSERT_GE(n, 0);
    BODY* avant = corps(n);
    ASSERT_EQ(appel_aci_geo(30243, n), 0);
    EXPECT_NE(corps(n), avant);
    EXPECT_EQ(transition(corps(n), 8), 1);
    EXPECT_EQ(transition(corps(s), 8), 0);
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "I.ZOR", "I.SAT", ""), 1);
    ASSERT_NO_FATAL_FAILURE(relit("I"));
    const std::vector<int> lus = de_code(30243);
    ASSERT_FALSE(lus.empty());
    const int e = lus.back();
    ASSERT_NE(corps(e), nullptr);
    EXPECT_EQ(transition(corps(e), 8), 1);
    EXPECT_EQ(transition(corps(e), 7), 0);
    const int vide = solide(150, nullptr);
    EXPECT_EQ(exec_acis_instr_blend(30243, vide), 119);
    // Kit faults: the piece as it was.
    for (const char* appel : {"api_copy_body", "api_set_inst_blend"}) {
        const int t = boite_elt(10, 10, 10);
        const std::string avant = piece_entiere();
        kit_test_fail_call(appel, 1);
        EXPECT_EQ(instruit(t, 1, 1), -1) << appel;
        EXPECT_TRUE(kit_test_fault_fired()) << appel;
        kit_test_fail_at(0);
        EXPECT_EQ(piece_entiere(), avant) << appel;
    }
}


// --- the sequence blend -----------------------------------------------------------------------

class Sequences : public Suite {
  protected:
    // The radius of the round at an end of the edge p-q: the nearest new vertex in the end's plane.
    static double rayon_bout(BODY* b, const position& p, const position& q, const position& bout)
    {
        const vector u = normalise(q - p);
        double r = 1e9;
        ENTITY_LIST l;
        api_get_vertices(b, l);
        for (int i = 0; i < l.count(); ++i) {
            const vector d = static_cast<VERTEX*>(l[i])->geometry()->coords() - bout;
            if (std::fabs(d.x() * u.x() + d.y() * u.y() + d.z() * u.z()) > 1e-7 || d.len() < 1e-7) continue;
            r = std::min(r, d.len());
        }
        return r;
    }
    // The sequence blend of edge idx of s with the values of the kind, the edge alone.
    int par_moniteur(int s, int idx, int genre, std::vector<double> valeurs, std::vector<aitest::Pique> plus = {},
                     std::vector<aitest::Entree> entrees = {}, int* retour = nullptr)
    {
        istate[IS_GENRE_RACCORD_SEQUENCE] = genre;
        bstate[BS_RACCORD_ARETE_SEULE] = 1;
        const int items[6] = {144, 145, 314, 315, 316, 317};
        for (std::size_t i = 0; i < valeurs.size(); ++i) rstate[items[i]] = valeurs[i];
        script().erreurs.clear();
        script_obj().piques = {{0, s, 0, idx * 10}};
        for (const aitest::Pique& p : plus) script_obj().piques.push_back(p);
        script_obj().entrees.assign(entrees.begin(), entrees.end());
        const int avant = dernier_elt();
        const int r = lance(acis_objet_blend_avseq, 30144);
        if (retour) *retour = r;
        return dernier_elt() > avant && valid_elt(dernier_elt()) ? dernier_elt() : -1;
    }
};

// The radius kinds on one box edge: fixed width, two equal sides (the linear round), the
// rotational ellipse and two different sides (set-backs on the edge's first face in the body's
// order, then on the other, measured as the strip each face loses), an ellipse whose turn
// changes along the edge (made, smaller than the box, the same when re-executed), and one
// whose set-back runs past its face, which the kit's fix refuses: 444, the kit's text under
// the call's name, the piece as it was.
TEST_F(Sequences, RadiusKinds)
{
    const double V = 24000;
    struct Cas {
        int genre;
        std::vector<double> valeurs;
        double debut, fin;  // radii at the edge's ends; 0: refused, -1: set-backs d1, d2, -2: turned
        double d1[2], d2[2];
    } cas[] = {{3, {4}, 4 / std::sqrt(2.0), 4 / std::sqrt(2.0), {}, {}},
               {5, {2, 5, 2, 5}, 2, 5, {}, {}},
               {5, {5, 3, 5, 3}, 5, 3, {}, {}},
               {4, {2, 1, 3, 1.5, 0, 0}, -1, -1, {2, 3}, {1, 1.5}},
               {5, {2, 5, 3, 5}, -1, -1, {2, 5}, {3, 5}},
               {5, {4, 1, 1, 2}, -1, -1, {4, 1}, {1, 2}},
               {4, {2, 1, 3, 1.5, 0.2, 0}, -2, -2, {}, {}},
               {4, {2, 1, 45, 1.5, 0.2, 0}, 0, 0, {}, {}}};
    for (const Cas& k : cas) {
        const int s = boite_elt(20, 30, 40);
        const int idx = 2;
        EDGE* e = arete_n(corps(s), idx);
        const position p = e->start_pos(), q = e->end_pos();
        const double L = (q - p).len();
        const std::string avant = piece_entiere();
        const std::array<gp_Pln, 2> plans = aitest::plans_arete(corps(s), e);
        const double aires[2] = {aitest::aire_dans(corps(s), plans[0]), aitest::aire_dans(corps(s), plans[1])};
        int retour = -1;
        const int n = par_moniteur(s, idx, k.genre, k.valeurs, {}, {}, &retour);
        EXPECT_EQ(retour, 30144);
        if (k.debut == -2) {
            ASSERT_GE(n, 0) << k.genre << sortie();
            const double v = aitest::volume(corps(n));
            EXPECT_LT(v, V - 1) << k.genre;
            testing::internal::CaptureStdout();
            ASSERT_EQ(appel_aci_geo(30244, n), 0);
            testing::internal::GetCapturedStdout();
            EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-9 * V);
            continue;
        }
        if (k.debut < 0) {
            ASSERT_GE(n, 0) << k.genre << sortie();
            const double a = k.d1[0], b = k.d1[1], c = k.d2[0], d = k.d2[1];
            const double integrale = a * c + (a * (d - c) + c * (b - a)) / 2 + (b - a) * (d - c) / 3;
            EXPECT_NEAR(V - aitest::volume(corps(n)), (1 - PI / 4) * L * integrale, 1e-6 * V) << k.genre;
            EXPECT_NEAR(aires[0] - aitest::aire_dans(corps(n), plans[0]), L * (a + b) / 2, 1e-6 * V) << k.genre;
            EXPECT_NEAR(aires[1] - aitest::aire_dans(corps(n), plans[1]), L * (c + d) / 2, 1e-6 * V) << k.genre;
            const double v = aitest::volume(corps(n));
            testing::internal::CaptureStdout();
            ASSERT_EQ(appel_aci_geo(30244, n), 0);
            testing::internal::GetCapturedStdout();
            EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-9 * V);
            continue;
        }
        if (k.debut == 0) {
            EXPECT_EQ(n, -1) << k.genre;
            EXPECT_EQ(script().erreurs, std::vector<int>{444});
            EXPECT_NE(sortie().find("api_fix_blends()"), std::string::npos) << sortie();
            EXPECT_EQ(piece_entiere(), avant) << k.genre;
            continue;
        }
        ASSERT_GE(n, 0) << k.genre << sortie();
        int i0 = 0, i1 = 0, i2 = -1, i3 = 0;
        l_ent_his(0, &i0, n), l_ent_his(1, &i1, n), l_ent_his(2, &i2, n), l_ent_his(3, &i3, n);
        EXPECT_EQ(i0, 30144);
        EXPECT_EQ(i1, 30244);
        EXPECT_EQ(i2, 0);
        EXPECT_EQ(i3, 1 + 100 * k.genre + 1000 * int(k.valeurs.size()));
        for (std::size_t i = 0; i < k.valeurs.size(); ++i) {
            double d = 0;
            l_dou_his(int(i), &d, n);
            EXPECT_EQ(d, k.valeurs[i]);
        }
        EXPECT_NEAR(rayon_bout(corps(n), p, q, p), k.debut, 1e-6) << k.genre;
        EXPECT_NEAR(rayon_bout(corps(n), p, q, q), k.fin, 1e-6) << k.genre;
        if (k.debut == k.fin) {
            EXPECT_NEAR(aitest::volume(corps(n)), V - (1 - PI / 4) * k.debut * k.debut * L, 1e-6 * V);
        }
        // Re-executed after the edge's index moved: its faces lead to it.
        e_mod_his(0, ((idx + 5) % 12) * 10, n);
        const double v = aitest::volume(corps(n));
        testing::internal::CaptureStdout();
        ASSERT_EQ(appel_aci_geo(30244, n), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-9 * V);
        EXPECT_FALSE(a_sommet(corps(n), p));
    }
}

// The elliptic and two-sided kinds re-executed, then saved and read back: each keeps its shape.
TEST_F(Sequences, ConicKindsReexecutedSavedAndReadBack)
{
    const double V = 24000;
    const int idx = 2;
    const int s4 = boite_elt(20, 30, 40);
    const double L = (arete_n(corps(s4), idx)->end_pos() - arete_n(corps(s4), idx)->start_pos()).len();
    const int e4 = par_moniteur(s4, idx, 4, {2, 1, 3, 1.5, 0, 0});
    ASSERT_GE(e4, 0) << sortie();
    const int s5 = boite_elt(20, 30, 40);
    const int e5 = par_moniteur(s5, idx, 5, {4, 1, 1, 2});
    ASSERT_GE(e5, 0) << sortie();
    auto integrale = [](double a, double b, double c, double d) {
        return a * c + (a * (d - c) + c * (b - a)) / 2 + (b - a) * (d - c) / 3;
    };
    const double attendu[2] = {V - (1 - PI / 4) * L * integrale(2, 3, 1, 1.5), V - (1 - PI / 4) * L * integrale(4, 1, 1, 2)};
    for (int i = 0; i < 2; ++i) {
        const int e = i ? e5 : e4;
        EXPECT_NEAR(aitest::volume(corps(e)), attendu[i], 1e-6 * V);
        testing::internal::CaptureStdout();
        const int r = appel_aci_geo(30244, e);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
        EXPECT_NEAR(aitest::volume(corps(e)), attendu[i], 1e-6 * V);
    }
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "Q.ZOR", "Q.SAT", ""), 1);
    ASSERT_NO_FATAL_FAILURE(relit("Q"));
    const std::vector<int> blends = de_code(30244);
    ASSERT_EQ(blends.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const int e = blends[i];
        ASSERT_NE(corps(e), nullptr);
        int mode = 0;
        l_ent_his(3, &mode, e);
        const int genre = (mode % 1000) / 100;
        const double v = genre == 4 ? attendu[0] : attendu[1];
        EXPECT_NEAR(aitest::volume(corps(e)), v, 1e-6 * V) << genre;
        EXPECT_EQ(valid_elt(e), 1) << genre;
    }
}

// Kind 1: radii at placed points, each written beside its point; one point and a typed value
// show message 1; a point away from the edge is kept in the record and dropped at re-execution.
TEST_F(Sequences, RadiiAtPlacedPoints)
{
    const int s = boite_elt(20, 30, 40);
    const int idx = 2;
    EDGE* e = arete_n(corps(s), idx);
    const position p = e->start_pos(), q = e->end_pos();
    auto point = [](const position& x, double r) {
        aitest::Entree en = aitest::tapees({x.x(), x.y(), x.z()});
        en.panneau = [r] { rstate[RS_RAYON_CONGE_SOLIDE] = r; };
        return en;
    };
    const position loin(100, 100, 100);
    const int n = par_moniteur(s, idx, 1, {}, {},
                               {point(p, 2), aitest::tapees({1}), point(q, 5), point(loin, 9), aitest::tapees({1})});
    ASSERT_GE(n, 0) << sortie();
    EXPECT_EQ(script().erreurs, std::vector<int>{1});
    EXPECT_EQ(script_obj().invites, std::vector<int>(5, 10408));
    std::vector<std::string> textes;
    for (const aitest::Libelle& l : aitest::libelles()) textes.push_back(l.texte);
    EXPECT_EQ(textes, (std::vector<std::string>{"   2.00", "   5.00", "   9.00"}));
    int i2 = 0, i3 = 0;
    l_ent_his(2, &i2, n), l_ent_his(3, &i3, n);
    EXPECT_EQ(i2, 3);
    EXPECT_EQ(i3, 1 + 100 + 3000);
    TRIPLET t;
    l_tri_his(2, &t, n);
    EXPECT_EQ(t.pt[0], 100);
    EXPECT_EQ(t.p0, MAXELT_gen);
    EXPECT_NEAR(rayon_bout(corps(n), p, q, p), 2, 1e-6);
    EXPECT_NEAR(rayon_bout(corps(n), p, q, q), 5, 1e-6);
    // The far point's radius changed: the blend stays the same.
    const double v = aitest::volume(corps(n));
    e_dou_his(2, 1, n);
    testing::internal::CaptureStdout();
    ASSERT_EQ(appel_aci_geo(30244, n), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-9 * v);
    // A point naming a second element and no first.
    t.p1 = s;
    e_tri_his(2, t, n);
    EXPECT_EQ(exec_acis_objet_blend_avseq(30244, n), -1651);
    EXPECT_EQ(l_exis(n), 0);
    EXPECT_NEAR(aitest::volume(corps(s)), 24000, 1e-9);
}

// Kind 2: the radius read from a curve element drawn as radius against length; the curve changed,
// the blend follows at re-execution.
TEST_F(Sequences, RadiusFromACurveElement)
{
    auto courbe = [](int n, double r0, double r1) {
        const position pts[2] = {{0, r0, 0}, {10, r1, 0}};
        const double k[4] = {0, 0, 1, 1};
        bs3_curve c = bs3_curve_from_ctrlpts(1, 0, 0, 0, 2, pts, nullptr, resabs, 4, k, resabs);
        COURBE r;
        init_courbe(&r);
        EXPECT_EQ(transforme_bs3_courbe(c, &r), 0);
        if (n < 0) {
            n = aj_bdd_elt();
            e_type(100, n);
            e_exis(n);
            cre_cou(n);
        }
        e_struct_courbe(&r, n);
        bs3_curve_delete(c);
        return n;
    };
    const int cv = courbe(-1, 3, 3);
    const int s = boite_elt(20, 30, 40);
    const int idx = 2;
    EDGE* e = arete_n(corps(s), idx);
    const position p = e->start_pos(), q = e->end_pos();
    const double L = (q - p).len();
    script_obj().masques.clear();
    const int n = par_moniteur(s, idx, 2, {7}, {{35, -1, 0, 0}, {0, cv, 0, 0}});
    ASSERT_GE(n, 0) << sortie();
    EXPECT_EQ(script_obj().masques, (std::vector<int>{98, 60, 60}));
    int ref = -1;
    l_pnt_his(1, &ref, n);
    EXPECT_EQ(ref, cv);
    EXPECT_NEAR(aitest::volume(corps(n)), 24000 - (1 - PI / 4) * 9 * L, 1e-6 * 24000);
    courbe(cv, 2, 4);
    testing::internal::CaptureStdout();
    ASSERT_EQ(appel_aci_geo(30244, n), 0);
    testing::internal::GetCapturedStdout();
    const double a = rayon_bout(corps(n), p, q, p), b = rayon_bout(corps(n), p, q, q);
    EXPECT_NEAR(std::min(a, b), 2, 1e-6);
    EXPECT_NEAR(std::max(a, b), 4, 1e-6);
}

// The dialog state by kind; loading a record disables item 312; a kit fault leaves the piece.
TEST_F(Sequences, DialogStateAndFaults)
{
    const int s = boite_elt(20, 30, 40);
    const int n = par_moniteur(s, 2, 5, {2, 5, 2, 5});
    ASSERT_GE(n, 0);
    istate[IS_GENRE_RACCORD_SEQUENCE] = 1;
    rstate[RS_RAYON_CONGE_SOLIDE] = rstate[RS_RAYON_CONGE_SOLIDE_2] = rstate[RS_VALEUR_RACCORD_SEQUENCE_3] = rstate[RS_VALEUR_RACCORD_SEQUENCE_4] = 0;
    aitest::activites_items().clear();
    EXPECT_EQ(affecte_state_acis_blend_avseq(n), 30144);
    EXPECT_EQ(istate[IS_GENRE_RACCORD_SEQUENCE], 5);
    EXPECT_EQ(bstate[BS_RACCORD_ARETE_SEULE], 1);
    EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE], 2);
    EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE_2], 5);
    EXPECT_EQ(rstate[RS_VALEUR_RACCORD_SEQUENCE_3], 2);
    EXPECT_EQ(rstate[RS_VALEUR_RACCORD_SEQUENCE_4], 5);
    bool coupe = false;
    for (const auto& [g, item, actif] : aitest::activites_items()) coupe = coupe || (g == 3 && item == 312 && actif == 0);
    EXPECT_TRUE(coupe);
    rstate[RS_RAYON_CONGE_SOLIDE_2] = 6, rstate[RS_VALEUR_RACCORD_SEQUENCE_4] = 6;
    EXPECT_EQ(reinjecte_state_acis_blend_avseq(n), 30144);
    double d1 = 0, d3 = 0;
    l_dou_his(1, &d1, n), l_dou_his(3, &d3, n);
    EXPECT_EQ(d1, 6);
    EXPECT_EQ(d3, 6);
    EXPECT_EQ(acis_objet_blend_avseq_modif(30194, n), 0);
    EXPECT_EQ(exec_acis_objet_blend_avseq(30244, solide(150, nullptr)), 119);
    for (const char* appel : {"api_copy_body", "api_set_abh_blends", "api_fix_blends", "api_blend_graph"}) {
        const int t = boite_elt(20, 30, 40);
        const std::string avant = piece_entiere();
        const long corps_avant = kit_live_counts().bodies;
        kit_test_fail_call(appel, 1);
        EXPECT_EQ(par_moniteur(t, 2, 3, {4}), -1) << appel;
        EXPECT_TRUE(kit_test_fault_fired()) << appel;
        kit_test_fail_at(0);
        EXPECT_EQ(piece_entiere(), avant) << appel;
        EXPECT_EQ(kit_live_counts().bodies, corps_avant) << appel;
    }
}


// --- previews ---------------------------------------------------------------------------------

class Apercus : public Suite {
  protected:
    void TearDown() override
    {
        istate[IS_NB_FENETRES] = 0;
        traces().clear();
        Suite::TearDown();
    }
    static std::vector<Trace> trace(void (*apercu)(int), int elt)
    {
        traces().clear();
        istate[IS_NB_FENETRES] = 1;
        script().actif = true;
        apercu(elt);
        script().actif = false;
        istate[IS_NB_FENETRES] = 0;
        return traces();
    }
};

// The entity-pair preview draws its two entities by their kinds, the first before the second, in
// colour 5; one no body carries is not drawn. The sequence preview draws the edge alone.
TEST_F(Apercus, TheStoredEntitiesAreDrawn)
{
    const int s = boite_elt(20, 30, 40);
    BODY* b = corps(s);
    const int haut = face(b, [](const position& p) { return std::fabs(p.z() - 40) < 1e-9; });
    const int avant = face(b, [](const position& p) { return std::fabs(p.y()) < 1e-9; });
    TRIPLET t;
    init_triplet(&t);
    struct Cas {
        int commande, n1, n2;
        std::vector<std::pair<bool, int>> attendu;  // (face, number) in drawing order
    };
    const Cas cas[] = {
        {30140, haut, avant, {{true, haut}, {true, avant}}},
        {30141, 3, haut, {{true, haut}, {false, 3}}},
        {30142, 3, 7, {{false, 3}}},  // both edges in one list
        {30140, haut, -1, {{true, haut}}},
        {30140, 500, 501, {}},
    };
    for (const Cas& k : cas) {
        int n = MAXELT_gen;
        ASSERT_EQ(ecrit_acis_objet_blend_av(1, k.commande, 1, s, 2, k.n1, k.n2, &t, 0, 0, 1, 0, 150, 0, 0, &n), 0);
        const std::vector<Trace> tr = trace(a6_trace_blend_av, n);
        std::vector<std::pair<bool, int>> vu;
        for (const Trace& x : tr) {
            EXPECT_EQ(x.couleur, 5);
            EXPECT_EQ(x.style, 0);
            EXPECT_EQ(x.epaisseur, 1);
            vu.emplace_back(x.face, x.numeros.front());
            if (!x.face && k.commande == 30142) {
                EXPECT_EQ(x.numeros, (std::vector<int>{3, 7}));
            }
        }
        EXPECT_EQ(vu, k.attendu) << k.commande << " " << k.n1 << " " << k.n2;
        // The dialog loader shows it as well.
        traces().clear();
        istate[IS_NB_FENETRES] = 1;
        script().actif = true;
        affecte_state_acis_blend_av(n);
        script().actif = false;
        istate[IS_NB_FENETRES] = 0;
        EXPECT_EQ(traces().size(), tr.size());
    }
    // The sequence blend: the stored edge alone, though its sequence has more.
    const double valeurs[1] = {4};
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_acis_objet_blend_avseq(1, 30144, s, 40, 0, 0, 0, 0, 1000 + 300, valeurs, nullptr, MAXELT_gen, 0,
                                           0, 1, 0, 150, 0, 0, &n),
              0);
    const std::vector<Trace> tr = trace(a6_trace_blend_avseq, n);
    ASSERT_EQ(tr.size(), 1u);
    EXPECT_FALSE(tr[0].face);
    EXPECT_EQ(tr[0].numeros, std::vector<int>{5});
    EXPECT_EQ(tr[0].couleur, 5);
    // With no window open nothing is drawn.
    traces().clear();
    script().actif = true;
    a6_trace_blend_avseq(n);
    a6_trace_blend_av(n);
    script().actif = false;
    EXPECT_TRUE(traces().empty());
}

}  // namespace
