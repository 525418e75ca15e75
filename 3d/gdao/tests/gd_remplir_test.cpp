// Loading the files a sheet shows into annex slots and filling its windows: real piece files
// written and read back into free slots, the slot limits, the release of the databases no window
// uses, the dispatch by window kind, the filling panel's handler and the vocabulary panel layer.
#include "gd_feuille_test.h"

#include "gd_charge.h"
#include "gd_int.h"
#include "gd_remplir.h"
#include "gd_structure.h"
#include "gd_vocab.h"

#include "ba_dem.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_aff.h"
#include "bd_max.h"
#include "ge_ecr.h"
#include "gd_fen29.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Slot 0 holds the piece, slot 3 the sheet, and the annex slots that loaded files go into start at
// 6. The tests expect slot 3 to be current between calls, so the helpers that switch slots switch
// back.
class SheetLoading : public gdtest::Feuille {
protected:
    void SetUp() override
    {
        Feuille::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this test
        // the set-up would carry on over a half-built state.
        if (HasFatalFailure())
            return;
        istate[IS_FENETRE_FEUILLE] = -1;
        rep_ = dir_.path().string();
        gd_set_controle_unicite_bdd();
    }
    void TearDown() override
    {
        // The slots are global to the process. One left open would shift the slot numbers expected
        // by the next test, which counts on 6 being free.
        for (int s = 6; s < NB_BDD; s++)
            if (test_passerelle_bdd(s))
                ferme_multi_bdd_annexe(s);
        Feuille::TearDown();
    }
    // A piece of n segments written as a piece file, then removed from slot 0.
    void piece(const char* nom, int n)
    {
        // The segments are written into whichever slot is current, hence the switch to 0. For n =
        // 3 they are parallel, at x = 0, 1 and 2, each 10 long. A failed assertion here leaves the
        // helper but not the calling test.
        passerelle_bdd(0);
        std::vector<int> segs;
        for (int i = 0; i < n; i++) {
            double a[3] = {double(i), 0, 0}, b[3] = {double(i), 10, 0};
            int seg = -1;
            ASSERT_EQ(ecrit_segmentgeom_s(1, 1400, 0, 0, 0, 0, 1, 1, 0, MAXELT_gen, MAXELT_gen, 0, 0, a, b, &seg), 0);
            segs.push_back(seg);
        }
        // The companion file takes the same stem, so P1.PCE goes with P1.SAT.
        std::string acis = std::string(nom);
        acis = acis.substr(0, acis.rfind('.')) + ".SAT";
        // Success is 1 for this call, unlike the 0 that the other calls here return.
        ASSERT_EQ(ecrit_bdd_elt_general(0, rep_.c_str(), nom, acis.c_str(), ""), 1);
        // Kept for a look at them in the program.
        if (const char* garde = getenv("GD_GARDE_PIECES"))
            for (const std::string& f : {std::string(nom), acis})
                std::filesystem::copy_file(dir_.file(f), std::filesystem::path(garde) / f,
                                           std::filesystem::copy_options::overwrite_existing);
        // The removal runs while slot 0 is still current, since the indexes in segs belong to that
        // slot.
        for (int s : segs)
            sup_bdd_elt(s);
        passerelle_bdd(3);
    }
    // Counts the valid elements of type 2 in a slot. Validity is tested before the type is read,
    // and the caller's current slot is restored.
    static int segments(int slot)
    {
        const int avant = indice_passerelle_bdd();
        passerelle_bdd(slot);
        int n = 0;
        for (int e = 0; !fin_elt(e); e++)
            n += valid_elt(e) && l_type(e) == 2;
        passerelle_bdd(avant);
        return n;
    }
    // One character per slot, so comparing two of these strings shows any slot opened or closed in
    // between. With 0, 3 and 6 open the string starts with 1001001.
    static std::string ouverts()
    {
        std::string s;
        for (int k = 0; k < NB_BDD; k++)
            s += test_passerelle_bdd(k) ? '1' : '0';
        return s;
    }
    // The printed list serves as a snapshot: two equal printouts mean that nothing the printout
    // shows has changed. Google Test allows one capture of stdout at a time, so calls must not be
    // nested.
    static std::string liste()
    {
        testing::internal::CaptureStdout();
        gd_print_liste_bdd();
        return testing::internal::GetCapturedStdout();
    }
    static GD_SBDDGDAO membre(int ind)
    {
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        gd_trouve_membre_liste_bdd(ind, &m);
        return m;
    }
    std::string rep_;
};

