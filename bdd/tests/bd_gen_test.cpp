// Tests of the opening and closing of the databases and of the element, history, geometry,
// buffer-table and trajectory buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bd_header.h"
#include "bd_test.h"
#include "bdd.h"
#include "zvtest.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Defined where the compiler announces AddressSanitizer through __SANITIZE_ADDRESS__. The leak
// check in CloseReleasesTheAllocatorAndLeaksNothing depends on it, because
// __lsan_do_recoverable_leak_check exists only with the sanitizer runtime linked in. Other builds
// still run the rest of that test.
#define BUFFERS_AVEC_LSAN 1
#endif

namespace {

using namespace bdtest;

// The array has one place more than LONG_NOM_MAX for the closing zero. Returning it builds a
// std::string, so the text is copied out before the local array goes away and two results can be
// compared freely.
std::string nom_elt(int n) {
    char nom[LONG_NOM_MAX + 1];
    l_snom(nom, n);
    return nom;
}

std::string font_elt(int n) {
    char font[LONG_NOM_MAX + 1];
    l_font(font, n);
    return font;
}

// Coordinates of element n as one flat list. nb goes in as the room, counted in points of dim
// values, and comes back as the number of points read. With dim 3 the room is 64 / 3 = 21 points,
// and ORIGIN comes back as one point, so three values. With the default dim of 1 each real counts
// as a point, which is how a test sees how many reals a record holds.
std::vector<double> coords(int n, int dim = 1) {
    double v[64];
    int32_t nb = 64 / dim;
    l_tabfca(dim, &nb, v, n);
    return std::vector<double>(v, v + nb * dim);
}

// A database opened with ouvre_alloue_bdd from a directory holding the given limits file (none
// for an empty text), closed with ferme_desalloue_bdd.
class BuffersBase : public ::testing::Test {
protected:
    // ASSERT_EQ leaves only this function, not the test body that called it. Called from SetUp, a
    // failed opening still skips the body, because GoogleTest does not run it after a fatal
    // failure there. The directory is kept in rep_ so that a test can start the library again on
    // the same limits file.
    void ouvre(const std::string& limites) {
        rep_ = dir_.path().string();
        ASSERT_EQ(open_db(dir_, limites), 0);
    }
    // Runs after every test, including those that have closed the databases or released the
    // allocator themselves, so the tests count on ferme_desalloue_bdd accepting a library that is
    // already closed.
    void TearDown() override { ferme_desalloue_bdd(); }

    // An element made through the buffer with a name and nothing else.
    int nouvel_elt(const char* nom) {
        // The element buffer is shared by the whole process and keeps its contents after a write,
        // so without this clearing the new element would carry the flags, reals and sub-records of
        // the last one. The result is the new number, or 0 when nothing was added. The buffer
        // still holds the name on return.
        raz_elt();
        int err = 0;
        e_str(0, nom, &err);
        return ajoute_elt();
    }

