// Obstacle pictures: the contours of each slot and the faces, computed from the elements of the
// current database, and their release.
#include "ob_err.h"
#include "zvob.h"

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "fa_flim.h"
#include "fa_iso.h"
#include "ge_blo_mat.h"
#include "ge_tgt.h"
#include "tk_lpg.h"
#include "tk_ph.h"
#include "zvacis.h"
#include "zvco.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The allocator's calls take sizes in bytes, and freeC and reallocC need the old size too, so the
// counts kept beside each array must stay exact. Nine doubles give 72.
template <typename T> unsigned octets(long n) { return unsigned(n * long(sizeof(T))); }

// Grows a mallocC array of n members by k; false (the array as it was) when it can't grow.
template <typename T> bool agrandit(T*& t, long n, long k)
{
    // With n at 0 the old pointer is ignored and a new block is taken. The block may move, so
    // callers must compute addresses into the array after this call.
    void* p = n == 0 ? mallocC(octets<T>(n + k)) : reallocC(t, octets<T>(n), octets<T>(n + k));
    if (!p)
        return false;
    t = static_cast<T*>(p);
    return true;
}

// Does nothing for a null array or a count of 0, and leaves the pointer null in each case, so
// calling it twice is harmless.
template <typename T> void libere(T*& t, long n)
{
    if (t && n > 0)
        freeC(t, octets<T>(n));
    t = nullptr;
}

// Gives back the last k members of an array of n + k grown by agrandit.
template <typename T> void retrecit(T*& t, long n, long k)
{
    if (k <= 0)
        return;
    // Nothing would remain, so the whole block is freed and the pointer nulled; the next agrandit
    // with n = 0 then starts afresh.
    if (n == 0) {
        libere(t, k);
        return;
    }
    if (void* p = reallocC(t, octets<T>(n + k), octets<T>(n)))
        t = static_cast<T*>(p);
}

// The arrays of one slot as they are gathered; nbf counts the doubles of pts.
struct Contours {
    // The five per-polyline arrays all hold nbc members. There is no destructor: the arrays are
    // handed to an OBSTACLE by range_slot and freed by desalloue_obstacle.
    int nbc = 0, nbf = 0;
    int32_t* cou = nullptr;
    int16_t* tra = nullptr;
    int32_t* nbp = nullptr;
    double* pts = nullptr;
    int16_t* lay = nullptr;
    int16_t* frc = nullptr;
};

// The faces as they are gathered; nbfg and nbfn count the doubles of pol and nor.
struct Faces {
    // npg, npn and fce hold nbg members each. nbfg and nbfn equal three times the sums of npg and
    // npn, which desalloue_obstacle relies on to find the sizes again.
    int nbg = 0, nbfg = 0, nbfn = 0;
    int32_t* npg = nullptr;
    int32_t* npn = nullptr;
    double* pol = nullptr;
    double* nor = nullptr;
    int16_t* fce = nullptr;
};

// Takes its sizes from the counters but doesn't reset them, so f must not be filled again
// afterwards without a fresh start.
void libere_faces(Faces& f)
{
    libere(f.npg, f.nbg);
    libere(f.npn, f.nbg);
    libere(f.fce, f.nbg);
    libere(f.pol, f.nbfg);
    libere(f.nor, f.nbfn);
}

// The minima start at +infiniC and the maxima at -infiniC, so the first point sets both. A box
// that receives no point stays inverted.
void boite_vide(double* boi)
{
    for (int k = 0; k < 3; k++) {
        boi[k] = infiniC;
        boi[k + 3] = -infiniC;
    }
}

// boi holds the three minima, then the three maxima: from an empty box, (1, 2, 3) and (4, 0, 3)
// give 1, 0, 3, 4, 2, 3.
void elargit(double* boi, const double* p, int n)
{
    for (int i = 0; i < n; i++)
        for (int k = 0; k < 3; k++) {
            boi[k] = std::fmin(boi[k], p[3 * i + k]);
            boi[k + 3] = std::fmax(boi[k + 3], p[3 * i + k]);
        }
}

