// Booleans, limitations and ancestry of solids on a real piece, and the closed bodies of blocks:
// results against closed forms and the engine called directly, re-executions from the operands'
// stored copies, the monitors by scripted answers, and failures with the piece compared whole.
#include "ai_dessin_test.h"
#include "ai_scripte_test.h"
#include "ai_script.h"
#include "ai_script_obj.h"

#include "agc_bdd.h"
#include "ai_cmd.h"
#include "ba_mem.h"
#include "ge_blo_mat.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <gp_Pln.hxx>

#include <random>
#include <regex>

namespace {

// The answers of a yes-or-no question as its buttons give them; 1 is a click in a window.
constexpr int OUI = 2, NON = 3;

using aitest::compte;
using aitest::volume_occ;

// Corners P0..P7 of an axis box, the lower face clockwise seen from above.
std::array<double, 24> coins_boite(double x0, double x1, double y0, double y1, double z0, double z1)
{
    const double b[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    std::array<double, 24> c{};
    for (int k = 0; k < 8; ++k) {
        c[size_t(3 * k)] = b[k % 4][0];
        c[size_t(3 * k + 1)] = b[k % 4][1];
        c[size_t(3 * k + 2)] = k < 4 ? z0 : z1;
    }
    return c;
}

class Booleens : public aitest::BaseScriptee {
  protected:
    static int boite_elt(double x0, double y0, double z0, double dx, double dy, double dz)
    {
        return solide(150, kit::make_registered_body(
                               BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), dx, dy, dz).Shape()));
    }
    static int cylindre_elt(double r, double z0, double h)
    {
        return solide(161, kit::make_registered_body(
                               BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, z0), gp_Dir(0, 0, 1)), r, h).Shape()));
    }
    // A plane sheet through p, normal n, of half size a, as a section solid.
    static int feuille_elt(gp_Pnt p, gp_Dir n, double a)
    {
        return solide(156, kit::make_registered_body(BRepBuilderAPI_MakeFace(gp_Pln(p, n), -a, a, -a, a).Face()));
    }
    // A Boolean element written and re-executed; *err the re-execution's.
    static int booleen(int code, int a, int b, int s1 = 0, int s2 = 0, int* err = nullptr)
    {
        int e = MAXELT_gen;
        EXPECT_EQ(ecrit_acis_objet_boolean(1, code, a, b, s1, s2, 0, 0, 3, 0, 150, 0, 0, &e), 0);
        const int r = exec_acis_objet_boolean(30210, e);
        if (err) *err = r;
        return e;
    }
    // A block or opening element on its corners; an opening names its block.
    static int bloc_elt(int type, const std::array<double, 24>& c, int bloc = -1)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        auto* pts = static_cast<double*>(mallocC(24 * sizeof(double)));
        std::copy(c.begin(), c.end(), pts);
        EXPECT_EQ(ecrit_specifiques_aretes_faces(pts, n), 0);
        e_exis(n);
        if (bloc >= 0) {
            cre_his(n);
            all_ent_his(2, n);
            e_ent_his(1, 0, n);
            all_tri_his(1, n);
            TRIPLET t;
            init_triplet(&t);
            t.p0 = bloc;
            e_tri_his(0, t, n);
        }
        return n;
    }
    // The piece as text with each body given by its volume and counts, not its address.
    static std::string piece_entiere()
    {
        std::string s = std::regex_replace(aitest::piece(), std::regex(" body 0x[0-9a-f]+| body 0| body \\(nil\\)"), "");
        std::ostringstream o;
        o << s;
        for (int n = 0; !fin_elt(n); ++n)
            if (valid_elt(n) && tes_aci_elt(n) && corps_elt(n)) {
                BODY* b = corps_elt(n);
                o << n << " volume " << aitest::volume(b) << " faces " << compte(b, TopAbs_FACE) << " edges "
                  << compte(b, TopAbs_EDGE) << "\n";
            }
        return o.str();
    }
};

// --- blocks -----------------------------------------------------------------------------------