    // A member rather than a local of ouvre, so that the directory object lives through the whole
    // test and through TearDown, and several openings can share it.
    zvtest::TempDir dir_;
    std::string rep_;
};

class BuffersDb : public BuffersBase {
protected:
    // Opening makes elements 0 to 11 itself, so the first element a test adds here is number 12
    // and 88 of the 100 places are left for it.
    void SetUp() override { ouvre("MAXELT 100\n"); }
};

// Small tables and few increments, for full tables and failing allocations.
class BuffersPetit : public BuffersBase {
protected:
    void SetUp() override { ouvre("MAXELT 100\nMAXBOC 4\nMAXTAM 3\nMAXTRA 3\n"); }
};

// =============================================================================================
// Opening and closing.

TEST_F(BuffersBase, OpenNewMainDatabaseWithDefaultLimits) {
    // The capture has to start before the opening, since the message about the limits file is
    // printed while the database opens.
    testing::internal::CaptureStdout();
    ouvre("");
    std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_NE(sortie.find("INI_MBDD.MAX non Present"), std::string::npos);
    EXPECT_EQ(MAXELT_gen, 500);
    EXPECT_EQ(MAXPRO_gen, 100);
    EXPECT_EQ(MAXPLA_gen, 10);
    EXPECT_EQ(MAXTRA_gen, 1000);
    EXPECT_EQ(indpiece_bdd, 0);
    EXPECT_EQ(test_passerelle_bdd(0), 1);

    // What one of the first elements must look like. pts is the flat list given by coords with dim
    // 3: three values for the single point of ORIGIN, six for the two ends of an axis.
    struct Premier {
        int n;
        const char* nom;
        int type, couleur, trait;
        std::vector<double> pts;
    };
    const Premier premiers[] = {
        {0, "ORIGIN", 1, 7, 0, {0, 0, 0}},
        {1, " OX AXIS ", 5, 0, 1, {0, 0, 0, 1, 0, 0}},
        {2, " OY AXIS ", 5, 0, 1, {0, 0, 0, 0, 1, 0}},
        {3, " OZ AXIS ", 5, 0, 1, {0, 0, 0, 0, 0, 1}},
    };
    for (const Premier& p : premiers) {
        SCOPED_TRACE(p.n);
        EXPECT_EQ(valid_elt(p.n), 1);
        EXPECT_EQ(nom_elt(p.n), p.nom);
        EXPECT_EQ(l_type(p.n), p.type);
        EXPECT_EQ(l_color(p.n), p.couleur);
        EXPECT_EQ(l_trait(p.n), p.trait);
        EXPECT_EQ(coords(p.n, 3), p.pts);
    }
    const char* plan[] = {"REFERENCE P1", "REFERENCE P2", "REFERENCE P3", "REFERENCE",
                          "REFERENCE ORIGIN", "REFERENCE OX AXIS ", "REFERENCE OY AXIS ",
                          "REFERENCE OZ AXIS "};
    // The reference plane follows the origin and the three axes, so plan[i] is the name of element
    // 4 + i. The plain "REFERENCE" at index 3 is therefore element 7, whose type is tested next,
    // and the last name, at index 7, is element 11, the last one of a new database.
    for (int i = 0; i < 8; i++) EXPECT_EQ(nom_elt(4 + i), plan[i]);
    EXPECT_EQ(l_type(7), 10);
    EXPECT_EQ(lit_max_pla(), 1);
    EXPECT_EQ(dernier_elt(), 11);

    // The two tables start differently: one already holds its record 0, while -1 is the answer of
    // a table with no record at all.
    EXPECT_EQ(dernier_pro(), 0);
    EXPECT_EQ(valid_pro(0), 1);
    EXPECT_EQ(dernier_tra(), -1);

    // The process-wide buffers of slot 0; the buffer table waits for allocation_tampon.
    EXPECT_NE(buf_elt, nullptr);
    EXPECT_NE(buf_geo, nullptr);
    EXPECT_NE(buf_hys, nullptr);
    EXPECT_NE(buf_edm, nullptr);
    EXPECT_NE(buf_eta, nullptr);
    EXPECT_NE(buf_tra, nullptr);
    EXPECT_NE(buf_tdm, nullptr);
    EXPECT_NE(tab_glo_tmp, nullptr);
    EXPECT_EQ(buf_tam, nullptr);
}

TEST_F(BuffersBase, LimitsFileSizesMainAndAnnexSlots) {
    ouvre("MAXELT 40\nMAXPRO 7\n");
    EXPECT_EQ(MAXELT_gen, 40);
    EXPECT_EQ(MAXPRO_gen, 7);
    // An annex slot takes the element limit of the file, 40, but not its MAXPRO: slot 7 keeps room
    // for 1 record there, against 7 in the main database, and room for 1 trajectory.
    EXPECT_EQ(MAXELT_gen_bdd[7], 40);
    EXPECT_EQ(MAXPRO_gen_bdd[7], 1);
    EXPECT_EQ(MAXTRA_gen_bdd[7], 1);
}

TEST_F(BuffersDb, AnnexDatabasesOpenAndCloseBesideTheMainOne) {
    ASSERT_EQ(nouvel_elt("MAIN"), 12);

    ASSERT_EQ(ouvre_bdd_annexe(3), 0);
    EXPECT_EQ(indpiece_bdd, 3);
    EXPECT_EQ(test_passerelle_bdd(3), 1);
    EXPECT_EQ(dernier_elt(), 11);
    EXPECT_EQ(nom_elt(0), "ORIGIN");
    EXPECT_EQ(lit_max_pla(), 1);
    EXPECT_EQ(dernier_pro(), 0);
    // The one element buffer serves whichever database is current.
    ASSERT_EQ(nouvel_elt("ANNEX"), 12);

    ASSERT_EQ(ouvre_bdd_annexe(5), 0);
    EXPECT_EQ(indpiece_bdd, 5);
    EXPECT_EQ(passerelle_seule_bdd(3), 3);
    EXPECT_EQ(nom_elt(12), "ANNEX");
    // Slot 3 was made current two calls earlier, so the refused opening has to leave the current
    // slot and its elements as they were. The name read afterwards shows that the open database
    // was not built anew.
    EXPECT_EQ(ouvre_bdd_annexe(3), ERR_OUV_ALLOC);   // already open
    EXPECT_EQ(indpiece_bdd, 3);
    EXPECT_EQ(nom_elt(12), "ANNEX");

    // Back to the current slot.
    EXPECT_EQ(passerelle_seule_bdd(0), 0);
    EXPECT_EQ(indpiece_bdd, 0);
    EXPECT_EQ(nom_elt(12), "MAIN");

    // Slot 5 is made current before slot 3 is closed, so the next lines show that closing an annex
    // brings back slot 0 even when the closed slot was not the current one. Closing returns 1 when
    // there was something to close and 0 on a slot that is closed already.
    EXPECT_EQ(passerelle_seule_bdd(5), 5);
    EXPECT_EQ(ferme_bdd_annexe(3), 1);
    EXPECT_EQ(indpiece_bdd, 0);
    EXPECT_EQ(test_passerelle_bdd(3), 0);
    EXPECT_EQ(ferme_bdd_annexe(3), 0);
    EXPECT_EQ(ferme_bdd_annexe(5), 1);
    EXPECT_EQ(test_passerelle_bdd(5), 0);

    EXPECT_EQ(test_passerelle_bdd(0), 1);
    EXPECT_EQ(dernier_elt(), 12);
    EXPECT_EQ(nom_elt(12), "MAIN");
}

// Slot 0 is the main database and slots outside 0..49 do not exist: the annex operations do
// nothing with them, so that no call closes or indexes past the main database.
TEST_F(BuffersDb, AnnexOperationsRefuseSlotsOutsideTheAnnexes) {
    ASSERT_EQ(ouvre_bdd_annexe(2), 0);
    // Taken with annex 2 open and current. A refused opening returns 0, the same value as a
    // successful one, so the return code cannot show the refusal: the unchanged current slot and
    // the unchanged byte count do.
    const long avant = bytes_in_use();
    // -1 and 50 lie just outside the range 0 to 49, and the two extreme integers would show an
    // index calculation done before the range test.
    for (int slot : {-1, -50, 50, 60, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(ouvre_bdd_annexe(slot), 0);
        EXPECT_EQ(ferme_bdd_annexe(slot), 0);
        EXPECT_EQ(indpiece_bdd, 2);
        EXPECT_EQ(bytes_in_use(), avant);
    }
    EXPECT_EQ(test_passerelle_bdd(0), 1);
    EXPECT_EQ(test_passerelle_bdd(2), 1);
    EXPECT_NE(buf_elt, nullptr);
    EXPECT_NE(buf_tra, nullptr);
    EXPECT_EQ(passerelle_seule_bdd(0), 0);
    EXPECT_EQ(dernier_elt(), 11);
    EXPECT_EQ(nouvel_elt("STILL HERE"), 12);
}

// Slot 0 is the piece: closing and opening it through the annex operations starts a new piece.
TEST_F(BuffersDb, SlotZeroClosesAndOpensThePiece) {
    EXPECT_EQ(nouvel_elt("GONE"), 12);
    // An open slot 0 is refused like an open annex. Once it has been closed the same call
    // succeeds, and "NEW" receives number 12 again because "GONE" left with the former piece.
    EXPECT_EQ(ouvre_bdd_annexe(0), ERR_OUV_ALLOC);
    EXPECT_EQ(ferme_bdd_annexe(0), 1);
    EXPECT_EQ(test_passerelle_bdd(0), 0);
    EXPECT_EQ(ferme_bdd_annexe(0), 0);
    EXPECT_EQ(ouvre_bdd_annexe(0), 0);
    EXPECT_EQ(indpiece_bdd, 0);
    EXPECT_EQ(dernier_elt(), 11);
    EXPECT_EQ(nouvel_elt("NEW"), 12);
}

TEST_F(BuffersDb, FailedAnnexOpeningIsClosedWithoutLoss) {
    const long avant = bytes_in_use();
    // Room for 8 elements: the reference plane cannot be made.
    affecte_maxi_bdd_annexes(4, 8, 1, 10, 1);
    // The first elements need 12 places, 0 to 11. With 8 the origin and the axes fit, but the
    // plane's elements 4 to 11 do not. A slot that fails at this stage stays open and current, so
    // the caller still has to close it to get its memory back.
    EXPECT_EQ(ouvre_bdd_annexe(4), ERR_OUV_PREMELTS);
    EXPECT_EQ(indpiece_bdd, 4);
    EXPECT_EQ(test_passerelle_bdd(4), 1);
    EXPECT_EQ(ferme_bdd_annexe(4), 1);
    EXPECT_EQ(indpiece_bdd, 0);
    EXPECT_EQ(bytes_in_use(), avant);
}

// Whatever step runs out of memory, the code says which, and closing the slot (open or not)
// gives every byte back.
TEST_F(BuffersPetit, AnnexOpeningOutOfMemoryAtEveryStep) {
    affecte_maxi_bdd_annexes(6, 40, 1, 10, 1);
    const long avant = bytes_in_use();
    const int codes[] = {ERR_OUV_ELT, ERR_OUV_PRO, ERR_OUV_TRA, ERR_OUV_ETA, ERR_OUV_ENV,
                         ERR_OUV_PREMELTS};
    std::vector<int> vus;
    int r = -1;
    // Each round gives the opening 16 more bytes than the last, so the point of failure moves
    // forward through its steps. The starting value -1 of r lets the loop begin, a result of 0
    // ends it, and the upper bound keeps it finite if the opening never succeeds.
    for (unsigned budget = 0; r != 0 && budget < 200000; budget += 16) {
        {
            // The limit ends with this inner block. The close and the byte count below must run
            // outside it, with the allocator back to its normal room.
            Exhaust e(budget);
            r = ouvre_bdd_annexe(6);
        }
        if (r != 0) {
            SCOPED_TRACE(budget);
            EXPECT_NE(std::find(std::begin(codes), std::end(codes), r), std::end(codes)) << r;
            // A code is noted when it differs from the one before, so a long run of equal failures
            // counts once. Asking for at least 3 entries at the end shows that the budgets did
            // reach several different steps and did not all stop at the first.
            if (vus.empty() || vus.back() != r) vus.push_back(r);
        }
        // The result is ignored on purpose of the loop: it depends on whether the failed opening
        // got far enough to mark the slot as open. What counts is that the bytes return to the
        // starting figure in both cases.
        ferme_bdd_annexe(6);
        ASSERT_EQ(bytes_in_use(), avant) << "budget " << budget << " code " << r;
    }
    EXPECT_EQ(r, 0);
    EXPECT_GE(vus.size(), 3u);
}

TEST_F(BuffersDb, BufferTableOpensAndCloses) {
    const long avant = bytes_in_use();
    ASSERT_EQ(allocation_tampon(""), 0);
    EXPECT_NE(buf_tam, nullptr);
    EXPECT_NE(buf_mdm, nullptr);
    EXPECT_EQ(dernier_tam(), -1);
    // Measured before the record is added, so finding the same figure after the second opening
    // shows that the record and the former table were both given back.
    const long ouvert = bytes_in_use();
    EXPECT_EQ(aj_bdd_tam(), 0);
    // A second opening starts from an empty table and loses nothing.
    ASSERT_EQ(allocation_tampon(""), 0);
    EXPECT_EQ(dernier_tam(), -1);
    EXPECT_EQ(bytes_in_use(), ouvert);
    EXPECT_EQ(desallocation_tampon(""), 0);
    EXPECT_EQ(buf_tam, nullptr);
    EXPECT_EQ(buf_mdm, nullptr);
    EXPECT_EQ(bytes_in_use(), avant);
    // Closing a table that is not open succeeds and changes no byte count, so callers may close it
    // without knowing whether it was opened.
    EXPECT_EQ(desallocation_tampon(""), 0);
    EXPECT_EQ(bytes_in_use(), avant);
}

TEST_F(BuffersDb, TrajectoryTableOfCurrentSlot) {
    ASSERT_EQ(ouvre_bdd_annexe(8), 0);
    // An annex has room for a single trajectory, so this record fills the table. Closing and
    // reopening the table within the current slot empties it, and the annex must still close
    // normally afterwards.
    ASSERT_EQ(aj_bdd_tra(), 0);
    EXPECT_EQ(dernier_tra(), 0);
    EXPECT_EQ(ferme_bdd_tra(), 0);
    EXPECT_EQ(ouvre_bdd_tra(), 0);
    EXPECT_EQ(dernier_tra(), -1);
    EXPECT_EQ(ferme_bdd_annexe(8), 1);
}

TEST_F(BuffersDb, DrawingSheetElement) {
    ASSERT_EQ(cree_eltgdao(), 1);
    // cree_eltgdao answers 1 for success and not the element's number, which is why the number is
    // taken from dernier_elt.
    const int n = dernier_elt();
    EXPECT_EQ(n, 12);
    EXPECT_EQ(nom_elt(n), " GDAO ");
    EXPECT_EQ(l_type(n), 500);
    EXPECT_EQ(l_compt(n), 1);
    EXPECT_EQ(l_exis(n), 0);

    // Gives the element a sub-record to lose. With 0 as second argument supp_eltgdao removes this
    // sub-record and leaves the element valid with its count of 1. With 1 it removes the element
    // too, and the count falls to 0.
    ASSERT_EQ(cre_spe(2, n), 1);
    EXPECT_EQ(supp_eltgdao(n, 0), 1);
    EXPECT_EQ(tes_spe(n), 0);
    EXPECT_EQ(valid_elt(n), 1);
    EXPECT_EQ(l_compt(n), 1);

    EXPECT_EQ(supp_eltgdao(n, 1), 1);
    EXPECT_EQ(valid_elt(n), 0);
    EXPECT_EQ(l_compt(n), 0);
}

// Builds a little of everything through the buffers in the main database, an annex and the
// buffer table.
void remplit_un_peu() {
    // Passed to all the buffer calls and tested once near the end. This works because a good call
    // does not reset an earlier error, so the last code written would still be there.
    int err = 0;
    raz_elt();
    e_str(0, "TARGET", &err);
    const int cible = ajoute_elt();
    ASSERT_GT(cible, 0);

    raz_elt();
    // The history flag must be on first, since most history writers refuse to work without it.
    // Entry 2 is the number of TRIPLETs to store, here 2 although only TRIPLET 0 is filled. The
    // references to cible make the record count as a user of that element.
    cree_hys();
    e_lhys(2, 2, &err);
    const double p[3] = {1, 2, 3};
    e_touthys(0, p, cible, 0, 1, 1);
    e_pathys(cible);
    cree_fil();
    e_tydep(3);
    // The display state has no call here to switch it on. Without this bit the values in buf_eta
    // would stay in the buffer and the element would be made without them.
    buf_elt->bit[BUF_BIT_ETA] = 1;
    buf_eta->couleur = 4;
    e_str(1, "FONT", &err);
    ASSERT_GT(ajoute_elt(), cible);

    // The geometry needs an element of its own: when the history and geometry flags are both on,
    // ajoute_elt stores the history and drops the geometry.
    raz_elt();
    cree_geo();
    e_poi(0, cible);
    ASSERT_GT(ajoute_elt(), cible);
    ASSERT_EQ(err, 0);

    raz_tra();
    cree_filtra();
    // Demands number 0, so the trajectory table of the current database must be empty on entry.
    // Each caller opens a new database or another slot before calling again. The buffer table is
    // one for all slots, and allocation_tampon empties it, which is why ajoute_tam can give 0 each
    // time.
    ASSERT_EQ(ajoute_tra(), 0);
    ASSERT_EQ(allocation_tampon(""), 0);
    raz_tam();
    cree_filtam();
    ASSERT_EQ(ajoute_tam(), 0);
}

TEST_F(BuffersBase, EverythingOpenedIsGivenBackAtClose) {
    // The steps of an opening are done one by one instead of through ouvre, so that the bytes can
    // be counted when the allocator exists but no table does. initialise_globales_bdd comes first
    // because it is the call that receives the directory; alloue_allocC and ouvre_bdd do not.
    dir_.write("INI_MBDD.MAX", "MAXELT 100\n");
    rep_ = dir_.path().string();
    initialise_globales_bdd(rep_.c_str());
    ASSERT_EQ(alloue_allocC(MAXLOC, MAXBOC), 0);
    const long debut = bytes_in_use();

    ASSERT_EQ(ouvre_bdd(), 0);
    remplit_un_peu();
    ASSERT_EQ(ouvre_bdd_annexe(9), 0);
    remplit_un_peu();
    ASSERT_EQ(ouvre_bdd_annexe(4), 0);
    EXPECT_EQ(ferme_bdd_annexe(4), 1);
    // Closing slot 4 has made slot 0 current. Returning to 9 leaves an annex current when the
    // whole is closed, and ferme_bdd must still end on slot 0 with every slot closed.
    ASSERT_EQ(passerelle_seule_bdd(9), 9);
    ASSERT_EQ(ouvre_bdd_annexe(11), 0);   // left open for ferme_bdd

    ferme_bdd();
    // The buffer table belongs to no slot and has its own closing call. It has to be closed before
    // the bytes are compared with the figure taken at the start.
    desallocation_tampon("");
    EXPECT_EQ(bytes_in_use(), debut);
    EXPECT_EQ(indpiece_bdd, 0);
    for (int s = 0; s < NB_BDD; s++) EXPECT_EQ(test_passerelle_bdd(s), 0) << s;
    EXPECT_EQ(buf_elt, nullptr);
    EXPECT_EQ(buf_hys, nullptr);
    EXPECT_EQ(buf_tra, nullptr);
    EXPECT_EQ(buf_tam, nullptr);
    desalloue_allocC();
}

// Fixtures that create the allocator themselves and release it without closing, one after the
// other in one process: the next opening and closing forget what the former allocator held
// instead of freeing it, and the database they open is whole and new.
TEST_F(BuffersBase, AnOpeningAfterTheAllocatorWasReleasedForgetsItsTables) {
    dir_.write("INI_MBDD.MAX", "MAXELT 100\n");
    rep_ = dir_.path().string();
    // Three ways to end a run under one allocator. Cycle 0 releases the allocator with everything
    // open, cycle 1 does the same and then closes, and cycle 2 closes properly and opens and
    // closes once more. Each cycle also checks that the opening succeeds after the ending of the
    // one before.
    for (int cycle = 0; cycle < 3; cycle++) {
        SCOPED_TRACE(cycle);
        initialise_globales_bdd(rep_.c_str());
        ASSERT_EQ(alloue_allocC(MAXLOC, MAXBOC), 0);
        const long debut = bytes_in_use();
        ASSERT_EQ(ouvre_bdd(), 0);
        // The number of the last element made by the opening itself. It is compared later with the
        // state after a reopening, to show that the elements added in between are gone.
        const int premiers = dernier_elt();
        remplit_un_peu();
        ASSERT_GT(dernier_elt(), premiers);
        ASSERT_EQ(ouvre_bdd_annexe(9), 0);
        passerelle_seule_bdd(0);
        if (cycle == 1) {
            // Closed after the release: there is nothing left to close.
            desalloue_allocC();
            ferme_bdd();
            for (int s = 0; s < NB_BDD; s++) EXPECT_EQ(test_passerelle_bdd(s), 0) << s;
            // Skips the release at the end of the loop, since this branch has already done it.
            continue;
        }
        if (cycle == 2) {
            // Opened and closed in full once more under the same allocator: all given back.
            ferme_bdd();
            desallocation_tampon("");
            EXPECT_EQ(bytes_in_use(), debut);
            ASSERT_EQ(ouvre_bdd(), 0);
            EXPECT_EQ(dernier_elt(), premiers);
            ferme_bdd();
            desallocation_tampon("");
            EXPECT_EQ(bytes_in_use(), debut);
        }
        desalloue_allocC();
    }
    // A last opening after a release without closing starts from the first elements.
    ASSERT_EQ(alloue_allocC(MAXLOC, MAXBOC), 0);
    ASSERT_EQ(ouvre_bdd(), 0);
    remplit_un_peu();
    desalloue_allocC();
    ASSERT_EQ(alloue_allocC(MAXLOC, MAXBOC), 0);
    // The count starts from a new allocator, so any block of the former one that was wrongly freed
    // or counted would show as a difference after the close.
    const long debut = bytes_in_use();
    ASSERT_EQ(ouvre_bdd(), 0);
    EXPECT_GT(bytes_in_use(), debut);
    ferme_bdd();
    desallocation_tampon("");
    EXPECT_EQ(bytes_in_use(), debut);
    desalloue_allocC();
}

TEST_F(BuffersBase, CloseReleasesTheAllocatorAndLeaksNothing) {
    ouvre("MAXELT 100\n");
    remplit_un_peu();
    ASSERT_EQ(ouvre_bdd_annexe(20), 0);
    remplit_un_peu();
    EXPECT_EQ(ferme_desalloue_bdd(), 0);

    // Read after the close: cree at 0 and no increment left mean that the allocator itself is
    // gone, beyond the tables it held.
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    EXPECT_EQ(e.cree, 0);
    EXPECT_EQ(e.nb_incr, 0);
    EXPECT_EQ(test_passerelle_bdd(0), 0);
    EXPECT_EQ(test_passerelle_bdd(20), 0);
#ifdef BUFFERS_AVEC_LSAN
    // This check reports leaks without ending the process and returns 0 when it finds none, so a
    // leak fails this one test and the following ones still run.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    // The library opens again after a close.
    ouvre("MAXELT 100\n");
    EXPECT_EQ(dernier_elt(), 11);
}

// The piece file of the current main database, as bytes.
std::string sauvegarde(const zvtest::TempDir& dir, const char* nom) {
    GLOBALE h = bdtest::current_version_header();
    EXPECT_EQ(ecrit_bdd_bin(dir.path().c_str(), nom, &h), 0);
    desalloue_stucture_globale(&h);
    return zvtest::read_file(dir.file(nom));
}

// A start-up that finds the former one's databases still open, or its allocator released by hand
// under them, starts from nothing: it never frees or reads a block of the former allocator.
TEST_F(BuffersBase, ASecondStartUpStartsFromAFreshDatabase) {
    ouvre("MAXELT 100\n");
    // The reference for both rounds: the file of a database just opened, before any element is
    // added. A later start-up must give exactly the same bytes, so anything kept from the former
    // database and saved in the file would show.
    const std::string neuve = sauvegarde(dir_, "neuve.bin");
    ASSERT_FALSE(neuve.empty());
    ferme_desalloue_bdd();

    enum Avant { OUVERTE, ALLOCATEUR_RELACHE };
    for (Avant avant : {OUVERTE, ALLOCATEUR_RELACHE}) {
        SCOPED_TRACE(avant == OUVERTE ? "databases still open" : "allocator released by hand");
        ouvre("MAXELT 100\n");
        remplit_un_peu();
        // Adds a record to the display-state table of each open database, so that the position
        // tested after the new start-up has something to be reset from.
        ASSERT_GT(aj_bdd_eta(), 0);
        ASSERT_EQ(ouvre_bdd_annexe(7), 0);
        remplit_un_peu();
        ASSERT_GT(aj_bdd_eta(), 0);
        ASSERT_EQ(allocation_tampon(""), 0);
        // The current slot is put back directly, without passerelle_seule_bdd, while annex 7 and
        // the buffer table are still open.
        indpiece_bdd = 0;
        if (avant == ALLOCATEUR_RELACHE) desalloue_allocC();

        ASSERT_EQ(ouvre_alloue_bdd(rep_.c_str()), 0);
        EXPECT_EQ(test_passerelle_bdd(7), 0);
        EXPECT_EQ(pos_glo_eta_gen[0], 0);
        // The comparison is made first and only its result is given to EXPECT_TRUE. EXPECT_EQ
        // would print both binary files on a failure.
        EXPECT_TRUE(sauvegarde(dir_, "encore.bin") == neuve) << "the new database is not a fresh one";
        // The new databases work as any: an annex opens and everything closes.
        ASSERT_EQ(ouvre_bdd_annexe(7), 0);
        remplit_un_peu();
        EXPECT_EQ(ferme_desalloue_bdd(), 0);
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        EXPECT_EQ(e.cree, 0);
    }
}

// =============================================================================================
// Element buffer.

TEST_F(BuffersDb, ClearedElementBuffer) {
    int err = 0;
    // Every part tested below is first moved away from its initial value, so that a clearing which
    // forgot a field would be seen.
    e_sensh();
    a_bite();
    a_visi();
    cree_fil();
    cree_hys();
    cree_geo();
    e_long(1, 5, &err);
    e_reel(3, 2.5, &err);
    e_str(0, "X", &err);
    raz_elt();
    // The flags are stored inverted: all bits are 0 after a clearing, and the readers then answer
    // 1 for sense, bit and visibility. A set bit means the opposite sense or a hidden element.
    EXPECT_EQ(l_sens(), 1);
    EXPECT_EQ(l_bite(), 1);
    EXPECT_EQ(l_visi(), 1);
    EXPECT_EQ(test_fil(), 0);
    EXPECT_EQ(test_hys(), 0);
    EXPECT_EQ(pgeo(), 0);
    for (int i = 0; i < BUF_ELT_NB_BIT; i++) EXPECT_EQ(buf_elt->bit[i], 0) << i;
    int32_t v = -1;
    l_long(1, &v, &err);
    EXPECT_EQ(v, 0);
    double d = -1;
    l_reel(3, &d, &err);
    EXPECT_EQ(d, 0.0);
    char s[256] = "junk";
    l_str(0, s, &err);
    EXPECT_STREQ(s, "");
    EXPECT_EQ(err, 0);
    // MAXELT_gen stands for "no element" in the reference places. It cannot be 0, because element
    // 0 is the origin and can be referenced.
    EXPECT_EQ(buf_hys->pnt[0], MAXELT_gen);
    EXPECT_EQ(buf_geo->pnt[8], MAXELT_gen);
    // The draft orders and the display state do not start at zero: these fields have initial
    // values of 1 and 10, so clearing the memory alone would not be enough.
    EXPECT_EQ(buf_edm->rac1, 1);
    EXPECT_EQ(buf_eta->couleur, 10);
}

TEST_F(BuffersDb, CreateThenLoadBack) {
    int err = 0;
    raz_elt();
    e_sensh();
    a_visi();
    const double fca[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    e_12(fca);
    // Fills real 13 and leaves 12 untouched. The element must therefore come back with 14 reals,
    // the twelfth index holding 0.0, which shows that the reals are stored by position and not
    // packed.
    e_reel(13, 99.5, &err);
    e_long(1, 1, &err);
    e_niveltgdao(6);
    e_str(0, "NAME", &err);
    e_str(1, "FONT", &err);
    ASSERT_EQ(err, 0);
    const int n = ajoute_elt();
    ASSERT_EQ(n, 12);

    EXPECT_EQ(l_sarc(n), 0);
    EXPECT_EQ(l_visu(n), 0);
    EXPECT_EQ(l_exis(n), 1);
    std::vector<double> c = coords(n);
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(c[11], 12.0);
    EXPECT_EQ(c[12], 0.0);
    EXPECT_EQ(c[13], 99.5);
    // Entry 1 of the buffer becomes the element's plane and entry 2, written by e_niveltgdao, its
    // ngda value. The e_sensh and a_visi calls appear as 0 in the record's own flags.
    EXPECT_EQ(l_plan(n), 1);
    EXPECT_EQ(l_ngda(n), 6);
    EXPECT_EQ(nom_elt(n), "NAME");
    EXPECT_EQ(font_elt(n), "FONT");
    EXPECT_EQ(tes_his(n), 0);
    EXPECT_EQ(tes_geo(n), 0);
    EXPECT_EQ(tes_edm_elt(n), 0);
    EXPECT_EQ(tes_eta_elt(n), 0);

    raz_elt();
    ASSERT_EQ(lit_elt(n), 1);
    EXPECT_EQ(l_sens(), 0);
    EXPECT_EQ(l_visi(), 0);
    EXPECT_EQ(l_bite(), 1);
    double lu[12];
    l_12(lu);
    EXPECT_EQ(std::vector<double>(lu, lu + 12), std::vector<double>(fca, fca + 12));
    double d = 0;
    l_reel(13, &d, &err);
    EXPECT_EQ(d, 99.5);
    int32_t plan = 0;
    l_long(1, &plan, &err);
    EXPECT_EQ(plan, 1);
    EXPECT_EQ(l_niveltgdao(), 6);
    char s[256];
    l_str(0, s, &err);
    EXPECT_STREQ(s, "NAME");
    l_str(1, s, &err);
    EXPECT_STREQ(s, "FONT");
    EXPECT_EQ(err, 0);

    // One content writes several elements.
    EXPECT_EQ(ajoute_elt(), 13);
    EXPECT_EQ(nom_elt(13), "NAME");
}

TEST_F(BuffersDb, CallerEntriesAreNotTransferred) {
    int err = 0;
    raz_elt();
    // Entries 0 and 3 are working places for the caller. Entries 1 and 2 have a place in the
    // element's record, these two do not, so they come back as 0 after a load.
    e_long(0, 41, &err);
    e_long(3, 42, &err);
    const int n = ajoute_elt();
    ASSERT_GT(n, 0);
    ASSERT_EQ(lit_elt(n), 1);
    int32_t v = -1;
    l_long(0, &v, &err);
    EXPECT_EQ(v, 0);
    l_long(3, &v, &err);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(err, 0);
}

// A bad index writes its code and changes nothing; good calls never touch the error.
TEST_F(BuffersDb, ElementBufferAccessorErrors) {
    struct Cas {
        const char* nom;
        int (*appel)(int* err);
        int code;
    };
    // The lambdas capture nothing, as they must to be stored as plain function pointers. They can
    // still write into these variables because they are static.
    static int32_t sortie_l;
    static double sortie_d;
    static char sortie_s[256];
    const Cas cas[] = {
        {"e_long 4", [](int* e) { return e_long(4, 7, e); }, ERR_BUF_E_ENT},
        {"e_long -1", [](int* e) { return e_long(-1, 7, e); }, ERR_BUF_E_ENT},
        {"l_long 4", [](int* e) { return l_long(4, &sortie_l, e); }, ERR_BUF_L_ENT},
        {"e_reel 14", [](int* e) { return e_reel(14, 7.0, e); }, ERR_BUF_E_REE},
        {"l_reel -1", [](int* e) { return l_reel(-1, &sortie_d, e); }, ERR_BUF_L_REE},
        {"e_str 2", [](int* e) { return e_str(2, "A", e); }, ERR_BUF_E_STR},
        {"l_str -1", [](int* e) { return l_str(-1, sortie_s, e); }, ERR_BUF_L_STR},
    };
    raz_elt();
    // A full copy, compared byte by byte after each refused call, so that a write to a
    // neighbouring entry is seen as well as one to the wrong place.
    const BUF_ELT avant = *buf_elt;
    sortie_l = 5;
    sortie_d = 5.0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        int err = 0;
        EXPECT_EQ(c.appel(&err), 0);
        EXPECT_EQ(err, c.code);
        EXPECT_EQ(memcmp(buf_elt, &avant, sizeof(BUF_ELT)), 0);
    }
    EXPECT_EQ(sortie_l, 0);   // the readers store their default first
    EXPECT_EQ(sortie_d, 0.0);

    int err = 0;
    int32_t v;
    double d;
    char s[256];
    e_long(3, 1, &err);
    l_long(0, &v, &err);
    e_reel(13, 1.0, &err);
    l_reel(0, &d, &err);
    e_str(1, "B", &err);
    l_str(0, s, &err);
    EXPECT_EQ(err, 0);
    err = ERR_BUF_E_ENT;   // nor clear an earlier failure
    e_long(0, 1, &err);
    EXPECT_EQ(err, ERR_BUF_E_ENT);
}

TEST_F(BuffersDb, TextsAreCutToTheirRoom) {
    int err = 0;
    // 300 characters do not fit the 256 places of the text, so 255 are kept and the closing zero
    // takes the last one. A null pointer is stored as an empty text and is not an error.
    const std::string long_texte(300, 'a');
    raz_elt();
    e_str(0, long_texte.c_str(), &err);
    char s[256];
    l_str(0, s, &err);
    EXPECT_EQ(strlen(s), 255u);
    e_str(1, nullptr, &err);
    l_str(1, s, &err);
    EXPECT_STREQ(s, "");
    EXPECT_EQ(err, 0);
}

TEST_F(BuffersDb, DraftOrderAccessors) {
    raz_elt();
    EXPECT_EQ(test_fil(), 0);
    EXPECT_EQ(e_tydep(15), 0);   // no draft orders yet
    EXPECT_EQ(dep1_m(), 0);
    EXPECT_EQ(l_rac1(), 0);
    EXPECT_EQ(buf_edm->tydep, 0);
    EXPECT_EQ(buf_edm->sgn1, 1);
    EXPECT_EQ(kill_fil(), 1);    // also when clear
    EXPECT_EQ(cree_fil(), 1);
    EXPECT_EQ(cree_fil(), 0);
    EXPECT_EQ(test_fil(), 1);

    struct Cas {
        const char* nom;
        int (*ecrit)();
        int (*lit)();
        int attendu;
    };
    // Each writer is run and its reader tested at once, so the order within a pair matters. a_rac1
    // comes before e_rac1 because the initial value is already 1: in the other order the first
    // call would prove nothing.
    const Cas cas[] = {
        {"dep1_m", dep1_m, sdep1, -1}, {"dep1_p", dep1_p, sdep1, 1},
        {"dep2_m", dep2_m, sdep2, -1}, {"dep2_p", dep2_p, sdep2, 1},
        {"e_mar1", e_mar1, l_mar1, 1}, {"a_mar1", a_mar1, l_mar1, 0},
        {"e_mar2", e_mar2, l_mar2, 1}, {"a_mar2", a_mar2, l_mar2, 0},
        {"a_rac1", a_rac1, l_rac1, 0}, {"e_rac1", e_rac1, l_rac1, 1},
        {"a_rac2", a_rac2, l_rac2, 0}, {"e_rac2", e_rac2, l_rac2, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.ecrit(), 1);
        EXPECT_EQ(c.lit(), c.attendu);
    }
    // The accepted range is 0 to 15. Both ends are accepted just below, and these two values lie
    // one step outside.
    for (int v : {-1, 16}) {
        EXPECT_EQ(e_tydep(v), 0);
        EXPECT_EQ(e_tyray(v), 0);
    }
    EXPECT_EQ(e_tydep(15), 1);
    EXPECT_EQ(e_tyray(0), 1);
    EXPECT_EQ(l_tydep(), 15);
    EXPECT_EQ(l_tyray(), 0);
    EXPECT_EQ(kill_fil(), 1);
    // The reader answers 0 when the flag is off, while the structure keeps the 15 behind it. Code
    // that reads buf_edm directly has to test the flag itself.
    EXPECT_EQ(l_tydep(), 0);
    EXPECT_EQ(buf_edm->tydep, 15);   // kept for the next cree_fil
}

TEST_F(BuffersDb, DraftOrdersAndDisplayStateTravelWithTheElement) {
    raz_elt();
    cree_fil();
    e_tydep(7);
    e_tyray(2);
    dep2_m();
    a_rac1();
    buf_edm->depdeb = 1.5;
    buf_elt->bit[BUF_BIT_ETA] = 1;
    buf_eta->couche = 3;
    buf_eta->tripts = 0;
    const int n = ajoute_elt();
    ASSERT_GT(n, 0);

    EDM edm;
    ASSERT_EQ(l_struct_edm_elt(&edm, n), 1);
    EXPECT_EQ(edm.tydep, 7);
    EXPECT_EQ(edm.tyray, 2);
    EXPECT_EQ(edm.sgn2, -1);
    EXPECT_EQ(edm.rac1, 0);
    EXPECT_EQ(edm.depdeb, 1.5);
    ETAT eta;
    ASSERT_EQ(l_struct_eta_elt(&eta, n), 1);
    EXPECT_EQ(eta.couche, 3);
    EXPECT_EQ(eta.tripts, 0);

    raz_elt();
    ASSERT_EQ(lit_elt(n), 1);
    EXPECT_EQ(test_fil(), 1);
    EXPECT_EQ(l_tydep(), 7);
    EXPECT_EQ(sdep2(), -1);
    EXPECT_EQ(buf_elt->bit[BUF_BIT_ETA], 1);
    EXPECT_EQ(buf_eta->couche, 3);

    // Loading an element without them leaves the initial values and clear flags.
    ASSERT_EQ(lit_elt(0), 1);
    EXPECT_EQ(test_fil(), 0);
    EXPECT_EQ(buf_elt->bit[BUF_BIT_ETA], 0);
    EXPECT_EQ(buf_edm->rac1, 1);
    EXPECT_EQ(buf_eta->couche, -1);
}

TEST_F(BuffersDb, LoadingDeletedAndMissingElements) {
    int err = 0;
    const int n = nouvel_elt("GONE");
    ASSERT_GT(n, 0);
    ASSERT_EQ(supprime_elt(n), 1);
    EXPECT_EQ(supprime_elt(n), 0);

    raz_elt();
    // Entry 0 serves as a marker: a load resets it, so finding 99 after the refused lit_elt shows
    // that the buffers were not touched. litsup_elt then loads the same element, because it
    // accepts deleted ones.
    e_long(0, 99, &err);
    EXPECT_EQ(lit_elt(n), 0);
    int32_t v = 0;
    l_long(0, &v, &err);
    EXPECT_EQ(v, 99);   // buffers unchanged

    EXPECT_EQ(litsup_elt(n), 1);
    char s[256];
    l_str(0, s, &err);
    EXPECT_STREQ(s, "GONE");

    struct Cas {
        int n;
        int resultat;
        int err;
    };
    // litact_elt gives 1 only for the deleted element. A live element also gives 0 but without an
    // error, and a number with no record gives 0 with ERR_BUF_ILLISIBLE, so the caller needs both
    // values to tell them apart.
    const Cas cas[] = {{n, 1, 0}, {0, 0, 0}, {n + 1, 0, ERR_BUF_ILLISIBLE}, {-1, 0, ERR_BUF_ILLISIBLE}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.n);
        int e = 0;
        EXPECT_EQ(litact_elt(c.n, &e), c.resultat);
        EXPECT_EQ(e, c.err);
    }
    EXPECT_EQ(litsup_elt(n + 1), 0);
    // Loading a number without a record gives the readers' defaults.
    EXPECT_EQ(affecte_buf_elt_struct(n + 1), 1);
    // A cleared buffer would answer 1 here. The record's readers give 0 for a missing element, and
    // these zeros are turned into set bits, which the buffer reads as 0.
    EXPECT_EQ(l_sens(), 0);
    EXPECT_EQ(l_bite(), 0);
    EXPECT_EQ(l_visi(), 0);
    EXPECT_EQ(test_hys() + pgeo() + test_fil(), 0);

    EXPECT_EQ(recupelt(n), 1);
    EXPECT_EQ(recupelt(n), 0);
    EXPECT_EQ(valid_elt(n), 1);
    EXPECT_EQ(supprime_elt(3), 0);   // the axes stay
    EXPECT_EQ(err, 0);
}

// The record read at once gives what each reader gives, and the buffer loaded from it what the
// readers give, on random elements, some deleted, and on numbers without a record.
TEST_F(BuffersDb, RecordReadAtOnceAgreesWithTheReaders) {
    // A fixed seed repeats the same draw on every run of the same build, so a failure can be
    // reproduced. The 60 elements added after the first 12 stay under the limit of 100.
    std::mt19937 alea(158);
    auto tire = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(alea); };
    std::vector<int> elts;
    for (int k = 0; k < 60; k++) {
        // Lengths up to 300 go past the 255 characters that a name can keep, so cut names are part
        // of the sample, as are empty ones.
        std::string nom(size_t(tire(0, 300)), char('A' + k % 26));
        const int n = nouvel_elt(nom.c_str());
        ASSERT_GT(n, 0);
        elts.push_back(n);
        e_type(tire(1, 1013), n);
        e_couche(tire(-5, 300), n);
        e_trait(tire(0, 999), n);
        e_ngda(tire(-3, 200), n);
        e_plan(tire(0, 40), n);
        e_color(tire(-100, 1 << 24), n);
        if (tire(0, 1)) e_sarc(n); else a_sarc(n);
        if (tire(0, 3) == 0) a_visu(n);
        if (tire(0, 4) == 0) a_exis(n);
        if (tire(0, 1)) e_font(std::string(size_t(tire(0, 280)), 'f').c_str(), n);
        double p[BUF_ELT_NB_REE];
        for (double& v : p) v = tire(-1000, 1000) / 7.0;
        ASSERT_EQ(e_tabfca(1, tire(0, BUF_ELT_NB_REE), p, n), 1);
        if (tire(0, 5) == 0) {
            ASSERT_EQ(supprime_elt(n), 1);
        }
    }
    for (int n = -2; n <= dernier_elt() + 2; n++) {
        SCOPED_TRACE(n);
        ENTETE_ELT h;
        // The structure is filled with a non-zero pattern first. For a number without a record
        // l_entete_elt returns 0 but must still store the readers' defaults in every field, and a
        // field left out would keep the pattern.
        std::memset(&h, 0x5a, sizeof h);
        EXPECT_EQ(l_entete_elt(n, &h), n >= 0 && n <= dernier_elt() ? 1 : 0);
        EXPECT_EQ(h.valide, valid_elt(n));
        EXPECT_EQ(h.exis, l_exis(n));
        EXPECT_EQ(h.visu, l_visu(n));
        EXPECT_EQ(h.sarc, l_sarc(n));
        EXPECT_EQ(h.type, l_type(n));
        EXPECT_EQ(h.couche, l_couche(n));
        EXPECT_EQ(h.trait, l_trait(n));
        EXPECT_EQ(h.ngda, l_ngda(n));
        EXPECT_EQ(h.plan, l_plan(n));
        EXPECT_EQ(h.couleur, l_color(n));
    }
    // Loaded one after another, long texts before short ones, each leaves nothing of the last.
    std::shuffle(elts.begin(), elts.end(), alea);
    for (int n : elts) {
        SCOPED_TRACE(n);
        ASSERT_EQ(litsup_elt(n), 1);
        char nom[LONG_NOM_MAX + 1], font[LONG_NOM_MAX + 1];
        l_snom(nom, n);
        l_font(font, n);
        EXPECT_EQ(std::memcmp(buf_elt->str[0], nom, strlen(nom) + 1), 0);
        EXPECT_EQ(std::memcmp(buf_elt->str[1], font, strlen(font) + 1), 0);
        for (int i = 0; i < 2; i++) {
            const char* t = buf_elt->str[i];
            // Tests the bytes from the closing zero to the end of the array. A short name loaded
            // after a long one would pass a plain text comparison while the tail of the long one
            // stayed in the buffer.
            EXPECT_TRUE(std::all_of(t + strlen(t), t + sizeof buf_elt->str[i], [](char c) { return c == 0; }));
        }
        // Set to zero first because l_tabfca fills only the reals the record has. Comparing the
        // whole array then also requires the buffer's unused reals to be zero.
        double p[BUF_ELT_NB_REE] = {};
        int32_t nb = BUF_ELT_NB_REE;
        l_tabfca(1, &nb, p, n);
        EXPECT_EQ(std::memcmp(buf_elt->ree, p, sizeof p), 0);
        EXPECT_EQ(buf_elt->ent[1], l_plan(n));
        EXPECT_EQ(buf_elt->ent[2], l_ngda(n));
        EXPECT_EQ(buf_elt->bit[BUF_BIT_HORAIRE], l_sarc(n) == 0);
        EXPECT_EQ(buf_elt->bit[BUF_BIT_NEXIS], l_exis(n) == 0);
        EXPECT_EQ(buf_elt->bit[BUF_BIT_NVISU], l_visu(n) == 0);
    }
}

