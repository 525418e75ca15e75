// The catalogue file panel: a directory listed into the catalogue table, shown as panel list 7 in
// one of five layouts, restricted, sorted and selected by the user until validation or cancel.
#include "fi_tab.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_clc.h"
#include "ba_fic.h"
#include "ba_dev.h"
#include "ba_sys.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_loc.h"
#include "fi_abs.h"
#include "gr_ent.h"
#include "io_pan.h"
#include "x11_lst.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lists a directory into the table tab, formats its records as the text lines of a panel list, and
// runs that panel until the user validates or cancels. The selection lives in two places: bit 2 of
// etat with the rank ordre in the table, and the index array lcstate with its count listate.
// marque_fichier_catalog copies the array into the table and select_liste_catalog rebuilds the
// array from the table, so a change to one must be carried to the other. gere_page_nom fixes the
// order: prepare the widths, format the lines, preselect a name, run the panel, mark the records,
// then free the list.
constexpr int LISTE = 7;
constexpr int PANEL_FICHIERS = 8;
constexpr int PANEL_OPTIONS = 37;
constexpr int BOUTON_VALIDE = 581, BOUTON_ANNULE = 580, BOUTON_OPTIONS = 582;
constexpr int K_TEXTE = 1, K_DRAPEAU = 2, K_ENTIER = 3;

// State of one panel run, overwritten by the next.
uint8_t mode_affichage = 0;
// 1 for a single choice, 2 for several; prepare_page_catalog sets it.
uint8_t mode_selection = 1;
int8_t indice_icone = 0;
char rep_liste[256] = "";
char rep_icones[256] = "";
int16_t larg_nom = 0, larg_icone = 0;

const char* texte(const tabchar& t) { return t.str ? t.str : ""; }
// Bit 2 is the selection. Bit 1 of the same field is independent of it and is shown by ecrit_ligne
// as "C" or "X", so updates must leave it alone.
bool selectionne(const STRUCT_TAB_FIC& r) { return (r.etat & 2) != 0; }
char* ligne(int k) { return lsstate[LISTE] + k * LONG_SSTATE; }

// Copies a text into an 80-character state item; a text that does not fit leaves it empty, since a
// cut name would name another file.
void stocke(char* item, const char* t)
{
    // The comparison is strict to keep a place for the final zero: 79 characters fit, 80 do not.
    if (strlen(t) < LONG_SSTATE) strcpy(item, t);
    else item[0] = 0;
}

bool vide_apres_trim(const char* t)
{
    while (*t == ' ' || *t == '\t') ++t;
    return *t == 0;
}

void libere_select()
{
    // The size given back is computed from listate, so the count must still be the allocated one
    // here and is reset only afterwards.
    if (lcstate[LISTE]) freeC(lcstate[LISTE], unsigned(listate[LISTE]) * 4u);
    lcstate[LISTE] = nullptr;
    listate[LISTE] = 0;
}

// The layout of the lines, from the layout mode and the layout choice istate 59.
int choix_disposition()
{
    // Mode 0 has a single layout, whatever choice is stored. In the other modes choice 2 gives
    // layout 1 if the mode is 2 and layout 2 otherwise.
    if (mode_affichage == 0) return 0;
    switch (istate[IS_DISPOSITION_CATALOGUE]) {
    case 2: return mode_affichage == 2 ? 1 : 2;
    case 3: return 3;
    case 4: return 4;
    default: return 0;
    }
}

void texte_drapeaux(const STRUCT_TAB_FIC& r, char* t)
{
    // t needs four characters. Flags 5, that is 1 + 4, give "T-F".
    strcpy(t, "---");
    if (r.flags & 1) t[0] = 'T';
    if (r.flags & 2) t[1] = 'E';
    if (r.flags & 4) t[2] = 'F';
}

