// The edge blend and the local face operations on a real piece: monitors driven by scripted
// picks, results against closed forms and the engine called directly, re-executions after the
// body changed, the dialog state, the preview, and failures with the piece compared whole.
#include "ai_bln_cotes.h"
#include "ai_dessin_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"
#include "ai_scripte_test.h"
#include "ai_bln_script.h"

#include "ai_bln.h"
#include "ba_msg.h"
#include "ai_cmd.h"
#include "ai_mon.h"
#include "gx_test.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fic.h"
#include "ba_trc.h"
#include "bd_pla.h"
#include "ba_fen.h"
#include "ba_mon.h"
#include "gr_ent.h"
#include "kit_check.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <dlfcn.h>

#include <functional>
#include <numeric>
#include <regex>
#include <string>

// --- the inputs of the face picking, scripted -------------------------------------------------

namespace {

template <class F>
F suivante(const char* nom)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nom));
}

}  // namespace

aitest::Entree& aitest::dernier_clic()
{
    static Entree e;
    return e;
}

std::vector<aitest::Libelle>& aitest::libelles()
{
    static std::vector<Libelle> l;
    return l;
}

using aitest::dernier_clic;
using aitest::libelles;

int entreedvn(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, double* valeur,
              int* nombre)
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(int, int, PARAM_MIRE*, int*, double*, double*, double*, int*)>(
            "_Z9entreedvniiP10PARAM_MIREPiPdS2_S2_S1_");
        return f ? f(message, groupe, mire, fenetre, xu, yu, valeur, nombre) : 17;
    }
    aitest::ScriptObj& s = aitest::script_obj();
    s.invites.push_back(message * 100 + groupe);
    aitest::Entree r;
    r.code = 17;
    if (!s.entrees.empty()) {
        r = s.entrees.front();
        s.entrees.pop_front();
    }
    dernier_clic() = r;
    *nombre = int(r.valeurs.size());
    if (*nombre) *valeur = r.valeurs[0];
    *fenetre = r.fen, *xu = r.x, *yu = r.y;
    return r.code;
}

int entreed(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu)
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(int, int, PARAM_MIRE*, int*, double*, double*)>("_Z7entreediiP10PARAM_MIREPiPdS2_");
        return f ? f(message, groupe, mire, fenetre, xu, yu) : 17;
    }
    aitest::ScriptObj& s = aitest::script_obj();
    s.invites.push_back(message * 100 + groupe);
    aitest::Entree r;
    r.code = 17;
    if (!s.entrees.empty()) {
        r = s.entrees.front();
        s.entrees.pop_front();
    }
    if (r.panneau) r.panneau();
    dernier_clic() = r;
    *fenetre = r.fen, *xu = r.x, *yu = r.y;
    return r.code;
}

int traitement_infos_clic(int cas, int* modf, int fen)
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(int, int*, int)>("_Z21traitement_infos_cliciPii");
        return f ? f(cas, modf, fen) : 0;
    }
    return cas == 5 && dernier_clic().fin_selection ? 1 : 0;
}

int a6_select_face(int elt, int fen, double x, double y, int* genre, int* numero)
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(int, int, double, double, int*, int*)>("_Z14a6_select_faceiiddPiS_");
        return f ? f(elt, fen, x, y, genre, numero) : 17;
    }
    *numero = dernier_clic().face;
    *genre = *numero == -1 ? -1 : 2;
    return 0;
}

int plch_pix(double x, double y, int largeur, int hauteur, char* texte)
{
    if (aitest::script().actif) libelles().push_back({x, y, texte});
    static auto f = suivante<int (*)(double, double, int, int, char*)>("_Z8plch_pixddiiPc");
    return f ? f(x, y, largeur, hauteur, texte) : 0;
}

