// Staircase model: the element list, the parameter checks and the solving of the heights, the
// materials of the components, the history record and its transfer to and from the dialog.
#include "ge_esc.h"

#include "ba_mat.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_blo.h"
#include "ge_cmd.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_pan.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// The component codes: 0 to 14 belong to the composed staircase, 15 and 31 to the helical and
// spiral one. nbelem is also the size handed to the allocator, so the two must change together,
// through taille_liste.
int* elem = nullptr;
int nbelem = 0;
// Material numbers of components 1, 2 and 3 as istate[IS_COMPOSANT_ESCALIER] numbers them. They
// are kept in integer slots 15 to 17 of the history record.
int compositem = 0, compositecm = 0, compositel = 0;
// escalier_edition is 1 from the moment a record has been loaded into the dialog until it has been
// written back.
int escalier_edition = 0, nofo_preced = 0;
TRIPLET tri0, tri1, tri2;
// Lengths of the two outlines handed to ecrit_escalier_depuis_state, which ignores a length when
// its pointer is null.
int nbctg = 0, nbctd = 0;

namespace {

// Holds 93 or 94 and nothing else; it decides which of the two step-count flags the calculations
// look at.
int which_panel = 93;

// Fixed integers and reals of a history record. The component codes follow the fixed integers, so
// the first one sits in slot 26.
constexpr int NB_ENT_FIXES = 26, NB_DOU = 14;

void redisplay_r(int item) { reaffiche_un_item_panels(FAM_RSTATE, item); }
void redisplay_i(int item) { reaffiche_un_item_panels(FAM_ISTATE, item); }

// The list resized to n entries (the first kept); false when memory is short, the list kept.
bool taille_liste(int n)
{
    if (n <= 0) {
        freeC(elem, unsigned(nbelem) * sizeof(int));
        elem = nullptr;
        nbelem = 0;
        return true;
    }
    // nbelem still holds the old size here and changes only after success. Added entries are not
    // initialised, so the caller must fill them.
    void* p = elem ? reallocC(elem, unsigned(nbelem) * sizeof(int), unsigned(n) * sizeof(int))
                   : mallocC(unsigned(n) * sizeof(int));
    if (!p) return false;
    elem = static_cast<int*>(p);
    nbelem = n;
    return true;
}

// A riser must exceed the tread thickness, or may equal it when there is no riser board, and must
// not exceed the floor height. With treads of 40, a riser of 40 passes only without the board.
bool riser_acceptable(double r, double H)
{
    const double ep = rstate[RS_ESC_EPAISSEURM];
    return r > 0 && (r > ep || (r == ep && !bstate[BS_ESC_CONTREMARCHE])) && r <= H;
}

void rafraichit_liste()
{
    maj_liste_state(11);
    reaffiche_un_item_panels(FAM_LSTATE, 11);
}

}  // namespace

int esc_panel_courant(void) { return which_panel; }
void esc_change_panel(int panel) { which_panel = panel == 94 ? 94 : 93; }