// Only a result of exactly 1 lets the callers project; otherwise the points keep their
// coordinates.
bool projete(int nplan, int e)
{
    int err = 0;
    return validite_projection(nplan, l_plan(e), &err) == 1;
}

// A factor within tolC of 1 leaves the doubles untouched, so an unscaled picture gains no
// rounding. nd counts doubles, not points.
void echelle(double coef, double* p, long nd)
{
    if (std::fabs(coef - 1) <= tolC)
        return;
    for (long i = 0; i < nd; i++)
        p[i] *= coef;
}

// Existence and visibility are required in every case, before the selection itself is looked at.
// With cas = -3 only elements of layer 3 pass.
bool dans_selection(int cas, int e)
{
    if (!valid_elt(e) || !l_exis(e) || !l_visu(e))
        return false;
    if (cas == 0 || cas == 2)
        return true;
    if (cas > 0)
        return l_manip(e) != 0;
    return l_couche(e) == -cas;
}

// Writes the 17 corners of a block polyline that runs along its twelve edges.
void ecrit_bloc_un_polygone(const double* pts, double* elt)
{
    // 17 corners make 16 segments: the twelve edges, of which 0-4, 3-0, 6-7 and 1-2 are walked
    // twice so that the line needs no break.
    static const int ordre[17] = {0, 1, 2, 3, 0, 4, 5, 6, 7, 4, 0, 3, 7, 6, 2, 1, 5};
    for (int i = 0; i < 17; i++)
        std::memcpy(elt + 3 * i, pts + 3 * ordre[i], 3 * sizeof(double));
}

// Appends the points of every polygon of the list at double index nbf of t_pts; 0 or -1.
int lpg3_courbe(const LPG3& lpg3, int* nbf, double** t_pts)
{
    // Counted first, so that the array grows once and a failure leaves both it and *nbf as they
    // were.
    long n = 0;
    for (int i = 0; i < lpg3.n; i++)
        n += lpg3.l[i].n;
    if (n == 0)
        return 0;
    if (!agrandit(*t_pts, *nbf, 3 * n))
        return -1;
    double* d = *t_pts + *nbf;
    for (int i = 0; i < lpg3.n; i++)
        for (int k = 0; k < lpg3.l[i].n; k++, d += 3) {
            const P3& p = lpg3.l[i].p[k];
            d[0] = p.x, d[1] = p.y, d[2] = p.z;
        }
    *nbf += int(3 * n);
    return 0;
}

// Room for k more polylines in all five per-polyline arrays, or in none of them.
bool agrandit_polylignes(Contours& c, int k)
{
    // c.nbc isn't raised here, only in ecrit_polyligne, so n is the old size for each growth and
    // for each undo.
    const long n = c.nbc;
    if (!agrandit(c.cou, n, k))
        return false;
    if (!agrandit(c.tra, n, k)) {
        retrecit(c.cou, n, k);
        return false;
    }
    if (!agrandit(c.nbp, n, k)) {
        retrecit(c.cou, n, k), retrecit(c.tra, n, k);
        return false;
    }
    if (!agrandit(c.lay, n, k)) {
        retrecit(c.cou, n, k), retrecit(c.tra, n, k), retrecit(c.nbp, n, k);
        return false;
    }
    if (!agrandit(c.frc, n, k)) {
        retrecit(c.cou, n, k), retrecit(c.tra, n, k), retrecit(c.nbp, n, k), retrecit(c.lay, n, k);
        return false;
    }
    return true;
}

// Polyline c.nbc of element e with np points, its room made by agrandit_polylignes.
void ecrit_polyligne(Contours& c, int e, int np)
{
    // All the writes use the old count as index; it is raised last. The colour, line type, layer
    // and l_ngda value are read from the element, so its polylines share them.
    c.nbp[c.nbc] = np;
    c.cou[c.nbc] = int32_t(l_colorlong(e));
    c.tra[c.nbc] = int16_t(l_trait(e));
    c.lay[c.nbc] = int16_t(l_couche(e));
    c.frc[c.nbc] = int16_t(l_ngda(e));
    c.nbc++;
}

