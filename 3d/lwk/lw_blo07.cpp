// Polyhedra of the program as one kit mesh of their triangles.
#include "lw_rnd.h"

#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bd_pla.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Reads the point, edge and face arrays of a polyhedron, from a block or from a group member when
// nch is not negative, and makes one mesh from them. Points are copied and projected if needed,
// then each usable face gives a triangle from its first two edges. Temporary arrays belong to Bloc
// objects, so the early returns release them too.
constexpr int MEMOIRE = -1010;

// A block of n T from mallocC, given back on leaving.
template <class T> struct Bloc {
    T* v;
    unsigned n;
    explicit Bloc(size_t count) : v(static_cast<T*>(mallocC(unsigned(count * sizeof(T))))), n(unsigned(count)) {}
    ~Bloc()
    {
        if (v)
            freeC(v, n * unsigned(sizeof(T)));
    }
    Bloc(const Bloc&) = delete;
    Bloc& operator=(const Bloc&) = delete;
};

// The triangle of a face from its first two edges a and b (point numbers), by the first test
// that holds.
void triangle(const int32_t* a, const int32_t* b, uint32_t* t)
{
    // The shared point goes in the middle: edges (4, 7) and (7, 9) give 4, 7, 9, and (4, 7) with
    // (4, 9) give 7, 4, 9. The final branch covers edges that share their second point: (4, 7) and
    // (9, 7) give 4, 7, 9.
    const uint32_t a0 = uint32_t(a[0]), a1 = uint32_t(a[1]), b0 = uint32_t(b[0]), b1 = uint32_t(b[1]);
    if (a0 == b0)
        t[0] = a1, t[1] = a0, t[2] = b1;
    else if (a1 == b0)
        t[0] = a0, t[1] = a1, t[2] = b1;
    else if (a0 == b1)
        t[0] = a1, t[1] = a0, t[2] = b0;
    else
        t[0] = a0, t[1] = a1, t[2] = b0;
}

} // namespace

int lwk_transf_polyhedres(int ind_bdd, int nch, void* ob, int nplan)
{
    int nbs = 0, nba = 0, nbf = 0;
    void *s = nullptr, *a = nullptr, *f = nullptr;
    const bool lu = nch < 0 ? l_adrpol(0, &nbs, &s, ind_bdd) && l_adrpol(1, &nba, &a, ind_bdd) &&
                                  l_adrpol(2, &nbf, &f, ind_bdd)
                            : l_adrpol_grp(0, &nbs, &s, nch, ind_bdd) && l_adrpol_grp(1, &nba, &a, nch, ind_bdd) &&
                                  l_adrpol_grp(2, &nbf, &f, nch, ind_bdd);
    if (!lu || !s || !a || !f || nbs < 3 || nba < 3 || nbf < 1)
        return 1;
    const int plan = nch < 0 ? l_plan(ind_bdd) : l_plan_grp(nch, ind_bdd);
    const auto* aretes = static_cast<const int32_t*>(a);
    const auto* faces = static_cast<const int32_t*>(f);
    Bloc<double> pts(3 * size_t(nbs));
    Bloc<uint32_t> sommets{3 * size_t(nbf)}, comptes{static_cast<size_t>(nbf)};
    if (!pts.v || !sommets.v || !comptes.v)
        return MEMOIRE;
    // The projection below then changes the copy and not the array that was read.
    std::memcpy(pts.v, s, 3 * size_t(nbs) * sizeof(double));
    int erreur = 0;
    if (validite_projection(nplan, plan, &erreur))
        proj_3d(nbs, pts.v);
    // A face whose edge or point lies outside the arrays makes no triangle.
    int32_t n = 0;
    for (int k = 0; k < nbf; k++) {
        // Faces hold offsets into the edge array, two values to an edge, and edges hold offsets
        // into the coordinates, three to a point. An e1 of 6 thus reads entries 6 and 7, and an
        // entry of 12 there means point 4.
        const int32_t e1 = faces[3 * k], e2 = faces[3 * k + 1];
        if (e1 < 0 || e2 < 0 || e1 + 1 >= 2 * nba || e2 + 1 >= 2 * nba)
            continue;
        const int32_t pa[2] = {aretes[e1] / 3, aretes[e1 + 1] / 3}, pb[2] = {aretes[e2] / 3, aretes[e2 + 1] / 3};
        bool bon = true;
        for (int32_t q : {pa[0], pa[1], pb[0], pb[1]})
            bon = bon && q >= 0 && q < nbs;
        if (!bon)
            continue;
        // n advances only for accepted faces, so the triangles stay packed and n is the mesh's
        // face count.
        triangle(pa, pb, &sommets.v[3 * n]);
        comptes.v[n++] = 3;
    }
    if (n == 0)
        return 1;
    const int32_t jeton = LI_TOKEN_POSITION;
    _data d{};
    d.type = LI_DATA_TRIPLES;
    d.value.p = pts.v;
    const LiPrimitive m = LiPrimitiveCreateMesh(n, nullptr, comptes.v, sommets.v, 1, &jeton, &d);
    LiPrimitiveSetSidedness(m, 1);
    *static_cast<LiReference*>(ob) = LiPrimitiveReferenceCreate(m);
    // The mesh is already in ob here, whatever code validite_projection left in erreur.
    return erreur;
}
