// Three-axis projection of a tool onto polyhedra and polylines over a uniform grid. Records and
// vertices are filed relative to the window's corner and, for heights, to the highest point of
// the input: far from the origin, absolute single-precision coordinates lose the tolerance. The
// records stay in single precision (their boxes rounded outwards); the vertices, from which
// every contact is computed, are doubles: as floats they would lie up to 5e-4 mm off at the far
// end of a 10 m window.
#include <climits>
#include <cmath>

#include "ba_cal.h"
#include "bd_loc.h"
#include "tk_blk.h"
#include "tk_lis.h"
#include "tk_out.h"
#include "tk_p3ain.h"
#include "tk_pg3.h"

using namespace tk;

namespace {

// Records are built with TAMPON_BATI, and the counter is incremented before each use, so the first
// query stamps INT_MIN + 3 and no fresh record can pass for one already visited. TAMPON_BATI must
// stay below TAMPON_DEPART for this to hold.
const int TAMPON_DEPART = INT_MIN + 2;
const int TAMPON_BATI = INT_MIN + 1;

double maxi(double a, double b) { return a > b ? a : b; }

// Cell index of a coordinate relative to the window's corner, truncated towards zero.
int cellule(double v, double taille) { return (int)(v / taille); }

// Single-precision bounds that still hold the double value: a box that shrank in rounding
// would drop a record from the very queries it serves.
float vers_bas(double v)
{
    // For example 0.1 converts to a float slightly above 0.1, so the next float down is returned;
    // a value that converts exactly comes back unchanged.
    float f = (float)v;
    return f > v ? std::nextafter(f, -INFINITY) : f;
}

float vers_haut(double v)
{
    float f = (float)v;
    return f < v ? std::nextafter(f, INFINITY) : f;
}

// Resets the fields without releasing anything: blocks the structure still owns must be freed
// before the call, or they are lost.
void vide_stockage(DATA_PROJ_3AXE* d)
{
    d->faces_cell = Tlli0;
    d->edges_cell = Tlli0;
    d->fmin_cell = Tld0;
    d->emin_cell = Tld0;
    d->faces = nullptr;
    d->edges = nullptr;
    d->vertices = nullptr;
    d->nfaces = d->nedges = d->nvertices = 0;
    d->tampons_faces = nullptr;
    d->tampons_edges = nullptr;
}

// Offset from a face point to the tool's reference point touching it there (normal n up).
P3 decalage(P3 n, double R, double r)
{
    double nh = std::sqrt(n.x * n.x + n.y * n.y);
    P3 o{r * n.x, r * n.y, r * n.z};
    // The first term is the rounded corner along the normal, the second the shift of the corner's
    // centre from the axis. With R = 5, r = 2 and n = (0.6, 0, 0.8) the offset is (1.2 + 3, 0,
    // 1.6). A horizontal face has no sideways direction, so the second term is skipped rather than
    // divided by zero.
    if (nh > 1e-12) {
        o.x += (R - r) * n.x / nh;
        o.y += (R - r) * n.y / nh;
    }
    return o;
}

// Fills the arrays that transf_llph_llpg has allocated. Each counter is both the number of records
// filed and the next free index. No capacity is checked here, so the counting pass must match what
// is filed exactly. Heights must already be negated when the data comes in.
struct Bati {
    DATA_PROJ_3AXE* d;
    int nf = 0, ne = 0, nv = 0;

    void range(int c, int v, LLI* cells, LD* mins, double zmin, int* err)
    {
        // After a first failed append the remaining calls do nothing; transf_llph_llpg reads err
        // once at the end and drops the whole build, so no step has to undo its work.
        if (*err) return;
        if (TliappendC(v, &cells->l[c])) *err = 1;
        if (zmin < mins->l[c]) mins->l[c] = zmin;
    }

