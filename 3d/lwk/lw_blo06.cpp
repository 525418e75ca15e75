// Surfaces and patches of the program as kit primitives: pole patches as B-spline patches,
// spheres, cylinders, cones and tori as the kit's quadrics, Coons patches faceted; limitation
// contours as trimming loops.
#include "lw_rnd.h"

#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "fa_flim.h"
#include "fa_lim.h"
#include "fa_tab.h"
#include "su_cal_f.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg3.h"
#include "tk_ph.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Turns one surface patch, read from a block or from a group member, into a kit primitive whose
// reference is written through the caller's pointer. The entry point gets the patch from
// trans_carreaux and chooses by cas: 5 is cut into triangles, 1 to 4 become B-spline patches, 11
// to 14 become quadrics. For the last two groups the contours are first flattened into a Boucles,
// which the builder hands to the kit as trimming loops. The quadric builder rewrites those loops
// in place, so a Boucles serves a single build.
constexpr int ILLISIBLE = 155;
constexpr int MEMOIRE_BOUCLES = -12350;
constexpr int MEMOIRE_BSPLINE = 1;

// A block of n T from mallocC, given back on leaving.
template <class T> struct Bloc {
    T* v = nullptr;
    unsigned n = 0;
    explicit Bloc(size_t count)
        : v(count ? static_cast<T*>(mallocC(unsigned(count * sizeof(T)))) : nullptr), n(unsigned(count))
    {
    }
    ~Bloc()
    {
        if (v)
            freeC(v, n * unsigned(sizeof(T)));
    }
    Bloc(const Bloc&) = delete;
    Bloc& operator=(const Bloc&) = delete;
    // An empty block counts as good, because a count of 0 allocates nothing and leaves v null.
    bool ok() const { return n == 0 || v != nullptr; }
};

// The trimming loops of a patch: every polygon of every zone, their point counts and their
// (u, v) pairs.
struct Boucles {
    int nb = 0;
    int* nbp = nullptr;
    double* uv = nullptr;
    unsigned taille = 0; // points in all
    // freeC must be told the sizes, so nb and taille have to match the allocations; charge_boucles
    // leaves each at 0 when its array is missing.
    ~Boucles()
    {
        if (nbp)
            freeC(nbp, unsigned(nb) * sizeof(int));
        if (uv)
            freeC(uv, 2 * taille * sizeof(double));
    }
    bool vide() const { return nb == 0 || taille == 0; }
};

// The contours of the patch as loops (step 3): the error of a failing step, or 0.
int charge_boucles(const CARREAU& car, Boucles& b)
{
    // A patch without contours leaves b empty, which the builders take as untrimmed.
    if (car.nbcl <= 0 || !car.adrnbp || !car.adrlim)
        return 0;
    LPG3 lpg;
    PG3lpginit(&lpg);
    if (const int r = crblim_lpgcl(1, car.nbcl, reinterpret_cast<int*>(car.adrnbp), car.adrlim, &lpg)) {
        PG3lpgfree(&lpg);
        return r;
    }
    int r = preparer_lpgcl_pour_lwk(&lpg);
    LLPG3 zones;
    PG3llpginit(&zones);
    if (!r)
        r = lpgcl_lzon_direct(lpg, &zones);
    PG3lpgfree(&lpg);
    if (!r) {
        // Loops must reach the kit with their sense turned round. For 11, 12 and 13 the exchange
        // of u and v in quadrique does that already; for 14 the exchange comes with 1 - u, which
        // cancels it, and for pole patches there is no exchange, so these are inverted here.
        const bool inverse = car.cas != 11 && car.cas != 12 && car.cas != 13;
        unsigned nb = 0, points = 0;
        for (int z = 0; z < zones.n; z++)
            for (int k = 0; k < zones.l[z].n; k++) {
                if (inverse)
                    PG3pginvert(&zones.l[z].l[k]);
                nb++;
                points += unsigned(zones.l[z].l[k].n);
            }
        if (nb > 0) {
            b.nbp = static_cast<int*>(mallocC(nb * sizeof(int)));
            b.uv = points ? static_cast<double*>(mallocC(2 * points * sizeof(double))) : nullptr;
            b.nb = b.nbp ? int(nb) : 0;
            b.taille = b.uv ? points : 0;
            if (!b.nbp || (points && !b.uv))
                r = MEMOIRE_BOUCLES;
        }
        // k0 and q run on across the zones: loops of 4 and 3 points, even in different zones, give
        // nbp = 4, 3 and seven consecutive pairs in uv.
        for (int z = 0, k0 = 0, q = 0; !r && z < zones.n; z++)
            for (int k = 0; k < zones.l[z].n; k++, k0++) {
                const PG3& pg = zones.l[z].l[k];
                b.nbp[k0] = pg.n;
                for (int i = 0; i < pg.n; i++, q++)
                    b.uv[2 * q] = pg.p[i].x, b.uv[2 * q + 1] = pg.p[i].y;
            }
    }
    PG3llpgfree(&zones);
    return r;
}

