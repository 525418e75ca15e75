// Solids faceted for rendering, on solids made through the solid kit and held by elements of a
// real database: meshes and normals against the exact solids, the tolerance as a table, the
// element's body written out whole before and after every forced kit failure, the solid kit's
// rendering view, and the render road: shaded against an image computed from the exact solid,
// and as a hidden-line drawing recorded in database 2 and saved as a piece file read back.
#include "lw_ecran.h"
#include "lw_tab.h"

#include "lw_rnd.h"
#include "lw_aci.h"
#include "ai_fac.h"
#include "tk_pg3.h"
#include "lw_ini.h"

#include "ai_att.h"
#include "ai_plan.h"
#include "ba_cal.h"
#include "ba_fen.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_mat.h"
#include "ba_vue.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "internal/kit_occt.h"
#include "zvacis.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <fstream>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace lwtest {
std::map<int, std::string>& noms_materiaux();
}

namespace {

namespace fs = std::filesystem;
using lwtest::DisplayDriver;

class Faceting : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ouvre_acis(), 0);
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        pieces_ = dir_ / "pieces";
        fs::create_directories(pieces_);
        std::snprintf(sstate[109], 80, "%s/", pieces_.c_str());
        sstate[27][0] = 0;
        bstate[BS_TAILLE_IMAGE_ETAT] = 0, bstate[BS_PALETTE_GRIS] = 0, bstate[BS_CAMERA_FOCALE] = 0;
        istate[IS_TYPE_RENDU] = 3, istate[IS_LARGEUR_IMAGE] = 200, istate[IS_HAUTEUR_IMAGE] = 200, istate[IS_FOND_RENDU] = 0, istate[IS_AVANT_PLAN_RENDU] = 0, istate[IS_FENETRE_ACTIVE] = 1;
        istate[IS_QUALITE_FACETTES] = 50;
        // The scene's lights: an eye light of intensity 1 and a sun of none, so that a hit is
        // lit from the eye alone.
        bstate[BS_LUMIERE_OEIL] = 1, istate[IS_INTENSITE_LAMPE] = 100, istate[IS_INTENSITE_SOLEIL] = 0;
        rstate[RS_CLIP_PROCHE] = 0;
        affecte_tolc(1e-4, 1e-8, 4 * std::atan(1.0), 999999999.9);
        // Every database takes the piece's tolerance, as the start-up gives it.
        for (double& t : tolc_bdd_uni_gen)
            t = tolC;
        std::memset(ma[1], 0, sizeof ma[1]);
        ma[1][0] = ma[1][4] = ma[1][8] = 1;
        // Window 1 shows plane 1 of the piece, every filter open.
        np[1] = 1;
        bd[1] = 0;
        bf[1] = gl[1] = gi[1] = di[1] = cl[1] = ax[1] = 1;
        bp[1] = bc[1] = bn[1] = bt[1] = ba[1] = 0;
        for (auto* m : {cv, fc, qk, fn})
            std::memset(m[1], '1', LONG_MASQUE_STATE);
        for (auto* m : {pv, fp})
            std::memset(m[1], '1', LONG_MASQUE_PLAN_STATE);
        bstate[BS_FILTRE_FENETRES] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        put_xfen_g(1, 0), put_xfen_d(1, 199), put_yfen_b(1, 0), put_yfen_h(1, 199);
        put_xut_min(1, -30.0), put_xut_max(1, 30.0), put_yut_min(1, -30.0), put_yut_max(1, 30.0);
        lwk_vue_independante();
        kit_test_fail_call("", 0);
    }
    void TearDown() override
    {
        kit_test_fail_at(0);
        passerelle_bdd(0);
        for (int n = 0; !fin_elt(n); ++n) {
            ACISBODY a;
            if (valid_elt(n) && tes_aci_elt(n) && l_struct_aci_elt(&a, n) && a.pnt) {
                api_delent(static_cast<BODY*>(a.pnt));
                init_acisbody(&a);
                e_struct_aci_elt(&a, n);
            }
        }
        // The annex databases of line drawings go with the piece.
        ferme_bdd_annexe(2);
        ferme_bdd_annexe(3);
        // The planes' and materials' tables live in the piece's allocator.
        desalloue_typevue();
        desalloue_materiau();
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    // A solid element of plane 1 holding the body.
    static int solide(BODY* b, int plan = 1)
    {
        int n = aj_bdd_elt();
        while (n < 5)
            n = aj_bdd_elt();
        e_type(150, n);
        e_plan(plan, n);
        e_exis(n);
        e_visu(n);
        // Its box as its coordinates.
        const box k = get_body_box(b);
        const double c[6] = {k.low().x(), k.low().y(), k.low().z(), k.high().x(), k.high().y(), k.high().z()};
        e_tabfca(3, 2, c, n);
        cre_aci_elt(n);
        ACISBODY a;
        init_acisbody(&a);
        a.pnt = b;
        e_struct_aci_elt(&a, n);
        return n;
    }
    fs::path pieces_;
};

BODY* boite(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return kit::make_registered_body(BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape());
}

// The primitives of a chain, in order.
std::vector<LiPrimitive> primitives(LiReference chain)
{
    std::vector<LiPrimitive> out;
    if (!chain)
        return out;
    LiReference r = chain;
    do {
        out.push_back(LiPrimitiveReferenceGetPrimitive(r));
        r = LiPrimitiveReferenceGetNext(r);
    } while (r && r != chain);
    return out;
}

struct Maillage {
    std::vector<double> p, n;
    std::vector<uint32_t> t;
};
Maillage maillage(LiPrimitive prim)
{
    Maillage m;
    m.p.resize(3 * size_t(rkit_primitive_vertices(prim, nullptr, 0)));
    rkit_primitive_vertices(prim, m.p.data(), int32_t(m.p.size() / 3));
    m.n.resize(3 * size_t(rkit_primitive_normals(prim, nullptr, 0)));
    rkit_primitive_normals(prim, m.n.data(), int32_t(m.n.size() / 3));
    m.t.resize(3 * size_t(rkit_primitive_triangles(prim, nullptr, 0)));
    rkit_primitive_triangles(prim, m.t.data(), int32_t(m.t.size() / 3));
    return m;
}

// The body as the kit writes it: the whole solid as text.
std::string texte(BODY* b)
{
    FILE* f = std::tmpfile();
    ENTITY_LIST l;
    l.add(b);
    EXPECT_TRUE(api_save_entity_list(f, 1, l).ok());
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        s.push_back(char(c));
    std::fclose(f);
    return s;
}

BODY* corps(int n)
{
    ACISBODY a;
    init_acisbody(&a);
    l_struct_aci_elt(&a, n);
    return static_cast<BODY*>(a.pnt);
}

// A box gives one mesh: its six faces, each with vertices of its own on its plane with the
// face's outward unit normal, seen from the front only; the element's body is as it was.
TEST_F(Faceting, ABoxGivesOneMeshOfSixFacesWithOutwardUnitNormals)
{
    const int e = solide(boite(-10, -20, -30, 10, 20, 30));
    const std::string avant = texte(corps(e));
    LiReference h = 0;
    ASSERT_EQ(facettise_objet_acis(e, -1, &h, 1, 0, 0, nullptr), 0);
    const std::vector<LiPrimitive> p = primitives(h);
    ASSERT_EQ(p.size(), 1u);
    std::map<std::pair<int, int>, int> faces;
    for (LiPrimitive prim : p) {
        const Maillage m = maillage(prim);
        ASSERT_EQ(m.n.size(), m.p.size());
        ASSERT_FALSE(m.t.empty());
        EXPECT_EQ(rkit_primitive_sidedness(prim), 1);
        const double half[3] = {10, 20, 30};
        // The face of each vertex, from its normal; every vertex is used.
        std::vector<std::pair<int, int>> face_de(m.p.size() / 3, {-1, 0});
        for (size_t v = 0; v < m.p.size(); v += 3) {
            const double* n = &m.n[v];
            EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1, 1e-12);
            int a = 0;
            for (int c = 1; c < 3; c++)
                if (std::fabs(n[c]) > std::fabs(n[a]))
                    a = c;
            const int s = n[a] > 0 ? 1 : -1;
            EXPECT_NEAR(std::fabs(n[a]), 1, 1e-12);
            EXPECT_NEAR(m.p[v + size_t(a)], s * half[a], 1e-9);
            face_de[v / 3] = {a, s};
        }
        std::vector<bool> pris(face_de.size(), false);
        // A triangle's corners are of one face, and it turns round the face's outward normal.
        for (size_t k = 0; k < m.t.size(); k += 3) {
            const auto f = face_de[m.t[k]];
            for (int c = 0; c < 3; c++) {
                EXPECT_EQ(face_de[m.t[k + size_t(c)]], f);
                pris[m.t[k + size_t(c)]] = true;
            }
            const double *a = &m.p[3 * m.t[k]], *b = &m.p[3 * m.t[k + 1]], *c = &m.p[3 * m.t[k + 2]];
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const double x[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
            EXPECT_GT(x[f.first] * f.second, 0);
            faces[f]++;
        }
        EXPECT_EQ(std::count(pris.begin(), pris.end(), false), 0);
    }
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(texte(corps(e)), avant);
    LiPrimitiveReferenceDestroy(h, 1);
    // An element without body: -1 and the handle untouched.
    const int vide = aj_bdd_elt();
    e_type(150, vide);
    LiReference g = 0;
    EXPECT_EQ(facettise_objet_acis(vide, -1, &g, 1, 0, 0, nullptr), -1);
    EXPECT_EQ(g, 0u);
}

