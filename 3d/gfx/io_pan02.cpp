// Panels shown as windows: opening at their anchors, closing with their children, titles,
// hiding, and the items kept in step with the state arrays.
#include "io_pan_int.h"

#include "ba_sta.h"
#include "gr_fen_trav.h"
#include "io_fic.h"
#include "io_fme.h"
#include "zvx11.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// Opens, closes and updates the panels held in Tab_pan, where nofen is -1 while a panel has no
// window. Opening runs from the affiche_ functions through affiche_panel_general, which works out
// the place, to affiche_panel_general_xy, which creates the window and its items. The type must be
// set before that, because it picks the shared anchor and decides whether supprime_panels closes
// the panel. Closing goes through supprime_un_panel, which also closes the children and resets the
// entry. Item changes go through reaffiche_panels_general, whose mode says whether stored data,
// the drawing or both are changed.
int Panel_question = -1;
// Place for panels opened with a mode other than 0. It replaces the computed place only when both
// values differ from -1; y is the window's top edge, counted downward.
int Pos_x_Panel_question = -1, Pos_y_Panel_question = -1;
int Nofen_graphique = -1;
// The anchors count y downward from the top of the screen, the window layer upward from the
// bottom: a window whose top is at t and height h has the layer's y = screen height - t - h.
int Pos_x_panel_fixe = -1, Pos_y_panel_fixe = -1;
// The anchor y is the bottom edge of the panel, not its top, so panels of different heights line
// up at the bottom. With an anchor y of 500, a panel 200 high has its top at 300.
int Pos_x_panel_fonction = -1, Pos_y_panel_fonction = -1;

namespace {

// Opens at the mouse instead of an anchor, and takes its title from the graphic window.
const int PANEL_GRAPHIQUE = 2;
const int PANEL_SELECTION = 8;

// Stricter than testing nofen alone: the window layer must also still know the window.
bool montre(const PANEL& p) { return p.type != 0 && p.nofen != -1 && grx_recup_objet_fen(p.nofen) != nullptr; }

// A type of 0 or 1 uses the fixe anchor, 2 and above the fonction one. The pointer lets
// place_a_cote fill the shared anchor itself.
int* anchor_x(const PANEL& p) { return p.type < 2 ? &Pos_x_panel_fixe : &Pos_x_panel_fonction; }
int* anchor_y(const PANEL& p) { return p.type < 2 ? &Pos_y_panel_fixe : &Pos_y_panel_fonction; }

// The stored label, cut to LONG_MAX_LIBELLE characters in its own block.
const char* libelle_montre(ITEM_PANEL& it)
{
    // The result still belongs to the item and is valid until its message is replaced.
    if (!it.message) return "";
    if (strlen(it.message) > LONG_MAX_LIBELLE) {
        char coupe[LONG_MAX_LIBELLE + 1];
        memcpy(coupe, it.message, LONG_MAX_LIBELLE);
        coupe[LONG_MAX_LIBELLE] = 0;
        // The copy is made before the old block is released, so when it fails the long label is
        // kept and returned whole.
        if (char* c = copie_libelle(coupe)) {
            libere_libelle(it.message);
            it.message = c;
        }
    }
    return it.message;
}

void redessine_item(int ipan, int i, int mode)
{
    // The tens of an item type are its family and the units its variant: 41 is family 4, variant
    // 1.
    ITEM_PANEL& it = Tab_pan[ipan].tab_items[i];
    switch (it.type / 10) {
    case FAM_SSTATE:
        grx_modif_item(ipan, i, it.type, it.actif, 0, 0.0, const_cast<char*>(valeur_sstate(it.indice)));
        break;
    case FAM_BSTATE:
        grx_modif_item(ipan, i, it.type, it.actif, valeur_bstate(it.indice), 0.0, nullptr);
        break;
    case FAM_ISTATE:
        grx_modif_item(ipan, i, it.type, it.actif, valeur_istate(it.indice), 0.0, nullptr);
        break;
    case FAM_RSTATE:
        grx_modif_item(ipan, i, it.type, it.actif, 0, valeur_rstate(it.indice), nullptr);
        break;
    case FAM_VALIDE:
    case FAM_FONCTION:
        grx_modif_item(ipan, i, it.type, it.actif, 0, 0.0, nullptr);
        break;
    case FAM_LSTATE:
        // Lists are redrawn by state index rather than by panel and item; mode 3 leaves them as
        // they are.
        if (mode != 3) grx_modif_items_liste(it.indice);
        break;
    default:
        break;
    }
}

void cree_separateurs(int nofen, int hauteur, int mode)
{
    // hauteur already includes the extra lines added for the mode, so taking them off gives the
    // panel's own height. With characters 15 high, mode 1 and a panel of 200, the window is 245
    // high and the two lines fall at 200 and 196.
    int y = hauteur - (mode == 1 ? 3 : 2) * hauteur_caractere();
    for (int k = 0; k < 2; ++k) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.x = 0;
        b.y = y - 4 * k;
        b.largeur = 2000;
        b.type = 768;
        b.attrib = 512;
        b.fen_mere = nofen;
        grx_cree_gadget(&b);
    }
}

