// Saves of the piece file: the file written beside, its permissions, links planted under its
// name, saves killed part way, and a failure of every system call of the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bd_bin.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_test.h"
#include "bd_unx.h"
#include "zvtest.h"
#include "bd_header.h"

namespace {

using namespace bdtest;
namespace fs = std::filesystem;

class FilesSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(open_db(dir_, "MAXLOC 8000000\nMAXELT 8000\nMAXPRO 50\nMAXTRA 50\n"), 0);
        add_elements(3000);
    }
    void TearDown() override
    {
        for (int k = 0; k < BIN_NB_APPELS; ++k) bin_panne_appel(k, 0);
        bin_panne_ecriture(-1);
        ferme_desalloue_bdd();
    }

    // Elements with a name and six coordinates each: a file of several buffers.
    static void add_elements(int count)
    {
        for (int i = 0; i < count; ++i) {
            int n = aj_bdd_elt();
            e_type(2, n);
            double p[6] = {i * 1.0, i * 2.0, 0.5, i + 10.0, i - 3.0, 1.25};
            e_tabfca(3, 2, p, n);
            e_snom(("E" + std::to_string(i)).c_str(), n);
        }
    }

    int save()
    {
        GLOBALE h = bdtest::current_version_header();
        int r = ecrit_bdd_bin(dir_.path().c_str(), "p.bin", &h);
        desalloue_stucture_globale(&h);
        return r;
    }

    std::string piece() const { return zvtest::read_file(dir_.file("p.bin")); }

    // Names in the folder other than the piece and the limits file.
    std::vector<std::string> others() const
    {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            std::string n = e.path().filename().string();
            if (n != "p.bin" && n != "INI_MBDD.MAX" && n != "victim") v.push_back(n);
        }
        return v;
    }

    zvtest::TempDir dir_;
};

