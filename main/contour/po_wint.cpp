// Overlays of polygon lists by the Weiler core: the exterior faces, the covered faces and their
// region numbers; the covered faces inside the material of every group.
#include "po_wcor.h"
#include "po_wei.h"

#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg2.h"
#include "tk_pg3.h"
#include "tk_ptr.h"

namespace {

// Overlays numbered polygon rings and sorts the resulting faces into exterior and covered lists,
// with 2D work behind 3D entry points. The 3D callers flatten their polygons, run the 2D overlay,
// then lift the faces back to z 0. A polygon's one-based position in the flattened list is its
// region number, so flattening order, flags and group sizes must agree. Covered faces and their
// number lists stay parallel by index, and the grouped variant adds a parallel keep list before
// output. Results are released when a step fails.
void vide(LPG2* ext, LPG2* couv, LLI* numeros)
{
    PG2lpgfree(ext);
    PG2lpgfree(couv);
    Tllifree(numeros);
    *ext = PG2lpg0;
    *couv = PG2lpg0;
    *numeros = Tlli0;
}

// Rings of every polygon into entree; 0 or the first error (the rings built so far stay
// registered for Weiler_lib_mem).
int anneaux(LPG2* lpg, LI flags, LCONT* entree)
{
    for (int k = 0; k < lpg->n; k++) {
        PG2 copie = PG2pg0;
        int r = PG2pgduplic(lpg->l[k], &copie);
        const int n = copie.n;
        // The ring must end on its first point, so that point is appended when either coordinate
        // differs by more than tolmC. An empty polygon skips the test, which would otherwise read
        // index -1.
        if (!r && n > 0 &&
            (std::fabs(copie.p[n - 1].x - copie.p[0].x) > tolmC || std::fabs(copie.p[n - 1].y - copie.p[0].y) > tolmC))
            r = PG2pgappend(copie.p[0], &copie);
        // A flags list shorter than the polygon list is accepted; polygons past its end count as
        // not inverted.
        const bool inverse = k < flags.n && flags.l[k] == 1;
        if (!r && inverse)
            r = PG2pginvert(&copie);
        Contour* c = nullptr;
        // Numbers start at 1 because region 0 marks the exterior in PG2W_inter2.
        if (!r)
            r = PG2_weiler(&copie, &c, k + 1, inverse ? 1 : 0);
        PG2pgfree(&copie);
        if (!r && c && (r = LCONTappend(c, entree))) {
            Tlifree(&c->reg);
            freeC(c, sizeof(Contour));
        }
        if (r)
            return r;
    }
    return 0;
}

}  // namespace

int PG2W_inter2(LPG2* lpg, LI flags, LPG2* ext, LPG2* couv, LLI* numeros)
{
    *ext = PG2lpg0;
    *couv = PG2lpg0;
    *numeros = Tlli0;
    LCONT entree = LCONT0, sortie = LCONT0;
    int r = anneaux(lpg, flags, &entree);
    // Whichever way this goes, the ring records must be reachable from entree or sortie, since the
    // single Weiler_lib_mem call below releases both.
    if (!r)
        r = Weiler_inter_cont(entree, &sortie);
    else {
        // The records of the rings built so far are in entree alone.
        sortie = entree;
        entree = LCONT0;
    }
    for (int j = 0; !r && j < sortie.n; j++) {
        if (sortie.l[j]->prem->lien[0][0] == nullptr)
            continue;
        PG2 face = PG2pg0;
        int produit = 0, meme = 0;
        r = Weiler_pg2(&sortie, j, &face, &produit, &meme);
        if (r) {
            PG2pgfree(&face);
            break;
        }
        const LI& reg = sortie.l[j]->reg;
        // Exterior means the region list is exactly {0}; a face that lists 0 beside other regions
        // does not qualify.
        const bool exterieure = reg.n == 1 && reg.l[0] == 0;
        if (produit) {
            LI copie = reg;
            // On success the list keeps the face's points, so face is freed only when the append
            // fails. The numbers follow at the same index; if that second append fails, vide drops
            // both lists, so they never leave here with different lengths.
            r = PG2lpgappend_sans_duplic(&face, couv);
            if (r)
                PG2pgfree(&face);
            else
                r = Tlliappend(&copie, numeros);
        } else if (exterieure) {
            // The orientation is measured before the inversion. Faces found with sens 1 go to the
            // front of ext and the others to the back, so callers can rely on that order.
            int sens = 0;
            PG2ispgtrigo(face, &sens);
            PG2pginvert(&face);
            r = sens == 1 ? PG2lpginsert(0, &face, ext) : PG2lpgappend(&face, ext);
            PG2pgfree(&face);
        } else
            PG2pgfree(&face);
    }
    Weiler_lib_mem(entree, &sortie);
    if (r)
        vide(ext, couv, numeros);
    return r;
}

