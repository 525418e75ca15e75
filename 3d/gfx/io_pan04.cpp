// Colour, line-type and thickness palettes in the drawing zones of the attribute panels, their
// toggle rows and state changes, the colour editor, and the colour-choice window.
#include "io_pan_int.h"

#include "ba_str.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "gr_gfx.h"
#include "io_fic.h"
#include "zvx11.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Grid of a palette zone, in the zone's pixels (origin bottom left, y up); row 0 at the top.
struct INFO_PAL {
    int lar_pal, hau_pal;
    int dep_case_x, dep_case_y;  // margins left by whole cells, half on each side
    int dec_case_x, dec_case_y;  // gap between a cell's border and its colour
    int taille_case_x, taille_case_y;
    int nb_lig, nb_col;
    int nb_case_sup;  // drawing colours in the last, short row
};

// One button of the colour-choice window, with the absolute colour it stands for.
struct INFO_COULEUR {
    int nobou;
    int icoul;
};

namespace {

// Drawing zones by indice, and the state entries of the attribute panels.
const int ZONE_TRAIT = 4, ZONE_PALETTE = 5, ZONE_FILTRE = 6;
// Each row has eight entries, and entry base + k stands for the value k.
const int B_TYPE = 114, B_BASE = 394, B_EPAISSEUR = 402, B_SAUVE = 420, B_RELIT = 421;
// The filter rows for line type (427 to 434) and thickness (435 to 442) are adjacent;
// maj_bstate_couleur tests them as one range.
const int B_FILTRE_TYPE = 427, B_FILTRE_EPAISSEUR = 435, B_TOUT_VISIBLE = 443, B_INVERSE = 444, B_NUMEROS = 491;
// recupere_info_zone_graph fills at most five zones.
const int MAX_ZONES = 5;

// Absolute number of the colour framed in the palettes, or -1 before any palette has been drawn.
// It is needed to take the old frame away when another colour is chosen.
int memo_coul_select = -1;

// Reserved colours come first in the numbering, drawing colours after them. A cell index c
// therefore means the absolute colour nb_reserve() + c, and the state arrays hold absolute
// numbers.
int nb_reserve() { return grx_recup_max_couleur_reserve(); }
int nb_trace() { return grx_recup_max_couleur_trace(); }

// The buttons and sizes of the zones shown at this moment, in parallel arrays. It is built afresh
// by each function, since panels open and close between calls.
struct Zones {
    int nb = 0, bouton[MAX_ZONES] = {}, largeur[MAX_ZONES] = {}, hauteur[MAX_ZONES] = {};
    explicit Zones(int indice) { recupere_info_zone_graph(&nb, 0, indice, bouton, largeur, hauteur); }
};

void calcule_palette_couleurs(int, int largeur, int hauteur, INFO_PAL* pal)
{
    // With no drawing colour the grid keeps zero columns and zero cell sizes, so code that divides
    // by nb_col has to test it first.
    int n = nb_trace();
    *pal = INFO_PAL{};
    pal->lar_pal = largeur;
    pal->hau_pal = hauteur;
    pal->dec_case_x = pal->dec_case_y = 2;
    if (n <= 0)
        return;
    // A grid as square as whole numbers allow. For 240 colours there are 15 columns and 16 rows;
    // for 10 colours, 3 columns and 4 rows, the last holding a single cell.
    pal->nb_col = static_cast<int>(std::sqrt(static_cast<double>(n)));
    pal->nb_case_sup = n % pal->nb_col;
    pal->nb_lig = n / pal->nb_col + (pal->nb_case_sup ? 1 : 0);
    // Whole pixels only: a zone 330 high with 16 rows gives cells of 20 and a remainder of 10,
    // hence a dep_case_y of 5.
    pal->taille_case_x = largeur / pal->nb_col;
    pal->taille_case_y = hauteur / pal->nb_lig;
    pal->dep_case_x = (largeur - pal->taille_case_x * pal->nb_col) / 2;
    pal->dep_case_y = (hauteur - pal->taille_case_y * pal->nb_lig) / 2;
}

// Gives the top left corner of cell c, with y upward. With 15 columns, cells of 20 by 20 and a
// zone 330 high, cell 17 is in column 2 of row 1, at x 40 and y 310. nb_col must not be 0.
void calcule_position_couleur(INFO_PAL pal, int c, int* x, int* y)
{
    *x = (c % pal.nb_col) * pal.taille_case_x;
    *y = pal.hau_pal - (c / pal.nb_col) * pal.taille_case_y;
}

// A point beyond the last column or row, or above the zone, is in no cell (-1): the plain
// division would fold it into the next row or into row 0.
void calcule_index_couleur(INFO_PAL pal, int x, int y, int* c)
{
    *c = -1;
    // The test on the cell sizes also protects the divisions below when the palette is empty or
    // the zone is smaller than its grid.
    if (pal.taille_case_x <= 0 || pal.taille_case_y <= 0 || x < 0 || y > pal.hau_pal)
        return;
    // The inverse of calcule_position_couleur: in the same grid, x 50 and y 300 give column 2 and
    // row 1, so cell 17. The empty places of a short last row still give an index, which
    // case_valide then refuses.
    int col = x / pal.taille_case_x, lig = (pal.hau_pal - y) / pal.taille_case_y;
    if (col >= pal.nb_col || lig >= pal.nb_lig)
        return;
    *c = lig * pal.nb_col + col;
}

// Takes an index among the drawing colours, not an absolute colour. A reserved colour converted by
// subtracting nb_reserve() is negative and fails here.
bool case_valide(int c) { return c >= 0 && c < nb_trace(); }

// Drawing in a zone's off-screen image: fresh (garde 0) or from what is shown (1).
void debut_image(int bouton, int garde)
{
    select_bouton(bouton);
    grx_alloue_image_bouton(bouton, garde);
}

void fin_image(void)
{
    // The image is put on the screen before it is released. Each debut_image needs this call
    // before another zone is drawn.
    grx_trace_image_bouton(1);
    grx_desalloue_image_bouton();
}

void remplit_case(const INFO_PAL& pal, int c)
{
    int x, y;
    calcule_position_couleur(pal, c, &x, &y);
    sysattribut_tracer_couleur(nb_reserve() + c);
    // The fill stops two pixels inside the cell on each side, which leaves a border free for the
    // selection frame.
    sysfill_bouton(x + pal.dec_case_x, y - pal.dec_case_y, x + pal.taille_case_x - pal.dec_case_x,
                   y - pal.taille_case_y + pal.dec_case_y);
}

// One cell of the filter palette: its colour, its number when asked, a cross when hidden.
void trace_case_filtre(const INFO_PAL& pal, int c)
{
    int x, y, absolue = nb_reserve() + c;
    calcule_position_couleur(pal, c, &x, &y);
    remplit_case(pal, c);
    if (bstate[B_NUMEROS]) {
        char t[16];
        int l = snprintf(t, sizeof t, "%d", absolue);
        // The inner rectangle of the cell, the same one that remplit_case fills; the number is
        // centred in it. An inner width of 16 and two characters of 6 leave a margin of 2 on the
        // left.
        int gauche = x + pal.dec_case_x, bas = y - pal.taille_case_y + pal.dec_case_y;
        int largeur = pal.taille_case_x - 2 * pal.dec_case_x, hauteur = pal.taille_case_y - 2 * pal.dec_case_y;
        sysattribut_tracer_couleur(grx_recup_couleur_fond());
        sys_texte_bouton(gauche + (largeur - l * grx_recup_lar_carac_alpha()) / 2,
                         bas + (hauteur - grx_recup_hau_exact_carac_alpha()) / 2, t);
    }
    // The cross comes last, over the colour and the number, and runs from corner to corner of the
    // full cell, border included.
    if (!recup_couleur_visible(absolue)) {
        sysattribut_tracer_couleur(recup_couleur_mire());
        sysline_bouton(x, y, x + pal.taille_case_x, y - pal.taille_case_y);
        sysline_bouton(x, y - pal.taille_case_y, x + pal.taille_case_x, y);
    }
}

// A new image of the zone, cleared in the current colour's attributes.
void efface_zone(int bouton)
{
    // The image stays open on return: the caller draws into it and ends with fin_image.
    debut_image(bouton, 0);
    sysattribut_tracer(0, istate[IS_COULEUR], 0, 0, 0);
    sysclearall_bouton();
}

// Makes the eight buttons of a toggle row exclusive on entry base + k.
int retrace_rangee(int base, int k)
{
    // An entry already on is taken as a sign that the row is right, and nothing is redrawn. A
    // caller that wants the row redone must first set that entry to 0.
    if (k < 0 || k > 7 || bstate[base + k])
        return 0;
    // Only the buttons whose state really changes are redisplayed.
    for (int j = 0; j < 8; ++j)
        if (j != k && bstate[base + j]) {
            bstate[base + j] = 0;
            reaffiche_un_item_panels(FAM_BSTATE, base + j);
        }
    bstate[base + k] = 1;
    reaffiche_un_item_panels(FAM_BSTATE, base + k);
    return 0;
}

// A press on a row button: a choice already in force only shows its button on again.
void choisit_dans_rangee(int base, int k, bool deja)
{
    // A press may have switched off the button of the value in force. It is put back on, so that
    // the row never ends with no choice.
    if (deja) {
        bstate[base + k] = 1;
        reaffiche_un_item_panels(FAM_BSTATE, base + k);
        return;
    }
    // Cleared first, because retrace_rangee does nothing when the entry is already on.
    bstate[base + k] = 0;
    retrace_rangee(base, k);
}

void couleur_bouton_menu(int couleur)
{
    // A negative number means there is no menu button to colour.
    int b = recup_bouton_couleur_menu();
    if (b >= 0)
        grx_change_couleur_bouton(b, couleur);
}

void donne_rgb_editeur(int couleur)
{
    // Starts from black, so the editor receives defined values whatever the colour number.
    int rgb[3] = {0, 0, 0};
    grx_recup_rgb(couleur, rgb);
    grx_affecte_palette(rgb);
}

void retrace_boutons_base(void)
{
    for (int k = 0; k < 8; ++k)
        change_couleur_un_item_panels(FAM_BSTATE, B_BASE + k, k);
}

void retrace_tout(void)
{
    // trace_palette_couleurs makes the current drawing colour active, so a caller working on
    // another colour has to set it active again afterwards.
    trace_palette_couleurs();
    trace_palette_filtre_couleurs();
    retrace_trait_zone_graph();
}

}  // namespace

