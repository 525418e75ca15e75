// Composition of model objects into OpenGL primitives with their normals.
#include "ogl_compose.h"

#include "ba_cal.h"
#include "ba_mat.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_obs.h"
#include "bd_pla.h"
#include "fa_flim.h"
#include "fi_abs.h"
#include "ge_blo_mat.h"
#include "ge_rch.h"
#include "ogl_int.h"
#include "ogl_materiel.h"
#include "ogl_nurbs.h"
#include "ogl_ouvertures.h"
#include "tk_lpg.h"
#include "tk_out.h"
#include "tk_ph.h"
#include "zvacis.h"
#include "zvob.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Corners Pa, Pb, Pc, Pd of each block face, by the indices of the eight corner points.
const int faces_bloc[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4},
                              {2, 1, 5, 6}, {0, 1, 2, 3}, {4, 7, 6, 5}};

}  // namespace

// Takes the normal at corner Pa from the edges to its two neighbours. With Pa (0,0,0), Pb (1,0,0),
// Pc (1,1,0) and Pd (0,1,0), u is (-1,0,0) and v is (0,-1,0), which gives (0,0,1): corners listed
// counterclockwise turn the normal towards the viewer.
void ogl_normale_face(const double* pa, const double* pb, const double* pc, const double* pd, double n[3])
{
    double u[3], v[3];
    for (int k = 0; k < 3; k++) {
        u[k] = pa[k] - pb[k];
        v[k] = pa[k] - pd[k];
    }
    // The product vanishes when Pa coincides with Pb or Pd, or when the three points are aligned.
    // A quadrilateral collapsed to a triangle at that corner still gets its normal from Pc.
    if (vect_3d(u, v, n) < tolC) {
        // At the opposite corner the neighbours come the other way round: (Pc - Pd) x (Pc - Pb)
        // keeps the side the face turns to.
        for (int k = 0; k < 3; k++) {
            u[k] = pc[k] - pd[k];
            v[k] = pc[k] - pb[k];
        }
        vect_3d(u, v, n);
    }
}

namespace {

// The face normal, made unit when it has a length.
void comp_norm(const double* pa, const double* pb, const double* pc, const double* pd, double n[3])
{
    ogl_normale_face(pa, pb, pc, pd, n);
    // A normal no longer than tolmC is left undivided, so a face without area causes no division
    // by zero. The caller has to test the length if it wants to drop such a face.
    double l = norme_3d(n);
    if (l > tolmC)
        for (int k = 0; k < 3; k++)
            n[k] /= l;
}

// An opening of the block's root block that window 0 shows.
bool a_ouverture(int ind)
{
    // Signs are dropped on both sides of the comparison, so only the element numbers of the root
    // blocks have to agree.
    int aieul = std::abs(trouve_trisaieul_bloc(ind));
    if (ind < aieul || !tab_ouvertures)
        return false;
    for (int i = 0; i < nbt_ouvertures; i++)
        if (elt_filtre(0, tab_ouvertures[i].ind, 0) && std::abs(tab_ouvertures[i].aieul) == aieul)
            return true;
    return false;
}

}  // namespace