// k polylines of element e with the point counts np and their points (3 doubles each, nd in all)
// appended; false (nothing appended) when an array can't grow.
bool ajoute_polylignes(Contours& c, int e, int k, const int* np, const double* p, long nd)
{
    // The points grow first and shrink again if the polyline arrays can't follow. When nd is 0 the
    // retrecit below does nothing, so the undo suits both cases.
    if (nd > 0 && !agrandit(c.pts, c.nbf, nd))
        return false;
    if (!agrandit_polylignes(c, k)) {
        retrecit(c.pts, c.nbf, nd);
        return false;
    }
    for (int i = 0; i < k; i++)
        ecrit_polyligne(c, e, np[i]);
    if (nd > 0)
        std::memcpy(c.pts + c.nbf, p, octets<double>(nd));
    c.nbf += int(nd);
    return true;
}

// The one polyline of a wire element in a new mallocC array of 3 * *np doubles; null when the
// element gives none (*np 0) or when its points found no memory (*np not 0).
double* polyligne_elt(int e, int type, double toldecoupe, int* np)
{
    *np = 0;
    int32_t nb = 0;
    double* f = nullptr;
    // Sets *np before allocating, so that a failed allocation returns null with a count other than
    // 0, which contour_filaire takes as the signal to stop.
    auto nouveau = [&](int n) {
        *np = n;
        return static_cast<double*>(mallocC(octets<double>(3L * n)));
    };
    // These types are built from the element's own list of points; nb is checked in each branch
    // before f is indexed.
    if (type == 2 || type == 3 || type == 6 || (type >= 26 && type <= 28)) {
        if (!l_adrfca(3, &nb, &f, e) || !f)
            return nullptr;
    }
    // The first two points give the segment: 6 doubles.
    if (type == 2) {
        if (nb < 2)
            return nullptr;
        double* p = nouveau(2);
        if (p)
            std::memcpy(p, f, 6 * sizeof(double));
        return p;
    }
    if (type == 3 || type == 6) {
        if (nb < 3)
            return nullptr;
        int n = 100;
        double* p = nullptr;
        // The array comes from the segmentation, not from nouveau. A failure leaves *np at 0, so
        // the element is skipped and the walk goes on.
        if (!segmente_arc_cercle(1, type == 3, f, 0, toldecoupe, &n, &p) || !p || n <= 0)
            return nullptr;
        *np = n;
        return p;
    }
    if (type >= 20 && type <= 25) {
        int t = 0;
        void* v = nullptr;
        if (!l_tout_adrspe(1, 3, &t, &nb, &v, e) || !v || nb < 12)
            return nullptr;
        // Doubles 6 to 11 are three plane points, hence the minimum of 12. a and b are opposite
        // corners and c lies between them, so the fourth is a + b - c. With a = (0, 0), b = (4, 3)
        // and c = (4, 0), d is (0, 3) and the closed ring is a, c, b, d, a.
        const double* r = static_cast<const double*>(v);
        const double a[3] = {r[6], r[7], 0}, b[3] = {r[8], r[9], 0}, c[3] = {r[10], r[11], 0};
        const double d[3] = {a[0] + b[0] - c[0], a[1] + b[1] - c[1], 0};
        const double* ordre[5] = {a, c, b, d, a};
        double* p = nouveau(5);
        for (int i = 0; p && i < 5; i++)
            std::memcpy(p + 3 * i, ordre[i], 3 * sizeof(double));
        return p;
    }
    if (type >= 26 && type <= 28) {
        if (nb < 3)
            return nullptr;
        // Same construction from three points of the list: the first two are opposite corners and
        // the third lies between them. The fourth corner takes its z from the first point.
        const double d[3] = {f[0] + f[3] - f[6], f[1] + f[4] - f[7], f[2]};
        const double* ordre[5] = {f, f + 6, f + 3, d, f};
        double* p = nouveau(5);
        for (int i = 0; p && i < 5; i++)
            std::memcpy(p + 3 * i, ordre[i], 3 * sizeof(double));
        return p;
    }
    if (type == 63 || type == 66 || type_courbe(type)) {
        COURBE c;
        init_courbe(&c);
        if (!l_struct_courbe(&c, e) || !c.adrpts)
            return nullptr;
        int n = 0;
        double* p = nullptr;
        double ecart = 0;
        // Any failure returns with *np still 0: a curve that can't be cut is skipped and doesn't
        // end the walk.
        if (segmente_courb(c.nbp, c.deg, c.nbn, c.adrpts, c.adrnod, c.cas, 0, 0, toldecoupe, &n, &p, &ecart) != 0 ||
            !p || n <= 0)
            return nullptr;
        *np = n;
        return p;
    }
    // Eight corners are required, because ecrit_bloc_un_polygone indexes corners 0 to 7.
    if (type >= 200 && type <= 202) {
        int n = 0;
        double* coins = nullptr;
        if (!lit_adr_liste_points_matiere_bloc(&n, &coins, e) || !coins || n < 8)
            return nullptr;
        double* p = nouveau(17);
        if (p)
            ecrit_bloc_un_polygone(coins, p);
        return p;
    }
    return nullptr;
}