void texte_vues(const STRUCT_TAB_FIC& r, char* t)
{
    // Four groups of four characters and the final zero take 17 of the 20 places. The groups do
    // not follow the bit order: vues 5 gives "3Dc 2Dc --- --- ".
    snprintf(t, 20, "%s%s%s%s", r.vues & 4 ? "3Dc " : "--- ", r.vues & 1 ? "2Dc " : "--- ",
             r.vues & 8 ? "3Ds " : "--- ", r.vues & 2 ? "2Ds " : "--- ");
}

const char* premiere_icone(const STRUCT_TAB_FIC& r) { return r.nb_icones ? texte(r.noms_icones[0]) : ""; }

// One line of at most 79 characters for record i in the layout.
void ecrit_ligne(int disposition, int i, char* sortie)
{
    const STRUCT_TAB_FIC& r = tab[i];
    // A width of 0 would produce "%-0s", where the 0 is read as a flag and not as a width; hence
    // the minimum of 1 for an empty table or files without icons.
    const int w = std::max<int>(larg_nom, 1), wi = std::max<int>(larg_icone, 1);
    char modele[96], drapeaux[4], vues[20];
    texte_drapeaux(r, drapeaux);
    switch (disposition) {
    case 1:
        // The format is built in two passes: the doubled percent signs survive the first, which
        // inserts the column widths. With w = 12 and wi = 8 it starts "%-12s %3d" and ends "%-12s
        // %-8s". The second pass cuts the line at LONG_SSTATE - 1 characters.
        snprintf(modele, sizeof modele, "%%-%ds %%3d %%3s %%1s %%3d %%3d %%3d %%-12s %%-%ds", w, wi);
        snprintf(sortie, LONG_SSTATE, modele, texte(r.nom_fic), r.type, drapeaux, (r.etat & 1) ? "C" : "-", r.val1,
                 r.val2, r.val3, texte(r.libelle), premiere_icone(r));
        break;
    case 2:
        snprintf(modele, sizeof modele, "%%-%ds %%3d %%3s %%1s %%-12s %%-%ds", w, wi);
        snprintf(sortie, LONG_SSTATE, modele, texte(r.nom_fic), r.type, drapeaux, (r.etat & 1) ? "X" : "-",
                 texte(r.libelle), premiere_icone(r));
        break;
    case 3:
        snprintf(modele, sizeof modele, "%%-%ds %%-%ds %%-%ds", w, 20, 20);
        snprintf(sortie, LONG_SSTATE, modele, texte(r.nom_fic), texte(r.texte1), texte(r.texte2));
        break;
    case 4:
        texte_vues(r, vues);
        snprintf(modele, sizeof modele, "%%-%ds %%-%ds", w, 20);
        snprintf(sortie, LONG_SSTATE, modele, texte(r.nom_fic), vues);
        break;
    default: {
        // The blanks stand in for a missing date or size, so that the columns of the other lines
        // stay aligned. Date and time must both be positive for either to show.
        char date[256] = "              ", taille[32] = "        ";
        if (r.date > 0 && r.heure > 0) date_2_tc_formate(double(r.date), r.heure, istate[IS_FORMAT_DATE] - 1, date);
        if (r.taille > 0) snprintf(taille, sizeof taille, "%8ld", long(r.taille));
        snprintf(modele, sizeof modele, "%%-%ds %%-8s %%8s", w);
        snprintf(sortie, LONG_SSTATE, modele, texte(r.nom_fic), date, taille);
        break;
    }
    }
}

// The icon of a file: the machining module's, else its name with ".BMP" for its extension.
void nom_icone(const char* nom, const char* commune, bool une_pour_toutes, char* icone)
{
    if (une_pour_toutes) {
        snprintf(icone, 256, "%s", commune);
        return;
    }
    std::string n = nom;
    // Only the last dot counts: "A.B.PRT" gives "A.B.BMP", and a name without a dot simply gets
    // ".BMP" added.
    size_t p = n.rfind('.');
    if (p != std::string::npos) n.erase(p);
    snprintf(icone, 256, "%s.BMP", n.c_str());
}

}  // namespace

