// Manipulation of the marked elements: the chronology of their ancestors, the plain and linked
// treatments, the repetitions, the final re-execution and the cutting of links.
#include "ge_man.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "ba_par.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_ecr.h"
#include "ba_cot.h"
#include "ge_cot11.h"
#include "ba_txt.h"
#include "bd_glo.h"
#include "ge_pts.h"
#include "ge_poi.h"

namespace {

// Applies one manipulation to the marked elements, with or without their history links. When links
// are kept, trouve_chronologie_manipulation gathers the marked elements and their ancestors into a
// chronology, traite_manipulation produces the results once per repetition, and
// libere_manipulation re-executes the elements concerned and drops the chronology. These calls
// must come in that order, because the linked treatment does nothing when the current level has no
// chronology. They share a stack of chronologies, the re-execution level that selects the stack's
// valid top, and the ends of the re-executions in progress.
constexpr int NOFO_MANIP = 552, NOFO_OUVERTURE = 702;

// A chronology belongs to the call that built it: each level of re-execution (a manipulation's
// final re-execution running another manipulation, as a group element does) keeps its own, so
// an inner run neither replaces nor frees the chronology of the run around it. The innermost is
// last; a chronology of a deeper level than the current one is a leftover of a failed inner run.
struct Chronologie {
    ELT_MANIPULATION* l = nullptr;
    // Number of entries filled. It is also the size given to freeC and reallocC, so slots reserved
    // by ajoute_entrees must be filled through entree before the array is next grown or freed.
    int nb = 0;
    int niveau = 0;
    uint32_t generation = 0;  // of the allocator the array came from
};
std::vector<Chronologie> pile_chronologies;
// Raised only around the re-execution in libere_manipulation; 0 outside any final re-execution.
int niveau_reexec = 0;
// The last element of each final re-execution in progress, outermost first.
std::vector<int> fins_reexec;

void libere_chronologie(Chronologie& c)
{
    // An array of an allocator released since is gone with it.
    if (c.generation == generation_allocC())
        freeC(c.l, unsigned(c.nb) * sizeof(ELT_MANIPULATION));
    c.l = nullptr;
    c.nb = 0;
}

// Drops the chronologies of level niveau and deeper.
void abandonne_chronologies(int niveau)
{
    // Levels rise towards the back of the stack, so the loop can stop at the first chronology of a
    // lower level.
    while (!pile_chronologies.empty() && pile_chronologies.back().niveau >= niveau) {
        libere_chronologie(pile_chronologies.back());
        pile_chronologies.pop_back();
    }
}

// The chronology of the manipulation in progress at the current level, or null.
Chronologie* chronologie_courante()
{
    // One stale generation at the top empties the whole stack: level 0 takes in every entry, and
    // libere_chronologie skips freeC for the stale arrays.
    if (!pile_chronologies.empty() && pile_chronologies.back().generation != generation_allocC())
        abandonne_chronologies(0);
    // A run that has not built its own chronology gets null here, never that of the run around it:
    // at level 1 with a top of level 0, the answer is null.
    if (pile_chronologies.empty() || pile_chronologies.back().niveau != niveau_reexec)
        return nullptr;
    return &pile_chronologies.back();
}

bool est_bloc(int type) { return type >= 200 && type <= 202; }

// Starts from 0, a value outside every range of kinds tested in this file.
int typdef_his(int ind)
{
    int t = 0;
    l_ent_his(0, &t, ind);
    return t;
}

// Both series give the same kind of transformation: 4012 and 4512 each give 12. Up to 4500 the
// offset is 4000, above it 4500.
int genre_manip(int typdef) { return typdef < 4501 ? typdef - 4000 : typdef - 4500; }

// A reference as an element number, or -1 when it names nothing.
int reference(int e)
{
    e = std::abs(e);
    return e < MAXELT_gen ? e : -1;
}

// Hands over an array that the caller releases with freeC, using the returned count for the size.
// An empty list and a failed allocation both give 0 and a null pointer.
int rend_liste(const std::vector<int>& v, int** t_liste)
{
    *t_liste = nullptr;
    if (v.empty())
        return 0;
    auto* t = static_cast<int*>(mallocC(unsigned(v.size()) * sizeof(int)));
    if (!t)
        return 0;
    std::copy(v.begin(), v.end(), t);
    *t_liste = t;
    return int(v.size());
}

// The direct ancestors of pos after pos itself, by the kind of its history.
std::vector<int> aieux_directs(int pos)
{
    std::vector<int> a;
    // Drops the sign, and skips empty references and pos itself. Duplicates are kept;
    // trouve_liste_complete_aieux removes them.
    auto ajoute = [&](int e) {
        if ((e = reference(e)) >= 0 && e != pos)
            a.push_back(e);
    };
    const int typdef = tes_his(pos) ? typdef_his(pos) : 0;
    TRIPLET t[3];
    for (int i = 0; i < 3; i++)
        l_tri_his(i, &t[i], pos);
    const int type = l_type(pos);
    // This range returns before the final sort, so its ancestors stay in triplet order; the other
    // kinds come out in descending order.
    if (typdef >= 1100 && typdef <= 1107) {
        for (int i = 0; i < 2; i++) {
            ajoute(t[i].p0);
            ajoute(t[i].p1);
        }
        return a;
    }
    if ((typdef >= 3180 && typdef <= 3193) || (typdef >= 1480 && typdef <= 1513)) {
        ajoute(t[0].p0);
        ajoute(t[0].p1);
    } else if (typdef == 3390) {
        ajoute(t[0].p0);
    } else if (typdef >= 3322 && typdef <= 3366) {
        // Triplets 1 and 2 pair element A with another one, on either side. With A = 12, a triplet
        // (12, 30) or (30, -12) adds 30 in both cases. The comparison ignores signs because
        // references may be negative.
        const int A = std::abs(t[0].p0);
        ajoute(t[0].p0);
        if (type == 3 || type == 6)
            for (int i = 1; i <= 2; i++)
                ajoute(std::abs(t[i].p0) == A ? t[i].p1 : t[i].p0);
    } else if (typdef >= 3380 && typdef <= 3382) {
        ajoute(t[0].p0);
        if (reference(t[0].p1) >= 0)
            ajoute(t[0].p1);
    }
    std::sort(a.begin(), a.end(), std::greater<int>());
    return a;
}

// Element ind of the chronology c, or -1.
bool dans_chronologie(const Chronologie* c, int e)
{
    // Tells whether e is the source of an entry; results in fils are not searched. Without a
    // chronology nothing counts as treated.
    if (!c)
        return false;
    for (int k = 0; k < c->nb; k++)
        if (c->l[k].ind == e)
            return true;
    return false;
}

// Makes room for n more entries without changing nb, which entree advances. On failure the
// chronology keeps its old pointer and count.
bool ajoute_entrees(Chronologie& c, int n)
{
    auto* l = static_cast<ELT_MANIPULATION*>(reallocC(c.l, unsigned(c.nb) * sizeof(ELT_MANIPULATION),
                                                      unsigned(c.nb + n) * sizeof(ELT_MANIPULATION)));
    if (!l)
        return false;
    c.l = l;
    return true;
}

// Fills the next slot, which ajoute_entrees must have reserved. fils stays -1 until traite_liee
// has produced a result. sup marks an entry whose result is needed for the references of later
// entries but is deleted once built: an invalid element, or, below 4500, one without the l_manip
// mark.
void entree(Chronologie& c, const MANIPULATION& man, int e, int action)
{
    ELT_MANIPULATION& x = c.l[c.nb++];
    x.ind = e;
    x.action = action;
    x.fils = -1;
    x.sup = !valid_elt(e) || (man.typdef < 4500 && !l_manip(e)) ? 1 : 0;
}

// The points of the triplets that a fillet or a trim keeps as picks follow the transformation.
void transforme_points_triplets(int res, int source, const MANIPULATION& man)
{
    const int typdef = typdef_his(res);
    // These bounds make the loop empty for any other history: 3380 to 3382 moves triplet 0, 3322
    // to 3366 moves triplets 1 and 2.
    int de = 0, a = -1;
    if (typdef >= 3380 && typdef <= 3382)
        de = 0, a = 0;
    else if (typdef >= 3322 && typdef <= 3366)
        de = 1, a = 2;
    const int nb[1] = {1}, dim[1] = {3};
    for (int i = de; i <= a; i++) {
        TRIPLET t;
        if (!l_tri_his(i, &t, res))
            continue;
        double* pts[1] = {t.pt};
        // matm is the matrix last stored by cree_manipulation, so an entry that comes here relies
        // on an earlier one having gone through the engine. The plane is the source's, since the
        // points were copied from it.
        manip_tab_points_elt(genre_manip(man.typdef), man.nplan_ref, l_plan(source), man.matm, 1, nb, dim, pts);
        e_tri_his(i, t, res);
    }
}

// The references of res's history name the results of the entries before k.
void remappe_references(int res, int k)
{
    // A source with no result yet, or outside the chronology, keeps its own number. If entry 12
    // gave 40, a reference to 12 or -12 becomes 40: raj_pointeurs returns numbers without sign.
    const int np = tes_pnt_his(res);
    for (int i = 0; i < np; i++) {
        int e = MAXELT_gen;
        l_pnt_his(i, &e, res);
        if (e != MAXELT_gen)
            e_pnt_his(i, raj_pointeurs(e, k), res);
    }
    const int nt = tes_tri_his(res);
    for (int i = 0; i < nt; i++) {
        TRIPLET t;
        l_tri_his(i, &t, res);
        t.p0 = raj_pointeurs(t.p0, k);
        t.p1 = raj_pointeurs(t.p1, k);
        e_tri_his(i, t, res);
    }
}

// A root block copied with more than its 8 corners keeps its corners as its edge data.
int copie_coins_bloc(int source, int res)
{
    // Only a block that is its own root qualifies. The other cases return 0, which the caller
    // takes as success; 6 means the allocation failed.
    if (l_type(source) != 200 || trouve_trisaieul_bloc(source) != source)
        return 0;
    int nb = 0;
    double* p = nullptr;
    if (!lit_adr_liste_points_matiere_bloc(&nb, &p, source) || nb <= 8)
        return 0;
    auto* coins = static_cast<double*>(mallocC(24 * sizeof(double)));
    if (!coins)
        return 6;
    std::memcpy(coins, p, 24 * sizeof(double));
    ecrit_specifiques_aretes_faces(coins, res);
    return 0;
}

int traite_simple(MANIPULATION* man)
{
    // Above 4500 the element itself is moved, so its result keeps its number.
    if (man->typdef > 4500)
        man->bcree = 0;
    // Pairs each marked opening with its block before anything is transformed. MAXELT_gen in the
    // third field means that the block has no result yet.
    std::vector<TAB_OUV> ouv;
    for (int i = 0; i < man->nb_mar; i++) {
        const int e = man->tab_mar[i];
        if (l_type(e) != 201)
            continue;
        TRIPLET t;
        l_tri_his(0, &t, e);
        ouv.push_back({e, std::abs(t.p0), MAXELT_gen});
    }
    int r = 0;
    for (int i = 0; i < man->nb_mar && r == 0; i++) {
        const int e = man->tab_mar[i], type = l_type(e);
        // Both fields are set again on each pass because cree_manipulation replaces noelt with the
        // number of the copy.
        man->ind = man->noelt = e;
        // An opening keeps its history because its triplet 0 is rewritten below to name the new
        // block; the other types lose theirs in cree_manipulation.
        man->histo = type == 201 ? 1 : 0;
        r = cree_manipulation(man);
        if (r)
            break;
        // An opening is attached to the new block only if that block comes before it in tab_mar;
        // otherwise its reference is left as it is.
        if (type == 200)
            for (TAB_OUV& o : ouv)
                if (o.iblo == e)
                    o.iblo_new = man->noelt;
        if (type != 201)
            continue;
        e_ent_his(1, NOFO_OUVERTURE, man->noelt);
        for (const TAB_OUV& o : ouv)
            if (o.iouv == e && o.iblo_new != MAXELT_gen) {
                TRIPLET t;
                l_tri_his(0, &t, man->noelt);
                t.p0 = o.iblo_new;
                e_tri_his(0, t, man->noelt);
                break;
            }
    }
    return r;
}

// Computes no geometry: it copies each marked element and records the manipulation with the
// original as source, in the form exec_manipulation reads back. Above 4500 the original is deleted
// once the record has been written.
int traite_symetries_liees(MANIPULATION* man)
{
    man->imanip = 1;
    for (int i = 0; i < man->nb_mar; i++) {
        const int e = man->tab_mar[i];
        man->ind = e;
        man->noelt = aj_cpy_bdd_elt(1, e);
        if (man->noelt < 1)
            return 6;
        if (const int r = ecrit_manipulation(man))
            return r;
        if (man->typdef > 4500)
            sup_bdd_elt(e);
    }
    return 0;
}

// Entry x transformed by the engine (action 0); its result in x.fils.
int transforme_entree(MANIPULATION* man, ELT_MANIPULATION& x)
{
    man->ind = x.ind;
    man->histo = 1;
    if (man->typdef == 4000) {
        // The group placement: a translated copy, then that copy turned in place.
        const double mat[12] = {man->mat[0], man->mat[1], man->mat[2], man->mat[3],
                                man->mat[4], man->mat[5], man->mat[6]};
        // The first three values of mat are the translation; the next three and the seventh go to
        // triplets 0 and 1 for the turn. typdef is borrowed for both calls and must be 4000 again
        // on every exit, since traite_liee tests it afterwards and for the following entries.
        man->typdef = 4001;
        man->bcree = 1;
        std::memcpy(man->tri[0].pt, mat, 3 * sizeof(double));
        int r = cree_manipulation(man);
        if (r) {
            man->typdef = 4000;
            return r;
        }
        x.fils = man->noelt;
        man->typdef = 4503;
        man->bcree = 0;
        std::memcpy(man->tri[0].pt, mat + 3, 3 * sizeof(double));
        man->tri[1].pt[0] = mat[6];
        // The turn works on the translated copy, not on the source, which stays where it is.
        man->ind = man->noelt = x.fils;
        r = cree_manipulation(man);
        man->typdef = 4000;
        a_manip(x.fils);
        return r;
    }
    if (man->typdef >= 4501) {
        // In place, the result is the source itself, so later references to it keep their number.
        man->bcree = 0;
        man->noelt = x.ind;
    }
    const int r = cree_manipulation(man);
    if (r == 0)
        x.fils = man->noelt;
    return r;
}

int traite_liee(MANIPULATION* man, Chronologie* c)
{
    if (!c)
        return 0;
    // Ascending order lets an entry find the results of lower-numbered elements. With sources 30
    // and 12, 12 is treated first, and a reference from 30 to 12 can then be replaced by its
    // result.
    std::qsort(c->l, size_t(c->nb), sizeof(ELT_MANIPULATION), tri_l_tot);
    int r = 0;
    for (int k = 0; k < c->nb && r == 0; k++) {
        ELT_MANIPULATION& x = c->l[k];
        if (x.action == 0) {
            if ((r = transforme_entree(man, x)))
                return r;
            const int res = x.fils;
            if (typdef_his(res) == 4950)
                sup_his(res);
            const int t = typdef_his(res);
            // The result gets a manipulation record if its source depends on no marked element, or
            // if its history is already a manipulation. Otherwise it keeps its own history, whose
            // references are remapped below. In place, or for 4000, the history is removed instead
            // of being replaced.
            if (!reference_elts_marques(x.ind, man->nb_mar, man->tab_mar) || (t >= 4001 && t <= 4517)) {
                if (man->typdef < 4501 && man->typdef != 4000) {
                    man->ind = x.ind;
                    man->noelt = res;
                    if ((r = ecrit_manipulation(man)))
                        return r;
                } else {
                    sup_his(res);
                }
            }
            if ((r = copie_coins_bloc(x.ind, res)))
                return r;
        } else {
            // Action 1 does not go through the engine: the element is copied, or kept in place,
            // and only the pick points of its history move.
            if (man->typdef < 4501) {
                x.fils = aj_cpy_bdd_elt(1, x.ind);
                if (x.fils >= 1)
                    affecte_attributs_elt(x.fils);
            } else {
                x.fils = x.ind;
            }
            if (x.fils < 1)
                return 6;
            transforme_points_triplets(x.fils, x.ind, *man);
            a_exis(x.fils);
        }
        remappe_references(x.fils, k);
        if (!est_bloc(l_type(x.fils)) && x.action != 1)
            e_mod_his(0, 0, x.fils);
        // The result is deleted only after it has been linked, and its number stays in fils, so
        // later entries still map to it.
        if (x.sup)
            sup_bdd_elt(x.fils);
    }
    return r;
}

}  // namespace