TEST_F(BuffersDb, LoadingOutOnlyReferencedElements) {
    const int n = nouvel_elt("LONE");
    ASSERT_GT(n, 0);
    EXPECT_EQ(l_compt(n), 0);
    raz_elt();
    EXPECT_EQ(litout_elt(n), LITOUT_NON_REFER);
    int err = 0;
    char s[256];
    l_str(0, s, &err);
    EXPECT_STREQ(s, "LONE");   // loaded all the same
    // With a count of 2 the element is accepted. Removing its stock mark afterwards makes it
    // refused again although the count has not changed, so litout_elt looks at both.
    e_compt(2, n);
    EXPECT_EQ(litout_elt(n), 1);
    a_stock(n);
    EXPECT_EQ(litout_elt(n), LITOUT_NON_REFER);
    EXPECT_EQ(litout_elt(n + 1), 0);
}

TEST_F(BuffersDb, WriteBackAnExistingElement) {
    int err = 0;
    const int n = nouvel_elt("FIRST");
    ASSERT_GT(n, 0);
    // A history made directly on the record, with one entry of value 77, gives the write-back
    // something it could destroy.
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_ent_his(1, n), 1);
    ASSERT_EQ(e_ent_his(0, 77, n), 1);

    // Loading gives the history flag; with it cleared the history is not touched.
    ASSERT_EQ(lit_elt(n), 1);
    EXPECT_EQ(phys(), 1);
    EXPECT_EQ(l_lhys_se(0), 77);
    // Clearing the flag tells ecritelt to leave the record's history alone, not to delete it: the
    // single entry is still there after the write.
    EXPECT_EQ(kill_hys(), 1);
    e_str(0, "SECOND", &err);
    e_reel(0, 3.0, &err);
    e_sensh();
    EXPECT_EQ(ecritelt(n), 1);
    EXPECT_EQ(nom_elt(n), "SECOND");
    EXPECT_EQ(coords(n)[0], 3.0);
    EXPECT_EQ(l_sarc(n), 0);
    EXPECT_EQ(tes_ent_his(n), 1);

    EXPECT_EQ(ecritelt(dernier_elt() + 1), 0);
    EXPECT_EQ(ecritelt(-1), 0);

    // A deleted element is written all the same and stays deleted.
    ASSERT_EQ(supprime_elt(n), 1);
    int e = 0;
    ASSERT_EQ(litact_elt(n, &e), 1);
    e_str(0, "THIRD", &err);
    EXPECT_EQ(ecritelt(n), 1);
    EXPECT_EQ(valid_elt(n), 0);
    EXPECT_EQ(nom_elt(n), "THIRD");
    EXPECT_EQ(err, 0);
}

