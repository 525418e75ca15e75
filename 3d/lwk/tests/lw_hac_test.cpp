// The composites table as the dialog edits it, on the real state blocks: adding, replacing after
// the question, refusing reserved names with error 15, removing by the list's selection, the
// list itself, the dialog loaded back through the unit coefficient; and a filled and a line
// composite hatching the cut face of a block as recorded in database 2.
#include "lw_mur.h"

#include "lw_hac.h"
#include "lw_rnd.h"
#include "lw_tab.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_his.h"
#include "bd_geo.h"
#include "bd_loc.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace lwtest {
std::map<int, std::string>& hachures_materiaux();

// Answers of the questions and the errors shown while a test scripts them.
struct Dialogue {
    bool actif = false;
    std::deque<std::pair<int, int>> reponses; // code, answer
    std::vector<std::pair<int, int>> questions, erreurs; // message, group
};
Dialogue& dialogue()
{
    static Dialogue d;
    return d;
}
} // namespace lwtest

namespace {
template <class F> F suivante(const char* nom) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, nom)); }
} // namespace

int question_mess(int message, int groupe, int* fenetre, int* reponse)
{
    lwtest::Dialogue& d = lwtest::dialogue();
    if (!d.actif) {
        static auto f = suivante<int (*)(int, int, int*, int*)>("_Z13question_messiiPiS_");
        return f ? f(message, groupe, fenetre, reponse) : 17;
    }
    d.questions.push_back({message, groupe});
    if (d.reponses.empty())
        return 17;
    const auto [code, r] = d.reponses.front();
    d.reponses.pop_front();
    *reponse = r;
    return code;
}

int dispe(int numero, int groupe, int genre)
{
    lwtest::Dialogue& d = lwtest::dialogue();
    if (!d.actif) {
        static auto f = suivante<int (*)(int, int, int)>("_Z5dispeiii");
        return f ? f(numero, groupe, genre) : 0;
    }
    d.erreurs.push_back({numero, groupe});
    return 0;
}

namespace {

using namespace lwtest::geo;

class Composites : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[0] = tolC;
        // Millimetres drawn, the table in a unit 10 times larger.
        coef_bdd_uni_gen[0] = 10;
        tab_comp = nullptr;
        nb_comp = 0;
        lwtest::dialogue() = {};
        lwtest::dialogue().actif = true;
    }
    void TearDown() override
    {
        if (tab_comp)
            freeC(tab_comp, unsigned(nb_comp) * sizeof(lw_composite));
        tab_comp = nullptr;
        nb_comp = 0;
        lwtest::dialogue() = {};
        ftracer = ptracer = 0;
        lwtest::hachures_materiaux().clear();
        passerelle_bdd(0);
        WorkDir::TearDown();
    }
    // The dialog holding a composite.
    static void dialogue(const char* nom, int genre, double pas, double angle, double x = 0)
    {
        std::snprintf(sstate[71], LONG_SSTATE, "%s", nom);
        istate[IS_COULEUR] = 5, istate[IS_TRAIT] = 203, istate[IS_TYPE_HACHURE] = genre;
        rstate[RS_ORIGINE_HACHURE_X] = x, rstate[RS_ORIGINE_HACHURE_Y] = 2 * x, rstate[RS_ORIGINE_HACHURE_Z] = 0;
        rstate[RS_PAS_HACHURE] = pas, rstate[RS_ANGLE_HACHURE] = angle, rstate[RS_TAILLE_HACHURE] = 30, istate[IS_CARACTERE_HACHURE] = 'X';
        std::snprintf(sstate[40], LONG_SSTATE, "%s", "ROMAN");
    }
    static std::string table()
    {
        std::string s;
        for (int i = 0; i < nb_comp; i++) {
            const lw_composite& c = tab_comp[i];
            char l[200];
            std::snprintf(l, sizeof l, "%s:%d:%d:%d:%g,%g,%g:%g:%g:%g:%d:%s;", c.nom, c.col, c.tra, c.typ, c.pt_off[0],
                          c.pt_off[1], c.pt_off[2], c.pas, c.ang, c.tai, c.car, c.fon);
            s += l;
        }
        return s;
    }
    // List 18 as the panel's list shows it.
    static std::vector<std::string> liste()
    {
        std::vector<std::string> r;
        for (int i = 0; i < lnstate[18]; i++)
            r.push_back(lsstate[18] + size_t(i) * LONG_SSTATE);
        return r;
    }
};

} // namespace

