// The selection panel of panel 8 and the palette modification window: RGB and HLS scales that
// follow each other and write the active colour into the palette as they move.
#include "x11_xt.h"

#include <Xm/Form.h>

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "ba_sta.h"

// -1 means that the window does not exist. The palette functions test this before touching a
// scale, and boucle_modale runs for as long as the number stays the same.
int No_fen_mod_coul = -1;
int Rouge = -1, Vert = -1, Bleu = -1;
int Bou_h = 0, Bou_l = 0, Bou_s = 0;
int Bou_reset = 0;
// The edited colour is held twice, as RGB and as HLS. Moving one scale changes one component of
// its triple, and the other triple is then recomputed from it, so a change to either must go
// through the conversion functions.
int rvb_glob[3] = {0, 0, 0};
int hls_glob[3] = {0, 0, 0};
// The colour as it was when it was made active. The reset button copies it back, and moving the
// scales leaves it alone.
int memo_rvb[3] = {0, 0, 0};
// Palette index of the colour being edited. While it is negative, scale and reset events are
// ignored.
int Couleur_active = -1;

namespace {

const int PANEL_SELECTION = 8;
const int ETAT_LISTE = 7;

// -1 means not set. The position is worked out at the first display and then kept. The size stays
// at -1 until a caller gives one, and the panel's own size serves meanwhile.
int Pos_select_x = -1, Pos_select_y = -1;
int Taille_select_x = -1, Taille_select_y = -1;

int lar() { return grx_recup_lar_carac_alpha(); }
int hau() { return grx_recup_hau_carac_alpha(); }

// ---- Selection panel.

const char* texte_item(const PANEL& p, int k)
{
    // A missing table, an index past the end or a null message all give an empty text, so the
    // result can go straight to a "%s" format.
    return (k < p.nb_items && p.tab_items && p.tab_items[k].message) ? p.tab_items[k].message : "";
}

// A button of window n, from the defaults.
GRX_BOUTON bouton(int n, int type, int attrib, int x, int y, int w, int h, const char* titre)
{
    GRX_BOUTON b;
    // The defaults must come first, since the assignments below replace only some of the fields.
    grx_init_bouton(&b);
    b.type = type;
    b.attrib = attrib;
    b.x = x;
    b.y = y;
    b.largeur = w;
    b.hauteur = h;
    b.fen_mere = n;
    snprintf(b.titre, sizeof b.titre, "%s", titre);
    return b;
}

// A button of panel 8 in window n, registered as a button of `item`; its widget, or null.
Widget bouton_panel(int n, int type, int attrib, int x, int y, int w, int h, const char* titre, int no_fo,
                    int item, int valide, int colonnes = 0)
{
    GRX_BOUTON b = bouton(n, type, attrib, x, y, w, h, titre);
    b.no_fo = no_fo;
    b.tabi[0] = colonnes;
    if (grx_cree_bouton(&b) != 0) return nullptr;
    // Registration needs the number held in nobou, so it comes after a successful creation. A
    // button that could not be created is not registered, and the null returned above makes
    // attache skip it.
    grx_memorise_bouton_item(PANEL_SELECTION, item, valide, b.nobou);
    return grx_recup_objet_bout(b.nobou);
}

// One side of a widget in a Motif form. The target is read only for XmATTACH_WIDGET, so the window
// passed along with XmATTACH_FORM has no effect.
struct Attache {
    const char* cote;  // XmNleftAttachment ...
    unsigned char genre;
    Widget cible;
    int valeur;  // offset, or position for XmATTACH_POSITION
};

// Sets the listed sides one at a time and leaves the other sides of the widget as they are.
void attache(Widget w, std::initializer_list<Attache> liste)
{
    if (!w) return;
    static const char* const cotes[4][3] = {
        {XmNleftAttachment, XmNleftWidget, XmNleftOffset},
        {XmNrightAttachment, XmNrightWidget, XmNrightOffset},
        {XmNtopAttachment, XmNtopWidget, XmNtopOffset},
        {XmNbottomAttachment, XmNbottomWidget, XmNbottomOffset},
    };
    // Same order as the rows of cotes (left, right, top, bottom), because the index i picks from
    // both tables.
    static const char* const positions[4] = {XmNleftPosition, XmNrightPosition, XmNtopPosition, XmNbottomPosition};
    for (const Attache& a : liste)
        for (int i = 0; i < 4; ++i) {
            if (strcmp(a.cote, cotes[i][0]) != 0) continue;
            Arg arg[3];
            int k = 0;
            // The increment stays outside the call because XtSetArg is a macro that evaluates its
            // first argument twice.
            XtSetArg(arg[k], const_cast<char*>(cotes[i][0]), a.genre); k++;
            // A position replaces the offset: it places the side at a fraction of the form, so the
            // side moves when the form is resized.
            if (a.genre == XmATTACH_POSITION) {
                XtSetArg(arg[k], const_cast<char*>(positions[i]), a.valeur); k++;
            } else {
                if (a.genre == XmATTACH_WIDGET) { XtSetArg(arg[k], const_cast<char*>(cotes[i][1]), a.cible); k++; }
                XtSetArg(arg[k], const_cast<char*>(cotes[i][2]), a.valeur); k++;
            }
            XtSetValues(w, arg, static_cast<Cardinal>(k));
        }
}

// ---- Palette window.

int borne(int v, int mini, int maxi) { return v < mini ? mini : v > maxi ? maxi : v; }

// A scale of 0 to maxi at 0; its number, or -1.
int echelle(int n, int x, int y, int w, int h, int attrib, int maxi, const char* titre)
{
    GRX_BOUTON b = bouton(n, 64, attrib, x, y, w, h, titre);
    b.tabi[1] = 0;
    // The upper limit is what separates the scales: 255 for RGB, 360 for hue, 100 for the last
    // two. grx_affecte_palette_rvb and grx_affecte_palette_hls clamp to the same limits, so both
    // places must change together.
    b.tabi[2] = maxi;
    b.tabi[3] = 0;
    return grx_cree_bouton(&b) == 0 ? b.nobou : -1;
}

// Lays out three horizontal RGB scales on the left with the reset button below them, then three
// vertical HLS scales on the right. The titles are read by position: 1 to 3 for RGB, 4 to 6 for
// HLS and 7 for reset, with 0 used by the window, so the array needs eight entries.
void cree_boutons_palette(int n, int hauteur, GRX_TITRE_PALETTE* titre)
{
    const int l = lar(), h = hau();
    int y = 2;
    // Vertical step between scales in integer arithmetic: a character height of 15 gives 22 + 10 =
    // 32, so the scales start at 2, 34 and 66.
    const int pas = (3 * h) / 2 + (2 * h) / 3;
    int* rvb[3] = {&Rouge, &Vert, &Bleu};
    const int couleurs[3] = {12, 10, 9};
    for (int i = 0; i < 3; ++i, y += pas) {
        *rvb[i] = echelle(n, l, y, 20 * l, (2 * h) / 3, 1553, 255, titre[1 + i]);
        if (*rvb[i] >= 0) grx_change_couleur_trace_bouton_indice_direct(*rvb[i], grx_recup_couleur_icone(couleurs[i]));
    }
    // After the loop y is one step below the last scale, 98 for a character height of 15.
    GRX_BOUTON r = bouton(n, 1, 17, l + 6 * l, y, 8 * l, h, titre[7]);
    Bou_reset = grx_cree_bouton(&r) == 0 ? r.nobou : -1;
    int* hls[3] = {&Bou_h, &Bou_l, &Bou_s};
    const int maxi[3] = {360, 100, 100};
    const int largeur = (2 * h) / 3;
    // The horizontal scales end at 21 character widths, so this leaves one free. With characters 8
    // wide and 15 high, the vertical scales are 10 wide and start at 176, 226 and 276. The last
    // ends at 286, inside a window 334 wide.
    int x = 22 * l;
    for (int i = 0; i < 3; ++i, x += largeur + 5 * l)
        *hls[i] = echelle(n, x, h, largeur, hauteur - 2 * h, 1297, maxi[i], titre[4 + i]);
}

// Only forgets the numbers and destroys nothing, so callers release or destroy the buttons
// beforehand. Clearing the window number is also what ends boucle_modale.
void oublie_boutons_palette()
{
    Rouge = Vert = Bleu = Bou_h = Bou_l = Bou_s = -1;
    Bou_reset = -1;
    No_fen_mod_coul = -1;
}

void ecrit_couleur_active()
{
    grx_modif_rgb(Couleur_active, rvb_glob);
    // When the cursor is drawn in the colour just modified, it is set again so that it takes the
    // new shade.
    if (recup_couleur_mire() == Couleur_active) grx_change_couleur_curseur(1, Couleur_active);
}

void montre_couleur_active()
{
    if (Couleur_active >= 0) {
        // A local triple is used so that showing the palette's current colour leaves rvb_glob
        // unchanged.
        int rvb[3];
        grx_recup_rgb(Couleur_active, rvb);
        grx_affecte_palette(rvb);
    } else {
        // No colour to edit yet: the scales show the last colour edited.
        grx_affecte_palette(rvb_glob);
    }
}

// Runs its own event loop until the palette window goes away, then gives event reading back to the
// window that had it before.
void boucle_modale()
{
    int memo = grx_recup_fenetre_a_digitaliser();
    int n = No_fen_mod_coul;
    grx_affecte_fenetre_a_digitaliser(n);
    // The window may also be closed while an event is being handled. Its number then becomes -1
    // and the loop ends without waiting for a destruction event.
    while (No_fen_mod_coul == n) {
        _GRX_EVENEMENT e;
        if (!grx_digitaliseur_fenetre(&e, 1)) continue;
        // Events of other windows are read and dropped, which is what makes the window modal.
        if (e.souris_bouge.nofen != n) continue;
        grx_gere_action_modif_palette(e);
        if (e.type_evenement == GRX_EVT_DESTRUCTION) break;
    }
    grx_affecte_fenetre_a_digitaliser(memo);
}

}  // namespace