TEST_F(BuffersBase, FullTableAddsNothing) {
    // 14 places give numbers 0 to 13, and the opening uses 0 to 11, so exactly two elements fit.
    // The third gets 0, the failure value, and the byte count shows that nothing was allocated for
    // it.
    ouvre("MAXELT 14\n");
    EXPECT_EQ(nouvel_elt("A"), 12);
    EXPECT_EQ(nouvel_elt("B"), 13);
    const long avant = bytes_in_use();
    EXPECT_EQ(nouvel_elt("C"), 0);
    EXPECT_EQ(dernier_elt(), 13);
    EXPECT_EQ(nom_elt(13), "B");
    EXPECT_EQ(bytes_in_use(), avant);
}

// =============================================================================================
// History buffer.

TEST_F(BuffersDb, HistoryAccessorsNeedTheFlagOrAGoodIndex) {
    struct Cas {
        const char* nom;
        bool drapeau;
        int (*appel)(int* err);
        int code;
    };
    static int32_t vl;
    static double vd;
    static char vs[256];
    // A bad index with the flag on and a good index with the flag off give the same code, so the
    // code alone does not say which of the two went wrong. The text accessors test the index only,
    // hence their cases without a flag.
    const Cas cas[] = {
        {"e_lhys 8", true, [](int* e) { return e_lhys(8, 1, e); }, ERR_HYS_E_ENT},
        {"e_lhys no flag", false, [](int* e) { return e_lhys(0, 1, e); }, ERR_HYS_E_ENT},
        {"l_lhys -1", true, [](int* e) { return l_lhys(-1, &vl, e); }, ERR_HYS_L_ENT},
        {"l_lhys no flag", false, [](int* e) { return l_lhys(0, &vl, e); }, ERR_HYS_L_ENT},
        {"e_rhys 500", true, [](int* e) { return e_rhys(500, 0, 1.0, e); }, ERR_HYS_E_PT},
        {"e_rhys j 3", true, [](int* e) { return e_rhys(0, 3, 1.0, e); }, ERR_HYS_E_PT},
        {"e_rhys no flag", false, [](int* e) { return e_rhys(0, 0, 1.0, e); }, ERR_HYS_E_PT},
        {"l_rhys -1", true, [](int* e) { return l_rhys(-1, 0, &vd, e); }, ERR_HYS_L_PT},
        {"e_shys 1", false, [](int* e) { return e_shys(1, "A", e); }, ERR_HYS_E_STR},
        {"l_shys 1", false, [](int* e) { return l_shys(1, vs, e); }, ERR_HYS_L_STR},
        {"e_vhys 12", true, [](int* e) { return e_vhys(12, 1.0, e); }, ERR_HYS_E_VEC},
        {"e_vhys no flag", false, [](int* e) { return e_vhys(0, 1.0, e); }, ERR_HYS_E_VEC},
        {"l_vhys 12", true, [](int* e) { return l_vhys(12, &vd, e); }, ERR_HYS_L_VEC},
    };
    // Non-zero starting values, so that the zeros tested after the loop must have been stored by
    // the readers when they failed.
    vl = 3;
    vd = 3.0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        raz_elt();
        if (c.drapeau) cree_hys();
        const BUF_HYS avant = *buf_hys;
        int err = 0;
        EXPECT_EQ(c.appel(&err), 0);
        EXPECT_EQ(err, c.code);
        EXPECT_EQ(memcmp(buf_hys, &avant, sizeof(BUF_HYS)), 0);
    }
    EXPECT_EQ(vl, 0);
    EXPECT_EQ(vd, 0.0);

    // Without the flag the others refuse or read their none value.
    raz_elt();
    const double p[3] = {1, 2, 3};
    double q[3];
    int a, b, c, d;
    EXPECT_EQ(e_poihys(0, 0, 5), 0);
    // The none value depends on the kind of data: MAXELT_gen for a reference to an element, 0 for
    // modes and for refused calls.
    EXPECT_EQ(l_poihys(0, 0), MAXELT_gen);
    EXPECT_EQ(e_modhys(0, 0, 1), 0);
    EXPECT_EQ(e_touthys(0, p, 5, 6, 1, 1), 0);
    EXPECT_EQ(l_touthys(0, q, &a, &b, &c, &d), 0);
    EXPECT_EQ(e_vathys(p), 0);
    EXPECT_EQ(l_vsohys(q), 0);
    EXPECT_EQ(e_pathys(5), 0);
    EXPECT_EQ(l_psohys(), MAXELT_gen);
    EXPECT_EQ(e_mathys(4), 0);
    EXPECT_EQ(l_mhys(0), 0);
    EXPECT_EQ(raz_un_hys(0), 0);

    // A few work without it.
    int err = 0;
    EXPECT_EQ(e_pointhys(499, p), 1);
    EXPECT_EQ(l_pointhys(499, q), 1);
    EXPECT_EQ(q[2], 3.0);
    EXPECT_EQ(e_pointhys(500, p), 0);
    EXPECT_EQ(l_pointhys(-1, q), 0);
    EXPECT_EQ(q[0], 0.0);
    e_shys(0, std::string(300, 'h').c_str(), &err);
    char s[256];
    l_shys(0, s, &err);
    EXPECT_EQ(strlen(s), 255u);
    e_lhys(2, 9, &err);
    EXPECT_NE(err, 0);
    // This reader has no error argument. It answers 0 for a bad index or a missing flag, so a
    // caller cannot tell that from an entry holding 0.
    EXPECT_EQ(l_lhys_se(2), 0);
    EXPECT_EQ(l_lhys_se(8), 0);
}

