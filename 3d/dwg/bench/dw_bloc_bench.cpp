// The export of a wall with 40 windows: OutputBloc (its faces as one polyface mesh of
// quadrilaterals, each edge tested against the coplanar faces) against the same faces, cut by
// the same decomposition, written as triangles through OutputPolyfaceMesh without the test.
// Both drawings are saved, read back and their face records counted.
#include "dw_aca.h"
#include "dw_out.h"
#include "dw_ouv.h"
#include "zvdwg.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo_mat.h"
#include "zvacis.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds a wall with its windows in the program's own database, then times two ways of writing its
// faces into a new drawing. Each run goes through dessin(), which opens the kit and fills the
// shared handles, then the export, then faces_relues(), which saves, closes the kit and counts
// from the file. The two must alternate, as one closes what the other opened. mur() and
// quadrilateres() keep their results for the process, and both benchmarks ask for them before
// their loops, so building the wall is not timed.
constexpr int kOuvertures = 40;

const std::filesystem::path& dossier()
{
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("zvdwbloc" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        // The handler captures nothing, so it builds the path again from the process number.
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                     ("zvdwbloc" + std::to_string(getpid()))); });
        std::ofstream(d / "INI_MBDD.MAX") << "MAXLOC 64000000\nMAXBOC 100\n";
        return d;
    }();
    return dir;
}

// Adds an existing, visible element on plan 1 and layer 1 from eight corners of three coordinates.
// The caller's array may be a local one, since what is handed over is a mallocC copy. Returns the
// number, or -1 when the geometry is refused.
int element(int type, const double c[24])
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_exis(n);
    e_visu(n);
    e_plan(1, n);
    e_couche(1, n);
    auto* p = static_cast<double*>(mallocC(24 * sizeof(double)));
    std::memcpy(p, c, 24 * sizeof(double));
    return ecrit_specifiques_aretes_faces(p, n) == 0 ? n : -1;
}

// The wall, made once: 40 windows along a wall 40 m long; its element number.
int mur()
{
    // 0 until the first call, -1 while building or after a failure, then the wall's number; a
    // failed construction is therefore not tried again.
    static int bloc = 0;
    if (bloc)
        return bloc;
    bloc = -1;
    if (!bstate && (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0))
        return -1;
    desalloue_init();
    if (ouvre_alloue_bdd(dossier().c_str()) != 0 || alloue_init(nullptr) != 0 || ouvre_acis() != 0)
        return -1;
    int genre = 0;
    initialise_etats(&genre, dossier().c_str());
    affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
    std::filesystem::current_path(dossier());
    // Fills the element numbers up to 11 before the wall is made.
    while (dernier_elt() < 11)
        aj_bdd_elt();
    // The wall is 40,000 long, 200 thick and 2,500 high; its corners go round the bottom, then
    // round the top in the same order.
    const double L = 1000.0 * kOuvertures, t = 200, h = 2500;
    const double b[24] = {0, t, 0, L, t, 0, L, 0, 0, 0, 0, 0, 0, t, h, L, t, h, L, 0, h, 0, 0, h};
    const int n = element(200, b);
    if (n < 0)
        return -1;
    for (int i = 0; i < kOuvertures; i++) {
        // One window per 1,000 of length, through the whole thickness. For i = 39, x runs from
        // 39,200 to 39,800, which leaves 200 before the end of the wall; neighbours are 400 apart.
        const double x0 = 1000.0 * i + 200, x1 = x0 + 600, z0 = 900, z1 = 2000;
        const double o[24] = {x0, 0, z0, x1, 0, z0, x1, 0, z1, x0, 0, z1, x0, t, z0, x1, t, z0, x1, t, z1, x0, t, z1};
        const int e = element(201, o);
        if (e < 0 || !cre_his(e) || !all_tri_his(1, e))
            return -1;
        TRIPLET tr;
        init_triplet(&tr);
        // The wall's number in the window's history record is what ties the window to it.
        tr.p0 = n;
        e_tri_his(0, tr, e);
    }
    // Called once all the windows carry their link to the wall.
    creation_liste_ouvertures();
    bloc = n;
    return bloc;
}