// ---- Selection panel.

int grx_affiche_panel_selection_g(int nofo1, int nofo2, int nofo3)
{
    // Panel 8 exists only if the table holds at least nine panels. Otherwise nothing is displayed.
    if (!Tab_pan || Nb_pan <= PANEL_SELECTION) return 0;
    PANEL& p = Tab_pan[PANEL_SELECTION];
    const int l = lar(), h = hau();
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.type = 4;
    f.attrib = 20;
    f.fen_mere = grx_recup_nofen_principale();
    snprintf(f.titre, sizeof f.titre, "%s", p.titre);
    // Both dimensions must be set for the remembered size to replace the panel's own.
    bool taille = Taille_select_x != -1 && Taille_select_y != -1;
    f.droite = taille ? Taille_select_x : p.tx;
    f.haut = taille ? Taille_select_y : p.ty;
    if (Pos_select_x == -1 || Pos_select_y == -1) {
        // Centres the panel from the application's origin: a screen 1280 wide and a panel 400 wide
        // give an offset of 440. The result is stored, so later displays reuse it even if the size
        // has changed.
        Pos_select_x = grx_get_pos_appli_x() + (grx_get_nbr_xpel_crt() - f.droite) / 2;
        Pos_select_y = grx_get_pos_appli_y() + (grx_get_nbr_ypel_crt() - f.haut) / 2;
    }
    f.x = Pos_select_x;
    f.y = Pos_select_y;
    if (grx_cree_fenetre(&f) != 0) return 0;
    const int n = f.nofen;
    p.nofen = n;
    p.type = 2;
    Widget fen = grx_recup_objet_fen(n);

    GRX_MSG m;
    grx_init_message(&m);
    m.clef = 55000 + ETAT_LISTE;
    m.x = -10;
    m.y = -4 * h;
    // Only the units digit of the first item's type is kept, 12 giving 2. An empty panel gives 0.
    m.type = p.nb_items > 0 && p.tab_items ? p.tab_items[0].type % 10 : 0;
    m.ival = 0;
    m.largeur = -20 * l;
    m.hauteur = -2 * h;
    m.nb_cara = lnstate ? lnstate[ETAT_LISTE] : 0;
    m.fen_mere = n;
    m.nobou = PANEL_SELECTION;
    grx_cree_item_liste(&m);
    Widget liste = static_cast<Widget>(grx_recup_objet_item_liste(PANEL_SELECTION, ETAT_LISTE));
    // A form can attach a widget only to one of its own children. When the list sits inside
    // another widget, that parent is the neighbour to name in the attachments below.
    if (liste && XtParent(liste) && XtParent(liste) != fen) liste = XtParent(liste);  // the scrolled window

    Widget icone = bouton_panel(n, 4, 17, 11 * l, 2 * h, 20 * l - 20, 10 * h, "", 52106, 1, 1);
    // The four character heights left at the bottom hold the second label and field and the row of
    // buttons.
    attache(icone, {{XmNleftAttachment, XmATTACH_WIDGET, liste, 10}, {XmNbottomAttachment, XmATTACH_FORM, fen, 4 * h}});

    Widget lab1 = bouton_panel(n, 16, 17, 10, 10, -1, h, texte_item(p, 2), -1, 2, 0);
    attache(lab1, {{XmNleftAttachment, XmATTACH_FORM, fen, 10}, {XmNtopAttachment, XmATTACH_FORM, fen, 10}});
    // The width of 20 is only a starting value: the field is stretched from its label to the right
    // edge of the form.
    Widget champ1 = bouton_panel(n, 32, 17, 10, 10, 20, h, "", 51537, 2, 1, 10);
    attache(champ1, {{XmNleftAttachment, XmATTACH_WIDGET, lab1, 10},
                     {XmNrightAttachment, XmATTACH_FORM, fen, 10},
                     {XmNtopAttachment, XmATTACH_FORM, fen, 10}});

    // Keeps the second line above the buttons. With a character height of 15 it ends 35 from the
    // bottom, while the buttons fill 10 to 25, which leaves a gap of 10.
    const int bas = 3 * h - 10;
    Widget lab2 = bouton_panel(n, 16, 17, 10, 13 * h, -1, h, texte_item(p, 3), -1, 3, 0);
    attache(lab2, {{XmNleftAttachment, XmATTACH_FORM, fen, 10},
                   {XmNtopAttachment, XmATTACH_WIDGET, liste, 10},
                   {XmNbottomAttachment, XmATTACH_FORM, fen, bas}});
    Widget champ2 = bouton_panel(n, 32, 17, 10, 13 * h, 20, h, "", 51538, 3, 1, 10);
    attache(champ2, {{XmNleftAttachment, XmATTACH_WIDGET, lab2, 10},
                     {XmNrightAttachment, XmATTACH_FORM, fen, 10},
                     {XmNtopAttachment, XmATTACH_WIDGET, liste, 10},
                     {XmNbottomAttachment, XmATTACH_FORM, fen, bas}});

    // Their top would lie 3 heights less 10 below the list, which is where the bottom attachment
    // and their height put it already; attached on both sides the form never settles.
    const int codes[3] = {nofo1 == -1 ? 52107 : nofo1, nofo2 == -1 ? 52108 : nofo2, nofo3 == -1 ? 52109 : nofo3};
    // Percentages of the form's width, Motif's default base being 100. The buttons therefore widen
    // with the panel and never overlap.
    const int gauche[3] = {5, 36, 68}, droite[3] = {31, 61, 94};
    for (int i = 0; i < 3; ++i) {
        Widget b = bouton_panel(n, 1, 17, 10, 13 * h, 20, h, texte_item(p, 4 + i), codes[i], 4 + i, 1);
        attache(b, {{XmNleftAttachment, XmATTACH_POSITION, nullptr, gauche[i]},
                    {XmNrightAttachment, XmATTACH_POSITION, nullptr, droite[i]},
                    {XmNbottomAttachment, XmATTACH_FORM, fen, 10}});
    }
    return 0;
}

