// Configuration zones, line limits, comma values, the six message files and menu-line decoding,
// on files written here and read back.
#include "ba_msg.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "io_fic.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Writes small files into a temporary directory, opens them with the configuration, message and
// record readers, and compares return codes and texts with expected values. The readers keep their
// open file and tables outside the fixture, so SetUp allocates and initialises them before a test
// and TearDown closes them before releasing the memory. A reader must be opened before it is read,
// and several checks depend on the reads before them, because each read moves on through the same
// file.
class ConfigFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        init_msg_std();
    }
    void TearDown() override
    {
        txt_close();
        for (auto f : {f_me_close, f_er_close, f_proc_close, f_mess_menu_close, f_mess_pane_close, f_mess_fcan_close})
            f();
        desalloue_allocC();
    }
    void write(const std::string& nom, const std::string& octets)
    {
        // Binary mode keeps \r\n and \x1a exactly as given. The stream is a temporary, so the file
        // is flushed and closed before a reader opens it.
        std::ofstream((dir_.path() / nom).string(), std::ios::binary) << octets;
    }
    std::string dir() const { return dir_.path().string(); }
    zvtest::TempDir dir_;
};

TEST_F(ConfigFiles, ZonesAndLines)
{
    // ZONE_MENU_BAR stands before ZONE_MENU, so a search that accepted a mere prefix would stop in
    // the wrong zone and return "bar".
    write("C.DAT", "#:ZONE_MENU_BAR\nbar\n#:ZONE_MENU\t# the menus\r\n  first  # comment\n\n# only a comment\n"
                   "\"quoted value\"\n" + std::string(300, 'x') + "\n42\n\n# end\n");
    ASSERT_EQ(openconfig(dir().c_str(), "C.DAT", " ZONE_MENU "), 0);
    char l[LONG_LIGNE_CONFIG];
    EXPECT_EQ(lec_chaine(l), 0);
    EXPECT_STREQ(l, "first");
    EXPECT_EQ(lec_chaine(l), 0);
    EXPECT_STREQ(l, "quoted value");
    EXPECT_EQ(lec_ligne(l), 0);
    // The 300-character line is cut to 254 and its remainder dropped: the next read gives 42, not
    // the last 46 x's.
    EXPECT_EQ(std::string(l), std::string(254, 'x'));
    int v = -1;
    EXPECT_EQ(lec_entier(&v), 0);
    EXPECT_EQ(v, 42);
    v = -1;
    // Only a blank line and a comment remain, so the read reports 1 and sets v to 0 rather than
    // leaving -1.
    EXPECT_EQ(lec_entier(&v), 1);
    EXPECT_EQ(v, 0);
    txt_close();

    EXPECT_EQ(openconfig(dir().c_str(), "C.DAT", "ZONE_ABSENT"), 1);
    EXPECT_EQ(openconfig(dir().c_str(), "MISSING.DAT", "ZONE_MENU"), 1);
    ASSERT_EQ(openconfig(dir().c_str(), "C.DAT", "ZONE_MENU_BAR"), 0);
    EXPECT_EQ(lec_chaine(l), 0);
    EXPECT_STREQ(l, "bar");
}

TEST_F(ConfigFiles, LastLineWithoutLineFeedAndControlZ)
{
    write("L.DAT", "one\r\ntwo\nthree");
    ASSERT_EQ(txt_open(dir().c_str(), "L.DAT"), 0);
    char l[LONG_LIGNE_CONFIG];
    EXPECT_EQ(txt_lect(l, LONG_LIGNE_CONFIG), 0);
    EXPECT_STREQ(l, "one");
    EXPECT_EQ(txt_lect(l, LONG_LIGNE_CONFIG), 0);
    EXPECT_STREQ(l, "two");
    // "three" has no line feed after it, and its read reports -1 instead of 0.
    EXPECT_EQ(txt_lect(l, LONG_LIGNE_CONFIG), -1);
    write("Z.DAT", "one\n\x1atwo\n");
    ASSERT_EQ(txt_open(dir().c_str(), "Z.DAT"), 0);
    EXPECT_EQ(txt_lect(l, LONG_LIGNE_CONFIG), 0);
    // Control-Z ends the text, so "two" behind it is not delivered as a line.
    EXPECT_EQ(txt_lect(l, LONG_LIGNE_CONFIG), -1);
}

