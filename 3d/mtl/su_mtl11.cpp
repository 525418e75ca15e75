// The engine's patch view: the patch record with its offset and normal side, its queries, and
// the two memory wrappers of the engine; the scratch and result arrays of the runs, the facet
// set-up of two patch lists, and the intersection and blend entry points.
#include <cmath>
#include <cstdio>

#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "su_cal_f.h"
#include "su_mtl_f.h"

// Intersects or blends two lists of patches pair by pair. An entry point builds a Cadre, which
// flags the patches whose boxes come close and grids them at the mean radius; each pair with both
// grids then goes to a run function as two t_surface views with a null offset. Radii that differ
// also need branch records: raccorde collects them itself, while the multi calls pass the table
// through their caller. The evaluators work on one view; su_evl and su_derivee shift along its
// normal by rp. Memory is released by size, so counts must match those of the allocation.
void* ads_alloc(unsigned taille) { return mallocC(taille); }
void ads_dispose(char* adr, unsigned taille) { freeC(adr, taille); }

// Null when the allocator refuses.
t_surface* su_copie(t_surface* s_ref)
{
    // The record is filled by plain assignment and belongs to the caller, who gives it back
    // through su_dispose.
    t_surface* s = static_cast<t_surface*>(ads_alloc(sizeof(t_surface)));
    if (s) *s = *s_ref;
    return s;
}

// Takes the address of the pointer so that the caller's own variable becomes null once the record
// is gone. The size has to be the one su_copie asked for.
void su_dispose(t_surface** s)
{
    ads_dispose(reinterpret_cast<char*>(*s), sizeof(t_surface));
    *s = nullptr;
}

// A near-null offset is ignored and rp keeps its former value: after 2.0, a call with 0.0 still
// leaves 2.0. facette_carreau therefore resets the whole view, rp included, before it calls this.
void su_set_offset(t_surface* s, real offs)
{
    if (!petit(offs)) s->rp = offs;
}

// uv = 1 asks for the count along u, any other value for the count along v.
short su_nb_poles(t_surface* pt_s, short uv)
{
    const CARREAU& c = pt_s->c;
    switch (c.cas) {
    case 1:
    case 2:
    case 3:
    case 4:
        return (short)(uv == 1 ? c.nbpu : c.nbpv);
    // Four counts are held here, 0 and 2 for u, 1 and 3 for v, and the larger of the two is
    // returned: with nbpi = {4, 6, 5, 3}, u gives 5 and v gives 6.
    case 5:
        return (short)(uv == 1 ? maxiint(c.nbpi[0], c.nbpi[2]) : maxiint(c.nbpi[1], c.nbpi[3]));
    // From here on the count is fixed by the case and uv plays no part.
    case 11:
        return 16;
    case 14:
        return 24;
    default:
        return 8;
    }
}

boolean_mtl su_rat(t_surface* s) { return s->c.rat ? 1 : 0; }

// Pole (i, j) starts at (i nbpv + j)(rat + 3): the net's own pole (u index j, v index i) only
// when nbpu = nbpv.
void su_pole(t_surface* s, int i, int j, t_v* result)
{
    // Doubles per pole: 3 for a plain net, 4 when rat is 1 and a weight follows the coordinates.
    const int w = s->c.rat + 3;
    const double* p = s->c.adrpts + (size_t)(i * s->c.nbpv + j) * w;
    t_v r = {{p[0], p[1], p[2]}};
    // Rational coordinates are stored multiplied by their weight, so (2, 4, 6) with weight 2 gives
    // (1, 2, 3). A weight within eps of zero leaves them as stored instead of dividing. The test
    // on rat comes first because a plain net has no fourth value to read.
    if (s->c.rat && std::fabs(p[3]) > eps) vscalaire(1 / p[3], r, &r);
    *result = r;
}

// On a patch that is not rational *result is left untouched, so the caller must set it beforehand
// if it is going to read it.
void su_poid(t_surface* s, int i, int j, real* result)
{
    if (!s->c.rat) return;
    *result = s->c.adrpts[(size_t)(i * s->c.nbpv + j) * 4 + 3];
}

boolean_mtl presence_bspline(t_surface* s1, t_surface*) { return s1->c.cas == 3; }

void gere_vect_normal(t_surface* s, t_v* vn)
{
    if (s->inv) vopp(vn);
}

void su_sous(t_surface* s1, real, real, real, real, t_surface** s2) { *s2 = s1; }

void exec_surf_limite(void) {}

// ---- Evaluation -----------------------------------------------------------------------------

namespace {

// The codes of a failed evaluation: the derivative that failed, or the point.
const int ECHEC_POINT = 6;

// The point of the patch itself at (u, v); 0, or ECHEC_POINT with *p left as it was.
int point_patch(t_surface* s, real u, real v, t_v* p)
{
    double x[3];
    // point_carreau reports success with 1, whereas the derivative functions report it with 0; the
    // two tests cannot be written alike.
    if (point_carreau(s->c, u, v, x) != 1) return ECHEC_POINT;
    *p = t_v{{x[0], x[1], x[2]}};
    return 0;
}

typedef int (*t_derivee)(CARREAU, double, double, double*);

// The unit normal Su x Sv (a near-null product is kept as it is), on the side inv asks for.
t_v normale(t_surface* s, t_v su, t_v sv)
{
    t_v n;
    vectoriel(su, sv, &n);
    // Parallel or vanishing derivatives give a product with no direction; dividing by its length
    // would blow up, so callers can receive a normal that is not of unit length.
    if (!vnul(n)) vnormalise(&n);
    gere_vect_normal(s, &n);
    return n;
}

// Evaluates the point and the derivatives in order into r[0..n]; the code of the last failure,
// 0 when none failed.
int evalue(t_surface* s, real u, real v, const t_derivee* d, int n, t_v* r)
{
    // A failure does not stop the loop and later codes overwrite earlier ones: if the point fails
    // (6) and then the first derivative fails (1), the result is 1.
    int code = 0;
    double x[3] = {0, 0, 0};
    if (point_carreau(s->c, u, v, x) != 1) code = ECHEC_POINT;
    r[0] = t_v{{x[0], x[1], x[2]}};
    for (int k = 0; k < n; k++) {
        double w[3] = {0, 0, 0};
        // Derivative k of the table has code k + 1 and lands in r[k + 1], since r[0] holds the
        // point.
        if (d[k](s->c, u, v, w) != 0) code = k + 1;
        r[k + 1] = t_v{{w[0], w[1], w[2]}};
    }
    return code;
}

}  // namespace