namespace {

// The level of face f among the polygons of group g whose matrix is m (completed on a working
// copy), and the first polygon one level up that contains it (-1 when none); 0 or -12350.
int niveau_face(LPG2* g, const LLI& m, PG2* f, int* niveau, int* conteneur)
{
    // The face is added as entry n of a copy of the group, so neither the group nor its cached
    // matrix changes and both can serve the next face.
    LPG2 copie = PG2lpg0;
    LLI mat = Tlli0;
    int r = PG2lpgduplic(g, &copie);
    if (!r)
        r = PG2lpgappend(f, &copie);
    if (!r)
        r = Tlliduplic(const_cast<LLI*>(&m), &mat);
    if (!r)
        r = PG2_order_lpg_niv(&copie, &mat);
    if (!r) {
        // The diagonal holds levels and row n holds the face's relations. For a face at level 1,
        // the container is the first k with level 2 and a 1 in row n, column k.
        const int n = g->n;
        *niveau = mat.l[n].l[n];
        *conteneur = -1;
        for (int k = 0; k < n && *conteneur < 0; k++)
            if (mat.l[k].l[k] == *niveau + 1 && mat.l[n].l[k] == 1)
                *conteneur = k;
    }
    Tllifree(&mat);
    PG2lpgfree(&copie);
    return r;
}

}  // namespace

// Decides for each covered face whether it lies in the material of every group, and completes its
// region numbers. Group j owns the numbers T - m + 1 to T, so numbers must be ascending and groups
// in flattening order. garde receives one 0 or 1 per face, in the order of couv.
int Weiler_inter_totale(LLPG2 groupes, LLI, LPG2 couv, LLI* numeros, LI* garde)
{
    *garde = Tli0;
    std::vector<LLI> cache(groupes.n, Tlli0);
    std::vector<bool> fait(groupes.n, false);
    int r = 0;
    for (int f = 0; f < couv.n && !r; f++) {
        LI& L = numeros->l[f];
        int p = 0, T = 0, garder = 1;
        for (int j = 0; j < groupes.n && !r; j++) {
            const int m = groupes.l[j].n;
            T += m;
            const int x = p < L.n ? L.l[p] : 0;
            // A number from this group already settles the matter, so no level is computed. The
            // cursor moves past the group's numbers but stops on the last entry; that stale number
            // is at most T, so it cannot match a later group.
            if (x >= T - m + 1 && x <= T) {
                while (p < L.n - 1 && L.l[p] <= T)
                    p++;
                continue;
            }
            // The group's own matrix is built at the first face that needs it, then reused for the
            // remaining faces.
            if (!fait[j]) {
                r = PG2_order_lpg_niv(&groupes.l[j], &cache[j]);
                fait[j] = true;
                if (r)
                    break;
            }
            int niveau = 0, k = -1;
            if ((r = niveau_face(&groupes.l[j], cache[j], &couv.l[f], &niveau, &k)))
                break;
            // An even level puts the face outside this group's material, and one such group is
            // enough to reject it.
            if (niveau % 2 == 0) {
                garder = 0;
                break;
            }
            if (k >= 0) {
                // Turns the local index into a region number. With groups of 2 and 3 polygons, T
                // is 5 for the second, so k = 1 gives 5 - 3 + 1 + 1 = 4. Insertion keeps L
                // ascending and free of duplicates.
                const int v = T - m + k + 1;
                int q = 0;
                while (q < L.n && L.l[q] < v)
                    q++;
                if (q == L.n || L.l[q] != v)
                    r = Tliinsert(q, v, &L);
                p++;
            }
        }
        if (!r)
            r = Tliappend(garder, garde);
    }
    for (LLI& c : cache)
        Tllifree(&c);
    return r;
}