// -1 for each code selects the default codes 52107, 52108 and 52109.
int grx_affiche_panel_selection() { return grx_affiche_panel_selection_g(-1, -1, -1); }

// Takes effect at the next display. -1 for x or y centres the panel again, and -1 for either
// dimension brings back the panel's own size.
void grx_affecte_position_taille_panel_selection(int x, int y, int tx, int ty)
{
    Pos_select_x = x;
    Pos_select_y = y;
    Taille_select_x = tx;
    Taille_select_y = ty;
}

void grx_recup_position_taille_panel_selection(int* x, int* y, int* tx, int* ty)
{
    *x = Pos_select_x;
    *y = Pos_select_y;
    *tx = Taille_select_x;
    *ty = Taille_select_y;
}

// ---- Palette window.

int grx_affiche_fenetre_modif_palette_couleurs(int x, int y, GRX_TITRE_PALETTE* titre, int mode)
{
    // Only one palette window exists at a time. If it is open already it is brought back, and the
    // position and titles given are not used.
    if (No_fen_mod_coul != -1) {
        grx_reaffiche_fenetre(No_fen_mod_coul);
    } else {
        const int l = lar(), h = hau();
        GRX_FENETRE f;
        grx_init_fenetre(&f);
        f.type = 1;
        f.attrib = 120;
        f.fen_mere = grx_recup_nofen_principale();
        snprintf(f.titre, sizeof f.titre, "%s", titre[0]);
        f.droite = 38 * l + 2 * h;
        f.haut = 8 * h + 4;
        f.x = x == -1 ? (grx_recup_lar_ecran() - f.droite) / 2 : x;
        // A point given is the window's top: the window ends above it, decorations included.
        f.y = y == -1 ? (grx_recup_hau_ecran() - f.haut) / 2
                      : y - grx_get_tatitre() - 2 * grx_get_tabord_sans_resize() - f.haut;
        if (grx_cree_fenetre(&f) != 0) return 0;
        // The number must be stored before the colour is shown, because the functions that set the
        // scales return at once while it is -1.
        No_fen_mod_coul = f.nofen;
        cree_boutons_palette(f.nofen, f.haut, titre);
    }
    montre_couleur_active();
    // Mode 1 returns only when the window has gone. In other modes the call returns immediately
    // and the caller passes the events to grx_gere_action_modif_palette.
    if (mode == 1) boucle_modale();
    return 0;
}

