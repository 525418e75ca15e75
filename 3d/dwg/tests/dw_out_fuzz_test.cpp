// Bounded fuzzing of the export: pieces holding every curve kind and every patch kind, their file
// mutated and read, are exported as DXF (curves cut into polylines, patches faceted into meshes).
// Each export ends in time with a drawing our own import reads, or is refused with the piece left
// as it was; a refused read leaves the piece as it was too.
#include "dw_test.h"

#include "bd_fuzz.h"
#include "bd_header.h"
#include "bd_test.h"

#include "bd_fic.h"
#include "bd_glo.h"
#include "zvdwg.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class ExportFuzz : public dwtest::Piece {
protected:
    // The piece as its own save gives it: two equal saves are two equal pieces.
    std::string state()
    {
        GLOBALE h = bdtest::current_version_header();
        EXPECT_EQ(ecrit_bdd_bin(dir_.c_str(), "state.bin", &h), 0);
        desalloue_stucture_globale(&h);
        return dwtest::lit(dir_ / "state.bin");
    }
    // A fresh piece and state, as the fixture opens them.
    void fresh()
    {
        desalloue_init();
        ferme_desalloue_bdd();
        ouvre_piece();
    }
    int exporte(const std::string& nom)
    {
        const std::string p = (dir_ / nom).string();
        const int r = cree_fic_dxf(p.c_str(), 13);
        if (r != 0) return 100 + r;
        const int s = sauve_bdd_en_dxf();
        ferme_fic_dxf();
        return s;
    }
};

TEST_F(ExportFuzz, MutatedPiecesExportInTimeOrAreRefusedWithThePieceKept)
{
    dwtest::tolerance().change = true;
    dwtest::tolerance().valeur = 0.01;
    std::ofstream(dir_ / "INI_MBDD.MAX") << "MAXLOC 8000000\nMAXELT 400\nMAXPRO 40\nMAXTRA 40\n";
    fresh();
    bdtest::fill_piece();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(exporte("seed.dxf"), 0);
    GLOBALE h = bdtest::current_version_header();
    ASSERT_EQ(ecrit_bdd_bin(dir_.c_str(), "seed.bin", &h), 0);
    desalloue_stucture_globale(&h);
    const std::string seed = dwtest::lit(dir_ / "seed.bin");
    ASSERT_GT(seed.size(), 100u);

    fresh();
    const std::string path = (dir_ / "m.bin").string();
    std::mt19937 rng(20261231);
    const auto end = Clock::now() + std::chrono::seconds(20);
    int runs = 0, refused = 0, exported = 0;
    while ((Clock::now() < end || runs < 30) && runs < 100000) {
        std::string b = seed;
        for (int k = 1 + (int)(rng() % 3); k > 0; --k) bdtest::mutate(b, rng);
        bdtest::put(path, b);
        const std::string before = state();
        ++runs;
        if (bdtest::read_file_into_db(dir_.string(), "m.bin") != 0) {
            ++refused;
            ASSERT_EQ(state(), before) << "run " << runs;
            continue;
        }
        const std::string read = state();
        const auto t0 = Clock::now();
        const int r = exporte("m.dxf");
        ASSERT_LT(Clock::now() - t0, std::chrono::seconds(10)) << "run " << runs;
        ASSERT_EQ(state(), read) << "run " << runs << ": the export changed the piece";
        if (r == 0) {
            ++exported;
            // The drawing is whole: our import reads it into a fresh piece.
            fresh();
            char adr[256], nom[16] = "m.dxf";
            snprintf(adr, sizeof adr, "%s", dir_.c_str());
            ASSERT_EQ(ouvre_fic_dxf(adr, nom), 0) << "run " << runs;
            double x[4];
            EXPECT_EQ(trait_dxf(x), 0) << "run " << runs;
            ferme_fic_dxf();
        }
        fresh();
    }
    RecordProperty("runs", runs);
    RecordProperty("refused", refused);
    RecordProperty("exported", exported);
    EXPECT_GT(refused, 0);
    EXPECT_GT(exported, 0);
}

}  // namespace