// The outputs are cleared first and filled only after a full success, so on a failure all four are
// null vectors. Code 1 stands for the u derivative, 2 for v, 6 for the point. The offset rp is not
// applied: this is the patch itself.
int su_derivee_interne(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn)
{
    *x = *du = *dv = *vn = vzero;
    static const t_derivee d[2] = {point_derivee_u, point_derivee_v};
    t_v r[3];
    const int code = evalue(s, u, v, d, 2, r);
    if (code) {
        std::printf("Ier derivee interne =%d\n", code);
        return code;
    }
    *x = r[0], *du = r[1], *dv = r[2];
    *vn = normale(s, r[1], r[2]);
    return 0;
}

int su_derivee_2_interne(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn, t_v* ddu,
                         t_v* duv, t_v* ddv)
{
    *x = *du = *dv = *vn = *ddu = *duv = *ddv = vzero;
    // The order of this table fixes both the codes and the slots of r: 3 is the second derivative
    // in u, 4 the second in v, 5 the cross one. The parameters run ddu, duv, ddv instead, hence
    // r[5] going to duv and r[4] to ddv.
    static const t_derivee d[5] = {point_derivee_u, point_derivee_v, point_derivee_seconde_u,
                                   point_derivee_seconde_v, point_derivee_croisee};
    t_v r[6];
    const int code = evalue(s, u, v, d, 5, r);
    if (code) {
        std::printf("Ier derivee 2 interne =%d\n", code);
        return code;
    }
    *x = r[0], *du = r[1], *dv = r[2], *ddu = r[3], *ddv = r[4], *duv = r[5];
    *vn = normale(s, r[1], r[2]);
    return 0;
}

// The distance ray is measured from the patch itself and rp is not added to it. On a failure *p
// keeps its former value.
int su_evl_ray(t_surface* s, real ray, real u, real v, t_v* p)
{
    t_v x, du, dv, n;
    const int code = su_derivee_interne(s, u, v, &x, &du, &dv, &n);
    if (code) return code;
    vcomblin(x, n, 1, ray, p);
    return 0;
}

int su_evl(t_surface* s, real u, real v, t_v* p)
{
    // Without an offset no normal is needed, so a point can be had even where the derivatives
    // fail; with one, a derivative code can come back too.
    if (petit(s->rp)) return point_patch(s, u, v, p);
    return su_evl_ray(s, s->rp, u, v, p);
}

// First derivatives of the offset surface, approximated by scaling the patch derivatives with
// the normal curvature of the iso-curves.
int su_derivee(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn)
{
    if (petit(s->rp)) return su_derivee_interne(s, u, v, x, du, dv, vn);
    t_v p, su, sv, n, suu, suv, svv;
    // Second derivatives are needed only for the curvature, which is why the case without offset
    // has left already by the cheaper route.
    const int code = su_derivee_2_interne(s, u, v, &p, &su, &sv, &n, &suu, &suv, &svv);
    if (code) {
        *x = *du = *dv = *vn = vzero;
        return code;
    }
    // Scale factor of one derivative: d and dd are the first and second derivatives along an
    // iso-curve, autre the first derivative along the other direction. On an arc of radius 10 with
    // rp = 2, k is 0.1 and the factor is 1.2 or 0.8 according to sigma.
    auto facteur = [&](t_v d, t_v dd, t_v autre, real sens) {
        t_v w;
        vectoriel(d, dd, &w);
        // The sign tells on which side of the normal the curve bends. sens is 1 for u and -1 for v
        // because swapping the two directions reverses the sign of the triple product.
        real sigma = sens * signe_loc(vps(w, autre));
        // inv has turned the normal round in normale, so the bending side has to be turned with
        // it.
        if (s->inv) sigma = -sigma;
        real k = v_norme(d);
        // Curvature |d x dd| / |d|^3. A near-null d skips the division and k stays that tiny
        // length, which leaves the factor close to 1.
        if (!petit(k)) k = v_norme(w) / (k * k * k);
        return 1 + sigma * s->rp * k;
    };
    vscalaire(facteur(su, suu, sv, 1), su, du);
    vscalaire(facteur(sv, svv, su, -1), sv, dv);
    vcomblin(p, n, 1, s->rp, x);
    *vn = n;
    return 0;
}

int su_derivee_2(t_surface* s, real u, real v, t_v* x, t_v* du, t_v* dv, t_v* vn, t_v* ddu, t_v* duv,
                 t_v* ddv)
{
    return su_derivee_2_interne(s, u, v, x, du, dv, vn, ddu, duv, ddv);
}

// ---- Scratch and result curve arrays --------------------------------------------------------

namespace {

template <typename T>
T* prend(size_t n)
{
    return static_cast<T*>(ads_alloc((unsigned)(n * sizeof(T))));
}

template <typename T>
void rend(T* p, size_t n)
{
    // Null is accepted, which lets a partly failed allocation be undone without testing each
    // block. n must be the count given to prend.
    if (p) ads_dispose(reinterpret_cast<char*>(p), (unsigned)(n * sizeof(T)));
}

}  // namespace

