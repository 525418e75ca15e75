// Fixtures of the sheet tests: a fresh piece database in slot 0 and the sheet's own database in
// slot 3 with the state blocks, headless or with the window layer on a private X server; the
// sheet model starts empty and is freed after each test.
#pragma once

#include "gx_test.h"

#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "gd_listes.h"
#include "io_fic.h"
#include "zvtables.h"
#include "zvtest.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace gdtest {

// The choices handed to the panel layer's choice items, in call order: the test program notes
// them in its place (tests/gd_papier_test.cpp).
struct Choix {
    int famille, item;
    std::vector<std::string> textes;
};
inline std::vector<Choix> choix_vus;

// The databases of a sheet: slot 0 (of that many elements) and slot 3 open, slot 3 current.
inline void ouvre_bases(const zvtest::TempDir& dir, int elements = 300)
{
    dir.write("INI_MBDD.MAX", "MAXELT " + std::to_string(elements) + "\n");
    ASSERT_EQ(initialise_globales_bdd(dir.path().c_str()), 0);
    ASSERT_EQ(ouvre_bdd(), 0);
    affecte_maxi_bdd_annexes(3, 300, 10, 10, 10);
    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    ASSERT_EQ(passerelle_bdd(3), 3);
    affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
    snprintf(sstate[1], LONG_SSTATE, "%s", dir.path().c_str());
    snprintf(sstate[5], LONG_SSTATE, "%s", dir.path().c_str());
    rstate[RS_COEF_UNITE] = 1;
    char t[256];
    init_msg_std();
    const std::string msg = zvtest::data_file("msg").string();
    ASSERT_EQ(f_er_open(msg.c_str(), t), 0) << t;
    ASSERT_EQ(f_me_open(msg.c_str(), t), 0) << t;
    gd_init_liste_bdd();
    gd_init_liste_fen();
    gd_init_tab_ind_fen();
}

inline void ferme_bases()
{
    gd_free_liste_bdd();
    gd_free_liste_fen();
    f_me_close();
    f_er_close();
    ferme_bdd();
}

// Headless: the allocator, the state blocks and the two databases.
class Feuille : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ouvre_bases(dir_);
    }
    void TearDown() override
    {
        ferme_bases();
        desalloue_init();
        desalloue_allocC();
        zvtest::oublie_tables_allocateur();
    }
    zvtest::TempDir dir_;
};

}  // namespace gdtest