    // Files segment P0 P1 (global vertex indices a, b) as edge ne.
    void arete(int a, int b, int* err)
    {
        const double* V = d->vertices;
        P3 p0{V[3 * a], V[3 * a + 1], V[3 * a + 2]}, p1{V[3 * b], V[3 * b + 1], V[3 * b + 2]};
        EDGE_PROJ_3AXE* e = d->edges[ne];
        double xmn = std::fmin(p0.x, p1.x), xmx = std::fmax(p0.x, p1.x);
        double ymn = std::fmin(p0.y, p1.y), ymx = std::fmax(p0.y, p1.y), zmn = std::fmin(p0.z, p1.z);
        // Cells receive the bare segment, without the tool radius. calculer_z makes up for this by
        // also searching the neighbouring cells.
        int i0 = cellule(xmn, d->largeur), i1 = cellule(xmx, d->largeur);
        int j0 = cellule(ymn, d->hauteur), j1 = cellule(ymx, d->hauteur);
        // Moves an index lying one cell outside the grid onto the border cell, since a segment
        // just outside the window can still touch a tool inside it. With nx = 4, index 4 becomes 3
        // and -1 becomes 0; indices further out are left alone.
        auto borne = [](int& v, int n) {
            if (v == -1) v = 0;
            if (v == n) v = n - 1;
        };
        borne(i0, d->nx);
        borne(i1, d->nx);
        borne(j0, d->ny);
        borne(j1, d->ny);
        // A segment wholly beyond the border ring gives an empty loop and enters no cell, but its
        // record is still written, so edge numbers keep step with the input.
        for (int i = i0 < 0 ? 0 : i0; i <= i1 && i < d->nx; i++)
            for (int j = j0 < 0 ? 0 : j0; j <= j1 && j < d->ny; j++)
                range(i * d->ny + j, ne, &d->edges_cell, &d->emin_cell, zmn, err);
        P3 dd{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        int oct;
        e->classe = type_segment(dd, 1e-6, &oct);
        double l = std::sqrt(dd.x * dd.x + dd.y * dd.y + dd.z * dd.z);
        double hl = std::sqrt(dd.x * dd.x + dd.y * dd.y);
        e->longueur = (float)l;
        // A segment too short to have a direction gets a zero vector instead of a division by
        // almost zero. The horizontal direction has its own test, because a vertical segment has a
        // length but no horizontal run.
        e->ux = l > tolmC ? (float)(dd.x / l) : 0;
        e->uy = l > tolmC ? (float)(dd.y / l) : 0;
        e->uz = l > tolmC ? (float)(dd.z / l) : 0;
        e->hx = hl > tolmC ? (float)(dd.x / hl) : 0;
        e->hy = hl > tolmC ? (float)(dd.y / hl) : 0;
        e->ve[0] = a;
        e->ve[1] = b;
        // The tool's reference point can touch the segment from up to R away sideways and, heights
        // being negated, from up to r below its smallest value. The cell minimum filed above does
        // not include r, so queries must account for it.
        e->xmin = vers_bas(xmn - d->R);
        e->ymin = vers_bas(ymn - d->R);
        e->xmax = vers_haut(xmx + d->R);
        e->ymax = vers_haut(ymx + d->R);
        e->zmin = vers_bas(zmn - d->r);
        ne++;
    }

    // p with its height negated; filed relative to the window's corner and the height origin.
    void vertex(P3 p)
    {
        d->vertices[3 * nv] = p.x - d->xmin;
        d->vertices[3 * nv + 1] = p.y - d->ymin;
        // p.z arrives negated, so the sum is the depth below the highest point: with the origin at
        // 100, a point at height 30 is filed as 70 and the highest one as 0.
        d->vertices[3 * nv + 2] = p.z + d->zorigine;
        nv++;
    }

    P3 sommet(int v) const
    {
        const double* V = d->vertices + 3 * v;
        return P3{V[0], V[1], V[2]};
    }

    void face(const PH& ph, const PH_MORE& m, int f, int lbase, int vbase, int* err)
    {
        const LI& lp = ph.face[f].l[0];
        // Edge references are numbered from 1 and carry the direction of travel in their sign;
        // both are removed to index ledge.
        int e0 = std::abs(lp.l[0]) - 1, e1 = std::abs(lp.l[1]) - 1, e2 = std::abs(lp.l[2]) - 1;
        const PH_EDGE* E = ph.ledge.e;
        // The first edge gives two corners, and the far end of the second edge, in its direction
        // of travel, gives the third. Ignoring the first edge's sign only swaps a and b. The
        // polyhedron's vertices must already be filed, since sommet reads them back.
        int a = E[e0].iv1, b = E[e0].iv2, c = lp.l[1] > 0 ? E[e1].iv2 : E[e1].iv1;
        P3 pa = sommet(vbase + a), pb = sommet(vbase + b), pc = sommet(vbase + c);
        P3 n;
        if (f < m.fcnv.n) {
            // Given normals had their z negated by inverse_z_llph_llpg along with the heights, so
            // one that pointed up has a negative z here.
            n = m.fcnv.p[f];
        } else {
            // No normals given: the triangle's own, z up, on negated heights (z down).
            P3 u{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z}, v{pc.x - pa.x, pc.y - pa.y, pc.z - pa.z};
            n = P3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (l > 0) n = P3{n.x / l, n.y / l, n.z / l};
            // The triangle's winding therefore does not matter: a computed normal ends with z at
            // or below zero, the sign intersec_vertical_ray_face requires.
            if (n.z > 0) n = P3{-n.x, -n.y, -n.z};
        }
        P3 o;
        if (f < m.fcov.n) {
            o = m.fcov.p[f];
        } else {
            // No offsets given: those of this tool, from the normal (heights negated here).
            o = decalage(P3{n.x, n.y, -n.z}, d->R, d->r);
            // decalage works with z up, so the normal is flipped on the way in and the offset on
            // the way out. A horizontal face with r = 2 gets (0, 0, -2), which is 2 above the face
            // in true height.
            o.z = -o.z;
        }
        // The offset as the record keeps it, so that the box holds the triangle the face test
        // rebuilds.
        o = P3{(float)o.x, (float)o.y, (float)o.z};
        P3 A{pa.x + o.x, pa.y + o.y, pa.z + o.z}, B{pb.x + o.x, pb.y + o.y, pb.z + o.z},
            C{pc.x + o.x, pc.y + o.y, pc.z + o.z};
        FACE_PROJ_3AXE* r = d->faces[nf];
        // These numbers refer to edges that arete files only afterwards; they come out right
        // because the edges of a polyhedron are filed in ledge order starting at lbase.
        r->ed[0] = lbase + e0;
        r->ed[1] = lbase + e1;
        r->ed[2] = lbase + e2;
        r->ve[0] = vbase + a;
        r->ve[1] = vbase + b;
        r->ve[2] = vbase + c;
        r->xmin = vers_bas(std::fmin(A.x, std::fmin(B.x, C.x)));
        r->xmax = vers_haut(std::fmax(A.x, std::fmax(B.x, C.x)));
        r->ymin = vers_bas(std::fmin(A.y, std::fmin(B.y, C.y)));
        r->ymax = vers_haut(std::fmax(A.y, std::fmax(B.y, C.y)));
        r->zmin = vers_bas(std::fmin(A.z, std::fmin(B.z, C.z)));
        r->nx = (float)n.x;
        r->ny = (float)n.y;
        r->nz = (float)n.z;
        r->ox = (float)o.x;
        r->oy = (float)o.y;
        r->oz = (float)o.z;
        // The face is filed under the cells its offset triangle covers, so the tool's size is
        // already included and a query needs only the cell it falls in.
        int i0 = cellule(std::fmin(A.x, std::fmin(B.x, C.x)), d->largeur);
        int i1 = cellule(std::fmax(A.x, std::fmax(B.x, C.x)), d->largeur);
        int j0 = cellule(std::fmin(A.y, std::fmin(B.y, C.y)), d->hauteur);
        int j1 = cellule(std::fmax(A.y, std::fmax(B.y, C.y)), d->hauteur);
        for (int i = i0 < 0 ? 0 : i0; i <= i1 && i < d->nx; i++)
            for (int j = j0 < 0 ? 0 : j0; j <= j1 && j < d->ny; j++)
                range(i * d->ny + j, nf, &d->faces_cell, &d->fmin_cell, r->zmin, err);
        nf++;
    }
};

}  // namespace

// Classifies the tool and prepares the constants the ray tests use. The window starts at zero here
// and transf_llph_llpg sizes the grid from it, so it has to be set between the two calls.
int init_data_proj_3axe(double R, double r, DATA_PROJ_3AXE* d)
{
    d->tampon = TAMPON_DEPART;
    // The radii are snapped to exact values so that later code can rely on r == R for type 0 and r
    // == 0 for type 1. The equality test comes first, so a tool whose two radii are both tiny is
    // type 0.
    if (std::fabs(R - r) < tolC) {
        d->type_outil = 0;
        r = R;
    } else if (r < tolC) {
        d->type_outil = 1;
        r = 0;
    } else {
        d->type_outil = 2;
    }
    d->reserve1 = d->reserve2 = 0;
    d->Rt = R;
    d->r = r;
    d->R = R;
    d->xmin = d->xmax = d->ymin = d->ymax = 0;
    d->zorigine = 0;
    d->nx = d->ny = d->ncells = 1;
    d->largeur = d->hauteur = 0;
    d->Rt2 = d->Rt * d->Rt;
    d->r2 = r * r;
    d->R2 = R * R;
    d->k = d->k2 = d->k2x = 0;
    // Only type 2 separates the radius of the corner's centre circle from R. With R = 5 and r = 2,
    // Rt becomes 3 and k 1.5. The division by r is possible because r is at least tolC in this
    // branch.
    if (d->type_outil == 2) {
        d->Rt = R - r;
        d->Rt2 = d->Rt * d->Rt;
        d->k = d->Rt / r;
        d->k2 = d->k * d->k;
        d->k2x = 2 * d->k;
    }
    d->reserve3 = 1;
    for (double& v : d->reserve4) v = 0;
    // Cells no smaller than R keep the contacts of a query within the cell it falls in and the
    // ones around it, which is as far as calculer_z looks.
    d->taille_min = R;
    d->nzv = 100 * R;
    d->vnx = d->vny = d->vnz = 0;
    vide_stockage(d);
    d->dernier_type = 0;
    d->dernier_indice = 0;
    return 0;
}

// Negates the heights in place, together with the z of normals and offsets where they are given.
// Negation is exact, so a second call restores the input, and transf_llph_llpg relies on that.
// Either list may be null.
int inverse_z_llph_llpg(LLPH* llph, LLPG3* llpg)
{
    for (int i = 0; llph && i < llph->n; i++) {
        LPH& l = llph->l[i];
        for (int p = 0; p < l.n; p++) {
            PH& ph = l.ph[p];
            PH_MORE& m = l.phm[p];
            for (int f = 0; f < ph.nface; f++) {
                if (f < m.fcov.n) m.fcov.p[f].z = -m.fcov.p[f].z;
                if (f < m.fcnv.n) m.fcnv.p[f].z = -m.fcnv.p[f].z;
            }
            for (int v = 0; v < ph.lvert.n; v++) ph.lvert.p[v].z = -ph.lvert.p[v].z;
        }
    }
    for (int i = 0; llpg && i < llpg->n; i++)
        for (int k = 0; k < llpg->l[i].n; k++) {
            PG3& g = llpg->l[i].l[k];
            for (int v = 0; v < g.n; v++) g.p[v].z = -g.p[v].z;
        }
    return 0;
}

void desalloue_data_proj_3axe(DATA_PROJ_3AXE* d)
{
    TllifreeC(&d->faces_cell);
    TllifreeC(&d->edges_cell);
    TldfreeC(&d->fmin_cell);
    TldfreeC(&d->emin_cell);
    // Block sizes are rebuilt from the counts, which must therefore still be those used at
    // allocation. Null arrays and null records are skipped, which lets a build stopped halfway go
    // through here.
    if (d->faces) {
        for (int i = 0; i < d->nfaces; i++)
            if (d->faces[i]) freeC(d->faces[i], sizeof(FACE_PROJ_3AXE));
        freeC(d->faces, (unsigned)(d->nfaces * sizeof(FACE_PROJ_3AXE*)));
    }
    if (d->edges) {
        for (int i = 0; i < d->nedges; i++)
            if (d->edges[i]) freeC(d->edges[i], sizeof(EDGE_PROJ_3AXE));
        freeC(d->edges, (unsigned)(d->nedges * sizeof(EDGE_PROJ_3AXE*)));
    }
    if (d->vertices) freeC(d->vertices, (unsigned)(d->nvertices * 3 * sizeof(double)));
    if (d->tampons_faces) freeC(d->tampons_faces, (unsigned)(d->nfaces * sizeof(int)));
    if (d->tampons_edges) freeC(d->tampons_edges, (unsigned)(d->nedges * sizeof(int)));
    vide_stockage(d);
}

// Builds the grid and its records from both lists, returning 0 on success and 1 when memory runs
// out. On success the polyhedra are freed and the polylines stay with the caller; on failure both
// remain. A grid already held by d must be released first, as its pointers are overwritten at
// once.
int transf_llph_llpg(LLPH* llph, LLPG3* llpg, DATA_PROJ_3AXE* d)
{
    vide_stockage(d);
    // Forgets the last record hit, whose index belonged to the previous build.
    d->dernier_type = 0;
    int nv = 0, nf = 0, ne = 0;
    // Heights are filed below the highest point of the input, which keeps them small.
    double haut = -INFINITY;
    for (int i = 0; llph && i < llph->n; i++)
        for (int p = 0; p < llph->l[i].n; p++) {
            const PH& ph = llph->l[i].ph[p];
            nv += ph.lvert.n;
            nf += ph.nface;
            ne += ph.ledge.n;
            for (int v = 0; v < ph.lvert.n; v++) haut = maxi(haut, ph.lvert.p[v].z);
        }
    for (int i = 0; llpg && i < llpg->n; i++)
        for (int k = 0; k < llpg->l[i].n; k++) {
            const PG3& g = llpg->l[i].l[k];
            nv += g.n;
            // A polyline of n points has n - 1 segments; one of a single point contributes a
            // vertex and no edge.
            if (g.n > 1) ne += g.n - 1;
            for (int v = 0; v < g.n; v++) haut = maxi(haut, g.p[v].z);
        }
    // With no vertices at all the maximum is still minus infinity, and zero is used instead.
    d->zorigine = std::isfinite(haut) ? haut : 0;
    double lx = d->xmax - d->xmin, ly = d->ymax - d->ymin;
    // Aims at about 50 vertices per cell. A 100 by 50 window with 950 vertices asks for 20 cells,
    // so the side is sqrt(5000 / 20) = 15.8, giving 6 by 3 cells of about 16.7 each.
    int cible = nv / 50 + 1;
    double cell = std::sqrt(lx * ly / cible);
    if (cell < d->taille_min) cell = d->taille_min;
    d->nx = cell > 0 ? (int)(lx / cell) : 1;
    d->ny = cell > 0 ? (int)(ly / cell) : 1;
    if (d->nx < 1) d->nx = 1;
    if (d->ny < 1) d->ny = 1;
    // The added tolerance keeps a point on the far border in the last cell: dividing lx by exactly
    // lx / nx would give index nx, which calculer_z refuses. A lone column is at least as wide as
    // cell, even when the window is narrower.
    d->largeur = d->nx == 1 ? maxi(cell, lx) + tolmC : lx / d->nx + tolmC;
    d->hauteur = d->ny == 1 ? maxi(cell, ly) + tolmC : ly / d->ny + tolmC;
    d->ncells = d->nx * d->ny;

    // The counts are stored before any allocation because desalloue_data_proj_3axe computes its
    // block sizes from them, including when a build fails.
    d->nfaces = nf;
    d->nedges = ne;
    d->nvertices = nv;
    bool ok = true;
    // Every block is counted from the data; the arrays of records start zeroed so that a
    // partial build can be released record by record.
    auto tableau = [&](auto*& t, int n) {
        using T = std::remove_reference_t<decltype(*t)>;
        // After one failure the later arrays stay null, and an empty array also stays null without
        // counting as a failure.
        if (!ok || n == 0) return;
        t = static_cast<T*>(mallocC((unsigned)(n * sizeof(T))));
        if (!t) ok = false;
    };
    tableau(d->faces, nf);
    if (d->faces)
        for (int i = 0; i < nf; i++) d->faces[i] = nullptr;
    tableau(d->edges, ne);
    if (d->edges)
        for (int i = 0; i < ne; i++) d->edges[i] = nullptr;
    for (int i = 0; ok && i < nf; i++) {
        d->faces[i] = static_cast<FACE_PROJ_3AXE*>(mallocC(sizeof(FACE_PROJ_3AXE)));
        ok = d->faces[i] != nullptr;
    }
    for (int i = 0; ok && i < ne; i++) {
        d->edges[i] = static_cast<EDGE_PROJ_3AXE*>(mallocC(sizeof(EDGE_PROJ_3AXE)));
        ok = d->edges[i] != nullptr;
    }
    tableau(d->vertices, 3 * nv);
    tableau(d->tampons_faces, nf);
    tableau(d->tampons_edges, ne);
    if (ok) {
        for (int i = 0; i < nf; i++) d->tampons_faces[i] = TAMPON_BATI;
        for (int i = 0; i < ne; i++) d->tampons_edges[i] = TAMPON_BATI;
        ok = TlliallocC(d->ncells, &d->faces_cell) == 0 && TlliallocC(d->ncells, &d->edges_cell) == 0 &&
             TldallocC(d->ncells, &d->fmin_cell) == 0 && TldallocC(d->ncells, &d->emin_cell) == 0;
    }
    if (!ok) {
        // vertices was counted in floats: its size goes back through nvertices.
        desalloue_data_proj_3axe(d);
        return 1;
    }
    for (int c = 0; c < d->ncells; c++) {
        d->faces_cell.l[c] = Tli0;
        d->edges_cell.l[c] = Tli0;
        // infiniC marks a cell without records: no query can improve on it, so the cell is passed
        // over without reading its list.
        d->fmin_cell.l[c] = infiniC;
        d->emin_cell.l[c] = infiniC;
    }

    // The heights stay negated while records are filed, so the highest tool position becomes a
    // search for the smallest value. The origin was taken before this, from the true heights.
    inverse_z_llph_llpg(llph, llpg);
    Bati b;
    b.d = d;
    int err = 0;
    for (int i = 0; llph && i < llph->n; i++) {
        LPH& l = llph->l[i];
        for (int p = 0; p < l.n; p++) {
            const PH& ph = l.ph[p];
            // The indices inside a polyhedron are local; these bases, read before anything of it
            // is filed, turn them into global ones. Vertices come first because faces and edges
            // read them.
            int lbase = b.ne, vbase = b.nv;
            for (int v = 0; v < ph.lvert.n; v++) b.vertex(ph.lvert.p[v]);
            for (int f = 0; f < ph.nface; f++) b.face(ph, l.phm[p], f, lbase, vbase, &err);
            for (int e = 0; e < ph.ledge.n; e++) b.arete(vbase + ph.ledge.e[e].iv1, vbase + ph.ledge.e[e].iv2, &err);
        }
    }
    for (int i = 0; llpg && i < llpg->n; i++)
        for (int k = 0; k < llpg->l[i].n; k++) {
            const PG3& g = llpg->l[i].l[k];
            for (int v = 0; v < g.n; v++) {
                b.vertex(g.p[v]);
                // Joins the last two vertices filed, so consecutive polylines are never linked.
                if (v > 0) b.arete(b.nv - 2, b.nv - 1, &err);
            }
        }
    // Restores the heights before the error test, so both outcomes leave the polylines as they
    // were given.
    inverse_z_llph_llpg(llph, llpg);
    if (err) {
        // A cell list could not grow: nothing is kept and the input stays as it was.
        desalloue_data_proj_3axe(d);
        return 1;
    }
    // The polyhedra are consumed once everything is filed.
    for (int i = 0; llph && i < llph->n; i++) PHlphfree(&llph->l[i]);
    return 0;
}

// Intersects the vertical line at (x, y) with the face moved by its offset, and lowers best when
// the hit is smaller, which means a higher tool. Coordinates are relative to the window's corner.
// Returns 1 only when best changed.
int intersec_vertical_ray_face(double x, double y, double* best, DATA_PROJ_3AXE* d, FACE_PROJ_3AXE* f)
{
    // The bound on nz excludes vertical faces, where the division below would fail, and faces
    // whose normal points down in true height. A vertical face still counts through its edges.
    if (!(f->nz <= -1e-35 && f->zmin < *best && f->xmin < x && x < f->xmax && f->ymin < y && y < f->ymax))
        return 0;
    const double* V = d->vertices;
    double A[3], B[3], C[3];
    for (int k = 0; k < 3; k++) {
        // ox, oy and oz are read as an array, so the three fields must stay adjacent and in this
        // order in the record.
        A[k] = V[3 * f->ve[0] + k] + (&f->ox)[k];
        B[k] = V[3 * f->ve[1] + k] + (&f->ox)[k];
        C[k] = V[3 * f->ve[2] + k] + (&f->ox)[k];
    }
    double ax = A[0] - x, ay = A[1] - y, bx = B[0] - x, by = B[1] - y, cx = C[0] - x, cy = C[1] - y;
    auto signe = [](double s) { return s > tolmC ? 1 : (s < -tolmC ? -1 : 0); };
    // Each sign tells on which side of one triangle side the point lies. For (0,0), (4,0), (0,4),
    // the point (1,1) gives 4, 8, 4 and is inside, while (3,3) gives 12 and -8 and is outside.
    int s1 = signe(ax * by - ay * bx), s2 = signe(bx * cy - by * cx), s3 = signe(cx * ay - cy * ax);
    int zeros = (s1 == 0) + (s2 == 0) + (s3 == 0);
    // Three equal signs accept either winding. One zero means the point is on a side, and it is
    // kept if the other two agree: (1,0) in the same triangle gives 0, 12, 4.
    bool dedans = (s1 == s2 && s2 == s3) ||
                  (zeros == 1 && (s1 == 0 ? s2 == s3 : (s2 == 0 ? s1 == s3 : s1 == s2)));
    if (!dedans) return 0;
    // Kept in double: rounded to single precision it would lose what the relative frame gains.
    double z = A[2] - ((x - A[0]) * f->nx + (y - A[1]) * f->ny) / f->nz;
    if (!(z < *best)) return 0;
    *best = z;
    return 1;
}

// Edge counterpart of intersec_vertical_ray_face: the box and the current best reject most records
// before the sweep test for the tool's type runs. Segments with a negative classe are never
// tested.
int intersec_vertical_ray_edge(double x, double y, double* best, DATA_PROJ_3AXE* d, EDGE_PROJ_3AXE* e)
{
    if (!(e->zmin < *best && e->xmin < x && x < e->xmax && e->ymin < y && y < e->ymax && e->classe >= 0))
        return 0;
    const double* V = d->vertices;
    const double *p0 = V + 3 * e->ve[0], *p1 = V + 3 * e->ve[1];
    // vnx, vny and vnz are handed over as three consecutive outputs, so they must stay adjacent. A
    // face hit does not write them.
    double* vn = &d->vnx;
    switch (d->type_outil) {
    case 0:
        return intersec_vertical_ray_sweep_sph(0, x, y, p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], e->ux, e->uy,
                                               e->uz, e->longueur, d->Rt, d->Rt2, *best, best, vn, vn + 1,
                                               vn + 2) != 0;
    case 1:
        return intersec_vertical_ray_sweep_dsk(0, x, y, p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], e->ux, e->uy,
                                               e->uz, e->longueur, d->Rt, d->Rt2, d->nzv, *best, best, vn,
                                               vn + 1, vn + 2) != 0;
    default:
        return intersec_vertical_ray_sweep_tor(0, x, y, p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], e->ux, e->uy,
                                               e->uz, e->hx, e->hy, e->longueur, d->Rt, d->Rt2, d->r, d->r2,
                                               d->R2, d->k, d->k2, d->k2x, d->nzv, *best, best, vn, vn + 1,
                                               vn + 2) != 0;
    }
}