namespace {

using aitest::compte;
using aitest::script;
using aitest::script_obj;
using aitest::volume_occ;

constexpr double PI = M_PI;

// The vertices of a body, as points.
std::vector<position> sommets(BODY* b)
{
    ENTITY_LIST l;
    api_get_vertices(b, l);
    std::vector<position> v;
    for (int i = 0; i < l.count(); ++i) v.push_back(static_cast<VERTEX*>(l[i])->geometry()->coords());
    return v;
}

bool a_sommet(BODY* b, const position& p)
{
    for (const position& q : sommets(b))
        if ((q - p).len() < 1e-6) return true;
    return false;
}

class Blends : public aitest::BaseScriptee {
  protected:
    void SetUp() override
    {
        BaseScriptee::SetUp();
        bstate[BS_CHANFREIN_SOLIDE] = bstate[BS_RACCORD_ARETE_SEULE] = bstate[BS_RAYON_VARIABLE_RACCORD] = bstate[BS_DECALAGE_FACES] = 0;
        libelles().clear();
        dernier_clic() = {};
    }
    // A numbered box element of the kernel's box, corner at the origin.
    static int boite_elt(double dx, double dy, double dz)
    {
        BODY* b = aitest::boite(dx, dy, dz);
        cree_attrib_body(b);
        return solide(153, b);
    }
    static int numerote_elt(const TopoDS_Shape& s)
    {
        BODY* b = kit::make_registered_body(s);
        cree_attrib_body(b);
        return solide(150, b);
    }
    // The index of the body's first edge whose ends satisfy the test, -1 when none.
    static int arete(BODY* b, const std::function<bool(const position&, const position&)>& t)
    {
        ENTITY_LIST l;
        api_get_edges(b, l);
        for (int i = 0; i < l.count(); ++i) {
            EDGE* e = static_cast<EDGE*>(l[i]);
            if (t(e->start_pos(), e->end_pos())) return i;
        }
        return -1;
    }
    static EDGE* arete_n(BODY* b, int i)
    {
        ENTITY_LIST l;
        api_get_edges(b, l);
        return static_cast<EDGE*>(l[i]);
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
    // The blend monitor run on one pick; the new element, or -1 when none was made.
    static int par_moniteur(int solide_e, int modif, double r1, double r2, int chanfrein = 0, int seule = 1,
                            int* retour = nullptr)
    {
        bstate[BS_CHANFREIN_SOLIDE] = chanfrein, bstate[BS_RACCORD_ARETE_SEULE] = seule;
        bstate[BS_RAYON_VARIABLE_RACCORD] = std::fabs(r1 - r2) > 1e-12 ? 1 : 0;
        rstate[RS_RAYON_CONGE_SOLIDE] = r1, rstate[RS_RAYON_CONGE_SOLIDE_2] = r2;
        script().actif = true;
        script_obj().piques = {{0, solide_e, 0, modif}};
        const int dernier = dernier_elt();
        testing::internal::CaptureStdout();
        const int r = acis_objet_blend(30120, 0);
        sortie() = testing::internal::GetCapturedStdout();
        script().actif = false;
        if (retour) *retour = r;
        return dernier_elt() > dernier && valid_elt(dernier_elt()) ? dernier_elt() : -1;
    }
    static std::string& sortie()
    {
        static std::string s;
        return s;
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
    // The engine's own fillet or chamfer on the box edge between the two points.
    static double moteur_boite(double dx, double dy, double dz, const position& a, const position& b, double r1,
                               double r2, bool chanfrein)
    {
        const TopoDS_Shape s = BRepPrimAPI_MakeBox(dx, dy, dz).Shape();
        TopTools_IndexedMapOfShape aretes;
        TopExp::MapShapes(s, TopAbs_EDGE, aretes);
        TopTools_IndexedDataMapOfShapeListOfShape faces;
        TopExp::MapShapesAndAncestors(s, TopAbs_EDGE, TopAbs_FACE, faces);
        for (int i = 1; i <= aretes.Extent(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(aretes(i));
            const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(e)), q = BRep_Tool::Pnt(TopExp::LastVertex(e));
            const auto egal = [](gp_Pnt u, const position& v) { return u.Distance(gp_Pnt(v.x(), v.y(), v.z())) < 1e-9; };
            if (!((egal(p, a) && egal(q, b)) || (egal(p, b) && egal(q, a)))) continue;
            if (chanfrein) {
                BRepFilletAPI_MakeChamfer c(s);
                c.Add(r1, r2, e, TopoDS::Face(faces.FindFromKey(e).First()));
                return volume_occ(c.Shape());
            }
            BRepFilletAPI_MakeFillet f(s);
            f.Add(r1, e);
            return volume_occ(f.Shape());
        }
        return -1;
    }
};

// --- the edge blend ---------------------------------------------------------------------------

// Rounds and chamfers of edges of a 20 x 30 x 40 box through the monitor: the closed forms,
// the engine's own, the record, the solid consumed with an intact copy, the re-execution.
TEST_F(Blends, RoundsAndChamfersGiveTheirClosedForms)
{
    const double a = 20, b = 30, c = 40, v = a * b * c;
    struct Cas {
        const char* quoi;
        int chanfrein, seule;
        double r1, r2;
    };
    const Cas cas[] = {
        {"round 3, the edge alone", 0, 1, 3, 3},
        {"round 5, its sequence", 0, 0, 5, 5},
        {"chamfer 2 by 5", 1, 1, 2, 5},
        {"chamfer 4 by 4, its sequence", 1, 0, 4, 4},
    };
    for (const Cas& k : cas)
        for (int idx : {0, 3, 7, 10}) {
            const int s = boite_elt(a, b, c);
            EDGE* e = arete_n(corps(s), idx);
            const position p = e->start_pos(), q = e->end_pos();
            const double L = (q - p).len();
            const double attendu = k.chanfrein ? v - k.r1 * k.r2 * L / 2 : v - (1 - PI / 4) * k.r1 * k.r1 * L;
            const std::array<gp_Pln, 2> plans = aitest::plans_arete(corps(s), e);
            const double aires[2] = {aitest::aire_dans(corps(s), plans[0]), aitest::aire_dans(corps(s), plans[1])};
            const int n = par_moniteur(s, idx * 10, k.r1, k.r2, k.chanfrein, k.seule);
            ASSERT_GE(n, 0) << k.quoi << " " << idx << sortie();
            // The first distance on the edge's first face in the body's order, the second on the other.
            if (k.seule) {
                EXPECT_NEAR(aires[0] - aitest::aire_dans(corps(n), plans[0]), k.r1 * L, 1e-7 * v) << k.quoi << " " << idx;
                EXPECT_NEAR(aires[1] - aitest::aire_dans(corps(n), plans[1]), k.r2 * L, 1e-7 * v) << k.quoi << " " << idx;
            }
            EXPECT_NEAR(aitest::volume(corps(n)), attendu, 1e-6 * v) << k.quoi << " " << idx;
            EXPECT_NEAR(aitest::volume(corps(n)), moteur_boite(a, b, c, p, q, k.r1, k.r2, k.chanfrein), 1e-7 * v)
                << k.quoi << " " << idx;
            EXPECT_EQ(l_type(n), 150);
            EXPECT_EQ(l_exis(n), 1);
            // The record.
            int i0 = 0, i1 = 0, i3 = 0, ref = -1, m0 = -1;
            l_ent_his(0, &i0, n), l_ent_his(1, &i1, n), l_ent_his(3, &i3, n);
            l_pnt_his(0, &ref, n), l_mod_his(0, &m0, n);
            EXPECT_EQ(i0, 30120 + k.chanfrein);
            EXPECT_EQ(i1, 30220);
            EXPECT_EQ(i3, k.seule + (k.r1 != k.r2 ? 2 : 0));
            EXPECT_EQ(std::abs(ref), s);
            EXPECT_EQ(m0, idx * 10);
            int f1 = 0, f2 = 0;
            l_mod_his(1, &f1, n), l_mod_his(2, &f2, n);
            EXPECT_GT(f1, 12);
            EXPECT_GT(f2, 12);
            // The solid is deleted and holds its unblended copy; numbers on the result.
            EXPECT_EQ(valid_elt(s), 0);
            EXPECT_NEAR(aitest::volume(corps(s)), v, 1e-9);
            std::vector<int> num = aitest::numeros(corps(n)), suite(num.size());
            std::iota(suite.begin(), suite.end(), 1);
            EXPECT_EQ(num, suite);
            // Re-executed: the same solid, the copy still intact.
            const double avant = aitest::volume(corps(n));
            ASSERT_EQ(exec_acis_objet_blend(30220, n), 0);
            EXPECT_NEAR(aitest::volume(corps(n)), avant, 1e-9 * v);
            EXPECT_NEAR(aitest::volume(corps(s)), v, 1e-9);
        }
}

// 5 and 8 make a variable round: the ends carry 5 and 8 at the edge's start and end, exchanged
// by end code 2; its volume is the engine's.
TEST_F(Blends, VariableRadiiAndTheirEnds)
{
    const double a = 20, b = 30, c = 40;
    struct Cas {
        int code;
        double r1, r2, debut, fin;
    };
    const Cas cas[] = {{0, 5, 8, 5, 8}, {1, 5, 8, 5, 8}, {2, 5, 8, 8, 5}, {0, 8, 5, 8, 5}, {2, 6, 6, 6, 6}};
    for (const Cas& k : cas) {
        const int s = boite_elt(a, b, c);
        const int idx = 2;
        EDGE* e = arete_n(corps(s), idx);
        const position p = e->start_pos(), q = e->end_pos();
        const vector u = normalise(q - p);
        const int n = par_moniteur(s, idx * 10 + k.code, k.r1, k.r2);
        ASSERT_GE(n, 0) << k.code << sortie();
        // The radius at each end: the nearest new vertex in the end's plane.
        auto rayon = [&](const position& bout) {
            double r = 1e9;
            for (const position& x : sommets(corps(n))) {
                const vector d = x - bout;
                if (std::fabs(d.x() * u.x() + d.y() * u.y() + d.z() * u.z()) > 1e-7 || d.len() < 1e-7) continue;
                r = std::min(r, d.len());
            }
            return r;
        };
        EXPECT_NEAR(rayon(p), k.debut, 1e-6) << k.code << " " << k.r1;
        EXPECT_NEAR(rayon(q), k.fin, 1e-6) << k.code << " " << k.r1;
        // Between the constant rounds of its two radii.
        const double L = (q - p).len(), vb = a * b * c;
        const double rmin = std::min(k.r1, k.r2), rmax = std::max(k.r1, k.r2);
        EXPECT_LE(aitest::volume(corps(n)), vb - (1 - PI / 4) * rmin * rmin * L + 1e-6) << k.code;
        EXPECT_GE(aitest::volume(corps(n)), vb - (1 - PI / 4) * rmax * rmax * L - 1e-6) << k.code;
    }
}

// A tangent chain: the top edges of a box whose vertical edge is rounded. Its sequence is
// blended as one (the engine's own chain); one of its lines alone takes a constant or a linear
// round, closed by an end cap at the arc; the arc alone takes a changing radius, closed by caps at
// both lines, unless the radius outgrows the faces: then the refusal that names the chain (which
// takes it), the kit's text under the call's name, the piece as it was.
TEST_F(Blends, TangentChainsAndTheRefusalOfOneEdge)
{
    const double a = 20, b = 30, c = 40;
    const int s0 = boite_elt(a, b, c);
    const int vert = arete(corps(s0), [&](const position& p, const position& q) {
        return std::fabs(p.x() - a) < 1e-9 && std::fabs(q.x() - a) < 1e-9 && std::fabs(p.y() - b) < 1e-9 &&
               std::fabs(q.y() - b) < 1e-9;
    });
    ASSERT_GE(vert, 0);
    const int s = par_moniteur(s0, vert * 10, 6, 6);
    ASSERT_GE(s, 0) << sortie();
    // A top edge along x at y = b, now ending at the round.
    const int haut = arete(corps(s), [&](const position& p, const position& q) {
        return std::fabs(p.z() - c) < 1e-9 && std::fabs(q.z() - c) < 1e-9 && std::fabs(p.y() - b) < 1e-9 &&
               std::fabs(q.y() - b) < 1e-9;
    });
    ASSERT_GE(haut, 0);
    // The engine's: the same box, rounded twice (it follows the chain by itself).
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(a, b, c).Shape();
    BRepFilletAPI_MakeFillet f1(box);
    TopTools_IndexedMapOfShape ab;
    TopExp::MapShapes(box, TopAbs_EDGE, ab);
    for (int i = 1; i <= ab.Extent(); ++i) {
        const TopoDS_Edge& x = TopoDS::Edge(ab(i));
        const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(x)), q = BRep_Tool::Pnt(TopExp::LastVertex(x));
        if (std::fabs(p.X() - a) < 1e-9 && std::fabs(q.X() - a) < 1e-9 && std::fabs(p.Y() - b) < 1e-9 &&
            std::fabs(q.Y() - b) < 1e-9)
            f1.Add(6, x);
    }
    const TopoDS_Shape rond = f1.Shape();
    // The refusal first, a variable round of the arc alone wider than the top: the piece compared whole.
    const int arc = arete(corps(s), [&](const position& p, const position& q) {
        return std::fabs(p.z() - c) < 1e-9 && std::fabs(q.z() - c) < 1e-9 && std::fabs(p.x() - q.x()) > 1 &&
               std::fabs(p.y() - q.y()) > 1;
    });
    ASSERT_GE(arc, 0);
    const std::string avant = piece_entiere();
    const double v_avant = aitest::volume(corps(s));
    int retour = -1;
    EXPECT_EQ(par_moniteur(s, arc * 10, 2, 25, 0, 1, &retour), -1);
    EXPECT_EQ(retour, 30120);
    EXPECT_EQ(script().erreurs, std::vector<int>{12540});
    EXPECT_NE(sortie().find("api_fix_blends()"), std::string::npos) << sortie();
    EXPECT_EQ(piece_entiere(), avant);
    EXPECT_NEAR(aitest::volume(corps(s)), v_avant, 1e-9);
    script().erreurs.clear();
    // Its sequence: the chain of three.
    const int n = par_moniteur(s, haut * 10, 2, 2, 0, 0);
    ASSERT_GE(n, 0) << sortie();
    BRepFilletAPI_MakeFillet f2(rond);
    TopTools_IndexedMapOfShape ar;
    TopExp::MapShapes(rond, TopAbs_EDGE, ar);
    for (int i = 1; i <= ar.Extent(); ++i) {
        const TopoDS_Edge& x = TopoDS::Edge(ar(i));
        const gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(x)), q = BRep_Tool::Pnt(TopExp::LastVertex(x));
        if (std::fabs(p.Z() - c) < 1e-9 && std::fabs(q.Z() - c) < 1e-9 && std::fabs(p.Y() - b) < 1e-9 &&
            std::fabs(q.Y() - b) < 1e-9) {
            f2.Add(2, x);
            break;
        }
    }
    EXPECT_NEAR(aitest::volume(corps(n)), volume_occ(f2.Shape()), 1e-6 * a * b * c);
    EXPECT_LT(aitest::volume(corps(n)), v_avant);
    // A constant round of the edge alone stops at the round, closed by an end cap there.
    const int s2 = par_moniteur(boite_elt(a, b, c), vert * 10, 6, 6);
    ASSERT_GE(s2, 0) << sortie();
    EDGE* h = arete_n(corps(s2), haut);
    const double L = (h->end_pos() - h->start_pos()).len();
    const double v2 = aitest::volume(corps(s2));
    const int seul = par_moniteur(s2, haut * 10, 2, 2, 0, 1);
    ASSERT_GE(seul, 0) << sortie();
    EXPECT_NEAR(L, a - 6, 1e-9);
    EXPECT_NEAR(v2 - aitest::volume(corps(seul)), (1 - PI / 4) * 4 * L, 1e-7 * a * b * c);
    EXPECT_GT(aitest::volume(corps(seul)), aitest::volume(corps(n)));
    ASSERT_EQ(exec_acis_objet_blend(30220, seul), 0);
    EXPECT_NEAR(v2 - aitest::volume(corps(seul)), (1 - PI / 4) * 4 * L, 1e-7 * a * b * c);
    // A radius from 2 to 3 along the edge alone: its sections removed, (1 - pi/4) of the
    // integral of r squared; the same once re-executed.
    const int s3 = par_moniteur(boite_elt(a, b, c), vert * 10, 6, 6);
    ASSERT_GE(s3, 0) << sortie();
    const double v3 = aitest::volume(corps(s3));
    const int faces = compte(corps(s3), TopAbs_FACE);
    const int lineaire = par_moniteur(s3, haut * 10, 2, 3, 0, 1);
    ASSERT_GE(lineaire, 0) << sortie();
    const double enleve = (1 - PI / 4) * L * (4 + 6 + 9) / 3;
    for (int fois = 0; fois < 2; ++fois) {
        if (fois) {
            ASSERT_EQ(exec_acis_objet_blend(30220, lineaire), 0);
        }
        EXPECT_NEAR(v3 - aitest::volume(corps(lineaire)), enleve, 1e-7 * a * b * c) << fois;
        EXPECT_EQ(compte(corps(lineaire), TopAbs_FACE), faces + 2) << fois;  // the round and its cap
        ENTITY_LIST problemes;
        EXPECT_TRUE(api_check_entity(corps(lineaire), &problemes).ok() && problemes.count() == 0) << fois;
    }
    // The arc alone from 2 to 3: around the axis (Pappus) each section at its centroid,
    // r (10 - 3 pi) / (12 - 3 pi) in from the arc of 6; the same once re-executed.
    const int s4 = par_moniteur(boite_elt(a, b, c), vert * 10, 6, 6);
    ASSERT_GE(s4, 0) << sortie();
    const double v4 = aitest::volume(corps(s4));
    const int arc4 = arete(corps(s4), [&](const position& p, const position& q) {
        return std::fabs(p.z() - c) < 1e-9 && std::fabs(q.z() - c) < 1e-9 && std::fabs(p.x() - q.x()) > 1 &&
               std::fabs(p.y() - q.y()) > 1;
    });
    ASSERT_GE(arc4, 0);
    const int sur_arc = par_moniteur(s4, arc4 * 10, 2, 3, 0, 1);
    ASSERT_GE(sur_arc, 0) << sortie();
    double autour = 0;
    for (int i = 0; i < 1000; ++i) {
        const double r = 2 + (i + 0.5) / 1000;
        autour += (1 - PI / 4) * r * r * (6 - r * (10 - 3 * PI) / (12 - 3 * PI)) * (PI / 2) / 1000;
    }
    for (int fois = 0; fois < 2; ++fois) {
        if (fois) {
            ASSERT_EQ(exec_acis_objet_blend(30220, sur_arc), 0);
        }
        EXPECT_NEAR(v4 - aitest::volume(corps(sur_arc)), autour, 2e-3 * autour) << fois;
        EXPECT_EQ(compte(corps(sur_arc), TopAbs_FACE), faces + 3) << fois;  // the round and its two caps
        ENTITY_LIST problemes;
        EXPECT_TRUE(api_check_entity(corps(sur_arc), &problemes).ok() && problemes.count() == 0) << fois;
    }
}

// The edge found again: its stored index moved, the numbers of its faces lead to it; face 1
// recorded as 0 falls back on the index; two faces sharing two edges are told apart by the faces
// at the vertices.
TEST_F(Blends, TheEdgeIsFoundAgainThroughItsFaces)
{
    const double a = 20, b = 30, c = 40;
    {
        const int s = boite_elt(a, b, c);
        EDGE* e = arete_n(corps(s), 4);
        const position p = e->start_pos(), q = e->end_pos();
        const int n = par_moniteur(s, 40, 3, 3);
        ASSERT_GE(n, 0);
        EXPECT_FALSE(a_sommet(corps(n), p));
        EXPECT_FALSE(a_sommet(corps(n), q));
        // The index now points at an edge apart from it: the faces still lead to edge 4.
        int j = 0;
        for (; j < 12; ++j) {
            EDGE* x = arete_n(corps(s), j);
            if ((x->start_pos() - p).len() > 1 && (x->start_pos() - q).len() > 1 && (x->end_pos() - p).len() > 1 &&
                (x->end_pos() - q).len() > 1)
                break;
        }
        ASSERT_LT(j, 12);
        EDGE* autre = arete_n(corps(s), j);
        const position p9 = autre->start_pos(), q9 = autre->end_pos();
        e_mod_his(0, j * 10, n);
        ASSERT_EQ(exec_acis_objet_blend(30220, n), 0);
        EXPECT_FALSE(a_sommet(corps(n), p));
        EXPECT_TRUE(a_sommet(corps(n), p9));
        EXPECT_TRUE(a_sommet(corps(n), q9));
        // Face 1 as 0: the index alone.
        e_mod_his(1, 0, n);
        ASSERT_EQ(exec_acis_objet_blend(30220, n), 0);
        EXPECT_TRUE(a_sommet(corps(n), p));
        EXPECT_FALSE(a_sommet(corps(n), p9));
        // Faces no body carries: the index.
        e_mod_his(1, 500, n);
        e_mod_his(2, 501, n);
        ASSERT_EQ(exec_acis_objet_blend(30220, n), 0);
        EXPECT_FALSE(a_sommet(corps(n), p9));
    }
    // A half cylinder (radius 10, height 20, axis z, kept on y >= 0): its flat face and its
    // curved face share the edges at x = 10 and x = -10.
    const TopoDS_Shape cyl =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(0, -1, 0)), 10, 20).Shape();
    const TopoDS_Shape demi = BRepAlgoAPI_Cut(cyl, BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, -1), 40, 20, 30).Shape()).Shape();
    const int s = numerote_elt(demi);
    BODY* cb = corps(s);
    const int plat = face(cb, [](const position& x) { return std::fabs(x.y()) < 1e-7; });
    const int haut = face(cb, [](const position& x) { return std::fabs(x.z() - 20) < 1e-7; });
    const int bas = face(cb, [](const position& x) { return std::fabs(x.z()) < 1e-7; });
    ENTITY_LIST fl;
    api_get_faces(cb, fl);
    int courbe = 0;
    for (int i = 0; i < fl.count(); ++i) {
        const int r = a6_numero_ref(fl[i]);
        if (r != plat && r != haut && r != bas) courbe = r;
    }
    ASSERT_TRUE(plat && haut && bas && courbe);
    ASSERT_EQ(fl.count(), 4);
    const int droite = arete(cb, [](const position& p, const position& q) {
        return std::fabs(p.x() - 10) < 1e-7 && std::fabs(q.x() - 10) < 1e-7;
    });
    const int gauche = arete(cb, [](const position& p, const position& q) {
        return std::fabs(p.x() + 10) < 1e-7 && std::fabs(q.x() + 10) < 1e-7;
    });
    ASSERT_GE(droite, 0);
    ASSERT_GE(gauche, 0);
    // Which side the blend rounded: the corner at (±10, 0, 0) is gone.
    auto cote = [&](int n) {
        const bool d = !a_sommet(corps(n), position(10, 0, 0)), g = !a_sommet(corps(n), position(-10, 0, 0));
        return d && !g ? 1 : g && !d ? -1 : 0;
    };
    const int n = par_moniteur(s, droite * 10, 2, 2);
    ASSERT_GE(n, 0) << sortie();
    EXPECT_EQ(cote(n), 1);
    // Cases by the stored index (left or right) and the numbers: the first common edge when no
    // end face is given, the second when no start face is, or when the vertices do not fit; the
    // edge read when they fit both.
    auto refait = [&](int idx, int f1, int debut, int fin) {
        const int modes[5] = {idx * 10, f1, courbe, debut, fin};
        for (int i = 0; i < 5; ++i) e_mod_his(i, modes[i], n);
        EXPECT_EQ(exec_acis_objet_blend(30220, n), 0);
        return cote(n);
    };
    const int premier = refait(gauche, plat, bas, 0);
    const int second = refait(gauche, plat, 0, haut);
    ASSERT_NE(premier, 0);
    EXPECT_EQ(second, -premier);
    for (int idx : {gauche, droite}) {
        const int lu = idx == droite ? 1 : -1;
        EXPECT_EQ(refait(idx, plat, bas, 0), premier);
        EXPECT_EQ(refait(idx, plat, 0, haut), second);
        EXPECT_EQ(refait(idx, plat, haut, haut), second);
        EXPECT_EQ(refait(idx, plat, bas, haut), lu);
        EXPECT_EQ(refait(idx, plat, haut, bas), lu);
        EXPECT_EQ(refait(idx, 0, bas, haut), lu);
    }
}

