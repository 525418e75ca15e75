// The solid panels' reactions on a real panel shown on the shared X server: the items a solid
// flag or count enables and disables are enabled and disabled on screen.
#include "gx_test.h"

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_etf.h"
#include "bd_gen.h"
#include "bd_max.h"
#include "io_fic.h"
#include "io_pan.h"
#include "zvacis.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One panel holding every item the solid handler enables or disables; the items in this order.
const char* const PANELS = R"(#:ZONE_PANELS
DEBUT
|TITRE||Solids|
|NOFO|30100|
|TAILLE|520,420|
|REFERENCE|10|
|BSTATE|131|0|1||Flag 131|10,20|
|RSTATE|120|0|1||Real 120|30,200,8|
|RSTATE|157|0|1||Real 157|50,200,8|
|BSTATE|391|0|1||Flag 391|70,20|
|RSTATE|168|0|1||Real 168|90,200,8|
|RSTATE|169|0|1||Real 169|110,200,8|
|RSTATE|170|0|1||Real 170|130,200,8|
|BSTATE|102|0|1||Flag 102|150,20|
|ISTATE|138|0|1||Int 138|170,200,8|
|RSTATE|122|0|1||Real 122|190,200,8|
|BSTATE|103|0|1||Flag 103|210,20|
|BSTATE|314|0|1||Flag 314|230,20|
|ISTATE|312|0|1||Int 312|250,200,8|
|RSTATE|145|0|1||Real 145|270,200,8|
|RSTATE|314|0|1||Real 314|290,200,8|
|RSTATE|315|0|1||Real 315|310,200,8|
|RSTATE|316|0|1||Real 316|330,200,8|
|RSTATE|317|0|1||Real 317|350,200,8|
|BSTATE|132|0|1||Flag 132|370,20|
|RSTATE|121|0|1||Real 121|390,200,8|
|BSTATE|133|0|1||Flag 133|410,20|
|RSTATE|251|0|1||Real 251|430,200,8|
|BSTATE|105|0|1||Flag 105|450,20|
|RSTATE|250|0|1||Real 250|470,200,8|
FIN
FIN_PANELS
)";

enum { B131, R120, R157, B391, R168, R169, R170, B102, I138, R122, B103, B314, I312, R145, R314, R315, R316, R317, B132, R121, B133, R251, B105, R250 };

class SolidPanel : public gxtest::Graphics {
  protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        affecte_tolc(1e-4, 1e-8, 4 * atan(1.0), 999999999.9);
        dir_.write("PAN_COMM.DAT", PANELS);
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        istate[IS_DECIMALES_NOMBRES] = 4;
        ASSERT_TRUE(montre_panels(10));
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        ferme_bdd();
        Graphics::TearDown();
    }
    static Widget widget(int item) { return widget_item(item); }
    bool sensible(int item) { return XtIsSensitive(widget(item)); }
    std::vector<bool> sensibles(const std::vector<int>& items)
    {
        settle();
        std::vector<bool> v;
        for (int i : items) v.push_back(sensible(i));
        return v;
    }

    zvtest::TempDir dir_;
};

using V = std::vector<bool>;

// Each flag or count as the user sets it: the items that depend on it follow on screen.
TEST_F(SolidPanel, DependentItemsFollowOnScreen)
{
    struct Cas {
        int genre, item, valeur;
        std::vector<int> items;
        V attendu;
    };
    const std::vector<Cas> cas = {
        {1, 131, 0, {R120, R157}, {false, false}},
        {1, 131, 1, {R120, R157}, {true, true}},
        {1, 391, 1, {R157, R168, R169, R170}, {true, false, false, false}},
        {1, 391, 0, {R157, R168, R169, R170}, {false, true, true, true}},
        {1, 102, 1, {I138, R122}, {false, false}},
        {1, 102, 0, {I138, R122}, {true, true}},
        {1, 103, 1, {B314}, {false}},
        {1, 103, 0, {B314}, {true}},
        {2, 312, 2, {R145, R314, R315, R316, R317}, {false, false, false, false, false}},
        {2, 312, 4, {R145, R314, R315, R316, R317}, {true, true, true, true, true}},
        {2, 312, 5, {R145, R314, R315, R316, R317}, {true, true, true, false, false}},
        {2, 312, 9, {R145, R314, R315, R316, R317}, {true, true, true, false, false}},
        {1, 132, 0, {R121, R122}, {false, false}},
        {1, 133, 0, {R251}, {false}},
        {1, 105, 1, {R250}, {true}},
        {1, 105, 0, {R250}, {false}},
        {1, 130, 1, {R168, R169, R170}, {true, true, true}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(acis_maj_state(c.genre, c.item, c.valeur, 0, nullptr, 0), 1);
        EXPECT_EQ(sensibles(c.items), c.attendu)
            << c.item << " " << c.valeur;
    }
    // The other items are left as they were: still enabled.
    EXPECT_EQ(sensibles({B131, B391, B102, B103, I312, B132, B133, B105}), V(8, true));
    screenshot("solid_panel");
}

// A chamfer unsets the variable radius on screen as in the state.
TEST_F(SolidPanel, AChamferUnsetsTheVariableRadius)
{
    bstate[BS_RAYON_VARIABLE_RACCORD] = 1;
    EXPECT_EQ(maj_state_general(1, 103, 0, 1, 0.0, nullptr, 0), 0);
    EXPECT_EQ(bstate[BS_CHANFREIN_SOLIDE], 1);
    EXPECT_EQ(bstate[BS_RAYON_VARIABLE_RACCORD], 0);
    EXPECT_FALSE(sensibles({B314})[0]);
}

}  // namespace
