// Cameras on the shared X server with a real database: the kit's view from two points and from
// a window putting known points on their closed-form pixels, the camera elements found, made
// from a stored camera, redrawn after a dialog change without touching another element, and the
// stored cameras added, refused, removed and read back through their file.
#include "lw_ecran.h"

#include "lw_cam.h"
#include "lw_rnd.h"
#include "lw_tab.h"

#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_clc.h"
#include "gr_ent.h"
#include "io_fme.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "gr_fen.h"
#include "ge_tra.h"
#include "x11_xt.h"

#include <X11/keysym.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lwtest::DisplayDriver;
using V3 = std::array<double, 3>;

// A program driver that keeps the rows the kit sends.
std::vector<uint8_t>* rangees = nullptr;
int32_t largeur_rangee = 0;
LiStatus d_ok(LiDriver) { return LI_STATUS_OK; }
LiStatus d_type(int32_t) { return LI_STATUS_OK; }
LiStatus d_fin(void) { return LI_STATUS_OK; }
LiStatus d_debut(int32_t x0, int32_t x1, int32_t, int32_t)
{
    largeur_rangee = x1 - x0 + 1;
    rangees->clear();
    return LI_STATUS_OK;
}
LiStatus d_rangee(int32_t, const uint8_t* p)
{
    rangees->insert(rangees->end(), p, p + 3 * largeur_rangee);
    return LI_STATUS_OK;
}
LiStatus d_parties(int32_t set, int32_t n, LiFunction* out)
{
    if (set)
        return LI_STATUS_FIXED_CALLBACKS;
    static const std::map<int32_t, LiFunction> m = {
        {LI_CALLBACK_DISPLAY_BEGIN, reinterpret_cast<LiFunction>(d_ok)},
        {LI_CALLBACK_DISPLAY_END, reinterpret_cast<LiFunction>(d_ok)},
        {LI_CALLBACK_IMAGE_TYPE, reinterpret_cast<LiFunction>(d_type)},
        {LI_CALLBACK_IMAGE_BEGIN, reinterpret_cast<LiFunction>(d_debut)},
        {LI_CALLBACK_IMAGE_END, reinterpret_cast<LiFunction>(d_fin)},
        {LI_CALLBACK_SCAN_RGB, reinterpret_cast<LiFunction>(d_rangee)}};
    const auto f = m.find(n);
    *out = f == m.end() ? nullptr : f->second;
    return LI_STATUS_OK;
}
int d_entree(int32_t function, _data* d)
{
    *d = _data{};
    if (function == 6)
        d->type = LI_DATA_STRING, d->value.s = "rangees";
    else if (function == 12)
        d->type = LI_DATA_FUNCTION, d->value.f = reinterpret_cast<LiFunction>(d_parties);
    return 0;
}

