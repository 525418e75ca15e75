// The kit's side of the dump the oracle writes from ezdxf.
#include "dk_dump.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace dktest {

namespace {

// Radians in one degree: dividing an angle in radians by it gives degrees, so 1.5707963 becomes
// about 90.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Folds the eight handle bytes into one integer, most significant byte first, so that a handle can
// serve as a map key. Six zero bytes followed by 01 2F give 0x12F.
uint64_t value(const AD_OBJHANDLE h)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; i++)
        v = (v << 8) | h[i];
    return v;
}

// Leading zeros are dropped and letters are upper case, so the same handle always has one
// spelling; an all-zero handle prints as 0. Sixteen digits and the terminator fit the buffer.
std::string hex(const AD_OBJHANDLE h)
{
    char b[24];
    snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(value(h)));
    return b;
}

// Twelve significant digits hide noise in the last bits of a double. The comparison with 0 also
// holds for negative zero, which would otherwise print as -0 and differ from 0 in a text
// comparison.
std::string num(double x)
{
    char b[40];
    snprintf(b, sizeof b, "%.12g", x == 0 ? 0.0 : x);
    return b;
}

// The array must hold at least n values. They are joined by single spaces with none in front, so
// the caller adds its own separator.
std::string pt(const double* p, int n = 3)
{
    std::string s;
    for (int k = 0; k < n; k++)
        s += (k ? " " : "") + num(p[k]);
    return s;
}

// Keeps every record on one line of plain ASCII: a newline becomes \x0a. The backslash itself is
// escaped as \x5c, so an escape can't be confused with literal text. Reading the bytes as unsigned
// keeps those above 127 positive for the range test and for the two-digit format.
std::string txt(const char* s)
{
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++) {
        if (*p < 32 || *p > 126 || *p == '\\') {
            char b[8];
            snprintf(b, sizeof b, "\\x%02x", *p);
            out += b;
        } else {
            out += char(*p);
        }
    }
    return out;
}

// The cut to 32 bytes comes before the escaping, so the result can be longer than 32 characters.
// Names that differ only in ASCII case, or only after byte 32, come out the same.
std::string upper(const char* s)
{
    std::string u(s);
    for (char& c : u)
        c = char(toupper(static_cast<unsigned char>(c)));
    return txt(u.substr(0, 32).c_str());
}

// Each map goes from the integer made by value() to the name as stored; upper casing happens only
// when a name is printed.
struct Names {
    std::map<uint64_t, std::string> layer, ltype, style, block, app;
};

// The names of one table's entries by handle.
void table_names(AD_DB_HANDLE h, void (*start)(AD_DB_HANDLE), int (*get)(AD_DB_HANDLE, adtbunion*),
                 std::map<uint64_t, std::string>& out)
{
    adtbunion tb;
    // The walk has to be started before the first get, and it ends when get returns zero. Only the
    // any member of the union is read, which is why one function serves all five tables.
    start(h);
    while (get(h, &tb))
        out[value(tb.any.objhandle)] = tb.any.name;
}

Names names(AD_DB_HANDLE h)
{
    Names n;
    table_names(h, adStartLayerGet, adGetLayer, n.layer);
    table_names(h, adStartLinetypeGet, adGetLinetype, n.ltype);
    table_names(h, adStartShapefileGet, adGetShapefile, n.style);
    table_names(h, adStartBlockheaderGet, adGetBlockheader, n.block);
    table_names(h, adStartRegappGet, adGetRegapp, n.app);
    return n;
}