// The width the panel is shown with: its own, or wider where a value field would end past its
// right side (a field is its characters and one more, after its x), with one character to spare.
int largeur_montree(const PANEL& p)
{
    const int cw = largeur_caractere();
    // Starts from the panel's own width and can only grow. A field at x 100 with 10 characters,
    // each 8 wide, asks for 100 + 8 * 12 = 196 before the margins.
    int l = p.tx;
    for (int i = 0; i < p.nb_items; ++i) {
        const ITEM_PANEL& it = p.tab_items[i];
        const int famille = it.type / 10;
        if ((famille == FAM_SSTATE || famille == FAM_ISTATE || famille == FAM_RSTATE) && it.tx_item > 0) {
            // With the window layer's margins, as the panel's own width has them.
            int w = it.x + cw * (it.tx_item + 2), h = 0;
            grx_demande_taille_optimale_panel(&w, &h);
            l = std::max(l, w);
        }
    }
    return l;
}

// An item window (fenetre_items) refreshes no list state and gives no item the focus.
void cree_items(int ipan, int largeur, int hauteur, bool fenetre_items = false)
{
    // The window must exist first: p.nofen is given to each item as its parent.
    PANEL& p = Tab_pan[ipan];
    bool focus = false;
    for (int i = 0; i < p.nb_items; ++i) {
        ITEM_PANEL& it = p.tab_items[i];
        int famille = it.type / 10;
        GRX_MSG m;
        grx_init_message(&m);
        m.clef = it.indice;
        m.x = it.x;
        m.y = it.y;
        m.type = it.type;
        // The state's current value goes into the field that matches its family; the other
        // families leave these fields as grx_init_message set them.
        if (famille == FAM_BSTATE) m.ival = valeur_bstate(it.indice);
        if (famille == FAM_ISTATE) m.ival = valeur_istate(it.indice);
        if (famille == FAM_RSTATE) m.rval = valeur_rstate(it.indice);
        if (famille == FAM_SSTATE) snprintf(m.cval, sizeof m.cval, "%s", valeur_sstate(it.indice));
        snprintf(m.titre, sizeof m.titre, "%s", libelle_montre(it));
        m.largeur = m.nb_cara = it.tx_item;
        m.hauteur = it.ty_item;
        m.couleur = it.actif ? 1 : 0;
        m.fen_mere = p.nofen;
        // The panel index and item index travel in nobou and prebou.
        m.nobou = ipan;
        m.prebou = i;
        if (famille == FAM_LSTATE && !fenetre_items) maj_liste_state(it.indice);
        // A coordinate of -1 asks for automatic placing: centred across the window, in the band at
        // its bottom. In a window 300 wide, a button 80 wide gets x = 110.
        if (famille == FAM_VALIDE && (it.x == -1 || it.y == -1)) {
            int l = int(strlen(m.titre)) * largeur_caractere() + grx_recup_lar_sup_alpha();
            m.x = (largeur - l) / 2;
            m.y = hauteur - hauteur_valide();
        }
        grx_cree_item(&m);
        // At most one item takes the focus, the first active one whose prebou is not 0. prebou is
        // read back from the message after grx_cree_item, so this test has to follow the call.
        if (!fenetre_items && !focus && it.actif && m.prebou != 0) {
            grx_force_focus_sur_bouton(m.prebou);
            grx_selectionne_champ(m.prebou);
            focus = true;
        }
    }
}

