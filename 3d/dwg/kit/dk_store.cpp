// The kit's calls: start and stop, drawings by handle, tables, entity lists and blobs.
#include "dk_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <malloc.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

adhdstru* adhd = nullptr;
adtbunion* adtb = nullptr;
adxdstru* adxd = nullptr;
adctstru* adct = nullptr;
int aderror = 0;
void (*ad_Saveometer)(int percent) = nullptr;

namespace dk {

namespace {

// The bytes of the union's member that an entity type uses, a text's up to its terminator;
// nothing for the ends of a sequence and of a block; the whole union for the kinds not listed.
size_t body_size(int type, const adenunion& en)
{
    switch (type) {
    case AD_ENT_SEQEND:
    case AD_ENT_ENDBLK: return 0;
    case AD_ENT_LINE: return sizeof(adenline);
    case AD_ENT_POINT: return sizeof(adenpoint);
    case AD_ENT_CIRCLE: return sizeof(adencircle);
    case AD_ENT_ARC: return sizeof(adenarc);
    case AD_ENT_TEXT:
        return std::min(sizeof(adentext), offsetof(adentext, textstr) + strnlen(en.text.textstr, AD_TEXTSTR) + 1);
    case AD_ENT_TRACE:
    case AD_ENT_SOLID:
    case AD_ENT_FACE3D: return sizeof(adenface);
    case AD_ENT_ELLIPSE: return sizeof(adenellipse);
    case AD_ENT_XLINE:
    case AD_ENT_RAY: return sizeof(adenxline);
    case AD_ENT_BLOCK: return sizeof(adenblock);
    case AD_ENT_INSERT: return sizeof(adeninsert);
    case AD_ENT_ATTDEF:
    case AD_ENT_ATTRIB: return sizeof(adenattrib);
    case AD_ENT_POLYLINE: return sizeof(adenpolyline);
    case AD_ENT_VERTEX: return sizeof(adenvertex);
    case AD_ENT_MTEXT: return sizeof(adenmtext);
    case AD_ENT_SPLINE: return sizeof(adenspline);
    case AD_ENT_LEADER: return sizeof(adenleader);
    case AD_ENT_SHAPE: return sizeof(adenshape);
    case AD_ENT_TOLERANCE: return sizeof(adentolerance);
    case AD_ENT_MLINE: return sizeof(adenmline);
    case AD_ENT_DIMENSION: return sizeof(adendimension);
    case AD_ENT_REGION:
    case AD_ENT_SOLID3D:
    case AD_ENT_BODY: return sizeof(adenacis);
    case AD_ENT_ZOMBIE: return sizeof(adenzombie);
    default: return sizeof(adenunion);
    }
}

}  // namespace

Body::Body() : p_(new unsigned char[sizeof(adenunion)]()), size_(sizeof(adenunion)) {}

Body::Body(const adenunion& en) : p_(new unsigned char[sizeof(adenunion)]), size_(sizeof(adenunion))
{
    std::memcpy(p_, &en, sizeof en);
}

Body::Body(const Body& o) : p_(new unsigned char[o.size_]), size_(o.size_)
{
    std::memcpy(p_, o.p_, size_);
}

Body& Body::operator=(const Body& o)
{
    if (this != std::addressof(o)) {
        Body c(o);
        *this = std::move(c);
    }
    return *this;
}

Body& Body::operator=(Body&& o) noexcept
{
    std::swap(p_, o.p_);
    std::swap(size_, o.size_);
    std::swap(pooled_, o.pooled_);
    return *this;
}

void* Pool::take(size_t n)
{
    n = (n + 15) & ~size_t(15);
    if (n > kChunk / 8) {
        chunks_.push_back(std::make_unique<unsigned char[]>(n));
        return chunks_.back().get();
    }
    if (!cur_ || used_ + n > kChunk) {
        chunks_.push_back(std::make_unique<unsigned char[]>(kChunk));
        cur_ = chunks_.back().get();
        used_ = 0;
    }
    void* p = cur_ + used_;
    used_ += n;
    return p;
}

void Body::fit(int enttype, Pool* pool)
{
    if (size_ < sizeof(adenunion) || pooled_)
        return;  // fitted already
    const size_t n = body_size(enttype, **this);
    if (n >= size_ && !pool)
        return;
    unsigned char* q = pool ? static_cast<unsigned char*>(pool->take(n)) : new unsigned char[n];
    std::memcpy(q, p_, n);
    delete[] p_;
    p_ = q;
    size_ = uint32_t(n);
    pooled_ = pool != nullptr;
}

void Body::copy_to(adenunion& out) const
{
    std::memset(&out, 0, sizeof out);
    std::memcpy(&out, p_, size_);
}

void append(EntList& l, Entity e)
{
    e.en.fit(e.hd.enttype, l.pool);
    l.ents.push_back(std::move(e));
}

namespace {

struct Kit {
    bool started = false;
    std::vector<std::unique_ptr<Drawing>> drawings;  // index = handle - 1
    std::vector<adctstru> controls;                  // index = handle
    std::list<std::unique_ptr<Blob>> blobs;
    std::list<BlobCursor> cursors;
    Settings settings;
};

Kit kit;

Drawing* drawing(AD_DB_HANDLE h)
{
    if (!kit.started || h < 1 || size_t(h) > kit.drawings.size() || !kit.drawings[h - 1]) {
        aderror = kit.started ? AD_ERR_HANDLE : AD_ERR_NOT_STARTED;
        return nullptr;
    }
    return kit.drawings[h - 1].get();
}

// A free handle slot for a new drawing, 0 when all are used.
AD_DB_HANDLE attach(std::unique_ptr<Drawing> d)
{
    for (size_t i = 0; i < kit.drawings.size(); i++)
        if (!kit.drawings[i]) {
            adctstru& c = kit.controls[i + 1];
            std::memcpy(c.mspaceblkobjhandle, d->mspace, 8);
            std::memcpy(c.pspaceblkobjhandle, d->pspace, 8);
            c.inuse = 1;
            kit.drawings[i] = std::move(d);
            return AD_DB_HANDLE(i + 1);
        }
    aderror = AD_ERR_MEMORY;
    return 0;
}

std::string upper(const char* s)
{
    std::string u(s);
    for (char& c : u)
        c = char(toupper(static_cast<unsigned char>(c)));
    return u;
}

// New files get the mode the process's mask allows.
mode_t file_mode()
{
    const mode_t m = umask(0);
    umask(m);
    return 0666 & ~m;
}

// Makes a rename in `path`'s folder durable; a folder that cannot be synced changes nothing.
void sync_folder(const char* path)
{
    const char* slash = strrchr(path, '/');
    const std::string folder = !slash ? "." : slash == path ? "/" : std::string(path, slash);
    const int d = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0)
        return;
    fsync(d);
    close(d);
}

bool is_anonymous_request(const char* name)
{
    return name[0] == '*' && name[1] && !name[2] && strchr("XUDABT", toupper(name[1]));
}

}  // namespace

