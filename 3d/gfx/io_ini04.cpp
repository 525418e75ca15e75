// Graphics settings handler: checks and stores a new value of a settings item and applies it at
// once; copies the settings in force into the items when the settings panel opens.
#include "io_ini.h"
#include "gx_int.h"

#include "ba_cal.h"
#include "ba_etf.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_dev.h"
#include "io_fme.h"
#include "io_fmn_derou.h"
#include "io_pan.h"
#include "x11_evt.h"
#include "x11_ini.h"

#include <cmath>

namespace {

// Families of reaffiche_un_item_panels and change_activite_un_item_panels.
constexpr int FAMILLE_B = 2, FAMILLE_I = 3;
// Reference of the graphics settings panel.
constexpr int PANEL_REGLAGES = 178;

// Returns 1 when the item belongs to this function and 0 otherwise; maj_istate and maj_rstate do
// the same. A refused value still gives 1.
int maj_bstate(int item, int fenetre, int valeur, int silencieux)
{
    // The rows hold the address of the flag pointers, not the pointers themselves. The table is
    // built once, so it still finds the arrays if gl, gi, di or cl are set or moved later.
    static const struct {
        int item, code;
        int (*commande)(int, int);
        int32_t** drapeaux;
    } visus[] = {{86, 4, visugel, &gl}, {87, 5, visugei, &gi}, {88, 6, visudim, &di}, {89, 7, visuclf, &cl}};
    for (const auto& v : visus)
        if (v.item == item) {
            bascule_visu_fenetres(v.commande, v.code, *v.drapeaux, item, fenetre, valeur, silencieux);
            if (!silencieux)
                reaffiche_un_item_panels(FAMILLE_B, item);
            return 1;
        }
    // With full-screen messages on, items 234 to 237 are made inactive; switching it off makes
    // them active again.
    if (item == 368) {
        bstate[BS_MESSAGE_PLEIN_ECRAN] = valeur;
        for (int i = 234; i <= 237; ++i)
            change_activite_un_item_panels(FAMILLE_I, i, valeur ? 0 : 1);
        return 1;
    }
    // These values are just stored. Item 376 below stores nothing itself and applies the
    // attributes, unless the call is silent.
    if ((item >= 369 && item <= 375) || (item >= 378 && item <= 380)) {
        bstate[item] = valeur;
        return 1;
    }
    if (item == 376) {
        if (!silencieux)
            reaffecte_attributs_graphiques();
        return 1;
    }
    return 0;
}

int maj_istate(int item, int valeur, double reel, char* texte, int silencieux)
{
    // Stores the value if it is accepted; a refused one leaves the old setting. The answer lets
    // the caller apply the value just after it is stored.
    auto garde = [&](bool accepte) {
        if (accepte)
            istate[item] = valeur;
        return accepte;
    };
    switch (item) {
    case 5:
        // From 1 to 16 is accepted. A silent call stores the number but rebuilds no menus, zoom
        // memory, window plan or display.
        if (garde(valeur >= 1 && valeur <= 16) && !silencieux) {
            init_menu_fenetres();
            def_memo_zoom();
            cree_plan_fen();
            redessine_toutes_fenetres();
        }
        return 1;
    case 234:
        if (garde(valeur > 0)) grx_put_nbr_xpel_crt(valeur);
        return 1;
    case 235:
        if (garde(valeur > 0)) grx_put_nbr_ypel_crt(valeur);
        return 1;
    case 236:
        if (garde(valeur >= 0)) grx_set_pos_appli_x(valeur);
        return 1;
    case 237:
        if (garde(valeur >= 0)) grx_set_pos_appli_y(valeur);
        return 1;
    case 238:
        if (garde(valeur > 0)) {
            grx_affecte_cst_dc(valeur);
            grx_reinit_double_clic();
        }
        return 1;
    case 239:
        if (garde(valeur >= 0)) grx_affecte_zone_sensible_icone(valeur);
        return 1;
    case 242: case 243:
        garde(valeur >= 11);
        return 1;
    case 244:
        // The four kinds accepted here are the ones calcule_taille_icone knows. Kind 2 sets both
        // icon sizes to 16, and items 242 and 243 are shown again because their values changed
        // behind the panel.
        if (garde(valeur >= 1 && valeur <= 4)) {
            calcule_taille_icone(valeur, &istate[IS_LARGEUR_ICONE], &istate[IS_HAUTEUR_ICONE]);
            if (!silencieux) {
                reaffiche_un_item_panels(FAMILLE_I, 242);
                reaffiche_un_item_panels(FAMILLE_I, 243);
            }
        }
        return 1;
    case 251:
        // Unlike the other cases, a silent call stores nothing here. An accepted value is passed
        // on to istate item 60 as 2 when it is 2, and as 1 for any other.
        if (garde(valeur > 0 && !silencieux))
            maj_state_general(2, 60, 0, valeur == 2 ? 2 : 1, reel, texte, silencieux);
        return 1;
    }
    return 0;
}

int maj_rstate(int item, double reel, int silencieux)
{
    auto garde = [&](bool accepte) {
        if (accepte)
            rstate[item] = reel;
        return accepte;
    };
    switch (item) {
    case 225:
        if (garde(reel > tolC)) put_rap_dist_larg(reel);
        return 1;
    case 226:
        if (garde(reel > 0)) {
            affecte_cte_croix_crt(reel);
            put_cte_croix(reel);
        }
        return 1;
    case 227:
        // The item keeps the fraction, while put_rap_search gets it times the screen's pixel count
        // across: 0.01 on 1920 pixels gives 19.2.
        if (garde(reel > 0)) put_rap_search(reel * grx_get_nbr_xpel_crt());
        return 1;
    case 285:
        // A value within tolC of the setting in force is not stored, which avoids going through
        // all elements and redrawing all windows for no visible change.
        if (garde(reel > tolC && std::fabs(reel - rstate[RS_CACHE_AFFICHAGE_REGLAGE]) > tolC) && !silencieux) {
            traite_bdd_dra(0, dernier_elt());
            redessine_toutes_fenetres();
        }
        return 1;
    }
    return 0;
}

// Takes the index of a panel, not its reference, and does nothing for a panel other than the
// settings one. The items are filled from the live state, so the panel opens on what is in force
// and not on values left from an earlier opening.
int panel_reglages(int panel)
{
    if (reference_panel(panel) != PANEL_REGLAGES)
        return 0;
    const int fixe = grx_get_menu_fixe();
    // Bit 0 and bit 1 are split into two switches: fixe = 2 gives 0 and 1.
    bstate[BS_MENU_FIXE_BIT0] = fixe & 1;
    bstate[BS_MENU_FIXE_BIT1] = (fixe >> 1) & 1;
    bstate[BS_BORD_MENU] = recup_bbord();
    bstate[BS_TITRE_MENU] = recup_btitre();
    bstate[BS_COLONNE_BOITES] = recup_bgi();
    bstate[BS_BARRES_DEFILEMENT] = recup_bscroll();
    bstate[BS_FENETRE_MENU_VISIBLE] = recup_visibilite_fenetre_menu();
    bstate[BS_FENETRE_OUTIL_VISIBLE] = recup_visibilite_fenetre_outil();
    bstate[BS_DOUBLE_HAUTEUR_MESSAGES] = recup_double_hauteur();
    bstate[BS_FENETRE_LISTE_OUVERTE] = fenetre_liste_ouverte();
    return 1;
}

} // namespace

