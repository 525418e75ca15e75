// The DWG codec's field layout tables, shared by its writer and its reader.
#include "dk_dwg_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace dk {
namespace dwg {

// Gives a member's byte offset within the entity union, so a Field can name a place before any
// record exists. field_at later adds that offset to the record's address.
#define O(m) offsetof(adenunion, m)
// The size of a text member, kept as the field's len. The reader passes it to TV as the room the
// destination has, so it has to come from the same member as the offset beside it.
#define L(m) sizeof(adenunion::m)

namespace {

// TEXT, ATTRIB (kind 1) and ATTDEF (kind 2): the text data from its offsets, then the tag,
// field length, flags and (ATTDEF) the prompt.
std::vector<Field> text_fields(size_t pt0, size_t tdata, size_t str, size_t len, int kind)
{
    // The offsets taken from adtdatastru are relative to that struct. Adding tdata turns them into
    // offsets in the entity record, so one list serves three kinds whose text data may sit at
    // different places.
    const auto t = [tdata](size_t m) { return tdata + m; };
    // The order here is the order of the values in the bit stream, so moving a row shifts
    // everything after it. F_ELEV carries pt0's offset because the elevation ends up as pt0's
    // third coordinate. F_EXTR and F_THICK carry 0 because their values live in the entity header
    // and not in the union.
    std::vector<Field> f = {{F_ELEV, pt0, 0}, {F_RD2, pt0, 0}, {F_RD2, t(offsetof(adtdatastru, secondtextloc)), 0},
                            {F_EXTR, 0, 0}, {F_THICK, 0, 0}, {F_BD, t(offsetof(adtdatastru, oblique)), 0},
                            {F_BD, t(offsetof(adtdatastru, rotang)), 0}, {F_BD, t(offsetof(adtdatastru, height)), 0},
                            {F_BD, t(offsetof(adtdatastru, widthfactor)), 0}, {F_TV, str, len},
                            {F_BS, t(offsetof(adtdatastru, generationflag)), 0},
                            {F_BS, t(offsetof(adtdatastru, justification)), 0},
                            {F_BS, t(offsetof(adtdatastru, vertalignment)), 0}};
    // The tag, length and flags are placed through attrib for an ATTDEF as well, which requires
    // these members to have the same offsets in attrib and attdef.
    if (kind > 0) {
        f.push_back({F_TV, O(attrib.tag), L(attrib.tag)});
        f.push_back({F_BS, O(attrib.fieldlen), 0});
        f.push_back({F_RC, O(attrib.attflag), 0});
    }
    // No offset is needed, since the code itself names the place: the reader goes straight to
    // attdef.prompt.
    if (kind == 2)
        f.push_back({F_PROMPT, 0, 0});
    return f;
}
// SOLID and TRACE: thickness, elevation, four corners in the plane, extrusion.
std::vector<Field> plane_face_fields(size_t face)
{
    // The elevation is stored once for all four corners. It comes before them in the stream, so
    // the reader holds it until the corners are in and then copies it into each z.
    std::vector<Field> f = {{F_THICK, 0, 0}, {F_ELEV, face, 0}};
    // The offset of pt1 serves as the stride from one corner to the next. With points of three
    // doubles the corners lie at face + 0, 24, 48 and 72 bytes. This requires pt0 to be first in
    // the struct and the four points to be adjacent.
    for (size_t k = 0; k < 4; k++)
        f.push_back({F_RD2, face + k * offsetof(adenface, pt1), 0});
    f.push_back({F_EXTR, 0, 0});
    return f;
}

}  // namespace

// Built once, on the first call, and never changed afterwards, so references to it and the
// pointers layout_of_type returns stay good for the rest of the program.
const std::vector<Layout>& layouts()
{
    // The format type is unique in each row, while a kit type may repeat: INSERT has two rows,
    // VERTEX five, POLYLINE four and DIMENSION seven. type_of therefore picks those kinds by their
    // flags and looks up just the others here. An empty field list means either no data of its
    // own, as for ENDBLK and SEQEND, or data that a dedicated function reads and writes.
    static const std::vector<Layout> all = {
        {TY_LINE, AD_ENT_LINE, {{F_BD3, O(line.pt0), 0}, {F_BD3, O(line.pt1), 0}, {F_THICK, 0, 0}, {F_EXTR, 0, 0}}},
        {TY_POINT, AD_ENT_POINT, {{F_BD3, O(point.pt0), 0}, {F_THICK, 0, 0}, {F_EXTR, 0, 0}, {F_BD, O(point.xaxisang), 0}}},
        {TY_CIRCLE, AD_ENT_CIRCLE, {{F_BD3, O(circle.pt0), 0}, {F_BD, O(circle.radius), 0}, {F_THICK, 0, 0}, {F_EXTR, 0, 0}}},
        {TY_ARC, AD_ENT_ARC, {{F_BD3, O(arc.pt0), 0}, {F_BD, O(arc.radius), 0}, {F_THICK, 0, 0}, {F_EXTR, 0, 0},
                              {F_BD, O(arc.stang), 0}, {F_BD, O(arc.endang), 0}}},
        {TY_ELLIPSE, AD_ENT_ELLIPSE, {{F_BD3, O(ellipse.pt0), 0}, {F_BD3, O(ellipse.pt1), 0}, {F_EXTR, 0, 0},
                                      {F_BD, O(ellipse.minortomajor), 0}, {F_BD, O(ellipse.startparam), 0},
                                      {F_BD, O(ellipse.endparam), 0}}},
        {TY_TEXT, AD_ENT_TEXT, text_fields(O(text.pt0), O(text.tdata), O(text.textstr), L(text.textstr), 0)},
        {TY_ATTRIB, AD_ENT_ATTRIB, text_fields(O(attrib.pt0), O(attrib.tdata), O(attrib.attval), L(attrib.attval), 1)},
        {TY_ATTDEF, AD_ENT_ATTDEF, text_fields(O(attdef.pt0), O(attdef.tdata), O(attdef.attval), L(attdef.attval), 2)},
        {TY_BLOCK, AD_ENT_BLOCK, {{F_TV, O(block.name2), L(block.name2)}}},
        {TY_ENDBLK, AD_ENT_ENDBLK, {}},
        {TY_SEQEND, AD_ENT_SEQEND, {}},
        {TY_INSERT, AD_ENT_INSERT, {{F_BD3, O(insert.pt0), 0}, {F_BD, O(insert.xscale), 0}, {F_BD, O(insert.yscale), 0},
                                    {F_BD, O(insert.zscale), 0}, {F_BD, O(insert.rotang), 0}, {F_EXTR, 0, 0},
                                    {F_B, O(insert.attribsfollow), 0}}},
        {TY_MINSERT, AD_ENT_INSERT, {{F_BD3, O(insert.pt0), 0}, {F_BD, O(insert.xscale), 0}, {F_BD, O(insert.yscale), 0},
                                     {F_BD, O(insert.zscale), 0}, {F_BD, O(insert.rotang), 0}, {F_EXTR, 0, 0},
                                     {F_B, O(insert.attribsfollow), 0}, {F_BS, O(insert.numcols), 0},
                                     {F_BS, O(insert.numrows), 0}, {F_BD, O(insert.coldist), 0},
                                     {F_BD, O(insert.rowdist), 0}}},
        {TY_VERTEX_2D, AD_ENT_VERTEX, {{F_RC, O(vertex.vertexflag), 0}, {F_BD3, O(vertex.pt0), 0},
                                       {F_BD, O(vertex.startwidth), 0}, {F_BD, O(vertex.endwidth), 0},
                                       {F_BD, O(vertex.bulge), 0}, {F_BD, O(vertex.tangentdir), 0}}},
        {TY_VERTEX_3D, AD_ENT_VERTEX, {{F_RC, O(vertex.vertexflag), 0}, {F_BD3, O(vertex.pt0), 0}}},
        {TY_VERTEX_MESH, AD_ENT_VERTEX, {{F_RC, O(vertex.vertexflag), 0}, {F_BD3, O(vertex.pt0), 0}}},
        {TY_VERTEX_PFACE, AD_ENT_VERTEX, {{F_RC, O(vertex.vertexflag), 0}, {F_BD3, O(vertex.pt0), 0}}},
        {TY_VERTEX_PFACE_FACE, AD_ENT_VERTEX, {{F_BS, O(vertex.polyfacevert[0]), 0}, {F_BS, O(vertex.polyfacevert[1]), 0},
                                               {F_BS, O(vertex.polyfacevert[2]), 0}, {F_BS, O(vertex.polyfacevert[3]), 0}}},
        {TY_POLYLINE_2D, AD_ENT_POLYLINE, {{F_BS, O(polyline.polyflag), 0}, {F_BS, O(polyline.curvetype), 0},
                                           {F_BD, O(polyline.startwidth), 0}, {F_BD, O(polyline.endwidth), 0},
                                           {F_THICK, 0, 0}, {F_BD, O(polyline.z1), 0}, {F_EXTR, 0, 0}}},
        {TY_POLYLINE_3D, AD_ENT_POLYLINE, {{F_RC, O(polyline.curvetype), 0}, {F_RC, O(polyline.polyflag), 0}}},
        {TY_POLYLINE_PFACE, AD_ENT_POLYLINE, {{F_BS, O(polyline.meshm), 0}, {F_BS, O(polyline.meshn), 0}}},
        {TY_POLYLINE_MESH, AD_ENT_POLYLINE, {{F_BS, O(polyline.polyflag), 0}, {F_BS, O(polyline.curvetype), 0},
                                             {F_BS, O(polyline.meshm), 0}, {F_BS, O(polyline.meshn), 0},
                                             {F_BS, O(polyline.meshmdensity), 0}, {F_BS, O(polyline.meshndensity), 0}}},
        {TY_SOLID, AD_ENT_SOLID, plane_face_fields(O(solid))},
        {TY_TRACE, AD_ENT_TRACE, plane_face_fields(O(trace))},
        {TY_3DFACE, AD_ENT_FACE3D, {{F_BD3, O(face3d.pt0), 0}, {F_BD3, O(face3d.pt1), 0}, {F_BD3, O(face3d.pt2), 0},
                                    {F_BD3, O(face3d.pt3), 0}, {F_BS, O(face3d.flag), 0}}},
        {TY_XLINE, AD_ENT_XLINE, {{F_BD3, O(xline.pt0), 0}, {F_BD3, O(xline.unitvec), 0}}},
        {TY_RAY, AD_ENT_RAY, {{F_BD3, O(ray.pt0), 0}, {F_BD3, O(ray.unitvec), 0}}},
        // SPLINE: its data has counts and runs of its own (spline_out, spline_in).
        {TY_SPLINE, AD_ENT_SPLINE, {}},
        // LEADER: its points are a run of their own (leader_out, leader_in).
        {TY_LEADER, AD_ENT_LEADER, {}},
        // SHAPE: a name that is not a number is not kept.
        {TY_SHAPE, AD_ENT_SHAPE, {{F_BD3, O(shape.pt0), 0}, {F_BD, O(shape.scale), 0}, {F_BD, O(shape.rotang), 0},
                                  {F_BD, O(shape.widthfactor), 0}, {F_BD, O(shape.oblique), 0}, {F_THICK, 0, 0},
                                  {F_BS, O(shape.shapeno), 0}, {F_EXTR, 0, 0}}},
        // TOLERANCE: the unknown short (1), height and gap (0) of release 13 are not kept.
        {TY_TOLERANCE, AD_ENT_TOLERANCE, {{F_ONE, 0, 0}, {F_ZERO, 0, 0}, {F_ZERO, 0, 0}, {F_BD3, O(tolerance.pt0), 0},
                                          {F_BD3, O(tolerance.xdir), 0}, {F_EXTR, 0, 0},
                                          {F_TV, O(tolerance.textstr), L(tolerance.textstr)}}},
        // MLINE: its vertices and their parameters are runs of their own (mline_out, mline_in).
        {TY_MLINE, AD_ENT_MLINE, {}},
        // DIMENSION: one type per kind, its data by the kind (dimension_out, dimension_in).
        {TY_DIM_LINEAR, AD_ENT_DIMENSION, {}},
        {TY_DIM_ALIGNED, AD_ENT_DIMENSION, {}},
        {TY_DIM_ANG2LN, AD_ENT_DIMENSION, {}},
        {TY_DIM_DIAMETER, AD_ENT_DIMENSION, {}},
        {TY_DIM_RADIUS, AD_ENT_DIMENSION, {}},
        {TY_DIM_ANG3PT, AD_ENT_DIMENSION, {}},
        {TY_DIM_ORDINATE, AD_ENT_DIMENSION, {}},
        // REGION, SOLID3D, BODY: their ACIS text is a run of its own (acis_out, acis_in).
        {TY_REGION, AD_ENT_REGION, {}},
        {TY_3DSOLID, AD_ENT_SOLID3D, {}},
        {TY_BODY, AD_ENT_BODY, {}},
        // OLE2FRAME: its flags and data (ole_out, ole_in).
        {TY_OLE2FRAME, AD_ENT_ZOMBIE, {}},
        // MTEXT: the extents (0) are not kept.
        {TY_MTEXT, AD_ENT_MTEXT, {{F_BD3, O(mtext.pt0), 0}, {F_EXTR, 0, 0}, {F_BD3, O(mtext.xdir), 0},
                                  {F_BD, O(mtext.boxwid), 0}, {F_BD, O(mtext.boxht), 0}, {F_BS, O(mtext.attachpt), 0},
                                  {F_BS, O(mtext.drawingdir), 0}, {F_ZERO, 0, 0}, {F_ZERO, 0, 0},
                                  {F_MTEXT, O(mtext.textstr), L(mtext.textstr)}}},
    };
    return all;
}
#undef O
#undef L

const Layout* layout_of_type(int type)
{
    // A plain scan, as the table is short. Null is an ordinary answer and not an error: a type
    // such as TY_VIEWPORT has no row, and Reader::entity then decides whether to pass the entity
    // over or keep it as an unknown one.
    for (const Layout& l : layouts())
        if (l.type == type)
            return &l;
    return nullptr;
}
// The counterpart of O for table entries: an offset within the table entry union.
#define TO(m) offsetof(adtbunion, m)
// Cast to int because the size travels in TField::mask, which holds a flag bit for E_BIT and a
// buffer size for E_TV.
#define TL(m) int(sizeof(adtbunion::m))
// t indexes the arrays directly and is not checked, so it must lie from 0 to T_COUNT - 1. The rows
// of kinds have to stay in the order of the TableKind values.
const std::vector<TField>& table_layout(int t)
{
    // Every table entry opens with these four: the name, flag bit 64, the external reference index
    // and flag bit 16. The flags are single bits in the stream although they share one word in
    // memory, which is why the index can stand between them.
    static const std::vector<TField> common = {{E_TV, TO(any.name), AD_NAME}, {E_BIT, 0, 64}, {E_XREF, 0, 0},
                                               {E_BIT, 0, 16}};
    // Within a row the order is that of the stream. In T_LAYER, E_ON has to come before E_COLOUR,
    // because get_entry needs the on bit to give the colour its sign.
    static const std::vector<TField> kinds[T_COUNT] = {
        // T_LTYPE: description, pattern length, alignment, the dashes, the text area
        {{E_TV, TO(ltype.text), TL(ltype.text)}, {E_BD, TO(ltype.patternlength), 0}, {E_CHAR, TO(ltype.alignment), 0},
         {E_SEGS, 0, 0}, {E_AREA, 0, 0}},
        // T_LAYER: frozen, on (the colour's sign), frozen in new viewports, locked, colour
        {{E_BIT, 0, 1}, {E_ON, 0, 0}, {E_BIT, 0, 2}, {E_BIT, 0, 4}, {E_COLOUR, 0, 0}},
        // T_STYLE: vertical, shape file, heights, width, oblique, generation, fonts
        {{E_BIT, 0, 4}, {E_BIT, 0, 1}, {E_BD, TO(shape.height), 0}, {E_BD, TO(shape.width), 0},
         {E_BD, TO(shape.oblique), 0}, {E_RC, TO(shape.generation), 0}, {E_BD, TO(shape.lastshapeheight), 0},
         {E_TV, TO(shape.file), TL(shape.file)}, {E_TV, TO(shape.bigfontname), TL(shape.bigfontname)}},
        // T_UCS
        {{E_BD3, TO(ucs.org), 0}, {E_BD3, TO(ucs.xdir), 0}, {E_BD3, TO(ucs.ydir), 0}},
        // T_BLKH: anonymous, has attributes, external reference, overlaid
        {{E_BIT, 0, 1}, {E_BIT, 0, 2}, {E_BIT, 0, 4}, {E_BIT, 0, 8}},
        // T_APPID
        {{E_ZERO, 0, 0}},
        // T_DIMSTYLE
        {},
        // T_VPORT
        {{E_RD2, TO(vport.center), 0}, {E_BD, TO(vport.height), 0}, {E_BD, TO(vport.aspect), 0}},
        // T_VIEW
        {{E_RD2, TO(view.center), 0}, {E_BD, TO(view.height), 0}, {E_BD, TO(view.width), 0}},
    };
    // Joined on first use for each table and kept. Since common is never empty, an empty vector
    // can mean only "not built yet"; even T_DIMSTYLE, with no fields of its own, ends up with
    // four.
    static std::vector<TField> all[T_COUNT];
    if (all[t].empty()) {
        all[t] = common;
        all[t].insert(all[t].end(), kinds[t].begin(), kinds[t].end());
    }
    return all[t];
}
#undef TO
#undef TL

// The format's type of a kit entity (polylines and vertices by their flags).
int type_of(const Entity& e, int polyflag)
{
    switch (e.hd.enttype) {
    case AD_ENT_POLYLINE: {
        // The tests run from the most specific bit down, so 64 wins over 16 and 16 over 8. A flag
        // of 17 (16 and 1) gives a mesh, 9 gives a 3D polyline, and 0 or 1 gives a 2D one.
        const int f = e.en->polyline.polyflag;
        return f & 64 ? TY_POLYLINE_PFACE : f & 16 ? TY_POLYLINE_MESH : f & 8 ? TY_POLYLINE_3D : TY_POLYLINE_2D;
    }
    case AD_ENT_VERTEX:
        // polyflag is the flag of the owning polyline, as a vertex alone does not tell which
        // family it belongs to. In a polyface mesh a vertex flag of 192 has bit 64 and is a
        // location, while 128 has not and is a face record.
        if (polyflag & 64)
            return e.en->vertex.vertexflag & 64 ? TY_VERTEX_PFACE : TY_VERTEX_PFACE_FACE;
        return polyflag & 16 ? TY_VERTEX_MESH : polyflag & 8 ? TY_VERTEX_3D : TY_VERTEX_2D;
    case AD_ENT_INSERT:
        // An array of one column and one row is a plain INSERT, whose layout has no counts or
        // spacings, so these are not stored for it.
        return e.en->insert.numcols > 1 || e.en->insert.numrows > 1 ? TY_MINSERT : TY_INSERT;
    case AD_ENT_DIMENSION: {
        static const int by_kind[] = {TY_DIM_LINEAR, TY_DIM_ALIGNED, TY_DIM_ANG2LN, TY_DIM_DIAMETER,
                                      TY_DIM_RADIUS, TY_DIM_ANG3PT, TY_DIM_ORDINATE, 0};
        // The low three bits are the kind; the mask drops the flags 32, 64 and 128 above them. A
        // dimflag of 164 (128 + 32 + 4) gives index 4, a radius. The eight entries cover every
        // masked value, and 7 gives 0, for no type.
        return by_kind[e.en->dimension.dimflag & 7];
    }
    case AD_ENT_ZOMBIE:
        // Of the kinds kept whole, the file holds an OLE2FRAME.
        return e.en->zombie.oleframeflag == 2 ? TY_OLE2FRAME : 0;
    default:
        // Takes the first row with this kit type, which is exact for the kinds that reach this
        // point because each has a single row. The result is 0 when the format has no type for the
        // kind.
        for (const Layout& l : layouts())
            if (l.enttype == e.hd.enttype)
                return l.type;
        return 0;
    }
}
// Extended-data items of a fixed size by their format code (the DXF code less 1000): the size,
// 0 for the others, and the field that holds them.
size_t fixed_size(int code)
{
    // Code 3 or 5 takes 8 bytes, a point (10 to 13) takes 24 for its three doubles, a real (40 to
    // 42) takes 8, code 70 takes 2 and code 71 takes 4. The 0 also covers codes that are not known
    // at all, so a caller has to deal with strings, braces and binary data itself.
    return code == 3 || code == 5 ? 8 : code >= 10 && code <= 13 ? 24 : code >= 40 && code <= 42 ? 8
           : code == 70 ? 2 : code == 71 ? 4 : 0;
}
void* fixed_field(adxdstru& x, int code)
{
    // Call this only for a code whose fixed_size is not 0: whatever is not matched here falls
    // through to xdlong.
    if (code == 3 || code == 5)
        return x.xddata.xdhandle;
    if (code >= 10 && code <= 13)
        return x.xddata.xdpoint;
    if (code >= 40 && code <= 42)
        return &x.xddata.xdreal;
    // Both pointers are cast to void* because the two arms of the conditional need a common type.
    return code == 70 ? static_cast<void*>(&x.xddata.xdint) : static_cast<void*>(&x.xddata.xdlong);
}

// A table entry through its layout, one way or the other.
void put_entry(BitOut& b, const adtbunion& r, const std::vector<TField>& lay)
{
    // The flag word is taken through any, whichever table the entry belongs to; each E_BIT field
    // then picks its bit out of it.
    const int16_t flag = r.any.flag;
    const adtbunion& row = r;
    // Turns a layout offset into an address in the entry. Each case below casts it to the type its
    // code stands for, so a wrong code in a layout would read the wrong kind of value.
    const auto f = [&row](size_t off) { return reinterpret_cast<const char*>(&row) + off; };
    for (const TField& x : lay)
        switch (x.code) {
        case E_TV: b.TV(f(x.off)); break;
        case E_BD: b.BD(*reinterpret_cast<const double*>(f(x.off))); break;
        case E_BD3: b.BD3(reinterpret_cast<const double*>(f(x.off))); break;
        case E_RD2: b.RD2(reinterpret_cast<const double*>(f(x.off))); break;
        case E_BS: b.BS(*reinterpret_cast<const int16_t*>(f(x.off))); break;
        case E_RC: b.RC(unsigned(*reinterpret_cast<const int16_t*>(f(x.off)))); break;
        case E_CHAR: b.RC(uint8_t(*f(x.off))); break;
        case E_BIT: b.B(flag & x.mask); break;
        // Shifted by one so that -1, no external reference, is stored as 0; get_entry subtracts it
        // again.
        case E_XREF: b.BS(r.any.xrefindex + 1); break;
        // In memory a layer that is off has a negative colour. A colour of -7 is written as an on
        // bit of 0 followed by the colour 7, and get_entry puts the two together as -7.
        case E_ON: b.B(r.lay.color >= 0); break;
        case E_COLOUR: b.BS(std::abs(int(r.lay.color))); break;
        case E_SEGS: {
            // Held to 0 to 15 because get_entry refuses a greater count. The clamped n is also
            // what gets written, so the count and the dashes that follow it agree.
            const int n = std::clamp<int>(r.ltype.numlinetypesegs, 0, 15);
            b.RC(unsigned(n));
            for (int i = 0; i < n; i++) {
                const adltpsegstru& s = r.ltype.segdata[i];
                b.BD(s.val);
                b.BS(s.complexshapecode);
                b.RD(s.xoffset);
                b.RD(s.yoffset);
                b.BD(s.scale);
                b.BD(s.rotang);
                b.BS(s.shapeflag);
            }
            break;
        }
        // The text area has a fixed length of 256 bytes and is written as zeros, whatever the
        // entry holds.
        case E_AREA:
            for (int i = 0; i < 256; i++)
                b.RC(0);
            break;
        case E_ZERO: b.RC(0); break;
        }
}

// Fills just the fields the layout names, so the caller has to put defaults into the entry first,
// as Reader::tables does with default_row.
void get_entry(BitIn& b, adtbunion& r, const std::vector<TField>& lay)
{
    const auto f = [&r](size_t off) { return reinterpret_cast<char*>(&r) + off; };
    // The flag is built up from zero and replaces the entry's flag at the end, so bits the layout
    // does not name come out clear. A frozen and locked layer gives 1 | 4 = 5.
    int16_t flag = 0;
    bool on = true;
    for (const TField& x : lay)
        switch (x.code) {
        // For a text field mask is the size of the destination, not a bit.
        case E_TV: b.TV(f(x.off), size_t(x.mask)); break;
        case E_BD: *reinterpret_cast<double*>(f(x.off)) = b.BD(); break;
        case E_BD3: b.BD3(reinterpret_cast<double*>(f(x.off))); break;
        case E_RD2: b.RD2(reinterpret_cast<double*>(f(x.off))); break;
        case E_BS: *reinterpret_cast<int16_t*>(f(x.off)) = int16_t(b.BS()); break;
        case E_RC: *reinterpret_cast<int16_t*>(f(x.off)) = int16_t(b.RC()); break;
        case E_CHAR: *f(x.off) = char(b.RC()); break;
        case E_BIT: flag = int16_t(flag | (b.B() ? x.mask : 0)); break;
        case E_XREF: r.any.xrefindex = int16_t(b.BS() - 1); break;
        case E_ON: on = b.B(); break;
        // The sign comes from the on bit read earlier: colour 7 of a layer that is off becomes -7.
        case E_COLOUR: r.lay.color = int16_t(b.BS() * (on ? 1 : -1)); break;
        case E_SEGS: {
            const int n = int(b.RC());
            // Checked before the loop, since the count comes from the file and indexes segdata.
            if (n > 15)
                throw Bad{AD_ERR_READ};
            r.ltype.numlinetypesegs = int16_t(n);
            for (int i = 0; i < n; i++) {
                adltpsegstru& s = r.ltype.segdata[i];
                s.val = b.BD();
                s.complexshapecode = int16_t(b.BS());
                s.xoffset = b.RD();
                s.yoffset = b.RD();
                s.scale = b.BD();
                s.rotang = b.BD();
                s.shapeflag = int16_t(b.BS());
            }
            break;
        }
        case E_AREA:
            // The bytes are not kept, but they have to be read for the position in the stream to
            // stay right.
            for (int i = 0; i < 256; i++)
                b.RC();
            break;
        case E_ZERO: b.RC(); break;
        }
    r.any.flag = flag;
}

}  // namespace dwg
}  // namespace dk
