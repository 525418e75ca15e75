// Composite layers of a block: the layer record laid out from the materials table across the
// block's width, and the box of one layer read back as eight corners with its edge flags.
#include "ge_blo_mat.h"

#include "ba_cal.h"
#include "ba_mat.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_grp.h"
#include "bd_loc.h"

#include <cmath>
#include <cstring>

namespace {

// Force given to a missing neighbour layer.
constexpr int FORCE_ABSENTE = 32000;

// The field block of layer k of element n, or null.
GLOBALE* couche(int k, int n)
{
    // Callers may ask for the neighbour of an end layer, such as -1, and get null.
    if (k < 0 || k >= max_cps(n))
        return nullptr;
    int type = 0;
    int32_t nb = 0;
    void* v = nullptr;
    if (!l_tout_adrcps(1, k, &type, &nb, &v, n) || type != GLO_GLOBALE || nb < 1 || !v)
        return nullptr;
    auto* b = static_cast<GLOBALE*>(v);
    // A layer needs both fields: the integers in field 0 and the offsets in field 1.
    return b->nbt >= 2 ? b : nullptr;
}

// The four integers of a layer (force, colour, line type code, case), or null.
int16_t* entiers(const GLOBALE* b)
{
    if (!b || b->typ[0] != GLO_INT2 || b->nbe[0] < 4 || !b->chp[0])
        return nullptr;
    return reinterpret_cast<int16_t*>(b->chp[0]);
}

// Gives null until the second pass of calcul_bloc_simple_composite has filled the two offsets,
// since the field is created with a count of 0.
const double* decalages(const GLOBALE* b)
{
    if (!b || b->typ[1] != GLO_REEL8 || b->nbe[1] < 2 || !b->chp[1])
        return nullptr;
    return reinterpret_cast<const double*>(b->chp[1]);
}

int force_couche(int k, int n)
{
    const int16_t* v = entiers(couche(k, n));
    // The large default makes an absent neighbour lose the force comparison, so the outer edges of
    // the block stay drawn.
    return v ? v[0] : FORCE_ABSENTE;
}

// The horizontal vector (q.y - p.y, p.x - q.x), unit when longer than tolC.
void travers(const double* p, const double* q, double* d)
{
    // The vector points to the right of the direction p to q: (0, 0) to (10, 0) gives (0, -1).
    // Coincident points give a zero vector, which moves nothing.
    d[0] = q[1] - p[1];
    d[1] = p[0] - q[0];
    const double l = std::hypot(d[0], d[1]);
    if (l > tolC)
        d[0] /= l, d[1] /= l;
}

void deplace(double* pts, const int* coins, double o, const double* d)
{
    for (int k = 0; k < 4; k++) {
        pts[3 * coins[k]] += o * d[0];
        pts[3 * coins[k] + 1] += o * d[1];
    }
}

// x and y of corners `vers` set to those of corners `de` moved by o d.
void pose(double* pts, const int* vers, const int* de, double o, const double* d)
{
    // The source corners are read from the same array, so they must already have been moved.
    // Heights are left alone.
    for (int k = 0; k < 4; k++) {
        pts[3 * vers[k]] = pts[3 * de[k]] + o * d[0];
        pts[3 * vers[k] + 1] = pts[3 * de[k] + 1] + o * d[1];
    }
}

}  // namespace

// Works out the two offsets of layer icps. Types 0 and 1 give the thickness before it and its own,
// 2 and 3 the thickness after it and its own, 4 and 5 the thickness before and after. With layers
// of 10, 5 and 20 and icps = 1, that is (10, 5), (20, 5) and (10, 20). On success the caller
// receives the array.
int affecte_double_composite(int nocps, int icps, int nbcps, int type, int* nbd, double** t_elt)
{
    *nbd = 0;
    *t_elt = nullptr;
    char* chp = nullptr;
    if (!alloue_champs_globale(2, GLO_REEL8, &chp))
        return 0;
    auto* o = reinterpret_cast<double*>(chp);
    o[0] = o[1] = 0;
    auto epaisseur = [nocps](int k) {
        int f = 0, c = 0, t = 0;
        double l = 0;
        indique_caracs_composite_unitaire(nocps, k, &f, &c, &t, &l);
        return l;
    };
    if (type == 0 || type == 1 || type == 4 || type == 5)
        for (int k = 0; k < icps; k++)
            o[0] += epaisseur(k);
    if (type == 0 || type == 1)
        o[1] = epaisseur(icps);
    if (type >= 2 && type <= 5) {
        double apres = 0;
        for (int k = icps + 1; k < nbcps; k++)
            apres += epaisseur(k);
        if (type <= 3)
            o[0] = apres, o[1] = epaisseur(icps);
        else
            o[1] = apres;
    }
    *nbd = 2;
    *t_elt = o;
    return 1;
}