// The tables have a fixed length of MAXELT_gen, which is also what desalloue_brouil_inter hands
// back. Their entries are not set here; affecte_brouil_inter fills them one index at a time.
int alloue_brouil_inter(int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1,
                        double*** t_tabuv2)
{
    const size_t n = (size_t)MAXELT_gen;
    *t_tabnbp = prend<int>(n);
    *t_tabpts = prend<double*>(n);
    *t_tabtgt = prend<double*>(n);
    *t_tabuv1 = prend<double*>(n);
    *t_tabuv2 = prend<double*>(n);
    return 0;
}

int affecte_brouil_inter(int cas, int indice, int nbp, int* tabnbp, double** tabpts, double** tabtgt,
                         double** tabuv1, double** tabuv2)
{
    // Each point takes 3 doubles when cas is 0 and 12 when it is 1: ten points with cas = 1 need
    // 120. Tangents take 3 per point and each parameter array 2.
    const size_t n = (size_t)nbp, npts = n * (9 * cas + 3);
    double* p = prend<double>(npts);
    double* t = prend<double>(3 * n);
    double* a = prend<double>(2 * n);
    double* b = prend<double>(2 * n);
    // The blocks of a curve are kept together or not at all. With nbp = 0 a null block is no
    // failure, because nothing will be stored in it.
    if (n > 0 && (!p || !t || !a || !b)) {
        rend(b, 2 * n), rend(a, 2 * n), rend(t, 3 * n), rend(p, npts);
        // The entry is left as an empty curve with null pointers, so a later reader finds no
        // points instead of stray addresses.
        tabnbp[indice] = 0;
        tabpts[indice] = tabtgt[indice] = tabuv1[indice] = tabuv2[indice] = nullptr;
        return -1;
    }
    tabnbp[indice] = nbp;
    tabpts[indice] = p, tabtgt[indice] = t, tabuv1[indice] = a, tabuv2[indice] = b;
    return 0;
}

int alloue_courbe_inter(int nbc, int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt, double*** t_tabuv1,
                        double*** t_tabuv2)
{
    // A negative count is taken as 0, since the conversion to size_t would turn it into a huge
    // one.
    const size_t n = nbc > 0 ? (size_t)nbc : 0;
    *t_tabnbp = prend<int>(n);
    *t_tabpts = prend<double*>(n);
    *t_tabtgt = prend<double*>(n);
    *t_tabuv1 = prend<double*>(n);
    *t_tabuv2 = prend<double*>(n);
    return 0;
}

int affecte_courbe_inter(int nbc, int* tabnbp, double** tabpts, double** tabtgt, double** tabuv1,
                         double** tabuv2, int** t_tabnbp, double*** t_tabpts, double*** t_tabtgt,
                         double*** t_tabuv1, double*** t_tabuv2)
{
    // The result tables are sized to the nbc curves found, unlike the scratch tables of fixed
    // length.
    alloue_courbe_inter(nbc, t_tabnbp, t_tabpts, t_tabtgt, t_tabuv1, t_tabuv2);
    for (int i = 0; i < nbc; i++) {
        // Only the count and the addresses are copied: the point arrays pass to the result tables
        // and are not duplicated. They must outlive the scratch tables, which are released alone.
        // A table that could not be allocated is passed over.
        if (*t_tabnbp) (*t_tabnbp)[i] = tabnbp[i];
        if (*t_tabpts) (*t_tabpts)[i] = tabpts[i];
        if (*t_tabtgt) (*t_tabtgt)[i] = tabtgt[i];
        if (*t_tabuv1) (*t_tabuv1)[i] = tabuv1[i];
        if (*t_tabuv2) (*t_tabuv2)[i] = tabuv2[i];
    }
    return 0;
}

// Releases the five outer tables but none of the curve arrays they point to, because
// affecte_courbe_inter has handed the same addresses to the result.
int desalloue_brouil_inter(int* tabnbp, double** tabpts, double** tabtgt, double** tabuv1, double** tabuv2)
{
    const size_t n = (size_t)MAXELT_gen;
    rend(tabuv2, n);
    rend(tabuv1, n);
    rend(tabtgt, n);
    rend(tabpts, n);
    rend(tabnbp, n);
    return 0;
}

// ---- Facet set-up ---------------------------------------------------------------------------

namespace {

template <typename T>
T** prend_lignes(int nbcu, int nbcv)
{
    T** r = prend<T*>((size_t)(nbcv > 0 ? nbcv : 0));
    // The cells of the rows are not initialised. A row that could not be allocated stays null in
    // the table, which Cadre::complet looks for later.
    if (r)
        for (int iv = 0; iv < nbcv; iv++) r[iv] = prend<T>((size_t)(nbcu > 0 ? nbcu : 0));
    return r;
}

template <typename T>
void rend_lignes(T** r, int nbcu, int nbcv)
{
    // A table that was refused has no rows to visit; rows that were refused are dealt with by
    // rend.
    if (!r) return;
    for (int iv = 0; iv < nbcv; iv++) rend(r[iv], (size_t)nbcu);
    rend(r, (size_t)nbcv);
}

// The first branch of the table on patch pair (iv1, iu1) x (iv2, iu2), null when none.
type_branche* branche_de_paire(type_branche** tab, int nb, int iv1, int iu1, int iv2, int iu2)
{
    for (int b = 0; b < nb; b++)
        if (tab[b]->car1[0] == iv1 && tab[b]->car1[1] == iu1 && tab[b]->car2[0] == iv2 && tab[b]->car2[1] == iu2)
            return tab[b];
    return nullptr;
}

void boite_carreau(const CARREAU& c, t_cube* cube)
{
    for (int k = 0; k < 3; k++) cube->v[0].x[k] = c.mincar[k], cube->v[1].x[k] = c.maxcar[k];
}

// The grid of one patch: a new one without a law, the same one rebuilt with it.
void facette_carreau(t_surface* vue, const CARREAU& c, int inv, real offset, bool nouvelle, t_faces** face)
{
    *vue = t_surface{0.0, c, inv};
    // The view has just been reset with rp = 0, so a near-null radius gives a grid on the patch
    // itself.
    su_set_offset(vue, offset);
    if (nouvelle) *face = static_cast<t_faces*>(ads_alloc(sizeof(t_faces)));
    if (*face) su_facet(vue, 6, 48, *face);
}

}  // namespace

