// Decorations of the graphic windows: title bar, border, scroll bars and the column of display
// toggle boxes along the left edge, switched for all windows together.
#include "gr_fen.h"
#include "gr_ent.h"
#include "io_fme.h"
#include "io_pan.h"
#include "gx_int.h"
#include "io_fic.h"
#include "io_fmn.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "zvx11.h"

#include <algorithm>
#include <cstdio>

// Nonzero means that the decoration is shown. init_boutons_fenetres replaces these starting values
// with those of bstate.
signed char Bgi = 1, Bscroll = 1, Btitre = 1, Bbord = 1;
// Widget numbers by window, -1 for none. Columns 0 to 3 are the display toggles, 4 the box with
// its own function code, and 5 the filler underneath.
int Bou_gi[18][NB_BOUTONS_GI];

namespace {

// State items of the four switches.
const int ETAT_BORD = 371, ETAT_TITRE = 372, ETAT_GI = 374, ETAT_SCROLL = 375;

// Menu messages of boxes 0 to 4; the function code of box b is CODE_BOITE + b for b < 4.
const int MESSAGES_BOITES[5] = {266, 267, 268, 269, 519};
const int CODE_BOITE = 4;
const int NOFO_CONSIGNE = 50002;
const int NOFO_PANELS = 56013;
// Fixed height of the filler button that continues the column below the last box.
const int HAUTEUR_FOND = 2000;

// The widest natural width of a box of the column made last; 0 before the first column.
int Largeur_etiquettes = 0;

bool ligne_valide(int n) { return n >= 0 && n < 18; }

// The window's display switch shown by box b (0 .. 3).
int interrupteur(int n, int b)
{
    // The order of the arrays must match that of the boxes and of their function codes. A null
    // array reads as switched off.
    int32_t* t[4] = {gl, gi, di, cl};
    return t[b] ? t[b][n] : 0;
}

// Colour and relief change together: neutral colour when pressed, background colour when released.
void enfonce(int nobou, bool oui)
{
    if (oui) {
        grx_change_couleur_bouton(nobou, recup_couleur_neutre());
        grx_enfonce_bouton(nobou);
    } else {
        grx_change_couleur_bouton(nobou, grx_recup_couleur_fond());
        grx_relache_bouton(nobou);
    }
}

// Tells a column that is merely hidden, whose widget numbers are kept, from one that was never
// made or has been destroyed.
bool a_des_boutons(int n)
{
    for (int b = 0; b < NB_BOUTONS_GI; b++)
        if (Bou_gi[n][b] >= 0)
            return true;
    return false;
}

// The layout and the contents of the window in display position k, again.
void redessine_position(int k)
{
    // The refit comes first because it sets the drawing bounds, including the width taken by the
    // box column, that the redraw then works in.
    remet_a_jour_taille_fenetre(ordfen[k]);
    redess_fen_graph(ordfen[k]);
}

}  // namespace

// Marks the table as empty without destroying any widget, so it belongs before the first column is
// made. init_menu_fenetres calls it ahead of creating the windows.
void init_boutons_fenetres(void)
{
    for (auto& ligne : Bou_gi)
        for (int& b : ligne)
            b = -1;
    Bgi = static_cast<signed char>(bstate[ETAT_GI]);
    Bscroll = static_cast<signed char>(bstate[ETAT_SCROLL]);
    Btitre = static_cast<signed char>(bstate[ETAT_TITRE]);
    Bbord = static_cast<signed char>(bstate[ETAT_BORD]);
}

void supprime_boutons_fenetre(int n)
{
    if (!ligne_valide(n))
        return;
    // A box whose widget is still there goes with it (a new column must not lie over an old one).
    for (int& b : Bou_gi[n]) {
        // Zero counts as a real widget number; only negative values mean an empty slot.
        if (b >= 0) {
            grx_detruit_bouton(b);
            grx_libere_indice_objet_bout(b);
        }
        b = -1;
    }
    // With this mark at 0, remet_a_jour_taille_fenetre no longer reserves a left margin for the
    // column.
    grx_affecte_fenetre_avec_bgi(get_nofen_systeme(n), 0);
}