TEST_F(SheetLoading, PieceFileReadIntoTheFirstFreeSlotOnceAndShared)
{
    piece("P1.PCE", 3);
    piece("P2.PCE", 5);
    ASSERT_EQ(gd_recup_bdd_libre(), 6);
    // Taken after both pieces were written and their segments removed, this is the count that
    // loading must leave unchanged in slot 0.
    const int dans_piece = segments(0);
    int a = -1, b = -1, c = -1;
    // The first argument comes back as flag_gdao and the second as famille, as the checks on the
    // member show.
    ASSERT_EQ(gd_charge_bdd(1, 7, 0, rep_.c_str(), "P1.PCE", 1, &a), 0);
    ASSERT_GE(a, 0);
    const GD_SBDDGDAO m = membre(a);
    EXPECT_EQ(m.no_bdd, 6);
    EXPECT_EQ(m.famille, 7);
    EXPECT_EQ(m.flag_gdao, 1);
    EXPECT_STREQ(m.nom_bdd.str, "P1.PCE");
    EXPECT_EQ(segments(6), 3);
    EXPECT_EQ(segments(0), dans_piece) << "the piece keeps its own database";
    EXPECT_EQ(indice_passerelle_bdd(), 3) << "the current database is given back";
    // Sized from the header: its elements plus 100, planes 100 + 1.
    EXPECT_GE(MAXELT_gen_bdd[6], 103);
    EXPECT_EQ(MAXPLA_gen_bdd[6], 101);
    // The same file again: the same member, no new slot.
    const std::string avant = ouverts();
    ASSERT_EQ(gd_charge_bdd(1, 7, 0, rep_.c_str(), "P1.PCE", 1, &b), 0);
    EXPECT_EQ(b, a);
    EXPECT_EQ(ouverts(), avant);
    ASSERT_EQ(gd_charge_bdd(1, 2, 0, rep_.c_str(), "P2.PCE", 1, &c), 0);
    EXPECT_EQ(membre(c).no_bdd, 7);
    EXPECT_EQ(segments(7), 5);
    // Three loads gave two members, because the second request for P1.PCE was answered with the
    // existing one.
    EXPECT_EQ(gd_nb_liste_bdd(), 2);
}

TEST_F(SheetLoading, CurrentPieceItselfAndImagesTakeNoSlotOfTheirOwn)
{
    int vierge = -1, p = -1, im = -1;
    ASSERT_EQ(gd_cree_bdd_vierge(&vierge), 0);
    const int slot_vierge = membre(vierge).no_bdd;
    const std::string avant = ouverts();
    // With a first argument of 0 the entry refers to slot 0, the piece already in memory, and no
    // slot is opened for it. This test writes neither MOTOR.PCE nor IMAGE.TIF.
    ASSERT_EQ(gd_charge_bdd(0, 2, 0, rep_.c_str(), "MOTOR.PCE", 1, &p), 0);
    EXPECT_EQ(membre(p).no_bdd, 0);
    EXPECT_EQ(membre(p).flag_gdao, 0);
    // Family 10 borrows the slot of the blank database, which is why that one is created first.
    ASSERT_EQ(gd_charge_bdd(1, 10, 0, rep_.c_str(), "IMAGE.TIF", 1, &im), 0);
    EXPECT_EQ(membre(im).no_bdd, slot_vierge);
    EXPECT_EQ(ouverts(), avant);
}

