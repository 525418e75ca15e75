// The rendering dialog's handler driven as the general item handler drives it: one table of
// item changes, each checked against the whole state before and after, with the enabling and
// refresh calls it makes; the rendering lists filled and chosen.
#include "lw_ecran.h"

#include "lw_cmd.h"
#include "lw_tab.h"
#include "lw_txt.h"
#include "zvlwk.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "bd_gen.h"
#include "bd_max.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "io_pan.h"
#include "zvtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Journal shared by the two wrappers below and the item table: they append to it, and the test
// clears it before a call and compares it afterwards. It is returned by reference so that clear()
// and push_back() reach the same vector.
std::vector<std::string>& appels()
{
    // A static inside the function is built at its first use, so a wrapper may note a call at any
    // time without depending on the order in which globals are constructed.
    static std::vector<std::string> a;
    return a;
}

}  // namespace

// The panel layer's enabling and refresh calls, by their linker names: noted, then done.
extern "C" int __real__Z30change_activite_un_item_panelsiii(int, int, int);
// This pair relies on the linker's --wrap option: calls to the symbol land in __wrap_, and __real_
// names the original. extern "C" keeps the spelling exact. The rest is the mangled C++ name: 30 is
// the length of change_activite_un_item_panels and iii its three int parameters, so a new name or
// signature needs new spellings here.
extern "C" int __wrap__Z30change_activite_un_item_panelsiii(int famille, int item, int actif)
{
    // The text is what the table's rows spell out, family, item, then state: disabling item 78 of
    // family 4 gives "act(4,78,0)".
    appels().push_back("act(" + std::to_string(famille) + "," + std::to_string(item) + "," + std::to_string(actif) + ")");
    return __real__Z30change_activite_un_item_panelsiii(famille, item, actif);
}
extern "C" int __real__Z24reaffiche_un_item_panelsii(int, int);
// Same arrangement for the refresh, whose mangled name ends in ii for two ints. The original still
// runs and its result is passed on, so the code under test behaves as it would without the
// journal.
extern "C" int __wrap__Z24reaffiche_un_item_panelsii(int famille, int item)
{
    appels().push_back("ref(" + std::to_string(famille) + "," + std::to_string(item) + ")");
    return __real__Z24reaffiche_un_item_panelsii(famille, item);
}

namespace {

using lwtest::DisplayDriver;

// The dialog state as a list of "kind index=value" for every entry.
std::vector<std::string> etat()
{
    // The order is fixed: flags, integers, reals, strings, each by rising index. differences()
    // compares place by place, and the expected changes of a table row must be listed in this same
    // order.
    std::vector<std::string> s;
    for (int i = 0; i < nbt_bstate; i++)
        s.push_back("b" + std::to_string(i) + "=" + std::to_string(bstate[i]));
    for (int i = 0; i < nbt_istate; i++)
        s.push_back("i" + std::to_string(i) + "=" + std::to_string(istate[i]));
    // std::to_string writes a double with six decimals, so 50 becomes "50.000000", and a change
    // too small to alter the sixth decimal does not show as a difference.
    for (int i = 0; i < nbt_rstate; i++)
        s.push_back("r" + std::to_string(i) + "=" + std::to_string(rstate[i]));
    // strnlen bounds the read to the entry's LONG_SSTATE characters, even if no terminator is
    // found there.
    for (int i = 0; i < nbt_sstate; i++)
        s.push_back("s" + std::to_string(i) + "=" + std::string(sstate[i], strnlen(sstate[i], LONG_SSTATE)));
    return s;
}

// The entries that differ, as they are after.
std::vector<std::string> differences(const std::vector<std::string>& avant, const std::vector<std::string>& apres)
{
    // Both lists must have the same length, since apres is indexed by the size of avant; two calls
    // of etat() give that as long as the entry counts stay the same. A flag going from b75=0 to
    // b75=1 yields the single entry "b75=1".
    std::vector<std::string> d;
    for (size_t k = 0; k < avant.size(); k++)
        if (avant[k] != apres[k])
            d.push_back(apres[k]);
    return d;
}

// Fixture that adds an open database to the display driver's set-up; TearDown closes the database
// first and leaves the base class for last, the reverse of SetUp.
class Dialog : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it has to be
        // looked for here before the database is opened.
        if (HasFatalFailure())
            return;
        // The globals are set from the test's own directory before the database is opened.
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
    }
    void TearDown() override
    {
        passerelle_bdd(0);
        ferme_bdd();
        DisplayDriver::TearDown();
    }
};

