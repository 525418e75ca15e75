// The kit's DXF reader and writer on a drawing of 100,000 entities, with dxflib's parse and
// writer of the same entities as the anchors; the same drawing as release 13 DWG against release
// 13 DXF through the kit. Every run checks its count.
#include "dw_kit.h"

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Times the kit and dxflib on one generated drawing whose entities come from entity(), which
// depends on the index alone, so a file and a direct write hold the same values. source() writes
// the text file once per process, and the output files take its path as their prefix, so they
// disappear with its directory. The kit benchmarks work between adInitAd2 and adCloseAd2. They
// count through model_count() or, in BM_KitSave13, through entities_in(), which reads the text
// without the kit. saved() opens and closes the kit by itself, so load_of() calls it before
// opening its own session.
constexpr int kEntities = 100000;

// Lines, circles and points in turn, on two layers.
struct Ent {
    int kind;  // 0 line, 1 circle, 2 point
    // Read by kind: both ends of a line, the centre then the radius of a circle, the position of a
    // point; unused places are 0.
    double v[6];
    const char* layer;
};

Ent entity(int i)
{
    // a grows slowly with the index while b starts again every 977 entities. For i = 4, a = 0.004
    // and b = 5, and 4 % 3 = 1 gives a circle centred at (5, 0.004, 0) with radius 0.75 + 4 =
    // 4.75.
    const double a = i * 0.001, b = (i % 977) * 1.25;
    switch (i % 3) {
    case 0: return {0, {a, b, 0, a + 3.5, b - 1.25, 0.5}, "WALLS"};
    case 1: return {1, {b, a, 0, 0.75 + (i % 13), 0, 0}, "0"};
    default: return {2, {a, a, b, 0, 0, 0}, "WALLS"};
    }
}

const std::string& source()
{
    // The lambda runs on the first call alone; its stream is closed when it returns, so the file
    // is complete before a caller gets the path.
    static const std::string path = [] {
        char t[] = "/tmp/dkbenchXXXXXX";
        if (!mkdtemp(t))
            std::abort();
        // Static because the exit handler captures nothing; built before the handler is
        // registered, so it is destroyed after the handler has run.
        static std::string dir = t;
        std::atexit([] { std::system(("rm -rf " + dir).c_str()); });
        const std::string p = dir + "/big.dxf";
        std::ofstream f(p);
        // Both layers are declared here because the entities below name them.
        f << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n"
             "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nLAYER\n2\nWALLS\n70\n0\n62\n3\n6\nCONTINUOUS\n0\nENDTAB\n"
             "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        char buf[256];
        for (int i = 0; i < kEntities; i++) {
            // The 17 significant digits are enough for a double to come back from the text
            // unchanged.
            const Ent e = entity(i);
            if (e.kind == 0)
                snprintf(buf, sizeof buf, "0\nLINE\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n%.17g\n11\n%.17g\n21\n%.17g\n31\n%.17g\n",
                         e.layer, e.v[0], e.v[1], e.v[2], e.v[3], e.v[4], e.v[5]);
            else if (e.kind == 1)
                snprintf(buf, sizeof buf, "0\nCIRCLE\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n%.17g\n40\n%.17g\n", e.layer,
                         e.v[0], e.v[1], e.v[2], e.v[3]);
            else
                snprintf(buf, sizeof buf, "0\nPOINT\n8\n%s\n10\n%.17g\n20\n%.17g\n30\n%.17g\n", e.layer, e.v[0],
                         e.v[1], e.v[2]);
            f << buf;
        }
        f << "0\nENDSEC\n0\nEOF\n";
        return p;
    }();
    return path;
}

long model_count(AD_DB_HANDLE h)
{
    // The handle also indexes adct, so callers test it for 0 before coming here.
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adenhdstru hd;
    adenunion en;
    long n = 0;
    adStartEntityGet(l);
    while (adGetEntity(l, &hd, &en))
        n++;
    return n;
}