V3 moins(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double scal(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 vect(const V3& a, const V3& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
V3 unite(const V3& v)
{
    const double l = std::sqrt(scal(v, v));
    return {v[0] / l, v[1] / l, v[2] / l};
}

// The mean of the pixel centres k + 0.5 strictly within one pixel of x.
double moyenne_centres(double x)
{
    double somme = 0;
    int n = 0;
    for (int k = int(std::floor(x - 1)) - 1; k <= int(std::ceil(x + 1)); k++)
        if (std::fabs(k + 0.5 - x) < 1)
            somme += k + 0.5, n++;
    return n ? somme / n : -1;
}

class Cameras : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        if (const std::string l = limites(); !l.empty()) {
            std::ofstream f(dir_ / "INI_MBDD.MAX");
            f << l;
        }
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        tolC = 1e-4, tolmC = 1e-8, infiniC = 999999999.9;
        bstate[BS_CAMERA_FOCALE] = bstate[BS_TAILLE_IMAGE_ETAT] = bstate[BS_VERROU_CAMERA_1] = bstate[BS_VERROU_CAMERA_2] = bstate[BS_VERROU_CAMERA_3] = 0;
        istate[IS_LARGEUR_IMAGE] = 160, istate[IS_HAUTEUR_IMAGE] = 120, istate[IS_FENETRE_ACTIVE] = 1, istate[IS_PLAN_ACTIF] = 1;
        for (int i : {0, 2, 56, 67, 74})
            istate[i] = 0;
        istate[IS_COULEUR] = 3;
        rstate[RS_FOCALE] = 40, rstate[RS_TAILLE_CAMERA] = 100, rstate[RS_CLIP_PROCHE] = 0, rstate[RS_COUPE_LOIN] = 0;
        reinit_tout_etat();
        bstate[BS_COULEURS_PROPRES] = 1;
        istate[IS_MODE_TRACE] = 0;
        // A graphic window looking down on plane 1, showing every kind of element.
        fen_ = open_fenetre(200, 600, 200, 500);
        ASSERT_GT(fen_, 0);
        select_fenetre(fen_);
        istate[IS_NB_FENETRES] = 1, ordfen[1] = fen_, indfen[fen_] = 0, istate[IS_MODE_FENETRE_UNIQUE] = 0, istate[IS_ENTREE_SPLINE] = 1;
        istate[IS_FENETRE_ACTIVE] = fen_;
        bd[fen_] = indice_passerelle_bdd();
        np[fen_] = 1;
        bf[fen_] = gl[fen_] = gi[fen_] = di[fen_] = cl[fen_] = ax[fen_] = 1;
        bp[fen_] = 0;
        std::memset(ma[fen_], 0, sizeof ma[fen_]);
        ma[fen_][0] = ma[fen_][4] = ma[fen_][8] = 1;
        put_xut_min(fen_, -200.0), put_xut_max(fen_, 200.0), put_yut_min(fen_, -150.0), put_yut_max(fen_, 150.0);
        settle();
        libere_tableau_cameras();
    }
    void TearDown() override
    {
        libere_tableau_cameras();
        passerelle_bdd(0);
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    static void items(const V3& oeil, const V3& cible)
    {
        for (int k = 0; k < 3; k++)
            rstate[RS_CAMERA_CIBLE_X + k] = oeil[size_t(k)], rstate[RS_CAMERA_OEIL_X + k] = cible[size_t(k)];
    }
    // A camera element written as the commands write it, from the camera items.
    static int element(int type)
    {
        int n = 0;
        const int r = type == 206 ? ecrit_lwk_camera_oeil(1, 0, 1, 0, 3, 0, 0, 0, 206, &n)
                                  : ecrit_lwk_camera_cible(1, 0, 1, 0, 3, 0, 0, 0, 207, &n);
        EXPECT_EQ(r, 0);
        if (type == 206)
            exec_lwk_camera_oeil(30415, n);
        else
            exec_lwk_camera_cible(30416, n);
        return n;
    }
    static std::vector<double> points(int n)
    {
        double* t = nullptr;
        int32_t nb = 0;
        if (!l_adrfca(3, &nb, &t, n) || !t)
            return {};
        return std::vector<double>(t, t + 3 * nb);
    }
    // The pixel centres of the squares of colour codes 1, 2, ... in the kit's image.
    std::vector<std::array<double, 2>> centres(int n, int l, int h) const
    {
        std::vector<std::array<double, 3>> s(size_t(n), {0, 0, 0});
        for (int y = 0; y < h; y++)
            for (int x = 0; x < l; x++) {
                const uint8_t* p = &image_[3 * (size_t(y) * size_t(l) + size_t(x))];
                if (p[1] == 0 && p[2] == 0 && p[0] >= 1 && p[0] <= n) {
                    auto& c = s[size_t(p[0] - 1)];
                    c[0] += x + 0.5, c[1] += y + 0.5, c[2] += 1;
                }
            }
        std::vector<std::array<double, 2>> out;
        for (const auto& c : s)
            out.push_back(c[2] > 0 ? std::array<double, 2>{c[0] / c[2], c[1] / c[2]} : std::array<double, 2>{-1, -1});
        return out;
    }
    virtual std::string limites() const { return ""; }
    std::vector<uint8_t> image_;
    int fen_ = 0;
};

// lwk_cree_camera_fen on a window 400 x 300 user units wide: fov 300, the eye 250000 in front of
// the window's centre, up along its y axis; a window off the origin keeps its centre.
TEST_F(Cameras, TheCameraOfAWindowLooksAtItsCentre)
{
    const struct {
        double xmin, xmax, ymin, ymax;
        V3 centre;
        double fov;
    } cases[] = {{-200, 200, -150, 150, {0, 0, 0}, 300}, {100, 500, 0, 300, {300, 150, 0}, 300},
                 {-10, 10, -40, 40, {0, 0, 0}, 20}};
    for (const auto& c : cases) {
        put_xut_min(fen_, c.xmin), put_xut_max(fen_, c.xmax), put_yut_min(fen_, c.ymin), put_yut_max(fen_, c.ymax);
        double oeil[3], cible[3], up[3], fov = 0, dist = -1;
        ASSERT_EQ(lwk_cree_camera_fen(fen_, 1, 250000.0, 0.0, oeil, cible, up, &fov, &dist), 0);
        EXPECT_EQ(fov, c.fov);
        EXPECT_EQ(dist, 0);
        for (int k = 0; k < 2; k++) {
            EXPECT_EQ(oeil[k], c.centre[size_t(k)]);
            EXPECT_EQ(cible[k], c.centre[size_t(k)]);
        }
        EXPECT_EQ(oeil[2], 250000.0);
        EXPECT_EQ(cible[2], 0.0);
        EXPECT_EQ(up[0], 0);
        EXPECT_EQ(up[1], 1);
        EXPECT_EQ(up[2], 0);
    }
}

// The eye, target and width (or angle) of a camera put known points on their closed-form
// pixels, in parallel and in perspective: small squares facing the eye, one colour each.
TEST_F(Cameras, ACameraPutsPointsOnTheirClosedFormPixels)
{
    const LiDriver programme = rkit_current_driver();
    image_.clear();
    rangees = &image_;
    const LiDriver capture = LiDriverCreate(d_entree);
    ASSERT_EQ(LiDriverSet(capture), LI_STATUS_OK);
    const int l = 240, h = 180;
    const struct {
        const char* nom;
        int perspective;
        V3 oeil, cible;
        double taille, focale;
    } cases[] = {
        {"parallel from high above", 0, {0, -20, 50}, {0, 0, 0}, 40, 0},
        {"parallel oblique", 0, {30, -40, 25}, {2, 1, 0}, 30, 0},
        {"perspective oblique", 1, {30, -40, 25}, {2, 1, 0}, 0, 35},
        {"perspective from the side", 1, {-60, 5, 3}, {0, 0, 2}, 0, 50},
    };
    const std::vector<V3> pts = {{0, 0, 0}, {5, 3, 1}, {-6, 4, 2}, {3, -7, -1}, {-4, -5, 3}};
    for (const auto& c : cases) {
        bstate[BS_CAMERA_FOCALE] = c.perspective;
        double oeil[3] = {c.oeil[0], c.oeil[1], c.oeil[2]}, cible[3] = {c.cible[0], c.cible[1], c.cible[2]};
        ASSERT_EQ(init_camera_lwk(l, h, oeil, cible, c.taille, c.focale), 0);
        const V3 f = unite(moins(c.cible, c.oeil)), r = unite(vect(f, {0, 0, 1})), u = vect(r, f);
        const double s = c.perspective ? 2 * std::tan(c.focale * M_PI / 360) / std::min(l, h) : c.taille / std::min(l, h);
        LiReference liste = 0;
        std::vector<LiMaterial> materiaux;
        for (size_t i = 0; i < pts.size(); i++) {
            // A square of 2 pixels' side about the point, facing the eye.
            const double d = c.perspective ? scal(moins(pts[i], c.oeil), f) : 1;
            const double a = s * d;
            std::vector<double> q;
            for (const auto& [x, y] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}})
                for (int k = 0; k < 3; k++)
                    q.push_back(pts[i][size_t(k)] + a * (x * r[size_t(k)] + y * u[size_t(k)]));
            const int32_t token = LI_TOKEN_POSITION;
            _data rec{};
            rec.type = LI_DATA_TRIPLES;
            rec.value.p = q.data();
            const LiPrimitive p = LiPrimitiveCreatePolygon(4, 1, &token, &rec);
            const LiMaterial m = LiMaterialCreate();
            const LiShader col = LiShaderCreate(LI_SHADER_COLOUR, "plain");
            _data v{};
            v.type = LI_DATA_COLOUR;
            v.value.v[0] = (i + 1) / 255.0;
            LiShaderSetArg(col, "colour", &v);
            LiMaterialSetShader(m, col);
            LiPrimitiveSetMaterial(p, m);
            materiaux.push_back(m);
            liste = LiPrimitiveReferenceAppend(liste, LiPrimitiveReferenceCreate(p));
        }
        LiPrimitiveListSet(liste);
        lwk_set_clipping(0, 0);
        ASSERT_EQ(LiExecute(LI_EXECUTE_UNLIT), LI_STATUS_OK) << c.nom;
        ASSERT_EQ(image_.size(), size_t(3 * l * h));
        const auto got = centres(int(pts.size()), l, h);
        for (size_t i = 0; i < pts.size(); i++) {
            const V3 v = moins(pts[i], c.oeil);
            const double d = c.perspective ? scal(v, f) : 1;
            const double x = l / 2.0 + scal(v, r) / d / s, y = h / 2.0 - scal(v, u) / d / s;
            // The square covers the pixel centres within one pixel of the point's pixel.
            EXPECT_NEAR(got[i][0], moyenne_centres(x), 1e-9) << c.nom << " point " << i << " at " << x;
            EXPECT_NEAR(got[i][1], moyenne_centres(y), 1e-9) << c.nom << " point " << i << " at " << y;
        }
        LiPrimitiveListSet(0);
        LiPrimitiveReferenceDestroy(liste, 1);
        for (LiMaterial m : materiaux) {
            LiShaderDestroy(LiMaterialGetShader(m, LI_SHADER_COLOUR));
            LiMaterialDestroy(m);
        }
    }
    LiDriverSet(programme);
    rangees = nullptr;
}