void trace_zones(int ipan)
{
    if (ipan == 10 || ipan == 16) {
        retrace_trait_zone_graph();
        trace_palette_couleurs();
    }
    // Boolean states 394 to 401 get colours 0 to 7. The call skips panels that montre rejects, so
    // the window must already be recorded in the panel.
    if (ipan == 16)
        for (int k = 0; k < 8; ++k) change_couleur_un_item_panels(FAM_BSTATE, 394 + k, k);
    if (ipan == 17) trace_palette_filtre_couleurs();
    if (ipan == 21 || ipan == 40) trace_palette_couleurs();
}

// The first place of a kind of panel, its anchor: beside the work area of the graphic windows,
// on its right when the screen has room there, else inside its right edge under the windows'
// titles, so that the middle of the drawing stays in view.
void place_a_cote(int largeur, int hauteur, int* ax, int* ay)
{
    // d is the right edge of the work area; h is its top, counted upward, hence the subtraction
    // from the screen height.
    int g = 0, d = 0, b = 0, h = 0;
    caracs_fenetrepleine(&g, &d, &b, &h);
    const int L = grx_recup_lar_ecran(), H = hauteur_ecran();
    int x = d + grx_get_tabord();
    int haut = H - h;
    // On a screen 1920 wide with borders of 5, a panel 300 wide beside an edge at 1500 starts at
    // 1505 and fits. With the edge at 1800 it would end at 2105, so it moves inside to 1495. The
    // clamps then keep it on screen, and a panel larger than the screen starts at 0. The height is
    // added last because the anchor holds the bottom edge.
    if (x + largeur > L) {
        x = d - largeur - grx_get_tabord();
        haut += grx_get_tatitre() + 2 * grx_get_tabord();
    }
    *ax = std::clamp(x, 0, std::max(0, L - largeur));
    *ay = std::clamp(haut, 0, std::max(0, H - hauteur)) + hauteur;
}

// Opens a closed panel or raises an open one, the type given by the caller's rule.
void ouvre_ou_montre(int mode, int ipan, int type)
{
    PANEL& p = Tab_pan[ipan];
    // An open panel keeps the type it was opened with, and so its closing rule.
    if (p.nofen != -1) {
        grx_reaffiche_fenetre(p.nofen);
        return;
    }
    p.type = uint8_t(type);
    affiche_panel_general(mode, ipan);
}

// The first button of item i of panel ipan, or -1.
int premier_bouton(int ipan, int i)
{
    // n goes in as the room in the array and comes back as the number of buttons found.
    int boutons[8], n = 8;
    recup_boutons_item(ipan, i, &n, boutons);
    return n > 0 ? boutons[0] : -1;
}

void cache_ou_montre(PANEL& p, int cache)
{
    // The window survives and nofen is unchanged; the visible flag is what ferme_panels later
    // reads.
    if (cache) grx_cache_fenetre(p.nofen);
    else grx_affiche_fenetre(p.nofen);
    p.visible = cache ? 0 : 1;
}

bool visite_par_tab(const ITEM_PANEL& it)
{
    // Compares whole types, family and variant together, so other variants of the same families
    // are passed over.
    return it.actif && (it.type == 10 || it.type == 30 || it.type == 40 || it.type == 41 || it.type == 42);
}

int item_de(int ipan, int famille, int indice)
{
    // When several items match, the first one in panel order is taken.
    const PANEL& p = Tab_pan[ipan];
    for (int i = 0; i < p.nb_items; ++i)
        if (p.tab_items[i].type / 10 == famille && p.tab_items[i].indice == indice) return i;
    return -1;
}

}  // namespace

// Tab_pan[ipan] must already hold its window number, which the items take as their parent.
void cree_items_fenetre_items(int ipan, int largeur, int hauteur) { cree_items(ipan, largeur, hauteur, true); }

// ---- Opening.