// Gives a suffix for a record, starting with " |", or an empty string when there is no blob.
// Application and layer handles are turned into names, and a handle missing from its map prints as
// a question mark.
std::string xdata(AD_VMADDR blob, const Names& n)
{
    if (!blob)
        return "";
    std::string s = " |";
    // The cursor opened here belongs to this function and is released by adEndBlobRead after the
    // loop.
    AD_VMADDR c = adStartBlobRead(blob);
    adxdstru x;
    while (adReadExtendeddata(c, &x)) {
        const int code = x.xddxfnumber;
        s += " " + std::to_string(code) + "=";
        // The group code decides which member of the xddata union holds the value, so each branch
        // may read only its own member.
        if (code == 1001) {
            auto it = n.app.find(value(x.xddata.xdhandle));
            s += it == n.app.end() ? "?" : upper(it->second.c_str());
        } else if (code == 1003) {
            auto it = n.layer.find(value(x.xddata.xdhandle));
            s += it == n.layer.end() ? "?" : upper(it->second.c_str());
        } else if (code >= 1010 && code <= 1013) {
            s += pt(x.xddata.xdpoint);
        } else if (code >= 1040 && code <= 1042) {
            s += num(x.xddata.xdreal);
        } else if (code == 1070) {
            s += std::to_string(x.xddata.xdint);
        } else if (code == 1071) {
            s += std::to_string(x.xddata.xdlong);
        } else if (code == 1005) {
            s += hex(x.xddata.xdhandle);
        } else if (code == 1004) {
            // Binary data is written as two hex digits per byte without separators, so the bytes
            // 0A FF print as 0AFF.
            for (int k = 0; k < x.xdbindatalength; k++) {
                char b[4];
                snprintf(b, sizeof b, "%02X", x.xddata.xdbindata[k]);
                s += b;
            }
        } else {
            // Codes not matched above are read as strings.
            s += txt(x.xddata.xdstring);
        }
    }
    adEndBlobRead(c);
    return s;
}

// The fallback goes through upper() as well, so a name that was found and a name that was
// substituted follow the same spelling rules.
std::string name_of(const std::map<uint64_t, std::string>& m, const AD_OBJHANDLE h, const char* fallback)
{
    auto it = m.find(value(h));
    return upper(it == m.end() ? fallback : it->second.c_str());
}

std::string head(const char* kind, const adenhdstru& hd, const Names& n, bool extrusion = true)
{
    // The kit's two special colours are mapped to the DXF numbers, 256 for by layer and 0 for by
    // block; other colours pass through unchanged.
    const int color = hd.entcolor == AD_COLOR_BYLAYER ? 256 : hd.entcolor == AD_COLOR_BYBLOCK ? 0 : hd.entcolor;
    std::string s = std::string(kind) + " " + hex(hd.enthandle) + " " + name_of(n.layer, hd.entlayerobjhandle, "0") +
                    " " + name_of(n.ltype, hd.entltypeobjhandle, "BYLAYER") + " " + std::to_string(color);
    // The usual direction 0 0 1 is left out, so " ext 0 0 -1" shows up only on entities that
    // differ from it. The comparison is exact.
    if (extrusion && (hd.extrusion[0] != 0 || hd.extrusion[1] != 0 || hd.extrusion[2] != 1))
        s += " ext " + pt(hd.extrusion);
    return s;
}

std::string text_part(const double* pt0, const adtdatastru& t, const char* value, const Names& n)
{
    // The second point is printed only when one of the two alignment values is nonzero; otherwise
    // a dash holds its place. Just two coordinates of it are read, and the height is taken from
    // the first point.
    const std::string al =
        t.justification || t.vertalignment ? pt(t.secondtextloc, 2) + " " + num(pt0[2]) : "-";
    return pt(pt0) + " " + num(t.height) + " " + num(t.rotang / kDegree) + " " +
           name_of(n.style, t.shapefileobjhandle, "STANDARD") + " " + std::to_string(t.justification) + " " +
           std::to_string(t.vertalignment) + " " + al + " [" + txt(value) + "]";
}