// The scan from element 4 keeps the last eye seen before both kinds are found, and the camera
// points come back from the elements.
TEST_F(Cameras, TheCameraIsFoundByTheScan)
{
    items({1, 2, 3}, {9, 9, 9});
    const int a = element(206);
    items({4, 5, 6}, {9, 9, 9});
    const int b = element(206);
    items({4, 5, 6}, {7, 8, 9});
    const int t = element(207);
    items({-1, -1, -1}, {0, 0, 0});
    element(206);
    ASSERT_GE(a, 4);
    ASSERT_EQ(b, a + 1);
    double oeil[3] = {0, 0, 0}, cible[3] = {0, 0, 0};
    int filtre = -1;
    ASSERT_EQ(recup_position_camera(oeil, cible, &filtre), 1);
    EXPECT_EQ(filtre, 1);
    EXPECT_EQ(std::vector<double>(oeil, oeil + 3), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(std::vector<double>(cible, cible + 3), (std::vector<double>{7, 8, 9}));
    // The target holds the target, then the eye found below it.
    EXPECT_EQ(points(t), (std::vector<double>{7, 8, 9, 4, 5, 6}));
    EXPECT_EQ(l_type(t), 207);
    sup_bdd_elt(t);
    EXPECT_EQ(recup_position_camera(oeil, cible, &filtre), 0);
}

// A stored camera applied to a drawing without a camera makes the eye and the target, linked,
// with the camera's values in the dialog; the camera view is rendered.
TEST_F(Cameras, AStoredCameraMakesTheCameraElements)
{
    lw_camera c{};
    std::strcpy(c.nom, "FACADE");
    const double oeil[3] = {100, -200, 50}, cible[3] = {10, 20, 5};
    std::memcpy(c.oeil, oeil, sizeof oeil);
    std::memcpy(c.cible, cible, sizeof cible);
    c.fov = 45, c.clipping = 2, c.type_pers = 1;
    tab_camera = static_cast<lw_camera*>(mallocC(sizeof c));
    tab_camera[0] = c;
    nb_camera = 1;
    const int avant = dernier_elt();
    lwk_cam_maj_sst(5);
    EXPECT_EQ(dernier_elt(), avant) << "an entry outside the table does nothing";
    lwk_cam_maj_sst(0);
    const int e = avant + 1, t = avant + 2;
    ASSERT_EQ(dernier_elt(), t);
    EXPECT_EQ(l_type(e), 206);
    EXPECT_EQ(l_type(t), 207);
    EXPECT_EQ(l_liesu(e), t);
    EXPECT_EQ(l_liepr(t), e);
    EXPECT_EQ(l_liepr(e), MAXELT_gen);
    EXPECT_EQ(l_liesu(t), MAXELT_gen);
    EXPECT_EQ(points(e), (std::vector<double>{100, -200, 50}));
    EXPECT_EQ(points(t), (std::vector<double>{10, 20, 5, 100, -200, 50}));
    EXPECT_STREQ(sstate[84], "FACADE");
    EXPECT_EQ(bstate[BS_CAMERA_FOCALE], 1);
    EXPECT_EQ(rstate[RS_FOCALE], 45);
    EXPECT_EQ(rstate[RS_CLIP_PROCHE], 2);
    EXPECT_EQ(lwk_camera_cible_de(e), t);
    EXPECT_EQ(lwk_camera_cible_de(t), MAXELT_gen);
    EXPECT_NE(fen_visu, -1) << "the camera view is shown";
}

// The redraw after a dialog change takes the target from the eye's link: an element between
// the eye and its target keeps its coordinates.
TEST_F(Cameras, TheRedrawTakesTheTargetFromTheEyesLink)
{
    items({1, 2, 3}, {4, 5, 6});
    const int e = element(206);
    items({9, 9, 9}, {4, 5, 6});
    const int autre = element(206);
    e_type(1, autre);
    const double p[3] = {-7, -8, -9};
    e_tabfca(3, 1, p, autre);
    items({1, 2, 3}, {4, 5, 6});
    const int t = element(207);
    e_lien(e, MAXELT_gen, t);
    e_lien(t, e, MAXELT_gen);
    memo_vue_lwk();
    const std::vector<double> autre_avant = points(autre);
    const int type_avant = l_type(autre);
    items({11, 12, 13}, {4, 5, 6});
    ASSERT_EQ(maj_vue_lwk(), 0);
    EXPECT_EQ(points(autre), autre_avant);
    EXPECT_EQ(l_type(autre), type_avant);
    EXPECT_EQ(points(e), (std::vector<double>{11, 12, 13}));
    EXPECT_EQ(points(t), (std::vector<double>{4, 5, 6, 11, 12, 13}));
    // Unchanged items: nothing is redrawn.
    e_tabfca(3, 1, p, e);
    ASSERT_EQ(maj_vue_lwk(), 0);
    EXPECT_EQ(points(e), (std::vector<double>{-7, -8, -9}));
}

// List 19 emptied, as the list panel empties it before it is filled.
void vide19()
{
    freeC(lsstate[19], unsigned(lnstate[19]) * LONG_SSTATE);
    freeC(lcstate[19], unsigned(listate[19]) * 4u);
    lsstate[19] = nullptr;
    lcstate[19] = nullptr;
    lnstate[19] = listate[19] = 0;
}

struct Table {
    std::vector<std::string> noms;
    std::vector<std::vector<double>> valeurs;
    bool operator==(const Table&) const = default;
};
Table table()
{
    Table t;
    for (int i = 0; i < nb_camera; i++) {
        const lw_camera& c = tab_camera[i];
        t.noms.push_back(c.nom);
        t.valeurs.push_back({c.oeil[0], c.oeil[1], c.oeil[2], c.cible[0], c.cible[1], c.cible[2], c.fov, c.clipping,
                             double(c.type_pers)});
    }
    return t;
}

// Stored cameras: refused additions leave the table as it was; a camera is added with the
// dialog's values and read back unchanged from its file; removing the only camera empties the
// table and the name item.
TEST_F(Cameras, StoredCamerasAreAddedRefusedRemovedAndFiled)
{
    items({1.25, -3.5, 2}, {0.125, 4, -1});
    bstate[BS_CAMERA_FOCALE] = 0, rstate[RS_TAILLE_CAMERA] = 250.5, rstate[RS_CLIP_PROCHE] = 0.75;
    std::strcpy(sstate[84], "NORD");
    ASSERT_EQ(lwk_aj_camera(), 0);
    bstate[BS_CAMERA_FOCALE] = 1, rstate[RS_FOCALE] = 42.5;
    items({7, 8, 9}, {1, 1, 1});
    std::strcpy(sstate[84], "SUD");
    ASSERT_EQ(lwk_aj_camera(), 0);
    const Table deux = table();
    ASSERT_EQ(deux.noms, (std::vector<std::string>{"NORD", "SUD"}));
    EXPECT_EQ(deux.valeurs[0], (std::vector<double>{1.25, -3.5, 2, 0.125, 4, -1, 250.5, 0.75, 0}));
    EXPECT_EQ(deux.valeurs[1], (std::vector<double>{7, 8, 9, 1, 1, 1, 42.5, 0.75, 1}));
    // The list of names, as the list panel fills it.
    vide19();
    lwk_cam_maj_lst();
    EXPECT_EQ(lnstate[19], 2);
    EXPECT_STREQ(lsstate[19], "NORD");
    EXPECT_STREQ(lsstate[19] + 80, "SUD");
    const struct {
        const char* nom;
        V3 oeil, cible;
    } refus[] = {{"EST", {1, 1, 1}, {1, 1, 1}}, {"", {1, 2, 3}, {0, 0, 0}}, {"******", {1, 2, 3}, {0, 0, 0}}};
    for (const auto& r : refus) {
        std::strcpy(sstate[84], r.nom);
        items(r.oeil, r.cible);
        EXPECT_EQ(lwk_aj_camera(), 0);
        EXPECT_TRUE(table() == deux) << r.nom;
    }
    ASSERT_EQ(sauvegarde_cameras(dir_.c_str(), "C.CAM"), 0);
    libere_tableau_cameras();
    ASSERT_EQ(lit_tableau_cameras(dir_.c_str(), "C.CAM"), 0);
    EXPECT_TRUE(table() == deux);
    // Removal: nothing without a selection; the selected one goes.
    vide19();
    EXPECT_EQ(lwk_supp_camera(), 0);
    EXPECT_TRUE(table() == deux);
    listate[19] = 1;
    lcstate[19] = static_cast<int32_t*>(mallocC(4));
    lcstate[19][0] = 0;
    EXPECT_EQ(lwk_supp_camera(), 0);
    ASSERT_EQ(nb_camera, 1);
    EXPECT_STREQ(tab_camera[0].nom, "SUD");
    vide19();
    listate[19] = 1;
    lcstate[19] = static_cast<int32_t*>(mallocC(4));
    lcstate[19][0] = 0;
    EXPECT_EQ(lwk_supp_camera(), 0);
    EXPECT_EQ(nb_camera, 0);
    EXPECT_EQ(tab_camera, nullptr);
    EXPECT_STREQ(sstate[84], "******");
    vide19();
}

// The camera command played by the user through the message band: typed points, the back
// step, the axis locks, Escape, and a camera that the element table cannot hold.
class CameraCommand : public Cameras {
protected:
    std::string limites() const override { return "MAXELT 40\n"; }
    void SetUp() override
    {
        Cameras::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        annule_double_clic();
        affecte_inter_clic(0);
        std::memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        std::snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        // The band's main window came last: the graphic window goes back above it, where the
        // user's clicks reach it.
        Widget shell = grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)));
        XRaiseWindow(XtDisplay(shell), XtWindow(shell));
        istate[IS_COULEUR_FONCTION] = 2;
        delai_script_ = std::chrono::milliseconds(400);
        settle();
    }
    void TearDown() override
    {
        ferme_fenetre_message();
        std::memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
        Cameras::TearDown();
    }
    // Every element's type and points.
    static std::vector<std::vector<double>> base()
    {
        std::vector<std::vector<double>> b;
        for (int n = 0; !fin_elt(n); n++) {
            std::vector<double> e = {double(n), double(valid_elt(n)), double(valid_elt(n) ? l_type(n) : -1)};
            if (valid_elt(n))
                for (double x : points(n))
                    e.push_back(x);
            b.push_back(e);
        }
        return b;
    }
    static std::vector<double> items_oeil() { return {rstate[RS_CAMERA_CIBLE_X], rstate[RS_CAMERA_CIBLE_Y], rstate[RS_CAMERA_CIBLE_Z]}; }
    char separateur_[CLC_LONG_NOM];
};

