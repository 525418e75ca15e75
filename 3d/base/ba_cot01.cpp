// The dimension record: its initialisation, the transfer to and from the dimension panels, the
// settings file, the element editor's operations and the reading of one reference.
#include "ba_cot.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "agc_dia.h"
#include "ba_cal.h"
#include "ba_etf.h"
#include "ba_mon.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_geo.h"
#include "bd_olg.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "zvco.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace {

constexpr int NOFO_EDITION = 9051;
constexpr double PI = M_PI;

// A text of the state into a field of 80, cut to 79 characters.
void copie80(char* dest, const char* src)
{
    snprintf(dest, 80, "%s", src);
}

void bit(int32_t& mot, int valeur, bool oui)
{
    if (oui)
        mot |= valeur;
}

int choix_borne(int choix, int bas, int haut)
{
    return choix >= bas && choix <= haut ? choix - 1 : 0;
}

int notation()
{
    switch (istate[66]) {
    case 2: {
        const int n = istate[68];
        return n >= 1 && n <= 9 && n != 4 ? n : 4;
    }
    case 3:
        return 10;
    case 4:
        return 16;
    default:
        return 0;
    }
}

// The standard prefix of a diameter (message 21) or a radius (message 22) replaces an empty one
// or another standard one; a prefix the user typed stays.
void prefixe_standard(COTATION* c, bool rayon)
{
    char m21[256] = "", m22[256] = "", saisi[256] = "", t21[256] = "", t22[256] = "";
    litmess(21, 0, m21);
    litmess(22, 0, m22);
    str_trim(saisi, sstate[24]);
    str_trim(t21, m21);
    str_trim(t22, m22);
    if (saisi[0] == 0 || strcmp(saisi, t21) == 0 || strcmp(saisi, t22) == 0)
        copie80(c->prfx, rayon ? m22 : m21);
}

void specifique_etat(COTATION* c)
{
    switch (c->type_cote_general) {
    case 20:
        if (!bstate[35])
            c->type_cote_specif = istate[89] == 1 ? -1 : istate[89] == 3 ? 1 : istate[89] == 4 ? 2 : 0;
        else
            c->type_cote_specif = istate[91] == 1 ? 4 : 3;
        c->type_cote_format = istate[99] == 2 ? 1 : istate[99] == 3 ? 2 : 0;
        c->norme = notation();
        break;
    case 21:
        c->type_cote_specif = istate[92] == 2 ? 0 : 1;
        if (!bstate[67]) {
            c->type_cote_format = c->type_cote_specif == 1 && bstate[68] ? 2 : 0;
        } else {
            c->type_cote_format = bstate[68] ? 3 : 1;
            c->flag_texte |= 2;
            c->anglet = 0;
        }
        c->norme = notation();
        prefixe_standard(c, c->type_cote_specif != 0);
        break;
    case 22:
        c->type_cote_specif = istate[94] == 2 ? 1 : 0;
        c->norme = istate[72] >= 2 && istate[72] <= 5 ? istate[72] + 10 : 11;
        c->type_cote_format = istate[93] == 2 ? 1 : 0;
        break;
    case 23:
        c->type_cote_specif = istate[108] == 2 ? 1 : 0;
        c->type_cote_format = istate[109] >= 2 && istate[109] <= 4 ? istate[109] - 1 : 0;
        c->norme = notation();
        prefixe_standard(c, c->type_cote_specif == 1);
        break;
    case 24:
        c->flag_trait = 0;
        c->offset_attache = c->offset_ligne_cote = c->offset_retrait = 0;
        c->tailfleche = 0;
        c->typfleche1 = c->typfleche2 = 1;
        c->type_cote_specif = istate[314] == 2 ? 1 : 0;
        c->type_cote_format = 0;
        c->norme = notation();
        break;
    default:
        break;
    }
}

void specifique_transfert(const COTATION* c)
{
    switch (c->type_cote_general) {
    case 20:
        istate[99] = c->type_cote_format == 1 ? 2 : c->type_cote_format == 2 ? 3 : 1;
        break;
    case 21:
        istate[92] = c->type_cote_specif == 0 ? 2 : 1;
        bstate[67] = c->type_cote_format == 3 || c->type_cote_format == 1;
        bstate[68] = c->type_cote_format == 3 || c->type_cote_format == 2;
        break;
    case 22:
        istate[93] = c->type_cote_format == 1 ? 2 : 1;
        break;
    case 23:
        istate[108] = c->type_cote_specif == 1 ? 2 : 1;
        istate[109] = c->type_cote_format >= 1 && c->type_cote_format <= 3 ? c->type_cote_format + 1 : 1;
        break;
    case 24:
        istate[314] = c->type_cote_specif == 1 ? 2 : 1;
        istate[315] = c->justif == 4 ? 2 : 1;
        break;
    default:
        break;
    }
}

}  // namespace

