// The kit's DXF writer: release 12 ("AC1009") and release 13 ("AC1012") text DXF.
#include "dk_store.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace dk {

namespace {

// One degree in radians. Angles held in radians are divided by it on their way out, because DXF
// groups 50 to 53 hold degrees: 1.5707963 / 0.0174533 gives 90.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Turns a drawing into DXF text in memory and hands it to the file at the end. Every value passes
// through group(), which appends to the string out_ points at; real(), integer(), handle() and
// point() only format for it. The section methods walk the drawing's tables and lists, and
// entity() sends each entity to the family that knows its groups. State carried between calls
// matters: heads_ links table rows to their table, owner_ and parent_ give an entity its owner,
// and parent_ also tells whether a sequence is still open.
class Writer {
public:
    // There are two output forms only: any release other than AD_ACAD13 is written as release 12.
    Writer(Drawing& d, int release) : d_(d), r13_(release == AD_ACAD13) {}

    // The body first, so that the header's handle seed covers the handles made while writing.
    bool run(std::FILE* f)
    {
        // The notes tell what this one write left out or replaced, so those of an earlier write
        // are dropped first.
        d_.notes.clear();
        std::string body;
        out_ = &body;
        if (r13_)
            classes();
        // The order of these calls is the order of sections in the file. tables() also has to come
        // before anything that relies on heads_, which table_head() and block_records() fill.
        tables();
        blocks();
        entities();
        if (r13_)
            objects();
        group(0, "EOF");
        std::string head;
        out_ = &head;
        header();
        // Nothing reaches the file until both strings are complete. The header goes first although
        // it was built last, and a short write of it stops the body from being written at all.
        return std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
               std::fwrite(body.data(), 1, body.size(), f) == body.size();
    }

private:
    Drawing& d_;
    bool r13_;
    // Points at a string local to run(), first the body and then the header, so no method that
    // writes may be called outside run().
    std::string* out_ = nullptr;
    // Handle of each table's head, by table kind. It is set when the head is written and then
    // given as owner (group 330) in the rows, so a head must come before its rows.
    uint64_t heads_[T_COUNT] = {};
    uint64_t owner_ = 0;     // owner of the entities being written
    uint64_t parent_ = 0;    // the open POLYLINE or INSERT, 0 when none
    // Kept from the POLYLINE because a VERTEX doesn't tell which kind of polyline it belongs to,
    // while its subclass marker depends on that.
    int16_t polyflag_ = 0;   // flags of the open POLYLINE

    // Takes a new handle from the drawing itself, so writing changes the drawing: the handles made
    // here count in the seed that header() writes.
    uint64_t fresh() { return new_handle(d_); }

    // Writes one group as two lines, the code and then the value: group(0, "EOF") gives "0", a
    // line end, "EOF" and a line end. A "\r\n" inside a value becomes two spaces, so the value
    // keeps its length.
    void group(int code, std::string_view v)
    {
        char c[16];
        auto [p, ec] = std::to_chars(c, c + sizeof c, code);
        (void)ec;
        out_->append(c, p);
        out_->push_back('\n');
        // A line break inside a value would end the group early.
        for (char ch : v)
            out_->push_back(ch == '\n' || ch == '\r' ? ' ' : ch);
        out_->push_back('\n');
    }
    // std::to_chars gives the shortest text that reads back as the same double and ignores the
    // locale, so the decimal sign is a point whatever the program has set. At most 24 characters
    // are needed, so the buffer can't be too short. A whole number has no decimal point: 1.0 is
    // written as "1".
    void real(int code, double x)
    {
        char c[32];
        auto [p, ec] = std::to_chars(c, c + sizeof c, x);
        (void)ec;
        group(code, std::string_view(c, size_t(p - c)));
    }
    void integer(int code, long x) { group(code, std::to_string(x)); }
    // Handles are hexadecimal text without prefix or leading zeros. std::to_chars yields lower
    // case, so the letters are raised afterwards: 47 becomes "2f" and then "2F". Zero is written
    // as "0", which serves as "no owner".
    void handle(int code, uint64_t h)
    {
        char c[24];
        auto [p, ec] = std::to_chars(c, c + sizeof c, h, 16);
        (void)ec;
        for (char* q = c; q < p; q++)
            *q = char(toupper(static_cast<unsigned char>(*q)));
        group(code, std::string_view(c, size_t(p - c)));
    }
    // Each further coordinate goes 10 codes higher: point(11, p) writes groups 11, 21 and 31, and
    // point(210, p) writes 210, 220 and 230. With n = 2 the third group is left out and p needs
    // only two values.
    void point(int code, const double* p, int n = 3)
    {
        for (int k = 0; k < n; k++)
            real(code + 10 * k, p[k]);
    }
    // Release 12 has no subclass markers, so callers may call this for both releases without a
    // test of their own.
    void subclass(const char* name)
    {
        if (r13_)
            group(100, name);
    }

    // Entities and rows refer to rows by handle, while DXF refers to them by name. A handle with
    // no row, or one whose row is purged, gives the fallback, because rows() leaves purged rows
    // out of the tables and their names would then lead nowhere.
    std::string name_of(TableKind t, const AD_OBJHANDLE h, const char* fallback)
    {
        adtbunion* r = find_row(d_, t, h);
        return r && !r->any.purgedflag ? r->any.name : fallback;
    }

    void header()
    {
        group(0, "SECTION");
        group(2, "HEADER");
        group(9, "$ACADVER");
        group(1, r13_ ? "AC1012" : "AC1009");
        // An empty code page field falls back to ANSI_1252, so the variable has a value in either
        // case.
        group(9, "$DWGCODEPAGE");
        group(3, d_.hd.dwgcodepage[0] ? d_.hd.dwgcodepage : "ANSI_1252");
        group(9, "$INSBASE");
        point(10, d_.hd.insbase);
        group(9, "$EXTMIN");
        point(10, d_.hd.extmin);
        group(9, "$EXTMAX");
        point(10, d_.hd.extmax);
        group(9, "$LIMMIN");
        // The limits are written as two coordinates, unlike the insertion base and the extents,
        // which have three.
        point(10, d_.hd.limmin, 2);
        group(9, "$LIMMAX");
        point(10, d_.hd.limmax, 2);
        group(9, "$LTSCALE");
        real(40, d_.hd.ltscale);
        group(9, "$TEXTSIZE");
        real(40, d_.hd.textsize);
        // Tells a release 12 reader that entities carry handles, which this writer gives in group
        // 5 for both releases.
        if (!r13_) {
            group(9, "$HANDLING");
            integer(70, 1);
        }
        // The seed is read here, after the body is finished. Were it written earlier, it could be
        // lower than handles already given out by fresh(), and a reader could hand out the same
        // ones again.
        group(9, "$HANDSEED");
        handle(5, d_.seed);
        group(0, "ENDSEC");
    }

    void classes()
    {
        group(0, "SECTION");
        group(2, "CLASSES");
        read_objects(d_.classes);
        group(0, "ENDSEC");
    }

