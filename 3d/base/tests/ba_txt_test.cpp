// Text records: the panel state taken in and given back, and the text-block editing file.
#include "ba_txt.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_loc.h"
#include "io_fmn.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Reads in binary, so CR and byte 26 come back as stored. A file that cannot be opened also gives
// "", which is why a test that needs the file to exist checks that separately.
std::string lit(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes are on file before the next call reads them.
void ecrit(const fs::path& p, const std::string& contenu)
{
    std::ofstream(p, std::ios::binary) << contenu;
}

std::string texte_de(const TXT& t)
{
    return t.len_texte ? std::string(t.texte, static_cast<size_t>(t.len_texte - 1)) : "<none>";
}

// freeC is given the block's size, so len_texte must still be the allocated length here. Resetting
// both fields makes a second call harmless.
void libere(TXT& t)
{
    if (t.len_texte)
        freeC(t.texte, static_cast<unsigned>(t.len_texte));
    t.texte = nullptr;
    t.len_texte = 0;
}

// Fills the panel state with values that mostly differ from one another, so a record field taken
// from the wrong item shows up as a wrong number.
class TexteEtat : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // tested here before dir_ is used.
        if (HasFatalFailure())
            return;
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        snprintf(sstate[48], LONG_SSTATE, "%s", dir_.c_str());
        // With this number init_state_texte takes trait, couleur, groupe, couche and niveau from
        // the state; with 9051 it leaves them as they are.
        set_nofo_courant(-9999);
        istate[IS_TRAIT] = 3, istate[IS_COULEUR] = 5, istate[IS_GROUPE] = 7, istate[IS_COUCHE] = 11, istate[IS_MATERIAU] = 13, istate[IS_PLAN_ACTIF] = 17;
        rstate[RS_ALTITUDE] = 2.5, bstate[BS_ALTITUDE] = 1, rstate[RS_HAUTEUR_CAR_TEXTE] = 4, rstate[RS_RAPPORT_CAR_TEXTE] = 0.75;
        // The state holds degrees and the record radians: 30 is expected as piC / 6 and -15 as
        // -piC / 12.
        rstate[RS_TEXTE_REEL_194] = 30, rstate[RS_INCLINAISON_TEXTE] = -15;
        snprintf(sstate[85], LONG_SSTATE, "ROMAN");
        // A decoy: the record must take its font from item 85, "ROMAN", not from this one.
        snprintf(sstate[14], LONG_SSTATE, "OTHER");
        istate[IS_CADRE_TEXTE] = 3, bstate[BS_TEXTE_REMPLI] = 1, rstate[RS_INTERLIGNE] = -1.5, istate[IS_JUSTIFICATION_TEXTE] = 2;
        rstate[RS_LONG_CADRE_TEXTE] = 12.5, bstate[BS_CADRE_LONG_TEXTE] = 1, istate[IS_ATTACHE_TEXTE_LIGNE] = 5, istate[IS_ATTACHE_TEXTE_AUTRE] = 8;
        snprintf(sstate[23], LONG_SSTATE, "HELLO");
        bstate[BS_TEXTE_23_CHANGE] = 0;
    }
    void TearDown() override
    {
        // Undoes the 9051 set by one of the tests, so the number does not carry over into the next
        // one.
        set_nofo_courant(-9999);
        WorkDir::TearDown();
    }
    fs::path edi() const { return dir_ / "SAUV_EDI"; }
};

