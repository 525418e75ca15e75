// The import of a drawing of 10,000 INSERTs of a block of five lines into a fresh piece, against
// the kit's bare walk of the same lists with each block expanded where it is inserted. Both
// check their count: 50,000 segments made, 50,000 lines walked.
#include "dw_aca.h"
#include "dw_inp.h"
#include "zvdwg.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "gr_fon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// No display: the break key is polled and never pressed.
extern "C" int __wrap__Z6brkkbdv() { return 0; }

namespace {

// The drawing, both count checks and the item totals follow this pair. The 60000 written for
// MAXELT in dossier() is a literal and does not.
constexpr int kInserts = 10000, kBlock = 5;

const std::filesystem::path& dossier()
{
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("zvdwlec" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        // The handler rebuilds the path instead of using dir: it is registered before dir is fully
        // initialised, so dir is destroyed before it runs.
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                     ("zvdwlec" + std::to_string(getpid()))); });
        std::ofstream(d / "INI_MBDD.MAX") << "MAXLOC 64000000\nMAXBOC 100\nMAXELT 60000\n";
        std::ofstream f(d / "INSERTS.DXF");
        f << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n"
             "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n1\n20\n1\n30\n0\n";
        // Line i runs from (i, 0) to (i + 1, 2); the last, i = 4, joins (4, 0) to (5, 2).
        for (int i = 0; i < kBlock; i++)
            f << "0\nLINE\n8\n0\n10\n" << i << "\n20\n0\n30\n0\n11\n" << i + 1 << "\n21\n2\n31\n0\n";
        f << "0\nENDBLK\n8\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        // A grid of 100 by 100 at a pitch of 10, with equal X and Y scales from 1 to 3: i = 250
        // lands at (500, 20) with scale 2 and angle 250.
        for (int i = 0; i < kInserts; i++)
            f << "0\nINSERT\n8\n0\n2\nB\n10\n" << (i % 100) * 10 << "\n20\n" << (i / 100) * 10 << "\n30\n0\n41\n"
              << 1 + (i % 3) << "\n42\n" << 1 + (i % 3) << "\n43\n1\n50\n" << (i % 360) << "\n";
        f << "0\nENDSEC\n0\nEOF\n";
        return d;
    }();
    return dir;
}

bool piece_neuve()
{
    // The release calls come before the opening because BM_ProcessInput asks for a new piece on
    // each pass. alloue_init then runs only if the opening returned 0.
    desalloue_tab_font();
    desalloue_init();
    if (ouvre_alloue_bdd(dossier().c_str()) != 0 || alloue_init(nullptr) != 0)
        return false;
    int genre = 0;
    initialise_etats(&genre, dossier().c_str());
    affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
    return true;
}

void BM_ProcessInput(benchmark::State& state)
{
    if (!bstate && (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0)) {
        state.SkipWithError("no allocator");
        return;
    }
    std::filesystem::current_path(dossier());
    char adr[512], nom[] = "INSERTS.DXF";
    snprintf(adr, sizeof adr, "%s", dossier().c_str());
    for (auto _ : state) {
        state.PauseTiming();
        if (!piece_neuve() || ouvre_fic_dxf(adr, nom) != 0) {
            state.SkipWithError("no piece or no drawing");
            return;
        }
        // Only numbers above the last one in use before the import are counted, so elements
        // already in the fresh piece cannot upset the check.
        const int premier = dernier_elt() + 1;
        state.ResumeTiming();
        const int r = ProcessInput();
        state.PauseTiming();
        int segments = 0;
        for (int n = premier; n <= dernier_elt(); n++)
            segments += valid_elt(n) && l_type(n) == 2;
        // Closed before the check, so that a wrong count does not leave the drawing open.
        ferme_fic_dxf();
        if (r != 0 || segments != kInserts * kBlock) {
            state.SkipWithError("wrong element count");
            return;
        }
        // The timer has to be running again here, because the next pass begins with PauseTiming.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kInserts * kBlock);
}

// The same lists, walked through the kit alone: each INSERT's block read where it stands.
void BM_KitWalk(benchmark::State& state)
{
    if (adInitAd2(16, 4096, 4096, 1024, 4096, &adct) != 1) {
        state.SkipWithError("no kit");
        return;
    }
    // Loaded once, outside the loop: the walk is timed without the reading of the file, just as
    // the import is timed without ouvre_fic_dxf.
    const AD_DB_HANDLE h = adLoadFile((dossier() / "INSERTS.DXF").c_str(), 1);
    if (h == 0) {
        state.SkipWithError("no drawing");
        return;
    }
    AD_ENT_HDR hd, bhd;
    AD_ENT en, ben;
    for (auto _ : state) {
        int lignes = 0;
        AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
        adStartEntityGet(l);
        while (adGetEntity(l, &hd, &en) == 1) {
            if (hd.enttype != AD_ENT_INSERT)
                continue;
            AD_VMADDR b = adEntityList(h, en.insert.blockheaderobjhandle);
            adStartEntityGet(b);
            // The block's list ends at ENDBLK or when the kit has no more to give. Entities other
            // than LINE add 0 to the count.
            while (adGetEntity(b, &bhd, &ben) == 1 && bhd.enttype != AD_ENT_ENDBLK)
                lignes += bhd.enttype == AD_ENT_LINE;
        }
        // This leaves by break, not return, so the file and the kit are still closed below.
        if (lignes != kInserts * kBlock) {
            state.SkipWithError("wrong line count");
            break;
        }
        benchmark::DoNotOptimize(lignes);
    }
    state.SetItemsProcessed(state.iterations() * kInserts * kBlock);
    adCloseFile(h);
    adCloseAd2();
}

}  // namespace

BENCHMARK(BM_KitWalk)->Unit(benchmark::kMillisecond);
// The count is fixed at three since each pass also pays for an untimed new piece and a reopened
// drawing.
BENCHMARK(BM_ProcessInput)->Unit(benchmark::kMillisecond)->Iterations(3);