const Settings& settings() { return kit.settings; }

const Drawing* drawing_of(AD_DB_HANDLE h) { return drawing(h); }

const std::vector<std::string>* save_notes(AD_DB_HANDLE h)
{
    Drawing* d = drawing(h);
    return d ? &d->notes : nullptr;
}

bool injected(const char* call)
{
    const char* f = getenv("DWGKIT_FAIL");
    if (f && strcmp(f, call) == 0) {
        aderror = AD_ERR_INJECTED;
        return true;
    }
    return false;
}

uint64_t handle_value(const AD_OBJHANDLE h)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; i++)
        v = (v << 8) | h[i];
    return v;
}

void handle_set(AD_OBJHANDLE h, uint64_t v)
{
    for (int i = 7; i >= 0; i--, v >>= 8)
        h[i] = static_cast<unsigned char>(v & 0xff);
}

uint64_t new_handle(Drawing& d)
{
    while (d.taken.count(d.seed))
        d.seed++;
    return d.seed++;
}

void across_extents(const Drawing& d, const double* p, const double* u, bool ray, double* a, double* b)
{
    const double* lo = d.hd.extmin;
    const double* hi = d.hd.extmax;
    bool set = (lo[0] < hi[0] || lo[1] < hi[1]) && lo[0] <= hi[0] && lo[1] <= hi[1] && lo[2] <= hi[2];
    for (int k = 0; k < 3; k++)
        set = set && std::fabs(lo[k]) < 1e19 && std::fabs(hi[k]) < 1e19;
    double t0 = ray ? 0.0 : -HUGE_VAL, t1 = HUGE_VAL;
    for (int k = 0; set && k < 3; k++) {
        const double l = std::min(lo[k], p[k]), h = std::max(hi[k], p[k]);
        if (u[k] == 0 || !(hi[k] > lo[k]))
            continue;  // flat extents (a 2D drawing's Z) bound nothing along their axis
        const double s = (l - p[k]) / u[k], t = (h - p[k]) / u[k];
        t0 = std::max(t0, std::min(s, t));
        t1 = std::min(t1, std::max(s, t));
    }
    if (!set || !std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0)) {
        t0 = 0;
        t1 = 1;
    }
    for (int k = 0; k < 3; k++) {
        a[k] = p[k] + t0 * u[k];
        b[k] = p[k] + t1 * u[k];
    }
}

void copy_name(char* field, size_t n, const std::string& text)
{
    const size_t k = std::min(n - 1, text.size());
    std::memcpy(field, text.data(), k);
    field[k] = 0;
}

