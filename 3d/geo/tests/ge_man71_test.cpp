// Information records of elements: written and read with their fields' lengths, a small
// attribute record grown, removal of the first selected element's record, and the records
// saved with the piece and read back.
#include "ge_man12.h"

#include "ge_dialogue.h"
#include "ge_repm.h"
#include "ge_screen.h"

#include "ba_ord.h"
#include "ba_pce.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_itm.h"

#include <cctype>
#include <filesystem>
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

// The panel's text items hold 80 characters: a full value shows its first 79, ended, and the
// items around are untouched; a designation typed to the item's end is read back as its first
// 39, a value as all 79.
TEST_F(InfoRecord, PanelItemsWithinTheirFields)
{
    const std::string d(39, 'D'), v(255, 'V');
    const std::string avant80(sstate[80], sstate[80] + LONG_SSTATE), avant83(sstate[83], sstate[83] + LONG_SSTATE);
    EXPECT_EQ(affecte_info_panel(info(d, 2, v)), 0);
    EXPECT_EQ(std::string(sstate[81]), d);
    EXPECT_EQ(std::string(sstate[82]), v.substr(0, 79));
    EXPECT_EQ(istate[IS_TYPE_INFO_GEOM], 2);
    EXPECT_EQ(std::string(sstate[80], sstate[80] + LONG_SSTATE), avant80);
    EXPECT_EQ(std::string(sstate[83], sstate[83] + LONG_SSTATE), avant83);
    memset(sstate[81], 'x', LONG_SSTATE - 1);
    sstate[81][LONG_SSTATE - 1] = 0;
    memset(sstate[82], 'y', LONG_SSTATE - 1);
    sstate[82][LONG_SSTATE - 1] = 0;
    istate[IS_TYPE_INFO_GEOM] = 1;
    INFO_GEOM lu;
    memset(&lu, '#', sizeof lu);
    EXPECT_EQ(recup_info_panel(&lu), 0);
    EXPECT_EQ(std::string(lu.designation), std::string(39, 'x'));
    EXPECT_EQ(std::string(lu.valeur), std::string(79, 'y'));
    EXPECT_EQ(lu.type, 1);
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

namespace {

using namespace std::chrono_literals;

// The attach and count commands with the shipped panels 121 and 122, typed into and validated
// by XTest.
class InfoPanels : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        std::filesystem::copy_file(zvtest::data_file("PAN_COMM.DAT"), dir_.path() / "PAN_COMM.DAT");
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        istate[IS_MODE_METIER] = 0;
        testing::internal::CaptureStdout();
        const int r = init_panels();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        CommandScreen::TearDown();
    }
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
    // The window of item k of a panel once it is shown, 0 after 10 s.
    static Window item(int panel, int k)
    {
        for (int i = 0; i < 500; i++) {
            if (panel_ouvert_ref(panel)) {
                int b[16], nb = 16;
                recup_boutons_item(indice_panel_ref(panel), k, &nb, b);
                if (nb > 0 && grx_recup_objet_bout(b[0])) {
                    const Window w = XtWindow(grx_recup_objet_bout(b[0]));
                    if (w) return w;
                }
            }
            std::this_thread::sleep_for(20ms);
        }
        return 0;
    }
    void clique_centre(Window w)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, w, &a);
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, w, DefaultRootWindow(peer_), a.width / 2, a.height / 2, &rx, &ry, &e);
        zvtest::fake_click(peer_, rx, ry);
        std::this_thread::sleep_for(150ms);
    }
    // The text of a field replaced by the user and validated with Return.
    void remplit(int panel, int k, const std::string& texte)
    {
        const Window w = item(panel, k);
        ASSERT_NE(w, 0u) << "item " << k;
        clique_centre(w);
        zvtest::fake_key(peer_, XK_End);
        for (int i = 0; i < 40; i++) zvtest::fake_key(peer_, XK_BackSpace);
        for (char c : texte)
            zvtest::fake_key(peer_, c == ' ' ? XK_space : c == '.' ? XK_period : static_cast<unsigned long>(c),
                             std::isupper(static_cast<unsigned char>(c)) ? ShiftMask : 0);
        zvtest::fake_key(peer_, XK_Return);
        std::this_thread::sleep_for(200ms);
    }
    void valide(int panel, int k)
    {
        const Window w = item(panel, k);
        ASSERT_NE(w, 0u) << "no validation button";
        std::this_thread::sleep_for(200ms);
        clique_centre(w);
    }
    static std::string texte(const INFO_GEOM& i)
    {
        return std::string(i.designation) + "|" + std::to_string(i.type) + "|" + i.valeur;
    }
};

