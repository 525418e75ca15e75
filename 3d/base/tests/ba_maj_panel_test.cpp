// The panel state update seen on a real panel shown on the shared X server: the items a change
// redisplays show the new state at once, while loaded values are not redisplayed; coupled items
// are enabled and disabled on screen; choice flags and a refused count show on the panel.
#include "gx_test.h"

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_etf.h"
#include "ba_maj.h"
#include "bd_gen.h"
#include "bd_max.h"
#include "io_fic.h"
#include "io_pan.h"

#include <Xm/TextF.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One panel of fields and check boxes; the items in this order.
const char* const PANELS = R"(#:ZONE_PANELS
DEBUT
|TITRE||Units|
|NOFO|201|
|TAILLE|350,420|
|REFERENCE|10|
|ISTATE|182|0|1||Length|10,200,8|
|ISTATE|183|0|1||Dimension|30,200,8|
|RSTATE|9|0|1||Factor|50,200,12|
|RSTATE|10|0|1||Dim-factor|70,200,12|
|RSTATE|68|0|1||A|90,200,8|
|RSTATE|47|0|1||B|110,200,8|
|RSTATE|60|0|1||C|130,200,8|
|BSTATE|224|0|1||One|150,20|
|BSTATE|225|0|1||Two|170,20|
|BSTATE|226|0|1||Three|190,20|
|ISTATE|80|0|1||Choice|150,200,6|
|ISTATE|131|0|1||Count|210,200,6|
|RSTATE|147|0|1||W|230,200,8|
|RSTATE|148|0|1||X|250,200,8|
|RSTATE|149|0|1||Y|270,200,8|
|RSTATE|150|0|1||Z|290,200,8|
|ISTATE|18|0|1||Other|310,200,6|
FIN
FIN_PANELS
)";

enum {
    I182, I183, R9, R10, R68, R47, R60, B224, B225, B226, I80, I131, R147, R148, R149, R150, I18
};

class PanelUpdate : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        // The database in the allocator the window layer already uses.
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        affecte_tolc(1e-4, 1e-8, 4 * atan(1.0), 999999999.9);
        dir_.write("PAN_COMM.DAT", PANELS);
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        istate[IS_MODE_METIER] = 0;
        // Reals shown with four decimals.
        istate[IS_DECIMALES_NOMBRES] = 4;
        istate[IS_UNITE_DEMANDEE] = istate[IS_UNITE_PIECE] = 2;
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1.0;
        rstate[RS_LARGEUR_BLOC_UNIQUE] = 10, rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 20;
        bstate[BS_RADIO_80_1] = 0, bstate[BS_RADIO_80_2] = 1, bstate[BS_RADIO_80_3] = 0;
        istate[IS_CHOIX_224_226] = 2;
        istate[IS_CARACTERE_HACHURE] = 65;
        istate[IS_DECIMALES_COTE] = 3;
        // The calculator's words, as the start-up reads them: reals are written with them.
        ASSERT_TRUE(montre_panels(10));
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        ferme_bdd();
        Graphics::TearDown();
    }
    static Widget widget(int item) { return widget_item(item); }
    std::string champ(int item)
    {
        char* t = XmTextFieldGetString(widget(item));
        std::string r = t ? t : "";
        XtFree(t);
        return r;
    }
    std::vector<std::string> champs(std::initializer_list<int> items)
    {
        std::vector<std::string> v;
        for (int i : items) v.push_back(champ(i));
        return v;
    }
    // A check box is a button held down while its flag is set.
    bool coche(int item)
    {
        int b[4], n = 4;
        recup_boutons_item(0, item, &n, b);
        return n > 0 && grx_bouton_est_il_enfonce(b[0]) == 1;
    }
    bool sensible(int item) { return XtIsSensitive(widget(item)); }

    zvtest::TempDir dir_;
};