bool same_name(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

Blob* make_blob()
{
    kit.blobs.push_back(std::make_unique<Blob>());
    return kit.blobs.back().get();
}

Blob* make_blob(Drawing& d)
{
    d.blobs.push_back(std::make_unique<Blob>());
    return d.blobs.back().get();
}

std::string mtext_whole(const adenmtext& m)
{
    if (!m.ldblob)
        return std::string(m.textstr, strnlen(m.textstr, AD_TEXTSTR));
    std::string t;
    for (const adxdstru& x : static_cast<const Blob*>(m.ldblob)->items)
        t.append(x.xddata.xdstring, strnlen(x.xddata.xdstring, AD_TEXT));
    return t;
}

void mtext_keep(Drawing& d, adenmtext& m, const std::vector<std::string>& pieces)
{
    std::string whole;
    for (const std::string& p : pieces)
        whole += p;
    copy_name(m.textstr, AD_TEXTSTR, whole);
    m.ldblob = nullptr;
    if (pieces.size() < 2)
        return;
    Blob* b = make_blob(d);
    for (const std::string& p : pieces) {
        // A piece longer than an item goes on in the next.
        for (size_t at = 0; at == 0 || at < p.size(); at += AD_TEXT - 1) {
            adxdstru x{};
            x.xddxfnumber = 3;
            copy_name(x.xddata.xdstring, AD_TEXT, p.substr(at, AD_TEXT - 1));
            b->items.push_back(x);
        }
    }
    b->items.back().xddxfnumber = 1;
    m.ldblob = b;
}

EntList* new_list(Drawing& d)
{
    d.lists.push_back(std::make_unique<EntList>());
    d.lists.back()->pool = &d.pool;
    return d.lists.back().get();
}

void default_row(TableKind t, adtbunion& row)
{
    std::memset(&row, 0, sizeof row);
    row.any.xrefindex = -1;
    switch (t) {
    case T_LTYPE:
        row.ltype.alignment = 'A';
        break;
    case T_LAYER:
        row.lay.color = 7;
        break;
    case T_STYLE:
        row.shape.width = 1.0;
        row.shape.lastshapeheight = 2.5;
        copy_name(row.shape.file, sizeof row.shape.file, "txt");
        break;
    case T_UCS:
        row.ucs.xdir[0] = 1.0;
        row.ucs.ydir[1] = 1.0;
        break;
    case T_VPORT:
        row.vport.height = 1.0;
        row.vport.aspect = 1.0;
        break;
    default:
        break;
    }
}

adtbunion* find_row(Drawing& d, TableKind t, const char* name)
{
    for (adtbunion& r : d.tables[t].rows)
        if (!r.any.purgedflag && same_name(r.any.name, name))
            return &r;
    return nullptr;
}

adtbunion* find_row(Drawing& d, TableKind t, const AD_OBJHANDLE h)
{
    for (adtbunion& r : d.tables[t].rows)
        if (std::memcmp(r.any.objhandle, h, 8) == 0)
            return &r;
    return nullptr;
}

int add_row(Drawing& d, TableKind t, adtbunion& row)
{
    row.any.name[AD_NAME - 1] = 0;
    if (t == T_BLKH && is_anonymous_request(row.any.name)) {
        const std::string n = upper(row.any.name) + std::to_string(++d.anonymous);
        copy_name(row.any.name, AD_NAME, n);
    }
    if (!row.any.name[0] || find_row(d, t, row.any.name)) {
        aderror = row.any.name[0] ? AD_ERR_DUPLICATE : AD_ERR_ARGUMENT;
        return 0;
    }
    uint64_t h = handle_value(row.any.objhandle);
    if (h != 0 && d.taken.count(h)) {
        aderror = AD_ERR_DUPLICATE;
        return 0;
    }
    if (h == 0) {
        h = new_handle(d);
        handle_set(row.any.objhandle, h);
    }
    d.taken.insert(h);
    if (h >= d.seed)
        d.seed = h + 1;
    if (t == T_BLKH && !row.blkh.entitylist)
        row.blkh.entitylist = new_list(d);
    d.tables[t].rows.push_back(row);
    return 1;
}

std::unique_ptr<Drawing> new_drawing(bool with_defaults)
{
    auto d = std::make_unique<Drawing>();
    d->hd.ltscale = 1.0;
    d->hd.textsize = 2.5;
    d->hd.measurement = 1;
    d->hd.limmax[0] = 420.0;
    d->hd.limmax[1] = 297.0;
    copy_name(d->hd.dwgcodepage, sizeof d->hd.dwgcodepage, "ANSI_1252");
    d->model = new_list(*d);
    d->paper = new_list(*d);
    handle_set(d->mspace, new_handle(*d));
    handle_set(d->pspace, new_handle(*d));
    d->taken.insert(handle_value(d->mspace));
    d->taken.insert(handle_value(d->pspace));
    if (!with_defaults)
        return d;
    adtbunion r;
    for (const char* n : {"BYLAYER", "BYBLOCK", "CONTINUOUS"}) {
        default_row(T_LTYPE, r);
        copy_name(r.ltype.name, AD_NAME, n);
        if (n[0] == 'C')
            copy_name(r.ltype.text, sizeof r.ltype.text, "Solid line");
        add_row(*d, T_LTYPE, r);
    }
    default_row(T_LAYER, r);
    copy_name(r.lay.name, AD_NAME, "0");
    std::memcpy(r.lay.linetypeobjhandle, d->tables[T_LTYPE].rows[2].any.objhandle, 8);
    add_row(*d, T_LAYER, r);
    default_row(T_STYLE, r);
    copy_name(r.shape.name, AD_NAME, "STANDARD");
    add_row(*d, T_STYLE, r);
    default_row(T_APPID, r);
    copy_name(r.app.name, AD_NAME, "ACAD");
    add_row(*d, T_APPID, r);
    default_row(T_DIMSTYLE, r);
    copy_name(r.dimsty.name, AD_NAME, "STANDARD");
    add_row(*d, T_DIMSTYLE, r);
    return d;
}

void default_entity(Drawing& d, adenhdstru& hd, adenunion& en)
{
    const uint16_t type = hd.enttype;
    std::memset(&hd, 0, sizeof hd);
    std::memset(&en, 0, sizeof en);
    hd.enttype = type;
    hd.extrusion[2] = 1.0;
    hd.entltscale = 1.0;
    if (adtbunion* l = find_row(d, T_LAYER, "0"))
        std::memcpy(hd.entlayerobjhandle, l->any.objhandle, 8);
    if (adtbunion* t = find_row(d, T_LTYPE, "BYLAYER"))
        std::memcpy(hd.entltypeobjhandle, t->any.objhandle, 8);
    hd.entcolor = AD_COLOR_BYLAYER;
    switch (type) {
    case AD_ENT_TEXT:
    case AD_ENT_ATTRIB:
    case AD_ENT_ATTDEF: {
        adtdatastru& t = type == AD_ENT_TEXT ? en.text.tdata : en.attrib.tdata;
        t.height = d.hd.textsize;
        t.widthfactor = 1.0;
        if (adtbunion* s = find_row(d, T_STYLE, "STANDARD"))
            std::memcpy(t.shapefileobjhandle, s->any.objhandle, 8);
        break;
    }
    case AD_ENT_MTEXT:
        en.mtext.drawingdir = 1;
        if (adtbunion* s = find_row(d, T_STYLE, "STANDARD"))
            std::memcpy(en.mtext.styleobjhandle, s->any.objhandle, 8);
        break;
    case AD_ENT_INSERT:
        en.insert.xscale = en.insert.yscale = en.insert.zscale = 1.0;
        en.insert.numcols = en.insert.numrows = 1;
        break;
    case AD_ENT_ELLIPSE:
        en.ellipse.minortomajor = 1.0;
        en.ellipse.endparam = 6.283185307179586;
        break;
    case AD_ENT_XLINE:
    case AD_ENT_RAY:
        en.xline.unitvec[0] = 1.0;
        break;
    case AD_ENT_SHAPE:
        en.shape.scale = en.shape.widthfactor = 1.0;
        break;
    case AD_ENT_TOLERANCE:
        en.tolerance.xdir[0] = 1.0;
        break;
    case AD_ENT_MLINE:
        en.mline.scale = 1.0;
        break;
    case AD_ENT_DIMENSION:
        copy_name(en.dimension.dxfname, AD_NAME, "DIMENSION");
        if (adtbunion* s = find_row(d, T_DIMSTYLE, "STANDARD"))
            std::memcpy(en.dimension.dimstyleobjhandle, s->any.objhandle, 8);
        break;
    default:
        break;
    }
}

}  // namespace dk

