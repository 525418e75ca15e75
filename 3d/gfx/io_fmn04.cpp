// Actions of the user on the icon menu windows: hovering, the options panel of a function,
// dragging a pull-down out of the menu window, choosing in it or tearing it off, and the window
// manager's moves, resizes and closes of menu windows.
#include "gr_ent.h"
#include "io_fme.h"
#include "io_pan.h"
#include "gx_int.h"
#include "io_fmn_int.h"
#include "io_fmn.h"

#include "ba_sta.h"
#include "zvx11.h"

#include <cstdio>
#include <initializer_list>

namespace {

// The mouse has to move this far from the press, in x or in y, to start a drag.
const int SEUIL_DRAG = 4;
const int TOUCHE_ECHAP = 27;
const int PLACE_COULEURS = 10;

// The button pressed when Debut_appel became 1: with the pointer held, the motion events name the
// button under the pointer, which need not be it.
int Nobou_appui = -1;

bool fonction_couleur(int nofo) { return nofo >= 11 && nofo <= 16; }

int lignes_de(int n) { return (n + 1) / 2; }

FEN_DEROU* fenetre_menu_de(int nofen);

// Every colour button of the menu window shows the icon of the button chosen. Each loads its own
// picture from the entry's icon file: a picture shared with the chosen button would be freed
// under it when that button goes (the view window's buttons go at the drop).
void couleur_icones(int nofen, int nobou)
{
    FEN_DEROU* f = fenetre_menu_de(nofen);
    int i = f ? recherche_indice_bouton_dans_derou(*f, nobou) : -1;
    if (i < 0)
        return;
    const FEN_DEROU& entrees = f == &Fen_view && Fen_derou1 && Ind_bou >= 0 ? Fen_derou1[Ind_bou] : *f;
    if (i >= entrees.nb_boutons)
        return;
    char chemin[256];
    fichier_icone(entrees.nom_icone[i], chemin, sizeof chemin);
    int n = PLACE_COULEURS, boutons[PLACE_COULEURS];
    recup_bouton_couleur_menu_derou(&n, boutons);
    for (int k = 0; k < n; k++)
        if (boutons[k] != nobou)
            grx_change_icone_bouton(boutons[k], chemin);
}

void ferme_view_et_deroulants(void)
{
    ferme_tout_deroulant(-1);
    Fen_view.punaise = 0;
    ferme_fenetre_deroulant(&Fen_view);
}

void trace_mire(void) { dessine_rect(PosX, PosY + HauF, LarF, HauF); }

void abandonne_drag(void)
{
    if (Bmire) {
        trace_mire();
        Bmire = 0;
    }
    ferme_view_et_deroulants();
}

// The pull-down that a window number belongs to, or the menu, tool or view window; null if none.
FEN_DEROU* fenetre_menu_de(int nofen)
{
    if (nofen < 0)
        return nullptr;
    for (FEN_DEROU* f : {&Fen_menu, &Fen_tool, &Fen_view})
        if (f->nofen == nofen)
            return f;
    int i = is_sous_deroulant(nofen);
    return i >= 0 ? &Fen_derou1[i] : nullptr;
}

// The release lies over the button that reports it: the pointer is grabbed by the pressed button,
// which also gets the release of a drop outside every window of the modeller.
bool sur_le_bouton(const GRX_DIGIT& d)
{
    int w = 0, h = 0;
    grx_recup_taille_bouton(d.nobou, &w, &h);
    return d.x >= 0 && d.y >= 0 && d.x < w && d.y < h;
}

int active(const GRX_DIGIT& d)
{
    if (d.bouton != 1 || d.nobou < 0)
        return 0;
    if (Debut_appel) {
        Debut_appel = 0;
        if (grx_double_clic(0, Memo_x, Memo_y, 1) == 0) {
            affiche_panel_nofo(d.no_fo);
            if (d.no_fo == get_nofo_courant()) {
                ferme_view_et_deroulants();
                return 2;
            }
        }
    }
    ferme_view_et_deroulants();
    Debut_appel = 0;
    return 0;
}

int appui(const GRX_DIGIT& d)
{
    if (d.bouton != 1 || !test_fenetre_deroulant(d.nofen) || d.nobou < 0)
        return 0;
    Debut_appel = 1;
    Memo_x = d.x;
    Memo_y = d.y;
    Nobou_appui = d.nobou;
    if (fonction_couleur(d.no_fo))
        couleur_icones(d.nofen, d.nobou);
    if (test_zone_sensible(d.x, d.y)) {
        affiche_panel_nofo(d.no_fo);
        if (d.no_fo != get_nofo_courant()) {
            Debut_appel = 0;
            return 0;
        }
        return 2;
    }
    return 0;
}

void arrache_deroulant(void)
{
    if (!Fen_derou1 || Ind_bou < 0 || Ind_bou >= NB_MAX_BOUTONS_DEROU)
        return;
    FEN_DEROU& f = Fen_derou1[Ind_bou];
    int x = 0, y = 0;
    grx_recup_position_absolue_souris(&x, &y);
    if (!test_appel_deroulant(x, y))
        return;
    if (f.punaise) {
        f.punaise = 0;
        ferme_fenetre_deroulant(&f);
    }
    if (Fen_menu.orientation == 2)
        y -= grx_recup_taille_icone_y() * lignes_de(f.nb_boutons) - grx_get_tatitre();
    x += grx_get_tabord();
    y += grx_get_tabord();
    f.orientation = Fen_menu.orientation == 1 ? 2 : 1;
    ouvre_fenetre_deroulant(GENRE_DEROU, &f, x, y);
    f.punaise = 1;
}

int relache(const GRX_DIGIT& d, ENTREE* entree)
{
    if (d.bouton != 1)
        return 0;
    if (Debut_appel != 2) {
        Debut_appel = 0;
        Fen_view.punaise = 0;
        ferme_fenetre_deroulant(&Fen_view);
        return 0;
    }
    Debut_appel = 0;
    if (Bmire) {
        trace_mire();
        Bmire = 0;
    }
    if (d.nobou >= 0 && test_fenetre_deroulant(d.nofen) && sur_le_bouton(d)) {
        if (fonction_couleur(d.no_fo))
            couleur_icones(d.nofen, d.nobou);
        if (d.nofen != Fen_menu.nofen && test_zone_sensible(d.x, d.y))
            affiche_panel_nofo(d.no_fo);
        entree->nofen = -2;
        entree->no_fo = d.no_fo;
        entree->retour = RETOUR_FONCTION;
        ferme_view_et_deroulants();
        return 2;
    }
    arrache_deroulant();
    ferme_view_et_deroulants();
    return 0;
}

// The label of the entry of button nobou in window nofen: its own, for a code the menus carry
// under several labels; the first label of the code otherwise.
void libelle_entree(int nofen, int nobou, int nofo, char* texte)
{
    texte[0] = 0;
    if (nobou < 0)
        return;
    FEN_DEROU* f = fenetre_menu_de(nofen);
    int i = f ? recherche_indice_bouton_dans_derou(*f, nobou) : -1;
    const FEN_DEROU* entrees = f == &Fen_view ? (Fen_derou1 && Ind_bou >= 0 ? &Fen_derou1[Ind_bou] : nullptr) : f;
    if (entrees && i >= 0 && i < entrees->nb_boutons && entrees->nom_fonction[i][0]) {
        snprintf(texte, 40, "%s", entrees->nom_fonction[i]);
        return;
    }
    recup_info_bouton_menu_derou(nofo, texte);
}

// The title a menu window shows when no label is on it: a blank, or the main window's title
// for the menu and tool windows that are children of the main window.
void titre_repos(int nofen)
{
    char titre[256] = " ";
    if ((nofen == Fen_menu.nofen && est_incrustee(&Fen_menu)) || (nofen == Fen_tool.nofen && est_incrustee(&Fen_tool)))
        recup_chaine_copyright(titre);
    grx_change_titre_fenetre(nofen, titre);
}

// The label shown by hovering goes: the strip of the view window is blanked, the title of
// another menu window put back.
void efface_survol(void)
{
    if (Memo_nofen1 == -1)
        return;
    if (Memo_nofen1 == Fen_view.nofen)
        affiche_libelle_view("");
    else
        titre_repos(Memo_nofen1);
    Memo_nofen1 = -1;
}

// The label of the entry under the pointer, where the user looks: on the strip of the view
// window, in the title of any other menu window.
void titre_survol(const GRX_DIGIT& d)
{
    if (Memo_nofen1 != d.nofen)
        efface_survol();
    char texte[40] = "";
    libelle_entree(d.nofen, d.nobou, d.no_fo, texte);
    if (d.nofen == Fen_view.nofen)
        affiche_libelle_view(texte);
    else
        grx_change_titre_fenetre(d.nofen, texte[0] ? texte : const_cast<char*>(" "));
    Memo_nofen1 = d.nofen;
}

void debut_drag(int i)
{
    if (!Fen_derou1)
        return;
    Ind_bou = i;
    FEN_DEROU& derou = Fen_derou1[i];
    int x = 0, y = 0;
    calcule_position_deroulant(&Fen_menu, &derou, i, &x, &y);
    affiche_fenetre_view(&derou, x, y);
    Debut_appel = 2;
    Bmire = 0;
    if (Fen_menu.orientation == 1) {
        recup_taille_fenetre_menu_derou(&Fen_view, &LarF, &HauF);
    } else {
        LarF = 2 * grx_recup_taille_icone_x();
        HauF = grx_recup_taille_icone_y() * lignes_de(derou.nb_boutons);
    }
    LarF += 2 * grx_get_tabord();
    HauF += 2 * grx_get_tabord() + grx_get_tatitre();
}

int mouvement(const GRX_DIGIT& d)
{
    int courant = get_nofo_courant();
    if (Memonofen != d.nofen && Memono_fo != courant && Memonobou >= 0) {
        grx_relache_bouton(Memonobou);
        Memonofen = Memonobou = -1;
    }
    // A press or a drag whose release went by unread (a message shown meanwhile dispatches the
    // pending events) ends at the first motion without the button: no drop, no tear-off.
    if (Debut_appel != 0 && d.bouton != 1) {
        if (Debut_appel == 2)
            abandonne_drag();
        Debut_appel = 0;
    }
    if (Debut_appel == 2) {
        if (Bmire)
            trace_mire();
        grx_recup_position_absolue_souris(&PosX, &PosY);
        Bmire = test_appel_deroulant(PosX, PosY) ? 1 : 0;
        if (Bmire)
            trace_mire();
    }
    // Off the pressed button, the event's position is in another frame: that is far enough.
    bool loin = d.nobou != Nobou_appui || d.x - Memo_x >= SEUIL_DRAG || Memo_x - d.x >= SEUIL_DRAG ||
                d.y - Memo_y >= SEUIL_DRAG || Memo_y - d.y >= SEUIL_DRAG;
    if (Debut_appel == 1 && loin) {
        int i = recherche_indice_bouton_dans_derou(Fen_menu, Nobou_appui);
        if (i < 0)
            return 0;
        debut_drag(i);
    }
    if (test_fenetre_deroulant(d.nofen)) {
        titre_survol(d);
        if (d.no_fo != courant && d.nobou != Memonobou) {
            if (d.nobou >= 0)
                grx_enfonce_bouton(d.nobou);
            if (Memonobou >= 0 && Memono_fo != courant)
                grx_relache_bouton(Memonobou);
            Memonobou = d.nobou;
            Memono_fo = d.nobou >= 0 ? d.no_fo : -1;
            Memonofen = d.nofen;
        }
        return 0;
    }
    if (Memo_nofen1 != d.nofen)
        efface_survol();
    return 0;
}

// The pointer left a button of a menu window: its label goes until the pointer rests on another.
int sortie(const GRX_DIGIT& d)
{
    if (d.nobou >= 0 && test_fenetre_deroulant(d.nofen) && d.nofen == Memo_nofen1)
        efface_survol();
    return 0;
}

// Escape ends a drag and takes the label away.
int touche(const GRX_DIGIT& d)
{
    if (d.carac != TOUCHE_ECHAP)
        return 0;
    if (Debut_appel == 2)
        abandonne_drag();
    Debut_appel = 0;
    efface_survol();
    return 0;
}

int redimensionne(int nofen)
{
    FEN_DEROU* f = fenetre_menu_de(nofen);
    if (!f)
        return 0;
    if (f == &Fen_menu) {
        if (!est_incrustee(f))
            f->orientation = reouvre_fenetre_deroulant(f) == 1 ? 1 : 2;
    } else if (f == &Fen_tool) {
        if (!est_incrustee(f))
            reouvre_fenetre_deroulant(f);
    } else if (f != &Fen_view) {
        reouvre_fenetre_deroulant(f);
    }
    return 1;
}

int fermeture(int nofen)
{
    FEN_DEROU* f = fenetre_menu_de(nofen);
    if (!f)
        return 0;
    if (f == &Fen_tool) {
        f->punaise = 0;
        ferme_fenetre_deroulant(f);
        B_tool = 0;
        bstate[BS_FENETRE_OUTIL_VISIBLE] = 0;
    } else if (f != &Fen_menu && f != &Fen_view) {
        f->punaise = 0;
        ferme_fenetre_deroulant(f);
    }
    return 2;
}

}  // namespace