int initialise_cotation(COTATION* cote)
{
    cote->type_cote_general = 20;
    cote->type_cote_specif = 1;
    cote->type_cote_format = 0;
    init_state_cotation(cote);
    cote->typdef = 0;
    cote->nofo_exec = 0;
    cote->nb_triplets = 0;
    init_triplet(&cote->t0);
    init_triplet(&cote->t1);
    init_triplet(&cote->t2);
    cote->nb_etats = 0;
    init_trietat(&cote->etat);
    cote->nb_modif = 0;
    cote->mod0 = cote->mod1 = 0;
    cote->nb_double = 2;
    for (double& d : cote->dou)
        d = 0;
    cote->dx = cote->dy = 0;
    memset(cote->fca, 0, sizeof cote->fca);
    cote->tab_bit = nullptr;
    cote->tab_seg = cote->tab_arc = cote->tab_pnt = cote->tab_reel = nullptr;
    cote->nb_seg = cote->nb_arc = cote->nb_pnt = 0;
    cote->tab_ch80 = cote->tab_ch20 = nullptr;
    return 0;
}

int initialise_elt_cotation(ELT_COTATION* elt)
{
    elt->typdef = -1;
    elt->nplan = -1;
    init_triplet(&elt->trip);
    memset(elt->fca, 0, sizeof elt->fca);
    memset(elt->fcaproj, 0, sizeof elt->fcaproj);
    return 0;
}

int init_state_fleche(int istate_fleche)
{
    return istate_fleche >= 2 && istate_fleche <= 12 ? istate_fleche - 1 : 0;
}

int transfert_state_fleche(int typ_fleche)
{
    const int forme = typ_fleche % 50;
    return forme >= 1 && forme <= 11 ? forme + 1 : 1;
}

int init_state_cotation(COTATION* cote)
{
    if (get_nofo_courant() != NOFO_EDITION) {
        cote->trait = istate[0];
        cote->couleur = istate[2];
        cote->groupe = istate[56];
        cote->couche = istate[67];
        cote->niveau = istate[74];
    }
    cote->nplan = istate[35];
    cote->altitude = rstate[2];
    cote->flag_trait = 0;
    bit(cote->flag_trait, 1, bstate[62]);
    bit(cote->flag_trait, 2, bstate[63]);
    bit(cote->flag_trait, 4, bstate[61]);
    bit(cote->flag_trait, 8, bstate[64]);
    bit(cote->flag_trait, 16, bstate[71]);
    cote->offset_attache = rstate[98];
    cote->offset_ligne_cote = rstate[99];
    cote->offset_retrait = rstate[100];
    cote->tailfleche = rstate[33];
    cote->typfleche1 = init_state_fleche(istate[65]);
    cote->typfleche2 = init_state_fleche(istate[64]);
    const int plus = (bstate[60] ? 50 : 0) + (bstate[272] ? 100 : 0);
    cote->typfleche1 += plus;
    cote->typfleche2 += plus;
    cote->nb_car_ap = istate[18];
    cote->flag_texte = 0;
    copie80(cote->prfx, sstate[24]);
    copie80(cote->cotnom, sstate[25]);
    char nom[LONG_SSTATE];
    if (str_trim(nom, sstate[25]) > 0)
        cote->flag_texte |= 1;
    copie80(cote->sufx, sstate[26]);
    cote->tl1 = rstate[73];
    cote->tl2 = rstate[74];
    cote->flag_texte |= 2;
    cote->anglet = 0;
    if (istate[73] == 3)
        cote->anglet = PI / 2;
    else if (istate[73] == 4)
        cote->anglet = rstate[13] * PI / 180;
    else if (istate[73] != 2)
        cote->flag_texte &= ~2;
    bit(cote->flag_texte, 4, bstate[58]);
    bit(cote->flag_texte, 8, bstate[36]);
    bit(cote->flag_texte, 16, bstate[521]);
    bit(cote->flag_texte, 32, bstate[555]);
    cote->justif = choix_borne(istate[98], 2, 8);
    // The record's shift is the panel's moved away from the line by half the text height.
    const double d = rstate[15];
    cote->dy = std::fabs(d) < tolmC ? 0 : d < 0 ? d - rstate[11] / 2 : d + rstate[11] / 2;
    cote->hautc = rstate[11];
    cote->ratiot = rstate[12];
    cote->inclint = rstate[20] * PI / 180;
    cote->typcadre = choix_borne(istate[69], 2, 7);
    cote->couleurt = istate[2];
    copie80(cote->nom_font, sstate[14]);
    specifique_etat(cote);
    return 0;
}