LiReference* sortie(void* p) { return static_cast<LiReference*>(p); }

// A pole patch as a B-spline patch (step 4).
int bspline(CARREAU& car, const Boucles& b, void* liprim)
{
    CARREAU nurbs;
    if (const int r = su_alloc_transforme_carreau_nurbs(&car, &nurbs))
        return r;
    const size_t nbp = size_t(nurbs.nbpu) * size_t(nurbs.nbpv);
    Bloc<double> ku(size_t(nurbs.nbnu)), kv(size_t(nurbs.nbnv)), poles(4 * nbp);
    int r = 0;
    // The failure is kept in r instead of being returned here, so that the converted patch is
    // still released below.
    if (!ku.ok() || !kv.ok() || !poles.ok() || !nurbs.adrpts || !nurbs.adrnou || !nurbs.adrnov) {
        r = MEMOIRE_BSPLINE;
    } else {
        std::memcpy(ku.v, nurbs.adrnou, size_t(nurbs.nbnu) * sizeof(double));
        std::memcpy(kv.v, nurbs.adrnov, size_t(nurbs.nbnv) * sizeof(double));
        std::memcpy(poles.v, nurbs.adrpts, 4 * nbp * sizeof(double));
        // The kit is given the order, which is the degree plus one: degree 3 passes 4. The loops
        // go in without rescaling, unlike those of the quadrics.
        const LiPrimitive p = LiPrimitiveCreateBSplinePatch(1, nurbs.nbpu, nurbs.degu + 1, ku.v, 0.0, 1.0, nurbs.nbpv,
                                                            nurbs.degv + 1, kv.v, 0.0, 1.0, poles.v);
        LiPrimitiveSetSidedness(p, 1);
        if (!b.vide())
            LiPrimitiveLinearTrimming(p, b.nb, b.nbp, b.uv);
        *sortie(liprim) = LiPrimitiveReferenceCreate(p);
    }
    su_desalloc_transforme_carreau_nurbs(&nurbs);
    return r;
}

void unitaire(double* v)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is, which avoids a division by zero.
    if (l > 0)
        for (int i = 0; i < 3; i++)
            v[i] /= l;
}