void BM_KitLoad(benchmark::State& st)
{
    adInitAd2(1, 4096, 4096, 1024, 4096, nullptr);
    for (auto _ : st) {
        const AD_DB_HANDLE h = adLoadFile(source().c_str(), 1);
        // The count is inside the timed loop, so walking the model space is part of the measured
        // time, as is closing the file.
        if (!h || model_count(h) != kEntities)
            st.SkipWithError("wrong count");
        adCloseFile(h);
    }
    adCloseAd2();
    st.SetItemsProcessed(st.iterations() * kEntities);
}
BENCHMARK(BM_KitLoad)->Unit(benchmark::kMillisecond);

// The adapter's other callbacks do nothing, so layers and header variables pass without being
// counted.
class Counter : public DL_CreationAdapter {
public:
    long n = 0;
    void addPoint(const DL_PointData&) override { n++; }
    void addLine(const DL_LineData&) override { n++; }
    void addCircle(const DL_CircleData&) override { n++; }
};

void BM_DxflibParse(benchmark::State& st)
{
    for (auto _ : st) {
        // A new counter for each run, otherwise the second parse would end at 200,000.
        Counter c;
        DL_Dxf dxf;
        if (!dxf.in(source(), &c) || c.n != kEntities)
            st.SkipWithError("wrong count");
    }
    st.SetItemsProcessed(st.iterations() * kEntities);
}
BENCHMARK(BM_DxflibParse)->Unit(benchmark::kMillisecond);

// Takes the file as pairs of lines, group code then value, and counts the three kinds between the
// ENTITIES name and the next ENDSEC. A layer called LINE would not count, since its code is 8 and
// not 0.
long entities_in(const std::string& path)
{
    std::ifstream f(path);
    std::string a, b;
    long n = 0;
    bool in = false;
    // Padding around codes and a carriage return at the end would defeat the comparisons below. On
    // a blank line the first erase empties the string, and npos + 1 wraps to 0 in the second,
    // which then removes nothing.
    const auto trim = [](std::string& s) {
        s.erase(0, s.find_first_not_of(" \t"));
        s.erase(s.find_last_not_of(" \t\r") + 1);
    };
    while (std::getline(f, a) && std::getline(f, b)) {
        trim(a);
        trim(b);
        if (a == "2" && b == "ENTITIES") in = true;
        else if (in && a == "0" && b == "ENDSEC") break;
        else if (in && a == "0" && (b == "LINE" || b == "CIRCLE" || b == "POINT")) n++;
    }
    return n;
}

void BM_KitSave13(benchmark::State& st)
{
    adInitAd2(1, 4096, 4096, 1024, 4096, nullptr);
    // Loaded once, outside the loop, so that the loop times the saving alone.
    const AD_DB_HANDLE h = adLoadFile(source().c_str(), 1);
    const std::string out = source() + ".kit13.dxf";
    for (auto _ : st) {
        if (!adSaveFile(h, out.c_str(), AD_DXF, AD_ACAD13, 0, 6, 1, 1))
            st.SkipWithError("not saved");
    }
    // Each run writes to the same path, so this checks the file of the last one.
    if (entities_in(out) != kEntities)
        st.SkipWithError("wrong count");
    adCloseFile(h);
    adCloseAd2();
    st.SetItemsProcessed(st.iterations() * kEntities);
}
BENCHMARK(BM_KitSave13)->Unit(benchmark::kMillisecond);