int test_zone_sensible(int x, int y)
{
    int z = grx_recup_zone_sensible_icone(), w = grx_recup_taille_icone_x();
    return x >= w - z && y <= z ? 1 : 0;
}

int test_appel_deroulant(int x, int y)
{
    if (Fen_view.nofen == -1)
        return 0;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    grx_recup_position_fenetre(Fen_view.nofen, &vx, &vy);
    grx_recup_taille_fenetre(Fen_view.nofen, &vw, &vh);
    int iw = grx_recup_taille_icone_x(), ih = grx_recup_taille_icone_y();
    int x0 = vx - iw, y0 = vy - ih;
    if (x0 < 0)
        x0 = 0;
    if (y0 < 0)
        y0 = 0;
    bool dedans = x > x0 && x < x0 + vw + 2 * iw && y > y0 && y < y0 + vh + 2 * ih;
    return dedans ? 0 : 1;
}

int recup_bouton_couleur_menu_derou(int* nombre, int* boutons)
{
    int place = *nombre;
    *nombre = 0;
    if (Fen_menu.nofen == -1)
        return 0;
    for (int i = 0; i < Fen_menu.nb_boutons && *nombre < place - 1; i++)
        if (fonction_couleur(Fen_menu.no_fo[i]) && Fen_menu.nobou[i] >= 0)
            boutons[(*nombre)++] = Fen_menu.nobou[i];
    return 0;
}

