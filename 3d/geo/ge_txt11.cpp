// Font preview: the characters of the current text font in a grid, a click appends one to the
// current text.
#include "ge_txt11.h"

#include <cstdio>
#include <cstring>

#include "ba_sta.h"
#include "gr_ent.h"
#include "gr_fon.h"
#include "gr_gfx.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_des.h"
#include "x11_ini.h"

namespace {

// Draws the characters of the current text font in a grid on a panel zone and appends the one
// clicked to the current text. calcule_apercu_font works out the grid from the zone's size and the
// font's proportions; drawing goes through calcule_position_carac and a click through its
// counterpart, calcule_index_carac. Drawing and clicking each load the font and compute the layout
// afresh, so the two must be fed the same zone sizes to agree on the cells. maj_state_apercu_font
// receives the panel events and starts both.
constexpr int PANEL_APERCU = 281;
constexpr int ZONE_APERCU = 11;
constexpr int NB_ZONES = 5;

struct Zones {
    int nb = 0;
    int boutons[NB_ZONES], largeurs[NB_ZONES], hauteurs[NB_ZONES];
};

Zones zones_apercu()
{
    Zones z;
    recupere_info_zone_graph(&z.nb, 10, ZONE_APERCU, z.boutons, z.largeurs, z.hauteurs);
    return z;
}

void charge_font_texte() { charge_font(sstate[33], sstate[85]); }

void dessine_zone(int nobou, int w, int h)
{
    INFO_APERCU a;
    calcule_apercu_font(nobou, w, h, &a);
    select_bouton(nobou);
    grx_alloue_image_bouton(nobou, 0);
    // Cleared in the background colour: characters drawn in the current colour on a zone of
    // that same colour would not show.
    sysattribut_tracer(0, grx_recup_couleur_fond(), 0, 0, 0);
    sysclearall_bouton();
    sysattribut_tracer(0, recup_couleur_mire(), 0, 0, 0);
    const int bas = a.dep_car_y, haut = a.dep_car_y + a.nb_lig * a.taille_car_y;
    const int gauche = a.dep_car_x, droite = a.dep_car_x + a.nb_col * a.taille_car_x;
    for (int j = 0; j <= a.nb_col; ++j) {
        const int x = a.dep_car_x + j * a.taille_car_x;
        sysline_bouton(x, bas, x, haut);
    }
    for (int j = 0; j <= a.nb_lig; ++j) {
        const int y = a.dep_car_y + j * a.taille_car_y;
        sysline_bouton(gauche, y, droite, y);
    }
    sysattribut_tracer(0, istate[IS_COULEUR], 0, 0, 0);
    for (int k = 0; k < a.nb_carac_affiche; ++k) {
        int x = 0, y = 0;
        calcule_position_carac(&a, k, &x, &y);
        // Codes past 255 wrap round as bytes, on a row below the grid.
        const char c = char((a.premier_carac_affiche + k) & 0xFF);
        // The margin is split in two: with taille_car_y 20 and dec_car_y 4 the character starts at
        // y - 18 and is 16 high, leaving 2 above and below.
        texte_caractere_bouton(x + a.dec_car_x / 2, y - (a.taille_car_y - a.dec_car_y / 2),
                               a.taille_car_x - a.dec_car_x, a.taille_car_y - a.dec_car_y, c);
    }
    grx_trace_image_bouton(1);
    grx_desalloue_image_bouton();
}

}  // namespace

int apercu_font(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    affiche_panel_nofo(nofo);
    allumefctm(nofo, 15);
    return 0;
}

