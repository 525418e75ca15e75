// Bounded fuzzing of the piece-file reader: mutated and truncated files must give an error or a
// clean merge, never a crash, and a failed read must give every tracked byte back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bd_cpy.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_pro.h"
#include "bd_fuzz.h"
#include "bd_test.h"
#include "bd_tra.h"
#include "bd_unx.h"
#include "zvtest.h"
#include "bd_header.h"

namespace {

using namespace bdtest;



TEST(FilesFuzz, MutatedPieceFilesNeverCrashOrLeak)
{
    zvtest::TempDir dir;
    ASSERT_EQ(open_db(dir, "MAXLOC 4000000\nMAXELT 400\nMAXPRO 40\nMAXTRA 40\n"), 0);
    for (int k = 0; k < 6; ++k) {
        int n = aj_bdd_elt();
        e_type(2, n);
        e_snom(("E" + std::to_string(k)).c_str(), n);
    }
    aj_bdd_pro();
    aj_bdd_tra();
    ETAT e;
    init_trietat(&e);
    e.couche = 7;
    e_struct_eta(&e);
    GLOBALE h{};
    ASSERT_TRUE(alloue_stucture_globale(1, &h));
    h.typ[0] = GLO_GLOBALE;
    ASSERT_TRUE(alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]));
    h.nbe[0] = 1;
    GLOBALE* vb = reinterpret_cast<GLOBALE*>(h.chp[0]);
    ASSERT_TRUE(alloue_stucture_globale(3, vb));
    vb->typ[0] = GLO_INT2;
    ASSERT_TRUE(alloue_champs_globale(1, GLO_INT2, &vb->chp[0]));
    vb->nbe[0] = 1;
    *reinterpret_cast<int16_t*>(vb->chp[0]) = FIC_VERSION_COURANTE;
    ASSERT_EQ(ecrit_bdd_bin(dir.path().c_str(), "seed.bin", &h), 0);
    desalloue_stucture_globale(&h);
    const std::string seed = zvtest::read_file(dir.file("seed.bin"));
    ASSERT_GT(seed.size(), 20u);

    // The database that every mutated file is merged into; reset after each successful merge.
    ferme_desalloue_bdd();
    ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
    ASSERT_EQ(read_file_into_db(dir.path().string(), "seed.bin"), 0);
    const std::string path = dir.file("m.bin").string();
    Snapshot base = snapshot();

    std::mt19937 rng(12345);
    // Three seconds of mutations, and at least 300 of them however loaded the machine is.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int runs = 0, failures = 0;
    while ((std::chrono::steady_clock::now() < end || runs < 300) && runs < 200000) {
        std::string b = seed;
        switch (rng() % 4) {
        case 0: b.resize(rng() % b.size()); break;
        case 1:
            for (int k = 1 + (int)(rng() % 4); k > 0; --k) b[rng() % b.size()] = (char)(rng() & 0xFF);
            break;
        case 2: b[rng() % b.size()] ^= (char)(1 << (rng() % 8)); break;
        default: {
            static const unsigned char extremes[] = {0x00, 0x7F, 0x80, 0xFF, 0x41, 0x69, 0x2E, 0x3A};
            b[rng() % b.size()] = (char)extremes[rng() % sizeof extremes];
        }
        }
        put(path, b);
        int r = read_file_into_db(dir.path().string(), "m.bin");
        ++runs;
        ASSERT_EQ(fic_bin, nullptr);
        if (r < 0) {
            ++failures;
            ASSERT_EQ(snapshot(), base) << "run " << runs << " code " << r;
        } else {
            // A mutation that still reads merges; start again from the seed database.
            ferme_desalloue_bdd();
            ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
            ASSERT_EQ(read_file_into_db(dir.path().string(), "seed.bin"), 0);
            base = snapshot();
        }
    }
    EXPECT_GT(runs, 100);
    EXPECT_GT(failures, 0);
    ferme_desalloue_bdd();
}