using namespace dk;

int adInitAd2(int maxdwgs, int a, int b, int c, int d, adctstru** ct)
{
    if (injected("adInitAd2"))
        return 0;
    if (maxdwgs < 1 || maxdwgs > 32767) {
        aderror = AD_ERR_ARGUMENT;
        return 0;
    }
    if (!kit.started) {
        kit.drawings.clear();
        kit.drawings.resize(size_t(maxdwgs));
        kit.controls.assign(size_t(maxdwgs) + 1, adctstru{});
        kit.started = true;
        kit.settings = Settings{{maxdwgs, a, b, c, d}, false, false};
    }
    adct = kit.controls.data();
    if (ct)
        *ct = adct;
    aderror = AD_OK;
    return 1;
}

void adCloseAd2(void)
{
    kit.drawings.clear();
    kit.controls.clear();
    kit.cursors.clear();
    kit.blobs.clear();
    kit.started = false;
    kit.settings.dwgread = kit.settings.dxfread = false;
    adct = nullptr;
}

void adSetupDwgRead(void)
{
    if (kit.started)
        kit.settings.dwgread = true;
}

void adSetupDxfRead(void)
{
    if (kit.started)
        kit.settings.dxfread = true;
}

namespace {

// Why the last load refused its file.
std::string& load_refusal()
{
    static std::string why;
    return why;
}

// The one text of a DWG release not read, for the error and the refusal alike.
static std::string release_refusal(const std::string& release)
{
    return "a DWG drawing of release " + release + " is not read (only AC1009 and AC1012)";
}

// The release named by the last DWG file refused for it.
std::string& dwg_release()
{
    static std::string r;
    return r;
}

// A DWG file starts with its release, "AC10" and two digits; a DXF file never does.
bool is_dwg(const char* path)
{
    char head[6] = {};
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return false;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == 6 && std::memcmp(head, "AC", 2) == 0 && std::isdigit(head[2]) && std::isdigit(head[3]) &&
           std::isdigit(head[4]) && std::isdigit(head[5]);
}

}  // namespace

const char* adLoadRefusal(void) { return load_refusal().c_str(); }

const char* adClassName(AD_DB_HANDLE h, const char* dxfname)
{
    const Drawing* d = drawing(h);
    if (!d || !dxfname)
        return "";
    for (const Object& c : d->classes) {
        const char* cpp = "";
        bool named = false;
        for (const Group& g : c.groups) {
            if (g.code == 1)
                named = same_name(g.value.c_str(), dxfname);
            else if (g.code == 2)
                cpp = g.value.c_str();
        }
        if (named)
            return cpp;
    }
    return "";
}

const char* adLoadNote(AD_DB_HANDLE h, int i)
{
    const Drawing* d = drawing(h);
    return d && i >= 0 && size_t(i) < d->read_notes.size() ? d->read_notes[size_t(i)].c_str() : nullptr;
}

const char* adErrorStr(int code)
{
    static const char* const texts[] = {
        "no error",
        "the drawing kit is not started",
        "the file cannot be opened",
        "the file is not a drawing that can be read",
        "not enough memory",
        "the kind of the file cannot be determined",
        "no drawing has this handle",
        "an entry of that name or handle exists",
        "the file could not be written",
        "this file type or release cannot be read or saved",
        "failure asked for by the test switch",
        "bad argument",
    };
    if (code == AD_ERR_RELEASE) {
        static std::string text;
        text = release_refusal(dwg_release());
        return text.c_str();
    }
    if (code < 0 || size_t(code) >= sizeof texts / sizeof texts[0])
        return "unknown error";
    return texts[code];
}

AD_DB_HANDLE adLoadFile(const char* path, int loadmode)
{
    if (injected("adLoadFile"))
        return 0;
    if (!kit.started) {
        aderror = AD_ERR_NOT_STARTED;
        return 0;
    }
    // Large blocks of the reading stay mapped blocks of their own, given back when freed: glibc
    // would otherwise raise its threshold once one is freed and put those of the next load on
    // the heap, among the piece's blocks, where they stay.
    static const bool fixed = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
    (void)fixed;
    int err = AD_OK;
    std::unique_ptr<Drawing> d;
    std::string& why = load_refusal();
    why.clear();
    if (is_dwg(path)) {
        std::string release;
        d = read_dwg(path, err, release);
        if (err == AD_ERR_RELEASE) {
            dwg_release() = release;
            why = release_refusal(release);
        } else if (!d && err != AD_ERR_MEMORY && err != AD_ERR_OPEN) {
            why = "the DWG drawing is damaged";
        }
    } else {
        d = read_dxf(path, err, why);
    }
    // What the reading used and freed goes back to the system before the caller converts the
    // drawing: the caller's own blocks do not come from the same heap.
    malloc_trim(0);
    if (!d) {
        aderror = err;
        return 0;
    }
    d->loadmode = loadmode;
    return attach(std::move(d));
}

AD_DB_HANDLE adNewFile(void)
{
    if (injected("adNewFile"))
        return 0;
    if (!kit.started) {
        aderror = AD_ERR_NOT_STARTED;
        return 0;
    }
    return attach(new_drawing(true));
}