// A sphere's and a torus's meshes lie within the asked tolerance of the exact surface: every
// vertex on it, every triangle's centre within the tolerance, every normal the surface's; a
// finer quality gives more triangles.
TEST_F(Faceting, SphereAndTorusMeshesLieWithinTheAskedTolerance)
{
    struct Solide {
        const char* nom;
        std::function<BODY*()> fait;
        // Distance of a point to the exact surface, and the surface's normal there.
        std::function<double(const double*)> ecart;
        std::function<std::array<double, 3>(const double*)> normale;
    };
    const double R = 10, r = 3;
    const std::vector<Solide> solides = {
        {"sphere",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_sphere(position(0, 0, 0), 10, b).ok());
             return b;
         },
         [](const double* p) { return std::fabs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 10); },
         [](const double* p) {
             const double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
             return std::array<double, 3>{p[0] / l, p[1] / l, p[2] / l};
         }},
        {"torus",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_torus(position(0, 0, 0), 10, 3, b).ok());
             return b;
         },
         [=](const double* p) { return std::fabs(std::hypot(std::hypot(p[0], p[1]) - R, p[2]) - r); },
         [=](const double* p) {
             const double q = std::hypot(p[0], p[1]);
             const double c[3] = {p[0] / q * R, p[1] / q * R, 0};
             const double d[3] = {p[0] - c[0], p[1] - c[1], p[2]};
             const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
             return std::array<double, 3>{d[0] / l, d[1] / l, d[2] / l};
         }},
    };
    for (const Solide& s : solides) {
        const int e = solide(s.fait());
        const box b = get_body_box(corps(e));
        const double d = (b.high() - b.low()).len();
        size_t avant = 0;
        for (int q : {0, 50, 100}) {
            istate[IS_QUALITE_FACETTES] = q;
            const double tol = lwk_tolerance_facettes(d);
            EXPECT_NEAR(tol, d / 400 * (2 - 1.9 * q / 100.0), 1e-12);
            LiReference h = 0;
            ASSERT_EQ(facettise_objet_acis(e, -1, &h, 1, 0, 0, nullptr), 0) << s.nom;
            size_t triangles = 0;
            double pire = 0;
            for (LiPrimitive prim : primitives(h)) {
                const Maillage m = maillage(prim);
                for (size_t v = 0; v < m.p.size(); v += 3) {
                    ASSERT_LT(s.ecart(&m.p[v]), 1e-6) << s.nom;
                    if (std::hypot(m.p[v], m.p[v + 1]) < 1e-6)
                        continue; // the sphere's poles take the mean of their triangles
                    const auto n = s.normale(&m.p[v]);
                    for (int c = 0; c < 3; c++)
                        ASSERT_NEAR(m.n[v + size_t(c)], n[size_t(c)], 1e-6) << s.nom;
                }
                for (size_t k = 0; k < m.t.size(); k += 3) {
                    double c[3];
                    for (int i = 0; i < 3; i++)
                        c[i] = (m.p[3 * m.t[k] + size_t(i)] + m.p[3 * m.t[k + 1] + size_t(i)] + m.p[3 * m.t[k + 2] + size_t(i)]) / 3;
                    pire = std::max(pire, s.ecart(c));
                }
                triangles += m.t.size() / 3;
            }
            EXPECT_LE(pire, tol) << s.nom << " quality " << q;
            EXPECT_GT(triangles, avant) << s.nom << " quality " << q;
            avant = triangles;
            LiPrimitiveReferenceDestroy(h, 1);
        }
    }
}

// The tolerance: in a view-dependent rendering the scene's size clamped to [D / 600, D / 50],
// otherwise D / 400 x (2 - 1.9 q) for the quality q.
TEST_F(Faceting, TheToleranceFollowsTheViewOrTheQuality)
{
    const double D = 600;
    struct Cas {
        bool dependante;
        double largeur; // the view's width; the scene's size is 0.75 of a pixel of it (200 pixels)
        int qualite;
        double attendue;
    };
    const Cas cas[] = {
        {true, 10, 0, 1},       // size 0.0375 raised to D / 600
        {true, 1600, 0, 6},     // size 6 kept
        {true, 4000, 0, 12},    // size 15 lowered to D / 50
        {false, 0, 0, 3},       // D / 200
        {false, 0, 50, 1.575},  // D / 400 x 1.05
        {false, 0, 100, 0.15},  // D / 400 x 0.1
    };
    for (const Cas& c : cas) {
        istate[IS_QUALITE_FACETTES] = c.qualite;
        if (c.dependante) {
            const double e[3] = {0, 0, 100}, t[3] = {0, 0, 0}, u[3] = {0, 1, 0};
            ASSERT_EQ(LiViewSetPinhole(0, e, t, u, LI_VIEW_PARALLEL, c.largeur), LI_STATUS_OK);
            lwk_vue_dependante(1);
        } else {
            lwk_vue_independante();
        }
        EXPECT_NEAR(lwk_tolerance_facettes(D), c.attendue, 1e-12) << c.largeur << " " << c.qualite;
    }
    lwk_vue_independante();
}

// A box of plane 2 (turned a quarter about x and moved) is faceted where it lies in plane 1.
// Each kit step failed in turn: the faceting either runs whole or fails with 10, the handle
// holding what it held and no primitive left; and the element's body, written out whole, is as
// it was, also when the failure came between bringing the solid into plane 1 and taking it back.
TEST_F(Faceting, AFailedFacetingLeavesTheSolidAndTheHandleAsTheyWere)
{
    aitest::plan_2_tourne();
    int err = 0;
    ASSERT_NE(validite_projection(1, 2, &err), 0);
    // The base box [100, 110] x [40, 60] x [0, 30] in plane 2's coordinates: x - 100, z, 50 - y.
    gp_Trsf t;
    t.SetValues(1, 0, 0, -100, 0, 0, 1, 0, 0, -1, 0, 50);
    const TopoDS_Shape base = BRepPrimAPI_MakeBox(gp_Pnt(100, 40, 0), gp_Pnt(110, 60, 30)).Shape();
    const int e = solide(kit::make_registered_body(BRepBuilderAPI_Transform(base, t, true).Shape()), 2);
    const std::string avant = texte(corps(e));
    // Whole: the meshes lie on the base box.
    LiReference h = 0;
    ASSERT_EQ(facettise_objet_acis(e, -1, &h, 1, 0, 0, nullptr), 0);
    ASSERT_EQ(primitives(h).size(), 1u);
    for (LiPrimitive prim : primitives(h)) {
        const Maillage m = maillage(prim);
        for (size_t k = 0; k < m.p.size(); k += 3) {
            EXPECT_GE(m.p[k], 100 - 1e-9);
            EXPECT_LE(m.p[k], 110 + 1e-9);
            EXPECT_GE(m.p[k + 1], 40 - 1e-9);
            EXPECT_LE(m.p[k + 1], 60 + 1e-9);
            EXPECT_GE(m.p[k + 2], -1e-9);
            EXPECT_LE(m.p[k + 2], 30 + 1e-9);
        }
    }
    LiPrimitiveReferenceDestroy(h, 1);
    EXPECT_EQ(texte(corps(e)), avant);
    const int32_t vivantes = rkit_live(LI_KIND_PRIMITIVE);
    int echecs = 0, faits = 0;
    for (long n = 1; n < 200; n++) {
        // The handle holds another chain before the call.
        const double deux[6] = {0, 0, 0, 1, 1, 1};
        const int32_t jeton = LI_TOKEN_POSITION;
        _data d{};
        d.type = LI_DATA_TRIPLES;
        d.value.p = const_cast<double*>(deux);
        const LiReference ancienne = LiPrimitiveReferenceCreate(LiPrimitiveCreatePolyLine(2, 1, &jeton, &d));
        ASSERT_NE(ancienne, 0u);
        LiReference g = ancienne;
        kit_test_fail_at(n);
        const int r = facettise_objet_acis(e, -1, &g, 1, 0, 0, nullptr);
        const bool tire = kit_test_fault_fired();
        kit_test_fail_at(0);
        EXPECT_EQ(texte(corps(e)), avant) << "step " << n;
        if (r == 0) {
            EXPECT_EQ(primitives(g).size(), 1u) << "step " << n;
            LiPrimitiveReferenceDestroy(g, 1);
            faits++;
        } else {
            EXPECT_EQ(r, 10) << "step " << n;
            EXPECT_EQ(g, ancienne) << "step " << n;
            EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes + 1) << "step " << n;
            echecs++;
        }
        LiPrimitiveReferenceDestroy(ancienne, 1);
        if (!tire)
            break;
    }
    EXPECT_GT(echecs, 3);
    // The last round ran past every step; a fault in a call whose answer changes nothing (the
    // mesh manager asked or put back outside the block) leaves a whole faceting too.
    EXPECT_GE(faits, 1);
    // A failed rendering primitive after the kit's work: 10 and nothing kept.
    LiReference g = 0;
    rkit_fail_call("LiPrimitiveCreateMesh");
    EXPECT_EQ(facettise_objet_acis(e, -1, &g, 1, 0, 0, nullptr), 10);
    rkit_fail_call(nullptr);
    EXPECT_EQ(g, 0u);
    EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes);
    EXPECT_EQ(texte(corps(e)), avant);
}