void BM_DxflibWrite(benchmark::State& st)
{
    const std::string out = source() + ".dxflib.dxf";
    for (auto _ : st) {
        DL_Dxf dxf;
        DL_WriterA* dw = dxf.out(out.c_str(), DL_Codes::AC1015);
        dxf.writeHeader(*dw);
        // Ends the header section, which writeHeader leaves open.
        dw->sectionEnd();
        dw->sectionEntities();
        for (int i = 0; i < kEntities; i++) {
            // The entities are computed inside the timed loop, so that small cost is part of this
            // figure.
            const Ent e = entity(i);
            const DL_Attributes at(e.layer, 256, -1, "BYLAYER", 1.0);
            if (e.kind == 0)
                dxf.writeLine(*dw, DL_LineData(e.v[0], e.v[1], e.v[2], e.v[3], e.v[4], e.v[5]), at);
            else if (e.kind == 1)
                dxf.writeCircle(*dw, DL_CircleData(e.v[0], e.v[1], e.v[2], e.v[3]), at);
            else
                dxf.writePoint(*dw, DL_PointData(e.v[0], e.v[1], e.v[2]), at);
        }
        dw->sectionEnd();
        dw->dxfEOF();
        dw->close();
        delete dw;
    }
    if (entities_in(out) != kEntities)
        st.SkipWithError("wrong count");
    st.SetItemsProcessed(st.iterations() * kEntities);
}
BENCHMARK(BM_DxflibWrite)->Unit(benchmark::kMillisecond);

// The same drawing saved and loaded as release 13 DWG, and as release 13 DXF through the kit:
// each run's count checked.
const std::string& saved(int type)
{
    // One path per format, empty until its file is asked for; a failed save aborts, so a path is
    // not handed out without its file.
    static std::string dwg, dxf;
    std::string& p = type == AD_DWG ? dwg : dxf;
    if (p.empty()) {
        // The DXF name differs from the one BM_KitSave13 writes, so neither overwrites the other.
        p = source() + (type == AD_DWG ? ".kit13.dwg" : ".kit13b.dxf");
        adInitAd2(1, 4096, 4096, 1024, 4096, nullptr);
        const AD_DB_HANDLE h = adLoadFile(source().c_str(), 1);
        if (!h || !adSaveFile(h, p.c_str(), type, AD_ACAD13, 0, 6, 1, 1))
            std::abort();
        adCloseFile(h);
        adCloseAd2();
    }
    return p;
}

void save_as(benchmark::State& st, int type)
{
    adInitAd2(1, 4096, 4096, 1024, 4096, nullptr);
    const AD_DB_HANDLE h = adLoadFile(source().c_str(), 1);
    const std::string out = source() + (type == AD_DWG ? ".save.dwg" : ".save.dxf");
    for (auto _ : st) {
        if (!adSaveFile(h, out.c_str(), type, AD_ACAD13, 0, 6, 1, 1))
            st.SkipWithError("not saved");
    }
    adCloseFile(h);
    // The check loads the last file back through the kit, after the loop and so outside the
    // timing.
    const AD_DB_HANDLE back = adLoadFile(out.c_str(), 1);
    if (!back || model_count(back) != kEntities)
        st.SkipWithError("wrong count");
    adCloseFile(back);
    adCloseAd2();
    st.SetItemsProcessed(st.iterations() * kEntities);
}

void load_of(benchmark::State& st, int type)
{
    // Comes before adInitAd2 because the first call for a format runs a whole kit session of its
    // own.
    const std::string in = saved(type);
    adInitAd2(1, 4096, 4096, 1024, 4096, nullptr);
    for (auto _ : st) {
        const AD_DB_HANDLE h = adLoadFile(in.c_str(), 1);
        if (!h || model_count(h) != kEntities)
            st.SkipWithError("wrong count");
        adCloseFile(h);
    }
    adCloseAd2();
    st.SetItemsProcessed(st.iterations() * kEntities);
}

// BENCHMARK takes a function of the state alone, so each format gets a small function that fixes
// the type.
void BM_KitSaveDwg13(benchmark::State& st) { save_as(st, AD_DWG); }
void BM_KitSaveDxf13(benchmark::State& st) { save_as(st, AD_DXF); }
void BM_KitLoadDwg13(benchmark::State& st) { load_of(st, AD_DWG); }
void BM_KitLoadDxf13(benchmark::State& st) { load_of(st, AD_DXF); }
BENCHMARK(BM_KitSaveDwg13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitSaveDxf13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitLoadDwg13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitLoadDxf13)->Unit(benchmark::kMillisecond);

}  // namespace