    // Writes the extended data held as a chain of items, and nothing when there is no blob. The
    // items must follow the group 1001 that names their application, so those before the first
    // 1001 are dropped as well. Codes not handled below are passed over without a note.
    void xdata(AD_VMADDR blob)
    {
        if (!blob)
            return;
        bool app = false;
        for (const adxdstru& x : static_cast<Blob*>(blob)->items) {
            const int c = x.xddxfnumber;
            if (c == 1001) {
                adtbunion* r = find_row(d_, T_APPID, x.xddata.xdhandle);
                // The application counts only when its row is there and not purged, since rows()
                // would not write a purged one. The flag then decides for all items up to the next
                // 1001.
                app = r && !r->any.purgedflag;
                if (app)
                    group(1001, r->any.name);
                continue;
            }
            if (!app)
                continue;  // items of an application the drawing lacks
            // A layer is held as a handle but written as its name. When no row has that handle,
            // the item is left out and the rest goes on.
            if (c == 1003) {
                if (const adtbunion* r = find_row(d_, T_LAYER, x.xddata.xdhandle))
                    group(1003, r->any.name);
            } else if (c == 1000 || c == 1002) {
                // The copy gets a zero in its last byte, so a string that fills the whole field is
                // cut at AD_TEXT - 1 characters instead of being read past its end.
                char s[AD_TEXT];
                std::memcpy(s, x.xddata.xdstring, AD_TEXT);
                s[AD_TEXT - 1] = 0;
                group(c, s);
            } else if (c == 1004) {
                static const char hex[] = "0123456789ABCDEF";
                std::string h;
                // Two hexadecimal digits for each byte, high half first: 58 becomes "3A". The
                // count is held to 127 bytes, which makes at most 254 characters in the group.
                for (int k = 0; k < std::min<int>(x.xdbindatalength, 127); k++) {
                    h.push_back(hex[x.xddata.xdbindata[k] >> 4]);
                    h.push_back(hex[x.xddata.xdbindata[k] & 15]);
                }
                group(1004, h);
            } else if (c == 1005) {
                handle(1005, handle_value(x.xddata.xdhandle));
            } else if (c >= 1010 && c <= 1013) {
                // The code itself says which point it is: 1011 gives groups 1011, 1021 and 1031.
                point(c, x.xddata.xdpoint);
            } else if (c >= 1040 && c <= 1042) {
                real(c, x.xddata.xdreal);
            } else if (c == 1070) {
                integer(1070, x.xddata.xdint);
            } else if (c == 1071) {
                integer(1071, x.xddata.xdlong);
            }
        }
    }

    // ---- tables

    void table_head(TableKind t, const char* name, long count)
    {
        // The handle is new on each write and is remembered for row_head(). In release 13 the
        // table itself names handle 0 as its owner.
        heads_[t] = fresh();
        group(0, "TABLE");
        group(2, name);
        handle(5, heads_[t]);
        if (r13_) {
            handle(330, 0);
            group(100, "AcDbSymbolTable");
        }
        // Callers pass the size of the same vector that they then loop over, so the count agrees
        // with the rows that follow.
        integer(70, count);
    }

    void row_head(TableKind t, const char* type, const char* klass, const adtbunion& r)
    {
        group(0, type);
        // In release 13 a DIMSTYLE row has its handle in group 105, not in group 5 as the other
        // rows do.
        handle(t == T_DIMSTYLE && r13_ ? 105 : 5, handle_value(r.any.objhandle));
        if (r13_) {
            handle(330, heads_[t]);
            group(100, "AcDbSymbolTableRecord");
            group(100, klass);
        }
        group(2, r.any.name);
        integer(70, r.any.flag);
    }

    // Gathers the rows to be written, so that the count in the table's head and the loop over its
    // rows rest on one selection. The pointers lead into the drawing's own table and hold only as
    // long as no row is added to it or removed.
    std::vector<const adtbunion*> rows(TableKind t)
    {
        std::vector<const adtbunion*> v;
        for (const adtbunion& r : d_.tables[t].rows) {
            if (r.any.purgedflag)
                continue;
            if (t == T_LTYPE && !r13_ && (same_name(r.any.name, "BYLAYER") || same_name(r.any.name, "BYBLOCK")))
                continue;  // release 12 has no such entries
            v.push_back(&r);
        }
        return v;
    }

    // The tables follow one pattern: rows() selects, table_head() writes the count and sets the
    // owner, row_head() opens each row, then come its own groups and its extended data. The
    // extended data must be last in a row, because a reader takes it to belong to the record it
    // follows.
    void tables()
    {
        group(0, "SECTION");
        group(2, "TABLES");
        vports();
        auto lt = rows(T_LTYPE);
        table_head(T_LTYPE, "LTYPE", long(lt.size()));
        for (const adtbunion* r : lt) {
            row_head(T_LTYPE, "LTYPE", "AcDbLinetypeTableRecord", *r);
            group(3, r->ltype.text);
            // The alignment is written as a character code; when the field is 0 it becomes 'A',
            // that is 65.
            integer(72, r->ltype.alignment ? r->ltype.alignment : 'A');
            // The clamped number is used both for group 73 and for the loop, so a record with a
            // count below 0 or above 15 neither reads outside these 15 segments nor announces
            // dashes that don't follow. A count of 20 gives 73 = 15 and fifteen groups 49.
            const int n = std::clamp<int>(r->ltype.numlinetypesegs, 0, 15);
            integer(73, n);
            real(40, r->ltype.patternlength);
            for (int k = 0; k < n; k++) {
                real(49, r->ltype.segdata[k].val);
                if (r13_)
                    integer(74, 0);
            }
            xdata(r->any.xdblob);
        }
        group(0, "ENDTAB");
        auto la = rows(T_LAYER);
        table_head(T_LAYER, "LAYER", long(la.size()));
        for (const adtbunion* r : la) {
            row_head(T_LAYER, "LAYER", "AcDbLayerTableRecord", *r);
            // Colour 0 stands for BYBLOCK, which makes no sense for a layer, so it becomes 7. A
            // negative number passes unchanged, since DXF marks a layer that is off by the sign of
            // its colour.
            integer(62, r->lay.color == 0 ? 7 : r->lay.color);
            std::string lt_name = name_of(T_LTYPE, r->lay.linetypeobjhandle, "CONTINUOUS");
            // A layer needs a line type of its own: BYLAYER would refer back to the layer itself,
            // and release 12 has neither entry in its LTYPE table, as rows() leaves them out.
            if (same_name(lt_name.c_str(), "BYLAYER") || same_name(lt_name.c_str(), "BYBLOCK"))
                lt_name = "CONTINUOUS";
            group(6, lt_name);
            xdata(r->any.xdblob);
        }
        group(0, "ENDTAB");
        auto st = rows(T_STYLE);
        table_head(T_STYLE, "STYLE", long(st.size()));
        for (const adtbunion* r : st) {
            row_head(T_STYLE, "STYLE", "AcDbTextStyleTableRecord", *r);
            real(40, r->shape.height);
            real(41, r->shape.width);
            real(50, r->shape.oblique);
            integer(71, r->shape.generation);
            real(42, r->shape.lastshapeheight);
            group(3, r->shape.file);
            group(4, r->shape.bigfontname);
            xdata(r->any.xdblob);
        }
        group(0, "ENDTAB");
        auto vw = rows(T_VIEW);
        table_head(T_VIEW, "VIEW", long(vw.size()));
        for (const adtbunion* r : vw) {
            row_head(T_VIEW, "VIEW", "AcDbViewTableRecord", *r);
            real(40, r->view.height);
            point(10, r->view.center, 2);
            real(41, r->view.width);
            // The direction and the target are fixed values, straight down the Z axis onto the
            // origin, and not taken from the row.
            const double dir[3] = {0, 0, 1}, target[3] = {0, 0, 0};
            point(11, dir);
            point(12, target);
            xdata(r->any.xdblob);
        }
        group(0, "ENDTAB");
        auto uc = rows(T_UCS);
        table_head(T_UCS, "UCS", long(uc.size()));
        for (const adtbunion* r : uc) {
            row_head(T_UCS, "UCS", "AcDbUCSTableRecord", *r);
            point(10, r->ucs.org);
            point(11, r->ucs.xdir);
            point(12, r->ucs.ydir);
            xdata(r->any.xdblob);
        }
        group(0, "ENDTAB");
        auto ap = rows(T_APPID);
        table_head(T_APPID, "APPID", long(ap.size()));
        for (const adtbunion* r : ap) {
            row_head(T_APPID, "APPID", "AcDbRegAppTableRecord", *r);
            xdata(r->any.xdblob);
        }
        group(0, "ENDTAB");
        auto ds = rows(T_DIMSTYLE);
        table_head(T_DIMSTYLE, "DIMSTYLE", long(ds.size()));
        for (const adtbunion* r : ds) {
            row_head(T_DIMSTYLE, "DIMSTYLE", "AcDbDimStyleTableRecord", *r);
            xdata(r->any.xdblob);
        }
        group(0, "ENDTAB");
        // This is the last of the tables. Release 13 needs it because the blocks and entities
        // written later name these records as their owners.
        if (r13_)
            block_records();
        group(0, "ENDSEC");
    }