// The solid kit's view follows the render's: eye, target, up, projection and size, the state's
// image size when it is set, and the clipping; a refused view gives 11 and sets no resolution.
TEST_F(Faceting, TheSolidKitsViewFollowsTheRendering)
{
    double pe[3] = {1, 2, 300}, pt[3] = {1, 2, 0}, up[3] = {0, 1, 0};
    EXPECT_EQ(lwk_vue_render_acis(320, 240, pe, pt, up, 55), 0);
    kit_rh_settings s = kit_rh_get();
    EXPECT_EQ(s.eye.z(), 300);
    EXPECT_EQ(s.up.y(), 1);
    EXPECT_EQ(s.projection, 0);
    EXPECT_EQ(s.view_size, 55);
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(s.height, 240);
    // The camera's up is z: an eye beside the target.
    double oeil[3] = {0, -300, 50}, cible[3] = {0, 0, 0};
    struct Cas {
        int perspective, taille_etat;
        int projection;
        double taille;
        int largeur, hauteur;
    };
    for (const Cas& c : {Cas{0, 0, 0, 40, 640, 480}, Cas{1, 0, 1, 35, 640, 480}, Cas{1, 1, 1, 35, 123, 45}}) {
        bstate[BS_CAMERA_FOCALE] = c.perspective;
        bstate[BS_TAILLE_IMAGE_ETAT] = c.taille_etat;
        istate[IS_LARGEUR_IMAGE] = 123, istate[IS_HAUTEUR_IMAGE] = 45;
        EXPECT_EQ(lwk_camera_acis(640, 480, oeil, cible, 40, 35), 0);
        s = kit_rh_get();
        EXPECT_EQ(s.projection, c.projection);
        EXPECT_EQ(s.view_size, c.taille);
        EXPECT_EQ(s.up.z(), 1);
        EXPECT_EQ(s.width, c.largeur);
        EXPECT_EQ(s.height, c.hauteur);
    }
    bstate[BS_CAMERA_FOCALE] = bstate[BS_TAILLE_IMAGE_ETAT] = 0;
    // Refused: eye on target, a negative size; the last resolution stays.
    EXPECT_EQ(lwk_vue_render_acis(99, 99, pt, pt, up, 55), 11);
    EXPECT_EQ(kit_rh_get().width, 123);
    EXPECT_EQ(lwk_camera_acis(99, 99, oeil, cible, -1, 35), 11);
    EXPECT_EQ(kit_rh_get().width, 123);
    EXPECT_EQ(lwk_set_clipping_acis(2.5, 0), 0);
    EXPECT_EQ(kit_rh_get().near_depth, 2.5);
    EXPECT_EQ(lwk_set_clipping_acis(-1, 0), 0);
    EXPECT_EQ(kit_rh_get().near_depth, 2.5);
}

// The segments of type 2 of the current database, as x1, y1, x2, y2.
std::vector<std::array<double, 4>> segments()
{
    std::vector<std::array<double, 4>> out;
    for (int n = 0; !fin_elt(n); n++) {
        if (!valid_elt(n) || l_type(n) != 2)
            continue;
        int32_t nb = 2;
        double t[6] = {};
        l_tabfca(3, &nb, t, n);
        EXPECT_EQ(nb, 2);
        out.push_back({t[0], t[1], t[3], t[4]});
    }
    return out;
}