// Builds the column in two passes: the boxes are created at their natural width and measured, then
// brought to one common width. The filler comes last, once the height of the stack is known.
void cree_boutons_fenetre(int n, int sys)
{
    if (!ligne_valide(n))
        return;
    supprime_boutons_fenetre(n);
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = 1;
    b.attrib = 0x2011;
    b.fen_mere = sys;
    b.coul_trace = recup_couleur_mire();
    b.coul_fond = grx_recup_couleur_fond();
    // Each box first takes the natural width of its label; the column is then as wide as the
    // widest of them, a scroll bar at least, so that no label is cut.
    b.largeur = -1;
    b.hauteur = grx_recup_taille_icone_y();
    b.x = 0;
    b.icone[0] = 0;
    int y = 0, etiquettes = 0;
    for (int i = 0; i < 5; i++) {
        char brut[256] = "", texte[256] = "";
        int longueur = 0;
        // A message that cannot be read counts as an empty label.
        if (f_mess_menu_lire(0, MESSAGES_BOITES[i], brut, &longueur) != 0)
            brut[0] = 0;
        // A toggle with an empty label is skipped and takes no room in the column. Box 4 is
        // created even without a label, and its text is not trimmed.
        if (i < 4) {
            str_trim(texte, brut);
            if (!texte[0])
                continue;
            b.no_fo = CODE_BOITE + i;
        } else {
            snprintf(texte, sizeof texte, "%s", brut);
            b.no_fo = NOFO_CONSIGNE;
        }
        b.y = y;
        snprintf(b.titre, sizeof b.titre, "%.79s", texte);
        // If the creation fails the slot stays at -1, but y still advances, so the following boxes
        // keep their places.
        if (grx_cree_bouton(&b) == 0) {
            Bou_gi[n][i] = b.nobou;
            int w = 0, h = 0;
            grx_recup_taille_bouton(b.nobou, &w, &h);
            etiquettes = std::max(etiquettes, w);
            // The first four boxes start out matching the window's current display switches; box 4
            // has no switch behind it.
            if (i < 4)
                enfonce(b.nobou, interrupteur(n, i) != 0);
        }
        y += b.hauteur;
    }
    // Must be stored before the next line, since largeur_colonne_boites reads it. The value is
    // shared, so the column made last sets the width for every window.
    Largeur_etiquettes = etiquettes;
    const int largeur = largeur_colonne_boites();
    for (int i = 0; i < 5; i++)
        if (Bou_gi[n][i] >= 0)
            grx_change_taille_bouton(Bou_gi[n][i], largeur, b.hauteur);
    // The filler starts where the boxes end: five boxes 24 high put it at 120.
    b.y = y;
    b.largeur = largeur;
    b.titre[0] = 0;
    b.hauteur = HAUTEUR_FOND;
    b.no_fo = NOFO_PANELS;
    if (grx_cree_bouton(&b) == 0)
        Bou_gi[n][5] = b.nobou;
    grx_affecte_fenetre_avec_bgi(sys, 1);
}

// The widgets are hidden but their numbers are kept, so that reaffiche_boutons_fenetre can show
// the same ones again.
void cache_boutons_fenetre(int n)
{
    if (!ligne_valide(n))
        return;
    for (int b : Bou_gi[n])
        if (b >= 0)
            grx_cache_bouton(b);
    grx_affecte_fenetre_avec_bgi(get_nofen_systeme(n), 0);
}

void reaffiche_boutons_fenetre(int n)
{
    if (!ligne_valide(n))
        return;
    int sys = get_nofen_systeme(n);
    // A window whose column does not exist yet gets it now; cree_boutons_fenetre sets the mark
    // itself, hence the early return.
    if (!a_des_boutons(n)) {
        cree_boutons_fenetre(n, sys);
        return;
    }
    for (int b : Bou_gi[n])
        if (b >= 0)
            grx_affiche_bouton(b);
    grx_affecte_fenetre_avec_bgi(sys, 1);
}

// Brings the four toggles back in line with the display switches. A window whose column is hidden
// or missing is left alone.
int remet_a_jour_boutons_fenetre(int n)
{
    if (!ligne_valide(n) || !grx_is_fenetre_avec_bgi(get_nofen_systeme(n)))
        return 0;
    for (int i = 0; i < 4; i++)
        if (Bou_gi[n][i] > 0)
            enfonce(Bou_gi[n][i], interrupteur(n, i) != 0);
    return 0;
}

// Codes 4 to 7 stand for boxes 0 to 3 of the current window Nof. The look follows the mode set by
// traite_couleur_allume, and the third argument is ignored.
int affcasegfx(int code, int valeur, char*)
{
    int n = Nof;
    if (code < CODE_BOITE || code > CODE_BOITE + 3 || !ligne_valide(n))
        return 0;
    int nobou = Bou_gi[n][code - CODE_BOITE];
    if (nobou < 0)
        return 0;
    int mode = 0, couleur = valeur;
    traite_couleur_allume(code, &mode, &couleur);
    enfonce(nobou, mode != 0);
    return 0;
}

int test_bouton_gi(int nobou)
{
    // Empty slots hold -1, so a negative number would otherwise match one of them.
    if (nobou < 0)
        return 0;
    for (int n = 0; n < 18; n++)
        for (int b : Bou_gi[n])
            if (b == nobou)
                return grx_is_fenetre_avec_bgi(get_nofen_systeme(n)) ? 1 : 0;
    return 0;
}

