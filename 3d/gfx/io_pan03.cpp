// User actions on panels: a press, a typed value, a toggle or a list choice turned into a change
// of the state arrays, and the function code that the change asks for.
#include "io_pan_int.h"

#include "ba_clc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "zvx11.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// What maj_state, Fct or fct_maj_liste_state returned for the current event. gere_action_panel
// clears it first, so after an event that changed no state inter_maj_state gives 0.
int Inter_maj = 0;
// At 0 a click in a list still updates lcstate and listate, but fct_maj_liste_state is not called.
char Autorise_maj_liste_state = 1;

// Trimmed copy of an event's text.
void texte_net(char* dst, const char* src)
{
    // Text beyond 255 characters is cut before trimming, which also keeps src untouched.
    char brut[256];
    snprintf(brut, sizeof brut, "%s", src);
    str_trim(dst, brut);
}

// The value of an expression; false when the calculator rejects it.
bool evalue(const char* texte, double* valeur)
{
    // compilst works on a private copy, so the caller's text stays as typed.
    char t[256];
    snprintf(t, sizeof t, "%s", texte);
    int erreur = 0;
    double v = 0;
    compilst(t, &v, &erreur);
    // A division by zero is not a rejection: the value the calculator left in v is used.
    if (erreur != CLC_OK && erreur != CLC_DIV_ZERO) return false;
    *valeur = v;
    return true;
}

void montre_entier(int nobou, int v)
{
    // Trimmed, as the window layer shows the value when it builds the field.
    char t[64];
    str_ftoa_trim(t, v, 5, 0);
    grx_affecte_champ_texte(nobou, t);
}

void montre_reel(int nobou, int i)
{
    // The display format depends on the type of the item that shows entry i, which
    // recup_type_rstate looks up in the panels.
    char t[128];
    clc_convert_to_string(valeur_rstate(i), t, recup_type_rstate(i), valeur_istate(132), 8, valeur_istate(180));
    grx_affecte_champ_texte(nobou, t);
}

void focus_suivant(int nofen, int famille, int i)
{
    // With no next item in this window the focus stays where it is.
    int b = item_suivant(nofen, famille, i);
    if (b < 0) return;
    grx_force_focus_sur_bouton(b);
    grx_selectionne_champ(b);
}

// Links panel ipan to the panel whose window received the event, once.
void lie_au_pere(int ipan, int nofen)
{
    int pere = trouve_panel_pere(nofen);
    Tab_pan[ipan].pere = pere;
    if (pere < 0) return;
    PANEL& p = Tab_pan[pere];
    // A panel opened again from the same father is already in its list and must not be added
    // twice.
    if (std::find(p.tab_fils, p.tab_fils + p.nb_fils, ipan) != p.tab_fils + p.nb_fils) return;
    // nb_fils is stored in eight bits, so a 256th child would wrap the count to 0.
    if (p.nb_fils == 255) return;
    unsigned n = p.nb_fils;
    auto* t = reinterpret_cast<int32_t*>(
        grx_realloc(reinterpret_cast<char*>(p.tab_fils), n * sizeof(int32_t), (n + 1) * sizeof(int32_t)));
    // On failure tab_fils and nb_fils are left unchanged and still agree with each other.
    if (!t) return;
    t[n] = ipan;
    p.tab_fils = t;
    p.nb_fils = uint8_t(n + 1);
}

// The panel whose reference plus base is the code, or -1.
int panel_du_code(int code, int base)
{
    for (int i = 0; i < Nb_pan; ++i)
        if (Tab_pan[i].reference + base == code) return i;
    return -1;
}

int type_ouverture(int ipan) { return ipan < NB_PANELS_SPECIAUX ? 1 : 2; }