// For a non-block, pos comes first in the list, and its ancestors follow without pos among them.
int trouve_liste_aieux_elt(int** t_liste, int pos)
{
    if (est_bloc(l_type(pos)))
        return trouve_liste_aieux_bloc(t_liste, pos);
    std::vector<int> l{pos};
    const std::vector<int> a = aieux_directs(pos);
    l.insert(l.end(), a.begin(), a.end());
    return rend_liste(l, t_liste);
}

int trouve_liste_complete_aieux(int** t_liste, int pos)
{
    int* direct = nullptr;
    const int nd = trouve_liste_aieux_elt(&direct, pos);
    // An element without ancestors, or a block, keeps the direct list as it is: neither followed
    // further nor sorted here.
    if (nd <= 1 || est_bloc(l_type(pos))) {
        *t_liste = direct;
        return nd;
    }
    freeC(direct, unsigned(nd) * sizeof(int));
    // Each ancestor enters once, and is followed once: an element reached along two paths (a
    // diamond of histories) would otherwise bring its whole ancestry twice.
    std::vector<int> l{pos}, a_suivre{pos};
    std::unordered_set<int> vu{pos};
    while (!a_suivre.empty()) {
        const int e = a_suivre.back();
        a_suivre.pop_back();
        int* d = nullptr;
        const int n = trouve_liste_aieux_elt(&d, e);
        // Index 0 is e itself, already in the list.
        for (int i = 1; i < n; i++) {
            const int x = d[i];
            if (x < 0 || !vu.insert(x).second)
                continue;
            l.push_back(x);
            // The ancestors of a block enter the list but are not followed.
            if (!est_bloc(l_type(e)))
                a_suivre.push_back(x);
        }
        freeC(d, unsigned(n) * sizeof(int));
    }
    // Puts the highest number first; trouve_chronologie_manipulation gives the first position a
    // role of its own.
    std::sort(l.begin(), l.end(), std::greater<int>());
    return rend_liste(l, t_liste);
}