TEST_F(Booleens, BlocksAndWedgesOfEightCorners)
{
    const auto cube = coins_boite(0, 1, 0, 1, 0, 1);
    auto avec = [&](std::initializer_list<std::pair<int, int>> egaux) {
        auto c = cube;
        for (auto [a, b] : egaux)
            for (int k = 0; k < 3; ++k) c[size_t(3 * a + k)] = c[size_t(3 * b + k)];
        return c;
    };
    auto decale = [&](std::initializer_list<int> coins, double dy) {
        auto c = cube;
        for (int k : coins) c[size_t(3 * k + 1)] = c[size_t(3 * k + 1) - 3] + dy;
        return c;
    };
    struct Cas {
        const char* quoi;
        std::array<double, 24> coins;
        int resultat, faces, aretes, sommets;
        double volume;
    };
    const std::vector<Cas> cas = {
        {"unit cube", cube, 0, 6, 12, 8, 1},
        {"wedge B (face 1 collapsed)", avec({{1, 0}, {5, 4}}), 0, 5, 9, 6, 0.5},
        {"wedge C (face 2 collapsed)", avec({{3, 0}, {7, 4}}), 0, 5, 9, 6, 0.5},
        {"wedge D (face 3 collapsed)", avec({{3, 2}, {7, 6}}), 0, 5, 9, 6, 0.5},
        {"wedge E (face 4 collapsed)", avec({{2, 1}, {6, 5}}), 0, 5, 9, 6, 0.5},
        {"upper face to a point", avec({{5, 4}, {6, 4}, {7, 4}}), 3, 0, 0, 0, 0},
        {"two side faces collapsed", avec({{1, 0}, {5, 4}, {3, 2}, {7, 6}}), 3, 0, 0, 0, 0},
        {"one corner on another: a null edge", avec({{1, 0}}), 3, 0, 0, 0, 0},
        {"a side of exactly tolC", decale({1, 5}, tolC), 3, 0, 0, 0, 0},
    };
    for (const Cas& k : cas) {
        const kit_counts avant = kit_live_counts();
        auto c = k.coins;
        BODY* b = reinterpret_cast<BODY*>(1);
        EXPECT_EQ(cree_bloc_acis(c.data(), &b), k.resultat) << k.quoi;
        if (k.resultat != 0) {
            EXPECT_EQ(b, nullptr) << k.quoi;
            EXPECT_TRUE(kit_live_counts() == avant) << k.quoi;
            continue;
        }
        ASSERT_NE(b, nullptr) << k.quoi;
        EXPECT_EQ(compte(b, TopAbs_FACE), k.faces) << k.quoi;
        ENTITY_LIST aretes, sommets;
        api_get_edges(b, aretes);
        api_get_vertices(b, sommets);
        EXPECT_EQ(aretes.count(), k.aretes) << k.quoi;
        EXPECT_EQ(sommets.count(), k.sommets) << k.quoi;
        EXPECT_NEAR(aitest::volume(b), k.volume, 1e-12) << k.quoi;
        api_delent(b);
    }
    // The cube's faces in order 1 to 6 (the shell runs 6 to 1): normals, planes, edge lengths.
    auto c = cube;
    BODY* b = nullptr;
    ASSERT_EQ(cree_bloc_acis(c.data(), &b), 0);
    ENTITY_LIST faces, aretes;
    api_get_faces(b, faces);
    api_get_edges(b, aretes);
    ASSERT_EQ(faces.count(), 6);
    const double n[6][3] = {{-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    const double p[6][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        const surface& s = static_cast<FACE*>(faces[5 - f])->geometry()->equation();
        const unit_vector u = s.normal();
        EXPECT_NEAR(u.x(), n[f][0], 1e-12) << f;
        EXPECT_NEAR(u.y(), n[f][1], 1e-12) << f;
        EXPECT_NEAR(u.z(), n[f][2], 1e-12) << f;
        const position r = s.centre();
        EXPECT_NEAR((r.x() - p[f][0]) * n[f][0] + (r.y() - p[f][1]) * n[f][1] + (r.z() - p[f][2]) * n[f][2], 0, 1e-12);
    }
    ASSERT_EQ(aretes.count(), 12);
    for (int e = 0; e < 12; ++e) {
        EDGE* a = static_cast<EDGE*>(aretes[e]);
        EXPECT_NEAR((a->end_pos() - a->start_pos()).len(), 1, 1e-12);
    }
    api_delent(b);
    // Corners the other way round: a body whose faces all point into it.
    auto inverse = cube;
    for (int k : {1, 5}) std::swap_ranges(inverse.begin() + 3 * k, inverse.begin() + 3 * k + 3, inverse.begin() + 3 * (k + 2));
    ASSERT_EQ(cree_bloc_acis(inverse.data(), &b), 0);
    EXPECT_NEAR(aitest::volume(b), -1, 1e-12);
    api_delent(b);
    // A kit error during the construction: a result, no body, nothing left.
    const kit_counts avant = kit_live_counts();
    kit_test_fail_call("EDGE", 3);
    b = nullptr;
    EXPECT_EQ(cree_bloc_acis(c.data(), &b), 1);
    EXPECT_TRUE(kit_test_fault_fired());
    kit_test_fail_at(0);
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(kit_live_counts() == avant);
}

// Random parallelepipeds: the volume is the determinant of the three edge vectors.
TEST_F(Booleens, ParallelepipedsHaveTheirDeterminant)
{
    std::mt19937 g(7);
    std::uniform_real_distribution<double> d(-3, 3);
    for (int essai = 0; essai < 30; ++essai) {
        double m[3][3], o[3];
        for (auto& l : m)
            for (double& x : l) x = d(g);
        for (double& x : o) x = d(g);
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        if (std::fabs(det) < 0.5) continue;
        const auto u = coins_boite(0, 1, 0, 1, 0, 1);
        std::array<double, 24> c{};
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < 3; ++i)
                c[size_t(3 * k + i)] = o[i] + m[i][0] * u[size_t(3 * k)] + m[i][1] * u[size_t(3 * k + 1)] +
                                       m[i][2] * u[size_t(3 * k + 2)];
        BODY* b = nullptr;
        ASSERT_EQ(cree_bloc_acis(c.data(), &b), 0);
        // A mirroring map (det < 0) turns the faces inwards with the corners' order.
        EXPECT_NEAR(aitest::volume(b), det, 1e-9 * std::fabs(det)) << essai;
        api_delent(b);
    }
}

// --- the Boolean --------------------------------------------------------------------------

// Box 10 x 10 x 10 and a cylinder of radius 2 through it (height 20 from z = -5): the three
// operations against closed forms and the engine's own, operands kept, numbers on the result.
TEST_F(Booleens, TwoSolidsAgainstClosedFormsAndTheEngine)
{
    const double pi = M_PI, v_boite = 1000, v_cyl = pi * 4 * 20, v_commun = pi * 4 * 10;
    const TopoDS_Shape B = BRepPrimAPI_MakeBox(gp_Pnt(-5, -5, 0), 10, 10, 10).Shape();
    const TopoDS_Shape C = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -5), gp_Dir(0, 0, 1)), 2, 20).Shape();
    struct Cas {
        int code;
        double volume, moteur;
    };
    const Cas cas[] = {{30110, v_boite + v_cyl - v_commun, volume_occ(BRepAlgoAPI_Fuse(B, C).Shape())},
                       {30111, v_commun, volume_occ(BRepAlgoAPI_Common(B, C).Shape())},
                       {30112, v_boite - v_commun, volume_occ(BRepAlgoAPI_Cut(B, C).Shape())},
                       {30115, v_boite - v_commun, volume_occ(BRepAlgoAPI_Cut(B, C).Shape())}};
    for (const Cas& k : cas) {
        const int a = boite_elt(-5, -5, 0, 10, 10, 10), c = cylindre_elt(2, -5, 20);
        BODY* ancien = corps(a);
        int err = -1;
        const int e = booleen(k.code, a, c, 0, 0, &err);
        ASSERT_EQ(err, 0) << k.code;
        EXPECT_NEAR(aitest::volume(corps(e)), k.volume, 1e-6 * k.volume) << k.code;
        EXPECT_NEAR(aitest::volume(corps(e)), k.moteur, 1e-9 * k.volume) << k.code;
        EXPECT_EQ(l_exis(e), 1);
        EXPECT_EQ(l_type(e), 150);
        EXPECT_EQ(l_color(e), 3);
        // The operands hold copies of their bodies as they were.
        EXPECT_NE(corps(a), ancien);
        EXPECT_NEAR(aitest::volume(corps(a)), v_boite, 1e-9);
        EXPECT_NEAR(aitest::volume(corps(c)), v_cyl, 1e-6);
        // Edges then faces numbered 1, 2, 3 ...
        const std::vector<int> num = aitest::numeros(corps(e));
        std::vector<int> attendus(num.size());
        std::iota(attendus.begin(), attendus.end(), 1);
        EXPECT_EQ(num, attendus) << k.code;
        // The box the element holds is the body's.
        const auto bx = aitest::boite(e);
        EXPECT_NEAR(bx[5], k.code == 30111 ? 10 : (k.code == 30110 ? 15 : 10), 1e-6) << k.code;
        // Re-executed from the stored copies: the same volume, counts and numbers.
        const double v = aitest::volume(corps(e));
        const int f = compte(corps(e), TopAbs_FACE), ar = compte(corps(e), TopAbs_EDGE);
        ASSERT_EQ(exec_acis_objet_boolean(30210, e), 0);
        EXPECT_NEAR(aitest::volume(corps(e)), v, 1e-9 * v);
        EXPECT_EQ(compte(corps(e), TopAbs_FACE), f);
        EXPECT_EQ(compte(corps(e), TopAbs_EDGE), ar);
        EXPECT_EQ(aitest::numeros(corps(e)), num);
    }
}

