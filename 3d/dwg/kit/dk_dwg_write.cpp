// The DWG release 13 writer: the kit's drawing as file header, header variables, classes, objects and object map.
#include "dk_dwg_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace dk {

namespace {

using namespace dwg;

// One Writer makes one file: run() first lays out the objects through plan(), which fills body_
// and placed_, and then assembles the sections around them. Handles are settled along the way, so
// the header variables, which hold the control handles and the next free handle, can be made only
// after plan() has finished. The drawing is held by const reference and must outlive the Writer,
// since objects_ and block_base_ point into data that is not copied.
class Writer {
public:
    explicit Writer(const Drawing& d) : d_(d), seed_(d.seed) {}

    // Builds the file in memory from front to back, leaving zeros for the file header and filling
    // them in at the end, when the place and size of the other parts are known. Meant to be called
    // once for a Writer, because body_, placed_, notes_ and the handle counter keep growing.
    std::vector<uint8_t> run()
    {
        // Must come before header(): it gives out the handles that header() writes, and moves
        // seed_ past them.
        plan();
        // Room for the file header: 0x19 bytes of fixed fields, three locator records of 9 bytes,
        // a 2-byte CRC and a 16-byte end sentinel, 70 bytes in all. The header variables therefore
        // start at offset 70.
        std::vector<uint8_t> out(0x19 + 3 * 9 + 2 + 16, 0);
        // Header variables.
        const size_t header_at = out.size();
        append_section(out, S_HEADER, S_HEADER_END, header());
        const size_t classes_at = out.size();
        append_section(out, S_CLASSES, S_CLASSES_END, classes());
        // Objects, each placed where the map says.
        const size_t base = out.size();
        out.insert(out.end(), body_.begin(), body_.end());
        // The objects were made in the order build() met them, but the map stores steps between
        // handles, so the pairs are put in rising handle order first. The bytes in body_ stay
        // where they are.
        std::sort(placed_.begin(), placed_.end());
        std::vector<std::pair<uint64_t, size_t>> where;
        where.reserve(placed_.size());
        // finish() noted offsets from the start of body_; the map needs offsets from the start of
        // the file.
        for (const auto& [h, at] : placed_)
            where.push_back({h, base + at});
        const size_t map_at = out.size();
        object_map(out, where);
        const size_t map_size = out.size() - map_at;
        // File header.
        std::memcpy(out.data(), "AC1012", 6);
        out[0x0C] = 1;
        put_le(out, 0x13, 30, 2);  // code page ANSI_1252
        // The number of locator records that follow from 0x19 on, which has to agree with the loop
        // below and with the room set aside above.
        put_le(out, 0x15, 3, 4);
        // Start and length of the header variables, of the classes and of the object map. Both
        // sentinels of a section count in its length. The classes' length reaches to the first
        // object, and the objects themselves get no record, being found through the map.
        const size_t loc[3][2] = {{header_at, classes_at - header_at},
                                  {classes_at, objects_start(where, map_at) - classes_at},
                                  {map_at, map_size}};
        // A record is one byte of number, four of address and four of length, low byte first, so
        // record 1 starts at 0x19 + 9 = 0x22.
        for (int i = 0; i < 3; i++) {
            out[0x19 + 9 * i] = uint8_t(i);
            put_le(out, 0x19 + 9 * i + 1, loc[i][0], 4);
            put_le(out, 0x19 + 9 * i + 5, loc[i][1], 4);
        }
        // Covers everything before the CRC itself, so it has to be taken after the last locator is
        // filled in. A field changed later would no longer agree with it.
        const uint16_t crc = crc16(out.data(), 0x19 + 27, 0) ^ 0xA598;
        put_le(out, 0x19 + 27, crc, 2);
        std::memcpy(out.data() + 0x19 + 29, S_FILE_END, 16);
        return out;
    }

    const std::vector<std::string>& notes() const { return notes_; }

private:
    // A table's control object: its handle, its object type and the handles of the rows it lists.
    // The place of a row in entries is also the number that ltype_index() gives for a line type.
    struct Ctl {
        uint64_t handle;
        int type;
        std::vector<uint64_t> entries;
    };