// "!30300" with the hidden-line type and saving on, from window 1 looking at a cube down its
// diagonal: database 2 holds exactly its nine visible edges, at the closed form of their corners
// in the window's frame; the piece file written reads back with the same segments.
TEST_F(Faceting, ACubeFromACornerIsRecordedAsItsNineVisibleEdges)
{
    solide(boite(-10, -10, -10, 10, 10, 10));
    // Window 1's frame: right (-1, 1, 0) / sqrt 2, up (-1, -1, 2) / sqrt 6, towards the eye
    // (1, 1, 1) / sqrt 3.
    const double r[3] = {-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
    const double u[3] = {-1 / std::sqrt(6.0), -1 / std::sqrt(6.0), 2 / std::sqrt(6.0)};
    const double n[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
    std::memset(ma[1], 0, sizeof ma[1]);
    std::memcpy(ma[1], r, sizeof r);
    std::memcpy(ma[1] + 3, u, sizeof u);
    std::memcpy(ma[1] + 6, n, sizeof n);
    istate[IS_TYPE_RENDU] = 1;
    bstate[BS_TAILLE_IMAGE_ETAT] = 1;
    std::strcpy(sstate[27], "CUBE.PCE");
    EXPECT_EQ(lwk_rendu(30300, 0), 0);
    screenshot("hidden-line-cube");
    ASSERT_EQ(passerelle_bdd(2), 2);
    const auto seg = segments();
    ASSERT_EQ(seg.size(), 9u);
    // The edges that do not end at the far corner (-10, -10, -10).
    std::vector<std::array<double, 4>> attendus;
    for (int a = 0; a < 8; a++)
        for (int b = a + 1; b < 8; b++) {
            const int diff = a ^ b;
            if ((diff & (diff - 1)) != 0 || a == 0)
                continue;
            double pa[3], pb[3];
            for (int c = 0; c < 3; c++)
                pa[c] = a >> c & 1 ? 10 : -10, pb[c] = b >> c & 1 ? 10 : -10;
            auto dot = [](const double* x, const double* y) { return x[0] * y[0] + x[1] * y[1] + x[2] * y[2]; };
            attendus.push_back({dot(r, pa), dot(u, pa), dot(r, pb), dot(u, pb)});
        }
    ASSERT_EQ(attendus.size(), 9u);
    for (const auto& e : attendus) {
        int trouves = 0;
        for (const auto& g : seg) {
            const bool meme = std::hypot(g[0] - e[0], g[1] - e[1]) < tolC && std::hypot(g[2] - e[2], g[3] - e[3]) < tolC;
            const bool inverse = std::hypot(g[0] - e[2], g[1] - e[3]) < tolC && std::hypot(g[2] - e[0], g[3] - e[1]) < tolC;
            trouves += meme || inverse;
        }
        EXPECT_EQ(trouves, 1) << e[0] << " " << e[1] << " " << e[2] << " " << e[3];
    }
    // The piece file reads back with the same segments.
    ASSERT_TRUE(fs::exists(pieces_ / "CUBE.PCE"));
    passerelle_bdd(0);
    ferme_bdd_annexe(3);
    ouvre_bdd_annexe(3);
    ASSERT_EQ(passerelle_bdd(3), 3);
    char nom[256] = "";
    ASSERT_EQ(lire_bdd_elt_general(0, (pieces_.string() + "/").c_str(), "CUBE.PCE", "", nom), 1);
    passerelle_bdd(3);
    EXPECT_EQ(segments(), seg);
    passerelle_bdd(0);
    ferme_bdd_annexe(3);
}

// "!30300" shaded: a sphere made by the solid kit, seen from window 1, against the image of the
// exact sphere lit from the eye in its material's colour.
TEST_F(Faceting, ASolidRendersShadedAsTheExactSolid)
{
    BODY* b = nullptr;
    ASSERT_TRUE(api_solid_sphere(position(0, 0, 0), 20, b).ok());
    solide(b);
    istate[IS_TYPE_RENDU] = 3;
    istate[IS_QUALITE_FACETTES] = 100;
    EXPECT_EQ(lwk_rendu(30300, 0), 0);
    ASSERT_NE(fen_visu, -1);
    screenshot("shaded-sphere");
    const LiReference scene = rkit_scene();
    ASSERT_NE(scene, 0u);
    _data c{};
    const LiShader couleur = LiMaterialGetShader(rkit_primitive_material(LiPrimitiveReferenceGetPrimitive(scene)), LI_SHADER_COLOUR);
    ASSERT_EQ(LiShaderGetArg(couleur, "colour", &c), LI_STATUS_OK);
    // The drawing area: the window less its last column and row.
    const int w = 199;
    const std::vector<uint8_t> e = ecran(w, w);
    ASSERT_EQ(e.size(), size_t(w * w * 3));
    double se = 0;
    for (int y = 0; y < w; y++)
        for (int x = 0; x < w; x++) {
            const double q = std::hypot(x + 0.5 - 100, 100 - y - 0.5) * 0.3 / 20;
            for (int k = 0; k < 3; k++) {
                const double ref = q < 1 ? 255 * c.value.v[k] * std::sqrt(1 - q * q) : 0;
                const double d = e[3 * (size_t(y) * size_t(w) + size_t(x)) + size_t(k)] - ref;
                se += d * d;
            }
        }
    EXPECT_GE(10 * std::log10(255.0 * 255.0 / (se / (3.0 * w * w))), 35.0);
}

// "!30300" of a slab whose material names a checker texture: at the textures' type (5) the
// screen shows the checker's cells where its formula puts them, through the shared "auto axis"
// space; at the smooth type (3) the slab is one colour.
TEST_F(Faceting, ATexturedSolidShowsItsCheckerAtTheTexturesType)
{
    rstate[RS_COEF_UNITE] = 1;
    bstate[BS_TEXTURES_VISIBLES] = 1;
    libere_tableau_textures();
    libere_tableau_shaders();
    ASSERT_EQ(lit_tableau_shaders((zvtest::source_dir() / "data").c_str()), 0);
    {
        std::ofstream f(dir_ / "T.TTU");
        f << "#  Fichier de type texture      : Ne pas modifier cette Ligne :\n"
             "DTEXT | DAMIER | wrapped checker |  |  |  | 1 | 1 | \n"
             "- 0 |  7 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 |  0 | \n"
             "+10.00000 | 1.00000 | 0.00000 | 0.00000 | 0.00000 | 0.00000 | 1.00000 | \n";
    }
    ASSERT_EQ(lit_tableau_textures(dir_.c_str(), "T.TTU"), 0);
    ASSERT_EQ(nb_textures, 2);
    lwtest::noms_materiaux()[5] = "DAMIER";
    const int e = solide(boite(-25, -25, -5, 25, 25, 0));
    e_ngda(5, e);
    e_color(3, e);
    // Cell centres in the window's user coordinates: x from -30 to 30 over 200 pixels.
    const double centres[][2] = {{-15, -15}, {-5, -15}, {5, -15}, {15, 5}, {-5, 5}, {5, 15}, {-15, 15}};
    auto pixel = [](double u, double v) { return std::pair<int, int>{int((u + 30) / 0.3), int((30 - v) / 0.3)}; };
    istate[IS_TYPE_RENDU] = 5;
    EXPECT_EQ(lwk_rendu(30300, 0), 0);
    screenshot("textured-slab");
    std::vector<uint8_t> im = ecran(199, 199);
    ASSERT_EQ(im.size(), size_t(199 * 199 * 3));
    for (const auto& c : centres) {
        const auto [x, y] = pixel(c[0], c[1]);
        const uint8_t* p = &im[3 * (size_t(y) * 199 + size_t(x))];
        const bool pair = (int(std::floor(c[0] / 10)) + int(std::floor(c[1] / 10))) % 2 == 0;
        if (pair)
            EXPECT_GT(int(p[0]), int(p[2]) + 100) << c[0] << " " << c[1];
        else
            EXPECT_GT(int(p[2]), int(p[0]) + 100) << c[0] << " " << c[1];
    }
    istate[IS_TYPE_RENDU] = 3;
    EXPECT_EQ(lwk_rendu(30300, 0), 0);
    im = ecran(199, 199);
    ASSERT_EQ(im.size(), size_t(199 * 199 * 3));
    const auto [x0, y0] = pixel(centres[0][0], centres[0][1]);
    for (const auto& c : centres) {
        const auto [x, y] = pixel(c[0], c[1]);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(im[3 * (size_t(y) * 199 + size_t(x)) + size_t(k)], im[3 * (size_t(y0) * 199 + size_t(x0)) + size_t(k)]);
    }
    lwtest::noms_materiaux().clear();
}

// A piece of a box and a cylinder, as the render command gets it: written with its solids and
// read back, each solid whole (its text as the kit writes it), the faceting of the read piece
// the same meshes. The piece is left in ZV_SHOT_DIR when set, for the program on screen.
TEST_F(Faceting, APieceOfABoxAndACylinderIsFacetedAlikeAfterItsFileIsReadBack)
{
    BODY* c = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(position(15, 5, 0), position(15, 5, 25), 8, 8, 8, nullptr, c).ok());
    const int a = solide(boite(-25, -15, 0, 0, 10, 20)), b = solide(c);
    // On layer 1 in colour 3, as a user draws them.
    for (int e : {a, b})
        e_couche(1, e), e_color(3, e);
    const std::string ta = texte(corps(a)), tb = texte(corps(b));
    auto facettes = [](int e) {
        LiReference h = 0;
        EXPECT_EQ(facettise_objet_acis(e, -1, &h, 1, 0, 0, nullptr), 0);
        std::vector<std::vector<double>> out;
        for (LiPrimitive p : primitives(h))
            out.push_back(maillage(p).p);
        LiPrimitiveReferenceDestroy(h, 1);
        return out;
    };
    const auto fa = facettes(a), fb = facettes(b);
    const std::string rep = pieces_.string() + "/";
    ASSERT_EQ(ecrit_bdd_elt_general(0, rep.c_str(), "BOXCYL.PCE", "BOXCYL.SAT", ""), 1);
    if (const char* d = getenv("ZV_SHOT_DIR"))
        for (const char* f : {"BOXCYL.PCE", "BOXCYL.SAT"})
            fs::copy_file(pieces_ / f, fs::path(d) / f, fs::copy_options::overwrite_existing);
    // An empty database reads the file.
    ferme_bdd_annexe(3);
    ouvre_bdd_annexe(3);
    ASSERT_EQ(passerelle_bdd(3), 3);
    char nom[256] = "";
    ASSERT_EQ(lire_bdd_elt_general(0, rep.c_str(), "BOXCYL.PCE", "BOXCYL.SAT", nom), 1);
    passerelle_bdd(3);
    std::vector<int> lus;
    for (int n = 0; !fin_elt(n); n++)
        if (valid_elt(n) && l_type(n) == 150 && corps(n))
            lus.push_back(n);
    ASSERT_EQ(lus.size(), 2u);
    EXPECT_EQ(texte(corps(lus[0])), ta);
    EXPECT_EQ(texte(corps(lus[1])), tb);
    EXPECT_EQ(facettes(lus[0]), fa);
    EXPECT_EQ(facettes(lus[1]), fb);
    for (int e : lus) {
        api_delent(corps(e));
        ACISBODY v;
        init_acisbody(&v);
        e_struct_aci_elt(&v, e);
    }
    passerelle_bdd(0);
}

// --- Exact primitives of solid faces -------------------------------------------------------

// A driver that keeps the rows of the image it is sent.
namespace exact {
std::vector<uint8_t>* image = nullptr;
int32_t largeur = 0;
LiStatus ok_pilote(LiDriver) { return LI_STATUS_OK; }
LiStatus ok_type(int32_t) { return LI_STATUS_OK; }
LiStatus ok_fin() { return LI_STATUS_OK; }
LiStatus debut(int32_t x0, int32_t x1, int32_t, int32_t)
{
    largeur = x1 - x0 + 1;
    image->clear();
    return LI_STATUS_OK;
}
LiStatus ligne(int32_t, const uint8_t* p)
{
    image->insert(image->end(), p, p + 3 * largeur);
    return LI_STATUS_OK;
}
LiStatus parties(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    const std::map<int32_t, LiFunction> m = {
        {LI_CALLBACK_DISPLAY_BEGIN, reinterpret_cast<LiFunction>(ok_pilote)},
        {LI_CALLBACK_DISPLAY_END, reinterpret_cast<LiFunction>(ok_pilote)},
        {LI_CALLBACK_IMAGE_TYPE, reinterpret_cast<LiFunction>(ok_type)},
        {LI_CALLBACK_IMAGE_BEGIN, reinterpret_cast<LiFunction>(debut)},
        {LI_CALLBACK_IMAGE_END, reinterpret_cast<LiFunction>(ok_fin)},
        {LI_CALLBACK_SCAN_RGB, reinterpret_cast<LiFunction>(ligne)}};
    const auto f = m.find(n);
    *out = f == m.end() ? nullptr : f->second;
    return LI_STATUS_OK;
}
int entree(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "exact";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(parties);
    return 0;
}
} // namespace exact

constexpr int COTE = 200;

// The chain rendered smooth in a parallel view of that width from eye towards the origin, lit
// from the eye, on black: COTE x COTE pixels.
std::vector<uint8_t> rendu(LiReference chaine, const double oeil[3], double largeur)
{
    std::vector<uint8_t> image;
    exact::image = &image;
    const LiDriver d = LiDriverCreate(exact::entree);
    EXPECT_NE(d, 0u);
    LiDriverSet(d);
    const double cible[3] = {0, 0, 0};
    // Up is z, or y for an eye above.
    const bool dessus = std::fabs(oeil[2]) > 0.9 * std::hypot(oeil[0], std::hypot(oeil[1], oeil[2]));
    const double haut[3] = {0, dessus ? 1.0 : 0.0, dessus ? 0.0 : 1.0};
    EXPECT_EQ(LiViewSetPinhole(0, oeil, cible, haut, LI_VIEW_PARALLEL, largeur), LI_STATUS_OK);
    LiViewSetResolution(0, COTE, COTE, 1);
    LiLightListSet(0);
    LiBackgroundSet(0);
    LiForegroundSet(0);
    LiPrimitiveListSet(chaine);
    LiViewAutoClipping(0);
    EXPECT_EQ(LiExecute(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    LiPrimitiveListSet(0);
    LiDriverSet(v_driver);
    exact::image = nullptr;
    return image;
}

bool allume(const std::vector<uint8_t>& im, int x, int y)
{
    const size_t k = 3 * (size_t(y) * COTE + size_t(x));
    return im[k] | im[k + 1] | im[k + 2];
}

// Pixels of one silhouette with no pixel of the other within one pixel.
int hors_silhouette(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (int y = 0; y < COTE; y++)
        for (int x = 0; x < COTE; x++) {
            if (!allume(a, x, y) || allume(b, x, y))
                continue;
            bool trouve = false;
            for (int dy = -1; dy <= 1 && !trouve; dy++)
                for (int dx = -1; dx <= 1 && !trouve; dx++) {
                    const int u = x + dx, v = y + dy;
                    trouve = u >= 0 && v >= 0 && u < COTE && v < COTE && allume(b, u, v);
                }
            n += !trouve;
        }
    return n;
}

// The PSNR of the two images over the pixels at least 4 pixels away from an edge of either
// (the silhouette, or a step of more than 24 levels between neighbours).
double psnr_hors_aretes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::vector<uint8_t> arete(size_t(COTE) * COTE, 0);
    for (const std::vector<uint8_t>* im : {&a, &b})
        for (int y = 0; y + 1 < COTE; y++)
            for (int x = 0; x + 1 < COTE; x++) {
                const size_t k = 3 * (size_t(y) * COTE + size_t(x));
                for (size_t o : {size_t(3), size_t(3 * COTE)})
                    for (int c = 0; c < 3; c++)
                        if (std::abs(int((*im)[k + c]) - int((*im)[k + o + c])) > 24)
                            arete[size_t(y) * COTE + size_t(x)] = 1;
            }
    double se = 0;
    long n = 0;
    for (int y = 0; y < COTE; y++)
        for (int x = 0; x < COTE; x++) {
            bool pres = false;
            for (int dy = -4; dy <= 4 && !pres; dy++)
                for (int dx = -4; dx <= 4 && !pres; dx++) {
                    const int u = x + dx, v = y + dy;
                    pres = u >= 0 && v >= 0 && u < COTE && v < COTE && arete[size_t(v) * COTE + size_t(u)];
                }
            if (pres)
                continue;
            const size_t k = 3 * (size_t(y) * COTE + size_t(x));
            for (int c = 0; c < 3; c++) {
                const double d = double(a[k + c]) - double(b[k + c]);
                se += d * d;
            }
            n += 3;
        }
    EXPECT_GT(n, 3L * COTE * COTE / 2);
    return se == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (se / double(n)));
}

BODY* cylindre(double r, double h)
{
    BODY* b = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone(position(0, 0, -h / 2), position(0, 0, h / 2), r, r, r, nullptr, b).ok());
    return b;
}