// ---- Visibility filter of colours, line types and thicknesses.

int recup_couleur_visible(int i) { return i >= 0 && i < LONG_MASQUE_STATE && bits_filtre_couleur[i] == '1' ? 1 : 0; }
// Line types and thicknesses share the mask of the colours: type 3 is entry 153 and thickness 3 is
// entry 203. A number outside the mask reads as hidden.
int recup_type_trait_visible(int i) { return recup_couleur_visible(150 + i); }
int recup_epaisseur_visible(int i) { return recup_couleur_visible(200 + i); }

int affecte_couleur_visible(int i, int visible)
{
    // A number outside the mask is ignored, which matches the reading side, where it is hidden.
    if (i >= 0 && i < LONG_MASQUE_STATE)
        bits_filtre_couleur[i] = visible ? '1' : '0';
    return 0;
}
int affecte_type_trait_visible(int i, int visible) { return affecte_couleur_visible(150 + i, visible); }
int affecte_epaisseur_visible(int i, int visible) { return affecte_couleur_visible(200 + i, visible); }

// ---- Palettes.

int trace_palette_couleurs(void)
{
    // The active colour is brought into line with the state before the cells are drawn, whatever
    // it was before.
    grx_affecte_couleur_active(istate[IS_COULEUR]);
    Zones z(ZONE_PALETTE);
    for (int k = 0; k < z.nb; ++k) {
        INFO_PAL pal;
        calcule_palette_couleurs(z.bouton[k], z.largeur[k], z.hauteur[k], &pal);
        efface_zone(z.bouton[k]);
        for (int c = 0; c < nb_trace(); ++c)
            remplit_case(pal, c);
        fin_image();
        // The frame is drawn after fin_image because this call opens an image of its own over what
        // is now shown.
        selectionne_couleur_index(z.bouton[k], z.largeur[k], z.hauteur[k], istate[IS_COULEUR] - nb_reserve(), 0);
    }
    // From here on, the frame to remove at the next choice is the one just drawn.
    memo_coul_select = istate[IS_COULEUR];
    return 0;
}

