// Item windows: dialogs that a command builds item by item in the ten spare records at the end
// of the panel table, run in a modal loop of their own with the state saved around them.
#include "io_pan_int.h"

#include "ba_sta.h"
#include "zvx11.h"

#include <cstring>

namespace {

// Items declared per item window; the length of its window-layer button table once it is open.
int Nb_tval[NB_FENETRES_ITEMS];
// 1 ends the modal loop.
char Fin_actions = 0;

bool numero_valide(int k) { return k >= 0 && k < NB_FENETRES_ITEMS; }

// The window-layer button table of an open item window, Nb_tval entries, zeroed.
bool alloue_boutons(int ipan, int n)
{
    Liste_btn[ipan] = nullptr;
    Nb_item[ipan] = 0;
    if (n <= 0)
        return true;
    auto* t = reinterpret_cast<BOUTONS_PANEL*>(grx_malloc(unsigned(n) * sizeof(BOUTONS_PANEL)));
    if (!t)
        return false;
    for (int j = 0; j < n; ++j)
        t[j] = BOUTONS_PANEL{0, nullptr, nullptr, nullptr};
    Liste_btn[ipan] = t;
    Nb_item[ipan] = n;
    return true;
}

void libere_boutons(int ipan)
{
    if (!Liste_btn || !Nb_item)
        return;
    if (Liste_btn[ipan])
        grx_free(reinterpret_cast<char*>(Liste_btn[ipan]), unsigned(Nb_item[ipan]) * sizeof(BOUTONS_PANEL));
    Liste_btn[ipan] = nullptr;
    Nb_item[ipan] = 0;
}

// Closes the window when open and frees its button table (the widgets' own arrays go with
// supprime_un_panel).
void ferme_fenetre(int ipan)
{
    if (Tab_pan[ipan].nofen != -1)
        supprime_un_panel(ipan);
    libere_boutons(ipan);
}

bool evenement_fenetre_items(int nofen) { return test_fenetre_item(nofen) != 0; }

int premiere_fenetre_ouverte(void)
{
    for (int k = 0; k < NB_FENETRES_ITEMS; ++k)
        if (Tab_pan[Nb_pan - NB_FENETRES_ITEMS + k].nofen != -1)
            return Tab_pan[Nb_pan - NB_FENETRES_ITEMS + k].nofen;
    return -1;
}

}  // namespace

int indice_panel_items(int k) { return Nb_pan - NB_FENETRES_ITEMS + k; }

int panel_items(int ipan)
{
    int k = ipan - (Nb_pan - NB_FENETRES_ITEMS);
    return k >= 0 && k < NB_FENETRES_ITEMS ? k : -1;
}

int debut_creation_fenetres_items(FCT_MAJ_PANEL fonction)
{
    prepare_debut_creation_fenetres_items(fonction);
    init_fenetres_items();
    return 0;
}

int prepare_debut_creation_fenetres_items(FCT_MAJ_PANEL fonction)
{
    memorise_state();
    affecte_mode_panel(0);
    affecte_fonction_panel(fonction);
    Fin_actions = 0;
    return 0;
}

int init_fenetres_items(void)
{
    for (int k = 0; k < NB_FENETRES_ITEMS; ++k) {
        Nb_tval[k] = 0;
        // Items a former dialog left behind are freed, not lost.
        libere_items_panel(indice_panel_items(k));
    }
    return 0;
}

// The count follows the items really added: it sizes the button table that the items fill.
int cree_item(int k, char* ligne)
{
    if (!numero_valide(k) || !Tab_pan)
        return 0;
    int ipan = indice_panel_items(k);
    traite_item_panel(ipan, ligne);
    Nb_tval[k] = Tab_pan[ipan].nb_items;
    return 1;
}