// The operand rebuilt by its Boolean: a box less a notch at one corner, blended on an edge away
// from it; the notch made smaller and the Boolean re-executed; the blend re-executed rounds the
// same edge, found through the numbers of its faces.
TEST_F(Blends, AfterTheOperandsBooleanChanged)
{
    const double a = 20, b = 30, c = 40;
    const int boite = boite_elt(a, b, c);
    auto encoche = [&](double x, double y) {
        return kit::make_registered_body(BRepPrimAPI_MakeBox(gp_Pnt(x, y, c - 5), 5, 5, 10).Shape());
    };
    const int outil = solide(150, encoche(-2, -2));
    cree_attrib_body(corps(outil));
    int x = MAXELT_gen;
    ASSERT_EQ(ecrit_acis_objet_boolean(1, 30112, boite, outil, 0, 0, 0, 0, 0, 0, 150, 0, 0, &x), 0);
    ASSERT_EQ(exec_acis_objet_boolean(30210, x), 0);
    // The bottom edge along y at x = a.
    auto voulue = [&](const position& p, const position& q) {
        return std::fabs(p.x() - a) < 1e-9 && std::fabs(q.x() - a) < 1e-9 && std::fabs(p.z()) < 1e-9 &&
               std::fabs(q.z()) < 1e-9;
    };
    const int avant = arete(corps(x), voulue);
    ASSERT_GE(avant, 0);
    const int n = par_moniteur(x, avant * 10, 3, 3);
    ASSERT_GE(n, 0) << sortie();
    const double v1 = aitest::volume(corps(n));
    EXPECT_NEAR(v1, a * b * c - 3 * 3 * 5 - (1 - PI / 4) * 9 * b, 1e-6 * a * b * c);
    // A notch of 2 by 2 at the same corner: the Boolean again, then the blend.
    ACISBODY t;
    init_acisbody(&t);
    l_struct_aci_elt(&t, outil);
    api_delent(static_cast<BODY*>(t.pnt));
    t.pnt = encoche(-3, -3);
    e_struct_aci_elt(&t, outil);
    ASSERT_EQ(exec_acis_objet_boolean(30210, x), 0);
    const int apres = arete(corps(x), voulue);
    ASSERT_GE(apres, 0);
    ASSERT_EQ(exec_acis_objet_blend(30220, n), 0);
    EXPECT_NEAR(aitest::volume(corps(n)), v1 + 3 * 3 * 5 - 2 * 2 * 5, 1e-6 * a * b * c);
    EXPECT_FALSE(a_sommet(corps(n), position(a, 0, 0)));
    EXPECT_TRUE(a_sommet(corps(n), position(0, 0, 0)));
    EXPECT_GE(apres, 0);
}