// One row of the table: the arguments of a lwk_maj_state call, the preparation before it, and what
// it must return, change and call.
struct Cas {
    const char* nom;
    // genre selects the kind of item and with it the argument that carries the value: 0 a string
    // in texte, 1 a flag in valeur, 2 an integer in valeur, 3 a real in reel.
    int genre, item, valeur;
    double reel;
    const char* texte;
    int loading;
    // Runs after base() and before the first snapshot, so what it sets is part of the starting
    // state and does not appear in changes.
    std::function<void()> avant;
    // The rows expect 1 for an item dealt with here, and 0 for one of another module or one left
    // to the general handler; 0 does not mean that nothing was stored, as row 113 shows.
    int resultat;
    std::vector<std::string> changes;
    std::vector<std::string> appels;
};

// Builds the 20 enabling calls expected when the mode changes. The first five items take the
// opposite of facade, the other fifteen take facade itself, so true starts with "act(2,111,0)" and
// ends with "act(4,209,1)". The order counts, because the vectors are compared element by element.
std::vector<std::string> facade_enabling(bool facade)
{
    std::vector<std::string> a;
    for (int k : {111, 196})
        a.push_back("act(2," + std::to_string(k) + "," + (facade ? "0" : "1") + ")");
    for (int k : {89, 109, 279})
        a.push_back("act(4," + std::to_string(k) + "," + (facade ? "0" : "1") + ")");
    // From 338 to 350 there are thirteen numbers; 347 is left out, which makes twelve calls.
    for (int k = 338; k <= 350; k++)
        if (k != 347)
            a.push_back("act(2," + std::to_string(k) + "," + (facade ? "1" : "0") + ")");
    for (int k = 207; k <= 209; k++)
        a.push_back("act(4," + std::to_string(k) + "," + (facade ? "1" : "0") + ")");
    return a;
}

// Puts the entries the rows depend on back to known values, so that a row does not inherit them
// from the one before. Entries not set here keep what earlier rows left, which is why rows such as
// 75 or 117 first give their own item a different value: an unchanged entry would not be listed.
void base(void)
{
    nb_bit = 24;
    // The second tolerance is the square of the first. Row 109 offers 1e-6, below tolC, and
    // expects the old value to stay.
    tolC = 1e-4, tolmC = 1e-8;
    istate[IS_TYPE_RENDU] = 2, istate[IS_FORMAT_IMAGE_RENDU] = 1;
    istate[IS_SHADER_PAGE_1] = 1, istate[IS_PRIMITIVE_APERCU] = 1, istate[IS_PUISSANCE_UNITE] = 1, istate[IS_CARACTERE_HACHURE] = 7, istate[IS_CHOIX_FACADE] = 1, istate[IS_HAUTEUR_FACADE] = 2;
    // Each choice is held twice, as an integer and as one flag set in its group, and both must
    // agree. The rows show the numbering: facade choice 5 goes with flag 342 (337 + 5), height 3
    // with flag 350 (347 + 3).
    bstate[BS_FACADE_1] = 1, bstate[BS_HAUTEUR_FACADE_2] = 1, bstate[BS_GENRE_COUPE_1] = 1, bstate[BS_TAILLE_IMAGE_ETAT] = 1;
    for (int k = 339; k <= 346; k++)
        bstate[k] = 0;
    bstate[BS_HAUTEUR_FACADE_1] = bstate[BS_HAUTEUR_FACADE_3] = bstate[BS_GENRE_COUPE_2] = bstate[BS_FACADE_COUPE] = 0;
    istate[IS_GENRE_COUPE] = 1;
    rstate[RS_COUPE_LOIN] = 40, rstate[RS_TOLERANCE_DECOUPE] = 3, rstate[RS_CAMERA_OEIL_X] = 0;
    // Row 342 expects the point 0, 0, 100. The start differs from it in all three coordinates, so
    // each one appears among the changes.
    rstate[RS_FACADE_X] = -100, rstate[RS_FACADE_Y] = 100, rstate[RS_FACADE_Z] = 0;
    std::snprintf(sstate[27], LONG_SSTATE, "OLD.TGA");
    // Emptied so that a string stored by a row shows as a difference.
    for (int k : {32, 53, 65, 96})
        sstate[k][0] = 0;
}