int cree_fenetre_items(int k, GRX_FENETRE* fenetre)
{
    if (!numero_valide(k) || !Tab_pan || !Liste_btn)
        return -1;
    int ipan = indice_panel_items(k);
    PANEL& p = Tab_pan[ipan];
    // A second window would lose the first one and its items.
    if (p.nofen != -1) {
        grx_reaffiche_fenetre(p.nofen);
        return ipan;
    }
    p.type = 1;
    // The caller gives the size in tenths of a character.
    int hauteur = hauteur_caractere() * fenetre->haut / 10;
    int largeur = largeur_caractere() * fenetre->droite / 10;
    fenetre->haut = hauteur;
    fenetre->droite = largeur;
    if (fenetre->x < 1 || fenetre->y < 1) {
        fenetre->x = grx_get_pos_appli_x() + (grx_get_nbr_xpel_crt() - largeur) / 2;
        fenetre->y = grx_get_pos_appli_y() + (grx_get_nbr_ypel_crt() - hauteur) / 2;
    }
    fenetre->type = 1;
    if (fenetre->attrib == 16)
        fenetre->attrib = 120;
    fenetre->fen_mere = grx_recup_nofen_principale();
    grx_cree_fenetre(fenetre);
    if (fenetre->nofen < 0) {
        p.type = 0;
        return -1;
    }
    p.nofen = fenetre->nofen;
    p.tx = largeur;
    p.ty = hauteur;
    p.visible = 1;
    if (!alloue_boutons(ipan, Nb_tval[k]))
        return -1;
    cree_items_fenetre_items(ipan, largeur, hauteur);
    grx_affiche_fenetre(p.nofen);
    return ipan;
}

// The window layer refuses close requests of any window but the one it digitises: that is the
// first open item window while the loop runs, so that the others stay as they are.
int gere_action_fenetres_items(void)
{
    int memo = grx_recup_fenetre_a_digitaliser();
    grx_affecte_fenetre_a_digitaliser(premiere_fenetre_ouverte());
    int resultat = 0;
    while (!Fin_actions && resultat == 0) {
        _GRX_EVENEMENT ev;
        if (grx_digitaliseur_fenetre(&ev, 1) == 0)
            continue;
        int nofen = ev.souris_bouge.nofen;
        switch (ev.type_evenement) {
        case GRX_EVT_APPUI:
        case GRX_EVT_FONCTION:
        case GRX_EVT_TAB:
        case GRX_EVT_BACKTAB:
        case 112:
            if (evenement_fenetre_items(nofen))
                gere_action_panel(ev);
            break;
        case GRX_EVT_DESTRUCTION: {
            bool item = evenement_fenetre_items(nofen);
            gere_action_panel(ev);
            if (item)
                resultat = 1;
            break;
        }
        default: break;
        }
    }
    grx_affecte_fenetre_a_digitaliser(memo);
    return resultat;
}

int force_fin_fenetres_items(void)
{
    Fin_actions = 1;
    return 0;
}

int fin_creation_fenetres_items(void)
{
    prepare_fin_creation_fenetres_items();
    if (!Tab_pan)
        return 0;
    for (int k = 0; k < NB_FENETRES_ITEMS; ++k)
        supprime_fenetre_items(k);
    return 0;
}

int prepare_fin_creation_fenetres_items(void)
{
    reinjecte_state();
    affecte_mode_panel(1);
    return 0;
}

int supprime_fenetre_items(int k)
{
    if (!numero_valide(k) || !Tab_pan)
        return 0;
    int ipan = indice_panel_items(k);
    ferme_fenetre(ipan);
    libere_items_panel(ipan);
    Nb_tval[k] = 0;
    return 0;
}

int efface_fenetre_items(int k)
{
    if (numero_valide(k) && Tab_pan)
        ferme_fenetre(indice_panel_items(k));
    return 0;
}

int retrace_fenetre_items(int k)
{
    if (!numero_valide(k) || !Tab_pan)
        return 0;
    PANEL& p = Tab_pan[indice_panel_items(k)];
    if (p.nofen != -1)
        grx_reaffiche_fenetre(p.nofen);
    return 0;
}

int test_fenetre_item(int nofen)
{
    if (!Tab_pan || nofen < 0)
        return 0;
    for (int k = 0; k < NB_FENETRES_ITEMS; ++k)
        if (Tab_pan[indice_panel_items(k)].nofen == nofen)
            return 1;
    return 0;
}
