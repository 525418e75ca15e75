// Debug windows that keep their place between openings, the editor button, the bell and the
// wait cursor.
#include "io_uti.h"
#include "gx_int.h"

#include "ba_sta.h"
#include "bd_loc.h"
#include "gr_ent.h"
#include "zvx11.h"

#include <cstdio>

namespace {

constexpr int NB_FEN_DEBUG = 4;
constexpr int NOFO_EDITEUR = -102;

// Null until alloue_toutes_fenetre_debug has run. In a slot, nofen -1 means closed, while the
// place and size outlive the window.
GRX_FENETRE* Fen_debug = nullptr;

// Also false before the allocation, so the functions that test it return 0 instead of reading a
// null array.
bool valide(int i) { return Fen_debug && i >= 0 && i < NB_FEN_DEBUG; }

}  // namespace

// A second call reuses the array but resets every slot, numbers and saved places alike.
int alloue_toutes_fenetre_debug(void)
{
    if (!Fen_debug)
        Fen_debug = static_cast<GRX_FENETRE*>(mallocC(NB_FEN_DEBUG * sizeof(GRX_FENETRE)));
    if (!Fen_debug)
        return 0;
    for (int i = 0; i < NB_FEN_DEBUG; ++i) {
        grx_init_fenetre(&Fen_debug[i]);
        Fen_debug[i].nofen = -1;
        Fen_debug[i].x = Fen_debug[i].y = Fen_debug[i].droite = Fen_debug[i].haut = -1;
    }
    return 1;
}

// Only the numbers and places are forgotten; no window is destroyed here.
int desalloue_toutes_fenetre_debug(void)
{
    if (!Fen_debug)
        return 1;
    for (int i = 0; i < NB_FEN_DEBUG; ++i)
        Fen_debug[i].nofen = -1;
    freeC(Fen_debug, NB_FEN_DEBUG * sizeof(GRX_FENETRE));
    Fen_debug = nullptr;
    return 1;
}

int cree_fenetre_debug(int i, int x, int y, int largeur, int hauteur, const char* titre)
{
    if (!valide(i) || Fen_debug[i].nofen != -1)
        return 0;
    GRX_FENETRE& f = Fen_debug[i];
    // The arguments count only while the slot has no saved place; later openings reuse the one it
    // holds. droite and haut hold a width and a height: on a 1280 by 1024 screen the defaults give
    // 640 by 400 at (320, 312).
    if (f.droite == -1) {
        if (largeur == -1) largeur = 640;
        if (hauteur == -1) hauteur = 400;
        if (x == -1) x = (grx_recup_lar_ecran() - largeur) / 2;
        if (y == -1) y = (grx_recup_hau_ecran() - hauteur) / 2;
        f.x = x;
        f.y = y;
        f.droite = largeur;
        f.haut = hauteur;
    }
    f.type = 3;
    f.attrib = 16;
    f.fen_mere = grx_recup_nofen_principale();
    std::snprintf(f.titre, sizeof f.titre, "%s  no : %d", titre ? titre : "", i);
    grx_cree_fenetre(&f);
    return 1;
}

// Destroys the window but keeps its place in the slot for the next opening.
int ferme_fenetre_debug(int i)
{
    if (!valide(i))
        return 0;
    if (Fen_debug[i].nofen != -1)
        grx_detruit_fenetre(Fen_debug[i].nofen);
    Fen_debug[i].nofen = -1;
    return 1;
}

// For a window that is already going away: its number is given back without another destruction.
int libere_fenetre_debug(int i)
{
    if (!valide(i))
        return 0;
    if (Fen_debug[i].nofen != -1)
        grx_libere_indice_objet_fen(Fen_debug[i].nofen);
    Fen_debug[i].nofen = -1;
    return 1;
}

int affiche_message_fenetre_debug(int i, const char* texte)
{
    if (!valide(i))
        return 0;
    if (Fen_debug[i].nofen == -1)
        cree_fenetre_debug(i, (grx_recup_lar_ecran() - 640) / 2, (grx_recup_hau_ecran() - 200) / 2, 640, 200, "");
    else
        grx_reaffiche_fenetre(Fen_debug[i].nofen);
    // cree_fenetre_debug returns 1 without looking at the number obtained, so the slot itself is
    // tested.
    if (Fen_debug[i].nofen == -1)
        return 0;
    char ligne[1024];
    // A text longer than 1023 characters is cut.
    std::snprintf(ligne, sizeof ligne, "%s", texte ? texte : "");
    grx_ajoute_texte_dans_fenetre(Fen_debug[i].nofen, ligne);
    return 1;
}

int efface_fenetre_debug(int i)
{
    if (!valide(i) || Fen_debug[i].nofen == -1)
        return 0;
    char vide[] = "";
    grx_affiche_texte_dans_fenetre(Fen_debug[i].nofen, vide);
    return 1;
}

int get_indice_fenetre_debug(int nofen)
{
    // Closed slots hold -1, so a search for -1 would match one of them.
    if (!Fen_debug || nofen < 0)
        return -1;
    for (int i = 0; i < NB_FEN_DEBUG; ++i)
        if (Fen_debug[i].nofen == nofen)
            return i;
    return -1;
}

int is_fenetre_debug(int nofen) { return get_indice_fenetre_debug(nofen) >= 0 ? 1 : 0; }

// Keeps the slots in step with what the user does to the windows; returns 0 for an event of any
// other window.
int gere_actions_fenetre_debug(_GRX_EVENEMENT ev)
{
    if (ev.type_evenement == GRX_EVT_DESTRUCTION) {
        const int i = get_indice_fenetre_debug(ev.destruction.nofen);
        if (i < 0)
            return 0;
        libere_fenetre_debug(i);
        return 1;
    }
    if (ev.type_evenement == GRX_EVT_DEPLACEMENT) {
        const int i = get_indice_fenetre_debug(ev.deplacement.nofen);
        if (i < 0)
            return 0;
        // The place and size are read back after each move, and cree_fenetre_debug opens the
        // window there next time.
        GRX_FENETRE& f = Fen_debug[i];
        grx_recup_position_fenetre(f.nofen, &f.x, &f.y);
        grx_recup_taille_fenetre(f.nofen, &f.droite, &f.haut);
        return 1;
    }
    return 0;
}

int gere_action_editeur(_GRX_EVENEMENT ev)
{
    if (ev.type_evenement != GRX_EVT_APPUI || ev.bouton_appui.bouton != 1 || ev.bouton_appui.no_fo != NOFO_EDITEUR)
        return 0;
    // An editor that does not start leaves the event unhandled.
    if (grx_debut_editeur() != 1)
        return 0;
    grx_editeur();
    return 1;
}

// Both arguments are ignored; the bell sounds only while the BS_BEEP switch is on.
int beepbeep(int, int)
{
    if (bstate[BS_BEEP])
        grx_bipbip(0, 0);
    return 0;
}

int selectionne_curseur_attente(void)
{
    grx_selectionne_curseur_attente();
    return 0;
}

int deselectionne_curseur_attente(void)
{
    grx_deselectionne_curseur_attente();
    return 0;
}
