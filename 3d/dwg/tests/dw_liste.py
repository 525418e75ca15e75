# The import listing of a drawing as ezdxf reads it.
#   dw_liste.py fixture FILE   writes the drawing of the listing's cases: a layer of its own, a
#                              LINE whose handle is 10A, an ARC over pi, a CIRCLE, a TEXT with a
#                              "%", an MTEXT of a style of its own written top to bottom, a SPLINE by control points and one by fit points,
#                              a LEADER, a RAY, an ATTDEF with its prompt,
#                              an INSERT of a block with a LINE and an ATTRIB,
#                              a VIEWPORT in paper space
#   dw_liste.py fixture-dwg FILE   the same without the MTEXT, which the kit's DWG writer does
#                              not hold
#   dw_liste.py fixture-dims FILE  a drawing with one DIMENSION of each kind, each with its
#                              block: rotated, aligned, angular by two lines, diameter,
#                              radius, angular by three points, ordinate (X type)
#   dw_liste.py objects FILE   writes a drawing of objects and entities the kit keeps whole: the
#                              named dictionaries every drawing has, a GROUP of three entities,
#                              an XRECORD referring to one of them, a REGION and a 3DSOLID with
#                              their ACIS text, a HATCH, and an OLE2FRAME written by hand
#   dw_liste.py expect-objects FILE   prints the ENTITIES lines of that drawing, "OBJECTS:" and
#                              the OBJECTS lines: dictionaries and groups as ezdxf reads them,
#                              the other objects' class, reactors, data size and object ids from
#                              the file's groups as ezdxf's tag loader gives them
#   dw_liste.py expect-objects-dwg FILE   the same without what the kit's DWG does not hold:
#                              entities kept whole other than OLE2FRAME, objects other than
#                              dictionaries, groups, records, multiline styles and objects of the
#                              drawing's classes
#   dw_liste.py summary FILE   prints what ezdxf reads of the objects drawing's dictionaries,
#                              group, record, solids and frame
#   dw_liste.py fixture-mline FILE   writes the drawing of the multilines and symbols: an open
#                              MLINE of four vertices in a style of three lines, a closed one of
#                              three in the standard style, a TOLERANCE, a SHAPE of a shape file
#                              entry of its own name
#   dw_liste.py mline FILE     prints the values ezdxf reads of that drawing's MLINEs, TOLERANCE
#                              and SHAPE, one line each, to compare a DXF written back with
#   dw_liste.py fixture-mtext FILE   writes a drawing of two MTEXTs: a note of 700 characters,
#                              which DXF holds in pieces, and a short one
#   dw_liste.py mtext FILE     prints the text ezdxf reads of each MTEXT, one line each
#   dw_liste.py expect FILE    prints the ENTITIES section of the import listing of FILE: the
#                              entity lines with the program values that the conversion rules
#                              give (colours c mod 247 + 8, layers by their table index, line
#                              types by name, points through the insert)
import math
import sys

import ezdxf

PI = 3.1415926535898


def f(x):
    return "%f" % x


def ang(a):
    return f(a * 180 / PI)


def point(code, p):
    p = tuple(p) + (0.0, 0.0, 0.0)
    return ["   %d: %s" % (code + 10 * k, f(p[k])) for k in range(3)]


