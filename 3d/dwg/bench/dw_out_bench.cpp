// The export of a piece of 50,000 elements (segments, arcs, texts, polygons) into a new drawing,
// against the same entities added by direct kit calls from the same elements. Both read the
// drawing's model space back and check its count of each kind.
#include "dw_aca.h"
#include "dw_inp.h"
#include "dw_out.h"
#include "zvdwg.h"

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_txt.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "gr_fon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

// No display: the break key is polled and never pressed.
extern "C" int __wrap__Z6brkkbdv() { return 0; }

namespace {

// Four kinds make 50,000 elements but 112,500 entities, because a polygon becomes one POLYLINE,
// four VERTEX and one SEQEND.
constexpr int kParSorte = 12500;  // segments, arcs, texts and polygons each

const std::filesystem::path& dossier()
{
    static const std::filesystem::path dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("zvdwout" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        // The path is worked out again because dir, whose initialisation ends after this
        // registration, is already destroyed when the handler runs.
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                     ("zvdwout" + std::to_string(getpid()))); });
        std::ofstream(d / "INI_MBDD.MAX") << "MAXLOC 64000000\nMAXBOC 100\nMAXELT 60000\n";
        return d;
    }();
    return dir;
}

// Makes one element on layer 7 from nb points of three doubles each, and returns its number, or 0
// if creation fails. Callers therefore test the result as a truth value.
int element(int type, int nb, const double* pts)
{
    InitEntZor();
    SetEntZorType(type);
    SetEntZorLayer(7);
    // The colour depends on the type: a segment, type 2, gets 11, which BM_KitDirect turns into 11
    // - 8 = 3.
    SetEntZorColor(9 + type);
    SetEntZorNbpt(nb);
    SetEntZorFca(nb, pts);
    int n = 0;
    if (CreateEntZor(&n) != 0)
        return 0;
    e_exis(n);
    return n;
}

// The piece, made once: 12,500 of each kind on plane 1.
bool piece()
{
    // 0 means not tried, 1 made and -1 failed. Both benchmarks call this function, and the second
    // call returns the stored outcome without building again.
    static int faite = 0;
    if (faite)
        return faite > 0;
    // Set to failed before any work, so each early return below leaves that state and a half-built
    // piece is never taken up by a later call.
    faite = -1;
    if (!bstate && (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0))
        return false;
    desalloue_init();
    if (ouvre_alloue_bdd(dossier().c_str()) != 0 || alloue_init(nullptr) != 0)
        return false;
    int genre = 0;
    initialise_etats(&genre, dossier().c_str());
    affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
    std::filesystem::current_path(dossier());
    // The grid has 100 columns and 125 rows at a pitch of 10; the last cell, i = 12499, is at
    // (990, 1240).
    for (int i = 0; i < kParSorte; i++) {
        const double x = (i % 100) * 10.0, y = (i / 100) * 10.0;
        const double s[6] = {x, y, 0, x + 3, y + 2, 0};
        // The points are start, end and centre, in that order: a quarter circle of radius 2 about
        // (x, y). BM_KitDirect relies on this order when it reads the centre at f + 6.
        const double a[9] = {x + 2, y, 0, x, y + 2, 0, x, y, 0};
        const double t[3] = {x, y + 5, 0};
        if (!element(2, 2, s) || !element(3, 3, a))
            return false;
        // The text is built here and not through element(), which sets neither a string nor a
        // font.
        InitEntZor();
        SetEntZorType(26);
        SetEntZorLayer(7);
        SetEntZorNbpt(1);
        SetEntZorFca(1, t);
        SetEntZorStr("T");
        SetEntZorFont("SIMPLEX.ASC");
        int n = 0;
        if (CreateEntZor(&n) != 0)
            return false;
        adtdatastru td{};
        td.height = 1;
        td.widthfactor = 1;
        // UpdateText needs the element's number, so the height and width factor can be given only
        // after CreateEntZor.
        UpdateText(n, 0.5, &td);
        e_exis(n);
        // The third corner is at z = 1 and the others at 0, so the four points do not lie in one
        // plane.
        const double q[12] = {x, y, 0, x + 4, y, 0, x + 4, y + 4, 1, x, y + 4, 0};
        // The polygon is created with the first two points of q; e_tabelt then gives it all four
        // under the number just returned.
        const int p = element(4, 2, q);
        if (!p || !e_tabelt(3, 4, q, p))
            return false;
    }
    faite = 1;
    return true;
}