int allocation_facettisation(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int*** facet_car1, int*** facet_car2,
                             t_faces**** face1, t_faces**** face2)
{
    *facet_car1 = prend_lignes<int>(nbcu1, nbcv1);
    *facet_car2 = prend_lignes<int>(nbcu2, nbcv2);
    *face1 = prend_lignes<t_faces*>(nbcu1, nbcv1);
    *face2 = prend_lignes<t_faces*>(nbcu2, nbcv2);
    // Only the flags are cleared. The grid cells keep whatever the memory held, so a cell of face1
    // or face2 may be read only after its flag has been found set.
    init_facettisation(nbcu1, nbcv1, nbcu2, nbcv2, *facet_car1, *facet_car2);
    return 1;
}

void init_facettisation(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int** facet_car1, int** facet_car2)
{
    for (int iv = 0; iv < nbcv1; iv++)
        for (int iu = 0; iu < nbcu1; iu++) facet_car1[iv][iu] = 0;
    for (int iv = 0; iv < nbcv2; iv++)
        for (int iu = 0; iu < nbcu2; iu++) facet_car2[iv][iu] = 0;
}

// Walks the pairs of patches and grids a patch the first time it appears in a pair that passes the
// box test. A patch flagged 1 on entry is not gridded again, so the flags must be cleared before a
// second pass.
int calcul_facettisation(int nbcu1, int nbcv1, int nbcu2, int nbcv2, real rayon1, real rayon2, CARREAU** liscar1,
                         int inv1, CARREAU** liscar2, int inv2, int** facet_car1, int** facet_car2,
                         t_faces*** face1, t_faces*** face2, type_branche** tab_bran, int nb_bran, int typ_ray)
{
    // Radii 2 and 4 give a box tolerance of 8 and a mean radius of 3.
    const real tol = 2 * maximum(rayon1, rayon2), rmoy = (rayon1 + rayon2) / 2;
    t_contexte_isu* ctx = nullptr;
    t_fonction_rayon f = rayon_lineaire;
    // A context is made only when a radius law is asked for. Its absence then has two meanings
    // below: the mean radius is used, and a new grid is allocated instead of refilling the old
    // one.
    if (typ_ray != 0) {
        ctx = sui_create(1, 1, 12, 0.05, 0.01, 100.0, 0.002, 0.12, 0.3, 0.1, 0.05);
        if (!ctx) return 1;
        ctx->rayon[0][0] = ctx->rayon[1][0] = rayon1;
        ctx->rayon[0][1] = ctx->rayon[1][1] = rayon2;
        ctx->abscisse_debut = 0;
        ctx->pouroriginal = 0;
        ctx->pourlgtotale = 1;
        defini_fonction_rayon(typ_ray, &f);
    }
    // The radius of a grid: the law's at the start of the pair's first branch, else the mean.
    auto rayon_de = [&](int iv1, int iu1, int iv2, int iu2) {
        if (!ctx) return rmoy;
        type_branche* b = branche_de_paire(tab_bran, nb_bran, iv1, iu1, iv2, iu2);
        if (!b) return rmoy;
        // The law is evaluated at abscissa 0, so the place of the branch on its curve enters
        // through pouroriginal, which has to be set before the call to f.
        ctx->pouroriginal = b->pour_deb;
        return f(ctx, 0, 0.0);
    };
    // One view serves for every grid of the call, as facette_carreau overwrites it completely each
    // time.
    t_surface* vue = static_cast<t_surface*>(ads_alloc(sizeof(t_surface)));
    if (!vue) {
        if (ctx) sui_detruit(&ctx, 0);
        return 1;
    }
    for (int iv1 = 0; iv1 < nbcv1; iv1++)
        for (int iu1 = 0; iu1 < nbcu1; iu1++)
            for (int iv2 = 0; iv2 < nbcv2; iv2++)
                for (int iu2 = 0; iu2 < nbcu2; iu2++) {
                    t_cube b1, b2;
                    boite_carreau(liscar1[iv1][iu1], &b1);
                    boite_carreau(liscar2[iv2][iu2], &b2);
                    if (!i_cubes_tol(b1, b2, tol)) continue;
                    // connu tells that r was already worked out for this pair, so the second patch
                    // reuses it and the table is not searched twice.
                    bool connu = false;
                    real r = rmoy;
                    if (facet_car1[iv1][iu1] == 0) {
                        // The patch is flagged before its grid exists; a flag with a null grid is
                        // how manque recognises a refused allocation.
                        facet_car1[iv1][iu1] = 1;
                        r = rayon_de(iv1, iu1, iv2, iu2);
                        connu = true;
                        facette_carreau(vue, liscar1[iv1][iu1], inv1, r, !ctx, &face1[iv1][iu1]);
                    }
                    if (facet_car2[iv2][iu2] == 0) {
                        facet_car2[iv2][iu2] = 1;
                        // Reached when the first patch was gridded in an earlier pair. The radius
                        // of a patch thus comes from the first close pair in which it appears,
                        // even if later pairs would give another one.
                        if (!connu) r = rayon_de(iv1, iu1, iv2, iu2);
                        facette_carreau(vue, liscar2[iv2][iu2], inv2, r, !ctx, &face2[iv2][iu2]);
                    }
                }
    ads_dispose(reinterpret_cast<char*>(vue), sizeof(t_surface));
    if (ctx) sui_detruit(&ctx, 0);
    return 1;
}