int selectionne_couleur_index(int bouton, int largeur, int hauteur, int c, int mode)
{
    // Nothing is framed when the current colour is a reserved one, whose index is negative.
    if (!case_valide(c))
        return 0;
    INFO_PAL pal;
    calcule_palette_couleurs(bouton, largeur, hauteur, &pal);
    int x, y;
    calcule_position_couleur(pal, c, &x, &y);
    debut_image(bouton, 1);
    // mode is handed on to the drawing attributes: 0 for the frame of the chosen colour, -1 when
    // selectionne_couleur_xy treats the frame of the former one.
    sysattribut_tracer(mode, recup_couleur_mire(), 0, 0, 0);
    sysrectangle_bouton(x, y, x + pal.taille_case_x, y - pal.taille_case_y);
    fin_image();
    return 0;
}

int selectionne_couleur_xy(int bouton, int largeur, int hauteur, int x, int y)
{
    INFO_PAL pal;
    calcule_palette_couleurs(bouton, largeur, hauteur, &pal);
    int c;
    calcule_index_couleur(pal, x, y, &c);
    // A click in the margins, or in the empty end of the last row, changes nothing and returns 0.
    if (!case_valide(c))
        return 0;
    // The former frame is handled before the new one is drawn. memo_coul_select is deliberately
    // left as it is: a caller that goes through several zones needs the same former colour in
    // each, and updates it after the last one.
    if (memo_coul_select != -1)
        selectionne_couleur_index(bouton, largeur, hauteur, memo_coul_select - nb_reserve(), -1);
    int absolue = nb_reserve() + c;
    grx_affecte_couleur_active(absolue);
    istate[IS_COULEUR] = absolue;
    selectionne_couleur_index(bouton, largeur, hauteur, c, 0);
    // The editor, the menu button and the sample of the line style all show the current colour, so
    // they follow it here.
    donne_rgb_editeur(absolue);
    couleur_bouton_menu(absolue);
    retrace_trait_zone_graph();
    return 1;
}

int modifie_couleur_xy(int bouton, int largeur, int hauteur, int x, int y)
{
    // The editor is opened only once the cell under the pointer has become the current colour,
    // because it works on the active colour.
    if (!selectionne_couleur_xy(bouton, largeur, hauteur, x, y))
        return 0;
    affiche_fenetre_modif_palette_couleurs(-1, -1, 0);
    // The whole palette is drawn again, which also sets memo_coul_select to the current colour.
    trace_palette_couleurs();
    couleur_bouton_menu(istate[IS_COULEUR]);
    return 1;
}

int retrace_icones_couleur_trait(int c)
{
    Zones z(ZONE_PALETTE);
    // With no palette on the screen only the menu button can show the colour; istate is not
    // touched on this path.
    if (z.nb == 0) {
        couleur_bouton_menu(nb_reserve() + c);
        return 0;
    }
    for (int k = 0; k < z.nb; ++k) {
        INFO_PAL pal;
        calcule_palette_couleurs(z.bouton[k], z.largeur[k], z.hauteur[k], &pal);
        if (!case_valide(c) || pal.nb_col == 0)
            continue;
        int x, y;
        calcule_position_couleur(pal, c, &x, &y);
        // The choice goes through the centre of the cell, the point that calcule_index_couleur
        // surely maps back to c. For the cell with its corner at 40, 310 and a size of 20, that is
        // 50, 300.
        selectionne_couleur_xy(z.bouton[k], z.largeur[k], z.hauteur[k], x + pal.taille_case_x / 2,
                               y - pal.taille_case_y / 2);
    }
    // Updated after the loop, so that each zone could remove the frame of the same former colour.
    memo_coul_select = grx_recup_couleur_active();
    return 0;
}

int trace_palette_filtre_couleurs(void)
{
    Zones z(ZONE_FILTRE);
    for (int k = 0; k < z.nb; ++k) {
        INFO_PAL pal;
        calcule_palette_couleurs(z.bouton[k], z.largeur[k], z.hauteur[k], &pal);
        // Cells, numbers and crosses are drawn in one image per zone, shown at once by fin_image.
        efface_zone(z.bouton[k]);
        for (int c = 0; c < nb_trace(); ++c)
            trace_case_filtre(pal, c);
        fin_image();
    }
    return 0;
}

int valide_couleur_index(int bouton, int largeur, int hauteur, int c, int mode)
{
    if (!case_valide(c))
        return 0;
    int absolue = nb_reserve() + c;
    // The mask changes before the cell is drawn, since trace_case_filtre reads it to decide on the
    // cross.
    affecte_couleur_visible(absolue, !recup_couleur_visible(absolue));
    INFO_PAL pal;
    calcule_palette_couleurs(bouton, largeur, hauteur, &pal);
    int x, y;
    calcule_position_couleur(pal, c, &x, &y);
    debut_image(bouton, 1);
    // The full cell is first filled with the background colour: a former cross also covers the
    // border, which remplit_case alone would not repaint. The rest of the zone is kept from what
    // is shown.
    sysattribut_tracer(mode, grx_recup_couleur_fond(), 0, 0, 0);
    sysfill_bouton(x, y, x + pal.taille_case_x, y - pal.taille_case_y);
    trace_case_filtre(pal, c);
    fin_image();
    return 1;
}