// Toggles one decoration in the open windows: 0 title, 1 border, 2 scroll bars, 3 box column.
// During the loop the switch still holds the old state, so a nonzero value means remove; it is
// flipped once, after the last window. With Btitre at 1, genre 0 removes the titles, then stores 0
// in Btitre and in bstate[372].
void traite_gi_sur_fenetres(int genre)
{
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++) {
        int sys = get_nofen_systeme(k);
        // Windows of type 1 keep their title, border and scroll bars as they are; only the box
        // column is switched on them.
        bool feuille = recup_type_fenetre(k) == 1;
        switch (genre) {
        case 0:
            if (!feuille)
                Btitre ? grx_supprime_titre_fenetre(sys) : grx_affiche_titre_fenetre(sys);
            break;
        case 1:
            if (!feuille)
                Bbord ? grx_supprime_bord_fenetre(sys) : grx_affiche_bord_fenetre(sys);
            break;
        case 2:
            if (!feuille)
                Bscroll ? grx_cache_scrollbars_fenetre_graphique(sys) : grx_reaffiche_scrollbars_fenetre_graphique(sys);
            break;
        case 3:
            Bgi ? cache_boutons_fenetre(k) : reaffiche_boutons_fenetre(k);
            break;
        default: return;
        }
        grx_active_modifications_shell(sys);
        // Scroll bars and box column change the room left for the drawing, so they force a refit
        // and redraw even when the toolkit asks for none.
        if (grx_redess_necessaire() || genre == 2 || genre == 3)
            redessine_position(k);
    }
    // Both tables follow the numbering of genre and must stay in the same order.
    signed char* sw[4] = {&Btitre, &Bbord, &Bscroll, &Bgi};
    const int item[4] = {ETAT_TITRE, ETAT_BORD, ETAT_SCROLL, ETAT_GI};
    *sw[genre] = *sw[genre] ? 0 : 1;
    bstate[item[genre]] = *sw[genre];
    reaffiche_un_item_panels(2, item[genre]);
}

// Applies values already written to bstate. The switches still describe what the windows show, so
// only a decoration whose two values differ is toggled. With Btitre at 1 and bstate[372] at 0, the
// titles are removed.
int reaffecte_attributs_fenetres_graphiques(void)
{
    int c = 0;
    // Both sides are reduced to 0 or 1, so two different nonzero values count as equal.
    auto differe = [](signed char s, int item) { return (s ? 1 : 0) != (bstate[item] ? 1 : 0); };
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++) {
        int sys = get_nofen_systeme(k);
        bool feuille = recup_type_fenetre(k) == 1;
        if (!feuille && differe(Bbord, ETAT_BORD)) {
            Bbord ? grx_supprime_bord_fenetre(sys) : grx_affiche_bord_fenetre(sys);
            c = 1;
        }
        if (!feuille && differe(Btitre, ETAT_TITRE)) {
            Btitre ? grx_supprime_titre_fenetre(sys) : grx_affiche_titre_fenetre(sys);
            c = 2;
        }
        if (differe(Bgi, ETAT_GI)) {
            Bgi ? cache_boutons_fenetre(k) : reaffiche_boutons_fenetre(k);
            c = 3;
        }
        if (!feuille && differe(Bscroll, ETAT_SCROLL)) {
            Bscroll ? grx_cache_scrollbars_fenetre_graphique(sys) : grx_reaffiche_scrollbars_fenetre_graphique(sys);
            c = 4;
        }
        if (c != 0) {
            grx_active_modifications_shell(sys);
            // The call passes the new size on to the drawing sheets and returns 0. Codes 3 and 4,
            // tested last, override 1 and 2 and force the redraw.
            if (fenetre_graphique_change_taille(k) == 0 && (grx_redess_necessaire() || c == 3 || c == 4))
                redessine_position(k);
        }
    }
    // Copied only after the loop, because each window is compared with the old switches.
    Bgi = static_cast<signed char>(bstate[ETAT_GI]);
    Bscroll = static_cast<signed char>(bstate[ETAT_SCROLL]);
    Btitre = static_cast<signed char>(bstate[ETAT_TITRE]);
    Bbord = static_cast<signed char>(bstate[ETAT_BORD]);
    return 0;
}

// Before a column has been made the label width is 0 and the scroll bar width decides.
// remet_a_jour_taille_fenetre takes this value as the left margin.
int largeur_colonne_boites(void) { return std::max(grx_recup_largeur_scrollbar(), Largeur_etiquettes); }

int recup_bgi(void) { return Bgi; }
int recup_bscroll(void) { return Bscroll; }
int recup_btitre(void) { return Btitre; }
int recup_bbord(void) { return Bbord; }
// The setters change the switch alone: bstate and the windows on screen stay as they are.
void affecte_bgi(int v) { Bgi = static_cast<signed char>(v); }
void affecte_bscroll(int v) { Bscroll = static_cast<signed char>(v); }
void affecte_btitre(int v) { Btitre = static_cast<signed char>(v); }
void affecte_bbord(int v) { Bbord = static_cast<signed char>(v); }
// While this is 0, traite_scroll_fenetre and gere_actions_scroll_fenetres return without doing
// anything.
int test_presence_scroll(void) { return Bscroll; }
