// The batch table on the shared X server: entries added from the dialog state, removed, saved to
// a real file whose bytes are checked against an encoding written here, damaged files refused
// with the whole table kept, and runs that write one piece file per entry.
#include "lw_ecran.h"

#include "lw_rnd.h"
#include "lw_tab.h"

#include "agc_bdd.h"
#include "ba_eta.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_max.h"
#include "ba_cal.h"
#include "ba_pce.h"
#include "bd_glo.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

namespace lwtest {
std::vector<std::string>& messages();
}

// The errors the batch shows, as "group number".
std::vector<std::string>& erreurs()
{
    static std::vector<std::string> e;
    return e;
}
extern "C" int __real__Z10agt_erreuri(int);
extern "C" int __wrap__Z10agt_erreuri(int numero)
{
    erreurs().push_back(std::to_string(bufi[1]) + " " + std::to_string(numero));
    return __real__Z10agt_erreuri(numero);
}

namespace {

namespace fs = std::filesystem;
using lwtest::DisplayDriver;

// Every value of a block, nested blocks included, as text: two tables are the same when their
// texts are.
std::string texte_bloc(const GLOBALE& g)
{
    std::string s = "{" + std::to_string(g.nbt);
    for (int c = 0; c < g.nbt; c++) {
        s += " [" + std::to_string(g.typ[c]) + "x" + std::to_string(g.nbe[c]) + ":";
        if (g.typ[c] == GLO_GLOBALE) {
            for (int32_t k = 0; k < g.nbe[c]; k++)
                s += texte_bloc(reinterpret_cast<const GLOBALE*>(g.chp[c])[k]);
        } else if (g.nbe[c] > 0) {
            const size_t n = size_t(g.nbe[c]) * size_t(taille_globale(g.typ[c]));
            for (size_t k = 0; k < n; k++)
                s += std::to_string(uint8_t(g.chp[c][k])) + ",";
        }
        s += "]";
    }
    return s + "}";
}

// The table, its count and the batch list as the dialog shows them.
std::string etat_batch()
{
    std::string s = texte_bloc(glo) + " n=" + std::to_string(nb_batch) + " i224=" + std::to_string(istate[IS_NB_LOTS_RENDU]);
    for (int i = 0; i < lnstate[14]; i++)
        s += " <" + std::string(lsstate[14] + i * LONG_SSTATE) + ">";
    return s;
}

// Little-endian bytes of a value, computed from its bits whatever the host.
std::string le_int4(int32_t v)
{
    std::string s;
    for (int k = 0; k < 4; k++)
        s += char((uint32_t(v) >> (8 * k)) & 0xff);
    return s;
}

std::string contenu(const fs::path& p) { return zvtest::read_file(p); }
void ecrit(const fs::path& p, const std::string& t) { std::ofstream(p, std::ios::binary) << t; }

class Batch : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        pieces_ = dir_ / "lots";
        fs::create_directories(pieces_);
        std::snprintf(sstate[110], 80, "%s/", pieces_.c_str());
        erreurs().clear();
        istate[IS_FENETRE_ACTIVE] = 1;
        istate[IS_LARGEUR_IMAGE] = 160, istate[IS_HAUTEUR_IMAGE] = 120;
        tolC = 1e-4, tolmC = 1e-8, infiniC = 999999999.9;
        std::memset(ma[1], 0, sizeof ma[1]);
        ma[1][0] = ma[1][4] = ma[1][8] = 1;
        np[1] = 1;
        put_xfen_g(1, 0), put_xfen_d(1, 159), put_yfen_b(1, 0), put_yfen_h(1, 119);
        put_xut_min(1, -80.0), put_xut_max(1, 80.0), put_yut_min(1, -60.0), put_yut_max(1, 60.0);
        rstate[RS_COUPE_ALTITUDE] = 2.5, rstate[RS_COUPE_LOIN] = 40, rstate[RS_COUPE_PRES] = 0.5;
        bstate[BS_COUPE_VERS_DESSIN] = 0;
        lwtest::messages().clear();
        lwk_init_batch();
        lwk_batch(30323, 0);
    }
    void TearDown() override
    {
        passerelle_bdd(0);
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    void facade(const char* nom, double x, double y, double z)
    {
        bstate[BS_FACADE_COUPE] = 1;
        rstate[RS_FACADE_X] = x, rstate[RS_FACADE_Y] = y, rstate[RS_FACADE_Z] = z;
        std::snprintf(sstate[65], 80, "%s", nom);
        lwk_aj_batch();
    }
    void coupe(const char* nom, bool rendue, bool epais)
    {
        bstate[BS_FACADE_COUPE] = 0;
        bstate[BS_GENRE_COUPE_2] = rendue, bstate[BS_COUPE_DEUX_PASSES] = 1, bstate[BS_COUPE_EPAISSEUR] = epais, bstate[BS_COUPE_COPIE_PLAN] = 0;
        std::snprintf(sstate[65], 80, "%s", nom);
        lwk_aj_batch();
    }
    void trois_entrees()
    {
        facade("NORD.PCE", 0, 100, 0);
        cv[1][3] = 1;
        coupe("C1.PCE", true, false);
        cv[1][3] = 0;  // the second section under another display state
        coupe("C2.PCE", false, true);
        cv[1][3] = 1;
        ASSERT_EQ(nb_batch, 3);
    }
    void selectionne(int i)
    {
        listate[14] = 1;
        lcstate[14] = static_cast<int32_t*>(mallocC(sizeof(int32_t)));
        lcstate[14][0] = i;
    }
    static const GLOBALE& parametres(int i) { return reinterpret_cast<const GLOBALE*>(glo.chp[1])[i]; }
    static std::string nom(int i) { return parametres(i).chp[0]; }
    fs::path pieces_;
};