int desallocation_facettisation(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int** facet_car1, int** facet_car2,
                                t_faces*** face1, t_faces*** face2)
{
    for (int s = 0; s < 2; s++) {
        const int nbcu = s ? nbcu2 : nbcu1, nbcv = s ? nbcv2 : nbcv1;
        int** flags = s ? facet_car2 : facet_car1;
        t_faces*** faces = s ? face2 : face1;
        if (!faces) continue;
        // The flag decides whether a cell holds a grid address, so the grids go first and the flag
        // tables last. A flagged patch whose grid was refused holds null, which rend accepts.
        for (int iv = 0; iv < nbcv; iv++)
            for (int iu = 0; iu < nbcu; iu++)
                if (flags && flags[iv] && flags[iv][iu] == 1) rend(faces[iv][iu], 1);
        rend_lignes(faces, nbcu, nbcv);
    }
    rend_lignes(facet_car1, nbcu1, nbcv1);
    rend_lignes(facet_car2, nbcu2, nbcv2);
    return 0;
}

// tol must have room for four values: two for the first list, then two for the second. For one
// curve of three points on single patches, with u steps 0.1 and 0.3 and v constant, the mean step
// is 0.2 and the largest 0.3; tol[0] becomes 0.1 and tol[1] the smaller of 0.4 and 0.3.
int evalue_tolerance_inter_raccord(int nbcu1, int nbcv1, int nbcu2, int nbcv2, int**** tabnbc, int***** tabnbp,
                                   double****** tabuv1, double****** tabuv2, real* tol)
{
    // Largest step met so far, in the order u1, v1, u2, v2.
    real m[4] = {0, 0, 0, 0};
    for (int q = 0; q < 4; q++) tol[q] = 0;
    for (int iv1 = 0; iv1 < nbcv1; iv1++)
        for (int iu1 = 0; iu1 < nbcu1; iu1++)
            for (int iv2 = 0; iv2 < nbcv2; iv2++)
                for (int iu2 = 0; iu2 < nbcu2; iu2++) {
                    const int nbc = tabnbc[iv1][iu1][iv2][iu2];
                    // A pair with a count of 0 has its other tables left unread, which is why
                    // pairs that are not worked need that count written.
                    for (int c = 0; c < nbc; c++) {
                        const int n = tabnbp[iv1][iu1][iv2][iu2][c];
                        // A single point has no step, and n - 1 would be a zero divisor.
                        if (n < 2) continue;
                        // Parameters are interleaved: point h has u at 2h and v at 2h + 1.
                        const double* P = tabuv1[iv1][iu1][iv2][iu2][c];
                        const double* Q = tabuv2[iv1][iu1][iv2][iu2][c];
                        for (int h = 0; h + 1 < n; h++) {
                            const real d[4] = {std::fabs(P[2 * h + 2] - P[2 * h]), std::fabs(P[2 * h + 3] - P[2 * h + 1]),
                                               std::fabs(Q[2 * h + 2] - Q[2 * h]), std::fabs(Q[2 * h + 3] - Q[2 * h + 1])};
                            for (int q = 0; q < 4; q++) {
                                tol[q] += d[q];
                                if (d[q] > m[q]) m[q] = d[q];
                            }
                        }
                        for (int q = 0; q < 4; q++) tol[q] /= n - 1;
                    }
                }
    // An empty list has no step: its counts divide as 1.
    const real nu1 = nbcu1 > 0 ? nbcu1 : 1, nv1 = nbcv1 > 0 ? nbcv1 : 1;
    const real nu2 = nbcu2 > 0 ? nbcu2 : 1, nv2 = nbcv2 > 0 ? nbcv2 : 1;
    // Reads the v mean in tol[1] before the next statement overwrites that slot; the two cannot be
    // swapped. The same holds for tol[2] and tol[3].
    tol[0] = maximum(tol[0] / nu1, tol[1] / nv1) / 2;
    tol[1] = minimum(4 * tol[0], maximum(m[0] / nu1, m[1] / nv1));
    tol[2] = maximum(tol[2] / nu2, tol[3] / nv2) / 2;
    tol[3] = minimum(4 * tol[2], maximum(m[2] / nu2, m[3] / nv2));
    return 0;
}

// ---- Entry points and pair drivers ----------------------------------------------------------

namespace {

// The outputs of every pair of two patch lists, indexed [i][j][k][l].
struct Sorties {
    // The indices i and k are the v positions in the first and second list, j and l the u
    // positions.
    int**** nbc;
    int***** nbp;
    double****** pts;
    double****** tgt;
    double****** uv1;
    double****** uv2;
};

// Flags and grids of one call, from the facet set-up to its release.
struct Cadre {
    // The counts are kept because the destructor needs them to release the tables. Pass a Cadre by
    // reference: a copied one would release the same tables a second time.
    int nbcu1, nbcv1, nbcu2, nbcv2;
    int** fc1 = nullptr;
    int** fc2 = nullptr;
    t_faces*** f1 = nullptr;
    t_faces*** f2 = nullptr;