TEST_F(BuffersDb, HistoryReferencePlaces) {
    raz_elt();
    cree_hys();
    const int last = dernier_elt();
    EXPECT_EQ(e_poihys(3, 1, 5), 1);
    // A reference is not overwritten silently: the place has to be freed with a_poihys before
    // another element is put there. Freeing an empty place gives 0.
    EXPECT_EQ(e_poihys(3, 1, 6), 0);   // occupied
    EXPECT_EQ(l_poihys(3, 1), 5);
    EXPECT_EQ(a_poihys(3, 1), 1);
    EXPECT_EQ(a_poihys(3, 1), 0);      // already none
    EXPECT_EQ(e_poihys(3, 1, 6), 1);
    EXPECT_EQ(l_poihys(3, 1), 6);
    // The numbers accepted run from 0 to the last element of the table, and these two lie just
    // outside.
    for (int e : {-1, last + 1}) {
        EXPECT_EQ(e_poihys(4, 0, e), 0);
        EXPECT_EQ(e_phys(0, e), 0);
    }
    EXPECT_EQ(e_poihys(4, 2, 5), 0);
    EXPECT_EQ(l_poihys(4, 2), MAXELT_gen);
    EXPECT_EQ(e_modhys(3, 1, 8), 1);
    EXPECT_EQ(l_modhys(3, 1), 8);
    EXPECT_EQ(l_modhys(3, 2), 0);

    EXPECT_EQ(e_pathys(last), 1);
    // Writes place 1 of the two points, which e_phys(1, 4) then finds occupied. Element 0 is a
    // real reference here: l_phys(1) answers 0 for the origin, whereas a place that does not exist
    // answers MAXELT_gen.
    EXPECT_EQ(e_psohys(0), 1);
    EXPECT_EQ(e_phys(1, 4), 0);
    EXPECT_EQ(l_pathys(), last);
    EXPECT_EQ(l_phys(1), 0);
    EXPECT_EQ(a_psohys(), 1);
    EXPECT_EQ(a_phys(1), 0);
    EXPECT_EQ(l_phys(2), MAXELT_gen);
    EXPECT_EQ(e_mathys(3), 1);
    EXPECT_EQ(e_mhys(1, 4), 1);
    EXPECT_EQ(l_mathys(), 3);
    EXPECT_EQ(l_msohys(), 4);
    EXPECT_EQ(e_mhys(2, 4), 0);

    const double v1[3] = {1, 2, 3}, v2[3] = {4, 5, 6};
    double w[3];
    EXPECT_EQ(e_vathys(v1), 1);
    EXPECT_EQ(e_vsohys(v2), 1);
    EXPECT_EQ(l_vsohys(w), 1);
    EXPECT_EQ(w[0], 4.0);
    int err = 0;
    double d;
    // The first vector takes reals 0 to 2 of the shared array, so index 2 holds its third
    // component, 3.0. The array has 12 reals, and 11 is the last valid index.
    l_vhys(2, &d, &err);
    EXPECT_EQ(d, 3.0);
    e_vhys(11, 7.0, &err);
    EXPECT_EQ(buf_hys->vec[11], 7.0);
    EXPECT_EQ(err, 0);
}

TEST_F(BuffersDb, WholeTripletWritesOnlyIntoAnEmptyOne) {
    raz_elt();
    cree_hys();
    const double p[3] = {1, 2, 3};
    // One of the two references is enough for the TRIPLET to count as occupied. The whole write is
    // then refused without changing its point or its modes.
    ASSERT_EQ(e_poihys(0, 1, 5), 1);
    const TRIPLET avant = buf_hys->tri[0];
    EXPECT_EQ(e_touthys(0, p, 6, 7, 1, 1), 0);
    EXPECT_EQ(memcmp(&buf_hys->tri[0], &avant, sizeof(TRIPLET)), 0);

    // The caller may give -1 for "no element". It is stored as MAXELT_gen, which is what comes
    // back in p0.
    EXPECT_EQ(e_touthys(1, p, -1, 7, 2, 3), 1);
    double q[3];
    int p0, p1, m0, m1;
    ASSERT_EQ(l_touthys(1, q, &p0, &p1, &m0, &m1), 1);
    EXPECT_EQ(p0, MAXELT_gen);
    EXPECT_EQ(p1, 7);
    EXPECT_EQ(m0, 2);
    EXPECT_EQ(m1, 3);
    EXPECT_EQ(q[1], 2.0);
    int err = 0;
    double x;
    l_rhys(1, 2, &x, &err);
    EXPECT_EQ(x, 3.0);
    e_rhys(1, 2, 9.0, &err);
    EXPECT_EQ(buf_hys->tri[1].pt[2], 9.0);
    EXPECT_EQ(err, 0);

    EXPECT_EQ(a_touthys(1), 1);
    EXPECT_EQ(buf_hys->tri[1].p1, MAXELT_gen);
    EXPECT_EQ(buf_hys->tri[1].pt[2], 0.0);
    EXPECT_EQ(raz_un_hys(500), 0);
    EXPECT_EQ(l_touthys(500, q, &p0, &p1, &m0, &m1), 0);
}

TEST_F(BuffersDb, HistoryBufferWrittenIntoAndReadFromTheRecord) {
    const int cible = nouvel_elt("TARGET");
    ASSERT_EQ(cible, 12);
    EXPECT_EQ(l_compt(cible), 0);
    const int n = nouvel_elt("WITH HISTORY");
    ASSERT_GT(n, cible);

    int err = 0;
    raz_elt();
    cree_hys();
    for (int i = 0; i < 8; i++) e_lhys(i, 100 + i, &err);
    // Replaces the 102 just written in entry 2. That entry is the number of TRIPLETs, so 3 are
    // stored, while the other entries keep 100 + i, such as 107 in entry 7.
    e_lhys(2, 3, &err);
    const double p[3] = {1, 2, 3};
    e_touthys(0, p, cible, -1, 1, 2);
    // Written past the accessors, straight into the buffer, so the conversion of -1 to MAXELT_gen
    // has to be done when the history is stored. The same is done with pnt[1] below.
    buf_hys->tri[1].p1 = -1;   // -1 is none, never element 1
    e_poihys(2, 0, 5);
    e_pathys(cible);
    buf_hys->pnt[1] = -1;
    e_mathys(11);
    e_vhys(11, 4.5, &err);
    e_shys(0, "TEXT", &err);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(ecrit_buf_histo(n), 1);

    EXPECT_EQ(tes_tri_his(n), 3);
    EXPECT_EQ(tes_ent_his(n), 8);
    EXPECT_EQ(tes_pnt_his(n), 2);
    EXPECT_EQ(tes_mod_his(n), 2);
    EXPECT_EQ(tes_dou_his(n), 12);
    EXPECT_EQ(tes_str_his(n), 1);
    EXPECT_EQ(tes_mtx_his(n), 0);
    EXPECT_EQ(tes_bit_his(n), 0);
    TRIPLET t;
    l_tri_his(0, &t, n);
    EXPECT_EQ(t.p0, cible);
    EXPECT_EQ(t.p1, MAXELT_gen);
    EXPECT_EQ(t.m1, 2);
    l_tri_his(1, &t, n);
    EXPECT_EQ(t.p1, MAXELT_gen);
    int v;
    l_pnt_his(1, &v, n);
    EXPECT_EQ(v, MAXELT_gen);
    l_ent_his(7, &v, n);
    EXPECT_EQ(v, 107);
    EXPECT_EQ(l_compt(cible), 2);   // the TRIPLET and the first point

    raz_elt();
    ASSERT_EQ(lit_buf_histo(n), 1);
    EXPECT_EQ(buf_hys->ent[2], 3);
    EXPECT_EQ(buf_hys->tri[0].p0, cible);
    EXPECT_EQ(buf_hys->tri[0].pt[2], 3.0);
    EXPECT_EQ(buf_hys->tri[2].p0, 5);
    EXPECT_EQ(buf_hys->pnt[0], cible);
    EXPECT_EQ(buf_hys->mod[0], 11);
    EXPECT_EQ(buf_hys->vec[11], 4.5);
    EXPECT_STREQ(buf_hys->str, "TEXT");

    // A deleted target reads back negated.
    ASSERT_EQ(supprime_elt(cible), 1);
    ASSERT_EQ(lit_elt(n), 1);
    EXPECT_EQ(phys(), 1);
    EXPECT_EQ(l_poihys(0, 0), -cible);
    EXPECT_EQ(l_pathys(), -cible);

    EXPECT_EQ(lit_buf_histo(cible), 0);   // no history
    EXPECT_EQ(lit_buf_histo(dernier_elt() + 1), 0);
}

TEST_F(BuffersDb, ShortTripletArrayLeavesInitialTriplets) {
    const int n = nouvel_elt("SHORT");
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_ent_his(3, n), 1);
    ASSERT_EQ(e_ent_his(2, 3, n), 1);
    // The record announces 3 TRIPLETs in entry 2 but has an array of 1. The loading must stop at
    // the size of the array and leave TRIPLETs 1 and 2 at their initial values, as it must for the
    // entries beyond the three that exist.
    ASSERT_EQ(all_tri_his(1, n), 1);
    TRIPLET t{};
    init_triplet(&t);
    t.p0 = 4;
    t.pt[0] = 8.0;
    ASSERT_EQ(e_tri_his(0, t, n), 1);
    ASSERT_EQ(lit_buf_histo(n), 1);
    EXPECT_EQ(buf_hys->tri[0].p0, 4);
    for (int i = 1; i < 3; i++) {
        EXPECT_EQ(buf_hys->tri[i].p0, MAXELT_gen);
        EXPECT_EQ(buf_hys->tri[i].p1, MAXELT_gen);
        EXPECT_EQ(buf_hys->tri[i].pt[0], 0.0);
    }
    EXPECT_EQ(buf_hys->ent[7], 0);
    EXPECT_EQ(buf_hys->pnt[0], MAXELT_gen);
}