    // Writes the viewport table. When no viewport is left to write, one named *ACTIVE is made up
    // from the drawing's limits, so the table has at least one row.
    void vports()
    {
        auto vp = rows(T_VPORT);
        // Declared outside the branch because vp may hold its address until the loop below has
        // ended. It isn't added to the drawing.
        adtbunion active;
        if (vp.empty()) {
            default_row(T_VPORT, active);
            copy_name(active.any.name, AD_NAME, "*ACTIVE");
            handle_set(active.any.objhandle, fresh());
            // The view is centred on the limits and as high as they are: limits from 0,0 to 12,9
            // give the centre 6,4.5 and the height 9. Limits that are empty or reversed in Y give
            // the height 1, because a height of 0 would show nothing.
            active.vport.center[0] = (d_.hd.limmin[0] + d_.hd.limmax[0]) / 2;
            active.vport.center[1] = (d_.hd.limmin[1] + d_.hd.limmax[1]) / 2;
            active.vport.height = std::max(1.0, d_.hd.limmax[1] - d_.hd.limmin[1]);
            vp.push_back(&active);
        }
        table_head(T_VPORT, "VPORT", long(vp.size()));
        for (const adtbunion* r : vp) {
            row_head(T_VPORT, "VPORT", "AcDbViewportTableRecord", *r);
            // Each viewport is written as filling the whole screen, from corner 0,0 to corner 1,1.
            const double lo[2] = {0, 0}, hi[2] = {1, 1};
            point(10, lo, 2);
            point(11, hi, 2);
            point(12, r->vport.center, 2);
            // A height or aspect of 0 or less is replaced by 1, so a reader gets a view it can
            // scale.
            real(40, r->vport.height > 0 ? r->vport.height : 1.0);
            real(41, r->vport.aspect > 0 ? r->vport.aspect : 1.0);
            xdata(r->any.xdblob);
        }
        group(0, "ENDTAB");
    }

    // Gives model space, paper space and each block a record whose handle is the one that blocks()
    // and entities() later write as owner. The names and handles must therefore agree with those
    // used in blocks(). Called for release 13 only, so it writes the owner and marker groups
    // without a test.
    void block_records()
    {
        // The two spaces are put in by hand from the drawing's own handles, ahead of the rows of
        // the block table.
        std::vector<std::pair<uint64_t, std::string>> brs = {
            {handle_value(d_.mspace), "*MODEL_SPACE"}, {handle_value(d_.pspace), "*PAPER_SPACE"}};
        for (const adtbunion* r : rows(T_BLKH))
            brs.emplace_back(handle_value(r->any.objhandle), r->any.name);
        heads_[T_BLKH] = fresh();
        group(0, "TABLE");
        group(2, "BLOCK_RECORD");
        handle(5, heads_[T_BLKH]);
        handle(330, 0);
        group(100, "AcDbSymbolTable");
        integer(70, long(brs.size()));
        for (auto& [h, name] : brs) {
            group(0, "BLOCK_RECORD");
            handle(5, h);
            handle(330, heads_[T_BLKH]);
            group(100, "AcDbSymbolTableRecord");
            group(100, "AcDbBlockTableRecord");
            group(2, name);
        }
        group(0, "ENDTAB");
    }

    // ---- blocks

    void block_begin(uint64_t h, uint64_t br, const char* name, int flag, const double* base,
                     const std::string& layer)
    {
        group(0, "BLOCK");
        handle(5, h);
        if (r13_) {
            handle(330, br);
            group(100, "AcDbEntity");
        }
        group(8, layer);
        subclass("AcDbBlockBegin");
        group(2, name);
        integer(70, flag);
        point(10, base);
        // The name goes out twice, in groups 2 and 3, both of which DXF has for a block.
        group(3, name);
        if (r13_)
            group(1, "");
    }

    void block_end(uint64_t h, uint64_t br, const std::string& layer)
    {
        group(0, "ENDBLK");
        handle(5, h);
        if (r13_) {
            handle(330, br);
            group(100, "AcDbEntity");
        }
        group(8, layer);
        subclass("AcDbBlockEnd");
    }

    // Writes the two spaces as empty blocks, since their entities stand in the ENTITIES section,
    // and then each block that isn't purged with its entities between BLOCK and ENDBLK. The handle
    // of the block's row is the owner of all three.
    void blocks()
    {
        group(0, "SECTION");
        group(2, "BLOCKS");
        const double origin[3] = {0, 0, 0};
        // Release 12 names the two spaces with a '$'; readers that take model space from its
        // block (LibreCAD's library) find no entity without them.
        block_begin(fresh(), handle_value(d_.mspace), r13_ ? "*MODEL_SPACE" : "$MODEL_SPACE", 0, origin, "0");
        block_end(fresh(), handle_value(d_.mspace), "0");
        block_begin(fresh(), handle_value(d_.pspace), r13_ ? "*PAPER_SPACE" : "$PAPER_SPACE", 0, origin, "0");
        block_end(fresh(), handle_value(d_.pspace), "0");
        for (const adtbunion* r : rows(T_BLKH)) {
            const uint64_t br = handle_value(r->any.objhandle);
            auto* l = static_cast<EntList*>(r->blkh.entitylist);
            // The list may or may not carry its own BLOCK and ENDBLK entities. Where it does,
            // their handles, layers and base point are used; where it doesn't, first or last is
            // null and new handles, layer 0 and the row's base point take their place.
            const Entity* first = l && !l->ents.empty() && l->ents.front().hd.enttype == AD_ENT_BLOCK
                                      ? &l->ents.front() : nullptr;
            // The size test keeps back() from being called on an empty list and from looking at
            // the entry already taken as first.
            const Entity* last = l && l->ents.size() > (first ? 1u : 0u) &&
                                         l->ents.back().hd.enttype == AD_ENT_ENDBLK
                                     ? &l->ents.back() : nullptr;
            block_begin(first ? handle_value(first->hd.enthandle) : fresh(), br, r->any.name,
                        r->blkh.flag, first ? first->en->block.base : r->blkh.base,
                        first ? name_of(T_LAYER, first->hd.entlayerobjhandle, "0") : "0");
            // The BLOCK and ENDBLK entries are cut off at both ends, as they are written around
            // this call. Five entries with both present give the range 1 to 4, thus entries 1, 2
            // and 3. A block without a list comes out empty.
            if (l)
                list(*l, br, first ? 1 : 0, l->ents.size() - (last ? 1 : 0));
            block_end(last ? handle_value(last->hd.enthandle) : fresh(), br,
                      last ? name_of(T_LAYER, last->hd.entlayerobjhandle, "0") : "0");
        }
        group(0, "ENDSEC");
    }

    // ---- entities

    void entities()
    {
        group(0, "SECTION");
        group(2, "ENTITIES");
        // Model space goes first and is the one list that reports progress. Paper space passes
        // paper = true, which marks its entities with group 67.
        list(*d_.model, handle_value(d_.mspace), 0, d_.model->ents.size(), false, true);
        list(*d_.paper, handle_value(d_.pspace), 0, d_.paper->ents.size(), true);
        group(0, "ENDSEC");
    }

    // Writes the entities from index from up to but not including to. It sets the owner for all of
    // them and starts with no sequence open, so an open sequence can't run over from one list into
    // the next.
    void list(const EntList& l, uint64_t owner, size_t from, size_t to, bool paper = false,
              bool progress = false)
    {
        owner_ = owner;
        parent_ = 0;
        for (size_t i = from; i < to; i++) {
            // Reports about ten times, up to 90 percent: with 250 entities it calls at 0, 25, 50
            // and so on, the last at 225 with 81. The test for more than 100 comes before the
            // remainder and so also keeps to / 10 from being 0.
            if (progress && ad_Saveometer && to > 100 && i % (to / 10) == 0)
                ad_Saveometer(int(90 * i / to));
            entity(l.ents[i], paper);
        }
        // A list that ends inside a sequence must be closed before the caller writes ENDBLK or
        // ENDSEC.
        close_sequence(paper);
    }