// Adding appends; the same name asks question 11 and replaces in place on answer 2 only; an
// empty or reserved name shows error 15 of group 8; removing follows the list's selection.
TEST_F(Composites, AddReplaceRefuseAndRemove)
{
    dialogue("BRIQUE", 1, 25, 45, 1);
    ASSERT_EQ(lwk_aj_composite(), 0);
    dialogue("BETON", 2, 0, 0);
    ASSERT_EQ(lwk_aj_composite(), 0);
    dialogue("PIERRE", 3, 0, 30);
    ASSERT_EQ(lwk_aj_composite(), 0);
    ASSERT_EQ(nb_comp, 3);
    EXPECT_EQ(table(), "BRIQUE:5:203:0:0.1,0.2,0:2.5:45:3:88:ROMAN;BETON:5:203:1:0,0,0:0:0:3:88:ROMAN;"
                       "PIERRE:5:203:2:0,0,0:0:30:3:88:ROMAN;");
    EXPECT_EQ(liste(), (std::vector<std::string>{"BRIQUE", "BETON", "PIERRE"}));
    EXPECT_TRUE(lwtest::dialogue().questions.empty());

    // The same name: refused (answer 1), cancelled, then accepted.
    struct Tour {
        std::pair<int, int> reponse;
        bool remplace;
    } tours[] = {{{0, 1}, false}, {{17, 2}, false}, {{0, 2}, true}};
    for (const Tour& t : tours) {
        const std::string avant = table();
        lwtest::dialogue().reponses = {t.reponse};
        dialogue("BETON", 1, 50, 90);
        ASSERT_EQ(lwk_aj_composite(), 0);
        ASSERT_EQ(lwtest::dialogue().questions.back(), (std::pair<int, int>{11, 8}));
        EXPECT_EQ(nb_comp, 3);
        if (t.remplace)
            EXPECT_EQ(table(), "BRIQUE:5:203:0:0.1,0.2,0:2.5:45:3:88:ROMAN;BETON:5:203:0:0,0,0:5:90:3:88:ROMAN;"
                               "PIERRE:5:203:2:0,0,0:0:30:3:88:ROMAN;");
        else
            EXPECT_EQ(table(), avant);
    }
    for (const char* refuse : {"", "******"}) {
        const std::string avant = table();
        lwtest::dialogue().erreurs.clear();
        dialogue(refuse, 1, 5, 5);
        ASSERT_EQ(lwk_aj_composite(), 0);
        EXPECT_EQ(table(), avant);
        EXPECT_EQ(lwtest::dialogue().erreurs, (std::vector<std::pair<int, int>>{{15, 8}})) << refuse;
    }

    // Nothing selected, or a selection past the table: nothing removed.
    const std::string avant = table();
    liste();
    EXPECT_EQ(lwk_supp_composite(), 0);
    EXPECT_EQ(table(), avant);
    // A selection as the list keeps it: one entry of the tracked allocator, freed by the list.
    auto choisit = [](int k) {
        freeC(lcstate[18], unsigned(listate[18]) * 4u);
        lcstate[18] = static_cast<int32_t*>(mallocC(4));
        lcstate[18][0] = k;
        listate[18] = 1;
    };
    choisit(7);
    EXPECT_EQ(lwk_supp_composite(), 0);
    EXPECT_EQ(table(), avant);
    // The first, then the last: the others stay in order.
    choisit(0);
    ASSERT_EQ(lwk_supp_composite(), 0);
    EXPECT_STREQ(sstate[71], "******");
    // The rebuilt list has lost its selection.
    choisit(1);
    ASSERT_EQ(lwk_supp_composite(), 0);
    EXPECT_EQ(table(), "BETON:5:203:0:0,0,0:5:90:3:88:ROMAN;");
    EXPECT_EQ(liste(), (std::vector<std::string>{"BETON"}));
}

