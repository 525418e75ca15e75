// Layer mosaic: the 256 layer numbers of one window as 16 x 16 switch cells of spreadsheet 2.
#include "ba_cou.h"

#include "ba_sta.h"
#include "bd_unx.h"
#include "io_fic.h"
#include "io_pan.h"
#include "io_tbl.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int TABLEUR = 2;
constexpr int COTE = 16;
constexpr int NB_NUMEROS = COTE * COTE;
// Longest text of a choice button.
constexpr int LONG_CHOIX = 19;

// Cell (r, c) stands for layer 16 r + c; its value is negated when the layer is used.
int valeur_cellule(int p, const char* occupees) { return occupees[p] == '1' ? -p : p; }

int fenetre() { return istate[IS_FENETRE_ACTIVE]; }
bool fenetre_valide() { return cv && fc && fenetre() >= 0 && fenetre() < NB_FENETRES_STATE; }

// The flag of layer p in the current mode; '1' when there is no window to read.
char drapeau(int p)
{
    if (!fenetre_valide()) return '1';
    return Visi ? cv[fenetre()][p] : fc[fenetre()][p];
}

// Setting layer p to v: visibility follows in visibility mode, search in both.
void affecte_couche(int p, char v)
{
    if (!fenetre_valide()) return;
    if (Visi) cv[fenetre()][p] = v;
    fc[fenetre()][p] = v;
}

// The state of cell p, changed only when it differs unless force.
void etat_cellule(int p, int etat, bool force = false)
{
    const int r = p / COTE, c = p % COTE;
    int actuel = -1;
    if (force || tbl_recup_etat_champ(r, c, &actuel) != 0 || actuel != etat) tbl_change_etat_champ(r, c, etat);
}

// Occupied layers: from the elements, the machining trajectories, or both.
void occupees(char* tc, bool geom, bool usi)
{
    memset(tc, '0', NB_NUMEROS);
    if (geom) trouve_couche_geom(tc);
    if (usi) trouve_couche_usi(tc);
}

void installe_choix()
{
    char textes[2][LONG_CHOIX + 1] = {};
    for (int i = 0; i < 2; ++i) {
        char lu[TAILLE_LIGNE_TEXTE * 2] = "";
        int longueur = 0;
        if (f_mess_menu_lire(0, 546 + i, lu, &longueur) != 0) lu[0] = 0;
        snprintf(textes[i], sizeof textes[i], "%.*s", LONG_CHOIX, lu);
    }
    char* choix[2] = {textes[0], textes[1]};
    tbl_change_boutons_choix_tbl(2, choix, Visi ? 1 : 2);
}

// Every layer set to v and every cell switched to match.
void tout(char v)
{
    for (int p = 0; p < NB_NUMEROS; ++p) {
        etat_cellule(p, v == '1' ? 1 : 0);
        affecte_couche(p, v);
    }
}

// Used layers on, the others off.
void selon(const char* tc)
{
    for (int p = 0; p < NB_NUMEROS; ++p) {
        const char v = tc[p] == '1' ? '1' : '0';
        etat_cellule(p, v == '1' ? 1 : 0);
        affecte_couche(p, v);
    }
}

void inverse()
{
    if (!fenetre_valide()) return;
    const int w = fenetre();
    for (int p = 0; p < NB_NUMEROS; ++p) {
        char& drap = Visi ? cv[w][p] : fc[w][p];
        const char v = drap == '1' ? '0' : '1';
        if (Visi) {
            cv[w][p] = fc[w][p] = v;
        } else {
            cv[w][p] = '1';
            fc[w][p] = v;
        }
        etat_cellule(p, v == '1' ? 1 : 0);
    }
}

void fonction(int indfonc)
{
    char tc[NB_NUMEROS];
    switch (indfonc) {
    case 0: tout('1'); break;
    case 1: tout('0'); break;
    case 2:
        occupees(tc, true, false);
        selon(tc);
        break;
    case 3:
        occupees(tc, false, true);
        selon(tc);
        break;
    case 4: inverse(); break;
    default: break;
    }
}

