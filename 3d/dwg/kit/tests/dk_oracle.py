# The kit's test oracle over ezdxf.
#   dk_oracle.py fixtures DIR   writes the fixture drawings into DIR, each with its dump (.dump)
#   dk_oracle.py check FILE...  audits each file and prints its dump after a line "AUDIT n"
#   dk_oracle.py kinds DIR      writes one release 12 drawing of each entity kind into DIR
# A dump has one line per table entry and per entity, in file order, in the format the C++
# side writes from the kit's records.
import math
import sys

import ezdxf


def num(x):
    x = float(x)
    if x == 0:
        x = 0.0
    return "%.12g" % x


def pt(p, n=3):
    p = tuple(p) + (0.0, 0.0, 0.0)
    return " ".join(num(v) for v in p[:n])


def txt(s):
    out = []
    for ch in s:
        o = ord(ch)
        if o > 255:
            out.append("?")
        elif o < 32 or o > 126 or ch == "\\":
            out.append("\\x%02x" % o)
        else:
            out.append(ch)
    return "".join(out)


def name(s):
    return txt(s.upper()[:32])


def color(c):
    return str(c)


def xdata(e):
    if not e.has_xdata or e.xdata is None:
        return ""
    items = []
    for app, tags in e.xdata.data.items():
        items.append("1001=" + name(app))
        for t in tags:
            code, value = t.code, t.value
            if code == 1001:
                continue
            if 1010 <= code <= 1013:
                items.append("%d=%s" % (code, pt(value)))
            elif 1040 <= code <= 1042:
                items.append("%d=%s" % (code, num(value)))
            elif code in (1070, 1071):
                items.append("%d=%d" % (code, int(value)))
            elif code == 1004:
                items.append("%d=%s" % (code, value.hex().upper() if isinstance(value, bytes) else str(value).upper()))
            elif code == 1005:
                items.append("%d=%X" % (code, int(str(value), 16)))
            else:
                items.append("%d=%s" % (code, txt(str(value))))
    return " | " + " ".join(items)


def head(kind, e, handle=True):
    d = e.dxf
    h = d.get("handle", None) if handle else None
    ex = d.get("extrusion", (0, 0, 1)) if d.hasattr("extrusion") else (0, 0, 1)
    extr = "" if tuple(ex) == (0, 0, 1) else " ext " + pt(ex)
    return "%s %s %s %s %s%s" % (kind, h if h else "*", name(d.get("layer", "0")),
                                 name(d.get("linetype", "BYLAYER")), color(d.get("color", 256)), extr)


def deg(a):
    return num(a)


