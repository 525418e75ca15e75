// Block and symbol dialog state: the history of a block or symbol loaded into the panel items and
// written back, and the justification mode shown as three exclusive flags and cycled by a key.
#include "ge_blo.h"
#include "ge_blo_mat.h"

#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "io_pan.h"
#include "zvob.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int BOOL = 2, ENTIER = 3;

double dou(int i, int n)
{
    double v = 0;
    l_dou_his(i, &v, n);
    return v;
}

int mod(int i, int n)
{
    int v = 0;
    l_mod_his(i, &v, n);
    return v;
}

void cycle(int item, int premier)
{
    istate[item] = istate[item] == 3 ? 1 : istate[item] + 1;
    drapeaux_pilote(item, premier);
    reaffiche_un_item_panels(ENTIER, item);
    for (int k = 0; k < 3; k++)
        reaffiche_un_item_panels(BOOL, premier + k);
}

}  // namespace

void drapeaux_pilote(int item, int premier)
{
    bstate[premier] = bstate[premier + 1] = bstate[premier + 2] = 0;
    bstate[istate[item] == 1 ? premier : istate[item] == 2 ? premier + 1 : premier + 2] = 1;
}

void lit_nom_indice(int ind, char* nom)
{
    char texte[LONG_NOM_MAX + 1] = "", sans[LONG_NOM_MAX + 1] = "";
    l_snom(texte, ind);
    nom[0] = 0;
    int indice = 0;
    // A name longer than the item holds is not cut into another name: the item stays empty.
    size_t n = 0;
    if (decode_indice_huisserie_symbole(texte, &indice, sans) && (n = std::strlen(sans)) < LONG_SSTATE)
        std::memcpy(nom, sans, n + 1);
}

bool nom_indice_valide(const char* nom)
{
    // A name that would leave its directory, or not fit with its index, names no file.
    return nom[0] && !std::strchr(nom, '/') && std::strcmp(nom, "..") != 0 &&
           std::strlen(nom) + std::strlen("|0|") <= LONG_NOM_MAX;
}

void ecrit_nom_indice(const char* nom, const char* repertoire, int ind)
{
    if (nom[0] == 0) {
        e_snom("", ind);
        return;
    }
    if (!nom_indice_valide(nom) || test_existence_obstacle_huisserie_symbole_nom_affecte(repertoire, nom) != 0)
        return;
    char texte[LONG_NOM_MAX + 1] = "";
    encode_indice_huisserie_symbole(const_cast<char*>(nom), 0, texte);
    e_snom(texte, ind);
}

int maj_cote_bloc_pilote(void)
{
    drapeaux_pilote(80, 224);
    return 0;
}

int maj_cote_symbole_pilote(void)
{
    drapeaux_pilote(13, 334);
    return 0;
}

int incremente_cote_bloc_pilote(void)
{
    cycle(80, 224);
    return 0;
}

int incremente_cote_symbole_pilote(void)
{
    cycle(13, 334);
    return 0;
}

int affecte_state_bloc(int ind)
{
    const int typdef = affecte_state_generales(ind);
    if (typdef == 0)
        return 0;
    int kind = typdef - 1400;
    TRIPLET t;
    l_tri_his(0, &t, ind);
    const int debut = kind / 10, fin = kind % 10;
    if (debut == 2 || debut == 5 || debut == 6 || debut == 7)
        rstate[RS_DECALAGE_DEPART_X] = t.pt[0], rstate[RS_DECALAGE_DEPART_Y] = t.pt[1];
    l_tri_his(1, &t, ind);
    if (fin == 2 || fin == 5 || fin == 6)
        rstate[RS_DECALAGE_ARRIVEE_X] = t.pt[0], rstate[RS_DECALAGE_ARRIVEE_Y] = t.pt[1];
    if (kind < 0) {
        kind += 200;
        if (kind >= 0) {
            rstate[RS_ANGLE_BLOC_LIGNE] = rstate[RS_DOU0_BLOC_LIGNE_3X] = 0;
            rstate[kind / 10 == 3 ? 155 : 154] = dou(0, ind);
        }
    } else {
        rstate[RS_DECALAGE_BLOC_DEPART] = dou(0, ind);
        rstate[RS_DECALAGE_BLOC_ARRIVEE] = dou(1, ind);
    }
    int m = mod(0, ind);
    if (m > 1000) {
        m -= 1000;
        rstate[RS_LARGEUR_BLOC_UNIQUE] = dou(2, ind);
        bstate[BS_LARGEUR_BLOC_UNIQUE] = 1;
    } else {
        rstate[RS_LARGEUR_BLOC_DEPART] = dou(2, ind);
        rstate[RS_LARGEUR_BLOC_ARRIVEE] = dou(3, ind);
        bstate[BS_LARGEUR_BLOC_UNIQUE] = 0;
    }
    if (m > 100) {
        m -= 100;
        bstate[BS_BLOC_AU_POINT] = 1;
    } else {
        bstate[BS_BLOC_AU_POINT] = 0;
    }
    istate[IS_CHOIX_224_226] = m;
    maj_cote_bloc_pilote();
    bstate[BS_RHUIS_BLOC] = mod(2, ind);
    rstate[RS_HAUTEUR_BLOC_DEPART] = dou(4, ind);
    rstate[RS_HAUTEUR_BLOC_ARRIVEE] = dou(5, ind);
    rstate[RS_LONGUEUR_BLOC] = dou(6, ind);
    for (int k = 0; k < 4; k++)
        rstate[RS_ANGLE_BLOC_1 + k] = dou(7 + k, ind);
    return kind;
}