    // A sequence its list left open gets its SEQEND.
    void close_sequence(bool paper)
    {
        if (!parent_)
            return;
        const uint64_t parent = parent_;
        // The SEQEND made here has no record of its own, so it gets a new handle, layer 0 and no
        // further properties. Its owner is the POLYLINE or INSERT that it closes.
        common("SEQEND", fresh(), parent, "0", nullptr, paper);
        parent_ = 0;
    }

    // Writes the groups that open each entity, up to the point where its own data starts.
    // Properties at their default value are left out, as DXF readers assume them. With hd null it
    // stops after the layer, which is what close_sequence() needs.
    void common(const char* type, uint64_t h, uint64_t owner, const std::string& layer,
                const adenhdstru* hd, bool paper)
    {
        group(0, type);
        handle(5, h);
        if (r13_) {
            handle(330, owner);
            group(100, "AcDbEntity");
        }
        // Either source is enough: the list being written is that of paper space, or the entity
        // itself says so, for instance inside a block.
        if (paper || (hd && hd->paperspace))
            integer(67, 1);
        group(8, layer);
        if (!hd)
            return;
        // A line type that is missing or purged falls back to BYLAYER and is therefore not written
        // at all, so the entity then follows its layer.
        const std::string lt = name_of(T_LTYPE, hd->entltypeobjhandle, "BYLAYER");
        if (!same_name(lt.c_str(), "BYLAYER"))
            group(6, lt);
        // BYBLOCK is written as 0, the number DXF has for it; BYLAYER is the default and needs no
        // group.
        if (hd->entcolor != AD_COLOR_BYLAYER)
            integer(62, hd->entcolor == AD_COLOR_BYBLOCK ? 0 : hd->entcolor);
        // The line type scale and the visibility are release 13 groups. A scale of 0 or less is
        // left out like the default of 1.
        if (r13_ && hd->entltscale != 1.0 && hd->entltscale > 0)
            real(48, hd->entltscale);
        if (r13_ && hd->invisible)
            integer(60, 1);
    }

    // The direction 0,0,1 is the DXF default and is left out. The comparison is exact, so the
    // slightest tilt is written in full.
    void extrusion(const adenhdstru& hd)
    {
        if (hd.extrusion[0] != 0 || hd.extrusion[1] != 0 || hd.extrusion[2] != 1)
            point(210, hd.extrusion);
    }

    void thickness(const adenhdstru& hd)
    {
        if (hd.entthickness != 0)
            real(39, hd.entthickness);
    }

    // The groups shared by TEXT, ATTRIB and ATTDEF. The vertical alignment is tested here but left
    // for the caller to write, because it is group 73 in a TEXT and group 74 in an attribute,
    // where 73 is the field length.
    void text_body(const double* pt0, const adtdatastru& t, const char* value)
    {
        point(10, pt0);
        real(40, t.height);
        group(1, value);
        if (t.rotang != 0)
            real(50, t.rotang / kDegree);
        if (t.widthfactor != 1.0)
            real(41, t.widthfactor);
        if (t.oblique != 0)
            real(51, t.oblique);
        group(7, name_of(T_STYLE, t.shapefileobjhandle, "STANDARD"));
        if (t.generationflag)
            integer(71, t.generationflag);
        if (t.justification)
            integer(72, t.justification);
        // The second point means something only for text that isn't plainly left and on the
        // baseline. It is held with two coordinates, so its height is taken from the first point
        // and written as group 31 on its own.
        if (t.justification || t.vertalignment) {
            point(11, t.secondtextloc, 2);
            real(31, pt0[2]);
        }
    }

    // Keeps each message once, so a drawing with a thousand ellipses yields one line about them.
    // The search is linear, which suits the few different texts used here.
    void note(const std::string& what)
    {
        for (const std::string& n : d_.notes)
            if (n == what)
                return;
        d_.notes.push_back(what);
    }

    // Each family writes its entities; true when the entity's extended data follows.
    // The lines, points, circles, arcs, ellipses and infinite lines.
    bool curve(const Entity& e, uint64_t h, uint64_t owner, const std::string& layer, bool paper)
    {
        const adenhdstru& hd = e.hd;
        const adenunion& en = *e.en;
        const int type = hd.enttype;
        switch (type) {
        case AD_ENT_LINE:
            common("LINE", h, owner, layer, &hd, paper);
            subclass("AcDbLine");
            thickness(hd);
            point(10, en.line.pt0);
            point(11, en.line.pt1);
            extrusion(hd);
            return true;
        case AD_ENT_POINT:
            common("POINT", h, owner, layer, &hd, paper);
            subclass("AcDbPoint");
            thickness(hd);
            point(10, en.point.pt0);
            extrusion(hd);
            if (en.point.xaxisang != 0)
                real(50, en.point.xaxisang / kDegree);
            return true;
        case AD_ENT_CIRCLE:
            common("CIRCLE", h, owner, layer, &hd, paper);
            subclass("AcDbCircle");
            thickness(hd);
            point(10, en.circle.pt0);
            real(40, en.circle.radius);
            extrusion(hd);
            return true;
        case AD_ENT_ARC:
            common("ARC", h, owner, layer, &hd, paper);
            // An arc is a circle with two angles: centre and radius stand under the circle's
            // marker, the angles under the arc's own.
            subclass("AcDbCircle");
            thickness(hd);
            point(10, en.arc.pt0);
            real(40, en.arc.radius);
            extrusion(hd);
            subclass("AcDbArc");
            real(50, en.arc.stang / kDegree);
            real(51, en.arc.endang / kDegree);
            return true;
        case AD_ENT_ELLIPSE:
            if (!r13_) {
                note("release 12 has no ELLIPSE: left out");
                // Returning false matters here: no entity was opened, so extended data written now
                // would attach itself to whatever came before.
                return false;
            }
            common("ELLIPSE", h, owner, layer, &hd, paper);
            subclass("AcDbEllipse");
            point(10, en.ellipse.pt0);
            point(11, en.ellipse.pt1);
            extrusion(hd);
            real(40, en.ellipse.minortomajor);
            // The two parameters go out as they are held, without the division by kDegree that the
            // arc's angles get, because DXF gives them in radians.
            real(41, en.ellipse.startparam);
            real(42, en.ellipse.endparam);
            return true;
        case AD_ENT_XLINE:
        case AD_ENT_RAY:
            if (!r13_) {
                // Release 12 has neither: a LINE across the drawing's extents.
                note("release 12 has no XLINE or RAY: each became a LINE across the drawing's extents");
                common("LINE", h, owner, layer, &hd, paper);
                double a[3], b[3];
                // Computes the two ends a and b from the base point and direction; the flag tells
                // a RAY from an XLINE. Both types are read through en.xline. The LINE stays an
                // ordinary entity, so true is returned and its extended data follows.
                across_extents(d_, en.xline.pt0, en.xline.unitvec, type == AD_ENT_RAY, a, b);
                point(10, a);
                point(11, b);
                return true;
            }
            common(type == AD_ENT_XLINE ? "XLINE" : "RAY", h, owner, layer, &hd, paper);
            subclass(type == AD_ENT_XLINE ? "AcDbXline" : "AcDbRay");
            point(10, en.xline.pt0);
            point(11, en.xline.unitvec);
            return true;
        default:
            return true;
        }
    }