TEST_F(BuffersDb, TripletCountOutsideTheBufferIsRefused) {
    const int n = nouvel_elt("KEEPS");
    ASSERT_EQ(cre_his(n), 1);
    ASSERT_EQ(all_ent_his(1, n), 1);
    ASSERT_EQ(e_ent_his(0, 5, n), 1);
    int err = 0;
    // The buffer holds 500 TRIPLETs: 501 is one too many and -1 is below the range. The refusal
    // has to come before the former history is removed, since its entry of 5 must survive. 500
    // itself is accepted further down.
    for (int k : {501, -1}) {
        SCOPED_TRACE(k);
        raz_elt();
        cree_hys();
        e_lhys(2, k, &err);
        EXPECT_EQ(ecrit_buf_histo(n), 0);
        EXPECT_EQ(tes_ent_his(n), 1);   // the former history stays whole
        int v = 0;
        l_ent_his(0, &v, n);
        EXPECT_EQ(v, 5);
    }
    raz_elt();
    cree_hys();
    e_lhys(2, 500, &err);
    EXPECT_EQ(ecrit_buf_histo(n), 1);
    EXPECT_EQ(tes_tri_his(n), 500);
}

// All five buffers, byte for byte.
std::vector<unsigned char> buffers_bruts() {
    std::vector<unsigned char> v;
    auto ajoute = [&v](const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        v.insert(v.end(), c, c + n);
    };
    // The order of these calls fixes what the offset in a failure message means: it counts through
    // the element, geometry, history, draft-order and display-state structures in turn.
    ajoute(buf_elt, sizeof(BUF_ELT));
    ajoute(buf_geo, sizeof(BUF_GEO));
    ajoute(buf_hys, sizeof(BUF_HYS));
    ajoute(buf_edm, sizeof(EDM));
    ajoute(buf_eta, sizeof(ETAT));
    return v;
}

// The length is drawn from 0 to max inclusive. Callers give at most the room less the closing
// zero, so the texts made here are stored uncut.
std::string texte_au_hasard(std::mt19937& rng, int max) {
    std::string t(std::uniform_int_distribution<int>(0, max)(rng), 'a');
    for (char& c : t) c = char('A' + rng() % 26);
    return t;
}

// Fills the buffers with an element of random contents: coordinates, texts and flags always, and
// any of a history, a geometry sub-record, draft orders and a display state.
void element_au_hasard(std::mt19937& rng, int dernier) {
    // Draws between a and b, both included. The argument dernier is the highest element number
    // that references may use, because the reference writers refuse numbers beyond the table.
    auto de = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto reel = [&rng] { return std::uniform_real_distribution<double>(-1e3, 1e3)(rng); };
    int err = 0;
    raz_elt();
    if (de(0, 1)) e_sensh();
    if (de(0, 1)) a_visi();
    for (int i = 0, nb = de(0, BUF_ELT_NB_REE); i < nb; i++) e_reel(i, reel(), &err);
    e_long(1, de(1, 3), &err);
    e_long(2, de(0, 9), &err);
    e_str(0, texte_au_hasard(rng, 255).c_str(), &err);
    e_str(1, texte_au_hasard(rng, 40).c_str(), &err);
    const int sorte = de(0, 2);   // 1 a history, 2 a geometry sub-record
    if (sorte == 1) {
        cree_hys();
        // Half of the histories are short and half are nearly full, from 400 TRIPLETs up to the
        // 500 allowed, so that long and short ones follow each other in the buffer.
        const int k = de(0, 1) ? de(0, 20) : de(400, BUF_HYS_NB_TRI);
        for (int i = 0; i < BUF_HYS_NB_ENT; i++) e_lhys(i, de(-5, 50), &err);
        // Must come after the loop above, which gives entry 2 a value between -5 and 50 like the
        // others. Entry 2 is the number of TRIPLETs, and a negative one would make the element
        // fail to be stored.
        e_lhys(2, k, &err);
        for (int i = 0; i < k; i++) {
            const double p[3] = {reel(), reel(), reel()};
            e_touthys(i, p, de(0, 1) ? de(0, dernier) : -1, de(0, 1) ? de(0, dernier) : -1, de(0, 3), de(0, 3));
        }
        e_pathys(de(0, dernier));
        e_msohys(de(1, 4));
        for (int i = 0; i < BUF_HYS_NB_VEC; i++) e_vhys(i, reel(), &err);
        e_shys(0, texte_au_hasard(rng, 255).c_str(), &err);
    } else if (sorte == 2) {
        cree_geo();
        for (int i = 0; i < BUF_GEO_NB_ENT; i++) e_lgeo(i, de(-5, 50), &err);
        for (int i = 0; i < BUF_GEO_NB_PNT; i++) {
            if (de(0, 1)) e_poi(i, de(0, dernier));
            e_mod(i, de(0, 7));
            e_rgeo(i, reel(), &err);
        }
        e_sgeo(0, texte_au_hasard(rng, BUF_GEO_LONG_STR - 1).c_str(), &err);
    }
    if (de(0, 2) == 0) {
        cree_fil();
        e_tydep(de(0, 15));
        e_tyray(de(0, 15));
        if (de(0, 1)) dep1_m();
        if (de(0, 1)) a_rac2();
        buf_edm->valray = reel();
    }
    if (de(0, 2) == 0) {
        buf_elt->bit[BUF_BIT_ETA] = 1;
        buf_eta->couche = de(0, 9);
        buf_eta->tricer = 0;
        buf_eta->alt = reel();
        memset(buf_eta->fc, '0', size_t(de(0, 255)));
    }
}

// What the commands write into the buffers between two reads.
void ecritures_au_hasard(std::mt19937& rng) {
    auto de = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    int err = 0;
    // Results and error codes are ignored, since some writes are refused, for example into a
    // TRIPLET already in use. Several cases switch on a flag that the loaded element did not have,
    // which the next read has to switch off again.
    for (int j = 0, nb = de(0, 6); j < nb; j++) {
        switch (de(0, 7)) {
        case 0: e_str(de(0, 1), texte_au_hasard(rng, 255).c_str(), &err); break;
        case 1: e_reel(de(0, BUF_ELT_NB_REE - 1), 7.5, &err); break;
        case 2: cree_hys(); e_lhys(de(0, BUF_HYS_NB_ENT - 1), de(1, 9), &err); break;
        case 3: {
            cree_hys();
            const double p[3] = {1, 2, 3};
            e_touthys(de(0, BUF_HYS_NB_TRI - 1), p, 0, 1, 2, 3);
            break;
        }
        case 4: e_shys(0, texte_au_hasard(rng, 255).c_str(), &err); break;
        case 5: cree_geo(); e_rgeo(de(0, BUF_GEO_NB_PNT - 1), 2.5, &err); e_sgeo(0, "G", &err); break;
        case 6: cree_fil(); e_tyray(3); break;
        default: e_long(de(0, BUF_ELT_NB_ENT - 1), de(1, 9), &err); break;
        }
    }
}

TEST_F(BuffersDb, AReadLeavesTheBuffersAsAClearedAndLoadedOne) {
    std::mt19937 rng(20270101);
    std::vector<int> elts;
    int gros = -1;   // an element with a full history and long texts
    for (int i = 0; i < 60; i++) {
        element_au_hasard(rng, dernier_elt());
        if (i == 0) {
            int err = 0;
            // Turns the first random element into the largest one. The geometry is taken out to
            // leave a history alone, and the loop fills all 500 TRIPLETs; those that the random
            // contents already occupied refuse the write and keep their references.
            kill_geo();
            cree_hys();
            e_lhys(2, BUF_HYS_NB_TRI, &err);
            const double p[3] = {4, 5, 6};
            for (int k = 0; k < BUF_HYS_NB_TRI; k++) e_touthys(k, p, 3, 4, 1, 1);
            e_str(0, std::string(255, 'N').c_str(), &err);
            e_str(1, std::string(255, 'F').c_str(), &err);
        }
        const int n = ajoute_elt();
        ASSERT_GT(n, 0) << i;
        elts.push_back(n);
        if (i == 0) gros = n;
    }
    // The table holds every kind.
    int his = 0, geo = 0, edm = 0, eta = 0;
    for (int n : elts) {
        his += tes_his(n) != 0;
        geo += tes_geo(n) != 0;
        edm += tes_edm_elt(n) != 0;
        eta += tes_eta_elt(n) != 0;
    }
    // Guards the test itself: if the random draw gave almost no element of one kind, the
    // comparisons below would pass without having tried that kind.
    ASSERT_GT(his, 3);
    ASSERT_GT(geo, 3);
    ASSERT_GT(edm, 3);
    ASSERT_GT(eta, 3);
    elts.push_back(0);   // an element of the start, with no sub-record at all

    auto pris = [&] { return elts[rng() % elts.size()]; };
    for (int pas = 0; pas < 400; pas++) {
        // Every odd step loads the large element first, the case where most is left to clean up.
        // The even steps take any pair, which may be the same element twice.
        const int a = pas % 2 ? gros : pris(), b = pris();
        SCOPED_TRACE(testing::Message() << "element " << a << " then " << b);
        ASSERT_EQ(lit_elt(a), 1);
        ecritures_au_hasard(rng);
        ASSERT_EQ(lit_elt(b), 1);
        const std::vector<unsigned char> lus = buffers_bruts();
        // New buffers, cleared whole, then the same read.
        desalloc_buf_elt();
        ASSERT_EQ(alloc_buf_elt(), 1);
        ASSERT_EQ(lit_elt(b), 1);
        const std::vector<unsigned char> neufs = buffers_bruts();
        ASSERT_EQ(lus.size(), neufs.size());
        // This form of std::mismatch does not know where the second range ends, so the equal sizes
        // asserted just above are needed.
        const auto ecart = std::mismatch(lus.begin(), lus.end(), neufs.begin());
        ASSERT_TRUE(ecart.first == lus.end()) << "first byte apart: " << ecart.first - lus.begin();
    }
}

// =============================================================================================
// Geometry buffer.

TEST_F(BuffersDb, GeometryAccessors) {
    struct Cas {
        const char* nom;
        bool drapeau;
        int (*appel)(int* err);
        int code;
    };
    static int32_t vl;
    static double vd;
    static char vs[80];
    const Cas cas[] = {
        {"e_lgeo 3", true, [](int* e) { return e_lgeo(3, 1, e); }, ERR_GEO_E_ENT},
        {"e_lgeo no flag", false, [](int* e) { return e_lgeo(0, 1, e); }, ERR_GEO_E_ENT},
        {"l_lgeo -1", true, [](int* e) { return l_lgeo(-1, &vl, e); }, ERR_GEO_L_ENT},
        {"e_rgeo 9", true, [](int* e) { return e_rgeo(9, 1.0, e); }, ERR_GEO_E_REE},
        {"l_rgeo no flag", false, [](int* e) { return l_rgeo(0, &vd, e); }, ERR_GEO_L_REE},
        {"e_sgeo 1", false, [](int* e) { return e_sgeo(1, "A", e); }, ERR_GEO_E_STR},
        {"l_sgeo 1", false, [](int* e) { return l_sgeo(1, vs, e); }, ERR_GEO_L_STR},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        raz_elt();
        if (c.drapeau) cree_geo();
        const BUF_GEO avant = *buf_geo;
        int err = 0;
        EXPECT_EQ(c.appel(&err), 0);
        EXPECT_EQ(err, c.code);
        EXPECT_EQ(memcmp(buf_geo, &avant, sizeof(BUF_GEO)), 0);
    }

    raz_elt();
    EXPECT_EQ(e_poi(0, 5), 0);
    EXPECT_EQ(l_poi(0), MAXELT_gen);
    EXPECT_EQ(e_mod(0, 1), 0);
    // Gives 0 when there is nothing to switch off, unlike kill_fil, which gives 1 in the same
    // situation.
    EXPECT_EQ(kill_geo(), 0);
    EXPECT_EQ(cree_geo(), 1);
    EXPECT_EQ(cree_geo(), 0);
    // Index 8 is the last of the 9 reference places. As in the history, an occupied place refuses
    // a new reference until a_poi has freed it.
    EXPECT_EQ(e_poi(8, 5), 1);
    EXPECT_EQ(e_poi(8, 6), 0);
    EXPECT_EQ(a_poi(8), 1);
    EXPECT_EQ(a_poi(8), 0);
    EXPECT_EQ(e_poi(9, 5), 0);
    EXPECT_EQ(e_poi(0, dernier_elt() + 1), 0);
    EXPECT_EQ(l_poi(9), MAXELT_gen);
    EXPECT_EQ(e_mod(8, 4), 1);
    EXPECT_EQ(l_mod(8), 4);
    EXPECT_EQ(l_mod(9), 0);
    int err = 0;
    e_sgeo(0, std::string(100, 'g').c_str(), &err);
    char s[80];
    l_sgeo(0, s, &err);
    EXPECT_EQ(strlen(s), 79u);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(kill_geo(), 1);
}