// Tells whether an edge filed in cell (i, j) could still improve best for a query in cell (i0,
// j0). It replaces the cell's content by the nearest part of its border, placed at the cell's
// minimum cmin; if that does not beat best, nothing farther or deeper can. Only the query's cell
// and its direct neighbours are meaningful.
int box_test_data_proj_3axe(double largeur, double hauteur, int type, double Rt, double Rt2, double r,
                            double r2, double R2, double k, double k2, double k2x, double nzv, double cmin,
                            double xmin, double ymin, double x, double y, double best, int i0, int j0, int i,
                            int j)
{
    if (i == i0 && j == j0) return cmin - r < best;
    // The border shared by the two cells. With cells 10 wide, the query in column 2 and the
    // neighbour in column 3, X is 30; for column 1 it is 20.
    double X = xmin + i0 * largeur + (i > i0 ? largeur : 0);
    double Y = ymin + j0 * hauteur + (j > j0 ? hauteur : 0);
    double z = best, a, b, c;
    // Diagonal neighbours share just a corner, tested as a point. For type 1 the distance is not
    // checked, so the cell may be searched for nothing but is never wrongly skipped.
    if (i != i0 && j != j0) {
        if (type == 0) return intersec_vertical_ray_sph(0, x, y, X, Y, cmin, Rt2, best, &z, &a, &b, &c);
        if (type == 1) return cmin < best;
        if (type == 2)
            return intersec_vertical_ray_tor(0, x, y, X, Y, cmin, Rt, Rt2, r, r2, R2, nzv, best, &z, &a, &b, &c);
        return 0;
    }
    // Neighbours in the same column index share a side running along x, the others a side along y.
    // With square cells of 10, query cell (2, 1) and neighbour (3, 1), the side goes from (30, 10)
    // to (30, 20).
    bool le_long_x = i == i0;
    double lg = le_long_x ? largeur : hauteur;
    double ux = le_long_x ? 1 : 0, uy = le_long_x ? 0 : 1;
    double X1 = X + ux * lg, Y1 = Y + uy * lg;
    if (type == 0)
        return intersec_vertical_ray_sweep_sph(0, x, y, X, Y, cmin, X1, Y1, cmin, ux, uy, 0, lg, Rt, Rt2, best, &z,
                                               &a, &b, &c);
    if (type == 1)
        return intersec_vertical_ray_sweep_dsk(0, x, y, X, Y, cmin, X1, Y1, cmin, ux, uy, 0, lg, Rt, Rt2, nzv,
                                               best, &z, &a, &b, &c);
    if (type == 2)
        return intersec_vertical_ray_sweep_tor(0, x, y, X, Y, cmin, X1, Y1, cmin, ux, uy, 0, ux, uy, lg, Rt, Rt2,
                                               r, r2, R2, k, k2, k2x, nzv, best, &z, &a, &b, &c);
    return 0;
}