// Descending order, by comparison rather than subtraction, which could overflow.
int tri_poi(const void* e1, const void* e2)
{
    const int a = *static_cast<const int*>(e1), b = *static_cast<const int*>(e2);
    return a > b ? -1 : a < b ? 1 : 0;
}

int tri_l_tot(const void* e1, const void* e2)
{
    const int a = static_cast<const ELT_MANIPULATION*>(e1)->ind, b = static_cast<const ELT_MANIPULATION*>(e2)->ind;
    return a < b ? -1 : a > b ? 1 : 0;
}

// Blanks with -1, in place, the values already in the chronology and adjacent repeats, so equal
// values must be neighbours. With 5 already treated, 30, 12, 12, 5 becomes 30, 12, -1, -1 and nb1
// is 2. The length stays nb, which the caller still needs to free the list.
int verifie_appartenance_elts_deja_traites(int* liste, int nb, int* nb1)
{
    const Chronologie* c = chronologie_courante();
    int blancs = 0, precedent = -1;
    for (int i = 0; i < nb; i++) {
        const int v = liste[i];
        const bool repete = i > 0 && v == precedent;
        precedent = v;  // the value before blanking, so that a run of repeats is seen whole
        if (v != -1 && (repete || dans_chronologie(c, v))) {
            liste[i] = -1;
            blancs++;
        }
    }
    *nb1 = nb - blancs;
    return 0;
}