// Solves riser, step count and floor height from n, h and H, according to how many of the three
// are flagged as imposed. It returns 1 once the riser and the stride are set, 0 when no acceptable
// riser is found.
int calcul_composants(int n, double h, double H)
{
    const int s = which_panel == 93 ? bstate[BS_ESC_NBM_COMPO] : bstate[BS_ESC_NBM_SPIRHELIC];
    const int k = (bstate[BS_ESC_HAUTEURSOL] != 0) + (s != 0) + (bstate[BS_ESC_HAUTEURM] != 0);
    if (n <= 0 || h < 0 || H < 0) return 0;
    bool ok = false;
    // With all three imposed, h is ignored and the riser follows from the other two: 2800 over 16
    // steps gives 175.
    if (k == 3) {
        const double r = H / n;
        if (!riser_acceptable(r, H)) return 0;
        rstate[RS_ESC_HAUTM] = r;
        ok = true;
    }
    // Steps and riser are imposed, so the floor height is the result: 16 steps of 175 give 2800.
    if (!ok && k == 2 && !bstate[BS_ESC_HAUTEURSOL]) {
        if (h <= 0) return 0;
        const double Hn = n * h;
        if (h <= Hn) {
            rstate[RS_ESC_HAUTSOLSOL] = Hn;
            redisplay_r(185);
            rstate[RS_ESC_HAUTM] = h;
            ok = true;
        }
    }
    if (!ok && k == 2) {
        bool fait = false;
        if (!s) {
            // Height and riser imposed: the steps follow; a riser of 0 cannot divide.
            if (h <= 0) return 0;
            // The count is rounded down, so the corrected riser is never below the one asked for:
            // 2800 / 180 gives 15 steps and a riser of 186.67.
            const int n2 = int(H / h);
            if (n2 > 0) {
                if (which_panel == 94) {
                    // Length of one step along a circle 500 units, scaled by the unit coefficient,
                    // outside the inner radius. It serves only as a check: with no turns it is 0
                    // and the case is refused.
                    const double pas = 2 * M_PI * rstate[RS_ESC_NBTOURS] * (500 * rstate[RS_COEF_UNITE] + rstate[RS_ESC_DIAMETREINT] / 2) / n2;
                    if (!(pas > 0)) return 0;
                    istate[IS_ESC_NBMARCHES_SPIRHELIC] = n2;
                }
                // The composed count is set on both panels, so on panel 94 the two counts agree.
                istate[IS_ESC_NBMARCHES_COMPO] = n2;
                const double r = H / n2;
                if (riser_acceptable(r, H)) {
                    rstate[RS_ESC_HAUTM] = r;
                    redisplay_i(194);
                    redisplay_i(240);
                    fait = true;
                }
            }
        }
        if (!fait) {
            // With k = 2 and the floor height imposed, this flag is set exactly when the step
            // count is free, so the riser attempt above has failed. Otherwise the step count is
            // imposed and H / n gives the riser.
            if (bstate[BS_ESC_HAUTEURM]) return 0;
            const double r = H / n;
            if (!riser_acceptable(r, H)) return 0;
            rstate[RS_ESC_HAUTM] = r;
        }
        ok = true;
    }
    // With a single flag set, whichever it is, the given riser is taken as it stands. With none
    // set, the function ends with 0.
    if (!ok && k == 1) {
        if (h <= 0) return 0;
        rstate[RS_ESC_HAUTM] = h;
        ok = true;
    }
    if (!ok) return 0;
    redisplay_r(186);
    // The stride is two risers plus one tread: 2 * 175 + 280 = 630.
    rstate[RS_ESC_FOULEE] = 2 * rstate[RS_ESC_HAUTM] + rstate[RS_ESC_LARGM];
    redisplay_r(216);
    return 1;
}

void esc_couple_drapeaux(void)
{
    // A reference, so the assignments below change the panel's own flag.
    int& s = which_panel == 93 ? bstate[BS_ESC_NBM_COMPO] : bstate[BS_ESC_NBM_SPIRHELIC];
    // Riser and step count cannot both be free: releasing the riser imposes the count, so at least
    // one of the two flags is set on return.
    if (!bstate[BS_ESC_HAUTEURM]) s = 1;
    if (!s) bstate[BS_ESC_HAUTEURM] = 1;
    if (!s && !bstate[BS_ESC_HAUTEURM]) bstate[BS_ESC_HAUTEURSOL] = 1;
}

int control_params_compo(void)
{
    // An empty list gets one entry of code 0, and a single code left by the helical panel is
    // turned into 0, so the composed staircase starts from a list of its own codes.
    if (nbelem == 0) esc_remplit_tab_elem(0, 0);
    else if (nbelem == 1 && elem[0] > 14) elem[0] = 0;
    if (!bstate[BS_ESC_LARGEUR]) return 391;
    if (!bstate[BS_ESC_LARGVOLEE]) return 392;
    if (rstate[RS_ESC_LONGM] < 0) return 394;
    if (rstate[RS_ESC_LARGM] < 0) return 393;
    if (bstate[BS_ESC_NBM_COMPO] && istate[IS_ESC_NBMARCHES_COMPO] < 0) return 404;
    return 0;
}