// The surface primitives of a chain: those with a parameter box.
std::vector<LiPrimitive> surfaces_de(LiReference chaine)
{
    std::vector<LiPrimitive> out;
    for (LiPrimitive p : primitives(chaine)) {
        _data d{};
        if (LiPrimitiveGetProperty(p, LI_PROPERTY_BOUNDS, &d) == LI_STATUS_OK)
            out.push_back(p);
    }
    return out;
}

// Faces of a kind once the periodic ones are split, counted by the solid kit on a copy.
int pieces(BODY* b, int sorte)
{
    BODY* c = nullptr;
    EXPECT_TRUE(api_copy_body(b, c).ok());
    EXPECT_TRUE(api_split_periodic_faces(c).ok());
    ENTITY_LIST f;
    api_get_faces(c, f);
    int n = 0;
    for (int i = 0; i < f.count(); i++)
        n += static_cast<FACE*>(f[i])->geometry()->equation().type() == sorte;
    api_delent(c);
    return n;
}

// A box, a cylinder, a cone, a sphere and a torus as exact primitives and as the faceted road
// of the render: the same silhouette within a pixel and the same shading away from the edges;
// every face of the body untouched. A periodic face becomes one trimmed primitive a piece of
// its split, the pieces sharing its whole angle (a whole torus, whose pieces leave the period
// of the kit's angles, one B-spline patch a piece); the box's faces are six meshes. Faces are
// seen from the front only, but for a hole's wall, which looks into its axis.
TEST_F(Faceting, ExactFacesRenderAsTheFacetedSolid)
{
    istate[IS_QUALITE_FACETTES] = 100;
    struct Cas {
        const char* nom;
        std::function<BODY*()> fait;
        int sorte;     // the kind of its periodic face (0: none)
        int exactes;   // surface primitives expected: -1 the split pieces
        double part = 1;     // the share of the whole turn the face's pieces keep
        bool patchs = false; // the pieces leave the period of the kit's angles: one patch each
        size_t dedans = 0;   // primitives of faces looking into their axis, seen from both sides
    };
    const Cas cas[] = {
        {"box", [] { return boite(-10, -8, -6, 10, 8, 6); }, 0, 0},
        {"cylinder", [] { return cylindre(8, 20); }, 2, -1},
        {"cone",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_cylinder_cone(position(0, 0, -10), position(0, 0, 10), 9, 9, 3, nullptr, b).ok());
             return b;
         },
         2, -1},
        {"sphere",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_sphere(position(0, 0, 0), 12, b).ok());
             return b;
         },
         0, -2},
        {"torus",
         [] {
             BODY* b = nullptr;
             EXPECT_TRUE(api_solid_torus(position(0, 0, 0), 10, 3, b).ok());
             return b;
         },
         4, -1, 1, true},
        {"torus face",
         [] {
             // The top of the tube over half the turn, as a sheet.
             FACE* f = nullptr;
             EXPECT_TRUE(api_face_torus(position(0, 0, 0), 10, 3, 180, 360, -170, -10, nullptr, f).ok());
             BODY* b = nullptr;
             EXPECT_TRUE(api_mk_by_faces(nullptr, 1, &f, b).ok());
             api_del_entity(f);
             return b;
         },
         4, -1, 0.5},
        {"plate with a hole",
         [] {
             BODY* plaque = boite(-15, -15, -4, 15, 15, 4);
             EXPECT_TRUE(api_subtract(cylindre(6, 20), plaque).ok());
             return plaque;
         },
         2, -1, 1, false, 2},
    };
    const double oeil[3] = {60, -80, 50};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int e = solide(c.fait());
        const std::string avant = texte(corps(e));
        LiReference exacte = 0, facettes = 0;
        ASSERT_EQ(acisbody_lwk_prim(e, &exacte, 1), 0);
        ASSERT_NE(exacte, 0u);
        EXPECT_EQ(texte(corps(e)), avant);
        ASSERT_EQ(facettise_objet_acis(e, -1, &facettes, 1, 0, 0, nullptr), 0);
        size_t deux = 0;
        for (LiPrimitive p : primitives(exacte))
            deux += rkit_primitive_sidedness(p) == 2;
        EXPECT_EQ(deux, c.dedans);
        const std::vector<LiPrimitive> s = surfaces_de(exacte);
        if (c.exactes == 0) {
            EXPECT_EQ(primitives(exacte).size(), 6u);
        }
        if (c.exactes == -2) {
            EXPECT_FALSE(s.empty());
        }
        if (c.exactes == -1) {
            const int n = pieces(corps(e), c.sorte);
            EXPECT_GE(n, c.part < 1 ? 1 : 2);
            ASSERT_EQ(int(s.size()), n);
            // The pieces' angles: the largest share of the u range each keeps along a v.
            double somme = 0;
            for (LiPrimitive p : s) {
                _data d{};
                LiPrimitiveGetProperty(p, LI_PROPERTY_BOUNDS, &d);
                const double* b = static_cast<const double*>(d.value.p);
                double plus = 0;
                for (int j = 0; j < 16; j++) {
                    int gardes = 0;
                    for (int k = 0; k < 1000; k++)
                        gardes += rkit_surface_keeps(p, b[0] + (b[1] - b[0]) * (k + 0.5) / 1000,
                                                     b[2] + (b[3] - b[2]) * (j + 0.5) / 16);
                    plus = std::max(plus, gardes / 1000.0);
                }
                EXPECT_NEAR(plus, c.patchs ? 1 : c.part / n, 0.01);
                somme += plus;
            }
            EXPECT_NEAR(somme, c.patchs ? n : c.part, 0.01);
        }
        const std::vector<uint8_t> a = rendu(exacte, oeil, 40), b = rendu(facettes, oeil, 40);
        ASSERT_EQ(a.size(), size_t(3 * COTE * COTE));
        ASSERT_EQ(b.size(), a.size());
        EXPECT_EQ(hors_silhouette(a, b), 0);
        EXPECT_EQ(hors_silhouette(b, a), 0);
        const double psnr = psnr_hors_aretes(a, b);
        EXPECT_GE(psnr, 35.0);
        RecordProperty(std::string("psnr ") + c.nom, std::to_string(psnr));
        LiPrimitiveReferenceDestroy(exacte, 1);
        LiPrimitiveReferenceDestroy(facettes, 1);
    }
}

// A body's one mesh renders pixel for pixel as its triangles sent one primitive each, with the
// same corners, normals and sidedness: gathering the faces changes no pixel, from any side.
TEST_F(Faceting, ABodysMeshRendersAsItsTrianglesAlone)
{
    const int e = solide(cylindre(5, 10));
    LiReference corps_entier = 0;
    ASSERT_EQ(facettise_objet_acis(e, -1, &corps_entier, 1, 0, 0, nullptr), 0);
    ASSERT_EQ(primitives(corps_entier).size(), 1u);
    LiReference seuls = 0;
    size_t triangles = 0;
    for (LiPrimitive prim : primitives(corps_entier)) {
        const Maillage m = maillage(prim);
        for (size_t k = 0; k < m.t.size(); k += 3, triangles++) {
            double p[9], n[9];
            for (int c = 0; c < 3; c++)
                for (int d = 0; d < 3; d++)
                    p[3 * c + d] = m.p[3 * m.t[k + size_t(c)] + size_t(d)], n[3 * c + d] = m.n[3 * m.t[k + size_t(c)] + size_t(d)];
            const uint32_t compte = 3, indices[3] = {0, 1, 2};
            const int32_t jetons[2] = {LI_TOKEN_POSITION, LI_TOKEN_NORMAL};
            _data donnees[2] = {};
            donnees[0].type = donnees[1].type = LI_DATA_TRIPLES;
            donnees[0].value.p = p;
            donnees[1].value.p = n;
            const LiPrimitive t = LiPrimitiveCreateMesh(1, nullptr, &compte, indices, 2, jetons, donnees);
            ASSERT_NE(t, 0u);
            LiPrimitiveSetSidedness(t, rkit_primitive_sidedness(prim));
            const LiReference r = LiPrimitiveReferenceCreate(t);
            seuls = seuls ? LiPrimitiveReferenceAppend(seuls, r) : r;
        }
    }
    ASSERT_GT(triangles, 20u);
    for (const auto& oeil : std::vector<std::array<double, 3>>{{30, -40, 25}, {0, 0, 50}, {-20, 35, -30}}) {
        const std::vector<uint8_t> a = rendu(corps_entier, oeil.data(), 30), b = rendu(seuls, oeil.data(), 30);
        ASSERT_EQ(a.size(), size_t(3 * COTE * COTE));
        EXPECT_GT(std::count_if(a.begin(), a.end(), [](uint8_t v) { return v != 0; }), 1000);
        EXPECT_TRUE(a == b) << oeil[0] << " " << oeil[1] << " " << oeil[2];
    }
    LiPrimitiveReferenceDestroy(corps_entier, 1);
    LiPrimitiveReferenceDestroy(seuls, 1);
}