// Handles types 200 to 202, for a lone element or a group member. The composition around openings
// is tried first; if there is no shown opening, or if that composer gives anything but 0, the six
// plain faces are drawn instead.
int ogl_compose_bloc(int ind, int nch)
{
    int type = nch == -1 ? l_type(ind) : l_type_grp(nch, ind);
    if (type < 200 || type > 202)
        return 2;
    if (a_ouverture(ind) && ogl_compose_bloc_ouvertures(ind, nch) == 0)
        return 0;
    int nb = 0;
    double* adr = nullptr;
    int lu = nch == -1 ? lit_adr_liste_points_matiere_bloc(&nb, &adr, ind)
                       : lit_adr_liste_points_matiere_bloc_grp(&nb, &adr, nch, ind);
    if (!lu || !adr || nb < 8)
        return 2;
    // The eight corners are copied because proj_3d changes its points in place; the array behind
    // adr is neither changed nor freed here. The memcpy reads 24 doubles, hence the nb < 8 test
    // before it.
    double p[8][3];
    std::memcpy(p, adr, sizeof p);
    int plan = nch == -1 ? l_plan(ind) : l_plan_grp(nch, ind);
    int err = 0;
    if (validite_projection(1, plan, &err))
        proj_3d(8, &p[0][0]);
    glBegin(GL_QUADS);
    for (const auto& f : faces_bloc) {
        double n[3];
        // One normal serves all four corners, so each face is lit flat and the edges of the block
        // stay sharp.
        comp_norm(p[f[0]], p[f[1]], p[f[2]], p[f[3]], n);
        if (norme_3d(n) < tolC)
            continue;  // a degenerate face is left out
        for (int c : f) {
            glNormal3f(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
            glVertex3f(static_cast<float>(p[c][0]), static_cast<float>(p[c][1]), static_cast<float>(p[c][2]));
        }
    }
    glEnd();
    return 0;
}

namespace {

// The state item is clamped again on reading, so the formulas below can rely on 0..100 whoever
// wrote it.
int precision()
{
    return std::clamp(static_cast<int>(istate[IS_PRECISION_OGL]), 0, 100);
}

// Chord tolerance for solids, finer as the precision rises: 5000 tolC at 0, 2500 tolC at 50, and
// the floor of 10 tolC at 100, where the formula alone would give zero.
double tolerance_acis()
{
    return std::max((100 - precision()) * 50 * tolC, 10 * tolC);
}

// Same rule for surfaces, with coarser steps: 100000 tolC at 0, 50000 tolC at 50, and the floor of
// tolC at 100.
double tolerance_carreau()
{
    return std::max((100 - precision()) * 1000 * tolC, tolC);
}

// Counts below 3 also give GL_POLYGON, for which OpenGL draws nothing. Larger polygons must be
// convex to be filled correctly.
GLenum genre_polygone(int n)
{
    return n == 3 ? GL_TRIANGLES : n == 4 ? GL_QUADS : GL_POLYGON;
}

void normale(const double* n)
{
    glNormal3f(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
}

void sommet(const double* p)
{
    glVertex3f(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
}

// A block of doubles or ints from the tracked allocator, freed with its size.
template <class T>
struct Bloc {
    T* p = nullptr;
    size_t n = 0;
    // Allocates its own array. A failed allocation leaves p null with n nonzero, which ok()
    // reports; a size of zero allocates nothing and counts as success.
    explicit Bloc(size_t taille) : n(taille)
    {
        if (n) p = static_cast<T*>(mallocC(static_cast<unsigned>(n * sizeof(T))));
    }
    // Takes over an array that already exists. It must come from the tracked allocator, and taille
    // must be the size it was allocated with, since the destructor passes that size to freeC.
    Bloc(T* q, size_t taille) : p(q), n(taille) {}
    ~Bloc()
    {
        if (p) freeC(p, static_cast<unsigned>(n * sizeof(T)));
    }
    // Not copyable, as two copies would free the same array twice.
    Bloc(const Bloc&) = delete;
    Bloc& operator=(const Bloc&) = delete;
    bool ok() const { return n == 0 || p; }
};

}  // namespace

// Slices around a disc or cone: 32 at precision 100, 16 at 50. At 10 the product 3.2 is cut to 3
// and then raised to the minimum of 4.
int ogl_nb_tranches(void)
{
    return std::max(static_cast<int>(16.0f * (static_cast<float>(precision()) / 100.0f) * 2.0f), 4);
}

int ogl_compose_objet_ogl(int ind)
{
    const int t = l_type(ind);
    if (type_solide(t)) {
        ACISBODY a;
        init_acisbody(&a);
        l_struct_aci_elt(&a, ind);
        // A solid without a body still answers 0, so ogl_traitebdddra keeps its empty list as
        // valid. The answer -1 is left for kinds that are not composed here and makes it delete
        // the list.
        if (!a.pnt)
            return 0;
        // The push, the culling change and the pop are all compiled into the list, so each call of
        // the list gives the caller's culling state back.
        glPushAttrib(GL_ENABLE_BIT);
        if (t == 156 || t == 158 || t == 159)
            glDisable(GL_CULL_FACE);
        ogl_compose_objet_acis(ind, 2500 * tolC);
        glPopAttrib();
    } else if (type_carreau(t)) {
        glPushAttrib(GL_ENABLE_BIT);
        // A surface is open and can be seen from behind, so its back faces must not be culled.
        glDisable(GL_CULL_FACE);
        if (bstate[BS_OGL_CARREAU_NURBS])
            ogl_compose_carreau_nurbs(ind);
        else
            ogl_compose_carreau(ind, 10000 * tolC);
        glPopAttrib();
    } else if (t == 200) {
        ogl_compose_bloc(ind, -1);
    } else if (t == 50) {
        // Of a group, only the members of type 200 are drawn; the others are passed over without
        // changing the result.
        for (int i = 0; i < tes_grp(ind); i++)
            if (l_type_grp(i, ind) == 200)
                ogl_compose_bloc(ind, i);
    } else if (t == 202 || (t == 201 && bstate[BS_TRIHUI])) {
        ogl_compose_symbole(ind, -1);
    } else {
        return -1;
    }
    return 0;
}

// The decomposition gives flat arrays: npg and npn hold the vertex and normal counts of each
// polygon, pol and nor the coordinates, three doubles a point. nbfg and nbfn count doubles, not
// points.
int ogl_compose_objet_acis(int ind, double)
{
    const double tol = tolerance_acis();
    const int t = l_type(ind);
    if (!type_solide(t))
        return -2;
    int nbg = 0, nbfg = 0, nbfn = 0;
    int *npg = nullptr, *npn = nullptr;
    double *pol = nullptr, *nor = nullptr;
    // The arrays are handed over on every result but -1, a failure's included.
    const int r = decompose_objet_acis_poly(ind, tol, 1, &nbg, &nbfg, &nbfn, &npg, &npn, &pol, &nor);
    // The arrays are adopted before r is tested, so the failure return frees them too.
    Bloc<int> b_npg(npg, nbg), b_npn(npn, nbg);
    Bloc<double> b_pol(pol, nbfg), b_nor(nor, nbfn);
    if (r != 0)
        return 2;
    int res = 0;
    // Vertices take the full projection and normals only its rotation, as a direction must not be
    // shifted by the plane's origin. A nonzero res keeps the loop below from drawing and becomes
    // the result.
    if (validite_projection(1, l_plan(ind), &res) && res == 0) {
        proj_3d(nbfg / 3, pol);
        rotproj_3d(nbfn / 3, nor);
    }
    // Cursors run over the whole arrays: a polygon without normals still moves past its vertices.
    int ip = 0, in = 0;
    for (int g = 0; res == 0 && g < nbg; g++) {
        const int nv = npg[g], nn = npn[g];
        // One normal is read per vertex, so both bounds are checked with nv. A polygon that would
        // run past either array is skipped.
        if (nn != 0 && nv > 0 && 3 * (ip + nv) <= nbfg && 3 * (in + nv) <= nbfn) {
            glBegin(genre_polygone(nv));
            for (int k = 0; k < nv; k++) {
                normale(nor + 3 * (in + k));
                sommet(pol + 3 * (ip + k));
            }
            glEnd();
        }
        // With npg {4, 3} and npn {0, 3}, the first polygon is not drawn, yet ip becomes 4 while
        // in stays 0, so the second finds its own vertices and normals.
        ip += nv;
        in += nn;
    }
    return res;
}

namespace {

// The vertex of a polyhedron where signed edge reference r (1-based) starts or ends.
const P3* bout_arete(const PH& ph, int r, bool fin)
{
    // The sign of r gives the direction of travel. Reference 3 is edge index 2, from iv1 to iv2;
    // -3 is the same edge from iv2 to iv1. Reference 0 gives index -1 and so null.
    int k = std::abs(r) - 1;
    if (k < 0 || k >= ph.ledge.n)
        return nullptr;
    const PH_EDGE& e = ph.ledge.e[k];
    int iv = (r > 0) == fin ? e.iv2 : e.iv1;
    return iv >= 0 && iv < ph.lvert.n ? &ph.lvert.p[iv] : nullptr;
}

}  // namespace

// Works in two passes: the triangles of all polyhedra are first copied into one array, then the
// polyhedra are freed and the array is drawn.
int ogl_compose_carreau(int ind, double)
{
    const double tol = tolerance_carreau();
    CARREAU car;
    init_carreau(&car);
    l_carreau_surface(&car, 0, 0, ind);
    LPH lph;
    PHlphinit(&lph);
    LLPG3 bords = PG3llpg0;
    int r = facettiser_carreau_lim(1, nullptr, car, tol, 1, car.nplan, 0, 0, 0, 1, 0, 1, 0, 0, 0, -infiniC, -infiniC,
                                   infiniC, infiniC, &lph, &bords);
    // The boundary outlines are not used for the drawing and are freed at once, whatever the
    // result.
    PG3llpgfree(&bords);
    if (r != 0) {
        PHlphfree(&lph);
        return 2;
    }
    // Nine doubles a triangle; the array grows by one polyhedron's faces at a time.
    double* xyz = nullptr;
    size_t n = 0, cap = 0;
    for (int i = 0; i < lph.n; i++) {
        const PH& ph = lph.ph[i];
        if (ph.nface <= 0)
            continue;
        // Reserves nine doubles for every face, the most the loop below can write. Polyhedra of 12
        // and then 8 faces give capacities of 108 and then 180; skipped faces leave n below cap.
        const size_t plus = cap + 9 * static_cast<size_t>(ph.nface);
        auto* q = static_cast<double*>(reallocC(xyz, static_cast<unsigned>(cap * sizeof(double)),
                                                static_cast<unsigned>(plus * sizeof(double))));
        // xyz and cap still describe the earlier block here, so that block is freed with its old
        // size.
        if (!q) {
            if (xyz)
                freeC(xyz, static_cast<unsigned>(cap * sizeof(double)));
            PHlphfree(&lph);
            return -1;
        }
        xyz = q;
        cap = plus;
        for (int f = 0; f < ph.nface; f++) {
            const PH_FACE& face = ph.face[f];
            if (face.n < 1 || face.l[0].n < 2)
                continue;
            // The first two edges of the outer contour give the triangle: start of the first, end
            // of the first, end of the second. Further edges or contours of the face are not read.
            const P3* s[3] = {bout_arete(ph, face.l[0].l[0], false), bout_arete(ph, face.l[0].l[0], true),
                              bout_arete(ph, face.l[0].l[1], true)};
            if (!s[0] || !s[1] || !s[2])
                continue;
            for (const P3* p : s) {
                xyz[n++] = p->x;
                xyz[n++] = p->y;
                xyz[n++] = p->z;
            }
        }
    }
    PHlphfree(&lph);
    // Freed with cap, the allocated size, and not with n, the part filled.
    Bloc<double> garde(xyz, cap);
    for (size_t t = 0; t + 9 <= n; t += 9) {
        const double* p = xyz + t;
        double u[3], v[3], nn[3];
        for (int k = 0; k < 3; k++) {
            u[k] = p[3 + k] - p[k];
            v[k] = p[6 + k] - p[k];
        }
        if (vect_3d(u, v, nn) < tolC)
            continue;  // a degenerate triangle is left out whole
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; k++) {
            normale(nn);
            sommet(p + 3 * k);
        }
        glEnd();
    }
    return 0;
}

int ogl_compose_symbole(int ind, int nch)
{
    // coul lives across the polygon loop: it starts at the current colour and is replaced only by
    // polygons that carry a colour of their own.
    int coul = istate[IS_COULEUR];
    const int t = nch >= 0 ? l_type_grp(nch, ind) : l_type(ind);
    if (t != 201 && t != 202)
        return -2;
    char nom[256] = "";
    if (nch >= 0)
        l_snom_grp(nom, nch, ind);
    else
        l_snom(nom, ind);
    OBSTACLE obs;
    if (l_struct_nom_obs_env(&obs, nom) < 0)
        return 2;
    MTXCONV mtx;
    int cobs = 0;
    affecte_mtx_obstacle(0, 1.0, &obs, &mtx, &cobs, t, nch, ind);
    int err = 0;
    // The projection is applied to the matrix and its origin rather than to the obstacle, whose
    // points are only read. One transformation per vertex then does both steps.
    if (validite_projection(1, l_plan(ind), &err)) {
        rotproj_3d(3, mtx.mat);
        proj_3d(1, mtx.ori.pt);
    }
    // Negative counts are taken as zero here and again in the drawing loop. The two must agree, or
    // the cursors would leave the arrays sized from these sums.
    size_t nv = 0, nn = 0;
    for (int g = 0; g < obs.nbg; g++) {
        nv += std::max(obs.npg[g], 0);
        nn += std::max(obs.npn[g], 0);
    }
    if (nv == 0)
        return 2;
    Bloc<double> pol(3 * nv), nor(3 * nn);
    if (!pol.ok() || !nor.ok())
        return 1;
    for (size_t k = 0; k < nv; k++) {
        mat_coo(mtx.mat, obs.pol + 3 * k, pol.p + 3 * k);
        for (int c = 0; c < 3; c++)
            pol.p[3 * k + c] += mtx.ori.pt[c];
    }
    for (size_t k = 0; k < nn; k++)
        mat_coo(mtx.mat, obs.nor + 3 * k, nor.p + 3 * k);
    size_t ip = 0, in = 0;
    for (int g = 0; g < obs.nbg; g++) {
        const int n = std::max(obs.npg[g], 0), m = std::max(obs.npn[g], 0);
        // A positive fce names a material whose colour is looked up, a negative one is the colour
        // itself (-5 gives colour 5), and 0 keeps the colour of the polygon before.
        if (obs.fce[g] > 0)
            indique_couleur_materiau(obs.fce[g], &coul);
        else if (obs.fce[g] < 0)
            coul = -obs.fce[g];
        ogl_affecte_materiel(coul);
        const double* p = pol.p + 3 * ip;
        double face[3] = {0, 0, 0};
        if (m == 0 && n > 0) {
            // Indices are held at the last vertex, so short polygons read nothing beyond their own
            // points. For a triangle Pd is Pa again, which makes the first product zero and leaves
            // the normal to the fallback at Pc.
            auto q = [&](int k) { return p + 3 * std::min(k, n - 1); };
            comp_norm(q(0), q(1), q(2), n >= 4 ? q(3) : q(0), face);
        }
        glBegin(genre_polygone(n));
        for (int k = 0; k < n; k++) {
            // When there are fewer normals than vertices, the last one is repeated; a single
            // normal thus lights the whole polygon flat.
            normale(m ? nor.p + 3 * (in + std::min(k, m - 1)) : face);
            sommet(p + 3 * k);
        }
        glEnd();
        ip += n;
        in += m;
    }
    return 0;
}

namespace {

// A frame of columns u, v, axis and origin, u perpendicular to the axis and v = axis x u.
void repere_axe(const double axe[3], const double ori[3], GLfloat m[16])
{
    // The matrix is column-major, as glMultMatrixf expects, with the origin in m[12] to m[14]. The
    // axis should be of unit length, since it becomes the local z and would otherwise scale the
    // drawing.
    double u[3], v[3];
    creer_vecteur_perp(axe, u);
    vect_3d(axe, u, v);
    const double* col[4] = {u, v, axe, ori};
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 3; r++)
            m[4 * c + r] = static_cast<GLfloat>(col[c][r]);
        m[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

// A quadric drawn filled with smooth normals; null when none can be made.
GLUquadric* quadrique()
{
    // The caller owns the quadric and must release it with gluDeleteQuadric.
    GLUquadric* q = gluNewQuadric();
    if (q) {
        gluQuadricDrawStyle(q, GLU_FILL);
        gluQuadricNormals(q, GLU_SMOOTH);
    }
    return q;
}

}  // namespace

void ogl_trace_segments_brut(int nseg, const double* seg)
{
    const int tranches = ogl_nb_tranches();
    for (int s = 0; s < nseg; s++) {
        // Each segment takes nine doubles, of which the start (x1, y1) and the end (x2, y2) are
        // used; y serves as the radius about x.
        const double* c = seg + 9 * s;
        const double x1 = c[0], y1 = c[1], x2 = c[3], y2 = c[4];
        const bool disque = std::fabs(x1 - x2) < tolmC;
        // gluCylinder grows from its base along local +z, so the axis points from x1 to x2. A
        // segment from (10, 3) to (4, 5) gets axis -1, origin 10, base radius 3, top radius 5 and
        // height 6.
        const double axe[3] = {disque ? 1.0 : (x2 > x1 ? 1.0 : -1.0), 0, 0}, ori[3] = {x1, 0, 0};
        GLfloat m[16];
        repere_axe(axe, ori, m);
        GLUquadric* q = quadrique();
        // Leaves before glPushMatrix, so the matrix stack stays balanced.
        if (!q)
            return;
        glPushMatrix();
        glMultMatrixf(m);
        // Equal abscissas would give a cylinder of no height, so the segment becomes a ring
        // between its two radii.
        if (disque)
            gluDisk(q, std::min(y1, y2), std::max(y1, y2), tranches, 2);
        else
            gluCylinder(q, y1, y2, std::fabs(x2 - x1), tranches, 2);
        glPopMatrix();
        gluDeleteQuadric(q);
    }
}

int ogl_compose_brut(int nb, int* ttyp, double* tfca)
{
    int nseg = 0;
    int* types = nullptr;
    double* coords = nullptr;
    int r = si_decoupe_contour(nb, ttyp, tfca, &nseg, &types, &coords, 10 * rstate[RS_CACHE_AFFICHAGE_REGLAGE]);
    // Whatever segments came back are drawn and freed even when r reports a failure; r itself goes
    // to the caller unchanged.
    if (coords && nseg > 0)
        ogl_trace_segments_brut(nseg, coords);
    // The count is held at zero or above because a negative one would turn into a huge unsigned
    // size.
    if (types)
        freeC(types, static_cast<unsigned>(std::max(nseg, 0) * sizeof(int)));
    if (coords)
        freeC(coords, static_cast<unsigned>(std::max(nseg, 0) * 9 * sizeof(double)));
    return r;
}

namespace {

// A prism over the profile's first n - 1 points between zb and zh.
void trace_prisme(const PG3& pg, double zb, double zh)
{
    // The last point is not part of the outline: ogl_compose_outil reads the two heights from it.
    const int n = pg.n - 1;
    for (double z : {zb, zh}) {
        glBegin(genre_polygone(n));
        for (int k = 0; k < n; k++) {
            glNormal3f(0, 0, 1);
            const double p[3] = {pg.p[k].x, pg.p[k].y, z};
            sommet(p);
        }
        glEnd();
    }
    for (int j = 0; j + 1 < n; j++) {  // the closing edge is not drawn
        const P3 &a = pg.p[j], &b = pg.p[j + 1];
        // The edge turned a quarter clockwise: an edge along +x gives a normal along -y, which
        // points outwards when the profile runs counterclockwise.
        const double nn[3] = {b.y - a.y, -(b.x - a.x), 0};
        const double c[4][3] = {{a.x, a.y, zb}, {b.x, b.y, zb}, {b.x, b.y, zh}, {a.x, a.y, zh}};
        glBegin(GL_QUADS);
        for (const auto& p : c) {
            normale(nn);
            sommet(p);
        }
        glEnd();
    }
}

// A solid of revolution about x from the first three points of a 7-point profile.
void trace_revolution(const PG3& pg)
{
    // Radii are measured from the ordinate of the first point. Points (0, 2), (0, 7) and (20, 10)
    // give r1 = 5, r2 = 8, x0 = 0 and h = 20.
    const double r1 = pg.p[1].y - pg.p[0].y, r2 = pg.p[2].y - pg.p[0].y;
    const double x0 = pg.p[1].x, h = pg.p[2].x - pg.p[1].x;
    const int tranches = ogl_nb_tranches();
    GLUquadric* q = quadrique();
    if (!q)
        return;
    glPushMatrix();
    // This rotation brings local z onto x, so the translations along z that follow move along the
    // axis of revolution.
    glRotated(90, 0, 1, 0);
    glTranslated(0, 0, x0);
    // gluDisk faces local +z, so the near end is turned half round to face away from the body. An
    // end of almost no radius is a point and gets no disc.
    if (r1 > tolC) {
        glPushMatrix();
        glRotated(180, 1, 0, 0);
        gluDisk(q, 0, r1, tranches, 2);
        glPopMatrix();
    }
    gluCylinder(q, r1, r2, h, tranches, 2);
    if (r2 > tolC) {
        // This shift stays in force until the final pop, so the far disc has to be the last thing
        // drawn.
        glTranslated(0, 0, h);
        gluDisk(q, 0, r2, tranches, 2);
    }
    gluDeleteQuadric(q);
    glPopMatrix();
}

}  // namespace

int ogl_compose_outil(LPG3 outil)
{
    int res = 0;
    for (int i = 0; i < outil.n; i++) {
        const PG3& pg = outil.l[i];
        if (pg.n < 1 || !pg.p)
            continue;
        // The x and y of the last point are two heights along z, given in either order.
        const P3& der = pg.p[pg.n - 1];
        const double zb = std::min(der.x, der.y), zh = std::max(der.x, der.y);
        double lift = 0;
        // The kind selects the colour as well as the shape. Kind 1 is raised by 10 tolC so that
        // its faces do not coincide with those of a kind 0 prism at the same heights.
        switch (pg.close) {
        case 0: case 10: ogl_affecte_materiel_rgb(0.3f, 0.3f, 0.5f); break;
        case 1: ogl_affecte_materiel_rgb(1, 1, 0); lift = 10 * tolC; break;
        case 11: ogl_affecte_materiel_rgb(1, 1, 0); break;
        default:
            ogl_affecte_materiel_rgb(1, 0, 0);
            res = -1;
            continue;
        }
        // A prism needs one outline point besides the heights. A profile of a known kind with an
        // unsuitable point count is passed over and leaves the result at 0.
        if ((pg.close == 0 || pg.close == 1) && pg.n >= 2)
            trace_prisme(pg, zb + lift, zh + lift);
        else if ((pg.close == 10 || pg.close == 11) && pg.n == 7)
            trace_revolution(pg);
    }
    return res;
}