int control_params_hel_spir(void)
{
    // The helical and spiral kinds use a list of one code: 15 with linked diameters, 31 without.
    // Both are above 14, which is how the record writer recognises the kind.
    if (taille_liste(1)) elem[0] = bstate[BS_ESC_DIAMETRES_LIES] ? 15 : 31;
    if (bstate[BS_ESC_DIAMEXT] && rstate[RS_ESC_DIAMETREEXT] <= 0) return 400;
    // Tested even when the outer diameter is not imposed; equal diameters are refused too.
    if (rstate[RS_ESC_DIAMETREEXT] <= rstate[RS_ESC_DIAMETREINT]) return 401;
    if (bstate[BS_ESC_NBTOUR] && rstate[RS_ESC_NBTOURS] <= 0) return 402;
    if (bstate[BS_ESC_NBM_SPIRHELIC] && istate[IS_ESC_NBMARCHES_SPIRHELIC] <= 0) return 404;
    return 0;
}

// Returns the number of the first message that applies, or 0. Form 751 adds the composed checks
// and 753 the helical ones; any other form gets just the common checks below, which look at most
// optional values only when their flag is on.
int control_params(int nofo)
{
    int r = 0;
    if (nofo == 751) r = control_params_compo();
    else if (nofo == 753) r = control_params_hel_spir();
    if (r) return r;
    if (rstate[RS_ESC_EPAISSEURM] < 0) return 395;
    if (rstate[RS_ESC_NEZM] < 0) return 396;
    if (bstate[BS_ESC_CONTREMARCHE] && rstate[RS_ESC_EPAISSEURCM] < 0) return 397;
    if ((bstate[BS_ESC_LIMON_BIT1] || bstate[BS_ESC_LIMON_BIT0]) && (rstate[RS_ESC_EPAISSEURLIMON] < 0 || rstate[RS_ESC_HAUTEURLIMON] < 0)) return 398;
    if ((bstate[BS_ESC_MAINC_BIT1] || bstate[BS_ESC_MAINC_BIT0]) && rstate[RS_ESC_HAUTEURMAINC] < 0) return 399;
    if (bstate[BS_ESC_HAUTEURSOL] && rstate[RS_ESC_HAUTSOLSOL] < 0) return 403;
    if (bstate[BS_ESC_HAUTEURM] && rstate[RS_ESC_HAUTM] < 0) return 368;
    return 0;
}

// 368 and 369 of group 0 are the plotter files' messages: the staircase's are in its own group.
void affiche_esc_err(int indice) { dispe(indice, indice == 368 || indice == 369 ? 7 : 0, 0); }

int esc_remplit_tab_elem(int val, int)
{
    // The two families of codes never share a list: a code above 14, whether arriving or already
    // last, empties the list first.
    if (nbelem > 0 && (val > 14 || elem[nbelem - 1] > 14)) taille_liste(0);
    // Two codes 0 never follow each other: adding 0 to the list 3, 0 removes the last entry and
    // puts it back, leaving 3, 0.
    if (nbelem > 0 && val == 0 && elem[nbelem - 1] == 0) taille_liste(nbelem - 1);
    if (!taille_liste(nbelem + 1)) return 8;
    elem[nbelem - 1] = val;
    if (val < 15) rafraichit_liste();
    return 0;
}

int esc_detruit_tab_elem(void)
{
    if (!elem || nbelem == 0 || !lcstate || !lcstate[11] || listate[11] <= 0) return 0;
    // Marks per entry make duplicate or out-of-range selections harmless to nb, which must be
    // exact for the comparison with nbelem below.
    std::vector<char> choisi(size_t(nbelem), 0);
    int nb = 0;
    for (int k = 0; k < listate[11]; k++) {
        const int i = lcstate[11][k];
        if (i >= 0 && i < nbelem && !choisi[size_t(i)]) choisi[size_t(i)] = 1, nb++;
    }
    if (nb == 0) return 0;
    // The list may not become empty this way: selecting all of it shows message 410 and changes
    // nothing.
    if (nb == nbelem) {
        affiche_esc_err(410);
        return 410;
    }
    std::vector<int> garde;
    for (int i = 0; i < nbelem; i++) {
        if (choisi[size_t(i)]) continue;
        // Removing what stood between two codes 0 would bring them together, so the second goes as
        // well: 0, 5, 0 without the 5 leaves a single 0.
        if (elem[i] == 0 && !garde.empty() && garde.back() == 0) continue;
        garde.push_back(elem[i]);
    }
    // Copied before shrinking, while elem still has its full size; garde has at least one entry
    // and fewer than nbelem.
    for (size_t i = 0; i < garde.size(); i++) elem[i] = garde[i];
    taille_liste(int(garde.size()));
    rafraichit_liste();
    return 0;
}