// Must list the same types as the branches of polyligne_elt: a type added only there would not
// reach it, and one added only here would give no contour.
bool une_polyligne(int type)
{
    return type == 2 || type == 3 || type == 6 || (type >= 20 && type <= 28) || type == 63 || type == 66 ||
           type_courbe(type) || (type >= 200 && type <= 202);
}

// Points of element e brought into plane nplan (when valid) and scaled.
void place_points(int nplan, int e, double coef, double* p, long n)
{
    // Projection comes before scaling, so the plane is applied to coordinates in the units of the
    // database. n counts points, while echelle takes doubles.
    if (projete(nplan, e))
        proj_3d(int(n), p);
    echelle(coef, p, 3 * n);
}

// false when the walk must end.
bool contour_filaire(Contours& c, int nplan, int e, int type, double toldecoupe, double coef, double* boi)
{
    int np = 0;
    double* p = polyligne_elt(e, type, toldecoupe, &np);
    if (!p)
        return np == 0;  // a count without points: no memory for them
    place_points(nplan, e, coef, p, np);
    // The box is widened after projection and scaling, so it bounds the points as they are stored.
    elargit(boi, p, np);
    // The points are copied into the slot, so the temporary array is released whether or not this
    // succeeds.
    const bool ok = ajoute_polylignes(c, e, 1, &np, p, 3L * np);
    libere(p, 3L * np);
    return ok;
}

// Appends up to three groups of polylines: both families of lines and the limits. Unlike the two
// other contour functions it reports nothing to the walk: a group that finds no memory is left out
// and the next is tried.
void contour_carreau(Contours& c, int nplan, int e, double coef)
{
    CARREAU k;
    init_carreau(&k);
    if (!l_carreau_surface(&k, 0, 0, e))
        return;
    // The step shrinks with the number of lines: nbu = 3 gives 1 / 4 = 0.25.
    const double pu = 1.0 / (k.nbu + 1), pv = 1.0 / (k.nbv + 1);
    LPG3 lu{}, lv{}, lim{};
    PG3lpginit(&lu), PG3lpginit(&lv), PG3lpginit(&lim);
    carreau_lim_pg(k, pu, 0.02, pv, 0.02, &lu, &lv, &lim);
    // Kept as an index, not an address, because c.pts may move when lpg3_courbe grows it.
    const int debut = c.nbf;
    for (LPG3* l : {&lu, &lv, &lim}) {
        if (l->n == 0 || !agrandit_polylignes(c, l->n))
            continue;
        // lpg3_courbe raises nbf itself once the points are in. If it can't, the room made for the
        // l->n polylines is given back while c.nbc still has its old value.
        if (lpg3_courbe(*l, &c.nbf, &c.pts) != 0) {
            retrecit(c.cou, c.nbc, l->n), retrecit(c.tra, c.nbc, l->n), retrecit(c.nbp, c.nbc, l->n);
            retrecit(c.lay, c.nbc, l->n), retrecit(c.frc, c.nbc, l->n);
            continue;
        }
        for (int i = 0; i < l->n; i++)
            ecrit_polyligne(c, e, l->l[i].n);
    }
    // One pass over everything this element appended. If nbf went from 30 to 90, 60 doubles or 20
    // points are placed, and earlier elements stay untouched.
    place_points(nplan, e, coef, c.pts + debut, (c.nbf - debut) / 3);
    PG3lpgfree(&lu), PG3lpgfree(&lv), PG3lpgfree(&lim);
}

