// Layers: files written and read back byte for byte, malformed files refused with the whole
// table compared before and after, the occupation against a walk of the test's own over random
// pieces, the panel lists and their switches, additions, deletions and names.
#include "ba_alloc_test.h"
#include "ba_cou.h"
#include "ba_memi.h"
#include "ba_sta.h"
#include "ba_travail_test.h"
#include "bd_cyc.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "zvtest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every accepted file in these tests carries this text on its first line, followed by the two
// counts, each closed by a colon: families, then layers per family, as in "4:5:".
const std::string ENTETE = "#  Fichier de type couche      : Ne pas modifier cette Ligne :";

// Binary mode keeps line ends as they are on disk, which the byte-for-byte comparisons need. A
// file that can't be opened gives an empty string, just like an empty file, so a caller that needs
// content must check for it.
std::string lit(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

void ecrit(const fs::path& p, const std::string& texte)
{
    std::ofstream f(p, std::ios::binary);
    f << texte;
}

// Everything a layers file or a panel action may change.
struct Etat {
    // Counts f and l are part of the state because reading a file may replace them. Comparing them
    // catches a refused file that left its own counts behind.
    int f = 0, l = 0, fenetre = 0;
    std::vector<std::string> records;
    std::string cv_, fc_, memoire;
    std::vector<int32_t> b, i;
    std::string s;
    bool operator==(const Etat& o) const
    {
        return f == o.f && l == o.l && fenetre == o.fenetre && records == o.records && cv_ == o.cv_ &&
               fc_ == o.fc_ && memoire == o.memoire && b == o.b && i == o.i && s == o.s;
    }
};

// The four flags come first, in the order aff, vis, rec, occ, then the name in brackets. "1110[]"
// is therefore a fresh record: listed, visible, searchable, not occupied, without a name. The
// bound of 40 keeps the reading inside the field even when the name has no terminator.
std::string texte_record(const CARACS_COUCHE& c)
{
    return std::string{c.aff, c.vis, c.rec, c.occ} + "[" + std::string(c.nom, strnlen(c.nom, 40)) + "]";
}

Etat etat()
{
    Etat e;
    e.f = nb_familles_couche;
    e.l = nb_couches_famille;
    e.fenetre = fenetre_couche;
    // Goes through the whole allocation and not just the records in use, so that a write past the
    // current families and layers shows up too. Without a table the list stays empty.
    for (int k = 0; tab_couches && k < 2 * nb_couches_maximum; ++k) e.records.push_back(texte_record(tab_couches[k]));
    // The rows of the windows follow each other in memory, so one assignment from row 0 takes the
    // flags of every window. A change made to the wrong window then breaks the comparison.
    e.cv_.assign(cv[0], size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
    e.fc_.assign(fc[0], size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
    if (tab_coucmem) e.memoire.assign(tab_coucmem, size_t(nb_couches_maximum));
    e.b.assign(bstate, bstate + nbt_bstate);
    e.i.assign(istate, istate + nbt_istate);
    e.s.assign(sstate[0], size_t(LONG_SSTATE) * nbt_sstate);
    return e;
}

std::ostream& operator<<(std::ostream& o, const Etat& e)
{
    o << "F " << e.f << " L " << e.l << " w " << e.fenetre << "\n";
    // Only the first 12 records are printed when a comparison fails. Two states that print alike
    // can still differ in later records, window masks, occupation memory or panel texts.
    for (size_t k = 0; k < e.records.size() && k < 12; ++k) o << " " << e.records[k] << "\n";
    return o;
}

CARACS_COUCHE& record(int k) { return tab_couches[k]; }
// Families fill records 0 to F-1 and the layers follow, numbered from 1. With 10 families, layer 1
// is record 10 and layer 250 is record 259. Number 0 would land on the last family, so callers
// must start at 1. The place moves whenever the family count changes.
CARACS_COUCHE& couche(int n) { return tab_couches[nb_familles_couche + n - 1]; }
CARACS_COUCHE& famille(int f) { return tab_couches[f]; }

// The file the test expects for the table as it stands, formatted here.
std::string fichier_attendu()
{
    std::string t = ENTETE + std::to_string(nb_familles_couche) + ":" + std::to_string(nb_couches_famille) + ":\n";
    // F families and F x L layers make F x (1 + L) lines, 260 for 10 x 25. The occupation flag is
    // left out, since it is worked out from the part and isn't kept in the file.
    for (int k = 0; k < nb_familles_couche * (1 + nb_couches_famille); ++k) {
        const CARACS_COUCHE& c = record(k);
        t += std::string(c.nom) + "   |  " + c.aff + "   |  " + c.vis + "   |  " + c.rec + "\n";
    }
    return t;
}

// Gives each test an empty part, every window flag at '1', window 1 active and a table of 10
// families of 25 layers. The tests then change counts and records directly through the globals.
class Couches : public batest::WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        piece_neuve();
        memset(cv[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        memset(fc[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        // Must come before alloue_couches, which looks for DEFAULT.LAY in the directory named by
        // this text.
        snprintf(sstate[1], LONG_SSTATE, "%s", dir_.c_str());
        istate[IS_FENETRE_ACTIVE] = 1;
        nb_familles_couche = 10;
        nb_couches_famille = 25;
        ASSERT_EQ(alloue_couches(), 0);
    }
    void TearDown() override
    {
        // The table goes first, while the allocator it came from still exists. The default counts
        // are then put back and the allocator is made again at its default size, because a test
        // may have left either one changed.
        desalloue_couches();
        nb_familles_couche = 10;
        nb_couches_famille = 25;
        desalloue_init();
        ferme_desalloue_bdd();
        alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT);
        alloue_init(nullptr);
        WorkDir::TearDown();
    }
    // A file of the work directory, read back.
    int charge(const std::string& texte, const char* nom = "T.LAY")
    {
        // The answer of the reading is 0 for a good file and also for the refused ones tested
        // below, so a caller has to look at the table itself to know what was read.
        ecrit(dir_ / nom, texte);
        return lit_couches_nom(dir_.c_str(), nom);
    }
    std::string sauve(const char* nom = "OUT.LAY")
    {
        // Writing also answers 0 when no file could be made, so the bytes read back are the real
        // check.
        EXPECT_EQ(ecrit_couches_nom(dir_.c_str(), nom), 0);
        return lit(dir_ / nom);
    }
    // A table of random names and flags for F families of L layers.
    static void remplit(std::mt19937& alea, int f, int l)
    {
        // Only the counts change; the allocated table stays the same. The caller must keep f x l
        // within 255. With at most 15 families, that is at most 270 records in use, well inside
        // the 512 allocated.
        nb_familles_couche = f;
        nb_couches_famille = l;
        const std::string lettres = "abcXYZ019-_.()# ";
        for (int k = 0; k < f * (1 + l); ++k) {
            CARACS_COUCHE& c = record(k);
            init_couche(&c);
            std::string nom;
            // Lengths run from 0 to 39, so the longest name still fits the field of 40 with its
            // terminator.
            const int n = int(alea() % 40);
            for (int i = 0; i < n; ++i) nom += lettres[alea() % lettres.size()];
            // Names are kept trimmed; one that would read as a comment line is not a name.
            while (!nom.empty() && nom.back() == ' ') nom.pop_back();
            while (!nom.empty() && (nom[0] == ' ' || nom[0] == '#')) nom.erase(0, 1);
            // Trimming may leave nothing. The record number then makes a name, so that no record
            // of a random table is nameless.
            if (nom.empty()) nom = "n" + std::to_string(k);
            snprintf(c.nom, sizeof c.nom, "%s", nom.c_str());
            c.aff = alea() % 2 ? '1' : '0';
            c.vis = alea() % 2 ? '1' : '0';
            c.rec = alea() % 2 ? '1' : '0';
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Files.

TEST_F(Couches, ShippedDefaultFileReadsAndWritesBackByteForByte)
{
    const std::string livre = lit(zvtest::data_file("DEFAULT.LAY"));
    ASSERT_FALSE(livre.empty());
    ecrit(dir_ / "DEFAULT.LAY", livre);
    // The table is released and made again so that the allocation itself reads the DEFAULT.LAY
    // just placed in the work directory.
    desalloue_couches();
    ASSERT_EQ(alloue_couches(), 0);
    EXPECT_EQ(nb_familles_couche, 10);
    EXPECT_EQ(nb_couches_famille, 25);
    std::set<std::string> noms;
    for (int k = 0; k < 260; ++k) {
        EXPECT_EQ(std::string(record(k).nom).empty(), false) << k;
        EXPECT_EQ(record(k).aff, '1') << k;
        noms.insert(record(k).nom);
    }
    // 260 different names show that each line went to a record of its own, with none skipped or
    // read twice.
    EXPECT_EQ(noms.size(), 260u);
    EXPECT_EQ(ecrit_couches(), 0);
    EXPECT_EQ(lit(dir_ / "DEFAULT.LAY"), livre);
    // Checks the test's own formatter against the shipped file, which gives weight to its use as
    // the reference for the random tables.
    EXPECT_EQ(fichier_attendu(), livre);
}

TEST_F(Couches, RandomTablesRoundTripByteForByte)
{
    // The seed is fixed, so a failing round number points to the same table on every run.
    std::mt19937 alea(2024);
    for (int tour = 0; tour < 40; ++tour) {
        const int f = 1 + int(alea() % 15);
        // Keeps f x l at 255 or less, the most a reading accepts: 15 families get at most 17
        // layers each, 7 families at most 36, which makes 252.
        const int l = 1 + int(alea() % (255 / f));
        remplit(alea, f, l);
        const std::string attendu = fichier_attendu();
        const Etat avant = etat();
        const std::string premier = sauve();
        ASSERT_EQ(premier, attendu) << tour;
        // Another table first, so that the reading has everything to put back.
        remplit(alea, 3, 4);
        ASSERT_EQ(lit_couches_nom(dir_.c_str(), "OUT.LAY"), 0);
        EXPECT_EQ(nb_familles_couche, f);
        EXPECT_EQ(nb_couches_famille, l);
        // Records past the table are fresh again, which the saved table's were not all.
        for (int k = 0; k < f * (1 + l); ++k) ASSERT_EQ(texte_record(record(k)), avant.records[size_t(k)]) << tour << ' ' << k;
        for (int k = f * (1 + l); k < 2 * nb_couches_maximum; ++k) ASSERT_EQ(texte_record(record(k)), "1110[]") << k;
        // A reading copies the vis and rec flags of each layer into the masks of every window, not
        // just the active one. Masks are indexed by layer number, so column n belongs to layer n
        // and column 0 to none.
        for (int w = 0; w < NB_FENETRES_STATE; ++w)
            for (int n = 1; n <= f * l; ++n) {
                ASSERT_EQ(cv[w][n], couche(n).vis);
                ASSERT_EQ(fc[w][n], couche(n).rec);
            }
        EXPECT_EQ(sauve("AGAIN.LAY"), premier) << tour;
    }
}

TEST_F(Couches, HeaderCountsFollowTheirRules)
{
    // Both counts must be at least 1 and closed by a colon, otherwise the pair falls back to 10 x
    // 25: "3:0:" doesn't keep its 3, and "4:5" fails for want of the last colon. Decimals are cut,
    // so "2.9:3.7:" gives 2 and 3. Text before the header is allowed.
    const struct {
        std::string entete;
        int f, l;
    } cas[] = {
        {ENTETE + "4:5:", 4, 5},
        {ENTETE + "10:", 10, 25},
        {ENTETE, 10, 25},
        {ENTETE + "0:5:", 10, 25},
        {ENTETE + "-3:5:", 10, 25},
        {ENTETE + "3:0:", 10, 25},
        {ENTETE + "2.9:3.7:", 2, 3},
        {ENTETE + "4:5", 10, 25},
        {"   " + ENTETE + "6:7:   ", 6, 7},
        {"rubbish before " + ENTETE + "15:17:", 15, 17},
    };
    for (const auto& c : cas) {
        // Starting from 1 x 1 makes the fallback visible: a result of 10 x 25 must have been set
        // by the reading and can't be left over from the case before.
        nb_familles_couche = 1;
        nb_couches_famille = 1;
        ASSERT_EQ(charge(c.entete + "\n"), 0);
        EXPECT_EQ(nb_familles_couche, c.f) << c.entete;
        EXPECT_EQ(nb_couches_famille, c.l) << c.entete;
    }
    // With 4 families of 5 layers, layer 6 is record 9, in family 1.
    std::string t = ENTETE + "4:5:\n";
    // 4 x (1 + 5) = 24 lines fill the table exactly, each named after its record.
    for (int k = 0; k < 24; ++k) t += "r" + std::to_string(k) + "|1|1|1\n";
    ASSERT_EQ(charge(t), 0);
    EXPECT_STREQ(couche(6).nom, "r9");
    EXPECT_STREQ(record(9).nom, "r9");
}

TEST_F(Couches, RecordLinesFollowTheirRules)
{
    const std::string nom45(45, 'n');
    // A flag goes off only when its field, once trimmed, is exactly "0". Anything else, or a
    // missing field, leaves it on: "a|x|00| 0 " gives on, on, off. Names are trimmed and cut to 39
    // characters, and fields after the third flag are ignored.
    const struct {
        std::string ligne;
        std::string record;
    } cas[] = {
        {"Walls|1|0", "1010[Walls]"},
        {"  Walls   |  0   |  0   |  0  ", "0000[Walls]"},
        {nom45 + "|1|1|1", "1110[" + nom45.substr(0, 39) + "]"},
        {"Only a name", "1110[Only a name]"},
        {"a|x|00| 0 ", "1100[a]"},
        {"a|1|1|0|0", "1110[a]"},
        {"|0|1|1", "0110[]"},
        {"a b|0|1|0", "0100[a b]"},
    };
    for (const auto& c : cas) {
        // A 1 x 1 table has two records, the family and its layer. The line under test goes to
        // record 0, and "second" must reach record 1 although comment lines stand before each of
        // them.
        ASSERT_EQ(charge(ENTETE + "1:1:\n# comment\n" + c.ligne + "\n#x\nsecond\n"), 0);
        EXPECT_EQ(texte_record(record(0)), c.record) << c.ligne;
        // The comment lines took no record.
        EXPECT_STREQ(record(1).nom, "second") << c.ligne;
        CARACS_COUCHE d;
        // Filling the record with 'z' shows any flag the decoding fails to set, including the
        // occupation, for which the line has no field.
        memset(&d, 'z', sizeof d);
        EXPECT_EQ(decode_couche(c.ligne.c_str(), &d), 0);
        EXPECT_EQ(texte_record(d), c.record) << c.ligne;
    }
}

TEST_F(Couches, ShortFilesLeaveTheRestFreshAndSetEveryWindow)
{
    // The 'k' marks column 0, which belongs to no layer. It must still be there after the reading.
    for (int w = 0; w < NB_FENETRES_STATE; ++w) cv[w][0] = fc[w][0] = 'k';
    // A and B are the two families, so c1 and c2 are layers 1 and 2. Blank lines take no record, a
    // carriage return is dropped from the end of a line, and the last line counts even without a
    // line end.
    ASSERT_EQ(charge(ENTETE + "2:3:\nA|1|1|1\nB|1|0|0\r\nc1|1|0|1\n\n\nc2|1|1|0"), 0);
    EXPECT_EQ(texte_record(record(1)), "1000[B]");
    EXPECT_EQ(texte_record(couche(1)), "1010[c1]");
    EXPECT_EQ(texte_record(couche(2)), "1100[c2]");
    for (int n = 3; n <= 6; ++n) EXPECT_EQ(texte_record(couche(n)), "1110[]") << n;
    for (int w = 0; w < NB_FENETRES_STATE; ++w) {
        // After the mark come layers 1 to 6. The 0 of c1 is in second place here, and the 0 of c2
        // is in third place in the search mask; the layers the file never reached are on.
        EXPECT_EQ(std::string(cv[w], 7), "k011111") << w;
        EXPECT_EQ(std::string(fc[w], 7), "k101111") << w;
    }
}

// Files that are not layer files reset the table, and F and L stay; files of more than 255
// layers change nothing at all.
TEST_F(Couches, MalformedFilesAreRefusedWithTheStateComparedWhole)
{
    std::mt19937 alea(7);
    enum Suite { RESET, RIEN };
    // 16 x 16 and 1 x 256 both make 256, one past the limit. 4294967297 is 2^32 + 1: cut to 32
    // bits it would become 1 and pass for a valid 1 x 1 table, so the limit has to hold on the
    // full number.
    const struct {
        const char* nom;
        std::function<void(const fs::path&)> fichier;
        Suite suite;
    } cas[] = {
        {"missing file", [](const fs::path&) {}, RESET},
        {"empty file", [](const fs::path& p) { ecrit(p, ""); }, RESET},
        {"only blank lines", [](const fs::path& p) { ecrit(p, "\n\n\r\n"); }, RESET},
        {"first line without the header", [](const fs::path& p) { ecrit(p, "Layers 10:25:\n" + ENTETE + "4:5:\nA|1|1|1\n"); }, RESET},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, RESET},
        {"16 x 16 layers", [](const fs::path& p) { ecrit(p, ENTETE + "16:16:\nA|0|0|0\n"); }, RIEN},
        {"1 x 256 layers", [](const fs::path& p) { ecrit(p, ENTETE + "1:256:\nA|0|0|0\n"); }, RIEN},
        {"huge counts", [](const fs::path& p) { ecrit(p, ENTETE + "99999999999:99999999999:\nA|0|0|0\n"); }, RIEN},
        {"counts past an int", [](const fs::path& p) { ecrit(p, ENTETE + "4294967297:1:\nA|0|0|0\n"); }, RIEN},
    };
    for (const auto& c : cas) {
        remplit(alea, 5, 7);
        // Random masks that don't match the records tell a reset of the records from one that also
        // copies their flags into the windows. The second would fail the comparison.
        for (int w = 0; w < NB_FENETRES_STATE; ++w)
            for (int n = 0; n < LONG_MASQUE_STATE; ++n) cv[w][n] = alea() % 2 ? '1' : '0', fc[w][n] = alea() % 2 ? '1' : '0';
        const fs::path p = dir_ / "BAD.LAY";
        // One case leaves a directory under this name, and the next must be able to put a plain
        // file there.
        fs::remove_all(p);
        c.fichier(p);
        Etat attendu = etat();
        // In a reset only the records go back to fresh. Counts, masks and panel state are expected
        // as they were just before the reading.
        if (c.suite == RESET)
            for (auto& r : attendu.records) r = "1110[]";
        EXPECT_EQ(lit_couches_nom(dir_.c_str(), "BAD.LAY"), 0) << c.nom;
        EXPECT_EQ(etat(), attendu) << c.nom;
    }
    // 15 x 17 = 255 is the largest table.
    ASSERT_EQ(charge(ENTETE + "15:17:\nA|0|0|0\n"), 0);
    EXPECT_EQ(nb_familles_couche * nb_couches_famille, 255);
    EXPECT_EQ(texte_record(record(0)), "0000[A]");
}

TEST_F(Couches, WritingWhereNoFileCanBeMadeWritesNothing)
{
    std::mt19937 alea(3);
    remplit(alea, 2, 2);
    const Etat avant = etat();
    const fs::path ferme = dir_ / "closed";
    fs::create_directory(ferme);
    // The child runs under other rights and must be able to pass through the work directory to
    // reach the closed one. Otherwise the write would fail for a different reason than the one
    // tested.
    fs::permissions(dir_, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    chmod(ferme.c_str(), 0555);
    // Root writes whatever the mode says: the closed directory is tried by a child without
    // root's rights, which answers 0 when both writes gave 0 and left the table as it was.
    const int r = zvtest::run_unprivileged([&] {
        const int a = ecrit_couches_nom(ferme.c_str(), "X.LAY");
        const int b = ecrit_couches_nom((dir_ / "none").c_str(), "X.LAY");
        // The comparison is made here, in the child, because that is where the writes are tried
        // and where a change to the table would happen.
        return a != 0 ? 1 : b != 0 ? 2 : !(etat() == avant) ? 3 : 0;
    });
    chmod(ferme.c_str(), 0700);
    EXPECT_EQ(r, 0) << "-1: the child kept root's rights; 1, 2: a write answered; 3: the table changed";
    EXPECT_FALSE(fs::exists(ferme / "X.LAY"));
    EXPECT_FALSE(fs::exists(dir_ / "none"));
    EXPECT_EQ(etat(), avant);
}

TEST_F(Couches, AllocationFailureIsReportedAndTakesNothing)
{
    // Released from the top down: the table, the state arrays, the part, then the allocator is
    // made again at its smallest size so that filling it takes few blocks.
    desalloue_couches();
    desalloue_init();
    ferme_desalloue_bdd();
    ASSERT_EQ(alloue_allocC(MAXLOC_MIN, 2), 0);
    // Take the allocator's room in blocks of 4 KB and give back one: the table (22,528 bytes)
    // no longer fits, the memory of 256 bytes does.
    std::vector<void*> blocs;
    for (void* b; (b = mallocC(4096)) != nullptr;) blocs.push_back(b);
    ASSERT_FALSE(blocs.empty());
    freeC(blocs.back(), 4096);
    blocs.pop_back();
    // Taken with a single 4 KB hole left. If the small memory is obtained and the table is not,
    // the small one must be given back for the two states to match.
    const batest::EtatAllocateur avant = batest::etat_allocateur();
    testing::internal::CaptureStdout();
    EXPECT_EQ(alloue_couches(), ERR_ALLOUE_COUCHES);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(tab_couches, nullptr);
    EXPECT_EQ(tab_coucmem, nullptr);
    EXPECT_TRUE(batest::etat_allocateur() == avant);
    // Everything else of the layer module does nothing without its table.
    EXPECT_EQ(lit_couches_nom(dir_.c_str(), "X.LAY"), 0);
    EXPECT_EQ(ecrit_couches_nom(dir_.c_str(), "X.LAY"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "X.LAY"));
    // freeC needs the size of each block as well as its address, so the size here must be the one
    // asked for. The lines after this rebuild everything TearDown expects to release.
    for (void* b : blocs) freeC(b, 4096);
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    snprintf(sstate[1], LONG_SSTATE, "%s", dir_.c_str());
    ASSERT_EQ(alloue_couches(), 0);
}

// ---------------------------------------------------------------------------------------------
// Occupation.

class Occupation : public Couches {
protected:
    int element(int couche_no, bool visible, bool supprime)
    {
        const int n = aj_bdd_elt();
        e_type(1, n);
        e_exis(n);
        e_couche(couche_no, n);
        if (visible) e_visu(n); else a_visu(n);
        // Deletion comes last, so the element already has its layer and visibility when it goes.
        // Only its deletion can then keep the layer from counting as used.
        if (supprime) sup_bdd_elt(n);
        return n;
    }
    // A profile with one machining cycle whose trajectory starts on a layer.
    void trajectoire(int couche_no)
    {
        // Builds the whole chain that the search for machining layers has to follow: a profile,
        // its cycle 0 with one sub-cycle, and a trajectory that carries the layer number.
        // Trajectory 0 is accepted, while a profile number must be above 0.
        const int t = aj_bdd_tra();
        ASSERT_GE(t, 0);
        ASSERT_EQ(e_couchetra(couche_no, t), 1);
        const int p = aj_bdd_pro();
        ASSERT_GT(p, 0);
        ASSERT_EQ(cre_cyc_pro(1, p), 1);
        CYCLE c;
        init_cycle(&c);
        c.nbsscyc = 1;
        ASSERT_EQ(e_struct_cyc_pro(&c, 0, p), 1);
        CYCTRAJET ct;
        init_cyctrajet(&ct);
        ct.dtra = t;
        ASSERT_EQ(e_struct_cyc_tra_pro(&ct, 0, 0, p), 1);
    }
};

TEST_F(Occupation, UsedLayersMatchAWalkOfTheTestsOwn)
{
    std::mt19937 alea(99);
    std::set<int> geom, usi;
    for (int k = 0; k < 300; ++k) {
        // Draws from 0 to 255 although the table stops at layer 250. Numbers 0 and 251 to 255 have
        // no record, and the two 256-character searches below are what check them.
        const int c = int(alea() % 256);
        const bool visible = alea() % 4 != 0, supprime = alea() % 5 == 0;
        element(c, visible, supprime);
        if (visible && !supprime) geom.insert(c);
    }
    for (int k = 0; k < 6; ++k) {
        const int c = int(alea() % 256);
        trajectoire(c);
        // A failed ASSERT inside the helper leaves only the helper, so the test has to stop itself
        // here.
        if (HasFatalFailure()) return;
        usi.insert(c);
    }
    EXPECT_EQ(determine_occupation_couches(), 1);
    std::set<int> tous = geom;
    tous.insert(usi.begin(), usi.end());
    for (int n = 1; n <= 250; ++n) {
        EXPECT_EQ(couche(n).occ, tous.count(n) ? '1' : '0') << n;
        EXPECT_EQ(tab_coucmem[n - 1], couche(n).occ) << n;
    }
    for (int f = 0; f < 10; ++f) {
        bool used = false;
        // A family counts as used as soon as one of its layers is. Family 1 covers layers 26 to
        // 50.
        for (int n = f * 25 + 1; n <= f * 25 + 25; ++n) used = used || tous.count(n);
        EXPECT_EQ(famille(f).occ, used ? '1' : '0') << f;
    }
    // The same marks through the usage that a run of updates takes once.
    auto marques = [] {
        std::string m;
        for (int n = 1; n <= 250; ++n) m += couche(n).occ;
        for (int f = 0; f < 10; ++f) m += famille(f).occ;
        return m;
    };
    const std::string seules = marques();
    {
        UsageCommune usage;
        EXPECT_EQ(determine_occupation_couches(), 1);
        EXPECT_EQ(marques(), seules);
        // An element written meanwhile is seen: the usage taken before no longer serves.
        int libre = 1;
        while (libre <= 250 && tous.count(libre)) ++libre;
        ASSERT_LE(libre, 250);
        const int n = element(libre, true, false);
        EXPECT_EQ(determine_occupation_couches(), 1);
        EXPECT_EQ(couche(libre).occ, '1');
        // Deleting the element brings the part back to its earlier content, so the marks taken
        // after the scope ends must equal the first ones.
        sup_bdd_elt(n);
    }
    EXPECT_EQ(determine_occupation_couches(), 1);
    EXPECT_EQ(marques(), seules);
    char tc[256], tu[256];
    memset(tc, '0', 256);
    memset(tu, '0', 256);
    // Geometry and machining are searched separately here, whereas the occupation above joins
    // them. A layer used only by a trajectory must be absent from the first array.
    EXPECT_EQ(trouve_couche_geom(tc), 0);
    EXPECT_EQ(trouve_couche_usi(tu), 0);
    for (int n = 0; n < 256; ++n) {
        EXPECT_EQ(tc[n], geom.count(n) ? '1' : '0') << n;
        EXPECT_EQ(tu[n], usi.count(n) ? '1' : '0') << n;
    }
    // One element: its number past the end, before 12, and a hidden one.
    const int dernier = dernier_elt();
    EXPECT_EQ(determine_occupation_couches_unitaire(dernier + 1), 0);
    EXPECT_EQ(determine_occupation_couches_unitaire(11), 0);
    // Clears the marks first, since layer 7 may be among the random ones. The hidden element then
    // answers 1, as one that was examined, but leaves its layer unmarked.
    EXPECT_EQ(init_occupation_couches(), 1);
    const int cache = element(7, false, false);
    EXPECT_EQ(determine_occupation_couches_unitaire(cache), 1);
    EXPECT_EQ(couche(7).occ, '0');
}

TEST_F(Occupation, AChangedOccupationRefreshesTheActiveLayerText)
{
    snprintf(couche(30).nom, 40, "Thirty");
    element(30, true, false);
    EXPECT_EQ(determine_occupation_couches(), 1);
    // Slot 30 of sstate holds the text of the active layer whatever its number. That the layer is
    // also number 30 here is a coincidence.
    maj_nom_couche_active(30);
    snprintf(sstate[30], LONG_SSTATE, "stale");
    // Nothing changed: nothing refreshed.
    EXPECT_EQ(traite_difference_occupation_couches(), 1);
    EXPECT_STREQ(sstate[30], "stale");
    // Layer 31 isn't the active one, yet its new occupation is enough to rebuild the active
    // layer's text.
    element(31, true, false);
    EXPECT_EQ(traite_difference_occupation_couches(), 1);
    EXPECT_STREQ(sstate[30], "<30> Thirty");
    // The memory counts from 0, so index 30 is layer 31.
    EXPECT_EQ(tab_coucmem[30], '1');
    EXPECT_EQ(famille(1).occ, '1');
}

// ---------------------------------------------------------------------------------------------
// Panel.

std::vector<std::string> lignes(int liste)
{
    std::vector<std::string> v;
    for (int k = 0; k < lnstate[liste]; ++k) v.emplace_back(lsstate[liste] + size_t(k) * LONG_SSTATE);
    return v;
}
std::vector<int> choisies(int liste) { return std::vector<int>(lcstate[liste], lcstate[liste] + listate[liste]); }

// Works on a small table of 3 families of 4 layers: family f holds layers 4f + 1 to 4f + 4. Window
// 2 is active, unlike in the base fixture, so code that used window 1 would be noticed.
class Panneau : public Couches {
protected:
    void SetUp() override
    {
        Couches::SetUp();
        if (HasFatalFailure()) return;
        nb_familles_couche = 3;
        nb_couches_famille = 4;
        // 3 families and 12 layers make 15 records.
        for (int k = 0; k < 15; ++k) init_couche(&record(k));
        for (int f = 0; f < 3; ++f) snprintf(famille(f).nom, 40, "Fam%d", f);
        for (int n = 1; n <= 12; ++n) snprintf(couche(n).nom, 40, "L%d", n);
        istate[IS_FENETRE_ACTIVE] = 2;
        istate[IS_COUCHE_CHOISIE] = 0;
        istate[IS_COUCHE] = 0;
    }
    void TearDown() override
    {
        // The lists come from the allocator, so they go before the base fixture makes it again.
        // Each size is worked out from its count, which must therefore still match the block.
        for (int l : {1, 2}) {
            freeC(lsstate[l], unsigned(lnstate[l]) * LONG_SSTATE);
            freeC(lcstate[l], unsigned(listate[l]) * 4u);
            lsstate[l] = nullptr;
            lcstate[l] = nullptr;
            lnstate[l] = listate[l] = 0;
        }
        Couches::TearDown();
    }
    void choisit(int liste, int position)
    {
        // Stands in for a click: the selection becomes this one position, counted from 0 among the
        // listed lines. Block and count change together because the count gives the size at the
        // next release.
        freeC(lcstate[liste], unsigned(listate[liste]) * 4u);
        lcstate[liste] = static_cast<int32_t*>(mallocC(4));
        lcstate[liste][0] = position;
        listate[liste] = 1;
    }
};

TEST_F(Panneau, ListsShowTheFlagsOfTheWindowAndTheSelection)
{
    famille(1).aff = '0';
    famille(2).vis = '0';
    famille(2).occ = '1';
    couche(9).aff = '0';
    couche(10).occ = '1';
    cv[2][11] = '0';
    fc[2][12] = '0';
    cv[1][10] = '0';  // another window's flags are not shown
    istate[IS_COUCHE_CHOISIE] = 11;
    EXPECT_EQ(couche_maj_lst(1), 0);
    // In a line, 'o' means visible, '+' searchable and '*' occupied, each in a fixed column.
    // Family 1 isn't listed, so family 2 stands at position 1, and it is the chosen one because
    // layer 11 belongs to it.
    EXPECT_EQ(lignes(1), (std::vector<std::string>{" o  +     Fam0", "    +  *  Fam2"}));
    EXPECT_EQ(choisies(1), std::vector<int>{1});
    EXPECT_EQ(bstate[BS_COUCHES_FAMILLE_VISIBLES], 0);
    EXPECT_EQ(bstate[BS_COUCHES_FAMILLE_RECHERCHE], 1);
    EXPECT_STREQ(sstate[54], "Fam2");
    EXPECT_EQ(fenetre_couche, 2);
    EXPECT_EQ(couche_maj_lst(2), 0);
    EXPECT_EQ(lignes(2), (std::vector<std::string>{" o  +  *  <10> L10", "    +     <11> L11", " o        <12> L12"}));
    EXPECT_EQ(choisies(2), std::vector<int>{1});
    EXPECT_EQ(bstate[BS_COUCHE_VISIBLE_FENETRE], 0);
    EXPECT_EQ(bstate[BS_COUCHE_RECHERCHE_FENETRE], 1);
    EXPECT_STREQ(sstate[55], "L11");
    // The records follow the window shown.
    EXPECT_EQ(couche(11).vis, '0');
    EXPECT_EQ(couche(12).rec, '0');
    // No selection: list 2 is empty.
    istate[IS_COUCHE_CHOISIE] = 0;
    EXPECT_EQ(couche_maj_lst(2), 0);
    EXPECT_TRUE(lignes(2).empty());
    EXPECT_TRUE(choisies(2).empty());
}

TEST_F(Panneau, ChoosingALineSelectsItsFamilyOrLayer)
{
    // With family 0 unlisted, positions and family numbers no longer agree: position 1 is family
    // 2. Choosing it selects its first layer, 2 x 4 + 1 = 9.
    famille(0).aff = '0';
    famille(2).rec = '0';
    istate[IS_COUCHE_CHOISIE] = 5;
    couche_maj_lst(1);
    couche_maj_lst(2);
    choisit(1, 1);  // the second listed family: family 2
    EXPECT_EQ(couche_fct_maj_liste_state(1), 0);
    EXPECT_EQ(istate[IS_COUCHE_CHOISIE], 9);
    EXPECT_EQ(bstate[BS_COUCHES_FAMILLE_VISIBLES], 1);
    EXPECT_EQ(bstate[BS_COUCHES_FAMILLE_RECHERCHE], 0);
    EXPECT_STREQ(sstate[54], "Fam2");
    EXPECT_EQ(lignes(2).size(), 4u);
    fc[2][11] = '0';
    choisit(2, 2);
    EXPECT_EQ(couche_fct_maj_liste_state(2), 0);
    EXPECT_EQ(istate[IS_COUCHE_CHOISIE], 11);
    EXPECT_EQ(bstate[BS_COUCHE_VISIBLE_FENETRE], 1);
    EXPECT_EQ(bstate[BS_COUCHE_RECHERCHE_FENETRE], 0);
    EXPECT_STREQ(sstate[55], "L11");
    // A plain choice does not make the layer active.
    EXPECT_EQ(istate[IS_COUCHE], 0);
    // A position past the list selects nothing.
    const Etat avant = etat();
    // List 2 has 4 lines and list 1 has 2, so both positions fall outside. The saved state doesn't
    // include the list positions, so setting them is no difference in itself.
    choisit(2, 7);
    EXPECT_EQ(couche_fct_maj_liste_state(2), 0);
    choisit(1, 5);
    EXPECT_EQ(couche_fct_maj_liste_state(1), 0);
    Etat apres = etat();
    EXPECT_EQ(apres, avant);
    int f = 0, c = 0, a = 0;
    EXPECT_EQ(no_famille_couche_state(&f), 0);
    // "None" is -1 for a family, because 0 is a real family, but 0 for a layer, because layers
    // count from 1.
    EXPECT_EQ(f, -1);
    EXPECT_EQ(no_couche_state(&c, &a), 0);
    EXPECT_EQ(c, 0);
}

TEST_F(Panneau, SwitchesChangeFlagsOfTheShownWindow)
{
    // ind is 1 for the family side and 2 for the layer side. cas is 0 for visibility, 1 for
    // search, 2 to give the family's two switches to the whole table and 3 to invert visibility
    // everywhere. attendu makes by hand the changes the switch should make.
    struct Cas {
        const char* nom;
        int ind, cas;
        std::function<void()> prepare;
        std::function<void()> attendu;
    };
    const std::vector<Cas> cas = {
        {"family visibility", 1, 0, [] {},
         [] {
             famille(1).vis = '0';
             // Layer 6 is selected, so the family is number 1 and its layers are 5 to 8. Record
             // and window mask must change together.
             for (int n = 5; n <= 8; ++n) couche(n).vis = cv[2][n] = '0';
             bstate[BS_COUCHES_FAMILLE_VISIBLES] = 0;
             bstate[BS_COUCHE_VISIBLE_FENETRE] = 0;
         }},
        {"family search from off", 1, 1, [] { famille(1).rec = '0'; },
         [] {
             famille(1).rec = '1';
             bstate[BS_COUCHES_FAMILLE_RECHERCHE] = 1;
             bstate[BS_COUCHE_RECHERCHE_FENETRE] = 1;
         }},
        {"apply to all", 1, 2,
         [] {
             bstate[BS_COUCHES_FAMILLE_VISIBLES] = 0;
             bstate[BS_COUCHES_FAMILLE_RECHERCHE] = 1;
         },
         [] {
             for (int k = 0; k < 15; ++k) record(k).vis = '0';
             for (int n = 1; n <= 12; ++n) cv[2][n] = '0';
             bstate[BS_COUCHE_VISIBLE_FENETRE] = 0;
             bstate[BS_COUCHE_RECHERCHE_FENETRE] = 1;
         }},
        {"invert all", 1, 3, [] { cv[2][3] = '0'; },
         [] {
             for (int k = 0; k < 15; ++k) record(k).vis = '0';
             for (int n = 1; n <= 12; ++n) cv[2][n] = '0';
             // Inversion works layer by layer: layer 3, hidden beforehand, becomes visible while
             // all the others go off. Search flags stay as they were.
             cv[2][3] = '1';
             couche(3).vis = '1';
             bstate[BS_COUCHES_FAMILLE_VISIBLES] = 0;
             bstate[BS_COUCHE_VISIBLE_FENETRE] = 0;
         }},
        {"layer visibility", 2, 0, [] {},
         [] {
             couche(6).vis = cv[2][6] = '0';
             bstate[BS_COUCHE_VISIBLE_FENETRE] = 0;
         }},
        {"layer search", 2, 1, [] { fc[2][6] = '0'; },
         [] {
             couche(6).rec = fc[2][6] = '1';
             bstate[BS_COUCHE_RECHERCHE_FENETRE] = 1;
         }},
    };
    for (const auto& c : cas) {
        for (int k = 0; k < 15; ++k) init_couche(&record(k));
        for (int f = 0; f < 3; ++f) snprintf(famille(f).nom, 40, "Fam%d", f);
        for (int n = 1; n <= 12; ++n) snprintf(couche(n).nom, 40, "L%d", n);
        memset(cv[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        memset(fc[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        istate[IS_COUCHE_CHOISIE] = 6;
        c.prepare();
        couche_maj_lst(1);
        couche_maj_lst(2);
        c.prepare();  // the rebuild copied the window's flags into the records
        bstate[BS_BOUTON_FAMILLE_A_TOUS] = bstate[BS_BOUTON_INVERSE_VISIBILITE] = 0;
        c.attendu();
        // The lists the switch leaves must be those a rebuild makes from the same flags.
        const Etat attendu = etat();
        // Back to the starting point, then the switch.
        for (int k = 0; k < 15; ++k) init_couche(&record(k));
        for (int f = 0; f < 3; ++f) snprintf(famille(f).nom, 40, "Fam%d", f);
        for (int n = 1; n <= 12; ++n) snprintf(couche(n).nom, 40, "L%d", n);
        memset(cv[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        memset(fc[0], '1', size_t(NB_FENETRES_STATE) * LONG_MASQUE_STATE);
        c.prepare();
        couche_maj_lst(1);
        couche_maj_lst(2);
        c.prepare();
        // Rebuilding the lists sets these two switches from the selected family, so the values to
        // be applied to all are put back just before the call.
        if (c.ind == 1 && c.cas == 2) {
            bstate[BS_COUCHES_FAMILLE_VISIBLES] = 0;
            bstate[BS_COUCHES_FAMILLE_RECHERCHE] = 1;
        }
        EXPECT_EQ(inverse_vis_rec_couche(c.ind, c.cas), 1) << c.nom;
        Etat apres = etat();
        EXPECT_EQ(apres, attendu) << c.nom;
        // Every listed line shows its record.
        const std::vector<std::string> v1 = lignes(1), v2 = lignes(2);
        couche_maj_lst(1);
        couche_maj_lst(2);
        EXPECT_EQ(v1, lignes(1)) << c.nom;
        EXPECT_EQ(v2, lignes(2)) << c.nom;
    }
    // Without a selected layer nothing changes.
    istate[IS_COUCHE_CHOISIE] = 0;
    for (int ind : {1, 2})
        for (int k : {0, 1, 2, 3}) {
            // The layer side has only visibility and search; cases 2 and 3 exist for families
            // alone.
            if (ind == 2 && k > 1) continue;
            const Etat avant = etat();
            EXPECT_EQ(inverse_vis_rec_couche(ind, k), 0);
            EXPECT_EQ(etat(), avant) << ind << ' ' << k;
        }
}

TEST_F(Panneau, AddingAndDeletingFamiliesAndLayers)
{
    struct Cas {
        const char* nom;
        std::function<void()> prepare;
        int ind, cas, reponse;
        std::function<void()> attendu;
    };
    // Adding lists the first unlisted slot and selects it. Deleting unlists the last listed
    // family, or the last listed layer of the selected family, whatever line is selected. If the
    // selection goes with it, it moves back: from layer 10 to layer 5, the first of family 1, or
    // from layer 8 to 7. The first family, and the first layer of a family, always stay.
    const std::vector<Cas> cas = {
        {"add a family into the first free slot", [] { famille(1).aff = famille(2).aff = '0'; }, 1, 0, 1,
         [] {
             famille(1).aff = '1';
             istate[IS_COUCHE_CHOISIE] = 5;
         }},
        {"no free family slot", [] {}, 1, 0, 0, [] {}},
        {"delete the last family, its layer selected", [] { istate[IS_COUCHE_CHOISIE] = 10; }, 1, 1, 1,
         [] {
             famille(2).aff = '0';
             istate[IS_COUCHE_CHOISIE] = 5;
         }},
        {"delete a family before the selection", [] { famille(2).aff = '0'; istate[IS_COUCHE_CHOISIE] = 3; }, 1, 1, 1,
         [] { famille(1).aff = '0'; }},
        {"family 0 is never deleted", [] { famille(1).aff = famille(2).aff = '0'; istate[IS_COUCHE_CHOISIE] = 1; }, 1, 1, 0, [] {}},
        {"add a layer", [] { couche(7).aff = couche(8).aff = '0'; istate[IS_COUCHE_CHOISIE] = 5; }, 2, 0, 1,
         [] {
             couche(7).aff = '1';
             istate[IS_COUCHE_CHOISIE] = 7;
         }},
        {"no free layer", [] { istate[IS_COUCHE_CHOISIE] = 5; }, 2, 0, 0, [] {}},
        {"delete the selected last layer", [] { istate[IS_COUCHE_CHOISIE] = 8; }, 2, 1, 1,
         [] {
             couche(8).aff = '0';
             istate[IS_COUCHE_CHOISIE] = 7;
         }},
        {"delete another layer", [] { couche(8).aff = '0'; istate[IS_COUCHE_CHOISIE] = 5; }, 2, 1, 1, [] { couche(7).aff = '0'; }},
        {"the first layer stays", [] { couche(6).aff = couche(7).aff = couche(8).aff = '0'; istate[IS_COUCHE_CHOISIE] = 5; }, 2, 1, 0,
         [] {}},
        {"add a layer without a selection", [] { couche(7).aff = '0'; }, 2, 0, 0, [] {}},
        {"delete a layer without a selection", [] {}, 2, 1, 0, [] {}},
    };
    for (const auto& c : cas) {
        for (int k = 0; k < 15; ++k) init_couche(&record(k));
        istate[IS_COUCHE_CHOISIE] = 0;
        c.prepare();
        couche_maj_lst(1);
        couche_maj_lst(2);
        c.attendu();
        couche_maj_lst(1);
        couche_maj_lst(2);
        // The expected state is taken after a rebuild, so it includes the switches and texts of
        // the panel. The call must leave these up to date without any rebuild after it.
        const Etat attendu = etat();
        for (int k = 0; k < 15; ++k) init_couche(&record(k));
        istate[IS_COUCHE_CHOISIE] = 0;
        c.prepare();
        couche_maj_lst(1);
        couche_maj_lst(2);
        EXPECT_EQ(ajoute_supprime_couche(c.ind, c.cas), c.reponse) << c.nom;
        Etat apres = etat();
        EXPECT_EQ(apres, attendu) << c.nom;
    }
}

TEST_F(Panneau, RenamingCutsAndRefusesEmptyNames)
{
    istate[IS_COUCHE_CHOISIE] = 6;
    // The renamed layer is also the active one, so its new name must reach the active layer's text
    // as well as the record, the list line and the panel text.
    istate[IS_COUCHE] = 6;
    couche_maj_lst(1);
    couche_maj_lst(2);
    char famille_nom[] = "  Walls and floors  ";
    EXPECT_EQ(change_nom_couche(1, famille_nom), 1);
    EXPECT_STREQ(famille(1).nom, "Walls and floors");
    EXPECT_STREQ(sstate[54], "Walls and floors");
    EXPECT_EQ(lignes(1)[1], " o  +     Walls and floors");
    std::string long_nom(45, 'q');
    EXPECT_EQ(change_nom_couche(2, long_nom.data()), 1);
    EXPECT_EQ(std::string(couche(6).nom), long_nom.substr(0, 39));
    EXPECT_EQ(std::string(sstate[55]), long_nom.substr(0, 39));
    EXPECT_EQ(lignes(2)[1], " o  +     <6> " + long_nom.substr(0, 39));
    EXPECT_EQ(std::string(sstate[30]), "<6> " + long_nom.substr(0, 39));
    // Empty texts, and no selection, change nothing.
    char vide[] = "   ";
    char nom[] = "X";
    Etat avant = etat();
    EXPECT_EQ(change_nom_couche(1, vide), 0);
    EXPECT_EQ(change_nom_couche(2, vide), 0);
    istate[IS_COUCHE_CHOISIE] = 0;
    // The saved state dates from before the selection was cleared, so its copy of the selection is
    // cleared too. Any other difference is a fault of the renaming.
    avant.i[90] = 0;
    EXPECT_EQ(change_nom_couche(2, nom), 0);
    EXPECT_EQ(change_nom_couche(1, nom), 0);
    EXPECT_EQ(etat(), avant);
}

TEST_F(Panneau, ActiveLayerText)
{
    nb_familles_couche = 10;
    nb_couches_famille = 25;
    // Names follow record numbers, so layer 1 shows "rec10", after the ten families. Numbers 0 and
    // 255 have no layer in a table of 250: they become active all the same, with the number alone
    // as text.
    for (int k = 0; k < 260; ++k) snprintf(record(k).nom, 40, "rec%d", k);
    const struct {
        int n;
        const char* texte;
    } cas[] = {{0, "<0> "}, {1, "<1> rec10"}, {250, "<250> rec259"}, {255, "<255> "}};
    for (const auto& c : cas) {
        EXPECT_EQ(maj_nom_couche_active(c.n), 0);
        EXPECT_EQ(istate[IS_COUCHE], c.n);
        EXPECT_STREQ(sstate[30], c.texte) << c.n;
    }
}

}  // namespace

namespace {

// A table made before the allocator was created again no longer exists: it is dropped, never
// read or freed.
TEST_F(Couches, ATableOfAFormerAllocatorIsDropped)
{
    snprintf(couche(3).nom, 40, "Three");
    // The table is deliberately not released first, so its pointer outlives the allocator it came
    // from.
    desalloue_init();
    ferme_desalloue_bdd();
    ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
    ASSERT_EQ(ouvre_alloue_bdd(dir_.c_str()), 0);
    ASSERT_EQ(alloue_init(nullptr), 0);
    // Taken from the new allocator. Giving the old block back to it would change this state, which
    // the last comparison would show.
    const batest::EtatAllocateur avant = batest::etat_allocateur();
    EXPECT_EQ(maj_nom_couche_active(3), 0);
    EXPECT_STREQ(sstate[30], "<3> ");
    EXPECT_EQ(tab_couches, nullptr);
    EXPECT_EQ(desalloue_couches(), 0);
    EXPECT_TRUE(batest::etat_allocateur() == avant);
    snprintf(sstate[1], LONG_SSTATE, "%s", dir_.c_str());
    ASSERT_EQ(alloue_couches(), 0);
}

// A chosen layer past the table (a smaller file was read since) is no choice.
TEST_F(Panneau, AChoicePastTheTableIsNone)
{
    // The table holds 12 layers, so 40 is past its end. Listing, switching, adding and renaming
    // must all act as they do with no selection.
    istate[IS_COUCHE_CHOISIE] = 40;
    EXPECT_EQ(couche_maj_lst(2), 0);
    EXPECT_TRUE(lignes(2).empty());
    const Etat avant = etat();
    EXPECT_EQ(inverse_vis_rec_couche(2, 0), 0);
    EXPECT_EQ(ajoute_supprime_couche(2, 0), 0);
    char nom[] = "X";
    EXPECT_EQ(change_nom_couche(2, nom), 0);
    EXPECT_EQ(etat(), avant);
}

}  // namespace