// Loading into the dialog: lengths through the unit coefficient, the angle unchanged, the kind
// one up; an index outside the table changes nothing.
TEST_F(Composites, LoadingIntoTheDialogScalesTheLengths)
{
    dialogue("BRIQUE", 1, 25, 45, 1);
    ASSERT_EQ(lwk_aj_composite(), 0);
    dialogue("X", 2, 0, 0);
    ASSERT_EQ(lwk_hac_maj_sst(0), 0);
    EXPECT_STREQ(sstate[71], "BRIQUE");
    EXPECT_EQ(istate[IS_TYPE_HACHURE], 1);
    EXPECT_DOUBLE_EQ(rstate[RS_ORIGINE_HACHURE_X], 1);
    EXPECT_DOUBLE_EQ(rstate[RS_ORIGINE_HACHURE_Y], 2);
    EXPECT_DOUBLE_EQ(rstate[RS_PAS_HACHURE], 25);
    EXPECT_DOUBLE_EQ(rstate[RS_ANGLE_HACHURE], 45);
    EXPECT_DOUBLE_EQ(rstate[RS_TAILLE_HACHURE], 30);
    EXPECT_STREQ(sstate[40], "ROMAN");
    dialogue("Y", 3, 7, 8);
    for (int ind : {-1, 1}) {
        ASSERT_EQ(lwk_hac_maj_sst(ind), 0);
        EXPECT_STREQ(sstate[71], "Y");
        EXPECT_DOUBLE_EQ(rstate[RS_PAS_HACHURE], 7);
    }
}

// A filled and a line composite hatch the cut of a block as the writer records them: kind,
// pitch and angle at the drawing's scale, the block's layer, the composite's colour and line.
TEST_F(Composites, FilledAndLineCompositesHatchACutFace)
{
    ASSERT_EQ(ouvre_bdd_annexe(2), 0);
    passerelle_bdd(2);
    tolc_bdd_uni_gen[2] = tolC;
    passerelle_bdd(0);
    fenetre_des_blocs();
    ftracer = ptracer = 1;
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    dialogue("BRIQUE", 1, 25, 45);
    ASSERT_EQ(lwk_aj_composite(), 0);
    dialogue("BETON", 2, 0, 0);
    ASSERT_EQ(lwk_aj_composite(), 0);
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    struct Cas {
        const char* hachure;
        int type;
        double pas, angle;
    } table[] = {{"BRIQUE", 0, 25, 45}, {"BETON", 1, 0, 0}, {"AUCUNE", -1, 0, 0}};
    for (const Cas& c : table) {
        SCOPED_TRACE(c.hachure);
        const int n = element(200, m.coins());
        e_ngda(4, n);
        e_couche(12, n);
        lwtest::hachures_materiaux()[4] = c.hachure;
        passerelle_bdd(2);
        const int marque = dernier_elt();
        passerelle_bdd(0);
        V3 o{0, 0, 1000}, nn{0, 0, 1};
        ASSERT_EQ(lwk_coupe_bloc(n, -1, 1, o.data(), nn.data(), 0), 0);
        passerelle_bdd(2);
        std::vector<int> h;
        for (int k = marque + 1; k <= dernier_elt(); k++)
            if (valid_elt(k) && l_type(k) == 41)
                h.push_back(k);
        if (c.type < 0) {
            EXPECT_TRUE(h.empty());
        } else {
            ASSERT_EQ(h.size(), 1u);
            EXPECT_EQ(l_hac_type(h[0]), c.type);
            EXPECT_DOUBLE_EQ(l_hac_pas(h[0]), c.pas);
            EXPECT_DOUBLE_EQ(l_hac_angle(h[0]), c.angle);
            EXPECT_EQ(l_couche(h[0]), 12);
            EXPECT_EQ(l_color(h[0]), 5);
            EXPECT_EQ(l_trait(h[0]), 203);
        }
        passerelle_bdd(0);
        sup_bdd_elt(n);
    }
}