// A plate [-20, 20] x [-20, 20] x [-2, 2] with a round hole of radius r along z, every face on
// a B-spline surface.
BODY* plaque_percee_spline(double r)
{
    BODY* plaque = boite(-20, -20, -2, 20, 20, 2);
    BODY* trou = cylindre(r, 10);
    EXPECT_TRUE(api_subtract(trou, plaque).ok());
    BODY* s = nullptr;
    EXPECT_TRUE(api_convert_to_spline(plaque, s).ok());
    api_delent(plaque);
    return s;
}

// Its top face: on z = 2, with two loops.
FACE* dessus(BODY* b)
{
    ENTITY_LIST f;
    api_get_faces(b, f);
    for (int i = 0; i < f.count(); i++) {
        FACE* fa = static_cast<FACE*>(f[i]);
        const position p = fa->geometry()->equation().eval_position(par_pos(0, 0));
        ENTITY_LIST l;
        api_get_loops(fa, l);
        par_pos q = fa->geometry()->equation().param(position(0, 10, 2));
        if (l.count() == 2 && std::fabs(fa->geometry()->equation().eval_position(q).z() - 2) < 1e-6 &&
            std::fabs(fa->geometry()->equation().eval_position(q).y() - 10) < 1e-6)
            return fa;
        (void)p;
    }
    return nullptr;
}

// A plate with a hole, all of B-spline faces: seen from above the background shows through the
// hole and the plate around it is lit, as on the faceted road; each patch lies on its face's
// surface at random parameters, and the top patch drops the parameters of the hole and keeps
// those of the plate.
TEST_F(Faceting, ABSplineFaceWithAHoleShowsTheBackgroundThroughIt)
{
    istate[IS_QUALITE_FACETTES] = 100;
    const int e = solide(plaque_percee_spline(8));
    LiReference h = 0, g = 0;
    ASSERT_EQ(acisbody_lwk_prim(e, &h, 1), 0);
    ENTITY_LIST faces;
    api_get_faces(corps(e), faces);
    const std::vector<LiPrimitive> p = primitives(h);
    ASSERT_EQ(int(p.size()), faces.count());
    ASSERT_EQ(surfaces_de(h).size(), p.size());
    // Patches in face order: each on its face's surface.
    std::mt19937 alea(5);
    std::uniform_real_distribution<double> part(0, 1);
    for (size_t i = 0; i < p.size(); i++) {
        const surface& s = static_cast<FACE*>(faces[int(i)])->geometry()->equation();
        _data d{};
        ASSERT_EQ(LiPrimitiveGetProperty(p[i], LI_PROPERTY_BOUNDS, &d), LI_STATUS_OK);
        const double* b = static_cast<const double*>(d.value.p);
        for (int k = 0; k < 20; k++) {
            const double u = b[0] + (b[1] - b[0]) * part(alea), v = b[2] + (b[3] - b[2]) * part(alea);
            double q[3], n[3];
            rkit_surface_point(p[i], u, v, q, n);
            const position r = s.eval_position(par_pos(u, v));
            EXPECT_NEAR(distance(r, position(q[0], q[1], q[2])), 0, 1e-7) << i;
        }
    }
    FACE* haut = dessus(corps(e));
    ASSERT_NE(haut, nullptr);
    const int ih = faces.lookup(haut);
    const surface& sh = haut->geometry()->equation();
    const par_pos centre = sh.param(position(0, 0, 2)), plein = sh.param(position(14, 0, 2));
    EXPECT_EQ(rkit_surface_keeps(p[size_t(ih)], centre.u, centre.v), 0);
    EXPECT_EQ(rkit_surface_keeps(p[size_t(ih)], plein.u, plein.v), 1);
    ASSERT_EQ(facettise_objet_acis(e, -1, &g, 1, 0, 0, nullptr), 0);
    const double oeil[3] = {0, 0, 100};
    const std::vector<uint8_t> a = rendu(h, oeil, 50), f = rendu(g, oeil, 50);
    // The hole's middle is black, the plate at 14 from it lit.
    auto pixel = [&](const std::vector<uint8_t>& im, double x, double y) {
        const int px = int((x / 50 + 0.5) * COTE), py = int((0.5 - y / 50) * COTE);
        return im[3 * (size_t(py) * COTE + size_t(px))];
    };
    EXPECT_EQ(pixel(a, 0, 0), 0);
    EXPECT_EQ(pixel(a, 4, 3), 0);
    EXPECT_GT(pixel(a, 14, 0), 100);
    EXPECT_GT(pixel(a, 0, -14), 100);
    EXPECT_EQ(hors_silhouette(a, f), 0);
    EXPECT_EQ(hors_silhouette(f, a), 0);
    EXPECT_GE(psnr_hors_aretes(a, f), 35.0);
    LiPrimitiveReferenceDestroy(h, 1);
    LiPrimitiveReferenceDestroy(g, 1);
}

// Knot vectors as the patch takes them: the first wanted knots of a longer vector, a vector
// without its repeated end knots given one more of each end, any other short one completed
// with its last knot; nothing read past the kit's vector (each one exactly as long as given).
TEST(KnotsOfAPatch, AreReadWithinTheKitsVector)
{
    struct Cas {
        std::vector<double> noeuds;
        int voulus;
        std::vector<double> attendus;
    };
    const Cas cas[] = {
        {{0, 0, 0, 0, 1, 1, 1, 1}, 8, {0, 0, 0, 0, 1, 1, 1, 1}},
        {{0, 0, 0, 0, 0.5, 1, 1, 1, 1, 9}, 9, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}},
        {{0, 0, 0, 1, 1, 1}, 8, {0, 0, 0, 0, 1, 1, 1, 1}},
        {{0, 0, 1, 2, 2}, 6, {0, 0, 1, 2, 2, 2}},
    };
    for (const Cas& c : cas) {
        const size_t n = c.noeuds.size();
        std::unique_ptr<double[]> kit(new double[n]);
        std::copy(c.noeuds.begin(), c.noeuds.end(), kit.get());
        std::vector<double> sortie(size_t(c.voulus), -1);
        ASSERT_TRUE(lwk_noeuds_patch(kit.get(), int(n), c.voulus, sortie.data()));
        EXPECT_EQ(sortie, c.attendus);
    }
    double une = 0;
    EXPECT_FALSE(lwk_noeuds_patch(nullptr, 4, 4, &une));
    EXPECT_FALSE(lwk_noeuds_patch(&une, 0, 4, &une));
}

// The trimming arrays of a polygon list: loops in order, their counts and (x, y) pairs, z
// dropped; polygons without points give total 0 and leave the arrays alone.
TEST_F(Faceting, PolygonsFlattenIntoTheTrimmingArrays)
{
    LPG3 l = PG3lpg0;
    PG3 a = PG3pg0, b = PG3pg0;
    for (P3 q : {P3{0, 0, 5}, P3{1, 0, 5}, P3{1, 1, 5}, P3{0, 0, 5}})
        PG3pgappend(q, &a);
    for (P3 q : {P3{0.2, 0.2, 1}, P3{0.4, 0.2, 1}, P3{0.3, 0.4, 1}})
        PG3pgappend(q, &b);
    PG3lpgappend(&a, &l);
    PG3lpgappend(&b, &l);
    unsigned n = 0, *comptes = nullptr;
    double* points = nullptr;
    int total = 0;
    ASSERT_EQ(limitation_lpg_lwktrimcv(&l, n, comptes, points, total), 0);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(total, 7);
    ASSERT_NE(comptes, nullptr);
    EXPECT_EQ(comptes[0], 4u);
    EXPECT_EQ(comptes[1], 3u);
    const double attendus[14] = {0, 0, 1, 0, 1, 1, 0, 0, 0.2, 0.2, 0.4, 0.2, 0.3, 0.4};
    for (int k = 0; k < 14; k++)
        EXPECT_EQ(points[k], attendus[k]) << k;
    freeC(comptes, 4 * n);
    freeC(points, 16u * unsigned(total));
    PG3lpgfree(&l);
    PG3pgfree(&a);
    PG3pgfree(&b);
    // Two empty polygons.
    LPG3 vide = PG3lpg0;
    PG3 z = PG3pg0;
    PG3lpgappend(&z, &vide);
    PG3lpgappend(&z, &vide);
    unsigned garde = 77;
    unsigned* c = &garde;
    double d = 3;
    double* pd = &d;
    ASSERT_EQ(limitation_lpg_lwktrimcv(&vide, n, c, pd, total), 0);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(c, &garde);
    EXPECT_EQ(pd, &d);
    PG3lpgfree(&vide);
}

