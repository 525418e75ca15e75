// Every function code of the shipped menu files reaches a command through the dispatcher: a row
// of this library's tables, or the dispatcher of a library that serves the code's module, never
// nothing and never the absent machining module.
#include "ap_app.h"
#include "ap_svc.h"
#include "zvacis.h"
#include "zvgda.h"
#include "zvlwk.h"
#include "zvogl.h"

#include <gtest/gtest.h>

#include "zvtest.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Codes that never reach the dispatcher: 0 (a separator, or ask again) and 99 (the control loop
// ends the work); 50000 to 55999 are the interaction layer's own buttons (a panel, the colour
// button 50162).
bool hors_dispatcher(int code) { return code == 0 || code == 99 || (code >= 50000 && code < 56000); }

TEST(ShippedMenus, EveryCodeReachesACommand)
{
    const std::set<COMMANDE_AP> autres = {appel_aci_geo, appel_lwk_geo, appel_opengl, appel_gdao};
    int vus = 0, ailleurs = 0;
    for (const auto& e : std::filesystem::directory_iterator(ZV_DATA_DIR)) {
        const std::string nom = e.path().filename().string();
        if (nom.rfind("MNU_", 0) != 0) continue;
        const std::vector<zvtest::MenuEntry> entrees = zvtest::menu_entries(e.path());
        EXPECT_GT(entrees.size(), 20u) << nom;
        for (const zvtest::MenuEntry& m : entrees) {
            if (hors_dispatcher(m.code)) continue;
            ++vus;
            const COMMANDE_AP c = commande_fonction(m.code);
            EXPECT_NE(c, nullptr) << nom << ": " << m.line << " reaches no command";
            EXPECT_NE(c, appel_usinages) << nom << ": " << m.line << " reaches the absent machining module";
            if (autres.count(c)) ++ailleurs;
        }
    }
    EXPECT_GT(vus, 300);
    EXPECT_GT(ailleurs, 0);
}

// The question follows the dispatcher's own routes: a table row gives its command, a code
// without one gives nothing, another library's module gives its dispatcher.
TEST(ShippedMenus, TheQuestionFollowsTheRoutes)
{
    const struct {
        int code;
        COMMANDE_AP attendue;
    } cas[] = {
        {-100, nullptr},          {0, nullptr},
        {19, zoom},               {3, nullptr},
        {36, traite_dmoins},      {1030, monit_fichier_piece},
        {75, appel_usinages},     {262, appel_usinages},
        {300, nullptr},           {30100, appel_aci_geo},
        {30300, appel_lwk_geo},   {30601, appel_opengl},
        {25049, appel_gdao},      {9100, v4_exterieurs},
        {2950, nullptr},          {20400, nullptr},
    };
    for (const auto& c : cas) EXPECT_EQ(commande_fonction(c.code), c.attendue) << c.code;
    // A table row of each module of this library.
    for (int code : {213, 403, 412, 473, 500, 570, 302, 9002, 20003, 20220, 20320, 751})
        EXPECT_NE(commande_fonction(code), nullptr) << code;
}

}  // namespace