int valide_couleur_xy(int bouton, int largeur, int hauteur, int x, int y)
{
    INFO_PAL pal;
    calcule_palette_couleurs(bouton, largeur, hauteur, &pal);
    int c;
    calcule_index_couleur(pal, x, y, &c);
    return valide_couleur_index(bouton, largeur, hauteur, c, 0);
}

int retrace_trait_zone_graph(void)
{
    Zones z(ZONE_TRAIT);
    for (int k = 0; k < z.nb; ++k) {
        int w = z.largeur[k], h = z.hauteur[k];
        efface_zone(z.bouton[k]);
        // istate[IS_TRAIT] packs the thickness in the hundreds and the line type below: 203 is
        // thickness 2, type 3.
        sysattribut_tracer(0, istate[IS_COULEUR], istate[IS_TRAIT] % 100, istate[IS_TRAIT] / 100, 0);
        // The sample is a zigzag of three segments in the upper half and a horizontal line at a
        // quarter of the height.
        sysline_bouton(0, h / 2, w / 3, 3 * h / 4);
        sysline_bouton(w / 3, 3 * h / 4, 2 * w / 3, h / 2);
        sysline_bouton(2 * w / 3, h / 2, w, 3 * h / 4);
        sysline_bouton(0, h / 4, w, h / 4);
        fin_image();
    }
    return 0;
}

// ---- Toggle rows.

int retrace_icones_type_trait(int t) { return retrace_rangee(B_TYPE, t); }
// The row is left alone when the thickness is outside 0 to 7.
int retrace_icones_epaisseur_trait(int e) { return retrace_rangee(B_EPAISSEUR, e); }

// Unlike the choice rows, the filter rows are not exclusive: each button follows its own entry of
// the mask.
int retrace_icones_filtre_type_trait(void)
{
    for (int t = 0; t < 8; ++t) {
        bstate[B_FILTRE_TYPE + t] = recup_type_trait_visible(t);
        reaffiche_un_item_panels(FAM_BSTATE, B_FILTRE_TYPE + t);
    }
    return 0;
}

int retrace_icones_filtre_epaisseur_trait(void)
{
    for (int e = 0; e < 8; ++e) {
        bstate[B_FILTRE_EPAISSEUR + e] = recup_epaisseur_visible(e);
        reaffiche_un_item_panels(FAM_BSTATE, B_FILTRE_EPAISSEUR + e);
    }
    return 0;
}

int retrace_icones_filtre_couleur_trait(void) { return trace_palette_filtre_couleurs(); }

// Brings the buttons and palettes back in line with istate and the mask, for instance after these
// were changed elsewhere than through the panels. The current colour is passed as an index, hence
// the subtraction.
int reaffiche_couleur_trait(void)
{
    retrace_icones_type_trait(istate[IS_TRAIT] % 100);
    retrace_icones_epaisseur_trait(istate[IS_TRAIT] / 100);
    retrace_icones_couleur_trait(istate[IS_COULEUR] - nb_reserve());
    retrace_icones_filtre_type_trait();
    retrace_icones_filtre_epaisseur_trait();
    retrace_icones_filtre_couleur_trait();
    return 1;
}

// Same packing as istate[IS_TRAIT]: 405 gives 4 in haut and 5 in bas, and encode_trait turns them
// back into 405.
void decode_trait(int code, int* haut, int* bas)
{
    *haut = code / 100;
    *bas = code % 100;
}

void encode_trait(int haut, int bas, int* code) { *code = haut * 100 + bas; }

// The argument selects the direction: 0 writes the palette file, 1 reads it.
int ecriture_fichier_palette(void) { return fichier_couleurs(0); }
int lecture_fichier_palette(void) { return fichier_couleurs(1); }

// ---- Colour editor.

int affiche_fenetre_modif_palette_couleurs(int x, int y, int mode)
{
    // Eight titles of fixed size in one block. freeC is given the same size, so both must use this
    // constant.
    const unsigned taille = 8 * sizeof(GRX_TITRE_PALETTE);
    auto* titres = static_cast<GRX_TITRE_PALETTE*>(mallocC(taille));
    if (!titres)
        return 0;
    for (int i = 0; i < 8; ++i) {
        // Emptied for each title, so that a message which writes nothing does not repeat the
        // previous one.
        char t[sizeof(GRX_TITRE_PALETTE)] = "";
        int l = 0;
        f_mess_pane_lire(0, 750 + i, t, &l);
        // Guarantees an end of string before trimming, even if the message filled the buffer.
        t[sizeof t - 1] = 0;
        str_trim(titres[i], t);
    }
    grx_affiche_fenetre_modif_palette_couleurs(x, y, titres, mode);
    freeC(titres, taille);
    return 0;
}