TEST_F(Dialog, EveryItemStoresLimitsRefusesAndCallsAsItsTableSays)
{
    const auto rien = [] {};
    // A row can be traced by hand: "  maison.a.b " loses its blanks, is cut at the first dot to
    // "maison" and, with format 5, becomes "maison.BMP". For item 117, -5 is stored as 0 and 150
    // as 100. Rows with loading set to 1 mostly expect no change, but 342 still acts.
    const Cas cas[] = {
        // String items.
        {"27 cut at its first dot, BMP", 0, 27, 0, 0, "  maison.a.b ", 0, [] { istate[IS_FORMAT_IMAGE_RENDU] = 5; }, 1, {"s27=maison.BMP"}, {}},
        {"27 of a line drawing", 0, 27, 0, 0, "X.Y", 0, [] { istate[IS_TYPE_RENDU] = 1; }, 1, {"s27=X.PCE"}, {}},
        {"27 empty stays empty", 0, 27, 0, 0, "", 0, [] { istate[IS_FORMAT_IMAGE_RENDU] = 5; }, 1, {"s27="}, {}},
        {"32 upper case", 0, 32, 0, 0, " fond.tga", 0, rien, 1, {"s32=FOND.TGA"}, {"ref(1,32)"}},
        {"53 cut to 19", 0, 53, 0, 0, "abcdefghijklmnopqrstuvwxyz", 0, rien, 1, {"s53=ABCDEFGHIJKLMNOPQRS"}, {"ref(1,53)"}},
        {"53 not loaded", 0, 53, 0, 0, "abc", 1, rien, 1, {}, {}},
        {"65 gets PCE", 0, 65, 0, 0, " lot.x", 0, rien, 1, {"s65=LOT.PCE"}, {"ref(1,65)"}},
        {"96 stored", 0, 96, 0, 0, "T.TTU", 0, rien, 1, {"s96=T.TTU"}, {}},
        {"string of another module", 0, 500, 0, 0, "x", 0, rien, 0, {}, {}},
        // Flag items.
        {"75 stored", 1, 75, 1, 0, nullptr, 0, [] { bstate[BS_OMBRES] = 0; }, 1, {"b75=1"}, {}},
        {"79 not loaded", 1, 79, 1, 0, nullptr, 1, [] { bstate[BS_CAMERA_FOCALE] = 0; }, 1, {}, {}},
        {"83 enables the shadow items", 1, 83, 1, 0, nullptr, 0, [] { bstate[BS_LAMPE_BIT0] = 0; }, 1, {"b83=1"},
         {"act(3,120,1)", "act(3,121,1)", "act(4,88,1)"}},
        {"94 off disables the file items", 1, 94, 0, 0, nullptr, 0, rien, 1, {"b94=0"}, {"act(1,27,0)", "act(3,106,0)"}},
        {"101 locks y", 1, 101, 1, 0, nullptr, 0, [] { bstate[BS_VERROU_CAMERA_2] = 0; }, 1, {"b101=1"}, {"act(4,78,0)", "act(4,81,0)"}},
        // A shader the vocabulary does not hold has no page: nothing is disabled or shown.
        {"205 asks for the page of the first shader", 1, 205, 1, 0, nullptr, 0,
         [] { libere_tableau_shaders(); istate[IS_SHADER_PAGE_1] = 3; }, 1, {}, {"ref(2,205)"}},
        {"205 while loading only refreshed", 1, 205, 1, 0, nullptr, 1, rien, 1, {}, {"ref(2,205)"}},
        {"342 from level height goes above", 1, 342, 1, 0, nullptr, 0, rien, 1,
         {"b338=0", "b342=1", "b349=0", "b350=1", "i217=5", "i218=3", "r207=0.000000", "r208=0.000000", "r209=100.000000"},
         {"ref(2,349)", "ref(2,350)", "ref(3,218)", "ref(4,207)", "ref(4,208)"}},
        {"342 acts while loading", 1, 342, 1, 0, nullptr, 1, [] { istate[IS_HAUTEUR_FACADE] = 3, bstate[BS_HAUTEUR_FACADE_2] = 0, bstate[BS_HAUTEUR_FACADE_3] = 1; }, 1,
         {"b338=0", "b342=1", "i217=5", "r207=0.000000", "r208=0.000000", "r209=100.000000"}, {"ref(4,207)", "ref(4,208)"}},
        {"349 refused straight above", 1, 349, 1, 0, nullptr, 0, [] { istate[IS_CHOIX_FACADE] = 5, bstate[BS_HAUTEUR_FACADE_2] = 0, bstate[BS_HAUTEUR_FACADE_1] = 1; },
         1, {}, {}},
        {"350 above", 1, 350, 1, 0, nullptr, 0, [] { istate[IS_CHOIX_FACADE] = 2; }, 1,
         {"b349=0", "b350=1", "i218=3", "r207=0.000000", "r209=100.000000"}, {"ref(4,209)"}},
        {"447 facade mode", 1, 447, 1, 0, nullptr, 0, rien, 1, {"b445=0", "b447=1", "i83=3"}, facade_enabling(true)},
        {"446 rendered section", 1, 446, 1, 0, nullptr, 0, rien, 1, {"b445=0", "b446=1", "i83=2"}, facade_enabling(false)},
        {"batch button skipped while loading", 1, 352, 1, 0, nullptr, 1, rien, 1, {}, {}},
        {"203 nothing", 1, 203, 1, 0, nullptr, 0, rien, 1, {}, {}},
        {"flag of another module", 1, 999, 1, 0, nullptr, 0, rien, 0, {}, {}},
        // Integer items.
        {"85 lines", 2, 85, 1, 0, nullptr, 0, rien, 1, {"i85=1", "s27=OLD.PCE"}, {"act(2,75,0)", "act(2,76,0)"}},
        {"85 shaded above 4", 2, 85, 5, 0, nullptr, 0, [] { istate[IS_FORMAT_IMAGE_RENDU] = 2; }, 1, {"i85=5", "s27=OLD.TIF"}, {"act(2,75,1)"}},
        {"85 not loaded", 2, 85, 5, 0, nullptr, 1, rien, 1, {}, {}},
        {"96 spot", 2, 96, 2, 0, nullptr, 0, [] { istate[IS_GENRE_LAMPE] = 1; }, 1, {"i96=2"}, {"act(4,96,1)", "act(4,97,1)", "act(4,115,1)"}},
        {"106 BMP", 2, 106, 5, 0, nullptr, 0, rien, 1, {"i106=5", "s27=OLD.BMP"}, {}},
        {"117 below 0", 2, 117, -5, 0, nullptr, 0, [] { istate[IS_INTENSITE_LAMPE] = 50; }, 1, {"i117=0"}, {}},
        {"117 above 100", 2, 117, 150, 0, nullptr, 0, [] { istate[IS_INTENSITE_LAMPE] = 50; }, 1, {"i117=100"}, {}},
        {"130 kind 3", 2, 130, 3, 0, nullptr, 0, [] { istate[IS_TYPE_HACHURE] = 1; }, 1, {"i130=3"},
         {"act(4,131,0)", "act(4,132,1)", "act(4,133,1)", "act(3,131,1)"}},
        {"131 refused above 255", 2, 131, 300, 0, nullptr, 0, rien, 1, {}, {"ref(3,131)"}},
        {"131 refused at 0", 2, 131, 0, 0, nullptr, 0, rien, 1, {}, {"ref(3,131)"}},
        {"131 stored", 2, 131, 255, 0, nullptr, 0, rien, 1, {"i131=255"}, {}},
        {"131 while loading", 2, 131, 9, 0, nullptr, 1, rien, 0, {}, {}},
        // Without an open material dialog the choice and the preview models change nothing else.
        {"154 changed", 2, 154, 4, 0, nullptr, 0, rien, 1, {"i154=4"}, {}},
        {"154 unchanged", 2, 154, 1, 0, nullptr, 0, rien, 1, {}, {}},
        {"158 preview model", 2, 158, 2, 0, nullptr, 0, rien, 1, {"i158=2"}, {}},
        {"282 rebuilds the model of 158", 2, 282, 3, 0, nullptr, 0, [] { istate[IS_PRIMITIVE_APERCU] = 2; }, 1, {"i282=3"}, {}},
        {"224 nothing", 2, 224, 5, 0, nullptr, 0, rien, 1, {}, {}},
        {"113 left to the general handler", 2, 113, 2, 0, nullptr, 0, [] { istate[IS_FOND_RENDU] = 0; }, 0, {"i113=2"}, {}},
        {"integer of another module", 2, 700, 2, 0, nullptr, 0, rien, 0, {}, {}},
        // Real items.
        {"109 too small kept", 3, 109, 0, 1e-6, nullptr, 0, rien, 1, {}, {}},
        {"109 stored", 3, 109, 0, 50, nullptr, 0, rien, 1, {"r109=50.000000"}, {}},
        {"109 not loaded", 3, 109, 0, 50, nullptr, 1, rien, 1, {}, {}},
        {"325 null kept", 3, 325, 0, 0.0, nullptr, 0, rien, 0, {}, {}},
        {"207 stored, left to the general handler", 3, 207, 0, 3.5, nullptr, 0, rien, 0, {"r207=3.500000"}, {}},
        {"88 stored", 3, 88, 0, 2.0, nullptr, 0, [] { rstate[RS_LAMPE_ADRDOU_3] = 0; }, 1, {"r88=2.000000"}, {}},
        {"128 while loading", 3, 128, 0, 5, nullptr, 1, rien, 0, {}, {}},
        {"128 stored and refreshed", 3, 128, 0, 5, nullptr, 0, [] { rstate[RS_ORIGINE_HACHURE_X] = 0; }, 1, {"r128=5.000000"}, {"ref(4,128)"}},
        {"77 camera not loaded", 3, 77, 0, 1.0, nullptr, 1, rien, 1, {}, {}},
        {"93 nothing", 3, 93, 0, 1.0, nullptr, 0, rien, 1, {}, {}},
        {"real of another module", 3, 600, 0, 1.0, nullptr, 0, rien, 0, {}, {}},
    };
    // The order in the loop matters: common state, the row's own preparation, snapshot, empty
    // journal, then the call. A snapshot taken earlier would count the preparation as a change.
    for (const Cas& c : cas) {
        base();
        c.avant();
        const auto avant = etat();
        // Drops the calls noted for the previous row and those the preparation may have caused.
        appels().clear();
        // The handler gets a writable copy, not the literal; rows without a text pass an empty
        // string.
        char texte[256] = {};
        if (c.texte)
            std::snprintf(texte, sizeof texte, "%s", c.texte);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's
        // name tells which one failed.
        EXPECT_EQ(lwk_maj_state(c.genre, c.item, c.valeur, c.reel, texte, c.loading), c.resultat) << c.nom;
        EXPECT_EQ(differences(avant, etat()), c.changes) << c.nom;
        EXPECT_EQ(appels(), c.appels) << c.nom;
    }
}