TEST_F(CameraCommand, TypedPointsPlaceTheCameraThenTheCommandMovesIt)
{
    using namespace std::chrono_literals;
    const int retour = bouton_fonction(35);
    const int avant = dernier_elt();
    // Back at the target question asks the eye again.
    int r = joue([&] { return lwk_camera(30315, 0); }, [&] {
        saisit("1;1;1");
        std::this_thread::sleep_for(300ms);
        vers_bouton(retour), clic();
        std::this_thread::sleep_for(300ms);
        saisit("10;20;30");
        std::this_thread::sleep_for(300ms);
        saisit("1;2;3");
    });
    EXPECT_EQ(r, 30315);
    const int e = avant + 1, t = avant + 2;
    ASSERT_EQ(dernier_elt(), t);
    EXPECT_EQ(l_type(e), 206);
    EXPECT_EQ(l_type(t), 207);
    EXPECT_EQ(points(e), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(points(t), (std::vector<double>{1, 2, 3, 10, 20, 30}));
    EXPECT_EQ(l_liesu(e), t);
    EXPECT_NE(fen_visu, -1) << "the camera view is shown";
    screenshot("camera_placed");
}

// The eye and the target picked a few pixels off two point elements take the elements' points.
TEST_F(CameraCommand, PickedPointElementsPlaceTheEyeAndTheTarget)
{
    using namespace std::chrono_literals;
    const auto point = [](const V3& a) {
        const int p = aj_bdd_elt();
        EXPECT_GT(p, 0);
        e_type(1, p);
        e_plan(1, p);
        e_tabfca(3, 1, a.data(), p);
        e_exis(p);
        pleltgeo_c(0, p, 0, 0);
        return p;
    };
    const V3 a{-80, 50, 0}, b{60, -40, 0};
    point(a), point(b);
    const auto clics = [&](const std::array<double, 2>& u, const std::array<double, 2>& v) {
        const auto p = racine_user(fen_, u[0], u[1]), q = racine_user(fen_, v[0], v[1]);
        return joue([&] { return lwk_camera(30315, 0); }, [&] {
            vers_racine(p), clic();
            std::this_thread::sleep_for(500ms);
            vers_racine(q), clic();
        });
    };
    const int avant = dernier_elt();
    EXPECT_EQ(clics({a[0] + 2, a[1] - 2}, {b[0] - 2, b[1] + 1}), 30315);
    const int e = avant + 1, t = avant + 2;
    ASSERT_EQ(dernier_elt(), t);
    EXPECT_EQ(l_type(e), 206);
    EXPECT_EQ(l_type(t), 207);
    EXPECT_EQ(points(e), (std::vector<double>{a[0], a[1], a[2]}));
    EXPECT_EQ(points(t), (std::vector<double>{b[0], b[1], b[2], a[0], a[1], a[2]}));
    screenshot("camera_picked");
}

// With a coordinate locked, a typed eye keeps that coordinate; with all three locked the
// elements come out unchanged. Escape at the first question makes nothing.
TEST_F(CameraCommand, AxisLocksKeepTheirCoordinates)
{
    const struct {
        int x, y, z;
        std::vector<double> oeil;
    } cases[] = {{1, 0, 0, {-5, 20, 30}}, {0, 1, 0, {10, -6, 30}}, {0, 0, 1, {10, 20, -7}}, {1, 1, 1, {-5, -6, -7}}};
    for (const auto& c : cases) {
        const auto avant = base();
        items({-5, -6, -7}, {0, 0, 0});
        bstate[BS_VERROU_CAMERA_1] = c.x, bstate[BS_VERROU_CAMERA_2] = c.y, bstate[BS_VERROU_CAMERA_3] = c.z;
        int r = joue([&] { return lwk_camera(30315, 0); }, [&] {
            saisit("10;20;30");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            touche(XK_Escape);
        });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(items_oeil(), c.oeil);
        EXPECT_TRUE(base() == avant) << "a cancelled command makes nothing";
    }
}

// The target cannot be written: what was written goes, the error is shown and the command ends
// with 0 instead of starting again.
TEST_F(CameraCommand, ACameraTheTableCannotHoldLeavesTheDrawingAsItWas)
{
    // Elements up to the last slot but one: room for the eye, none for the target.
    while (dernier_elt() + 2 < MAXELT_gen) {
        const int n = aj_bdd_elt();
        ASSERT_GT(n, 0);
        e_type(1, n);
        const double p[3] = {double(n), 0, 0};
        e_tabfca(3, 1, p, n);
        e_exis(n);
    }
    const auto avant = base();
    int largeur = 0;
    int r = joue([&] { return lwk_camera(30315, 0); }, [&] {
        saisit("10;20;30");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        saisit("1;2;3");
        largeur = ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, 0);
    EXPECT_GT(largeur, 0) << "the error is shown";
    // Every element is as it was; the slot the eye took is deleted again.
    const auto apres = base();
    ASSERT_GE(apres.size(), avant.size());
    for (size_t i = 0; i < avant.size(); i++)
        EXPECT_EQ(apres[i], avant[i]) << "element " << i;
    for (size_t i = avant.size(); i < apres.size(); i++)
        EXPECT_EQ(apres[i][1], 0) << "element " << i << " is deleted";
    double o[3], c[3];
    int f = 0;
    EXPECT_EQ(recup_position_camera(o, c, &f), 0);
}

} // namespace