int adSaveFile(AD_DB_HANDLE h, const char* path, int filetype, int version, int a, int b, int c,
               int e)
{
    Drawing* d = drawing(h);
    if (!d || injected("adSaveFile"))
        return 0;
    const int options[4] = {a, b, c, e};
    std::memcpy(d->saveoptions, options, sizeof options);
    if ((filetype != AD_DXF && filetype != AD_DWG) || (version != AD_ACAD12 && version != AD_ACAD13)) {
        aderror = AD_ERR_VERSION;
        return 0;
    }
    if (!path || !path[0] || strlen(path) >= AD_PATH) {
        aderror = AD_ERR_ARGUMENT;
        return 0;
    }
    // Written beside, then renamed over: a failed save leaves no partial file.
    std::string tmp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        aderror = AD_ERR_OPEN;
        return 0;
    }
    std::FILE* f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        unlink(tmp.c_str());
        aderror = AD_ERR_OPEN;
        return 0;
    }
    if (ad_Saveometer)
        ad_Saveometer(0);
    bool ok;
    if (filetype == AD_DWG) {
        d->notes.clear();
        ok = version == AD_ACAD12 ? write_dwg12(*d, f) : write_dwg(*d, f);
    } else {
        ok = write_dxf(*d, f, version);
    }
    ok = ok && !injected("adSaveFile.write");
    ok = (std::fflush(f) == 0) && ok;
    ok = ok && fsync(fd) == 0;
    ok = (std::fclose(f) == 0) && ok;
    if (ok)
        ok = chmod(tmp.c_str(), file_mode()) == 0 && rename(tmp.c_str(), path) == 0;
    if (ok)
        sync_folder(path);
    if (!ok) {
        unlink(tmp.c_str());
        aderror = AD_ERR_WRITE;
        return 0;
    }
    if (ad_Saveometer)
        ad_Saveometer(100);
    aderror = AD_OK;
    return 1;
}

int adCloseFile(AD_DB_HANDLE h)
{
    if (!drawing(h) || injected("adCloseFile"))
        return 0;
    kit.drawings[h - 1].reset();
    kit.controls[h] = adctstru{};
    return 1;
}

int adReadHeaderBlock(AD_DB_HANDLE h, adhdstru* hd)
{
    Drawing* d = drawing(h);
    if (!d || !hd)
        return 0;
    *hd = d->hd;
    handle_set(hd->handseed, d->seed);
    return 1;
}

int adWriteHeaderBlock(AD_DB_HANDLE h, const adhdstru* hd)
{
    Drawing* d = drawing(h);
    if (!d || !hd || injected("adWriteHeaderBlock"))
        return 0;
    const uint64_t seed = d->seed;
    d->hd = *hd;
    d->hd.acadver[sizeof d->hd.acadver - 1] = 0;
    d->hd.dwgcodepage[sizeof d->hd.dwgcodepage - 1] = 0;
    d->seed = std::max(seed, handle_value(hd->handseed));
    return 1;
}

int adGenerateObjhandle(AD_DB_HANDLE h, AD_OBJHANDLE out)
{
    Drawing* d = drawing(h);
    if (!d)
        return 0;
    handle_set(out, new_handle(*d));
    return 1;
}

namespace {

Table* table(AD_DB_HANDLE h, TableKind t)
{
    Drawing* d = drawing(h);
    return d ? &d->tables[t] : nullptr;
}

void start_get(AD_DB_HANDLE h, TableKind t)
{
    if (Table* tb = table(h, t))
        tb->next = 0;
}

long num(AD_DB_HANDLE h, TableKind t)
{
    Table* tb = table(h, t);
    return tb ? long(tb->rows.size()) : 0;
}

int get(AD_DB_HANDLE h, TableKind t, adtbunion* out)
{
    Table* tb = table(h, t);
    if (!tb || !out || tb->next >= tb->rows.size())
        return 0;
    *out = tb->rows[tb->next++];
    return 1;
}

int add(AD_DB_HANDLE h, TableKind t, adtbunion* in, const char* call)
{
    Drawing* d = drawing(h);
    if (!d || !in || injected(call))
        return 0;
    adtbunion row = *in;
    if (!add_row(*d, t, row))
        return 0;
    *in = row;
    return 1;
}

}  // namespace

#define AD_TABLE_BODIES(T, K)                                                                     \
    void adStart##T##Get(AD_DB_HANDLE h) { start_get(h, K); }                                     \
    long adNum##T##s(AD_DB_HANDLE h) { return num(h, K); }                                        \
    int adGet##T(AD_DB_HANDLE h, adtbunion* tb) { return get(h, K, tb); }                         \
    int adAdd##T(AD_DB_HANDLE h, adtbunion* tb) { return add(h, K, tb, "adAdd" #T); }             \
    void adSetDefault##T(adtbunion* tb)                                                           \
    {                                                                                             \
        if (tb)                                                                                   \
            default_row(K, *tb);                                                                  \
    }
AD_TABLE_BODIES(Linetype, T_LTYPE)
AD_TABLE_BODIES(Layer, T_LAYER)
AD_TABLE_BODIES(Shapefile, T_STYLE)
AD_TABLE_BODIES(Ucs, T_UCS)
AD_TABLE_BODIES(Blockheader, T_BLKH)
AD_TABLE_BODIES(Regapp, T_APPID)
AD_TABLE_BODIES(Dimstyle, T_DIMSTYLE)
AD_TABLE_BODIES(Vport, T_VPORT)
AD_TABLE_BODIES(View, T_VIEW)
#undef AD_TABLE_BODIES

int adSeekBlockheader(AD_DB_HANDLE h, const AD_OBJHANDLE handle, adtbunion* tb)
{
    Drawing* d = drawing(h);
    if (!d || !tb)
        return 0;
    adtbunion* r = find_row(*d, T_BLKH, handle);
    if (!r)
        return 0;
    *tb = *r;
    return 1;
}

AD_VMADDR adEntityList(AD_DB_HANDLE h, const AD_OBJHANDLE blkhandle)
{
    Drawing* d = drawing(h);
    if (!d)
        return nullptr;
    if (std::memcmp(blkhandle, d->mspace, 8) == 0)
        return d->model;
    if (std::memcmp(blkhandle, d->pspace, 8) == 0)
        return d->paper;
    adtbunion* r = find_row(*d, T_BLKH, blkhandle);
    return r ? r->blkh.entitylist : nullptr;
}

void adStartEntityGet(AD_VMADDR list)
{
    if (list)
        static_cast<EntList*>(list)->next = 0;
}