// A length unit changes the factors and the dimension unit, which the handler redisplays; the
// unit field itself is left to the panel layer's full redisplay.
TEST_F(PanelUpdate, AUnitChangeRedisplaysItsFactors)
{
    const auto avant = champs({I182, I183, R9, R10});
    EXPECT_EQ(maj_state_general(2, 182, 0, 9, 0.0, nullptr, 0), 0);
    settle();
    const auto apres = champs({I182, I183, R9, R10});
    EXPECT_EQ(apres[0], avant[0]);
    for (int k = 1; k < 4; ++k) EXPECT_NE(apres[k], avant[k]) << k;
    EXPECT_EQ(apres[1], "9");
    EXPECT_EQ(apres[2], "0.0394");
    reaffiche_panels();
    settle();
    const auto tout = champs({I182, I183, R9, R10});
    EXPECT_EQ(tout[0], "9");
    for (int k = 1; k < 4; ++k) EXPECT_EQ(tout[k], apres[k]) << k;
    screenshot("panel_unit_change");

    // Loaded: the state follows, the panel does not until it is redisplayed.
    EXPECT_EQ(maj_state_general(2, 183, 0, 1, 0.0, nullptr, 1), 0);
    EXPECT_EQ(rstate[RS_COEF_DIMENSION], 1000.0);
    settle();
    EXPECT_EQ(champs({I183, R10}), (std::vector<std::string>{tout[1], tout[3]}));
    reaffiche_panels();
    settle();
    EXPECT_EQ(champ(I183), "1");
    EXPECT_NE(champ(R10), tout[3]);
}

// Coupled items follow their flag or choice on screen, loaded or not.
TEST_F(PanelUpdate, CoupledItemsAreEnabledAndDisabled)
{
    for (int silencieux : {0, 1}) {
        bstate[BS_LARGEUR_BLOC_UNIQUE] = 0;
        maj_state_general(1, 72, 0, 1, 0.0, nullptr, silencieux);
        settle();
        EXPECT_TRUE(sensible(R68));
        EXPECT_FALSE(sensible(R47));
        EXPECT_FALSE(sensible(R60));
        maj_state_general(1, 72, 0, 0, 0.0, nullptr, silencieux);
        settle();
        EXPECT_FALSE(sensible(R68));
        EXPECT_TRUE(sensible(R47));
        EXPECT_TRUE(sensible(R60));
    }
    // Integer 66 at 2 enables integer 68 and disables the dimension unit.
    istate[IS_GENRE_NOTATION_COTE] = 1;
    maj_state_general(2, 66, 0, 2, 0.0, nullptr, 0);
    settle();
    EXPECT_FALSE(sensible(I183));
    maj_state_general(2, 66, 0, 1, 0.0, nullptr, 0);
    settle();
    EXPECT_TRUE(sensible(I183));
    // Integer 141 chooses which of the reals 147 to 150 are open.
    const char* const actifs[] = {"1000", "0100", "0010", "0011", "1010", "0110", "1001", "0101", "0011"};
    for (int v = 1; v <= 9; ++v) {
        istate[IS_GENRE_POINTS_FICHIER] = 0;
        maj_state_general(2, 141, 0, v, 0.0, nullptr, 0);
        settle();
        const int items[] = {R147, R148, R149, R150};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(sensible(items[k]), actifs[v - 1][k] == '1') << v << " " << k;
    }
    // Another value changes nothing.
    const bool avant[] = {sensible(R147), sensible(R148), sensible(R149), sensible(R150)};
    maj_state_general(2, 141, 0, 12, 0.0, nullptr, 0);
    settle();
    const bool apres[] = {sensible(R147), sensible(R148), sensible(R149), sensible(R150)};
    EXPECT_TRUE(std::equal(avant, avant + 4, apres));
}

TEST_F(PanelUpdate, ChoiceFlagsShowOnThePanel)
{
    EXPECT_TRUE(coche(B225));
    EXPECT_EQ(maj_state_general(1, 226, 0, 1, 0.0, nullptr, 0), 0);
    settle();
    EXPECT_FALSE(coche(B224));
    EXPECT_FALSE(coche(B225));
    EXPECT_TRUE(coche(B226));
    EXPECT_EQ(champ(I80), "3");
}

// A refused count shows its old value again; other refused values are left to the panel layer.
TEST_F(PanelUpdate, ARefusedCountShowsItsOldValue)
{
    XmTextFieldSetString(widget(I131), const_cast<char*>("300"));
    XmTextFieldSetString(widget(I18), const_cast<char*>("9"));
    EXPECT_EQ(maj_state_general(2, 131, 0, 300, 0.0, nullptr, 0), 0);
    EXPECT_EQ(maj_state_general(2, 18, 0, 9, 0.0, nullptr, 0), 0);
    settle();
    EXPECT_EQ(istate[IS_CARACTERE_HACHURE], 65);
    EXPECT_EQ(istate[IS_DECIMALES_COTE], 3);
    EXPECT_EQ(champ(I131), "65");
    EXPECT_EQ(champ(I18), "9");
}

}  // namespace
