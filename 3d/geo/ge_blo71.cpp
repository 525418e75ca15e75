// Opening dialog state: the panel items of the openings, frames and symbols dialog validated as
// they change, the opening history loaded into them and written back, and the reference side
// and pilot dimension shown as radio flags.
#include "ge_blo.h"
#include "ge_blo_mat.h"

#include "ba_cal.h"
#include "ba_maj.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_std.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "io_pan.h"
#include "zvob.h"

#include <cstdio>
#include <cstring>

namespace {

enum { TEXTE = 1, DRAPEAU = 2, ENTIER = 3, REEL = 4 };

void actif(int genre, int item, bool oui) { change_activite_un_item_panels(genre, item, oui ? 1 : 0); }

void reel(int item, double v)
{
    rstate[item] = v;
    reaffiche_un_item_panels(REEL, item);
}

// Head = sill + opening height once the opening height changed.
void hauteurs_depuis_ouverture()
{
    if (rstate[RS_BLOC_CADRE_HAUTEUR] > rstate[RS_HAUTEUR_DESSUS_OUVERTURE] - tolC) {
        reel(61, rstate[RS_BLOC_CADRE_HAUTEUR]);
        reel(62, 0);
    } else {
        reel(62, rstate[RS_HAUTEUR_DESSUS_OUVERTURE] - rstate[RS_BLOC_CADRE_HAUTEUR]);
    }
}

bool drapeau(int ind, int lect, int* inter)
{
    if (ind == 31) {
        bstate[BS_SYMBOLE_AU_POINT] = bstate[BS_SYMBOLE_AU_POINT] ? 0 : 1;
        reaffiche_un_item_panels(DRAPEAU, 31);
    } else if (ind >= 227 && ind <= 229) {
        traite_booleen_like_entier(ind, 227, 3, 149);
    } else if (ind >= 230 && ind <= 232) {
        traite_booleen_like_entier(ind, 230, 3, 97);
    } else if (ind >= 334 && ind <= 336) {
        traite_booleen_like_entier(ind, 334, 3, 13);
    } else if ((ind >= 323 && ind <= 328) || ind == 330 || ind == 337 || ind == 479) {
        if (lect)
            return true;
        if (ind >= 323 && ind <= 325) {
            fichier_obstacle(ind - 323);
            *inter = 17;
        } else if (ind >= 326 && ind <= 328) {
            fichier_huisserie(ind - 326);
            *inter = 17;
        } else if (ind == 330) {
            fichier_huisserie(3);
        } else if (ind == 337) {
            fichier_obstacle(3);
        } else {
            sstate[63][0] = 0;
            reaffiche_un_item_panels(TEXTE, 63);
            actif(REEL, 63, true);
            actif(REEL, 64, true);
        }
    } else {
        return false;
    }
    return true;
}

bool entier(int ind, int ival, int lect)
{
    if (ind == 81) {
        istate[IS_GENRE_OUVERTURE] = ival;
        actif(REEL, 66, ival == 2);
        actif(REEL, 67, ival == 3 || ival == 7);
        return true;
    }
    if (ind != 277 && ind != 278 && ind != 326 && ind != 327)
        return false;
    if (lect)
        return true;
    if (ind == 277 || ind == 278) {
        istate[ind] = ival;
        actif(ENTIER, ind == 277 ? 326 : 327, ival != 2);
        for (int k = ind == 277 ? 63 : 201; k <= (ind == 277 ? 64 : 203); k++)
            actif(REEL, k, ival != 2);
        return true;
    }
    const double f = traite_coefficient_multiplicateur_entier(ival, &istate[ind]);
    reaffiche_un_item_panels(ENTIER, ind);
    if (ind == 326) {
        reel(63, rstate[RS_BLOC_CADRE_HAUTEUR] * f);
        reel(64, rstate[RS_BLOC_CADRE_LONGUEUR] * f);
        hauteurs_depuis_ouverture();
    } else {
        for (int k = 201; k <= 203; k++)
            reel(k, rstate[k] * f);
    }
    return true;
}

bool reel_saisi(int ind, double v)
{
    switch (ind) {
    case 61:
        if (v > tolC) {
            rstate[RS_HAUTEUR_DESSUS_OUVERTURE] = v;
            if (rstate[RS_HAUTEUR_DESSUS_OUVERTURE] - rstate[RS_BLOC_CADRE_HAUTEUR] < tolC)
                reel(63, rstate[RS_HAUTEUR_DESSUS_OUVERTURE]);
            reel(62, rstate[RS_HAUTEUR_DESSUS_OUVERTURE] - rstate[RS_BLOC_CADRE_HAUTEUR]);
        }
        return true;
    case 62:
        if (v < rstate[RS_HAUTEUR_DESSUS_OUVERTURE] - tolC) {
            rstate[RS_HAUTEUR_SOUS_OUVERTURE] = v;
            reel(63, rstate[RS_HAUTEUR_DESSUS_OUVERTURE] - rstate[RS_HAUTEUR_SOUS_OUVERTURE]);
        }
        return true;
    case 63:
        if (v > tolC) {
            rstate[RS_BLOC_CADRE_HAUTEUR] = v;
            hauteurs_depuis_ouverture();
        }
        return true;
    case 64:
        if (v > tolC)
            rstate[RS_BLOC_CADRE_LONGUEUR] = v;
        return true;
    case 66:
        if (v >= 0)
            rstate[RS_POURCENT_OUVERTURE] = v;
        return true;
    case 67: case 201: case 202: case 203:
        rstate[ind] = v;
        return true;
    default:
        return false;
    }
}

}  // namespace