bool contour_corps(Contours& c, int nplan, int e, double coef, double* boi)
{
    int nbc = 0;
    int* nbp = nullptr;
    double* pts = nullptr;
    // A body that can't be decomposed is skipped and the walk goes on; only a failure to append
    // its polylines ends it.
    if (decompose_objet_acis_pts(-1, e, &nbc, &nbp, &pts) < 0)
        return true;
    long n = 0;
    for (int i = 0; i < nbc; i++)
        n += nbp[i];
    place_points(nplan, e, coef, pts, n);
    elargit(boi, pts, int(n));
    // An empty decomposition counts as success. Otherwise its nbc polylines are appended together
    // or not at all.
    const bool ok = nbc <= 0 || ajoute_polylignes(c, e, nbc, nbp, pts, 3 * n);
    libere(nbp, nbc);
    libere(pts, 3 * n);
    return ok;
}

// Contours of one selection (cas 0 or 2 all, other positive cas the manipulated elements,
// negative cas layer -cas) into the arrays of one slot; boi the box. 0.
int caracs_obstacle(int nplan, int cas, double toldecoupe, double coef, Contours& c, double* boi)
{
    boite_vide(boi);
    // Resets without freeing, so c must not own arrays on entry.
    c = Contours{};
    for (int e = 0; !fin_elt(e); e++) {
        if (!dans_selection(cas, e))
            continue;
        const int type = l_type(e);
        bool suite = true;
        // The order of the tests matters for a type that satisfies several of them: the
        // single-polyline route wins, then the patch, then the solid.
        if (une_polyligne(type))
            suite = contour_filaire(c, nplan, e, type, toldecoupe, coef, boi);
        else if (type_carreau(type))
            contour_carreau(c, nplan, e, coef);
        else if (type_solide(type))
            suite = contour_corps(c, nplan, e, coef, boi);
        // Out of memory: the walk stops, and the polylines gathered so far are kept and returned
        // as a valid, shorter list.
        if (!suite)
            break;
    }
    return 0;
}

// Appends faces of npts points each (the counts), their points and normals; false when an array
// can't grow (then nothing is appended).
bool ajoute_faces(Faces& f, int nb, const int* npg, const int* npn, const double* pol, long nd, const double* nor,
                  long nn, int16_t code)
{
    if (nb <= 0)
        return true;
    // f.nbg changes only after all five arrays have grown, so each failure can shrink the earlier
    // ones back to n.
    const long n = f.nbg;
    if (!agrandit(f.npg, n, nb))
        return false;
    if (!agrandit(f.npn, n, nb)) {
        retrecit(f.npg, n, nb);
        return false;
    }
    if (!agrandit(f.fce, n, nb)) {
        retrecit(f.npg, n, nb), retrecit(f.npn, n, nb);
        return false;
    }
    if (nd > 0 && !agrandit(f.pol, f.nbfg, nd)) {
        retrecit(f.npg, n, nb), retrecit(f.npn, n, nb), retrecit(f.fce, n, nb);
        return false;
    }
    if (nn > 0 && !agrandit(f.nor, f.nbfn, nn)) {
        retrecit(f.npg, n, nb), retrecit(f.npn, n, nb), retrecit(f.fce, n, nb), retrecit(f.pol, f.nbfg, nd);
        return false;
    }
    for (int i = 0; i < nb; i++) {
        f.npg[f.nbg + i] = npg[i];
        // A null npn means that the faces carry no normals, as for blocks; their counts are then
        // stored as 0.
        f.npn[f.nbg + i] = npn ? npn[i] : 0;
        f.fce[f.nbg + i] = code;
    }
    std::memcpy(f.pol + f.nbfg, pol, octets<double>(nd));
    if (nn > 0)
        std::memcpy(f.nor + f.nbfn, nor, octets<double>(nn));
    f.nbg += nb;
    f.nbfg += int(nd);
    f.nbfn += int(nn);
    return true;
}