int liste_repertoire_catalog(char* repertoire, char* extension)
{
    // Written into the caller's own buffer, which needs room for two characters and keeps the "."
    // after the call.
    if (!repertoire[0]) strcpy(repertoire, ".");
    char commune[256] = "";
    const bool une_pour_toutes = pr_lit_nomicon_outcyc(extension, commune) == 0;
    creer_liste_fic(repertoire, extension);
    init_tab_fic();
    if (get_1er_fils() == 0) {
        do {
            const int i = alloue_tab_fic();
            // When no record can be had the listing stops: the files already entered stay, and the
            // function still returns 0.
            if (i < 0) break;
            char nom[256], icone[256];
            get_nom_dir(nom);
            string_realloc(&tab[i].nom_fic, nom, -1);
            string_realloc(&tab[i].libelle, nom, -1);
            nom_icone(nom, commune, une_pour_toutes, icone);
            alloue_tab_fic_icone(i, icone, icone);
            get_taille_fic(&tab[i].taille);
            get_date_fic(&tab[i].date, &tab[i].heure);
        } while (get_frere() == 0);
    }
    // Releases the directory list, after the last get_frere that walks it.
    desaloue_liste();
    stocke(sstate[45], extension);
    return 0;
}

namespace {

// Lists the directory into the table and runs the panel.
int liste_et_gere(char* repertoire, char* extension, char* icones, int plusieurs)
{
    liste_repertoire_catalog(repertoire, extension);
    int n = 0;
    // The count n is dropped here; callers of gere_fic and gere_fic_multiple get just 1 for
    // validated or 2 for not, and find the selection in the table marks.
    return gere_page_nom(plusieurs, 0, 0, nullptr, &n, 0, 0, 0, repertoire, icones, 0);
}

}  // namespace

int gere_fic(char* repertoire, char* /*libelle*/, char* extension, char* icones, int, int, int)
{
    return liste_et_gere(repertoire, extension, icones, 1);
}

int gere_fic_multiple(char* repertoire, char* /*libelle*/, char* extension, char* icones, int plusieurs, int, int, int)
{
    // Blanks the name so that gere_page_nom preselects nothing. gere_fic does not do this: a name
    // already in the item is looked up and selected.
    sstate[38][0] = 0;
    return liste_et_gere(repertoire, extension, icones, plusieurs);
}

int raz_var_panel(void)
{
    bstate[BS_BOUTON_ICONE_CATALOGUE] = 0;
    sstate[68][0] = 0;
    sstate[37][0] = 0;
    return 0;
}

// Must run after the table is filled, because it measures the columns on it, and before
// formate_catalog, which uses the widths and the mode.
int prepare_page_catalog(int plusieurs, int mode, const char* repertoire, const char* icones)
{
    raz_var_panel();
    mode_affichage = uint8_t(mode);
    mode_selection = plusieurs > 1 ? 2 : 1;
    indice_icone = 0;
    snprintf(rep_liste, sizeof rep_liste, "%s", repertoire ? repertoire : "");
    snprintf(rep_icones, sizeof rep_icones, "%s", icones ? icones : "");
    size_t wn = 0, wi = 0;
    for (int i = 0; i < index_tab; ++i) {
        wn = std::max(wn, strlen(texte(tab[i].nom_fic)));
        wi = std::max(wi, strlen(premiere_icone(tab[i])));
    }
    larg_nom = int16_t(std::min<size_t>(wn, 255));
    larg_icone = int16_t(std::min<size_t>(wi, 255));
    return 0;
}