int escalier_maj_lst(void)
{
    // Freed with the old line count, so before that is reset. If the new block cannot be had, the
    // displayed list stays empty but consistent.
    freeC(lsstate[11], unsigned(lnstate[11]) * LONG_SSTATE);
    lsstate[11] = nullptr;
    lnstate[11] = 0;
    if (nbelem <= 0) return 0;
    auto* lignes = static_cast<char*>(mallocC(unsigned(nbelem) * LONG_SSTATE));
    if (!lignes) return 8;
    std::memset(lignes, 0, size_t(nbelem) * LONG_SSTATE);
    for (int i = 0; i < nbelem; i++) {
        // This changes the component list itself, not just its text.
        if (elem[i] > 14) elem[i] = 0;
        const int c = elem[i];
        // Codes 5 and 6 share the texts of codes 3 and 4, 1086 and 1087; the others follow 1083
        // directly, so code 7 reads 1090.
        const int numero = c == 5 ? 1086 : c == 6 ? 1087 : 1083 + c;
        char texte[1024] = "";
        int longueur = 0;
        // Without a readable text the line shows the code number.
        if (f_me_lire(0, numero, texte, &longueur) != 0 || !texte[0]) std::snprintf(texte, sizeof texte, "%d", c);
        char* ligne = lignes + size_t(i) * LONG_SSTATE;
        if (std::snprintf(ligne, LONG_SSTATE, "%s", texte) < 0) ligne[0] = 0;
    }
    lsstate[11] = lignes;
    lnstate[11] = nbelem;
    return 0;
}

int affecte_caracs_esc_materiaux(int no_m)
{
    switch (istate[IS_COMPOSANT_ESCALIER]) {
    case 1: compositem = no_m; break;
    case 2: compositecm = no_m; break;
    case 3: compositel = no_m; break;
    default: break;
    }
    return 0;
}

// Makes the component's material the current one, the reverse of affecte_caracs_esc_materiaux. An
// unknown number leaves the material alone, yet lists 3 and 4 are still rebuilt.
int maj_mat_esc(int no)
{
    if (no == 1) istate[IS_MATERIAU] = compositem;
    else if (no == 2) istate[IS_MATERIAU] = compositecm;
    else if (no == 3) istate[IS_MATERIAU] = compositel;
    materiau_maj_lst(3);
    materiau_maj_lst(4);
    return 0;
}

int affecte_ind_mat(void)
{
    if (istate[IS_COMPOSANT_ESCALIER] == 1) istate[IS_MATERIAU] = compositem;
    else if (istate[IS_COMPOSANT_ESCALIER] == 2) istate[IS_MATERIAU] = compositecm;
    else if (istate[IS_COMPOSANT_ESCALIER] == 3) istate[IS_MATERIAU] = compositel;
    return 0;
}

int desalloue_escaliers(void)
{
    taille_liste(0);
    return 0;
}