// The sign tells the two sources apart when l_ngda is positive: a non-zero l_ngda is kept as it
// is, otherwise the colour is negated, so colour 7 gives -7.
int16_t code_face(int e)
{
    const int g = l_ngda(e);
    return int16_t(g != 0 ? g : -l_color(e));
}

// The vertex of edge reference r (1-based, negative: walked backwards), at its start or end.
const P3& sommet_arete(const PH& ph, int r, bool fin)
{
    // r = -3 selects edge index 2 walked backwards: its start is iv2 and its end iv1. r = 3 gives
    // iv1 as start and iv2 as end. r must not be 0.
    const PH_EDGE& a = ph.ledge.e[std::abs(r) - 1];
    const bool second = (r > 0) == fin;
    return ph.lvert.p[second ? a.iv2 : a.iv1];
}

bool faces_carreau(Faces& f, int nplan, int e, double toldecoupe, double coef)
{
    CARREAU k;
    init_carreau(&k);
    if (!l_carreau_surface(&k, 0, 0, e))
        return true;
    LPH lph{};
    LLPG3 bords{};
    PHlphinit(&lph);
    PG3llpginit(&bords);
    facettiser_carreau_lim(1, nullptr, k, 100 * toldecoupe, k.nplan, nplan, 0, 0, 0, 1, 0, 1, 0, 0, 0, -infiniC,
                           -infiniC, infiniC, infiniC, &lph, &bords);
    // The borders are required by the call but not used here, so they go at once.
    PG3llpgfree(&bords);
    // The plane test and the code depend on the element alone, so they are computed once for all
    // its triangles.
    const bool proj = projete(nplan, e);
    const int16_t code = code_face(e);
    bool ok = true;
    for (int h = 0; ok && h < lph.n; h++) {
        const PH& ph = lph.ph[h];
        for (int i = 0; ok && i < ph.nface; i++) {
            const PH_FACE& face = ph.face[i];
            // Two edges of the first loop are needed to name three vertices; a face with less is
            // passed over.
            if (face.n < 1 || face.l[0].n < 2)
                continue;
            const int* boucle = face.l[0].l;
            // The start and end of the first edge and the end of the second give the triangle.
            // Further edges of the loop are not read.
            const P3* s[3] = {&sommet_arete(ph, boucle[0], false), &sommet_arete(ph, boucle[0], true),
                              &sommet_arete(ph, boucle[1], true)};
            double t[9];
            for (int k2 = 0; k2 < 3; k2++)
                t[3 * k2] = s[k2]->x, t[3 * k2 + 1] = s[k2]->y, t[3 * k2 + 2] = s[k2]->z;
            if (proj)
                proj_3d(3, t);
            echelle(coef, t, 9);
            const int trois = 3, zero = 0;
            // Each triangle is appended alone, with 9 doubles and no normals. The first failure
            // stops both loops, and the facets are still freed below.
            ok = ajoute_faces(f, 1, &trois, &zero, t, 9, nullptr, 0, code);
        }
    }
    PHlphfree(&lph);
    return ok;
}