// Returns 1 on validation, and 2 on cancel or if the lines cannot be allocated; *nombre is 0 in
// both cases of 2.
int gere_page_nom(int plusieurs, int mode, int, char*, int* nombre, int, int, int, char* repertoire, char* icones, int)
{
    prepare_page_catalog(plusieurs, mode, repertoire, icones);
    *nombre = 0;
    // Forces the restriction and the sort on the first formatting of this run.
    bstate[BS_CATALOGUE_CHANGE] = 1;
    if (formate_catalog() != 0) return 2;
    if (!vide_apres_trim(sstate[38])) {
        // Works on a copy because verifie_selection_catalog turns its argument to upper case in
        // place.
        char nom[LONG_SSTATE];
        strcpy(nom, sstate[38]);
        verifie_selection_catalog(nom);
    }
    const int r = gere_panel_catalog();
    if (r != BOUTON_VALIDE) {
        desalloue_liste_catalog();
        return 2;
    }
    // The indices in the list refer to the present table order, so they are turned into marks on
    // the records before the sort below and before the list is freed.
    marque_fichier_catalog();
    *nombre = listate[LISTE];
    if (*nombre == 1) met_selection_debut(lcstate[LISTE][0]);
    else if (*nombre > 1) tri_tableau(8);
    desalloue_liste_catalog();
    return 1;
}

int alloue_liste_catalog(void)
{
    // Frees the previous lines first, so formatting again does not leak. This also drops the index
    // array: a selection to be kept has to be in the table marks beforehand.
    desalloue_liste_catalog();
    if (index_tab > 0) {
        auto* l = static_cast<char*>(mallocC(unsigned(index_tab) * LONG_SSTATE));
        if (!l) return 1;
        memset(l, 0, size_t(index_tab) * LONG_SSTATE);
        lsstate[LISTE] = l;
    }
    lnstate[LISTE] = index_tab;
    listate[LISTE] = 0;
    return 0;
}

int desalloue_liste_catalog(void)
{
    // Needs lnstate as it was at allocation to compute the size; with no list it only resets the
    // counts.
    if (lsstate[LISTE]) freeC(lsstate[LISTE], unsigned(lnstate[LISTE]) * LONG_SSTATE);
    lsstate[LISTE] = nullptr;
    lnstate[LISTE] = 0;
    libere_select();
    return 0;
}

int alloue_select_catalog(int n)
{
    libere_select();
    if (n <= 0) return 0;
    auto* t = static_cast<int32_t*>(mallocC(unsigned(n) * 4u));
    // A failed allocation also returns 0. The sign of it is a null lcstate with listate at 0,
    // which is why select_liste_catalog tests the pointer before copying.
    if (!t) return 0;
    lcstate[LISTE] = t;
    listate[LISTE] = n;
    return 0;
}

int formate_catalog(void)
{
    // The flag keeps a mere change of layout from restricting and sorting again; it is cleared
    // once both are done.
    if (bstate[BS_CATALOGUE_CHANGE]) {
        limite_tableau(sstate[37]);
        tri_catalog();
        bstate[BS_CATALOGUE_CHANGE] = 0;
    }
    if (alloue_liste_catalog() != 0) return 1;
    const int disposition = choix_disposition();
    for (int i = 0; i < index_tab; ++i) ecrit_ligne(disposition, i, ligne(i));
    calc_taille_nb();
    return 0;
}

// Columns 2 to 4 have a pair of keys, odd for ascending and even for descending: column 3 with
// sens 2 gives 4. Column 5 gives 7 in both directions, column 6 gives 9 in mode 2 only, and the
// rest gives 0.
int calc_no_tri(int mode, int colonne, int sens, int* cle)
{
    *cle = 0;
    if (mode > 2) return 0;
    const bool descend = sens == 2;
    switch (colonne) {
    case 2: *cle = descend ? 2 : 1; break;
    case 3: *cle = descend ? 4 : 3; break;
    case 4: *cle = descend ? 6 : 5; break;
    case 5: *cle = 7; break;
    case 6: *cle = mode == 2 ? 9 : 0; break;
    default: break;
    }
    return 0;
}

int tri_catalog(void)
{
    if (istate[IS_COLONNE_TRI_CATALOGUE] <= 1) return 0;
    int cle = 0;
    calc_no_tri(mode_affichage, istate[IS_COLONNE_TRI_CATALOGUE], istate[IS_SENS_TRI_CATALOGUE], &cle);
    tri_tableau(cle);
    return 0;
}

