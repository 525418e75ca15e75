// Polylines of the import: the vertices of a POLYLINE collected up to its SEQEND, then written
// as a polyhedron (polyface and polygon meshes), a polygon (3D and plain 2D polylines) or the
// segments and arcs of a 2D polyline with bulges.
#include "dw_inp.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"

#include <cmath>
#include <cstring>
#include <vector>

// Gathers one polyline at a time in the global inppline, then turns it into database elements.
// InputPolyline empties the store and keeps the header, InputVertex appends points, arcs or
// triangles, and InputSeqend completes the arrays, tests the placed points and writes the result.
// polyseq is 1 while a polyline is open; a vertex or SEQEND met outside that span is ignored.
// Writing a polygon or polyhedron hands its blocks over to the element, and FreeInputPolyline
// releases what is left.
INP_PLINE inppline;
int polyseq = 0;

namespace {

enum { PL_FERMEE = 1, PL_3D = 8, PL_MAILLAGE = 16, PL_FERMEE_N = 32, PL_FACES = 64 };

// Every array holds count items in a block of capacity items.
template <class T>
bool grandit(T*& tab, int& capacite, int pas, int taille)
{
    // On failure the block and its capacity stay as they were, so libere still gives freeC the
    // right size.
    auto* t = static_cast<T*>(reallocC(tab, unsigned(capacite) * unsigned(taille),
                                       unsigned(capacite + pas) * unsigned(taille)));
    if (!t)
        return false;
    tab = t;
    capacite += pas;
    return true;
}

// From capacity to count: false when the shrink failed (the array is kept).
template <class T>
bool ajuste(T*& tab, int& capacite, int nombre, int taille)
{
    if (!tab || capacite == nombre)
        return true;
    if (nombre == 0) {
        freeC(tab, unsigned(capacite) * unsigned(taille));
        tab = nullptr;
        capacite = 0;
        return true;
    }
    auto* t = static_cast<T*>(reallocC(tab, unsigned(capacite) * unsigned(taille), unsigned(nombre) * unsigned(taille)));
    if (!t)
        return false;
    tab = t;
    capacite = nombre;
    return true;
}

template <class T>
void libere(T*& tab, int& capacite, int& nombre, int taille)
{
    if (tab)
        freeC(tab, unsigned(capacite) * unsigned(taille));
    tab = nullptr;
    capacite = nombre = 0;
}

// p must not point into l.pts, since growing may move the block before the copy. The closing code
// therefore copies the first vertex to a local array.
int MemoPoint(const double* p)
{
    INP_PLINE& l = inppline;
    if (l.nbp == l.nbp_ && !grandit(l.pts, l.nbp_, 1000, 3 * sizeof(double)))
        return 1;
    std::memcpy(l.pts + 3 * l.nbp, p, 3 * sizeof(double));
    l.nbp++;
    return 0;
}

// indice is the point an arc leaves from. The indices are added in rising order, which
// eclate_polyligne needs to match them in one pass.
int MemoBulge(int indice)
{
    INP_PLINE& l = inppline;
    if (l.nbb == l.nbb_ && !grandit(l.bul, l.nbb_, 1000, sizeof(int32_t)))
        return 1;
    l.bul[l.nbb++] = indice;
    return 0;
}

// A triangle of 1-based vertex numbers: three edges, then the triangle of those edges.
int MemoFace(int a, int b, int c)
{
    INP_PLINE& l = inppline;
    // 999: a multiple of the 3 edges added each time.
    if (l.nba == l.nba_ && !grandit(l.are, l.nba_, 999, 2 * sizeof(int32_t)))
        return 1;
    if (l.nbf == l.nbf_ && !grandit(l.fac, l.nbf_, 1000, 3 * sizeof(int32_t)))
        return 1;
    const int v[3] = {a, b, c};
    for (int k = 0; k < 3; k++) {
        // Offsets are stored, not indices: an edge end is 3 * (vertex - 1) in the coordinates, and
        // a triangle side is 2 * edge in l.are. A first triangle 1, 2, 3 stores the edges 0-3,
        // 3-6, 6-0 and the sides 0, 2, 4.
        l.are[2 * l.nba] = 3 * (v[k] - 1);
        l.are[2 * l.nba + 1] = 3 * (v[(k + 1) % 3] - 1);
        l.nba++;
    }
    l.fac[3 * l.nbf] = 2 * l.nba - 6;
    l.fac[3 * l.nbf + 1] = 2 * l.nba - 4;
    l.fac[3 * l.nbf + 2] = 2 * l.nba - 2;
    l.nbf++;
    return 0;
}

void PolylineAcadToZor(const AD_ENT_HDR* hd, const AD_ENT* en)
{
    // A POLYLINE met before the SEQEND of the previous one restarts the collection.
    FreeInputPolyline();
    // Set after the call above, which clears it.
    polyseq = 1;
    inppline.adenhd = *hd;
    inppline.aden = *en;
}

bool deux_d()
{
    return !(inppline.aden.polyline.polyflag & (PL_3D | PL_MAILLAGE | PL_FACES));
}

int VertexAcadToZor(const AD_ENT* en)
{
    const adenvertex& v = en->vertex;
    INP_PLINE& l = inppline;
    // Flag 128 alone is a polyface face; the vertices of such a mesh carry 64 as well and go on to
    // the point code. A negative vertex number marks a hidden edge, hence the abs.
    if (v.vertexflag == 128) {
        if (v.polyfacevertcount > 2) {
            const int a = std::abs(v.polyfacevert[0]), b = std::abs(v.polyfacevert[1]), c = std::abs(v.polyfacevert[2]);
            if (MemoFace(a, b, c))
                return 1;
            // A quadrilateral 1, 2, 3, 4 becomes 1, 2, 3 and 1, 4, 3, which share the diagonal
            // 1-3.
            if (v.polyfacevertcount == 4 && MemoFace(a, std::abs(v.polyfacevert[3]), c))
                return 1;
        }
        return 0;
    }
    // Control points of a spline frame do not belong to the drawn curve or surface.
    if (v.vertexflag & 16)
        return 0;
    double p[3] = {v.pt0[0], v.pt0[1], v.pt0[2]};
    // The vertices of a 2D polyline lie at its elevation.
    if (deux_d())
        p[2] = l.aden.polyline.z1;
    // l.bulge is still that of the previous vertex, as a bulge belongs to the segment that leaves
    // its vertex.
    if (std::fabs(l.bulge) > tolC && l.nbp > 0) {
        double arc[9];
        if (VertexToArc(l.bulge, l.pts + 3 * (l.nbp - 1), p, arc) != 0)
            return 1;
        // The index must be taken before any point is added. Start, end and centre go between the
        // two vertices, so after a vertex at index 0 the next one lands at index 4.
        if (MemoBulge(l.nbp - 1) || MemoPoint(arc) || MemoPoint(arc + 3) || MemoPoint(arc + 6))
            return 1;
    }
    l.bulge = v.bulge;
    return MemoPoint(p);
}

void SeqendAcadToZor(AD_ENT_HDR* hd, AD_ENT* en)
{
    *hd = inppline.adenhd;
    *en = inppline.aden;
}

// Drops the triangles that name a vertex outside those read (0, or beyond the last).
void filtre_faces()
{
    INP_PLINE& l = inppline;
    const int32_t borne = 3 * l.nbp;
    int garde = 0;
    for (int t = 0; t < l.nbf; t++) {
        bool bon = true;
        for (int k = 0; k < 6; k++) {
            const int32_t o = l.are[6 * t + k];
            bon = bon && o >= 0 && o < borne;
        }
        if (!bon)
            continue;
        // The sides depend on the triangle's place, so they are computed anew: one moved to place
        // 1 gets 6, 8, 10. This relies on MemoFace storing three edges, six numbers, for each
        // triangle in the same order.
        if (garde != t) {
            std::memmove(l.are + 6 * garde, l.are + 6 * t, 6 * sizeof(int32_t));
            for (int k = 0; k < 3; k++)
                l.fac[3 * garde + k] = 6 * garde + 2 * k;
        }
        garde++;
    }
    l.nbf = garde;
    l.nba = 3 * garde;
}

bool finit_tableaux()
{
    INP_PLINE& l = inppline;
    return ajuste(l.pts, l.nbp_, l.nbp, 3 * sizeof(double)) && ajuste(l.are, l.nba_, l.nba, 2 * sizeof(int32_t)) &&
           ajuste(l.fac, l.nbf_, l.nbf, 3 * sizeof(int32_t)) && ajuste(l.bul, l.nbb_, l.nbb, sizeof(int32_t));
}

// 1 on failure, -1 when the polyface names no vertex it has.
int PolyfaceMeshAcadToZor()
{
    filtre_faces();
    if (inppline.nbf == 0)
        return -1;
    return finit_tableaux() ? 0 : 1;
}

// 1 on failure, -1 when the vertices read are not M x N.
int _3DMeshAcadToZor()
{
    INP_PLINE& l = inppline;
    const adenpolyline& p = l.aden.polyline;
    // A density, when given, is the size of the smoothed surface, whose points were kept while its
    // control points were skipped.
    const int M = p.meshmdensity ? p.meshmdensity : p.meshm;
    const int N = p.meshndensity ? p.meshndensity : p.meshn;
    if (M < 2 || N < 2 || M * N != l.nbp)
        return -1;
    const bool ferme_m = p.polyflag & PL_FERMEE, ferme_n = p.polyflag & PL_FERMEE_N;
    // Vertices are numbered row by row from 1: with N = 4, v(1, 2) is 7.
    auto v = [N](int i, int j) { return int(uint16_t(i * N + j + 1)); };
    // Each cell gives two triangles. A 3 x 3 mesh has 4 cells and 8 triangles when open, 9 cells
    // and 18 triangles when closed both ways.
    for (int j = 0; j + 1 < N; j++) {
        for (int i = 0; i + 1 < M; i++)
            if (MemoFace(v(i, j), v(i + 1, j), v(i + 1, j + 1)) || MemoFace(v(i, j), v(i, j + 1), v(i + 1, j + 1)))
                return 1;
        if (ferme_m && (MemoFace(v(M - 1, j), v(0, j), v(0, j + 1)) || MemoFace(v(M - 1, j), v(M - 1, j + 1), v(0, j + 1))))
            return 1;
    }
    if (ferme_n) {
        for (int i = 0; i + 1 < M; i++)
            if (MemoFace(v(i, N - 1), v(i + 1, N - 1), v(i + 1, 0)) || MemoFace(v(i, N - 1), v(i, 0), v(i + 1, 0)))
                return 1;
        if (ferme_m && (MemoFace(v(M - 1, N - 1), v(0, N - 1), v(0, 0)) || MemoFace(v(M - 1, N - 1), v(M - 1, 0), v(0, 0))))
            return 1;
    }
    return finit_tableaux() ? 0 : 1;
}

int _3DPlineAcadToZor()
{
    INP_PLINE& l = inppline;
    if ((l.aden.polyline.polyflag & PL_FERMEE) && l.nbp > 0) {
        const double p[3] = {l.pts[0], l.pts[1], l.pts[2]};
        if (MemoPoint(p))
            return 1;
    }
    return finit_tableaux() ? 0 : 1;
}

int _2DPlineAcadToZor()
{
    INP_PLINE& l = inppline;
    if ((l.aden.polyline.polyflag & PL_FERMEE) && l.nbp > 0) {
        const double p[3] = {l.pts[0], l.pts[1], l.pts[2]};
        // l.bulge now holds the last vertex's bulge, which shapes the closing segment; an open
        // polyline leaves it unused.
        if (std::fabs(l.bulge) > tolC) {
            double arc[9];
            if (VertexToArc(l.bulge, l.pts + 3 * (l.nbp - 1), p, arc) != 0)
                return 1;
            if (MemoBulge(l.nbp - 1) || MemoPoint(arc) || MemoPoint(arc + 3) || MemoPoint(arc + 6))
                return 1;
        }
        if (MemoPoint(p))
            return 1;
    }
    return finit_tableaux() ? 0 : 1;
}

// The points through the inserts and into the element's plane; type, box and data array. The
// points belong to the element afterwards.
void ecrit_polygone(int elt, bool ecs)
{
    INP_PLINE& l = inppline;
    if (ecs) {
        MakeEcsMat(l.adenhd.extrusion);
        TransfoPointFromEcs(l.nbp, l.pts);
    }
    TransfoPointFromInsert(l.nbp, l.pts);
    if (proj)
        proj_3d(l.nbp, l.pts);
    double boite[6];
    cal_max_min_liste_points(l.nbp, l.pts, 0, boite);
    e_type(4, elt);
    e_tabfca(3, 2, boite, elt);
    e_adrelt(3, l.nbp, l.pts, elt);
    // Clearing the pointer keeps FreeInputPolyline from freeing a block that the element now
    // holds.
    l.pts = nullptr;
    l.nbp = l.nbp_ = 0;
}

void ecrit_polyedre(int elt)
{
    INP_PLINE& l = inppline;
    TransfoPointFromInsert(l.nbp, l.pts);
    if (proj)
        proj_3d(l.nbp, l.pts);
    double boite[6];
    cal_max_min_liste_points(l.nbp, l.pts, 0, boite);
    e_type(80, elt);
    e_tabfca(3, 2, boite, elt);
    cre_pol(elt);
    e_adrpol(0, l.nbp, l.pts, elt);
    e_adrpol(1, l.nba, l.are, elt);
    e_adrpol(2, l.nbf, l.fac, elt);
    l.pts = nullptr;
    l.are = nullptr;
    l.fac = nullptr;
    l.nbp = l.nbp_ = l.nba = l.nba_ = l.nbf = l.nbf_ = 0;
}

// True, the polyline named as left out, when one of its points placed as it is written is past
// the bound.
bool points_hors(bool ecs)
{
    INP_PLINE& l = inppline;
    // Works on a copy, because the writers transform l.pts in place later and a point must go
    // through the transforms only once.
    std::vector<double> p(l.pts, l.pts + 3 * l.nbp);
    if (ecs) {
        MakeEcsMat(l.adenhd.extrusion);
        TransfoPointFromEcs(l.nbp, p.data());
    }
    TransfoPointFromInsert(l.nbp, p.data());
    if (proj)
        proj_3d(l.nbp, p.data());
    return hors(3 * l.nbp, p.data());
}

// The segments and arcs of a 2D polyline with bulges, each through InputLine or InputArc.
void eclate_polyligne(AD_ENT_HDR* hd)
{
    INP_PLINE& l = inppline;
    const bool ecs = hd->entflags & 2;
    int j = 0;
    for (int k = 0; k < l.nbp - 1; k++) {
        AD_ENT en;
        std::memset(&en, 0, sizeof en);
        if (j == l.nbb || k < l.bul[j]) {
            hd->enttype = AD_ENT_LINE;
            double p[6];
            std::memcpy(p, l.pts + 3 * k, 6 * sizeof(double));
            // A line is passed on in world coordinates, while the arc below keeps its ECS
            // coordinates and hd brings the extrusion along.
            if (ecs) {
                MakeEcsMat(hd->extrusion);
                TransfoPointFromEcs(2, p);
            }
            std::memcpy(en.line.pt0, p, sizeof en.line.pt0);
            std::memcpy(en.line.pt1, p + 3, sizeof en.line.pt1);
            InputLine(hd, &en);
        } else {
            const double* s = l.pts + 3 * (k + 1);
            const double* e = s + 3;
            const double* c = s + 6;
            hd->enttype = AD_ENT_ARC;
            std::memcpy(en.arc.pt0, c, sizeof en.arc.pt0);
            en.arc.radius = dist_2pts_2d(s, c);
            en.arc.stang = angle(s[0] - c[0], s[1] - c[1]);
            en.arc.endang = angle(e[0] - c[0], e[1] - c[1]);
            InputArc(hd, &en);
            // With the loop's increment this passes start, end and centre: from k = 0 to 4, the
            // next vertex.
            k += 3;
            j++;
        }
    }
}

}  // namespace

