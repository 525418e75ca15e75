// Ancestry of solids: the base solids a solid was built from through Booleans and limitations,
// its first base solid and its direct parent.
#include "ai_cmd.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "zvacis.h"

#include <cstdlib>
#include <unordered_set>

namespace {

// Traces solids back to their sources through their history records. The walk follows reference 0
// of Booleans and limitations and stacks reference 1 of each Boolean for later, until it meets
// elements with neither code. One finder keeps the first base of that walk, the other takes a
// single step back.
constexpr int BOOLEEN = 30210, LIMITATION = 30218, MAX_AIEUX = 100;

int reexecution(int elt)
{
    int code = 0;
    if (elt < 0 || elt >= MAXELT_gen || !tes_his(elt) || tes_ent_his(elt) < 2) return 0;
    l_ent_his(1, &code, elt);
    return code;
}

int reference(int i, int elt)
{
    // MAXELT_gen stands for a missing reference: est_element refuses it, so the branch ends
    // without a special case.
    int r = MAXELT_gen;
    if (tes_pnt_his(elt) > i) l_pnt_his(i, &r, elt);
    return std::abs(r);
}

bool est_element(int e) { return e >= 0 && e < MAXELT_gen && !fin_elt(e); }

}  // namespace

int cherche_aieux_acis(int elt, int* nombre, int* aieux)
{
    *nombre = 0;
    int pile[MAX_AIEUX];
    int hauteur = 0, blocs = 0;
    bool booleen = false;
    // An element met twice closes a cycle of references: its walk stops there.
    std::unordered_set<int> vus;
    int courant = elt;
    for (;;) {
        const bool nouveau = vus.insert(courant).second;
        const int code = nouveau ? reexecution(courant) : 0;
        if (nouveau && code == BOOLEEN) {
            const int second = reference(1, courant);
            // For (A+B)+C the stack receives C, then B, while the walk goes down to A; the bases
            // are listed as A, B, C.
            if (est_element(second) && hauteur < MAX_AIEUX) pile[hauteur++] = second;
            courant = reference(0, courant);
            booleen = true;
            if (est_element(courant)) continue;
        } else if (nouveau && code == LIMITATION) {
            courant = reference(0, courant);
            if (est_element(courant)) continue;
        } else if (nouveau && *nombre < MAX_AIEUX) {
            aieux[(*nombre)++] = courant;
            if (est_element(courant) && l_type(courant) == 200) ++blocs;
        }
        if (hauteur == 0) break;
        courant = pile[--hauteur];
    }
    // A limited solid without a Boolean gives 0 although its base is listed; a Boolean of two type
    // 200 bases gives 3.
    return booleen ? 1 + blocs : 0;
}

int trouve_trisaieul_acis(int elt, int)
{
    if (elt < 0 || elt >= MAXELT_gen || !tes_his(elt)) return elt;
    int nombre = 0, aieux[MAX_AIEUX];
    cherche_aieux_acis(elt, &nombre, aieux);
    return nombre > 0 ? aieux[0] : elt;
}

int trouve_aieul_acis(int elt, int)
{
    const int code = reexecution(elt);
    if (code != 30210 && code != 30218 && code != 30220 && code != 30221) return elt;
    int r = MAXELT_gen;
    if (tes_pnt_his(elt) < 1) return elt;
    l_pnt_his(0, &r, elt);
    return r;
}