int is_sous_deroulant(int nofen)
{
    if (!Fen_derou1 || nofen < 0)
        return -1;
    for (int i = 0; i < Fen_menu.nb_boutons && i < NB_MAX_BOUTONS_DEROU; i++)
        if (Fen_derou1[i].nofen == nofen)
            return i;
    return -1;
}

int gere_action_menu(_GRX_EVENEMENT ev, ENTREE* entree) { return gere_action_menu_derou(ev, entree); }

int gere_action_menu_derou(_GRX_EVENEMENT ev, ENTREE* entree)
{
    if (!Fen_derou1)
        return 0;
    // The label strip of the view window is no entry: the pointer on it is on the background.
    GRX_DIGIT d = ev.souris_bouge;
    if (d.nobou >= 0 && d.nobou == Bou_libelle_view) {
        d.nobou = -1;
        d.no_fo = -1;
    }
    switch (ev.type_evenement) {
    case GRX_EVT_SORTIE: return sortie(d);
    case GRX_EVT_TOUCHE: return touche(ev.carac_appui);
    case GRX_EVT_FONCTION: return active(d);
    case GRX_EVT_APPUI: return appui(d);
    case GRX_EVT_RELACHE: return relache(d, entree);
    case GRX_EVT_MOUVEMENT: return mouvement(d);
    case GRX_EVT_DEPLACEMENT: {
        FEN_DEROU* f = fenetre_menu_de(ev.deplacement.nofen);
        if (f && f != &Fen_menu && f != &Fen_tool && f != &Fen_view) {
            f->punaise = 1;
            return 1;
        }
        return 0;
    }
    case GRX_EVT_TAILLE: return redimensionne(ev.chgt_taille.nofen);
    case GRX_EVT_DESTRUCTION: return fermeture(ev.destruction.nofen);
    default: return 0;
    }
}