// Refused records and pick failures: nothing blended, the solid keeps an unblended copy, the
// blend element stops existing.
TEST_F(Blends, RefusedRecords)
{
    const int s = boite_elt(20, 30, 40);
    const int n = par_moniteur(s, 10, 3, 3);
    ASSERT_GE(n, 0);
    const double v = aitest::volume(corps(n));
    const int ligne = aj_bdd_elt();
    e_type(2, ligne);
    e_exis(ligne);
    struct Cas {
        const char* quoi;
        std::function<void()> change;
        int err;
    };
    const std::vector<Cas> cas = {
        {"a face pick", [&] { e_ent_his(0, 30122, n); }, 445},
        {"an index beyond the edges", [&] { e_mod_his(0, 990, n); }, 441},
        {"a solid of no body", [&] {
             ACISBODY x;
             init_acisbody(&x);
             e_struct_aci_elt(&x, s);
         }, 441},
        {"an element of no solid", [&] { e_pnt_his(0, ligne, n); }, 441},
        {"no record", [&] { sup_his(n); }, 119},
    };
    for (const Cas& k : cas) {
        BODY* garde_solide = corps(s);
        HistoireSolide h;
        h.lit(n);
        e_exis(n);
        k.change();
        const double vs = garde_solide ? aitest::volume(garde_solide) : 0;
        EXPECT_EQ(exec_acis_objet_blend(30220, n), k.err) << k.quoi;
        if (k.err != 119) {
            EXPECT_EQ(l_exis(n), 0) << k.quoi;
        }
        // The result keeps its body; the solid an unblended one.
        ASSERT_NE(corps(n), nullptr);
        EXPECT_NEAR(aitest::volume(corps(n)), v, 1e-9) << k.quoi;
        if (!corps(s)) {
            ACISBODY x;
            init_acisbody(&x);
            x.pnt = garde_solide;
            e_struct_aci_elt(&x, s);
        }
        EXPECT_NEAR(aitest::volume(corps(s)), vs, 1e-9) << k.quoi;
        if (!tes_his(n)) cre_his(n);
        h.remet(n);
        e_pnt_his(0, s, n);
    }
    ASSERT_EQ(exec_acis_objet_blend(30220, n), 0);
}