long adTellEntityGet(AD_VMADDR list)
{
    return list ? long(static_cast<EntList*>(list)->next) : 0;
}

void adSeekEntityGet(AD_VMADDR list, long position)
{
    auto* l = static_cast<EntList*>(list);
    if (l)
        l->next = position < 0 ? 0 : std::min(size_t(position), l->ents.size());
}

int adGetEntity(AD_VMADDR list, adenhdstru* hd, adenunion* en)
{
    auto* l = static_cast<EntList*>(list);
    if (!l || !hd || !en || l->next >= l->ents.size())
        return 0;
    const Entity& e = l->ents[l->next++];
    *hd = e.hd;
    e.en.copy_to(*en);
    return 1;
}

void adSetEntityDefaults(AD_DB_HANDLE h, adenhdstru* hd, adenunion* en)
{
    Drawing* d = drawing(h);
    if (d && hd && en)
        default_entity(*d, *hd, *en);
}

int adAddEntityToList(AD_DB_HANDLE h, AD_VMADDR list, adenhdstru* hd, adenunion* en)
{
    Drawing* d = drawing(h);
    if (!d || !list || !hd || !en || injected("adAddEntityToList"))
        return 0;
    bool known = false;
    for (auto& l : d->lists)
        known = known || l.get() == list;
    if (!known) {
        aderror = AD_ERR_ARGUMENT;
        return 0;
    }
    uint64_t v = handle_value(hd->enthandle);
    if (v != 0 && d->taken.count(v)) {
        aderror = AD_ERR_DUPLICATE;
        return 0;
    }
    if (v == 0) {
        v = new_handle(*d);
        handle_set(hd->enthandle, v);
    }
    d->taken.insert(v);
    if (v >= d->seed)
        d->seed = v + 1;
    Entity e{*hd, Body(*en), {}};
    if (hd->enttype == AD_ENT_BLOCK)
        e.en->block.name2[AD_NAME - 1] = 0;
    append(*static_cast<EntList*>(list), std::move(e));
    return 1;
}

AD_VMADDR adCreateBlob(void) { return make_blob(); }

AD_VMADDR adStartBlobRead(AD_VMADDR blob)
{
    if (!blob)
        return nullptr;
    kit.cursors.push_back(BlobCursor{static_cast<Blob*>(blob), 0});
    return &kit.cursors.back();
}

int adReadExtendeddata(AD_VMADDR ctl, adxdstru* xd)
{
    auto* c = static_cast<BlobCursor*>(ctl);
    if (!c || !xd || c->next >= c->blob->items.size())
        return 0;
    *xd = c->blob->items[c->next++];
    return 1;
}

namespace {

// The next item of a variable-length blob when it has that code.
const adxdstru* next_item(AD_VMADDR ctl, int code)
{
    auto* c = static_cast<BlobCursor*>(ctl);
    if (!c || c->next >= c->blob->items.size() || c->blob->items[c->next].xddxfnumber != code)
        return nullptr;
    return &c->blob->items[c->next++];
}

int read_real(AD_VMADDR ctl, int code, double* v)
{
    const adxdstru* x = next_item(ctl, code);
    if (!x || !v)
        return 0;
    *v = x->xddata.xdreal;
    return 1;
}

int read_point(AD_VMADDR ctl, int code, double* p)
{
    const adxdstru* x = next_item(ctl, code);
    if (!x || !p)
        return 0;
    std::memcpy(p, x->xddata.xdpoint, sizeof x->xddata.xdpoint);
    return 1;
}

}  // namespace

int adReadSplineKnot(AD_VMADDR ctl, double* knot) { return read_real(ctl, 40, knot); }
int adReadSplineCtlpt(AD_VMADDR ctl, double* pt) { return read_point(ctl, 10, pt); }
int adReadSplineWeight(AD_VMADDR ctl, double* weight) { return read_real(ctl, 41, weight); }
int adReadSplineFitpt(AD_VMADDR ctl, double* pt) { return read_point(ctl, 11, pt); }
int adReadLeaderPoint(AD_VMADDR ctl, double* pt) { return read_point(ctl, 10, pt); }

int adReadMtextBlock(AD_VMADDR ctl, char str[AD_TEXT])
{
    auto* c = static_cast<BlobCursor*>(ctl);
    if (!c || !c->blob || c->next >= c->blob->items.size())
        return 0;
    const adxdstru& x = c->blob->items[c->next++];
    if (str)
        copy_name(str, AD_TEXT, std::string(x.xddata.xdstring, strnlen(x.xddata.xdstring, AD_TEXT)));
    return 1;
}

namespace {

int read_short(AD_VMADDR ctl, int code, int16_t* v)
{
    const adxdstru* x = next_item(ctl, code);
    if (!x || !v)
        return 0;
    *v = x->xddata.xdint;
    return 1;
}

}  // namespace

int adReadMlineVertpts(AD_VMADDR ctl, double* vertex, double* direction, double* miter)
{
    return vertex && direction && miter && read_point(ctl, 11, vertex) && read_point(ctl, 12, direction) &&
           read_point(ctl, 13, miter);
}
int adReadNumMlineSegparms(AD_VMADDR ctl, int16_t* n) { return read_short(ctl, 74, n); }
int adReadMlineSegparm(AD_VMADDR ctl, double* parm) { return read_real(ctl, 41, parm); }
int adReadNumMlineAreafillparms(AD_VMADDR ctl, int16_t* n) { return read_short(ctl, 75, n); }
int adReadMlineAreafillparm(AD_VMADDR ctl, double* parm) { return read_real(ctl, 42, parm); }

int adReadMlstyleSeginfo(AD_VMADDR ctl, double* offset, int16_t* color, AD_OBJHANDLE ltype)
{
    if (!offset || !color || !ltype || !read_real(ctl, 49, offset) || !read_short(ctl, 62, color))
        return 0;
    const adxdstru* x = next_item(ctl, 6);
    if (!x)
        return 0;
    std::memcpy(ltype, x->xddata.xdhandle, 8);
    return 1;
}