// Appends to out rather than replacing it, so dump() can collect several lists in one vector. The
// entity type in the header selects the valid member of the entity union.
void entities(AD_VMADDR list, const Names& n, std::vector<std::string>& out)
{
    adenhdstru hd;
    adenunion en;
    adStartEntityGet(list);
    while (adGetEntity(list, &hd, &en)) {
        const std::string xd = xdata(hd.xdblob, n);
        switch (hd.enttype) {
        case AD_ENT_LINE:
            out.push_back(head("LINE", hd, n) + " : " + pt(en.line.pt0) + " " + pt(en.line.pt1) + xd);
            break;
        case AD_ENT_POINT:
            out.push_back(head("POINT", hd, n) + " : " + pt(en.point.pt0) + xd);
            break;
        case AD_ENT_CIRCLE:
            out.push_back(head("CIRCLE", hd, n) + " : " + pt(en.circle.pt0) + " " + num(en.circle.radius) + xd);
            break;
        case AD_ENT_ARC:
            out.push_back(head("ARC", hd, n) + " : " + pt(en.arc.pt0) + " " + num(en.arc.radius) + " " +
                          num(en.arc.stang / kDegree) + " " + num(en.arc.endang / kDegree) + xd);
            break;
        case AD_ENT_TEXT:
            out.push_back(head("TEXT", hd, n) + " : " + text_part(en.text.pt0, en.text.tdata, en.text.textstr, n) + xd);
            break;
        // Both kinds are read through the attrib member; only the printed keyword differs.
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF:
            out.push_back(head(hd.enttype == AD_ENT_ATTRIB ? "ATTRIB" : "ATTDEF", hd, n) + " : " +
                          upper(en.attrib.tag) + " " +
                          text_part(en.attrib.pt0, en.attrib.tdata, en.attrib.attval, n) + xd);
            break;
        case AD_ENT_SOLID:
        case AD_ENT_TRACE:
        // The three kinds share the face3d member for their corners, and the flag is printed for
        // 3DFACE alone.
        case AD_ENT_FACE3D: {
            const bool face = hd.enttype == AD_ENT_FACE3D;
            out.push_back(head(face ? "3DFACE" : hd.enttype == AD_ENT_SOLID ? "SOLID" : "TRACE", hd, n) + " : " +
                          pt(en.face3d.pt0) + " " + pt(en.face3d.pt1) + " " + pt(en.face3d.pt2) + " " +
                          pt(en.face3d.pt3) + (face ? " " + std::to_string(en.face3d.flag) : "") + xd);
            break;
        }
        // The start and end parameters are printed as stored, not divided by kDegree as the arc
        // angles are.
        case AD_ENT_ELLIPSE:
            out.push_back(head("ELLIPSE", hd, n) + " : " + pt(en.ellipse.pt0) + " " + pt(en.ellipse.pt1) + " " +
                          num(en.ellipse.minortomajor) + " " + num(en.ellipse.startparam) + " " +
                          num(en.ellipse.endparam) + xd);
            break;
        case AD_ENT_XLINE:
        case AD_ENT_RAY:
            out.push_back(head(hd.enttype == AD_ENT_XLINE ? "XLINE" : "RAY", hd, n) + " : " + pt(en.xline.pt0) +
                          " " + pt(en.xline.unitvec) + xd);
            break;
        case AD_ENT_MTEXT:
            out.push_back(head("MTEXT", hd, n) + " : " + pt(en.mtext.pt0) + " " + num(en.mtext.boxht) + " [" +
                          txt(en.mtext.textstr) + "]" + xd);
            break;
        case AD_ENT_INSERT:
            out.push_back(head("INSERT", hd, n) + " : " + name_of(n.block, en.insert.blockheaderobjhandle, "?") +
                          " " + pt(en.insert.pt0) + " " + num(en.insert.xscale) + " " + num(en.insert.yscale) +
                          " " + num(en.insert.zscale) + " " + num(en.insert.rotang / kDegree) + xd);
            break;
        case AD_ENT_POLYLINE:
            out.push_back(head("POLYLINE", hd, n) + " : " + std::to_string(en.polyline.polyflag) + " " +
                          std::to_string(en.polyline.meshm) + " " + std::to_string(en.polyline.meshn) + " " +
                          num(en.polyline.z1) + xd);
            break;
        // The extrusion is left out for vertices. The face indexes follow only as far as
        // polyfacevertcount says, so a count of zero adds nothing.
        case AD_ENT_VERTEX: {
            std::string s = head("VERTEX", hd, n, false) + " : " + pt(en.vertex.pt0) + " " + num(en.vertex.bulge) +
                            " " + std::to_string(en.vertex.vertexflag);
            for (int k = 0; k < en.vertex.polyfacevertcount; k++)
                s += " " + std::to_string(en.vertex.polyfacevert[k]);
            out.push_back(s);
            break;
        }
        case AD_ENT_SEQEND:
            out.push_back(head("SEQEND", hd, n, false));
            break;
        // These produce no record; block boundaries are shown by the BLOCK lines that dump()
        // writes itself.
        case AD_ENT_BLOCK:
        case AD_ENT_ENDBLK:
        case AD_ENT_VIEWPORT:
            break;
        // An entity without a case of its own still leaves its name and handle, so it is visible
        // in a comparison instead of vanishing.
        default:
            out.push_back(std::string(en.zombie.dxfname) + " " + hex(hd.enthandle));
            break;
        }
    }
}

}  // namespace