    // Overwrites n bytes in place, low byte first, and does not grow the vector, so the bytes must
    // be there already.
    static void put_le(std::vector<uint8_t>& out, size_t at, uint64_t v, int n)
    {
        for (int i = 0; i < n; i++)
            out[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    // The lowest object offset in the file. The pairs come sorted by handle, not by offset, hence
    // the search through them. With no objects the result is map_at, the place where the objects
    // would end.
    static size_t objects_start(const std::vector<std::pair<uint64_t, size_t>>& where, size_t map_at)
    {
        size_t first = map_at;
        for (const auto& [h, at] : where)
            first = std::min(first, at);
        return first;
    }

    // Sentinel, size, data, CRC of size and data, end sentinel.
    static void append_section(std::vector<uint8_t>& out, const uint8_t* s, const uint8_t* e, const BitOut& bits)
    {
        out.insert(out.end(), s, s + 16);
        // Taken after the sentinel, so that the CRC below starts at the size field and leaves the
        // sentinel out.
        const size_t start = out.size();
        const uint32_t n = uint32_t(bits.b.size());
        for (int i = 0; i < 4; i++)
            out.push_back(uint8_t(n >> (8 * i)));
        out.insert(out.end(), bits.b.begin(), bits.b.end());
        const uint16_t crc = crc16(out.data() + start, out.size() - start, 0xC0C1);
        // Low byte first here, unlike the CRCs of the object map.
        out.push_back(uint8_t(crc));
        out.push_back(uint8_t(crc >> 8));
        out.insert(out.end(), e, e + 16);
    }

    // Runs of handle and offset steps, each run at most 2032 bytes with its size and CRC, both
    // most significant byte first; an empty run ends the map.
    static void object_map(std::vector<uint8_t>& out, const std::vector<std::pair<uint64_t, size_t>>& where)
    {
        // A signed number in groups of seven bits, lowest first, with 0x80 on the bytes that have
        // a successor. The last byte gives up 0x40 for the sign and has six bits of value, which
        // is why the loop goes on down to 0x40 and not 0x80. So 300 becomes AC 02, -20 becomes 54,
        // and 100 needs two bytes, E4 00.
        auto mc = [](std::vector<uint8_t>& v, int64_t x) {
            const bool neg = x < 0;
            uint64_t u = uint64_t(neg ? -x : x);
            while (u >= 0x40) {
                v.push_back(uint8_t(0x80 | (u & 0x7f)));
                u >>= 7;
            }
            v.push_back(uint8_t(u | (neg ? 0x40 : 0)));
        };
        // Appends the run with its size and CRC, then empties it for the next. The size counts its
        // own two bytes but not the CRC, so an empty run has size 2.
        auto flush = [&](std::vector<uint8_t>& run) {
            const size_t start = out.size();
            const size_t n = run.size() + 2;
            out.push_back(uint8_t(n >> 8));
            out.push_back(uint8_t(n));
            out.insert(out.end(), run.begin(), run.end());
            const uint16_t crc = crc16(out.data() + start, out.size() - start, 0xC0C1);
            out.push_back(uint8_t(crc >> 8));
            out.push_back(uint8_t(crc));
            run.clear();
        };
        std::vector<uint8_t> run;
        uint64_t lasth = 0;
        int64_t lastat = 0;
        for (const auto& [h, at] : where) {
            std::vector<uint8_t> pair;
            // The handles are sorted, so this step is not negative. The offset step can be: for
            // handle 0x10 at 100 and then 0x12 at 80, the second pair is +2 and -20.
            mc(pair, int64_t(h - lasth));
            mc(pair, int64_t(at) - lastat);
            // The limit counts the two size bytes, as the size field does. A pair is not split: if
            // it does not fit, it opens the next run.
            if (run.size() + pair.size() + 2 > 2032) {
                flush(run);
                pair.clear();
                // Steps start again from zero in a new run, so the pair is coded anew from the
                // full handle and the full offset. Keeping the steps worked out against the
                // previous run would misplace every object after this point.
                lasth = 0;
                lastat = 0;
                mc(pair, int64_t(h));
                mc(pair, int64_t(at));
            }
            run.insert(run.end(), pair.begin(), pair.end());
            lasth = h;
            lastat = int64_t(at);
        }
        if (!run.empty())
            flush(run);
        // By now the run is empty, so this writes the closing run. With no objects it is the whole
        // map.
        flush(run);
    }

    // The next free handle, counted on from the drawing's seed. The drawing's own seed stays as it
    // was; the header stores the advanced value.
    uint64_t fresh() { return seed_++; }

    // Handles of what the file needs beyond the drawing's own.
    void plan()
    {
        // Indexed by table kind, so the order must be that of TableKind. The row types in tables()
        // follow the same order.
        static const int tables[T_COUNT] = {TY_LTYPE_CONTROL, TY_LAYER_CONTROL, TY_STYLE_CONTROL, TY_UCS_CONTROL,
                                            TY_BLOCK_CONTROL, TY_APPID_CONTROL, TY_DIMSTYLE_CONTROL,
                                            TY_VPORT_CONTROL, TY_VIEW_CONTROL};
        for (int t = 0; t < T_COUNT; t++) {
            ctl_[t] = Ctl{fresh(), tables[t], {}};
            // Purged rows are left out here just as tables() leaves them out, so the control does
            // not list a row that is not written. Model and paper space are left out too, because
            // controls() names them apart from the counted entries.
            for (const adtbunion& r : d_.tables[t].rows)
                if (!r.any.purgedflag && !(t == T_BLKH && is_space(r)))
                    ctl_[t].entries.push_back(handle_value(r.any.objhandle));
        }
        vpeh_ = fresh();
        nod_ = fresh();
        groups_ = fresh();
        mlstyles_ = fresh();
        // Index 0 is model space and 1 is paper space throughout the class. Both handles must be
        // set before build(), which tells the spaces from ordinary blocks by them.
        for (int s = 0; s < 2; s++) {
            space_[s] = handle_value(s == 0 ? d_.mspace : d_.pspace);
        }
        // May replace nod_, groups_ and mlstyles_ by the handles of the drawing's own
        // dictionaries, so it has to run after the new ones are given out and before build()
        // writes them.
        kept_objects();
        build();
    }

    // Goes by handle and not by name, so a row that shares a handle with either space counts as
    // that space.
    bool is_space(const adtbunion& r) const
    {
        const uint64_t h = handle_value(r.any.objhandle);
        return h == handle_value(d_.mspace) || h == handle_value(d_.pspace);
    }

    // A layer's line type: BYLAYER or BYBLOCK mean nothing for a layer, and are written as
    // CONTINUOUS, as in DXF.
    uint64_t layer_ltype(const AD_OBJHANDLE h) const
    {
        const uint64_t v = handle_value(h);
        // A handle of 0 is tested first, because ltype_handle() also gives 0 for a name it does
        // not find and the two would seem to match. If the drawing has no CONTINUOUS, the layer
        // keeps the handle it had.
        if (v != 0 && (v == ltype_handle("BYLAYER") || v == ltype_handle("BYBLOCK")))
            if (const uint64_t c = ltype_handle("CONTINUOUS"))
                return c;
        return v;
    }
    // The handle of the first line type row with this name, or 0 when there is none. The caller
    // writes that 0 as a null handle.
    uint64_t ltype_handle(const char* name) const
    {
        for (const adtbunion& r : d_.tables[T_LTYPE].rows)
            if (same_name(r.any.name, name))
                return handle_value(r.any.objhandle);
        return 0;
    }
    uint64_t row_handle(TableKind t, const char* name) const
    {
        for (const adtbunion& r : d_.tables[t].rows)
            if (same_name(r.any.name, name))
                return handle_value(r.any.objhandle);
        return 0;
    }

    // The header variables as one run of bits. Nothing in it is tagged, so a reader finds a value
    // by its place alone: adding, dropping or reordering a write, or changing its kind, shifts
    // everything after it. Scale, text size, base point, extents and limits come from the drawing;
    // much of the rest is fixed.
    BitOut header()
    {
        BitOut b;
        const adhdstru& h = d_.hd;
        b.BD(412148564080.0);
        b.BD(1);
        b.BD(1);
        b.BD(1);
        for (int i = 0; i < 4; i++)
            b.TV("");
        b.BL(24);
        b.BL(0);
        b.BS(0);
        b.H(5, 0);  // current viewport entity header
        const bool flags[] = {false, true, false,  // DIMASO DIMSHO DIMSAV
                              false, false, true, true, false, true, false,  // PLINEGEN ... LIMCHECK
                              false, true, false, false, false, true, false,  // BLIPMODE USRTIMER SKPOLY ANGDIR SPLFRAME ATTREQ ATTDIA
                              false, true, false, true, false, true, true, false, false};
        // MIRRTEXT WORLDVIEW WIREFRAME TILEMODE PLIMCHECK VISRETAIN DELOBJ DISPSILH PELLIPSE
        for (bool f : flags)
            b.B(f);
        const int shorts[] = {1, 2, 3, 2, 4, 0, 0, 37, 1, 1, 0, 0, 0, 0, 0, 0, 0,
                              8, 6, 6, 6, 6, 6, 6, 3, 70, 0, 64, 4, 0, 50};
        // PROXYGRAPHICS DRAGMODE TREEDEPTH LUNITS LUPREC AUNITS AUPREC OSMODE ATTMODE COORDS PDMODE
        // PICKSTYLE USERI1-5 SPLINESEGS SURFU SURFV SURFTYPE SURFTAB1 SURFTAB2 SPLINETYPE SHADEDGE
        // SHADEDIF UNITMODE MAXACTVP ISOLINES CMLJUST TEXTQLTY
        b.BS(shorts[0]);
        b.BS(shorts[1]);
        // TREEDEPTH goes out as 3000, in place of the array's third number, and the loop below
        // takes up again at index 3.
        b.BS(3000);  // TREEDEPTH
        for (size_t i = 3; i < sizeof shorts / sizeof shorts[0]; i++)
            b.BS(shorts[i]);
        const double reals[] = {h.ltscale, h.textsize, 0.05, 0.1, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0.5, 0.5, 1, 0, 0.5, 1, 1};
        // LTSCALE TEXTSIZE TRACEWID SKETCHINC FILLETRAD THICKNESS ANGBASE PDSIZE PLINEWID USERR1-5
        // CHAMFERA-D FACETRES CMLSCALE CELTSCALE
        for (double r : reals)
            b.BD(r);
        b.TV("acad");  // MENUNAME
        // Four pairs of day number and time within the day. The day is a fixed Julian day, so
        // these fields do not depend on the clock and the same drawing gives the same bytes.
        for (int i = 0; i < 8; i++)
            b.BL(i % 2 == 0 ? 2460000 : 0);  // TDCREATE, TDUPDATE, TDINDWG, TDUSRTIMER
        // Colour 256 is BYLAYER.
        b.BS(256);  // CECOLOR
        // One past the last handle given out. This is right only once plan() is done, since
        // build() still takes new handles for missing BLOCK and ENDBLK entities.
        b.H(0, seed_);  // HANDSEED
        b.H(5, row_handle(T_LAYER, "0"));
        b.H(5, row_handle(T_STYLE, "STANDARD"));
        b.H(5, ltype_handle("BYLAYER"));
        b.H(5, row_handle(T_DIMSTYLE, "STANDARD"));
        b.H(5, 0);  // CMLSTYLE
        // Both spaces get the same base point, extents and limits from the drawing, followed by
        // elevation 0, a zero origin and plain X and Y axes.
        for (int s = 0; s < 2; s++) {  // paper space, then model space
            const double zero[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
            b.BD3(h.insbase);
            b.BD3(h.extmin);
            b.BD3(h.extmax);
            b.RD2(h.limmin);
            b.RD2(h.limmax);
            b.BD(0);
            b.BD3(zero);
            b.BD3(x);
            b.BD3(y);
            b.H(5, 0);
        }
        for (int i = 0; i < 11; i++)  // DIMTOL ... DIMSOXD
            b.B(false);
        b.RC(0);  // DIMALTD
        b.RC(0);  // DIMZIN
        b.B(false);
        b.B(false);
        for (int i = 0; i < 3; i++)  // DIMTOLJ DIMJUST DIMFIT
            b.RC(i == 2 ? 3 : 0);
        b.B(false);  // DIMUPT
        for (int i = 0; i < 4; i++)  // DIMTZIN DIMALTZ DIMALTTZ DIMTAD
            b.RC(0);
        const int dims[] = {2, 0, 4, 4, 2, 2};  // DIMUNIT DIMAUNIT DIMDEC DIMTDEC DIMALTU DIMALTTD
        for (int v : dims)
            b.BS(v);
        b.H(5, row_handle(T_STYLE, "STANDARD"));  // DIMTXSTY
        const double dimr[] = {1, 0.18, 0.0625, 0.38, 0.18, 0, 0, 0, 0, 0.18, 0.09, 0, 25.4, 1, 0, 1, 0.09};
        // DIMSCALE DIMASZ DIMEXO DIMDLI DIMEXE DIMRND DIMDLE DIMTP DIMTM DIMTXT DIMCEN DIMTSZ DIMALTF
        // DIMLFAC DIMTVP DIMTFAC DIMGAP
        for (double v : dimr)
            b.BD(v);
        for (int i = 0; i < 5; i++)  // DIMPOST DIMAPOST DIMBLK DIMBLK1 DIMBLK2
            b.TV("");
        for (int i = 0; i < 3; i++)  // DIMCLRD DIMCLRE DIMCLRT
            b.BS(0);
        // The header names the tables in its own order, which is not the order of the table kinds.
        // The control handles are looked up by kind, so this list alone settles the order.
        static const int order[] = {T_BLKH, T_LAYER, T_STYLE, T_LTYPE, T_VIEW, T_UCS, T_VPORT, T_APPID, T_DIMSTYLE};
        for (int t : order)
            b.H(3, ctl_[t].handle);
        b.H(3, vpeh_);
        // The groups and multiline style handles are 0 here when the drawing's own root dictionary
        // has no entry for them.
        b.H(5, groups_);
        b.H(5, mlstyles_);
        b.H(3, nod_);
        b.H(5, space_[1]);
        b.H(5, space_[0]);
        b.H(5, ltype_handle("BYLAYER"));
        b.H(5, ltype_handle("BYBLOCK"));
        b.H(5, ltype_handle("CONTINUOUS"));
        return b;
    }

    // The object's bytes: size, data, CRC.
    void finish(uint64_t h, const BitOut& b)
    {
        std::vector<uint8_t>& v = body_;
        const size_t start = v.size();
        // The offset is that of the size field, not of the data after it.
        placed_.push_back({h, start});
        const size_t n = b.b.size();
        // Sizes from 0x8000 on take two 16-bit words: 15 low bits with the top bit as a mark that
        // more follows, then the rest. A size of 0x12345 gives 45 A3 02 00, that is 0x2345 with
        // the mark, and 2 times 0x8000.
        if (n >= 0x8000) {
            v.push_back(uint8_t(n & 0xff));
            v.push_back(uint8_t(0x80 | ((n >> 8) & 0x7f)));
            v.push_back(uint8_t((n >> 15) & 0xff));
            v.push_back(uint8_t((n >> 23) & 0x7f));
        } else {
            v.push_back(uint8_t(n & 0xff));
            v.push_back(uint8_t(n >> 8));
        }
        v.insert(v.end(), b.b.begin(), b.b.end());
        // Runs over the size field as well as the data, so it is computed after both are in place.
        const uint16_t crc = crc16(v.data() + start, v.size() - start, 0xC0C1);
        v.push_back(uint8_t(crc));
        v.push_back(uint8_t(crc >> 8));
    }

    // Writes the application groups, if there are any, and then the zero size that ends the list.
    // The zero is needed even when there is no extended data, because a reader looks for a size
    // here in every object.
    void eed(BitOut& b, const void* blob)
    {
        const Blob* x = static_cast<const Blob*>(blob);
        if (x && !x->items.empty())
            eed_items(b, *x);
        b.BS(0);
    }

    // Extended data grouped by application, each group's items as the format codes them.
    void eed_items(BitOut& b, const Blob& x)
    {
        size_t i = 0;
        while (i < x.items.size()) {
            // Items before the first application name belong to no application and are skipped.
            // Inside the loop this holds only at the start, since the inner loop stops at a 1001
            // item or at the end.
            if (x.items[i].xddxfnumber != 1001) {
                i++;
                continue;
            }
            const uint64_t app = handle_value(x.items[i].xddata.xdhandle);
            // A group's size is written ahead of its items, so the items are gathered here first.
            // Application handle and size are not part of that count.
            std::vector<uint8_t> data;
            auto raw = [&](const void* p, size_t n) {
                const uint8_t* q = static_cast<const uint8_t*>(p);
                data.insert(data.end(), q, q + n);
            };
            for (i++; i < x.items.size() && x.items[i].xddxfnumber != 1001; i++) {
                const adxdstru& it = x.items[i];
                const int code = it.xddxfnumber - 1000;
                // Group codes 1000 to 1071 are stored as 0 to 71 in one byte; items outside that
                // range are passed over.
                if (code < 0 || code > 71)
                    continue;
                data.push_back(uint8_t(code));
                if (code == 0) {
                    const size_t n = strnlen(it.xddata.xdstring, AD_TEXT - 1);
                    // The length has to fit one byte, so text is cut at 255 characters. The two
                    // bytes after it are the code page, 30 as in the file header. The text \"AB\"
                    // becomes 00 02 1E 00 41 42.
                    data.push_back(uint8_t(std::min<size_t>(n, 255)));
                    data.push_back(30);
                    data.push_back(0);
                    raw(it.xddata.xdstring, std::min<size_t>(n, 255));
                } else if (code == 2) {
                    // A brace is stored as a number: 1 closes a list, 0 opens one.
                    data.push_back(uint8_t(it.xddata.xdstring[0] == '}' ? 1 : 0));
                } else if (code == 4) {
                    // The clamp keeps a negative or oversized length from reaching raw(), which
                    // copies as many bytes as it is told.
                    const int n = std::clamp<int>(it.xdbindatalength, 0, 127);
                    data.push_back(uint8_t(n));
                    raw(it.xddata.xdbindata, size_t(n));
                } else if (const size_t k = fixed_size(code)) {
                    raw(fixed_field(const_cast<adxdstru&>(it), code), k);
                } else {
                    // Takes back the code byte pushed above, because this kind of item has no
                    // known size. A code left without its value would throw off the reading of the
                    // rest of the group.
                    data.pop_back();
                }
            }
            b.BS(int(data.size()));
            b.H(5, app);
            for (uint8_t c : data)
                b.RC(c);
        }
    }

    // Common start of a non-entity object; gives the place of its bit size.
    size_t object_start(BitOut& b, int type, uint64_t h, const void* blob = nullptr)
    {
        b.BS(type);
        b.H(0, h);
        eed(b, blob);
        const size_t at = b.pos;
        b.RL(0);
        b.BL(0);  // reactors
        return at;
    }
    // Call this after the last data bit and before the object's other handles. The bit size marks
    // where the data ends and the handles begin, so whatever is written later is read as handles.
    // No reactor handles come between owner and extension dictionary, which fits the count of 0
    // from object_start().
    void object_handles(BitOut& b, size_t at, uint64_t owner)
    {
        b.patch_RL(at, uint32_t(b.pos));
        b.H(4, owner);
        b.H(3, 0);  // extension dictionary
    }

    // Writes a control object for each table from the entries that plan() gathered, then an empty
    // one for the viewport entity headers.
    void controls()
    {
        for (int t = 0; t < T_COUNT; t++) {
            BitOut b;
            const size_t at = object_start(b, ctl_[t].type, ctl_[t].handle);
            b.BS(int(ctl_[t].entries.size()));
            object_handles(b, at, 0);
            for (uint64_t e : ctl_[t].entries)
                b.H(2, e);
            // Model and paper space follow the listed blocks as two owned handles of their own, in
            // this order, and are not part of the count written above.
            if (t == T_BLKH) {
                b.H(3, space_[0]);
                b.H(3, space_[1]);
            }
            finish(ctl_[t].handle, b);
        }
        BitOut b;
        const size_t at = object_start(b, TY_VPEH_CONTROL, vpeh_);
        b.BS(0);
        object_handles(b, at, 0);
        finish(vpeh_, b);
    }

    // The names go with the data and the handles after the bit size, in the same order. A reader
    // pairs them by position, so both loops have to walk the same list.
    void dictionary(uint64_t h, uint64_t owner, const std::vector<std::pair<std::string, uint64_t>>& items)
    {
        BitOut b;
        const size_t at = object_start(b, TY_DICTIONARY, h);
        b.BL(int32_t(items.size()));
        for (const auto& [name, v] : items)
            b.TV(name.c_str());
        object_handles(b, at, owner);
        for (const auto& [name, v] : items)
            b.H(2, v);
        finish(h, b);
    }

    // The block headers of model and paper space, which the drawing keeps apart from its rows.
    std::vector<adtbunion> spaces() const
    {
        std::vector<adtbunion> v(2);
        for (int s = 0; s < 2; s++) {
            default_row(T_BLKH, v[size_t(s)]);
            handle_set(v[size_t(s)].any.objhandle, space_[s]);
            copy_name(v[size_t(s)].any.name, AD_NAME, s == 0 ? "*MODEL_SPACE" : "*PAPER_SPACE");
        }
        return v;
    }

    // Writes the table rows, with the two spaces added to the blocks. It relies on chains_, so it
    // can run only after build() has gone through the block lists.
    void tables()
    {
        const std::vector<adtbunion> sp = spaces();
        for (int t = 0; t < T_COUNT; t++) {
            std::vector<const adtbunion*> rows;
            for (const adtbunion& r : d_.tables[t].rows)
                rows.push_back(&r);
            if (t == T_BLKH)
                for (const adtbunion& r : sp)
                    rows.push_back(&r);
            for (const adtbunion* rp : rows) {
                const adtbunion& r = *rp;
                if (r.any.purgedflag)
                    continue;
                const uint64_t h = handle_value(r.any.objhandle);
                BitOut b;
                static const int types[T_COUNT] = {TY_LTYPE, TY_LAYER, TY_STYLE, TY_UCS, TY_BLOCK_HEADER,
                                                   TY_APPID, TY_DIMSTYLE, TY_VPORT, TY_VIEW};
                // The row types are indexed by table kind, as the control types are.
                const size_t at = object_start(b, types[t], h, r.any.xdblob);
                put_entry(b, r, table_layout(t));
                // Handles are collected here first because they may be written only after
                // object_handles() has closed the data. The null one comes first for every kind of
                // row.
                std::vector<std::pair<unsigned, uint64_t>> refs = {{5, 0}};  // no external reference
                if (t == T_LTYPE)
                    for (int i = 0; i < std::clamp<int>(r.ltype.numlinetypesegs, 0, 15); i++)
                        refs.push_back({5, handle_value(r.ltype.segdata[i].shapeentryobjhandle)});
                else if (t == T_LAYER)
                    refs.push_back({5, layer_ltype(r.lay.linetypeobjhandle)});
                else if (t == T_BLKH)
                    block_refs(r, refs);
                object_handles(b, at, ctl_[t].handle);
                for (const auto& [code, v] : refs)
                    b.H(code, v);
                finish(h, b);
            }
        }
    }

    // A block header points to its BLOCK, its first and last top-level entity and its ENDBLK. An
    // empty block gets 0 for both entities. Looking up a handle that build() did not visit would
    // add an empty chain here and give four null handles.
    void block_refs(const adtbunion& r, std::vector<std::pair<unsigned, uint64_t>>& refs)
    {
        const uint64_t h = handle_value(r.blkh.objhandle);
        const auto& ch = chains_[h];
        refs.push_back({3, ch.block});
        refs.push_back({4, ch.top.empty() ? 0 : ch.top.front()});
        refs.push_back({4, ch.top.empty() ? 0 : ch.top.back()});
        refs.push_back({3, ch.endblk});
    }

    struct Chain {
        // Taken from the block's own entities when it has them, otherwise new handles.
        uint64_t block = 0, endblk = 0;
        std::vector<uint64_t> top;  // entities between them, with no sub-entities
    };

    // Every list in file terms: which entities are top-level, which belong to a POLYLINE or an
    // INSERT, then each entity written.
    void build()
    {
        const std::vector<adtbunion> sp = spaces();
        std::vector<const adtbunion*> rows;
        for (const adtbunion& r : d_.tables[T_BLKH].rows)
            rows.push_back(&r);
        for (const adtbunion& r : sp)
            rows.push_back(&r);
        for (const adtbunion* rp : rows) {
            const adtbunion& r = *rp;
            if (r.any.purgedflag)
                continue;
            const uint64_t bh = handle_value(r.any.objhandle);
            const EntList* l = static_cast<const EntList*>(r.blkh.entitylist);
            // Tells how the entities will name their owner: 0 for model space, 1 for paper space,
            // -1 for an ordinary block.
            const int space = bh == space_[0] ? 0 : bh == space_[1] ? 1 : -1;
            // The rows of the two spaces are made by spaces(), and their entities hang on the
            // drawing itself, not on the row.
            if (space >= 0)
                l = space == 0 ? d_.model : d_.paper;
            Chain& ch = chains_[bh];
            std::vector<const Entity*> top;
            std::map<const Entity*, std::vector<const Entity*>> subs;
            // The POLYLINE or INSERT that is still collecting sub-entities, null when none is. It
            // is set after such an entity and cleared by SEQEND or by an entity that cannot be a
            // sub-entity.
            const Entity* owner = nullptr;
            const Entity* block = nullptr;
            const Entity* endblk = nullptr;
            // Sorts the flat list. For LINE, POLYLINE, VERTEX, VERTEX, SEQEND, CIRCLE, the top
            // level gets LINE, POLYLINE and CIRCLE, while the two vertices and the SEQEND go under
            // the POLYLINE. Only the top level enters the chain.
            if (l)
                for (const Entity& e : l->ents) {
                    if (e.hd.enttype == AD_ENT_BLOCK) {
                        block = &e;
                        continue;
                    }
                    if (e.hd.enttype == AD_ENT_ENDBLK) {
                        endblk = &e;
                        continue;
                    }
                    if (owner && (e.hd.enttype == AD_ENT_VERTEX || e.hd.enttype == AD_ENT_ATTRIB ||
                                  e.hd.enttype == AD_ENT_SEQEND)) {
                        subs[owner].push_back(&e);
                        if (e.hd.enttype == AD_ENT_SEQEND)
                            owner = nullptr;
                        continue;
                    }
                    // An entity that is not a sub-entity ends the collecting, even if no SEQEND
                    // was seen.
                    owner = nullptr;
                    // Dropping happens here, before the chain is made, so that the links between
                    // neighbours do not lead to an entity that the file lacks.
                    if (e.hd.enttype == AD_ENT_VIEWPORT || !type_of(e, 0)) {
                        dropped_++;
                        continue;
                    }
                    if (e.hd.enttype == AD_ENT_SHAPE && e.en->shape.shapename[0])
                        shape_names_++;
                    top.push_back(&e);
                    // An INSERT collects only if it says that attributes follow; a POLYLINE
                    // collects in any case.
                    if (e.hd.enttype == AD_ENT_POLYLINE ||
                        (e.hd.enttype == AD_ENT_INSERT && e.en->insert.attribsfollow))
                        owner = &e;
                }
            // These handles are taken from seed_ as they are needed, which is why the header must
            // wait until the blocks are done.
            ch.block = block ? handle_value(block->hd.enthandle) : fresh();
            ch.endblk = endblk ? handle_value(endblk->hd.enthandle) : fresh();
            // The handle list is completed before the first entity is written, since an entity
            // holds the handle of the one after it.
            for (const Entity* e : top)
                ch.top.push_back(handle_value(e->hd.enthandle));
            // BLOCK and ENDBLK.
            Entity be{};
            if (block)
                be = *block;
            else {
                be.hd.enttype = AD_ENT_BLOCK;
                copy_name(be.en->block.name2, AD_NAME, r.any.name);
            }
            handle_set(be.hd.enthandle, ch.block);
            // Set just for the BLOCK entity, which carries the block's base point as extended
            // data, and cleared straight after so that no other entity gets it.
            block_base_ = r.blkh.base;
            entity(be, bh, space, 0, 0, 0, {});
            block_base_ = nullptr;
            Entity ee{};
            if (endblk)
                ee = *endblk;
            else
                ee.hd.enttype = AD_ENT_ENDBLK;
            handle_set(ee.hd.enthandle, ch.endblk);
            // BLOCK and ENDBLK stand outside the chain, so they are written without neighbours.
            entity(ee, bh, space, 0, 0, 0, {});
            for (size_t i = 0; i < top.size(); i++) {
                // The first entity has no previous handle and the last no next one; 0 marks both
                // ends.
                const uint64_t prev = i ? ch.top[i - 1] : 0, next = i + 1 < top.size() ? ch.top[i + 1] : 0;
                const auto s = subs.find(top[i]);
                entity(*top[i], bh, space, prev, next, 0, s == subs.end() ? std::vector<const Entity*>{} : s->second);
            }
        }
        if (dropped_)
            notes_.push_back("entities of kinds release 13 DWG files of the kit do not hold were left out");
        if (shape_names_)
            notes_.push_back("shapes named by a name, not a number, were written as shape 0");
        if (mtexts_cut_)
            notes_.push_back("MTEXT texts longer than 32767 characters were cut");
        // Follows the loop above because tables() needs the finished chains. The order in which
        // objects reach body_ is otherwise free, as the map finds them by handle.
        controls();
        tables();
        // With a root dictionary of its own, the drawing supplies the dictionaries, so none are
        // made up here. Otherwise the file gets a root with the group and multiline style
        // dictionaries under the handles from plan().
        if (!objects_.empty()) {
            for (const Object* o : objects_)
                if (o->type == "MLINESTYLE")
                    mlstyle_out(*o);
                else
                    object_out(*o);
            return;
        }
        dictionary(nod_, 0, {{"ACAD_GROUP", groups_}, {"ACAD_MLINESTYLE", mlstyles_}});
        dictionary(groups_, nod_, {});
        mlstyles();
    }

    // The multiline styles of the drawing and their dictionary. A line's line type goes by its
    // place among the line types, BYLAYER and BYBLOCK by 32767 and 32766.
    void mlstyles()
    {
        std::vector<std::pair<std::string, uint64_t>> items;
        for (const Object& o : d_.objects)
            if (o.type == "MLINESTYLE") {
                items.push_back({o.mlstyle.name, handle_value(o.handle)});
                mlstyle_out(o);
            }
        dictionary(mlstyles_, nod_, items);
    }
    // One multiline style, owned by the styles' dictionary.
    void mlstyle_out(const Object& o)
    {
        const uint64_t h = handle_value(o.handle);
        const admlstylestru& ml = o.mlstyle;
        BitOut b;
        const size_t at = object_start(b, TY_MLINESTYLE, h);
        b.TV(ml.name);
        b.TV("");
        b.BS(ml.flags);
        b.BS(ml.fillcolor);
        b.BD(ml.startang);
        b.BD(ml.endang);
        std::vector<const adxdstru*> segs;
        if (const Blob* x = static_cast<const Blob*>(ml.segblob))
            for (const adxdstru& it : x->items)
                segs.push_back(&it);
        std::vector<std::array<const adxdstru*, 3>> lines;
        // The list is flat: 49 opens a line with its offset, and a following 62 or 6 adds its
        // colour or line type. Items before the first 49 are ignored. The codes 49, 62, 6, 49 give
        // two lines, the second without colour or line type.
        for (const adxdstru* it : segs) {
            if (it->xddxfnumber == 49)
                lines.push_back({it, nullptr, nullptr});
            else if (!lines.empty() && it->xddxfnumber == 62)
                lines.back()[1] = it;
            else if (!lines.empty() && it->xddxfnumber == 6)
                lines.back()[2] = it;
        }
        // The count is a single byte, so lines beyond 255 are left out, both of the count and of
        // the loop.
        b.RC(unsigned(std::min<size_t>(lines.size(), 255)));
        for (size_t i = 0; i < lines.size() && i < 255; i++) {
            b.BD(lines[i][0]->xddata.xdreal);
            // A line without a colour gets 256 and one without a line type 32767, BYLAYER in both
            // cases.
            b.BS(lines[i][1] ? lines[i][1]->xddata.xdint : 256);
            b.BS(lines[i][2] ? ltype_index(handle_value(lines[i][2]->xddata.xdhandle)) : 32767);
        }
        object_handles(b, at, mlstyles_);
        finish(h, b);
    }
    // BYLAYER and BYBLOCK are tested before the search, because they can be rows of the table as
    // well and would otherwise get an ordinary index. A handle not among the written line types
    // falls back to BYLAYER. The index counts the entries of the control object, so purged rows do
    // not take up a number.
    int ltype_index(uint64_t h) const
    {
        if (h == 0 || h == ltype_handle("BYLAYER"))
            return 32767;
        if (h == ltype_handle("BYBLOCK"))
            return 32766;
        const std::vector<uint64_t>& e = ctl_[T_LTYPE].entries;
        const auto it = std::find(e.begin(), e.end(), h);
        return it == e.end() ? 32767 : int(it - e.begin());
    }

    // The drawing's classes, numbered from 500 in their order: number, proxy flags, application,
    // C++ and DXF names, whether it was a proxy, and whether its objects are entities.
    BitOut classes() const
    {
        BitOut b;
        for (size_t i = 0; i < d_.classes.size(); i++) {
            std::string dxf, cpp, app;
            int flags = 0, proxy = 0, entity = 0;
            for (const Group& g : d_.classes[i].groups)
                if (g.code == 1) dxf = g.value;
                else if (g.code == 2) cpp = g.value;
                else if (g.code == 3) app = g.value;
                else if (g.code == 90) flags = std::atoi(g.value.c_str());
                else if (g.code == 280) proxy = std::atoi(g.value.c_str());
                else if (g.code == 281) entity = std::atoi(g.value.c_str());
            // The number is the place in the list, and class_number() counts the same way. Objects
            // store it as their type, so the two must stay in step.
            b.BS(int(500 + i));
            b.BS(flags);
            b.TV(app.c_str());
            b.TV(cpp.c_str());
            b.TV(dxf.c_str());
            b.B(proxy != 0);
            // 0x1F2 marks a class of entities, 0x1F3 a class of other objects.
            b.BS(entity ? 0x1F2 : 0x1F3);
        }
        return b;
    }

    // The class number of an object kind, 0 when the drawing has no class for it.
    int class_number(const std::string& type) const
    {
        for (size_t i = 0; i < d_.classes.size(); i++)
            for (const Group& g : d_.classes[i].groups)
                if (g.code == 1 && g.value == type)
                    return int(500 + i);
        return 0;
    }

    // The drawing's dictionaries, groups, records, multiline styles and objects of its classes, in
    // its order, the first dictionary its root: the other kinds are left out.
    void kept_objects()
    {
        int left = 0;
        for (const Object& o : d_.objects)
            if (o.type == "DICTIONARY" || o.type == "GROUP" || o.type == "XRECORD" || o.type == "MLINESTYLE" ||
                class_number(o.type))
                objects_.push_back(&o);
            else
                left++;
        if (left)
            notes_.push_back("objects of the drawing other than dictionaries, groups, records, multiline styles and those of its classes were left out of the DWG file");
        // Without a dictionary in first place there is no root to hang the others on. The list is
        // emptied, and build() then makes its own dictionaries and writes just the multiline
        // styles.
        if (objects_.empty() || objects_.front()->type != "DICTIONARY") {
            objects_.clear();
            return;
        }
        const Object& root = *objects_.front();
        // The drawing's handles replace the new ones from plan(). An entry the root lacks stays 0
        // and goes into the header as a null handle.
        nod_ = handle_value(root.handle);
        groups_ = mlstyles_ = 0;
        // An entry is a name in group 3 with its handle in the group right after it, so the loop
        // stops one short of the end.
        for (size_t i = 0; i + 1 < root.groups.size(); i++)
            if (root.groups[i].code == 3 && root.groups[i].value == "ACAD_GROUP")
                groups_ = hex_handle(root.groups[i + 1].value);
            else if (root.groups[i].code == 3 && root.groups[i].value == "ACAD_MLINESTYLE")
                mlstyles_ = hex_handle(root.groups[i + 1].value);
    }

    // Bytes of a record's items as the format codes them: code, then the value by its kind.
    // A record's items follow its marker; an object of a class keeps all its groups after its
    // owner, its markers as items.
    static std::vector<uint8_t> record_data(const std::vector<Group>& g, bool record = true)
    {
        std::vector<uint8_t> v;
        // Appends the low n bytes, lowest first. A negative number arrives in two's complement, so
        // -1 in two bytes is FF FF.
        const auto le = [&](uint64_t x, int n) {
            for (int i = 0; i < n; i++)
                v.push_back(uint8_t(x >> (8 * i)));
        };
        const auto rd = [&](const std::string& t) {
            const double x = std::strtod(t.c_str(), nullptr);
            uint64_t u;
            std::memcpy(&u, &x, 8);
            le(u, 8);
        };
        bool started = false, braces = false;
        for (size_t i = 0; i < g.size(); i++) {
            const int c = g[i].code;
            if (record && c == 100 && g[i].value == "AcDbXrecord") {
                started = true;
                continue;
            }
            // Skips an object's common part. Groups between a 102 that opens a brace and the 102
            // that closes it are passed over, so a reactor's 330 is not taken for the owner. The
            // first 330 outside braces is the owner: it is not written, and the items start after
            // it. If a 100 marker comes first, the items start with that marker itself.
            if (!record && !started) {
                if (c == 102)
                    braces = !g[i].value.empty() && g[i].value[0] == '{';
                // The owner ends the common part.
                started = !braces && c == 330;
                if (!(!braces && c == 100))
                    continue;
                started = true;
            }
            // The cloning flag of later releases goes as an item: release 13 has none.
            if (!started || (record && c == 100) || c >= 1000)
                continue;
            const std::string& t = g[i].value;
            le(uint64_t(c), 2);
            // One code is followed by three numbers. The Y and Z groups are taken up only if they
            // come next with codes 10 and 20 higher, and a missing one becomes 0: 10, 20, 40 gives
            // a point with Z 0, and 40 is left for the next round. This test has to come before
            // the one for plain reals, which would also accept these codes.
            if (record && c >= 10 && c <= 18) {
                // A record's point is whole; an object's coordinates go one by one.
                rd(t);
                for (int k = 1; k <= 2; k++)
                    if (i + 1 < g.size() && g[i + 1].code == c + 10 * k)
                        rd(g[++i].value);
                    else
                        rd("0");
            } else if ((c >= 40 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
                       (c >= 10 && c <= 39)) {
                rd(t);
            } else if ((c >= 60 && c <= 79) || (c >= 170 && c <= 179) || (c >= 270 && c <= 279) || (c >= 400 && c <= 409)) {
                le(uint64_t(std::strtol(t.c_str(), nullptr, 10)), 2);
            } else if ((c >= 90 && c <= 99) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459)) {
                le(uint64_t(std::strtol(t.c_str(), nullptr, 10)), 4);
            } else if (c >= 280 && c <= 299) {
                le(uint64_t(std::strtol(t.c_str(), nullptr, 10)), 1);
            } else if (c >= 160 && c <= 169) {
                le(uint64_t(std::strtoll(t.c_str(), nullptr, 10)), 8);
            } else if (c >= 310 && c <= 319) {
                // Two hex digits make a byte, and the length is one byte, so data beyond 255 bytes
                // is cut and an odd last digit is ignored.
                const size_t n = std::min<size_t>(t.size() / 2, 255);
                v.push_back(uint8_t(n));
                for (size_t k = 0; k < n; k++)
                    v.push_back(uint8_t(std::strtoul(t.substr(2 * k, 2).c_str(), nullptr, 16)));
            } else if ((c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481) {
                le(hex_handle(t), 8);
            } else {
                // Codes not matched above are written as text, with a two-byte length and one byte
                // of code page.
                const size_t n = std::min<size_t>(t.size(), 0xffff);
                le(n, 2);
                v.push_back(30);  // ANSI_1252
                v.insert(v.end(), t.begin(), t.begin() + long(n));
            }
        }
        return v;
    }

    // A dictionary, group or record from its groups: its data, then owner, reactors, extension
    // dictionary and what it refers to.
    void object_out(const Object& o)
    {
        const uint64_t h = handle_value(o.handle);
        const Parts p = parts_of(o.groups, false);
        uint64_t owner = 0, xdict = 0;
        bool braces = false, xd = false;
        int markers = 0;
        // Picks owner and extension dictionary out of the common part. The extension dictionary is
        // the 360 inside its named braces. The owner is the first 330 outside braces and before
        // the first 100 marker; a later 330 belongs to the object's own data.
        for (const Group& g : o.groups) {
            if (g.code == 102) {
                braces = !g.value.empty() && g.value[0] == '{';
                xd = braces && g.value == "{ACAD_XDICTIONARY";
            } else if (braces && xd && g.code == 360) {
                xdict = hex_handle(g.value);
            } else if (g.code == 100) {
                markers++;
            } else if (!braces && g.code == 330 && markers == 0 && !owner) {
                owner = hex_handle(g.value);
            }
        }
        const int type = o.type == "DICTIONARY" ? TY_DICTIONARY
                         : o.type == "GROUP"    ? TY_GROUP
                         : o.type == "XRECORD"  ? TY_XRECORD
                                                : class_number(o.type);
        BitOut b;
        // Done by hand and not through object_start() and object_handles(), which assume no
        // reactors, while here their number and their handles are written.
        b.BS(type);
        b.H(0, h);
        // Writes the empty list only.
        eed(b, nullptr);
        const size_t at = b.pos;
        b.RL(0);
        b.BL(int32_t(p.reactors.size()));
        // Handles the object refers to, with their reference code, kept until the data is
        // finished.
        std::vector<std::pair<unsigned, uint64_t>> refs;
        if (type == TY_DICTIONARY) {
            std::vector<std::pair<std::string, std::pair<unsigned, uint64_t>>> items;
            bool inside = false;
            for (size_t i = 0; i + 1 < o.groups.size(); i++) {
                const Group& g = o.groups[i];
                if (g.code == 102)
                    inside = !g.value.empty() && g.value[0] == '{';
                const int n = o.groups[i + 1].code;
                // An entry counts only if its handle follows at once. A 360 makes the entry
                // hard-owned, code 3, and a 350 soft-owned, code 2. Names are counted and written
                // from the same list as the handles, so they stay paired.
                if (!inside && g.code == 3 && (n == 350 || n == 360))
                    items.push_back({g.value, {n == 360 ? 3u : 2u, hex_handle(o.groups[i + 1].value)}});
            }
            b.BL(int32_t(items.size()));
            for (const auto& it : items)
                b.TV(it.first.c_str());
            for (const auto& it : items)
                refs.push_back(it.second);
        } else if (type == TY_GROUP) {
            std::string text;
            int unnamed = 0, selectable = 1;
            for (const Group& g : o.groups)
                if (g.code == 300)
                    text = g.value;
                else if (g.code == 70)
                    unnamed = std::atoi(g.value.c_str());
                else if (g.code == 71)
                    selectable = std::atoi(g.value.c_str());
            b.TV(text.c_str());
            b.BS(unnamed);
            b.BS(selectable);
            int32_t n = 0;
            // The members are handles and go after the data; only their number is written here.
            for (const Group& g : o.groups)
                if (g.code == 340) {
                    refs.push_back({5, hex_handle(g.value)});
                    n++;
                }
            b.BL(n);
        } else {
            // A record and an object of a class share this form: a byte count and the items. What
            // differs is where the items begin.
            const std::vector<uint8_t> data = record_data(o.groups, type == TY_XRECORD);
            b.BL(int32_t(data.size()));
            for (uint8_t c : data)
                b.RC(c);
        }
        b.patch_RL(at, uint32_t(b.pos));
        // The handle order is fixed: owner, as many reactors as the count above says, extension
        // dictionary, then the references.
        b.H(4, owner);
        for (uint64_t r : p.reactors)
            b.H(4, r);
        b.H(3, xdict);
        for (const auto& [code, v] : refs)
            b.H(code, v);
        finish(h, b);
    }

    // A SPLINE's data: by its fit points when it has no control points (scenario 2), else by its
    // knots and control points (scenario 1), with their weights when rational.
    static void spline_out(BitOut& b, const adenspline& s)
    {
        std::vector<const adxdstru*> knots, points, weights, fit;
        if (const Blob* x = static_cast<const Blob*>(s.ldblob))
            for (const adxdstru& it : x->items)
                (it.xddxfnumber == 40 ? knots : it.xddxfnumber == 10 ? points : it.xddxfnumber == 41 ? weights : fit)
                    .push_back(&it);
        const bool by_fit = points.empty() && !fit.empty();
        b.BL(by_fit ? 2 : 1);
        b.BL(s.degree);
        if (by_fit) {
            b.BD(s.fittol);
            b.BD3(s.sttan);
            b.BD3(s.endtan);
            b.BL(int32_t(fit.size()));
            for (const adxdstru* p : fit)
                b.BD3(p->xddata.xdpoint);
            return;
        }
        // The flag alone is not enough: with fewer weights than points, the loop below would read
        // past the end of weights. In that case the curve is written as not rational.
        const bool rational = (s.flag & 4) && weights.size() == points.size();
        b.B(rational);
        b.B(s.flag & 1);
        b.B(s.flag & 2);
        b.BD(s.knottol);
        b.BD(s.ctltol);
        b.BL(int32_t(knots.size()));
        b.BL(int32_t(points.size()));
        // Says that a weight follows each control point, so it must agree with the loop below.
        b.B(rational);
        for (const adxdstru* k : knots)
            b.BD(k->xddata.xdreal);
        for (size_t i = 0; i < points.size(); i++) {
            b.BD3(points[i]->xddata.xdpoint);
            if (rational)
                b.BD(weights[i]->xddata.xdreal);
        }
    }

    // The ACIS text of a REGION, SOLID3D or BODY: version 1, its lines coded as the format
    // holds them in one block, no wireframe.
    static void acis_out(BitOut& b, const adenacis& a)
    {
        std::string text;
        if (const Blob* x = static_cast<const Blob*>(a.ldblob))
            for (const adxdstru& it : x->items) {
                // Code 3 continues the line before it; any other code starts a new one. A long
                // line split over several items is thus joined again.
                if (it.xddxfnumber != 3 && !text.empty())
                    text += '\n';
                text += it.xddata.xdstring;
            }
        if (!text.empty())
            text += '\n';
        // With no text, this bit is all that is written.
        b.B(text.empty());  // no data
        if (!text.empty()) {
            b.B(false);
            b.BS(1);
            b.BL(int32_t(text.size()));
            for (char c : text) {
                const unsigned u = static_cast<unsigned char>(c);
                // Printable characters other than the space are mirrored, so A, 65, becomes 94 and
                // 94 becomes 65. Spaces and line ends stay as they are.
                b.RC(u > 32 && u < 127 ? 159 - u : u);
            }
            // A block of length 0 ends the list of blocks.
            b.BL(0);
            b.B(false);  // no wireframe
            b.B(true);
        }
    }

    // An OLE2FRAME's flags and data, from the groups it was read with.
    static void ole_out(BitOut& b, const Entity& e)
    {
        // Used when the entity has no group 70.
        int flags = 2;
        std::vector<uint8_t> data;
        for (const Group& g : e.raw) {
            if (g.code == 70)
                flags = std::atoi(g.value.c_str());
            // The data comes as hex text in as many groups as it needs; their bytes are joined in
            // order. An odd last digit in a group is ignored.
            if (g.code == 310)
                for (size_t k = 0; k + 1 < g.value.size(); k += 2)
                    data.push_back(uint8_t(std::strtoul(g.value.substr(k, 2).c_str(), nullptr, 16)));
        }
        b.BS(flags);
        b.BL(int32_t(data.size()));
        for (uint8_t c : data)
            b.RC(c);
    }

    // A LEADER's data (release 13): its kinds, its points, its frame, its box and flags.
    static void leader_out(BitOut& b, const adenleader& l, const double* extrusion)
    {
        std::vector<const adxdstru*> points;
        if (const Blob* x = static_cast<const Blob*>(l.ldblob))
            for (const adxdstru& it : x->items)
                points.push_back(&it);
        const double zero[3] = {0, 0, 0};
        b.B(false);
        b.BS(l.annottype);
        b.BS(l.pathtype);
        b.BL(int32_t(points.size()));
        for (const adxdstru* p : points)
            b.BD3(p->xddata.xdpoint);
        // The first point serves as origin; a leader without points gets zero.
        b.BD3(points.empty() ? zero : points.front()->xddata.xdpoint);  // origin
        b.BD3(extrusion);
        b.BD3(l.xdir);
        b.BD3(zero);  // offset of the block's insertion point
        b.BD(0);      // gap
        b.BD(l.boxht);
        b.BD(l.boxwd);
        b.B(l.hooklineonxdir);
        b.B(l.arrowheadon);
        b.BS(0);  // arrow head kind
        b.BD(0);  // arrow size
        b.B(false);
        b.B(false);
        b.BS(0);
        b.BS(l.byblockcolor);
        b.B(false);  // hook line
        b.B(false);
    }

    // An MLINE's data: its numbers, then per vertex its three points and per line of the style
    // its segment and area-fill parameters, each run after its count.
    static void mline_out(BitOut& b, const adenmline& m, const double* extrusion)
    {
        // The blob by vertex: its points, then per line the two runs that follow their counts.
        struct Vertex {
            const double* pt[3] = {nullptr, nullptr, nullptr};
            // Even places hold segment runs and odd places area-fill runs, so line n has runs 2n
            // and 2n + 1.
            std::vector<std::vector<double>> runs;  // segment, area fill, segment, ...
        };
        std::vector<Vertex> verts;
        if (const Blob* x = static_cast<const Blob*>(m.ldblob))
            for (const adxdstru& it : x->items) {
                const int c = it.xddxfnumber;
                // Group 11 opens a vertex; what comes before the first one is ignored.
                if (c == 11)
                    verts.emplace_back();
                if (verts.empty())
                    continue;
                Vertex& v = verts.back();
                if (c >= 11 && c <= 13)
                    v.pt[c - 11] = it.xddata.xdpoint;
                else if (c == 74 || c == 75) {
                    if ((v.runs.size() % 2 == 0) != (c == 74))
                        v.runs.emplace_back();  // a missing run
                    v.runs.emplace_back();
                } else if ((c == 41 || c == 42) && !v.runs.empty())
                    v.runs.back().push_back(it.xddata.xdreal);
            }
        const double zero[3] = {0, 0, 0};
        const int lines = std::clamp<int>(m.linesinstyle, 0, 255);
        b.BD(m.scale);
        b.RC(unsigned(m.justification));
        b.BD3(m.base);
        b.BD3(extrusion);
        b.BS(m.openclosed);
        b.RC(unsigned(lines));
        b.BS(int(verts.size()));
        for (const Vertex& v : verts) {
            for (const double* p : v.pt)
                b.BD3(p ? p : zero);
            // Writes two runs for every line of the style, whatever the entity has: missing ones
            // as a count of 0, surplus ones not at all. The number of lines was written above, and
            // a reader takes two runs for each.
            for (size_t r = 0; r < size_t(2 * lines); r++) {
                const std::vector<double> none;
                const std::vector<double>& run = r < v.runs.size() ? v.runs[r] : none;
                b.BS(int(run.size()));
                for (double x : run)
                    b.BD(x);
            }
        }
    }

    // A DIMENSION's data (release 13): what all kinds share, then the points of its kind. The
    // format keeps one elevation for the points 11, 12 and 16, those of the text's plane, and
    // its flag bits differ: 1 text at its default place (not 128), 2 a block of its own (32);
    // an ordinate's X type (64) is a flag of its own.
    static void dimension_out(BitOut& b, const adendimension& d, const double* extrusion, int type)
    {
        b.BD3(extrusion);
        b.RD2(d.textmidpt);
        b.BD(d.textmidpt[2]);
        // For example, flags of 32 give 3, flags of 160 (128 + 32) give 2, and flags of 0 give 1.
        b.RC(((d.dimflag & 128) ? 0u : 1u) | ((d.dimflag & 32) ? 2u : 0u));
        b.TV(d.dimtext);
        b.BD(d.textrotang);
        b.BD(d.horizdir);
        const double one[3] = {1, 1, 1};
        b.BD3(one);  // scale of the block's insertion
        b.BD(0);     // rotation of the block's insertion
        b.RD2(d.dimcloneinspt);
        dimension_points(b, d, type, 0.0);
        if (type == TY_DIM_ORDINATE)
            b.RC((d.dimflag & 64) ? 1u : 0u);
    }

    // One entity and its sub-entities (vertices or attributes and the SEQEND).
    void entity(const Entity& e, uint64_t owner, int space, uint64_t prev, uint64_t next, int polyflag,
                const std::vector<const Entity*>& subs)
    {
        const uint64_t h = handle_value(e.hd.enthandle);
        const int type = type_of(e, polyflag);
        const Layout* lay = layout_of_type(type);
        // A kind without a layout is left out whole, sub-entities included, and gets no place in
        // the map.
        if (!lay)
            return;
        BitOut b;
        b.BS(type);
        b.H(0, h);
        // Written ahead of eed(), whose closing zero would otherwise end the list before this
        // group.
        if (e.hd.enttype == AD_ENT_BLOCK && block_base_) {
            // The base point, as the ACAD application's point.
            b.BS(25);
            b.H(5, row_handle(T_APPID, "ACAD"));
            b.RC(10);
            for (int k = 0; k < 3; k++) {
                uint64_t u;
                std::memcpy(&u, &block_base_[k], 8);
                for (int i = 0; i < 8; i++)
                    b.RC(unsigned(u >> (8 * i)));
            }
        }
        eed(b, e.hd.xdblob);
        b.B(false);  // no picture
        const size_t at = b.pos;
        b.RL(0);
        const bool sub = space < 0 || e.hd.enttype == AD_ENT_VERTEX || e.hd.enttype == AD_ENT_ATTRIB ||
                         (e.hd.enttype == AD_ENT_SEQEND);
        // Mode 2 is model space, 1 is paper space, and 0 says that an owner handle follows.
        // Sub-entities, BLOCK, ENDBLK and the entities of ordinary blocks use 0.
        const unsigned mode = (space < 0 || sub || e.hd.enttype == AD_ENT_BLOCK || e.hd.enttype == AD_ENT_ENDBLK)
                                  ? 0
                                  : space == 0 ? 2 : 1;
        b.BB(mode);
        b.BL(0);
        const uint64_t lt = handle_value(e.hd.entltypeobjhandle);
        // Kept so that the line types need not be searched for every entity. While the drawing has
        // no BYLAYER, it stays 0 and the search is repeated.
        if (!bylayer_)
            bylayer_ = ltype_handle("BYLAYER");
        const bool bylayer = lt == 0 || lt == bylayer_;
        // Set for a null handle too. When it is set, the line type handle is left out below; the
        // two must agree, or the later handles are read out of place.
        b.B(bylayer);
        b.B(false);  // links follow
        // The drawing holds 0 for BYLAYER and -1 for BYBLOCK, the file 256 and 0. Other colours
        // pass unchanged.
        b.BS(e.hd.entcolor == 0 ? 256 : e.hd.entcolor == -1 ? 0 : e.hd.entcolor);
        b.BD(e.hd.entltscale);
        b.BS(e.hd.invisible ? 1 : 0);
        // The layout gives its fields as byte offsets into the whole union, so they are read from
        // a full copy.
        adenunion en;
        e.en.copy_to(en);
        for (const Field& f : lay->fields) {
            switch (f.code) {
            case F_BD: b.BD(at_(en, f)); break;
            case F_BD3: b.BD3(&at_(en, f)); break;
            case F_RD2: b.RD2(&at_(en, f)); break;
            case F_BS: b.BS(field_at<int16_t>(&en, f.off)); break;
            case F_RC: b.RC(unsigned(field_at<int16_t>(&en, f.off))); break;
            case F_TV: b.TV(&field_at<char>(&en, f.off)); break;
            case F_B: b.B(field_at<char>(&en, f.off)); break;
            // Thickness and extrusion come from the common header of the entity, not from the
            // union.
            case F_THICK: b.BD(e.hd.entthickness); break;
            case F_EXTR: b.BD3(e.hd.extrusion); break;
            // The elevation is the Z of the point the field names, whose X and Y are written
            // apart.
            case F_ELEV: b.BD((&at_(en, f))[2]); break;
            case F_PROMPT: b.TV(en.attdef.prompt); break;
            case F_ZERO: b.BD(0); break;
            case F_ONE: b.BS(1); break;
            case F_MTEXT: {
                // One string in the file, as long as a length can say.
                std::string t = mtext_whole(en.mtext);
                // The length is stored as a 16-bit number, and 32767 is its largest positive
                // value. The count leads to one note at the end of build().
                if (t.size() > 32767) {
                    t.resize(32767);
                    mtexts_cut_++;
                }
                b.TV(t.c_str());
                break;
            }
            }
        }
        // What has a varying number of points, lines or bytes does not fit a fixed layout and is
        // written here, still ahead of the bit size.
        if (e.hd.enttype == AD_ENT_SPLINE)
            spline_out(b, e.en->spline);
        if (e.hd.enttype == AD_ENT_LEADER)
            leader_out(b, e.en->leader, e.hd.extrusion);
        if (e.hd.enttype == AD_ENT_MLINE)
            mline_out(b, e.en->mline, e.hd.extrusion);
        if (e.hd.enttype == AD_ENT_DIMENSION)
            dimension_out(b, e.en->dimension, e.hd.extrusion, type);
        if (e.hd.enttype == AD_ENT_REGION || e.hd.enttype == AD_ENT_SOLID3D || e.hd.enttype == AD_ENT_BODY)
            acis_out(b, e.en->region);
        if (type == TY_OLE2FRAME)
            ole_out(b, e);
        b.patch_RL(at, uint32_t(b.pos));
        // Must match the mode written above: in the two spaces the mode already names the owner.
        if (mode == 0)
            b.H(4, owner);
        b.H(3, 0);
        b.H(5, handle_value(e.hd.entlayerobjhandle));
        if (!bylayer)
            b.H(5, lt);
        // Present because the flag above says that links follow; a null handle marks either end of
        // the chain.
        b.H(4, prev);
        b.H(4, next);
        std::vector<uint64_t> hs;
        for (const Entity* s : subs)
            hs.push_back(handle_value(s->hd.enthandle));
        // The last sub-entity is taken to be the SEQEND. For V1, V2, V3, SEQEND this gives first
        // V1, last V3 and the SEQEND apart. With nothing but a SEQEND, first and last are 0.
        const uint64_t first = hs.size() > 1 ? hs.front() : 0;
        const uint64_t last = hs.size() > 1 ? hs[hs.size() - 2] : 0;
        const uint64_t seqend = hs.empty() ? 0 : hs.back();
        switch (e.hd.enttype) {
        case AD_ENT_TEXT:
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF:
            b.H(5, handle_value(e.hd.enttype == AD_ENT_TEXT ? e.en->text.tdata.shapefileobjhandle
                                                             : e.en->attrib.tdata.shapefileobjhandle));
            break;
        case AD_ENT_MTEXT:
            b.H(5, handle_value(e.en->mtext.styleobjhandle));
            break;
        case AD_ENT_LEADER:
            b.H(5, 0);  // no annotation kept
            b.H(5, handle_value(e.en->leader.dimstyleobjhandle));
            break;
        case AD_ENT_SHAPE:
            b.H(5, handle_value(e.en->shape.shapefileobjhandle));
            break;
        case AD_ENT_TOLERANCE:
            b.H(5, handle_value(e.en->tolerance.dimstyleobjhandle));
            break;
        case AD_ENT_MLINE:
            b.H(5, handle_value(e.en->mline.mlstyleobjhandle));
            break;
        case AD_ENT_DIMENSION: {
            const uint64_t style = handle_value(e.en->dimension.dimstyleobjhandle);
            // A dimension without a style refers to STANDARD, or to 0 if the drawing has no such
            // style.
            b.H(5, style ? style : row_handle(T_DIMSTYLE, "STANDARD"));
            b.H(5, handle_value(e.en->dimension.blockheaderobjhandle));
            break;
        }
        case AD_ENT_INSERT:
            b.H(5, handle_value(e.en->insert.blockheaderobjhandle));
            // An INSERT without attributes stops after its block handle; a POLYLINE writes the
            // three handles even when they are 0.
            if (e.en->insert.attribsfollow) {
                b.H(4, first);
                b.H(4, last);
                b.H(3, seqend);
            }
            break;
        case AD_ENT_POLYLINE:
            b.H(4, first);
            b.H(4, last);
            b.H(3, seqend);
            break;
        default:
            break;
        }
        finish(h, b);
        // Sub-entities: owned by this one, linked among themselves.
        const int pf = e.hd.enttype == AD_ENT_POLYLINE ? e.en->polyline.polyflag : 0;
        for (size_t i = 0; i < subs.size(); i++) {
            const bool last_one = i + 1 == subs.size();
            // For V1, V2, V3, SEQEND: V1 gets 0 and V2, V2 gets V1 and V3, V3 gets V2 and 0, and
            // the SEQEND gets 0 on both sides. The empty list passed down ends the recursion after
            // one level.
            entity(*subs[i], h, -1, i && !last_one ? hs[i - 1] : 0, i + 2 < subs.size() ? hs[i + 1] : 0, pf, {});
        }
    }

    static double& at_(adenunion& en, const Field& f) { return field_at<double>(&en, f.off); }

    const Drawing& d_;
    uint64_t seed_;
    Ctl ctl_[T_COUNT];
    uint64_t vpeh_ = 0, nod_ = 0, groups_ = 0, mlstyles_ = 0;
    std::vector<const Object*> objects_;  // the drawing's own objects that the file holds
    // Model space first, then paper space.
    uint64_t space_[2] = {};
    // By block header handle; filled by build() and read by block_refs().
    std::map<uint64_t, Chain> chains_;
    std::vector<uint8_t> body_;                        // every object, in the order made
    std::vector<std::pair<uint64_t, size_t>> placed_;  // handle and place in body_
    std::vector<std::string> notes_;
    int dropped_ = 0;
    int shape_names_ = 0;  // shapes whose name the format cannot hold
    int mtexts_cut_ = 0;   // MTEXTs longer than a string of the format
    // Non-null only while build() writes a BLOCK entity.
    const double* block_base_ = nullptr;
    uint64_t bylayer_ = 0;
};

}  // namespace

// Makes the whole file in memory before the first byte goes out, so running out of memory leaves f
// without a partial file. Returns false for that and for a short write. The Writer's notes are
// added to the drawing even if the write then fails. The stream is neither flushed nor closed
// here; that is left to the caller.
bool write_dwg(Drawing& d, std::FILE* f)
{
    try {
        Writer w(d);
        const std::vector<uint8_t> bytes = w.run();
        for (const std::string& n : w.notes())
            d.notes.push_back(n);
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace dk