def fixture(path, dwg=False):
    doc = ezdxf.new("R2000")
    doc.layers.add("MURS", color=3)
    msp = doc.modelspace()
    b = doc.blocks.new("B", base_point=(1, 1, 0))
    b.add_line((1, 1, 0), (3, 2, 0))
    b.add_attdef("T", (0, 0), dxfattribs={"height": 1, "prompt": "Value?"})
    doc.entitydb.handles.reset("10A")
    msp.add_line((1, 2, 0), (4, 6, 0), dxfattribs={"layer": "MURS", "color": 5})
    msp.add_arc((10, 0, 0), 2, 0, 180)
    msp.add_circle((0, 10, 0), 3, dxfattribs={"layer": "MURS"})
    msp.add_text("50% done", dxfattribs={"height": 2.5, "insert": (1, 1, 0)})
    if not dwg:
        doc.styles.new("NOTES", dxfattribs={"font": "romans.shx"})
        msp.add_mtext("Two words", dxfattribs={"insert": (5, 5, 0), "char_height": 2, "style": "NOTES",
                                               "flow_direction": 3})
    msp.add_ray((3, 4, 0), (0.6, 0.8, 0))
    msp.add_open_spline([(0, 0, 0), (2, 3, 0), (5, -1, 0), (8, 2, 1)], degree=3)
    msp.add_spline([(0, 10, 0), (3, 12, 0), (6, 9, 0), (9, 11, 0)])
    msp.add_leader([(20, 0, 0), (25, 5, 0), (30, 5, 0)],
                   dxfattribs={"has_arrowhead": 1, "path_type": 1, "hookline_direction": 1, "text_height": 2.5,
                               "text_width": 10, "block_color": 3, "horizontal_direction": (1, 0, 0)})
    ref = msp.add_blockref("B", (100, 50, 0))
    ref.add_attrib("T", "v%1", (100, 51, 0), dxfattribs={"height": 1})
    doc.layout("Layout1").add_viewport((5, 5), (10, 10), (0, 0), 20)
    doc.saveas(path)


def fixture_mline(path):
    doc = ezdxf.new("R2000")
    doc.layers.add("MURS", color=3)
    style = doc.mline_styles.new("TROIS")
    style.elements.append(0.5, 1)
    style.elements.append(0.0, 2, "CONTINUOUS")
    style.elements.append(-0.5, 256)
    doc.styles.new("SYMBOLES", dxfattribs={"font": "symboles.shx", "flags": 1})
    msp = doc.modelspace()
    msp.add_mline([(0, 0), (10, 0), (10, 5), (3, 8)], dxfattribs={"style_name": "TROIS", "scale_factor": 2,
                                                                 "justification": 1, "layer": "MURS"})
    msp.add_mline([(20, 0), (30, 0), (25, 6)], close=True)
    msp.new_entity("TOLERANCE", dxfattribs={"insert": (5, 5, 0), "content": "{\\Fgdt;j}%%v0.1",
                                            "x_axis_vector": (0.6, 0.8, 0), "dimstyle": "Standard"})
    msp.add_shape("12", (4, 4), 2.5, dxfattribs={"rotation": 30})
    doc.saveas(path)


LONG_NOTE = "".join("Note %02d: 50%% of the wall, then the door. " % i for i in range(17))


