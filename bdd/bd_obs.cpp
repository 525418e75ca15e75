// Obstacles: the OBSTACLE record, its comparison and copy, its layout as a record of kind 3 of
// the environment with its counted placements, and the add-or-merge of obstacles.
#include <cmath>
#include <cstring>

#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_obs.h"

namespace {

// Absolute tolerances per value: the first for the entries of fca, the second for points and
// normals.
const double TOL_FCA = 1e-7;
const double TOL_POINT = 0.0001;

// Sum of n non-negative counts, or -1 for a negative count, a missing array or an overflow of the
// coordinates (3 a point) that a field can hold.
int64_t somme(const int32_t* v, int32_t n)
{
    if (n < 0 || (n > 0 && !v))
        return -1;
    int64_t s = 0;
    for (int32_t k = 0; k < n; k++) {
        if (v[k] < 0)
            return -1;
        s += v[k];
        // Tested after each addition: a sum of 715827882 passes, as 3 times it is 2147483646, and
        // one more is refused. The 64-bit sum cannot overflow in between.
        if (3 * s > INT32_MAX)
            return -1;
    }
    return s;
}

// Number of values of field f when it has the type (or no value), else -1.
int32_t nb_champ(const GLOBALE* g, int f, int type)
{
    if (!g || g->nbt <= f)
        return -1;
    // An empty field gives 0 whatever its type, so callers can tell "nothing stored" from "wrong
    // type or missing array", which gives -1.
    if (g->nbe[f] <= 0)
        return 0;
    return g->typ[f] == type && g->chp[f] ? g->nbe[f] : -1;
}

// A field of nb values of the type, copied from src when given; 0 on shortage.
bool fait_champ(GLOBALE* g, int f, int type, int64_t nb, const void* src)
{
    g->typ[f] = (int16_t)type;
    if (nb > INT32_MAX || !alloue_champs_globale((int32_t)nb, type, &g->chp[f]))
        return false;
    // The count is stored only after the allocation succeeded. With a null src the values stay as
    // the allocation left them; fait_obstacle uses this for the slot blocks, which it fills in
    // place afterwards.
    g->nbe[f] = (int32_t)nb;
    if (nb > 0 && src)
        std::memcpy(g->chp[f], src, (size_t)nb * (size_t)determine_taille_globale(type));
    return true;
}

// --- placements: stored with their origin references as counted element slots ---

void relache_mtx(const MTXCONV* m)
{
    // A negative reference means no element and has no count to lower.
    if (m->ori.p0 >= 0)
        d_compt_enr(m->ori.p0);
    if (m->ori.p1 >= 0)
        d_compt_enr(m->ori.p1);
}

void range_mtx(MTXCONV* dest, const MTXCONV* m)
{
    *dest = *m;
    // Element numbers become record slots, which is how the block keeps them; l_struct_obs_mtx
    // turns them back. What dest held before is not released here, so the caller must do that from
    // a copy.
    dest->ori.p0 = num_vers_enr_elt(m->ori.p0);
    dest->ori.p1 = num_vers_enr_elt(m->ori.p1);
    if (dest->ori.p0 >= 0)
        i_compt_enr(dest->ori.p0);
    if (dest->ori.p1 >= 0)
        i_compt_enr(dest->ori.p1);
}

// The stored form of init_mtxconv: no references, the identity.
void vide_mtx(MTXCONV* m)
{
    std::memset(m, 0, sizeof *m);
    // The -1 is needed after the zeroing: a reference of 0 would be taken for slot 0 and its count
    // lowered by relache_mtx.
    m->ori.p0 = m->ori.p1 = -1;
    m->mat[0] = m->mat[4] = m->mat[8] = 1.0;
}

// --- layout ---

struct Slot {
    // Number of contours, which is the common length of the per-contour arrays of the slot.
    int32_t n;
    int64_t p;  // points of the slot
};

// Reads the counts of a contour-slot block; false when its fields disagree.
bool slot_valide(const GLOBALE* s, Slot* r)
{
    r->n = 0;
    r->p = 0;
    // A slot block without fields is a slot without contours, not an error; l_struct_obs skips it
    // in the same way.
    if (s->nbt == 0)
        return true;
    if (s->nbt < OBS_SLOT_NB_CHAMPS)
        return false;
    int32_t n = nb_champ(s, OBS_SLOT_NBP, GLO_INT4);
    // The reader takes its count from OBS_SLOT_NBP alone, so the other per-contour arrays must
    // have exactly that length.
    if (n < 0 || nb_champ(s, OBS_SLOT_COU, GLO_COUL) != n || nb_champ(s, OBS_SLOT_TRA, GLO_INT2) != n ||
        nb_champ(s, OBS_SLOT_LAY, GLO_INT2) != n || nb_champ(s, OBS_SLOT_FRC, GLO_INT2) != n)
        return false;
    int64_t p = somme((const int32_t*)s->chp[OBS_SLOT_NBP], n);
    int32_t np = nb_champ(s, OBS_SLOT_PTS, GLO_REEL8);
    // Counts of 4 and 3 need at least 21 reals. A longer array is accepted, a shorter one is not.
    if (p < 0 || np < 3 * p)
        return false;
    r->n = n;
    r->p = p;
    return true;
}

// Copied byte by byte out of a char array, which asks nothing of its alignment. The index is not
// checked: callers have tested the field's count.
int16_t lit_i2(const GLOBALE* g, int f, int k)
{
    int16_t v;
    std::memcpy(&v, g->chp[f] + k * sizeof(int16_t), sizeof v);
    return v;
}

// Whether the block holds an obstacle whose counts agree, so that every array read from it holds
// what its counts say.
bool bloc_obstacle(const GLOBALE* g)
{
    if (!g || g->nbt < OBS_NB_CHAMPS || nb_champ(g, OBS_ENT, GLO_INT2) < 2 || nb_champ(g, OBS_NOM, GLO_TXT80) < 1 ||
        nb_champ(g, OBS_FCA, GLO_REEL8) < NB_FCA_OBS || nb_champ(g, OBS_SLOTS, GLO_GLOBALE) != NB_SLOTS_OBS ||
        nb_champ(g, OBS_MTX, GLO_MTXCONV) < 0)
        return false;
    const GLOBALE* slots = (const GLOBALE*)g->chp[OBS_SLOTS];
    // The slots are checked before the faces; nb_champ has already shown that exactly NB_SLOTS_OBS
    // blocks are there to index.
    for (int k = 0; k < NB_SLOTS_OBS; k++) {
        Slot s;
        if (!slot_valide(&slots[k], &s))
            return false;
    }
    // The second short of OBS_ENT gives the length of the three arrays tested next; 0 agrees with
    // arrays that hold nothing.
    int32_t nbg = lit_i2(g, OBS_ENT, 1);
    if (nbg < 0 || nb_champ(g, OBS_NPG, GLO_INT4) != nbg || nb_champ(g, OBS_NPN, GLO_INT4) != nbg ||
        nb_champ(g, OBS_FCE, GLO_INT2) != nbg)
        return false;
    int64_t sg = somme((const int32_t*)g->chp[OBS_NPG], nbg);
    int64_t sn = somme((const int32_t*)g->chp[OBS_NPN], nbg);
    // sg and sn are tested first, since the -1 of a bad sum would make the length tests pass.
    return sg >= 0 && sn >= 0 && nb_champ(g, OBS_POL, GLO_REEL8) >= 3 * sg &&
           nb_champ(g, OBS_NOR, GLO_REEL8) >= 3 * sn;
}

// What the writer and the copy rely on: counts that are not negative, sums that fit, and an array
// wherever a count asks for one. A null array with a count of 0 is accepted.
bool obstacle_valide(const OBSTACLE* o)
{
    // nbg is kept as a 16-bit value in OBS_ENT, hence its upper limit of INT16_MAX.
    if (o->nbg < 0 || o->nbg > INT16_MAX || o->nbt < 0 || (o->nbt > 0 && !o->mtx))
        return false;
    for (int k = 0; k < NB_SLOTS_OBS; k++) {
        int32_t n = o->nbc[k];
        if (somme(o->nbp[k], n) < 0 ||
            (n > 0 && (!o->cou[k] || !o->tra[k] || !o->lay[k] || !o->frc[k])))
            return false;
        if (somme(o->nbp[k], n) > 0 && !o->pts[k])
            return false;
    }
    int64_t sg = somme(o->npg, o->nbg), sn = somme(o->npn, o->nbg);
    return sg >= 0 && sn >= 0 && (o->nbg == 0 || o->fce) && (sg == 0 || o->pol) && (sn == 0 || o->nor);
}

// Writes slot k of o into an empty block. o must have passed obstacle_valide, so that the point
// sum is not the -1 of a bad count.
bool fait_slot(GLOBALE* s, const OBSTACLE* o, int k)
{
    int32_t n = o->nbc[k];
    int64_t p = somme(o->nbp[k], n);
    if (!alloue_stucture_globale(OBS_SLOT_NB_CHAMPS, s))
        return false;
    return fait_champ(s, OBS_SLOT_NBP, GLO_INT4, n, o->nbp[k]) &&
           fait_champ(s, OBS_SLOT_PTS, GLO_REEL8, 3 * p, o->pts[k]) &&
           fait_champ(s, OBS_SLOT_COU, GLO_COUL, n, o->cou[k]) &&
           fait_champ(s, OBS_SLOT_TRA, GLO_INT2, n, o->tra[k]) &&
           fait_champ(s, OBS_SLOT_LAY, GLO_INT2, n, o->lay[k]) &&
           fait_champ(s, OBS_SLOT_FRC, GLO_INT2, n, o->frc[k]);
}

// Builds the whole record in an empty block; false on shortage (the block then holds a
// consistent part of it).
bool fait_obstacle(GLOBALE* g, const OBSTACLE* o)
{
    if (!alloue_stucture_globale(OBS_NB_CHAMPS, g))
        return false;
    // Both values are narrowed to shorts, the form in which lit_i2 reads them back.
    int16_t ent[2] = {(int16_t)o->typ, (int16_t)o->nbg};
    if (!fait_champ(g, OBS_ENT, GLO_INT2, 2, ent) || !fait_champ(g, OBS_NOM, GLO_TXT80, 1, o->nom) ||
        !fait_champ(g, OBS_FCA, GLO_REEL8, NB_FCA_OBS, o->fca) ||
        !fait_champ(g, OBS_SLOTS, GLO_GLOBALE, NB_SLOTS_OBS, nullptr))
        return false;
    GLOBALE* slots = (GLOBALE*)g->chp[OBS_SLOTS];
    for (int k = 0; k < NB_SLOTS_OBS; k++)
        if (!fait_slot(&slots[k], o, k))
            return false;
    int64_t sg = somme(o->npg, o->nbg), sn = somme(o->npn, o->nbg);
    if (!fait_champ(g, OBS_NPG, GLO_INT4, o->nbg, o->npg) || !fait_champ(g, OBS_POL, GLO_REEL8, 3 * sg, o->pol) ||
        !fait_champ(g, OBS_NPN, GLO_INT4, o->nbg, o->npn) || !fait_champ(g, OBS_NOR, GLO_REEL8, 3 * sn, o->nor) ||
        !fait_champ(g, OBS_FCE, GLO_INT2, o->nbg, o->fce))
        return false;
    // The field starts with no entry and grows one placement at a time through e_struct_obs_mtx,
    // because that path converts the element references and counts them; a plain copy of the array
    // would do neither.
    if (!fait_champ(g, OBS_MTX, GLO_MTXCONV, 0, nullptr))
        return false;
    for (int32_t k = 0; k < o->nbt; k++)
        if (!e_struct_obs_mtx(g, &o->mtx[k], k))
            return false;
    return true;
}

// With n at 0 or below the arrays are not touched and the answer is true, so null arrays of empty
// obstacles compare equal.
bool egaux(const double* a, const double* b, int64_t n, double tol)
{
    for (int64_t k = 0; k < n; k++)
        if (std::fabs(a[k] - b[k]) > tol)
            return false;
    return true;
}

// Exact comparison for counts and attributes; like egaux it does not read the arrays when n is 0.
template <class T>
bool memes(const T* a, const T* b, int32_t n)
{
    for (int32_t k = 0; k < n; k++)
        if (a[k] != b[k])
            return false;
    return true;
}

// Length of a name up to its first '|'.
size_t prefixe(const char* nom)
{
    // Gives 4 for "wall|3" and the whole length when there is no bar. The size test comes first,
    // so a name filling its field without a NUL is not read past its end.
    size_t lg = 0;
    while (lg < sizeof(OBSTACLE::nom) && nom[lg] && nom[lg] != '|')
        lg++;
    return lg;
}

// A copy of n values of `taille` bytes into a new tracked array; false on shortage.
template <class T>
bool duplique(T** dest, const T* src, int64_t n)
{
    *dest = nullptr;
    // Nothing to copy counts as success and leaves a null pointer.
    if (n <= 0)
        return true;
    *dest = (T*)mallocC((unsigned int)((size_t)n * sizeof(T)));
    if (!*dest)
        return false;
    std::memcpy(*dest, src, (size_t)n * sizeof(T));
    return true;
}

template <class T>
void libere(T** p, int64_t n)
{
    // freeC is given the byte size of the allocation, so n must be the count the array was made
    // with. The pointer is cleared in either case.
    if (*p && n > 0)
        freeC(*p, (unsigned int)((size_t)n * sizeof(T)));
    *p = nullptr;
}

GLOBALE* obs_env(int i)
{
    GLOBALE* g;
    return lit_glo_env(ENV_OBSTACLE, &g, i) ? g : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Record level

int init_obstacle(OBSTACLE* o)
{
    // Zero counts with null arrays form the empty obstacle, the state from which copie_obstacle
    // and l_struct_obs start filling.
    std::memset(o, 0, sizeof *o);
    return 0;
}

// Returns 1 for a match. The type and entries 6 to 8 of fca count in every mode. The minimum mode
// then looks only at the name up to its first bar; the others compare the whole geometry, and the
// complete mode the full name as well. Placements take no part, since maj_obstacle_env_gen adds
// them to the record it finds.
int comp_obstacle(int mode, const OBSTACLE* a, const OBSTACLE* b)
{
    if (a->typ != b->typ || !egaux(a->fca + 6, b->fca + 6, 3, TOL_FCA))
        return 0;
    if (mode == COMP_OBS_MINIMUM) {
        size_t la = prefixe(a->nom), lb = prefixe(b->nom);
        return la == lb && std::memcmp(a->nom, b->nom, la) == 0 ? 1 : 0;
    }
    if (mode == COMP_OBS_COMPLET && std::strncmp(a->nom, b->nom, sizeof a->nom) != 0)
        return 0;
    // The contour counts are compared first: the loop below reads both obstacles with the counts
    // of a.
    if (!memes(a->nbc, b->nbc, NB_SLOTS_OBS) || !egaux(a->fca, b->fca, 6, TOL_FCA))
        return 0;
    for (int k = 0; k < NB_SLOTS_OBS; k++) {
        int32_t n = a->nbc[k];
        if (!memes(a->nbp[k], b->nbp[k], n) || !memes(a->cou[k], b->cou[k], n) || !memes(a->tra[k], b->tra[k], n) ||
            !memes(a->lay[k], b->lay[k], n) || !memes(a->frc[k], b->frc[k], n))
            return 0;
        // The point counts were found equal just above, so the sum taken from a also gives the
        // length of the points of b.
        if (!egaux(a->pts[k], b->pts[k], 3 * somme(a->nbp[k], n), TOL_POINT))
            return 0;
    }
    // The order of the tests matters: once nbg agrees, the face arrays have one length, and once
    // npg and npn agree, so do the coordinates compared next.
    if (a->nbg != b->nbg || !memes(a->fce, b->fce, a->nbg) || !memes(a->npg, b->npg, a->nbg) ||
        !memes(a->npn, b->npn, a->nbg))
        return 0;
    if (!egaux(a->pol, b->pol, 3 * somme(a->npg, a->nbg), TOL_POINT) ||
        !egaux(a->nor, b->nor, 3 * somme(a->npn, a->nbg), TOL_POINT))
        return 0;
    return 1;
}

// For obstacles whose arrays come from the tracked allocator, as copie_obstacle makes them. One
// filled by l_struct_obs points into its record and must not be passed here.
int libere_obstacle(OBSTACLE* o)
{
    for (int k = 0; k < NB_SLOTS_OBS; k++) {
        int32_t n = o->nbc[k];
        // The points go before nbp, because their size is computed from it.
        libere(&o->pts[k], 3 * somme(o->nbp[k], n));
        libere(&o->nbp[k], n);
        libere(&o->cou[k], n);
        libere(&o->tra[k], n);
        libere(&o->lay[k], n);
        libere(&o->frc[k], n);
    }
    // Again the coordinates first: their sizes come from npg and npn, released just after.
    libere(&o->pol, 3 * somme(o->npg, o->nbg));
    libere(&o->nor, 3 * somme(o->npn, o->nbg));
    libere(&o->npg, o->nbg);
    libere(&o->npn, o->nbg);
    libere(&o->fce, o->nbg);
    libere(&o->mtx, o->nbt);
    // Back to the empty obstacle, so a second call finds nothing to release.
    return init_obstacle(o);
}

// Deep copy of the geometry, name and attributes; the result belongs to the caller, who releases
// it with libere_obstacle. Placements are not copied: dest keeps nbt 0 and a null mtx.
int copie_obstacle(OBSTACLE* dest, const OBSTACLE* source)
{
    init_obstacle(dest);
    if (!obstacle_valide(source))
        return ERR_OBS_MEMOIRE;
    std::memcpy(dest->nom, source->nom, sizeof dest->nom);
    dest->typ = source->typ;
    std::memcpy(dest->fca, source->fca, sizeof dest->fca);
    bool ok = true;
    for (int k = 0; k < NB_SLOTS_OBS && ok; k++) {
        int32_t n = source->nbc[k];
        dest->nbc[k] = n;
        ok = duplique(&dest->nbp[k], source->nbp[k], n) && duplique(&dest->cou[k], source->cou[k], n) &&
             duplique(&dest->tra[k], source->tra[k], n) && duplique(&dest->lay[k], source->lay[k], n) &&
             duplique(&dest->frc[k], source->frc[k], n) &&
             duplique(&dest->pts[k], source->pts[k], 3 * somme(source->nbp[k], n));
    }
    if (ok) {
        int32_t g = source->nbg;
        dest->nbg = g;
        ok = duplique(&dest->fce, source->fce, g) && duplique(&dest->npg, source->npg, g) &&
             duplique(&dest->pol, source->pol, 3 * somme(source->npg, g)) && duplique(&dest->npn, source->npn, g) &&
             duplique(&dest->nor, source->nor, 3 * somme(source->npn, g));
    }
    if (!ok) {
        // libere sizes every array by the counts copied so far; those not made yet are null.
        libere_obstacle(dest);
        return ERR_OBS_MEMOIRE;
    }
    return 1;
}

// The new record is built aside and replaces the block's content only once whole, so that a
// shortage keeps the former record and an obstacle read from this very block can be written back.
int e_struct_obs(GLOBALE* glo, OBSTACLE* o)
{
    if (!glo || !o || !obstacle_valide(o))
        return 0;
    // Starts zeroed, so a build that fails early still leaves a block that can be released.
    GLOBALE neuf{};
    if (!fait_obstacle(&neuf, o)) {
        desalloue_stucture_globale(&neuf);
        return 0;
    }
    // From here nothing can fail: the former content is released and the block takes over the
    // arrays of neuf, which is therefore not released itself.
    desalloue_stucture_globale(glo);
    *glo = neuf;
    return 1;
}

// The arrays of o are not copies: they point into the record and hold only until it is rewritten
// or released. o is the empty obstacle when 0 is returned.
int l_struct_obs(GLOBALE* glo, OBSTACLE* o)
{
    init_obstacle(o);
    if (!glo || glo->nbt == 0 || !bloc_obstacle(glo))
        return 0;
    o->typ = lit_i2(glo, OBS_ENT, 0);
    o->nbg = lit_i2(glo, OBS_ENT, 1);
    std::memcpy(o->nom, glo->chp[OBS_NOM], sizeof o->nom);
    // The stored name may fill its 80 bytes, so the last one is forced to NUL.
    o->nom[sizeof o->nom - 1] = 0;
    std::memcpy(o->fca, glo->chp[OBS_FCA], sizeof o->fca);
    const GLOBALE* slots = (const GLOBALE*)glo->chp[OBS_SLOTS];
    for (int k = 0; k < NB_SLOTS_OBS; k++) {
        const GLOBALE* s = &slots[k];
        if (s->nbt == 0)
            continue;
        o->nbc[k] = s->nbe[OBS_SLOT_NBP];
        o->nbp[k] = (int32_t*)s->chp[OBS_SLOT_NBP];
        o->pts[k] = (double*)s->chp[OBS_SLOT_PTS];
        o->cou[k] = (int32_t*)s->chp[OBS_SLOT_COU];
        o->tra[k] = (int16_t*)s->chp[OBS_SLOT_TRA];
        o->lay[k] = (int16_t*)s->chp[OBS_SLOT_LAY];
        o->frc[k] = (int16_t*)s->chp[OBS_SLOT_FRC];
    }
    o->npg = (int32_t*)glo->chp[OBS_NPG];
    o->pol = (double*)glo->chp[OBS_POL];
    o->npn = (int32_t*)glo->chp[OBS_NPN];
    o->nor = (double*)glo->chp[OBS_NOR];
    o->fce = (int16_t*)glo->chp[OBS_FCE];
    // Only the number of placements is given. They are fetched one by one with l_struct_obs_mtx,
    // and e_struct_obs refuses the obstacle as long as nbt is above 0 and mtx is null.
    o->nbt = glo->nbe[OBS_MTX];
    o->mtx = nullptr;
    return 1;
}

int e_struct_obs_mtx(GLOBALE* glo, MTXCONV* m, int k)
{
    // INT32_MAX is refused because the new count k + 1 would overflow.
    if (!glo || !m || k < 0 || k == INT32_MAX || nb_champ(glo, OBS_MTX, GLO_MTXCONV) < 0)
        return 0;
    int32_t n = glo->nbe[OBS_MTX];
    // Writing past the end makes the entries in between: with 2 placements and k at 4, entries 2,
    // 3 and 4 become identities without references, then 4 is written. Releasing such an entry
    // below does nothing.
    if (k >= n) {
        if (!realloue_champs_globale(n, k + 1, GLO_MTXCONV, &glo->chp[OBS_MTX]))
            return 0;
        MTXCONV* t = (MTXCONV*)glo->chp[OBS_MTX];
        for (int32_t p = n; p <= k; p++)
            vide_mtx(&t[p]);
        glo->typ[OBS_MTX] = GLO_MTXCONV;
        glo->nbe[OBS_MTX] = k + 1;
    }
    MTXCONV* place = (MTXCONV*)glo->chp[OBS_MTX] + k;
    // The new references are counted before the old ones are released, so that a placement
    // rewritten with the same elements never sees their count reach 0.
    MTXCONV ancien = *place;
    range_mtx(place, m);
    relache_mtx(&ancien);
    return 1;
}

// Gives placement k with its origins as element numbers again, the reverse of range_mtx. No count
// changes, since m is a plain copy.
int l_struct_obs_mtx(GLOBALE* glo, MTXCONV* m, int k)
{
    if (!glo || !m || k < 0 || nb_champ(glo, OBS_MTX, GLO_MTXCONV) <= k)
        return 0;
    const MTXCONV* place = (const MTXCONV*)glo->chp[OBS_MTX] + k;
    *m = *place;
    m->ori.p0 = enr_vers_num_elt(place->ori.p0);
    m->ori.p1 = enr_vers_num_elt(place->ori.p1);
    return 1;
}

int a_struct_obs_mtx(GLOBALE* glo, int k)
{
    if (!glo || k < 0 || nb_champ(glo, OBS_MTX, GLO_MTXCONV) <= k)
        return 0;
    int32_t n = glo->nbe[OBS_MTX];
    MTXCONV* t = (MTXCONV*)glo->chp[OBS_MTX];
    // Released before the shift overwrites the entry: with 4 placements and k at 1, the entries 2
    // and 3 move down by one.
    relache_mtx(&t[k]);
    std::memmove(&t[k], &t[k + 1], (size_t)(n - 1 - k) * sizeof(MTXCONV));
    // The last entry is now a duplicate: without references, the shrink releases nothing.
    vide_mtx(&t[n - 1]);
    if (!realloue_champs_globale(n, n - 1, GLO_MTXCONV, &glo->chp[OBS_MTX]))
        return 0;
    glo->nbe[OBS_MTX] = n - 1;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Environment level

int tes_obs_env(void)
{
    return tes_glo_env(ENV_OBSTACLE);
}

// nb is the new total number of obstacles, not a number to add.
int cre_obs_env(int nb)
{
    return cre_glo_env(ENV_OBSTACLE, nb, nullptr);
}

int sup_obs_env(void)
{
    return tes_obs_env() > 0 ? sup_glo_env(ENV_OBSTACLE) : 0;
}

int e_struct_obs_env(OBSTACLE* o, int i)
{
    GLOBALE* g = obs_env(i);
    return g ? e_struct_obs(g, o) : 0;
}

// o is emptied first, so a caller that ignores a 0 finds zero counts rather than old values.
int l_struct_obs_env(OBSTACLE* o, int i)
{
    init_obstacle(o);
    GLOBALE* g = obs_env(i);
    return g ? l_struct_obs(g, o) : 0;
}

int a_struct_obs_env(int i)
{
    return ann_glo_env(ENV_OBSTACLE, i);
}

int e_struct_obs_mtx_env(MTXCONV* m, int k, int i)
{
    GLOBALE* g = obs_env(i);
    return g ? e_struct_obs_mtx(g, m, k) : 0;
}

int l_struct_obs_mtx_env(MTXCONV* m, int k, int i)
{
    init_mtxconv(m);
    GLOBALE* g = obs_env(i);
    return g ? l_struct_obs_mtx(g, m, k) : 0;
}

int a_struct_obs_mtx_env(int k, int i)
{
    GLOBALE* g = obs_env(i);
    return g ? a_struct_obs_mtx(g, k) : 0;
}

int e_nom_struct_obs_env(int i, const char* nom)
{
    GLOBALE* g = obs_env(i);
    if (!g || !nom || nb_champ(g, OBS_NOM, GLO_TXT80) < 1)
        return 0;
    // Kept NUL-terminated: at most 79 characters.
    std::memset(g->chp[OBS_NOM], 0, sizeof(OBSTACLE::nom));
    std::strncpy(g->chp[OBS_NOM], nom, sizeof(OBSTACLE::nom) - 1);
    return 1;
}

// Index of the first obstacle bearing this name whose record can be read, with o pointing into it,
// or -1 with o empty. Names are compared over the whole field, including what follows a bar.
int l_struct_nom_obs_env(OBSTACLE* o, const char* nom)
{
    init_obstacle(o);
    if (!nom)
        return -1;
    int nb = tes_obs_env();
    for (int i = 0; i < nb; i++) {
        GLOBALE* g = obs_env(i);
        if (!g)
            return -1;
        if (nb_champ(g, OBS_NOM, GLO_TXT80) >= 1 && std::strncmp(g->chp[OBS_NOM], nom, sizeof o->nom) == 0 &&
            l_struct_obs(g, o))
            return i;
    }
    init_obstacle(o);
    return -1;
}

// Returns the index of the obstacle that received the placements of o, or that was added for it,
// and -1 on failure. The first match in index order wins.
int maj_obstacle_env_gen(int mode, OBSTACLE* o)
{
    if (!o || o->nbt < 0 || (o->nbt > 0 && !o->mtx))
        return -1;
    int nb = tes_obs_env();
    for (int i = 0; i < nb; i++) {
        OBSTACLE r;
        // A record that cannot be read is passed over and never receives placements.
        if (!l_struct_obs_env(&r, i) || !comp_obstacle(mode, o, &r))
            continue;
        // Placements are appended after those present: onto a record with 2, three new ones go to
        // 2, 3 and 4. The count is saved here as the undo needs it too.
        int32_t base = r.nbt;
        for (int32_t p = 0; p < o->nbt; p++)
            if (!e_struct_obs_mtx_env(&o->mtx[p], base + p, i)) {
                // The placements appended so far are taken back: a failed merge changes nothing.
                for (int32_t q = base + p - 1; q >= base; q--)
                    a_struct_obs_mtx_env(q, i);
                return -1;
            }
        return i;
    }
    GLOBALE* premier = nullptr;
    // The table is enlarged by one and the new entry is the block at index nb, counted from the
    // first one returned.
    if (!cre_glo_env(ENV_OBSTACLE, nb + 1, &premier) || !premier)
        return -1;
    if (!e_struct_obs(&premier[nb], o)) {
        // The entry that could not be filled is cut off again, so the number of obstacles is as
        // before.
        cre_glo_env(ENV_OBSTACLE, nb, nullptr);
        return -1;
    }
    return nb;
}

int maj_obstacle_env(OBSTACLE* o)
{
    return maj_obstacle_env_gen(COMP_OBS_COMPLET, o);
}

// Merges whatever the names are, provided the geometry, the type and the other attributes match;
// the record found keeps its own name.
int maj_obstacle_env_ssnom(OBSTACLE* o)
{
    return maj_obstacle_env_gen(COMP_OBS_SSNOM, o);
}

int maj_obstacle_env_minimum(OBSTACLE* o)
{
    return maj_obstacle_env_gen(COMP_OBS_MINIMUM, o);
}
