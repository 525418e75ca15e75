// Search at a point through the programming interface over a real element table: what the search
// found, the planes read from the table, the extremity rule, the arguments the search was given.
#include <gtest/gtest.h>

#include "ag_dia.h"
#include "agc_dia.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ag_script_recherche.h"
#include "ge_rch.h"

#include <cstring>

namespace {

// Each test gets a table of 14 elements under a limit of 64, a scripted search, and cleared
// exchange buffers. The limit itself, MAXELT_gen, doubles as the number that means no element, so
// real element numbers stay below it.
class Recherche : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        // The limit is saved, then lowered before the table is allocated; TearDown frees the table
        // before putting the limit back, so the two agree as long as the table exists.
        ancien_ = MAXELT_gen;
        MAXELT_gen = 64;
        ASSERT_NE(alloue_glo_elt(), 0);
        // Element n of type types[n] in plane 10 + n.
        const int types[] = {1, 2, 3, 5, 6, 9, 19, 66, 200, 201, 202, 203, 199, 100};
        // Numbers must be handed out in order from 0, since the tests name elements by their place
        // in types: element 9 has type 201 and plane 19, element 12 has type 199 and plane 22.
        for (int n = 0; n < int(sizeof types / sizeof *types); n++) {
            ASSERT_EQ(aj_bdd_elt(), n);
            ASSERT_EQ(e_type(types[n], n), 1);
            ASSERT_EQ(e_plan(10 + n, n), 1);
        }
        script_recherche = SCRIPT_RECHERCHE{};
        recherche_scriptee = true;
        ag_raz_buffers();
        istate[IS_COUCHE] = 42;
    }
    void TearDown() override
    {
        script_recherche = SCRIPT_RECHERCHE{};
        recherche_scriptee = false;
        ag_raz_buffers();
        desalloue_glo_elt();
        MAXELT_gen = ancien_;
        desalloue_init();
    }
    int ancien_ = 0;
};

TEST_F(Recherche, InitClearsAllButTheCommonPoint)
{
    AGT_RECHERCHE r;
    // The 0x5a fill makes a cleared field differ from an untouched one; the copy in avant then
    // shows that typdef, trouve, valid and pt kept their bytes.
    memset(&r, 0x5a, sizeof r);
    AGT_RECHERCHE avant = r;
    EXPECT_EQ(init_recherche(&r), 0);
    EXPECT_EQ(r.pos1, MAXELT_gen);
    EXPECT_EQ(r.pos2, MAXELT_gen);
    for (int v : {r.typ1, r.typ2, r.ext1, r.ext2, r.npl1, r.npl2, r.sup1, r.sup2, r.cact, r.nbelt})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(r.typdef, avant.typdef);
    EXPECT_EQ(r.trouve, avant.trouve);
    EXPECT_EQ(r.valid, avant.valid);
    EXPECT_EQ(memcmp(r.pt, avant.pt, sizeof r.pt), 0);
}