TEST_F(BuffersDb, GeometryBufferWrittenIntoAndReadFromTheSubRecord) {
    const int cible = nouvel_elt("TARGET");
    int err = 0;
    raz_elt();
    cree_geo();
    e_lgeo(2, 12, &err);
    e_rgeo(8, 2.5, &err);
    e_poi(3, cible);
    buf_geo->pnt[4] = -1;
    e_mod(8, 6);
    e_sgeo(0, "GEO", &err);
    e_str(0, "WITH GEOMETRY", &err);
    ASSERT_EQ(err, 0);
    const int n = ajoute_elt();
    ASSERT_GT(n, cible);
    ASSERT_EQ(tes_geo(n), 1);
    // The sub-record gets arrays of the buffer's full sizes, 3 entries and 9 of each other kind,
    // although only a few of them were filled here.
    EXPECT_EQ(tes_tout_elt(ELT_GEO, GEO_ENT, n), 3);
    EXPECT_EQ(tes_tout_elt(ELT_GEO, GEO_PNT, n), 9);
    EXPECT_EQ(tes_tout_elt(ELT_GEO, GEO_MOD, n), 9);
    EXPECT_EQ(tes_tout_elt(ELT_GEO, GEO_DOU, n), 9);
    EXPECT_EQ(tes_tout_elt(ELT_GEO, GEO_STR, n), 1);
    int v = 0;
    l_pnt_geo(4, &v, n);
    EXPECT_EQ(v, MAXELT_gen);
    EXPECT_EQ(l_compt(cible), 1);
    EXPECT_EQ(tes_his(n), 0);

    raz_elt();
    ASSERT_EQ(lit_elt(n), 1);
    EXPECT_EQ(pgeo(), 1);
    EXPECT_EQ(phys(), 0);
    int32_t l = 0;
    l_lgeo(2, &l, &err);
    EXPECT_EQ(l, 12);
    double d = 0;
    l_rgeo(8, &d, &err);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(l_poi(3), cible);
    EXPECT_EQ(l_mod(8), 6);
    char s[80];
    l_sgeo(0, s, &err);
    EXPECT_STREQ(s, "GEO");
    EXPECT_EQ(err, 0);
    EXPECT_EQ(lit_buf_geo(cible), 0);

    // With both flags only the history goes.
    raz_elt();
    cree_hys();
    cree_geo();
    const int m = ajoute_elt();
    ASSERT_GT(m, n);
    EXPECT_EQ(tes_his(m), 1);
    EXPECT_EQ(tes_geo(m), 0);
}

// =============================================================================================
// Failed writes leave nothing half-built.

// The referenced elements' counts, the table's marks and the allocator's bytes, to compare
// before and after a failed operation.
struct Etat {
    int dernier, haut, compt_cible;
    long octets;
    // The defaulted comparison covers every member, so a field added to this structure takes part
    // in the tests without further changes. It needs C++20.
    bool operator==(const Etat&) const = default;
};

Etat etat(int cible) {
    return {dernier_elt(), denorec_elt(), l_compt(cible), bytes_in_use()};
}

// A history of TRIPLETs that references `cible`, plus draft orders and a name.
void prepare_histoire(int cible, int nb_tri) {
    // References cible twice in each TRIPLET and once as first point. With 3 TRIPLETs its count
    // therefore rises by 2 * 3 + 1 = 7, the figure the tests expect. nb_tri may be 501 to provoke
    // a refusal, so the loop has its own bound at the size of the buffer.
    int err = 0;
    raz_elt();
    cree_hys();
    e_lhys(2, nb_tri, &err);
    const double p[3] = {1, 2, 3};
    for (int i = 0; i < nb_tri && i < BUF_HYS_NB_TRI; i++) e_touthys(i, p, cible, cible, 0, 0);
    e_pathys(cible);
    cree_fil();
    e_tydep(4);
    e_str(0, "NEW NAME", &err);
    e_reel(0, 42.0, &err);
}

TEST_F(BuffersDb, FailedHistoryWriteAddsNoElement) {
    const int cible = nouvel_elt("TARGET");
    const Etat avant = etat(cible);
    prepare_histoire(cible, 501);
    buf_hys->ent[2] = 501;
    EXPECT_EQ(ajoute_elt(), 0);
    EXPECT_EQ(etat(cible), avant);

    // The next element takes the number the failed one would have had.
    prepare_histoire(cible, 3);
    EXPECT_EQ(ajoute_elt(), cible + 1);
    EXPECT_EQ(l_compt(cible), 7);
}

TEST_F(BuffersDb, FailedHistoryWriteLeavesTheElementAsItWas) {
    int err = 0;
    TRIPLET t{};
    const int cible = nouvel_elt("TARGET");
    prepare_histoire(cible, 2);
    e_str(0, "OLD NAME", &err);
    const int n = ajoute_elt();
    ASSERT_GT(n, cible);
    // At this point the target is referenced 2 * 2 + 1 = 5 times by the element. A failed write
    // must leave that count as it is, neither releasing the old references nor keeping any of the
    // new ones.
    const Etat avant = etat(cible);

    prepare_histoire(cible, 501);
    EXPECT_EQ(ecritelt(n), 0);
    EXPECT_EQ(etat(cible), avant);
    EXPECT_EQ(nom_elt(n), "OLD NAME");
    EXPECT_EQ(coords(n)[0], 42.0);
    EXPECT_EQ(tes_tri_his(n), 2);
    EXPECT_EQ(l_tri_his(1, &t, n), 1);
    EXPECT_EQ(t.p1, cible);
    EXPECT_EQ(err, 0);
}

TEST_F(BuffersDb, FailedGeometryWriteLeavesTheElementAsItWas) {
    const int cible = nouvel_elt("TARGET");
    const int n = nouvel_elt("SMALL GEOMETRY");
    ASSERT_EQ(cre_geo(n), 1);
    ASSERT_EQ(all_ent_geo(3, n), 1);
    ASSERT_EQ(all_pnt_geo(2, n), 1);   // smaller than the buffer's 9
    ASSERT_EQ(e_pnt_geo(0, cible, n), 1);
    const Etat avant = etat(cible);

    int err = 0;
    raz_elt();
    cree_geo();
    e_lgeo(0, 5, &err);
    for (int i = 0; i < 9; i++) e_poi(i, cible);
    e_str(0, "CHANGED", &err);
    a_visi();
    // The geometry is first written alone and then as part of the whole element. An existing
    // sub-record's arrays are not enlarged, so 9 references into 2 places are refused, and
    // ecritelt must then leave the name and the visibility alone too.
    EXPECT_EQ(ecrit_buf_geo(n), 0);
    EXPECT_EQ(ecritelt(n), 0);
    EXPECT_EQ(etat(cible), avant);
    EXPECT_EQ(nom_elt(n), "SMALL GEOMETRY");
    EXPECT_EQ(l_visu(n), 1);
    int v = -1;
    l_ent_geo(0, &v, n);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(tes_tout_elt(ELT_GEO, GEO_PNT, n), 2);

    // A fresh element gets the geometry all the same.
    EXPECT_GT(ajoute_elt(), n);
    // One reference from the small geometry made by hand and nine from the new element.
    EXPECT_EQ(l_compt(cible), 10);
}

// Every allocation of ajoute_elt fails in turn: the result is 0 with everything as it was, or
// a whole element.
TEST_F(BuffersPetit, AddingOutOfMemoryAtEveryStep) {
    const int cible = nouvel_elt("TARGET");
    const Etat avant = etat(cible);
    int n = 0;
    unsigned budget = 0;
    for (; n == 0 && budget < 20000; budget += 8) {
        // Prepared again for every budget and outside the limit, so that each attempt starts from
        // the same full contents. The display state set next adds one more sub-record, and so more
        // points where memory can run out.
        prepare_histoire(cible, 3);
        buf_elt->bit[BUF_BIT_ETA] = 1;
        {
            Exhaust e(budget);
            n = ajoute_elt();
        }
        if (n == 0) {
            ASSERT_EQ(etat(cible), avant) << "budget " << budget;
        }
    }
    ASSERT_EQ(n, cible + 1) << "budget " << budget;
    // The budget grows by 8 for each attempt, so a value above 200 means at least 25 failures were
    // seen before the success. The number cible + 1 shows that none of them used up an element
    // number.
    EXPECT_GT(budget, 200u);
    EXPECT_EQ(nom_elt(n), "NEW NAME");
    EXPECT_EQ(tes_tri_his(n), 3);
    EXPECT_EQ(tes_edm_elt(n), 1);
    EXPECT_EQ(l_compt(cible), 7);
}

// The same for a write into an existing element: it is either rewritten whole or unchanged.
TEST_F(BuffersPetit, WritingOutOfMemoryAtEveryStep) {
    const int cible = nouvel_elt("TARGET");
    const int n = nouvel_elt("OLD NAME");
    ASSERT_GT(n, cible);
    const Etat avant = etat(cible);
    int r = 0;
    unsigned budget = 0;
    // r stays 0 as long as the write fails. Each failure must leave the old name and no sub-record
    // at all, since the element had none before.
    for (; r == 0 && budget < 20000; budget += 8) {
        prepare_histoire(cible, 3);
        {
            Exhaust e(budget);
            r = ecritelt(n);
        }
        if (r == 0) {
            ASSERT_EQ(etat(cible), avant) << "budget " << budget;
            ASSERT_EQ(nom_elt(n), "OLD NAME");
            ASSERT_EQ(tes_his(n), 0);
            ASSERT_EQ(tes_edm_elt(n), 0);
        }
    }
    ASSERT_EQ(r, 1);
    EXPECT_GT(budget, 200u);
    EXPECT_EQ(nom_elt(n), "NEW NAME");
    EXPECT_EQ(tes_tri_his(n), 3);
    EXPECT_EQ(l_compt(cible), 7);
}

// =============================================================================================
// Buffer-table and trajectory buffers: one set of cases for both families.

struct Famille {
    const char* nom;
    // True when the reader of the reals takes the draft values even with the draft orders off. The
    // two families differ here, and the test of the shared reals chooses its expected values by
    // this field.
    bool reels_fil_toujours;
    // The value that the append gives on failure. For trajectories it is 0, which is also the
    // number of the first record, so there a failure can be told from a success only once the
    // table holds a record.
    int (*echec)();
    int (*raz)();
    int (*ajoute)();
    int (*ecrit)(int);
    int (*litsup)(int);
    int (*lit)(int);
    int (*affecte_struct)(int);
    int (*affecte_buf)(int);
    int (*l_sens)();
    int (*e_senst)();
    int (*e_sensh)();
    int (*e_fca)(const double*);
    int (*l_fca)(double*);
    int (*e_12)(const double*);
    int (*l_12)(double*);
    int (*e_l)(int, int32_t, int*);
    int (*l_l)(int, int32_t*, int*);
    int (*e_r)(int, double, int*);
    int (*l_r)(int, double*, int*);
    int (*e_s)(int, const char*, int*);
    int (*l_s)(int, char*, int*);
    int (*e_niv)(int32_t);
    int32_t (*l_niv)();
    int (*e_typ)(int32_t);
    int32_t (*l_typ)();
    int (*cree_fil)();
    int (*test_fil)();
    int (*kill_fil)();
    int (*e_tydep)(int);
    int (*l_tydep)();
    int (*e_tyray)(int);
    int (*l_tyray)();
    int (*sdep1)();
    int (*dep1_m)();
    int (*sdep2)();
    int (*dep2_m)();
    int (*a_mar1)();
    int (*e_mar1)();
    int (*l_mar1)();
    int (*e_mar2)();
    int (*l_mar2)();
    int (*a_rac1)();
    int (*l_rac1)();
    int (*a_rac2)();
    int (*l_rac2)();
    // A function and not a stored pointer, because the structure is allocated when its table
    // opens, long after these constants are initialised. Each call reads the address in use at
    // that moment.
    EDM* (*edm)();
    // The table's own accessors, to look at what was written.
    int (*dernier)();
    int (*supprime)(int);
    int (*l_sarc)(int);
    int (*tes_edm)(int);
    int (*l_edm)(EDM*, int);
    int (*l_plan)(int);
    int (*l_tyre)(int);
    int (*l_ngda)(int);
    int (*l_str)(char*, int);
    int (*l_tabfca)(int, int32_t*, double*, int);
};

// The pointers are matched to the members of Famille by position. Many members have the same type,
// so two names exchanged here would still compile and would test the wrong function. MAXTAM is
// read at each call because the limits are set when a database opens.
const Famille TAM = {
    "tam", false, [] { return (int)MAXTAM; }, raz_tam, ajoute_tam, ecrittam, litsup_tam, lit_tam,
    affecte_struct_buf_tam, affecte_buf_tam_struct, l_senstam, e_sensttam, e_senshtam, e_fcatam,
    l_fcatam, e_12tam, l_12tam, e_ltam, l_ltam, e_rtam, l_rtam, e_stam, l_stam, e_nivtamgdao,
    l_nivtamgdao, e_typtamreel, l_typtamreel, cree_filtam, test_filtam, kill_filtam, e_tydeptam,
    l_tydeptam, e_tyraytam, l_tyraytam, sdep1tam, dep1_mtam, sdep2tam, dep2_mtam, a_mar1tam,
    e_mar1tam, l_mar1tam, e_mar2tam, l_mar2tam, a_rac1tam, l_rac1tam, a_rac2tam, l_rac2tam,
    [] { return buf_mdm; }, dernier_tam, sup_bdd_tam, l_sarctam, tes_edm_tam, l_struct_edm_tam,
    l_plantam, l_tyretam, l_ngdatam, l_strtam, l_tabfcatam};