// A new drawing as the export starts it: the records, the model space and the first line types.
bool dessin()
{
    // The three records are allocated on the first call and kept for later ones. The kit itself is
    // started on each call, since compte() shuts it down.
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
    adGetLinetype(dwghandle, adtb);
    // The handle is copied out at once because the next adGetLinetype reads into the same record.
    // The order of the two reads decides which handle goes to which global.
    std::memcpy(firstltypeobjhandle, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
    adGetLinetype(dwghandle, adtb);
    std::memcpy(byblockltypeobjhandle, adtb->ltype.objhandle, sizeof(AD_OBJHANDLE));
    return true;
}

// The model space read back: its count of LINE, ARC, TEXT, POLYLINE, VERTEX and SEQEND.
bool compte()
{
    std::map<int, int> k;
    AD_ENT_HDR hd;
    AD_ENT en;
    // The list has just been added to, so it is started again from its head before the reading.
    adStartEntityGet(outputentlist);
    while (adGetEntity(outputentlist, &hd, &en))
        k[hd.enttype]++;
    // The drawing and the kit are closed whatever the count, which lets the next dessin() start
    // anew; the totals in k do not depend on them.
    adCloseFile(dwghandle);
    adCloseAd2();
    dwghandle = 0;
    // The size is tested last on purpose. Looking up a missing kind in the map would add it, but
    // once the six counts hold, a size of 6 proves that no other kind of entity was written.
    return k[AD_ENT_LINE] == kParSorte && k[AD_ENT_ARC] == kParSorte && k[AD_ENT_TEXT] == kParSorte &&
           k[AD_ENT_POLYLINE] == kParSorte && k[AD_ENT_VERTEX] == 4 * kParSorte && k[AD_ENT_SEQEND] == kParSorte &&
           k.size() == 6;
}

void BM_ProcessOutput(benchmark::State& state)
{
    // The piece is made outside the loop, so each pass exports the same elements into a new
    // drawing.
    if (!piece()) {
        state.SkipWithError("no piece");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!dessin()) {
            state.SkipWithError("no drawing");
            return;
        }
        state.ResumeTiming();
        const int r = ProcessOutput();
        state.PauseTiming();
        if (r != 0 || !compte()) {
            state.SkipWithError("wrong entity count");
            return;
        }
        state.ResumeTiming();
    }
    // Items are elements of the piece, not entities written, so the rates of the two benchmarks
    // compare directly.
    state.SetItemsProcessed(state.iterations() * 4 * kParSorte);
}