// Walks the objects until the type is zero or a read fails. The failed object is stored before the
// loop ends, so a last entry with a false flag tells where reading stopped.
std::vector<ObjectRead> objects(AD_DB_HANDLE h)
{
    std::vector<ObjectRead> v;
    adStartObjectGet(h);
    while (const int k = adNextObjectType(h)) {
        char name[AD_NAME] = "";
        AD_OBJHANDLE oh{};
        // Dictionaries, multiline styles and groups have their own readers; every other type goes
        // to the zombie reader. A result of 1 counts as success.
        const int r = k == AD_OBJ_DICTIONARY ? adGetDictionaryObject(h, name, oh)
                      : k == AD_OBJ_MLINESTYLE ? adGetMlstyle(h, name, oh)
                      : k == AD_OBJ_GROUP      ? adGetGroup(h, name, oh)
                                               : adGetZombieObject(h, name, oh);
        v.push_back(ObjectRead{k, r == 1, name, hex(oh)});
        if (r != 1)
            break;
    }
    return v;
}

std::vector<std::string> dump_of(const std::filesystem::path& p)
{
    const AD_DB_HANDLE h = adLoadFile(p.c_str(), 1);
    EXPECT_NE(h, 0) << p << ": " << adErrorStr(aderror);
    // EXPECT_NE records a failure but lets the function continue, so a zero handle needs this
    // return of its own.
    if (!h)
        return {};
    // The result consists of strings that own their text, so the drawing can be closed before they
    // are returned.
    std::vector<std::string> d = dump(h);
    adCloseFile(h);
    return d;
}

// The order of sections matters to parts(): table records first, then each BLOCK with its
// entities, then MODEL, then PAPER. The name maps are built before anything is printed, since
// records refer to layers, linetypes and styles by handle.
std::vector<std::string> dump(AD_DB_HANDLE h)
{
    const Names n = names(h);
    std::vector<std::string> out;
    adtbunion tb;
    // names() has already walked this table to its end, so the walk is started again.
    adStartLinetypeGet(h);
    while (adGetLinetype(h, &tb))
        out.push_back("LTYPE " + upper(tb.any.name) + " " + std::to_string(tb.ltype.numlinetypesegs));
    adStartLayerGet(h);
    while (adGetLayer(h, &tb))
        out.push_back("LAYER " + upper(tb.any.name) + " " + std::to_string(tb.lay.color) + " " +
                      name_of(n.ltype, tb.lay.linetypeobjhandle, "CONTINUOUS") + xdata(tb.any.xdblob, n));
    adStartShapefileGet(h);
    while (adGetShapefile(h, &tb))
        out.push_back("STYLE " + upper(tb.any.name) + " " + txt(tb.shape.file));
    adStartUcsGet(h);
    while (adGetUcs(h, &tb))
        out.push_back("UCS " + upper(tb.any.name) + " " + pt(tb.ucs.org) + " " + pt(tb.ucs.xdir) + " " +
                      pt(tb.ucs.ydir));
    adStartBlockheaderGet(h);
    // All block headers are copied out first, so that reading entity lists never happens in the
    // middle of the header walk.
    std::vector<adtbunion> blocks;
    while (adGetBlockheader(h, &tb))
        blocks.push_back(tb);
    for (const adtbunion& b : blocks) {
        out.push_back("BLOCK " + upper(b.any.name) + " " + pt(b.blkh.base));
        entities(b.blkh.entitylist, n, out);
    }
    out.push_back("MODEL");
    entities(adEntityList(h, adct[h].mspaceblkobjhandle), n, out);
    out.push_back("PAPER");
    entities(adEntityList(h, adct[h].pspaceblkobjhandle), n, out);
    return out;
}