def fixture_mtext(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_mtext(LONG_NOTE, dxfattribs={"insert": (2, 3, 0), "char_height": 1.5, "width": 40})
    msp.add_mtext("Short note", dxfattribs={"insert": (2, -5, 0), "char_height": 1})
    doc.saveas(path)


def values_mtext(path):
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() == "MTEXT":
            print(e.text)


def num(x):
    # Reals to nine digits: a value in degrees read back from radians may differ in the last bit.
    if isinstance(x, float):
        return "%.9g" % (x + 0.0)
    if isinstance(x, list):
        return "[" + ",".join(num(y) for y in x) + "]"
    return repr(x)


def values_mline(path):
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        d = e.dxf
        t = e.dxftype()
        if t == "MLINE":
            v = [d.style_name, d.get("scale_factor", 1), d.get("justification", 0), d.get("flags", 0),
                 d.get("style_element_count", 0)] + list(d.get("start_location", (0, 0, 0)))
            for x in e.vertices:
                v += list(x.location) + list(x.line_direction) + list(x.miter_direction)
                v += [list(p) for p in x.line_params] + [list(p) for p in x.fill_params]
        elif t == "TOLERANCE":
            v = [d.dimstyle, d.content] + list(d.insert) + list(d.x_axis_vector)
        elif t == "SHAPE":
            v = [d.name, d.size, d.get("rotation", 0), d.get("xscale", 1), d.get("oblique", 0)] + list(d.insert)
        else:
            continue
        print(t, d.layer, " ".join(num(x) for x in v))


def fixture_dims(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    st = "Standard"
    msp.add_linear_dim(base=(3, 2), p1=(0, 0), p2=(10, 5), angle=30, dimstyle=st,
                       dxfattribs={"insert": (1, 2, 0)}).render()
    # ezdxf makes a rotated dimension at the line's angle: made aligned here
    al = msp.add_aligned_dim(p1=(20, 0), p2=(26, 4), distance=2, text="A %1", dimstyle=st)
    al.dimension.dxf.dimtype = 1
    al.render()
    msp.add_angular_dim_2l(base=(45, 5), line1=((40, 0), (50, 0)), line2=((40, 1), (48, 7)), dimstyle=st).render()
    msp.add_diameter_dim(center=(60, 0), radius=3, angle=45, dimstyle=st, dxfattribs={"leader_length": 1.5}).render()
    msp.add_radius_dim(center=(70, 0), radius=2.5, angle=120, location=(68, 4), dimstyle=st).render()
    msp.add_angular_dim_3p(base=(82, 6), center=(80, 0), p1=(85, 1), p2=(81, 5), dimstyle=st).render()
    msp.add_ordinate_x_dim(feature_location=(95, 3), offset=(2, 4), origin=(90, 0), dimstyle=st).render()
    doc.saveas(path)


ACIS = ["400 0 1 0", "16 ZORVAN Test 3.0 NT 24 Thu Dec 31 00:00:00 2026",
        "1 9.9999999999999995e-07 1e-10",
        "body $-1 $1 $-1 $-1 #", "lump $-1 $-1 $2 $0 #", "shell $-1 $-1 $-1 $3 $1 #",
        "face $-1 $-1 $-1 $2 $4 forward single #", "End-of-ACIS-data"]
# A line longer than a group holds: continued in groups 3.
LONG = "name_attrib-gen-attrib $-1 $-1 $-1 $0 " + " ".join("%d" % k for k in range(120)) + " #"
OLE_DATA = bytes(range(0, 250, 5)) * 3


def objects_fixture(path):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    a = msp.add_line((0, 0, 0), (10, 0, 0))
    b = msp.add_circle((5, 5, 0), 2)
    c = msp.add_text("trois", dxfattribs={"insert": (1, 8, 0), "height": 1})
    g = doc.groups.new("TROIS", description="three of them")
    g.extend([a, b, c])
    x = doc.rootdict.add_xrecord("ZV_DONNEES")
    x.extend([(1, "first"), (40, 2.5), (70, 7), (10, (1, 2, 3)), (340, b.dxf.handle)])
    msp.add_region().sat = ACIS[:5] + ACIS[-1:]
    msp.add_3dsolid().sat = ACIS[:-1] + [LONG] + ACIS[-1:]
    h = msp.add_hatch(color=5)
    h.paths.add_polyline_path([(0, 0), (10, 0), (10, 5), (0, 5)], is_closed=True)
    doc.saveas(path)
    # The OLE frame by hand: ezdxf writes no data of its own for one.
    text = open(path, encoding="cp1252").read()
    data = OLE_DATA.hex().upper()
    ole = ["OLE2FRAME", "5", "FFF0", "330", msp.layout_key, "100", "AcDbEntity", "8", "0", "100", "AcDbOle2Frame",
           "70", "2", "3", "Paintbrush Picture", "10", "1.0", "20", "20.0", "30", "0.0", "11", "9.0", "21", "14.0",
           "31", "0.0", "71", "2", "72", "0", "90", "%d" % len(OLE_DATA)]
    for k in range(0, len(data), 254):
        ole += ["310", data[k:k + 254]]
    ole += ["1", "OLE"]
    body = "  0\n" + "".join("%3d\n%s\n" % (int(ole[k]), ole[k + 1]) for k in range(1, len(ole) - 1, 2))
    body = "  0\nOLE2FRAME\n" + body[len("  0\n"):]
    at = text.index("ENTITIES")
    end = text.index("  0\nENDSEC", at)
    text = text[:end] + body + text[end:]
    # The handle seed above the frame's handle.
    i = text.index("$HANDSEED")
    j = text.index("\n", text.index("\n", i) + 1)
    k = text.index("\n", j + 1)
    text = text[:j + 1] + "FFFF" + text[k:]
    open(path, "w", encoding="cp1252").write(text)


def raw_records(path, section):
    from ezdxf.lldxf.tagger import ascii_tags_loader
    with open(path, encoding="cp1252") as fp:
        tags = list(ascii_tags_loader(fp))
    out, inside, cur = [], False, None
    for i, t in enumerate(tags):
        if t.code == 2 and i and tags[i - 1].code == 0 and tags[i - 1].value == "SECTION":
            inside = t.value == section
            continue
        if not inside:
            continue
        if t.code == 0:
            if cur is not None:
                out.append(cur)
            cur = None if t.value in ("ENDSEC", "SECTION") else [t.value, []]
            if t.value == "ENDSEC":
                inside = False
        elif cur is not None:
            cur[1].append((t.code, t.value))
    return out


def handle_code(c):
    return 320 <= c <= 369 or 390 <= c <= 399 or c in (480, 481)


def value_bytes(c, v):
    if 160 <= c <= 169 or 10 <= c <= 59 or 110 <= c <= 149 or 210 <= c <= 239 or 460 <= c <= 469:
        return 8
    if 60 <= c <= 79 or 170 <= c <= 179 or 270 <= c <= 279 or 400 <= c <= 409:
        return 2
    if 90 <= c <= 99 or 420 <= c <= 429 or 440 <= c <= 459:
        return 4
    if 280 <= c <= 299:
        return 1
    if 310 <= c <= 319:
        return len(v) // 2
    return 3 + len(v)


def parts(groups, entity):
    """Reactors, object ids and data bytes of a record: its common part left out."""
    reactors, ids, size = [], [], 0
    braces = reactor = owned = False
    markers = 0
    for c, v in groups:
        if c >= 1000:
            break
        if c == 102:
            braces = v.startswith("{")
            reactor = v == "{ACAD_REACTORS"
            continue
        if braces:
            if reactor and c == 330:
                reactors.append(v)
            continue
        if c == 100:
            markers += 1
            continue
        if c == 5 or (c == 330 and not owned and markers == 0):
            owned = owned or c == 330
            continue
        if entity and markers < 2:
            continue
        if handle_code(c):
            ids.append(v.upper())
        else:
            size += 2 + value_bytes(c, v)
    return reactors, ids, size


NAMES = {"LINE", "POINT", "CIRCLE", "SHAPE", "ELLIPSE", "SPLINE", "TEXT", "ARC", "TRACE", "REGION", "SOLID", "BLOCK",
         "ENDBLK", "INSERT", "ATTDEF", "ATTRIB", "SEQEND", "POLYLINE", "VERTEX", "3DLINE", "3DFACE", "DIMENSION",
         "3DSOLID", "RAY", "XLINE", "MTEXT", "LEADER", "TOLERANCE", "MLINE", "BODY"}


class Listing:
    def __init__(self, doc):
        self.doc = doc
        self.layers = [la for la in doc.layers]
        self.out = []

    def layer_index(self, name):
        for i, la in enumerate(self.layers):
            if la.dxf.name.upper() == name.upper():
                return i
        return len(self.layers)

    @staticmethod
    def colorzor(c):
        return c % 247 + 8 if 1 <= c <= 255 else (c if c in (0, -1) else 18)

    @staticmethod
    def ltypezor(name):
        return {"BYLAYER": 32767, "BYBLOCK": 32766}.get(name.upper(), 0)

    def header(self, e):
        d = e.dxf
        o = self.out
        c = d.get("color", 256) if d.is_supported("color") else 256
        kit = 0 if c == 256 else (-1 if c == 0 else c)
        lt = d.get("linetype", "BYLAYER") if d.is_supported("linetype") else "BYLAYER"
        layer = self.doc.layers.get(d.layer)
        o.append("Entity handle: " + d.handle)
        o.append("Entity's color: %d" % kit)
        color = self.colorzor(kit)
        o.append("   No color Zorvan.C: %d" % color)
        o.append("Entity's linetype handle: " + self.doc.linetypes.get(lt).dxf.handle)
        ltype = self.ltypezor(lt)
        o.append("   No linetype Zorvan.C: %d" % ltype)
        o.append("Entity's layer handle: " + layer.dxf.handle)
        o.append("   No couche Zorvan.C: %d" % (self.layer_index(d.layer) % 255))
        if color == 0:
            o.append("   No layer color Zorvan.C: %d" % self.colorzor(layer.dxf.color))
        if ltype == 32767:
            o.append("   No layer linetype Zorvan.C: %d" % self.ltypezor(layer.dxf.linetype))

    def tdata(self, d, style):
        o = self.out
        o.append("   tdata->height: " + f(d.height))
        o.append("   tdata->rotang: " + ang(math.radians(d.get("rotation", 0))))
        o.append("   tdata->widthfactor: " + f(d.get("width", 1)))
        o.append("   tdata->oblique: " + ang(math.radians(d.get("oblique", 0))))
        o.append("   tdata->generationflag: %d" % d.get("text_generation_flag", 0))
        o.append("   tdata->justification: %d" % d.get("halign", 0))
        o.append("   tdata->vertalignment: %d" % d.get("valign", 0))
        a = d.get("align_point", (0, 0, 0)) if (d.get("halign", 0) or d.get("valign", 0)) else (0, 0, 0)
        o.append("   tdata->secondtextloc[0]: " + f(a[0]))
        o.append("   tdata->secondtextloc[1]: " + f(a[1]))
        o.append("   tdata->shapefileobjhandle: " + style)

    def text(self, e, d, shift):
        o = self.out
        style = self.doc.styles.get(d.get("style", "Standard")).dxf.handle
        o.append("Text.pt0:")
        o += point(10, d.insert)
        o.append("Text.tdata:")
        self.tdata(d, style)
        o.append("Text.textstr: " + d.text)
        o.append("Fca Zorvan.C:")
        o += point(10, [a + b for a, b in zip(d.insert, shift)])
        o.append("Rotang Zorvan.C: " + ang(math.radians(d.get("rotation", 0))))
        o.append("Font Zorvan.C: " + self.font)

    def entity(self, e, shift=(0, 0, 0)):
        t = e.dxftype()
        d = e.dxf
        o = self.out
        if t == "VIEWPORT":
            return
        # The kit's names; other kinds have no name line.
        if t in NAMES:
            o.append("SOLID3D" if t == "3DSOLID" else t)
        self.header(e)
        mv = lambda p: [a + b for a, b in zip(p, shift)]
        if t == "LINE":
            o.append("Line.pt0:")
            o += point(10, d.start)
            o.append("Line.pt1:")
            o += point(11, d.end)
            o.append("Fca Zorvan.C:")
            o += point(10, mv(d.start)) + point(11, mv(d.end))
        elif t in ("CIRCLE", "ARC"):
            n = "Circle" if t == "CIRCLE" else "Arc"
            c, r = d.center, d.radius
            o.append(n + ".pt0:")
            o += point(10, c)
            o.append(n + ".radius: " + f(r))
            s = math.radians(d.start_angle) if t == "ARC" else 0
            en = math.radians(d.end_angle) if t == "ARC" else 0
            if t == "ARC":
                o.append("Arc.stang: " + ang(s))
                o.append("Arc.endang: " + ang(en))
            c = mv(c)
            o.append("Fca Zorvan.C:")
            if t == "CIRCLE":
                o += point(10, (c[0] + r, c[1], c[2])) + point(11, (c[0] + r, c[1], c[2])) + point(12, c)
            else:
                o += point(10, (c[0] + r * math.cos(s), c[1] + r * math.sin(s), c[2]))
                o += point(11, (c[0] + r * math.cos(en), c[1] + r * math.sin(en), c[2])) + point(12, c)
                o.append("Stang Zorvan.C: " + ang(s))
                o.append("Endang Zorvan.C: " + ang(en))
        elif t == "TEXT":
            self.text(e, d, shift)
        elif t == "MTEXT":
            o.append("  1")
            o.append(e.text)
            o.append("  7 (handle)")
            o.append(self.doc.styles.get(d.get("style", "Standard")).dxf.handle)
            o += point(10, d.insert) + point(11, d.get("text_direction", (0, 0, 0)))
            o += [" 40", f(d.char_height), " 41", f(d.get("width", 0)), " 71", "%d" % d.get("attachment_point", 1),
                  " 72", "%d" % d.get("flow_direction", 1)]
            # A text in pieces lists them as the file's groups hold them.
            g = self.raw.get(d.handle, []) if getattr(self, "raw", None) else []
            if any(c == 3 for c, _ in g):
                o += ["next string is " + v for c, v in g if c in (3, 1)]
            else:
                o.append("mtext str " + e.text)
        elif t == "RAY":
            o += point(10, d.start) + point(11, d.unit_vector)
        elif t == "SPLINE":
            knots, ctl, fit = list(e.knots), list(e.control_points), list(e.fit_points)
            flags = d.get("flags", 0)
            o += [" 71", "%d" % d.degree, " 70", "%d" % flags, " 72", "%d" % len(knots), " 73", "%d" % len(ctl),
                  " 74", "%d" % len(fit), " 42", f(d.get("knot_tolerance", 0)), " 43",
                  f(d.get("control_point_tolerance", 0)), " 44", f(d.get("fit_tolerance", 0))]
            o += point(12, d.get("start_tangent", (0, 0, 0))) + point(13, d.get("end_tangent", (0, 0, 0)))
            o.append("spline ent")
            o.append("there are %d knots, %d control points, %d fit points" % (len(knots), len(ctl), len(fit)))
            o += ["knot %d: %s" % (i + 1, f(k)) for i, k in enumerate(knots)]
            weights = list(e.weights)
            for i, p in enumerate(ctl):
                o.append("control point %d: %s,%s,%s" % (i + 1, f(p[0]), f(p[1]), f(p[2])))
                if flags & 4:
                    o.append("weight " + f(weights[i]))
            o += ["fit point %d: %s,%s,%s" % (i + 1, f(p[0]), f(p[1]), f(p[2])) for i, p in enumerate(fit)]
        elif t == "LEADER":
            o += ["  3 (handle)", self.doc.dimstyles.get(d.dimstyle).dxf.handle]
            o += [" 71", "%d" % d.get("has_arrowhead", 0), " 72", "%d" % d.get("path_type", 0), " 73",
                  "%d" % d.get("annotation_type", 0), " 74", "%d" % d.get("hookline_direction", 0), " 76",
                  "%d" % len(e.vertices), " 77", "%d" % d.get("block_color", 0), " 40", f(d.get("text_height", 0)),
                  " 41", f(d.get("text_width", 0))]
            o += point(211, d.get("horizontal_direction", (0, 0, 0)))
            o += ["point %d: %s,%s,%s" % (i + 1, f(p[0]), f(p[1]), f(p[2])) for i, p in enumerate(e.vertices)]
        elif t == "SHAPE":
            o += [" 10", f(d.insert[0]), " 20", f(d.insert[1]), " 40", f(d.size), "  2", d.name, " 50",
                  ang(math.radians(d.get("rotation", 0)))]
        elif t == "TOLERANCE":
            o += point(10, d.insert) + point(11, d.x_axis_vector)
            o += ["  1", d.content, "  3", self.doc.dimstyles.get(d.dimstyle).dxf.handle]
        elif t == "MLINE":
            o += [" 2 (handle)", d.style_handle, " 40", f(d.scale_factor), " 70", "%d" % d.get("justification", 0),
                  " 71", "%d" % d.flags, " 72", "%d" % len(e.vertices), " 73", "%d" % d.style_element_count]
            o += point(10, d.start_location)
            for v in e.vertices:
                o.append("vertpoints are:")
                o += ["%s, %s, %s" % (f(p[0]), f(p[1]), f(p[2])) for p in (v.location, v.line_direction,
                                                                         v.miter_direction)]
                for k in range(d.style_element_count):
                    o += ["segparm: " + f(x) for x in v.line_params[k]]
                    o += ["areafillparm: " + f(x) for x in v.fill_params[k]]
        elif t == "DIMENSION":
            kind = d.dimtype & 7
            blk = self.doc.blocks.get(d.geometry)
            o += ["  2", blk.block_record_handle if blk is not None else "0"]
            xy = lambda c, p: [" %d" % c, f(p[0]), " %d" % (c + 10), f(p[1])]
            o += xy(10, d.defpoint) + xy(11, d.text_midpoint) + xy(12, d.get("insert", (0, 0, 0)))
            o += [" 70", "%d" % d.dimtype, "  1", d.get("text", "")]
            if kind <= 2:
                o += xy(13, d.get("defpoint2", (0, 0, 0))) + xy(14, d.get("defpoint3", (0, 0, 0)))
            if 2 <= kind <= 4:
                o += xy(15, d.get("defpoint4", (0, 0, 0)))
            if kind == 2:
                o += xy(16, d.get("defpoint5", (0, 0, 0)))
            o += [" 40", f(d.get("leader_length", 0)), " 50", ang(math.radians(d.get("angle", 0)))]
        elif t == "ATTDEF":
            o += [" 10", f(d.insert[0]), " 20", f(d.insert[1]), " 40", f(d.height), "  1", d.get("text", ""), "  3",
                  d.get("prompt", ""), "  2", d.tag, " 70", "%d" % d.get("flags", 0)]
            self.tdata(d, self.doc.styles.get(d.get("style", "Standard")).dxf.handle)
        elif t == "INSERT":
            blk = self.doc.blocks.get(d.name)
            o.append("Insert.attribsfollow: %d" % (1 if e.attribs else 0))
            o.append("Insert.pt0:")
            o += point(10, d.insert)
            o += ["Insert.xscale: " + f(d.xscale), "Insert.yscale: " + f(d.yscale), "Insert.zscale: " + f(d.zscale)]
            o.append("Insert.rotang: " + ang(math.radians(d.rotation)))
            o += ["Insert.coldist: " + f(d.column_spacing), "Insert.rowdist: " + f(d.row_spacing)]
            o += ["Insert.numcols: %d" % d.column_count, "Insert.numrows: %d" % d.row_count]
            o.append("Insert.blockheaderobjhandle: " + blk.block_record_handle)
            base = blk.block.dxf.base_point
            sh = [a - b for a, b in zip(d.insert, base)]
            o.append("BLOCK")
            self.header(blk.block)
            o.append("Block.base:")
            o += point(10, base)
            o += ["Block.name2: " + d.name, "Block.xrefpath: "]
            for x in blk:
                self.entity(x, sh)
            o.append("ENDBLK")
            self.header(blk.endblk)
            for a in e.attribs:
                ad = a.dxf
                o.append("ATTRIB")
                self.header(a)
                o += [" 10", f(ad.insert[0]), " 20", f(ad.insert[1]), " 40", f(ad.height), "  1", ad.text, "  2",
                      ad.tag, " 70", "%d" % ad.get("flags", 0)]
                self.tdata(ad, self.doc.styles.get(ad.get("style", "Standard")).dxf.handle)
                o.append("TEXT")
                self.header(a)
                self.text(a, ad, (0, 0, 0))
            o.append("SEQEND")
        elif t not in NAMES or t in ("REGION", "3DSOLID", "BODY"):
            self.kept_whole(e)

    def kept_whole(self, e):
        t = e.dxftype()
        o = self.out
        if t in ("REGION", "3DSOLID", "BODY"):
            o += list(e.sat)
        elif t == "OLE2FRAME":
            o.append("OLE2FRAME entity:")
            o.append("databytes: %d" % len(e.binary_data()))
        else:
            _, ids, size = parts(self.raw[e.dxf.handle], True)
            o += ["ZOMBIE entity:", "entdatabits: %d" % (8 * size), "objids: %d" % len(ids)]
            o += ["obj ID handle: " + h for h in ids]

    def objects(self, path):
        o = self.out
        classes = [dict(g).get(1) for _, g in raw_records(path, "CLASSES")]
        fixed = {"XRECORD": 79, "ACDBPLACEHOLDER": 80, "LAYOUT": 82}
        for t, g in raw_records(path, "OBJECTS"):
            handle = dict(g)[5]
            if t == "DICTIONARY":
                d = self.doc.entitydb[handle]
                o += ["DICTIONARY OBJECT", "contains %d items" % len(d)]
                o += ["item: " + k for k in d.keys()]
                r = d.get_reactors()
                o.append("contains %d reactors" % len(r))
                o += ["reactor handle: " + h for h in r]
            elif t == "MLINESTYLE":
                o.append("MLSTYLE OBJECT")
            elif t == "GROUP":
                # ezdxf keeps a group's entities unordered: the file's order, the same entities.
                entries = [v.upper() for c, v in g if c == 340]
                assert sorted(entries) == sorted(e.dxf.handle for e in self.doc.entitydb[handle])
                o.append("GROUP OBJECT")
                o += ["group entry handle: " + h for h in entries]
            else:
                reactors, ids, size = parts(g, False)
                cid = 500 + classes.index(t) if t in classes else fixed.get(t, 0)
                o += ["ZOMBIE OBJECT", "Application object class id: %d" % cid]
                o += ["reactor handle: " + h for h in reactors]
                o.append("zombie obj data bits: %d" % (8 * size))
                o += ["obj ID handle: " + h for h in ids]

    def entities(self):
        for e in self.doc.layout("Layout1"):
            self.entity(e)
        for e in self.doc.modelspace():
            self.entity(e)


def expect(path, font):
    doc = ezdxf.readfile(path)
    li = Listing(doc)
    li.font = font
    li.raw = {dict(g).get(5): g for _, g in raw_records(path, "ENTITIES")}
    li.entities()
    print("\n".join(li.out))


def summary(path):
    doc = ezdxf.readfile(path)
    print("root", list(doc.rootdict.keys()))
    for name in doc.rootdict.keys():
        d = doc.rootdict[name]
        if d.dxftype() == "DICTIONARY":
            print(name, list(d.keys()))
    g = doc.groups.get("TROIS")
    print("group", g.dxf.description, sorted(e.dxf.handle for e in g))
    x = doc.rootdict["ZV_DONNEES"]
    tags = list(x.tags)
    if (doc.loaded_dxfversion or "") < "AC1015" and tags and tags[0].code == 280:
        tags = tags[1:]  # release 13 has no cloning flag: ezdxf reads it as the first tag
    print("record", [(c, tuple(v) if isinstance(v, tuple) or hasattr(v, "x") else v) for c, v in tags])
    for e in doc.modelspace():
        if e.dxftype() in ("REGION", "3DSOLID", "BODY"):
            print(e.dxftype(), e.dxf.handle, list(e.sat))
        elif e.dxftype() == "OLE2FRAME":
            print(e.dxftype(), e.dxf.handle, e.binary_data().hex())


def expect_objects(path, listing=None):
    doc = ezdxf.readfile(path)
    li = (listing or Listing)(doc)
    li.font = "ISO.ASC"
    li.raw = {dict(g).get(5): g for _, g in raw_records(path, "ENTITIES")}
    li.entities()
    li.out.append("OBJECTS:")
    li.objects(path)
    print("\n".join(li.out))


class DwgListing(Listing):
    """What the kit's DWG holds of the drawing: its HATCH and the objects of no class left out."""

    def entity(self, e, shift=(0, 0, 0)):
        if e.dxftype() not in NAMES and e.dxftype() != "OLE2FRAME":
            return
        Listing.entity(self, e, shift)

    def objects(self, path):
        out, self.out = self.out, []
        Listing.objects(self, path)
        kept, keep = [], True
        for line in self.out:
            if line.endswith(" OBJECT"):
                keep = line in ("DICTIONARY OBJECT", "GROUP OBJECT", "MLSTYLE OBJECT")
            if line.startswith("Application object class id: "):
                n = int(line.split(": ")[1])
                keep = n == 79 or n >= 500
                if keep:
                    kept.append("ZOMBIE OBJECT")
            if keep:
                kept.append(line)
        self.out = out + kept


def expect_objects_dwg(path):
    expect_objects(path, DwgListing)


if sys.argv[1] == "objects":
    objects_fixture(sys.argv[2])
elif sys.argv[1] == "expect-objects":
    expect_objects(sys.argv[2])
elif sys.argv[1] == "expect-objects-dwg":
    expect_objects_dwg(sys.argv[2])
elif sys.argv[1] == "summary":
    summary(sys.argv[2])
elif sys.argv[1] == "fixture-dims":
    fixture_dims(sys.argv[2])
elif sys.argv[1] in ("fixture", "fixture-dwg"):
    fixture(sys.argv[2], sys.argv[1] == "fixture-dwg")
elif sys.argv[1] == "fixture-mline":
    fixture_mline(sys.argv[2])
elif sys.argv[1] == "fixture-mtext":
    fixture_mtext(sys.argv[2])
elif sys.argv[1] == "mtext":
    values_mtext(sys.argv[2])
elif sys.argv[1] == "mline":
    values_mline(sys.argv[2])
else:
    expect(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "ISO.ASC")