// Returns -1 after a rebuild for a new language, 0 when neither the menus nor the list changed,
// and 1 when the windows were laid out again.
int reaffecte_attributs_graphiques(void)
{
    if (reaffecte_attributs_messages() != 0)
        return -1;
    reaffecte_attributs_fenetres_graphiques();
    // Both calls are made before the test, because calling them inside it would skip the second
    // one when the first reports no change.
    const int d = reaffecte_attributs_deroulants();
    const int l = reaffecte_attributs_fenetre_liste();
    if (!d && !l)
        return 0;
    redefinition_fenetres_graphiques(0);
    retrace_fenetres_flottantes();
    return 1;
}

// With a window number, the command acts on that window and valeur is ignored. With 0, valeur goes
// to the flags of all open windows, without a redraw here.
int bascule_visu_fenetres(int (*commande)(int, int), int code, int32_t* drapeaux, int item, int fenetre,
                          int valeur, int silencieux)
{
    if (fenetre) {
        if (!silencieux)
            commande(code, fenetre);
        // Read after the command, so the item shows the flag as the command left it.
        bstate[item] = drapeaux[fenetre];
        return 0;
    }
    bstate[item] = valeur;
    // ordfen is read from 1 and gives the window number that indexes the flags; position k is not
    // itself a window number.
    for (int k = 1; k <= istate[IS_NB_FENETRES]; ++k)
        drapeaux[ordfen[k]] = valeur;
    return 0;
}

// genre selects the block: 1 bstate, 2 istate, 3 rstate. For 4, item is the index of a panel being
// opened. 0 means that nothing here handled the request.
int maj_state_gfx(int genre, int item, int fenetre, int valeur, double reel, char* texte, int silencieux, int*)
{
    switch (genre) {
    case 1: return maj_bstate(item, fenetre, valeur, silencieux);
    case 2: return maj_istate(item, valeur, reel, texte, silencieux);
    case 3: return maj_rstate(item, reel, silencieux);
    case 4: return panel_reglages(item);
    }
    return 0;
}

// Kinds 1 and 3 give the same size. For a kind outside 1 .. 4 both outputs keep their values,
// though the result is still 1.
int calcule_taille_icone(int genre, int* largeur, int* hauteur)
{
    switch (genre) {
    case 1: case 3: *largeur = 24; *hauteur = 20; break;
    case 2: *largeur = *hauteur = 16; break;
    case 4: *largeur = *hauteur = 32; break;
    }
    return 1;
}