TEST_F(TexteEtat, RecordTakesEachItemWithItsConversion)
{
    // The frame length reaches the record only for type 27 with its flag set; types 26 and 28 give
    // 0 even with the flag at 1. Type 28 takes its attachment from the second item, 8, where the
    // others take 5.
    const struct {
        int type;
        int flag543;
        double long_cadre;
        int mod_attache;
    } cas[] = {
        {26, 1, 0, 5}, {27, 1, 12.5, 5}, {27, 0, 0, 5}, {28, 1, 0, 8},
    };
    for (const auto& c : cas) {
        bstate[BS_CADRE_LONG_TEXTE] = c.flag543;
        TXT t{};
        t.type_texte = c.type;
        ASSERT_EQ(init_state_texte(&t), 0);
        EXPECT_EQ(t.trait, 3);
        EXPECT_EQ(t.couleur, 5);
        EXPECT_EQ(t.groupe, 7);
        EXPECT_EQ(t.couche, 11);
        EXPECT_EQ(t.niveau, 13);
        EXPECT_EQ(t.nplan, 17);
        EXPECT_EQ(t.altitude, 2.5);
        EXPECT_EQ(t.alt_forcee, 1);
        EXPECT_EQ(t.hautc, 4);
        EXPECT_EQ(t.ratiot, 0.75);
        EXPECT_NEAR(t.anglet, piC / 6, 1e-15);
        EXPECT_NEAR(t.inclint, -piC / 12, 1e-15);
        EXPECT_STREQ(t.nom_font, "ROMAN");
        EXPECT_EQ(t.typ_cadre, 2) << "the frame kind counts from 0 in the record";
        EXPECT_EQ(t.text_rempli, 1);
        EXPECT_EQ(t.interligne, -1.5);
        EXPECT_EQ(t.justif, 2);
        EXPECT_EQ(t.long_cadre, c.long_cadre) << c.type << " " << c.flag543;
        EXPECT_EQ(t.mod_attache, c.mod_attache);
        EXPECT_EQ(texte_de(t), "<none>") << "flag 529 clear: no text taken";
    }
}

TEST_F(TexteEtat, ElementEditorKeepsTheAttributes)
{
    set_nofo_courant(9051);
    TXT t{};
    t.type_texte = 26;
    // Negative values that the state does not hold, so an overwritten field cannot pass for a kept
    // one.
    t.trait = -1, t.couleur = -2, t.groupe = -3, t.couche = -4, t.niveau = -5, t.nplan = -6;
    init_state_texte(&t);
    EXPECT_EQ(t.trait, -1);
    EXPECT_EQ(t.couleur, -2);
    EXPECT_EQ(t.groupe, -3);
    EXPECT_EQ(t.couche, -4);
    EXPECT_EQ(t.niveau, -5);
    EXPECT_EQ(t.nplan, 17) << "the plane is taken all the same";
}

TEST_F(TexteEtat, ChangedTextReplacesTheOldBlock)
{
    TXT t{};
    t.type_texte = 26;
    char* ancien = static_cast<char*>(mallocC(4));
    strcpy(ancien, "OLD");
    t.texte = ancien;
    t.len_texte = 4;
    init_state_texte(&t);
    // Compares the pointer, not the letters: the very same block must stay in place.
    EXPECT_EQ(t.texte, ancien) << "flag 529 clear leaves the text";
    EXPECT_EQ(t.len_texte, 4);
    bstate[BS_TEXTE_23_CHANGE] = 1;
    init_state_texte(&t);
    EXPECT_EQ(texte_de(t), "HELLO");
    EXPECT_EQ(t.len_texte, 6);
    // Taking the text uses up the flag, so it has to be raised again before each further change.
    EXPECT_EQ(bstate[BS_TEXTE_23_CHANGE], 0);
    // An empty item gives no text, not an empty block.
    sstate[23][0] = 0;
    bstate[BS_TEXTE_23_CHANGE] = 1;
    init_state_texte(&t);
    EXPECT_EQ(t.texte, nullptr);
    EXPECT_EQ(t.len_texte, 0);
}