def lines_of(e, out, lw_handles=True):
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        out.append(head(t, e) + " : " + pt(d.start) + " " + pt(d.end) + xdata(e))
    elif t == "POINT":
        out.append(head(t, e) + " : " + pt(d.location) + xdata(e))
    elif t == "CIRCLE":
        out.append(head(t, e) + " : " + pt(d.center) + " " + num(d.radius) + xdata(e))
    elif t == "ARC":
        out.append(head(t, e) + " : " + pt(d.center) + " " + num(d.radius) + " " + deg(d.start_angle)
                   + " " + deg(d.end_angle) + xdata(e))
    elif t in ("TEXT", "ATTRIB", "ATTDEF"):
        al = pt(d.align_point) if (d.get("halign", 0) or d.get("valign", 0)) else "-"
        tag = (" " + name(d.tag)) if t != "TEXT" else ""
        out.append(head(t, e) + " :" + tag + " " + pt(d.insert) + " " + num(d.height) + " "
                   + deg(d.get("rotation", 0)) + " " + name(d.get("style", "STANDARD")) + " "
                   + str(d.get("halign", 0)) + " " + str(d.get("valign", 0)) + " " + al + " ["
                   + txt(d.text) + "]" + xdata(e))
    elif t in ("SOLID", "TRACE", "3DFACE"):
        fl = (" " + str(d.get("invisible", 0))) if t == "3DFACE" else ""
        out.append(head(t, e) + " : " + " ".join(pt(d.get("vtx%d" % k, (0, 0, 0))) for k in range(4)) + fl
                   + xdata(e))
    elif t == "ELLIPSE":
        out.append(head(t, e) + " : " + pt(d.center) + " " + pt(d.major_axis) + " " + num(d.ratio) + " "
                   + num(d.start_param) + " " + num(d.end_param) + xdata(e))
    elif t in ("XLINE", "RAY"):
        out.append(head(t, e) + " : " + pt(d.start) + " " + pt(d.unit_vector) + xdata(e))
    elif t == "MTEXT":
        out.append(head(t, e) + " : " + pt(d.insert) + " " + num(d.char_height) + " [" + txt(e.text) + "]"
                   + xdata(e))
    elif t == "INSERT":
        out.append(head(t, e) + " : " + name(d.name) + " " + pt(d.insert) + " " + num(d.get("xscale", 1)) + " "
                   + num(d.get("yscale", 1)) + " " + num(d.get("zscale", 1)) + " " + deg(d.get("rotation", 0))
                   + xdata(e))
        if len(e.attribs):
            for a in e.attribs:
                lines_of(a, out)
            out.append(head("SEQEND", e.seqend))
    elif t == "POLYLINE":
        f = d.get("flags", 0)
        out.append(head(t, e) + " : " + str(f) + " " + str(d.get("m_count", 0)) + " " + str(d.get("n_count", 0))
                   + " " + num(d.elevation[2] if d.hasattr("elevation") else 0) + xdata(e))
        for v in e.vertices:
            vd = v.dxf
            idx = " ".join(str(vd.get("vtx%d" % k, 0)) for k in range(4) if vd.hasattr("vtx%d" % k))
            out.append(head("VERTEX", v) + " : " + pt(vd.location) + " " + num(vd.get("bulge", 0)) + " "
                       + str(vd.get("flags", 0)) + (" " + idx if idx else ""))
        out.append(head("SEQEND", e.seqend))
    elif t == "LWPOLYLINE":
        # The kit gives a light polyline as POLYLINE, VERTEX entities and SEQEND; the vertices
        # and the SEQEND get handles of their own.
        f = 1 if e.closed else 0
        out.append(head("POLYLINE", e) + " : " + str(f | (d.get("flags", 0) & 128)) + " 0 0 " + num(d.get("elevation", 0))
                   + xdata(e))
        lay = head("VERTEX", e, handle=False)
        lay = lay.split(" ext ")[0]
        for x, y, s, w, b in e.get_points("xyseb"):
            out.append(lay + " : " + pt((x, y, d.get("elevation", 0))) + " " + num(b) + " 0")
        out.append(head("SEQEND", e, handle=False).split(" ext ")[0])
    else:
        out.append("%s %s" % (t, d.get("handle", "*")))


def dump(doc):
    out = []
    for lt in doc.linetypes:
        out.append("LTYPE %s %d" % (name(lt.dxf.name), sum(1 for t in lt.pattern_tags.tags if t.code == 49)))
    for la in doc.layers:
        out.append("LAYER %s %d %s%s" % (name(la.dxf.name), la.dxf.color, name(la.dxf.get("linetype", "CONTINUOUS")),
                                         xdata(la)))
    for st in doc.styles:
        out.append("STYLE %s %s" % (name(st.dxf.name), txt(st.dxf.get("font", ""))))
    for u in doc.ucs:
        out.append("UCS %s %s %s %s" % (name(u.dxf.name), pt(u.dxf.origin), pt(u.dxf.xaxis), pt(u.dxf.yaxis)))
    for b in doc.blocks:
        n = b.name.upper()
        if n in ("*MODEL_SPACE", "*PAPER_SPACE"):
            continue
        out.append("BLOCK %s %s" % (name(b.name), pt(b.block.dxf.base_point)))
        for e in b:
            lines_of(e, out)
    out.append("MODEL")
    for e in doc.modelspace():
        lines_of(e, out)
    out.append("PAPER")
    for e in doc.layouts.active_layout():
        if e.dxftype() == "VIEWPORT":
            continue
        lines_of(e, out)
    return out


