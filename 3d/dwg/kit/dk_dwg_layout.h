// The DWG codec's field layouts that the writer and the reader share: the format's type numbers,
// the fields of each entity kind and table entry, and the table entries through them.
#pragma once

#include "dk_dwg_bits.h"

#include <vector>

namespace dk {
namespace dwg DK_HIDDEN {

// Object type numbers of the format.
enum Type : int {
    TY_TEXT = 1, TY_ATTRIB = 2, TY_ATTDEF = 3, TY_BLOCK = 4, TY_ENDBLK = 5, TY_SEQEND = 6,
    TY_INSERT = 7, TY_MINSERT = 8,
    TY_DIM_ORDINATE = 20, TY_DIM_LINEAR = 21, TY_DIM_ALIGNED = 22, TY_DIM_ANG3PT = 23, TY_DIM_ANG2LN = 24,
    TY_DIM_RADIUS = 25, TY_DIM_DIAMETER = 26, TY_VERTEX_2D = 10, TY_VERTEX_3D = 11, TY_VERTEX_MESH = 12,
    TY_VERTEX_PFACE = 13, TY_VERTEX_PFACE_FACE = 14, TY_POLYLINE_2D = 15, TY_POLYLINE_3D = 16,
    TY_ARC = 17, TY_CIRCLE = 18, TY_LINE = 19, TY_POINT = 27, TY_3DFACE = 28,
    TY_POLYLINE_PFACE = 29, TY_POLYLINE_MESH = 30, TY_SOLID = 31, TY_TRACE = 32,
    TY_VIEWPORT = 34, TY_ELLIPSE = 35, TY_SPLINE = 36, TY_REGION = 37, TY_3DSOLID = 38, TY_BODY = 39, TY_RAY = 40, TY_XLINE = 41, TY_DICTIONARY = 42, TY_OLE2FRAME = 74, TY_MTEXT = 44, TY_LEADER = 45,
    TY_BLOCK_CONTROL = 48, TY_BLOCK_HEADER = 49, TY_LAYER_CONTROL = 50, TY_LAYER = 51,
    TY_STYLE_CONTROL = 52, TY_STYLE = 53, TY_LTYPE_CONTROL = 56, TY_LTYPE = 57,
    TY_VIEW_CONTROL = 60, TY_VIEW = 61, TY_UCS_CONTROL = 62, TY_UCS = 63, TY_VPORT_CONTROL = 64,
    TY_VPORT = 65, TY_APPID_CONTROL = 66, TY_APPID = 67, TY_DIMSTYLE_CONTROL = 68,
    TY_DIMSTYLE = 69, TY_VPEH_CONTROL = 70, TY_GROUP = 72, TY_XRECORD = 79,
};

// Multilines and symbols.
enum : int { TY_SHAPE = 33, TY_TOLERANCE = 46, TY_MLINE = 47, TY_MLINESTYLE = 73 };

// A double and a point of two doubles at an elevation, written from or read into their place.
inline void bd(BitOut& b, double v) { b.BD(v); }
inline void bd(BitIn& b, double& v) { v = b.BD(); }
inline void rd2(BitOut& b, const double* p, double) { b.RD2(p); }
inline void rd2(BitIn& b, double* p, double elevation)
{
    b.RD2(p);
    p[2] = elevation;
}

// The points of a DIMENSION's kind, in the format's order, through a BitOut or a BitIn. A
// diameter's far point comes first.
template <class Bits, class Dim>
void dimension_points(Bits& b, Dim& d, int type, double elevation)
{
    switch (type) {
    case TY_DIM_LINEAR:
    case TY_DIM_ALIGNED:
        b.BD3(d.defpt2);
        b.BD3(d.defpt3);
        b.BD3(d.defpt);
        bd(b, d.extlinerotang);
        if (type == TY_DIM_LINEAR)
            bd(b, d.dimrotang);
        break;
    case TY_DIM_ANG3PT:
        b.BD3(d.defpt);
        b.BD3(d.defpt2);
        b.BD3(d.defpt3);
        b.BD3(d.defpt4);
        break;
    case TY_DIM_ANG2LN:
        rd2(b, d.defpt5, elevation);
        b.BD3(d.defpt2);
        b.BD3(d.defpt3);
        b.BD3(d.defpt4);
        b.BD3(d.defpt);
        break;
    case TY_DIM_RADIUS:
    case TY_DIM_DIAMETER:
        b.BD3(type == TY_DIM_RADIUS ? d.defpt : d.defpt4);
        b.BD3(type == TY_DIM_RADIUS ? d.defpt4 : d.defpt);
        bd(b, d.leaderlen);
        break;
    case TY_DIM_ORDINATE:
        b.BD3(d.defpt);
        b.BD3(d.defpt2);
        b.BD3(d.defpt3);
        break;
    default:
        break;
    }
}

// The field layout of an entity kind's own data: each field a code and where it lives.
// F_PROMPT is an ATTDEF's prompt; F_ZERO and F_ONE are a BD 0 and a BS 1 written, passed over when read;
// F_MTEXT is an MTEXT's whole text.
enum Code { F_BD, F_BD3, F_RD2, F_BS, F_RC, F_TV, F_B, F_THICK, F_EXTR, F_ELEV, F_PROMPT, F_ZERO, F_ONE, F_MTEXT };
struct Field {
    Code code;
    size_t off;  // in the entity record
    size_t len;  // of a text field
};
struct Layout {
    int type;      // the format's type
    int enttype;   // the kit's
    std::vector<Field> fields;
};

// Every entity kind's layout, and the one of a format type (null for none).
const std::vector<Layout>& layouts();
const Layout* layout_of_type(int type);

// The field layout of a table entry, after its name and flags: each field a code and where it
// lives in the entry record (a flag bit of its flag word for the B codes).
enum TCode {
    E_TV, E_BD, E_BD3, E_RD2, E_BS, E_RC, E_CHAR, E_BIT, E_XREF, E_ON, E_COLOUR, E_SEGS, E_AREA, E_ZERO
};
struct TField {
    TCode code;
    size_t off;
    int mask;  // the flag bit of E_BIT; the size of an E_TV field
};

// The layout of table t (a TableKind).
const std::vector<TField>& table_layout(int t);

// The format's type of a kit entity (polylines and vertices by their flags).
int type_of(const Entity& e, int polyflag);

template <class T>
T& field_at(void* base, size_t off)
{
    return *reinterpret_cast<T*>(static_cast<char*>(base) + off);
}

// Extended-data items of a fixed size by their format code (the DXF code less 1000): the size,
// 0 for the others, and the field that holds them.
size_t fixed_size(int code);
void* fixed_field(adxdstru& x, int code);

// A table entry through its layout, one way or the other.
void put_entry(BitOut& b, const adtbunion& r, const std::vector<TField>& lay);
void get_entry(BitIn& b, adtbunion& r, const std::vector<TField>& lay);

}  // namespace dwg
}  // namespace dk