// A box and a sheet through it (half size 10, so 300 of its 400 lie outside): the union keeps
// the sheet's outside part beside the solid, the separation (30113) takes it off; with
// intersection the sheet's part inside stays, separated (30114) or not.
TEST_F(Booleens, SeparationOfNonManifoldParts)
{
    struct Cas {
        int code;
        double volume, aire;
    };
    const Cas cas[] = {{30110, 1000, 600 + 300}, {30113, 1000, 600}, {30111, 0, 100}, {30114, 0, 100}};
    for (const Cas& k : cas) {
        const int a = boite_elt(0, 0, 0, 10, 10, 10);
        const int f = feuille_elt(gp_Pnt(5, 5, 5), gp_Dir(0, 0, 1), 10);
        int err = -1;
        const int e = booleen(k.code, a, f, 0, 0, &err);
        ASSERT_EQ(err, 0) << k.code;
        EXPECT_NEAR(aitest::volume(corps(e)), k.volume, 1e-6) << k.code;
        EXPECT_NEAR(aitest::aire(kit::shape_of(corps(e))), k.aire, 1e-6) << k.code;
        // Re-executed: the same.
        ASSERT_EQ(exec_acis_objet_boolean(30210, e), 0);
        EXPECT_NEAR(aitest::aire(kit::shape_of(corps(e))), k.aire, 1e-6) << k.code;
    }
}

