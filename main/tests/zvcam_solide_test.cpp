// The solid commands reached from the keyboard of a running zvcam: each code typed reaches its
// entry, the program goes on and ends cleanly.
#include <gtest/gtest.h>

#include "zvcam_program.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

Geste tape(const char* code, const char* entree)
{
    Geste g = frappe(code);
    g.attendu = entree;
    return g;
}

TEST_F(Program, SolidCodesTypedReachTheirCommands)
{
    Geste vue = regarde([&](Display*, int, int) {
        if (const char* dir = getenv("ZV_SHOT_DIR")) {
            const std::string c = "import -display " + x_->name() + " -window root " + dir + "/solid_codes.png";
            if (system(c.c_str()) != 0) ADD_FAILURE() << c;
        }
    });
    const Execution r = run("", "",
                            {tape("!30100", "acis_objet_elevation"), tape("!30200", "exec_acis_objet_elevation"),
                             tape("!30113", "acis_objet_boolean"), tape("!30105", ""), vue, FIN});
    ASSERT_EQ(r.status, 0) << r.sortie;
    const std::vector<std::string> attendus = {"acis_objet_elevation", "exec_acis_objet_elevation",
                                               "acis_objet_boolean"};
    auto it = r.journal.begin();
    for (const std::string& a : attendus) {
        it = std::find(it, r.journal.end(), a);
        ASSERT_NE(it, r.journal.end()) << a;
    }
    EXPECT_EQ(r.journal.back(), "desalloue_allocC");
}

}  // namespace
