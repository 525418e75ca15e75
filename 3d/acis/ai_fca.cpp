// The canonical form of a solid: its box and the mass properties of its body in the panel.
#include "ai_att.h"
#include "ba_clc.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "io_fic.h"
#include "io_pan.h"
#include "zvacis.h"

#include <cstdint>

namespace {

// The panel of solids among the canonical-form panels.
constexpr int PANEL_SOLIDE = 11;
constexpr int BASE = 30230, COUPE = 30204, COUVERTURE = 30209;

// The title message: by shape for basic solids, sheets apart, 75 for any other solid.
int message_titre(int elt)
{
    if (!tes_his(elt)) return 75;
    int typdef = 0, nofo = 0;
    l_ent_his(0, &typdef, elt);
    l_ent_his(1, &nofo, elt);
    if (nofo == COUPE || nofo == COUVERTURE) return 80;
    if (nofo == BASE) {
        const int forme = typdef / 1000;
        if (forme >= 31 && forme <= 34) return 76 + forme - 31;
    }
    return 75;
}

void montre(int item, double v)
{
    char texte[80] = "";
    clc_convert_to_string(v, texte, 0, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
    change_champ_un_item_label(item, texte);
}

}  // namespace

int formes_canonique_objet_acis(int elt)
{
    BODY* b = corps_elt(elt);
    if (!b) return 0;
    const int message = message_titre(elt);
    char titre[256] = "";
    int longueur = 0;
    if (f_mess_fcan_lire(0, message, titre, &longueur) != 0) titre[0] = 0;
    change_titre_panel(recup_panel_fcan() + PANEL_SOLIDE, titre);

    // A failed computation shows zeros, not what the kit left in its outputs.
    int nofo = 0;
    if (tes_his(elt)) l_ent_his(1, &nofo, elt);
    const int selecteur = nofo == COUPE || nofo == COUVERTURE ? 1 : 0;
    double volume = 0, moments[3] = {0, 0, 0}, precision = 0;
    position centre(0, 0, 0);
    tensor inertie;
    vector axes[3];
    {
        cadre_api cadre;
        const outcome o = api_body_mass_pr(b, position(0, 0, 0), unit_vector(0, 0, 1), selecteur, 0.1, volume, centre,
                                           inertie, moments, axes, precision);
        if (!o.ok() || cadre.fin() != 0) {
            volume = 0;
            centre = position(0, 0, 0);
            for (int k = 0; k < 3; ++k) moments[k] = 0, axes[k] = vector(0, 0, 0);
        }
    }

    double boite[6] = {0, 0, 0, 0, 0, 0};
    int32_t n = 2;
    double fca[6] = {};
    if (l_tabfca(3, &n, fca, elt) && n == 2)
        for (int i = 0; i < 6; ++i) boite[i] = fca[i];
    double g[3] = {centre.x(), centre.y(), centre.z()};
    int err = 0;
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(elt), &err)) {
        proj_3d(2, boite);
        proj_3d(1, g);
    }
    for (int i = 0; i < 6; ++i) montre(10 + i, boite[i]);
    montre(20, volume);
    for (int i = 0; i < 3; ++i) montre(21 + i, g[i]);
    for (int i = 0; i < 3; ++i) montre(24 + i, moments[i]);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) montre(27 + 3 * k + i, axes[k].component(i));
    return 0;
}
