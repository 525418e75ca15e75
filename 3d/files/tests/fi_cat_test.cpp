// Catalogue files on real files in a private directory: the layout written byte for byte, the
// store and search rules, removals with their files, both older generations converted, the
// refusals that keep the file as it was, fuzzed catalogues, and the material search over one.
#include "fi_cat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ba_clc.h"
#include "fi_int.h"
#include "fi_test.h"
#include "fi_voc.h"
#include "fi_zor.h"

namespace {

using fitest::Bytes;
namespace fs = std::filesystem;

// One catalogue record as the tests expect it on disk: 7 integers, a double and 5 strings of 40
// bytes, so 28 + 8 + 200 = 236 bytes.
struct Enr {
    int32_t l[7] = {};
    double d = 0;
    std::string s[5];
};

// The defaults are the counts per record: 7 integers, 1 double, 5 strings of 40 bytes and no
// string of 80. With the 16 zero bytes the header is 32 bytes long, the base of the offsets used
// below.
std::string entete(int a = 7, int b = 1, int c = 5, int d = 0)
{
    return Bytes().i32(a).i32(b).i32(c).i32(d).zeros(16).b;
}

// Writes the fields in disk order, so the result can be compared byte for byte with a record of
// the file.
std::string enreg(const Enr& e)
{
    Bytes b;
    for (int32_t v : e.l)
        b.i32(v);
    b.f64(e.d);
    for (const auto& s : e.s)
        b.str(s, 40);
    return b.b;
}

// The title takes record 1, with the version in its first integer. Entries therefore start at
// record 2, which is why the first disc name ends in .002.
Enr titre(const std::string& t, const std::string& date, int version = 4000)
{
    Enr e;
    e.l[0] = version;
    e.s[0] = t;
    e.s[1] = date;
    return e;
}

// Gives each test its own directory through the base class, plus short calls that copy literals
// into the writable buffers the catalogue functions take.
class Catalogue : public fitest::Dir {
protected:
    void SetUp() override
    {
        fitest::Dir::SetUp();
        // Every test starts with no current catalogue, so each first open is checked.
        adr_dir[0] = nom_dir[0] = '\0';
        raz_registre();
    }
    // Creates a catalogue and returns the creation date it holds.
    std::string cree(const char* nom, const char* produit = "GRELIPON : CATALOGUE TECHNIQUE")
    {
        // The creation date comes from the clock. The catalogue is created again until the time
        // read before and after is the same, which makes the returned date the one in the file.
        for (;;) {
            char avant[256], apres[256], n[80], p[80];
            snprintf(n, sizeof n, "%s", nom);
            snprintf(p, sizeof p, "%s", produit);
            recup_temps(avant);
            EXPECT_EQ(creer_dir(rep(), n, p, CAT_NO_VERSION), 0);
            recup_temps(apres);
            if (strcmp(avant, apres) == 0)
                return avant;
        }
    }
    int ouvre(const char* nom)
    {
        // Makes `nom` the current catalogue and closes it again. The calls to stocke that follow
        // work from the recorded names, not from an open file.
        char n[80];
        snprintf(n, sizeof n, "%s", nom);
        int r = ouvre_dir(rep(), n);
        ferme_dir();
        return r;
    }
    // Stores an entry with a fixed date, the register's other fields as given.
    int stocke(const char* nom, int type, int sous_type, std::string* disc = nullptr,
               int compresse = 0)
    {
        // The fields not passed here come from the register, so a test that cares about them must
        // fill or clear it first.
        char n[80], date[40] = "01/02/99 10:20", d[CAT_TAILLE_NOM_DISC] = "";
        snprintf(n, sizeof n, "%s", nom);
        int r = stockdir_new(n, type, sous_type, date, 0, compresse, d);
        if (disc)
            *disc = d;
        return r;
    }
    std::string fichier(const char* nom = "TECHNIC.CAT") { return fitest::lit(dir_ / nom); }
    // Creates a file under a disc name, for the functions that delete it, measure it or check that
    // it exists.
    void touche(const std::string& nom, const std::string& contenu = "x")
    {
        fitest::ecrit(dir_ / nom, contenu);
    }
};

TEST_F(Catalogue, NewCatalogueIsByteExact)
{
    // Name and title are given in lower case and expected in upper case, both in the file and in
    // nom_dir.
    const std::string date = cree("technic.cat", "grelipon : catalogue technique");
    const std::string lu = fichier();
    // 32 bytes of header and one title record of 236.
    ASSERT_EQ(lu.size(), 268u);
    EXPECT_TRUE(fitest::memes_octets(lu, entete() + enreg(titre("GRELIPON : CATALOGUE TECHNIQUE", date))));
    EXPECT_STREQ(nom_dir, "TECHNIC.CAT");
    EXPECT_EQ(ouvre("TECHNIC.CAT"), 0);
}

TEST_F(Catalogue, FirstEntryIsIndexTwoWrittenFieldByField)
{
    const std::string date = cree("TECHNIC.CAT");
    ASSERT_EQ(ouvre("TECHNIC.CAT"), 0);
    // Clears what creating and opening may have left in the register, so that the values set below
    // are the ones compared.
    raz_registre();
    put_registre_long(1, 4);
    put_registre_long(2, 120);
    put_registre_long(3, 3);
    put_registre_long(4, 2);
    put_registre_long(6, 0);
    put_registre_double(0, 4096);
    put_registre_ch40(2, "ZV       4.0");
    put_registre_ch40(3, "alice");
    put_registre_ch40(4, "TOOL 1");
    std::string disc;
    ASSERT_EQ(stocke("fraise a-b", 44, 0, &disc), 0);
    // The disc name is made of "!", two letters for the type, the first four characters of the
    // upper-cased name and the record number on three digits.
    EXPECT_EQ(disc, "!OU_FRAI.002");
    Enr e;
    // Integer 0 is the type passed to the call; integers 1 to 4, the double and strings 2 to 4
    // come from the register, and strings 0 and 1 are the name and the date.
    e.l[0] = 44;
    e.l[1] = 4;
    e.l[2] = 120;
    e.l[3] = 3;
    e.l[4] = 2;
    e.d = 4096;
    e.s[0] = "FRAISE A-B";
    e.s[1] = "01/02/99 10:20";
    e.s[2] = "ZV       4.0";
    e.s[3] = "alice";
    e.s[4] = "TOOL 1";
    EXPECT_TRUE(fitest::memes_octets(fichier(), entete() + enreg(titre("GRELIPON : CATALOGUE TECHNIQUE", date)) + enreg(e)));
    // Compressed, the same entry is named with "@".
    std::string d2;
    // Name, type and subtype are the same, so the record is overwritten and the number stays 002;
    // only the first character changes.
    ASSERT_EQ(stocke("fraise a-b", 44, 0, &d2, 1), 0);
    EXPECT_EQ(d2, "@OU_FRAI.002");
}

TEST_F(Catalogue, StoreRules)
{
    cree("TECHNIC.CAT");
    ASSERT_EQ(ouvre("TECHNIC.CAT"), 0);
    // Longer than the 40-byte field: it must come back cut to 39 characters, which leaves room for
    // the NUL.
    const std::string long45(45, 'q');
    const struct {
        const char* nom;
        int type, sous_type;
        const char* disc;
        const char* nom_lu;
    } etapes[] = {
        {"A", 44, 0, "!OU_A.002", "A"},
        {"B", 44, 0, "!OU_B.003", "B"},
        {"a", 44, 0, "!OU_A.002", "A"},   // same name, type and subtype: overwritten
        {"A", 44, 3, "!OU_A.004", "A"},   // another subtype: a new entry
        {"A", 2, 0, "!MT_A.005", "A"},    // another type: a new entry
        {long45.c_str(), 304, 0, "!QK_QQQQ.006", nullptr},
    };
    for (const auto& e : etapes) {
        std::string disc;
        ASSERT_EQ(stocke(e.nom, e.type, e.sous_type, &disc), 0) << e.nom;
        EXPECT_EQ(disc, e.disc) << e.nom;
    }
    // Six stores but only five entries, since the third overwrites the first; with the title that
    // makes six records.
    EXPECT_EQ(fichier().size(), 32u + 236u * 6);
    char n[80] = "", d[CAT_TAILLE_NOM_DISC];
    int itype = 0;
    touche("!QK_QQQQ.006");
    ASSERT_EQ(recupnom(rep(), strcpy(d, "!QK_QQQQ.006"), n, &itype), 0);
    EXPECT_EQ(std::string(n), std::string(39, 'Q'));
    EXPECT_EQ(itype, 304);
    // A free slot is reused before the file grows.
    ASSERT_EQ(sup_norec(3), 0);
    std::string disc;
    ASSERT_EQ(stocke("C", 44, 0, &disc), 0);
    EXPECT_EQ(disc, "!OU_C.003");
    EXPECT_EQ(fichier().size(), 32u + 236u * 6);
}

TEST_F(Catalogue, LookupByName)
{
    cree("TECHNIC.CAT");
    ASSERT_EQ(ouvre("TECHNIC.CAT"), 0);
    // Set only for PLAQUE; the register is cleared before GRANDE so that the icon is not stored
    // with both. The end of the test reads it back.
    put_registre_ch40(4, "ICONE A");
    stocke("PLAQUE", 5, 0);
    raz_registre();
    stocke("GRANDE", 5, 2);
    // PLAQUE is record 2 and GRANDE record 3, so a failed lookup offers number 004: it returns -1
    // but still fills in the disc name and type a new entry would get. The refused disc names give
    // an empty name and type 0.
    const struct {
        int itype, sous_type;
        const char* nom;
        int resultat;
        const char* disc;
        int jtype;
    } cases[] = {
        {5, 0, "plaque", 0, "!TE_PLAQ.002", 5},
        {40, 0, "PLAQUE", 0, "!TE_PLAQ.002", 5},  // family 40 holds type 5
        {6, 0, "PLAQUE", -1, "!TE_PLAQ.004", 6},   // not found: the next slot
        {5, 1, "GRANDE", -1, "!TE_GRAN.004", 5},
        {5, 2, "GRANDE", 0, "!TE_GRAN.003", 5},
        {5, 0, "!OU_XY.123", 0, "!OU_XY.123", 5},  // a disc name, given back unchanged
        {5, 0, "@MT_A.002", 0, "@MT_A.002", 5},
        {5, 0, "!../ETC.002", -1, "", 0},          // not a disc name: refused
        {5, 0, "!OU_ABCDE.002", -1, "", 0},
        {5, 0, "@OU_A.02", -1, "", 0},
    };
    for (const auto& c : cases) {
        // The output starts as "junk" so that an empty result proves the function cleared it.
        char n[80], d[CAT_TAILLE_NOM_DISC] = "junk";
        snprintf(n, sizeof n, "%s", c.nom);
        int j = 0;
        EXPECT_EQ(recupdir_new(c.itype, c.sous_type, n, d, &j), c.resultat) << c.nom;
        EXPECT_STREQ(d, c.disc) << c.nom;
        EXPECT_EQ(j, c.jtype) << c.nom;
    }
    char n[80] = "PLAQUE", d[CAT_TAILLE_NOM_DISC], icone[40];
    int j;
    // A successful lookup also loads the record into the register, from which the icon is then
    // read.
    ASSERT_EQ(recupdir(5, n, d, &j), 0);
    get_registre_ch40(4, icone);
    EXPECT_STREQ(icone, "ICONE A");
}

TEST_F(Catalogue, RemovalsTakeTheFileWithTheEntry)
{
    cree("ELEM.CAT", "GRELIPON : CATALOGUE GEOMETRIE");
    ASSERT_EQ(ouvre("ELEM.CAT"), 0);
    std::string a, b, c;
    stocke("PIECE", 301, 0, &a);
    stocke("AUTRE", 301, 0, &b);
    stocke("TROISIEME", 302, 0, &c);
    // The three stores take records 2, 3 and 4; the file names and offsets below depend on that
    // order.
    ASSERT_EQ(a, "!EL_PIEC.002");
    for (const char* f : {"!EL_PIEC.002", "!AI_PIEC.002", "!EL_AUTR.003", "!AS_TROI.004"})
        touche(f);
    // A 301 store deletes the "RE" companion of its disc name.
    touche("!RE_PIEC.002");
    stocke("PIECE", 301, 0);
    EXPECT_FALSE(fs::exists(dir_ / "!RE_PIEC.002"));

    const std::string avant = fichier("ELEM.CAT");
    char n[80] = "piece";
    // The lower-case name finds the entry, and the "AI" companion file goes together with the "EL"
    // one.
    ASSERT_EQ(supdir(301, n), 0);
    EXPECT_FALSE(fs::exists(dir_ / "!EL_PIEC.002"));
    EXPECT_FALSE(fs::exists(dir_ / "!AI_PIEC.002"));
    std::string attendu = avant;
    // A removed record is filled with zeros in place and the file does not shrink. Record 2 covers
    // bytes 32 + 236 = 268 up to 504.
    std::fill(attendu.begin() + 32 + 236, attendu.begin() + 32 + 2 * 236, '\0');
    EXPECT_TRUE(fitest::memes_octets(fichier("ELEM.CAT"), attendu));

    // Not found: -1, nothing changed.
    char m[80] = "NONE";
    EXPECT_EQ(supdir(301, m), -1);
    EXPECT_TRUE(fitest::memes_octets(fichier("ELEM.CAT"), attendu));

    // By a disc name whose record holds another name: the file goes, the record stays.
    touche("!EL_ZZZZ.003");
    char d1[40] = "!EL_ZZZZ.003";
    // Record 3 holds AUTRE, which does not match the ZZZZ of the disc name, so the record must not
    // be erased on the strength of its number alone.
    ASSERT_EQ(supdir(301, d1), 0);
    EXPECT_FALSE(fs::exists(dir_ / "!EL_ZZZZ.003"));
    EXPECT_TRUE(fitest::memes_octets(fichier("ELEM.CAT"), attendu));
    // By its own disc name: both go.
    char d2[40] = "!EL_AUTR.003";
    ASSERT_EQ(supdir(301, d2), 0);
    EXPECT_FALSE(fs::exists(dir_ / "!EL_AUTR.003"));
    std::fill(attendu.begin() + 32 + 2 * 236, attendu.begin() + 32 + 3 * 236, '\0');
    EXPECT_TRUE(fitest::memes_octets(fichier("ELEM.CAT"), attendu));
    // A disc name whose file is missing, or that is not a disc name, is refused.
    char d3[40] = "!EL_GONE.005", d4[40] = "!../../x.002";
    EXPECT_EQ(supdir(301, d3), -1);
    EXPECT_EQ(supdir(301, d4), -1);
    // An entry whose file is missing is removed from the catalogue all the same.
    fs::remove(dir_ / "!AS_TROI.004");
    char t[80] = "TROISIEME";
    EXPECT_EQ(supdir(302, t), 0);
    // TROISIEME is record 4, the last one, so its zeros run to the end of the file.
    std::fill(attendu.begin() + 32 + 3 * 236, attendu.end(), '\0');
    EXPECT_TRUE(fitest::memes_octets(fichier("ELEM.CAT"), attendu));
}

TEST_F(Catalogue, TitleRecordAndLastSlotAreNeverWritten)
{
    cree("TECHNIC.CAT");
    ASSERT_EQ(ouvre("TECHNIC.CAT"), 0);
    stocke("A", 44, 0);
    const auto avant = fitest::liste(dir_);
    char n[80] = "X", date[40] = "01/01/99 00:00";
    // The third argument is the record number. Records 0 and 1 lie before the first entry and 1000
    // is past the last, so storing and removing must both refuse them.
    EXPECT_EQ(stockdir_pos(n, 44, 1, date, 0, 10), -1);
    EXPECT_EQ(stockdir_pos(n, 44, 0, date, 0, 10), -1);
    EXPECT_EQ(stockdir_pos(n, 44, 1000, date, 0, 10), -1);
    EXPECT_EQ(sup_norec(1), -1);
    EXPECT_EQ(sup_norec(0), -1);
    EXPECT_EQ(sup_norec(1000), -1);
    EXPECT_EQ(fitest::liste(dir_), avant);
    // Record 999 is the last one accepted. Writing it to a short catalogue extends the file to the
    // full 32 + 236 * 999 = 235796 bytes.
    EXPECT_EQ(stockdir_pos(n, 44, 999, date, 0, 10), 0);
    EXPECT_EQ(fichier().size(), 32u + 236u * 999);

    // A catalogue whose entry records are all used refuses a new entry and stays as it was.
    Bytes b;
    b.b = entete() + enreg(titre("T", "01/01/99 00:00"));
    // Entry i lands in record i + 1 because the title takes record 1, so E998 is in record 999.
    // The file is built by hand to fill it in one write.
    for (int i = 1; i <= CAT_DERNIER_ENREG; ++i) {
        Enr e;
        e.l[0] = 44;
        e.s[0] = "E" + std::to_string(i);
        b.b += enreg(e);
    }
    fitest::ecrit(dir_ / "FULL.CAT", b.b);
    ASSERT_EQ(ouvre("FULL.CAT"), 0);
    const auto plein = fitest::liste(dir_);
    std::string disc = "unchanged";
    EXPECT_EQ(stocke("NEW", 44, 0, &disc), -1);
    EXPECT_EQ(fitest::liste(dir_), plein);
    // An existing entry can still be rewritten; the last one is index 999.
    EXPECT_EQ(stocke("E998", 44, 0, &disc), 0);
    EXPECT_EQ(disc, "!OU_E998.999");
}

TEST_F(Catalogue, FirstGenerationIsConvertedInPlace)
{
    Bytes b;
    // This generation has no counts in front: the title block and the entries have the same
    // 84-byte shape, a 40-byte name, four integers, a double and a 20-byte date. The 3500 is the
    // version.
    b.str("ANCIEN CATALOGUE", 40).i32(3500).i32(0).i32(0).i32(0).f64(0).str("05/06/95 11:12", 20);
    // `type_bdd` and `compresse` are not stored in the old file; they are what the conversion is
    // expected to work out. The empty second entry must keep its place so that the record numbers
    // of the others do not move.
    const struct {
        const char* nom;
        int itype, nb, nc, nt;
        double taille;
        int type_bdd;
        bool compresse;
    } entrees[] = {
        {"OUTIL", 44, 10, 2, 1, 512, 1, false}, {"", 0, 0, 0, 0, 0, 0, false},
        {"TECH6", 120, 3, 0, 0, 64, 4, true},   {"PROG", 250, 1, 1, 1, 8, 2, false},
        {"ELEM", 301, 5, 0, 0, 100, 0, false},
    };
    for (const auto& e : entrees)
        b.str(e.nom, 40).i32(e.itype).i32(e.nb).i32(e.nc).i32(e.nt).f64(e.taille).str("07/08/96 13:14", 20);
    fitest::ecrit(dir_ / "TECHNIC.CAT", b.b);
    // The old record has no compressed flag. This file, named for TECH6 in record 4, is what makes
    // the conversion set it.
    touche("@TE_TECH.004");
    std::string date;
    // The converted title carries the time of conversion, so the open is repeated until the clock
    // reads the same on both sides. Each try puts the old bytes back and clears adr_dir, without
    // which the catalogue would not be checked again.
    for (;;) {
        char avant[256], apres[256];
        fitest::ecrit(dir_ / "TECHNIC.CAT", b.b);
        adr_dir[0] = '\0';
        recup_temps(avant);
        ASSERT_EQ(ouvre("TECHNIC.CAT"), 0);
        recup_temps(apres);
        if (strcmp(avant, apres) == 0) {
            date = avant;
            break;
        }
    }
    std::string attendu = entete() + enreg(titre("ANCIEN CATALOGUE", date));
    for (const auto& e : entrees) {
        Enr r;
        r.l[0] = e.itype;
        r.l[1] = e.type_bdd;
        r.l[2] = e.nb;
        r.l[3] = e.nc;
        r.l[4] = e.nt;
        r.l[5] = e.compresse;
        r.d = e.taille;
        r.s[0] = e.nom;
        r.s[1] = "07/08/96 13:14";
        // The version 3500 of the old title becomes the 3.500 at the end of this string. An empty
        // entry does not receive it, although its date is kept.
        r.s[2] = e.itype ? "GRELIPON3.500" : "";
        attendu += enreg(r);
    }
    EXPECT_TRUE(fitest::memes_octets(fichier(), attendu));
    // The .OLD file must not remain once the conversion has succeeded.
    EXPECT_FALSE(fs::exists(dir_ / "TECHNIC.OLD"));
    // Reopened under the same names it is not checked again: an old file put back is not
    // converted, and its header is refused.
    fitest::ecrit(dir_ / "TECHNIC.CAT", b.b);
    EXPECT_EQ(ouvre("TECHNIC.CAT"), -2);
    EXPECT_EQ(fichier(), b.b);
    EXPECT_FALSE(fs::exists(dir_ / "TECHNIC.OLD"));
}

TEST_F(Catalogue, HeaderGenerationIsConvertedValueByValue)
{
    // Counts 3, 2, 2, 1: fewer longs and strings, one more double, an 80-byte string.
    auto enr_old = [](int32_t a, int32_t b2, int32_t c, double d1, double d2, const std::string& s0,
                      const std::string& s1, const std::string& s80) {
        return Bytes().i32(a).i32(b2).i32(c).f64(d1).f64(d2).str(s0, 40).str(s1, 40).str(s80, 80).b;
    };
    // The second double, 5, and the 80-byte COMMENT have no place in the current record and must
    // disappear.
    std::string old = entete(3, 2, 2, 1) + enr_old(3800, 0, 0, 0, 0, "VIEUX TITRE", "01/01/98 01:01", "") +
                      enr_old(44, 1, 9, 128, 5, "FRAISE", "02/02/98 02:02", "COMMENT") +
                      enr_old(0, 0, 0, 0, 0, "", "", "");
    std::string date;
    for (;;) {
        char avant[256], apres[256];
        fitest::ecrit(dir_ / "FORME.CAT", old);
        // Forces the next open to check the file again, since each try rewrites the old content.
        adr_dir[0] = '\0';
        recup_temps(avant);
        ASSERT_EQ(ouvre("FORME.CAT"), 0);
        recup_temps(apres);
        if (strcmp(avant, apres) == 0) {
            date = avant;
            break;
        }
    }
    Enr e1;
    e1.l[0] = 44;
    e1.l[1] = 1;
    e1.l[2] = 9;
    e1.d = 128;
    e1.s[0] = "FRAISE";
    e1.s[1] = "02/02/98 02:02";
    // Taken from the version 3800 in the old title record; the other integers missing from the old
    // layout become 0.
    e1.s[2] = "GRELIPON3.800";
    EXPECT_TRUE(fitest::memes_octets(fichier("FORME.CAT"),
                                     entete() + enreg(titre("VIEUX TITRE", date)) + enreg(e1) + enreg(Enr())));
    EXPECT_FALSE(fs::exists(dir_ / "FORME.OLD"));
}

TEST_F(Catalogue, RefusedHeadersKeepTheFile)
{
    // The counts are too large, negative or all zero, the header is cut at 20 of its 32 bytes or
    // absent, and in the last case the layout is right but the date is not a date. A refusal must
    // not convert, rename or truncate anything.
    const struct {
        const char* nom;
        std::string contenu;
        int attendu;
    } cases[] = {
        {"HUGE.CAT", entete(1 << 30, 1, 5, 0) + std::string(300, 'x'), -2},
        {"NEG.CAT", entete(-7, 1, 5, 0) + std::string(300, 'x'), -2},
        {"ZERO.CAT", entete(0, 0, 0, 0) + std::string(300, 'x'), -2},
        {"SHORT.CAT", entete().substr(0, 20), -2},
        {"EMPTY.CAT", "", -2},
        {"BADDATE.CAT", entete() + enreg(titre("T", "no date")), -2},
    };
    for (const auto& c : cases) {
        fitest::ecrit(dir_ / c.nom, c.contenu);
        const auto avant = fitest::liste(dir_);
        EXPECT_EQ(ouvre(c.nom), c.attendu) << c.nom;
        EXPECT_EQ(fitest::liste(dir_), avant) << c.nom;
    }
    // A missing file and a blank name give -1, as opposed to the -2 of a file that exists but is
    // refused.
    char n[80] = "MISSING.CAT";
    EXPECT_EQ(ouvre_dir(rep(), n), -1);
    char vide[80] = "   ";
    EXPECT_EQ(ouvre_dir(rep(), vide), -1);
}

TEST_F(Catalogue, SequentialReaders)
{
    cree("TECHNIC.CAT");
    ASSERT_EQ(ouvre("TECHNIC.CAT"), 0);
    // The entries take records 2 to 5. Types 5, 7 and 22 belong to family 40 and 44 does not, so
    // the family reader must skip OU.
    stocke("T5", 5, 0);
    stocke("OU", 44, 0);
    stocke("T7", 7, 0);
    stocke("T22", 22, 0);
    char ad[80], nom[80] = "TECHNIC.CAT";
    snprintf(ad, sizeof ad, "%s", dir_.c_str());
    ASSERT_EQ(ouvre_dir2(ad, nom), 0);
    std::vector<std::string> vus;
    // lectdir_new counts records, so the first entry is 2, while lectdir2 below counts entries
    // from 1.
    int norec = 2, jtype;
    char n[40], d[CAT_TAILLE_NOM_DISC];
    while (lectdir_new(40, n, d, &jtype, &norec) == 0) {
        vus.push_back(std::string(n) + " " + d + " " + std::to_string(jtype));
        // The reader leaves `norec` on the record it returned; without this step the loop would
        // not advance.
        ++norec;
    }
    ferme_dir();
    EXPECT_EQ(vus, (std::vector<std::string>{"T5 !TE_T5.002 5", "T7 !TE_T7.004 7", "T22 !XX_T22.005 22"}));
    // At the end of the catalogue the reader resets the record number to 0 and empties the name.
    EXPECT_EQ(norec, 0);
    EXPECT_STREQ(n, "");

    ASSERT_EQ(ouvre_dir2(ad, nom), 0);
    vus.clear();
    norec = 1;
    while (lectdir2(7, n, d, &norec) == 0) {
        vus.push_back(std::string(n) + " " + d);
        ++norec;
    }
    EXPECT_EQ(vus, (std::vector<std::string>{"T7 !TE_T7.004"}));
    // Reads by record number on the open catalogue.
    EXPECT_EQ(getdir2(2, n, &jtype), 0);
    EXPECT_STREQ(n, "OU");
    EXPECT_EQ(jtype, 44);
    EXPECT_EQ(getdir2(9, n, &jtype), -1);
    ASSERT_EQ(getdir_new(3), 0);
    char r[40];
    get_registre_ch40(0, r);
    EXPECT_STREQ(r, "T7");
    ferme_dir();
    // With the catalogue closed the reader must fail instead of using the old stream.
    EXPECT_EQ(lectdir2(7, n, d, &norec), -1);
}

TEST_F(Catalogue, ChangingChosenFields)
{
    cree("ELEM.CAT", "GRELIPON : CATALOGUE GEOMETRIE");
    ASSERT_EQ(ouvre("ELEM.CAT"), 0);
    // Starting values that differ from the ones passed later, so that a field changed without
    // being selected shows up.
    put_registre_long(1, 2);
    put_registre_long(2, 10);
    put_registre_long(3, 20);
    put_registre_long(4, 30);
    put_registre_ch40(2, "PROV");
    put_registre_ch40(3, "USER");
    put_registre_ch40(4, "ICON");
    std::string disc;
    ASSERT_EQ(stocke("PART", 302, 0, &disc), 0);
    touche(disc, std::string(1234, 'a'));
    // `masque` is read digit by digit in decimal. 1 selects the size, 1110 integers 2 to 4,
    // 1100000 strings 2 and 3, and 10010000 integers 1 and 5. The cases add up: each row expects
    // what the earlier rows have already changed.
    const struct {
        int masque;
        int32_t l1, l2, l3, l4, l5;
        double taille;
        const char *prov, *user;
    } cases[] = {
        {1, 2, 10, 20, 30, 0, 77, "PROV", "USER"},
        {1110, 2, 11, 21, 31, 0, 77, "PROV", "USER"},
        {1100000, 2, 11, 21, 31, 0, 77, "NEWPROV", "NEWUSER"},
        {10010000, 5, 11, 21, 31, 1, 77, "NEWPROV", "NEWUSER"},
    };
    for (const auto& c : cases) {
        char d[CAT_TAILLE_NOM_DISC];
        strcpy(d, "!AS_PART.002");
        char p[40] = "NEWPROV", u[40] = "NEWUSER";
        // The same new values are passed in nearly every case, so only the mask decides which are
        // stored. The size stored is the 77 given here, not the 1234 bytes of the file.
        ASSERT_EQ(maj_catalogue_new(d, c.masque, 77, 11, 21, 31, 5, p, u, c.l5), 0) << c.masque;
        // Setting the compressed flag also rewrites the disc name in the caller's buffer, with "@"
        // in place of "!".
        EXPECT_STREQ(d, c.l5 ? "@AS_PART.002" : "!AS_PART.002");
        char n[80] = "PART", dd[CAT_TAILLE_NOM_DISC];
        int j;
        ASSERT_EQ(recupdir(302, n, dd, &j), 0);
        int32_t v[6];
        for (int i = 1; i <= 5; ++i)
            get_registre_long(i, &v[i]);
        double t;
        get_registre_double(0, &t);
        char pr[40], us[40], ic[40], date[40];
        get_registre_ch40(2, pr);
        get_registre_ch40(3, us);
        get_registre_ch40(4, ic);
        get_registre_ch40(1, date);
        EXPECT_EQ(v[1], c.l1) << c.masque;
        EXPECT_EQ(v[2], c.l2) << c.masque;
        EXPECT_EQ(v[3], c.l3) << c.masque;
        EXPECT_EQ(v[4], c.l4) << c.masque;
        EXPECT_EQ(v[5], c.l5) << c.masque;
        EXPECT_EQ(t, c.taille) << c.masque;
        EXPECT_STREQ(pr, c.prov);
        EXPECT_STREQ(us, c.user);
        // The icon and the date are not selected by any of the masks and must survive the four
        // updates.
        EXPECT_STREQ(ic, "ICON");
        EXPECT_STREQ(date, "01/02/99 10:20");
    }
    char d[CAT_TAILLE_NOM_DISC] = "@AS_PART.002";
    // The file now exists under its "@" name with 999 bytes; maj_dir_taille must store that real
    // size in place of 77.
    touche("@AS_PART.002", std::string(999, 'b'));
    ASSERT_EQ(maj_dir_taille(d), 0);
    char n[80] = "PART", dd[CAT_TAILLE_NOM_DISC];
    int j;
    ASSERT_EQ(recupdir(302, n, dd, &j), 0);
    EXPECT_STREQ(dd, "@AS_PART.002");
    double t;
    get_registre_double(0, &t);
    EXPECT_EQ(t, 999);
    // An index outside the entries, or a missing file, changes nothing.
    const auto avant = fitest::liste(dir_);
    // Gives the title's record number a real file, so that the refusal comes from the index and
    // not from a missing file. It is removed again before the directory is compared.
    touche("!AS_PART.001");
    char d1[40] = "!AS_PART.001", d2[40] = "!AS_MISS.003", p[1] = "", u[1] = "";
    EXPECT_NE(maj_catalogue_new(d1, 1, 5, 0, 0, 0, 0, p, u, 0), 0);
    EXPECT_NE(maj_catalogue_new(d2, 1, 5, 0, 0, 0, 0, p, u, 0), 0);
    fs::remove(dir_ / "!AS_PART.001");
    EXPECT_EQ(fitest::liste(dir_), avant);
}

TEST(CatalogueNames, IndexOfADiscName)
{
    // The index needs a dot followed by three digits: "X.12", "!OU_A.0A7" and "!OU_A_007" give 0.
    // The call itself returns 0 in these cases, so a caller must look at the index.
    const struct {
        const char* nom;
        int indice;
    } cases[] = {{"!OU_A.007", 7}, {"@TE_ABCD.999", 999}, {"X.12", 0}, {"!OU_A.0A7", 0},
                 {"!OU_A_007", 0}, {".123", 123}, {"12", 0}, {"", 0}};
    for (const auto& c : cases) {
        char n[40];
        strcpy(n, c.nom);
        // Starts at -1 so that an index of 0 shows it was really written.
        int i = -1;
        EXPECT_EQ(extrait_indice(n, &i), 0);
        EXPECT_EQ(i, c.indice) << c.nom;
    }
}

TEST_F(Catalogue, EmptyRecordsOnTheOpenCatalogue)
{
    const std::string date = cree("TECHNIC.CAT");
    char ad[80], nom[80] = "TECHNIC.CAT";
    snprintf(ad, sizeof ad, "%s", dir_.c_str());
    // Left open on purpose, since init_catalog_mkcat writes to the open catalogue. The five
    // records it adds are all zeros and follow the title.
    ASSERT_EQ(ouvre_dir2_new(ad, nom), 0);
    EXPECT_EQ(init_catalog_mkcat(5), 0);
    ferme_dir();
    EXPECT_TRUE(fitest::memes_octets(fichier(), entete() + enreg(titre("GRELIPON : CATALOGUE TECHNIQUE", date)) +
                                                    std::string(5 * 236, '\0')));
}

// Damaged catalogues, opened under fresh names so that each is checked: every reader stops
// cleanly and nothing is left behind but the file and what its conversion made.
TEST_F(Catalogue, FuzzedCataloguesAreReadSafely)
{
    cree("SEED.CAT");
    ASSERT_EQ(ouvre("SEED.CAT"), 0);
    // E0 to E5 get types 44 to 49, so the lookup of E3 with type 47 further down would succeed on
    // undamaged data.
    for (int i = 0; i < 6; ++i)
        stocke(("E" + std::to_string(i)).c_str(), 44 + i, 0);
    const std::string bon = fichier("SEED.CAT");
    // The fixed seed gives the same damaged files on each run, so a failure can be reproduced from
    // its number.
    std::mt19937 g(99);
    for (int essai = 0; essai < 300; ++essai) {
        std::string b = bon;
        // Four kinds of damage in turn: a file cut at a random length, up to 6 changed bytes in
        // the 32-byte header, up to 20 changed bytes anywhere, and wholly random content of less
        // than 2000 bytes.
        switch (essai % 4) {
        case 0: b.resize(g() % (bon.size() + 1)); break;
        case 1:
            for (int k = 0; k < 6; ++k)
                b[g() % 32] = static_cast<char>(g());
            break;
        case 2:
            for (int k = 0; k < 20; ++k)
                b[g() % b.size()] = static_cast<char>(g());
            break;
        default:
            b.assign(g() % 2000, '\0');
            for (auto& c : b)
                c = static_cast<char>(g());
        }
        const std::string nom = "F" + std::to_string(essai) + ".CAT";
        fitest::ecrit(dir_ / nom, b);
        char n[80];
        snprintf(n, sizeof n, "%s", nom.c_str());
        // Accepting or refusing a damaged file are both correct here. What counts is that the
        // readers return and that the loop ends.
        if (ouvre_dir(rep(), n) == 0) {
            char ln[40], d[CAT_TAILLE_NOM_DISC];
            int j, norec = 2;
            while (lectdir_new(44, ln, d, &j, &norec) == 0)
                ++norec;
            getdir2(3, ln, &j);
            ferme_dir();
            char e[80] = "E3";
            // Runs on the catalogue after it was closed, as the lookups in the other tests do; its
            // result is not checked because the entry may have been damaged.
            recupdir_new(47, 0, e, d, &j);
        }
        EXPECT_FALSE(fs::exists(dir_ / ("F" + std::to_string(essai) + ".OLD"))) << essai;
        fs::remove(dir_ / nom);
    }
}

// ---- Material search over a catalogue of data files.

class Matieres : public Catalogue {
protected:
    // A material entry of type 2 and its data file: strings 2 and 3, pairs (1, 2) and (3, 4).
    void matiere(const char* nom, const char* s2, const char* s3, int f1, int t1, int f2, int t2)
    {
        std::string disc;
        // The catalogue entry comes first because its record number is part of the name under
        // which the data file is created.
        ASSERT_EQ(stocke(nom, 2, 0, &disc), 0);
        char d[40], titre[] = "MATIERE";
        snprintf(d, sizeof d, "%s", disc.c_str());
        ASSERT_EQ(creer_zor(rep(), d, titre, 4000, 2), 0);
        // The sizes must be the full ones: stockzor writes all 30 strings, 40 integers and 40
        // doubles whatever is filled in.
        ZOR_STRING s[30] = {};
        int32_t e[40] = {};
        double r[40] = {};
        // Array element 1 is string 2 for recup_string, which counts from 1. In the same way e[0]
        // and e[1] are the pair (1, 2).
        strcpy(s[1], s2);
        strcpy(s[2], s3);
        e[0] = f1;
        e[1] = t1;
        e[2] = f2;
        e[3] = t2;
        // Records the directory and name under which stockzor will write; stockzor itself closes
        // this stream and opens the file again.
        ASSERT_EQ(ouvre_zor(rep(), d), 0);
        ASSERT_EQ(stockzor(s, e, r), 0);
        ASSERT_EQ(ouvre("TECHNIC.CAT"), 0);
    }
};

TEST_F(Matieres, SearchByStringThenByFamilyAndType)
{
    cree("TECHNIC.CAT");
    ASSERT_EQ(ouvre("TECHNIC.CAT"), 0);
    // Stored in this order the files are records 2, 3 and 4, which fixes both the disc names in
    // the table and the order of the search.
    matiere("ACIER", "XC38", "C35", 7, 1, 8, 2);
    matiere("INOX", "Z2CN", "304L", 3, 3, 9, 9);
    matiere("ALU", "AU4G", "2017", 5, 5, 6, 6);
    // ALU comes last, so in the AU4G case ACIER has already matched by its pair 7, 1 when the
    // string is found. CUIVRE matches no entry name and gives -1, while NONE gives -2 because
    // files were opened. The rows with a disc name and no material name read that one file only.
    const struct {
        const char* nom_matiere;
        const char* travail;
        const char* disc_donne;
        int fam, type;
        int resultat;
        const char *nom_sortie, *disc_sortie;
    } cases[] = {
        {"ACIER INOX ALU", "304l", "", 0, 0, 3, "INOX", "!MT_INOX.003"},
        {"ACIER INOX ALU", "XC38", "", 0, 0, 2, "ACIER", "!MT_ACIE.002"},
        // A pair matched first is overtaken by a string match further on.
        {"ACIER INOX ALU", "AU4G", "", 7, 1, 2, "ALU", "!MT_ALU.004"},
        {"ACIER INOX ALU", "NONE", "", 8, 2, 3, "ACIER", "!MT_ACIE.002"},
        {"ACIER INOX ALU", "NONE", "", 0, 0, -2, "ACIER INOX ALU", ""},
        {"CUIVRE", "XC38", "", 0, 0, -1, "CUIVRE", ""},
        {"", "C35", "!MT_ACIE.002", 0, 0, 3, "", "!MT_ACIE.002"},
        {"", "NONE", "!MT_INOX.003", 9, 9, 3, "", "!MT_INOX.003"},
        {"", "NONE", "!MT_GONE.009", 9, 9, -2, "", "!MT_GONE.009"},
    };
    for (const auto& c : cases) {
        // Fresh copies for each case, because recup_cdc upper-cases the string searched for and
        // writes the name and disc name it finds.
        char ad[80], nm[80], tr[80], disc[40];
        snprintf(nm, sizeof nm, "%s", c.nom_matiere);
        snprintf(tr, sizeof tr, "%s", c.travail);
        snprintf(disc, sizeof disc, "%s", c.disc_donne);
        snprintf(ad, sizeof ad, "%s", dir_.c_str());
        char cat[80] = "TECHNIC.CAT";
        // The catalogue stays open during the call since recup_cdc reads it entry by entry; the
        // data files are opened separately alongside it.
        ASSERT_EQ(ouvre_dir2(ad, cat), 0);
        EXPECT_EQ(recup_cdc(2, ad, nm, tr, disc, c.fam, c.type), c.resultat) << c.travail;
        ferme_dir();
        EXPECT_STREQ(nm, c.nom_sortie) << c.travail;
        EXPECT_STREQ(disc, c.disc_sortie) << c.travail;
    }
    char ad[80], nm[80] = "ACIER", tr[80] = "XC38", disc[40] = "";
    snprintf(ad, sizeof ad, "%s", dir_.c_str());
    // Type 5 is refused before the catalogue is read, so it does not matter that it is closed by
    // now.
    EXPECT_EQ(recup_cdc(5, ad, nm, tr, disc, 0, 0), -1);
}

}  // namespace