// Failures: the Boolean element is not made, and the operands are as they were, compared whole.
TEST_F(Booleens, FailuresLeaveTheOperandsAsTheyWere)
{
    const int a = boite_elt(0, 0, 0, 10, 10, 10), c = cylindre_elt(2, -5, 20);
    const int vide = solide(160, nullptr);
    const int ligne = aj_bdd_elt();
    e_type(2, ligne);
    e_exis(ligne);
    struct Cas {
        const char* quoi;
        int premier, second;
        const char* panne;
        int err;
    };
    const Cas cas[] = {
        {"the kit's Boolean fails", a, c, "api_boolean", 440},
        {"the separation fails", a, c, "api_unstitch_nonmani", 438},
        {"first operand of no body", vide, c, "", 153},
        {"second operand of no body", a, vide, "", 441},
        {"first operand a line", ligne, c, "", 438},
        {"second operand a line", a, ligne, "", 440},
    };
    for (const Cas& k : cas) {
        const std::string avant = piece_entiere();
        const kit_counts vivants = kit_live_counts();
        if (*k.panne) kit_test_fail_call(k.panne, 1);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int err = -1;
        const int e = booleen(std::string(k.panne) == "api_unstitch_nonmani" ? 30115 : 30112, k.premier, k.second, 0,
                              0, &err);
        const std::string sortie = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        kit_test_fail_at(0);
        EXPECT_EQ(err, k.err) << k.quoi;
        EXPECT_EQ(l_exis(e), 0) << k.quoi;
        EXPECT_EQ(corps(e), nullptr) << k.quoi;
        if (*k.panne) {
            EXPECT_NE(sortie.find(std::string(k.panne) + "()"), std::string::npos) << k.quoi << sortie;
        }
        sup_bdd_elt(e);
        EXPECT_EQ(piece_entiere(), avant) << k.quoi;
        EXPECT_EQ(kit_live_counts().bodies, vivants.bodies) << k.quoi;
    }
    int e = MAXELT_gen;
    ASSERT_EQ(ecrit_acis_objet_boolean(1, 30110, a, c, 0, 0, 0, 0, 0, 0, 150, 0, 0, &e), 0);
    sup_his(e);
    EXPECT_EQ(exec_acis_objet_boolean(30210, e), 119);
}