bool dessin()
{
    // Allocated on the first call and kept for the following runs.
    if (!adhd) {
        adhd = static_cast<adhdstru*>(mallocC(sizeof(adhdstru)));
        adtb = static_cast<adtbunion*>(mallocC(sizeof(adtbunion)));
        adxd = static_cast<adxdstru*>(mallocC(sizeof(adxdstru)));
    }
    if (!adhd || !adtb || !adxd || adInitAd2(1, 4096, 4096, 1024, 4096, &adct) != 1)
        return false;
    dwghandle = adNewFile();
    if (!dwghandle)
        return false;
    outputentlist = adEntityList(dwghandle, adct[dwghandle].mspaceblkobjhandle);
    adStartLinetypeGet(dwghandle);
    // The first two linetypes are taken in the order the kit gives them. Both calls fill the same
    // buffer, so each handle is copied out before the next call, and before the application record
    // takes its place.
    adGetLinetype(dwghandle, adtb);
    std::memcpy(firstltypeobjhandle, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
    adGetLinetype(dwghandle, adtb);
    std::memcpy(byblockltypeobjhandle, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
    adSetDefaultRegapp(adtb);
    std::strcpy(adtb->app.name, "ZIZORO");
    adGenerateObjhandle(dwghandle, adtb->app.objhandle);
    adAddRegapp(dwghandle, adtb);
    std::memcpy(regappobjhandle, adtb->app.objhandle, sizeof(AD_OBJHANDLE));
    return true;
}

// The drawing saved, read back from its file: its face records of sides, or -1.
int faces_relues(int cotes)
{
    FreeLayerZorToAcad();
    FreeLtypeZorToAcad();
    FreePlanZorToAcad();
    FreeFontZorToAcad();
    FreeObstacleZorToAcad();
    const std::string f = (dossier() / "B.DXF").string();
    // The drawing is closed whether or not the save worked; a failed save or load leaves the
    // result at -1, which matches no expected count.
    const bool ok = adSaveFile(dwghandle, f.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1) == 1;
    adCloseFile(dwghandle);
    dwghandle = 0;
    int n = -1;
    if (ok) {
        const AD_DB_HANDLE h = adLoadFile(f.c_str(), 1);
        if (h) {
            n = 0;
            AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
            AD_ENT_HDR hd;
            AD_ENT en;
            adStartEntityGet(l);
            // In DXF a polyface face record is a vertex with flag 128 and without 64, the mesh's
            // points having both. A fourth index other than 0 makes it a quadrilateral: with cotes
            // at 4 it adds 1 and a triangle adds 0.
            while (adGetEntity(l, &hd, &en))
                if (hd.enttype == AD_ENT_VERTEX && (en.vertex.vertexflag & 128) && !(en.vertex.vertexflag & 64))
                    n += en.vertex.polyfacevert[3] != 0 ? cotes == 4 : cotes == 3;
            adCloseFile(h);
        }
    }
    adCloseAd2();
    return n;
}

// The decomposition's count of quadrilaterals, asked once.
int quadrilateres()
{
    static int q = -1;
    if (q < 0) {
        int n = 0;
        double* p = nullptr;
        if (it_decompose_bloc_ouvertures(mur(), -1, &n, &p) == 0) {
            // n counts points, four to a face and three doubles each: 8 points are 2 faces and 24
            // doubles to free.
            q = n / 4;
            freeC(p, unsigned(n) * 3 * sizeof(double));
        }
    }
    return q;
}

void BM_OutputBloc(benchmark::State& state)
{
    const int b = mur();
    // The order matters: the decomposition is asked only once the wall is known to exist.
    if (b < 0 || quadrilateres() <= 0) {
        state.SkipWithError("no wall");
        return;
    }
    for (auto _ : state) {
        // The clock runs for OutputBloc alone; making the drawing and reading it back stay
        // outside.
        state.PauseTiming();
        if (!dessin()) {
            state.SkipWithError("no drawing");
            return;
        }
        state.ResumeTiming();
        const int r = OutputBloc(b, -1);
        state.PauseTiming();
        if (r != 0 || faces_relues(4) != quadrilateres()) {
            state.SkipWithError("wrong face count");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["faces"] = quadrilateres();
    state.SetItemsProcessed(state.iterations() * quadrilateres());
}

// The plain way: the same decomposition, each quadrilateral as two triangles, one call.
void BM_PolyfaceMeshSansVisibilite(benchmark::State& state)
{
    const int b = mur();
    if (b < 0 || quadrilateres() <= 0) {
        state.SkipWithError("no wall");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!dessin()) {
            state.SkipWithError("no drawing");
            return;
        }
        state.ResumeTiming();
        int n = 0;
        double* p = nullptr;
        // Timed here along with the arrays below, so that the figure covers the path from wall to
        // mesh.
        if (it_decompose_bloc_ouvertures(b, -1, &n, &p) != 0) {
            state.SkipWithError("no faces");
            return;
        }
        const int q = n / 4;
        // are holds two point offsets per edge and fac three edge offsets per triangle, hence 12
        // and 6 integers per quadrilateral.
        std::vector<int32_t> are, fac;
        are.reserve(size_t(q) * 12);
        fac.reserve(size_t(q) * 6);
        // Points and edges are given by their place in the flat arrays, not by rank. The second
        // edge of the first face joins points 1 and 2: it stores 3 and 6 and returns 2.
        auto arete = [&](int i, int j) {
            are.push_back(3 * i);
            are.push_back(3 * j);
            return int32_t(are.size() - 2);
        };
        for (int f = 0; f < q; f++) {
            const int c = 4 * f;
            // Cut along the diagonal from the first corner to the third: face 1 has points 4 to 7
            // and gives (4, 5, 6) and (4, 6, 7). The diagonal is stored once for each triangle.
            const int tri[2][3] = {{c, c + 1, c + 2}, {c, c + 2, c + 3}};
            for (const auto& t : tri) {
                fac.push_back(arete(t[0], t[1]));
                fac.push_back(arete(t[1], t[2]));
                fac.push_back(arete(t[2], t[0]));
            }
        }
        const int r = OutputPolyfaceMesh(b, -1, n, p, int(are.size() / 2), are.data(), 2 * q, fac.data());
        freeC(p, unsigned(n) * 3 * sizeof(double));
        state.PauseTiming();
        if (r != 0 || faces_relues(3) != 2 * quadrilateres()) {
            state.SkipWithError("wrong face count");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["faces"] = 2 * quadrilateres();
    // Counted in quadrilaterals although triangles are written, so the rate compares directly with
    // that of BM_OutputBloc.
    state.SetItemsProcessed(state.iterations() * quadrilateres());
}

}  // namespace

BENCHMARK(BM_OutputBloc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolyfaceMeshSansVisibilite)->Unit(benchmark::kMillisecond);