int state_cote_type_specif(COTATION* cote)
{
    switch (cote->type_cote_general) {
    case 20:
        if (cote->type_cote_specif == 4 || cote->type_cote_specif == 3) {
            bstate[35] = 1;
            istate[91] = cote->type_cote_specif == 4 ? 1 : 2;
        } else {
            bstate[35] = 0;
            istate[89] = cote->type_cote_specif == 1 ? 3 : cote->type_cote_specif == 2 ? 4 : 2;
        }
        break;
    case 21:
        bstate[67] = cote->type_cote_format == 1 || cote->type_cote_format == 3;
        break;
    case 22:
        istate[94] = cote->type_cote_specif == 1 ? 2 : 1;
        break;
    default:
        break;
    }
    return 0;
}

int transfert_state_cotation(COTATION* cote)
{
    istate[2] = cote->couleur;
    istate[0] = cote->trait;
    istate[67] = cote->couche;
    istate[56] = cote->groupe;
    istate[74] = cote->niveau;
    istate[35] = cote->nplan;
    rstate[2] = cote->altitude;
    bstate[62] = (cote->flag_trait & 1) != 0;
    bstate[63] = (cote->flag_trait & 2) != 0;
    bstate[61] = (cote->flag_trait & 4) != 0;
    bstate[64] = (cote->flag_trait & 8) != 0;
    bstate[71] = (cote->flag_trait & 16) != 0;
    rstate[98] = cote->offset_attache;
    rstate[99] = cote->offset_ligne_cote;
    rstate[100] = cote->offset_retrait;
    rstate[33] = cote->tailfleche;
    istate[65] = transfert_state_fleche(cote->typfleche1);
    istate[64] = transfert_state_fleche(cote->typfleche2);
    bstate[272] = cote->typfleche1 >= 100 || cote->typfleche2 >= 100;
    const int moins = bstate[272] ? 100 : 0;
    bstate[60] = cote->typfleche1 - moins >= 50 || cote->typfleche2 - moins >= 50;
    istate[18] = cote->nb_car_ap;
    snprintf(sstate[24], LONG_SSTATE, "%s", cote->prfx);
    snprintf(sstate[25], LONG_SSTATE, "%s", cote->cotnom);
    snprintf(sstate[26], LONG_SSTATE, "%s", cote->sufx);
    rstate[73] = cote->tl1;
    rstate[74] = cote->tl2;
    istate[73] = 1;
    rstate[13] = 0;
    if (cote->flag_texte & 2) {
        istate[73] = 4;
        rstate[13] = cote->anglet * 180 / PI;
    }
    bstate[58] = (cote->flag_texte & 4) != 0;
    bstate[36] = (cote->flag_texte & 8) != 0;
    bstate[521] = (cote->flag_texte & 16) != 0;
    bstate[555] = (cote->flag_texte & 32) != 0;
    istate[98] = cote->justif >= 1 && cote->justif <= 7 ? cote->justif + 1 : 1;
    rstate[11] = cote->hautc;
    rstate[15] = cote->dy == 0 ? 0 : cote->dy < 0 ? cote->dy + cote->hautc / 2 : cote->dy - cote->hautc / 2;
    rstate[12] = cote->ratiot;
    rstate[20] = cote->inclint * 180 / PI;
    rstate[165] = cote->dou[0];
    rstate[166] = cote->dou[1];
    rstate[167] = cote->dx;
    istate[190] = cote->mod0;
    istate[191] = cote->mod1;
    istate[69] = cote->typcadre >= 1 && cote->typcadre <= 6 ? cote->typcadre + 1 : 1;
    snprintf(sstate[14], LONG_SSTATE, "%s", cote->nom_font);
    const int n = cote->norme;
    if (n >= 1 && n <= 9) {
        istate[66] = 2;
        istate[68] = n;
    } else if (n == 10) {
        istate[66] = 3;
    } else if (n >= 11 && n <= 15) {
        istate[72] = n - 10;
    } else if (n == 16) {
        istate[66] = 4;
    } else {
        istate[66] = 1;
        istate[72] = 1;
    }
    state_cote_type_specif(cote);
    specifique_transfert(cote);
    return 0;
}