// The plain way: one layer made first, then each element's entities composed from its data and
// added, with no table lookups, no plane and no progress line.
void BM_KitDirect(benchmark::State& state)
{
    if (!piece()) {
        state.SkipWithError("no piece");
        return;
    }
    AD_ENT_HDR hd;
    AD_ENT en;
    for (auto _ : state) {
        state.PauseTiming();
        if (!dessin()) {
            state.SkipWithError("no drawing");
            return;
        }
        state.ResumeTiming();
        // One layer is enough, as piece() puts each element on layer 7. Its making falls within
        // the timed part.
        adSetDefaultLayer(adtb);
        std::strcpy(adtb->lay.name, "7");
        adGenerateObjhandle(dwghandle, adtb->lay.objhandle);
        adAddLayer(dwghandle, adtb);
        AD_OBJHANDLE couche;
        std::memcpy(couche, adtb->lay.objhandle, sizeof couche);
        // Starts an entity of the given kind for element n. The type is set before the defaults
        // are asked for, and the handle, layer and colour after them, so that the defaults cannot
        // overwrite these. Fields of en must likewise be filled after this call.
        const auto debut = [&](int code, int n) {
            hd.enttype = uint16_t(code);
            adSetEntityDefaults(dwghandle, &hd, &en);
            adGenerateObjhandle(dwghandle, hd.enthandle);
            std::memcpy(hd.entlayerobjhandle, couche, sizeof couche);
            hd.entcolor = short(l_color(n) - 8);
        };
        for (int n = 12; n <= dernier_elt(); n++) {
            if (!valid_elt(n) || !l_exis(n))
                continue;
            int32_t nb = 0;
            double* f = nullptr;
            l_adrfca(3, &nb, &f, n);
            switch (l_type(n)) {
            case 2:
                debut(AD_ENT_LINE, n);
                std::memcpy(en.line.pt0, f, 6 * sizeof(double));
                adAddEntityToList(dwghandle, outputentlist, &hd, &en);
                break;
            case 3:
                debut(AD_ENT_ARC, n);
                std::memcpy(en.arc.pt0, f + 6, 3 * sizeof(double));
                // Radius and angles come from the start and end taken relative to the centre, in
                // radians: offsets (2, 0) and (0, 2) give radius 2, start 0 and end pi/2.
                en.arc.radius = std::hypot(f[0] - f[6], f[1] - f[7]);
                en.arc.stang = std::atan2(f[1] - f[7], f[0] - f[6]);
                en.arc.endang = std::atan2(f[4] - f[7], f[3] - f[6]);
                adAddEntityToList(dwghandle, outputentlist, &hd, &en);
                break;
            case 26: {
                TXT t{};
                double bx = 0, by = 0;
                recup_param_texte(n, &t);
                recup_position_texte(n, &bx, &by);
                debut(AD_ENT_TEXT, n);
                en.text.pt0[0] = bx, en.text.pt0[1] = by, en.text.pt0[2] = t.altitude;
                en.text.tdata.height = t.hautc;
                en.text.tdata.rotang = t.anglet;
                // A null string is written as an empty one, and a long one is cut to the size of
                // the field.
                std::snprintf(en.text.textstr, sizeof en.text.textstr, "%s", t.texte ? t.texte : "");
                // The string is released only after its copy is in the entity, and with the length
                // that came with it.
                if (t.texte)
                    freeC(t.texte, unsigned(t.len_texte));
                adAddEntityToList(dwghandle, outputentlist, &hd, &en);
                break;
            }
            case 4: {
                int32_t np = 0;
                double* p = nullptr;
                // The corners are read from the table e_tabelt filled, not from f, because the
                // element was created with only two points there.
                l_adrelt(3, &np, &p, n);
                debut(AD_ENT_POLYLINE, n);
                en.polyline.polyflag = 8;
                adAddEntityToList(dwghandle, outputentlist, &hd, &en);
                // The common fields are set once for all the corners; the loop then changes only
                // the handle and the point, so each VERTEX has a handle of its own.
                debut(AD_ENT_VERTEX, n);
                en.vertex.vertexflag = 32;
                for (int i = 0; i < np; i++) {
                    adGenerateObjhandle(dwghandle, hd.enthandle);
                    std::memcpy(en.vertex.pt0, p + 3 * i, 3 * sizeof(double));
                    adAddEntityToList(dwghandle, outputentlist, &hd, &en);
                }
                // SEQEND closes the run, so it has to be added after the last VERTEX.
                debut(AD_ENT_SEQEND, n);
                adAddEntityToList(dwghandle, outputentlist, &hd, &en);
                break;
            }
            default:
                break;
            }
        }
        state.PauseTiming();
        if (!compte()) {
            state.SkipWithError("wrong entity count");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 4 * kParSorte);
}

}  // namespace

// Whichever benchmark runs first builds the piece, before its timed loop, and the other reuses it.
BENCHMARK(BM_KitDirect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProcessOutput)->Unit(benchmark::kMillisecond)->Iterations(3);