    // The texts, attributes and their definitions, and multiline texts.
    bool text_entity(const Entity& e, uint64_t h, uint64_t owner, const std::string& layer, bool paper)
    {
        const adenhdstru& hd = e.hd;
        const adenunion& en = *e.en;
        const int type = hd.enttype;
        switch (type) {
        case AD_ENT_TEXT:
            common("TEXT", h, owner, layer, &hd, paper);
            subclass("AcDbText");
            thickness(hd);
            text_body(en.text.pt0, en.text.tdata, en.text.textstr);
            extrusion(hd);
            // The marker comes a second time because DXF puts the vertical alignment in a second
            // AcDbText part of the entity.
            subclass("AcDbText");
            if (en.text.tdata.vertalignment)
                integer(73, en.text.tdata.vertalignment);
            return true;
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF: {
            const bool def = type == AD_ENT_ATTDEF;
            common(def ? "ATTDEF" : "ATTRIB", h, owner, layer, &hd, paper);
            subclass("AcDbText");
            // Both types are read through en.attrib; the prompt, which only a definition has, is
            // the one field taken from en.attdef.
            text_body(en.attrib.pt0, en.attrib.tdata, en.attrib.attval);
            extrusion(hd);
            subclass(def ? "AcDbAttributeDefinition" : "AcDbAttribute");
            if (def)
                group(3, en.attdef.prompt);
            // An attribute must have a tag, so an empty one is written as "TAG".
            group(2, en.attrib.tag[0] ? en.attrib.tag : "TAG");
            integer(70, en.attrib.attflag);
            if (en.attrib.fieldlen)
                integer(73, en.attrib.fieldlen);
            if (en.attrib.tdata.vertalignment)
                integer(74, en.attrib.tdata.vertalignment);
            return true;
        }
        case AD_ENT_MTEXT: {
            if (!r13_) {
                note("release 12 has no MTEXT: left out");
                return false;
            }
            common("MTEXT", h, owner, layer, &hd, paper);
            subclass("AcDbMText");
            point(10, en.mtext.pt0);
            // Values outside their range get one that readers accept: a text height of 0 or less
            // becomes 1, an attachment point outside 1 to 9 becomes 1, and a direction of 0
            // becomes 1.
            real(40, en.mtext.boxht > 0 ? en.mtext.boxht : 1.0);
            real(41, en.mtext.boxwid);
            integer(71, en.mtext.attachpt >= 1 && en.mtext.attachpt <= 9 ? en.mtext.attachpt : 1);
            integer(72, en.mtext.drawingdir ? en.mtext.drawingdir : 1);
            if (handle_value(en.mtext.styleobjhandle) != 0)
                group(7, name_of(T_STYLE, en.mtext.styleobjhandle, "STANDARD"));
            std::string t = mtext_whole(en.mtext);
            // Long text is split into groups 3 of 250 bytes with the rest in a final group 1: 600
            // bytes give 250 and 250 in groups 3 and 100 in group 1. Text of exactly 250 bytes
            // skips the loop, and empty text still writes its group 1.
            while (t.size() > 250) {
                group(3, t.substr(0, 250));
                t.erase(0, 250);
            }
            group(1, t);
            if (en.mtext.xdir[0] != 0 || en.mtext.xdir[1] != 0 || en.mtext.xdir[2] != 0)
                point(11, en.mtext.xdir);
            extrusion(hd);
            return true;
        }
        default:
            return true;
        }
    }

    // The filled triangles and quadrilaterals, traces and faces in space.
    bool face(const Entity& e, uint64_t h, uint64_t owner, const std::string& layer, bool paper)
    {
        const adenhdstru& hd = e.hd;
        const adenunion& en = *e.en;
        const int type = hd.enttype;
        switch (type) {
        case AD_ENT_SOLID:
        case AD_ENT_TRACE:
        case AD_ENT_FACE3D: {
            // The three types share their four corners and are read through en.face3d. A 3DFACE
            // has edge flags but neither thickness nor extrusion, since its corners are points in
            // space; SOLID and TRACE are the reverse.
            const bool face = type == AD_ENT_FACE3D;
            common(face ? "3DFACE" : type == AD_ENT_SOLID ? "SOLID" : "TRACE", h, owner, layer, &hd, paper);
            subclass(face ? "AcDbFace" : "AcDbTrace");
            if (!face)
                thickness(hd);
            point(10, en.face3d.pt0);
            point(11, en.face3d.pt1);
            point(12, en.face3d.pt2);
            point(13, en.face3d.pt3);
            if (face && en.face3d.flag)
                integer(70, en.face3d.flag);
            if (!face)
                extrusion(hd);
            return true;
        }
        default:
            return true;
        }
    }