// Selected records in ascending rank, equal ranks in table order.
int select_liste_catalog(void)
{
    std::vector<int32_t> choisis;
    for (int i = 0; i < index_tab; ++i)
        if (selectionne(tab[i])) choisis.push_back(i);
    // The sort is stable because ranks may be equal; ties then keep the ascending table index in
    // which they were collected.
    std::stable_sort(choisis.begin(), choisis.end(), [](int a, int b) { return tab[a].ordre < tab[b].ordre; });
    alloue_select_catalog(int(choisis.size()));
    if (lcstate[LISTE]) std::copy(choisis.begin(), choisis.end(), lcstate[LISTE]);
    return 0;
}

int marque_fichier_catalog(void)
{
    for (int k = 0; k < listate[LISTE] && lcstate[LISTE]; ++k) {
        const int i = lcstate[LISTE][k];
        // Indices outside the table are passed over, but k still advances, so ranks may have gaps.
        // Their order is what counts.
        if (i < 0 || i >= index_tab) continue;
        tab[i].etat |= 2;
        tab[i].ordre = uint16_t(k);
    }
    return 0;
}

int demarque_fichier_catalog(void)
{
    for (int i = 0; i < index_tab; ++i) {
        tab[i].etat &= uint16_t(~2u);
        tab[i].ordre = 0;
    }
    return 0;
}

int memo_select_fichier_catalog(void)
{
    // Without this clearing, records taken out of the list since the last call would stay marked.
    demarque_fichier_catalog();
    return marque_fichier_catalog();
}

// Toggles the records matching nom and returns the index of the last match, or -1 if there is
// none. In single mode the name must match exactly; in multiple mode it is a pattern.
int verifie_selection_catalog(char* nom)
{
    const bool multiple = mode_selection == 2;
    // In multiple mode the current choice is carried into the table so that the matches add to it
    // or remove from it. In single mode it is wiped, so a match can only become selected.
    if (multiple) memo_select_fichier_catalog();
    else demarque_fichier_catalog();
    str_upr(nom);
    char motif[256] = "";
    if (multiple) convert_pattern4grep(nom, motif);
    int dernier = -1;
    // Ranks restart at 0, so a new match may tie with a record selected earlier; the table order
    // then decides between them.
    uint16_t rang = 0;
    for (int i = 0; i < index_tab; ++i) {
        STRUCT_TAB_FIC& r = tab[i];
        const bool oui = multiple ? select_file_jocker(const_cast<char*>(texte(r.nom_fic)), motif) != 0
                                  : strcmp(texte(r.nom_fic), nom) == 0;
        if (!oui) continue;
        if (selectionne(r)) {
            r.etat &= uint16_t(~2u);
            r.ordre = 0;
        } else {
            r.etat |= 2;
            r.ordre = rang++;
        }
        dernier = i;
        if (!multiple) break;
    }
    calc_taille_nb();
    libere_select();
    select_liste_catalog();
    return dernier;
}

int affiche_icone_catalog(int suivant, int)
{
    if (suivant) indice_icone = indice_icone < 3 ? int8_t(indice_icone + 1) : int8_t(0);
    else indice_icone = 0;
    // Saves the list into the table marks first, as the list is freed and rebuilt from them at the
    // end.
    memo_select_fichier_catalog();
    char icone[512] = "";
    if (listate[LISTE] > 0 && lcstate[LISTE]) {
        const int i = lcstate[LISTE][listate[LISTE] - 1];
        STRUCT_TAB_FIC& r = tab[i];
        stocke(sstate[38], texte(r.nom_fic));
        // A file without icons brings the index to -1; the test that follows keeps it from being
        // used, and the next step forward makes it 0.
        indice_icone = int8_t(std::min<int>(indice_icone, int(r.nb_icones) - 1));
        if (r.nb_icones > 0) {
            const char* f = texte(r.fics_icones[indice_icone]);
            // The listed directory is preferred; the icon directory serves when the name is empty
            // or test_fic_zor answers nonzero for it.
            const char* rep = (!f[0] || test_fic_zor(rep_liste, f, 2) != 0) ? rep_icones : rep_liste;
            tabchar chemin;
            string_init(&chemin);
            if (compose_adr_fic(rep, f, &chemin) == 0) snprintf(icone, sizeof icone, "%s", texte(chemin));
            string_desalloc(&chemin);
        }
    }
    // Done even with nothing selected: the empty name then replaces the previous file's icon.
    change_icone_un_item_panels(K_DRAPEAU, 106, icone);
    calc_taille_nb();
    libere_select();
    select_liste_catalog();
    if (panel_ouvert_ref(PANEL_OPTIONS)) reaffiche_un_item_panels(K_TEXTE, 68);
    reaffiche_un_item_panels(K_TEXTE, 38);
    return 0;
}