// A bicubic face of 4 x 4 control points without loops: one patch over its whole box, kept
// everywhere, on the face's surface at random parameters; a rational one too.
TEST_F(Faceting, ABSplineFaceWithoutLoopsIsOneUntrimmedPatch)
{
    for (bool rationnel : {false, true}) {
        SCOPED_TRACE(rationnel);
        position pts[16];
        double poids[16];
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) {
                pts[i * 4 + j] = position(10.0 * i, 10.0 * j, ((i + j) % 3) * 2.0 - i * j * 0.5);
                poids[i * 4 + j] = rationnel ? 1 + 0.5 * ((i * 3 + j) % 4) : 1;
            }
        const double k[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        FACE* f = nullptr;
        ASSERT_TRUE(api_mk_fa_spl_ctrlpts(3, rationnel, 0, 0, 4, 3, 0, 0, 0, 4, pts, rationnel ? poids : nullptr, 1e-6,
                                          8, k, 8, k, 1e-6, f)
                        .ok());
        const int32_t vivantes = rkit_live(LI_KIND_PRIMITIVE);
        LiPrimitive p = 0;
        ASSERT_EQ(acisbs3face_lwk_prim_lin_trim(f, p), 0);
        ASSERT_NE(p, 0u);
        EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes + 1);
        EXPECT_EQ(rkit_primitive_sidedness(p), 1);
        const surface& s = f->geometry()->equation();
        std::mt19937 alea(9);
        std::uniform_real_distribution<double> t(0, 1);
        for (int n = 0; n < 50; n++) {
            const double u = t(alea), v = t(alea);
            EXPECT_EQ(rkit_surface_keeps(p, u, v), 1);
            double q[3], nn[3];
            rkit_surface_point(p, u, v, q, nn);
            EXPECT_NEAR(distance(s.eval_position(par_pos(u, v)), position(q[0], q[1], q[2])), 0, 1e-9);
        }
        LiPrimitive autre = 0;
        EXPECT_EQ(lwk_recup_spline_acis(f, &autre), 0);
        EXPECT_NE(autre, 0u);
        LiPrimitiveDestroy(autre);
        LiPrimitiveDestroy(p);
        api_del_entity(f);
    }
}

// A kit error at any step of the patch conversion gives 1 and leaves no patch; a conversion that
// ran past every step gives the trimmed patch. The face is as it was.
TEST_F(Faceting, AFailedPatchConversionLeavesNoPatch)
{
    BODY* b = plaque_percee_spline(8);
    FACE* f = dessus(b);
    ASSERT_NE(f, nullptr);
    const std::string avant = texte(b);
    const surface& s = f->geometry()->equation();
    const par_pos centre = s.param(position(0, 0, 2));
    const int32_t vivantes = rkit_live(LI_KIND_PRIMITIVE);
    int echecs = 0, faits = 0;
    for (long n = 1; n < 400; n++) {
        LiPrimitive p = 0;
        kit_test_fail_at(n);
        const int r = acisbs3face_lwk_prim_lin_trim(f, p);
        const bool tire = kit_test_fault_fired();
        kit_test_fail_at(0);
        if (r == 0) {
            ASSERT_NE(p, 0u);
            EXPECT_EQ(rkit_surface_keeps(p, centre.u, centre.v), 0) << "step " << n;
            LiPrimitiveDestroy(p);
            faits++;
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(p, 0u) << "step " << n;
            echecs++;
        }
        EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes) << "step " << n;
        if (!tire)
            break;
    }
    EXPECT_GT(echecs, 3);
    EXPECT_GE(faits, 1);
    // The renderer refusing the trimming: no patch either.
    LiPrimitive p = 0;
    rkit_fail_call("LiPrimitiveLinearTrimming");
    EXPECT_EQ(acisbs3face_lwk_prim_lin_trim(f, p), 1);
    rkit_fail_call(nullptr);
    EXPECT_EQ(p, 0u);
    EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes);
    EXPECT_EQ(texte(b), avant);
    api_delent(b);
}

// A kit error at any step of a body's conversion gives 1, the handle holding the chain it held
// and no primitive of the call left; the element's body is as it was. A body of plane 2 brought
// into plane 1 lies where the plane puts it, its own body unmoved.
TEST_F(Faceting, AFailedBodyConversionDropsItsChain)
{
    aitest::plan_2_tourne();
    gp_Trsf t;
    t.SetValues(1, 0, 0, -100, 0, 0, 1, 0, 0, -1, 0, 50);
    const TopoDS_Shape base = BRepPrimAPI_MakeBox(gp_Pnt(100, 40, 0), gp_Pnt(110, 60, 30)).Shape();
    const int e = solide(kit::make_registered_body(BRepBuilderAPI_Transform(base, t, true).Shape()), 2);
    const int c = solide(cylindre(5, 10));
    const std::string avant = texte(corps(e)), avant_c = texte(corps(c));
    LiReference h = 0;
    ASSERT_EQ(acisbody_lwk_prim(e, &h, 1), 0);
    ASSERT_EQ(primitives(h).size(), 6u);
    for (LiPrimitive prim : primitives(h)) {
        const Maillage m = maillage(prim);
        ASSERT_FALSE(m.p.empty());
        for (size_t k = 0; k < m.p.size(); k += 3) {
            EXPECT_NEAR(std::clamp(m.p[k], 100.0, 110.0), m.p[k], 1e-9);
            EXPECT_NEAR(std::clamp(m.p[k + 1], 40.0, 60.0), m.p[k + 1], 1e-9);
            EXPECT_NEAR(std::clamp(m.p[k + 2], 0.0, 30.0), m.p[k + 2], 1e-9);
        }
    }
    LiPrimitiveReferenceDestroy(h, 1);
    EXPECT_EQ(texte(corps(e)), avant);
    const int32_t vivantes = rkit_live(LI_KIND_PRIMITIVE);
    for (int el : {e, c}) {
        int echecs = 0, faits = 0;
        size_t combien = 0;
        for (long n = 1; n < 2000; n++) {
            const double deux[6] = {0, 0, 0, 1, 1, 1};
            const int32_t jeton = LI_TOKEN_POSITION;
            _data d{};
            d.type = LI_DATA_TRIPLES;
            d.value.p = const_cast<double*>(deux);
            const LiReference ancienne = LiPrimitiveReferenceCreate(LiPrimitiveCreatePolyLine(2, 1, &jeton, &d));
            LiReference g = ancienne;
            kit_test_fail_at(n);
            const int r = acisbody_lwk_prim(el, &g, 1);
            const bool tire = kit_test_fault_fired();
            kit_test_fail_at(0);
            EXPECT_EQ(texte(corps(e)), avant) << "step " << n;
            EXPECT_EQ(texte(corps(c)), avant_c) << "step " << n;
            if (r == 0) {
                EXPECT_NE(g, ancienne);
                combien = primitives(g).size();
                LiPrimitiveReferenceDestroy(g, 1);
                faits++;
            } else {
                EXPECT_EQ(r, 1) << "step " << n;
                EXPECT_EQ(g, ancienne) << "step " << n;
                EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes + 1) << "step " << n;
                echecs++;
            }
            LiPrimitiveReferenceDestroy(ancienne, 1);
            if (!tire)
                break;
        }
        EXPECT_GT(echecs, 3);
        EXPECT_GE(faits, 1);
        EXPECT_EQ(combien, el == e ? 6u : size_t(2 + pieces(corps(c), 2)));
    }
    EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes);
    // No body: 1 and the handle untouched.
    const int vide = aj_bdd_elt();
    e_type(150, vide);
    LiReference g = 0;
    EXPECT_EQ(acisbody_lwk_prim(vide, &g, 1), 1);
    EXPECT_EQ(g, 0u);
}