// Rebuilds the layers in two passes, because a layer's case depends on where the lowest force lies
// and that is known only after all have been read. A block without a composite ends with no layers
// and still returns 1.
int calcul_bloc_simple_composite(int ind, int invers)
{
    sup_cps(ind);
    int nocps = 0, nbcps = 0;
    double largeur = 0;
    if (!indique_caracs_composite(l_ngda(ind), &nocps, &nbcps, &largeur) || nbcps <= 0)
        return 1;
    if (!cre_cps(nbcps, ind))
        return 0;
    int fort = 0, force_min = 0;
    for (int i = 0; i < nbcps; i++) {
        int force = 0, coul = 0, trai = 0;
        double ep = 0;
        indique_caracs_composite_unitaire(nocps, i, &force, &coul, &trai, &ep);
        char* chp = nullptr;
        GLOBALE* b = nullptr;
        char* v = nullptr;
        if (!alloue_champs_globale(1, GLO_GLOBALE, &chp))
            return 0;
        b = reinterpret_cast<GLOBALE*>(chp);
        if (!alloue_stucture_globale(2, b) || !alloue_champs_globale(4, GLO_INT2, &v)) {
            desalloue_champs_globale(1, GLO_GLOBALE, chp);
            return 0;
        }
        auto* e = reinterpret_cast<int16_t*>(v);
        e[0] = int16_t(force), e[1] = int16_t(coul), e[2] = int16_t(trai), e[3] = 0;
        b->typ[0] = GLO_INT2;
        b->nbe[0] = 4;
        b->chp[0] = v;
        b->typ[1] = GLO_REEL8;
        b->nbe[1] = 0;
        // Until this call succeeds the record belongs to this function, which must release it on
        // failure.
        if (!e_tout_adrcps(1, i, GLO_GLOBALE, 1, chp, ind)) {
            desalloue_champs_globale(1, GLO_GLOBALE, chp);
            return 0;
        }
        // The strict comparison keeps the first of several layers with equal lowest force.
        if (i == 0 || force < force_min)
            fort = i, force_min = force;
    }
    for (int i = 0; i < nbcps; i++) {
        GLOBALE* b = couche(i, ind);
        int16_t* e = entiers(b);
        // Layers before the lowest force are measured from one side, those after it from the
        // other, and that layer fills what remains. Forces 3, 1, 2 give cases 0, 4, 2, or 1, 5, 3
        // when inverted.
        const int cas = (i < fort ? 0 : i > fort ? 2 : 4) + (invers ? 1 : 0);
        int nbd = 0;
        double* o = nullptr;
        // A missing b also gives a null e, so this test protects the writes below.
        if (!e || !affecte_double_composite(nocps, i, nbcps, cas, &nbd, &o))
            return 0;
        e[3] = int16_t(cas);
        b->typ[1] = GLO_REEL8;
        b->nbe[1] = nbd;
        b->chp[1] = reinterpret_cast<char*>(o);
    }
    return 1;
}

int lit_caracs_composite_bloc(int* forc, int* coul, int* trai, int* nbp, double* pts, int nba, unsigned char* bar,
                              int icps, int ind)
{
    // nbp carries the room in pts, counted in points, on entry and the number written on return;
    // it is 0 after a failure.
    const int place = *nbp;
    *nbp = 0;
    int nb = 0;
    double* coins = nullptr;
    const GLOBALE* b = couche(icps, ind);
    const int16_t* e = entiers(b);
    const double* o = decalages(b);
    if (place < 8 || !lit_adr_liste_points_matiere_bloc(&nb, &coins, ind) || nb < 8 || !e || !o)
        return 0;
    *nbp = nb < place ? nb : place;
    memcpy(pts, coins, size_t(*nbp) * 3 * sizeof(double));
    *forc = e[0], *coul = e[1], *trai = e[2];
    const int cas = e[3];
    double d1[2], d2[2];
    travers(coins, coins + 3, d1);
    // Side 2-3 runs against side 0-1, so d1 and d2 point in opposite directions across the block.
    travers(coins + 6, coins + 9, d2);
    // The two lists are paired across the width (0 with 3, 1 with 2, 4 with 7, 5 with 6), as pose
    // needs.
    static const int FACE1[4] = {0, 1, 4, 5}, FACE0[4] = {3, 2, 7, 6};
    if (cas == 0 || cas == 3) {
        deplace(pts, FACE1, o[0], d1);
        // The second side is placed from the first, so the layer keeps its exact thickness even
        // where the block's width varies. Offsets (2, 1) put the sides 2 and 3 from face 1.
        pose(pts, FACE0, FACE1, o[1], d1);
    } else if (cas == 1 || cas == 2) {
        deplace(pts, FACE0, o[0], d2);
        pose(pts, FACE1, FACE0, o[1], d2);
    } else if (cas == 4 || cas == 5) {
        // This layer is bounded from both sides of the block and so absorbs any difference in
        // width.
        deplace(pts, FACE1, cas == 4 ? o[0] : o[1], d1);
        deplace(pts, FACE0, cas == 4 ? o[1] : o[0], d2);
    }
    for (int k = 0; k < nba; k++)
        bar[k] = 1;
    // Where two layers touch, the one with the higher force value hides its edges: 3 beside 1
    // hides, 1 beside 3 draws, and equal forces both draw. Cases 4 and 5 hold the lowest force, so
    // they keep all their edges.
    if (cas >= 0 && cas <= 3) {
        const int avant = force_couche(icps - 1, ind), apres = force_couche(icps + 1, ind);
        // In the inverted cases 1 and 3 the preceding layer lies on the opposite side, so the
        // neighbours swap.
        const bool avant_cote1 = cas == 0 || cas == 2;
        const int cote0 = avant_cote1 ? apres : avant, cote1 = avant_cote1 ? avant : apres;
        if (cote0 < e[0])
            for (int k = 0; k < 4 && k < nba; k++)
                bar[k] = 0;
        if (cote1 < e[0])
            for (int k = 4; k < 8 && k < nba; k++)
                bar[k] = 0;
    }
    return 1;
}