void adEndBlobRead(AD_VMADDR ctl)
{
    kit.cursors.remove_if([ctl](const BlobCursor& c) { return &c == ctl; });
}

AD_VMADDR adStartBlobWrite(AD_VMADDR blob) { return adStartBlobRead(blob); }

int adWriteExtendeddata(AD_VMADDR ctl, const adxdstru* xd)
{
    auto* c = static_cast<BlobCursor*>(ctl);
    if (!c || !xd || injected("adWriteExtendeddata"))
        return 0;
    adxdstru item = *xd;
    item.xddata.xdstring[AD_TEXT - 1] = 0;
    if (item.xdbindatalength < 0 || item.xdbindatalength > 127)
        item.xdbindatalength = 127;
    c->blob->items.push_back(item);
    return 1;
}

void adEndBlobWrite(AD_VMADDR ctl) { adEndBlobRead(ctl); }

void adStartObjectGet(AD_DB_HANDLE h)
{
    if (Drawing* d = drawing(h))
        d->nextobject = 0;
}

int adNextObjectType(AD_DB_HANDLE h)
{
    Drawing* d = drawing(h);
    if (!d || d->nextobject >= d->objects.size())
        return 0;
    const std::string& t = d->objects[d->nextobject].type;
    return t == "DICTIONARY" ? AD_OBJ_DICTIONARY
           : t == "MLINESTYLE" ? AD_OBJ_MLINESTYLE
           : t == "GROUP"      ? AD_OBJ_GROUP
                               : AD_OBJ_ZOMBIE;
}

namespace {

int next_object(AD_DB_HANDLE h, char* name, AD_OBJHANDLE handle)
{
    Drawing* d = drawing(h);
    if (!d || d->nextobject >= d->objects.size())
        return 0;
    const Object& o = d->objects[d->nextobject++];
    if (name)
        copy_name(name, AD_NAME, o.type);
    if (handle)
        std::memcpy(handle, o.handle, 8);
    return 1;
}

}  // namespace

int adGetMlstyle(AD_DB_HANDLE h, char name[AD_NAME], AD_OBJHANDLE handle, admlstylestru* ml)
{
    Drawing* d = drawing(h);
    if (!d || d->nextobject >= d->objects.size())
        return 0;
    if (ml)
        *ml = d->objects[d->nextobject].mlstyle;
    return next_object(h, name, handle);
}

// Dictionaries, groups and objects kept whole: their records from their groups.
namespace dk {

uint64_t hex_handle(const std::string& v)
{
    size_t a = 0, e = v.size();
    while (a < e && (v[a] == ' ' || v[a] == '\t'))
        a++;
    while (e > a && (v[e - 1] == ' ' || v[e - 1] == '\t' || v[e - 1] == '\r'))
        e--;
    if (a == e || e - a > 16)
        return 0;
    uint64_t x = 0;
    for (size_t i = a; i < e; i++) {
        const int c = v[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0)
            return 0;
        x = (x << 4) | uint64_t(d);
    }
    return x;
}

namespace {

bool handle_code(int c) { return (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || (c == 480 || c == 481); }

// Bytes of a group's value as the format holds it.
long value_bytes(int c, const std::string& v)
{
    if (c >= 160 && c <= 169)
        return 8;
    if ((c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469))
        return 8;
    if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 279) || (c >= 400 && c <= 409))
        return 2;
    if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459))
        return 4;
    if (c >= 280 && c <= 299)
        return 1;
    if (c >= 310 && c <= 319)
        return long(v.size() / 2);
    return 3 + long(v.size());
}

}  // namespace

Parts parts_of(const std::vector<Group>& g, bool entity)
{
    Parts p;
    bool braces = false, reactors = false, owned = false;
    int markers = 0;
    const bool marked = std::any_of(g.begin(), g.end(), [](const Group& x) { return x.code == 100; });
    for (const Group& x : g) {
        const int c = x.code;
        if (c >= 1000)
            break;
        if (c == 102) {
            braces = !x.value.empty() && x.value[0] == '{';
            reactors = braces && x.value == "{ACAD_REACTORS";
            continue;
        }
        if (braces) {
            if (reactors && c == 330)
                p.reactors.push_back(hex_handle(x.value));
            continue;
        }
        if (c == 100) {
            markers++;
            continue;
        }
        if (c == 5 || (c == 330 && !owned && markers == 0)) {
            owned = owned || c == 330;
            continue;
        }
        // An entity's own data starts after its entity subclass; without markers after its
        // common groups.
        if (entity && (marked ? markers < 2 : (c == 8 || c == 6 || c == 62 || c == 67 || c == 39 || c == 48 || c == 60)))
            continue;
        if (handle_code(c))
            p.ids.push_back({c, hex_handle(x.value)});
        else
            p.bytes += 2 + value_bytes(c, x.value);
    }
    return p;
}

namespace {

Blob* handles_blob(Drawing& d, int code, const std::vector<uint64_t>& hs)
{
    Blob* b = make_blob(d);
    adxdstru x{};
    x.xddxfnumber = int16_t(code);
    for (uint64_t v : hs) {
        handle_set(x.xddata.xdhandle, v);
        b->items.push_back(x);
    }
    return b;
}

// The object about to be read, null after the last.
const Object* next_of(AD_DB_HANDLE h, Drawing** dw)
{
    Drawing* d = drawing(h);
    *dw = d;
    return d && d->nextobject < d->objects.size() ? &d->objects[d->nextobject] : nullptr;
}

// The class number of a kind: its place in the CLASSES section from 500 on, else the format's
// own type of the kinds that have one, else 0.
int class_of(const Drawing& d, const std::string& type)
{
    for (size_t i = 0; i < d.classes.size(); i++)
        for (const Group& x : d.classes[i].groups)
            if (x.code == 1 && x.value == type)
                return int(500 + i);
    return type == "XRECORD" ? 79 : type == "ACDBPLACEHOLDER" ? 80 : type == "LAYOUT" ? 82 : 0;
}

}  // namespace

}  // namespace dk