// Follows the same order of members as TAM; a member added to Famille has to be added at the same
// place in both.
const Famille TRA = {
    "tra", true, [] { return 0; }, raz_tra, ajoute_tra, ecrittra, litsup_tra, lit_tra,
    affecte_struct_buf_tra, affecte_buf_tra_struct, l_senstra, e_sensttra, e_senshtra, e_fcatra,
    l_fcatra, e_12tra, l_12tra, e_ltra, l_ltra, e_rtra, l_rtra, e_stra, l_stra, e_nivtragdao,
    l_nivtragdao, e_typtrareel, l_typtrareel, cree_filtra, test_filtra, kill_filtra, e_tydeptra,
    l_tydeptra, e_tyraytra, l_tyraytra, sdep1tra, dep1_mtra, sdep2tra, dep2_mtra, a_mar1tra,
    e_mar1tra, l_mar1tra, e_mar2tra, l_mar2tra, a_rac1tra, l_rac1tra, a_rac2tra, l_rac2tra,
    [] { return buf_tdm; }, dernier_tra, sup_bdd_tra, l_sarctra, tes_edm_tra, l_struct_edm_tra,
    l_plantra, l_tyretra, l_ngdatra, l_strtra, l_tabfcatra};

// Small tables (3 records each) and few increments; the buffer table is open.
class BuffersTamTra : public BuffersBase, public ::testing::WithParamInterface<const Famille*> {
protected:
    void SetUp() override {
        ouvre("MAXELT 100\nMAXBOC 4\nMAXTAM 3\nMAXTRA 3\n");
        // Opened for the trajectory family as well, because AccessorErrors copies both buffers
        // whatever the parameter, and buf_tam is null until this call.
        ASSERT_EQ(allocation_tampon(""), 0);
    }
    const Famille& f = *GetParam();
};

TEST_P(BuffersTamTra, ClearedBuffer) {
    int err = 0;
    f.e_sensh();
    f.cree_fil();
    f.e_r(5, 1.0, &err);
    f.raz();
    EXPECT_EQ(f.test_fil(), 0);
    EXPECT_EQ(f.l_sens(), 1);
    for (int i = 0; i < BUF_TAM_NB_REE; i++) {
        double d = -1;
        f.l_r(i, &d, &err);
        EXPECT_EQ(d, 0.0) << i;
    }
    EXPECT_EQ(f.l_tydep(), 0);
    EXPECT_EQ(f.e_tydep(3), 0);   // refused until cree_fil
    EXPECT_EQ(f.edm()->rac1, 1);
    EXPECT_EQ(f.cree_fil(), 1);
    EXPECT_EQ(f.cree_fil(), 0);
    EXPECT_EQ(f.e_tydep(3), 1);
    EXPECT_EQ(f.e_tydep(16), 0);
    EXPECT_EQ(f.e_tyray(15), 1);
    EXPECT_EQ(f.l_tyray(), 15);
    EXPECT_EQ(err, 0);
}

TEST_P(BuffersTamTra, AccessorErrors) {
    struct Cas {
        const char* nom;
        int (*appel)(const Famille&, int* err);
        int code;
    };
    static int32_t vl;
    static double vd;
    static char vs[256];
    const Cas cas[] = {
        {"e_l 5", [](const Famille& f, int* e) { return f.e_l(5, 9, e); }, ERR_BUF_E_ENT},
        {"e_l -1", [](const Famille& f, int* e) { return f.e_l(-1, 9, e); }, ERR_BUF_E_ENT},
        {"l_l 5", [](const Famille& f, int* e) { return f.l_l(5, &vl, e); }, ERR_BUF_L_ENT},
        {"e_r 17", [](const Famille& f, int* e) { return f.e_r(17, 1.0, e); }, ERR_BUF_E_REE},
        {"l_r -1", [](const Famille& f, int* e) { return f.l_r(-1, &vd, e); }, ERR_BUF_L_REE},
        {"e_s 1", [](const Famille& f, int* e) { return f.e_s(1, "A", e); }, ERR_BUF_E_STR},
        {"l_s 1", [](const Famille& f, int* e) { return f.l_s(1, vs, e); }, ERR_BUF_L_STR},
    };
    f.raz();
    vl = 4;
    vd = 4.0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Both buffers are copied, so that a function of one family writing into the other
        // family's buffer would be noticed.
        const BUF_TAM avant = *buf_tam;
        const BUF_TRA avant_tra = *buf_tra;
        int err = 0;
        EXPECT_EQ(c.appel(f, &err), 0);
        EXPECT_EQ(err, c.code);
        EXPECT_EQ(memcmp(buf_tam, &avant, sizeof(BUF_TAM)), 0);
        EXPECT_EQ(memcmp(buf_tra, &avant_tra, sizeof(BUF_TRA)), 0);
    }
    EXPECT_EQ(vl, 0);
    EXPECT_EQ(vd, 0.0);

    int err = 0;
    int32_t v;
    f.e_l(4, 8, &err);
    f.l_l(4, &v, &err);
    EXPECT_EQ(v, 8);
    f.e_s(0, std::string(300, 's').c_str(), &err);
    char s[256];
    f.l_s(0, s, &err);
    EXPECT_EQ(strlen(s), 255u);
    EXPECT_EQ(err, 0);
}

TEST_P(BuffersTamTra, DraftRealsSharedWithTheDraftOrders) {
    int err = 0;
    f.raz();
    // Real 14 has a second home in the draft orders, where it is depfin, and the write reaches it
    // even with the flag off. Real 16 has none: the 7.0 comes back for the buffer table, but
    // trajectories read 0.0 in its place.
    f.e_r(14, 2.5, &err);
    f.e_r(16, 7.0, &err);
    EXPECT_EQ(f.edm()->depfin, 2.5);
    double d = -1;
    // Without draft orders: the stored reals, except that trajectories read the draft values.
    f.l_r(14, &d, &err);
    EXPECT_EQ(d, 2.5);
    f.l_r(16, &d, &err);
    EXPECT_EQ(d, f.reels_fil_toujours ? 0.0 : 7.0);
    // Changes the draft value alone. With the flag off, real 15 is then 3.5 for trajectories and
    // still the stored 0.0 for the buffer table; with the flag on both families give 3.5.
    f.edm()->valray = 3.5;
    f.l_r(15, &d, &err);
    EXPECT_EQ(d, f.reels_fil_toujours ? 3.5 : 0.0);
    // With them on: the draft values, and 0.0 for real 16.
    f.cree_fil();
    f.l_r(15, &d, &err);
    EXPECT_EQ(d, 3.5);
    f.l_r(16, &d, &err);
    EXPECT_EQ(d, 0.0);
    f.l_r(12, &d, &err);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(err, 0);
}

TEST_P(BuffersTamTra, AppendWriteAndLoadBack) {
    int err = 0;
    f.raz();
    f.e_sensh();
    double v12[12];
    for (int i = 0; i < 12; i++) v12[i] = i + 1;
    f.e_12(v12);
    f.e_r(16, 17.0, &err);
    f.e_l(0, 50, &err);
    f.e_l(1, 2, &err);
    f.e_typ(9);
    f.e_niv(4);
    // Entries 0 and 4 get values so that their loss can be seen: the record has no place for them,
    // and both come back as 0 after the load.
    f.e_l(4, 54, &err);
    f.e_s(0, "PATH", &err);
    f.cree_fil();
    f.e_tydep(5);
    f.dep1_m();
    f.a_rac2();
    const int n = f.ajoute();
    ASSERT_EQ(n, 0);   // the first record of an empty table
    EXPECT_EQ(f.dernier(), 0);

    EXPECT_EQ(f.l_sarc(n), 0);
    EXPECT_EQ(f.l_plan(n), 2);
    EXPECT_EQ(f.l_tyre(n), 9);
    EXPECT_EQ(f.l_ngda(n), 4);
    char s[256];
    f.l_str(s, n);
    EXPECT_STREQ(s, "PATH");
    double r[20];
    // The room offered, 20 reals, is larger than the record on purpose: the count must come back
    // as 17, the number of reals a record holds.
    int32_t nb = 20;
    f.l_tabfca(1, &nb, r, n);
    EXPECT_EQ(nb, 17);
    EXPECT_EQ(r[11], 12.0);
    EXPECT_EQ(r[16], 17.0);
    EDM edm;
    ASSERT_EQ(f.l_edm(&edm, n), 1);
    EXPECT_EQ(edm.tydep, 5);
    EXPECT_EQ(edm.sgn1, -1);
    EXPECT_EQ(edm.rac2, 0);

    f.raz();
    ASSERT_EQ(f.lit(n), 1);
    EXPECT_EQ(f.l_sens(), 0);
    EXPECT_EQ(f.test_fil(), 1);
    EXPECT_EQ(f.l_tydep(), 5);
    EXPECT_EQ(f.sdep1(), -1);
    EXPECT_EQ(f.l_rac2(), 0);
    double lu[12];
    f.l_12(lu);
    EXPECT_EQ(lu[11], 12.0);
    EXPECT_EQ(f.l_typ(), 9);
    EXPECT_EQ(f.l_niv(), 4);
    int32_t e = -1;
    f.l_l(1, &e, &err);
    EXPECT_EQ(e, 2);
    for (int i : {0, 4}) {   // the caller's entries are not found again
        f.l_l(i, &e, &err);
        EXPECT_EQ(e, 0) << i;
    }
    f.l_s(0, s, &err);
    EXPECT_STREQ(s, "PATH");
    EXPECT_EQ(err, 0);
}

TEST_P(BuffersTamTra, DraftOrdersOfTheRecordStayWhenTheBufferHasNone) {
    f.raz();
    const int sans = f.ajoute();
    f.cree_fil();
    f.e_tydep(6);
    const int avec = f.ajoute();
    ASSERT_EQ(sans, 0);
    ASSERT_EQ(avec, 1);

    for (int n : {sans, avec}) {
        ASSERT_EQ(f.litsup(n), 1);
        // Switches the draft orders off after the load and before the write. The write must then
        // neither create them on the first record nor delete them from the second, whose tydep of
        // 6 stays.
        f.kill_fil();
        EXPECT_EQ(f.ecrit(n), 1);
    }
    EXPECT_EQ(f.tes_edm(sans), 0);
    EXPECT_EQ(f.tes_edm(avec), 1);
    EDM edm;
    f.l_edm(&edm, avec);
    EXPECT_EQ(edm.tydep, 6);
}

TEST_P(BuffersTamTra, LoadingAndWritingBounds) {
    f.raz();
    f.e_senst();
    ASSERT_EQ(f.ajoute(), 0);
    ASSERT_EQ(f.ajoute(), 1);
    ASSERT_EQ(f.supprime(1), 1);
    // Gives the buffer the opposite sense to the stored record. The sense then shows whether a
    // load took place: it stays 0 after the refused one and becomes 1 after litsup has read the
    // deleted record.
    f.e_sensh();
    EXPECT_EQ(f.lit(1), 0);
    EXPECT_EQ(f.l_sens(), 0);   // unchanged
    EXPECT_EQ(f.litsup(1), 1);
    EXPECT_EQ(f.l_sens(), 1);
    for (int n : {-1, 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f.lit(n), 0);
        EXPECT_EQ(f.litsup(n), 0);
        EXPECT_EQ(f.ecrit(n), 0);
        EXPECT_EQ(f.affecte_struct(n), 0);
    }
    EXPECT_EQ(f.ecrit(1), 1);
    EXPECT_EQ(f.affecte_buf(0), 1);
}

TEST_P(BuffersTamTra, FullTableAppendsNothing) {
    f.raz();
    // With a limit of 3 the records are 0, 1 and 2. The next append gives the family's failure
    // value and must not allocate anything.
    for (int i = 0; i < 3; i++) ASSERT_EQ(f.ajoute(), i);
    const long avant = bytes_in_use();
    EXPECT_EQ(f.ajoute(), f.echec());
    EXPECT_EQ(f.dernier(), 2);
    EXPECT_EQ(bytes_in_use(), avant);
}

// A write that runs out of memory takes the appended record out again.
TEST_P(BuffersTamTra, AppendOutOfMemoryAtEveryStep) {
    f.raz();
    // A first record is needed before the failures begin. For trajectories the failure value 0 is
    // also the number of the first record, so on an empty table the loop could not tell one from
    // the other.
    ASSERT_EQ(f.ajoute(), 0);
    const long avant = bytes_in_use();
    int n = f.echec();
    unsigned budget = 0;
    for (; n == f.echec() && budget < 20000; budget += 8) {
        f.raz();
        f.cree_fil();
        f.e_tydep(2);
        int err = 0;
        f.e_s(0, "NEW", &err);
        {
            Exhaust e(budget);
            n = f.ajoute();
        }
        if (n == f.echec()) {
            ASSERT_EQ(f.dernier(), 0) << "budget " << budget;
            ASSERT_EQ(bytes_in_use(), avant) << "budget " << budget;
        }
    }
    ASSERT_EQ(n, 1);
    EXPECT_GT(budget, 8u);
    EXPECT_EQ(f.tes_edm(1), 1);
}

INSTANTIATE_TEST_SUITE_P(Buffers, BuffersTamTra, ::testing::Values(&TAM, &TRA),
                         [](const ::testing::TestParamInfo<const Famille*>& i) {
                             // The text becomes the end of the test's name, so it must be
                             // different for each family and made of letters, digits or
                             // underscores.
                             return std::string(i.param->nom);
                         });

}  // namespace
