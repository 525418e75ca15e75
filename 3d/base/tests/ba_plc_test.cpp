// The colour-by-colour drawing of a window for plots: the colour passes the geometry pass is
// asked for (recorded through a link-time wrap, which passes each call on), and the pixels drawn.
#include "ba_att.h"
#include "ba_dra_test.h"
#include "ba_plt.h"
#include "bd_loc.h"
#include "x11_ini.h"

#include <vector>

namespace {

std::vector<int>* passes = nullptr;

}  // namespace

extern "C" int __real__Z19plgeo_matcalculee_ciiiiPdi(int, int, int, int, double*, int);
extern "C" int __wrap__Z19plgeo_matcalculee_ciiiiPdi(int premier, int fenetre, int mode, int valide, double* cadre,
                                                      int couleur)
{
    if (passes) passes->push_back(couleur);
    return __real__Z19plgeo_matcalculee_ciiiiPdi(premier, fenetre, mode, valide, cadre, couleur);
}

namespace {

using batest::Display;

struct Enregistre {
    std::vector<int> v;
    Enregistre() { passes = &v; }
    ~Enregistre() { passes = nullptr; }
};

TEST_F(Display, ColourPassesFollowTheEquivalenceTableOrThePalette)
{
    // Screen colours 3, 5, 3 in the table: two passes, 3 then 5, and the switch back off after.
    // The table comes from the tracked allocator, as the plot's preparation may rebuild it.
    const TEXTURE_TRACEUR t[3] = {{0, 3, 1, 1, 1}, {0, 5, 1, 2, 1}, {1, 3, 2, 3, 1}};
    TEXTURE_TRACEUR* ancien = tab_textures_traceur;
    const int nb = nb_textures_traceur;
    tab_textures_traceur = static_cast<TEXTURE_TRACEUR*>(mallocC(unsigned(sizeof t)));
    ASSERT_NE(tab_textures_traceur, nullptr);
    memcpy(tab_textures_traceur, t, sizeof t);
    nb_textures_traceur = 3;
    bstate[BS_TEXTURES_TRACEUR] = 1;
    {
        Enregistre e;
        EXPECT_EQ(plall_color_c(n_, 0), 0);
        EXPECT_EQ(e.v, (std::vector<int>{3, 5}));
    }
    EXPECT_EQ(equivalence_couleur_type, 0);
    // Without the switch: every colour of the palette but the background and the neutral one.
    bstate[BS_TEXTURES_TRACEUR] = 0;
    {
        Enregistre e;
        EXPECT_EQ(plall_color_c(n_, 0), 0);
        std::vector<int> attendu;
        for (int c = 0; c < grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace(); ++c)
            if (c != grx_recup_couleur_fond() && c != recup_couleur_neutre()) attendu.push_back(c);
        EXPECT_EQ(e.v, attendu);
        EXPECT_FALSE(attendu.empty());
    }
    freeC(tab_textures_traceur, unsigned(sizeof(TEXTURE_TRACEUR)) * unsigned(nb_textures_traceur));
    tab_textures_traceur = ancien;
    nb_textures_traceur = nb;
    // A window that shows nothing, or whose database cannot be made current, draws nothing.
    for (int cas = 0; cas < 2; ++cas) {
        const int bf0 = bf[n_], bd0 = bd[n_];
        if (cas == 0) bf[n_] = 0;
        else bd[n_] = 999;
        Enregistre e;
        EXPECT_EQ(plall_color_c(n_, 0), 0);
        EXPECT_TRUE(e.v.empty()) << cas;
        bf[n_] = bf0;
        bd[n_] = bd0;
    }
}

// Before the passes the table is brought up to date with the drawing: a colour no element has
// any more gets no pass, a new colour gets one, and a pen chosen for a known combination stays.
TEST_F(Display, ThePlotTakesTheCombinationsOfTheDrawing)
{
    bstate[BS_COULEURS_PROPRES] = bstate[BS_EPAISSEUR_STYLE] = 1;
    bstate[BS_COLILL] = 0;
    int c1 = 3, c2 = 6;
    for (int* c : {&c1, &c2})
        while (*c == grx_recup_couleur_fond() || *c == recup_couleur_neutre()) ++*c;
    element(2, {20, 20, 0, 120, 20, 0}, 0, c1);
    element(2, {20, 60, 0, 120, 60, 0}, 0, c2);
    for (int n = 4; n <= dernier_elt(); ++n) {
        e_trait(1, n);
        e_exis(n);
    }
    traite_bdd_dra(0, dernier_elt());
    desalloue_equivalences_plotter();
    tab_textures_traceur = static_cast<TEXTURE_TRACEUR*>(mallocC(2 * unsigned(sizeof(TEXTURE_TRACEUR))));
    ASSERT_NE(tab_textures_traceur, nullptr);
    tab_textures_traceur[0] = {0, 9, 1, 1, 1};
    tab_textures_traceur[1] = {0, c1, 1, 2, 3};
    nb_textures_traceur = 2;
    istate[IS_COULEURS_PERIPHERIQUE] = 8;  // the device's pens
    bstate[BS_TEXTURES_TRACEUR] = 1;
    {
        Enregistre e;
        EXPECT_EQ(plall_color_c(n_, 0), 0);
        EXPECT_EQ(e.v, (std::vector<int>{c1, c2}));
    }
    ASSERT_EQ(nb_textures_traceur, 2);
    EXPECT_EQ(tab_textures_traceur[0].couleur, c1);
    EXPECT_EQ(tab_textures_traceur[0].plume, 2);
    EXPECT_EQ(tab_textures_traceur[0].trait_traceur, 3);
    EXPECT_EQ(tab_textures_traceur[1].couleur, c2);
    desalloue_equivalences_plotter();
    bstate[BS_TEXTURES_TRACEUR] = 0;
}

// An element of an ordinary colour is drawn by its pass; one of the background colour is not.
TEST_F(Display, ElementsOfTheBackgroundColourAreNeverPlotted)
{
    bstate[BS_TEXTURES_TRACEUR] = 0;
    const int fond = grx_recup_couleur_fond();
    const int visible = fond == 3 ? 4 : 3;
    element(2, {20, 20, 0, 120, 20, 0}, 0, visible);
    element(2, {20, 60, 0, 120, 60, 0}, 0, fond);
    traite_bdd_dra(0, dernier_elt());
    const auto lit = trace([&] { plall_color_c(n_, 0); });
    bool premier = false, second = false;
    for (auto [x, y] : lit) {
        premier = premier || (std::abs(y - 20) <= 1 && x > 30 && x < 110);
        second = second || (std::abs(y - 60) <= 1 && x > 30 && x < 110);
    }
    EXPECT_TRUE(premier);
    EXPECT_FALSE(second);
}

}  // namespace
