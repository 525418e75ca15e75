// A reader over dxflib for the kit's tests: the layers, then one line per model-space entity of
// the kinds it checks (kind, layer, points), then the counts of every kind it was given.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Receives dxflib's callbacks while `in()` parses the file and prints as it goes. Entity callbacks
// pass through `line()` or `count()`, which drop what arrives between `addBlock` and `endBlock`.
// The counts build up in a map that `main` prints once the parse has succeeded.
class Reader : public DL_CreationAdapter {
public:
    std::map<std::string, int> counts;

    void addLayer(const DL_LayerData& d) override { std::printf("LAYER %s\n", d.name.c_str()); }
    void addBlock(const DL_BlockData&) override { in_block_ = true; }
    void endBlock() override { in_block_ = false; }
    void addPoint(const DL_PointData& d) override { line("POINT", {d.x, d.y, d.z}); }
    void addLine(const DL_LineData& d) override { line("LINE", {d.x1, d.y1, d.z1, d.x2, d.y2, d.z2}); }
    void addCircle(const DL_CircleData& d) override { line("CIRCLE", {d.cx, d.cy, d.cz, d.radius}); }
    void addArc(const DL_ArcData& d) override { line("ARC", {d.cx, d.cy, d.cz, d.radius, d.angle1, d.angle2}); }
    void addText(const DL_TextData& d) override
    {
        line("TEXT", {d.ipx, d.ipy, d.ipz, d.height});
        // `line()` tests for a block itself; this second line bypasses it and needs its own test.
        if (!in_block_)
            std::printf("TEXTSTR %s\n", d.text.c_str());
    }
    void addInsert(const DL_InsertData& d) override
    {
        // The name carries its own leading space and lands between layer and numbers, as in
        // "INSERT 0 B 5 5 0 1 1".
        line("INSERT", {d.ipx, d.ipy, d.ipz, d.sx, d.sy}, " " + d.name);
    }
    void addPolyline(const DL_PolylineData&) override { count("POLYLINE"); }
    void addVertex(const DL_VertexData&) override { count("VERTEX"); }

private:
    bool in_block_ = false;

    void count(const char* kind)
    {
        // The first hit creates the entry at 0, so a kind not met gets no COUNT line.
        if (!in_block_)
            counts[kind]++;
    }
    void line(const char* kind, std::initializer_list<double> v, const std::string& extra = "")
    {
        count(kind);
        if (in_block_)
            return;
        std::printf("%s %s%s", kind, getAttributes().getLayer().c_str(), extra.c_str());
        // -0.0 == 0 holds, so minus zero prints as "0", not "-0".
        for (double x : v)
            std::printf(" %.12g", x == 0 ? 0.0 : x);
        std::printf("\n");
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dk_dxflib_reader FILE\n");
        return 2;
    }
    Reader r;
    DL_Dxf dxf;
    if (!dxf.in(argv[1], &r)) {
        std::fprintf(stderr, "dxflib could not read %s\n", argv[1]);
        return 1;
    }
    // The map iterates in key order, so ARC comes before CIRCLE whatever the file's order.
    for (auto& [k, n] : r.counts)
        std::printf("COUNT %s %d\n", k.c_str(), n);
    return 0;
}