TEST_F(FilesSave, EveryFailingCallOfTheSaveKeepsTheFormerFile)
{
    ASSERT_EQ(save(), 0);
    const std::string before = piece();
    const size_t buffers = before.size() / BIN_TAILLE_TAMPON;
    ASSERT_GE(buffers, 3u);
    add_elements(10);
    const struct {
        const char* name;
        int kind;
        int32_t rank;
    } cases[] = {
        {"first buffer written", BIN_APPEL_ECRITURE, 1},
        {"second buffer written", BIN_APPEL_ECRITURE, 2},
        {"last full buffer written", BIN_APPEL_ECRITURE, (int32_t)buffers},
        {"last bytes written at the close", BIN_APPEL_VIDAGE, 1},
        {"sync", BIN_APPEL_SYNC, 1},
        {"close", BIN_APPEL_FERMETURE, 1},
        {"rename", BIN_APPEL_RENOMMAGE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(bin_panne_appel(c.kind, c.rank), 0);
        EXPECT_LT(save(), 0);
        bin_panne_appel(c.kind, 0);
        EXPECT_EQ(piece(), before);
        EXPECT_EQ(others(), std::vector<std::string>{});
        EXPECT_EQ(fic_bin, nullptr);
    }
    // One write per buffer-full: a call past the last full buffer is never made.
    ASSERT_EQ(bin_panne_appel(BIN_APPEL_ECRITURE, (int32_t)buffers + 1), 0);
    ASSERT_EQ(save(), 0);
    bin_panne_appel(BIN_APPEL_ECRITURE, 0);
    const std::string after = piece();
    EXPECT_GT(after.size(), before.size());
    EXPECT_EQ(after.size() / BIN_TAILLE_TAMPON, buffers);
    // The new file reads back whole.
    ferme_desalloue_bdd();
    ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
    GLOBALE h{};
    int v = 0;
    ASSERT_EQ(lire_bdd_bin(0, dir_.path().c_str(), "p.bin", 0, &v, &h), 0);
    desalloue_stucture_globale(&h);
    EXPECT_EQ(pos_fin_elt_gen, 3000 + 10 + 11);
}

// Every buffer goes out full: a file of S bytes takes ceil(S / buffer) - 1 writes of a full
// buffer and its last bytes at the close, whatever the sizes of the blocks that fill them.
TEST_F(FilesSave, EveryWriteBeforeTheCloseSendsAFullBuffer)
{
    for (int extra : {0, 1, 7, 250}) {
        SCOPED_TRACE(extra);
        add_elements(extra);
        ASSERT_EQ(save(), 0);
        const std::string before = piece();
        const int32_t pleins = (int32_t)((before.size() + BIN_TAILLE_TAMPON - 1) / BIN_TAILLE_TAMPON) - 1;
        ASSERT_GE(pleins, 3);
        // The last full buffer is written, and a write past it is never made.
        ASSERT_EQ(bin_panne_appel(BIN_APPEL_ECRITURE, pleins), 0);
        EXPECT_LT(save(), 0);
        EXPECT_EQ(piece(), before);
        ASSERT_EQ(bin_panne_appel(BIN_APPEL_ECRITURE, pleins + 1), 0);
        EXPECT_EQ(save(), 0);
        bin_panne_appel(BIN_APPEL_ECRITURE, 0);
        EXPECT_EQ(piece(), before);
        EXPECT_EQ(others(), std::vector<std::string>{});
    }
}

// A piece of several megabytes, whose disk writes start while the save goes on: a failure
// after they started still keeps the former file, and a save that succeeds reads back whole.
TEST_F(FilesSave, ALargeSaveKeepsTheFormerFileOrReadsBackWhole)
{
    ferme_desalloue_bdd();
    ASSERT_EQ(open_db(dir_, "MAXLOC 32000000\nMAXELT 40000\nMAXPRO 50\nMAXTRA 50\n"), 0);
    add_elements(30000);
    ASSERT_EQ(save(), 0);
    const std::string before = piece();
    ASSERT_GT(before.size(), (size_t)3 << 20);
    const int32_t buffers = (int32_t)(before.size() / BIN_TAILLE_TAMPON);
    add_elements(10);
    const struct {
        const char* name;
        int kind;
        int32_t rank;
    } cases[] = {
        {"a buffer past two megabytes written", BIN_APPEL_ECRITURE, (int32_t)((2 << 20) / BIN_TAILLE_TAMPON) + 3},
        {"last full buffer written", BIN_APPEL_ECRITURE, buffers},
        {"last bytes written at the close", BIN_APPEL_VIDAGE, 1},
        {"sync", BIN_APPEL_SYNC, 1},
        {"close", BIN_APPEL_FERMETURE, 1},
        {"rename", BIN_APPEL_RENOMMAGE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(bin_panne_appel(c.kind, c.rank), 0);
        EXPECT_LT(save(), 0);
        bin_panne_appel(c.kind, 0);
        EXPECT_EQ(piece(), before);
        EXPECT_EQ(others(), std::vector<std::string>{});
    }
    ASSERT_EQ(save(), 0);
    EXPECT_GT(piece().size(), before.size());
    EXPECT_EQ(others(), std::vector<std::string>{});
    ferme_desalloue_bdd();
    ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
    GLOBALE h{};
    int v = 0;
    ASSERT_EQ(lire_bdd_bin(0, dir_.path().c_str(), "p.bin", 0, &v, &h), 0);
    desalloue_stucture_globale(&h);
    ASSERT_EQ(pos_fin_elt_gen, NB_ELT_RESERVES - 1 + 30000 + 10);
    // Element i holds the name "E<i>" and points from x = i (the last ten count from 0 again).
    for (int i : {0, 1, 4095, 12345, 29999, 30000, 30009}) {
        SCOPED_TRACE(i);
        const int k = i < 30000 ? i : i - 30000;
        const int n = NB_ELT_RESERVES + i;
        char nom[LONG_NOM_MAX + 1];
        double p[6] = {};
        int32_t nb = 2;
        ASSERT_TRUE(l_snom(nom, n));
        EXPECT_EQ(std::string(nom), "E" + std::to_string(k));
        ASSERT_TRUE(l_tabfca(3, &nb, p, n));
        EXPECT_EQ(nb, 2);
        EXPECT_EQ(p[0], k * 1.0);
        EXPECT_EQ(p[4], k - 3.0);
    }
}

TEST_F(FilesSave, AFolderThatCannotBeSyncedStillGetsTheNewFile)
{
    ASSERT_EQ(save(), 0);
    const std::string before = piece();
    add_elements(1);
    ASSERT_EQ(bin_panne_appel(BIN_APPEL_SYNC_DOSSIER, 1), 0);
    EXPECT_EQ(save(), 0);
    EXPECT_GT(piece().size(), before.size());
    EXPECT_EQ(others(), std::vector<std::string>{});
}

TEST_F(FilesSave, TheNewFileKeepsTheFormerPermissions)
{
    for (mode_t m : {0600, 0640, 0644, 0400}) {
        SCOPED_TRACE(m);
        ASSERT_EQ(save(), 0);
        ASSERT_EQ(::chmod(dir_.file("p.bin").c_str(), m), 0);
        ASSERT_EQ(save(), 0);
        struct stat st {};
        ASSERT_EQ(::stat(dir_.file("p.bin").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, m);
        ::chmod(dir_.file("p.bin").c_str(), 0644);
    }
}

TEST_F(FilesSave, LinksPlantedBesideThePieceAreNeverFollowed)
{
    ASSERT_EQ(save(), 0);
    const std::string victim = "nothing to see";
    dir_.write("victim", victim);
    // The fixed name of former saves, and a name of the form a save of a gone process had.
    fs::create_symlink(dir_.file("victim"), dir_.file(std::string("p.bin") + BIN_SUFFIXE_TEMP));
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(zvtest::read_file(dir_.file("victim")), victim);
    EXPECT_FALSE(fs::is_symlink(dir_.file("p.bin")));
    EXPECT_TRUE(fs::is_regular_file(dir_.file("p.bin")));
    EXPECT_EQ(others(), std::vector<std::string>{});
}

// Descriptors of this process still open on a file named `nom` that was replaced or removed.
int held_replaced(const std::string& nom)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string cible = fs::read_symlink(e.path(), ec).string();
        if (!ec && cible.find(nom) != std::string::npos && cible.find("(deleted)") != std::string::npos) ++n;
    }
    return n;
}

// The former file is let go after the save returns: each save leaves the new bytes in place at
// once, and no former file stays held; a fifo under the piece's name is replaced without
// anything waiting on it.
TEST_F(FilesSave, TheFormerFileIsLetGoOnceTheNewOneIsInPlace)
{
    std::string before;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        add_elements(100);
        ASSERT_EQ(save(), 0);
        const std::string now = piece();
        EXPECT_GT(now.size(), before.size());
        before = now;
    }
    for (int i = 0; i < 200 && held_replaced(dir_.file("p.bin")) > 0; ++i) ::usleep(10000);
    EXPECT_EQ(held_replaced(dir_.file("p.bin")), 0);
    EXPECT_EQ(others(), std::vector<std::string>{});

    fs::remove(dir_.file("p.bin"));
    ASSERT_EQ(::mkfifo(dir_.file("p.bin").c_str(), 0644), 0);
    ASSERT_EQ(save(), 0);
    EXPECT_TRUE(fs::is_regular_file(dir_.file("p.bin")));
    EXPECT_EQ(piece(), before);
    EXPECT_EQ(others(), std::vector<std::string>{});
}