int affiche_panel_general_xy(int mode, int ipan, int x, int y, int largeur, int hauteur)
{
    // x and y are the lower left corner in the window layer's upward coordinates. The result is 1
    // when the panel is open on return and 0 when the index is bad or no window could be made.
    if (!Tab_pan || ipan < 0 || ipan >= Nb_pan) return 0;
    PANEL& p = Tab_pan[ipan];
    // A second window for an open panel would lose the first one and its items.
    if (p.nofen != -1) {
        grx_reaffiche_fenetre(p.nofen);
        return 1;
    }
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.x = x;
    f.y = y;
    f.droite = largeur;
    f.haut = hauteur;
    f.type = 4;
    f.attrib = mode == 0 ? 104 : 12;
    if (ipan == PANEL_GRAPHIQUE) {
        char titre[256] = "";
        grx_recup_titre_fenetre(get_nofen_systeme(Nofen_graphique), titre);
        // The title is stored in the panel, cut to 19 characters, before being copied to the
        // window.
        snprintf(p.titre, sizeof p.titre, "%.19s", titre);
    }
    snprintf(f.titre, sizeof f.titre, "%s", p.titre);
    f.fen_mere = grx_recup_nofen_principale();
    grx_cree_fenetre(&f);
    if (f.nofen < 0) return 0;
    // Recorded before the items are created, which need it as their parent, and before
    // trace_zones, whose colour changes reach shown panels only.
    p.nofen = f.nofen;
    p.visible = 1;
    // Only the modes that add extra lines have something to separate.
    if (mode != 0) cree_separateurs(p.nofen, hauteur, mode);
    cree_items(ipan, largeur, hauteur);
    grx_affiche_fenetre(p.nofen);
    grx_flush_tous_evenements();
    // A panel beside a command leaves the keyboard to the prompt; a question panel takes it.
    if (mode == 0) garde_clavier_saisie(p.nofen);
    trace_zones(ipan);
    recalcul_panels(6, ipan, 0, 0.0, nullptr);
    return 1;
}

int affiche_panel_general(int mode, int ipan)
{
    if (!Tab_pan || ipan < 0 || ipan >= Nb_pan) return 0;
    PANEL& p = Tab_pan[ipan];
    // hauteur starts as the panel's own height; the extra lines are added only once the top edge
    // is known.
    int largeur = largeur_montree(p), hauteur = p.ty, H = hauteur_ecran();
    int x, haut;  // top-left corner, y downward
    if (ipan == PANEL_GRAPHIQUE) {
        int px = 0, py = 0;
        grx_recup_position_absolue_souris(&px, &py);
        x = px;
        // The mouse y counts upward, so in mode 0 the final conversion gives back py and the
        // window's lower left corner sits at the mouse.
        haut = (H - py) - hauteur;
    } else {
        int *ax = anchor_x(p), *ay = anchor_y(p);
        // The anchor is worked out for the first panel of its kind, and later ones reuse it while
        // both values are set.
        if (*ax == -1 || *ay == -1) place_a_cote(largeur, hauteur, ax, ay);
        x = *ax;
        haut = *ay - hauteur;
    }
    if (mode != 0) {
        // haut is already fixed, so the extra lines extend the window downward. On a screen 1000
        // high, with an anchor y of 500, a panel of 200 and 45 of extra lines, the top stays at
        // 300 and the layer's y becomes 1000 - 300 - 245 = 455.
        hauteur += (mode == 1 ? 3 : 2) * hauteur_caractere();
        if (Pos_x_Panel_question != -1 && Pos_y_Panel_question != -1) {
            x = Pos_x_Panel_question;
            haut = Pos_y_Panel_question;
        }
    }
    return affiche_panel_general_xy(mode, ipan, x, H - haut - hauteur, largeur, hauteur);
}

int affiche_panel(int ipan)
{
    if (!Tab_pan || ipan < 0 || ipan >= Nb_pan) return 0;
    // Type 1 panels stay open when supprime_panels runs, type 2 ones are closed by it. An open
    // panel keeps its type.
    if (Tab_pan[ipan].nofen == -1) Tab_pan[ipan].type = ipan < NB_PANELS_SPECIAUX ? 1 : 2;
    affiche_panel_general(0, ipan);
    return 0;
}

int affiche_panel_ref(int reference)
{
    int ipan = indice_panel_ref(reference);
    if (ipan >= 0) affiche_panel(ipan);
    return 0;
}

