// Panel state of the surface commands: the change hook of their panel items, the transfers of a
// surface element's recorded options into the panel and back, the preferences panel and the
// canonical form of a surface element.
#include "zvsu.h"

#include <cmath>

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "io_fic.h"
#include "io_pan.h"

namespace {

// History doubles 6 to 11 and their panel items.
enum Genre { REEL, DRAPEAU, CHOIX };
struct Slot {
    int genre;
    int32_t* entier;
    double* reel;
};

// The slot of double d for creation code: double 10 is a choice of the ruled surfaces and a
// real of the others.
Slot slot(int code, int d)
{
    switch (d) {
    case 6: return {REEL, nullptr, &rstate[RS_COEFF_CONICITE]};
    case 7: return {DRAPEAU, &bstate[BS_NURBSBSPLINE], nullptr};
    case 8: return {REEL, nullptr, &rstate[RS_TOLERANCE_COURBE]};
    case 9: return {CHOIX, &istate[IS_TANGENTE_FORCEE], nullptr};
    case 10: return code >= 20230 && code <= 20249 ? Slot{CHOIX, &istate[IS_POSITION_SURFACE], nullptr} : Slot{REEL, nullptr, &rstate[RS_FLECHE_LISSAGE]};
    default: return {CHOIX, &istate[IS_TANGENTE_SURFACE], nullptr};
    }
}

// Whether the record of creation code carries a panel value in double d: the others hold
// placeholders (an intersection's zero circle tolerance must not reach the panel).
bool porte(int code, int d)
{
    if (code >= 20220 && code <= 20224) return d >= 6 && d <= 9;
    if (code >= 20230 && code <= 20249) return d >= 6 && d <= 11;
    if (code == 20250 || code == 20219 || code == 20258 || code == 20259) return d >= 6 && d <= 10;
    if (code == 20256 || code == 20257 || code == 20260 || code == 20261) return d == 10;
    if (code == 20263 || code == 20265) return d == 6;
    return false;
}

bool blend(int code) { return code == 20219 || code == 20258 || code == 20259; }

// A radius or tolerance of the panel: finite and above tolC.
bool reel_valide(double x) { return std::isfinite(x) && x > tolC; }

// A value read for a flag or a choice: finite and small enough to be an item.
bool entier_valide(double x) { return std::isfinite(x) && std::fabs(x) < 1e9; }

void label(int item, double v, int largeur, int decimales)
{
    char texte[80] = "";
    clc_convert_to_string(v, texte, 0, istate[IS_UNITES_NOMBRES], largeur, decimales);
    change_champ_un_item_label(item, texte);
}

void label_texte(int item, int message)
{
    char texte[256] = "";
    int lg = 0;
    f_mess_fcan_lire(0, message, texte, &lg);
    change_champ_un_item_label(item, texte);
}

}  // namespace

int maj_state_surfaces(int genre, int item, int valeur, double reel, char*, int silencieux, int*)
{
    if (genre == 1) {
        if (item != 33) return 0;
        if (!silencieux) bstate[BS_NURBSBSPLINE] = bstate[BS_NURBSBSPLINE] == 0 ? 1 : 0;
        return 1;
    }
    if (genre == 2) {
        if (item != 50 && item != 54 && item != 55 && item != 346) return 0;
        istate[item] = valeur;
        return 1;
    }
    if (genre == 3) {
        if (item == 16 || item == 322 || item == 323) {
            if (reel_valide(reel)) rstate[item] = reel;
            return 1;
        }
        if (item == 22) {
            if (std::isfinite(reel)) rstate[RS_COEFF_CONICITE] = reel;
            return 1;
        }
    }
    return 0;
}

