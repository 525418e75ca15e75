// The renderer's door into the modeller: the routes of every rendering code, the kit calls of
// the start and the stop in their order, a start that fails at each kit step and undoes it, the
// width of the parallel view, and the property "prop_zor" on primitives the kit makes.
#include "ap_lwk.h"
#include "ba_dem.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "gr_ent.h"
#include "lw_ini.h"
#include "zvlwk.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

namespace {

class Renderer : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        journal_ = (dir_ / "journal.txt").string();
        setenv("ZV_JOURNAL", journal_.c_str(), 1);
        journal_relu();
        rkit_fail_call(nullptr);
    }
    void TearDown() override
    {
        rkit_journal(0);
        rkit_fail_call(nullptr);
        unsetenv("ZV_JOURNAL");
        journal_relu();
        WorkDir::TearDown();
    }
    std::vector<std::string> lu()
    {
        std::vector<std::string> l;
        std::ifstream in(journal_);
        for (std::string s; std::getline(in, s);)
            l.push_back(s);
        std::filesystem::remove(journal_);
        return l;
    }
    static std::vector<std::string> appels()
    {
        std::vector<std::string> l;
        for (int32_t i = 0; i < rkit_journal_size(); i++)
            l.push_back(rkit_journal_at(i));
        return l;
    }
    static std::array<int32_t, LI_KIND_COUNT> vivants()
    {
        std::array<int32_t, LI_KIND_COUNT> n{};
        for (int k = 1; k < LI_KIND_COUNT; k++)
            n[size_t(k)] = rkit_live(k);
        return n;
    }
    std::string journal_;
};

TEST_F(Renderer, EveryRenderingCodeReachesItsCommandOrNothing)
{
    // The render command, the list rebuild and the ground colour panels are real and want the
    // screen: the render road's tests follow them. The heliodon, the camera command, the
    // rebuild of the camera elements, the texture library, the composites panel and mosaic, the
    // lamp command and the lamps' rebuild are real too: their own tests follow them, the material
    // dialog 30321 in the dialog's tests. The sections and facades want the screen: the section
    // tests follow them. The lamp edit of element 0, not a lamp, does nothing. Every other code
    // notes nothing (the image-file commands 30328 and 30329 are followed in the driver's tests,
    // the texture library 30326 in the texture tests, the batch panel 30323 in the batch tests).
    const std::set<int> ecran = {30300, 30301, 30302, 30303, 30304, 30305, 30306, 30307, 30312, 30313, 30314, 30315,
                                 30316, 30318, 30319, 30320, 30321, 30322, 30325, 30326, 30327, 30340, 30412, 30415,
                                 30416};
    for (int code = 30300; code <= 30499; code++) {
        if (ecran.count(code))
            continue;
        EXPECT_EQ(appel_lwk_geo(code, 0), 0) << code;
        const auto l = lu();
        EXPECT_TRUE(l.empty()) << code << " reached " << l[0];
        // The work-plane number is shown only while a command of module 3 runs.
        EXPECT_EQ(test_affichage_noplan(), 0) << code;
    }
    // Codes of other modules, and each module entry given the other's codes.
    for (int code : {30299, 30500, 30099, 20300, 0, -30300}) {
        EXPECT_EQ(appel_lwk_geo(code, 0), 0) << code;
        EXPECT_TRUE(lu().empty()) << code;
    }
    EXPECT_EQ(appel_lwk_geo_monit(30412, 0), 0);
    EXPECT_EQ(appel_lwk_geo_exec(30300, 0), 0);
    EXPECT_TRUE(lu().empty());
}