TEST_F(Recherche, UnlimitedKinds)
{
    // Both edges of the range are tried, 2 and 8 beside 3 and 7; a negative number and larger ones
    // must give 0 as well.
    struct Case {
        int elt, attendu;
    } cases[] = {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {0, 0}, {1, 0}, {2, 0}, {8, 0}, {13, 0}, {-1, 0}, {40, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(agt_elt_illimite(c.elt), c.attendu) << c.elt;
}

// Elements found, with the search mode (bufi[5]) and the two-element switch (bufi[6]): planes
// from the table, extremity rule on both, pos2 the element limit for one element found.
TEST_F(Recherche, ElementsFoundAtAPoint)
{
    const int L = 64;
    // With a nonzero mode, the end of a found element becomes 1 unless it is 2, so the 5 of the
    // second element becomes 1. Types 200 and 201 keep theirs: 7 stays 7 for type 201 but becomes
    // 1 for type 203.
    struct Case {
        const char* nom;
        int mode, deux;
        int nombre, types[2], elements[2], ext[2];
        int n, pos1, pos2, ext1, ext2, typ2, npl1, npl2;
    } cases[] = {
        {"nothing", 1, 0, 0, {0, 0}, {0, 0}, {0, 0}, 0, L, L, 0, 0, 0, 0, 0},
        {"one segment, end 0 becomes 1", 1, 0, 1, {2, 0}, {1, 0}, {0, 0}, 1, 1, L, 1, 0, 0, 11, 0},
        {"one segment, end 2 stays", 1, 0, 1, {2, 0}, {1, 0}, {2, 0}, 1, 1, L, 2, 0, 0, 11, 0},
        {"no search mode: end kept", 0, 0, 1, {2, 0}, {1, 0}, {0, 0}, 1, 1, L, 0, 0, 0, 11, 0},
        {"block keeps its code", 1, 0, 1, {201, 0}, {9, 0}, {7, 0}, 1, 9, L, 7, 0, 0, 19, 0},
        {"type 203 is no block", 1, 0, 1, {203, 0}, {11, 0}, {7, 0}, 1, 11, L, 1, 0, 0, 21, 0},
        {"type 199 is no block", 3, 0, 1, {199, 0}, {12, 0}, {5, 0}, 1, 12, L, 1, 0, 0, 22, 0},
        {"two elements", 1, 1, 2, {2, 3}, {1, 2}, {0, 5}, 2, 1, 2, 1, 1, 3, 11, 12},
        {"two elements, ends 2 and block", 2, 1, 2, {200, 2}, {8, 1}, {4, 2}, 2, 8, 1, 4, 2, 2, 18, 11},
        {"two asked, one found", 1, 1, 1, {6, 0}, {4, 0}, {3, 0}, 1, 4, L, 1, 0, 0, 14, 0},
        {"two found, one asked", 1, 0, 2, {2, 3}, {1, 2}, {0, 0}, 1, 1, L, 1, 0, 0, 11, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        SCRIPT_RECHERCHE& s = script_recherche;
        s = SCRIPT_RECHERCHE{};
        s.nombre = c.nombre;
        memcpy(s.type, c.types, sizeof s.type);
        memcpy(s.element, c.elements, sizeof s.element);
        memcpy(s.extremite, c.ext, sizeof s.extremite);
        bufi[2] = 67;
        bufi[3] = 5;
        bufi[5] = c.mode;
        bufi[6] = c.deux;
        bufr[0] = 1;
        AGT_RECHERCHE r;
        // Filled with 0x11 so that a field the call fails to write shows up as a wrong value, in
        // particular the second element's fields when only one is found.
        memset(&r, 0x11, sizeof r);
        EXPECT_EQ(agt_recherche(3, 12.5, -4.25, &r), c.n);
        EXPECT_EQ(r.pos1, c.pos1);
        EXPECT_EQ(r.pos2, c.pos2);
        EXPECT_EQ(r.ext1, c.ext1);
        EXPECT_EQ(r.ext2, c.ext2);
        EXPECT_EQ(r.typ1, c.nombre ? c.types[0] : 0);
        EXPECT_EQ(r.typ2, c.typ2);
        EXPECT_EQ(r.npl1, c.npl1);
        EXPECT_EQ(r.npl2, c.npl2);
        EXPECT_EQ(r.cact, 42);
        EXPECT_EQ(s.appels, 1);
        EXPECT_EQ(s.mode, c.mode);
        EXPECT_EQ(s.nofo, 67);
        EXPECT_EQ(s.debut, 5);
        EXPECT_EQ(s.fenetre, 3);
        EXPECT_EQ(s.x, 12.5);
        EXPECT_EQ(s.y, -4.25);
        for (int k = 0; k < 10; k++)
            EXPECT_EQ(bufi[k], 0);
        EXPECT_EQ(bufr[0], 0.0);
    }
}

// The trajectory domain asks the machining search, which this system does not contain: nothing
// is found and the element search is not asked.
TEST_F(Recherche, TrajectoryDomain)
{
    // The script is ready to find an element, so a call that reached the element search would
    // raise appels above 0.
    script_recherche.nombre = 1;
    bufi[7] = 1;
    bufi[5] = 1;
    AGT_RECHERCHE r;
    EXPECT_EQ(agt_recherche(1, 0, 0, &r), 0);
    EXPECT_EQ(script_recherche.appels, 0);
    // In this domain MAXPRO_gen, not MAXELT_gen, is the number that stands for nothing found.
    EXPECT_EQ(r.pos1, MAXPRO_gen);
    EXPECT_EQ(r.npl2, 0);
    EXPECT_EQ(r.cact, 0);
    for (int k = 0; k < 10; k++)
        EXPECT_EQ(bufi[k], 0);
}

}  // namespace