// Creates an element of type 50 and puts all its parameters in its history record. Returns 0 with
// the element number in *noelt, or 6 when the counts are negative or the element or its record
// cannot be made.
int ecrit_escalier_geom_new(int ajoutbdd, const TRIPLET* ctg, int nctg, const TRIPLET* ctd, int nctd, int ctt,
                            double largm, int largeur, double longm, int largvolee, int nbmarches_compo,
                            int nbm_compo, int nbmarches_spirhelic, int nbm_spirhelic, double hautm, int hauteurm,
                            double epaisseurm, double nezm, double epaisseurcm, double hautsolsol, int hauteursol,
                            double diametreext, int diamext, double diametreint, double nbtours, int nbtour,
                            double epaisseurlimon, double hauteurlimon, int limon, double hauteurmainc, int mainc,
                            TRIPLET t0, TRIPLET t1, TRIPLET t2, int nplan, int couleur, int couche, int trait,
                            int groupe, int cm, int ccm, int cl, const int* el, int nbel, int sens,
                            int type_creation, int justification, int type_altitude, double altitude_base_forcee,
                            int* noelt)
{
    if (nctg < 0 || nctd < 0 || nbel < 0) return 6;
    compact_elt();
    if (!element_a_ecrire_geo(ajoutbdd, noelt)) return 6;
    const int n = *noelt;
    if (n <= 0 || n >= MAXELT_gen) return 6;
    e_plan(nplan, n);
    e_couche(couche, n);
    e_type(50, n);
    e_color(couleur, n);
    e_trait(trait, n);
    e_groupe(groupe, n);
    const int nbtri = nctg + nctd + 3;
    if (!cre_his(n) || !all_ent_his(nbel + NB_ENT_FIXES, n) || !all_dou_his(NB_DOU, n) || !all_tri_his(nbtri, n))
        return 6;
    // Positions are the record's format: affecte_state_escalier and reinjecte_state_escalier
    // address these slots by number, so a value cannot move here alone. Slot 0 is 753 for a
    // helical or spiral list, 752 otherwise.
    const int ent[NB_ENT_FIXES] = {nbel > 0 && el[0] >= 15 ? 753 : 752, 752, nbtri, limon, mainc, largeur, largvolee,
                                   nbmarches_compo, nbm_compo, hauteurm, hauteursol, diamext, nbtour, nctg, nctd, cm,
                                   ccm, cl, ctt, nbel, nbmarches_spirhelic, nbm_spirhelic, sens, type_creation,
                                   justification, type_altitude};
    for (int i = 0; i < NB_ENT_FIXES; i++) e_ent_his(i, ent[i], n);
    for (int i = 0; i < nbel; i++) e_ent_his(NB_ENT_FIXES + i, el[i], n);
    const double dou[NB_DOU] = {largm,       longm,   hautm,          epaisseurm,   epaisseurcm,
                                hautsolsol,  diametreext, nbtours,    epaisseurlimon, hauteurlimon,
                                hauteurmainc, nezm,   diametreint,    altitude_base_forcee};
    for (int i = 0; i < NB_DOU; i++) e_dou_his(i, dou[i], n);
    // The three reference triplets come first, then ctg, then ctd. With 4 points in ctg, ctd
    // starts at slot 7, so slots 13 and 14, holding both counts, are needed to separate them.
    e_tri_his(0, t0, n);
    e_tri_his(1, t1, n);
    e_tri_his(2, t2, n);
    for (int i = 0; i < nctg; i++) e_tri_his(3 + i, ctg[i], n);
    for (int i = 0; i < nctd; i++) e_tri_his(3 + nctg + i, ctd[i], n);
    return 0;
}