const std::vector<std::string> appels_demarrage = {
    "LiInitialise", "LiControlSet", "LiDriverCreate", "LiDriverSet", "LiDriverFindFromName",
    "LiDriverFindFromName", "LiDriverFindFromName", "LiDriverFindFromName", "LiDriverFindFromName",
    "LiSystemStart", "LiCallBackSet", "lws_modez_displacement", "lws_auto_axis_xy_texture_space",
    "LiPrimitiveDeclareProperty", "LiPropertySetCallBack", "LiPropertySetCallBack",
    "LiPropertySetCallBack", "LiViewCreate", "LiViewSet", "LiControlSet"};

// The calls without those of the tables' materials and shaders, which go into tables.
std::vector<std::string> hors_tables(const std::vector<std::string>& a, std::vector<std::string>* tables)
{
    static const std::set<std::string> materiaux = {"LiMaterialCreate", "LiMaterialSetShader", "LiMaterialGetShader",
                                                    "LiMaterialDestroy", "LiShaderCreate",      "LiShaderSetArg",
                                                    "LiShaderDestroy"};
    std::vector<std::string> reste;
    tables->clear();
    for (const std::string& n : a)
        (materiaux.count(n) ? *tables : reste).push_back(n);
    return reste;
}

TEST_F(Renderer, StartAndStopMakeTheirKitCallsInOrder)
{
    for (int tour = 0; tour < 2; tour++) {
        rkit_journal(1);
        ASSERT_EQ(ouvre_lightworks(nullptr), 0);
        // The rendering tables make their materials between the view and the last control.
        std::vector<std::string> tables;
        const std::vector<std::string> depart = appels();
        EXPECT_EQ(hors_tables(depart, &tables), appels_demarrage);
        EXPECT_EQ(std::vector<std::string>(depart.end() - 1 - long(tables.size()), depart.end() - 1), tables);
        EXPECT_TRUE(lu().empty());
        // What the start left in the kit.
        EXPECT_EQ(rkit_current_driver(), v_driver);
        EXPECT_EQ(rkit_current_view(), lwk_vue);
        _data d{};
        ASSERT_EQ(rkit_driver_answer(v_driver, 6, &d), LI_STATUS_OK);
        EXPECT_STREQ(d.value.s, "lidrvlwk");
        ASSERT_EQ(rkit_driver_answer(v_driver, 11, &d), LI_STATUS_OK);
        EXPECT_STREQ(d.value.s, "Driver image ZorvanC");
        ASSERT_EQ(rkit_control(0x1A0011, &d), LI_STATUS_OK);
        EXPECT_EQ(d.type, 39);
        EXPECT_EQ(d.value.i, 1);
        ASSERT_EQ(rkit_control(0x190004, &d), LI_STATUS_OK);
        EXPECT_EQ(d.type, 6);
        EXPECT_EQ(d.value.i, 1);
        const LiDriver files[] = {tga_driver, tif_driver, lwi_driver, ps_driver, bmp_driver};
        const char* names[] = {"lidrvtga", "lidrvtif", "lidrvlwi", "lidrvps", "lidrvbmp"};
        for (int i = 0; i < 5; i++) {
            ASSERT_NE(files[i], 0u) << names[i];
            EXPECT_EQ(LiDriverFindFromName(names[i]), files[i]);
        }
        EXPECT_NE(LiShaderCreate(LI_SHADER_DISPLACEMENT, "modez"), 0u);
        rkit_journal(1);
        EXPECT_EQ(ferme_lightworks(), 0);
        const std::vector<std::string> arret = appels();
        EXPECT_EQ(hors_tables(arret, &tables), (std::vector<std::string>{"LiViewDestroy", "LiTerminate"}));
        EXPECT_EQ(std::vector<std::string>(arret.begin(), arret.begin() + long(tables.size())), tables);
        for (int k = 1; k < LI_KIND_COUNT; k++)
            EXPECT_EQ(rkit_live(k), 0) << k;
        EXPECT_EQ(v_driver, 0u);
        EXPECT_EQ(lwk_vue, 0u);
    }
}