int ecriture_state_cotation(char* adr, char* nfic)
{
    int b[] = {35, 36, 51, 53, 55, 58, 60, 61, 62, 63, 64, 67, 68, 71, 77, 193, 272, 363, 480, 507, 521};
    int i[] = {0, 2, 18, 64, 65, 66, 67, 68, 69, 72, 73, 74, 89, 91, 92, 93, 94, 98, 99, 100, 108, 109, 192, 314, 315};
    int r[] = {2, 10, 11, 12, 13, 15, 20, 33, 40, 73, 74, 98, 99, 100, 119};
    int s[] = {14, 24, 25, 26, 33};
    return ecriture_state(adr, nfic, b, int(std::size(b)), i, int(std::size(i)), r, int(std::size(r)), s,
                          int(std::size(s)));
}

int get_nofo_edit_cotation(int ind)
{
    COTATION c;
    ELT_COTATION e1, e2, e3;
    initialise_cotation(&c);
    if (lit_param_cote(ind, &c, &e1, &e2, &e3) != 0)
        return 0;
    switch (c.type_cote_general) {
    case 20:
        return c.type_cote_specif == 3 || c.type_cote_specif == 4 ? 9075 : 9074;
    case 21:
        return c.type_cote_format == 1 || c.type_cote_format == 3 ? 9077 : 9076;
    case 22:
        return 9078;
    case 23:
        return 9079;
    case 24:
        return 9252;
    default:
        return 0;
    }
}

int affecte_state_cotation(int ind)
{
    const int r = affecte_state_generales(ind);
    COTATION c;
    ELT_COTATION e1, e2, e3;
    initialise_cotation(&c);
    if (lit_param_cote(ind, &c, &e1, &e2, &e3) != 0)
        return 0;
    affecte_state_generales_attributs(ind);
    transfert_state_cotation(&c);
    return r;
}

int reinjecte_state_cotation(int ind)
{
    COTATION c;
    ELT_COTATION e1, e2, e3;
    initialise_cotation(&c);
    if (lit_param_cote(ind, &c, &e1, &e2, &e3) != 0)
        return 0;
    // Under the element editor the items that select the variant hold the stored values.
    if (get_nofo_courant() == NOFO_EDITION)
        state_cote_type_specif(&c);
    init_state_cotation(&c);
    if (ecrit_cote(0, &c, &ind) != 0)
        return 0;
    return c.typdef;
}

int commun_point_cote(int mask, int fen, int indelt, AGT_ENTREE entree, ELT_COTATION* elt)
{
    int trouve = 0, nbelt = 0;
    int nplan = elt->nplan, p0 = elt->trip.p0, m0 = elt->trip.m0, p1 = elt->trip.p1, m1 = elt->trip.m1;
    int typdef = elt->typdef;
    const int statut = commun_point_mask(bstate[15], mask == 2 ? 4 : 10, fen, indelt, entree.xut, entree.yut,
                                         entree.iclav, entree.tabvn, elt->trip.pt, &trouve, &nplan, &p0, &m0, &p1,
                                         &m1, &typdef, &nbelt);
    elt->nplan = nplan;
    elt->trip.p0 = p0;
    elt->trip.m0 = m0;
    elt->trip.p1 = p1;
    elt->trip.m1 = m1;
    elt->typdef = typdef;
    if (mask != 1 || !statut)
        return statut;
    // A reference direction: a straight element or the edge of a block.
    if (typdef == 5)
        return 0;
    const int t = l_type(p0);
    if (t == 2 || t == 5) {
        if (!lit_elt(p0))
            return 0;
        l_fca(elt->fca);
        return statut;
    }
    if (t >= 200 && t <= 202)
        return lit_arete_modif(p0, m0, elt->fca) ? statut : 0;
    return 0;
}
