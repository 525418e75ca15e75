# Drawings for the import tests, and ezdxf's own world view of them.
#   dw_monde.py fixture FILE   writes the drawing of every converted kind: at top level, in
#                              nested, mirrored, rotated and unevenly scaled INSERTs, tilted
#   dw_monde.py tables FILE    prints the audit's errors and fixes, the tables (layers, line
#                              types and their patterns, UCS, text styles), the blocks with the
#                              kinds they hold, every model-space entity's kind, layer, line type
#                              and colour, and the ZIZORO extended data, one item a line
#   dw_monde.py world FILE     prints, in reading order (paper space, then model space, each
#                              INSERT exploded by ezdxf where it stands, its attributes after it),
#                              one line per element the import makes, in world coordinates
import math
import sys

import ezdxf
from ezdxf.math import Vec3, bulge_to_arc


def num(x):
    return "%.15g" % (0.0 if abs(x) < 1e-300 else float(x))


def pts(*ps):
    return " ".join(num(v) for p in ps for v in Vec3(p))


TILT = Vec3(1, 2, 3).normalize()


def kinds(lay, plain=False):
    """Every converted kind into a layout; plain leaves out what ezdxf cannot scale unevenly."""
    lay.add_line((1, 2, 3), (7, -4, 2.5))
    lay.add_point((3, 4, 5))
    lay.add_circle((5, 5, 1), 2.5)
    lay.add_arc((-3, 4, 0), 3, 20, 250)
    lay.add_ellipse((10, 2, 0), major_axis=(4, 1, 0), ratio=0.5, start_param=0.3, end_param=4.0)
    lay.add_ellipse((0, -8, 2), major_axis=(0, 3, 0), ratio=0.25)
    for i, (h, v) in enumerate(((0, 0), (1, 0), (2, 0), (4, 0), (0, 1), (1, 2), (2, 3), (0, 3), (1, 1))):
        t = lay.add_text("T%d%%%%d" % i, dxfattribs={"height": 1.5, "rotation": 15 * i, "halign": h, "valign": v,
                                                     "insert": (2 * i, -12, 0.5), "align_point": (2 * i + 1, -13, 0.5)})
    lay.add_solid([(0, 20), (4, 20), (0, 23), (5, 24)])
    lay.add_trace([(10, 20), (14, 20), (10, 23), (15, 24)])
    lay.add_3dface([(0, 30, 0), (4, 30, 1), (4, 34, 2), (0, 34, 3)])
    lay.add_3dface([(9, 30, 0), (9, 31, 1), (8, 34, 2)], dxfattribs={"invisible": 15})  # makes nothing
    lay.add_xline((2, 2, 0), (0.6, 0.8, 0))
    lay.add_polyline3d([(0, 40, 0), (3, 41, 1), (5, 44, 2)], close=True)
    lay.add_lwpolyline([(20, 0), (24, 0), (24, 4), (20, 4)], close=True)
    pf = lay.add_polyface()
    pf.append_faces([[(30, 0, 0), (34, 0, 0), (34, 4, 1), (30, 4, 0)], [(34, 0, 0), (38, 0, 2), (34, 4, 1)]])
    mesh = lay.add_polymesh(size=(3, 4))
    for m in range(3):
        for n in range(4):
            mesh.set_mesh_vertex((m, n), (40 + 2 * n, 2 * m, math.sin(m + n)))
    mesh.close(True, True)
    # Tilted: their own coordinate system; a LINE's points stay world points.
    lay.add_line((1, 1, 1), (2, 3, 4), dxfattribs={"extrusion": TILT})
    lay.add_circle((1, 1, 4), 1.5, dxfattribs={"extrusion": TILT})
    lay.add_arc((2, -1, 3), 2, 30, 300, dxfattribs={"extrusion": TILT})
    if not plain:
        # An uneven scale skews a tilted text, which neither side can keep as a text.
        lay.add_text("TILT", dxfattribs={"height": 1, "rotation": 40, "insert": (3, 3, 1), "extrusion": TILT})
    lay.add_solid([(0, 0), (2, 0), (0, 2), (2, 2)], dxfattribs={"extrusion": TILT, "elevation": 1})
    lay.add_lwpolyline([(0, 0), (3, 0), (3, 2)], dxfattribs={"extrusion": TILT, "elevation": 2})
    if plain:
        return
    lay.add_lwpolyline([(50, 0, 0), (54, 0, 1), (54, 4, -0.5), (50, 4, 0)], format="xyb", close=True)
    lay.add_polyline2d([(60, 0, 0.3), (64, 0, 0), (64, 4, -1)], format="xyb")
    lay.add_lwpolyline([(0, 0, 0.5), (3, 0, 0), (3, 2, 0)], format="xyb",
                       dxfattribs={"extrusion": TILT, "elevation": 2})