    // Block references, polylines and what follows them: vertices and the end of the sequence.
    bool sequence(const Entity& e, uint64_t h, uint64_t owner, const std::string& layer, bool paper)
    {
        const adenhdstru& hd = e.hd;
        const adenunion& en = *e.en;
        const int type = hd.enttype;
        switch (type) {
        case AD_ENT_INSERT: {
            adtbunion* b = find_row(d_, T_BLKH, en.insert.blockheaderobjhandle);
            // A reference to a block that isn't written would name nothing. As parent_ stays 0 on
            // this path, entity() also drops the ATTRIBs and the SEQEND that belonged to this
            // INSERT.
            if (!b || b->any.purgedflag) {
                note("an INSERT of an unknown block was left out");
                return false;
            }
            common("INSERT", h, owner, layer, &hd, paper);
            subclass("AcDbBlockReference");
            // Group 66 announces that ATTRIBs and a SEQEND follow. The same field opens the
            // sequence below, so what is announced and what entity() accepts agree.
            if (en.insert.attribsfollow)
                integer(66, 1);
            group(2, b->any.name);
            point(10, en.insert.pt0);
            if (en.insert.xscale != 1) real(41, en.insert.xscale);
            if (en.insert.yscale != 1) real(42, en.insert.yscale);
            if (en.insert.zscale != 1) real(43, en.insert.zscale);
            if (en.insert.rotang != 0) real(50, en.insert.rotang / kDegree);
            if (en.insert.numcols > 1) integer(70, en.insert.numcols);
            if (en.insert.numrows > 1) integer(71, en.insert.numrows);
            if (en.insert.coldist != 0) real(44, en.insert.coldist);
            if (en.insert.rowdist != 0) real(45, en.insert.rowdist);
            extrusion(hd);
            // The extended data is written here and false returned, so entity() doesn't write it a
            // second time.
            xdata(hd.xdblob);
            if (en.insert.attribsfollow)
                parent_ = h;
            return false;
        }
        case AD_ENT_POLYLINE: {
            const int16_t f = en.polyline.polyflag;
            common("POLYLINE", h, owner, layer, &hd, paper);
            // The flags are tested in this order: 64 a polyface mesh, 16 a polygon mesh, 8 a 3D
            // polyline, else a 2D one. A closed polygon mesh has 16 + 1 = 17 and gives
            // AcDbPolygonMesh.
            subclass(f & 64 ? "AcDbPolyFaceMesh" : f & 16 ? "AcDbPolygonMesh" : f & 8 ? "AcDb3dPolyline" : "AcDb2dPolyline");
            integer(66, 1);
            // The polyline has no position of its own: X and Y are 0 and Z carries its elevation.
            const double at[3] = {0, 0, en.polyline.z1};
            point(10, at);
            thickness(hd);
            integer(70, f);
            if (en.polyline.startwidth != 0) real(40, en.polyline.startwidth);
            if (en.polyline.endwidth != 0) real(41, en.polyline.endwidth);
            // The two mesh counts are written for meshes even when they are 0; the densities and
            // the curve type further down only when set.
            if (f & (16 | 64)) {
                integer(71, en.polyline.meshm);
                integer(72, en.polyline.meshn);
            }
            if (en.polyline.meshmdensity) integer(73, en.polyline.meshmdensity);
            if (en.polyline.meshndensity) integer(74, en.polyline.meshndensity);
            if (en.polyline.curvetype) integer(75, en.polyline.curvetype);
            extrusion(hd);
            xdata(hd.xdblob);
            // Opens the sequence. From now on each VERTEX has this handle as owner, until a SEQEND
            // or the next entity that isn't part of a sequence.
            parent_ = h;
            polyflag_ = f;
            return false;
        }
        case AD_ENT_VERTEX: {
            const int16_t vf = en.vertex.vertexflag;
            // In a polyface mesh, 128 alone marks a record that lists the corners of a face, while
            // 128 + 64 = 192 marks a vertex with a position. The first gets AcDbFaceRecord, the
            // second the vertex markers.
            const bool face = (vf & 128) && !(vf & 64);
            common("VERTEX", h, owner, layer, &hd, paper);
            if (face) {
                subclass("AcDbFaceRecord");
            } else {
                subclass("AcDbVertex");
                subclass(polyflag_ & 64 ? "AcDbPolyFaceMeshVertex" : polyflag_ & 16 ? "AcDbPolygonMeshVertex"
                         : polyflag_ & 8 ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
            }
            point(10, en.vertex.pt0);
            if (en.vertex.startwidth != 0) real(40, en.vertex.startwidth);
            if (en.vertex.endwidth != 0) real(41, en.vertex.endwidth);
            if (en.vertex.bulge != 0) real(42, en.vertex.bulge);
            if (en.vertex.tangentdir != 0) real(50, en.vertex.tangentdir / kDegree);
            integer(70, vf);
            // Up to four corner numbers go to groups 71 to 74. The count is clamped so that the
            // loop stays within four corners and codes.
            for (int k = 0; k < std::clamp<int>(en.vertex.polyfacevertcount, 0, 4); k++)
                integer(71 + k, en.vertex.polyfacevert[k]);
            return true;
        }
        case AD_ENT_SEQEND:
            common("SEQEND", h, owner, layer, &hd, paper);
            xdata(hd.xdblob);
            // The sequence has its end from the drawing, so close_sequence() will find nothing
            // left to close.
            parent_ = 0;
            return false;
        default:
            return true;
        }
    }

    // Splines and multilines.
    bool spline_mline(const Entity& e, uint64_t h, uint64_t owner, const std::string& layer, bool paper)
    {
        const adenhdstru& hd = e.hd;
        const adenunion& en = *e.en;
        const int type = hd.enttype;
        switch (type) {
        case AD_ENT_SPLINE: {
            // As read from a DXF file: its own groups; from a DWG file: from its record.
            if (!e.raw.empty()) {
                whole(e, h, owner, layer, paper);
                return false;
            }
            if (!r13_) {
                note("release 12 has no SPLINE: left out");
                return false;
            }
            const adenspline& s = en.spline;
            common("SPLINE", h, owner, layer, &hd, paper);
            subclass("AcDbSpline");
            integer(70, s.flag);
            integer(71, s.degree);
            integer(72, s.numknots);
            integer(73, s.numctlpts);
            integer(74, s.numfitpts);
            real(42, s.knottol);
            real(43, s.ctltol);
            real(44, s.fittol);
            if (s.sttan[0] != 0 || s.sttan[1] != 0 || s.sttan[2] != 0)
                point(12, s.sttan);
            if (s.endtan[0] != 0 || s.endtan[1] != 0 || s.endtan[2] != 0)
                point(13, s.endtan);
            if (const auto* b = static_cast<const Blob*>(s.ldblob))
                for (int code : {40, 41, 10, 11})
                    for (const adxdstru& it : b->items)
                        if (it.xddxfnumber == code) {
                            if (code >= 40)
                                real(code, it.xddata.xdreal);
                            else
                                point(code, it.xddata.xdpoint);
                        }
            return true;
        }
        case AD_ENT_MLINE: {
            if (!e.raw.empty()) {
                whole(e, h, owner, layer, paper);
                return false;
            }
            if (!r13_) {
                note("release 12 has no MLINE: left out");
                return false;
            }
            const adenmline& ml = en.mline;
            common("MLINE", h, owner, layer, &hd, paper);
            subclass("AcDbMline");
            // The style is held as a handle, but group 2 wants its name, so it is looked up among
            // the objects. Without a match the name stays STANDARD.
            std::string style = "STANDARD";
            for (const Object& o : d_.objects)
                if (o.type == "MLINESTYLE" && handle_value(o.handle) == handle_value(ml.mlstyleobjhandle))
                    style = o.mlstyle.name;
            group(2, style);
            handle(340, handle_value(ml.mlstyleobjhandle));
            real(40, ml.scale);
            integer(70, ml.justification);
            integer(71, ml.openclosed);
            integer(72, ml.numverts);
            integer(73, ml.linesinstyle);
            point(10, ml.base);
            extrusion(hd);
            if (const auto* b = static_cast<const Blob*>(ml.ldblob))
                for (const adxdstru& it : b->items) {
                    // The items go out in the order they are held, because the groups of each
                    // vertex must stay together. The code decides which field of the item is read:
                    // 11 to 13 a point, 74 and 75 an integer, the others a real.
                    if (it.xddxfnumber >= 11 && it.xddxfnumber <= 13)
                        point(it.xddxfnumber, it.xddata.xdpoint);
                    else if (it.xddxfnumber == 74 || it.xddxfnumber == 75)
                        integer(it.xddxfnumber, it.xddata.xdint);
                    else
                        real(it.xddxfnumber, it.xddata.xdreal);
                }
            return true;
        }
        default:
            return true;
        }
    }

    // Leaders, shapes, tolerances and dimensions.
    bool annotation(const Entity& e, uint64_t h, uint64_t owner, const std::string& layer, bool paper)
    {
        const adenhdstru& hd = e.hd;
        const adenunion& en = *e.en;
        const int type = hd.enttype;
        switch (type) {
        case AD_ENT_LEADER: {
            // As read from a DXF file: its own groups; from a DWG file: from its record.
            if (!e.raw.empty()) {
                whole(e, h, owner, layer, paper);
                return false;
            }
            if (!r13_) {
                note("release 12 has no LEADER: left out");
                return false;
            }
            const adenleader& l = en.leader;
            common("LEADER", h, owner, layer, &hd, paper);
            subclass("AcDbLeader");
            group(3, name_of(T_DIMSTYLE, l.dimstyleobjhandle, "STANDARD"));
            integer(71, l.arrowheadon);
            integer(72, l.pathtype);
            integer(73, l.annottype);
            integer(74, l.hooklineonxdir);
            real(40, l.boxht);
            real(41, l.boxwd);
            const auto* b = static_cast<const Blob*>(l.ldblob);
            // The number of vertices is taken from the items themselves, so it agrees with the
            // points that follow; without a blob it is 0.
            integer(76, b ? long(b->items.size()) : 0);
            if (b)
                for (const adxdstru& it : b->items)
                    point(10, it.xddata.xdpoint);
            integer(77, l.byblockcolor);
            extrusion(hd);
            if (l.xdir[0] != 0 || l.xdir[1] != 0 || l.xdir[2] != 0)
                point(211, l.xdir);
            return true;
        }
        case AD_ENT_SHAPE: {
            if (!e.raw.empty()) {
                whole(e, h, owner, layer, paper);
                return false;
            }
            // Release 12 has SHAPE as well, so there is no release test here as there is for the
            // other types of this family.
            const adenshape& sh = en.shape;
            common("SHAPE", h, owner, layer, &hd, paper);
            subclass("AcDbShape");
            thickness(hd);
            point(10, sh.pt0);
            real(40, sh.scale);
            // A shape without a name is given by its number as text: number 132 is written as
            // "132".
            group(2, sh.shapename[0] ? std::string(sh.shapename) : std::to_string(sh.shapeno));
            if (sh.rotang != 0)
                real(50, sh.rotang / kDegree);
            if (sh.widthfactor != 1)
                real(41, sh.widthfactor);
            if (sh.oblique != 0)
                real(51, sh.oblique / kDegree);
            extrusion(hd);
            return true;
        }
        case AD_ENT_TOLERANCE: {
            if (!e.raw.empty()) {
                whole(e, h, owner, layer, paper);
                return false;
            }
            if (!r13_) {
                note("release 12 has no TOLERANCE: left out");
                return false;
            }
            const adentolerance& t = en.tolerance;
            common("TOLERANCE", h, owner, layer, &hd, paper);
            subclass("AcDbFcf");
            group(3, name_of(T_DIMSTYLE, t.dimstyleobjhandle, "STANDARD"));
            point(10, t.pt0);
            group(1, t.textstr);
            extrusion(hd);
            point(11, t.xdir);
            return true;
        }
        case AD_ENT_DIMENSION: {
            // As read from a DXF file: its own groups; from a DWG file: from its record.
            if (!e.raw.empty()) {
                whole(e, h, owner, layer, paper);
                return false;
            }
            const adendimension& d = en.dimension;
            // The low three bits hold the kind of dimension and the higher ones are flags: 32 +
            // 128 = 160 gives kind 0, and 37 gives kind 5. The full value still goes out in group
            // 70.
            const int kind = d.dimflag & 7;
            common("DIMENSION", h, owner, layer, &hd, paper);
            subclass("AcDbDimension");
            if (handle_value(d.blockheaderobjhandle) != 0)
                group(2, name_of(T_BLKH, d.blockheaderobjhandle, ""));
            point(10, d.defpt);
            point(11, d.textmidpt);
            if (d.dimcloneinspt[0] != 0 || d.dimcloneinspt[1] != 0 || d.dimcloneinspt[2] != 0)
                point(12, d.dimcloneinspt);
            integer(70, d.dimflag);
            // The length is bounded by AD_TEXT, so a text that fills its field without a closing
            // zero is not read past the end.
            if (d.dimtext[0])
                group(1, std::string(d.dimtext, strnlen(d.dimtext, AD_TEXT)));
            group(3, name_of(T_DIMSTYLE, d.dimstyleobjhandle, "STANDARD"));
            if (d.textrotang != 0)
                real(53, d.textrotang / kDegree);
            if (d.horizdir != 0)
                real(51, d.horizdir / kDegree);
            extrusion(hd);
            // Indexed by kind. A rotated dimension (0) starts as an aligned one and gets its own
            // marker at the end; kind 7 has no class, and its null entry keeps subclass() from
            // being called.
            static const char* const classes[] = {"AcDbAlignedDimension", "AcDbAlignedDimension",
                                                  "AcDb2LineAngularDimension", "AcDbDiametricDimension",
                                                  "AcDbRadialDimension", "AcDb3PointAngularDimension",
                                                  "AcDbOrdinateDimension", nullptr};
            if (classes[kind])
                subclass(classes[kind]);
            // Which points follow depends on the kind. An angular dimension by two lines (2) has
            // 13, 14, 15 and 16; a diameter or radius (3, 4) has only 15 and then the leader
            // length; an ordinate one (6) has only 13 and 14.
            if (kind <= 2 || kind >= 5) {
                point(13, d.defpt2);
                point(14, d.defpt3);
            }
            if (kind == 2 || kind == 3 || kind == 4 || kind == 5)
                point(15, d.defpt4);
            if (kind == 2)
                point(16, d.defpt5);
            if (kind == 3 || kind == 4)
                real(40, d.leaderlen);
            if (kind == 0)
                real(50, d.dimrotang / kDegree);
            if (kind <= 1 && d.extlinerotang != 0)
                real(52, d.extlinerotang / kDegree);
            // DXF puts this marker after the angles of groups 50 and 52, so it can't move up to
            // the first one.
            if (kind == 0)
                subclass("AcDbRotatedDimension");
            return true;
        }
        default:
            return true;
        }
    }

    // Regions, solids and bodies.
    bool modeller_geometry(const Entity& e, uint64_t h, uint64_t owner, const std::string& layer, bool paper)
    {
        const adenhdstru& hd = e.hd;
        const adenunion& en = *e.en;
        const int type = hd.enttype;
        switch (type) {
        case AD_ENT_REGION:
        case AD_ENT_SOLID3D:
        case AD_ENT_BODY: {
            // As read from a DXF file: its own groups; from a DWG file: from its record.
            if (!e.raw.empty()) {
                whole(e, h, owner, layer, paper);
                return false;
            }
            const char* name = type == AD_ENT_REGION ? "REGION" : type == AD_ENT_BODY ? "BODY" : "3DSOLID";
            if (!r13_) {
                note(std::string("release 12 has no ") + name + ": left out");
                return false;
            }
            common(name, h, owner, layer, &hd, paper);
            subclass("AcDbModelerGeometry");
            integer(70, en.region.version ? en.region.version : 1);
            // The text coded as DXF holds it, each piece in its group.
            if (const auto* b = static_cast<const Blob*>(en.region.ldblob))
                for (const adxdstru& it : b->items) {
                    std::string t;
                    // Each printable character except the space is mirrored by 159 - u: 'B' (66)
                    // becomes ']' (93). 'A' (65) becomes '^' (94), which is also the escape sign,
                    // and so is written as "^ ". Control characters other than the tab become '^'
                    // and a letter, 10 giving "^J"; left bare, a line feed would be turned into a
                    // space by group().
                    for (const char* q = it.xddata.xdstring; *q; q++) {
                        const unsigned u = static_cast<unsigned char>(*q);
                        const char c = u > 32 && u < 127 ? char(159 - u) : *q;
                        if (c == '^')
                            t += "^ ";
                        else if (static_cast<unsigned char>(c) < 32 && c != '\t')
                            t += '^', t += char(c + 64);
                        else
                            t += c;
                    }
                    // Group 3 is kept for the pieces held as such; any other piece goes out in
                    // group 1.
                    group(it.xddxfnumber == 3 ? 3 : 1, t);
                }
            return true;
        }
        default:
            return true;
        }
    }

    // Writes one entity of a list and keeps the sequences in order. It settles owner and layer
    // first, then leaves the groups to the family that handles the type. Types without a family go
    // through whole().
    void entity(const Entity& e, bool paper)
    {
        const adenhdstru& hd = e.hd;
        const uint64_t h = handle_value(hd.enthandle);
        const std::string layer = name_of(T_LAYER, hd.entlayerobjhandle, "0");
        const int type = hd.enttype;
        // These three live only inside a POLYLINE or INSERT. Any other type ends an open sequence,
        // so a missing SEQEND is put in before the new entity begins.
        const bool sub = type == AD_ENT_VERTEX || type == AD_ENT_ATTRIB || type == AD_ENT_SEQEND;
        if (!sub)
            close_sequence(paper);
        if (sub && !parent_) {
            note("a VERTEX, ATTRIB or SEQEND outside a sequence was left out");
            return;
        }
        // Parts of a sequence belong to the POLYLINE or INSERT, other entities to the space or
        // block being listed.
        const uint64_t owner = sub ? parent_ : owner_;
        bool more = true;
        switch (type) {
        case AD_ENT_LINE:
        case AD_ENT_POINT:
        case AD_ENT_CIRCLE:
        case AD_ENT_ARC:
        case AD_ENT_ELLIPSE:
        case AD_ENT_XLINE:
        case AD_ENT_RAY:
            more = curve(e, h, owner, layer, paper);
            break;
        case AD_ENT_TEXT:
        case AD_ENT_ATTRIB:
        case AD_ENT_ATTDEF:
        case AD_ENT_MTEXT:
            more = text_entity(e, h, owner, layer, paper);
            break;
        case AD_ENT_SOLID:
        case AD_ENT_TRACE:
        case AD_ENT_FACE3D:
            more = face(e, h, owner, layer, paper);
            break;
        case AD_ENT_INSERT:
        case AD_ENT_POLYLINE:
        case AD_ENT_VERTEX:
        case AD_ENT_SEQEND:
            more = sequence(e, h, owner, layer, paper);
            break;
        case AD_ENT_SPLINE:
        case AD_ENT_MLINE:
            more = spline_mline(e, h, owner, layer, paper);
            break;
        case AD_ENT_LEADER:
        case AD_ENT_SHAPE:
        case AD_ENT_TOLERANCE:
        case AD_ENT_DIMENSION:
            more = annotation(e, h, owner, layer, paper);
            break;
        case AD_ENT_REGION:
        case AD_ENT_SOLID3D:
        case AD_ENT_BODY:
            more = modeller_geometry(e, h, owner, layer, paper);
            break;
        // blocks() writes these two around the list, so one found inside it is passed over.
        case AD_ENT_BLOCK:
        case AD_ENT_ENDBLK:
            return;
        default:
            whole(e, h, owner, layer, paper);
            return;
        }
        // The families return false when they left the entity out, wrote its extended data
        // themselves or passed it to whole().
        if (more)
            xdata(hd.xdblob);
    }

    // Group 100 exists only from release 13 on, so its presence tells which form the groups were
    // read in.
    static bool marked(const std::vector<Group>& raw)
    {
        return std::any_of(raw.begin(), raw.end(), [](const Group& g) { return g.code == 100; });
    }

    // An entity kept whole, its groups as read with its handle, owner and layer of now: in
    // release 13 when it was read with subclass markers, in release 12 when it was read without
    // them and is of a kind release 12 has.
    void whole(const Entity& e, uint64_t h, uint64_t owner, const std::string& layer, bool paper)
    {
        const int type = e.hd.enttype;
        const bool twelve = type == AD_ENT_SHAPE || type == AD_ENT_DIMENSION || type == AD_ENT_VIEWPORT;
        // Groups can't be converted between the two forms, so a mismatch leaves the entity out
        // with a note. For release 13 an entity without any groups is left out too, since it has
        // no marker.
        if (r13_ ? !marked(e.raw) : marked(e.raw) || !twelve) {
            note(std::string("entities kept whole (") + e.en->zombie.dxfname + " ...) were left out");
            return;
        }
        const bool space = std::any_of(e.raw.begin(), e.raw.end(), [](const Group& g) { return g.code == 67; });
        group(0, e.en->zombie.dxfname);
        handle(5, h);
        if (!r13_ && paper && !space)
            integer(67, 1);
        // Each flag makes its replacement happen once, at the first fitting group: handled for the
        // handle, owned for the owner, layered for the layer. braces is true inside a bracketed
        // 102 list, and sub after the first marker.
        bool handled = false, owned = false, braces = false, sub = false, layered = false;
        for (const Group& g : e.raw) {
            if (g.code == 5 && !handled) {
                handled = true;
                continue;
            }
            // A 102 group opens a list with a value such as "{ACAD_REACTORS" and closes it with
            // "}". A 330 inside such a list names some other object and not the owner, so it must
            // pass unchanged.
            if (g.code == 102)
                braces = !g.value.empty() && g.value[0] == '{';
            if (g.code == 330 && !braces && !sub && !owned) {
                owned = true;
                handle(330, owner);
                continue;
            }
            // When no owner was read before the first marker, it is put in here, the last place
            // where a 330 still means the owner. After the marker a 330 belongs to the entity's
            // own data.
            if (g.code == 100 && !sub && r13_ && !owned) {
                owned = true;
                handle(330, owner);
            }
            if (g.code == 8 && !layered) {
                layered = true;
                group(8, layer);
                continue;
            }
            group(g.code, g.value);
            if (g.code == 100 && !sub) {
                // In release 13 the paper space group belongs after the first marker, in release
                // 12 straight after the handle. Neither is added when the groups read already hold
                // a 67.
                sub = true;
                if (paper && !space)
                    integer(67, 1);
            }
        }
    }

    // The CLASSES and OBJECTS sections as read: handles of now, the groups unchanged.
    void read_objects(const std::vector<Object>& objs)
    {
        for (const Object& o : objs) {
            // A style known only by its record has no groups to copy, so it is built from the
            // record, with the dictionary that lists it as owner.
            if (o.type == "MLINESTYLE" && o.groups.empty()) {
                mlstyle(o, dictionary_of(objs, handle_value(o.handle)));
                continue;
            }
            group(0, o.type);
            bool handled = false;
            for (const Group& g : o.groups) {
                // Only the first group 5 is the object's own handle. References to other objects
                // go out as they were read.
                if (g.code == 5 && !handled) {
                    handled = true;
                    handle(5, handle_value(o.handle));
                    continue;
                }
                group(g.code, g.value);
            }
        }
    }

    // Multiline styles held as records only (read from a DWG file), with their dictionary.
    void mlstyles(uint64_t dict, uint64_t root)
    {
        group(0, "DICTIONARY");
        handle(5, dict);
        handle(330, root);
        group(100, "AcDbDictionary");
        for (const Object& o : d_.objects)
            if (o.type == "MLINESTYLE") {
                group(3, o.mlstyle.name);
                handle(350, handle_value(o.handle));
            }
        for (const Object& o : d_.objects)
            if (o.type == "MLINESTYLE")
                mlstyle(o, dict);
    }

    // The dictionary among the objects that holds that handle, 0 when none.
    static uint64_t dictionary_of(const std::vector<Object>& objs, uint64_t h)
    {
        for (const Object& o : objs)
            if (o.type == "DICTIONARY")
                for (const Group& g : o.groups)
                    if ((g.code == 350 || g.code == 360) && hex_handle(g.value) == h)
                        return handle_value(o.handle);
        return 0;
    }

    // A multiline style from its record, owned by that dictionary.
    void mlstyle(const Object& o, uint64_t dict)
    {
        const admlstylestru& ml = o.mlstyle;
        group(0, "MLINESTYLE");
        handle(5, handle_value(o.handle));
        handle(330, dict);
        group(100, "AcDbMlineStyle");
        group(2, ml.name);
        integer(70, ml.flags);
        group(3, "");
        integer(62, ml.fillcolor);
        real(51, ml.startang / kDegree);
        real(52, ml.endang / kDegree);
        integer(71, ml.linesinstyle);
        // Each line of the style is a run of offset (49), colour (62) and line type (6). The items
        // are written in the order held, which keeps these runs together; other codes are passed
        // over. The line type is held as a handle and written by name.
        if (const auto* b = static_cast<const Blob*>(ml.segblob))
            for (const adxdstru& it : b->items) {
                if (it.xddxfnumber == 49)
                    real(49, it.xddata.xdreal);
                else if (it.xddxfnumber == 62)
                    integer(62, it.xddata.xdint);
                else if (it.xddxfnumber == 6)
                    group(6, name_of(T_LTYPE, it.xddata.xdhandle, "BYLAYER"));
            }
    }

    // Writes the objects read with the drawing, or builds the least set of dictionaries when there
    // are none. Styles held as records alone don't count as read, since no root dictionary came
    // with them.
    void objects()
    {
        const bool read = std::any_of(d_.objects.begin(), d_.objects.end(),
                                      [](const Object& o) { return o.type != "MLINESTYLE" || !o.groups.empty(); });
        if (read) {
            // The objects read with the drawing, their root dictionary first.
            group(0, "SECTION");
            group(2, "OBJECTS");
            read_objects(d_.objects);
            group(0, "ENDSEC");
            return;
        }
        // The handles are made before anything is written, because the root dictionary names its
        // entries before they appear.
        const uint64_t root = fresh(), groups = fresh();
        // Zero means that there are no styles, and then both the root's entry and the dictionary
        // are skipped. Any objects that reach this point are styles held as records, so a list
        // that isn't empty is enough of a test.
        const uint64_t styles = d_.objects.empty() ? 0 : fresh();
        group(0, "SECTION");
        group(2, "OBJECTS");
        group(0, "DICTIONARY");
        handle(5, root);
        handle(330, 0);
        group(100, "AcDbDictionary");
        group(3, "ACAD_GROUP");
        handle(350, groups);
        if (styles) {
            group(3, "ACAD_MLINESTYLE");
            handle(350, styles);
        }
        group(0, "DICTIONARY");
        handle(5, groups);
        handle(330, root);
        group(100, "AcDbDictionary");
        if (styles)
            mlstyles(styles, root);
        group(0, "ENDSEC");
    }
};

}  // namespace

// Writes the drawing to f, which stays open for the caller. False means that memory ran out, in
// which case nothing was written, or that a write fell short, in which case f may hold a part.
// After success d.notes still has to be looked at, since entities the release can't hold are left
// out without a failure. The drawing's handle seed may have moved on.
bool write_dxf(Drawing& d, std::FILE* f, int release)
{
    try {
        return Writer(d, release).run(f);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace dk