TEST_F(Renderer, AStartThatFailsStopsTheKitAgain)
{
    for (const char* appel : {"LiInitialise", "LiDriverCreate", "LiSystemStart", "LiViewCreate"}) {
        rkit_fail_call(appel);
        EXPECT_EQ(ouvre_lightworks(nullptr), 1) << appel;
        std::array<int32_t, LI_KIND_COUNT> zero{};
        EXPECT_EQ(vivants(), zero) << appel;
        EXPECT_EQ(v_driver, 0u) << appel;
        EXPECT_EQ(lwk_vue, 0u) << appel;
        EXPECT_EQ(lwk_propriete_prim, 0u) << appel;
        EXPECT_EQ(LiSystemStart(), LI_STATUS_NOT_STARTED) << appel;
        // The renderer then starts as if nothing had happened.
        ASSERT_EQ(ouvre_lightworks(nullptr), 0) << appel;
        ferme_lightworks();
    }
}

TEST_F(Renderer, TheParallelViewTakesTheLargerExtent)
{
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-1000, 1000);
    std::vector<std::array<double, 4>> cases = {{0, 0, 0, 0}, {1, 1, 3, 3}, {-5, 5, 0, 0}, {0, 0, -5, 7}};
    for (int i = 0; i < 30; i++)
        cases.push_back({u(g), u(g), u(g), u(g)});
    for (const auto& c : cases) {
        for (int i = 0; i < 4; i++)
            rstate[RS_ZONE_XMIN + i] = c[size_t(i)];
        ASSERT_EQ(ouvre_lightworks(nullptr), 0);
        const double dx = c[1] - c[0], dy = c[3] - c[2];
        EXPECT_EQ(rstate[RS_TAILLE_CAMERA], dx > dy ? dx : dy);
        ferme_lightworks();
    }
}

std::vector<uint32_t> prop_zor(LiPrimitive p)
{
    _data d{};
    if (LiPrimitiveGetProperty(p, lwk_propriete_prim, &d) != LI_STATUS_OK || !d.value.p)
        return {};
    const auto* r = static_cast<const PROP_ZOR*>(d.value.p);
    return {r->attributs, r->element};
}

TEST_F(Renderer, EveryPrimitiveCarriesARecordOfItsOwn)
{
    ASSERT_EQ(ouvre_lightworks(nullptr), 0);
    const double q[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = const_cast<double*>(q);
    const LiPrimitive p = LiPrimitiveCreatePolygon(3, 1, &token, &r);
    EXPECT_EQ(prop_zor(p), (std::vector<uint32_t>{0, 0}));
    // Colour 3, layer 12, line type 2, thickness 1 of element 417.
    PROP_ZOR rec{3u | 12u << 8 | 2u << 16 | 1u << 24, 417};
    _data d{};
    d.type = LI_DATA_RECORD;
    d.value.p = &rec;
    ASSERT_EQ(LiPrimitiveSetProperty(p, lwk_propriete_prim, &d), LI_STATUS_OK);
    const LiPrimitive c = LiPrimitiveCopy(p);
    EXPECT_EQ(prop_zor(c), (std::vector<uint32_t>{rec.attributs, 417}));
    PROP_ZOR autre{5, 9};
    d.value.p = &autre;
    LiPrimitiveSetProperty(c, lwk_propriete_prim, &d);
    EXPECT_EQ(prop_zor(p), (std::vector<uint32_t>{rec.attributs, 417}));
    EXPECT_EQ(prop_zor(c), (std::vector<uint32_t>{5, 9}));
    // The default answers with zeros that outlive the call.
    _data def{};
    ASSERT_EQ(lwk_propriete_prim_default(p, &def), 0);
    EXPECT_EQ(def.type, 2);
    EXPECT_EQ(static_cast<const PROP_ZOR*>(def.value.p)->attributs, 0u);
    EXPECT_EQ(static_cast<const PROP_ZOR*>(def.value.p)->element, 0u);
    ferme_lightworks();
}

} // namespace
