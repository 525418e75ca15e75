// Canonical form of curve elements: end points, end tangents, length and Bezier pieces shown in
// the canonical-form panel.
#include "zvco.h"

#include <cstring>

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_fca.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "co_int.h"
#include "ge_tgt.h"
#include "io_fic.h"
#include "io_pan.h"

namespace {

void label(int item, double v, int quantite, int largeur, int decimales)
{
    char texte[80] = "";
    clc_convert_to_string(v, texte, quantite, istate[IS_UNITES_NOMBRES], largeur, decimales);
    change_champ_un_item_label(item, texte);
}

// Poles per Bezier piece and number of pieces.
void pieces(COURBE& c, int type, int* par_piece, int* nombre)
{
    *par_piece = c.nbp, *nombre = 1;
    // Any other type counts as one piece holding all the poles, and the same values stand when the
    // decomposition below fails.
    if (type != 102 && type != 103) return;
    double** seg = nullptr;
    int nseg = 0, nbps = 0;
    if (!decomp_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, c.rat, 0, &seg, &nseg, &nbps)) return;
    // The decomposition is wanted only for its counts, so its blocks are given back at once.
    // libere_reels_co needs the count used at allocation, hence 4 doubles a pole in weighted form
    // and 3 otherwise.
    const size_t dim = size_t(c.cas == 2 || c.cas == 4 || c.rat ? 4 : 3);
    for (int i = 0; i < nseg; i++) libere_reels_co(seg[i], dim * size_t(nbps));
    freeC(seg, unsigned(nseg) * unsigned(sizeof(double*)));
    *par_piece = nbps, *nombre = nseg;
}

}  // namespace

// Fills the panel in stages: title, extreme coordinates, then the tangents, length and pieces that
// need the curve record. The result is 0 even when that record cannot be loaded; items 20 to 28
// are then left untouched.
int formes_canonique_courbe(int elt)
{
    const int type = l_type(elt);
    if (type_courbe(type)) {
        char titre[256] = "";
        int lg = 0;
        // The message number follows the type: type 103 reads message 59.
        f_mess_fcan_lire(0, 56 + type - 100, titre, &lg);
        change_titre_panel(recup_panel_fcan() + 9, titre);
    }
    double ext[30] = {};
    lit_extrema_eltgeo(ext, elt);
    int err = 0;
    // When the two planes fail this check, the coordinates are shown as they were read.
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(elt), &err)) proj_3d(2, ext);
    for (int i = 0; i < 6; i++) label(10 + i, ext[i], 0, 8, istate[IS_DECIMALES_NOMBRES]);
    COURBE c;
    init_courbe(&c);
    if (!l_struct_courbe(&c, elt) || !c.adrpts) return 0;
    double t0[3] = {}, t1[3] = {}, aux[3] = {};
    vecteur_tgt(0, 0, type, c.nbp, c.rat, c.adrpts, t0, aux);
    vecteur_tgt(1, 0, type, c.nbp, c.rat, c.adrpts, t1, aux);
    for (int i = 0; i < 3; i++) label(20 + i, t0[i], 0, 8, istate[IS_DECIMALES_NOMBRES]), label(23 + i, t1[i], 0, 8, istate[IS_DECIMALES_NOMBRES]);
    double longueur = 0;
    calcul_longueur_courbe(c.adrpts, c.nbp, c.deg, c.adrnod, c.nbn, c.cas, 0, 1, &longueur);
    label(28, longueur, 1, 8, istate[IS_DECIMALES_NOMBRES]);
    int par_piece = 0, nombre = 0;
    pieces(c, type, &par_piece, &nombre);
    label(26, par_piece, 0, 4, 0);
    label(27, nombre, 0, 4, 0);
    return 0;
}