// A sphere, cylinder, cone or torus patch as the kit's quadric (step 5).
void quadrique(const CARREAU& car, Boucles& b, void* liprim)
{
    // The caller must have checked that nine coordinates are present. The distance from p0 to p2
    // is r and from p0 to p1 is h, while the axis is perpendicular to both directions. With p0 =
    // (0, 0, 0), p1 = (0, 5, 0) and p2 = (2, 0, 0), r is 2, h is 5, n is (0, 0, 1) and haut is (0,
    // 0, 5).
    const double* p0 = car.adrpts;
    const double* p1 = car.adrpts + 3;
    const double* p2 = car.adrpts + 6;
    double x[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]}, y[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const double r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    const double h = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    unitaire(x);
    unitaire(y);
    double n[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    unitaire(n);
    const double haut[3] = {p0[0] + h * n[0], p0[1] + h * n[1], p0[2] + h * n[2]};
    auto repere = [&](double u, double v, double* pt) { point_carreau(car, u, v, pt); };
    LiPrimitive p = 0;
    double ref[3];
    const bool limite = !b.vide();
    switch (car.cas) {
    case 11:
        p = LiPrimitiveCreateSphere(p0, r);
        LiPrimitiveSetSidedness(p, 1);
        if (limite) {
            // The section covers -r to r and 360 degrees; its reference point is taken on the
            // patch itself, as in the other cases, each with its own parameters.
            repere(0.5, 0.0, ref);
            LiPrimitiveSectionSphere(p, n, -r, r, ref, 360.0);
        }
        break;
    case 12:
        p = LiPrimitiveCreateCylinder(p0, haut, r);
        LiPrimitiveSetSidedness(p, 1);
        if (limite) {
            repere(0.0, 0.0, ref);
            LiPrimitiveSectionCylinder(p, ref, 360.0);
        }
        break;
    case 13:
        p = LiPrimitiveCreateCone(p0, haut, r, 0.0);
        LiPrimitiveSetSidedness(p, 1);
        if (limite) {
            repere(0.0, 0.0, ref);
            LiPrimitiveSectionCone(p, ref, 360.0);
        }
        break;
    default:
        p = LiPrimitiveCreateTorus(p0, n, h, r);
        LiPrimitiveSetSidedness(p, 1);
        if (limite) {
            repere(0.25, 0.0, ref);
            // From 90 to 449.999 is 359.999 degrees, just short of a full turn.
            LiPrimitiveSectionTorus(p, ref, 360.0, 90.0, 449.999);
        }
    }
    if (limite) {
        _data d{};
        // Without readable bounds the second parameter is taken to run from 0 to 1.
        double v0 = 0, dv = 1;
        if (LiPrimitiveGetProperty(p, LI_PROPERTY_BOUNDS, &d) == LI_STATUS_OK && d.value.p) {
            const double* bornes = static_cast<const double*>(d.value.p);
            v0 = bornes[2], dv = bornes[3] - bornes[2];
        }
        for (unsigned q = 0; q < b.taille; q++) {
            const double u = b.uv[2 * q], v = b.uv[2 * q + 1];
            b.uv[2 * q] = v;
            // The kit's first parameter is the patch's v, and its second is u stretched over the
            // bounds. With bounds 2 to 6, the pair (0.25, 0.5) becomes (0.5, 3), or (0.5, 5) for
            // cas 14, where u runs backwards.
            b.uv[2 * q + 1] = car.cas == 14 ? v0 + (1 - u) * dv : v0 + u * dv;
        }
        LiPrimitiveLinearTrimming(p, b.nb, b.nbp, b.uv);
    }
    *sortie(liprim) = LiPrimitiveReferenceCreate(p);
}

} // namespace

int preparer_lpgcl_pour_lwk(LPG3* lpgcl)
{
    LI drapeaux = Tli0;
    if (const int r = analyser_lpgcl(lpgcl, &drapeaux)) {
        Tlifree(&drapeaux);
        return r;
    }
    // Going from the last contour down keeps the indices still to be visited in step with
    // drapeaux, which is not shortened by an extraction.
    for (int i = lpgcl->n - 1; i >= 0; i--)
        if (i < drapeaux.n && drapeaux.l[i] == 2)
            PG3lpgextract(i, lpgcl);
    Tlifree(&drapeaux);
    return 0;
}

