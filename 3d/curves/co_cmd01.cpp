// Curve command framework: the panel state hooks of curve elements, the references of a
// picked point that refers to nothing, and the pick of an element by the commands.
#include "zvco.h"
#include "co_int.h"

#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_maj_svc.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "co_int.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "ge_tra.h"
#include "io_fer.h"

// Returns 0 when the item belongs to someone else and 1 when it is taken. A silent call changes
// nothing.
int maj_state_courbe(int genre, int item, int valeur, double, char*, int silencieux, int* resultat)
{
    if (genre != 2 || item != 316) return 0;
    if (silencieux) return 1;
    // Compared before the state is overwritten, so a command code is issued on a change alone:
    // value 1 gives 20017, value 2 gives 20018.
    if (valeur != istate[IS_EDITION_POINTS_COURBE]) *resultat = valeur + 20016;
    istate[IS_EDITION_POINTS_COURBE] = valeur;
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

// The return value is that of the entry, not of the search: a click that hits nothing still
// returns 0, with elt at -1, so callers must test both.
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

// Pairs with ferme_ecriture_co, which takes supprime back to mark a deleted element deleted again
// once it is written.
void ouvre_ecriture_co(int nouveau, int element, int* supprime)
{
    int err = 0;
    *supprime = 0;
    if (nouveau) {
        raz_elt();
    } else {
        sup_his(element);
        *supprime = litact_elt(element, &err) == 1;
    }
    cree_hys();
    raz_hys();
}

int ferme_ecriture_co(int nouveau, int supprime, int type, int trait, int couche, int couleur, int segments,
                      int* element)
{
    if (nouveau) {
        *element = ajoute_elt();
    } else {
        ecrit_elt(*element);
        if (supprime) supprime_elt(*element);
    }
    if (*element == 0) return 6;
    if (*element < 0) return *element;
    // The curve record starts without poles, holding just its segment count; exec_courbe later
    // reads that count back and fills the geometry.
    cre_cou(*element);
    COURBE c;
    init_courbe(&c);
    c.nb = segments;
    e_struct_courbe(&c, *element);
    e_type(type, *element);
    e_couche(couche, *element);
    e_color(couleur, *element);
    e_trait(trait, *element);
    return 0;
}

bool prepare_modification_co(int nouveau, int fen, int element)
{
    if (nouveau) return false;
    const bool sauve = sauv_bdd_dmoins(0, 0) == 1;
    // The trace mode is global, so it goes back to 0 right after the drawing.
    istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, element, 0, 0);
    istate[IS_MODE_TRACE] = 0;
    return sauve;
}

void conclut_commande_co(int code, int r, int nouveau, bool sauve, int fen, int element, int e)
{
    if (r == 0) {
        if (nouveau)
            prep_dmoins(code, 150, fen, e);
        else if (sauve)
            prep_dmoins(code, 198, 0, 0);
        return;
    }
    // MAXELT_gen means that no element number was obtained yet, so there is nothing to remove.
    if (nouveau && e > 0 && e != MAXELT_gen) sup_bdd_elt(e);
    if (!nouveau && sauve) {
        // The reload of the saved piece gives the element and its history back.
        prep_dmoins(code, 198, 0, 0);
        traite_dmoins(0, 0);
    }
    // Without a saved piece to reload, the element is drawn again in the normal mode, after
    // prepare_modification_co drew it in mode -4.
    if (!nouveau && !sauve) pleltgeo_c(fen, element, 0, 0);
    montre_erreur_co(r);
}