int adGetDictionaryObject(AD_DB_HANDLE h, char name[AD_NAME], AD_OBJHANDLE handle, addictstru* dict)
{
    Drawing* d;
    const Object* o = next_of(h, &d);
    if (!o)
        return 0;
    if (dict) {
        std::memset(dict, 0, sizeof *dict);
        std::memcpy(dict->objhandle, o->handle, 8);
        Blob* items = make_blob(*d);
        adxdstru x{};
        bool braces = false;
        for (size_t i = 0; i < o->groups.size(); i++) {
            const Group& g = o->groups[i];
            if (g.code == 102)
                braces = !g.value.empty() && g.value[0] == '{';
            if (braces || g.code != 3 || i + 1 >= o->groups.size() ||
                (o->groups[i + 1].code != 350 && o->groups[i + 1].code != 360))
                continue;
            std::memset(&x, 0, sizeof x);
            x.xddxfnumber = 3;
            copy_name(x.xddata.xdstring, AD_TEXT, g.value);
            items->items.push_back(x);
            x.xddxfnumber = int16_t(o->groups[i + 1].code);
            handle_set(x.xddata.xdhandle, hex_handle(o->groups[i + 1].value));
            items->items.push_back(x);
            dict->numitems++;
        }
        dict->itemblob = items;
        const Parts p = parts_of(o->groups, false);
        dict->numreactors = int32_t(p.reactors.size());
        dict->reactorblob = handles_blob(*d, 330, p.reactors);
    }
    return next_object(h, name, handle);
}

int adGetGroup(AD_DB_HANDLE h, char name[AD_NAME], AD_OBJHANDLE handle, adgroupstru* group)
{
    Drawing* d;
    const Object* o = next_of(h, &d);
    if (!o)
        return 0;
    if (group) {
        std::memset(group, 0, sizeof *group);
        std::memcpy(group->objhandle, o->handle, 8);
        std::vector<uint64_t> entries;
        for (const Group& g : o->groups) {
            if (g.code == 300)
                copy_name(group->description, AD_TEXT, g.value);
            else if (g.code == 70)
                group->unnamed = int16_t(std::atoi(g.value.c_str()));
            else if (g.code == 71)
                group->selectable = int16_t(std::atoi(g.value.c_str()));
            else if (g.code == 340)
                entries.push_back(hex_handle(g.value));
        }
        group->numentries = int32_t(entries.size());
        group->entryblob = handles_blob(*d, 340, entries);
    }
    return next_object(h, name, handle);
}

int adGetZombieObject(AD_DB_HANDLE h, char name[AD_NAME], AD_OBJHANDLE handle, adzombieobjstru* zombie)
{
    Drawing* d;
    const Object* o = next_of(h, &d);
    if (!o)
        return 0;
    if (zombie) {
        std::memset(zombie, 0, sizeof *zombie);
        std::memcpy(zombie->objhandle, o->handle, 8);
        copy_name(zombie->dxfname, AD_NAME, o->type);
        zombie->classid = int16_t(class_of(*d, o->type));
        const Parts p = parts_of(o->groups, false);
        zombie->numreactors = int32_t(p.reactors.size());
        zombie->reactorblob = handles_blob(*d, 330, p.reactors);
        zombie->databits = int32_t(8 * p.bytes);
        zombie->numobjids = int32_t(p.ids.size());
        Blob* ids = make_blob(*d);
        adxdstru x{};
        for (const auto& [code, v] : p.ids) {
            x.xddxfnumber = int16_t(code);
            handle_set(x.xddata.xdhandle, v);
            ids->items.push_back(x);
        }
        zombie->objidblob = ids;
    }
    return next_object(h, name, handle);
}

namespace {

// The next item of a blob of handles.
int read_handle(AD_VMADDR ctl, AD_OBJHANDLE handle, bool any, int code)
{
    auto* c = static_cast<BlobCursor*>(ctl);
    if (!c || c->next >= c->blob->items.size())
        return 0;
    const adxdstru& x = c->blob->items[c->next];
    if (!any && x.xddxfnumber != code)
        return 0;
    c->next++;
    if (handle)
        std::memcpy(handle, x.xddata.xdhandle, 8);
    return 1;
}

}  // namespace

int adReadDictionaryItem(AD_VMADDR ctl, char name[AD_TEXT], AD_OBJHANDLE handle)
{
    auto* c = static_cast<BlobCursor*>(ctl);
    if (!c || c->next + 1 >= c->blob->items.size() || c->blob->items[c->next].xddxfnumber != 3)
        return 0;
    if (name)
        copy_name(name, AD_TEXT, c->blob->items[c->next].xddata.xdstring);
    c->next++;
    return read_handle(ctl, handle, true, 0);
}

int adReadDictionaryReactor(AD_VMADDR ctl, AD_OBJHANDLE handle) { return read_handle(ctl, handle, false, 330); }
int adReadGroupEntryHandle(AD_VMADDR ctl, AD_OBJHANDLE handle) { return read_handle(ctl, handle, false, 340); }
int adReadZombieObjectReactor(AD_VMADDR ctl, AD_OBJHANDLE handle) { return read_handle(ctl, handle, true, 0); }
int adReadZombieEntityObjid(AD_VMADDR ctl, AD_OBJHANDLE handle) { return read_handle(ctl, handle, true, 0); }

int adReadAcisString(AD_VMADDR ctl, char str[AD_TEXTSTR])
{
    auto* c = static_cast<BlobCursor*>(ctl);
    if (!c || c->next >= c->blob->items.size() || c->blob->items[c->next].xddxfnumber != 1)
        return 0;
    // A line and the pieces that continue it.
    std::string line = c->blob->items[c->next++].xddata.xdstring;
    while (c->next < c->blob->items.size() && c->blob->items[c->next].xddxfnumber == 3)
        line += c->blob->items[c->next++].xddata.xdstring;
    if (str)
        copy_name(str, AD_TEXTSTR, line);
    return 1;
}