// Opens the panel of a code 50000 + reference from the window nofen.
int appel_panel(int code, int nofen, bool lie_fenetre)
{
    int ipan = panel_du_code(code, NOFO_PANEL_DEBUT);
    if (ipan < 0) return 0;
    PANEL& p = Tab_pan[ipan];
    // A panel has at most one window: if it is open, that window is brought back and its father
    // link stays as it was.
    if (p.nofen != -1) {
        grx_affiche_fenetre(p.nofen);
        grx_reaffiche_fenetre(p.nofen);
        return 1;
    }
    // Panel 2 opened by an activation, not by a mere press, works on the graphic window tied to
    // the caller, so that window is made current before the panel is displayed.
    if (lie_fenetre && ipan == 2) {
        int n = get_nofen_zor(nofen);
        maj_state_fen(n);
        Nofen_graphique = n;
    }
    // Set before display; deplacement later reads this type to choose which remembered position a
    // move updates.
    p.type = uint8_t(type_ouverture(ipan));
    lie_au_pere(ipan, nofen);
    affiche_panel_general(0, ipan);
    return 1;
}

int appel_remplace(int code, int nofen)
{
    int ipan = panel_du_code(code, NOFO_APPEL_REMPLACE);
    if (ipan < 0) return 0;
    PANEL& p = Tab_pan[ipan];
    if (p.nofen != -1) {
        grx_reaffiche_fenetre(p.nofen);
        return 1;
    }
    p.type = uint8_t(type_ouverture(ipan));
    // The calling panel is removed before its replacement is shown. The question panel is kept,
    // and so is a window that belongs to no panel.
    int appelant = trouve_panel_pere(nofen);
    if (appelant >= 0 && appelant != Panel_question) supprime_un_panel(appelant);
    affiche_panel_general(0, ipan);
    return 1;
}

int action_bstate(const GRX_EXEC_FONCTION& e, int i)
{
    int etat = valeur_bstate(i);
    // A type 1 button acts only when the event's value agrees with the present state, which is
    // then inverted. Value 1 with state 1 gives 0, while value 1 with state 0 changes nothing.
    if (grx_recup_type_bstate(e.nobou) == 1 && !((e.valeur == 0 && etat == 0) || (e.valeur == 1 && etat != 0)))
        return 1;
    recalcul_panels(1, i, etat == 0 ? 1 : 0, 0.0, nullptr);
    return 1;
}

int action_istate(const GRX_EXEC_FONCTION& e, int i)
{
    int genre = grx_recup_type_istate(e.nobou);
    // These two types carry the new value in the event itself; the others are text fields to
    // evaluate.
    if (genre == 1 || genre == 2) {
        recalcul_panels(2, i, e.valeur, 0.0, nullptr);
        return 1;
    }
    char t[256];
    texte_net(t, e.chaine);
    // An emptied field is not a zero: the stored value is shown again and no state change is asked
    // for.
    if (!t[0]) {
        montre_entier(e.nobou, valeur_istate(i));
    } else {
        double v = 0;
        // The range is tested on the double, because converting an out-of-range double to int is
        // undefined. The fraction is dropped toward zero, so 3.7 gives 3 and -3.7 gives -3. A
        // rejected or too large value falls back to the current one.
        int valeur = evalue(t, &v) && std::fabs(v) < 2147483648.0 ? int(v) : valeur_istate(i);
        recalcul_panels(2, i, valeur, 0.0, nullptr);
        // Read again from the state, since the update may have stored something other than what
        // was typed.
        montre_entier(e.nobou, valeur_istate(i));
    }
    // Tab and back-tab events come through here too, but only a function event moves the focus
    // from this code.
    if (e.type_evenement == GRX_EVT_FONCTION) focus_suivant(e.nofen, FAM_ISTATE, i);
    init_saisie_fen_message();
    return 1;
}

int action_rstate(const GRX_EXEC_FONCTION& e, int i)
{
    char t[256];
    texte_net(t, e.chaine);
    if (t[0]) {
        double v = valeur_rstate(i);
        if (!evalue(t, &v)) v = valeur_rstate(i);
        recalcul_panels(3, i, 0, v, nullptr);
    }
    montre_reel(e.nobou, i);
    if (e.type_evenement == GRX_EVT_FONCTION) focus_suivant(e.nofen, FAM_RSTATE, i);
    init_saisie_fen_message();
    return 1;
}