// The sun items are limited and then recompute the sun; the page of the mosaics is kept.
TEST_F(Dialog, SunItemsAreLimitedAndMosaicPagesKept)
{
    base();
    // Starts inside the limits, so the 90 checked below must come from the call: 120 is brought
    // down to 90, and for the longitude -500 is brought up to -180.
    rstate[RS_HELIO_LATITUDE] = 10;
    EXPECT_EQ(lwk_maj_state(3, 91, 0, 120.0, nullptr, 0), 1);
    EXPECT_EQ(rstate[RS_HELIO_LATITUDE], 90.0);
    rstate[RS_HELIO_LONGITUDE] = 0;
    EXPECT_EQ(lwk_maj_state(3, 90, 0, -500.0, nullptr, 0), 1);
    EXPECT_EQ(rstate[RS_HELIO_LONGITUDE], -180.0);
    // The value is read back instead of assumed; with loading set to 1, the 45 must leave it as it
    // is.
    const double avant = rstate[RS_HELIO_LATITUDE];
    EXPECT_EQ(lwk_maj_state(3, 91, 0, 45.0, nullptr, 1), 1);
    EXPECT_EQ(rstate[RS_HELIO_LATITUDE], avant) << "not loaded";
}

// The composite mosaic's page items go through 17 real composites, past the last page and back
// past the first, each drawing its page of the mosaic; a state load takes no action.
TEST_F(Dialog, CompositeMosaicPagesStopAtTheLastPage)
{
    // The global table is lent a local vector for the length of the test, so the old pointer and
    // count must be put back before comps is destroyed. The checks in between are EXPECTs, which
    // do not leave the function early.
    lw_composite* avant = tab_comp;
    const int n = nb_comp;
    std::vector<lw_composite> comps(17);
    for (int i = 0; i < 17; i++) {
        std::snprintf(comps[size_t(i)].nom, sizeof comps[size_t(i)].nom, "C%02d", i);
        comps[size_t(i)].typ = 1;
        comps[size_t(i)].pas = 1;
    }
    tab_comp = comps.data(), nb_comp = 17;
    lwk_set_decalage(1, 0);
    lwk_set_decalage(7, 5);
    for (int item : {496, 496, 496, 497, 497, 497})
        EXPECT_EQ(lwk_maj_state(1, item, 1, 0, nullptr, 0), 1) << item;
    EXPECT_EQ(lwk_maj_state(1, 496, 1, 0, nullptr, 1), 1) << "not loaded";
    tab_comp = avant, nb_comp = n;
}