// A block less its two openings subtracted from a box: the box less the block with the openings
// left solid; the block alone has the block's volume less the openings'.
TEST_F(Booleens, BlocksWithTheirOpenings)
{
    const int bloc = bloc_elt(200, coins_boite(0, 4, 0, 0.2, 0, 2.5));
    bloc_elt(201, coins_boite(0.5, 1.5, -0.1, 0.3, 0.5, 2), bloc);
    bloc_elt(201, coins_boite(2.5, 3.2, -0.1, 0.3, 1, 2.2), bloc);
    ASSERT_EQ(creation_liste_ouvertures(), 2);
    const double v_bloc = 4 * 0.2 * 2.5, v_ouv = (1 * 0.2 * 1.5) + (0.7 * 0.2 * 1.2);
    // The block as an operand: intersected with a box around it, its own body.
    const int grand = boite_elt(-1, -1, -1, 6, 2, 4);
    int err = -1;
    const int i = booleen(30111, bloc, grand, 0, 0, &err);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(aitest::volume(corps(i)), v_bloc - v_ouv, 1e-9);
    // Subtracted from a box that holds a part of it.
    const int s = boite_elt(-1, -0.5, 0, 6, 1, 1.5);
    const int d = booleen(30112, s, bloc, 0, 0, &err);
    ASSERT_EQ(err, 0);
    // The box less the block's slab (z 0 to 1.5) plus what the openings leave of it.
    const double v_s = 6 * 1 * 1.5, slab = 4 * 0.2 * 1.5, trous = 1 * 0.2 * 1.0 + 0.7 * 0.2 * 0.5;
    EXPECT_NEAR(aitest::volume(corps(d)), v_s - slab + trous, 1e-9);
    const TopoDS_Shape moteur =
        BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(-1, -0.5, 0), 6, 1, 1.5).Shape(),
                        BRepAlgoAPI_Cut(BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 4, 0.2, 2.5).Shape(),
                                                        BRepPrimAPI_MakeBox(gp_Pnt(0.5, -0.1, 0.5), 1, 0.4, 1.5).Shape())
                                            .Shape(),
                                        BRepPrimAPI_MakeBox(gp_Pnt(2.5, -0.1, 1), 0.7, 0.4, 1.2).Shape())
                            .Shape())
            .Shape();
    EXPECT_NEAR(aitest::volume(corps(d)), volume_occ(moteur), 1e-9);
}