TEST_F(ConfigFiles, CommaValues)
{
    char ligne[LONG_LIGNE_CONFIG] = "STANDARD , 12";
    char* c = ligne;
    char s[LONG_VALEUR_CONFIG + 1];
    int v = 0;
    EXPECT_EQ(lec_sval(s, &c, ligne), 0);
    EXPECT_STREQ(s, "STANDARD");
    // The -1 marks the last value of the line, not a failure: 12 is stored all the same. Both
    // calls advance c, so they must follow the order of the values.
    EXPECT_EQ(lec_ival(&v, &c, ligne), -1);
    EXPECT_EQ(v, 12);
    // A word longer than the callers' buffers is cut at 79 characters.
    std::string longue = std::string(200, 'w') + " , 3";
    snprintf(ligne, sizeof ligne, "%s", longue.c_str());
    c = ligne;
    char garde[LONG_VALEUR_CONFIG + 1 + 16];
    // The filler reveals writing past the 80 bytes: index 79 holds the terminator and index 80
    // must still be '#'.
    memset(garde, '#', sizeof garde);
    EXPECT_EQ(lec_sval(garde, &c, ligne), 0);
    EXPECT_EQ(std::string(garde), std::string(79, 'w'));
    EXPECT_EQ(garde[80], '#');
}

