// A window's contents drawn colour by colour, for the plots: one pass per pen.
#include <vector>

#include "ba_att.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_max.h"
#include "fi_abs.h"
#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_fen_trav.h"
#include "x11_ini.h"

// Draws a window's geometry in repeated passes, one colour number per pass, then its remaining
// contents once with -1 in place of a colour. The colours come from the texture table when that
// option is on and the table has records, otherwise from the range of screen colours.
int plall_color_c(int window, int mode)
{
    if (window < 0 || window >= NB_FENETRES_STATE || bf[window] == 0) return 0;
    passerelle_bdd(bd[window]);
    if (indice_passerelle_bdd() != bd[window]) return 0;
    double cadre[4];
    cadre_exact_fenetre(window, cadre);
    const bool geometrie = gl[window] || gi[window] || di[window];
    if (bstate[BS_TEXTURES_TRACEUR] && tab_textures_traceur && nb_textures_traceur > 0) {
        // Stays at 1 for the whole table branch, so a return added before the reset below would
        // leave it set for later drawing.
        equivalence_couleur_type = 1;
        prepa_apercu();
        // Each screen colour of the table once, in the order of its first record.
        for (int i = 0; i < nb_textures_traceur; ++i) {
            bool vue = false;
            // For colours 3, 5, 3 the third record finds record 0 equal and is skipped, giving
            // passes 3 and 5.
            for (int j = 0; j < i && !vue; ++j) vue = tab_textures_traceur[j].couleur == tab_textures_traceur[i].couleur;
            if (!vue && geometrie) plgeo_matcalculee_c(0, window, mode, 1, cadre, tab_textures_traceur[i].couleur);
        }
        if (cl[window]) plclf_matcalculee_c(window, mode, 1, cadre, -1);
        equivalence_couleur_type = 0;
    } else {
        for (int c = 0; c < grx_recup_max_couleur_reserve() + grx_recup_max_couleur_trace(); ++c) {
            if (c == grx_recup_couleur_fond() || c == recup_couleur_neutre()) continue;
            if (geometrie) plgeo_matcalculee_c(0, window, mode, 1, cadre, c);
        }
        if (cl[window]) plclf_matcalculee_c(window, mode, 1, cadre, -1);
    }
    if (bstate[BS_AXES_ORIGINE_PLANS]) trace_oriaxe_c(window, 1, cadre);
    return 0;
}