// Finds the height of the tool's reference point at (x, y). Returns -1 without a grid or outside
// the window, and 0 otherwise, even when nothing is touched; z is then left unchanged, so the
// caller should set it beforehand. Each query writes the stamp and the last hit into d, so two
// queries must not share it at the same time.
int calculer_z(double x, double y, double* z, DATA_PROJ_3AXE* d)
{
    if (d->faces_cell.l == nullptr || d->edges_cell.l == nullptr) return -1;
    // Written as a negated test so that a NaN coordinate is refused too.
    if (!(d->xmin <= x && x <= d->xmax && d->ymin <= y && y <= d->ymax)) return -1;
    // The grid works relative to the window's corner.
    x -= d->xmin;
    y -= d->ymin;
    int i0 = cellule(x, d->largeur), j0 = cellule(y, d->hauteur);
    if (i0 < 0 || i0 >= d->nx || j0 < 0 || j0 >= d->ny) return -1;
    int c0 = i0 * d->ny + j0;
    double best = infiniC;
    if (d->tampon == INT_MAX) {
        // The stamp wraps: every record goes back to the built value before it starts over.
        for (int i = 0; i < d->nfaces; i++) d->tampons_faces[i] = TAMPON_BATI;
        for (int i = 0; i < d->nedges; i++) d->tampons_edges[i] = TAMPON_BATI;
        // The increment that follows gives INT_MIN + 2, already different from the value just put
        // on the records.
        d->tampon = TAMPON_BATI;
    }
    int t = ++d->tampon;
    // The record that won last time is tried first: for nearby successive queries it often gives a
    // good best at once, which lets the tests below discard more cells. It is stamped so that it
    // is not computed again.
    if (d->dernier_type == 1 && d->dernier_indice < d->nfaces) {
        intersec_vertical_ray_face(x, y, &best, d, d->faces[d->dernier_indice]);
        d->tampons_faces[d->dernier_indice] = t;
    } else if (d->dernier_type == 2 && d->dernier_indice < d->nedges) {
        if (d->tampons_edges[d->dernier_indice] != t) {
            d->tampons_edges[d->dernier_indice] = t;
            intersec_vertical_ray_edge(x, y, &best, d, d->edges[d->dernier_indice]);
        }
    }
    if (d->fmin_cell.l[c0] < best) {
        const LI& fl = d->faces_cell.l[c0];
        for (int k = 0; k < fl.n; k++) {
            int f = fl.l[k];
            if (d->tampons_faces[f] == t) continue;
            d->tampons_faces[f] = t;
            if (intersec_vertical_ray_face(x, y, &best, d, d->faces[f])) {
                d->dernier_type = 1;
                d->dernier_indice = f;
            }
        }
    }
    // Edges were filed without the tool radius, so the surrounding cells are searched as well. An
    // edge crossing several of them is tested once, thanks to its stamp.
    for (int i = i0 > 0 ? i0 - 1 : 0; i <= i0 + 1 && i < d->nx; i++)
        for (int j = j0 > 0 ? j0 - 1 : 0; j <= j0 + 1 && j < d->ny; j++) {
            int c = i * d->ny + j;
            double cmin = d->emin_cell.l[c];
            // The cheap test comes first: the contact can be at most r below the cell's minimum.
            // box_test_data_proj_3axe then takes the sideways distance into account.
            if (!(cmin < best + d->r)) continue;
            if (!box_test_data_proj_3axe(d->largeur, d->hauteur, d->type_outil, d->Rt, d->Rt2, d->r, d->r2, d->R2,
                                         d->k, d->k2, d->k2x, d->nzv, cmin, 0, 0, x, y, best, i0, j0, i, j))
                continue;
            const LI& el = d->edges_cell.l[c];
            for (int k = 0; k < el.n; k++) {
                int e = el.l[k];
                if (d->tampons_edges[e] == t) continue;
                d->tampons_edges[e] = t;
                if (intersec_vertical_ray_edge(x, y, &best, d, d->edges[e])) {
                    d->dernier_type = 2;
                    d->dernier_indice = e;
                }
            }
        }
    // Undoes both the negation and the shift. For a horizontal face at height 10 that is also the
    // highest point, with r = 2 and no given offsets, best is -2 and z becomes 12.
    if (best != infiniC) *z = d->zorigine - best;
    return 0;
}
