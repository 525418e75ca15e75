// Panel refresh after a change of piece, window or occupation; the list states rebuilt by their
// owners and the clicks in them; the kind of work and the zoom memories.
#include "ba_mem.h"
#include "ba_memi.h"
#include "ba_mon.h"

#include "agc.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_ini.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_loc.h"
#include "fi_abs.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_pan.h"
#include "x11_lst.h"

namespace {

// A valid active window: 0 without windows, the first of the order when it is not among them.
int fenetre_active_valide()
{
    const int w = istate[IS_FENETRE_ACTIVE];
    if (istate[IS_NB_FENETRES] <= 0) return 0;
    // The window order is read from entry 1 up to the number of windows, not from 0.
    for (int k = 1; k <= istate[IS_NB_FENETRES]; ++k)
        if (ordfen[k] == w) return w;
    return ordfen[1];
}

// Expects a list already emptied by vide_liste; a number without a case stays empty.
void remplit_liste(int liste)
{
    switch (liste) {
    case 0: case 10: planvue_maj_lst(liste); break;
    case 1: case 2: couche_maj_lst(liste); break;
    case 3: case 4: case 22: case 23: materiau_maj_lst(liste); break;
    case 5: equiplotter_maj_lst(); break;
    case 6: plotter_maj_lst(); break;
    case 12: equicoul_maj_lst(); break;
    case 13: equiepais_maj_lst(); break;
    case 7:
        formate_catalog();
        select_liste_catalog();
        break;
    case 8: case 14: case 18: case 19: lwk_maj_lst(liste); break;
    case 11: escalier_maj_lst(); break;
    case 20: gd_maj_liste_vocab(); break;
    default: break;
    }
}

// The text item that shows the entry chosen in a rendering list.
int item_rendu(int liste)
{
    switch (liste) {
    case 8: return 53;
    case 14: return 65;
    case 18: return 71;
    default: return 84;
    }
}

}  // namespace

// The caller checks the list number. The counts give the sizes to free, for example 10 chosen
// entries make 40 bytes, so they are zeroed only after both blocks are released.
void vide_liste(int liste)
{
    freeC(lsstate[liste], unsigned(lnstate[liste]) * LONG_SSTATE);
    freeC(lcstate[liste], unsigned(listate[liste]) * 4u);
    lsstate[liste] = nullptr;
    lcstate[liste] = nullptr;
    lnstate[liste] = 0;
    listate[liste] = 0;
}

int reaffiche_panels_complets(void)
{
    // Settled first because the database, and with it the tolerance and units, follows the active
    // window. Without windows the result is 0, which still passes the range test below.
    const int w = fenetre_active_valide();
    istate[IS_FENETRE_ACTIVE] = w;
    reaffiche_un_item_panels(3, 159);
    if (w >= 0 && w < NB_FENETRES_STATE) {
        passerelle_bdd(bd[w]);
        istate[IS_BDD_FENETRE] = bd[w] + 1;
    }
    for (int k = 1; k <= istate[IS_NB_FENETRES]; ++k) remet_a_jour_boutons_fenetre(k);
    reaffiche_couleur_trait();
    maj_tab_pla();
    // Only open lists are rebuilt here, before the panels are redrawn.
    for (int i = 0; i < nbt_lstate; ++i)
        if (grx_test_liste_ouverte(i)) maj_liste_state(i);
    reaffiche_panels();
    return 1;
}

namespace {

// The outer two runs in progress keep their usage here; deeper ones walk. A usage serves only
// while no element was written since it was taken.
USAGE_ELTS usages[2];
// Number of UsageCommune objects alive, which is also the slot the next one takes while it is
// below 2.
int profondeur = 0;
const USAGE_ELTS* en_cours = nullptr;
uint64_t generation_prise = 0;

}  // namespace

// The outer usage and its generation are saved before the body replaces them, for the destructor
// to put back.
UsageCommune::UsageCommune() : avant(en_cours), generation_avant(generation_prise)
{
    // Cleared first, so that a third level, which has no slot, does not serve the usage of the
    // level above, and neither does the walk that fills a slot.
    en_cours = nullptr;
    if (profondeur < 2) {
        USAGE_ELTS* u = &usages[profondeur];
        usage_elts(12, u);
        en_cours = u;
        generation_prise = generation_table_elts();
    }
    ++profondeur;
}

// Objects must end in the reverse order of their creation, as block scopes ensure. The outer
// generation comes back too, so an element written during the inner run still invalidates the
// outer usage.
UsageCommune::~UsageCommune()
{
    --profondeur;
    en_cours = avant;
    generation_prise = generation_avant;
}

// A null result tells the caller to walk the elements itself. If the usage was taken at generation
// 7 and a write moves the table to 8, null is returned until another usage is taken.
const USAGE_ELTS* usage_commune()
{
    return en_cours && generation_table_elts() == generation_prise ? en_cours : nullptr;
}