namespace {

// Every polygon closed (the caller's polygon changed) and appended in 2D to plats.
int vers_plan(PG3* pg, LPG2* plats)
{
    pg->close = 1;
    PG2 p = PG2pg0;
    if (PG3_pg2(*pg, &p))
        return TK_MEMOIRE;
    const int r = PG2lpgappend(&p, plats) ? TK_MEMOIRE : 0;
    PG2pgfree(&p);
    return r;
}

// The 2D polygons whose keep entry is non-zero (all when keep is null), at z 0, into l.
int vers_espace(const LPG2& src, const LI* garde, LPG3* l)
{
    for (int i = 0; i < src.n; i++) {
        if (garde && !garde->l[i])
            continue;
        PG3 p = PG3pg0;
        if (PG2_pg3(src.l[i], &p, 0.0))
            return TK_MEMOIRE;
        const int r = PG3lpgappend(&p, l) ? TK_MEMOIRE : 0;
        PG3pgfree(&p);
        if (r)
            return r;
    }
    return 0;
}

}  // namespace

// Ungrouped 3D entry: exterior faces go to list 0 of res and covered faces to list 1. Input z is
// dropped, and res is freed on failure.
int PG2W_inter3(LPG3* lpg, int nflags, int* flags, LLPG3* res)
{
    *res = PG3llpg0;
    LPG2 plats = PG2lpg0, ext = PG2lpg0, couv = PG2lpg0;
    LLI numeros = Tlli0;
    int r = 0;
    for (int i = 0; i < lpg->n && !r; i++)
        r = vers_plan(&lpg->l[i], &plats);
    // The LI only wraps the caller's array, so it must not be freed here.
    if (!r)
        r = PG2W_inter2(&plats, LI{nflags, flags}, &ext, &couv, &numeros);
    if (!r)
        r = PG3llpgalloc(3, res) ? TK_MEMOIRE : 0;
    if (!r)
        r = vers_espace(ext, nullptr, &res->l[0]);
    if (!r)
        r = vers_espace(couv, nullptr, &res->l[1]);
    if (r)
        PG3llpgfree(res);
    PG2lpgfree(&plats);
    vide(&ext, &couv, &numeros);
    return r;
}

// Grouped 3D entry: list 0 receives the exterior faces and list 1 the covered faces kept by garde.
int PG2W_intersection(LLPG3 groupes, LLI flags, LLPG3* res)
{
    *res = PG3llpg0;
    LPG2 plats = PG2lpg0, ext = PG2lpg0, couv = PG2lpg0;
    LLI numeros = Tlli0;
    LI lflags = Tli0, garde = Tli0;
    LLPG2 groupes2 = PG2llpg0;
    int r = PG2llpgalloc(groupes.n, &groupes2) ? TK_MEMOIRE : 0;
    for (int i = 0; i < groupes.n && !r; i++)
        for (int j = 0; j < groupes.l[i].n && !r; j++) {
            // Walking group by group gives polygon j of group i the number that
            // Weiler_inter_totale expects; changing this order would break its ranges.
            r = vers_plan(&groupes.l[i].l[j], &plats);
            if (!r)
                r = PG2lpgappend(&plats.l[plats.n - 1], &groupes2.l[i]) ? TK_MEMOIRE : 0;
            // Missing flag rows or entries count as 0, which keeps lflags aligned with plats.
            const int f = i < flags.n && j < flags.l[i].n ? flags.l[i].l[j] : 0;
            if (!r)
                r = Tliappend(f, &lflags) ? TK_MEMOIRE : 0;
        }
    if (!r)
        r = PG2W_inter2(&plats, lflags, &ext, &couv, &numeros);
    if (!r)
        r = Weiler_inter_totale(groupes2, flags, couv, &numeros, &garde);
    if (!r)
        r = PG3llpgalloc(2, res) ? TK_MEMOIRE : 0;
    if (!r)
        r = vers_espace(ext, nullptr, &res->l[0]);
    if (!r)
        r = vers_espace(couv, &garde, &res->l[1]);
    if (r)
        PG3llpgfree(res);
    PG2lpgfree(&plats);
    PG2llpgfree(&groupes2);
    Tlifree(&lflags);
    Tlifree(&garde);
    vide(&ext, &couv, &numeros);
    return r;
}