int reinjecte_state_bloc(int ind)
{
    const int typdef = reinjecte_state_generales_elt(ind);
    if (typdef == 0)
        return 0;
    if (typdef >= 1400) {
        e_dou_his(0, rstate[RS_DECALAGE_BLOC_DEPART], ind);
        e_dou_his(1, rstate[RS_DECALAGE_BLOC_ARRIVEE], ind);
    } else if (typdef >= 1200) {
        e_dou_his(0, rstate[(typdef - 1200) / 10 == 3 ? 155 : 154], ind);
    }
    int m = istate[IS_CHOIX_224_226];
    if (bstate[BS_LARGEUR_BLOC_UNIQUE]) {
        m += 1000;
        e_dou_his(2, rstate[RS_LARGEUR_BLOC_UNIQUE], ind);
    } else {
        e_dou_his(2, rstate[RS_LARGEUR_BLOC_DEPART], ind);
        e_dou_his(3, rstate[RS_LARGEUR_BLOC_ARRIVEE], ind);
    }
    if (bstate[BS_BLOC_AU_POINT])
        m += 100;
    e_mod_his(0, m, ind);
    e_mod_his(2, bstate[BS_RHUIS_BLOC], ind);
    e_dou_his(4, rstate[RS_HAUTEUR_BLOC_DEPART], ind);
    e_dou_his(5, rstate[RS_HAUTEUR_BLOC_ARRIVEE], ind);
    e_dou_his(6, rstate[RS_LONGUEUR_BLOC], ind);
    for (int k = 0; k < 4; k++)
        e_dou_his(7 + k, rstate[RS_ANGLE_BLOC_1 + k], ind);
    return typdef;
}

int affecte_state_symbole(int ind)
{
    const int typdef = affecte_state_generales(ind);
    lit_nom_indice(ind, sstate[64]);
    if (typdef == 0)
        return 0;
    int m = mod(0, ind);
    istate[IS_INDICE_SYMBOLE] = mod(2, ind) + 1;
    rstate[RS_BLOC_LARGEUR] = dou(2, ind);
    if (m > 100) {
        m -= 100;
        bstate[BS_SYMBOLE_AU_POINT] = 1;
    } else {
        bstate[BS_SYMBOLE_AU_POINT] = 0;
    }
    istate[IS_JUSTIFICATION_SYMBOLE] = m;
    maj_cote_symbole_pilote();
    rstate[RS_BLOC_HAUTEUR] = dou(4, ind);
    rstate[RS_BLOC_LONGUEUR] = dou(6, ind);
    return typdef;
}

int reinjecte_state_symbole(int ind)
{
    const int typdef = reinjecte_state_generales_elt(ind);
    ecrit_nom_indice(sstate[64], sstate[61], ind);
    if (typdef == 0)
        return 0;
    e_dou_his(2, rstate[RS_BLOC_LARGEUR], ind);
    e_dou_his(3, rstate[RS_BLOC_LARGEUR], ind);
    e_mod_his(0, istate[IS_JUSTIFICATION_SYMBOLE] + (bstate[BS_SYMBOLE_AU_POINT] ? 100 : 0), ind);
    e_mod_his(2, istate[IS_INDICE_SYMBOLE] - 1, ind);
    e_dou_his(4, rstate[RS_BLOC_HAUTEUR], ind);
    e_dou_his(5, rstate[RS_BLOC_HAUTEUR], ind);
    e_dou_his(6, rstate[RS_BLOC_LONGUEUR], ind);
    return typdef;
}