// Kit faults along the re-execution, through the monitor: the error shown, the piece as it was
// (the solid holding an unblended body), no body left over.
TEST_F(Blends, KitFaultsLeaveThePieceAsItWas)
{
    struct Cas {
        const char* appel;
        int seule;
        double r2;
        int err;
    };
    const Cas cas[] = {
        {"api_copy_body", 1, 3, 442},       {"api_smooth_edge_seq", 0, 3, 442}, {"api_set_const_rounds", 1, 3, 442},
        {"api_set_var_blends", 1, 5, 442}, {"api_blend_graph", 1, 3, 444},     {"api_fix_blends", 1, 3, 444},
    };
    for (const Cas& k : cas) {
        const int s = boite_elt(20, 30, 40);
        const std::string avant = piece_entiere();
        const long corps_avant = kit_live_counts().bodies;
        script().erreurs.clear();
        kit_test_fail_call(k.appel, 1);
        EXPECT_EQ(par_moniteur(s, 30, 3, k.r2, 0, k.seule), -1) << k.appel;
        EXPECT_TRUE(kit_test_fault_fired()) << k.appel;
        kit_test_fail_at(0);
        EXPECT_EQ(script().erreurs, std::vector<int>{k.err}) << k.appel;
        EXPECT_EQ(piece_entiere(), avant) << k.appel;
        EXPECT_EQ(kit_live_counts().bodies, corps_avant) << k.appel;
        if (k.err == 444) {
            EXPECT_NE(sortie().find(std::string(k.appel) + "()"), std::string::npos) << sortie();
        }
    }
}

// The monitor's picks: a pick beyond the edges (a face's line) and a pick of no solid are asked
// again without a message, 35 asks again, a cancel leaves the piece as it was.
TEST_F(Blends, TheMonitorAsksAgain)
{
    const int s = boite_elt(20, 30, 40);
    const int ligne = aj_bdd_elt();
    e_type(2, ligne);
    e_exis(ligne);
    struct Cas {
        const char* quoi;
        std::vector<aitest::Pique> piques;
        int retour;
        bool fait;
    };
    const std::vector<Cas> cas = {
        {"cancelled", {{17, -1, 0, 0}}, 0, false},
        {"beyond the edges, then cancelled", {{0, s, 0, 150}, {17, -1, 0, 0}}, 0, false},
        {"a line, 35, then an edge", {{0, ligne, 0, 0}, {35, -1, 0, 0}, {0, s, 0, 50}}, 30120, true},
    };
    for (const Cas& k : cas) {
        const std::string avant = piece_entiere();
        script().actif = true;
        script_obj().piques.assign(k.piques.begin(), k.piques.end());
        rstate[RS_RAYON_CONGE_SOLIDE] = rstate[RS_RAYON_CONGE_SOLIDE_2] = 2;
        bstate[BS_RACCORD_ARETE_SEULE] = 1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(acis_objet_blend(30120, 0), k.retour) << k.quoi;
        testing::internal::GetCapturedStdout();
        script().actif = false;
        EXPECT_TRUE(script_obj().piques.empty()) << k.quoi;
        EXPECT_TRUE(script().erreurs.empty()) << k.quoi;
        if (k.fait) {
            EXPECT_EQ(valid_elt(s), 0) << k.quoi;
        } else {
            EXPECT_EQ(piece_entiere(), avant) << k.quoi;
        }
    }
    EXPECT_EQ(acis_objet_blend_modif(30170, 0), 0);
}

// The dialog state loads the flags and radii from the record and writes them back.
TEST_F(Blends, DialogState)
{
    const int s = boite_elt(20, 30, 40);
    const int n = par_moniteur(s, 10, 3, 3);
    ASSERT_GE(n, 0);
    struct Cas {
        int i0, i3;
        int f103, f143, f314;
    };
    const Cas cas[] = {{30120, 0, 0, 0, 0}, {30120, 1, 0, 1, 0}, {30121, 2, 1, 0, 1}, {30121, 3, 1, 1, 1}};
    for (const Cas& k : cas) {
        e_ent_his(0, k.i0, n);
        e_ent_his(3, k.i3, n);
        e_dou_his(0, 4.5, n);
        e_dou_his(1, 7.25, n);
        EXPECT_EQ(affecte_state_acis_blend(n), k.i0);
        EXPECT_EQ(bstate[BS_CHANFREIN_SOLIDE], k.f103);
        EXPECT_EQ(bstate[BS_RACCORD_ARETE_SEULE], k.f143);
        EXPECT_EQ(bstate[BS_RAYON_VARIABLE_RACCORD], k.f314);
        EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE], 4.5);
        EXPECT_EQ(rstate[RS_RAYON_CONGE_SOLIDE_2], 7.25);
        rstate[RS_RAYON_CONGE_SOLIDE] = 1.5, rstate[RS_RAYON_CONGE_SOLIDE_2] = 2.5;
        e_ent_his(0, 0, n);
        e_ent_his(3, 0, n);
        EXPECT_EQ(reinjecte_state_acis_blend(n), k.i0);
        int i0 = 0, i3 = 0;
        double d0 = 0, d1 = 0;
        l_ent_his(0, &i0, n), l_ent_his(3, &i3, n), l_dou_his(0, &d0, n), l_dou_his(1, &d1, n);
        EXPECT_EQ(i0, k.i0);
        EXPECT_EQ(i3, k.i3);
        EXPECT_EQ(d0, 1.5);
        EXPECT_EQ(d1, 2.5);
    }
}

// --- the local face operations ----------------------------------------------------------------

class Locales : public Blends {
  protected:
    // The operation through its monitor: the solid picked, then the faces clicked (their
    // numbers), a click that ends, then for the turn the edge; the new element or -1.
    static int par_moniteur_loc(int code, int s, std::vector<int> faces, double valeur, int exactes = 1,
                                int arete_idx = -1, std::vector<aitest::Entree> points = {})
    {
        bstate[BS_RACCORD_ARETE_SEULE] = exactes;
        rstate[code == 30128 || code == 30134 ? 312 : 311] = valeur;
        script().actif = true;
        script_obj().piques = {{0, s, 0, 0}};
        for (int f : faces) {
            aitest::Entree e;
            e.face = f;
            script_obj().entrees.push_back(e);
        }
        if (!(code == 30128 && !bstate[BS_DECALAGE_FACES])) {
            aitest::Entree fin;
            fin.fin_selection = true;
            script_obj().entrees.push_back(fin);
        }
        if (arete_idx >= 0) script_obj().piques.push_back({0, s, 0, arete_idx * 10});
        for (auto& p : points) script_obj().entrees.push_back(p);
        const int dernier = dernier_elt();
        testing::internal::CaptureStdout();
        acis_operation_locale(code, 0);
        sortie() = testing::internal::GetCapturedStdout();
        script().actif = false;
        return dernier_elt() > dernier && valid_elt(dernier_elt()) ? dernier_elt() : -1;
    }
};