int affiche_panel_nofo(int nofo) { return affiche_panel_nofo_general(0, nofo); }

int affiche_panel_nofo_general(int mode, int nofo)
{
    // Returns -1 for an unknown nofo, the panel index after a new opening, and 0 when the panel
    // was already open.
    int ipan = indice_panel(nofo);
    if (ipan < 0) return -1;
    PANEL& p = Tab_pan[ipan];
    if (p.type == 0) {
        // This panel still has type 0 here, so the sweep leaves it alone.
        supprime_panels();
        p.type = nofo < NOFO_PANEL_DEBUT ? 2 : 1;
        affiche_panel_general(mode, ipan);
        return ipan;
    }
    grx_reaffiche_fenetre(p.nofen);
    return 0;
}

int affiche_panel_question_nofo(int mode, int nofo)
{
    // The sweep may close the requested panel itself, which is then reopened in the new mode; an
    // open panel of type 1 is only raised.
    supprime_panels();
    int ipan = indice_panel(nofo);
    if (ipan < 0) return -1;
    ouvre_ou_montre(mode, ipan, nofo < NOFO_PANEL_DEBUT ? 2 : 1);
    // Set after the sweep, since closing the previous question panel resets it to -1.
    Panel_question = ipan;
    return ipan;
}

int affiche_panel_selection(int a, int b, int c) { return grx_affiche_panel_selection_g(a, b, c); }

// ---- Closing.

int supprime_un_panel(int ipan)
{
    // A negative index is accepted, so callers can pass a lookup result straight in. An already
    // closed panel returns here too, which ends the walk through the children.
    if (!Tab_pan || ipan < 0 || ipan >= Nb_pan || Tab_pan[ipan].nofen == -1) return 0;
    PANEL& p = Tab_pan[ipan];
    if (ipan == PANEL_SELECTION) {
        int x = 0, y = 0, w = 0, h = 0;
        // Position and size must be read while the window still exists.
        grx_recup_position_fenetre(p.nofen, &x, &y);
        grx_recup_taille_fenetre(p.nofen, &w, &h);
        grx_affecte_position_taille_panel_selection(x, y, w, h);
    }
    if (ipan == Panel_question) Panel_question = -1;
    // Items and list entries are removed before the window that holds them.
    grx_supprime_items(ipan);
    for (int i = 0; i < p.nb_items; ++i)
        if (p.tab_items[i].type / 10 == FAM_LSTATE) grx_supprime_item_liste(ipan, p.tab_items[i].indice);
    grx_detruit_fenetre(p.nofen);
    // Closed before its children, so that a link back to it ends the walk.
    p.nofen = -1;
    // The children are copied out because their block is freed and the fields cleared before the
    // recursive calls.
    std::vector<int> fils(p.tab_fils, p.tab_fils + p.nb_fils);
    if (p.tab_fils) grx_free(reinterpret_cast<char*>(p.tab_fils), unsigned(p.nb_fils) * sizeof(int32_t));
    p.tab_fils = nullptr;
    p.nb_fils = 0;
    for (int f : fils) supprime_un_panel(f);
    p.pere = -1;
    // Type 0 is how affiche_panel_nofo_general recognises a closed panel.
    p.type = 0;
    p.visible = 0;
    recalcul_panels(4, ipan, 0, 0.0, nullptr);
    return 0;
}

int supprime_panels(void)
{
    // A child closed along with an earlier panel has type 0 by the time the loop reaches it, so it
    // is skipped.
    for (int i = 0; i < Nb_pan; ++i)
        if (Tab_pan[i].type >= 2) supprime_un_panel(i);
    return 0;
}

int supprime_panels_sauf_un(int nofo)
{
    // One nofo may be listed with several panels; the first five found are kept.
    std::vector<int> gardes;
    for (int i = 0; i < Nb_nofo && gardes.size() < 5; ++i)
        if (Tab_nofo[i].nofo == nofo) gardes.push_back(Tab_nofo[i].nopan);
    for (int i = 0; i < Nb_pan; ++i)
        if (Tab_pan[i].type >= 2 && std::find(gardes.begin(), gardes.end(), i) == gardes.end()) supprime_un_panel(i);
    return 0;
}

int supprime_panel_ref(int reference) { return supprime_un_panel(indice_panel_ref(reference)); }