void choix(int ival)
{
    Visi = ival == 1 ? 1 : 0;
    if (!fenetre_valide()) return;
    const int w = fenetre();
    for (int p = 0; p < NB_NUMEROS; ++p) {
        if (Visi)
            fc[w][p] = cv[w][p];
        else
            cv[w][p] = '1';
        etat_cellule(p, drapeau(p) == '1' ? 1 : 0);
    }
}

// A whole row or column: decided by its first cell, every cell set.
void ligne_ou_colonne(int debut, int pas)
{
    const char v = drapeau(debut) == '1' ? '0' : '1';
    for (int k = 0; k < COTE; ++k) {
        const int p = debut + k * pas;
        etat_cellule(p, v == '1' ? 1 : 0, true);
        affecte_couche(p, v);
    }
}

int callback(TB_ACTION* act)
{
    if (act->ind != TABLEUR) return 0;
    tbl_select_tableur(TABLEUR);
    switch (act->quoi) {
    case TBL_QUOI_CHAMP:
        if (act->cell_type == 1 && act->memlig >= 0 && act->memlig < COTE && act->indcol >= 0 && act->indcol < COTE) {
            const int p = COTE * act->memlig + act->indcol;
            act->ival = act->ival != 0 ? 0 : 1;
            affecte_couche(p, act->ival ? '1' : '0');
        }
        break;
    case TBL_QUOI_FONCTION: fonction(act->indfonc); break;
    case TBL_QUOI_CHOIX: choix(act->ival); break;
    case TBL_QUOI_LIGNE:
        if (act->memlig >= 0 && act->memlig < COTE) ligne_ou_colonne(COTE * act->memlig, 1);
        break;
    case TBL_QUOI_COLONNE:
        if (act->indcol >= 0 && act->indcol < COTE) ligne_ou_colonne(act->indcol, COTE);
        break;
    default: break;
    }
    return 0;
}

}  // namespace

int affiche_couches(int, int)
{
    if (!bstate) return 0;
    if (!bstate[BS_COUCHES_PAR_PANEL]) {
        if (tbl_tableur_ouvert(TABLEUR))
            tbl_retrace_tableur(TABLEUR);
        else
            affiche_mosaique_couches();
    } else if (!panel_ouvert_ref(4)) {
        affiche_panel_ref(4);
    }
    return 0;
}

int affiche_mosaique_couches(void)
{
    int colonnes[COTE], fonctions[5];
    for (int i = 0; i < COTE; ++i) colonnes[i] = i;
    for (int i = 0; i < 5; ++i) fonctions[i] = i;
    if (tbl_alloue_tableur(TABLEUR, COTE, COTE, colonnes, 5, fonctions) != 0) return 0;
    for (int c = 0; c < COTE; ++c) {
        char titre[12];
        snprintf(titre, sizeof titre, "%d", c + 1);
        tbl_affecte_titre_colonne(c, titre);
    }
    char tc[NB_NUMEROS];
    occupees(tc, true, true);
    for (int p = 0; p < NB_NUMEROS; ++p) {
        tbl_e_ent(p / COTE, p % COTE, valeur_cellule(p, tc));
        tbl_change_etat_champ(p / COTE, p % COTE, drapeau(p) == '1' ? 1 : 0);
    }
    installe_choix();
    tbl_affiche_fenetre_tableur(callback);
    return 0;
}

int raj_mosaique_couches(void)
{
    if (!tbl_tableur_ouvert(TABLEUR)) return 0;
    tbl_select_tableur(TABLEUR);
    char tc[NB_NUMEROS];
    occupees(tc, true, true);
    for (int p = 0; p < NB_NUMEROS; ++p) {
        const int r = p / COTE, c = p % COTE;
        int v = 0;
        if (tbl_l_ent(r, c, &v) == 0 && v != valeur_cellule(p, tc)) tbl_e_ent(r, c, valeur_cellule(p, tc));
        etat_cellule(p, drapeau(p) == '1' ? 1 : 0);
    }
    return 0;
}