def build(version):
    doc = ezdxf.new(version, setup=True)
    msp = doc.modelspace()
    doc.layers.add("WALLS", color=3, linetype="DASHED")
    off = doc.layers.add("HIDDEN_LAYER", color=5)
    off.off()
    doc.layers.add("L" + "x" * 40, color=250)  # a name longer than the kit's field
    doc.styles.add("ROMANC", font="romanc.shx")
    doc.appids.add("ZIZORO")
    u = doc.ucs.new("TILTED")
    u.dxf.origin = (10, 20, 30)
    u.dxf.xaxis = (0, 1, 0)
    u.dxf.yaxis = (0, 0, 1)
    msp.add_line((0, 0, 0), (10.125, 5.5, 0.1), dxfattribs={"layer": "WALLS", "color": 1})
    msp.add_line((1, 1), (2, 2), dxfattribs={"linetype": "CENTER", "color": 0})
    msp.add_point((1.5, -2.25, 3))
    msp.add_circle((1, 2), 3, dxfattribs={"layer": "HIDDEN_LAYER", "extrusion": (0, 0, -1)})
    msp.add_arc((1, 1), 2, 10, 200)
    msp.add_text("Héllo 100%", dxfattribs={"height": 2.5, "insert": (5, 5), "rotation": 30,
                                            "style": "ROMANC"})
    t = msp.add_text("centred", dxfattribs={"height": 1, "insert": (0, 0)})
    t.dxf.halign = 1
    t.dxf.align_point = (4, 4, 0)
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)], dxfattribs={"invisible": 5})
    inner = doc.blocks.new("INNER", base_point=(1, 1, 0))
    inner.add_circle((0, 0), 0.5)
    inner.add_arc((0, 0), 1, 0, 90)
    outer = doc.blocks.new("OUTER")
    outer.add_line((0, 0), (1, 0))
    outer.add_blockref("INNER", (2, 0), dxfattribs={"xscale": -1, "rotation": 45})
    outer.add_attdef("NUMBER", (0, -1), dxfattribs={"height": 0.5})
    r = msp.add_blockref("OUTER", (3, 3), dxfattribs={"xscale": 2, "yscale": 2, "zscale": 2, "rotation": 30})
    r.add_attrib("NUMBER", "A-12", (3, 1), dxfattribs={"height": 0.5})
    m = msp.add_blockref("OUTER", (10, 3), dxfattribs={"xscale": -1.5, "yscale": 0.5})
    m.add_attrib("NUMBER", "B 7", (10, 1))
    msp.add_polyline2d([(0, 0), (4, 0), (4, 3)], format="xy", dxfattribs={"closed": True})
    p = msp.add_polyline2d([(0, 0, 0, 0, 1), (2, 0, 0, 0, -0.5), (3, 1, 0, 0, 0)], format="xyseb")
    p.dxf.layer = "WALLS"
    msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    pf = msp.add_polyface()
    pf.append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)], [(0, 0, 0), (1, 0, 0), (0, 0, 1)]])
    mesh = msp.add_polymesh(size=(3, 2), dxfattribs={"flags": 16 | 1})
    for i in range(3):
        for j in range(2):
            mesh.set_mesh_vertex((i, j), (i, j, (i * j) / 4.0))
    pt_x = msp.add_point((7, 7, 7))
    pt_x.set_xdata("ZIZORO", [(1000, "text 100%"), (1002, "{"), (1070, 12), (1071, 123456), (1040, 2.5),
                              (1010, (1, 2, 3)), (1005, "1F"), (1002, "}")])
    if version != "R12":
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (2, 0, 0, 0, 0), (2, 2, 0, 0, 0)], format="xyseb",
                           dxfattribs={"closed": True, "elevation": 1.5})
        msp.add_ellipse((0, 0), (3, 1), 0.5, 0, math.pi)
        msp.add_xline((1, 1), (1, 0))
        msp.add_ray((0, 0, 0), (0, 1, 0))
        msp.add_mtext("multi line", dxfattribs={"insert": (1, 9), "char_height": 0.7})
    doc.layout("Layout1").add_line((0, 0), (100, 50))
    doc.layout("Layout1").add_circle((10, 10), 5)
    return doc


def strip_handles(src, dst):
    # A release 12 file as old programs wrote it: no handles at all.
    with open(src, encoding="cp1252") as f:
        lines = f.read().split("\n")
    out = []
    i = 0
    while i + 1 < len(lines):
        code, value = lines[i].strip(), lines[i + 1]
        i += 2
        if code in ("5", "105"):
            continue
        if code == "9" and value.strip() in ("$HANDSEED", "$HANDLING"):
            i += 2
            continue
        out += [lines[i - 2], value]
    with open(dst, "w", encoding="cp1252") as f:
        f.write("\n".join(out) + "\n")


def fixtures(d):
    for v, fname in (("R12", "r12"), ("R2000", "r2000"), ("R2018", "r2018")):
        doc = build(v)
        path = "%s/%s.dxf" % (d, fname)
        doc.saveas(path)
        with open(path + ".dump", "w") as f:
            f.write("\n".join(dump(ezdxf.readfile(path))) + "\n")
    strip_handles(d + "/r12.dxf", d + "/r12_nohandles.dxf")
    doc = ezdxf.readfile(d + "/r12_nohandles.dxf")
    with open(d + "/r12_nohandles.dxf.dump", "w") as f:
        f.write("\n".join(dump(doc)) + "\n")


