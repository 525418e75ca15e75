// Memorised state, the general attributes of an element, a window's display settings and the
// current database with its unit and tolerance items.
#include "ba_mem.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ba_cal.h"
#include "ba_ini.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_vue.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "io_pan.h"

// Keeps a single snapshot: a second call overwrites the first, and reinjecte_state brings it back.
// The result is 1 even when the tables are not allocated yet and nothing was copied.
int memorise_state(void)
{
    // One pair is tested for all; the other tables are taken to be allocated together with it.
    if (!bstate || !memo_bstate) return 1;
    memcpy(memo_bstate, bstate, sizeof(int32_t) * size_t(nbt_bstate));
    memcpy(memo_istate, istate, sizeof(int32_t) * size_t(nbt_istate));
    memcpy(memo_rstate, rstate, sizeof(double) * size_t(nbt_rstate));
    memcpy(memo_sstate, sstate, size_t(LONG_SSTATE) * size_t(nbt_sstate));
    return 1;
}

int reinjecte_state(void)
{
    if (!bstate || !memo_bstate) return 1;
    // The three calls take their numbers from the snapshot, as istate still holds the values being
    // dropped. The copies come last, so whatever these calls write in the state tables is replaced
    // by the memorised values.
    maj_nom_plan_actif(memo_istate[IS_PLAN_ACTIF]);
    maj_nom_couche_active(memo_istate[IS_COUCHE]);
    maj_nom_materiau_actif(memo_istate[IS_MATERIAU]);
    memcpy(bstate, memo_bstate, sizeof(int32_t) * size_t(nbt_bstate));
    memcpy(istate, memo_istate, sizeof(int32_t) * size_t(nbt_istate));
    memcpy(rstate, memo_rstate, sizeof(double) * size_t(nbt_rstate));
    memcpy(sstate, memo_sstate, size_t(LONG_SSTATE) * size_t(nbt_sstate));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Element attributes.

int affecte_state_generales_attributs(int n)
{
    const int masque = istate[IS_MASQUE_ATTRIBUTS];
    istate[IS_TRAIT] = l_trait(n);
    istate[IS_COULEUR] = l_color(n);
    istate[IS_GROUPE] = l_groupe(n);
    istate[IS_COUCHE] = l_couche(n);
    istate[IS_MATERIAU] = l_ngda(n);
    maj_nom_couche_active(istate[IS_COUCHE]);
    // The mask is spread over five consecutive booleans, lowest bit first: a mask of 5 gives 1, 0,
    // 1, 0, 0.
    for (int k = 0; k < 5; ++k) bstate[BS_MASQUE_ATTRIBUTS_BIT0 + k] = (masque >> k) & 1;
    return 0;
}

namespace {

// Function code of the element's history, one built from its geometry when it has none.
int code_historique(int n)
{
    // Creation may leave the element without a history, hence the second test; the code is then 0.
    if (!tes_his(n)) cree_historique_fictif(n);
    int code = 0;
    if (tes_his(n)) l_ent_his(0, &code, n);
    return code;
}

}  // namespace

// Loads the state from element n, the reverse of reinjecte_state_generales_elt, and returns the
// element's function code.
int affecte_state_generales(int n)
{
    affecte_state_generales_attributs(n);
    istate[IS_PLAN_ACTIF] = l_plan(n);
    char font[LONG_NOM_MAX + 1] = "";
    l_font(font, n);
    snprintf(sstate[86], LONG_SSTATE, "%.79s", font);
    int32_t nb = 1;
    double point[3] = {0, 0, 0};
    // Only the z of the first point is used; an element that yields no point leaves the altitude
    // as it was.
    if (l_tabfca(3, &nb, point, n) && nb >= 1) rstate[RS_ALTITUDE] = point[2];
    return code_historique(n);
}

int reinjecte_generales_attributs(int n)
{
    const int masque = istate[IS_MASQUE_ATTRIBUTS];
    // Attribute k goes when its bit is set, or when no higher bit is (a mask of 0 writes all).
    auto ecrit = [masque](int k) { return ((masque >> k) & 1) != 0 || masque / (1 << k) == 0; };
    // With a mask of 5, bits 0 and 2 are set, bit 1 is refused because 5 / 2 is not 0, and bits 3
    // and 4 pass because 5 / 8 and 5 / 16 are 0.
    if (ecrit(0)) e_trait(istate[IS_TRAIT], n);
    if (ecrit(1)) e_color(istate[IS_COULEUR], n);
    if (ecrit(2)) e_groupe(istate[IS_GROUPE], n);
    if (ecrit(3)) e_couche(istate[IS_COUCHE], n);
    if (ecrit(4)) e_ngda(istate[IS_MATERIAU], n);
    return 0;
}

int reinjecte_state_generales_elt(int n)
{
    reinjecte_generales_attributs(n);
    e_plan(istate[IS_PLAN_ACTIF], n);
    e_font(sstate[86], n);
    if (!tes_his(n)) cree_historique_fictif(n);
    // The attributes, plane and font are already written at this point; 0 only says that there is
    // no history.
    if (!tes_his(n)) return 0;
    TRIPLET t;
    // No count is known beforehand: the loop ends at the first index l_tri_his refuses.
    for (int i = 0; l_tri_his(i, &t, n); ++i) e_tri_his(i, t, n);
    int code = 0;
    l_ent_his(0, &code, n);
    return code;
}

// ---------------------------------------------------------------------------------------------
// Windows and databases.

int maj_state_fen(int fenetre)
{
    // Windows count from 0 here, and one outside the tables leaves the state untouched.
    if (!bstate || !gl || fenetre < 0 || fenetre >= NB_FENETRES_STATE) return 0;
    const int w = fenetre;
    bstate[BS_FENETRE_AX] = ax[w] != 0;
    bstate[BS_FENETRE_GL] = gl[w] != 0;
    bstate[BS_FENETRE_GI] = gi[w] != 0;
    bstate[BS_FENETRE_DI] = di[w] != 0;
    bstate[BS_FENETRE_CL] = cl[w] != 0;
    // The state keeps this number and the database number plus one, so index 0 is stored as 1.
    istate[IS_BA_FENETRE] = ba[w] + 1;
    rstate[RS_AL_FENETRE] = al[w];
    istate[IS_BDD_FENETRE] = bd[w] + 1;
    return 0;
}

// Turns a unit factor into its item number, 10 standing for a factor that matches none.
int maj_balance_unite(double facteur)
{
    auto vaut = [facteur](double v) { return std::fabs(facteur - v) <= tolmC; };
    if (vaut(1000.0)) return 1;
    if (vaut(1.0 / 25.4)) return 9;
    // A factor of 1 gives 2, 0.001 gives 5 and 0.000001 gives 8. Going down from 1, a factor
    // within tolerance of two powers takes the larger.
    for (int p = 0; p <= 6; ++p)
        if (vaut(std::pow(10.0, -p))) return p + 2;
    return 10;
}

int passerelle_bdd(int base)
{
    // Must be read before the switch, which can change it.
    const int avant = indice_passerelle_bdd();
    const int indice = passerelle_seule_bdd(base);
    // A closed database reports 0 but leaves the current one: compare what is current now.
    const int courant = indice_passerelle_bdd();
    // Choosing the database already current keeps the altitude, since the reset below is skipped.
    if (courant == avant || !rstate || !istate) return indice;
    rstate[RS_ALTITUDE] = 0.0;
    // The global tolerance and the state item are set together so that they agree.
    rstate[RS_TOLERANCE] = tolC = tolc_bdd_uni_gen[courant];
    rstate[RS_COEF_UNITE] = coef_bdd_uni_gen[courant];
    rstate[RS_COEF_DIMENSION] = coef_bdd_dim_gen[courant];
    // Both unit items derive from the coefficients just stored, so they follow them and precede
    // the redraws.
    istate[IS_UNITE_DEMANDEE] = maj_balance_unite(rstate[RS_COEF_UNITE]);
    istate[IS_UNITE_PIECE] = maj_balance_unite(rstate[RS_COEF_DIMENSION]);
    for (int r : {2, 4, 9, 10}) reaffiche_un_item_panels(4, r);
    for (int i : {182, 183}) reaffiche_un_item_panels(3, i);
    return indice;
}