int action_sstate(const GRX_EXEC_FONCTION& e, int i)
{
    char t[256];
    // Unlike the numeric fields, the text is neither trimmed nor evaluated, and an empty one is a
    // valid new value.
    snprintf(t, sizeof t, "%s", e.chaine);
    recalcul_panels(0, i, 0, 0.0, t);
    char v[LONG_SSTATE + 1];
    snprintf(v, sizeof v, "%s", valeur_sstate(i));
    grx_affecte_champ_texte(e.nobou, v);
    init_saisie_fen_message();
    if (e.type_evenement == GRX_EVT_FONCTION) focus_suivant(e.nofen, FAM_SSTATE, i);
    return 1;
}

int appui(const GRX_DIGIT& d)
{
    int c = d.no_fo;
    if (nofo_appel(c)) return appel_panel(c, d.nofen, false);
    if (nofo_commande(c)) return 1;
    if (nofo_gstate(c)) {
        int w = 0, h = 0, code = 0;
        grx_recup_taille_bouton(d.nobou, &w, &h);
        // The position is turned to y upward and packed with the button number into one int, which
        // decode_xy_ival unpacks in the palette code. In a button 100 high, y 30 becomes 70.
        encode_xy_ival(d.x, h - d.y, d.nobou, &code);
        recalcul_panels(5, c - NOFO_GSTATE, code, 0.0, nullptr);
        return 1;
    }
    return 0;
}

int activation(const GRX_EXEC_FONCTION& e)
{
    int c = e.no_fo;
    if (nofo_bstate(c)) return action_bstate(e, c - NOFO_BSTATE);
    // The value 2 tells the caller that a command was activated; the press of the same button only
    // returned 1.
    if (nofo_commande(c)) return 2;
    if (nofo_appel(c)) return appel_panel(c, e.nofen, true);
    if (nofo_appel_remplace(c)) return appel_remplace(c, e.nofen);
    if (nofo_istate(c)) return action_istate(e, c - NOFO_ISTATE);
    if (nofo_rstate(c)) return action_rstate(e, c - NOFO_RSTATE);
    if (nofo_sstate(c)) return action_sstate(e, c - NOFO_SSTATE);
    return 0;
}

int deplacement(int nofen)
{
    int ipan = trouve_panel_pere(nofen);
    if (ipan < 0) return 0;
    int x = 0, y = 0, w = 0, h = 0;
    grx_recup_position_fenetre(nofen, &x, &y);
    grx_recup_taille_fenetre(nofen, &w, &h);
    // With a screen 1000 high, y 200 and h 300, the top edge is at 500 and the bottom edge, haut +
    // h, at 800. The question panel remembers the former, the other panels the latter.
    int haut = hauteur_ecran() - y - h;  // top edge, y downward
    if (ipan == Panel_question) {
        Pos_x_Panel_question = x;
        Pos_y_Panel_question = haut;
    } else if (Tab_pan[ipan].type < 2) {
        Pos_x_panel_fixe = x;
        Pos_y_panel_fixe = haut + h;
    } else {
        Pos_x_panel_fonction = x;
        Pos_y_panel_fonction = haut + h;
    }
    return 1;
}

int fermeture(int nofen)
{
    int ipan = trouve_panel_pere(nofen);
    if (ipan < 0) return 0;
    if (test_fenetre_item(nofen)) supprime_fenetre_items(panel_items(ipan));
    else supprime_un_panel(ipan);
    return 1;
}