TEST_F(Batch, EntriesKeepTheirKindParametersAndDisplayState)
{
    trois_entrees();
    EXPECT_EQ(istate[IS_NB_LOTS_RENDU], 3);
    ASSERT_EQ(lnstate[14], 3);
    const char* noms[] = {"NORD.PCE", "C1.PCE", "C2.PCE"};
    for (int i = 0; i < 3; i++) {
        EXPECT_STREQ(lsstate[14] + i * LONG_SSTATE, noms[i]);
        EXPECT_EQ(nom(i), noms[i]);
        EXPECT_EQ(glo.chp[0][i], i == 0 ? 0 : 1);
    }
    // The facade: 500 x 500 whatever the window, and its vector.
    const GLOBALE& f = parametres(0);
    ASSERT_EQ(f.nbt, 3);
    EXPECT_EQ(reinterpret_cast<int32_t*>(f.chp[1])[0], 500);
    EXPECT_EQ(reinterpret_cast<int32_t*>(f.chp[1])[1], 500);
    EXPECT_EQ(reinterpret_cast<double*>(f.chp[2])[1], 100.0);
    // The sections: options, the window's pixel size, its extent, depths, plane and frame.
    for (int i : {1, 2}) {
        const GLOBALE& c = parametres(i);
        ASSERT_EQ(c.nbt, 4);
        const unsigned char* o = reinterpret_cast<unsigned char*>(c.chp[1]);
        EXPECT_EQ(o[0], i == 1 ? 1 : 0);
        EXPECT_EQ(o[2], i == 1 ? 0 : 1);
        EXPECT_EQ(reinterpret_cast<int32_t*>(c.chp[2])[0], 160);
        EXPECT_EQ(reinterpret_cast<int32_t*>(c.chp[2])[1], 120);
        const double* d = reinterpret_cast<double*>(c.chp[3]);
        const double attendu[] = {-80, 80, -60, 60};
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(d[k], attendu[k]) << k;
        EXPECT_EQ(d[6], 2.5);
        EXPECT_EQ(d[7], 40.0);
        EXPECT_EQ(d[8], 0.5);
        EXPECT_EQ(d[20], 2.5) << "the plane at the section depth of the window's frame";
        EXPECT_EQ(d[23], 1.0);
        for (int k = 0; k < 12; k++)
            EXPECT_EQ(d[24 + k], ma[1][k]);
    }
    // The display states as they were at each addition.
    ETAT e1, e2;
    ASSERT_EQ(l_tout_eta(&reinterpret_cast<GLOBALE*>(glo.chp[2])[1], &e1), 1);
    ASSERT_EQ(l_tout_eta(&reinterpret_cast<GLOBALE*>(glo.chp[2])[2], &e2), 1);
    EXPECT_EQ(e1.cv[3], 1);
    EXPECT_EQ(e2.cv[3], 0);
}