// A file that cannot be loaded is not registered, its slot goes back, and the window gets the
// blank database; with every slot taken nothing is loaded and the index stays -1.
TEST_F(SheetLoading, FailedLoadsLeaveListAndSlotsAsTheyWere)
{
    int vierge = -1;
    ASSERT_EQ(gd_cree_bdd_vierge(&vierge), 0);
    std::filesystem::path faux = dir_.file("FAUX.PCE");
    dir_.write("FAUX.PCE", "not a piece");
    struct Cas {
        int typ;
        const char* nom;
    };
    // The rows cover an absent file and one with unusable content, over three families. The call
    // returns 0 in all of them, so a failed load shows through the index and not through the
    // return value.
    for (const Cas& k : {Cas{7, "ABSENT.PCE"}, Cas{7, "FAUX.PCE"}, Cas{11, "ABSENT.SYM"}, Cas{12, "FAUX.PCE"}}) {
        const std::string l = liste(), o = ouverts();
        // Neither -1 nor a likely index, so the blank database's index afterwards must have been
        // written by the call.
        int ind = 99;
        ASSERT_EQ(gd_charge_bdd(1, k.typ, 0, rep_.c_str(), k.nom, 1, &ind), 0);
        EXPECT_EQ(ind, vierge) << k.nom;
        EXPECT_EQ(liste(), l) << k.nom;
        EXPECT_EQ(ouverts(), o) << k.nom;
        EXPECT_EQ(indice_passerelle_bdd(), 3);
    }
    // This file is valid, which leaves the lack of a slot as the reason for the failure below.
    piece("P1.PCE", 2);
    for (int s = 6; s < NB_BDD; s++)
        if (!test_passerelle_bdd(s)) {
            // The limits are set before the slot is opened, and kept small because these slots
            // just have to be occupied.
            affecte_maxi_bdd_annexes(s, 10, 1, 2, 1);
            ouvre_multi_bdd_annexe(s);
        }
    EXPECT_EQ(gd_recup_bdd_libre(), -1);
    const std::string l = liste();
    int ind = -1;
    ASSERT_EQ(gd_charge_bdd(1, 7, 0, rep_.c_str(), "P1.PCE", 1, &ind), 0);
    EXPECT_EQ(ind, -1);
    EXPECT_EQ(liste(), l);
}

TEST_F(SheetLoading, SlotLimitsWithTheirDefaults)
{
    struct Cas {
        int elt, pro, pla, tra;
        int32_t e, p, l, t;
    };
    // A given element count gets 100 more, the other three counts get 1 more: 7, 3, 100, 9 become
    // 107, 4, 101, 10. A count of -1 selects the default instead, 101 for elements, 10 for planes
    // and 1 for the other two.
    for (const Cas& k : {Cas{-1, -1, -1, -1, 101, 1, 10, 1}, Cas{20, -1, -1, -1, 120, 1, 10, 1},
                         Cas{7, 3, 100, 9, 107, 4, 101, 10}}) {
        gd_affecte_maxi_bdd_libre(8, k.elt, k.pro, k.pla, k.tra);
        EXPECT_EQ(MAXELT_gen_bdd[8], k.e);
        EXPECT_EQ(MAXPRO_gen_bdd[8], k.p);
        EXPECT_EQ(MAXPLA_gen_bdd[8], k.l);
        EXPECT_EQ(MAXTRA_gen_bdd[8], k.t);
    }
}