// The operations on a 20 x 30 x 40 box against their closed forms.
TEST_F(Locales, OperationsGiveTheirClosedForms)
{
    const double a = 20, b = 30, c = 40, v = a * b * c;
    auto haut = [&](BODY* x) { return face(x, [&](const position& p) { return std::fabs(p.z() - c) < 1e-9; }); };
    auto cotes = [&](BODY* x) {
        std::vector<int> f;
        for (auto t : std::vector<std::function<bool(const position&)>>{
                 [&](const position& p) { return std::fabs(p.x()) < 1e-9; },
                 [&](const position& p) { return std::fabs(p.x() - a) < 1e-9; },
                 [&](const position& p) { return std::fabs(p.y()) < 1e-9; },
                 [&](const position& p) { return std::fabs(p.y() - b) < 1e-9; }})
            f.push_back(face(x, t));
        return f;
    };
    const double d = 2, t = 3, th = 5 * PI / 180;
    struct Cas {
        const char* quoi;
        int code, offset_faces;
        double valeur;
        double volume;
    };
    const double haut_r = c * std::tan(th);
    const double a2 = a - 2 * haut_r, b2 = b - 2 * haut_r, am = a - haut_r, bm = b - haut_r;
    const Cas cas[] = {
        {"the whole body offset", 30128, 0, d,
         v + 2 * d * (a * b + b * c + c * a) + PI * d * d * (a + b + c) + 4.0 / 3 * PI * d * d * d},
        {"the top offset", 30128, 1, d, v + d * a * b},
        {"the top offset inwards", 30128, 1, -d, v - d * a * b},
        {"hollowed, its top open", 30134, 0, t, v - (a - 2 * t) * (b - 2 * t) * (c - t)},
        {"its sides tapered", 30129, 0, 5, c / 6 * (a * b + 4 * am * bm + a2 * b2)},
    };
    for (const Cas& k : cas) {
        bstate[BS_DECALAGE_FACES] = k.offset_faces;
        const int s = boite_elt(a, b, c);
        std::vector<int> faces;
        std::vector<aitest::Entree> points;
        if (k.code == 30128 && k.offset_faces) faces = {haut(corps(s))};
        if (k.code == 30134) faces = {haut(corps(s))};
        if (k.code == 30129) {
            faces = cotes(corps(s));
            points = {aitest::tapees({5, 5, 0}), aitest::tapees({5, 5, 10})};
        }
        const int n = par_moniteur_loc(k.code, s, faces, k.valeur, 1, -1, points);
        ASSERT_GE(n, 0) << k.quoi << sortie() << (script().erreurs.empty() ? 0 : script().erreurs[0]);
        EXPECT_NEAR(aitest::volume(corps(n)), k.volume, 1e-6 * v) << k.quoi;
        EXPECT_EQ(valid_elt(s), 0) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(s)), v, 1e-9) << k.quoi;
        int i1 = 0, i3 = -1, i4 = -1;
        l_ent_his(1, &i1, n), l_ent_his(3, &i3, n), l_ent_his(4, &i4, n);
        EXPECT_EQ(i1, 30227);
        EXPECT_EQ(i3, int(faces.size()));
        EXPECT_EQ(i4, 10 + (k.code == 30128 && k.offset_faces ? 1 : 0));
        // Re-executed from the copy.
        ASSERT_EQ(exec_acis_operation_locale(30227, n), 0) << k.quoi;
        EXPECT_NEAR(aitest::volume(corps(n)), k.volume, 1e-6 * v) << k.quoi;
    }
    bstate[BS_DECALAGE_FACES] = 0;
}

// The top face turned about its edge along x at y = 0 by +theta and -theta: the wedge of
// b^2 tan(theta) a / 2 added or taken; the typed edge pick of another solid is asked again.
TEST_F(Locales, FacesTurnedAboutAnEdge)
{
    const double a = 20, b = 30, c = 40, v = a * b * c, th = 10;
    std::vector<double> volumes;
    for (double angle : {th, -th}) {
        const int s = boite_elt(a, b, c);
        const int top = face(corps(s), [&](const position& p) { return std::fabs(p.z() - c) < 1e-9; });
        const int ar = arete(corps(s), [&](const position& p, const position& q) {
            return std::fabs(p.z() - c) < 1e-9 && std::fabs(q.z() - c) < 1e-9 && std::fabs(p.y()) < 1e-9 &&
                   std::fabs(q.y()) < 1e-9;
        });
        const int n = par_moniteur_loc(30127, s, {top}, angle, 1, ar);
        ASSERT_GE(n, 0) << sortie();
        int arete_ref = 0;
        l_mod_his(1, &arete_ref, n);
        EXPECT_EQ(arete_ref, ar + 1);
        volumes.push_back(aitest::volume(corps(n)));
    }
    const double coin = b * b * std::tan(th * PI / 180) * a / 2;
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], v - coin, 1e-6 * v);
    EXPECT_NEAR(volumes[1], v + coin, 1e-6 * v);
}

// The box [0, 10]^3 whose side x = 10 is a cylinder of radius 7.25 through its vertical edges,
// turned by +theta and -theta about an edge beside it: its vertical edge at (10, 0), each solid
// a prism of the profile whose arc is the circle turned about (10, 0) and met again by the line
// y = 10 (the quadrilateral's area and the arc's segment beyond the chord); or its top arc, about
// the chord from (10, 0, 10) to (10, 10, 10), the cylinder tilted: at (y, z) the solid runs out
// to x = a + ((z - c) sin t + sqrt(r^2 - (y - 5)^2)) / cos t about the axis through (a, 5, c).
TEST_F(Locales, ACylindricalFaceTurnedAboutAnEdgeBesideIt)
{
    const double r = 7.25, cx = 4.75, cy = 5;
    for (bool dessus : {false, true}) {
        std::vector<double> volumes, attendus;
        for (double angle : {4.0, -4.0, 12.0, -12.0}) {
            SCOPED_TRACE(std::string(dessus ? "the top arc " : "the vertical edge ") + std::to_string(angle));
            BRepBuilderAPI_MakeWire fil;
            fil.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
            fil.Add(BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(gp_Pnt(10, 0, 0), gp_Pnt(12, 5, 0), gp_Pnt(10, 10, 0)).Value())
                        .Edge());
            fil.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0)).Edge());
            fil.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 10, 0), gp_Pnt(0, 0, 0)).Edge());
            const int s = numerote_elt(
                BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(fil.Wire()).Face(), gp_Vec(0, 0, 10)).Shape());
            const int courbe = face(corps(s), [](const position& p) { return std::fabs(p.x() - 10) < 1e-9; });
            ASSERT_NE(courbe, 0);
            const int ar = arete(corps(s), [&](const position& p, const position& q) {
                if (dessus)
                    return std::fabs(p.x() - 10) + std::fabs(q.x() - 10) + std::fabs(p.z() - 10) + std::fabs(q.z() - 10) < 1e-9 &&
                           std::fabs(p.y() - q.y()) > 9;
                return std::hypot(p.x() - 10, p.y()) < 1e-9 && std::hypot(q.x() - 10, q.y()) < 1e-9;
            });
            ASSERT_GE(ar, 0);
            const int n = par_moniteur_loc(30127, s, {courbe}, angle, 1, ar);
            ASSERT_GE(n, 0) << sortie() << (script().erreurs.empty() ? 0 : script().erreurs[0]);
            ENTITY_LIST problemes, faces;
            EXPECT_TRUE(api_check_entity(corps(n), &problemes).ok() && problemes.count() == 0);
            api_get_faces(corps(n), faces);
            EXPECT_EQ(faces.count(), 6);
            volumes.push_back(aitest::volume(corps(n)));
            const double t = angle * PI / 180;
            if (dessus) {
                const double a = 10 - (10 - cx) * std::cos(t), c = 10 + (10 - cx) * std::sin(t);
                const double bande = 5 * std::sqrt(r * r - 25) + r * r * std::asin(5 / r);
                attendus.push_back(100 * a + 10 * std::tan(t) * (50 - 10 * c) + 10 * bande / std::cos(t));
            } else {
                const double ux = cx - 10, uy = cy;
                const double kx = 10 + ux * std::cos(t) - uy * std::sin(t), ky = ux * std::sin(t) + uy * std::cos(t);
                const double px = kx + std::sqrt(r * r - (10 - ky) * (10 - ky));
                const double chord = std::hypot(px - 10, 10), theta = 2 * std::asin(chord / (2 * r));
                // The quadrilateral (0, 0), (10, 0), (px, 10), (0, 10) and the segment.
                attendus.push_back(10 * (50 + 5 * px + 0.5 * r * r * (theta - std::sin(theta))));
            }
        }
        // The edge runs either way: the turns by either sign against the closed forms of both.
        std::sort(volumes.begin(), volumes.end());
        std::sort(attendus.begin(), attendus.end());
        ASSERT_EQ(volumes.size(), attendus.size());
        for (std::size_t k = 0; k < volumes.size(); ++k)
            EXPECT_NEAR(volumes[k], attendus[k], 1e-7 * attendus[k]) << dessus << " " << k;
    }
}