// Returns 1 when the event was used and 0 when it is left to the caller.
int grx_gere_action_modif_palette(_GRX_EVENEMENT evt)
{
    if (No_fen_mod_coul == -1 || evt.souris_bouge.nofen != No_fen_mod_coul) return 0;
    if (evt.type_evenement == GRX_EVT_DESTRUCTION) {
        // The window is already being destroyed, so only the button indices are released here.
        // This has to precede the call that resets them to -1.
        for (int b : {Rouge, Vert, Bleu, Bou_h, Bou_l, Bou_s, Bou_reset})
            if (b >= 0) grx_libere_indice_objet_bout(b);
        oublie_boutons_palette();
        return 1;
    }
    if (evt.type_evenement != GRX_EVT_SCROLL && evt.type_evenement != GRX_EVT_FONCTION) return 0;
    // Nothing is written into the palette before a colour has been made active.
    if (Couleur_active < 0) return 0;
    const int b = evt.exec_fonction.nobou;
    if (b < 0) return 0;
    if (b == Bou_reset) {
        if (evt.type_evenement != GRX_EVT_FONCTION) return 0;
        // Reset goes back to the colour saved at activation, recomputes HLS, then moves all the
        // scales and rewrites the palette entry.
        for (int i = 0; i < 3; ++i) rvb_glob[i] = memo_rvb[i];
        RVB_to_HLS(rvb_glob, hls_glob);
        grx_affecte_palette_rvb(rvb_glob[0], rvb_glob[1], rvb_glob[2]);
        grx_affecte_palette_hls(hls_glob[0], hls_glob[1], hls_glob[2]);
        ecrit_couleur_active();
        return 1;
    }
    const int v = evt.exec_fonction.valeur;
    if (v < 0) return 0;
    const int rvb[3] = {Rouge, Vert, Bleu}, hls[3] = {Bou_h, Bou_l, Bou_s};
    bool composante_rvb = false;
    int k = -1;
    // Finds which component moved. Since b is not negative here, a scale whose creation failed and
    // left -1 can never match.
    for (int i = 0; i < 3; ++i) {
        if (b == rvb[i]) { k = i; composante_rvb = true; }
        if (b == hls[i]) k = i;
    }
    if (k < 0) return 0;
    if (composante_rvb) {
        rvb_glob[k] = v;
        RVB_to_HLS(rvb_glob, hls_glob);
        // Only the other group of scales is moved, since the one handled by the user already shows
        // its value.
        grx_affecte_palette_hls(hls_glob[0], hls_glob[1], hls_glob[2]);
    } else {
        hls_glob[k] = v;
        // If the conversion refuses the triple, it leaves rvb_glob untouched and the previous
        // colour is written again below.
        if (HLS_to_RVB(hls_glob, rvb_glob)) grx_affecte_palette_rvb(rvb_glob[0], rvb_glob[1], rvb_glob[2]);
    }
    ecrit_couleur_active();
    return 1;
}