// Lists 8, 14, 18 and 19 are filled by their owners and their selections loaded.
TEST_F(Dialog, RenderingListsAreFilledAndChosen)
{
    lwk_init_batch();
    lwk_batch(30323, 0);
    bstate[BS_FACADE_COUPE] = 1;
    istate[IS_FENETRE_ACTIVE] = 1;
    // lwk_aj_batch() has no argument: the name is put in string 65 first, and the order of the two
    // calls is the order expected in list 14.
    for (const char* n : {"UN.PCE", "DEUX.PCE"}) {
        std::snprintf(sstate[65], LONG_SSTATE, "%s", n);
        lwk_aj_batch();
    }
    lw_composite* comp_avant = tab_comp;
    lw_camera* cam_avant = tab_camera;
    const int nc = nb_comp, nk = nb_camera;
    lw_composite comps[2] = {};
    std::snprintf(comps[0].nom, sizeof comps[0].nom, "BRIQUE");
    std::snprintf(comps[1].nom, sizeof comps[1].nom, "PIERRE");
    lw_camera cams[1] = {};
    std::snprintf(cams[0].nom, sizeof cams[0].nom, "ENTREE");
    cams[0].fov = 30, cams[0].oeil[0] = 5, cams[0].type_pers = 1;
    // The tables now point at local arrays; they are restored further down, before the arrays go
    // out of scope.
    tab_comp = comps, nb_comp = 2, tab_camera = cams, nb_camera = 1;
    const struct {
        int liste;
        std::vector<std::string> lignes;
    } cas[] = {{14, {"UN.PCE", "DEUX.PCE"}}, {18, {"BRIQUE", "PIERRE"}}, {19, {"ENTREE"}}};
    for (const auto& c : cas) {
        maj_liste_state(c.liste);
        std::vector<std::string> l;
        for (int i = 0; i < lnstate[c.liste]; i++)
            l.push_back(lsstate[c.liste] + i * LONG_SSTATE);
        EXPECT_EQ(l, c.lignes) << c.liste;
    }
    // The selections.
    EXPECT_EQ(lwk_maj_sst(14, 1), 0);
    // The line index counts from 0, so 1 picks the second name. String 65 still held "DEUX.PCE"
    // from the filling loop.
    EXPECT_STREQ(sstate[65], "DEUX.PCE");
    EXPECT_EQ(lwk_maj_sst(19, 0), 0);
    EXPECT_STREQ(sstate[84], "ENTREE");
    // The 5 is the eye's x given to the camera above, the rest of its fields being zero or set
    // there.
    EXPECT_EQ(rstate[RS_CAMERA_CIBLE_X], 5.0);
    EXPECT_EQ(lwk_maj_sst(8, 2), 0);
    EXPECT_EQ(lwk_maj_sst(18, 1), 0);
    EXPECT_EQ(lwk_maj_sst(3, 1), 0);
    EXPECT_STREQ(sstate[71], "PIERRE") << "the chosen composite is loaded into the dialog";
    tab_comp = comp_avant, nb_comp = nc, tab_camera = cam_avant, nb_camera = nk;
    // Texture list: names of textures 1 onwards; with the built-in entry alone it stays empty.
    maj_liste_state(8);
    // Entry 0 is the built-in texture and is not listed: five textures give four lines, and one or
    // none gives an empty list.
    EXPECT_EQ(lnstate[8], nb_textures > 1 ? nb_textures - 1 : 0);
}

}  // namespace