// With flag 143 clear the operation spreads across smooth edges: the side face of a box whose
// vertical edge is rounded takes the round and the other side face with it; across the sharp
// edges of the top it does not spread.
TEST_F(Locales, PropagationAcrossSmoothEdges)
{
    const double a = 20, b = 30, c = 40, d = 1.5, r = 6;
    auto arrondie = [&]() {
        const int s0 = boite_elt(a, b, c);
        const int vert = arete(corps(s0), [&](const position& p, const position& q) {
            return std::fabs(p.x() - a) < 1e-9 && std::fabs(q.x() - a) < 1e-9 && std::fabs(p.y() - b) < 1e-9 &&
                   std::fabs(q.y() - b) < 1e-9;
        });
        return par_moniteur(s0, vert * 10, r, r);
    };
    bstate[BS_DECALAGE_FACES] = 1;
    const double coin = (1 - PI / 4);
    struct Cas {
        const char* quoi;
        bool cote;  // the side face x = a, else the top
        double volume;
    };
    const Cas cas[] = {
        {"the side, the round and the other side", true, c * ((a + d) * b + 0 * d - coin * r * r) + 0},
        {"the top alone", false, c * (a * b - coin * r * r) + d * (a * b - coin * r * r)},
    };
    for (const Cas& k : cas) {
        const int s = arrondie();
        ASSERT_GE(s, 0);
        const int f = k.cote ? face(corps(s), [&](const position& p) { return std::fabs(p.x() - a) < 1e-9; })
                             : face(corps(s), [&](const position& p) { return std::fabs(p.z() - c) < 1e-9; });
        ASSERT_NE(f, 0);
        const int n = par_moniteur_loc(30128, s, {f}, d, 0);
        ASSERT_GE(n, 0) << k.quoi << sortie();
        const double attendu = k.cote ? c * ((a + d) * (b + d) - coin * (r + d) * (r + d)) : k.volume;
        EXPECT_NEAR(aitest::volume(corps(n)), attendu, 1e-6 * a * b * c) << k.quoi;
    }
    bstate[BS_DECALAGE_FACES] = 0;
}

// A value of 0 is written and refused at re-execution; the whole-body offset asks no face; more
// than 100 faces are refused by the writer, and the 101st click by the monitor.
TEST_F(Locales, ValuesAndFaceCounts)
{
    const int s = boite_elt(20, 30, 40);
    const std::string avant = piece_entiere();
    // 0: written, 444, the piece as it was.
    int retour = 0;
    (void)retour;
    EXPECT_EQ(par_moniteur_loc(30128, s, {}, 0.0), -1);
    EXPECT_EQ(script().erreurs, std::vector<int>{444});
    EXPECT_EQ(piece_entiere(), avant);
    int e = MAXELT_gen;
    const int f[1] = {13};
    ASSERT_EQ(ecrit_acis_operation_locale(1, 30128, s, 1, f, 0, 1, 0.0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr, 0,
                                          0, 0, 0, 150, 0, 0, &e),
              0);
    double v = -1;
    l_dou_his(0, &v, e);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(exec_acis_operation_locale(30227, e), 444);
    EXPECT_EQ(l_exis(e), 0);
    sup_bdd_elt(e);
    // The whole body: no face asked.
    script().erreurs.clear();
    script_obj().invites.clear();
    const int n = par_moniteur_loc(30128, s, {}, 1.0);
    ASSERT_GE(n, 0) << sortie();
    EXPECT_TRUE(script_obj().invites.empty());
    // 101 faces: refused by the writer, nothing added.
    std::vector<int> cent(101, 13);
    const int dernier = dernier_elt();
    e = MAXELT_gen;
    EXPECT_NE(ecrit_acis_operation_locale(1, 30128, s, 101, cent.data(), 0, 1, 1.0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0,
                                          nullptr, 0, 0, 0, 0, 150, 0, 0, &e),
              0);
    EXPECT_EQ(dernier_elt(), dernier);
    ASSERT_EQ(ecrit_acis_operation_locale(1, 30128, s, 100, cent.data(), 0, 1, 1.0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0,
                                          nullptr, 0, 0, 0, 0, 150, 0, 0, &e),
              0);
    EXPECT_EQ(tes_mod_his(e), 101);
    sup_bdd_elt(e);
    // The monitor: the 101st click refused with a message, the 100 written.
    const int s2 = boite_elt(20, 30, 40);
    const int top = face(corps(s2), [](const position& p) { return std::fabs(p.z() - 40) < 1e-9; });
    script().erreurs.clear();
    bstate[BS_DECALAGE_FACES] = 1;
    const int m = par_moniteur_loc(30128, s2, std::vector<int>(101, top), 1.0);
    bstate[BS_DECALAGE_FACES] = 0;
    ASSERT_GE(m, 0) << sortie();
    EXPECT_EQ(script().erreurs, std::vector<int>{444});
    int nb = 0;
    l_ent_his(3, &nb, m);
    EXPECT_EQ(nb, 100);
    EXPECT_NEAR(aitest::volume(corps(m)), 20 * 30 * 41, 1e-6);
}

// The turn of a curved face is made by the kit's own face motion; kit faults: the piece as it
// was, nothing left over.
TEST_F(Locales, RefusalsAndKitFaults)
{
    const int s = numerote_elt(BRepPrimAPI_MakeCylinder(10, 20).Shape());
    ENTITY_LIST fl;
    api_get_faces(corps(s), fl);
    int courbe = 0;
    // The lateral face: the one that is not a plane (both discs are planes).
    for (int i = 0; i < fl.count(); ++i) {
        ENTITY_LIST e;
        api_get_edges(fl[i], e);
        bool disque = true;
        ENTITY_LIST v;
        api_get_vertices(fl[i], v);
        for (int k = 0; k < v.count(); ++k) {
            const position p = static_cast<VERTEX*>(v[k])->geometry()->coords();
            disque = disque && std::fabs(p.z() - static_cast<VERTEX*>(v[0])->geometry()->coords().z()) < 1e-9;
        }
        if (!disque) courbe = a6_numero_ref(fl[i]);
    }
    ASSERT_NE(courbe, 0);
    const int ar = arete(corps(s), [](const position& p, const position& q) { return std::fabs(p.z() - q.z()) > 1; });
    ASSERT_GE(ar, 0);
    // Turned about its seam, the lateral face stays a cylinder of the same radius between the
    // same discs: the body turns whole, its volume kept.
    script().erreurs.clear();
    const int n = par_moniteur_loc(30127, s, {courbe}, 10, 1, ar);
    ASSERT_GE(n, 0) << sortie();
    EXPECT_TRUE(script().erreurs.empty());
    EXPECT_NEAR(aitest::volume(corps(n)), PI * 100 * 20, 1e-6 * PI * 100 * 20);
    EXPECT_EQ(valid_elt(n), 1);
    struct Cas {
        const char* appel;
        int code;
        int err;
    };
    const Cas cas[] = {{"api_hollow_body", 30134, 444}, {"api_offset_faces", 30128, 444}, {"api_copy_body", 30134, 442}};
    for (const Cas& k : cas) {
        const int b = boite_elt(20, 30, 40);
        const int top = face(corps(b), [](const position& p) { return std::fabs(p.z() - 40) < 1e-9; });
        const std::string avant_b = piece_entiere();
        const long corps_avant = kit_live_counts().bodies;
        script().erreurs.clear();
        bstate[BS_DECALAGE_FACES] = 1;
        kit_test_fail_call(k.appel, 1);
        EXPECT_EQ(par_moniteur_loc(k.code, b, {top}, 2), -1) << k.appel;
        EXPECT_TRUE(kit_test_fault_fired()) << k.appel;
        kit_test_fail_at(0);
        bstate[BS_DECALAGE_FACES] = 0;
        EXPECT_EQ(script().erreurs, std::vector<int>{k.err}) << k.appel;
        EXPECT_EQ(piece_entiere(), avant_b) << k.appel;
        EXPECT_EQ(kit_live_counts().bodies, corps_avant) << k.appel;
    }
}