int affecte_state_surfaces(int elt)
{
    const int code = affecte_state_generales(elt);
    if (code == 0) return 0;
    if (blend(code)) {
        TRIPLET t;
        if (l_tri_his(0, &t, elt)) {
            if (reel_valide(t.pt[0])) rstate[RS_RAYON_RACCORD_SURFACE_1] = t.pt[0];
            if (reel_valide(t.pt[1])) rstate[RS_RAYON_RACCORD_SURFACE_2] = t.pt[1];
        }
        int loi = 0;
        if (l_mod_his(0, &loi, elt)) istate[IS_LOI_RACCORD_SURFACE] = loi;
    }
    for (int d = 6; d <= 11; d++) {
        double x = 0;
        if (!porte(code, d) || !l_dou_his(d, &x, elt)) continue;
        const Slot s = slot(code, d);
        if (s.genre == REEL) {
            // The circle tolerance is a tolerance: validated as its panel item is.
            if (d == 8 ? reel_valide(x) : std::isfinite(x)) *s.reel = x;
        } else if (entier_valide(x)) {
            *s.entier = int32_t(std::trunc(x)) + (s.genre == CHOIX ? 1 : 0);
        }
    }
    return code;
}

int reinjecte_state_surfaces(int elt)
{
    const int code = reinjecte_state_generales_elt(elt);
    if (code == 0) return 0;
    if (blend(code)) {
        TRIPLET t;
        if (l_tri_his(0, &t, elt)) {
            t.pt[0] = rstate[RS_RAYON_RACCORD_SURFACE_1], t.pt[1] = rstate[RS_RAYON_RACCORD_SURFACE_2];
            e_tri_his(0, t, elt);
        }
        int loi = 0;
        if (l_mod_his(0, &loi, elt)) e_mod_his(0, istate[IS_LOI_RACCORD_SURFACE], elt);
    }
    const int nb = tes_dou_his(elt);
    for (int d = 6; d <= 11 && d < nb; d++) {
        if (!porte(code, d)) continue;
        const Slot s = slot(code, d);
        const double x = s.genre == REEL ? *s.reel : s.genre == DRAPEAU ? (*s.entier != 0 ? 1.0 : 0.0) : *s.entier - 1.0;
        e_dou_his(d, x, elt);
    }
    return code;
}

int affiche_pref_surf(int code, int)
{
    affiche_panel_nofo(code);
    return 0;
}

int surfaces_modif(int, int) { return 0; }

int formes_canonique_surface(int elt)
{
    const int type = l_type(elt);
    const int message = type >= 110 && type <= 115 ? 63 + type - 110 : type >= 120 && type <= 123 ? 69 + type - 120 : 0;
    if (message) {
        char titre[256] = "";
        int lg = 0;
        f_mess_fcan_lire(0, message, titre, &lg);
        change_titre_panel(recup_panel_fcan() + 10, titre);
    }
    SURF s;
    init_surface(&s);
    if (!l_struct_surface(&s, elt) || s.nbcu * s.nbcv >= 2) return 0;
    CARREAU c;
    init_carreau(&c);
    if (l_carreau_surface(&c, 0, 0, elt) != 1) return 0;
    double boite[6] = {0, 0, 0, 0, 0, 0};
    int32_t nb = 0;
    double* f = nullptr;
    if (l_adrfca(3, &nb, &f, elt) && f && nb >= 2)
        for (int i = 0; i < 6; i++) boite[i] = f[i];
    int err = 0;
    if (validite_projection(istate[IS_PLAN_ACTIF], l_plan(elt), &err)) proj_3d(2, boite);
    for (int i = 0; i < 6; i++) label(10 + i, boite[i], 8, istate[IS_DECIMALES_NOMBRES]);
    const int comptes[6] = {c.nbpu, c.nbpv, c.nbnu, c.nbnv, c.degu, c.degv};
    for (int i = 0; i < 6; i++) label(20 + i, comptes[i], 4, 0);
    double d6 = 0, d7 = 0, d8 = 0;
    l_dou_his(6, &d6, elt);
    l_dou_his(7, &d7, elt);
    l_dou_his(8, &d8, elt);
    label(26, d8, 8, istate[IS_DECIMALES_NOMBRES]);
    label_texte(27, d7 == 0 ? 60 : 61);
    label(28, d6, 8, istate[IS_DECIMALES_NOMBRES]);
    return 0;
}