void FreeInputPolyline(void)
{
    INP_PLINE& l = inppline;
    libere(l.pts, l.nbp_, l.nbp, 3 * sizeof(double));
    libere(l.are, l.nba_, l.nba, 2 * sizeof(int32_t));
    libere(l.fac, l.nbf_, l.nbf, 3 * sizeof(int32_t));
    libere(l.bul, l.nbb_, l.nbb, sizeof(int32_t));
    l.bulge = 0;
    polyseq = 0;
}

// The bulge is the tangent of a quarter of the included angle, so 2 * q is half that angle. a
// points from the centre to the middle of the arc, and the centre is where the line through p0 at
// a - t meets the line through p1 at a + t. From (0, 0) to (2, 0) with bulge 0.4142, t is 45
// degrees and the centre is (1, 1).
int VertexToArc(double bulge, const double* p0, const double* p1, double* arc)
{
    const double q = std::atan(bulge);
    const double d = angle(p1[0] - p0[0], p1[1] - p0[1]);
    const double a = bulge > 0 ? d - piC / 2 : d + piC / 2;
    double cx, cy;
    // A half circle makes those two lines parallel and g zero, so the centre is taken as the
    // middle of the chord.
    if (std::fabs(std::fabs(bulge) - 1) < tolC) {
        cx = (p0[0] + p1[0]) / 2;
        cy = (p0[1] + p1[1]) / 2;
    } else {
        const double t = 2 * q;
        const double c = std::sin(a - t), dd = std::cos(a - t), e = std::sin(a + t), f = std::cos(a + t);
        const double g = c * f - dd * e;
        if (std::fabs(g) < tolmC)
            return 1;
        cx = ((p1[1] - p0[1]) * dd * f + p0[0] * c * f - p1[0] * dd * e) / g;
        cy = ((p1[0] - p0[0]) * c * e + p0[1] * dd * e - p1[1] * c * f) / (dd * e - c * f);
    }
    // The ends are swapped for a negative bulge, so that the arc runs counterclockwise from start
    // to end in both cases.
    const double* s = bulge > 0 ? p0 : p1;
    const double* en = bulge > 0 ? p1 : p0;
    const double r[9] = {s[0], s[1], p0[2], en[0], en[1], p0[2], cx, cy, p0[2]};
    std::memcpy(arc, r, sizeof r);
    return 0;
}