int gere_actions_palette_couleurs(_GRX_EVENEMENT ev)
{
    int r = grx_gere_action_modif_palette(ev);
    // On an 8-bit screen pixels are palette indices, so what is already drawn follows a changed
    // colour by itself. Deeper screens need the redraws below.
    if (r == 0 || grx_recup_profondeur_ecran() == 8)
        return r;
    int active = grx_recup_couleur_active();
    if (active >= 0 && active < nb_reserve()) {
        // Only the first eight reserved colours have a button in the row of base colours.
        if (active < 8)
            change_couleur_un_item_panels(FAM_BSTATE, B_BASE + active, active);
        // The background is used in each zone, so everything is redrawn. That makes the current
        // drawing colour active, and the colour being edited is restored afterwards.
        if (active == grx_recup_couleur_fond()) {
            retrace_tout();
            grx_affecte_couleur_active(active);
        } else if (active == recup_couleur_mire()) {
            // This colour draws the selection frame and the crosses, so both palettes are redrawn
            // but not the line sample.
            trace_palette_couleurs();
            trace_palette_filtre_couleurs();
            grx_affecte_couleur_active(active);
        }
    } else if (active >= nb_reserve()) {
        // A drawing colour is chosen anew by its index, which also updates the editor, the menu
        // button and the line sample.
        retrace_icones_couleur_trait(active - nb_reserve());
    }
    return r;
}

// ---- State changes of the attribute panels.

namespace {

// Returns 1 when the entry belongs to the attribute panels, even if nothing was done, and 0 to let
// the caller look elsewhere. Without panel most entries are only claimed; the base colours still
// open the editor and B_NUMEROS still stores its value.
int maj_bstate_couleur(int indice, int ival, bool panel)
{
    if (indice >= B_TYPE && indice < B_TYPE + 8) {
        if (panel) {
            int t = indice - B_TYPE;
            // The comparison needs the former line type, so istate[IS_TRAIT] is changed only on
            // the next line.
            choisit_dans_rangee(B_TYPE, t, istate[IS_TRAIT] % 100 == t);
            // Replaces the type and keeps the thickness: 203 with type 5 becomes 205.
            istate[IS_TRAIT] = (istate[IS_TRAIT] / 100) * 100 + t;
            retrace_trait_zone_graph();
        }
        return 1;
    }
    if (indice >= B_BASE && indice < B_BASE + 8) {
        int c = indice - B_BASE;
        // The pressed button's colour is made active first, because the editor works on the active
        // colour.
        grx_affecte_couleur_active(c);
        affiche_fenetre_modif_palette_couleurs(-1, -1, 0);
        change_couleur_un_item_panels(FAM_BSTATE, indice, c);
        // Base entry 0 has the palettes and the line sample redrawn on deeper screens. This makes
        // the drawing colour active, so colour 0 is set active again at the end.
        if (grx_recup_profondeur_ecran() > 8 && indice == B_BASE) {
            trace_palette_couleurs();
            trace_palette_filtre_couleurs();
            retrace_trait_zone_graph();
            grx_affecte_couleur_active(0);
        }
        return 1;
    }
    if (indice >= B_EPAISSEUR && indice < B_EPAISSEUR + 8) {
        if (panel) {
            int e = indice - B_EPAISSEUR;
            choisit_dans_rangee(B_EPAISSEUR, e, istate[IS_TRAIT] / 100 == e);
            // Replaces the thickness and keeps the type: 205 with thickness 4 becomes 405.
            istate[IS_TRAIT] = e * 100 + istate[IS_TRAIT] % 100;
            retrace_trait_zone_graph();
        }
        return 1;
    }
    if (indice == B_SAUVE) {
        if (panel)
            ecriture_fichier_palette();
        return 1;
    }
    if (indice == B_RELIT) {
        if (panel) {
            lecture_fichier_palette();
            // The active colour may have new components after the read, so the editor is given
            // them again, whatever the screen depth.
            donne_rgb_editeur(grx_recup_couleur_active());
            if (grx_recup_profondeur_ecran() > 8) {
                trace_palette_couleurs();
                trace_palette_filtre_couleurs();
                retrace_trait_zone_graph();
                retrace_boutons_base();
            }
        }
        return 1;
    }
    if (indice >= B_FILTRE_TYPE && indice < B_FILTRE_EPAISSEUR + 8) {
        if (panel) {
            // These buttons are independent, so the value of the event is stored as it is, in both
            // the button state and the mask.
            bstate[indice] = ival;
            if (indice < B_FILTRE_EPAISSEUR)
                affecte_type_trait_visible(indice - B_FILTRE_TYPE, ival);
            else
                affecte_epaisseur_visible(indice - B_FILTRE_EPAISSEUR, ival);
        }
        return 1;
    }
    if (indice == B_TOUT_VISIBLE || indice == B_INVERSE) {
        if (panel) {
            // Only drawing colours are touched; the line types and thicknesses keep their own
            // filter. B_TOUT_VISIBLE sets each colour visible, B_INVERSE turns each one over.
            for (int c = 0; c < nb_trace(); ++c) {
                int a = nb_reserve() + c;
                affecte_couleur_visible(a, indice == B_TOUT_VISIBLE ? 1 : !recup_couleur_visible(a));
            }
            trace_palette_filtre_couleurs();
        }
        return 1;
    }
    if (indice == B_NUMEROS) {
        // Stored before the redraw, because trace_case_filtre reads this entry to decide whether
        // to write the numbers.
        bstate[indice] = ival;
        if (panel)
            trace_palette_filtre_couleurs();
        return 1;
    }
    return 0;
}

// The zone of that button among the shown zones of one indice, or -1.
int zone_du_bouton(const Zones& z, int bouton)
{
    for (int k = 0; k < z.nb; ++k)
        if (z.bouton[k] == bouton)
            return k;
    return -1;
}

int clic_zone_couleur(int code)
{
    int x, y, bouton;
    // Unpacks what the press handler of the panels packed: a position with y upward and the button
    // number.
    decode_xy_ival(code, &x, &y, &bouton);
    Zones z(ZONE_PALETTE);
    int k = zone_du_bouton(z, bouton);
    // The button may not be among the palette zones now shown; the event is still consumed.
    if (k < 0)
        return 1;
    // A result of 0 from grx_double_clic opens the editor on the cell; any other result only
    // selects it.
    int choisie = grx_double_clic(3, x, y, 1) == 0 ? modifie_couleur_xy(bouton, z.largeur[k], z.hauteur[k], x, y)
                                                    : selectionne_couleur_xy(bouton, z.largeur[k], z.hauteur[k], x, y);
    if (!choisie)
        return 1;
    // The same cell in the other zones, found through its place in each.
    for (int j = 0; j < z.nb; ++j) {
        if (j == k)
            continue;
        INFO_PAL pal;
        calcule_palette_couleurs(z.bouton[j], z.largeur[j], z.hauteur[j], &pal);
        int c = istate[IS_COULEUR] - nb_reserve(), px, py;
        if (!case_valide(c) || pal.nb_col == 0)
            continue;
        calcule_position_couleur(pal, c, &px, &py);
        // Zones may differ in size, so the pixel position cannot be reused: the centre of the same
        // cell is computed in each zone's own grid.
        selectionne_couleur_xy(z.bouton[j], z.largeur[j], z.hauteur[j], px + pal.taille_case_x / 2,
                               py - pal.taille_case_y / 2);
    }
    // Only now that the zones have swapped their frames can the former colour be forgotten.
    memo_coul_select = grx_recup_couleur_active();
    reaffiche_un_item_panels(FAM_ISTATE, 2);
    return 1;
}

int clic_zone_filtre(int code)
{
    int x, y, bouton;
    decode_xy_ival(code, &x, &y, &bouton);
    Zones z(ZONE_FILTRE);
    if (z.nb > 0)
        valide_couleur_xy(z.bouton[0], z.largeur[0], z.hauteur[0], x, y);
    return 1;
}

}  // namespace