TEST_F(ConfigFiles, MessageFilesAndMenuLines)
{
    write("MSG_MESS.DAT", "|0|1164|Plot sent to the plotter|\n|3|5|  padded  |\n");
    write("MSG_MENU.DAT", "|0|12|  Copy from menu  |\n");
    char t[TAILLE_TEXTE_MSG] = "junk";
    ASSERT_EQ(f_me_open(dir().c_str(), t), 0);
    EXPECT_STREQ(t, "");
    ASSERT_EQ(f_mess_menu_open(dir().c_str(), t), 0);
    EXPECT_EQ(f_mess_pane_open(dir().c_str(), t), FMSG_OUVERTURE);
    int l = -1;
    // After the failed open a read reports the missing handle and a close still returns 0, which
    // TearDown relies on when it closes all six files.
    EXPECT_EQ(f_mess_pane_lire(0, 1, t, &l), FMSG_HANDLE);
    EXPECT_EQ(f_mess_pane_close(), 0);

    litmess(1164, 0, t);
    EXPECT_STREQ(t, "Plot sent to the plotter");
    litmess(1165, 0, t);
    EXPECT_STREQ(t, "");
    snprintf(edit_f_me[0], 80, "%s", "  line one  ");
    snprintf(edit_f_me[39], 80, "%s", "last");
    struct Case {
        int numero;
        const char* texte;
    } cas17[] = {{1, "line one"}, {40, "last"}, {0, ""}, {41, ""}};
    // Type 17 takes its text from edit_f_me, counted from 1: number 40 reads index 39, while 0 and
    // 41 fall outside and give an empty text.
    for (const auto& k : cas17) {
        litmess(k.numero, 17, t);
        EXPECT_STREQ(t, k.texte) << k.numero;
    }

    // The second field is a message number: empty keeps the name in the line, 12 fetches the menu
    // file's text, and 99, which is not there, gives an empty name but still succeeds. Trailing
    // blanks go from the icon only when it starts with '@'.
    struct Entree {
        const char* ligne;
        int code;
        const char* nom, *icone;
        int no_fo;
    } entrees[] = {
        {"ITEM||Copy|@copy.bmp  |531|", 1, "Copy", "@copy.bmp", 531},
        {"ITEM|12|ignored|copy.bmp  |531|", 1, "Copy from menu", "copy.bmp  ", 531},
        {"ITEM|99|ignored|x|7", 1, "", "x", 7},
        {"ITEM||Copy|icon|", -5, "", "", 0},
    };
    for (const auto& e : entrees) {
        LIGNE_MENU m{};
        char ligne[LONG_LIGNE_CONFIG];
        snprintf(ligne, sizeof ligne, "%s", e.ligne);
        EXPECT_EQ(decode_chaine_dans_ligne(ligne, &m), e.code) << e.ligne;
        if (e.code == 1) {
            EXPECT_STREQ(m.nom_fonction, e.nom);
            EXPECT_STREQ(m.nom_icone, e.icone);
            EXPECT_EQ(m.no_fo, e.no_fo);
        }
    }

    // Structure of a zone.
    struct Pas {
        const char* ligne;
        int code, niveau;
    } pas[] = {{"FIN", -4, 0}, {"ITEM||a|b|1|", 0, 0}, {"DEBUT", -3, 0}, {"{", 0, 1},
               {"ITEM||a|b|1|", 1, 1}, {"FIN", -1, 1}, {"}", 0, 0}, {"}", -1, -1}};
    // debut_trouve lives outside the decoder and is carried from line to line. It has to be clear
    // here for the first FIN to give -4, and the steps only hold in this order.
    debut_trouve = 0;
    int niveau = 0;
    for (const auto& p : pas) {
        LIGNE_MENU m{};
        char ligne[LONG_LIGNE_CONFIG];
        snprintf(ligne, sizeof ligne, "%s", p.ligne);
        EXPECT_EQ(decode_ligne_menu(ligne, &m, &niveau), p.code) << p.ligne;
        EXPECT_EQ(niveau, p.niveau) << p.ligne;
    }
    niveau = 0;
    char fin[] = "FIN";
    LIGNE_MENU m{};
    // DEBUT has been seen and the level is 0 again, so FIN now gives -2, against -4 before DEBUT
    // and -1 inside an open block.
    EXPECT_EQ(decode_ligne_menu(fin, &m, &niveau), -2);
}

// The shipped message files bind in the start-up's order and hold the numbers shown here.
TEST_F(ConfigFiles, ShippedMessageFiles)
{
    std::string msg = (zvtest::source_dir() / "data" / "msg").string();
    char t[TAILLE_TEXTE_MSG];
    for (auto ouvre : {f_er_open, f_me_open, f_proc_open, f_mess_menu_open, f_mess_pane_open, f_mess_fcan_open})
        EXPECT_EQ(ouvre(msg.c_str(), t), 0);
    for (int numero : {1164, 1279}) {
        litmess(numero, 0, t);
        EXPECT_NE(t[0], 0) << numero;
    }
}

TEST_F(ConfigFiles, FixedRecordTables)
{
    // Each record is 28 bytes: three 8-character numbers, two characters that are ignored, and
    // \r\n. Record 2 therefore starts at byte 28 and can be read before record 1.
    write("VEKEDIT.DAT", "      12  345678 9012345xx\r\n       1       2       3yy\r\n");
    ASSERT_EQ(edit_open(dir().c_str()), 0);
    int a, b, c;
    EXPECT_EQ(edit_lire(2, &a, &b, &c), 1);
    EXPECT_EQ(a + b + c, 6);
    EXPECT_EQ(edit_lire(1, &a, &b, &c), 1);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 345678);
    EXPECT_EQ(c, 9012345);
    EXPECT_EQ(edit_lire(3, &a, &b, &c), 0);
    edit_close();
    write("VEKEDIT.DAT", "short\n");
    // Six bytes cannot hold one record, and the open itself refuses the file.
    EXPECT_EQ(edit_open(dir().c_str()), -1);
}

}  // namespace