#include "lw_cmd.h"
#include "lw_ecran.h"

#include "io_ini.h"
#include "io_pan.h"
#include "x11_ini.h"
#include "x11_itm.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>

namespace {

class CompositeScreens : public lwtest::DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        coef_bdd_uni_gen[indpiece_bdd] = 1;
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tab_comp = nullptr;
        nb_comp = 0;
        std::snprintf(sstate[15], LONG_SSTATE, "%s", (zvtest::source_dir() / "data").c_str());
    }
    void TearDown() override
    {
        if (tab_comp)
            freeC(tab_comp, unsigned(nb_comp) * sizeof(lw_composite));
        tab_comp = nullptr;
        nb_comp = 0;
        if (Tab_pan)
            fin_panels();
        DisplayDriver::TearDown();
    }
    // The colour of pixel (x, y) of zone `zone`'s first button.
    std::array<int, 3> pixel(int zone, int x, int y, int* W = nullptr, int* H = nullptr)
    {
        int nb = 1, b[5] = {}, l[5] = {}, h[5] = {};
        recupere_info_zone_graph(&nb, 10, zone, b, l, h);
        if (nb < 1)
            return {-1, -1, -1};
        if (W)
            *W = l[0], *H = h[0];
        if (x < 0)
            return {0, 0, 0};
        const Window w = XtWindow(grx_recup_objet_bout(b[0]));
        XImage* im = XGetImage(peer_, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!im)
            return {-1, -1, -1};
        XColor c;
        c.pixel = XGetPixel(im, 0, 0);
        XDestroyImage(im);
        XQueryColor(peer_, DefaultColormap(peer_, DefaultScreen(peer_)), &c);
        return {c.red >> 8, c.green >> 8, c.blue >> 8};
    }
    static bool proche(const std::array<int, 3>& a, const int* b)
    {
        return std::abs(a[0] - b[0]) <= 8 && std::abs(a[1] - b[1]) <= 8 && std::abs(a[2] - b[2]) <= 8;
    }
};

} // namespace

// "!30327" shows page 0 of the mosaic: ten plain fills of ten drawing colours, each cell of the
// layout's formula filled with its composite's colour; page 1 holds the last two, and nothing
// after them.
TEST_F(CompositeScreens, TheMosaicShowsEightCompositesAPage)
{
    const int R = grx_recup_max_couleur_reserve(), N = grx_recup_max_couleur_trace();
    ASSERT_GE(N, 10);
    std::vector<lw_composite> t(10);
    for (int i = 0; i < 10; i++) {
        std::snprintf(t[size_t(i)].nom, sizeof t[size_t(i)].nom, "C%d", i);
        t[size_t(i)].typ = 1, t[size_t(i)].col = R + i, t[size_t(i)].tra = 0;
    }
    tab_comp = static_cast<lw_composite*>(mallocC(10 * sizeof(lw_composite)));
    std::copy(t.begin(), t.end(), tab_comp);
    nb_comp = 10;
    ASSERT_TRUE(montre_panels(116));
    auto cellules = [&](int page) {
        if (page == 0)
            EXPECT_EQ(lwk_lib_hachures(30327, 0), 0);
        else
            EXPECT_EQ(lwk_affiche_composites(page), 0);
        settle();
        int W = 0, H = 0;
        pixel(10, -1, -1, &W, &H);
        const int l = W / 8 - 10, h = H - 10;
        std::vector<std::array<int, 3>> vu;
        for (int i = 0; i < 8; i++)
            vu.push_back(pixel(10, 5 + i * (l + 10) + l / 2, 5 + h / 2));
        return vu;
    };
    auto couleur = [](int c) {
        static int rgb[3];
        get_RGB_palette(c, rgb);
        return rgb;
    };
    auto vu = cellules(0);
    screenshot("composite-mosaic");
    for (int i = 0; i < 8; i++)
        EXPECT_TRUE(proche(vu[size_t(i)], couleur(R + i))) << "cell " << i;
    vu = cellules(1);
    for (int i = 0; i < 8; i++) {
        const bool plein = i < 2 && proche(vu[size_t(i)], couleur(R + 8 + i));
        EXPECT_EQ(plein, i < 2) << "cell " << i << " of page 1";
        for (int j = 0; i >= 2 && j < 10; j++)
            EXPECT_FALSE(proche(vu[size_t(i)], couleur(R + j))) << "cell " << i << " of page 1";
    }
}

