// Curve command framework: the panel state hooks of curve elements and the references of a
// picked point that refers to nothing.
#include "zvco.h"

#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_sta.h"

int maj_state_courbe(int genre, int item, int valeur, double, char*, int silencieux, int* resultat)
{
    if (genre != 2 || item != 316) return 0;
    if (silencieux) return 1;
    if (valeur != istate[316]) *resultat = valeur + 20016;
    istate[316] = valeur;
    return 1;
}

int affecte_state_courbe(int ind) { return affecte_state_generales(ind); }
int reinjecte_state_courbe(int ind) { return reinjecte_state_generales_elt(ind); }

int init_parametres_courbe(int* p0, int* p1, int* m0, int* m1)
{
    *p0 = *p1 = -1;
    *m0 = *m1 = 0;
    return 0;
}