// Record to state, then state to a fresh record. The values differ from those of SetUp, so an item
// that was not written back would show its old value.
TEST_F(TexteEtat, StateGivenBackReadsTheSameRecord)
{
    for (int type : {26, 27, 28}) {
        TXT t{};
        t.type_texte = type;
        t.trait = 21, t.couleur = 22, t.groupe = 23, t.couche = 24, t.niveau = 25, t.nplan = 26;
        t.altitude = -3, t.alt_forcee = 0, t.hautc = 2, t.ratiot = 0.5;
        t.anglet = 0.3, t.inclint = 0.1, t.typ_cadre = 0, t.text_rempli = 0;
        t.interligne = type == 28 ? 1.25 : 0, t.justif = type == 28 ? 1 : 0;
        t.long_cadre = type == 27 ? 7 : 0, t.mod_attache = 9;
        snprintf(t.nom_font, sizeof t.nom_font, "GOTHIC");
        // Byte 3 separates the lines of a block. For type 28 the text has 3 + 1 + 3 + 1 + 5 = 13
        // bytes, so len_texte is 14.
        const std::string texte = type == 28 ? "ONE\x03TWO\x03" "THREE" : "SINGLE";
        t.len_texte = static_cast<int>(texte.size() + 1);
        t.texte = static_cast<char*>(mallocC(static_cast<unsigned>(t.len_texte)));
        memcpy(t.texte, texte.c_str(), texte.size() + 1);
        ASSERT_EQ(transfert_state_texte(&t), 0);
        EXPECT_STREQ(sstate[14], "GOTHIC");
        EXPECT_STREQ(sstate[85], "GOTHIC");
        // Kind 0 in the record is 1 in the state, the reverse of the shift made when the record is
        // filled.
        EXPECT_EQ(istate[IS_CADRE_TEXTE], 1);
        EXPECT_NEAR(rstate[RS_TEXTE_REEL_194], 0.3 * 180 / piC, 1e-12);
        if (type == 28) {
            // A block's text travels through the editing file, one line per piece with an end on
            // the last one too; the other types use state text 23.
            EXPECT_EQ(lit(edi()), "ONE\nTWO\nTHREE\n");
        } else {
            EXPECT_STREQ(sstate[23], "SINGLE");
        }
        if (type == 27) {
            EXPECT_EQ(bstate[BS_CADRE_LONG_TEXTE], 1);
        }

        // Only the type is set by hand; all that is compared below has to come from the state or
        // the editing file.
        TXT r{};
        r.type_texte = type;
        bstate[BS_TEXTE_23_CHANGE] = 1;
        init_state_texte(&r);
        EXPECT_EQ(texte_de(r), texte) << type;
        EXPECT_EQ(r.len_texte, t.len_texte);
        EXPECT_EQ(r.trait, 21);
        EXPECT_EQ(r.niveau, 25);
        EXPECT_EQ(r.nplan, 26);
        EXPECT_EQ(r.altitude, -3);
        EXPECT_EQ(r.alt_forcee, 0);
        EXPECT_EQ(r.hautc, 2);
        EXPECT_EQ(r.ratiot, 0.5);
        EXPECT_NEAR(r.anglet, 0.3, 1e-15);
        EXPECT_NEAR(r.inclint, 0.1, 1e-15);
        EXPECT_EQ(r.typ_cadre, 0);
        EXPECT_EQ(r.text_rempli, 0);
        EXPECT_EQ(r.mod_attache, 9);
        EXPECT_EQ(r.long_cadre, type == 27 ? 7 : 0);
        if (type == 28) {
            EXPECT_EQ(r.interligne, 1.25);
            EXPECT_EQ(r.justif, 1);
        }
        // The two records own separate blocks, so each is released.
        libere(t);
        libere(r);
    }
}

TEST_F(TexteEtat, BlockWithoutTextLeavesAnEmptyFile)
{
    // Old content shows that the file is really emptied, not just left as it was found.
    ecrit(edi(), "stale\n");
    TXT t{};
    t.type_texte = 28;
    transfert_state_texte(&t);
    EXPECT_TRUE(fs::exists(edi()));
    EXPECT_EQ(lit(edi()), "");
    TXT r{};
    r.type_texte = 28;
    bstate[BS_TEXTE_23_CHANGE] = 1;
    init_state_texte(&r);
    EXPECT_EQ(r.texte, nullptr);
    EXPECT_EQ(r.len_texte, 0);
}

