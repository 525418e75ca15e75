// Interim readers of the block material record and of its composite parts.
#include "ge_interim_38c.h"

#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bdd.h"

#include <algorithm>
#include <cstring>

namespace {

// Edges 0 to 11 by their corners; faces by their corners.
constexpr int ARETES[12][2] = {{3, 2}, {2, 6}, {7, 6}, {3, 7}, {0, 1}, {0, 4},
                               {4, 5}, {1, 5}, {2, 1}, {3, 0}, {7, 4}, {6, 5}};
// The corners go round the face, so neighbours in a row, the last and first included, are joined
// by an edge of ARETES.
constexpr int FACES[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};

GLOBALE* bloc_de(int type, int32_t nb, void* v)
{
    return type == GLO_GLOBALE && nb >= 1 && v ? static_cast<GLOBALE*>(v) : nullptr;
}

// The nested material block of element n (member i of group g when i >= 0), or null.
GLOBALE* matiere(int i, int n)
{
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    const int ok = i < 0 ? (tes_spe(n) && l_tout_adrspe(1, 0, &type, &nb, &v, n))
                         : (tes_spe_grp(i, n) && l_tout_adrspe_grp(1, 0, &type, &nb, &v, i, n));
    return ok ? bloc_de(type, nb, v) : nullptr;
}

// Field k of a nested block when it holds values of that type.
void* champ(const GLOBALE* b, int k, int type, int* nb)
{
    *nb = 0;
    if (!b || b->nbt <= k || b->typ[k] != type || !b->chp[k])
        return nullptr;
    *nb = b->nbe[k];
    return b->chp[k];
}

// Takes the flags from field 1 and the corner pairs of the additional edges from field 3. On
// success extra may still be null, but nb then does not exceed 12.
int aretes(const GLOBALE* b, int* nb, int16_t** extra, unsigned char** bits)
{
    *nb = 0;
    *extra = nullptr;
    *bits = static_cast<unsigned char*>(champ(b, 1, GLO_OCTET, nb));
    if (!*bits)
        return 0;
    // With 15 flags, 3 additional edges need 6 values; if field 3 holds 4, nb becomes 12 + 2 = 14.
    int nx = 0;
    auto* x = static_cast<int16_t*>(champ(b, 3, GLO_INT2, &nx));
    // Flags beyond the twelve edges need their pair of corners; missing pairs are not edges.
    if (*nb > 12 && nx < 2 * (*nb - 12))
        *nb = 12 + (x ? nx / 2 : 0);
    *extra = x;
    return 1;
}

}  // namespace

// The field counts doubles, so 24 values give 8 points. The pointer returned leads into the record
// itself, not to a copy.
int lit_points_matiere_bloc_membre(int* nb, double** pts, int i, int n)
{
    *nb = 0;
    *pts = nullptr;
    int k = 0;
    void* v = champ(matiere(i, n), 0, GLO_REEL8, &k);
    if (!v || k < 3)
        return 0;
    *nb = k / 3;
    *pts = static_cast<double*>(v);
    return 1;
}

int lit_adr_liste_points_matiere_bloc(int* nb, double** pts, int n)
{
    return lit_points_matiere_bloc_membre(nb, pts, -1, n);
}

int lit_adrs_aretes_bits_matiere_bloc(int* nb, int16_t** extra, unsigned char** bits, int n)
{
    return aretes(matiere(-1, n), nb, extra, bits);
}

int lit_adrs_aretes_bits_matiere_bloc_grp(int* nb, int16_t** extra, unsigned char** bits, int i, int g)
{
    return aretes(matiere(i, g), nb, extra, bits);
}

// nbpts and nbar bring in the room in pts and bits and take out the counts copied. They are saved
// and zeroed first, so a refused part leaves both at 0, with the colour and style untouched.
int lit_caracs_composite_bloc(int* couleur, int* style, int* nbpts, double* pts, int* nbar,
                              unsigned char* bits, int part, int n)
{
    const int place_pts = *nbpts, place_ar = *nbar;
    *nbpts = *nbar = 0;
    if (part < 0 || part >= max_cps(n))
        return 0;
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    if (!l_tout_adrcps(1, part, &type, &nb, &v, n))
        return 0;
    // A record of another kind gives null here, which champ accepts and passes on as null fields,
    // so the single test below covers both cases.
    const GLOBALE* b = bloc_de(type, nb, v);
    int nc = 0, ns = 0, np = 0, na = 0;
    const auto* c = static_cast<const int32_t*>(champ(b, 0, GLO_INT4, &nc));
    const auto* s = static_cast<const int32_t*>(champ(b, 1, GLO_INT4, &ns));
    const auto* p = static_cast<const double*>(champ(b, 2, GLO_REEL8, &np));
    const auto* a = static_cast<const unsigned char*>(champ(b, 3, GLO_OCTET, &na));
    if (!c || !s || !p || !a || nc < 1 || ns < 1)
        return 0;
    *couleur = c[0];
    *style = s[0];
    *nbpts = std::min(np / 3, place_pts);
    // With 30 values stored and room for 8 points, min(10, 8) copies 8 points, or 24 doubles.
    memcpy(pts, p, size_t(*nbpts) * 3 * sizeof(double));
    *nbar = std::min(na, place_ar);
    memcpy(bits, a, size_t(*nbar));
    return 1;
}

// Finds the edge that leaves the face at the given corner; fin tells which end of the edge that
// corner is. Face 0, position 0 is corner 3: edges 0 and 3 stay on the face, so edge 9, {3, 0}, is
// returned with fin 0. Bad arguments give -1.
int arete_perpendiculaire_face(int face, int position, int* fin)
{
    *fin = 0;
    if (face < 0 || face > 5 || position < 0 || position > 3)
        return -1;
    const int* f = FACES[face];
    const int c = f[position];
    auto sur_face = [f](int k) { return k == f[0] || k == f[1] || k == f[2] || k == f[3]; };
    for (int a = 0; a < 12; a++) {
        const int u = ARETES[a][0], v = ARETES[a][1];
        // The other end must lie off the face, which excludes the two border edges meeting at the
        // corner.
        if ((u == c && !sur_face(v)) || (v == c && !sur_face(u))) {
            *fin = u == c ? 0 : 1;
            return a;
        }
    }
    return -1;
}