int grx_detruit_fenetre_modif_palette_couleurs()
{
    if (No_fen_mod_coul == -1) return 0;
    // The buttons are destroyed before the window that contains them, and their numbers are
    // forgotten last.
    for (int b : {Rouge, Vert, Bleu, Bou_h, Bou_l, Bou_s, Bou_reset})
        if (b >= 0) grx_detruit_bouton(b);
    grx_detruit_fenetre(No_fen_mod_coul);
    oublie_boutons_palette();
    return 1;
}

// A non-zero value hides the window, and zero shows it again. The scales and the active colour are
// kept.
void grx_cache_retrace_fenetre_modif_palette_couleurs(int cas)
{
    if (No_fen_mod_coul == -1) return;
    if (cas) grx_cache_fenetre(No_fen_mod_coul);
    else grx_affiche_fenetre(No_fen_mod_coul);
}

void grx_retrace_fenetre_modif_palette_couleurs()
{
    if (No_fen_mod_coul != -1) grx_reaffiche_fenetre(No_fen_mod_coul);
}

// Moves the scales only: neither rvb_glob nor the palette changes. Values outside the range are
// clamped, 300 being shown as 255.
void grx_affecte_palette_rvb(int r, int v, int b)
{
    if (No_fen_mod_coul == -1) return;
    const int n[3] = {Rouge, Vert, Bleu}, val[3] = {r, v, b};
    for (int i = 0; i < 3; ++i)
        if (n[i] >= 0) grx_change_valeur_echelle(n[i], borne(val[i], 0, 255));
}