// Looks only at the references held directly by ind, in points and triplets, and ignores signs on
// both sides. The empty value MAXELT_gen never matches.
int reference_elts_marques(int ind, int nb_mar, int* tab_mar)
{
    auto marque = [&](int e) {
        e = std::abs(e);
        for (int i = 0; i < nb_mar; i++)
            if (std::abs(tab_mar[i]) == e)
                return true;
        return false;
    };
    const int np = tes_pnt_his(ind);
    for (int i = 0; i < np; i++) {
        int e = MAXELT_gen;
        l_pnt_his(i, &e, ind);
        if (e != MAXELT_gen && marque(e))
            return 1;
    }
    const int nt = tes_tri_his(ind);
    for (int i = 0; i < nt; i++) {
        TRIPLET t;
        l_tri_his(i, &t, ind);
        if ((reference(t.p0) >= 0 && marque(t.p0)) || (reference(t.p1) >= 0 && marque(t.p1)))
            return 1;
    }
    return 0;
}

int raj_pointeurs(int ind, int iref)
{
    if (ind == MAXELT_gen)
        return ind;
    const int e = std::abs(ind);
    // The bound iref matters during repetitions: entries from iref onwards may still hold the
    // result of the previous pass.
    if (const Chronologie* c = chronologie_courante())
        for (int k = 0; k < iref && k < c->nb; k++)
            if (c->l[k].ind == e) {
                if (c->l[k].fils > 0)
                    return c->l[k].fils;
                break;
            }
    return e;
}