int supprime_panel_nofo(int nofo)
{
    // A result of 1 means the nofo is known, even if its panel was already closed.
    int ipan = indice_panel(nofo);
    if (ipan < 0) return 0;
    supprime_un_panel(ipan);
    return 1;
}

int ferme_panels(int visibles)
{
    // With visibles at 0 hidden panels are closed as well; otherwise only those whose visible flag
    // is set. Fixed panels are included, unlike in supprime_panels.
    for (int i = 0; i < Nb_pan; ++i)
        if (visibles == 0 || Tab_pan[i].visible) supprime_un_panel(i);
    return 0;
}

// ---- Titles.

int change_titre_panel(int ipan, char* titre)
{
    // Only the window's title changes. The panel's stored title stays, so reopening brings that
    // one back.
    if (panel_ouvert(ipan)) grx_change_titre_fenetre(Tab_pan[ipan].nofen, titre);
    return 0;
}

int change_titre_panel_ref(int reference, char* titre) { return change_titre_panel(indice_panel_ref(reference), titre); }

int recup_titre_panel(int ipan, char* titre)
{
    if (panel_ouvert(ipan)) grx_recup_titre_fenetre(Tab_pan[ipan].nofen, titre);
    return 0;
}

int recup_titre_panel_ref(int reference, char* titre) { return recup_titre_panel(indice_panel_ref(reference), titre); }

int compose_titre_panel(int ipan, int isstate, char* nom)
{
    if (!panel_ouvert(ipan)) return 0;
    char actuel[256] = "";
    grx_recup_titre_fenetre(Tab_pan[ipan].nofen, actuel);
    std::string titre = actuel;
    size_t deux_points = titre.find(':');
    // Drops the value added by an earlier call: "Wall:A" with the new value "B" becomes "Wall:B".
    // A colon in first place is kept as part of the title.
    if (deux_points != std::string::npos && deux_points > 0) titre.resize(deux_points);
    std::string valeur = valeur_sstate(isstate);
    std::string majuscules = valeur;
    for (char& c : majuscules) c = char(toupper(static_cast<unsigned char>(c)));
    // Only the value is put in capitals, so nom has to be given in capitals to match. An empty
    // value or a match shows message 1077 instead.
    if (valeur.empty() || majuscules == (nom ? nom : "")) {
        char texte[256] = "";
        int l = 0;
        f_me_lire(0, 1077, texte, &l);
        texte[sizeof texte - 1] = 0;
        valeur = texte;
    }
    titre += ":" + valeur;
    char final[80];
    // Titles longer than 79 characters are cut.
    snprintf(final, sizeof final, "%s", titre.c_str());
    return change_titre_panel(ipan, final);
}

// ---- Showing and hiding.

int retrace_panels(void)
{
    for (int i = 0; i < Nb_pan; ++i)
        if (panel_ouvert(i)) grx_reaffiche_fenetre(Tab_pan[i].nofen);
    return 0;
}

int cache_retrace_panel_ref(int cache, int reference)
{
    int ipan = indice_panel_ref(reference);
    if (panel_ouvert(ipan)) cache_ou_montre(Tab_pan[ipan], cache);
    return 0;
}

int cache_panel_ref(int reference) { return cache_retrace_panel_ref(1, reference); }
int retrace_panel_ref(int reference) { return cache_retrace_panel_ref(0, reference); }

int cache_retrace_panels(int cache)
{
    for (int i = 0; i < Nb_pan; ++i) {
        PANEL& p = Tab_pan[i];
        // Acts on open panels of type below 2 only; function panels keep their state.
        if (p.nofen != -1 && p.type < 2) cache_ou_montre(p, cache);
    }
    return 0;
}

void recup_pos_panel_fonction(int* x, int* y)
{
    *x = Pos_x_panel_fonction;
    *y = Pos_y_panel_fonction;
}

void recup_pos_panel_fixe(int* x, int* y)
{
    *x = Pos_x_panel_fixe;
    *y = Pos_y_panel_fixe;
}

void affecte_nofen_graphique_panel(int nofen) { Nofen_graphique = nofen; }

// ---- Item updates.