int maj_state_ouv_hui_sym(int type, int ind, int ival, double rval, char*, int lect, int* inter)
{
    switch (type) {
    case 0: return ind == 63 || ind == 64 ? 1 : 0;
    case 1: return drapeau(ind, lect, inter) ? 1 : 0;
    case 2: return entier(ind, ival, lect) ? 1 : 0;
    case 3: return reel_saisi(ind, rval) ? 1 : 0;
    default: return 0;
    }
}

int maj_cote_ouverture_pilote(void)
{
    drapeaux_pilote(149, 227);
    drapeaux_pilote(97, 230);
    return 0;
}

int incremente_cote_ouverture_pilote(void)
{
    istate[IS_JUSTIFICATION_OUVERTURE] = istate[IS_JUSTIFICATION_OUVERTURE] == 3 ? 1 : istate[IS_JUSTIFICATION_OUVERTURE] + 1;
    maj_cote_ouverture_pilote();
    reaffiche_un_item_panels(ENTIER, 97);
    for (int k = 230; k <= 232; k++)
        reaffiche_un_item_panels(DRAPEAU, k);
    return 0;
}

int affecte_state_ouverture(int ind)
{
    const int r = affecte_state_generales(ind);
    lit_nom_indice(ind, sstate[63]);
    if (r == 0)
        return r;
    int just = 0, cadre = 0;
    l_mod_his(0, &just, ind);
    l_mod_his(2, &cadre, ind);
    istate[IS_GENRE_OUVERTURE] = just / 100;
    istate[IS_MODF_OUVERTURE] = (just % 100) / 10;
    istate[IS_JUSTIFICATION_OUVERTURE] = just % 10;
    maj_cote_ouverture_pilote();
    istate[IS_CADRE_OUVERTURE] = cadre + 1;
    const int reels[6] = {61, 62, 66, 67, 63, 64}, dous[6] = {0, 1, 2, 3, 4, 6};
    for (int k = 0; k < 6; k++)
        l_dou_his(dous[k], &rstate[reels[k]], ind);
    return r;
}

int reinjecte_state_ouverture(int ind)
{
    const int r = reinjecte_state_generales_elt(ind);
    ecrit_nom_indice(sstate[63], sstate[62], ind);
    if (r == 0)
        return r;
    int just = 0;
    l_mod_his(0, &just, ind);
    istate[IS_GENRE_OUVERTURE] = just / 100;
    istate[IS_MODF_OUVERTURE] = (just % 100) / 10;
    e_mod_his(0, istate[IS_GENRE_OUVERTURE] * 100 + istate[IS_MODF_OUVERTURE] * 10 + istate[IS_JUSTIFICATION_OUVERTURE], ind);
    e_mod_his(2, istate[IS_CADRE_OUVERTURE] - 1, ind);
    const int reels[6] = {61, 62, 66, 67, 63, 64}, dous[6] = {0, 1, 2, 3, 4, 6};
    for (int k = 0; k < 6; k++)
        e_dou_his(dous[k], rstate[reels[k]], ind);
    return r;
}