int reaffiche_panels_complets_occupations(void)
{
    {
        // Lives only for this inner block, so the three calls can share one walk and the redraws
        // after it run without it.
        UsageCommune usage;
        determine_occupation_plan();
        determine_occupation_couches();
        determine_occupation_materiaux();
    }
    raj_mosaique_couches();
    pr_reaffiche_usinage();
    return reaffiche_panels_complets();
}

// Planes and layers are handled for every genre. Genre 1 adds materials and machining, 2 materials
// only, 3 machining only.
int maj_occupations_listes(int genre)
{
    {
        UsageCommune usage;
        traite_difference_occupation_plan();
        traite_difference_occupation_couches();
        if (genre == 1 || genre == 2) traite_difference_occupation_materiaux();
    }
    if (genre == 1 || genre == 3) pr_traite_reaffiche_usinage();
    return 0;
}

// Lists 9 and 15 belong to the machining module, which keeps them itself.
int maj_liste_state(int liste)
{
    // vide_liste and remplit_liste do not check the number, so it is checked here. Item 159 is
    // redisplayed even when the list is refused.
    if (lsstate && liste >= 0 && liste < nbt_lstate && liste != 9 && liste != 15) {
        vide_liste(liste);
        remplit_liste(liste);
    }
    reaffiche_un_item_panels(3, 159);
    return 0;
}

int fct_maj_liste_state(int liste)
{
    switch (liste) {
    case 0: case 10: return planvue_fct_maj_liste_state(liste);
    case 1: case 2: return couche_fct_maj_liste_state(liste);
    case 3: case 4: case 22: case 23: return materiau_fct_maj_liste_state(liste);
    case 5: return equiplotter_maj_lst_selection();
    case 6: return plotter_maj_format();
    case 12: return equicoul_maj_lst_selection();
    case 13: return equiepais_maj_lst_selection();
    case 7: {
        int valeur = 0;
        // The click is processed before the icon is redrawn, and its outcome is kept for the
        // return: 581 when it is accepted, otherwise 0.
        const int suivant = traitement_infos_clic(4, &valeur, 0) ? 581 : 0;
        affiche_icone_catalog(0, 0);
        return suivant;
    }
    case 8: case 14: case 18: case 19: {
        // Without a chosen entry nothing changes; otherwise the first one counts, and its text
        // item is redisplayed after the update.
        if (!listate || listate[liste] <= 0 || !lcstate[liste]) return 0;
        const int r = lwk_maj_sst(liste, lcstate[liste][0]);
        reaffiche_un_item_panels(1, item_rendu(liste));
        return r;
    }
    case 9: return pr_maj_lstate_outil_usinage();
    case 15: return pr_maj_lstate_techno_usinage();
    case 20: return gd_maj_vocab();
    default: return 0;
    }
}

// The texture is set to 0 before any test, so the caller gets a defined value even when the result
// is 0.
int no_texture(int* texture)
{
    *texture = 0;
    if (!listate || listate[8] <= 0 || !lcstate[8]) return 0;
    *texture = lcstate[8][0];
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Kind of work and zooms.

int change_type_version(void)
{
    // In single window mode the plane, altitude and machining state are all left alone.
    if (istate[IS_MODE_FENETRE_UNIQUE] == 1) return 0;
    switch (istate[IS_GENRE_TRAVAIL]) {
    case 1: {
        int plan = test_revolution();
        // A plane is created only when the test finds none, so returning to this kind of work
        // reuses the existing one.
        if (plan == 0) plan = cree_revolution();
        istate[IS_PLAN_ACTIF] = plan;
        bstate[BS_ALTITUDE] = 1;
        rstate[RS_ALTITUDE] = 0.0;
        bstate[BS_AFFICHAGE_COORDONNEES] = 1;
        bstate[BS_ONOFFOUTIL] = 1;
        break;
    }
    case 2: case 3: case 4: case 6:
        istate[IS_PLAN_ACTIF] = 1;
        bstate[BS_ALTITUDE] = 0;
        rstate[RS_ALTITUDE] = 0.0;
        bstate[BS_AFFICHAGE_COORDONNEES] = 1;
        // Of the four kinds sharing this branch, only 4 turns the item on.
        bstate[BS_ONOFFOUTIL] = istate[IS_GENRE_TRAVAIL] == 4 ? 1 : 0;
        break;
    default:
        agu_init_parametres();
        break;
    }
    // Runs for every kind of work, once the switch has set the plane and altitude.
    us_cree_liste_gamme();
    pr_force_state_usinage(pr_determine_usinage(istate[IS_GENRE_TRAVAIL], 0));
    qk_maj_version();
    return 0;
}

int def_memo_zoom(void)
{
    for (int w = 0; w < NB_FENETRES_STATE; ++w) {
        memozi[w][0] = 1;
        memozi[w][1] = 0;
    }
    initialise_zooms();
    for (int w = 0; w < NB_FENETRES_STATE; ++w) {
        // Each window is selected before its scale is set, and all receive the same zone. The
        // earlier selection is not put back here.
        select_fenetre(w);
        setscale(rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN], rstate[RS_ZONE_YMAX]);
    }
    return 0;
}