    Cadre(int u1, int v1, int u2, int v2, real r1, real r2, CARREAU** l1, int inv1, CARREAU** l2, int inv2)
        : nbcu1(u1), nbcv1(v1), nbcu2(u2), nbcv2(v2)
    {
        int_su_su_init();
        allocation_facettisation(u1, v1, u2, v2, &fc1, &fc2, &f1, &f2);
        // No branch table and no law are given here, so these first grids are new ones at the mean
        // radius. With a table missing the step is skipped, as it would read through null rows.
        if (complet()) calcul_facettisation(u1, v1, u2, v2, r1, r2, l1, inv1, l2, inv2, fc1, fc2, f1, f2, nullptr, 0, 0);
    }
    ~Cadre() { desallocation_facettisation(nbcu1, nbcv1, nbcu2, nbcv2, fc1, fc2, f1, f2); }
    bool complet() const
    {
        // Null counts as a failure only where the dimension is positive, because an empty list may
        // well have a null table.
        if ((nbcv1 > 0 && (!fc1 || !f1)) || (nbcv2 > 0 && (!fc2 || !f2))) return false;
        for (int iv = 0; iv < nbcv1; iv++)
            if (nbcu1 > 0 && (!fc1[iv] || !f1[iv])) return false;
        for (int iv = 0; iv < nbcv2; iv++)
            if (nbcu2 > 0 && (!fc2[iv] || !f2[iv])) return false;
        return true;
    }
    // A pair is worked when both its patches were flagged by the box test and got their grid.
    bool travaille(int i, int j, int k, int l) const
    {
        // The flags are tested before the grids: the grid cell of an unflagged patch has never
        // been written.
        return complet() && fc1[i][j] && fc2[k][l] && f1[i][j] && f2[k][l];
    }
    // Some table or some flagged patch's grid could not be allocated: its pairs were not worked.
    bool manque() const
    {
        if (!complet()) return true;
        for (int iv = 0; iv < nbcv1; iv++)
            for (int iu = 0; iu < nbcu1; iu++)
                if (fc1[iv][iu] && !f1[iv][iu]) return true;
        for (int iv = 0; iv < nbcv2; iv++)
            for (int iu = 0; iu < nbcu2; iu++)
                if (fc2[iv][iu] && !f2[iv][iu]) return true;
        return false;
    }
    // A memory error does not undo the work: pairs whose two grids exist have still been run and
    // their curves are in the outputs.
    int statut() const { return manque() ? MTL_ERR_MEMOIRE : 0; }
    template <typename F>
    void paires(F f) const
    {
        for (int i = 0; i < nbcv1; i++)
            for (int j = 0; j < nbcu1; j++)
                for (int k = 0; k < nbcv2; k++)
                    for (int l = 0; l < nbcu2; l++) f(i, j, k, l);
    }
};

// The records of patch pair (i, j) x (k, l), in table order, in a list sized by their count;
// the caller frees it with liste_rend.
type_branche** liste_de_paire(type_branche** tab, int nb, int i, int j, int k, int l, int* n)
{
    *n = 0;
    for (int b = 0; b < nb; b++)
        if (tab[b]->car1[0] == i && tab[b]->car1[1] == j && tab[b]->car2[0] == k && tab[b]->car2[1] == l) (*n)++;
    // Null with *n = 0 can be handed to liste_rend as it stands.
    if (*n == 0) return nullptr;
    type_branche** r = prend<type_branche*>((size_t)*n);
    if (!r) {
        *n = 0;
        return nullptr;
    }
    // The second pass applies the same test as the counting pass, so m ends exactly at *n.
    int m = 0;
    for (int b = 0; b < nb; b++)
        if (tab[b]->car1[0] == i && tab[b]->car1[1] == j && tab[b]->car2[0] == k && tab[b]->car2[1] == l) r[m++] = tab[b];
    return r;
}

void liste_rend(type_branche** r, int n) { rend(r, (size_t)n); }

typedef int (*t_pilote)(double, double, int, CARREAU, int, CARREAU, int, t_faces*, t_faces*, int*, int**, double***,
                        double***, double***, double***, type_branche**, int);

void raccorde_paire(t_pilote pilote, double r1, double r2, int typ_ray, CARREAU** l1, int inv1, CARREAU** l2,
                    int inv2, const Cadre& c, const Sorties& s, int i, int j, int k, int l, type_branche** liste,
                    int n, int* nbr)
{
    // The pilot writes straight into the cells of this pair, and its count is then added to *nbr,
    // which the entry point must have set to 0.
    pilote(r1, r2, typ_ray, l1[i][j], inv1, l2[k][l], inv2, c.f1[i][j], c.f2[k][l], &s.nbc[i][j][k][l],
           &s.nbp[i][j][k][l], &s.pts[i][j][k][l], &s.tgt[i][j][k][l], &s.uv1[i][j][k][l], &s.uv2[i][j][k][l], liste, n);
    *nbr += s.nbc[i][j][k][l];
}

// Each worked pair of the call marched with the records of its pair picked out of tab.
void raccorde_par_paire(t_pilote pilote, double r1, double r2, int typ_ray, CARREAU** l1, int inv1, CARREAU** l2,
                        int inv2, const Cadre& c, const Sorties& s, type_branche** tab, int nb, bool choisit_avant,
                        int* nbr)
{
    c.paires([&](int i, int j, int k, int l) {
        // Written before any early return, so that the tolerance step skips the pairs that are not
        // marched.
        s.nbc[i][j][k][l] = 0;
        // choisit_avant changes only the order of the work: when it is true, the list is built
        // before the pair is tested. In both cases marching needs a worked pair and at least one
        // record.
        if (!choisit_avant && !c.travaille(i, j, k, l)) return;
        int n = 0;
        type_branche** liste = liste_de_paire(tab, nb, i, j, k, l, &n);
        if (n > 0 && c.travaille(i, j, k, l)) raccorde_paire(pilote, r1, r2, typ_ray, l1, inv1, l2, inv2, c, s, i, j, k, l, liste, n, nbr);
        liste_rend(liste, n);
    });
}

// With equal radii the pairs are marched at once. With differing radii, branches are first
// gathered over the worked pairs, then the grids are computed again from that table, and only then
// are the pairs marched with their own records.
int raccorde(t_pilote pilote, double rayon1, double rayon2, int typ_ray, CARREAU** liscar1, int inv1,
              CARREAU** liscar2, int inv2, int nbcu1, int nbcv1, int nbcu2, int nbcv2, const Sorties& s, int* nbr,
              double* toleruv)
{
    *nbr = 0;
    {
        Cadre c(nbcu1, nbcv1, nbcu2, nbcv2, rayon1, rayon2, liscar1, inv1, liscar2, inv2);
        if (std::fabs(rayon1 - rayon2) > tolC) {
            type_branche** tab = nullptr;
            int nb = 0;
            // The indices go along with the patches so that the records can later be matched to
            // their pair by car1 and car2.
            c.paires([&](int i, int j, int k, int l) {
                if (c.travaille(i, j, k, l))
                    evalue_arrondi_evolutif(0, 0, rayon1, rayon2, liscar1[i][j], inv1, liscar2[k][l], inv2,
                                            c.f1[i][j], c.f2[k][l], i, j, k, l, &tab, &nb);
            });
            if (nb > 0) {
                traite_tableau_branche(nb, tab);
                // calcul_facettisation passes over flagged patches; without this reset the second
                // pass would compute no grid.
                init_facettisation(nbcu1, nbcv1, nbcu2, nbcv2, c.fc1, c.fc2);
                calcul_facettisation(nbcu1, nbcv1, nbcu2, nbcv2, rayon1, rayon2, liscar1, inv1, liscar2, inv2, c.fc1,
                                     c.fc2, c.f1, c.f2, tab, nb, typ_ray);
                raccorde_par_paire(pilote, rayon1, rayon2, typ_ray, liscar1, inv1, liscar2, inv2, c, s, tab, nb, true,
                                   nbr);
                // The table was gathered in this call and is released here, after the last pair
                // has used its records.
                desalloue_tableau_branche(nb, tab);
            }
        } else {
            c.paires([&](int i, int j, int k, int l) {
                if (c.travaille(i, j, k, l))
                    raccorde_paire(pilote, rayon1, rayon2, typ_ray, liscar1, inv1, liscar2, inv2, c, s, i, j, k, l,
                                   nullptr, 0, nbr);
                else
                    s.nbc[i][j][k][l] = 0;
            });
        }
        evalue_tolerance_inter_raccord(nbcu1, nbcv1, nbcu2, nbcv2, s.nbc, s.nbp, s.uv1, s.uv2, toleruv);
        // The status is read while the tables still exist; the destructor of the Cadre runs after
        // it.
        return c.statut();
    }
}

void vues(CARREAU car1, int inv1, CARREAU car2, int inv2, t_surface* v1, t_surface* v2)
{
    *v1 = t_surface{0.0, car1, inv1};
    *v2 = t_surface{0.0, car2, inv2};
}

}  // namespace