def fixture(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    kinds(doc.blocks.new("KINDS", base_point=(1, 2, 0)))
    kinds(doc.blocks.new("PLAIN", base_point=(0, 1, 0)), plain=True)
    nest = doc.blocks.new("NEST", base_point=(5, 0, 0))
    nest.add_blockref("KINDS", (3, 4, 0), dxfattribs={"xscale": 0.5, "yscale": 0.5, "zscale": 0.5, "rotation": 30})
    nest.add_line((0, 0, 0), (1, 1, 0))
    att = doc.blocks.new("ATT")
    att.add_line((0, 0), (1, 0))
    att.add_attdef("TAG", (0, 1), dxfattribs={"height": 1})
    kinds(msp)
    msp.add_blockref("KINDS", (100, 50, 5))
    msp.add_blockref("KINDS", (-100, 20, 0), dxfattribs={"rotation": 37})
    msp.add_blockref("KINDS", (0, 200, 0), dxfattribs={"xscale": -1, "rotation": 10})
    msp.add_blockref("KINDS", (0, -200, 0), dxfattribs={"xscale": 1.5, "yscale": -1.5, "zscale": 1.5})
    msp.add_blockref("PLAIN", (200, 0, 0), dxfattribs={"xscale": 2, "yscale": 1, "zscale": 1, "rotation": 25})
    msp.add_blockref("PLAIN", (200, 100, 0), dxfattribs={"xscale": -1, "yscale": 3, "zscale": 2})
    msp.add_blockref("NEST", (-50, -50, 0), dxfattribs={"rotation": -60, "xscale": 2, "yscale": 2, "zscale": 2})
    msp.add_blockref("NEST", (50, -80, 0), dxfattribs={"xscale": -1, "yscale": 1, "zscale": 1})
    ref = msp.add_blockref("ATT", (7, 8, 0))
    ref.add_attrib("TAG", "value %%c5", (7, 9, 0), dxfattribs={"height": 1, "rotation": 20})
    doc.saveas(path)


# The world view.

def ocs_wcs(e, p):
    return e.ocs().to_wcs(Vec3(p))


def emit_text(e, out):
    d = e.dxf
    ha, va = d.get("halign", 0), d.get("valign", 0)
    p = Vec3(d.insert)
    if ha or va:
        a = Vec3(d.align_point)
        p = Vec3(a.x, a.y, p.z)
    r = math.radians(d.get("rotation", 0))
    q = p + Vec3(math.cos(r), math.sin(r), 0)
    w, wq = ocs_wcs(e, p), ocs_wcs(e, q)
    out.append("TEXT %s %s %s" % (pts(w), pts((wq - w).normalize()), d.text))


def emit_arc(e, c, r, a0, a1, out):
    ocs = e.ocs()
    cc = Vec3(c)
    s = cc + Vec3.from_deg_angle(a0, r)
    t = cc + Vec3.from_deg_angle(a1, r)
    out.append("ARC %s" % pts(ocs.to_wcs(s), ocs.to_wcs(t), ocs.to_wcs(cc), Vec3(e.dxf.extrusion).normalize()))


def emit_polyline_2d(e, vs, closed, out):
    """vs: (x, y, z in the OCS, bulge); segments and arcs, or one polygon when no bulge."""
    if closed:
        vs = vs + [vs[0]]
    if all(abs(v[3]) <= 1e-4 for v in vs[:-1]):
        out.append("PLINE %d %s" % (len(vs), pts(*[ocs_wcs(e, v[:3]) for v in vs])))
        return
    for a, b in zip(vs, vs[1:]):
        if abs(a[3]) <= 1e-4:
            out.append("SEG %s" % pts(ocs_wcs(e, a[:3]), ocs_wcs(e, b[:3])))
            continue
        c, sa, ea, r = bulge_to_arc(Vec3(a[:2]), Vec3(b[:2]), a[3])
        emit_arc(e, (c.x, c.y, a[2]), r, math.degrees(sa), math.degrees(ea), out)


def triangles(idx):
    """The import's triangles of one face of vertex numbers."""
    if len(idx) < 3:
        return []
    t = [(idx[0], idx[1], idx[2])]
    if len(idx) == 4:
        t.append((idx[0], idx[3], idx[2]))
    return t


def emit(e, out):
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        out.append("SEG %s" % pts(d.start, d.end))
    elif t == "POINT":
        out.append("PT %s" % pts(d.location))
    elif t == "CIRCLE":
        out.append("CIRCLE %s %s %s" % (pts(ocs_wcs(e, d.center)), pts(Vec3(d.extrusion).normalize()), num(d.radius)))
    elif t == "ARC":
        emit_arc(e, d.center, d.radius, d.start_angle, d.end_angle, out)
    elif t == "ELLIPSE":
        c, major = Vec3(d.center), Vec3(d.major_axis)
        minor = e.minor_axis
        full = abs((d.end_param - d.start_param) % (2 * math.pi)) < 1e-9
        out.append("ELL %s %d" % (pts(c, major, minor, e.start_point, e.end_point), int(full)))
    elif t in ("TEXT", "ATTRIB"):
        emit_text(e, out)
    elif t in ("SOLID", "TRACE"):
        c = [ocs_wcs(e, d.get(k)) for k in ("vtx0", "vtx1", "vtx3", "vtx2")]
        for i in range(4):
            out.append("SEG %s" % pts(c[i], c[(i + 1) % 4]))
    elif t == "3DFACE":
        if d.get("invisible", 0) & 15 == 15:
            return
        out.append("FACE %s" % pts(d.vtx0, d.vtx1, d.vtx3, d.vtx2))
    elif t == "XLINE":
        out.append("XLINE %s %s" % (pts(d.start), pts(Vec3(d.unit_vector).normalize())))
    elif t == "LWPOLYLINE":
        el = d.get("elevation", 0)
        vs = [(x, y, el, b) for x, y, b in e.get_points("xyb")]
        emit_polyline_2d(e, vs, e.closed, out)
    elif t == "POLYLINE":
        if e.is_2d_polyline:
            el = Vec3(d.get("elevation", (0, 0, 0))).z
            vs = [(v.dxf.location.x, v.dxf.location.y, el, v.dxf.get("bulge", 0)) for v in e.vertices]
            emit_polyline_2d(e, vs, e.is_closed, out)
        elif e.is_3d_polyline:
            p = [Vec3(v.dxf.location) for v in e.vertices]
            if e.is_closed:
                p.append(p[0])
            out.append("PLINE %d %s" % (len(p), pts(*p)))
        elif e.is_poly_face_mesh:
            vs = [v for v in e.vertices if not v.is_face_record]
            tris = []
            for f in (v for v in e.vertices if v.is_face_record):
                idx = [abs(f.dxf.get(k, 0)) for k in ("vtx0", "vtx1", "vtx2", "vtx3")]
                idx = [i for i in idx if i != 0]
                tris += triangles(idx)
            out.append("POLY %d %s" % (len(tris), pts(*[vs[i - 1].dxf.location for tri in tris for i in tri])))
        elif e.is_polygon_mesh:
            M, N = d.m_count, d.n_count
            cache = e.get_mesh_vertex_cache()
            v = lambda i, j: Vec3(cache[i, j])
            tris = []
            for j in range(N - 1):
                for i in range(M - 1):
                    tris += [(v(i, j), v(i + 1, j), v(i + 1, j + 1)), (v(i, j), v(i, j + 1), v(i + 1, j + 1))]
                if e.is_m_closed:
                    tris += [(v(M - 1, j), v(0, j), v(0, j + 1)), (v(M - 1, j), v(M - 1, j + 1), v(0, j + 1))]
            if e.is_n_closed:
                for i in range(M - 1):
                    tris += [(v(i, N - 1), v(i + 1, N - 1), v(i + 1, 0)), (v(i, N - 1), v(i, 0), v(i + 1, 0))]
                if e.is_m_closed:
                    tris += [(v(M - 1, N - 1), v(0, N - 1), v(0, 0)), (v(M - 1, N - 1), v(M - 1, 0), v(0, 0))]
            out.append("POLY %d %s" % (len(tris), pts(*[p for tri in tris for p in tri])))


def walk(entities, out):
    for e in entities:
        if e.dxftype() == "INSERT":
            walk(e.virtual_entities(), out)
            for a in e.attribs:
                emit_text(a, out)
        else:
            emit(e, out)


def world(path):
    doc = ezdxf.readfile(path)
    out = []
    for name in [l.name for l in doc.layouts if l.name != "Model"] + ["Model"]:
        walk(doc.layouts.get(name), out)
    print("\n".join(out))


def tables(path):
    doc = ezdxf.readfile(path)
    a = doc.audit()
    out = ["AUDIT %d %d" % (len(a.errors), len(a.fixes))]
    for l in doc.layers:
        out.append("LAYER %s %s" % (l.dxf.name, l.dxf.linetype))
    for t in doc.linetypes:
        p = t.pattern_tags.tags if hasattr(t, "pattern_tags") else None
        vals = [num(x.value) for x in p if x.code == 49] if p else []
        length = [num(x.value) for x in p if x.code == 40] if p else []
        out.append("LTYPE %s %s %s" % (t.dxf.name, " ".join(length), " ".join(vals)))
    for u in doc.ucs:
        out.append("UCS %s %s" % (u.dxf.name, pts(u.dxf.origin, u.dxf.xaxis, u.dxf.yaxis)))
    for st in doc.styles:
        out.append("STYLE %s %s" % (st.dxf.name, st.dxf.font))
    for b in doc.blocks:
        if b.name.lower() in ("*model_space", "*paper_space", "*paper_space0"):
            continue
        kinds = {}
        for e in b:
            kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
        out.append("BLOCK %s %s" % (b.name, " ".join("%s %d" % k for k in sorted(kinds.items()))))
    for e in doc.modelspace():
        d = e.dxf
        out.append("ENTITY %s %s %s %d" % (e.dxftype(), d.get("layer", "0"), d.get("linetype", "BYLAYER"),
                                          d.get("color", 256)))
        if e.has_xdata("ZIZORO"):
            for t in e.get_xdata("ZIZORO"):
                v = t.value
                if isinstance(v, (tuple, list)) or hasattr(v, "x"):
                    v = pts(v)
                out.append("XDATA %d %s" % (t.code, v))
    print("\n".join(out))


if __name__ == "__main__":
    {"fixture": fixture, "world": world, "tables": tables}[sys.argv[1]](sys.argv[2])
