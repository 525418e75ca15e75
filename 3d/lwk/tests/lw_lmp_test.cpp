// Lamps on the shared X server with a real database: lamp elements written, read back through
// their records, rebuilt from their history when a referenced point moves, shown to the dialog
// and written back from it; the lights of a rendering made from them with the kit's argument
// values, the window's filter and the shadow switches; and the lamp command played through the
// message band, including a lamp that the element table cannot hold.
#include "lw_ecran.h"

#include "lw_lmp.h"
#include "lw_hel.h"
#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_eta.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "ba_svc.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "gr_fen.h"
#include "io_ini.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using lwtest::DisplayDriver;

TRIPLET point_seul(double x, double y, double z)
{
    TRIPLET t;
    init_triplet(&t);
    t.pt[0] = x, t.pt[1] = y, t.pt[2] = z;
    return t;
}

TRIPLET sur_element(int e)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = e;
    return t;
}

// One lamp's values as the dialog and the records hold them.
struct Lampe {
    int type;
    int intensite, ombre, fall_off, resol, quality;
    double cone, dcone, beam, softness;
    int col[3];
};

class Lamps : public DisplayDriver {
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
        istate[IS_LARGEUR_IMAGE] = 160, istate[IS_HAUTEUR_IMAGE] = 120, istate[IS_PLAN_ACTIF] = 1;
        for (int i : {0, 2, 56, 67, 74})
            istate[i] = 0;
        reinit_tout_etat();
        bstate[BS_COULEURS_PROPRES] = 1;
        istate[IS_MODE_TRACE] = 0;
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
        bstate[BS_LUMIERE_OEIL] = 0, bstate[BS_OMBRES] = 0;
        istate[IS_INTENSITE_LAMPE] = 30, istate[IS_INTENSITE_SOLEIL] = 60;
    }
    void TearDown() override
    {
        libere_lwk_lampes();
        passerelle_bdd(0);
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    virtual std::string limites() const { return ""; }
    // A lamp written as the command writes it and rebuilt from its history.
    static int ecrit(const Lampe& l, const TRIPLET& pos, const TRIPLET& cible, int couche = 0)
    {
        int n = 0, col[3] = {l.col[0], l.col[1], l.col[2]};
        EXPECT_EQ(ecrit_lwk_lampe(1, 30312, pos, cible, l.intensite, l.ombre, l.cone, l.dcone, l.beam, l.fall_off,
                                  l.resol, l.quality, l.softness, col, 1, 0, 3, 0, couche, 0, l.type, &n),
                  0);
        EXPECT_EQ(exec_lwk_lampe(30412, n), 0);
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
    static double reel(LiShader s, const char* nom)
    {
        _data d{};
        EXPECT_EQ(LiShaderGetArg(s, nom, &d), LI_STATUS_OK) << nom;
        return d.type == LI_DATA_DOUBLE ? d.value.d : d.value.i;
    }
    static std::vector<double> triple(LiShader s, const char* nom)
    {
        _data d{};
        EXPECT_EQ(LiShaderGetArg(s, nom, &d), LI_STATUS_OK) << nom;
        return {d.value.v[0], d.value.v[1], d.value.v[2]};
    }
    static std::string nom(LiShader s)
    {
        const char* n = nullptr;
        LiShaderEnquire(s, nullptr, &n);
        return n ? n : "";
    }
    // The lights the kit's list holds after definit_lwk_lampes.
    static std::vector<LiShader> lumieres()
    {
        const int32_t n = rkit_shader_list(rkit_light_list(), nullptr, 0);
        std::vector<LiShader> v(size_t(std::max(0, n)));
        rkit_shader_list(rkit_light_list(), v.data(), n);
        // The list is made of the table's first entries.
        for (size_t i = 0; i < v.size(); i++)
            EXPECT_EQ(v[i], table_lampes[i]);
        return v;
    }
    int fen_ = 0;
};

const Lampe spot = {204, 75, 1, 3, 100, 8, 30, 5, 2.5, 0.4, {255, 128, 0}};
const Lampe ampoule = {203, 40, 0, 2, 112, 4, 0, 0, 0, 0, {10, 20, 30}};
const Lampe soleil_bis = {205, 100, 1, 1, 103, 2, 0, 0, 0, 0.2, {255, 255, 255}};

// The records of a written lamp: its type, coordinates, history and attributes; the dialog gets
// them back through affecte_state_lampe, kind included, and the kind item is disabled.
TEST_F(Lamps, AWrittenLampKeepsItsRecordsAndShowsThemToTheDialog)
{
    for (const Lampe& l : {spot, ampoule, soleil_bis}) {
        const int n = ecrit(l, point_seul(1, 2, 30), point_seul(4, 5, 0));
        EXPECT_EQ(l_type(n), l.type);
        EXPECT_EQ(l_plan(n), 1);
        EXPECT_EQ(l_color(n), 3);
        EXPECT_EQ(points(n), (std::vector<double>{1, 2, 30, 4, 5, 0}));
        int h[3] = {0, 0, 0};
        for (int i = 0; i < 3; i++)
            l_ent_his(i, &h[i], n);
        EXPECT_EQ(h[0], 30312);
        EXPECT_EQ(h[1], 30412);
        EXPECT_EQ(h[2], 2);
        ATT a;
        ASSERT_TRUE(l_struct_att_elt(&a, n));
        ASSERT_EQ(a.nbb, 1);
        ASSERT_EQ(a.nbe, 7);
        ASSERT_EQ(a.nbd, 4);
        EXPECT_EQ(a.nbs, 0);
        EXPECT_EQ(a.adrbit[0], l.ombre);
        const int16_t s[7] = {int16_t(l.intensite), int16_t(l.fall_off), int16_t(l.resol), int16_t(l.quality),
                              int16_t(l.col[0]), int16_t(l.col[1]), int16_t(l.col[2])};
        EXPECT_EQ(std::vector<int16_t>(a.adrsho, a.adrsho + 7), std::vector<int16_t>(s, s + 7));
        EXPECT_EQ(std::vector<double>(a.adrdou, a.adrdou + 4), (std::vector<double>{l.cone, l.dcone, l.beam, l.softness}));
        // The dialog from the lamp.
        istate[IS_GENRE_LAMPE] = bstate[BS_LAMPE_BIT0] = istate[IS_LAMPE_ADRSHO_0] = istate[IS_LAMPE_ADRSHO_1] = istate[IS_LAMPE_ADRSHO_2] = istate[IS_LAMPE_ADRSHO_3] = -1;
        rstate[RS_LAMPE_ADRDOU_0] = rstate[RS_LAMPE_ADRDOU_1] = rstate[RS_LAMPE_ADRDOU_2] = rstate[RS_LAMPE_ADRDOU_3] = -1;
        affecte_state_lampe(n);
        EXPECT_EQ(istate[IS_GENRE_LAMPE], l.type - 202);
        EXPECT_EQ(bstate[BS_LAMPE_BIT0], l.ombre);
        EXPECT_EQ(istate[IS_LAMPE_ADRSHO_0], l.intensite);
        EXPECT_EQ(istate[IS_LAMPE_ADRSHO_1], l.fall_off);
        EXPECT_EQ(istate[IS_LAMPE_ADRSHO_2], l.resol);
        EXPECT_EQ(istate[IS_LAMPE_ADRSHO_3], l.quality);
        EXPECT_EQ(rstate[RS_LAMPE_ADRDOU_0], l.cone);
        EXPECT_EQ(rstate[RS_LAMPE_ADRDOU_1], l.dcone);
        EXPECT_EQ(rstate[RS_LAMPE_ADRDOU_2], l.beam);
        EXPECT_EQ(rstate[RS_LAMPE_ADRDOU_3], l.softness);
        int c[3] = {0, 0, 0};
        get_RGB_palette(premier_indice_palette(), c);
        EXPECT_EQ(std::vector<int>(c, c + 3), std::vector<int>(l.col, l.col + 3));
        EXPECT_EQ(istate[IS_COULEUR], 3) << "the general state from the element";
    }
}

// The dialog written back changes the record in place and never the kind.
TEST_F(Lamps, TheDialogGoesBackIntoTheLampButNotItsKind)
{
    const int n = ecrit(spot, point_seul(0, 0, 10), point_seul(0, 0, 0));
    affecte_state_lampe(n);
    istate[IS_GENRE_LAMPE] = 1;
    istate[IS_LAMPE_ADRSHO_0] = 55, istate[IS_LAMPE_ADRSHO_1] = 2, istate[IS_LAMPE_ADRSHO_2] = 150, istate[IS_LAMPE_ADRSHO_3] = 16;
    bstate[BS_LAMPE_BIT0] = 0;
    rstate[RS_LAMPE_ADRDOU_0] = 40, rstate[RS_LAMPE_ADRDOU_1] = 7, rstate[RS_LAMPE_ADRDOU_2] = 1, rstate[RS_LAMPE_ADRDOU_3] = 0.8;
    int c[3] = {9, 99, 199};
    put_RGB_palette(premier_indice_palette(), c);
    reinjecte_state_lampe(n);
    EXPECT_EQ(l_type(n), 204);
    ATT a;
    ASSERT_TRUE(l_struct_att_elt(&a, n));
    EXPECT_EQ(a.adrbit[0], 0);
    EXPECT_EQ(std::vector<int16_t>(a.adrsho, a.adrsho + 7), (std::vector<int16_t>{55, 2, 150, 16, 9, 99, 199}));
    EXPECT_EQ(std::vector<double>(a.adrdou, a.adrdou + 4), (std::vector<double>{40, 7, 1, 0.8}));
}

// A lamp placed on a point element follows it when the piece is re-executed; a second
// reference without a first hides the lamp with -1651; no history gives 119.
TEST_F(Lamps, ReExecutionMovesTheLampWithItsReferencedPoint)
{
    const int p = aj_bdd_elt();
    ASSERT_GT(p, 0);
    e_type(1, p);
    e_plan(1, p);
    const double a[3] = {10, 20, 0};
    e_tabfca(3, 1, a, p);
    e_exis(p);
    const int n = ecrit(spot, sur_element(p), point_seul(0, 0, 0));
    EXPECT_EQ(points(n), (std::vector<double>{10, 20, 0, 0, 0, 0}));
    const double b[3] = {-5, 7, 3};
    e_tabfca(3, 1, b, p);
    // Through the dispatcher, as the re-execution of the piece calls it.
    ASSERT_EQ(exec_fonction(30412, n), 0);
    EXPECT_EQ(points(n), (std::vector<double>{-5, 7, 3, 0, 0, 0}));
    EXPECT_TRUE(l_exis(n));
    // The target of a spot follows too; a point lamp keeps its stored target.
    const int m = ecrit(spot, point_seul(1, 1, 9), sur_element(p));
    EXPECT_EQ(points(m), (std::vector<double>{1, 1, 9, -5, 7, 3}));
    const int q = ecrit(ampoule, point_seul(1, 1, 9), sur_element(p));
    EXPECT_EQ(points(q), (std::vector<double>{1, 1, 9, 0, 0, 0}));
    // Second reference alone.
    TRIPLET seul;
    init_triplet(&seul);
    seul.p1 = p;
    int r = 0, col[3] = {1, 2, 3};
    ASSERT_EQ(ecrit_lwk_lampe(1, 30312, seul, point_seul(0, 0, 0), 50, 0, 30, 5, 2, 1, 100, 1, 0, col, 1, 0, 3, 0, 0,
                              0, 204, &r),
              0);
    EXPECT_EQ(exec_lwk_lampe(30412, r), -1651);
    EXPECT_FALSE(l_exis(r)) << "the lamp disappears";
    sup_his(r);
    EXPECT_EQ(exec_lwk_lampe(30412, r), 119);
}

// The lights of a rendering: the first light and the sun, then one light per lamp element with
// the kit's values of its records; without lamps exactly the two.
TEST_F(Lamps, TheLightsOfARenderingTakeTheLampsValues)
{
    ASSERT_EQ(definit_lwk_lampes(1), 0);
    auto l = lumieres();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(nom(l[0]), "ambient");
    EXPECT_DOUBLE_EQ(reel(l[0], "intensity"), 0.3);
    EXPECT_EQ(nom(l[1]), "distant");
    EXPECT_DOUBLE_EQ(reel(l[1], "intensity"), 0.6);
    double sol[3];
    recup_pos_soleil(sol);
    EXPECT_EQ(triple(l[1], "location"), std::vector<double>(sol, sol + 3));
    libere_lwk_lampes();
    bstate[BS_LUMIERE_OEIL] = 1;
    const int s = ecrit(spot, point_seul(1, 2, 30), point_seul(4, 5, 0));
    ecrit(ampoule, point_seul(-1, -2, 8), point_seul(0, 0, 0));
    ecrit(soleil_bis, point_seul(0, 0, 1), point_seul(0, 1, 0));
    // A lamp without its attribute record gives no light.
    const int nu = aj_bdd_elt();
    e_type(204, nu);
    e_plan(1, nu);
    const double pp[6] = {0, 0, 1, 0, 0, 0};
    e_tabfca(3, 2, pp, nu);
    e_exis(nu);
    ASSERT_EQ(definit_lwk_lampes(0), 0);
    l = lumieres();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(nom(l[0]), "eye");
    EXPECT_EQ(nom(l[2]), "spot");
    EXPECT_DOUBLE_EQ(reel(l[2], "intensity"), 0.75);
    EXPECT_EQ(triple(l[2], "colour"), (std::vector<double>{1.0, 128 / 255.0, 0.0}));
    EXPECT_EQ(triple(l[2], "location"), (std::vector<double>{1, 2, 30}));
    EXPECT_EQ(triple(l[2], "to"), (std::vector<double>{4, 5, 0}));
    EXPECT_EQ(reel(l[2], "fall off"), 2);
    EXPECT_EQ(reel(l[2], "cone angle"), 30);
    EXPECT_EQ(reel(l[2], "cone delta angle"), 5);
    EXPECT_EQ(reel(l[2], "beam distribution"), 2.5);
    EXPECT_EQ(nom(l[3]), "point");
    EXPECT_DOUBLE_EQ(reel(l[3], "intensity"), 0.4);
    EXPECT_EQ(reel(l[3], "fall off"), 1);
    EXPECT_EQ(nom(l[4]), "distant");
    EXPECT_EQ(triple(l[4], "to"), (std::vector<double>{0, 1, 0}));
    libere_lwk_lampes();
    EXPECT_EQ(rkit_light_list(), 0u);
    EXPECT_EQ(table_lampes, nullptr);
    (void)s;
}

// Shadows need a rendering that allows them, bstate[BS_OMBRES] and, for a lamp, its own bit; the sun
// only the first two. Resolution 100 gives the kit 0, 100 + k gives 256 + k.
TEST_F(Lamps, ShadowsNeedTheRenderingTheSwitchAndTheLampsBit)
{
    const int a = ecrit(spot, point_seul(1, 2, 30), point_seul(4, 5, 0));
    Lampe sans = spot;
    sans.ombre = 0;
    ecrit(sans, point_seul(1, 2, 30), point_seul(4, 5, 0));
    ecrit(soleil_bis, point_seul(0, 0, 1), point_seul(0, 0, 0));
    istate[IS_RESOLUTION_OMBRE] = 112, istate[IS_QUALITE_OMBRE] = 9, rstate[RS_DOUCEUR_OMBRE] = 0.25;
    const struct {
        int ombre, switch75;
        bool soleil, lampe, lampe_sans_bit;
    } cases[] = {{0, 0, false, false, false}, {1, 0, false, false, false}, {0, 1, false, false, false},
                 {1, 1, true, true, false}};
    for (const auto& c : cases) {
        bstate[BS_OMBRES] = c.switch75;
        ASSERT_EQ(definit_lwk_lampes(c.ombre), 0);
        const auto l = lumieres();
        ASSERT_EQ(l.size(), 5u);
        EXPECT_EQ(rkit_light_has_shadow(l[1]), c.soleil) << c.ombre << c.switch75;
        EXPECT_EQ(rkit_light_has_shadow(l[2]), c.lampe) << c.ombre << c.switch75;
        EXPECT_EQ(rkit_light_has_shadow(l[3]), c.lampe_sans_bit) << c.ombre << c.switch75;
        EXPECT_EQ(rkit_light_has_shadow(l[4]), c.lampe) << c.ombre << c.switch75;
        if (c.soleil) {
            EXPECT_EQ(reel(l[1], "shadow resolution"), 268);
            EXPECT_EQ(reel(l[1], "shadow quality"), 9);
            EXPECT_EQ(reel(l[1], "shadow softness"), 0.25);
            EXPECT_EQ(reel(l[2], "shadow resolution"), 0) << "code 100";
            EXPECT_EQ(reel(l[2], "shadow quality"), 8);
            EXPECT_EQ(reel(l[2], "shadow softness"), 0.4);
            EXPECT_EQ(reel(l[4], "shadow resolution"), 259) << "code 103";
        }
        const LiShader sh = l[2];
        libere_lwk_lampes();
        EXPECT_EQ(rkit_light_has_shadow(sh), 0);
    }
    (void)a;
}

// A lamp that the rendered window's filter hides (its layer not shown there) lights nothing.
TEST_F(Lamps, ALampTheWindowDoesNotShowLightsNothing)
{
    ecrit(spot, point_seul(1, 2, 30), point_seul(4, 5, 0), 0);
    ecrit(ampoule, point_seul(1, 2, 30), point_seul(4, 5, 0), 5);
    bc[fen_] = 1;
    nc[fen_] = 0;
    ASSERT_EQ(definit_lwk_lampes(1), 0);
    auto l = lumieres();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(nom(l[2]), "spot");
    libere_lwk_lampes();
    bc[fen_] = 0;
    ASSERT_EQ(definit_lwk_lampes(1), 0);
    EXPECT_EQ(lumieres().size(), 4u) << "every layer shown";
}

// Making and freeing the lights leaves the kit as it was.
TEST_F(Lamps, FreeingTheLightsLeavesNothingBehind)
{
    ecrit(spot, point_seul(1, 2, 30), point_seul(4, 5, 0));
    ecrit(soleil_bis, point_seul(0, 0, 1), point_seul(0, 0, 0));
    bstate[BS_OMBRES] = 1;
    std::vector<int32_t> avant;
    for (int k = 0; k < LI_KIND_COUNT; k++)
        avant.push_back(rkit_live(k));
    for (int fois = 0; fois < 3; fois++) {
        ASSERT_EQ(definit_lwk_lampes(1), 0);
        EXPECT_NE(rkit_light_list(), 0u);
        libere_lwk_lampes();
    }
    std::vector<int32_t> apres;
    for (int k = 0; k < LI_KIND_COUNT; k++)
        apres.push_back(rkit_live(k));
    EXPECT_EQ(apres, avant);
    EXPECT_EQ(rkit_light_list(), 0u);
}

// Renderings with lamps through the render command, the palette holding the ground colours.
class LampRenderings : public Lamps {
protected:
    void before_application() override { grx_affecte_max_couleur_rendu(16); }
};

// Two shaded renderings with shadows in a row, the rendering window kept: each makes its lights
// and frees them, and the second shows the same image as the first.
TEST_F(LampRenderings, TwoRenderingsWithLampsInARow)
{
    sstate[27][0] = 0;
    bstate[BS_TAILLE_IMAGE_ETAT] = 0, bstate[BS_PALETTE_GRIS] = 0, bstate[BS_CAMERA_FOCALE] = 0, bstate[BS_OMBRES] = 1;
    istate[IS_TYPE_RENDU] = 6, istate[IS_FOND_RENDU] = 0, istate[IS_AVANT_PLAN_RENDU] = 0;
    rstate[RS_CLIP_PROCHE] = 0;
    ecrit(spot, point_seul(0, 0, 200), point_seul(0, 0, 0));
    ecrit(ampoule, point_seul(50, 50, 100), point_seul(0, 0, 0));
    std::vector<int32_t> avant;
    for (int k = 0; k < LI_KIND_COUNT; k++)
        avant.push_back(rkit_live(k));
    std::vector<std::vector<uint8_t>> images;
    for (int fois = 0; fois < 2; fois++) {
        ASSERT_EQ(lwk_rendu(30300, 0), 0) << fois;
        ASSERT_NE(fen_visu, -1);
        EXPECT_EQ(table_lampes, nullptr) << fois;
        EXPECT_EQ(rkit_light_list(), 0u) << fois;
        images.push_back(ecran(150, 110));
    }
    EXPECT_EQ(images[1], images[0]);
    detruit_primitives_lwk();
    std::vector<int32_t> apres;
    for (int k = 0; k < LI_KIND_COUNT; k++)
        apres.push_back(rkit_live(k));
    EXPECT_EQ(apres, avant);
}

// The lamp command played through the message band.
class LampCommand : public Lamps {
protected:
    std::string limites() const override { return "MAXELT 40\n"; }
    void SetUp() override
    {
        Lamps::SetUp();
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
        istate[IS_COULEUR_FONCTION] = 2;
        delai_script_ = std::chrono::milliseconds(400);
        istate[IS_LAMPE_ADRSHO_0] = 80, istate[IS_LAMPE_ADRSHO_1] = 1, istate[IS_LAMPE_ADRSHO_2] = 100, istate[IS_LAMPE_ADRSHO_3] = 4;
        bstate[BS_LAMPE_BIT0] = 1;
        rstate[RS_LAMPE_ADRDOU_0] = 25, rstate[RS_LAMPE_ADRDOU_1] = 5, rstate[RS_LAMPE_ADRDOU_2] = 2, rstate[RS_LAMPE_ADRDOU_3] = 0.1;
        settle();
    }
    void TearDown() override
    {
        ferme_fenetre_message();
        std::memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
        Lamps::TearDown();
    }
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
    char separateur_[CLC_LONG_NOM];
};

// A spot: its position, back at the target to the position again, then the target; the
// command starts again (Escape ends it). The new lamp is white, with the dialog's values.
TEST_F(LampCommand, TypedPointsPlaceASpotAndBackReturnsToThePosition)
{
    using namespace std::chrono_literals;
    const int retour = bouton_fonction(35);
    const int avant = dernier_elt();
    istate[IS_GENRE_LAMPE] = 2;
    int r = joue([&] { return lwk_lampes(30312, 0); }, [&] {
        saisit("1;1;1");
        std::this_thread::sleep_for(300ms);
        vers_bouton(retour), clic();
        std::this_thread::sleep_for(300ms);
        saisit("10;20;30");
        std::this_thread::sleep_for(300ms);
        saisit("1;2;0");
    });
    EXPECT_EQ(r, 30312);
    const int e = avant + 1;
    ASSERT_EQ(dernier_elt(), e);
    EXPECT_EQ(l_type(e), 204);
    EXPECT_EQ(points(e), (std::vector<double>{10, 20, 30, 1, 2, 0}));
    ATT a;
    ASSERT_TRUE(l_struct_att_elt(&a, e));
    EXPECT_EQ(std::vector<int16_t>(a.adrsho, a.adrsho + 7), (std::vector<int16_t>{80, 1, 100, 4, 255, 255, 255}));
    screenshot("lamp_spot_placed");
    // A point lamp takes its position alone; Escape makes nothing.
    istate[IS_GENRE_LAMPE] = 1;
    r = joue([&] { return lwk_lampes(30312, 0); }, [&] { saisit("-3;4;5"); });
    EXPECT_EQ(r, 30312);
    EXPECT_EQ(l_type(e + 1), 203);
    EXPECT_EQ(points(e + 1), (std::vector<double>{-3, 4, 5, -3, 4, 5}));
    // A kind the dialog should not hold makes a point lamp, never another element type.
    istate[IS_GENRE_LAMPE] = 7;
    r = joue([&] { return lwk_lampes(30312, 0); }, [&] { saisit("1;1;1"); });
    EXPECT_EQ(r, 30312);
    EXPECT_EQ(l_type(e + 2), 203);
    // The kind is the dialog's when the position is taken: a spot turned into a point lamp
    // while the position is asked takes its position alone.
    istate[IS_GENRE_LAMPE] = 2;
    r = joue([&] { return lwk_lampes(30312, 0); }, [&] {
        istate[IS_GENRE_LAMPE] = 1;
        saisit("4;4;4");
    });
    EXPECT_EQ(r, 30312);
    EXPECT_EQ(l_type(e + 3), 203);
    EXPECT_EQ(points(e + 3), (std::vector<double>{4, 4, 4, 4, 4, 4}));
    const auto etat = base();
    r = joue([&] { return lwk_lampes(30312, 0); }, [&] { touche(XK_Escape); });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(base() == etat) << "a cancelled command makes nothing";
}

// Editing a lamp keeps its kind and its element; the dialog's values go to the new record.
TEST_F(LampCommand, EditingALampKeepsItsKindAndElement)
{
    const int n = ecrit(spot, point_seul(1, 2, 30), point_seul(4, 5, 0));
    const int avant = dernier_elt();
    int r = joue([&] { return lwk_lampe_edit(30350, n); }, [&] {
        istate[IS_GENRE_LAMPE] = 1;
        istate[IS_LAMPE_ADRSHO_0] = 20;
        saisit("7;8;9");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        saisit("0;0;0");
    });
    EXPECT_EQ(r, 30350);
    EXPECT_EQ(dernier_elt(), avant);
    EXPECT_EQ(l_type(n), 204);
    EXPECT_EQ(points(n), (std::vector<double>{7, 8, 9, 0, 0, 0}));
    ATT a;
    ASSERT_TRUE(l_struct_att_elt(&a, n));
    EXPECT_EQ(a.adrsho[0], 20);
}

// No room for the lamp: the error is shown, the command ends with 0, the drawing is as it was.
TEST_F(LampCommand, ALampTheTableCannotHoldIsSaidAndEndsTheCommand)
{
    while (dernier_elt() + 1 < MAXELT_gen) {
        const int n = aj_bdd_elt();
        ASSERT_GT(n, 0);
        e_type(1, n);
        const double p[3] = {double(n), 0, 0};
        e_tabfca(3, 1, p, n);
        e_exis(n);
    }
    const auto avant = base();
    istate[IS_GENRE_LAMPE] = 1;
    int largeur = 0;
    int r = joue([&] { return lwk_lampes(30312, 0); }, [&] {
        saisit("10;20;30");
        largeur = ferme_fenetre_erreur();
    });
    EXPECT_EQ(r, 0);
    EXPECT_GT(largeur, 0) << "the error is shown";
    EXPECT_TRUE(base() == avant);
}

} // namespace