// The dialog state of the local operations: the value item by command, the preview drawn.
TEST_F(Locales, DialogState)
{
    const int s = boite_elt(20, 30, 40);
    int e = MAXELT_gen;
    const int f[1] = {13};
    for (int code : {30127, 30128, 30129, 30134}) {
        e = MAXELT_gen;
        ASSERT_EQ(ecrit_acis_operation_locale(1, code, s, 1, f, 1, 10, 3.5, MAXELT_gen, 0, MAXELT_gen, 0, nullptr,
                                              MAXELT_gen, 0, MAXELT_gen, 0, nullptr, 0, 0, 0, 0, 150, 0, 0, &e),
                  0);
        const int item = code == 30128 || code == 30134 ? 312 : 311;
        rstate[item] = 0;
        EXPECT_EQ(affecte_state_acis_operation_locale(e), code);
        EXPECT_EQ(rstate[item], 3.5);
        rstate[item] = 6.25;
        EXPECT_EQ(reinjecte_state_acis_operation_locale(e), code);
        double d = 0;
        l_dou_his(0, &d, e);
        EXPECT_EQ(d, 6.25);
        sup_bdd_elt(e);
    }
}

// The faces found by their numbers in the body's order, the edge by its number.
TEST_F(Locales, FacesAndEdgeByNumber)
{
    const int s = boite_elt(20, 30, 40);
    const int refs[4] = {18, 13, 99, 15};
    FACE* faces[4] = {};
    int trouves = -1;
    EDGE* arete = nullptr;
    a6_carac_face_edge(corps(s), refs, 5, 4, 1, faces, &trouves, &arete);
    ASSERT_EQ(trouves, 3);
    EXPECT_EQ(a6_numero_ref(faces[0]), 13);
    EXPECT_EQ(a6_numero_ref(faces[1]), 15);
    EXPECT_EQ(a6_numero_ref(faces[2]), 18);
    EXPECT_EQ(faces[3], nullptr);
    EXPECT_EQ(arete, arete_n(corps(s), 4));
    a6_carac_face_edge(corps(s), refs, 77, 4, 1, faces, &trouves, &arete);
    EXPECT_EQ(arete, nullptr);
}

// The preview on a real window: R5.00 written at the start of the sequence, R8.00 at its end.
class ApercuEcran : public gxtest::Graphics {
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
        setscale(-10, 50, -10, 30);
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        std::copy(vue, vue + 12, ma[g_]);
        np[g_] = 1;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = g_;
    }
    void TearDown() override
    {
        istate[IS_NB_FENETRES] = 0;
        for (int n = 0; !fin_elt(n); ++n) {
            ACISBODY a;
            if (tes_aci_elt(n) && l_struct_aci_elt(&a, n) && a.pnt) {
                api_delent(static_cast<BODY*>(a.pnt));
                init_acisbody(&a);
                e_struct_aci_elt(&a, n);
            }
        }
        ferme_fenetre_message();
        efface_question(0);
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }
    zvtest::TempDir dir_;
    int g_ = -1;
};

TEST_F(ApercuEcran, ThePreviewWritesTheRadiiAtTheEnds)
{
    BODY* b = aitest::boite(20, 30, 40);
    cree_attrib_body(b);
    const int s = aj_bdd_elt();
    e_type(153, s);
    e_exis(s);
    e_plan(1, s);
    cre_aci_elt(s);
    ACISBODY a{b};
    e_struct_aci_elt(&a, s);
    ENTITY_LIST aretes;
    api_get_edges(b, aretes);
    EDGE* e = static_cast<EDGE*>(aretes[2]);
    const position p = e->start_pos(), q = e->end_pos();
    ENTITY_LIST faces;
    api_get_faces(e, faces);
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_acis_objet_blend(1, 30120, s, 20, 5, 8, a6_numero_ref(faces[0]), a6_numero_ref(faces[1]), 0, 0, 3,
                                     0, 0, 3, 1, 150, 0, 0, &n),
              0);
    ASSERT_EQ(exec_acis_objet_blend(30220, n), 0);
    script().actif = true;
    libelles().clear();
    a6_trace_rayon_blend(n);
    script().actif = false;
    ASSERT_EQ(libelles().size(), 2u);
    EXPECT_EQ(libelles()[0].texte, "R5.00");
    EXPECT_EQ(libelles()[1].texte, "R8.00");
    EXPECT_NEAR(libelles()[0].x, p.x(), 1e-9);
    EXPECT_NEAR(libelles()[0].y, p.y(), 1e-9);
    EXPECT_NEAR(libelles()[1].x, q.x(), 1e-9);
    EXPECT_NEAR(libelles()[1].y, q.y(), 1e-9);
    // The variable round's ends on the body: 5 at the start, 8 at the end.
    EXPECT_EQ(affecte_state_acis_blend(n), 30120);
    EXPECT_EQ(bstate[BS_RAYON_VARIABLE_RACCORD], 1);
    // No window open: nothing written.
    istate[IS_NB_FENETRES] = 0;
    script().actif = true;
    libelles().clear();
    a6_trace_rayon_blend(n);
    script().actif = false;
    EXPECT_TRUE(libelles().empty());
}

}  // namespace
// A blend refused on a tangent chain's edge says which choice of "The picked edge alone" makes
// it, after trying the other on the same body: the piece as it was, and that choice taken next.
// Both refused, it says so; the record and the piece are the same whatever the message.
TEST_F(Blends, ARefusalOnATangentChainSaysWhichChoiceMakesIt)
{
    const double a = 20, b = 30, c = 40;
    struct Cas {
        const char* quoi;
        bool arc;  // the arc of the chain, else its line along x
        int chanfrein, seule;
        double r;
        int err;
    };
    const Cas cas[] = {
        {"round 7 of the arc alone", true, 0, 1, 7, 12540},
        {"chamfer 7 of the line's chain", false, 1, 0, 7, 12541},
        {"chamfer 7 of the arc alone", true, 1, 1, 7, 12542},
        {"chamfer 7 of the arc's chain", true, 1, 0, 7, 12542},
    };
    for (const Cas& k : cas) {
        // A box whose vertical edge at (a, b) is rounded by 6: its top edges along x and y and
        // the arc between them are one tangent chain.
        const int s0 = boite_elt(a, b, c);
        const int vert = arete(corps(s0), [&](const position& p, const position& q) {
            return std::fabs(p.x() - a) < 1e-9 && std::fabs(q.x() - a) < 1e-9 && std::fabs(p.y() - b) < 1e-9 &&
                   std::fabs(q.y() - b) < 1e-9;
        });
        const int s = par_moniteur(s0, vert * 10, 6, 6);
        ASSERT_GE(s, 0) << sortie();
        const int e = k.arc ? arete(corps(s), [&](const position& p, const position& q) {
            return std::fabs(p.z() - c) < 1e-9 && std::fabs(q.z() - c) < 1e-9 && std::fabs(p.x() - q.x()) > 1 &&
                   std::fabs(p.y() - q.y()) > 1;
        })
                            : arete(corps(s), [&](const position& p, const position& q) {
                                  return std::fabs(p.z() - c) < 1e-9 && std::fabs(q.z() - c) < 1e-9 &&
                                         std::fabs(p.y() - b) < 1e-9 && std::fabs(q.y() - b) < 1e-9;
                              });
        ASSERT_GE(e, 0) << k.quoi;
        const std::string avant = piece_entiere();
        const long corps_avant = kit_live_counts().bodies;
        script().erreurs.clear();
        int retour = -1;
        EXPECT_EQ(par_moniteur(s, e * 10, k.r, k.r, k.chanfrein, k.seule, &retour), -1) << k.quoi;
        EXPECT_EQ(retour, 30120) << k.quoi;
        EXPECT_EQ(script().erreurs, std::vector<int>{k.err}) << k.quoi;
        EXPECT_EQ(piece_entiere(), avant) << k.quoi;
        EXPECT_EQ(kit_live_counts().bodies, corps_avant) << k.quoi;
        // The kit's text of the refusal, once: the trial is silent.
        const std::string t = sortie();
        const size_t premier = t.find("api_fix_blends()");
        EXPECT_NE(premier, std::string::npos) << t;
        EXPECT_EQ(t.find("api_fix_blends()", premier + 1), std::string::npos) << t;
        script().erreurs.clear();
        // The choice the message names is taken.
        if (k.err != 12542) {
            const int n = par_moniteur(s, e * 10, k.r, k.r, k.chanfrein, 1 - k.seule);
            EXPECT_GE(n, 0) << k.quoi << sortie();
            EXPECT_TRUE(script().erreurs.empty()) << k.quoi;
            if (n >= 0) {
                EXPECT_LT(aitest::volume(corps(n)), aitest::volume(corps(s)));
            }
        }
    }
}