// The monitor: two solids picked, no side asked; the operands erased and deleted; 35 goes back;
// the first operand picked again is refused; a failure shows its message and keeps the piece.
TEST_F(Booleens, TheMonitor)
{
    using namespace aitest;
    struct Cas {
        const char* quoi;
        std::vector<Pique> piques;
        int retour;
        bool fait;
        std::vector<int> erreurs;
    };
    for (int tour = 0; tour < 5; ++tour) {
        const int a = boite_elt(-5, -5, 0, 10, 10, 10), c = cylindre_elt(2, -5, 20);
        const std::vector<Cas> cas = {
            {"two solids", {{0, a, 0}, {0, c, 0}}, 30112, true, {}},
            {"the first again, then the second", {{0, a, 0}, {0, a, 0}, {0, c, 0}}, 30112, true, {}},
            {"back to the first", {{0, c, 0}, {35, -1, 0}, {0, a, 0}, {0, c, 0}}, 30112, true, {}},
            {"cancelled", {{0, a, 0}, {17, -1, 0}}, 0, false, {}},
            {"the kit fails", {{0, a, 0}, {0, c, 0}}, 0, false, {440}},
        };
        const Cas& k = cas[size_t(tour)];
        script() = {};
        script_obj() = {};
        script().actif = true;
        for (auto& p : k.piques) script_obj().piques.push_back(p);
        if (!k.erreurs.empty()) kit_test_fail_call("api_boolean", 1);
        const std::string avant = piece_entiere();
        const int dernier = dernier_elt();
        testing::internal::CaptureStdout();
        EXPECT_EQ(acis_objet_boolean(30112, 0), k.retour) << k.quoi;
        testing::internal::GetCapturedStdout();
        kit_test_fail_at(0);
        script().actif = false;
        EXPECT_TRUE(script_obj().piques.empty()) << k.quoi;
        EXPECT_TRUE(script_obj().questions_posees.empty()) << k.quoi;
        EXPECT_EQ(script().erreurs, k.erreurs) << k.quoi;
        if (!k.fait) {
            EXPECT_EQ(piece_entiere(), avant) << k.quoi;
            for (int n = dernier + 1; !fin_elt(n); ++n) EXPECT_EQ(valid_elt(n), 0) << k.quoi;
        } else {
            const int e = dernier_elt();
            ASSERT_EQ(e, dernier + 1) << k.quoi;
            EXPECT_NEAR(aitest::volume(corps(e)), 1000 - M_PI * 4 * 10, 1e-6) << k.quoi;
            EXPECT_EQ(valid_elt(a), 0) << k.quoi;
            EXPECT_EQ(valid_elt(c), 0) << k.quoi;
            // Deleted, the operands keep their bodies for the re-execution.
            EXPECT_NEAR(aitest::volume(corps(a)), 1000, 1e-9) << k.quoi;
            EXPECT_EQ(exec_acis_objet_boolean(30210, e), 0) << k.quoi;
            EXPECT_NEAR(aitest::volume(corps(e)), 1000 - M_PI * 4 * 10, 1e-6) << k.quoi;
        }
    }
}

// A section sheet and a solid: the sheet's side is asked with its normals, yes at the first
// direction stores 1, a no then yes stores 0 (the second direction); 35 goes back to the sheet.
TEST_F(Booleens, TheSideOfASectionSheet)
{
    using namespace aitest;
    struct Cas {
        const char* quoi;
        std::vector<Question> questions;
        int sens2;
    };
    const std::vector<Cas> cas = {
        {"yes at once", {{0, OUI}}, 1},
        {"no, then yes", {{0, NON}, {0, OUI}}, 0},
        {"no twice, then yes", {{0, NON}, {0, NON}, {0, OUI}}, 1},
        {"a click in a window, then yes", {{0, 1}, {0, OUI}}, 0},
    };
    for (const Cas& k : cas) {
        const int a = boite_elt(0, 0, 0, 10, 10, 10);
        const int f = feuille_elt(gp_Pnt(5, 5, 5), gp_Dir(0, 0, 1), 20);
        script() = {};
        script_obj() = {};
        script().actif = true;
        script_obj().piques = {{0, a, 0}, {0, f, 0}};
        for (auto& q : k.questions) script_obj().questions.push_back(q);
        EXPECT_EQ(acis_objet_limitation(30118, 0), 30118) << k.quoi;
        script().actif = false;
        EXPECT_EQ(script_obj().questions_posees, std::vector<int>(k.questions.size(), 1008)) << k.quoi;
        // Four corners of the sheet, drawn and erased per question.
        EXPECT_EQ(script_obj().traits_normales, 4 * int(k.questions.size())) << k.quoi;
        EXPECT_EQ(script_obj().traits_effaces, 4 * int(k.questions.size())) << k.quoi;
        int b = MAXELT_gen;
        for (int n = 0; !fin_elt(n); ++n)
            if (tes_his(n) && l_type(n) == 150) {
                int r = 0;
                l_ent_his(1, &r, n);
                if (r == 30210) b = n;
            }
        ASSERT_LT(b, MAXELT_gen);
        int s1 = -1, s2 = -1;
        l_mod_his(0, &s1, b);
        l_mod_his(1, &s2, b);
        EXPECT_EQ(s1, 0) << k.quoi;
        EXPECT_EQ(s2, k.sens2) << k.quoi;
        for (int n = 0; !fin_elt(n); ++n) sup_bdd_elt(n);
    }
}

// --- the limitation --------------------------------------------------------------------------