// Attaching works on the first selected element only: its record is shown first, the record
// typed into the panel replaces it, blanks around the texts dropped; the panel stays open and the
// marks are cleared. Escape then closes the panel and changes nothing.
TEST_F(InfoPanels, AttachShowsTheRecordThenReplacesIt)
{
    const int a = seg(0), b = seg(5), c = seg(9);
    ecrit_info_elt(b, info("Old", 1, "7"));
    e_manip(b), e_manip(c);
    std::string montre;
    const int r = joue([] { return colle_infos_geom(553, 0); }, [&] {
        EXPECT_TRUE(attend_invite(813));
        ASSERT_NE(item(121, 3), 0u);
        montre = std::string(sstate[81]) + "|" + std::to_string(istate[IS_TYPE_INFO_GEOM]) + "|" + sstate[82];
        remplit(121, 0, " Length ");
        remplit(121, 2, "12.5 ");
        valide(121, 3);
    });
    EXPECT_EQ(r, 553) << "the command starts again";
    EXPECT_EQ(montre, "Old|1|7") << "the element's record shown first";
    INFO_GEOM lu;
    ASSERT_EQ(lit_info_elt(b, &lu), 1);
    EXPECT_EQ(texte(lu), "Length|1|12.5");
    EXPECT_EQ(lit_info_elt(a, &lu), 0);
    EXPECT_EQ(lit_info_elt(c, &lu), 0) << "only the first selected element";
    for (int n : {a, b, c}) EXPECT_EQ(l_manip(n), 0) << n;
    EXPECT_TRUE(panel_ouvert_ref(121));

    e_manip(c);
    const std::string avant = state();
    EXPECT_EQ(joue([] { return colle_infos_geom(553, 0); }, [&] { echap(813); }), 0);
    EXPECT_FALSE(panel_ouvert_ref(121));
    EXPECT_EQ(lit_info_elt(c, &lu), 0);
    e_manip(c);
    EXPECT_TRUE(state() == avant) << "Escape changes nothing";
}

// Counting over a table of searches: the matches by type, exact designation and value (any
// value when the panel's is empty), their numeric sum and mean; type 3 counts without a sum;
// none found shows message 428 and zeros.
TEST_F(InfoPanels, CountsTheMatchingRecords)
{
    const struct {
        const char* d;
        int type;
        const char* v;
    } recs[] = {{"Mass", 1, "2.5"}, {"Mass", 1, "4"}, {"Mass", 1, "abc"}, {"mass", 1, "100"}, {"Ma ss", 1, "100"},
                {"Mass", 2, "50"},  {"Steel", 3, "S235"}, {"Steel", 3, "S355"}, {"Mass", 1, "4"}};
    for (size_t k = 0; k < std::size(recs); k++) ecrit_info_elt(seg(double(k)), info(recs[k].d, recs[k].type, recs[k].v));
    seg(20);  // no record
    const struct Cas {
        const char *d, *type, *v;
        int nb;
        double somme;
    } cas[] = {
        {"Mass", "1", "", 4, 10.5},    // 2.5 + 4 + 0 + 4; letter case and inner blanks differ
        {" Mass ", "1", "4", 2, 8},    // blanks typed around are dropped
        {"Mass", "2", "", 1, 50},
        {"Steel", "3", "", 2, 0},      // texts: counted, no sum
        {"Steel", "3", "S355", 1, 0},
        {"Copper", "1", "", 0, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.d) + " " + k.type + " " + k.v);
        std::vector<int> largeurs;
        const std::string avant = state();
        const int r = joue([] { return compte_infos_geom(555, 0); }, [&] {
            EXPECT_TRUE(attend_invite(813));
            remplit(122, 0, k.d);
            remplit(122, 1, k.type);
            remplit(122, 2, k.v);
            valide(122, 6);
            if (k.nb == 0) largeurs.push_back(ferme_fenetre_erreur());
        });
        EXPECT_EQ(r, 555);
        EXPECT_EQ(istate[IS_NB_INFOS_TROUVEES], k.nb);
        EXPECT_DOUBLE_EQ(rstate[RS_SOMME_MESURES], k.somme);
        EXPECT_DOUBLE_EQ(rstate[RS_MOYENNE_MESURES], k.nb ? k.somme / k.nb : 0);
        if (k.nb == 0) {
            char t[256] = "";
            int lg = 0;
            f_er_lire(0, 428, t, &lg);
            EXPECT_EQ(largeurs, std::vector<int>{getest::largeur_attendue(t)}) << "message 428";
        }
        EXPECT_TRUE(state() == avant) << "counting changes nothing";
    }
    // Escape: the results cleared, the panel closed.
    EXPECT_EQ(joue([] { return compte_infos_geom(555, 0); }, [&] { echap(813); }), 0);
    EXPECT_EQ(istate[IS_NB_INFOS_TROUVEES], 0);
    EXPECT_EQ(rstate[RS_SOMME_MESURES], 0);
    EXPECT_EQ(rstate[RS_MOYENNE_MESURES], 0);
    EXPECT_FALSE(panel_ouvert_ref(122));
}

}  // namespace