int gere_panel_catalog(void)
{
    PARAM_MIRE mire;
    recup_param_mire(&mire);
    affiche_panel_selection(BOUTON_VALIDE, BOUTON_ANNULE, BOUTON_OPTIONS);
    grx_change_type_liste(LISTE, mode_selection == 2 ? 1 : 0);
    affiche_icone_catalog(0, 0);
    int code = 0;
    for (;;) {
        AGT_ENTREE e{};
        init_entrees(&e);
        // The entry structure is new on every turn, so the settings read before the panel opened
        // are put back each time.
        e.mire = mire;
        bufi[2] = 1;
        code = agt_entree(4, &e);
        if (code == ANNULE) code = BOUTON_ANNULE;
        if (code == BOUTON_ANNULE) break;
        if (code == BOUTON_OPTIONS) {
            if (!panel_ouvert_ref(PANEL_OPTIONS)) {
                affiche_panel_ref(PANEL_OPTIONS);
                // The layout choice is active only outside mode 0, the mode in which
                // choix_disposition ignores it.
                change_activite_un_item_panels(K_ENTIER, 59, mode_affichage != 0 ? 1 : 0);
            }
            continue;
        }
        if (code != BOUTON_VALIDE) continue;
        // If a selection is required, validating without one is ignored and the panel stays.
        // Otherwise a selection must be confirmed by answer 2, and with no selection a non-blank
        // typed name is enough.
        if (istate[IS_CATALOGUE_SELECTION_EXIGEE] != 0) {
            if (listate[LISTE] > 0) break;
        } else if (listate[LISTE] > 0) {
            int fen = 0, reponse = 0;
            question_mess(83, 0, &fen, &reponse);
            if (reponse == 2) break;
        } else if (!vide_apres_trim(sstate[38])) {
            break;
        }
    }
    // Reached by validation and cancel alike, so both panels are closed on either way out.
    if (panel_ouvert_ref(PANEL_OPTIONS)) supprime_panel_ref(PANEL_OPTIONS);
    supprime_un_panel(PANEL_FICHIERS);
    return code;
}

int calc_taille_nb(void)
{
    double total = 0, choisi = 0;
    int n = 0, nc = 0;
    for (int i = 0; i < index_tab; ++i) {
        total += tab[i].taille;
        ++n;
        if (selectionne(tab[i])) {
            choisi += tab[i].taille;
            ++nc;
        }
    }
    return aff_taille_nb(total, choisi, n, nc);
}

int aff_taille_nb(double total, double choisi, int n, int nc)
{
    const char *ut = "Ko", *uc = "Ko";
    total /= 1000;
    choisi /= 1000;
    // The two sizes choose their units separately. 2500000 becomes 2500, then "2.50 Mo"; exactly
    // 1000000 stays "1000.00 Ko" because the comparison is strict.
    if (total > 1000) total /= 1000, ut = "Mo";
    if (choisi > 1000) choisi /= 1000, uc = "Mo";
    snprintf(sstate[68], LONG_SSTATE, "Select %d (%.2lf %s) / Total %d (%.2lf %s)", nc, choisi, uc, n, total, ut);
    return 0;
}