// A folder for the many saves of a test: in memory when the machine has one, since every save
// syncs its file to the disk.
struct SaveDir {
    std::filesystem::path path;
    SaveDir()
    {
        std::string t = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/zvsave-XXXXXX"
                                                                  : (std::filesystem::temp_directory_path() / "zvsave-XXXXXX").string();
        if (mkdtemp(t.data())) path = t;
    }
    ~SaveDir()
    {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The database's own save, as bytes.
std::string save_of_db(const zvtest::TempDir&)
{
    static SaveDir dir;
    GLOBALE h = bdtest::current_version_header();
    int r = ecrit_bdd_bin(dir.path.c_str(), "state.bin", &h);
    desalloue_stucture_globale(&h);
    EXPECT_EQ(r, 0);
    return zvtest::read_file(dir.path / "state.bin");
}

// A database with deleted elements, profiles and trajectories among live ones, one display state
// beyond the default, and element 18 the last: what a failed read must leave exactly as it is.
void fill_with_deleted_records()
{
    for (int k = 0; k < 7; ++k) {
        int n = aj_bdd_elt();
        e_type(2, n);
        e_snom(("L" + std::to_string(k)).c_str(), n);
    }
    sup_bdd_elt(13);
    sup_bdd_elt(15);
    for (int k = 0; k < 3; ++k) aj_bdd_pro();
    sup_bdd_pro(2);
    for (int k = 0; k < 3; ++k) aj_bdd_tra();
    sup_bdd_tra(1);
    ETAT e;
    init_trietat(&e);
    e.couche = 3;
    e_struct_eta(&e);
}

TEST(FilesFuzz, AFailedReadLeavesTheDatabaseAsItWasDeletedRecordsIncluded)
{
    zvtest::TempDir dir;
    ASSERT_EQ(open_db(dir, "MAXLOC 4000000\nMAXELT 400\nMAXPRO 40\nMAXTRA 40\n"), 0);
    for (int k = 0; k < 5; ++k) {
        int n = aj_bdd_elt();
        e_type(2, n);
        e_snom(("S" + std::to_string(k)).c_str(), n);
    }
    aj_bdd_pro();
    aj_bdd_tra();
    const std::string seed = save_of_db(dir);
    ferme_desalloue_bdd();

    ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
    fill_with_deleted_records();
    ASSERT_EQ(pos_fin_elt_gen, 18);
    ASSERT_EQ(utilite_compact_elt(), 1);
    const std::string before = save_of_db(dir);
    const std::string path = dir.file("m.bin").string();
    auto tables = [] {
        Snapshot s = snapshot();
        s.reste = 0;
        s.trous = 0;
        return std::make_pair(s, bytes_in_use());
    };
    const auto base = tables();

    // Every cut of the file after its first byte, then random damage.
    std::vector<std::string> damaged;
    for (size_t cut = 1; cut < seed.size(); cut += 1 + cut / 40) damaged.push_back(seed.substr(0, cut));
    std::mt19937 rng(777);
    for (int k = 0; k < 300; ++k) {
        std::string b = seed;
        for (int m = 1 + (int)(rng() % 3); m > 0; --m) b[rng() % b.size()] = (char)(rng() & 0xFF);
        damaged.push_back(b);
    }
    int failures = 0;
    for (size_t i = 0; i < damaged.size(); ++i) {
        put(path, damaged[i]);
        int r = read_file_into_db(dir.path().string(), "m.bin");
        ASSERT_EQ(fic_bin, nullptr);
        if (r == 0) {
            ferme_desalloue_bdd();
            ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
            fill_with_deleted_records();
            continue;
        }
        ++failures;
        ASSERT_EQ(pos_fin_elt_gen, 18) << "file " << i << " code " << r;
        ASSERT_FALSE(valid_elt(13));
        // The records were put back as copies: the same bytes in use, maybe elsewhere.
        ASSERT_EQ(tables(), base) << "file " << i << " code " << r;
        ASSERT_EQ(save_of_db(dir), before) << "file " << i << " code " << r;
    }
    EXPECT_GT(failures, (int)damaged.size() / 2);

    // Files that start with an older header record and stop short, in the older and in the
    // current section format: both fail, and neither changes the database.
    for (int32_t version : {3000, 4002}) {
        SCOPED_TRACE(version);
        ASSERT_EQ(bin_open_fic(dir.path().c_str(), "old.bin", MODE_FIC_W), 0);
        int32_t ent[2] = {version, 0};
        int32_t lg = 0;
        ASSERT_EQ(bin_ecrit_f80(&lg, 1, ent, 2, nullptr, 0, nullptr, 0), 0);
        int32_t index[3] = {5, 5, 0};
        ASSERT_EQ(bin_ecri_int4(&lg, 3, index), 0);
        ASSERT_EQ(bin_close_fic(), 0);
        int r = read_file_into_db(dir.path().string(), "old.bin");
        EXPECT_LT(r, 0);
        EXPECT_EQ(pos_fin_elt_gen, 18);
        EXPECT_EQ(tables(), base);
        EXPECT_EQ(save_of_db(dir), before);
    }

    // The whole file still merges, and only then are the deleted records compacted away.
    put(path, seed);
    ASSERT_EQ(read_file_into_db(dir.path().string(), "m.bin"), 0);
    // 18 less the two deleted, then the file's 13 elements (4 to 16).
    EXPECT_EQ(pos_fin_elt_gen, 18 - 2 + 13);
    ferme_desalloue_bdd();
}

// The same mutations as above, merged into a database holding deleted elements, profiles and
// trajectories: every failed read leaves it as it was, its own save byte for byte included.
TEST(FilesFuzz, MutatedFilesLeaveADatabaseWithDeletedRecordsAsItWas)
{
    zvtest::TempDir dir;
    ASSERT_EQ(open_db(dir, "MAXLOC 4000000\nMAXELT 400\nMAXPRO 40\nMAXTRA 40\n"), 0);
    for (int k = 0; k < 6; ++k) {
        int n = aj_bdd_elt();
        e_type(2 + k, n);
        double p[6] = {k * 1.0, 2, 3, 4, 5, 6.5};
        e_tabfca(3, 2, p, n);
        e_snom(("F" + std::to_string(k)).c_str(), n);
    }
    aj_bdd_pro();
    aj_bdd_tra();
    aj_bdd_tra();
    ETAT e;
    init_trietat(&e);
    e.couche = 5;
    e_struct_eta(&e);
    const std::string seed = save_of_db(dir);
    ferme_desalloue_bdd();

    auto start_again = [&] {
        ferme_desalloue_bdd();
        ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
        fill_with_deleted_records();
        ASSERT_EQ(utilite_compact_elt(), 1);
        ASSERT_EQ(utilite_compact_pro(), 1);
    };
    ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
    fill_with_deleted_records();
    const std::string before = save_of_db(dir);
    auto tables = [] {
        Snapshot s = snapshot();
        s.reste = 0;
        s.trous = 0;
        return std::make_pair(s, bytes_in_use());
    };
    const auto base = tables();
    const std::string path = dir.file("m.bin").string();

    std::mt19937 rng(4242);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int runs = 0, failures = 0;
    while ((std::chrono::steady_clock::now() < end || runs < 300) && runs < 100000) {
        std::string b = seed;
        switch (rng() % 4) {
        case 0: b.resize(1 + rng() % (b.size() - 1)); break;
        case 1:
            for (int k = 1 + (int)(rng() % 4); k > 0; --k) b[rng() % b.size()] = (char)(rng() & 0xFF);
            break;
        case 2: b[rng() % b.size()] ^= (char)(1 << (rng() % 8)); break;
        default: {
            static const unsigned char extremes[] = {0x00, 0x7F, 0x80, 0xFF, 0x41, 0x69, 0x2E, 0x3A};
            b[rng() % b.size()] = (char)extremes[rng() % sizeof extremes];
        }
        }
        put(path, b);
        int r = read_file_into_db(dir.path().string(), "m.bin");
        ++runs;
        ASSERT_EQ(fic_bin, nullptr);
        if (r == 0) {
            start_again();
            continue;
        }
        ++failures;
        ASSERT_EQ(tables(), base) << "run " << runs << " code " << r;
        ASSERT_EQ(save_of_db(dir), before) << "run " << runs << " code " << r;
    }
    EXPECT_GT(failures, runs / 4);
    ferme_desalloue_bdd();
}

}  // namespace
