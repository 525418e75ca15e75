// The piece as a text for whole-state comparisons: every element that is not deleted, with its
// attributes, history, box and body.
#pragma once

#include "ai_test.h"

#include <TopAbs_ShapeEnum.hxx>
#include <TopExp_Explorer.hxx>

#include <array>
#include <sstream>
#include <string>

namespace aitest {

inline std::string piece()
{
    std::ostringstream o;
    for (int n = 0; !fin_elt(n); ++n) {
        if (!valid_elt(n)) continue;
        o << n << " type " << l_type(n) << " exis " << l_exis(n) << " plan " << l_plan(n) << " body "
          << static_cast<const void*>(tes_aci_elt(n) ? corps_elt(n) : nullptr) << " his " << tes_his(n) << ":";
        for (int i = 0; i < 8; ++i) {
            int v = 0;
            double d = 0;
            l_ent_his(i, &v, n);
            l_dou_his(i, &d, n);
            o << " " << v << "/" << d;
        }
        for (int i = 0; i < 2; ++i) {
            TRIPLET t;
            l_tri_his(i, &t, n);
            o << " [" << t.p0 << " " << t.m0 << " " << t.p1 << " " << t.m1 << " " << t.pt[0] << " " << t.pt[1]
              << " " << t.pt[2] << "]";
        }
        double b[6] = {0, 0, 0, 0, 0, 0};
        int32_t nb = 2;
        l_tabfca(3, &nb, b, n);
        for (double x : b) o << " " << x;
        o << "\n";
    }
    return o.str();
}

// The box an element holds as its coordinates: low corner, then high corner.
inline std::array<double, 6> boite(int e)
{
    std::array<double, 6> b{};
    int32_t nb = 2;
    EXPECT_NE(l_tabfca(3, &nb, b.data(), e), 0);
    return b;
}

// The volume, area and length of a shape and the number of its sub-shapes of a kind, measured
// by the kernel.
inline double volume_occ(const TopoDS_Shape& s)
{
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p);
    return p.Mass();
}
inline double aire(const TopoDS_Shape& s)
{
    GProp_GProps p;
    BRepGProp::SurfaceProperties(s, p);
    return p.Mass();
}
inline double longueur(const TopoDS_Shape& s)
{
    GProp_GProps p;
    BRepGProp::LinearProperties(s, p);
    return p.Mass();
}
inline int compte(BODY* b, TopAbs_ShapeEnum quoi)
{
    int n = 0;
    for (TopExp_Explorer x(kit::shape_of(b), quoi); x.More(); x.Next()) ++n;
    return n;
}

}  // namespace aitest
