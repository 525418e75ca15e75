# ezdxf's reading of an exported piece of blocks, openings and symbols.
#   dw_bloc.py FILE   prints, for model space then each block that model space inserts, one line
#                     per entity:
#                     MESH layer m n, then PT x y z per point and FACE a b c [d] per face record
#                     (vertex numbers signed as stored), XD code value per ZIZORO item;
#                     INSERT block x y z sx sy sz rotation ex ey ez; PLINE layer n; OTHER kind
import sys

import ezdxf


def num(x):
    return "%.12g" % (0.0 if abs(x) < 1e-300 else float(x))


def emit(e, out):
    t = e.dxftype()
    d = e.dxf
    if t == "POLYLINE" and e.is_poly_face_mesh:
        vs = list(e.vertices)
        pts = [v for v in vs if v.dxf.flags & 64]
        faces = [v for v in vs if not (v.dxf.flags & 64)]
        out.append("MESH %s %d %d" % (d.layer, len(pts), len(faces)))
        for v in pts:
            out.append("PT " + " ".join(num(c) for c in v.dxf.location))
        for f in faces:
            idx = [f.dxf.get(k, 0) for k in ("vtx0", "vtx1", "vtx2", "vtx3")]
            idx = [i for i in idx if i != 0]
            out.append("FACE " + " ".join(str(i) for i in idx))
        if e.has_xdata("ZIZORO"):
            for code, value in e.get_xdata("ZIZORO"):
                if isinstance(value, tuple) or hasattr(value, "x"):
                    value = " ".join(num(c) for c in value)
                out.append("XD %d %s" % (code, value))
    elif t == "POLYLINE":
        out.append("PLINE %s %d" % (d.layer, len(list(e.vertices))))
    elif t == "INSERT":
        out.append("INSERT %s %s %s %s %s %s" % (d.name, " ".join(num(c) for c in d.insert), num(d.xscale),
                                                 num(d.yscale), num(d.zscale), num(d.rotation))
                   + " " + " ".join(num(c) for c in d.extrusion))
    else:
        out.append("OTHER " + t)


def main(path):
    doc = ezdxf.readfile(path)
    out = ["MODEL"]
    for e in doc.modelspace():
        emit(e, out)
    used = {e.dxf.name for e in doc.modelspace() if e.dxftype() == "INSERT"}
    for b in doc.blocks:
        if b.name not in used:
            continue
        out.append("BLOCK " + b.name)
        for e in b:
            emit(e, out)
    print("\n".join(out))


main(sys.argv[1])