int reaffiche_panels_general(int mode, int famille, int indice, int actif, char* texte, int valeur)
{
    int debut, fin;
    bornes_panels(&debut, &fin);
    for (int ipan = debut; ipan < fin; ++ipan) {
        PANEL& p = Tab_pan[ipan];
        // Modes 2, 4 and 7 change the stored item, so they must reach panels that are not shown as
        // well; these will have the new data when opened. The other modes only act on the display.
        bool vu = montre(p);
        if (!vu && mode != 2 && mode != 4 && mode != 7) continue;
        for (int i = 0; i < p.nb_items; ++i) {
            ITEM_PANEL& it = p.tab_items[i];
            // Modes 0 and 3 redraw every item and ignore famille and indice; the remaining modes
            // act on matching items only.
            if (mode == 0 || mode == 3) {
                redessine_item(ipan, i, mode);
                continue;
            }
            if (it.type / 10 != famille || it.indice != indice) continue;
            switch (mode) {
            case 1: redessine_item(ipan, i, mode); break;
            case 2:
                it.actif = uint8_t(actif);
                if (vu) redessine_item(ipan, i, mode);
                break;
            case 4:
                // The new label is copied before the old one is released. A null copy is accepted
                // only for a null or empty text, which clears the label; otherwise the old label
                // stays.
                if (char* c = copie_libelle(texte); c || !texte || !texte[0]) {
                    libere_libelle(it.message);
                    it.message = c;
                }
                if (vu) grx_change_titre_item(ipan, i, texte);
                break;
            case 5: grx_change_icone_item(ipan, i, texte); break;
            case 6: grx_change_couleur_item(ipan, i, valeur); break;
            case 7:
                // Replaces the units digit of the type: family 4 with valeur 1 gives 41. Values
                // outside 0 to 9 leave the type alone, since they would spill into another family.
                if (valeur >= 0 && valeur <= 9) it.type = uint8_t(famille * 10 + valeur);
                if (vu) redessine_item(ipan, i, mode);
                break;
            case 8:
                if (famille == FAM_LABEL) grx_change_champ_label(ipan, i, texte);
                break;
            case 9:
                if (famille == FAM_FONCTION) grx_change_etat_fonction(ipan, i, valeur);
                break;
            default: break;
            }
        }
    }
    // Done once after the loop, and only for the modes that redraw values.
    if (mode == 0 || mode == 1 || mode == 3) maj_champs_bandeau();
    return 0;
}

int reaffiche_panels(void) { return reaffiche_panels_general(0, 0, 0, 0, nullptr, 0); }
int reaffiche_panels_sauf_listes(void) { return reaffiche_panels_general(3, 0, 0, 0, nullptr, 0); }
int reaffiche_un_item_panels(int famille, int indice) { return reaffiche_panels_general(1, famille, indice, 0, nullptr, 0); }
int change_activite_un_item_panels(int famille, int indice, int actif)
{
    return reaffiche_panels_general(2, famille, indice, actif, nullptr, 0);
}
int change_titre_un_item_panels(int famille, int indice, char* texte)
{
    return reaffiche_panels_general(4, famille, indice, 0, texte, 0);
}
int change_icone_un_item_panels(int famille, int indice, char* icone)
{
    return reaffiche_panels_general(5, famille, indice, 0, icone, 0);
}
int change_couleur_un_item_panels(int famille, int indice, int couleur)
{
    return reaffiche_panels_general(6, famille, indice, 0, nullptr, couleur);
}
int change_attribut_un_item_panels(int famille, int indice, int variante)
{
    return reaffiche_panels_general(7, famille, indice, 0, nullptr, variante);
}
int change_champ_un_item_label(int indice, char* texte) { return reaffiche_panels_general(8, FAM_LABEL, indice, 0, texte, 0); }
int change_etat_un_item_fonction(int indice, int etat)
{
    return reaffiche_panels_general(9, FAM_FONCTION, indice, 0, nullptr, etat);
}