bool faces_corps(Faces& f, int nplan, int e, double toldecoupe, double coef)
{
    int nbg = 0, nbfg = 0, nbfn = 0;
    int *npg = nullptr, *npn = nullptr;
    double *pol = nullptr, *nor = nullptr;
    const int r = decompose_objet_acis_poly(e, 100 * toldecoupe, 1, &nbg, &nbfg, &nbfn, &npg, &npn, &pol, &nor);
    bool ok = true;
    if (r == 0) {
        if (projete(nplan, e)) {
            proj_3d(nbfg / 3, pol);
            // Normals are directions: they go through rotproj_3d instead of proj_3d, and echelle
            // is applied to the points alone.
            rotproj_3d(nbfn / 3, nor);
        }
        echelle(coef, pol, nbfg);
        ok = ajoute_faces(f, nbg, npg, npn, pol, nbfg, nor, nbfn, code_face(e));
    }
    // On -1 the output arrays are left alone. For other results they are released here, since
    // ajoute_faces has made its own copy.
    if (r != -1) {
        libere(npg, nbg);
        libere(npn, nbg);
        libere(pol, nbfg);
        libere(nor, nbfn);
    }
    return ok;
}

// false when the walk must end (the faces gathered stay).
bool faces_bloc(Faces& f, int nplan, int e, double coef)
{
    int n = 0;
    double* coins = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&n, &coins, e) || !coins || n < 8)
        return true;
    double c[24];
    // Works on a copy, because the projection and scaling below change the corners in place.
    std::memcpy(c, coins, sizeof c);
    if (projete(nplan, e))
        proj_3d(8, c);
    echelle(coef, c, 24);
    // Neighbouring faces walk their common edge in opposite directions, for example 3 to 2 in the
    // first and 2 to 3 in the fifth, so all six turn the same way round the block. Changing one
    // row alone would break this.
    static const int ordre[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};
    double pol[72];
    for (int i = 0; i < 6; i++)
        for (int k = 0; k < 4; k++)
            std::memcpy(pol + 12 * i + 3 * k, c + 3 * ordre[i][k], 3 * sizeof(double));
    const int quatre[6] = {4, 4, 4, 4, 4, 4};
    return ajoute_faces(f, 6, quatre, nullptr, pol, 72, nullptr, 0, code_face(e));
}

// Faces of the elements of layer couche; 0, or -1 when an array could not grow (nothing
// handed out).
int facetise_obstacle(int nplan, int couche, double toldecoupe, double coef, Faces& sortie)
{
    // Gathered locally and assigned to sortie at the end, so a return of -1 leaves the caller's
    // structure unchanged.
    Faces f;
    for (int e = 0; !fin_elt(e); e++) {
        // Selects by layer only, whatever selection was used for the contours; hidden elements are
        // left out here too.
        if (!valid_elt(e) || !l_exis(e) || !l_visu(e) || l_couche(e) != couche)
            continue;
        const int type = l_type(e);
        if (type >= 200 && type <= 202) {
            if (!faces_bloc(f, nplan, e, coef))
                break;
            continue;
        }
        bool ok = true;
        if (type_carreau(type))
            ok = faces_carreau(f, nplan, e, toldecoupe, coef);
        else if (type_solide(type))
            ok = faces_corps(f, nplan, e, toldecoupe, coef);
        if (!ok) {
            libere_faces(f);
            return -1;
        }
    }
    sortie = f;
    return 0;
}

// Hands the arrays over without copying: obs owns them from here on. The slot's earlier pointers
// are overwritten, so they must not be the last reference to live arrays.
void range_slot(OBSTACLE* obs, int s, const Contours& c)
{
    obs->nbc[s] = c.nbc;
    obs->cou[s] = c.cou;
    obs->tra[s] = c.tra;
    obs->lay[s] = c.lay;
    obs->frc[s] = c.frc;
    obs->nbp[s] = c.nbp;
    obs->pts[s] = c.pts;
}

void range_faces(OBSTACLE* obs, int nplan, int couche, double toldecoupe, double coef)
{
    Faces f;
    // On failure the error is reported and the face fields of obs keep their values; the contours
    // already stored are not affected.
    if (facetise_obstacle(nplan, couche, toldecoupe, coef, f) != 0) {
        agt_error(ERR_FACES_OBSTACLE);
        return;
    }
    obs->nbg = f.nbg;
    obs->npg = f.npg;
    obs->npn = f.npn;
    obs->pol = f.pol;
    obs->nor = f.nor;
    obs->fce = f.fce;
}

}  // namespace