// These histories are replayed rather than transformed, whatever action the caller proposes.
int raj_action(int ind, int action)
{
    const int t = typdef_his(ind);
    return t == 3390 || (t >= 3322 && t <= 3366) ? 1 : action;
}

int trouve_chronologie_manipulation(MANIPULATION* man)
{
    // Removes what an earlier run left at this level. The new chronology is pushed even when links
    // are not kept; it then stays empty and libere_manipulation has nothing to re-execute.
    abandonne_chronologies(niveau_reexec);
    pile_chronologies.push_back({nullptr, 0, niveau_reexec, generation_allocC()});
    if (man->blien == 0)
        return 0;
    Chronologie& c = pile_chronologies.back();
    for (int i = 0; i < man->nb_mar; i++) {
        const int m = man->tab_mar[i];
        int* l = nullptr;
        const int nb = trouve_liste_complete_aieux(&l, m);
        if (nb < 1)
            return 6;
        if (nb == 1) {
            freeC(l, sizeof(int));
            if (!ajoute_entrees(c, 1))
                return 6;
            entree(c, *man, m, 0);
            continue;
        }
        int reste = 0;
        verifie_appartenance_elts_deja_traites(l, nb, &reste);
        // Reserves room for the values left after blanking; the loop below skips the -1 marks, so
        // positions in the list keep their meaning.
        if (reste > 0 && !ajoute_entrees(c, reste)) {
            freeC(l, unsigned(nb) * sizeof(int));
            return 6;
        }
        const bool bloc = est_bloc(l_type(m));
        for (int k = 0; k < nb; k++) {
            const int e = l[k];
            if (e <= 0)
                continue;
            // For a block, the last of the list is transformed and the rest are replayed.
            // Otherwise the first is replayed and its ancestors are transformed, unless raj_action
            // decides otherwise: 30, 12, 5 gives 1, 0, 0, or 1, 1, 0 if 12 has history 3390.
            const int action = bloc ? (k == nb - 1 ? 0 : 1) : raj_action(e, k == 0 ? 1 : 0);
            entree(c, *man, e, action);
        }
        freeC(l, unsigned(nb) * sizeof(int));
    }
    return 0;
}