// Entry point for the state changes of the attribute panels. It returns 1 when the change is
// claimed here and 0 when it is not; flag 0 means it comes from a panel. Clicks in the line sample
// are not handled.
int maj_state_couleur(int genre, int indice, int ival, double, char*, int flag, int* resultat)
{
    if (resultat)
        *resultat = 0;
    bool panel = flag == 0;
    if (genre == 1)
        return maj_bstate_couleur(indice, ival, panel);
    if (genre == 5 && (indice == ZONE_PALETTE || indice == ZONE_FILTRE)) {
        if (!panel)
            return 1;
        return indice == ZONE_PALETTE ? clic_zone_couleur(ival) : clic_zone_filtre(ival);
    }
    return 0;
}

// ---- Colour-choice window.

namespace {

// The flags are indexed by absolute colour, 256 of them: drawing colours beyond are not offered.
const int MAX_CHOIX = 256;

// -1 while the window is closed. The other functions of the window test it before using anything
// else.
int No_fen_choix_couleur = -1;
// Kept when the window closes, so that it opens again where the user last put it.
int Pos_choix_x = -1, Pos_choix_y = -1;
// Height of the window with two rows, then the height that the remaining rows add when it is
// expanded.
int Lar_fen_choix = 0, Hau_fen_choix = 0, Hau_fen_choix_toutes_coul = 0;
int Nb_col_choix_affiche = 8, Nb_lig_choix_affiche = 2;
// The further rows are created at the first expansion and afterwards only hidden and shown.
int Cree_choix_toutes_coul = 0;
// Expanded to every row.
int Choix_agrandi = 0;
// nobou -1: a button not created.
INFO_COULEUR tab_couleur[MAX_CHOIX];
// The caller's own array, written directly at each click, so it must stay valid as long as the
// window is open. It is indexed by absolute colour, and '1' means chosen.
char* coul_choisies = nullptr;
// The flags as last seen by the window; maj_fenetre_choix_couleur compares with them to find what
// the caller changed.
char memo_etat_coul_choisies[256];
int Multiple = 0;
// In single choice, the index in tab_couleur of the chosen cell, or -1. memo_couleur_choisie
// points to its flag in the caller's array.
int memo_couleur = -1;
char* memo_couleur_choisie = nullptr;
int bou_toggle = -1, bou_all = -1, bou_fhaut_choix = -1, bou_fbas_choix = -1;

// Limits absolute numbers to the size of the flags: with 16 reserved and 300 drawing colours, 240
// are offered.
int nb_choix() { return std::max(0, std::min(nb_trace(), MAX_CHOIX - nb_reserve())); }
int cote_choix() { return grx_recup_hau_carac_alpha(); }

// Needs coul_choisies to be set and i to be below nb_choix(), since tab_couleur is filled only up
// to there.
char& drapeau(int i) { return coul_choisies[tab_couleur[i].icoul]; }

void memorise_drapeaux(void)
{
    for (int i = 0; i < nb_choix(); ++i) {
        int a = tab_couleur[i].icoul;
        if (a >= 0 && a < 256)
            memo_etat_coul_choisies[a] = coul_choisies[a];
    }
}

void montre_drapeau(int i)
{
    // The flag may change while the button does not exist yet, in the rows not yet expanded.
    // cree_case_choix shows its state later.
    if (tab_couleur[i].nobou < 0)
        return;
    if (drapeau(i) == '1')
        grx_enfonce_bouton(tab_couleur[i].nobou);
    else
        grx_relache_bouton(tab_couleur[i].nobou);
}

int cree_bouton_choix(int x, int y, int type, int attrib, int couleur, const char* icone)
{
    int c = cote_choix();
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.x = x;
    b.y = y;
    b.largeur = b.hauteur = c;
    b.type = type;
    b.attrib = attrib;
    b.coul_fond = couleur;
    b.fen_mere = No_fen_choix_couleur;
    if (icone) {
        // The icon is optional; without one the button keeps what grx_init_bouton put in its icon
        // field.
        char dir[256] = "";
        grx_recup_repertoire_icones(dir);
        compose_adresse_fichier(dir, icone, b.icone);
    }
    grx_cree_bouton(&b);
    return b.nobou;
}

void cree_case_choix(int i, int x, int y)
{
    tab_couleur[i].nobou = cree_bouton_choix(x, y, 4096, 17, tab_couleur[i].icoul, nullptr);
    // A new button has to take the state of its flag, which may have changed since the window
    // opened.
    montre_drapeau(i);
}

// Rows 2 onward, made the first time the window is expanded.
void cree_rangees_suivantes(void)
{
    int c = cote_choix(), cw = grx_recup_lar_carac_alpha(), nc = Nb_col_choix_affiche;
    for (int i = 2 * nc; i < nb_choix(); ++i) {
        // Rows are counted from the third one: with 8 columns, colour 19 goes to column 3 of the
        // first added row.
        int lig = (i - 2 * nc) / nc, col = i % nc;
        cree_case_choix(i, cw + c + (c + 2) * col + 2, 2 * c + (c + 2) * lig + 4);
    }
    Cree_choix_toutes_coul = 1;
}

void agrandit_choix(void)
{
    // The window grows before the buttons are made or shown in the added part.
    grx_change_taille_fenetre(No_fen_choix_couleur, Lar_fen_choix, Hau_fen_choix + Hau_fen_choix_toutes_coul);
    if (!Cree_choix_toutes_coul)
        cree_rangees_suivantes();
    else
        for (int i = 2 * Nb_col_choix_affiche; i < nb_choix(); ++i)
            if (tab_couleur[i].nobou >= 0)
                grx_affiche_bouton(tab_couleur[i].nobou);
    // The two arrow buttons share one place, so exactly one of them is shown at a time.
    grx_cache_bouton(bou_fbas_choix);
    grx_affiche_bouton(bou_fhaut_choix);
    Choix_agrandi = 1;
}

void reduit_choix(void)
{
    // Hidden, not destroyed: the numbers stay in tab_couleur for the next expansion and for the
    // final clean-up.
    for (int i = 2 * Nb_col_choix_affiche; i < nb_choix(); ++i)
        if (tab_couleur[i].nobou >= 0)
            grx_cache_bouton(tab_couleur[i].nobou);
    grx_cache_bouton(bou_fhaut_choix);
    grx_affiche_bouton(bou_fbas_choix);
    grx_change_taille_fenetre(No_fen_choix_couleur, Lar_fen_choix, Hau_fen_choix);
    Choix_agrandi = 0;
}

void valide_devalide_choix_couleurs(void)
{
    for (int i = 0; i < nb_choix(); ++i) {
        // Anything other than '1' counts as not chosen, so after this the flags hold only '0' or
        // '1'.
        drapeau(i) = drapeau(i) == '1' ? '0' : '1';
        montre_drapeau(i);
    }
}

void valide_tout_choix_couleurs(void)
{
    for (int i = 0; i < nb_choix(); ++i) {
        drapeau(i) = '1';
        montre_drapeau(i);
    }
}

void clic_case_choix(int i)
{
    if (Multiple) {
        // In multiple choice each cell is independent, and a second click takes the colour out
        // again.
        drapeau(i) = drapeau(i) == '1' ? '0' : '1';
        montre_drapeau(i);
        return;
    }
    // The former choice is cleared before its button is shown, because montre_drapeau reads the
    // flag. A click on the colour already chosen skips this and leaves it chosen.
    if (memo_couleur >= 0 && memo_couleur != i) {
        *memo_couleur_choisie = '0';
        montre_drapeau(memo_couleur);
    }
    drapeau(i) = '1';
    montre_drapeau(i);
    memo_couleur = i;
    memo_couleur_choisie = &drapeau(i);
}

void oublie_fenetre_choix(void)
{
    // Only the bookkeeping is reset; no window or button is touched here. Callers therefore
    // release or destroy them first, while their numbers are still known.
    for (INFO_COULEUR& t : tab_couleur)
        t.nobou = -1;
    bou_toggle = bou_all = bou_fhaut_choix = bou_fbas_choix = -1;
    No_fen_choix_couleur = -1;
    memo_couleur = -1;
    memo_couleur_choisie = nullptr;
    Cree_choix_toutes_coul = 0;
    Choix_agrandi = 0;
}

// Every button made, hidden rows included: a number never created is -1 and skipped.
template <class F> void pour_chaque_bouton_choix(F f)
{
    for (int i = 0; i < nb_choix(); ++i)
        if (tab_couleur[i].nobou >= 0)
            f(tab_couleur[i].nobou);
    for (int b : {bou_toggle, bou_all, bou_fhaut_choix, bou_fbas_choix})
        if (b >= 0)
            f(b);
}

void libere_fenetre_choix_couleurs(void)
{
    // Used when the window system reports the window destroyed: only the numbers are released,
    // whereas ferme_fenetre_choix_couleurs destroys the objects itself.
    pour_chaque_bouton_choix([](int b) { grx_libere_indice_objet_bout(b); });
    grx_libere_indice_objet_fen(No_fen_choix_couleur);
    oublie_fenetre_choix();
}

}  // namespace