TEST_F(Batch, NamesAreRefusedWhenEmptyOrTakenAndTheTableIsUnchanged)
{
    facade("A.PCE", 100, 0, 0);
    const std::string avant = etat_batch();
    for (const char* n : {"", "   ", "A.PCE", "  A.PCE  "}) {
        erreurs().clear();
        facade(n, 0, 100, 0);
        EXPECT_EQ(etat_batch(), avant) << "'" << n << "'";
        EXPECT_EQ(erreurs(), std::vector<std::string>{"8 17"}) << n;
    }
    facade("A .PCE", 0, 100, 0);
    EXPECT_EQ(nb_batch, 2) << "a name differing by an inner space is another entry";
    // Before the batch panel was opened nothing is added.
    typ_batch = 0;
    const std::string deux = etat_batch();
    facade("B.PCE", 0, 100, 0);
    EXPECT_EQ(etat_batch(), deux);
}

TEST_F(Batch, RemovingKeepsTheOrderAndStatesOfTheOthers)
{
    trois_entrees();
    const std::string c2 = texte_bloc(reinterpret_cast<GLOBALE*>(glo.chp[2])[2]) + texte_bloc(parametres(2));
    const std::string avant = etat_batch();
    // No selection, or one outside the table: nothing.
    listate[14] = 0;
    lwk_supp_batch();
    EXPECT_EQ(etat_batch(), avant);
    for (int i : {-1, 3, 40}) {
        selectionne(i);
        lwk_supp_batch();
        EXPECT_EQ(etat_batch(), avant) << i;
    }
    selectionne(1);
    lwk_supp_batch();
    ASSERT_EQ(nb_batch, 2);
    EXPECT_EQ(istate[IS_NB_LOTS_RENDU], 2);
    EXPECT_EQ(nom(0), "NORD.PCE");
    EXPECT_EQ(nom(1), "C2.PCE");
    EXPECT_EQ(texte_bloc(reinterpret_cast<GLOBALE*>(glo.chp[2])[1]) + texte_bloc(parametres(1)), c2);
    EXPECT_EQ(glo.nbe[0], 2);
    EXPECT_EQ(glo.nbe[1], 2);
    EXPECT_EQ(glo.nbe[2], 2);
    selectionne(0);
    lwk_supp_batch();
    selectionne(0);
    lwk_supp_batch();
    EXPECT_EQ(nb_batch, 0);
    EXPECT_EQ(lnstate[14], 0);
    facade("ENCORE.PCE", 0, 100, 0);
    EXPECT_EQ(nb_batch, 1) << "the emptied table takes entries again";
}