// The lump elements of the piece after the limitation, in order, and their volumes.
std::vector<std::pair<int, double>> morceaux()
{
    std::vector<std::pair<int, double>> m;
    for (int n = 0; !fin_elt(n); ++n)
        if (valid_elt(n) && tes_his(n)) {
            int r = 0;
            l_ent_his(1, &r, n);
            if (r == 30218) m.emplace_back(n, aitest::volume(corps_elt(n)));
        }
    return m;
}

TEST_F(Booleens, LimitationsIntoLumps)
{
    using namespace aitest;
    struct Cas {
        const char* quoi;
        int code;
        bool u;  // the U-shaped solid, cut across its arms
        std::vector<double> volumes;
    };
    const std::vector<Cas> cas = {
        {"a cube cut by a sheet", 30118, false, {400, 600}},
        {"a U cut across its arms", 30118, true, {}},
        {"one lump, not cut", 30119, false, {}},
    };
    for (const Cas& k : cas) {
        for (int n = 0; !fin_elt(n); ++n) sup_bdd_elt(n);
        int solide_e = boite_elt(0, 0, 0, 10, 10, 10);
        double total = 1000;
        if (k.u) {
            // A U: the box less the slot x 3..7, z 4..10.
            const int fente = boite_elt(3, -1, 4, 4, 12, 7);
            int err = -1;
            solide_e = booleen(30112, solide_e, fente, 0, 0, &err);
            ASSERT_EQ(err, 0);
            sup_bdd_elt(fente);
            total = 1000 - 4 * 10 * 6;
        }
        const int f = feuille_elt(gp_Pnt(5, 5, k.u ? 6 : 4), gp_Dir(0, 0, 1), 20);
        script() = {};
        script_obj() = {};
        script().actif = true;
        script_obj().piques = {{0, solide_e, 0}};
        if (k.code == 30118) {
            script_obj().piques.push_back({0, f, 0});
            script_obj().questions.push_back({0, NON});
            script_obj().questions.push_back({0, OUI});
        }
        const int dernier = dernier_elt();
        EXPECT_EQ(acis_objet_limitation(k.code, 0), k.code) << k.quoi;
        script().actif = false;
        const auto m = morceaux();
        // The intermediate Boolean element follows the solid.
        const int b = dernier + 1;
        ASSERT_TRUE(tes_his(b)) << k.quoi;
        int c0 = 0;
        l_ent_his(0, &c0, b);
        EXPECT_EQ(c0, 30115) << k.quoi;
        EXPECT_EQ(valid_elt(solide_e), 0) << k.quoi;
        if (k.code == 30119) {
            EXPECT_TRUE(m.empty()) << k.quoi;
            EXPECT_EQ(valid_elt(b), 1) << k.quoi;
            EXPECT_NEAR(aitest::volume(corps(b)), 1000, 1e-9) << k.quoi;
            continue;
        }
        EXPECT_EQ(valid_elt(f), 1) << k.quoi << ": the cutting element stays";
        EXPECT_EQ(valid_elt(b), 0) << k.quoi;
        ASSERT_EQ(m.size(), k.u ? 3u : 2u) << k.quoi;
        double somme = 0;
        for (auto& [e, v] : m) somme += v;
        EXPECT_NEAR(somme, total, 1e-6) << k.quoi;
        if (!k.volumes.empty()) {
            std::vector<double> v = {m[0].second, m[1].second};
            std::sort(v.begin(), v.end());
            EXPECT_NEAR(v[0], k.volumes[0], 1e-6);
            EXPECT_NEAR(v[1], k.volumes[1], 1e-6);
        }
        // Re-executed: the intermediate body first, then each lump by its index, in order.
        ASSERT_EQ(exec_acis_objet_boolean(30210, b), 0);
        for (auto& [e, v] : m) {
            ASSERT_EQ(exec_acis_objet_limitation(30218, e), 0) << k.quoi;
            EXPECT_NEAR(aitest::volume(corps(e)), v, 1e-9) << k.quoi;
        }
        // A lump index beyond the lumps, a source that is no solid, no record.
        e_ent_his(3, 7, m[0].first);
        EXPECT_EQ(exec_acis_objet_limitation(30218, m[0].first), 438);
        e_pnt_his(0, f - 0, m[0].first);
        e_type(110, f);
        EXPECT_EQ(exec_acis_objet_limitation(30218, m[0].first), 441);
        e_type(156, f);
        sup_his(m[0].first);
        EXPECT_EQ(exec_acis_objet_limitation(30218, m[0].first), 119);
    }
}