TEST_F(TexteEtat, DialogueRecordStartsEmpty)
{
    TEXTE d;
    // A non-zero fill, so a field that initialise_texte forgets cannot pass as 0, -1 or null by
    // luck.
    memset(&d, 0x5a, sizeof d);
    bstate[BS_TEXTE_23_CHANGE] = 1;
    ASSERT_EQ(initialise_texte(426, 77, &d), 0);
    EXPECT_EQ(d.stxt.type_texte, 26);
    EXPECT_EQ(d.stxt.typdef, 8000);
    EXPECT_EQ(d.stxt.nofo_exec, 492);
    EXPECT_EQ(texte_de(d.stxt), "HELLO");
    EXPECT_EQ(d.stxt.nb_triplet, 1);
    EXPECT_EQ(d.stxt.balt & 1, 1) << "altitude forced";
    EXPECT_EQ(d.stxt.tab_bit, nullptr);
    EXPECT_EQ(d.stxt.nb_pnt, 0);
    EXPECT_EQ(d.numques, 102);
    EXPECT_EQ(d.iq, 0);
    EXPECT_EQ(d.ier, 0);
    EXPECT_EQ(d.noelt, -1);
    EXPECT_EQ(d.nplan_f, -1);
    EXPECT_EQ(d.f1, -1);
    EXPECT_EQ(d.nplan_e, 17);
    EXPECT_EQ(d.indelt, 77);
    EXPECT_EQ(d.nofo, 426);
    EXPECT_EQ(d.elt.typdef, -1);
    EXPECT_EQ(d.elt.nplan, -1);
    libere(d.stxt);
    // The active plane moves from 17 to 40, and both copies of it in the dialogue record must
    // follow.
    istate[IS_PLAN_ACTIF] = 40;
    maj_state_texte(&d);
    EXPECT_EQ(d.nplan_e, 40);
    EXPECT_EQ(d.stxt.nplan, 40);
}

TEST_F(TexteEtat, EditFileNamesTheWorkDirectory)
{
    char a[LONG_SSTATE], n[LONG_SSTATE];
    recup_fichier_tmp(a, n);
    EXPECT_STREQ(a, dir_.c_str());
    EXPECT_STREQ(n, "SAUV_EDI");
}

// The editing file read into a joined text: tabs, line ends, byte 26, a last line without its end.
TEST_F(TexteEtat, EditFileReadsIntoAJoinedText)
{
    const std::string long1000(1000, 'x');
    // Tabs stop every 8 columns: after "a" a tab gives 7 spaces, at a line start 8. A piece holds
    // at most 999 characters, so the 1000th starts a new one. Literals are split before b and c
    // because a hex escape swallows following hex digits: "\x03b" would be the single character
    // 0x3b.
    const struct {
        const char* nom;
        std::string contenu;
        std::string texte;  // "<none>": nothing read
    } cas[] = {
        {"three lines", "a\nb\nc\n", "a\x03" "b\x03" "c"},
        {"CR LF", "one\r\ntwo\r\n", "one\x03two"},
        {"CR alone", "one\rtwo\r", "one\x03two"},
        {"tab stops", "a\tb\n\tc\n", "a       b\x03        c"},
        {"empty line kept", "a\n\nb\n", "a\x03\x03" "b"},
        {"empty line kept, CR LF", "a\r\n\r\nb\r\n", "a\x03\x03" "b"},
        {"last line without its end", "a\nlast", "a\x03last"},
        {"byte 26 ends the file", "a\nb\x1a" "c\n", "a\x03" "b"},
        {"byte 26 at a line start", "a\n\x1a" "c\n", "a"},
        {"empty file", "", "<none>"},
        {"long line carried over", long1000 + "\n", std::string(999, 'x') + "\x03x"},
    };
    for (const auto& c : cas) {
        ecrit(edi(), c.contenu);
        // A non-null marker, so the null expected for an empty file must have been written by the
        // call.
        char* t = reinterpret_cast<char*>(this);
        char a[LONG_SSTATE], n[LONG_SSTATE];
        recup_fichier_tmp(a, n);
        const int r = transforme_fichier_chaine(a, n, &t);
        if (c.texte == "<none>") {
            EXPECT_EQ(r, 0) << c.nom;
            EXPECT_EQ(t, nullptr) << c.nom;
            continue;
        }
        // The result is the block's size with its final zero, 6 for three one-letter lines, and
        // the caller frees the block with that same size.
        ASSERT_EQ(r, static_cast<int>(c.texte.size() + 1)) << c.nom;
        EXPECT_EQ(std::string(t, static_cast<size_t>(r - 1)), c.texte) << c.nom;
        EXPECT_EQ(t[r - 1], 0) << c.nom;
        freeC(t, static_cast<unsigned>(r));
    }
}