void grx_affecte_palette_hls(int h, int l, int s)
{
    if (No_fen_mod_coul == -1) return;
    const int n[3] = {Bou_h, Bou_l, Bou_s}, val[3] = {h, l, s}, maxi[3] = {360, 100, 100};
    for (int i = 0; i < 3; ++i)
        if (n[i] >= 0) grx_change_valeur_echelle(n[i], borne(val[i], 0, maxi[i]));
}

void grx_affecte_palette(int* rvb)
{
    int hls[3];
    RVB_to_HLS(rvb, hls);
    grx_affecte_palette_rvb(rvb[0], rvb[1], rvb[2]);
    grx_affecte_palette_hls(hls[0], hls[1], hls[2]);
}

// Makes a colour active and takes its present shade as the one reset returns to. A negative index
// stops editing but keeps the last shade in rvb_glob, which montre_couleur_active then shows. The
// scales do not move here.
void grx_affecte_couleur_active(int couleur)
{
    Couleur_active = couleur;
    if (couleur < 0) return;
    grx_recup_rgb(couleur, rvb_glob);
    RVB_to_HLS(rvb_glob, hls_glob);
    for (int i = 0; i < 3; ++i) memo_rvb[i] = rvb_glob[i];
}

int grx_recup_couleur_active() { return Couleur_active; }
int grx_is_fenetre_modif_palette_ouverte() { return No_fen_mod_coul != -1 ? 1 : 0; }
int grx_recup_no_fenetre_modif_palette() { return No_fen_mod_coul; }