int traite_manipulation_unitaire(MANIPULATION* man)
{
    if (man->blien == 0)
        return traite_simple(man);
    const int t = man->typdef;
    // The type of the first marked element decides for the whole set.
    if ((t == 4002 || t == 4012 || t == 4502 || t == 4512) && man->nb_mar > 0 && !est_bloc(l_type(man->tab_mar[0])))
        return traite_symetries_liees(man);
    return traite_liee(man, chronologie_courante());
}

int traite_manipulation(MANIPULATION* man)
{
    int r = traite_manipulation_unitaire(man);
    if (man->nb_fois <= 1 || r != 0)
        return r;
    MANIPULATION w;
    init_structure_manip(&w);
    // At least one slot is requested, so that an empty selection does not ask for zero bytes.
    const unsigned taille = unsigned(std::max(man->nb_mar, 1)) * sizeof(int);
    w.tab_mar = static_cast<int*>(mallocC(taille));
    if (!w.tab_mar)
        return 6;
    copie_structure_manip(&w, *man);
    // The first treatment has already run on man, so nb_fois = 3 leaves two passes here. With a
    // step of 5, kind 4003 uses 5, then 10, then 15. The first failure ends the series.
    for (int i = 1; i < man->nb_fois && r == 0; i++) {
        w.imanip++;
        // Copy i rises by i steps: the step is the working record's own, not the matrix's.
        if (man->typdef == 4003)
            w.tri[1].pt[1] += man->tri[1].pt[1];
        r = traite_manipulation_unitaire(&w);
    }
    freeC(w.tab_mar, taille);
    return r;
}