def kinds(d):
    def new():
        doc = ezdxf.new("R12")
        doc.linetypes.add("DASHED", [0.75, 0.5, -0.25], description="Dashed __ __ __")
        doc.layers.add("PARTS", color=3)
        doc.appids.new("ZIZORO")
        return doc, doc.modelspace()

    made = {}
    doc, m = new()
    m.add_line((1, 2, 3), (4, 5, 6), dxfattribs={"layer": "PARTS", "color": 3})
    made["line"] = doc
    doc, m = new()
    m.add_point((1.5, -2.25, 3), dxfattribs={"layer": "PARTS"})
    made["point"] = doc
    doc, m = new()
    m.add_circle((1, 2, 5), 3, dxfattribs={"color": 5})
    made["circle"] = doc
    doc, m = new()
    m.add_arc((1, 2, 0), 3, 10, 200, dxfattribs={"layer": "PARTS"})
    made["arc"] = doc
    doc, m = new()
    m.add_text("piece 12", dxfattribs={"insert": (1, 2), "height": 2.5, "rotation": 30, "layer": "PARTS"})
    made["text"] = doc
    doc, m = new()
    m.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"layer": "PARTS"})
    made["solid"] = doc
    doc, m = new()
    m.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)])
    made["trace"] = doc
    doc, m = new()
    m.add_3dface([(0, 0, 0), (1, 0, 1), (0, 1, 2), (1, 1, 3)], dxfattribs={"invisible": 5})
    made["3dface"] = doc
    doc, m = new()
    b = doc.blocks.new("PART")
    b.add_line((0, 0), (1, 1))
    b.add_circle((0, 0), 0.5)
    m.add_blockref("PART", (5, 5), dxfattribs={"xscale": 2, "yscale": 3, "zscale": 4, "rotation": 45, "layer": "PARTS"})
    made["insert"] = doc
    doc, m = new()
    b = doc.blocks.new("TAGGED")
    b.add_line((0, 0), (1, 1))
    b.add_attdef("NUMBER", (0, -1), dxfattribs={"height": 0.5})
    r = m.add_blockref("TAGGED", (5, 5))
    r.add_attrib("NUMBER", "A-12", (5, 4), dxfattribs={"height": 0.5})
    made["attrib"] = doc
    doc, m = new()
    m.add_polyline2d([(0, 0), (4, 0), (4, 3)], dxfattribs={"layer": "PARTS", "closed": True})
    made["polyline2d"] = doc
    doc, m = new()
    p = m.add_polyline2d([(0, 0), (2, 0), (3, 1)], format="xyb")
    p.vertices[0].dxf.bulge = 1
    p.vertices[0].dxf.start_width = 0.25
    p.vertices[0].dxf.end_width = 0.5
    made["bulges"] = doc
    doc, m = new()
    m.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
    made["polyline3d"] = doc
    doc, m = new()
    mesh = m.add_polymesh((2, 3))
    for i in range(2):
        for j in range(3):
            mesh.set_mesh_vertex((i, j), (i, j, i * j))
    made["mesh"] = doc
    doc, m = new()
    f = m.add_polyface()
    f.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    f.append_face([(0, 0, 0), (1, 0, 0), (0, 0, 2)])
    made["polyface"] = doc
    doc, m = new()
    e = m.add_line((0, 0), (2, 1), dxfattribs={"color": 1, "linetype": "DASHED"})
    e.set_xdata("ZIZORO", [(1000, "RECTANGLE"), (1002, "{"), (1071, 9), (1070, 12), (1040, 2.5),
                           (1010, (1, 2, 3)), (1003, "PARTS"), (1004, b"\x01\x02"), (1002, "}")])
    made["xdata"] = doc
    for k, doc in made.items():
        doc.saveas("%s/%s.dxf" % (d, k))


def block_polylines(doc):
    n = 0
    for b in doc.blocks:
        if b.name.upper() not in ("*MODEL_SPACE", "*PAPER_SPACE"):
            n += sum(1 for e in b if e.dxftype() == "POLYLINE")
    return n


def check(files):
    for path in files:
        doc = ezdxf.readfile(path)
        # ezdxf reading a release 12 file (its own ones too) reports one deleted SEQEND per
        # POLYLINE of a block: those reports are its own, not the file's.
        own = block_polylines(doc) if doc.dxfversion == "AC1009" else 0
        auditor = doc.audit()
        reports = []
        for e in auditor.errors + auditor.fixes:
            if own and e.code == 202 and e.message.startswith("Deleted SEQEND") and "#None" in e.message:
                own -= 1
                continue
            reports.append(e)
        print("FILE %s %s" % (path, doc.dxfversion))
        print("AUDIT %d" % len(reports))
        for e in reports:
            print("  %s %s" % (e.code, e.message))
        for line in dump(doc):
            print(line)


if __name__ == "__main__":
    if sys.argv[1] == "fixtures":
        fixtures(sys.argv[2])
    elif sys.argv[1] == "kinds":
        kinds(sys.argv[2])
    else:
        check(sys.argv[2:])
