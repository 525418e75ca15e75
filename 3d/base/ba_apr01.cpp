// About, help, piece characteristics and the working unit.
#include "ba_apr.h"

#include <cstdlib>
#include <cstring>

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "gr_uti.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_sys.h"

namespace {

// The counter of istate that an element kind adds to; 0 for a kind not counted.
int compteur_genre(int type)
{
    // The first match wins: 63 and 66 are counted by the fixed codes before type_courbe and the
    // other families are asked.
    if (type == 1) return 162;
    if (type == 2) return 163;
    if (type == 3 || type == 63) return 164;
    if (type == 5) return 165;
    if (type == 6 || type == 66) return 166;
    if (type == 9) return 167;
    if (type == 19) return 168;
    if (type == 26 || type == 28) return 169;
    if (type >= 20 && type <= 25) return 170;
    if (type == 40 || type == 41) return 171;
    if (type_courbe(type)) return 172;
    if (type_carreau(type)) return 173;
    if (type_solide(type)) return 174;
    if (type == 200) return 175;
    if (type == 201 || type == 210) return 177;
    if (type == 202) return 178;
    return 0;
}

// Two characters of the text from position i as a number, truncated.
int deux_chiffres(const char* texte, size_t i)
{
    // A null or short text gives 0, and when just one character is left the terminator ends the
    // number.
    if (!texte || std::strlen(texte) <= i)
        return 0;
    char t[3] = {texte[i], texte[i + 1], 0};
    return static_cast<int>(std::strtod(t, nullptr));
}

}  // namespace

int a_propos(int nofo, int)
{
    affiche_panel_nofo(nofo);
    xwait();
    supprime_panel_nofo(nofo);
    return 0;
}

// The window layer's help entries do nothing in this system.
int contenu_aide(int, int)
{
    grx_contenu_aide();
    return 0;
}

int aide_sur(int, int)
{
    grx_aide_sur();
    return 0;
}

int utilisation_aide(int, int)
{
    grx_utilisation_aide();
    return 0;
}

// The panel is removed during the count and shown again with the new totals.
int caracteristique_piece(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    supprime_panel_nofo(nofo);
    // Earlier totals are cleared, because the loop below only increments.
    for (int i = 161; i <= 179; ++i)
        istate[i] = 0;
    for (int n = 12; !fin_elt(n); ++n) {
        // Each filter applies only when its switch is on, and an element must pass those in force.
        if ((bstate[BS_CARAC_COUCHE_ACTIVE] && l_couche(n) != istate[IS_COUCHE]) || (bstate[BS_CARAC_MATERIAU_ACTIF] && l_ngda(n) != istate[IS_MATERIAU]) ||
            (bstate[BS_CARAC_PLAN_ACTIF] && l_plan(n) != istate[IS_PLAN_ACTIF]))
            continue;
        const int axe = test_axe_plan(n, l_plan(n));
        if (axe == 0) {
            ++istate[IS_CARAC_ELEMENTS_PLAN];
        } else if (axe < 0 && valid_elt(n) && l_exis(n) && l_visu(n)) {
            // Kinds are counted only for valid, existing, visible elements whose axis test is
            // negative.
            if (const int c = compteur_genre(l_type(n)))
                ++istate[c];
        }
        // This total takes every element that passed the filters, including those added to no
        // other counter.
        ++istate[IS_CARAC_PREMIER_COMPTE];
    }
    affiche_panel_nofo(nofo);
    allumefctm(nofo, 15);
    return 0;
}

int unite_travail(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    affiche_panel_nofo(nofo);
    allumefctm(nofo, 15);
    return 0;
}

// Joins the digits at positions 3 and 6: "01/02/03" gives 2 * 100 + 3 = 203.
int decode_date_version(const char* date, int* version)
{
    *version = deux_chiffres(date, 3) * 100 + deux_chiffres(date, 6);
    return 0;
}