TEST_F(Batch, FileIsReadBackFieldByFieldInLittleEndianBytes)
{
    trois_entrees();
    const std::string avant = etat_batch();
    ASSERT_EQ(lwk_ecrit_fichier_batch(dir_.c_str(), "T.BTC"), 0);
    const std::string octets = contenu(dir_ / "T.BTC");
    // The top block's 16-bit type codes and nested counts, and the 32-bit sizes of the entries,
    // appear in the file as little-endian runs.
    EXPECT_EQ(octets.find(std::string("\x08\x00\x01\x00\x01\x00", 6)), 3u);
    EXPECT_NE(octets.find(std::string("\x03\x00\x03\x00", 4)), std::string::npos);
    EXPECT_NE(octets.find(le_int4(500) + le_int4(500)), std::string::npos);
    EXPECT_NE(octets.find(le_int4(160) + le_int4(120)), std::string::npos);
    EXPECT_NE(octets.find("NORD.PCE"), std::string::npos);
    lwk_init_batch();
    EXPECT_EQ(nb_batch, 0);
    ASSERT_EQ(lwk_lit_fichier_batch(dir_.c_str(), "T.BTC"), 0);
    maj_liste_state(14);
    EXPECT_EQ(etat_batch(), avant);
    // Written again, the same bytes.
    ASSERT_EQ(lwk_ecrit_fichier_batch(dir_.c_str(), "U.BTC"), 0);
    EXPECT_EQ(contenu(dir_ / "U.BTC"), octets);
}

TEST_F(Batch, DamagedFilesAreRefusedWithTheTableKept)
{
    trois_entrees();
    ASSERT_EQ(lwk_ecrit_fichier_batch(dir_.c_str(), "T.BTC"), 0);
    const std::string bon = contenu(dir_ / "T.BTC");
    // The top block: its type codes 8, 1, 1, the counts of its two nested fields (3 each, 16
    // bits) and the tagged array of the three kinds (count 3, 16 bits).
    const std::string tete = std::string("\x08\x00\x01\x00\x01\x00\x01\x02\x00\x03\x00\x03\x00\x05\x03\x00", 16);
    const size_t t = bon.find(tete);
    ASSERT_NE(t, std::string::npos);
    auto avec = [&](size_t decalage, uint16_t v) {
        std::string s = bon;
        s[t + decalage] = char(v & 0xff), s[t + decalage + 1] = char(v >> 8);
        return s;
    };
    const struct {
        const char* cas;
        std::string octets;
    } cas[] = {
        {"empty", ""},
        {"three bytes", bon.substr(0, 3)},
        {"half", bon.substr(0, bon.size() / 2)},
        {"last byte missing", bon.substr(0, bon.size() - 1)},
        {"count of the parameter blocks inflated", avec(9, 32767)},
        {"count of the display states inflated", avec(11, 30000)},
        {"count of the kinds inflated", avec(14, 32767)},
        {"counts that differ", avec(9, 2)},
        {"fewer kinds than entries", avec(14, 2)},
        {"a negative count", avec(11, 0xffff)},
    };
    lwk_init_batch();
    facade("GARDE.PCE", 100, 0, 0);
    maj_liste_state(14);
    const std::string avant = etat_batch();
    for (const auto& k : cas) {
        ecrit(dir_ / "D.BTC", k.octets);
        EXPECT_NE(lwk_lit_fichier_batch(dir_.c_str(), "D.BTC"), 0) << k.cas;
        maj_liste_state(14);
        EXPECT_EQ(etat_batch(), avant) << k.cas;
    }
    EXPECT_NE(lwk_lit_fichier_batch(dir_.c_str(), "ABSENT.BTC"), 0);
    EXPECT_EQ(etat_batch(), avant);
    facade("APRES.PCE", 0, 100, 0);
    EXPECT_EQ(nb_batch, 2);
    // After the table was freed, entries are taken again too.
    libere_tableau_batch();
    facade("LIBRE.PCE", 0, 100, 0);
    EXPECT_EQ(nb_batch, 1);
}