// Release with flag 0 keeps the blank database and its slot, with flag 1 takes them too; the
// current piece (not loaded by the sheet) and a database still in use stay.
TEST_F(SheetLoading, ReleaseTakesOnlyUnusedSheetDatabases)
{
    piece("P1.PCE", 1);
    piece("P2.PCE", 1);
    int vierge = -1, a = -1, b = -1, p = -1;
    ASSERT_EQ(gd_cree_bdd_vierge(&vierge), 0);
    const int sv = membre(vierge).no_bdd;
    gd_charge_bdd(1, 7, 0, rep_.c_str(), "P1.PCE", 1, &a);
    gd_charge_bdd(1, 7, 0, rep_.c_str(), "P2.PCE", 1, &b);
    gd_charge_bdd(0, 2, 0, rep_.c_str(), "MOTOR.PCE", 1, &p);
    // The slot numbers are noted now because the members that hold them will be gone from the list
    // after the release.
    const int sa = membre(a).no_bdd, sb = membre(b).no_bdd;
    // P2 is marked as used while P1 is left without a use; this is the sole difference between the
    // two at release.
    gd_maj_nb_util(0, b);
    ASSERT_EQ(gd_maj_bdd_et_detruit_bdd(0), 0);
    EXPECT_GE(gd_bdd_presente(0, GD_NOM_BDD_VIERGE), 0);
    EXPECT_TRUE(test_passerelle_bdd(sv));
    EXPECT_EQ(gd_bdd_presente(7, "P1.PCE"), -1);
    EXPECT_FALSE(test_passerelle_bdd(sa));
    // P2 keeps its index although P1, registered before it, has gone: removing a member does not
    // renumber the others.
    EXPECT_EQ(gd_bdd_presente(7, "P2.PCE"), b);
    EXPECT_TRUE(test_passerelle_bdd(sb));
    EXPECT_EQ(gd_bdd_presente(2, "MOTOR.PCE"), p);
    EXPECT_TRUE(test_passerelle_bdd(0));
    ASSERT_EQ(gd_maj_bdd_et_detruit_bdd(1), 0);
    EXPECT_EQ(gd_bdd_presente(0, GD_NOM_BDD_VIERGE), -1);
    EXPECT_FALSE(test_passerelle_bdd(sv));
    EXPECT_TRUE(test_passerelle_bdd(sb));
    EXPECT_TRUE(test_passerelle_bdd(3));
}

TEST_F(SheetLoading, HighestZoneOfFieldsAndWindows)
{
    int dern = -1;
    ASSERT_EQ(gd_recup_dern_zone(&dern), 0);
    EXPECT_EQ(dern, 0);
    // The highest zone is written neither first nor last, so a result taken from either end of the
    // sequence would give 2 or 1 instead of 5.
    for (int z : {2, 5, 1}) {
        double a[3] = {0, 0, 0}, b[3] = {10, 10, 0};
        int n = 0;
        ASSERT_EQ(gd_ecrit_fen_gdao(1, 3600, GD_NOFO_FEN_GDAO, nullptr, z, 0, 0, 1, 0, 0, 1, 7, 0, 0, a, b, 1, 0, 0, -1,
                                    "f", &n),
                  0);
    }
    // The search is repeated from slot 0: it must still find the sheet's fields and leave the
    // caller's slot current.
    passerelle_bdd(0);
    ASSERT_EQ(gd_recup_dern_zone(&dern), 0);
    EXPECT_EQ(dern, 5);
    EXPECT_EQ(indice_passerelle_bdd(), 0);
}

TEST(SheetFilling, WindowKindsGiveTheirDatabaseKindAndFilePrompt)
{
    // The function returns the address of a string item, so sstate is pointed at a local table for
    // the comparison, with 100 rows to cover item 83. The pointer is restored at the end, and the
    // checks in between are non-fatal so that the restore is reached.
    static char s[100][LONG_SSTATE];
    char (*garde)[LONG_SSTATE] = sstate;
    sstate = s;
    struct Cas {
        int typ_fen, typ_bdd, saisie, item;
        const char* ext;
        int r;
    };
    // Most window kinds keep their number as database kind; 16 becomes 14 and 40 becomes 7. Kinds
    // 3, 6 and 8 return 17, and their outputs are not examined, so the item -1 is never used as an
    // index.
    for (const Cas& k : {Cas{1, 1, 1, 4, "", 0}, Cas{5, 5, 1, 4, "", 0}, Cas{2, 2, 0, 2, "PCE", 0},
                         Cas{7, 7, 0, 2, "PCE", 0}, Cas{9, 9, 0, 2, "PCE", 0}, Cas{4, 4, 0, 4, "", 0},
                         Cas{16, 14, 0, 4, "", 0}, Cas{10, 10, 0, 83, "", 0}, Cas{11, 11, 0, 61, "SYM", 0},
                         Cas{12, 12, 0, 62, "HUI", 0}, Cas{13, 13, 1, 21, "", 0}, Cas{3, 3, 0, -1, "", 17},
                         Cas{6, 6, 0, -1, "", 17}, Cas{8, 8, 0, -1, "", 17}, Cas{40, 7, 0, 2, "PCE", 0}}) {
        EXPECT_EQ(gd_conv_typ_fen(k.typ_fen), k.typ_bdd) << k.typ_fen;
        int saisie = -1;
        char ext[8] = "x";
        char* adr = nullptr;
        EXPECT_EQ(gd_prepa_select_fichier(gd_conv_typ_fen(k.typ_fen), &saisie, ext, &adr), k.r) << k.typ_fen;
        if (k.r == 0) {
            EXPECT_EQ(saisie, k.saisie) << k.typ_fen;
            EXPECT_STREQ(ext, k.ext) << k.typ_fen;
            EXPECT_EQ(adr, sstate[k.item]) << k.typ_fen;
        }
    }
    sstate = garde;
}

