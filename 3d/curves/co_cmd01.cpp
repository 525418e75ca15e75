// Curve command framework: the panel state hooks of curve elements, the references of a
// picked point that refers to nothing, and the pick of an element by the commands.
#include "zvco.h"

#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "co_int.h"
#include "gr_ent.h"
#include "gr_uti.h"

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

int pique_element_co(int message, int groupe, int masque, int extremites, int* fen, int* type, int* elt,
                     int* position)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    double x = 0, y = 0;
    *fen = 0;
    *elt = -1;
    init_mask_flying_enculator(0, 0, masque, 0, 0, 0);
    const int r = entreed(message, groupe, &m, fen, &x, &y);
    annule_mask_flying_enculator();
    if (r == 0 && (*fen <= 0 || !search_3d_c(extremites, x, y, masque, 4, *fen, type, elt, position))) *elt = -1;
    return r;
}

int entre_valeur_co(int message, int groupe, double* valeur)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    int fen = 0;
    return entreevn(message, groupe, &m, &fen, valeur);
}