int calcul_intersection_surface(CARREAU** liscar1, int inv1, CARREAU** liscar2, int inv2, int nbcu1, int nbcv1,
                                int nbcu2, int nbcv2, int**** tabnbc, int***** tabnbp, double****** tabpts,
                                double****** tabtgt, double****** tabuv1, double****** tabuv2, int* nbr,
                                double* toleruv)
{
    *nbr = 0;
    // Null radii make both the box tolerance and the grid offset zero.
    Cadre c(nbcu1, nbcv1, nbcu2, nbcv2, 0.0, 0.0, liscar1, inv1, liscar2, inv2);
    c.paires([&](int i, int j, int k, int l) {
        if (!c.travaille(i, j, k, l)) {
            tabnbc[i][j][k][l] = 0;
            return;
        }
        intersectionsurfaces(liscar1[i][j], inv1, liscar2[k][l], inv2, c.f1[i][j], c.f2[k][l], &tabnbc[i][j][k][l],
                             &tabnbp[i][j][k][l], &tabpts[i][j][k][l], &tabtgt[i][j][k][l], &tabuv1[i][j][k][l],
                             &tabuv2[i][j][k][l]);
        *nbr += tabnbc[i][j][k][l];
    });
    evalue_tolerance_inter_raccord(nbcu1, nbcv1, nbcu2, nbcv2, tabnbc, tabnbp, tabuv1, tabuv2, toleruv);
    return c.statut();
}

int calcul_raccord_surface(double rayon1, double rayon2, int typ_ray, CARREAU** liscar1, int inv1,
                           CARREAU** liscar2, int inv2, int nbcu1, int nbcv1, int nbcu2, int nbcv2,
                           int**** tabnbc, int***** tabnbp, double****** tabpts, double****** tabtgt,
                           double****** tabuv1, double****** tabuv2, int* nbr, double* toleruv)
{
    const Sorties s{tabnbc, tabnbp, tabpts, tabtgt, tabuv1, tabuv2};
    return raccorde(raccordsurfaces, rayon1, rayon2, typ_ray, liscar1, inv1, liscar2, inv2, nbcu1, nbcv1, nbcu2,
                    nbcv2, s, nbr, toleruv);
}

int calcul_raccord_surface_courbe(double rayon1, double rayon2, int typ_ray, CARREAU** liscar1, int inv1,
                                  CARREAU** liscar2, int inv2, int nbcu1, int nbcv1, int nbcu2, int nbcv2,
                                  int**** tabnbc, int***** tabnbp, double****** tabpts, double****** tabtgt,
                                  double****** tabuv1, double****** tabuv2, int* nbr, double* toleruv)
{
    const Sorties s{tabnbc, tabnbp, tabpts, tabtgt, tabuv1, tabuv2};
    return raccorde(raccordsurfaces_courbe, rayon1, rayon2, typ_ray, liscar1, inv1, liscar2, inv2, nbcu1, nbcv1,
                    nbcu2, nbcv2, s, nbr, toleruv);
}

// Gathers branches without marching, so each curve count is set to 0. The table and its counter
// are handed on without being reset here; raccorde starts its own from null and 0.
int calcul_evalue_raccord_surface_multi(int surf1, int surf2, double rayon1, double rayon2, int, CARREAU** liscar1,
                                        int inv1, CARREAU** liscar2, int inv2, int nbcu1, int nbcv1, int nbcu2,
                                        int nbcv2, int**** tabnbc, int*****, double******, double******,
                                        double******, double******, int* nb_branche, type_branche*** tab_bra)
{
    Cadre c(nbcu1, nbcv1, nbcu2, nbcv2, rayon1, rayon2, liscar1, inv1, liscar2, inv2);
    c.paires([&](int i, int j, int k, int l) {
        tabnbc[i][j][k][l] = 0;
        if (c.travaille(i, j, k, l))
            evalue_arrondi_evolutif(surf1, surf2, rayon1, rayon2, liscar1[i][j], inv1, liscar2[k][l], inv2,
                                    c.f1[i][j], c.f2[k][l], i, j, k, l, tab_bra, nb_branche);
    });
    return c.statut();
}