TEST_F(SheetLoading, FillingPanelHandlerKeepsItsItems)
{
    struct Cas {
        int type, ind, rep;
    };
    // The last column is the return value: 1 for an item the handler claims, 0 for the rest. Item
    // 347 is the exception, stored and yet answered with 0.
    for (const Cas& k : {Cas{1, 47, 1}, Cas{1, 329, 1}, Cas{2, 43, 1}, Cas{2, 215, 1}, Cas{2, 329, 1}, Cas{2, 330, 1},
                         Cas{2, 347, 0}, Cas{2, 40, 0}, Cas{1, 48, 0}, Cas{3, 47, 0}}) {
        int* bloc = k.type == 1 ? bstate : istate;
        const int avant = k.type == 3 ? 0 : bloc[k.ind];
        const int v = avant + 7;
        EXPECT_EQ(gd_maj_state_remplir(k.type, k.ind, v, 0, nullptr, 0, nullptr), k.rep) << k.type << ":" << k.ind;
        if (k.type != 3) {
            const bool garde = k.rep == 1 || (k.type == 2 && k.ind == 347);
            EXPECT_EQ(bloc[k.ind], garde ? v : avant) << k.type << ":" << k.ind;
            // The old value goes back so that a row does not depend on the ones before it.
            bloc[k.ind] = avant;
        }
    }
}

// The vocabulary panel layer over the display buffer: indexes handed out by the buffer, one per
// label, initial values set; the item handler refuses values outside a domain, takes any value
// of a switch, ends the panel on its keys; and the modeller's own items come back afterwards.
class VocabularyPanel : public gdtest::Document {};