TEST_F(Batch, RunWritesOnePieceFilePerEntryAndEndsWithTheWindowAsItWas)
{
    trois_entrees();
    ETAT avant;
    cv[1][7] = 0;
    initialise_etats_a_t(1, 0, &avant);
    const double ma_avant = ma[1][0];
    ASSERT_EQ(lwk_calcul_batch(), 0);
    for (const char* n : {"NORD.PCE", "C1.PCE", "C2.PCE"})
        EXPECT_TRUE(fs::exists(pieces_ / n)) << n;
    EXPECT_EQ(bstate[BS_COUPE_VERS_DESSIN], 0);
    ETAT apres;
    initialise_etats_a_t(1, 0, &apres);
    EXPECT_EQ(comp_trietat(&avant, &apres), 1);
    EXPECT_EQ(ma[1][0], ma_avant);
    EXPECT_EQ(get_xut_min(1), -80.0);
    EXPECT_NE(fen_visu, -1) << "the rendering window stays open on the last result";
    // Each piece file reads back into a database.
    for (const char* n : {"NORD.PCE", "C1.PCE", "C2.PCE"}) {
        ferme_multi_bdd_annexe(2);
        ouvre_multi_bdd_annexe(2);
        passerelle_bdd(2);
        char lu[256] = {};
        EXPECT_EQ(lire_bdd_elt_general(0, pieces_.c_str(), n, "", lu), 1) << n;
        passerelle_bdd(0);
    }
}

TEST_F(Batch, EmptyRunStillSwitchesRecordingOffAndGivesTheStateBack)
{
    ETAT avant;
    initialise_etats_a_t(1, 0, &avant);
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    ASSERT_EQ(lwk_calcul_batch(), 0);
    EXPECT_EQ(bstate[BS_COUPE_VERS_DESSIN], 0);
    ETAT apres;
    initialise_etats_a_t(1, 0, &apres);
    EXPECT_EQ(comp_trietat(&avant, &apres), 1);
    EXPECT_TRUE(fs::is_empty(pieces_));
}

// Mended: a run whose rendering window cannot be opened ends with recording off and the window's
// own display state, and a piece file that cannot be written is reported.
TEST_F(Batch, FailedWindowAndFailedPieceFileAreReported)
{
    put_xfen_d(1, -1);  // a window of no pixel: its section cannot open a rendering window
    coupe("VIDE.PCE", true, false);
    put_xfen_d(1, 159);
    ETAT avant;
    cv[1][9] = 0;
    initialise_etats_a_t(1, 0, &avant);
    bstate[BS_COUPE_VERS_DESSIN] = 0;
    EXPECT_EQ(lwk_calcul_batch(), 1);
    EXPECT_EQ(bstate[BS_COUPE_VERS_DESSIN], 0);
    ETAT apres;
    initialise_etats_a_t(1, 0, &apres);
    EXPECT_EQ(comp_trietat(&avant, &apres), 1);
    lwk_init_batch();
    facade("F.PCE", 0, 100, 0);
    std::snprintf(sstate[110], 80, "%s/", (dir_ / "absent" / "deeper").c_str());
    erreurs().clear();
    // The writer shows its own error, which the user dismisses with Escape; the entry's follows.
    EXPECT_EQ(joue([&] { return lwk_calcul_batch(); },
                   [&] {
                       std::this_thread::sleep_for(std::chrono::milliseconds(800));
                       zvtest::fake_key(peer_, XK_Escape);
                   }),
              0);
    EXPECT_EQ(erreurs(), std::vector<std::string>{"8 108"});
}

TEST_F(Batch, PanelCommandAndListSelection)
{
    typ_batch = 0;
    EXPECT_EQ(lwk_batch(30323, 0), 0);
    EXPECT_EQ(typ_batch, 30323);
    trois_entrees();
    sstate[65][0] = 0;
    lwk_bat_maj_sst(2);
    EXPECT_STREQ(sstate[65], "C2.PCE");
    for (int i : {-1, 3}) {
        lwk_bat_maj_sst(i);
        EXPECT_STREQ(sstate[65], "C2.PCE") << i;
    }
    // A name longer than an entry holds is kept to its 39 first characters.
    const std::string long_nom(60, 'L');
    facade(long_nom.c_str(), 0, 100, 0);
    ASSERT_EQ(nb_batch, 4);
    EXPECT_EQ(nom(3), long_nom.substr(0, 39));
    facade((long_nom + "X").c_str(), 0, 100, 0);
    EXPECT_EQ(nb_batch, 4) << "the same stored name";
}

}  // namespace