TEST_F(FilesSave, ASaveKilledPartWayLeavesNothingAfterTheNextSave)
{
    ASSERT_EQ(save(), 0);
    const std::string before = piece();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes more than a buffer and dies before the close.
        bin_open_fic(dir_.path().c_str(), "p.bin", MODE_FIC_W);
        std::vector<int32_t> v(40000, 7);
        int32_t o = 0;
        bin_ecri_int4(&o, (int32_t)v.size(), v.data());
        bin_ecri_int4(&o, (int32_t)v.size(), v.data());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::vector<std::string> left = others();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(std::string("p.bin") + BIN_SUFFIXE_TEMP + "." + std::to_string(child) + ".", 0), 0u);
    EXPECT_EQ(piece(), before);
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(others(), std::vector<std::string>{});
    EXPECT_EQ(piece(), before);
}

}  // namespace

namespace {

// A set of two text files and the piece file that records them, written in the folder.
struct Ensemble {
    std::string a, b;
};

class FilesSet : public FilesSave {
protected:
    // The set written in folder d through the set's calls: 0 when it was put in place.
    // With `a_cote`, B.TXT is written as the writers that open their file beside do it
    // (bin_ouvre_a_cote, bin_ferme_a_cote), given `garde`.
    int ecrit_ensemble(const Ensemble& e, bool a_cote = false, bool garde = true)
    {
        return ecrit_ensemble(dir_.path(), e, a_cote, garde);
    }
    static int ecrit_ensemble(const fs::path& d, const Ensemble& e, bool a_cote = false, bool garde = true)
    {
        if (bin_lot_ouvre() != 0) return -1;
        for (const auto& [nom, texte] : {std::pair<const char*, const std::string*>{"A.TXT", &e.a}, {"B.TXT", &e.b}}) {
            char temp[256];
            FILE* f = nullptr;
            const bool par_a_cote = a_cote && std::string(nom) == "B.TXT";
            if (bin_lot_temporaire(d.c_str(), nom, temp, int(sizeof temp)) != 0 ||
                (par_a_cote ? !(f = bin_ouvre_a_cote(d.c_str(), temp)) : ftext_open(&f, d.c_str(), temp, MODE_FIC_W) != 0)) {
                bin_lot_abandonne();
                return -1;
            }
            std::fputs(texte->c_str(), f);
            if ((par_a_cote ? bin_ferme_a_cote(f, garde) : ftext_close(f)) != 0) {
                bin_lot_abandonne();
                return -1;
            }
        }
        GLOBALE h = bdtest::current_version_header();
        const int r = ecrit_bdd_bin(d.c_str(), "p.bin", &h);
        desalloue_stucture_globale(&h);
        if (r != 0) {
            bin_lot_abandonne();
            return -1;
        }
        return bin_lot_valide();
    }
    static std::vector<std::string> octets(const fs::path& d)
    {
        return {zvtest::read_file(d / "A.TXT"), zvtest::read_file(d / "B.TXT"), zvtest::read_file(d / "p.bin")};
    }
    std::vector<std::string> octets() const { return octets(dir_.path()); }
    // What a reader does with the members once it has the piece file: each checked against what
    // the set whose piece file it found records of it.
    void controle(const std::vector<std::string>& voulu)
    {
        for (int k = 0; k < 2; ++k) {
            const fs::path p = dir_.file(k == 0 ? "A.TXT" : "B.TXT");
            put(dir_.file("voulu").string(), voulu[(size_t)k]);
            int64_t taille = 0;
            uint64_t empreinte = 0;
            ASSERT_EQ(bin_empreinte(dir_.file("voulu").c_str(), &taille, &empreinte), 0);
            fs::remove(dir_.file("voulu"));
            bin_lot_controle(p.c_str(), 1, taille, empreinte);
        }
    }
    // The new set written in a child killed at its n-th call, for n = 1, 2 ... until a save goes
    // through: each time the piece file found is the former or the new one and its members,
    // checked against it, are that set's; then the former set is put back. How many were killed.
    int tue_a_chaque_appel(const Ensemble& nouveau, bool a_cote, const std::vector<std::string>& avant,
                           const std::vector<std::string>& apres)
    {
        int tues = 0;
        for (int n = 1; n < 400; ++n) {
            SCOPED_TRACE(n);
            std::fflush(nullptr);
            const pid_t p = ::fork();
            if (p == 0) {
                ::setenv("ZV_ARRET_FIC", std::to_string(n).c_str(), 1);
                ::_exit(ecrit_ensemble(nouveau, a_cote) == 0 ? 0 : 1);
            }
            int st = 0;
            EXPECT_EQ(::waitpid(p, &st, 0), p);
            EXPECT_TRUE(WIFEXITED(st));
            const bool fini = WIFEXITED(st) && WEXITSTATUS(st) == 0;
            if (!fini) {
                EXPECT_EQ(WEXITSTATUS(st), 86) << "the save ended otherwise than killed";
            }
            // The piece file says which set it belongs to; its members are checked against it.
            const bool nouveau_lu = piece() == apres[2];
            EXPECT_TRUE(nouveau_lu || piece() == avant[2]);
            controle(nouveau_lu ? apres : avant);
            EXPECT_EQ(octets(), nouveau_lu ? apres : avant);
            if (fini || HasFailure()) break;
            ++tues;
            // Back to the former set for the next kill, what the kill left beside it removed.
            for (const std::string& f : others())
                if (f != "A.TXT" && f != "B.TXT") fs::remove(dir_.file(f));
            put(dir_.file("A.TXT").string(), avant[0]);
            put(dir_.file("B.TXT").string(), avant[1]);
            put(dir_.file("p.bin").string(), avant[2]);
        }
        return tues;
    }
};

// A set whose k-th rename fails, for each of its renames (the later ones after a file of the set
// is already in place): the save fails and the former set is in the folder byte for byte, and
// nothing else. Killed at each of its calls, renames included, the set a reader then finds is
// the former or the new one whole.
TEST_F(FilesSet, ARenameThatFailsOrAKillBetweenTheRenamesLeavesTheFormerSetWhole)
{
    const Ensemble ancien{"former A\n", "former B\n"}, nouveau{"new A, longer\n", "new B, longer\n"};
    ASSERT_EQ(ecrit_ensemble(ancien), 0);
    const std::vector<std::string> avant = octets();
    add_elements(10);
    for (int32_t rang = 1; rang <= 3; ++rang) {
        SCOPED_TRACE(rang);
        ASSERT_EQ(bin_panne_appel(BIN_APPEL_RENOMMAGE, rang), 0);
        EXPECT_NE(ecrit_ensemble(nouveau), 0);
        bin_panne_appel(BIN_APPEL_RENOMMAGE, 0);
        EXPECT_EQ(octets(), avant);
        EXPECT_EQ(others(), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    }
    // The new set's bytes, from a save that went through, in a folder of its own.
    zvtest::TempDir ailleurs;
    ASSERT_EQ(ecrit_ensemble(ailleurs.path(), nouveau), 0);
    const std::vector<std::string> apres = octets(ailleurs.path());
    ASSERT_NE(apres, avant);
    EXPECT_GT(tue_a_chaque_appel(nouveau, false, avant, apres), 10);
}

// A file of the set written by a writer that opens it beside its place is written once, under
// the name the set gave it: nothing else beside, and the set put in place whole. Killed at each
// call the set is the former or the new one; a writer that gives up fails the whole set.
TEST_F(FilesSet, AMemberOpenedBesideIsWrittenOnceUnderTheSetsName)
{
    const Ensemble ancien{"former A\n", "former B\n"}, nouveau{"new A, longer\n", "new B, longer\n"};
    ASSERT_EQ(ecrit_ensemble(ancien, true), 0);
    EXPECT_EQ(zvtest::read_file(dir_.file("B.TXT")), ancien.b);
    const std::vector<std::string> avant = octets();
    add_elements(10);
    EXPECT_NE(ecrit_ensemble(nouveau, true, false), 0);
    EXPECT_EQ(octets(), avant);
    std::vector<std::string> restent = others();
    std::sort(restent.begin(), restent.end());
    EXPECT_EQ(restent, (std::vector<std::string>{"A.TXT", "B.TXT"}));
    zvtest::TempDir ailleurs;
    ASSERT_EQ(ecrit_ensemble(ailleurs.path(), nouveau, true), 0);
    const std::vector<std::string> apres = octets(ailleurs.path());
    ASSERT_EQ(apres[1], nouveau.b);
    EXPECT_GT(tue_a_chaque_appel(nouveau, true, avant, apres), 5);
    std::vector<std::string> fin = others();
    std::sort(fin.begin(), fin.end());
    EXPECT_EQ(fin, (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

// The set's renames share one folder sync, so after a power cut the new piece file may be there
// with a member whose rename did not last: the new member is still under the name its save gave
// it. A reader takes it only from a save that no longer runs and only with the bytes the piece
// file records; otherwise the folder stays as it is.
TEST_F(FilesSet, AReaderTakesTheNewMemberItsSaveLeftUnderTheNameBeside)
{
    const Ensemble ancien{"former A\n", "former B\n"}, nouveau{"new A, longer\n", "new B, longer\n"};
    ASSERT_EQ(ecrit_ensemble(ancien), 0);
    const std::vector<std::string> avant = octets();
    add_elements(10);
    zvtest::TempDir ailleurs;
    ASSERT_EQ(ecrit_ensemble(ailleurs.path(), nouveau), 0);
    const std::vector<std::string> apres = octets(ailleurs.path());
    // A process that has ended, and one that runs until the end of the test.
    const pid_t fini = ::fork();
    if (fini == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(fini, nullptr, 0), fini);
    const pid_t vivant = ::fork();
    if (vivant == 0) {
        ::pause();
        ::_exit(0);
    }
    struct Cas {
        const char* quoi;
        pid_t ecrivain;
        std::string octets;
        bool repris;
    };
    const Cas cas[] = {
        {"a save that ended, the recorded bytes", fini, apres[0], true},
        {"a save that ended, other bytes", fini, nouveau.a + "x", false},
        {"a save that runs, the recorded bytes", vivant, apres[0], false},
        {"this process, the recorded bytes", ::getpid(), apres[0], false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        for (const std::string& f : others()) fs::remove(dir_.file(f));
        put(dir_.file("A.TXT").string(), avant[0]);
        put(dir_.file("A.TXT" BIN_SUFFIXE_ANCIEN).string(), avant[0]);
        const std::string beside = std::string("A.TXT") + BIN_SUFFIXE_TEMP + "." + std::to_string(c.ecrivain) + ".4242";
        put(dir_.file(beside).string(), c.octets);
        put(dir_.file("B.TXT").string(), apres[1]);
        put(dir_.file("p.bin").string(), apres[2]);
        std::vector<std::string> noms = others();
        std::sort(noms.begin(), noms.end());
        controle(apres);
        std::vector<std::string> restent = others();
        std::sort(restent.begin(), restent.end());
        if (c.repris) {
            EXPECT_EQ(octets(), apres);
            EXPECT_EQ(restent, (std::vector<std::string>{"A.TXT", "B.TXT"}));
        } else {
            EXPECT_EQ(octets(), (std::vector<std::string>{avant[0], apres[1], apres[2]}));
            EXPECT_EQ(restent, noms);
            EXPECT_EQ(zvtest::read_file(dir_.file(beside)), c.octets);
        }
    }
    ::kill(vivant, SIGKILL);
    ::waitpid(vivant, nullptr, 0);
}

}  // namespace