int libere_manipulation(MANIPULATION*)
{
    // Clears leftovers of deeper runs, which would otherwise sit on top and hide this level's
    // chronology.
    abandonne_chronologies(niveau_reexec + 1);
    Chronologie* c = chronologie_courante();
    if (!c)
        return 0;
    if (c->nb == 0) {
        abandonne_chronologies(niveau_reexec);
        return 0;
    }
    // Inside another run, the elements up to the end of its range are that run's to re-execute:
    // this one rebuilds what lies beyond.
    const int fin = dernier_elt();
    // After the sort in traite_liee, the first entry has the lowest source number. If it is 12, an
    // outer range ends at 40 and the last element is 55, this run covers 41 to 55; if the outer
    // range already ends at 55, nothing is left to do.
    int debut = c->l[0].ind;
    if (!fins_reexec.empty())
        debut = std::max(debut, fins_reexec.back() + 1);
    int r = 0;
    if (debut <= fin) {
        // The end and the level must be in place before the call, so that a manipulation run
        // inside it builds its own chronology and starts after fin.
        fins_reexec.push_back(fin);
        niveau_reexec++;
        r = reexec_elt_elt_exec(debut, fin, -1, -1, -1);
        niveau_reexec--;
        fins_reexec.pop_back();
    }
    // Done whether or not the re-execution succeeded; its code is still returned.
    abandonne_chronologies(niveau_reexec);
    return r;
}

// Covers the element and its direct ancestors, and removes only histories whose entry 1 is the
// manipulation code; other histories stay.
int sup_liens_manip_elt(int ind)
{
    int* l = nullptr;
    const int nb = trouve_liste_aieux_elt(&l, ind);
    for (int i = 0; i < nb; i++) {
        int code = 0;
        l_ent_his(1, &code, l[i]);
        if (tes_his(l[i]) && code == NOFO_MANIP)
            sup_his(l[i]);
    }
    freeC(l, unsigned(nb) * sizeof(int));
    return 0;
}

int nb_chronologie_manipulation(void)
{
    const Chronologie* c = chronologie_courante();
    return c ? c->nb : 0;
}

// Returns 0 and leaves *x untouched when there is no current chronology or k is out of range.
int lit_chronologie_manipulation(int k, ELT_MANIPULATION* x)
{
    const Chronologie* c = chronologie_courante();
    if (!c || k < 0 || k >= c->nb)
        return 0;
    *x = c->l[k];
    return 1;
}
