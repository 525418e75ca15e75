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

// In this mode the dimension's own attributes take precedence over the panel's: see
// init_state_cotation and reinjecte_state_cotation.
constexpr int NOFO_EDITION = 9051;
constexpr double PI = M_PI;

// A text of the state into a field of 80, cut to 79 characters.
void copie80(char* dest, const char* src)
{
    snprintf(dest, 80, "%s", src);
}

// Sets the bit but does not clear it, so the word must start from a known value;
// init_state_cotation zeroes it first.
void bit(int32_t& mot, int valeur, bool oui)
{
    if (oui)
        mot |= valeur;
}

// Panel choices count from 1 and record values from 0: with limits 2 and 8, choice 5 gives 4,
// while 1 or 9 gives 0.
int choix_borne(int choix, int bas, int haut)
{
    return choix >= bas && choix <= haut ? choix - 1 : 0;
}

// Yields 1 to 9, 10, 16 or 0. The gap from 11 to 15 is used by angular dimensions, so that
// transfert_state_cotation can tell from the number which panel item to set.
int notation()
{
    switch (istate[IS_GENRE_NOTATION_COTE]) {
    case 2: {
        const int n = istate[IS_NOTATION_COTE];
        // A number outside 1 to 9 falls back to 4.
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
    // The three texts are compared trimmed, so surrounding spaces do not make a standard prefix
    // look typed; what is copied is the untrimmed message.
    str_trim(saisi, sstate[24]);
    str_trim(t21, m21);
    str_trim(t22, m22);
    if (saisi[0] == 0 || strcmp(saisi, t21) == 0 || strcmp(saisi, t22) == 0)
        copie80(c->prfx, rayon ? m22 : m21);
}

// Fills the fields that depend on the kind of dimension. It must run after the common fields are
// set, because some cases overwrite them.
void specifique_etat(COTATION* c)
{
    switch (c->type_cote_general) {
    case 20:
        // Panel choices 1, 3 and 4 become -1, 1 and 2, and another choice 0. Values 3 and 4 are
        // reserved for reference dimensions.
        if (!bstate[BS_COTE_LIN_REFERENCE])
            c->type_cote_specif = istate[IS_GENRE_COTE_LINEAIRE] == 1 ? -1 : istate[IS_GENRE_COTE_LINEAIRE] == 3 ? 1 : istate[IS_GENRE_COTE_LINEAIRE] == 4 ? 2 : 0;
        else
            c->type_cote_specif = istate[IS_CAS_COTE_REFERENCE] == 1 ? 4 : 3;
        c->type_cote_format = istate[IS_FORMAT_COTE_LINEAIRE] == 2 ? 1 : istate[IS_FORMAT_COTE_LINEAIRE] == 3 ? 2 : 0;
        c->norme = notation();
        break;
    case 21:
        // 0 stands for a diameter and 1 for a radius, as the choice of prefix below confirms.
        c->type_cote_specif = istate[IS_DIAMETRE_OU_RAYON_COTE] == 2 ? 0 : 1;
        // The two switches make one number: 0 or 2 without the first, 1 or 3 with it. Format 2
        // also requires a radius; for a diameter the second switch is ignored there.
        if (!bstate[BS_COTE_RAYON_CONGE]) {
            c->type_cote_format = c->type_cote_specif == 1 && bstate[BS_COTE_FORMAT_2_OU_3] ? 2 : 0;
        } else {
            c->type_cote_format = bstate[BS_COTE_FORMAT_2_OU_3] ? 3 : 1;
            // Formats 1 and 3 force a fixed text angle of 0, whatever angle the common part had
            // set.
            c->flag_texte |= 2;
            c->anglet = 0;
        }
        c->norme = notation();
        prefixe_standard(c, c->type_cote_specif != 0);
        break;
    case 22:
        c->type_cote_specif = istate[IS_GENRE_COTE_ANGULAIRE] == 2 ? 1 : 0;
        // Choices 2 to 5 become 12 to 15, and another choice 11, which keeps them apart from the
        // results of notation().
        c->norme = istate[IS_NORME_COTE] >= 2 && istate[IS_NORME_COTE] <= 5 ? istate[IS_NORME_COTE] + 10 : 11;
        c->type_cote_format = istate[IS_FORMAT_COTE_ANGULAIRE] == 2 ? 1 : 0;
        break;
    case 23:
        c->type_cote_specif = istate[IS_GENRE_COTE_AXIALE] == 2 ? 1 : 0;
        c->type_cote_format = istate[IS_FORMAT_COTE_AXIALE] >= 2 && istate[IS_FORMAT_COTE_AXIALE] <= 4 ? istate[IS_FORMAT_COTE_AXIALE] - 1 : 0;
        c->norme = notation();
        prefixe_standard(c, c->type_cote_specif == 1);
        break;
    case 24:
        // Profile dimensions discard the line flags, offsets and arrow size just read from the
        // panel, and both arrows become form 1.
        c->flag_trait = 0;
        c->offset_attache = c->offset_ligne_cote = c->offset_retrait = 0;
        c->tailfleche = 0;
        c->typfleche1 = c->typfleche2 = 1;
        c->type_cote_specif = istate[IS_GENRE_COTE_PROFIL] == 2 ? 1 : 0;
        c->type_cote_format = 0;
        c->norme = notation();
        break;
    default:
        break;
    }
}

// The way back from specifique_etat, for the items that state_cote_type_specif does not restore.
void specifique_transfert(const COTATION* c)
{
    switch (c->type_cote_general) {
    case 20:
        istate[IS_FORMAT_COTE_LINEAIRE] = c->type_cote_format == 1 ? 2 : c->type_cote_format == 2 ? 3 : 1;
        break;
    case 21:
        istate[IS_DIAMETRE_OU_RAYON_COTE] = c->type_cote_specif == 0 ? 2 : 1;
        // Undoes the numbering of specifique_etat: 3 sets both switches, 1 the first and 2 the
        // second.
        bstate[BS_COTE_RAYON_CONGE] = c->type_cote_format == 3 || c->type_cote_format == 1;
        bstate[BS_COTE_FORMAT_2_OU_3] = c->type_cote_format == 3 || c->type_cote_format == 2;
        break;
    case 22:
        istate[IS_FORMAT_COTE_ANGULAIRE] = c->type_cote_format == 1 ? 2 : 1;
        break;
    case 23:
        istate[IS_GENRE_COTE_AXIALE] = c->type_cote_specif == 1 ? 2 : 1;
        istate[IS_FORMAT_COTE_AXIALE] = c->type_cote_format >= 1 && c->type_cote_format <= 3 ? c->type_cote_format + 1 : 1;
        break;
    case 24:
        istate[IS_GENRE_COTE_PROFIL] = c->type_cote_specif == 1 ? 2 : 1;
        istate[IS_JUSTIFICATION_COTE_PROFIL] = c->justif == 4 ? 2 : 1;
        break;
    default:
        break;
    }
}

}  // namespace

int initialise_cotation(COTATION* cote)
{
    // The kind must be set before init_state_cotation, which ends with a switch on it. For kind 20
    // that step also replaces the variant set on the next line.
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
    // Null pointers and zero counts mark the drawing tables as not yet allocated.
    cote->tab_bit = nullptr;
    cote->tab_seg = cote->tab_arc = cote->tab_pnt = cote->tab_reel = nullptr;
    cote->nb_seg = cote->nb_arc = cote->nb_pnt = 0;
    cote->tab_ch80 = cote->tab_ch20 = nullptr;
    return 0;
}

int initialise_elt_cotation(ELT_COTATION* elt)
{
    // -1 marks both the type and the plane as not yet known.
    elt->typdef = -1;
    elt->nplan = -1;
    init_triplet(&elt->trip);
    memset(elt->fca, 0, sizeof elt->fca);
    memset(elt->fcaproj, 0, sizeof elt->fcaproj);
    return 0;
}

// Choices 2 to 12 become forms 1 to 11, and another choice gives 0. init_state_cotation then adds
// 50, 100 or both.
int init_state_fleche(int istate_fleche)
{
    return istate_fleche >= 2 && istate_fleche <= 12 ? istate_fleche - 1 : 0;
}

int transfert_state_fleche(int typ_fleche)
{
    // The remainder removes the added 50 and 100: choice 8 is stored as 7, or 157 with both
    // additions, and 157 % 50 is 7, which gives choice 8 again.
    const int forme = typ_fleche % 50;
    return forme >= 1 && forme <= 11 ? forme + 1 : 1;
}

int init_state_cotation(COTATION* cote)
{
    // Under the element editor these five attributes stay as the caller filled them, so
    // reinjecte_state_cotation keeps those read from the dimension.
    if (get_nofo_courant() != NOFO_EDITION) {
        cote->trait = istate[IS_TRAIT];
        cote->couleur = istate[IS_COULEUR];
        cote->groupe = istate[IS_GROUPE];
        cote->couche = istate[IS_COUCHE];
        cote->niveau = istate[IS_MATERIAU];
    }
    cote->nplan = istate[IS_PLAN_ACTIF];
    cote->altitude = rstate[RS_ALTITUDE];
    // Must be zeroed here, as `bit` only adds.
    cote->flag_trait = 0;
    bit(cote->flag_trait, 1, bstate[BS_COTE_TRAIT_BIT1]);
    bit(cote->flag_trait, 2, bstate[BS_COTE_TRAIT_BIT2]);
    bit(cote->flag_trait, 4, bstate[BS_COTE_TRAIT_BIT4]);
    bit(cote->flag_trait, 8, bstate[BS_COTE_TRAIT_BIT8]);
    bit(cote->flag_trait, 16, bstate[BS_COTE_TRAIT_BIT16]);
    cote->offset_attache = rstate[RS_DECALAGE_ATTACHE_COTE];
    cote->offset_ligne_cote = rstate[RS_DECALAGE_LIGNE_COTE];
    cote->offset_retrait = rstate[RS_DECALAGE_RETRAIT_COTE];
    cote->tailfleche = rstate[RS_TAILLE_FLECHE_COTE];
    cote->typfleche1 = init_state_fleche(istate[IS_FLECHE1_COTE]);
    cote->typfleche2 = init_state_fleche(istate[IS_FLECHE2_COTE]);
    // The addition applies to both arrows alike; transfert_state_cotation therefore sets its
    // switches if either arrow carries it.
    const int plus = (bstate[BS_COTE_FLECHE_PLUS50] ? 50 : 0) + (bstate[BS_COTE_FLECHE_PLUS100] ? 100 : 0);
    cote->typfleche1 += plus;
    cote->typfleche2 += plus;
    cote->nb_car_ap = istate[IS_DECIMALES_COTE];
    cote->flag_texte = 0;
    copie80(cote->prfx, sstate[24]);
    copie80(cote->cotnom, sstate[25]);
    char nom[LONG_SSTATE];
    // Bit 1 says that the user typed a text of his own; blanks alone do not count.
    if (str_trim(nom, sstate[25]) > 0)
        cote->flag_texte |= 1;
    copie80(cote->sufx, sstate[26]);
    cote->tl1 = rstate[RS_COTE_TL1];
    cote->tl2 = rstate[RS_COTE_TL2];
    // Bit 2 means a fixed text angle. It is set in advance with angle 0, which is mode 2; mode 3
    // makes it a right angle, mode 4 converts the panel's degrees, and another mode removes the
    // bit.
    cote->flag_texte |= 2;
    cote->anglet = 0;
    if (istate[IS_MODE_ANGLE_TEXTE_COTE] == 3)
        cote->anglet = PI / 2;
    else if (istate[IS_MODE_ANGLE_TEXTE_COTE] == 4)
        cote->anglet = rstate[RS_ANGLE_TEXTE_COTE] * PI / 180;
    else if (istate[IS_MODE_ANGLE_TEXTE_COTE] != 2)
        cote->flag_texte &= ~2;
    bit(cote->flag_texte, 4, bstate[BS_COTE_TEXTE_BIT4]);
    bit(cote->flag_texte, 8, bstate[BS_COTE_TEXTE_BIT8]);
    bit(cote->flag_texte, 16, bstate[BS_COTE_TEXTE_BIT16]);
    bit(cote->flag_texte, 32, bstate[BS_COTE_TEXTE_BIT32]);
    cote->justif = choix_borne(istate[IS_JUSTIFICATION_COTE], 2, 8);
    // The record's shift is the panel's moved away from the line by half the text height.
    const double d = rstate[RS_DECALAGE_TEXTE_COTE];
    // With a height of 3, a panel shift of 2 is stored as 3.5 and -2 as -3.5. A shift below tolmC
    // becomes exactly 0, which transfert_state_cotation tests for.
    cote->dy = std::fabs(d) < tolmC ? 0 : d < 0 ? d - rstate[RS_HAUTEUR_TEXTE_COTE] / 2 : d + rstate[RS_HAUTEUR_TEXTE_COTE] / 2;
    cote->hautc = rstate[RS_HAUTEUR_TEXTE_COTE];
    cote->ratiot = rstate[RS_RAPPORT_TEXTE_COTE];
    cote->inclint = rstate[RS_INCLINAISON_COTE] * PI / 180;
    cote->typcadre = choix_borne(istate[IS_CADRE_COTE], 2, 7);
    cote->couleurt = istate[IS_COULEUR];
    copie80(cote->nom_font, sstate[14]);
    // Last, because it may replace offsets, arrows, text angle and prefix set above.
    specifique_etat(cote);
    return 0;
}

// Restores the panel items that decide the variant. It is separate from the full transfer so that
// reinjecte_state_cotation can set them without touching the rest of the panel.
int state_cote_type_specif(COTATION* cote)
{
    switch (cote->type_cote_general) {
    case 20:
        if (cote->type_cote_specif == 4 || cote->type_cote_specif == 3) {
            bstate[BS_COTE_LIN_REFERENCE] = 1;
            // The reverse of specifique_etat: 4 comes from case 1, 3 from the other case.
            istate[IS_CAS_COTE_REFERENCE] = cote->type_cote_specif == 4 ? 1 : 2;
        } else {
            bstate[BS_COTE_LIN_REFERENCE] = 0;
            istate[IS_GENRE_COTE_LINEAIRE] = cote->type_cote_specif == 1 ? 3 : cote->type_cote_specif == 2 ? 4 : 2;
        }
        break;
    case 21:
        bstate[BS_COTE_RAYON_CONGE] = cote->type_cote_format == 1 || cote->type_cote_format == 3;
        break;
    case 22:
        istate[IS_GENRE_COTE_ANGULAIRE] = cote->type_cote_specif == 1 ? 2 : 1;
        break;
    default:
        break;
    }
    return 0;
}

// Copies a dimension into the panel state, reversing the conversions of init_state_cotation:
// radians become degrees again and values counted from 0 become choices counted from 1.
int transfert_state_cotation(COTATION* cote)
{
    istate[IS_COULEUR] = cote->couleur;
    istate[IS_TRAIT] = cote->trait;
    istate[IS_COUCHE] = cote->couche;
    istate[IS_GROUPE] = cote->groupe;
    istate[IS_MATERIAU] = cote->niveau;
    istate[IS_PLAN_ACTIF] = cote->nplan;
    rstate[RS_ALTITUDE] = cote->altitude;
    bstate[BS_COTE_TRAIT_BIT1] = (cote->flag_trait & 1) != 0;
    bstate[BS_COTE_TRAIT_BIT2] = (cote->flag_trait & 2) != 0;
    bstate[BS_COTE_TRAIT_BIT4] = (cote->flag_trait & 4) != 0;
    bstate[BS_COTE_TRAIT_BIT8] = (cote->flag_trait & 8) != 0;
    bstate[BS_COTE_TRAIT_BIT16] = (cote->flag_trait & 16) != 0;
    rstate[RS_DECALAGE_ATTACHE_COTE] = cote->offset_attache;
    rstate[RS_DECALAGE_LIGNE_COTE] = cote->offset_ligne_cote;
    rstate[RS_DECALAGE_RETRAIT_COTE] = cote->offset_retrait;
    rstate[RS_TAILLE_FLECHE_COTE] = cote->tailfleche;
    istate[IS_FLECHE1_COTE] = transfert_state_fleche(cote->typfleche1);
    istate[IS_FLECHE2_COTE] = transfert_state_fleche(cote->typfleche2);
    bstate[BS_COTE_FLECHE_PLUS100] = cote->typfleche1 >= 100 || cote->typfleche2 >= 100;
    // The 100 has to be taken off before the test for 50: 157 leaves 57 and sets both switches,
    // while 107 leaves 7 and sets just the first.
    const int moins = bstate[BS_COTE_FLECHE_PLUS100] ? 100 : 0;
    bstate[BS_COTE_FLECHE_PLUS50] = cote->typfleche1 - moins >= 50 || cote->typfleche2 - moins >= 50;
    istate[IS_DECIMALES_COTE] = cote->nb_car_ap;
    snprintf(sstate[24], LONG_SSTATE, "%s", cote->prfx);
    snprintf(sstate[25], LONG_SSTATE, "%s", cote->cotnom);
    snprintf(sstate[26], LONG_SSTATE, "%s", cote->sufx);
    rstate[RS_COTE_TL1] = cote->tl1;
    rstate[RS_COTE_TL2] = cote->tl2;
    // Starts from the free angle. A record with bit 2 comes back as mode 4, so a right angle
    // chosen with mode 3 returns as mode 4 with 90 degrees.
    istate[IS_MODE_ANGLE_TEXTE_COTE] = 1;
    rstate[RS_ANGLE_TEXTE_COTE] = 0;
    if (cote->flag_texte & 2) {
        istate[IS_MODE_ANGLE_TEXTE_COTE] = 4;
        rstate[RS_ANGLE_TEXTE_COTE] = cote->anglet * 180 / PI;
    }
    bstate[BS_COTE_TEXTE_BIT4] = (cote->flag_texte & 4) != 0;
    bstate[BS_COTE_TEXTE_BIT8] = (cote->flag_texte & 8) != 0;
    bstate[BS_COTE_TEXTE_BIT16] = (cote->flag_texte & 16) != 0;
    bstate[BS_COTE_TEXTE_BIT32] = (cote->flag_texte & 32) != 0;
    istate[IS_JUSTIFICATION_COTE] = cote->justif >= 1 && cote->justif <= 7 ? cote->justif + 1 : 1;
    rstate[RS_HAUTEUR_TEXTE_COTE] = cote->hautc;
    // Takes off the half height added on the way in: 3.5 with a height of 3 gives 2 again. Exactly
    // 0 is left alone, since no half height was added to it.
    rstate[RS_DECALAGE_TEXTE_COTE] = cote->dy == 0 ? 0 : cote->dy < 0 ? cote->dy + cote->hautc / 2 : cote->dy - cote->hautc / 2;
    rstate[RS_RAPPORT_TEXTE_COTE] = cote->ratiot;
    rstate[RS_INCLINAISON_COTE] = cote->inclint * 180 / PI;
    rstate[RS_COTE_DOU0] = cote->dou[0];
    rstate[RS_COTE_DOU1] = cote->dou[1];
    rstate[RS_COTE_DX] = cote->dx;
    istate[IS_COTE_MOD0] = cote->mod0;
    istate[IS_COTE_MOD1] = cote->mod1;
    istate[IS_CADRE_COTE] = cote->typcadre >= 1 && cote->typcadre <= 6 ? cote->typcadre + 1 : 1;
    snprintf(sstate[14], LONG_SSTATE, "%s", cote->nom_font);
    const int n = cote->norme;
    // The number alone tells which item it came from. From 11 to 15 it is an angular norm, 13
    // giving choice 3, and the notation items keep their values.
    if (n >= 1 && n <= 9) {
        istate[IS_GENRE_NOTATION_COTE] = 2;
        istate[IS_NOTATION_COTE] = n;
    } else if (n == 10) {
        istate[IS_GENRE_NOTATION_COTE] = 3;
    } else if (n >= 11 && n <= 15) {
        istate[IS_NORME_COTE] = n - 10;
    } else if (n == 16) {
        istate[IS_GENRE_NOTATION_COTE] = 4;
    } else {
        istate[IS_GENRE_NOTATION_COTE] = 1;
        istate[IS_NORME_COTE] = 1;
    }
    state_cote_type_specif(cote);
    specifique_transfert(cote);
    return 0;
}

int ecriture_state_cotation(char* adr, char* nfic)
{
    // The four tables list positions in the boolean, integer, real and text states, as plain
    // numbers. If a state item is renumbered, its entry here must follow; the counts follow by
    // themselves through std::size.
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
    // Gives the record defined values before the read.
    initialise_cotation(&c);
    if (lit_param_cote(ind, &c, &e1, &e2, &e3) != 0)
        return 0;
    switch (c.type_cote_general) {
    case 20:
        // The variant decides as well as the kind: a linear dimension of variant 3 or 4 gets 9075,
        // any other 9074. A failed read or an unknown kind gives 0.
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
    // Runs before the dimension is read, and its result is what the function returns on success; a
    // failed read returns 0 and leaves the panel's dimension items alone.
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

// Reads the stored dimension, replaces its settings with those of the panel and writes it back.
// Returns the typdef of the record, or 0 if the read or the write fails.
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
    // Locals carry the values into the call and back. They are copied to `elt` before the status
    // is tested, so `elt` is updated even when nothing was picked.
    int nplan = elt->nplan, p0 = elt->trip.p0, m0 = elt->trip.m0, p1 = elt->trip.p1, m1 = elt->trip.m1;
    int typdef = elt->typdef;
    const int statut = commun_point_mask(bstate[BS_ATTACHE], mask == 2 ? 4 : 10, fen, indelt, entree.xut, entree.yut,
                                         entree.iclav, entree.tabvn, elt->trip.pt, &trouve, &nplan, &p0, &m0, &p1,
                                         &m1, &typdef, &nbelt);
    elt->nplan = nplan;
    elt->trip.p0 = p0;
    elt->trip.m0 = m0;
    elt->trip.p1 = p1;
    elt->trip.m1 = m1;
    elt->typdef = typdef;
    // For other masks the picked point is enough; mask 1 also needs the geometry of a direction in
    // `elt->fca`.
    if (mask != 1 || !statut)
        return statut;
    // A reference direction: a straight element or the edge of a block.
    if (typdef == 5)
        return 0;
    const int t = l_type(p0);
    // Types 2 and 5 give the direction by their own geometry, so the element is loaded first and a
    // failed load refuses the pick.
    if (t == 2 || t == 5) {
        if (!lit_elt(p0))
            return 0;
        l_fca(elt->fca);
        return statut;
    }
    // For types 200 to 202 the mode m0 tells which edge was picked, and the pick is refused if
    // that edge cannot be read.
    if (t >= 200 && t <= 202)
        return lit_arete_modif(p0, m0, elt->fca) ? statut : 0;
    return 0;
}