int choix_couleur(int multiple, char* drapeaux)
{
    // A second call while the window is open only brings it back; the new arguments are ignored
    // and the first array stays in use.
    if (No_fen_choix_couleur != -1) {
        grx_reaffiche_fenetre(No_fen_choix_couleur);
        return 0;
    }
    oublie_fenetre_choix();
    int n = nb_choix(), c = cote_choix(), cw = grx_recup_lar_carac_alpha();
    // Palettes of 128 drawing colours or more get 16 columns, smaller ones 8.
    Nb_col_choix_affiche = nb_trace() < 128 ? 8 : 16;
    Nb_lig_choix_affiche = 2;
    int nc = Nb_col_choix_affiche;
    // Room for the cells with a gap of 2, plus a side button at the left and right. With cells of
    // 16, characters 8 wide and 8 columns, the window is 196 wide and 40 high.
    int largeur = 2 * cw + nc * (c + 2) + 2 * c + 4, hauteur = 2 * (c + 2) + 4;
    // The pointer is used only while no position is known; later openings reuse the one stored by
    // a move.
    if (Pos_choix_x == -1 || Pos_choix_y == -1) {
        int px = 0, py = 0;
        grx_recup_position_absolue_souris(&px, &py);
        Pos_choix_x = px;
        Pos_choix_y = py - hauteur;
    }
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    f.x = Pos_choix_x;
    f.y = Pos_choix_y;
    f.droite = largeur;
    f.haut = hauteur;
    f.type = 4;
    f.attrib = 112;
    char titre[256] = "";
    int l = 0;
    f_mess_pane_lire(0, 781, titre, &l);
    titre[sizeof titre - 1] = 0;
    snprintf(f.titre, sizeof f.titre, "%.79s", titre);
    f.fen_mere = grx_recup_nofen_principale();
    grx_cree_fenetre(&f);
    // No_fen_choix_couleur is still -1 here, so the next call simply tries again.
    if (f.nofen < 0)
        return 0;
    No_fen_choix_couleur = f.nofen;
    Lar_fen_choix = largeur;
    Hau_fen_choix = hauteur;
    // A last row that is not full is shown too.
    Hau_fen_choix_toutes_coul = std::max(0, (n + nc - 1) / nc - 2) * (c + 2);
    // The flags and the table below have to be in place before any cell is created, since each new
    // button reads its flag through them.
    coul_choisies = drapeaux;
    Multiple = multiple;
    for (int i = 0; i < n; ++i)
        tab_couleur[i] = INFO_COULEUR{-1, nb_reserve() + i};
    // A single choice starts from the first colour the caller marked.
    if (!Multiple)
        for (int i = 0; i < n && memo_couleur < 0; ++i)
            if (drapeau(i) == '1') {
                memo_couleur = i;
                memo_couleur_choisie = &drapeau(i);
            }
    // Only the first two rows are made now; agrandit_choix creates the others on demand.
    for (int i = 0; i < std::min(n, 2 * nc); ++i)
        cree_case_choix(i, cw + c + (c + 2) * (i % nc) + 2, (c + 2) * (i / nc) + 2);
    bou_toggle = cree_bouton_choix(2, 2, 4, 17, -1, "B214.BMP");
    bou_all = cree_bouton_choix(largeur - c - 2, 2, 4, 17, -1, "B211.BMP");
    bou_fbas_choix = cree_bouton_choix(2, hauteur - c - 2, 8, 529, -1, nullptr);
    bou_fhaut_choix = cree_bouton_choix(2, hauteur - c - 2, 8, 273, -1, nullptr);
    // The window opens reduced, so the arrow that reduces it is hidden at first.
    grx_cache_bouton(bou_fhaut_choix);
    grx_affiche_fenetre(No_fen_choix_couleur);
    // Takes the starting state as reference, so that only later changes by the caller are
    // reported. The function then returns at once, and the choices arrive through
    // gere_actions_choix_couleurs.
    memorise_drapeaux();
    return 0;
}