Parts parts(const std::vector<std::string>& lines)
{
    Parts p;
    // Null means that no section has begun yet, which sends a line to the tables.
    std::vector<std::string>* into = nullptr;
    for (const std::string& l : lines) {
        if (l.empty())
            continue;
        if (l == "MODEL")
            into = &p.model;
        else if (l == "PAPER")
            into = &p.paper;
        else if (l.compare(0, 6, "BLOCK ") == 0 && into != &p.model && into != &p.paper)
            into = &p.blocks[l];
        else if (into)
            into->push_back(l);
        else
            p.tables.insert(l);
    }
    return p;
}

std::vector<std::string> without_handles(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        const size_t a = l.find(' ');
        if (a == std::string::npos || l.compare(0, 6, "BLOCK ") == 0 || l.compare(0, 6, "LAYER ") == 0 ||
            l.compare(0, 6, "LTYPE ") == 0 || l.compare(0, 6, "STYLE ") == 0 || l.compare(0, 4, "UCS ") == 0) {
            out.push_back(l);
            continue;
        }
        // No further space means the handle is the last word, as in the records for unknown
        // entities; the star then ends the line.
        const size_t b = l.find(' ', a + 1);
        out.push_back(l.substr(0, a + 1) + "*" + (b == std::string::npos ? "" : l.substr(b)));
    }
    return out;
}

// Binary mode keeps the bytes unchanged. A file that can't be opened gives an empty string, the
// same as an empty file.
std::string bytes_of(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read right after the call. Existing content is replaced.
void put(const std::filesystem::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Runs the command through the shell and returns its standard output; error output is included
// only if the command redirects it. The status is the exit code, or -1 if the command could not be
// started or did not exit normally. A null status pointer is allowed.
std::string run(const std::string& command, int* status)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    // Appending by length keeps zero bytes in the output. Reading to the end comes before pclose,
    // which waits for the command to finish.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int st = pclose(p);
    if (status)
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

// A final newline adds no empty last line, while empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> v;
    size_t a = 0;
    while (a < text.size()) {
        size_t b = text.find('\n', a);
        // The last line may lack a newline; b then becomes the text size, a moves past it, and the
        // loop ends.
        if (b == std::string::npos)
            b = text.size();
        v.push_back(text.substr(a, b - a));
        a = b + 1;
    }
    return v;
}

// Only the start of a command line: the caller appends a space, the subcommand and its arguments,
// as fixtures() does.
std::string oracle() { return std::string("/usr/bin/python3 ") + DK_SCRIPTS + "/dk_oracle.py"; }

// On success the caller owns the new directory and has to remove it; an empty path means failure.
// The pointer why must not be null: it receives the script's output, errors included, whether or
// not the script succeeds.
std::filesystem::path fixtures(const char* prefix, std::string* why)
{
    std::string t = std::string("/tmp/") + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so from here on t holds the real directory
    // name.
    if (!mkdtemp(t.data())) {
        *why = "no temporary directory";
        return {};
    }
    int st = -1;
    *why = run(oracle() + " fixtures " + t + " 2>&1", &st);
    if (st != 0) {
        // A failed script may have left some files behind, so the directory is removed with its
        // contents.
        std::filesystem::remove_all(t);
        return {};
    }
    return t;
}

}  // namespace dktest