int facet_carreau_zor(CARREAU car, void* ob)
{
    LPH lph;
    PHlphinit(&lph);
    LLPG3 bords;
    PG3llpginit(&bords);
    int r = facettiser_carreau_lim(1, nullptr, car, 0.1, 1, 1, 1, 0, 0.0, 1.0, 0.0, 1.0, 10.0, 10.0, 0.0, -infiniC,
                                   -infiniC, infiniC, infiniC, &lph, &bords);
    // Only the facets are used, so the borders are released at once, whether or not the faceting
    // succeeded.
    PG3llpgfree(&bords);
    if (r) {
        PHlphfree(&lph);
        return r;
    }
    std::vector<LiPrimitive> triangles;
    const int32_t jeton = LI_TOKEN_POSITION;
    for (int k = 0; k < lph.n; k++) {
        const PH& ph = lph.ph[k];
        for (int f = 0; f < ph.nface; f++) {
            if (ph.face[f].n < 1 || ph.face[f].l[0].n < 2)
                continue;
            const int e1 = ph.face[f].l[0].l[0], e2 = ph.face[f].l[0].l[1];
            // Edge numbers start at 1 and carry the sense in their sign; 0 would give index -1 and
            // is refused below.
            const int a1 = std::abs(e1) - 1, a2 = std::abs(e2) - 1;
            if (a1 < 0 || a2 < 0 || a1 >= ph.ledge.n || a2 >= ph.ledge.n)
                continue;
            // The first edge's two ends in the face's sense, then the end of the second edge that
            // the face reaches (an edge with a positive number runs from its first end).
            const PH_EDGE &a = ph.ledge.e[a1], &b = ph.ledge.e[a2];
            // With e1 = 4 on an edge from 7 to 9 and e2 = -2 on an edge from 5 to 9, the second
            // edge is run from 9 to 5 and the points are 7, 9, 5.
            const int s[3] = {e1 > 0 ? a.iv1 : a.iv2, e1 > 0 ? a.iv2 : a.iv1, e2 > 0 ? b.iv2 : b.iv1};
            double pts[9];
            bool bon = true;
            for (int i = 0; i < 3; i++) {
                bon = bon && s[i] >= 0 && s[i] < ph.lvert.n;
                if (bon)
                    pts[3 * i] = ph.lvert.p[s[i]].x, pts[3 * i + 1] = ph.lvert.p[s[i]].y, pts[3 * i + 2] = ph.lvert.p[s[i]].z;
            }
            if (!bon)
                continue;
            _data d{};
            d.type = LI_DATA_TRIPLES;
            d.value.p = pts;
            const LiPrimitive t = LiPrimitiveCreatePolygon(3, 1, &jeton, &d);
            if (!t)
                continue;
            LiPrimitiveSetSidedness(t, 1);
            triangles.push_back(t);
        }
    }
    PHlphfree(&lph);
    if (triangles.empty())
        return 1;
    *sortie(ob) = LiPrimitiveListCreate(int32_t(triangles.size()), triangles.data());
    return 0;
}

int surface_zor_lwk_prim(int pos_bdd, int nch, void* liprim, int nplan)
{
    SURF surf;
    CARREAU lu;
    init_carreau(&lu);
    // These reads only establish that the surface and its patch are readable; the patch built
    // below comes from trans_carreaux.
    const bool ok = nch == -1 ? l_struct_surface(&surf, pos_bdd) && l_carreau_surface(&lu, 0, 0, pos_bdd)
                              : l_struct_surface_grp(&surf, nch, pos_bdd) && l_carreau_surface_grp(&lu, 0, 0, nch, pos_bdd);
    if (!ok)
        return ILLISIBLE;
    CARREAU car;
    double* poles = nullptr;
    if (const int r = nch == -1 ? trans_carreaux(pos_bdd, -1, nplan, &car, &poles)
                                : trans_carreaux(nch, pos_bdd, nplan, &car, &poles))
        return r == 1 ? ILLISIBLE : r;
    // freeC needs the size of the pole array, with one more value per pole when rat is 1. It is
    // worked out before the builders are given car.
    const unsigned taille = unsigned(3 + car.rat) * unsigned(car.nbpu) * unsigned(car.nbpv) * sizeof(double);
    int r = 0;
    // A cas outside these groups builds nothing, returns 0 and leaves liprim untouched.
    if (car.cas == 5) {
        r = facet_carreau_zor(car, liprim);
    } else if ((car.cas >= 1 && car.cas <= 4) || (car.cas >= 11 && car.cas <= 14)) {
        Boucles b;
        r = charge_boucles(car, b);
        if (!r && car.cas <= 4)
            r = bspline(car, b, liprim);
        else if (!r && (3 + car.rat) * car.nbpu * car.nbpv >= 9)
            quadrique(car, b, liprim);
    }
    freeC(poles, taille);
    return r;
}
