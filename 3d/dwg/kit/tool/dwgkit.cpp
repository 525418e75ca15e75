// dwgkit: copies a drawing through the kit (copy IN OUT KIND) or lists its model-space entity
// kinds with their counts (list IN).
#include "dw_kit.h"
#include "dk_store.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// A kind absent from the table comes back as ZOMBIE, so list() adds up the counts of such kinds in
// a single line of output. The pointer returned is to a string literal and needs no freeing.
const char* kind_name(int t)
{
    static const std::map<int, const char*> names = {
        {AD_ENT_LINE, "LINE"}, {AD_ENT_POINT, "POINT"}, {AD_ENT_CIRCLE, "CIRCLE"},
        {AD_ENT_SHAPE, "SHAPE"}, {AD_ENT_ELLIPSE, "ELLIPSE"}, {AD_ENT_SPLINE, "SPLINE"},
        {AD_ENT_TEXT, "TEXT"}, {AD_ENT_ARC, "ARC"}, {AD_ENT_TRACE, "TRACE"},
        {AD_ENT_REGION, "REGION"}, {AD_ENT_SOLID, "SOLID"}, {AD_ENT_BLOCK, "BLOCK"},
        {AD_ENT_ENDBLK, "ENDBLK"}, {AD_ENT_INSERT, "INSERT"}, {AD_ENT_ATTDEF, "ATTDEF"},
        {AD_ENT_ATTRIB, "ATTRIB"}, {AD_ENT_SEQEND, "SEQEND"}, {AD_ENT_POLYLINE, "POLYLINE"},
        {AD_ENT_VERTEX, "VERTEX"}, {AD_ENT_LINE3D, "3DLINE"}, {AD_ENT_FACE3D, "3DFACE"},
        {AD_ENT_DIMENSION, "DIMENSION"}, {AD_ENT_VIEWPORT, "VIEWPORT"},
        {AD_ENT_SOLID3D, "3DSOLID"}, {AD_ENT_RAY, "RAY"}, {AD_ENT_XLINE, "XLINE"},
        {AD_ENT_MTEXT, "MTEXT"}, {AD_ENT_LEADER, "LEADER"}, {AD_ENT_TOLERANCE, "TOLERANCE"},
        {AD_ENT_MLINE, "MLINE"}, {AD_ENT_BODY, "BODY"},
    };
    auto it = names.find(t);
    return it == names.end() ? "ZOMBIE" : it->second;
}

// Returns 0 both when the kit did not start and when the file was not loaded. In the second case
// the kit is still running, so both callers call adCloseAd2 whatever the result.
AD_DB_HANDLE load(const char* in)
{
    adctstru* ct = nullptr;
    if (!adInitAd2(1, 4096, 4096, 1024, 4096, &ct)) {
        std::fprintf(stderr, "dwgkit: the kit did not start: %s\n", adErrorStr(aderror));
        return 0;
    }
    adSetupDwgRead();
    adSetupDxfRead();
    const AD_DB_HANDLE h = adLoadFile(in, 1);
    if (!h)
        std::fprintf(stderr, "dwgkit: %s not loaded: error %d: %s\n", in, aderror, adErrorStr(aderror));
    return h;
}

int copy(const char* in, const char* out, const char* kind)
{
    // The version is set only by a kind that matches. An unknown kind returns 2 before load() is
    // called, so at that point the kit is not started and there is nothing to close.
    int type = AD_DXF, version;
    if (std::strcmp(kind, "dxf12") == 0)
        version = AD_ACAD12;
    else if (std::strcmp(kind, "dxf13") == 0)
        version = AD_ACAD13;
    else if (std::strcmp(kind, "dwg12") == 0)
        type = AD_DWG, version = AD_ACAD12;
    else if (std::strcmp(kind, "dwg13") == 0)
        type = AD_DWG, version = AD_ACAD13;
    else {
        std::fprintf(stderr, "dwgkit: unknown kind %s (dxf12, dxf13, dwg12, dwg13)\n", kind);
        return 2;
    }
    const AD_DB_HANDLE h = load(in);
    // A load or a save that fails leaves this 1; only a save that succeeds sets it to 0. The notes
    // printed after a save do not change it.
    int rc = 1;
    if (h) {
        if (adSaveFile(h, out, type, version, 0, 6, 1, 1)) {
            rc = 0;
            // What the release could not hold.
            for (const std::string& n : *dk::save_notes(h))
                std::fprintf(stderr, "dwgkit: %s: %s\n", out, n.c_str());
        }
        else
            std::fprintf(stderr, "dwgkit: %s not saved: error %d: %s\n", out, aderror, adErrorStr(aderror));
        // The notes are looked up by the handle, so they are read before the drawing is closed,
        // and the drawing is closed before the kit is stopped.
        adCloseFile(h);
    }
    adCloseAd2();
    return rc;
}

int list(const char* in)
{
    const AD_DB_HANDLE h = load(in);
    if (!h) {
        adCloseAd2();
        return 1;
    }
    std::map<std::string, long> counts;
    AD_VMADDR l = adEntityList(h, adct[h].mspaceblkobjhandle);
    adenhdstru hd;
    adenunion en;
    adStartEntityGet(l);
    while (adGetEntity(l, &hd, &en))
        counts[kind_name(hd.enttype)]++;
    for (auto& [k, n] : counts)
        std::printf("%s %ld\n", k.c_str(), n);
    adCloseFile(h);
    adCloseAd2();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "copy") == 0)
        return copy(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return list(argv[2]);
    std::fprintf(stderr, "usage: dwgkit copy IN OUT KIND | dwgkit list IN\n");
    return 2;
}