// Expects components from 0 to 255 and gives hue in degrees, then two percentages. The second is
// the largest component, not a mean lightness: 255, 128, 0 gives 30, 100, 100.
int RVB_to_HLS(int* rvb, int* hls)
{
    double r = rvb[0] / 255.0, g = rvb[1] / 255.0, b = rvb[2] / 255.0;
    double max = std::fmax(r, std::fmax(g, b)), min = std::fmin(r, std::fmin(g, b));
    // Black has no largest component to divide by, so its saturation is set to 0. Greys also get
    // 0, and their hue stays 0.
    double s = max == 0 ? 0 : (max - min) / max;
    double h = 0;
    if (s != 0) {
        double d = max - min;
        if (r == max) h = (g - b) / d;
        else if (g == max) h = 2 + (b - r) / d;
        else h = 4 + (r - g) / d;
        h *= 60;
        // Reds leaning to blue come out negative: 255, 0, 128 gives about -30.1, which becomes
        // 329.9 and is stored as 329.
        if (h < 0) h += 360;
    }
    // The decimals are dropped, so a round trip can lose a unit: grey 128 becomes 50 percent,
    // which converts back to 127.
    hls[0] = static_cast<int>(h);
    hls[1] = static_cast<int>(max * 100);
    hls[2] = static_cast<int>(s * 100);
    return 1;
}

int HLS_to_RVB(int* hls, int* rvb)
{
    double h = hls[0], v = hls[1] / 100.0, s = hls[2] / 100.0;
    double r, g, b;
    if (s == 0) {
        // A grey is accepted only with a hue of 0. Otherwise 0 is returned and rvb is not written.
        if (h != 0) return 0;
        r = g = b = v;
    } else {
        // Hues outside a turn are brought back into it.
        h = std::fmod(h, 360.0);
        // fmod keeps the sign of its argument, so -30 is still -30 here and becomes 330. A hue of
        // 360, the top of the scale, has already become 0.
        if (h < 0) h += 360;
        h /= 60;
        // i is the sixth of the turn and f the fraction within it. For 30, 100, 100 the sector is
        // 0 and f is 0.5, so t is 0.5 and the result is 255, 127, 0.
        int i = static_cast<int>(h);
        double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        switch (i) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        // Only sector 5 arrives here, since the hue is below 360 before the division.
        default: r = v; g = p; b = q; break;
        }
    }
    rvb[0] = static_cast<int>(r * 255);
    rvb[1] = static_cast<int>(g * 255);
    rvb[2] = static_cast<int>(b * 255);
    return 1;
}