int ecrit_escalier_depuis_state(int ajoutbdd, const TRIPLET* ctg, const TRIPLET* ctd, int ctt, int* noelt)
{
    // The stringer and handrail flags are packed in pairs as 2 * bit1 + bit0. A staircase without
    // riser boards is stored with a board thickness of 0, and the loader derives the flag from
    // that.
    return ecrit_escalier_geom_new(
        ajoutbdd, ctg, ctg ? nbctg : 0, ctd, ctd ? nbctd : 0, ctt, rstate[RS_ESC_LARGM], bstate[BS_ESC_LARGEUR], rstate[RS_ESC_LONGM], bstate[BS_ESC_LARGVOLEE],
        istate[IS_ESC_NBMARCHES_COMPO], bstate[BS_ESC_NBM_COMPO], istate[IS_ESC_NBMARCHES_SPIRHELIC], bstate[BS_ESC_NBM_SPIRHELIC], rstate[RS_ESC_HAUTM], bstate[BS_ESC_HAUTEURM], rstate[RS_ESC_EPAISSEURM], rstate[RS_ESC_NEZM],
        bstate[BS_ESC_CONTREMARCHE] ? rstate[RS_ESC_EPAISSEURCM] : 0, rstate[RS_ESC_HAUTSOLSOL], bstate[BS_ESC_HAUTEURSOL], rstate[RS_ESC_DIAMETREEXT], bstate[BS_ESC_DIAMEXT], rstate[RS_ESC_DIAMETREINT], rstate[RS_ESC_NBTOURS],
        bstate[BS_ESC_NBTOUR], rstate[RS_ESC_EPAISSEURLIMON], rstate[RS_ESC_HAUTEURLIMON], 2 * (bstate[BS_ESC_LIMON_BIT1] != 0) + (bstate[BS_ESC_LIMON_BIT0] != 0), rstate[RS_ESC_HAUTEURMAINC],
        2 * (bstate[BS_ESC_MAINC_BIT1] != 0) + (bstate[BS_ESC_MAINC_BIT0] != 0), tri0, tri1, tri2, istate[IS_PLAN_ACTIF], istate[IS_COULEUR], istate[IS_COUCHE], istate[IS_TRAIT],
        istate[IS_GROUPE], compositem, compositecm, compositel, elem, nbelem, !bstate[BS_ESC_SENS_INVERSE], bstate[BS_ESC_TYPE_CREATION], bstate[BS_ESC_JUSTIFICATION],
        bstate[BS_TYPE_ALTITUDE], rstate[RS_ALTITUDE], noelt);
}

int affecte_state_escalier(int elt)
{
    // The general attributes are loaded before the record is checked, so they are already in the
    // dialog when 119 is returned.
    const int r = affecte_state_generales(elt);
    if (!tes_his(elt)) return 119;
    // A record shorter than its fixed part, or whose list count runs past its ints, is damaged.
    const int nent = tes_ent_his(elt);
    int nb = -1;
    if (nent >= NB_ENT_FIXES) l_ent_his(19, &nb, elt);
    if (nent < NB_ENT_FIXES || tes_dou_his(elt) < NB_DOU || nb < 0 || nb > nent - NB_ENT_FIXES) return 119;
    // State index for each real slot, in the order the writer used: slot 2, the riser, goes to
    // 186, and slot 13, the base altitude, to 2.
    const int reels[NB_DOU] = {187, 176, 186, 179, 181, 185, 177, 188, 182, 183, 184, 180, 178, 2};
    for (int i = 0; i < NB_DOU; i++) l_dou_his(i, &rstate[reels[i]], elt);
    int v = 0;
    l_ent_his(3, &v, elt);
    bstate[BS_ESC_LIMON_BIT1] = (v & 2) != 0, bstate[BS_ESC_LIMON_BIT0] = (v & 1) != 0;
    l_ent_his(4, &v, elt);
    bstate[BS_ESC_MAINC_BIT1] = (v & 2) != 0, bstate[BS_ESC_MAINC_BIT0] = (v & 1) != 0;
    const struct {
        int slot;
        int32_t* cible;
    } ints[] = {{5, &bstate[BS_ESC_LARGEUR]},  {6, &bstate[BS_ESC_LARGVOLEE]},  {7, &istate[IS_ESC_NBMARCHES_COMPO]}, {8, &bstate[BS_ESC_NBM_COMPO]},
                {9, &bstate[BS_ESC_HAUTEURM]},  {10, &bstate[BS_ESC_HAUTEURSOL]}, {11, &bstate[BS_ESC_DIAMEXT]}, {12, &bstate[BS_ESC_NBTOUR]},
                {20, &istate[IS_ESC_NBMARCHES_SPIRHELIC]}, {21, &bstate[BS_ESC_NBM_SPIRHELIC]}, {23, &bstate[BS_ESC_TYPE_CREATION]}, {24, &bstate[BS_ESC_JUSTIFICATION]},
                {25, &bstate[BS_TYPE_ALTITUDE]}};
    for (const auto& e : ints) {
        l_ent_his(e.slot, &v, elt);
        *e.cible = v;
    }
    l_ent_his(15, &compositem, elt);
    l_ent_his(16, &compositecm, elt);
    l_ent_his(17, &compositel, elt);
    l_ent_his(22, &v, elt);
    // The record holds the direction, the dialog its inverse.
    bstate[BS_ESC_SENS_INVERSE] = !v;
    bstate[BS_ESC_CONTREMARCHE] = rstate[RS_ESC_EPAISSEURCM] > 0;
    // Read aside first, so elem is overwritten only once it has the right size; if memory is short
    // the previous list remains.
    std::vector<int> lu(size_t(nb), 0);
    for (int i = 0; i < nb; i++) l_ent_his(NB_ENT_FIXES + i, &lu[size_t(i)], elt);
    if (taille_liste(nb))
        for (int i = 0; i < nb; i++) elem[i] = lu[size_t(i)];
    escalier_edition = 1;
    return r;
}

