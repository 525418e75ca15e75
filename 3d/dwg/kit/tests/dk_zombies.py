# Drawings holding objects and entities the kit keeps whole, made and read by ezdxf.
#   dk_zombies.py make DIR     writes z2000.dxf, z2018.dxf and z12.dxf (release 12) into DIR
#   dk_zombies.py dump FILE    prints "AUDIT n", then one line per object and per entity the
#                              kit keeps whole, sorted, read by ezdxf
import re
import sys

import ezdxf

# The entity kinds the kit reads into its own records; every other kind is kept whole.
MODELLED = {"LINE", "POINT", "CIRCLE", "ARC", "TEXT", "SOLID", "TRACE", "3DFACE", "ELLIPSE",
            "INSERT", "ATTDEF", "ATTRIB", "SEQEND", "POLYLINE", "VERTEX", "LWPOLYLINE", "XLINE",
            "RAY", "MTEXT"}
# Objects the kit reads by kind; every other one is kept whole.
OBJECTS = {"DICTIONARY", "MLINESTYLE", "GROUP"}


def build(version):
    doc = ezdxf.new(version)
    doc.layers.add("ZV_CURVES", color=3)
    doc.appids.add("ZV_APP")
    msp = doc.modelspace()
    sp = msp.add_spline([(0, 0, 0), (1.5, 2.25, 0), (4, -1, 0.5), (7.125, 3, 0)], dxfattribs={"layer": "ZV_CURVES"})
    sp.set_xdata("ZV_APP", [(1000, "kept whole"), (1070, 12), (1040, 0.1)])
    msp.add_open_spline([(0, 0), (2, 5), (6, 1), (9, 4)], degree=3)
    h = msp.add_hatch(color=5)
    h.paths.add_polyline_path([(0, 0), (10, 0), (10, 5), (0, 5)], is_closed=True)
    msp.add_mline([(0, 10), (5, 12), (9, 10)])
    msp.add_linear_dim(base=(0, -3), p1=(0, 0), p2=(7, 0)).render()
    blk = doc.blocks.new("ZV_CURVE")
    blk.add_spline([(0, 0), (1, 1), (2, 0), (3, 1)])
    blk.add_line((0, 0), (3, 0))
    msp.add_blockref("ZV_CURVE", (20, 0))
    doc.layout("Layout1").add_spline([(0, 0), (3, 4), (6, 2)])
    doc.rootdict.add_xrecord("ZV_DATA").extend([(1, "first"), (1, "Gr\u00f6\u00dfe \u2603"), (40, 2.5), (70, 7), (10, (1, 2, 3))])
    doc.rootdict.add_dict_var("ZV_VAR", "value of a variable")
    return doc


def build12():
    doc = ezdxf.new("R12")
    doc.layers.add("ZV_DIMS", color=2)
    msp = doc.modelspace()
    msp.add_line((0, 0), (7, 0))
    msp.add_linear_dim(base=(0, -3), p1=(0, 0), p2=(7, 0), dxfattribs={"layer": "ZV_DIMS"}).render()
    return doc


def make(d):
    for version, name in (("R2000", "z2000.dxf"), ("R2018", "z2018.dxf")):
        build(version).saveas(d + "/" + name)
    build12().saveas(d + "/z12.dxf")


def num(x):
    x = float(x)
    return "%.12g" % (0.0 if x == 0 else x)


def value(v):
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return num(v)
    if isinstance(v, (tuple, list)) or hasattr(v, "x"):
        return "(" + " ".join(value(x) for x in v) + ")"
    # Before release 2007 a character outside the code page is written \U+XXXX.
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), str(v))


def attribs(e):
    items = e.dxf.all_existing_dxf_attribs()
    if e.dxftype() == "XRECORD" and (e.doc.loaded_dxfversion or "") < "AC1015" and len(e.tags) and e.tags[0].code == 280:
        # Release 13 has no cloning flag: ezdxf reads it as the record's first tag.
        items["cloning"] = e.tags[0].value
        e.tags = ezdxf.lldxf.tags.Tags(e.tags[1:])
    return " ".join("%s=%s" % (k, value(v)) for k, v in sorted(items.items()) if k != "owner")


def extra(e):
    t = e.dxftype()
    out = []
    if t == "SPLINE":
        out.append("ctl " + value([tuple(p) for p in e.control_points]))
        out.append("fit " + value([tuple(p) for p in e.fit_points]))
        out.append("knots " + value(list(e.knots)))
        out.append("weights " + value(list(e.weights)))
    elif t == "HATCH":
        for p in e.paths:
            out.append("path " + value([tuple(v) for v in getattr(p, "vertices", [])]))
    elif t == "MLINE":
        out.append("vertices " + value([tuple(v.location) for v in e.vertices]))
    elif t == "XRECORD":
        out.append("tags " + " ".join("%d=%s" % (c, value(v)) for c, v in e.tags))
    if e.xdata is not None:
        for app, tags in sorted(e.xdata.data.items()):
            out.append("xdata " + app + " " + " ".join("%d=%s" % (c, value(v)) for c, v in tags))
    return (" | " + " | ".join(out)) if out else ""


def where(doc, e):
    owner = doc.entitydb.get(e.dxf.get("owner", "0"))
    return owner.dxf.name.upper() if owner is not None and owner.dxftype() == "BLOCK_RECORD" else "-"


def dump(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    print("AUDIT %d" % len(auditor.errors + auditor.fixes))
    for r in auditor.errors + auditor.fixes:
        print("  %s %s" % (r.code, r.message))
    lines = []
    for blk in doc.blocks:
        for e in blk:
            if e.dxftype() not in MODELLED:
                lines.append("ENTITY %s in %s %s%s" % (e.dxftype(), blk.name.upper(), attribs(e), extra(e)))
    for e in doc.objects:
        if e.dxftype() not in OBJECTS:
            lines.append("OBJECT %s %s%s" % (e.dxftype(), attribs(e), extra(e)))
    for l in sorted(lines):
        print(l)


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    else:
        dump(sys.argv[2])