int change_choix_item(int famille, int indice, int n, char** choix)
{
    int debut, fin;
    bornes_panels(&debut, &fin);
    for (int ipan = debut; ipan < fin; ++ipan) {
        PANEL& p = Tab_pan[ipan];
        for (int i = 0; i < p.nb_items; ++i) {
            ITEM_PANEL& it = p.tab_items[i];
            // Only variant 1 of the family keeps its choices in its label.
            if (it.type / 10 != famille || it.indice != indice || it.type % 10 != 1) continue;
            std::string m = it.message ? it.message : "";
            // The label is its title followed by the choices, separated by dashes: "Mode-a-b" with
            // choices x and y becomes "Mode-x-y". A title containing a dash would be cut at it.
            m = m.substr(0, m.find('-'));
            for (int k = 0; k < n; ++k) m += std::string("-") + (choix[k] ? choix[k] : "");
            char* c = copie_libelle(m.c_str());
            // A failed copy stops the whole update: this item keeps its old label, and items
            // already handled keep their new one.
            if (!c && !m.empty()) return 0;
            libere_libelle(it.message);
            it.message = c;
            // Closed panels get the new label only; there is no window to update.
            if (p.nofen != -1) grx_change_choix_item(ipan, i, famille, indice, &it, n, choix);
        }
    }
    return 0;
}

int recupere_info_zone_graph(int* nb, int, int indice, int* boutons, int* largeurs, int* hauteurs)
{
    // The callers pass arrays of five entries.
    const int CAPACITE = 5;
    *nb = 0;
    int debut, fin;
    bornes_panels(&debut, &fin);
    for (int ipan = debut; ipan < fin && *nb < CAPACITE; ++ipan) {
        PANEL& p = Tab_pan[ipan];
        // Buttons exist to be measured only in shown panels, so *nb may come back as 0.
        if (!montre(p)) continue;
        for (int i = 0; i < p.nb_items && *nb < CAPACITE; ++i) {
            ITEM_PANEL& it = p.tab_items[i];
            if (it.type / 10 != FAM_ZONE_GRAPH || it.indice != indice) continue;
            int b[8], n = 8;
            recup_boutons_item(ipan, i, &n, b);
            // Only a zone made of exactly one button is reported. The three arrays are filled in
            // step, so entry k of each describes the same button.
            if (n != 1) continue;
            boutons[*nb] = b[0];
            grx_recup_taille_bouton(b[0], &largeurs[*nb], &hauteurs[*nb]);
            ++*nb;
        }
    }
    return 0;
}

int nobou_dans_zone_graph_indice(int ipan, int nobou)
{
    if (!Tab_pan || ipan < 0 || ipan >= Nb_pan || !montre(Tab_pan[ipan])) return 0;
    PANEL& p = Tab_pan[ipan];
    for (int i = 0; i < p.nb_items; ++i) {
        if (p.tab_items[i].type / 10 != FAM_ZONE_GRAPH) continue;
        int b[8], n = 8;
        recup_boutons_item(ipan, i, &n, b);
        // Looks only among the buttons the item reported, n of them.
        if (std::find(b, b + n, nobou) != b + n) return 1;
    }
    return 0;
}

int item_suivant(int nofen, int famille, int indice)
{
    int ipan = trouve_panel_pere(nofen);
    if (ipan < 0) return -1;
    int j = item_de(ipan, famille, indice);
    if (j < 0) return -1;
    const PANEL& p = Tab_pan[ipan];
    // Searches forward from the current item first. When nothing later can be visited, it goes
    // back to the panel's first item of the same family, or gives -1 if that is the current item.
    for (int k = j + 1; k < p.nb_items; ++k)
        if (visite_par_tab(p.tab_items[k])) return premier_bouton(ipan, k);
    for (int k = 0; k < p.nb_items; ++k)
        if (p.tab_items[k].type / 10 == famille) return k == j ? -1 : premier_bouton(ipan, k);
    return -1;
}

int item_precedent(int nofen, int famille, int indice)
{
    int ipan = trouve_panel_pere(nofen);
    if (ipan < 0) return -1;
    int j = item_de(ipan, famille, indice);
    if (j < 0) return -1;
    // The first item has nothing before it, so its own button is returned. Unlike item_suivant,
    // this search does not wrap round.
    if (j == 0) return premier_bouton(ipan, 0);
    const PANEL& p = Tab_pan[ipan];
    for (int k = j - 1; k >= 0; --k)
        if (visite_par_tab(p.tab_items[k])) return premier_bouton(ipan, k);
    return -1;
}