// --- ancestry -------------------------------------------------------------------------------

class Aieux : public aitest::Base {
  protected:
    static int feuille(int type = 153)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_exis(n);
        cre_his(n);
        all_ent_his(2, n);
        e_ent_his(0, 30100, n);
        e_ent_his(1, 30200, n);
        return n;
    }
    static int noeud(int code, int a, int b)
    {
        const int n = aj_bdd_elt();
        e_type(150, n);
        e_exis(n);
        cre_his(n);
        all_ent_his(code == 30218 ? 4 : 3, n);
        e_ent_his(1, code, n);
        all_pnt_his(code == 30218 ? 1 : 2, n);
        e_pnt_his(0, a, n);
        if (code != 30218) e_pnt_his(1, b, n);
        return n;
    }
    static std::vector<int> aieux(int e, int* r = nullptr)
    {
        int n = 0, t[100];
        const int x = cherche_aieux_acis(e, &n, t);
        if (r) *r = x;
        return std::vector<int>(t, t + n);
    }
};

TEST_F(Aieux, TreesOfBooleansAndLimitations)
{
    const int e1 = feuille(), e2 = feuille(), e3 = feuille(), blk = feuille(200);
    const int b1 = noeud(30210, e1, e2), b2 = noeud(30210, b1, -e3);
    int r = -1;
    EXPECT_EQ(aieux(e1, &r), std::vector<int>{e1});
    EXPECT_EQ(r, 0);
    EXPECT_EQ(trouve_aieul_acis(e1, 0), e1);
    EXPECT_EQ(trouve_trisaieul_acis(e1, 0), e1);
    EXPECT_EQ(aieux(b2, &r), (std::vector<int>{e1, e2, e3}));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(trouve_aieul_acis(b2, 0), b1);
    EXPECT_EQ(trouve_trisaieul_acis(b2, 0), e1);
    // A lump of a cut leads through its Boolean to the solid and the cutting element.
    const int cut = noeud(30210, e1, blk), lump = noeud(30218, -cut, 0);
    EXPECT_EQ(aieux(lump, &r), (std::vector<int>{e1, blk}));
    EXPECT_EQ(r, 2);
    EXPECT_EQ(trouve_aieul_acis(lump, 0), cut);
    // The one-operand Boolean: no second leaf.
    const int seul = noeud(30210, e2, MAXELT_gen);
    EXPECT_EQ(aieux(seul), std::vector<int>{e2});
    // Without a record: itself.
    const int nu = aj_bdd_elt();
    EXPECT_EQ(trouve_trisaieul_acis(nu, 0), nu);
    EXPECT_EQ(trouve_aieul_acis(nu, 0), nu);
    // A chain of depth 20 (each Boolean the first operand of the next, a new leaf second).
    int courant = e1;
    std::vector<int> attendus = {e1};
    for (int k = 0; k < 20; ++k) {
        const int f = feuille();
        courant = noeud(30210, courant, f);
        attendus.push_back(f);
    }
    EXPECT_EQ(aieux(courant), attendus);
    // The same depth with the Booleans as second operands: the stack holds them all.
    courant = e2;
    std::vector<int> attendus2 = {e3, e2};
    for (int k = 0; k < 20; ++k) courant = noeud(30210, k == 19 ? e3 : feuille(), courant);
    EXPECT_EQ(aieux(courant).size(), 21u);
    (void)attendus2;
}

// More than 100 leaves stops at 100; a cycle of references ends.
TEST_F(Aieux, BoundsAndCycles)
{
    int courant = feuille();
    for (int k = 0; k < 150; ++k) courant = noeud(30210, courant, feuille());
    EXPECT_EQ(aieux(courant).size(), 100u);
    const int a = noeud(30210, 0, 0), b = noeud(30218, a, 0);
    e_pnt_his(0, b, a);
    const int f = feuille();
    e_pnt_his(1, f, a);
    EXPECT_EQ(aieux(b), std::vector<int>{f});
}

}  // namespace