// Brings lcstate[i] in line with the list's new selection.
void suit_selection(const LISTE_PANEL& l, int i, int clique)
{
    int n = std::max(0, l.nb_choix), avant = listate[i];
    std::vector<int32_t> choix(lcstate[i], lcstate[i] + avant);
    // When the selection grew by more than one, the clicked element alone cannot explain it, so
    // the list's whole selection is copied.
    if (avant + 1 < n && l.tab_choix) {
        choix.assign(l.tab_choix, l.tab_choix + n);
    } else if (n < avant) {
        // A smaller selection means the clicked element was taken out: 4, 7 with a click on 4
        // leaves 7.
        auto p = std::find(choix.begin(), choix.end(), clique);
        if (p != choix.end()) choix.erase(p);
    } else {
        // One more element is appended, so 4, 7 and a click on 9 give 4, 7, 9. With an unchanged
        // count the last element is replaced, as in a list with a single choice.
        choix.resize(size_t(n));
        if (n > 0) choix[size_t(n - 1)] = clique;
    }
    choix.resize(size_t(n));
    unsigned ancien = unsigned(avant) * sizeof(int32_t), nouveau = unsigned(n) * sizeof(int32_t);
    if (n == 0) {
        grx_free(reinterpret_cast<char*>(lcstate[i]), ancien);
        lcstate[i] = nullptr;
    } else {
        auto* t = reinterpret_cast<int32_t*>(grx_realloc(reinterpret_cast<char*>(lcstate[i]), ancien, nouveau));
        // The old array and its old count stay together when memory runs out.
        if (!t) return;
        lcstate[i] = t;
        std::copy(choix.begin(), choix.end(), t);
    }
    listate[i] = n;
}

int clic_liste(const GRX_ELEMENT_CLIQUE& e)
{
    int numero = e.no_fo;
    if (numero < 0 || !Tab_liste || numero > Nb_liste || !nofo_lstate(Tab_liste[numero].ietat)) return 0;
    const LISTE_PANEL& l = Tab_liste[numero];
    int i = l.ietat - NOFO_LSTATE;
    if (i >= nbt_lstate) return 0;
    // A double click leaves the selection alone but still runs the update function below.
    if (!e.double_click) suit_selection(l, i, e.nobou);
    if (Autorise_maj_liste_state) Inter_maj = fct_maj_liste_state(i);
    return 1;
}

}  // namespace

int gere_action_panel(_GRX_EVENEMENT ev)
{
    // Cleared before dispatch. The handlers return 0 for an event that is not theirs, 1 when it is
    // consumed and 2 for a command.
    Inter_maj = 0;
    switch (ev.type_evenement) {
    case GRX_EVT_APPUI: return appui(ev.bouton_appui);
    case GRX_EVT_FONCTION:
    case GRX_EVT_TAB:
    case GRX_EVT_BACKTAB:
    case 112: return activation(ev.exec_fonction);
    case GRX_EVT_DEPLACEMENT: return deplacement(ev.deplacement.nofen);
    case GRX_EVT_DESTRUCTION: return fermeture(ev.destruction.nofen);
    case GRX_EVT_ELEMENT: return clic_liste(ev.element_clique);
    default: return 0;
    }
}

int recalcul_panels(int genre, int indice, int ival, double dval, char* texte)
{
    // genre selects the state array: 0 text, 1 bstate, 2 istate, 3 rstate, 5 a drawing zone. Fct
    // receives the addresses of this function's own copies of ival and dval, so what it writes
    // there is lost on return. The panels are redisplayed even when neither route applies.
    if (Mode_panel) Inter_maj = maj_state(genre, indice, Nofen_graphique, ival, dval, texte);
    else if (Fct) Inter_maj = Fct(genre, indice, &ival, &dval, texte);
    reaffiche_panels_general(3, 0, 0, 0, nullptr, 0);
    return 0;
}

int recup_type_rstate(int indice)
{
    int debut, fin;
    bornes_panels(&debut, &fin);
    for (int ipan = debut; ipan < fin; ++ipan) {
        const PANEL& p = Tab_pan[ipan];
        // An item's type holds its family in the tens and its display type in the units. The first
        // item found for this entry decides; with none the type is 0.
        for (int i = 0; i < p.nb_items; ++i)
            if (p.tab_items[i].type / 10 == FAM_RSTATE && p.tab_items[i].indice == indice) return p.tab_items[i].type % 10;
    }
    return 0;
}

int inter_maj_state(void) { return Inter_maj; }
void affecte_maj_liste_state(int autorise) { Autorise_maj_liste_state = char(autorise ? 1 : 0); }
void affecte_mode_panel(int mode) { Mode_panel = char(mode ? 1 : 0); }
void affecte_fonction_panel(FCT_MAJ_PANEL fct) { Fct = fct; }