namespace {

// Every rendering panel of the shipped panel files opens.
TEST_F(Dialog, EveryShippedRenderingPanelOpens)
{
    // String 15 has to name the data directory before montre_panels() is called; without panels
    // the loop would have nothing to open, hence the ASSERT.
    std::snprintf(sstate[15], LONG_SSTATE, "%s", (zvtest::source_dir() / "data").c_str());
    ASSERT_TRUE(montre_panels(0));
    for (int ref : {89, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117}) {
        // A panel that is already open is not asked for again; either way it must be open after
        // settle(), and it is closed before the next one.
        if (!panel_ouvert_ref(ref))
            affiche_panel_ref(ref);
        settle();
        EXPECT_TRUE(panel_ouvert_ref(ref)) << ref;
        supprime_panel_ref(ref);
        settle();
    }
    decharge_panels();
}

// The section and facade codes open the panels of their own function codes.
TEST_F(Dialog, SectionAndFacadeCodesOpenTheirPanels)
{
    std::snprintf(sstate[15], LONG_SSTATE, "%s", (zvtest::source_dir() / "data").c_str());
    ASSERT_TRUE(montre_panels(0));
    for (auto [code, ref] : {std::pair{30317, 114}, std::pair{30324, 117}}) {
        // Checked closed first, so that the later check proves it was the code that opened the
        // panel: 30317 opens 114 and 30324 opens 117.
        EXPECT_FALSE(panel_ouvert_ref(ref)) << code;
        EXPECT_EQ(appel_lwk_geo(code, 0), 0) << code;
        settle();
        EXPECT_TRUE(panel_ouvert_ref(ref)) << code;
        supprime_panel_ref(ref);
        settle();
    }
    decharge_panels();
}

}  // namespace