// "!30325" opens the composites panel and draws the dialog's composite in its sample zone: a
// plain fill shows its colour inside the frame, and a line composite shows lines and gaps.
TEST_F(CompositeScreens, TheCompositesPanelDrawsItsSample)
{
    const int R = grx_recup_max_couleur_reserve();
    ASSERT_TRUE(montre_panels(113));
    istate[IS_COULEUR] = R + 3, istate[IS_TRAIT] = 0, istate[IS_TYPE_HACHURE] = 2;
    ASSERT_EQ(lwk_edit_composites(30325, 0), 0);
    settle();
    int W = 0, H = 0;
    ASSERT_NE(pixel(3, -1, -1, &W, &H)[0], -1) << "no sample zone";
    int rgb[3];
    get_RGB_palette(R + 3, rgb);
    EXPECT_TRUE(proche(pixel(3, W / 2, H / 2), rgb));
    screenshot("composite-sample");
    // Lines at 45 degrees, 8 apart: along the middle row the colour comes and goes.
    istate[IS_TYPE_HACHURE] = 1, rstate[RS_PAS_HACHURE] = 8, rstate[RS_ANGLE_HACHURE] = 45;
    rstate[RS_ORIGINE_HACHURE_X] = rstate[RS_ORIGINE_HACHURE_Y] = rstate[RS_ORIGINE_HACHURE_Z] = 0;
    ASSERT_EQ(lwk_trace_composite(3), 0);
    settle();
    screenshot("composite-sample-lines");
    // Against the cleared zone outside the frame.
    const std::array<int, 3> fond = pixel(3, 4, 4);
    const int f[3] = {fond[0], fond[1], fond[2]};
    int trace = 0, vide = 0;
    for (int x = 12; x < W - 12; x++)
        (proche(pixel(3, x, H / 2), f) ? vide : trace)++;
    EXPECT_GT(trace, 2);
    EXPECT_GT(vide, trace);
}

// Loading a composite sets which of step, angle, size and character the panel lets the user
// change, by its kind.
TEST_F(CompositeScreens, TheKindEnablesItsFields)
{
    std::vector<lw_composite> t(3);
    for (int i = 0; i < 3; i++) {
        std::snprintf(t[size_t(i)].nom, sizeof t[size_t(i)].nom, "K%d", i);
        t[size_t(i)].typ = i;
    }
    tab_comp = static_cast<lw_composite*>(mallocC(3 * sizeof(lw_composite)));
    std::copy(t.begin(), t.end(), tab_comp);
    nb_comp = 3;
    ASSERT_TRUE(montre_panels(113));
    // Items of the panel in file order: step 5, angle 6, size 7, character 8.
    const bool attendu[3][4] = {{true, true, false, false}, {false, false, false, false}, {false, true, true, true}};
    for (int k = 0; k < 3; k++) {
        ASSERT_EQ(lwk_hac_maj_sst(k), 0);
        settle();
        EXPECT_EQ(istate[IS_TYPE_HACHURE], k + 1);
        for (int j = 0; j < 4; j++) {
            int nb = 4, b[4] = {};
            recup_boutons_item(indice_panel_ref(113), 5 + j, &nb, b);
            ASSERT_GE(nb, 1) << "item " << 5 + j;
            Widget w = grx_recup_objet_bout(b[0]);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(XtIsSensitive(w) != 0, attendu[k][j]) << "kind " << k + 1 << " item " << 5 + j;
        }
    }
}