// The functional surface of a face through the exported callbacks gives the solid kit's points
// and normals at random parameters (the normal the u tangent crossed with the v one, turned
// against the surface's own where its parameters are left-handed), on every analytic kind.
TEST_F(Faceting, AFunctionalSurfaceOfAFaceGivesTheSolidKitsPoints)
{
    const LiSurfaceClass cl = LiSurfaceClassCreate("acis face");
    const LiFunction f[8] = {reinterpret_cast<LiFunction>(ltfuncsurfdestroy), reinterpret_cast<LiFunction>(ltfuncsurfpoint),
                             reinterpret_cast<LiFunction>(ltfuncsurfnormal), reinterpret_cast<LiFunction>(ltfuncsurfderivs1),
                             reinterpret_cast<LiFunction>(ltfuncsurfbound), reinterpret_cast<LiFunction>(ltfuncsurfprop),
                             reinterpret_cast<LiFunction>(ltfuncsurfcopy), reinterpret_cast<LiFunction>(ltfuncsurfdebug)};
    for (int i = 0; i < 8; i++)
        ASSERT_EQ(LiSurfaceClassSetCallBack(cl, i, f[i]), LI_STATUS_OK);
    BODY* corps_[4] = {};
    ASSERT_TRUE(api_solid_sphere(position(1, 2, 3), 7, corps_[0]).ok());
    corps_[1] = cylindre(4, 9);
    ASSERT_TRUE(api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, 8), 5, 5, 2, nullptr, corps_[2]).ok());
    ASSERT_TRUE(api_solid_torus(position(0, 0, 1), 6, 2, corps_[3]).ok());
    std::mt19937 alea(21);
    std::uniform_real_distribution<double> part(0.02, 0.98);
    int vues[11] = {};
    // The callbacks print their trace lines on every evaluation.
    testing::internal::CaptureStdout();
    for (BODY* b : corps_) {
        ENTITY_LIST faces;
        api_get_faces(b, faces);
        for (int i = 0; i < faces.count(); i++) {
            FACE* fa = static_cast<FACE*>(faces[i]);
            const surface& s = fa->geometry()->equation();
            const LiPrimitive p = LiPrimitiveCreateSurface(cl, fa);
            ASSERT_NE(p, 0u) << s.type();
            vues[s.type()]++;
            const par_box r = s.param_range();
            const double u0 = std::max(-30.0, r.u_range().start_pt()), u1 = std::min(30.0, r.u_range().end_pt());
            const double v0 = std::max(-30.0, r.v_range().start_pt()), v1 = std::min(30.0, r.v_range().end_pt());
            for (int k = 0; k < 30; k++) {
                const double u = u0 + (u1 - u0) * part(alea), v = v0 + (v1 - v0) * part(alea);
                double q[3], n[3];
                ASSERT_EQ(rkit_surface_point(p, u, v, q, n), LI_STATUS_OK);
                const position e = s.eval_position(par_pos(u, v));
                EXPECT_NEAR(distance(e, position(q[0], q[1], q[2])), 0, 1e-9);
                const unit_vector m = s.eval_normal(par_pos(u, v));
                if (m.len() < 0.5)
                    continue;
                const double signe = s.left_handed_uv() ? -1 : 1;
                for (int c = 0; c < 3; c++)
                    EXPECT_NEAR(n[c], signe * m.component(c), 1e-9) << s.type();
            }
            LiPrimitiveDestroy(p);
        }
    }
    testing::internal::GetCapturedStdout();
    for (int k : {1, 2, 3, 4})
        EXPECT_GT(vues[k], 0) << k;
    for (BODY* b : corps_)
        api_delent(b);
}

// The callbacks' own results and trace lines: a cone face's point prints five lines, any other
// one; bound prints nothing, writes four values and leaves its second array alone; copy gives
// its pointer; the normal is Su x Sv as derivs1 gives them; a coedge on the cone's apex gives
// the apex's parameters for every t with a zero derivative; a coedge's point takes its sign of
// t from the face and the surface's handedness and prints its t, position and parameters.
TEST_F(Faceting, TheCallbacksWriteTheirTraceLines)
{
    BODY* cone = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, 8), 5, 5, 0, nullptr, cone).ok());
    BODY* boule = nullptr;
    ASSERT_TRUE(api_solid_sphere(position(0, 0, 0), 3, boule).ok());
    FACE *fc = nullptr, *fs = nullptr;
    ENTITY_LIST l;
    api_get_faces(cone, l);
    for (int i = 0; i < l.count(); i++)
        if (static_cast<FACE*>(l[i])->geometry()->equation().type() == 2)
            fc = static_cast<FACE*>(l[i]);
    ENTITY_LIST l2;
    api_get_faces(boule, l2);
    fs = static_cast<FACE*>(l2[0]);
    ASSERT_NE(fc, nullptr);
    double uv[2] = {0.5, 0.25}, p[3], n[3], du[3], dv[3], q[3];
    testing::internal::CaptureStdout();
    ltfuncsurfpoint(fc, uv, p);
    const std::string cinq = testing::internal::GetCapturedStdout();
    char attendu[400];
    std::snprintf(attendu, sizeof attendu,
                  " ltfuncsurfpoint \n ------------\n pos: %f  %f  %f\n uv : %f   %f\n ltfuncsurfnormal \n", p[0], p[1],
                  p[2], uv[0], uv[1]);
    EXPECT_EQ(cinq, attendu);
    const position e = fc->geometry()->equation().eval_position(par_pos(uv[0], uv[1]));
    EXPECT_NEAR(distance(e, position(p[0], p[1], p[2])), 0, 1e-12);
    testing::internal::CaptureStdout();
    ltfuncsurfpoint(fs, uv, p);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " ltfuncsurfpoint \n");
    testing::internal::CaptureStdout();
    double plage[4] = {9, 9, 9, 9}, autre[4] = {7, 7, 7, 7};
    EXPECT_EQ(ltfuncsurfbound(fs, plage, autre), 0);
    const par_box r = fs->geometry()->equation().param_range();
    EXPECT_EQ(plage[0], r.u_range().start_pt());
    EXPECT_EQ(plage[1], r.u_range().end_pt());
    EXPECT_EQ(plage[2], r.v_range().start_pt());
    EXPECT_EQ(plage[3], r.v_range().end_pt());
    for (double a : autre)
        EXPECT_EQ(a, 7);
    EXPECT_EQ(ltfuncsurfcopy(fs), static_cast<void*>(fs));
    EXPECT_EQ(ltfuncsurfdestroy(fs), 0);
    ltfuncsurfderivs1(fs, uv, q, du, dv);
    ltfuncsurfnormal(fs, uv, n);
    EXPECT_EQ(ltfuncsurfprop(fs, plage, 0, nullptr), 0);
    EXPECT_EQ(ltfuncsurfdebug(fs), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " ltfuncsurfcopy \n ltfuncsurfdestroy \n ltfuncsurfderivs1 \n"
                                                      " ltfuncsurfnormal \n ltfuncsurfprop \n ltfuncsurfdebug \n");
    const double x[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2], du[0] * dv[1] - du[1] * dv[0]};
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(n[c], x[c], 1e-12);
    // The destroyed face still evaluates.
    testing::internal::CaptureStdout();
    ltfuncsurfpoint(fs, uv, q);
    testing::internal::GetCapturedStdout();
    // The cone's coedges: the apex's and a curved one.
    COEDGE *apex = nullptr, *courbe = nullptr;
    for (LOOP* lo = fc->loop(); lo; lo = lo->next()) {
        COEDGE* c0 = lo->start();
        COEDGE* k = c0;
        do {
            if (!k->edge()->has_curve())
                apex = k;
            else if (k->edge()->geometry()->equation().type() == 2)
                courbe = k; // the base circle
            k = k->next();
        } while (k && k != c0);
    }
    ASSERT_NE(apex, nullptr);
    ASSERT_NE(courbe, nullptr);
    const surface& sc = fc->geometry()->equation();
    const par_pos sommet = sc.param(position(0, 0, 8));
    testing::internal::CaptureStdout();
    for (double t : {0.0, 0.7, 3.0}) {
        double a[2], d[2] = {5, 5};
        ltfuncsurfcurvpoint(apex, t, a);
        EXPECT_NEAR(a[0], sommet.u, 1e-9);
        EXPECT_NEAR(a[1], sommet.v, 1e-9);
        ltfuncsurfcurvderiv(apex, t, a, d);
        EXPECT_NEAR(a[0], sommet.u, 1e-9);
        EXPECT_EQ(d[0], 0);
        EXPECT_EQ(d[1], 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(" ltfuncsurfcurvpoint\n ltfuncsurfcurvderiv\n").append(
                                                          " ltfuncsurfcurvpoint\n ltfuncsurfcurvderiv\n ltfuncsurfcurvpoint\n"
                                                          " ltfuncsurfcurvderiv\n"));
    // The cone's parameters are left-handed and its face forward: the point is the parameter
    // curve's at -t, on the base circle for t = -mid of its range, off it for t = mid.
    ASSERT_TRUE(sc.left_handed_uv());
    ASSERT_EQ(fc->sense(), FORWARD);
    const interval pr = courbe->geometry()->equation().param_range();
    ASSERT_LT(pr.start_pt(), pr.end_pt());
    const double t = -pr.mid_pt();
    double a[2];
    testing::internal::CaptureStdout();
    ltfuncsurfcurvpoint(courbe, t, a);
    const std::string trace = testing::internal::GetCapturedStdout();
    const position pa = sc.eval_position(par_pos(a[0], a[1]));
    std::snprintf(attendu, sizeof attendu, " ltfuncsurfcurvpoint\n t  : %f\n pos: %f  %f  %f\n uv : %f   %f\n", t, pa.x(),
                  pa.y(), pa.z(), a[0], a[1]);
    EXPECT_EQ(trace, attendu);
    EXPECT_NEAR(pa.z(), 0, 1e-9);
    EXPECT_NEAR(std::hypot(pa.x(), pa.y()), 5, 1e-9);
    const par_pos m = courbe->geometry()->equation().eval_position(pr.mid_pt());
    EXPECT_NEAR(a[0], m.u, 1e-12);
    EXPECT_NEAR(a[1], m.v, 1e-12);
    // The derivative follows the coedge's own sense: the curve at t itself when it is forward.
    double b[2], d[2];
    testing::internal::CaptureStdout();
    ltfuncsurfcurvderiv(courbe, pr.mid_pt(), b, d);
    testing::internal::GetCapturedStdout();
    if (courbe->sense() == FORWARD) {
        par_pos q;
        par_vec dq;
        courbe->geometry()->equation().eval(pr.mid_pt(), q, &dq);
        EXPECT_EQ(b[0], q.u);
        EXPECT_EQ(b[1], q.v);
        EXPECT_EQ(d[0], dq.du);
        EXPECT_EQ(d[1], dq.dv);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(ltfuncsurfcurvdestroy(courbe), 0);
    EXPECT_EQ(ltfuncsurfcurvdebug(courbe), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " ltfuncsurfcurvdestroy\n ltfuncsurfcurvdebug\n");
    api_delent(cone);
    api_delent(boule);
}

} // namespace
