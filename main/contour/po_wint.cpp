// Overlay of a list of closed polygons by the Weiler core: the exterior faces, the covered faces
// and the region numbers of each covered face.
#include "po_wcor.h"

#include <cmath>

#include "ba_cal.h"
#include "bd_loc.h"
#include "tk_lis.h"
#include "tk_lpg.h"
#include "tk_pg2.h"
#include "tk_ptr.h"

namespace {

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
        if (!r && n > 0 &&
            (std::fabs(copie.p[n - 1].x - copie.p[0].x) > tolmC || std::fabs(copie.p[n - 1].y - copie.p[0].y) > tolmC))
            r = PG2pgappend(copie.p[0], &copie);
        const bool inverse = k < flags.n && flags.l[k] == 1;
        if (!r && inverse)
            r = PG2pginvert(&copie);
        Contour* c = nullptr;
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
        const bool exterieure = reg.n == 1 && reg.l[0] == 0;
        if (produit) {
            LI copie = reg;
            r = PG2lpgappend_sans_duplic(&face, couv);
            if (r)
                PG2pgfree(&face);
            else
                r = Tlliappend(&copie, numeros);
        } else if (exterieure) {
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