int gere_actions_choix_couleurs(_GRX_EVENEMENT ev)
{
    // Events of other windows are left to the caller with 0.
    if (No_fen_choix_couleur == -1 || ev.souris_bouge.nofen != No_fen_choix_couleur)
        return 0;
    switch (ev.type_evenement) {
    case GRX_EVT_FONCTION: {
        int b = ev.exec_fonction.nobou;
        // A button that was not created has the number -1, so a negative number must not reach the
        // comparisons below.
        if (b < 0)
            return 0;
        if (b == bou_fbas_choix) {
            agrandit_choix();
            // Expanding or reducing changes no colour, so it returns 0, whereas a click that acts
            // on the flags returns 1.
            return 0;
        }
        if (b == bou_fhaut_choix) {
            reduit_choix();
            return 0;
        }
        if (b == bou_toggle)
            valide_devalide_choix_couleurs();
        else if (b == bou_all)
            valide_tout_choix_couleurs();
        else {
            int i = 0;
            while (i < nb_choix() && tab_couleur[i].nobou != b)
                ++i;
            // The button matches none of the cells, so the flags stay as they are.
            if (i == nb_choix())
                return 0;
            clic_case_choix(i);
        }
        // The window's own changes enter the reference copy, so maj_fenetre_choix_couleur does not
        // take them for changes by the caller.
        memorise_drapeaux();
        return 1;
    }
    case GRX_EVT_DEPLACEMENT:
        // Remembered for the next opening of the window.
        grx_recup_position_fenetre(No_fen_choix_couleur, &Pos_choix_x, &Pos_choix_y);
        return 1;
    case GRX_EVT_DESTRUCTION:
        libere_fenetre_choix_couleurs();
        return 1;
    default: return 0;
    }
}

int maj_fenetre_choix_couleur(void)
{
    // To be called after the caller has changed its flags itself: only the buttons that differ
    // from the reference copy are brought into line, and 1 is returned if there was any.
    if (No_fen_choix_couleur == -1 || !coul_choisies)
        return 0;
    int change = 0;
    for (int i = 0; i < nb_choix(); ++i) {
        int a = tab_couleur[i].icoul;
        if (coul_choisies[a] == memo_etat_coul_choisies[a])
            continue;
        change = 1;
        montre_drapeau(i);
    }
    memorise_drapeaux();
    return change;
}

int ferme_fenetre_choix_couleurs(void)
{
    // Closing a window that is not open is accepted and returns 1 as well.
    if (No_fen_choix_couleur == -1)
        return 1;
    // The buttons go before their window, and the numbers are forgotten last because both calls
    // need them. The caller's flags keep the choices made.
    pour_chaque_bouton_choix([](int b) { grx_detruit_bouton(b); });
    grx_detruit_fenetre(No_fen_choix_couleur);
    oublie_fenetre_choix();
    return 1;
}