// Writes the dialog back into an existing record. Slots 0 to 2, 13, 14 and 18 and the triplets are
// left alone, so the kind and the outlines stay as they were created.
int reinjecte_state_escalier(int elt)
{
    const int r = reinjecte_state_generales_elt(elt);
    if (!tes_his(elt) || tes_ent_his(elt) < NB_ENT_FIXES || tes_dou_his(elt) < NB_DOU) return 119;
    const double dou[NB_DOU] = {rstate[RS_ESC_LARGM], rstate[RS_ESC_LONGM], rstate[RS_ESC_HAUTM], rstate[RS_ESC_EPAISSEURM], bstate[BS_ESC_CONTREMARCHE] ? rstate[RS_ESC_EPAISSEURCM] : 0,
                                rstate[RS_ESC_HAUTSOLSOL], rstate[RS_ESC_DIAMETREEXT], rstate[RS_ESC_NBTOURS], rstate[RS_ESC_EPAISSEURLIMON], rstate[RS_ESC_HAUTEURLIMON],
                                rstate[RS_ESC_HAUTEURMAINC], rstate[RS_ESC_NEZM], rstate[RS_ESC_DIAMETREINT], rstate[RS_ALTITUDE]};
    for (int i = 0; i < NB_DOU; i++) e_dou_his(i, dou[i], elt);
    // These ten values go to slots 3 to 12, in the writer's order.
    const int ent[] = {2 * (bstate[BS_ESC_LIMON_BIT1] != 0) + (bstate[BS_ESC_LIMON_BIT0] != 0),
                       2 * (bstate[BS_ESC_MAINC_BIT1] != 0) + (bstate[BS_ESC_MAINC_BIT0] != 0),
                       bstate[BS_ESC_LARGEUR], bstate[BS_ESC_LARGVOLEE], istate[IS_ESC_NBMARCHES_COMPO], bstate[BS_ESC_NBM_COMPO], bstate[BS_ESC_HAUTEURM], bstate[BS_ESC_HAUTEURSOL], bstate[BS_ESC_DIAMEXT],
                       bstate[BS_ESC_NBTOUR]};
    for (int i = 0; i < 10; i++) e_ent_his(3 + i, ent[i], elt);
    e_ent_his(15, compositem, elt);
    e_ent_his(16, compositecm, elt);
    e_ent_his(17, compositel, elt);
    const int fin[] = {istate[IS_ESC_NBMARCHES_SPIRHELIC], bstate[BS_ESC_NBM_SPIRHELIC], !bstate[BS_ESC_SENS_INVERSE], bstate[BS_ESC_TYPE_CREATION], bstate[BS_ESC_JUSTIFICATION], bstate[BS_TYPE_ALTITUDE]};
    for (int i = 0; i < 6; i++) e_ent_his(20 + i, fin[i], elt);
    // The count is written only after the integers have been resized; on failure the old count and
    // the old codes still match.
    if (rea_ent_his(nbelem + NB_ENT_FIXES, elt)) {
        e_ent_his(19, nbelem, elt);
        for (int i = 0; i < nbelem; i++) e_ent_his(NB_ENT_FIXES + i, elem[i], elt);
    }
    escalier_edition = 0;
    return r;
}