int calcule_apercu_font(int, int lar_bou, int hau_bou, INFO_APERCU* a)
{
    a->lar_apercu = lar_bou, a->hau_apercu = hau_bou;
    a->nb_carac_affiche = 254, a->nb_carac_ligne = 32, a->premier_carac_affiche = 32;
    a->nb_col = 32;
    // 254 - 32 is 222, which gives 6 full rows of 32 and 30 left over, hence 7 rows.
    a->nb_car_sup = (a->nb_carac_affiche - a->premier_carac_affiche) % a->nb_carac_ligne;
    a->nb_lig = (a->nb_carac_affiche - a->premier_carac_affiche) / a->nb_carac_ligne;
    if (a->nb_car_sup != 0) ++a->nb_lig;
    const int lig = a->nb_lig, col = a->nb_col;
    const double r = englabel && englabel->l > 0 ? double(englabel->h) / englabel->l : 1.0;
    int lc = 0, hc = 0;
    // A tall character is sized by the columns and the spare height is shared among the rows. A
    // 640 by 280 zone with r 1.5 gives lc 20, hc 30 and dec_car_y 10, so rows 40 apart.
    if (r >= 1) {
        lc = lar_bou / col;
        hc = int(lc * r);
        a->dec_car_x = 0;
        a->dec_car_y = (hau_bou - hc * lig) / lig;
        a->dep_car_x = (lar_bou - lc * col) / 2;
        a->dep_car_y = (hau_bou - (a->dec_car_y + hc) * lig) / 2;
    } else {
        hc = hau_bou / lig;
        lc = int(hc / r);
        a->dec_car_x = (lar_bou - lc * col) / col;
        a->dec_car_y = 0;
        a->dep_car_x = (lar_bou - (a->dec_car_x + lc) * col) / 2;
        a->dep_car_y = (hau_bou - hc * lig) / 2;
    }
    a->taille_car_x = lc + a->dec_car_x;
    a->taille_car_y = hc + a->dec_car_y;
    return 0;
}

// Gives the upper left corner of a cell, with y growing upwards. In a 280 high zone with no
// offsets and cells of 20 by 40, indice 33 is at (20, 240).
int calcule_position_carac(const INFO_APERCU* a, int indice, int* x, int* y)
{
    *x = a->dep_car_x + a->taille_car_x * (indice % a->nb_col);
    *y = a->hau_apercu - a->dep_car_y - a->taille_car_y * (indice / a->nb_col);
    return 0;
}

int calcule_index_carac(const INFO_APERCU* a, int x, int y, int* index)
{
    *index = -1;
    const int xp = x - a->dep_car_x, yp = y + a->dep_car_y;
    if (xp < 0 || yp < 0 || xp > a->lar_apercu - 2 * a->dep_car_x || yp > a->hau_apercu - 2 * a->dep_car_y)
        return 0;
    // A zone smaller than the grid can give cells of size 0, which must not reach the divisions
    // below.
    if (a->taille_car_x <= 0 || a->taille_car_y <= 0) return 0;
    // Rows are counted from the top: with hau_apercu 280, no offsets and cells of 20 by 40, x 25
    // and y 230 give column 1 and row 1, so index 33, which is code 65.
    const int i = xp / a->taille_car_x + a->nb_col * ((a->hau_apercu - yp) / a->taille_car_y);
    if (i > a->nb_carac_affiche - a->premier_carac_affiche) return 0;
    *index = i;
    return 0;
}

int affiche_apercu_font(void)
{
    const Zones z = zones_apercu();
    if (z.nb <= 0) return 0;
    charge_font_texte();
    for (int k = 0; k < z.nb; ++k) dessine_zone(z.boutons[k], z.largeurs[k], z.hauteurs[k]);
    return 0;
}

// Returns 1 for an event that concerns the preview and 0 for others. Type 6 redraws it, type 5 is
// a click; with lect not 0 the click is taken but changes nothing.
int maj_state_apercu_font(int type, int ind, int ival, double, char*, int lect, int* inter)
{
    if (type == 6) {
        if (reference_panel(ind) != PANEL_APERCU) return 0;
        affiche_apercu_font();
        if (inter) *inter = 0;
        return 1;
    }
    if (type != 5 || ind != ZONE_APERCU) return 0;
    if (inter) *inter = 0;
    if (lect != 0) return 1;
    const Zones z = zones_apercu();
    int x = 0, y = 0, bouton = 0;
    decode_xy_ival(ival, &x, &y, &bouton);
    for (int k = 0; k < z.nb; ++k) {
        if (z.boutons[k] != bouton) continue;
        charge_font_texte();
        INFO_APERCU a;
        calcule_apercu_font(bouton, z.largeurs[k], z.hauteurs[k], &a);
        int index = -1;
        calcule_index_carac(&a, x, y, &index);
        if (index < 0) break;
        // The text item holds LONG_SSTATE - 1 characters: a full text takes no more.
        const size_t n = strlen(sstate[23]);
        if (n + 1 < LONG_SSTATE) {
            sstate[23][n] = char(index + a.premier_carac_affiche);
            sstate[23][n + 1] = '\0';
            reaffiche_un_item_panels(FAM_SSTATE, 23);
        }
        break;
    }
    return 1;
}
