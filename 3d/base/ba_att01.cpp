// Drawing attributes: the pending colour, line type, thickness and intensity handed to the
// graphics kernel in the current drawing mode, with the screen-to-plotter equivalences.
#include "ba_att.h"

#include "ba_sta.h"
#include "x11_ini.h"
#include "zvgfx.h"

TEXTURE_TRACEUR* tab_textures_traceur = nullptr;
int nb_textures_traceur = 0;
int equivalence_couleur_type = 0;
// Non-zero when printer output exists; the window layer sets it at start-up.
int device_output = 0;

int GetCurrentOutputType(void) { return bstate[BS_SORTIE_TRACEUR] ? PERIPH_TRACEUR : 3; }

int equivalence_plotter(int* couleur, int* trait, int* epaisseur)
{
    if (equivalence_couleur_type == 0 || !tab_textures_traceur)
        return 0;
    for (int i = 0; i < nb_textures_traceur; i++) {
        const TEXTURE_TRACEUR& t = tab_textures_traceur[i];
        if (t.epaisseur != *epaisseur || t.couleur != *couleur || t.trait != *trait)
            continue;
        const int decalage = type_periph == PERIPH_ECRAN ? grx_recup_max_couleur_reserve() - 1 : 0;
        *couleur = t.plume + decalage;
        *trait = t.trait_traceur;
        if (GetWidthPeriphe(GetCurrentOutputType()) == 0)
            *epaisseur = 0;
        break;
    }
    return 0;
}

namespace {

// Line type forced by an override code 1, 2 or 3.
void force_trait(int code)
{
    if (code >= 1 && code <= 3)
        istate[IS_ATTR_TYPE_TRAIT] = 4 - code;
}

}  // namespace

int init_attribut_tracer(void)
{
    int mode = 0, h = 0, l = 0;
    if (istate[IS_MODE_TRACE] < 0) {
        mode = -1;
        h = istate[IS_MODE_TRACE] == -16 ? 4 : 0;
    } else if (istate[IS_MODE_TRACE] > 0) {
        h = istate[IS_MODE_TRACE] / 4;
        l = istate[IS_MODE_TRACE] % 4;
        mode = istate[IS_MODE_TRACE] >= 128 ? 2048 : 0;
    }
    force_trait(h);
    if (h == 4)
        istate[IS_ATTR_EPAISSEUR] = 2;
    force_trait(l);
    equivalence_plotter(&istate[IS_ATTR_COULEUR], &istate[IS_ATTR_TYPE_TRAIT], &istate[IS_ATTR_EPAISSEUR]);
    sysattribut_tracer(mode, istate[IS_ATTR_COULEUR], istate[IS_ATTR_TYPE_TRAIT], istate[IS_ATTR_EPAISSEUR], istate[IS_ATTR_INTENSITE]);
    istate[IS_ATTR_COULEUR] = istate[IS_COULEUR];
    istate[IS_ATTR_TYPE_TRAIT] = istate[IS_ATTR_EPAISSEUR] = istate[IS_ATTR_INTENSITE] = 0;
    return 1;
}