int calcul_obstacle(int cas, int nplan, int cobs, double toldecoupe, OBSTACLE* obs)
{
    // Refused arguments return 0 as well, so the result doesn't tell whether anything was
    // computed.
    if (!obs || cobs < 0 || cobs >= NB_SLOTS_OBS)
        return 0;
    Contours c;
    double boi[6];
    caracs_obstacle(nplan, cas, toldecoupe, 1.0, c, boi);
    // These two cases start a new picture; the others only replace slot cobs and keep the name and
    // box. init_obstacle must run before range_slot, or it would wipe the slot just stored.
    if (cas == 0 || cas == 3) {
        init_obstacle(obs);
        std::snprintf(obs->nom, sizeof obs->nom, "%s", sstate[10]);
        std::memcpy(obs->fca, boi, sizeof boi);
    }
    range_slot(obs, cobs, c);
    // Faces go with slot 0 only, and are taken from layer 0.
    if (cobs == 0)
        range_faces(obs, nplan, 0, toldecoupe, 1.0);
    return 0;
}

int calcul_huisserie_symbole(const char* nom, double toldecoupe, double coef, OBSTACLE* obs)
{
    init_obstacle(obs);
    std::snprintf(obs->nom, sizeof obs->nom, "%s", nom ? nom : "");
    for (int s = 0; s < NB_SLOTS_OBS; s++) {
        Contours c;
        double boi[6];
        // Slot s takes layer s + 1, passed as a negative selection: slot 4 asks for -5, that is
        // layer 5.
        caracs_obstacle(0, -(s + 1), toldecoupe, coef, c, boi);
        range_slot(obs, s, c);
        // The box stored is that of layer 1 alone; the boxes of the other slots are dropped.
        if (s == 0)
            std::memcpy(obs->fca, boi, sizeof boi);
    }
    // Slot 4 holds layer 5, so its contours, when present, decide that the faces come from layer
    // 5. Otherwise layer 1 serves if it has contours, and with neither no faces are computed.
    const int couche = obs->nbc[4] > 0 ? 5 : obs->nbc[0] > 0 ? 1 : 0;
    if (couche != 0)
        range_faces(obs, 0, couche, toldecoupe, coef);
    return 0;
}

int desalloue_obstacle(OBSTACLE* obs)
{
    if (!obs)
        return 0;
    for (int s = 0; s < NB_SLOTS_OBS; s++) {
        const int n = obs->nbc[s];
        long points = 0;
        // The size of pts isn't stored, so it is rebuilt from the point counts: polylines of 5 and
        // 17 points give 66 doubles. nbp must therefore be released after this sum.
        for (int i = 0; obs->nbp[s] && i < n; i++)
            points += obs->nbp[s][i];
        libere(obs->pts[s], 3 * points);
        libere(obs->cou[s], n);
        libere(obs->tra[s], n);
        libere(obs->lay[s], n);
        libere(obs->frc[s], n);
        libere(obs->nbp[s], n);
        obs->nbc[s] = 0;
    }
    Faces f;
    f.nbg = obs->nbg;
    for (int i = 0; i < obs->nbg; i++) {
        // The same for the faces: the six quads of one block give 6 * 4 * 3 = 72 doubles of points
        // and, with normal counts of 0, no normals.
        f.nbfg += obs->npg ? 3 * obs->npg[i] : 0;
        f.nbfn += obs->npn ? 3 * obs->npn[i] : 0;
    }
    f.npg = obs->npg, f.npn = obs->npn, f.pol = obs->pol, f.nor = obs->nor, f.fce = obs->fce;
    libere_faces(f);
    // libere_faces nulled only the copies in f. Clearing the fields of obs, with nbg at 0, lets a
    // second call find nothing to free.
    obs->npg = obs->npn = nullptr;
    obs->pol = obs->nor = nullptr;
    obs->fce = nullptr;
    obs->nbg = 0;
    return 0;
}