// Marches with a branch table supplied by the caller, who keeps it: it is not released here. The
// grids stay those made by the Cadre at the mean radius.
int calcul_raccord_surface_multi(double rayon1, double rayon2, int typ_ray, CARREAU** liscar1, int inv1,
                                 CARREAU** liscar2, int inv2, int nbcu1, int nbcv1, int nbcu2, int nbcv2,
                                 int**** tabnbc, int***** tabnbp, double****** tabpts, double****** tabtgt,
                                 double****** tabuv1, double****** tabuv2, int* nbr, double* toleruv,
                                 type_branche** tab_bran, int nb_bra)
{
    *nbr = 0;
    const Sorties s{tabnbc, tabnbp, tabpts, tabtgt, tabuv1, tabuv2};
    Cadre c(nbcu1, nbcv1, nbcu2, nbcv2, rayon1, rayon2, liscar1, inv1, liscar2, inv2);
    if (std::fabs(rayon1 - rayon2) > tolmC) {
        raccorde_par_paire(raccordsurfaces, rayon1, rayon2, typ_ray, liscar1, inv1, liscar2, inv2, c, s, tab_bran,
                           nb_bra, false, nbr);
    } else {
        c.paires([&](int i, int j, int k, int l) {
            if (c.travaille(i, j, k, l))
                raccorde_paire(raccordsurfaces, rayon1, rayon2, typ_ray, liscar1, inv1, liscar2, inv2, c, s, i, j, k,
                               l, tab_bran, nb_bra, nbr);
            else
                tabnbc[i][j][k][l] = 0;
        });
    }
    evalue_tolerance_inter_raccord(nbcu1, nbcv1, nbcu2, nbcv2, tabnbc, tabnbp, tabuv1, tabuv2, toleruv);
    return c.statut();
}

int intersectionsurfaces(CARREAU car1, int inv1, CARREAU car2, int inv2, t_faces* face1, t_faces* face2, int* nbc,
                         int** tabnbp, double*** tabpts, double*** tabtgt, double*** tabuv1, double*** tabuv2)
{
    t_surface v1, v2;
    vues(car1, inv1, car2, inv2, &v1, &v2);
    run_inter(&v1, &v2, face1, face2, nbc, tabnbp, tabpts, tabtgt, tabuv1, tabuv2);
    return 0;
}

namespace {

// Picks one of four runs from two choices: courbe selects the variant, and the gap between the
// radii selects the constant or the evolving blend. Only the evolving runs receive typ_ray and the
// branch records.
int pilote_raccord(bool courbe, double rayon1, double rayon2, int typ_ray, CARREAU car1, int inv1, CARREAU car2,
                   int inv2, t_faces* face1, t_faces* face2, int* nbc, int** tabnbc, double*** tabcer,
                   double*** tabtgt, double*** tabuv1, double*** tabuv2, type_branche** tab_bran, int nb_bra)
{
    // The views live on the stack and end with this call. Their offset is null because the radii
    // go to the run as separate arguments.
    t_surface v1, v2;
    vues(car1, inv1, car2, inv2, &v1, &v2);
    // raccorde splits on the same tolC, so the pairs it sends with records reach the evolving run
    // and those sent with a null list the constant one.
    if (std::fabs(rayon1 - rayon2) <= tolC)
        (courbe ? run_arrondi_courbe : run_arrondi)(&v1, &v2, face1, face2, rayon1, nbc, tabnbc, tabcer, tabtgt,
                                                    tabuv1, tabuv2);
    else
        (courbe ? run_arrondi_evolutif_courbe : run_arrondi_evolutif)(&v1, &v2, face1, face2, rayon1, rayon2, typ_ray,
                                                                      nbc, tabnbc, tabcer, tabtgt, tabuv1, tabuv2,
                                                                      tab_bran, nb_bra);
    return 0;
}

}  // namespace

int raccordsurfaces(double rayon1, double rayon2, int typ_ray, CARREAU car1, int inv1, CARREAU car2, int inv2,
                    t_faces* face1, t_faces* face2, int* nbc, int** tabnbc, double*** tabcer, double*** tabtgt,
                    double*** tabuv1, double*** tabuv2, type_branche** tab_bran, int nb_bra)
{
    return pilote_raccord(false, rayon1, rayon2, typ_ray, car1, inv1, car2, inv2, face1, face2, nbc, tabnbc, tabcer,
                          tabtgt, tabuv1, tabuv2, tab_bran, nb_bra);
}

int raccordsurfaces_courbe(double rayon1, double rayon2, int typ_ray, CARREAU car1, int inv1, CARREAU car2,
                           int inv2, t_faces* face1, t_faces* face2, int* nbc, int** tabnbc, double*** tabcer,
                           double*** tabtgt, double*** tabuv1, double*** tabuv2, type_branche** tab_bran,
                           int nb_bra)
{
    return pilote_raccord(true, rayon1, rayon2, typ_ray, car1, inv1, car2, inv2, face1, face2, nbc, tabnbc, tabcer,
                          tabtgt, tabuv1, tabuv2, tab_bran, nb_bra);
}

// Wraps the two patches in views and lets the run extend *tab_bra and *nb_branche, both passed by
// address so that successive pairs can share one table.
int evalue_arrondi_evolutif(int surf1, int surf2, double rayon1, double rayon2, CARREAU car1, int inv1,
                            CARREAU car2, int inv2, t_faces* face1, t_faces* face2, int i, int j, int k, int l,
                            type_branche*** tab_bra, int* nb_branche)
{
    t_surface v1, v2;
    vues(car1, inv1, car2, inv2, &v1, &v2);
    run_evalue_arrondi_evolutif(surf1, surf2, &v1, &v2, face1, face2, rayon1, rayon2, i, j, k, l, tab_bra, nb_branche);
    return 0;
}