TEST_F(VocabularyPanel, ItemsAndTheirHandler)
{
    // The panel works in the same state blocks as the modeller, so known values are put in four of
    // its items and compared once the panel is destroyed.
    istate[IS_TRAIT] = 3, istate[IS_COULEUR] = 6;
    snprintf(sstate[2], LONG_SSTATE, "/pieces/");
    snprintf(sstate[5], LONG_SSTATE, "/res/");
    const std::string s2 = sstate[2], s5 = sstate[5];
    ASSERT_EQ(gd_init_panel_vocab(), 0);
    // The first argument gives the type: 1 switch, 2 integer, 3 real, 4 text. The last three are
    // initial values, real, integer and text, and the type decides which one applies: Length
    // starts at 1.5, Name at MOTOR.
    ASSERT_EQ(gd_ajoute_champ_panel_vocab(2, "GDAO_I0", "Count", "[1..5]", 0, 15, 310, 15, 0, 0, 4, ""), 0);
    ASSERT_EQ(gd_ajoute_champ_panel_vocab(2, "GDAO_I1", "Switch", "", 1, 27, 310, 15, 0, 0, 1, ""), 0);
    ASSERT_EQ(gd_ajoute_champ_panel_vocab(3, "GDAO_R2", "Length", "[1..3]", 0, 39, 310, 15, 0, 1.5, 0, ""), 0);
    ASSERT_EQ(gd_ajoute_champ_panel_vocab(4, "GDAO_S3", "Name", "", 0, 51, 310, 30, 0, 0, 0, "MOTOR"), 0);
    ASSERT_EQ(gd_ajoute_champ_panel_vocab(1, "GDAO_B4", "Flag", "", 0, 63, 310, 15, 0, 0, 1, ""), 0);
    ASSERT_EQ(gd_ajoute_champ_panel_vocab(2, "GDAO_I0", "Again", "", 0, 75, 310, 15, 0, 0, 9, ""), 0);
    int i0 = -1, i1 = -1, r2 = -1, s3 = -1, b4 = -1;
    gd_indice_state_panel_vocab("GDAO_I0", &i0);
    gd_indice_state_panel_vocab("GDAO_I1", &i1);
    gd_indice_state_panel_vocab("GDAO_R2", &r2);
    gd_indice_state_panel_vocab("GDAO_S3", &s3);
    gd_indice_state_panel_vocab("GDAO_B4", &b4);
    EXPECT_NE(i0, i1);
    EXPECT_EQ(ptampon_aff()->ll[1].na, 5) << "the second item of a label is not created";
    EXPECT_EQ(istate[i1], 1);
    EXPECT_DOUBLE_EQ(rstate[r2], 1.5);
    EXPECT_STREQ(sstate[s3], "MOTOR");
    EXPECT_EQ(bstate[b4], 1);
    EXPECT_GE(b4, AFF_PREMIER_BOOL);
    // A refused value shows the domain error, which the user closes with a click.
    struct Cas {
        int itype, ind, ival;
        double rval;
        bool refuse;
        int attendu_i;
        double attendu_r;
    };
    // The order of the rows matters, since a refused value must leave the one accepted before it:
    // Count takes 3, refuses 8 as outside 1 to 5 and stays at 3; Length takes 2.0 and refuses 9.0.
    // Switch has no domain and accepts 77.
    for (const Cas& k : {Cas{2, i0, 3, 0, false, 3, 0}, Cas{2, i0, 8, 0, true, 3, 0}, Cas{2, i1, 77, 0, false, 77, 0},
                         Cas{3, r2, 0, 2.0, false, 0, 2.0}, Cas{3, r2, 0, 9.0, true, 0, 2.0}}) {
        int iv = k.ival;
        double rv = k.rval;
        int fermee = 0;
        // A refused value needs the second action to close the error window while the call is
        // running; the width it returns proves that the window appeared.
        if (k.refuse)
            joue([&] { return gd_maj_panel_vocab(k.itype, k.ind, &iv, &rv, nullptr); },
                 [&] { fermee = ferme_fenetre_erreur(); });
        else
            gd_maj_panel_vocab(k.itype, k.ind, &iv, &rv, nullptr);
        EXPECT_EQ(fermee > 0, k.refuse) << k.ind << " " << k.ival << " " << k.rval;
        if (k.itype == 2)
            EXPECT_EQ(istate[k.ind], k.attendu_i) << k.ind << " " << k.ival;
        else
            EXPECT_DOUBLE_EQ(rstate[k.ind], k.attendu_r) << k.rval;
    }
    char t[] = "PUMP";
    // The handler knows text items as type 0, although the field was added as type 4.
    gd_maj_panel_vocab(0, s3, nullptr, nullptr, t);
    EXPECT_STREQ(sstate[s3], "PUMP");
    int zero = 0;
    gd_maj_panel_vocab(1, b4, &zero, nullptr, nullptr);
    EXPECT_EQ(bstate[b4], 0);
    // An index the panel did not hand out is not its item.
    int v = 55;
    const int autre = istate[i0 + 40];
    gd_maj_panel_vocab(2, i0 + 40, &v, nullptr, nullptr);
    EXPECT_EQ(istate[i0 + 40], autre);
    // Both keys end the panel; key 1 sets the validation flag to 1 and key 2 to 0. Taking 2 first
    // makes the final 1 a real change.
    for (int key : {2, 1}) {
        int x = 0;
        gd_maj_panel_vocab(1, key, &x, nullptr, nullptr);
        EXPECT_EQ(bstate[BS_VALIDATION_FENETRE_ITEM], key == 1 ? 1 : 0);
    }
    ASSERT_EQ(gd_detruit_panel_vocab(), 0);
    EXPECT_EQ(istate[IS_TRAIT], 3);
    EXPECT_EQ(istate[IS_COULEUR], 6);
    EXPECT_EQ(sstate[2], s2);
    EXPECT_EQ(sstate[5], s5);
}

}  // namespace