TEST_F(TexteEtat, JoinedTextWritesOneLinePerPiece)
{
    // Each separator ends a line and the last piece gets an end as well, so a trailing separator
    // adds an empty line and an empty text gives one empty line. 1500 characters are cut into 999
    // and 501.
    const struct {
        std::string texte, fichier;
    } cas[] = {
        {"a\x03" "b\x03" "c", "a\nb\nc\n"},
        {"alone", "alone\n"},
        {"", "\n"},
        {"a\x03\x03" "b\x03", "a\n\nb\n\n"},
        {std::string(1500, 'y'), std::string(999, 'y') + "\n" + std::string(501, 'y') + "\n"},
    };
    char a[LONG_SSTATE], n[LONG_SSTATE];
    recup_fichier_tmp(a, n);
    for (const auto& c : cas) {
        // The function takes a writable char*, so it works on a copy and the table stays intact
        // for the messages.
        std::string s = c.texte;
        EXPECT_EQ(transforme_chaine_fichier(a, n, s.data()), 0);
        EXPECT_EQ(lit(edi()), c.fichier) << c.texte.substr(0, 20);
    }
    // Three lines read back give the same text of size 6.
    std::string s = "a\x03" "b\x03" "c";
    transforme_chaine_fichier(a, n, s.data());
    char* t = nullptr;
    ASSERT_EQ(transforme_fichier_chaine(a, n, &t), 6);
    EXPECT_EQ(std::string(t), s);
    freeC(t, 6);
}

// A symbolic link planted in place of the editing file is neither read nor written through.
TEST_F(TexteEtat, EditFileIsNotReachedThroughALink)
{
    const fs::path cible = dir_ / "precious";
    ecrit(cible, "secret\n");
    fs::create_symlink(cible, edi());
    char a[LONG_SSTATE], n[LONG_SSTATE];
    recup_fichier_tmp(a, n);
    char* t = reinterpret_cast<char*>(this);
    // Unlike an empty file, which sets the pointer to null, a refused file leaves it untouched;
    // the result is 0 in both cases.
    EXPECT_EQ(transforme_fichier_chaine(a, n, &t), 0);
    EXPECT_EQ(t, reinterpret_cast<char*>(this)) << "left unchanged";
    std::string s = "overwritten";
    // Writing returns 0 here just as it does on success, so only the target's content tells that
    // nothing went through.
    EXPECT_EQ(transforme_chaine_fichier(a, n, s.data()), 0);
    EXPECT_EQ(lit(cible), "secret\n");
    TXT b{};
    b.type_texte = 28;
    // A block without text empties the editing file, so following the link here would leave the
    // target empty.
    transfert_state_texte_bloc(&b);
    EXPECT_EQ(lit(cible), "secret\n");
    EXPECT_TRUE(fs::is_symlink(edi()));
}

TEST_F(TexteEtat, MissingEditFileGivesNoText)
{
    char a[LONG_SSTATE], n[LONG_SSTATE];
    recup_fichier_tmp(a, n);
    // Same outcome as for a link: 0 and an unchanged pointer. The record below still ends with no
    // text, and its flag is cleared although there was nothing to read.
    char* t = reinterpret_cast<char*>(this);
    EXPECT_EQ(transforme_fichier_chaine(a, n, &t), 0);
    EXPECT_EQ(t, reinterpret_cast<char*>(this));
    TXT r{};
    r.type_texte = 28;
    bstate[BS_TEXTE_23_CHANGE] = 1;
    init_state_texte(&r);
    EXPECT_EQ(r.texte, nullptr);
    EXPECT_EQ(r.len_texte, 0);
    EXPECT_EQ(bstate[BS_TEXTE_23_CHANGE], 0);
}

}  // namespace
