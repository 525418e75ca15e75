// Information records of elements: written and read with their fields' lengths, a small
// attribute record grown, removal of the first selected element's record, and the records
// saved with the piece and read back.
#include "ge_man12.h"

#include "ge_screen.h"

#include "ba_ord.h"
#include "ba_pce.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"

#include <string>

namespace {

class InfoRecord : public getest::Screen {
protected:
    static INFO_GEOM info(const std::string& d, int type, const std::string& v)
    {
        INFO_GEOM i;
        init_info_geom(&i);
        snprintf(i.designation, sizeof i.designation, "%s", d.c_str());
        i.type = static_cast<unsigned char>(type);
        snprintf(i.valeur, sizeof i.valeur, "%s", v.c_str());
        return i;
    }
    static int seg(double x) { return element(2, {x, 0, 0, x, 10, 0}); }
    zvtest::TempDir fic_;
};

TEST_F(InfoRecord, InitialRecord)
{
    INFO_GEOM i;
    memset(&i, 'x', sizeof i);
    EXPECT_EQ(init_info_geom(&i), 0);
    EXPECT_STREQ(i.designation, "");
    EXPECT_EQ(i.type, 3);
    EXPECT_STREQ(i.valeur, "");
}

// A record on an element without one makes one flag and two texts; reading gives it back; a
// second write overwrites it in place. An element without a record answers 0, untouched.
TEST_F(InfoRecord, WriteReadOverwrite)
{
    const int a = seg(0), b = seg(5);
    EXPECT_EQ(ecrit_info_elt(a, info("Length", 1, "12.5")), 0);
    ATT att;
    init_triatt(&att);
    ASSERT_EQ(l_struct_att_elt(&att, a), 1);
    EXPECT_EQ(att.nbb, 1);
    EXPECT_EQ(att.nbs, 2);
    EXPECT_EQ(att.nbe, 0);
    EXPECT_EQ(att.nbd, 0);
    INFO_GEOM lu = info("?", 9, "?");
    EXPECT_EQ(lit_info_elt(a, &lu), 1);
    EXPECT_STREQ(lu.designation, "Length");
    EXPECT_EQ(lu.type, 1);
    EXPECT_STREQ(lu.valeur, "12.5");
    EXPECT_EQ(ecrit_info_elt(a, info("Mass", 3, "heavy")), 0);
    EXPECT_EQ(lit_info_elt(a, &lu), 1);
    EXPECT_STREQ(lu.designation, "Mass");
    EXPECT_EQ(lu.type, 3);
    EXPECT_STREQ(lu.valeur, "heavy");
    INFO_GEOM rien = info("?", 9, "?");
    EXPECT_EQ(lit_info_elt(b, &rien), 0);
    EXPECT_STREQ(rien.designation, "?");
    EXPECT_EQ(rien.type, 9);
}

// Texts that fill their fields stay within them: 39 and 255 characters, ended.
TEST_F(InfoRecord, FullFields)
{
    const int a = seg(0);
    INFO_GEOM i;
    init_info_geom(&i);
    memset(i.designation, 'D', sizeof i.designation);  // not ended
    memset(i.valeur, 'V', sizeof i.valeur);
    i.type = 2;
    ecrit_info_elt(a, i);
    INFO_GEOM lu;
    ASSERT_EQ(lit_info_elt(a, &lu), 1);
    EXPECT_EQ(std::string(lu.designation), std::string(39, 'D'));
    EXPECT_EQ(std::string(lu.valeur), std::string(255, 'V'));
}

// An attribute record with no flag and one text grows; its doubles and first text beyond the
// record's slots are kept.
TEST_F(InfoRecord, SmallRecordGrows)
{
    const int a = seg(0);
    ATT att;
    init_triatt(&att);
    att.nbd = 2;
    att.adrdou = static_cast<double*>(mallocC(2 * sizeof(double)));
    att.adrdou[0] = 1.5, att.adrdou[1] = -2;
    att.nbs = 1;
    att.adrstr = static_cast<char(*)[256]>(mallocC(256));
    snprintf(att.adrstr[0], 256, "old");
    e_struct_att_elt(&att, a);
    ecrit_info_elt(a, info("Name", 3, "val"));
    ATT lu;
    init_triatt(&lu);
    ASSERT_EQ(l_struct_att_elt(&lu, a), 1);
    EXPECT_EQ(lu.nbb, 1);
    EXPECT_EQ(lu.nbs, 2);
    ASSERT_EQ(lu.nbd, 2);
    EXPECT_EQ(lu.adrdou[0], 1.5);
    EXPECT_EQ(lu.adrdou[1], -2);
    EXPECT_EQ(lu.adrbit[0], 3);
    EXPECT_STREQ(lu.adrstr[0], "Name");
    EXPECT_STREQ(lu.adrstr[1], "val");
}

// Without a selection removal hands over to the selection command.
TEST_F(InfoRecord, RemoveWithoutSelection)
{
    const int a = seg(0);
    ecrit_info_elt(a, info("K", 1, "1"));
    const std::string avant = state();
    nofo_select = 0;
    EXPECT_EQ(supp_infos_geom(554, 0), 500);
    EXPECT_EQ(nofo_select, 554);
    EXPECT_EQ(state(), avant);
    INFO_GEOM lu;
    EXPECT_EQ(lit_info_elt(a, &lu), 1);
}

// Removal takes the whole attribute record of the first selected element only, and clears the
// selection marks.
TEST_F(InfoRecord, RemoveFirstSelected)
{
    const int a = seg(0), b = seg(5), c = seg(9);
    for (int n : {a, b, c}) ecrit_info_elt(n, info("K", 1, std::to_string(n)));
    e_manip(b), e_manip(c);
    EXPECT_EQ(supp_infos_geom(554, 0), 0);
    INFO_GEOM lu;
    EXPECT_EQ(lit_info_elt(a, &lu), 1);
    EXPECT_EQ(lit_info_elt(b, &lu), 0);
    EXPECT_EQ(tes_att_elt(b), 0);
    EXPECT_EQ(lit_info_elt(c, &lu), 1);
    for (int n : {a, b, c}) EXPECT_EQ(l_manip(n), 0) << n;
}

// The records are saved with the piece and read back with it.
TEST_F(InfoRecord, SavedAndReadBack)
{
    const int premier = dernier_elt() + 1;
    seg(0);
    const int b = seg(5);
    ecrit_info_elt(b, info("Ref", 1, "42"));
    ASSERT_EQ(ecrit_bdd_elt_general(2, fic_.path().c_str(), "INF.PCE", "INF.SAT", ""), 1);
    for (int n = premier; !fin_elt(n); n++) sup_bdd_elt(n);
    char nom[256] = "";
    ASSERT_EQ(lire_bdd_elt_general(0, fic_.path().c_str(), "INF.PCE", "INF.SAT", nom), 1);
    int avec = 0, sans = 0;
    for (int n = 4; !fin_elt(n); n++) {
        if (!valid_elt(n) || l_type(n) != 2) continue;
        INFO_GEOM lu;
        if (lit_info_elt(n, &lu) == 1) {
            avec++;
            EXPECT_STREQ(lu.designation, "Ref");
            EXPECT_EQ(lu.type, 1);
            EXPECT_STREQ(lu.valeur, "42");
        } else {
            sans++;
        }
    }
    EXPECT_EQ(avec, 1);
    EXPECT_EQ(sans, 1);
}

}  // namespace