int InputPolyline(AD_ENT_HDR* hd, AD_ENT* en)
{
    PolylineAcadToZor(hd, en);
    return 0;
}

int InputVertex(AD_ENT_HDR*, AD_ENT* en)
{
    if (polyseq == 0)
        return 0;
    return VertexAcadToZor(en);
}

int InputSeqend(AD_ENT_HDR* hd, AD_ENT* en)
{
    if (polyseq == 0)
        return 0;
    polyseq = 0;
    // The SEQEND's own header and data are replaced by those saved from the POLYLINE, whose flags
    // choose the branch below.
    SeqendAcadToZor(hd, en);
    const int elt = aj_bdd_elt();
    if (elt <= 0) {
        FreeInputPolyline();
        return 1;
    }
    InputEntHdr(hd, elt);
    const int flag = en->polyline.polyflag;
    int r = 0;
    if (flag & (PL_FACES | PL_MAILLAGE)) {
        r = flag & PL_FACES ? PolyfaceMeshAcadToZor() : _3DMeshAcadToZor();
        if (r == 0 && points_hors(false))
            r = -1;
        if (r == 0)
            ecrit_polyedre(elt);
    } else if (inppline.nbp < 2) {
        r = -1;
    } else if (flag & PL_3D) {
        r = _3DPlineAcadToZor();
        if (r == 0 && points_hors(false))
            r = -1;
        if (r == 0)
            ecrit_polygone(elt, false);
    } else {
        r = _2DPlineAcadToZor();
        if (r == 0 && points_hors(hd->entflags & 2))
            r = -1;
        if (r == 0 && inppline.nbb == 0) {
            ecrit_polygone(elt, hd->entflags & 2);
        } else if (r == 0) {
            // With arcs, each segment becomes an element of its own, so the one added above for
            // the whole polyline is removed.
            eclate_polyligne(hd);
            sup_bdd_elt(elt);
        }
    }
    if (r != 0)
        sup_bdd_elt(elt);
    FreeInputPolyline();
    // A polyline that names vertices it does not have makes nothing; the import goes on.
    return r == 1 ? 1 : 0;
}
