// The plotter definition dialogue (panel 199, opened from the plotter choice, panel 194): new,
// changed and deleted plotters and their paper formats, made on the catalogue in memory and
// written when a definition is validated; and the checks of the plot panels' settings.
#include "ba_plt.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_loc.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_plt.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_pan.h"
#include "x11_fen.h"

// Runs the dialogue that creates, changes and deletes plotters, working directly on the `traceur`
// catalogue in memory. Panel events enter through maj_state_modif_plot, which sets the mode flags
// in `bstate` and calls the matching action. The flags must be set first, because courant() uses
// them to pick the last plotter or the chosen one. valid_new_plot copies the panel fields into the
// catalogue and saves it, while annule_new_plot removes the new entry or reloads the file. This
// flag is 1 while an entry appended by inc_struct_plot awaits one of those two outcomes.
int gModifPlot = 0;

namespace {

// Item families for the panel calls. In maj_state_modif_plot the same texts, flags and integers
// arrive as `genre` 0, 1 and 2, one less than here.
enum { R_TEXTE = 1, R_DRAPEAU = 2, R_ENTIER = 3, R_REEL = 4 };
constexpr int PANEL_CHOIX = 194, PANEL_DEFINITION = 199;

void actif(int famille, int item, bool oui) { change_activite_un_item_panels(famille, item, oui ? 1 : 0); }

// The plotter the dialogue works on: the last one while a new one is made, else the chosen one.
TRACEUR_CONFIG* courant()
{
    if (traceur.nbplotter <= 0) return nullptr;
    int k = bstate[BS_TRACEUR_DERNIER] ? traceur.nbplotter - 1 : istate[IS_TRACEUR_CHOISI];
    if (k < 0 || k >= traceur.nbplotter) return nullptr;
    return &traceur.plt[k];
}

// Makes the same choice as courant() but without its range check, so use it once courant() has
// returned a plotter.
int indice_courant() { return bstate[BS_TRACEUR_DERNIER] ? traceur.nbplotter - 1 : istate[IS_TRACEUR_CHOISI]; }

void remplace_panel(int ferme, int ouvre)
{
    supprime_panel_ref(ferme);
    affiche_panel_ref(ouvre);
}

bool nom_valide(const char* t)
{
    const size_t n = t ? strlen(t) : 0;
    // Bounds a typed name to 39 characters, with at least one.
    return n >= 1 && n <= 39;
}

void texte_panel(int numero, char* texte)
{
    int l = 0;
    // The text is emptied first, so the caller has a valid string even if the read leaves it
    // alone.
    texte[0] = 0;
    f_mess_pane_lire(0, numero, texte, &l);
}

// The area fields of the current format.
const int CHAMPS_AIRE[4] = {256, 258, 257, 259};

}  // namespace

// Looks for the typed name sstate[73] among the plotters: 1 if found, -1 if not. It gives no
// index, unlike verifie_nom_format.
int verifie_nom_plotter(void)
{
    for (int k = 0; k < traceur.nbplotter; ++k)
        if (strcmp(traceur.nplotter[k], sstate[73]) == 0) return 1;
    return -1;
}

// Returns the zero-based position of sstate[74] among the current plotter's formats, or -1. Test
// the sign, since 0 is a match on the first format.
int verifie_nom_format(void)
{
    TRACEUR_CONFIG* p = courant();
    if (!p) return -1;
    for (int f = 0; f < p->nbformat; ++f)
        if (strcmp(p->nformat[f], sstate[74]) == 0) return f;
    return -1;
}

// Refills the format choice for plotter `k`. An index out of range, or a plotter without formats,
// shows a single row of stars.
int ajoute_lst_format(int k)
{
    TRACEUR_CONFIG* p = k >= 0 && k < traceur.nbplotter ? &traceur.plt[k] : nullptr;
    if (p && p->nbformat > 0) {
        std::vector<char*> noms;
        for (int f = 0; f < p->nbformat; ++f) noms.push_back(p->nformat[f]);
        change_choix_item(3, 255, p->nbformat, noms.data());
        // While formats are being added, the selection follows the last one, so that area values
        // typed next go to the format just created.
        if (bstate[BS_NOUVEAU_TRACEUR]) {
            istate[IS_FORMATS_TRACEUR] = p->nbformat;
            actif(R_DRAPEAU, 416, true);
        }
    } else {
        char etoiles[] = "*****";
        char* choix[1] = {etoiles};
        change_choix_item(3, 255, 1, choix);
    }
    reaffiche_un_item_panels(R_ENTIER, 255);
    return 0;
}

// Copies the selected format from the catalogue to the panel. The selection counts from 1, and
// nothing changes when it matches no format.
int lect_point_format(void)
{
    TRACEUR_CONFIG* p = courant();
    const int f = istate[IS_FORMATS_TRACEUR] - 1;
    if (!p || f < 0 || f >= p->nbformat || !p->dformat) return 0;
    // CHAMPS_AIRE gives the item for each stored value, and the numbers are not in sequence: value
    // 1 belongs to item 258 and value 2 to item 257.
    for (int i = 0; i < 4; ++i) istate[CHAMPS_AIRE[i]] = p->dformat[f][i];
    snprintf(sstate[74], LONG_SSTATE, "%s", p->nformat[f]);
    for (int item : CHAMPS_AIRE) reaffiche_un_item_panels(R_ENTIER, item);
    reaffiche_un_item_panels(R_TEXTE, 74);
    return 0;
}

// Writes one area value straight into the catalogue. A result of 1 lets the caller update the
// panel state too; 0 means an area field with no current format to receive it.
int ajoute_point_format(int item, int valeur)
{
    int i = -1;
    for (int k = 0; k < 4; ++k)
        if (CHAMPS_AIRE[k] == item) i = k;
    if (i < 0) return 1;
    TRACEUR_CONFIG* p = courant();
    const int f = istate[IS_FORMATS_TRACEUR] - 1;
    if (!p || f < 0 || f >= p->nbformat || !p->dformat) return 0;
    // `modified` is not set here, so cancelling can drop the value by reading the file again.
    p->dformat[f][i] = valeur;
    return 1;
}

// Clears the four fields on the panel and leaves the catalogue's values untouched.
int init_nb_point(void)
{
    for (int item : CHAMPS_AIRE) {
        istate[item] = 0;
        reaffiche_un_item_panels(R_ENTIER, item);
    }
    return 0;
}

// Restarts an existing format: it becomes the selected one, and its area is zeroed both on the
// panel and in the catalogue. The name is kept.
int reinit_format(int f)
{
    TRACEUR_CONFIG* p = courant();
    if (!p || f < 0 || f >= p->nbformat) return 0;
    init_nb_point();
    istate[IS_FORMATS_TRACEUR] = f + 1;
    for (int i = 0; i < 4; ++i) p->dformat[f][i] = 0;
    reaffiche_un_item_panels(R_ENTIER, 255);
    return 0;
}

// With 0, clears the panel state and disables the fields; with 1, enables the format and area
// fields and keeps the values. A new plotter goes through 0, then 1 once its name is accepted.
int init_pan_new_plot(int ouvert)
{
    if (ouvert == 0) {
        bstate[BS_TRACEUR_TYP_BIT0] = bstate[BS_TRACEUR_TYP_BIT5] = bstate[BS_TRACEUR_TYP_BIT4] = 0;
        istate[IS_LANGAGE_TRACEUR] = 1;
        for (int item : CHAMPS_AIRE) istate[item] = 0;
        istate[IS_FORMATS_TRACEUR] = 1;
        istate[IS_PLUMES_TRACEUR] = 0;
        sstate[73][0] = sstate[74][0] = 0;
        actif(R_DRAPEAU, 411, false);
        actif(R_DRAPEAU, 412, false);
        actif(R_DRAPEAU, 416, false);
        actif(R_ENTIER, 261, false);
        actif(R_ENTIER, 285, false);
    }
    for (int item : {256, 258, 257, 259, 253, 254, 255}) actif(R_ENTIER, item, ouvert == 1);
    actif(R_DRAPEAU, 415, ouvert == 1);
    actif(R_TEXTE, 74, ouvert == 1);
    return 0;
}

// Brings the dependent fields into line with the language, which counts from 1. Call it after
// changing the language or loading a plotter.
int maj_pan_new_plot(void)
{
    if (istate[IS_LANGAGE_TRACEUR] == 2) {
        for (int item : {411, 412, 410}) actif(R_DRAPEAU, item, true);
        // The two raster fields need both language 2 and type bit 0.
        actif(R_ENTIER, 261, bstate[BS_TRACEUR_TYP_BIT0] == 1);
        actif(R_ENTIER, 285, bstate[BS_TRACEUR_TYP_BIT0] == 1);
    } else {
        actif(R_ENTIER, 261, false);
        actif(R_ENTIER, 285, false);
        for (int item : {410, 411, 412}) {
            actif(R_DRAPEAU, item, false);
            // For another language the flags are cleared as well as disabled; otherwise a hidden
            // setting would still reach the mask built by valid_new_plot. Here the item number
            // serves directly as the state index.
            bstate[item] = 0;
            reaffiche_un_item_panels(R_DRAPEAU, item);
        }
    }
    actif(R_REEL, 260, istate[IS_LANGAGE_TRACEUR] > 2);
    return 0;
}

// Appends an empty plotter: 1 on success, -3 when memory is short, with the count unchanged. Its
// name stays empty until valid_new_plot copies the typed one.
int inc_struct_plot(void)
{
    const int k = traceur.nbplotter;
    void* noms = traceur.nplotter;
    if (!agrandit_tableau(&noms, k, sizeof *traceur.nplotter)) return -3;
    traceur.nplotter = static_cast<char(*)[TRC_LONG_NOM]>(noms);
    void* plt = traceur.plt;
    if (!agrandit_tableau(&plt, k, sizeof *traceur.plt)) {
        // The name array already has k + 1 entries, so that is the count to shrink from.
        retrecit_tableau(&noms, k + 1, sizeof *traceur.nplotter);
        traceur.nplotter = static_cast<char(*)[TRC_LONG_NOM]>(noms);
        return -3;
    }
    traceur.plt = static_cast<TRACEUR_CONFIG*>(plt);
    // The new entry arrives zeroed; the language is given a default so that it is never null in a
    // plotter made here.
    traceur.plt[k].language = chnLang[0];
    traceur.nbplotter = k + 1;
    ajoute_lst_format(k);
    gModifPlot = 1;
    // Deletion needs at least two plotters, so its button wakes up when the second one appears.
    if (traceur.nbplotter == 2) actif(R_DRAPEAU, 418, true);
    return 1;
}

// Handles a plotter name just typed. For a new plotter, an unused name creates the entry; for a
// change, an unused name just stays in sstate[73] until validation.
int ajoute_new_plot(void)
{
    const bool connu = verifie_nom_plotter() == 1;
    if (bstate[BS_TRACEUR_DERNIER]) {
        // `gModifPlot` at 0 means that no entry has been appended yet, which stops a second name
        // from creating a second plotter.
        if (!connu && gModifPlot == 0) {
            init_pan_new_plot(1);
            return inc_struct_plot();
        }
        // The panel is closed around the message and reopened with an empty name. Message 375 is
        // for a name already in use, 373 for a new name typed after the entry was made.
        supprime_panel_ref(PANEL_DEFINITION);
        dispe(connu ? 375 : 373, 0, 0);
        sstate[73][0] = 0;
        affiche_panel_ref(PANEL_DEFINITION);
        return 0;
    }
    if (connu) {
        supprime_panel_ref(PANEL_DEFINITION);
        dispe(377, 0, 0);
        // Reloads the panel from the chosen plotter, so the refused name is replaced by the stored
        // one.
        modif_plotter();
        return 0;
    }
    return 1;
}

// Handles a format name just typed. When formats are being added, an unknown name appends one and
// a known name asks what to do; otherwise the selected format is renamed. -3 reports a lack of
// memory.
int ajoute_format_plot(void)
{
    TRACEUR_CONFIG* p = courant();
    if (traceur.nbplotter <= 0 || !p) return 1;
    const int f = verifie_nom_format();
    if (bstate[BS_NOUVEAU_TRACEUR]) {
        if (f < 0) {
            void* noms = p->nformat;
            if (!agrandit_tableau(&noms, p->nbformat, sizeof *p->nformat)) return -3;
            p->nformat = static_cast<char(*)[TRC_LONG_NOM]>(noms);
            void* aires = p->dformat;
            // Names and areas share `nbformat`, so if the areas cannot grow, the names are cut
            // back to the same length.
            if (!agrandit_tableau(&aires, p->nbformat, sizeof *p->dformat)) {
                retrecit_tableau(&noms, p->nbformat + 1, sizeof *p->nformat);
                p->nformat = static_cast<char(*)[TRC_LONG_NOM]>(noms);
                return -3;
            }
            p->dformat = static_cast<int(*)[4]>(aires);
            snprintf(p->nformat[p->nbformat], TRC_LONG_NOM, "%s", sstate[74]);
            // The first format enables the area fields, which had nothing to write into before.
            if (++p->nbformat == 1)
                for (int item : CHAMPS_AIRE) actif(R_ENTIER, item, true);
            // Must follow the increment: it selects format number `nbformat`, the one just added.
            // The area fields are then cleared for typing.
            ajoute_lst_format(indice_courant());
            init_nb_point();
            return 1;
        }
        int fenetre = 0, reponse = 0;
        const int r = question_mess(1146, 0, &fenetre, &reponse);
        // If the question fails without an answer, it counts as 3: the existing format is shown
        // and none of its values are lost.
        if (r != 0 && reponse == 0) reponse = 3;
        if (reponse == 2) {
            reinit_format(f);
        } else if (reponse == 3) {
            istate[IS_FORMATS_TRACEUR] = f + 1;
            lect_point_format();
        }
        return 1;
    }
    // A rename to a name already present is refused, and the field goes back to the selected
    // format's stored name.
    if (f >= 0) {
        dispe(376, 0, 0);
        const int c = istate[IS_FORMATS_TRACEUR] - 1;
        snprintf(sstate[74], LONG_SSTATE, "%s", c >= 0 && c < p->nbformat ? p->nformat[c] : "");
        reaffiche_un_item_panels(R_TEXTE, 74);
        return 1;
    }
    const int c = istate[IS_FORMATS_TRACEUR] - 1;
    if (c >= 0 && c < p->nbformat) {
        snprintf(p->nformat[c], TRC_LONG_NOM, "%s", sstate[74]);
        ajoute_lst_format(indice_courant());
    }
    return 1;
}

// Opens the definition panel in its cleared state. The catalogue does not grow until
// ajoute_new_plot accepts a name.
int new_plot(void)
{
    remplace_panel(PANEL_CHOIX, PANEL_DEFINITION);
    return init_pan_new_plot(0);
}

// Opens the definition panel on the chosen plotter and copies its definition into the panel state.
// valid_new_plot makes the opposite copy, so the two must agree on every encoding.
int modif_plotter(void)
{
    if (traceur.nbplotter <= 0) return 0;
    remplace_panel(PANEL_CHOIX, PANEL_DEFINITION);
    init_pan_new_plot(1);
    const int k = istate[IS_TRACEUR_CHOISI];
    if (k < 0 || k >= traceur.nbplotter) return 0;
    const TRACEUR_CONFIG& p = traceur.plt[k];
    snprintf(sstate[73], LONG_SSTATE, "%s", traceur.nplotter[k]);
    // The panel counts languages from 1: a match with chnLang[2] selects 3.
    for (int i = 0; i < 4; ++i)
        if (p.language && strcmp(p.language, chnLang[i]) == 0) istate[IS_LANGAGE_TRACEUR] = i + 1;
    istate[IS_PLUMES_TRACEUR] = p.nbpen;
    ajoute_lst_format(k);
    istate[IS_FORMATS_TRACEUR] = 1;
    lect_point_format();
    bstate[BS_TRACEUR_TYP_BIT0] = p.typ & 1;
    bstate[BS_TRACEUR_TYP_BIT1] = (p.typ >> 1) & 1;
    bstate[BS_TRACEUR_TYP_BIT4] = (p.typ >> 4) & 1;
    bstate[BS_TRACEUR_TYP_BIT5] = (p.typ >> 5) & 1;
    rstate[RS_PAS_TRACEUR] = p.pas;
    istate[IS_RASTRES_TRACEUR] = p.rastres;
    // Choice 1 means no raster language, 2 the first table entry and 3 the second.
    istate[IS_LANGAGE_RASTER_TRACEUR] = !p.langrast ? 1 : strcmp(p.langrast, chnLangRast[0]) == 0 ? 2 : 3;
    return maj_pan_new_plot();
}

// Copies the panel into the catalogue and saves it. It returns 0 on success and on refusal alike,
// so the result does not tell them apart.
int valid_new_plot(void)
{
    if (!sstate[73][0]) {
        dispe(374, 0, 0);
        return 0;
    }
    // Once this test has passed, the index from indice_courant() is known to be in range for the
    // name copied below.
    TRACEUR_CONFIG* p = courant();
    if (!p || p->nbformat == 0) {
        dispe(373, 0, 0);
        return 0;
    }
    snprintf(traceur.nplotter[indice_courant()], TRC_LONG_NOM, "%s", sstate[73]);
    // A language outside 1 to 4 falls back to the first table entry.
    p->language = chnLang[istate[IS_LANGAGE_TRACEUR] >= 1 && istate[IS_LANGAGE_TRACEUR] <= 4 ? istate[IS_LANGAGE_TRACEUR] - 1 : 0];
    p->nbpen = istate[IS_PLUMES_TRACEUR];
    // Rebuilds the mask from the flags that modif_plotter unpacked: with bits 0, 1 and 5 set it is
    // 1 + 2 + 32 = 35.
    p->typ = bstate[BS_TRACEUR_TYP_BIT0] + 2 * bstate[BS_TRACEUR_TYP_BIT1] + 16 * bstate[BS_TRACEUR_TYP_BIT4] + 32 * bstate[BS_TRACEUR_TYP_BIT5];
    p->pas = int(rstate[RS_PAS_TRACEUR]);
    // Raster settings are kept when bit 0 is set and a language is chosen; otherwise both are
    // reset. Taking 2 away undoes the numbering of modif_plotter, so choice 3 gives entry 1.
    if ((p->typ & 1) && istate[IS_LANGAGE_RASTER_TRACEUR] >= 2 && istate[IS_LANGAGE_RASTER_TRACEUR] <= 3) {
        p->langrast = chnLangRast[istate[IS_LANGAGE_RASTER_TRACEUR] - 2];
        p->rastres = istate[IS_RASTRES_TRACEUR];
    } else {
        p->langrast = nullptr;
        p->rastres = 0;
    }
    // A catalogue that could not be written stays changed, and the dialogue stays open.
    if (SavePlotterConfiguration() < 0) {
        traceur.modified = 1;
        return 0;
    }
    traceur.modified = 0;
    gModifPlot = 0;
    bstate[BS_TRACEUR_DERNIER] = bstate[BS_MODIFIE_TRACEUR] = 0;
    supprime_panel_ref(PANEL_DEFINITION);
    // The mode flags are already clear, so the panel state can be reset before the choice panel
    // returns.
    init_pan_new_plot(0);
    affiche_panel_ref(PANEL_CHOIX);
    return 0;
}

// Leaves the dialogue without validating: a plotter that was appended is removed, and a plotter
// under change is read again from the file.
int annule_new_plot(void)
{
    if (bstate[BS_TRACEUR_DERNIER] && gModifPlot) {
        const int k = traceur.nbplotter - 1;
        // The structure is copied first because shrinking discards the entry, while its formats
        // and strings still have to be freed through the copy.
        TRACEUR_CONFIG enleve = traceur.plt[k];
        void* noms = traceur.nplotter;
        void* plt = traceur.plt;
        retrecit_tableau(&noms, k + 1, sizeof *traceur.nplotter);
        retrecit_tableau(&plt, k + 1, sizeof *traceur.plt);
        // When the only plotter is removed, both arrays shrink to size 0, so null pointers are
        // accepted for k = 0.
        if (k > 0 && (!noms || !plt)) return 0;
        libere_traceur(&enleve);
        traceur.nplotter = static_cast<char(*)[TRC_LONG_NOM]>(noms);
        traceur.plt = static_cast<TRACEUR_CONFIG*>(plt);
        traceur.nbplotter = k;
        traceur.modified = 0;
        gModifPlot = 0;
    } else if (bstate[BS_MODIFIE_TRACEUR]) {
        // Area values and format names were changed in place without setting `modified`. When it
        // is clear, unloading writes nothing, and loading brings back the saved definitions.
        UnloadPlotterConfiguration();
        LoadPlotterConfiguration();
    }
    bstate[BS_TRACEUR_DERNIER] = bstate[BS_MODIFIE_TRACEUR] = 0;
    supprime_panel_ref(PANEL_DEFINITION);
    init_pan_new_plot(0);
    affiche_panel_ref(PANEL_CHOIX);
    return 0;
}

int del_plotter(void)
{
    // The last plotter cannot be deleted, so the catalogue is not emptied from here.
    if (traceur.nbplotter < 2) return 0;
    int fenetre = 0, reponse = 0;
    question_mess(1147, 0, &fenetre, &reponse);
    if (reponse == 2) {
        const int k = istate[IS_TRACEUR_CHOISI];
        if (k >= 0 && k < traceur.nbplotter) {
            // The plotter's own memory is released before the move below overwrites its pointers.
            libere_traceur(&traceur.plt[k]);
            const int n = traceur.nbplotter;
            // Closes the gap in both arrays: with n = 4 and k = 1, the two entries after the
            // deleted one move down. For the last entry, zero bytes are moved.
            memmove(&traceur.nplotter[k], &traceur.nplotter[k + 1], sizeof *traceur.nplotter * size_t(n - 1 - k));
            memmove(&traceur.plt[k], &traceur.plt[k + 1], sizeof *traceur.plt * size_t(n - 1 - k));
            void* noms = traceur.nplotter;
            void* plt = traceur.plt;
            retrecit_tableau(&noms, n, sizeof *traceur.nplotter);
            retrecit_tableau(&plt, n, sizeof *traceur.plt);
            traceur.nplotter = static_cast<char(*)[TRC_LONG_NOM]>(noms);
            traceur.plt = static_cast<TRACEUR_CONFIG*>(plt);
            traceur.nbplotter = n - 1;
            // The file is not rewritten at once; the deletion is saved by the next
            // UnloadPlotterConfiguration or by validating a definition.
            traceur.modified = 1;
            // Deleting the last row moves the choice up by one; elsewhere the same index now
            // designates the plotter that followed. The list is rebuilt afterwards so that it uses
            // the corrected index.
            if (istate[IS_TRACEUR_CHOISI] >= traceur.nbplotter) istate[IS_TRACEUR_CHOISI] = traceur.nbplotter - 1;
            plotter_maj_lst();
            reaffiche_un_item_panels(5, 6);
        }
    }
    // With one plotter left, the delete button is disabled, in keeping with the test at the top.
    if (traceur.nbplotter == 1) {
        actif(R_DRAPEAU, 418, false);
        reaffiche_un_item_panels(R_DRAPEAU, 418);
        istate[IS_TRACEUR_CHOISI] = 0;
    }
    return 0;
}

// Receives the panel events: 1 if the item belongs here, 0 otherwise, even when the value was
// refused. `silencieux` at 0 marks a user's action; most items then act, and in other cases just
// report that they are known.
int maj_state_modif_plot(int genre, int item, int valeur, double reel, char* texte, int silencieux, int* resultat)
{
    (void)reel;
    (void)resultat;
    const bool user = silencieux == 0;
    if (genre == 0 && (item == 73 || item == 74)) {
        // A name of unsuitable length is ignored and the previous state kept. The name is stored
        // before the call because both handlers read it from `sstate`.
        if (user && nom_valide(texte)) {
            snprintf(sstate[item], LONG_SSTATE, "%s", texte);
            if (item == 73) ajoute_new_plot();
            else ajoute_format_plot();
        }
        return 1;
    }
    if (genre == 1) {
        switch (item) {
        case 410:
            if (user && istate[IS_LANGAGE_TRACEUR] == 2) {
                bstate[BS_TRACEUR_TYP_BIT0] = valeur;
                actif(R_ENTIER, 261, valeur == 1);
                actif(R_ENTIER, 285, valeur == 1);
            }
            return 1;
        case 413:
        case 414:
            if (user) {
                // These items act as buttons, so the flag is released before the action runs.
                bstate[item] = 0;
                if (item == 413) valid_new_plot();
                else annule_new_plot();
            }
            return 1;
        case 416:
            if (user) bstate[BS_NOUVEAU_TRACEUR] = valeur;
            return 1;
        case 417:
            if (user) {
                bstate[BS_MODIFIE_TRACEUR] = valeur;
                // Set before modif_plotter: courant() must see the chosen plotter, and
                // ajoute_lst_format must not jump to the last format.
                bstate[BS_NOUVEAU_TRACEUR] = bstate[BS_TRACEUR_DERNIER] = 0;
                modif_plotter();
            }
            return 1;
        case 418:
            if (user) {
                bstate[BS_SUPPRIME_TRACEUR] = 0;
                bstate[BS_NOUVEAU_TRACEUR] = 0;
                del_plotter();
            }
            return 1;
        case 419:
            if (user) {
                bstate[BS_TRACEUR_DERNIER] = valeur;
                // Puts the dialogue in adding mode, so that format names typed later append
                // formats instead of renaming one.
                bstate[BS_NOUVEAU_TRACEUR] = 1;
                bstate[BS_MODIFIE_TRACEUR] = 0;
                new_plot();
            }
            return 1;
        case 509:
            if (user) {
                // A network port refreshes the port settings if getnetqueue() returns a positive
                // count, with the cursor changed meanwhile and then restored. A serial port opens
                // panel 195 instead.
                if (is_plt_on_reseau_port(istate[IS_PORT_TRACEUR])) {
                    const int forme = grx_recup_curseur_graphique();
                    change_curseur_graphique(5);
                    if (getnetqueue() > 0) initialise_para_port(istate[IS_PORT_TRACEUR]);
                    change_curseur_graphique(forme);
                } else if (is_plt_on_serial_port(istate[IS_PORT_TRACEUR])) {
                    remplace_panel(PANEL_CHOIX, 195);
                }
            }
            return 1;
        }
        return 0;
    }
    if (genre != 2) return 0;
    switch (item) {
    case 203:
    case 204: {
        // The edited half of the scale is combined with the stored other half, so the ratio is
        // tested before anything is stored. 1 over 2 with a unit coefficient of 1 gives 0.5, which
        // must exceed tolC.
        const double num = item == 203 ? valeur : istate[IS_ECHELLE_NUMERATEUR], den = item == 204 ? valeur : istate[IS_ECHELLE_DENOMINATEUR];
        if (valeur > 0 && den > 0 && rstate[RS_COEF_UNITE] > 0 && num / den / rstate[RS_COEF_UNITE] > tolC) {
            istate[item] = valeur;
            if (!silencieux) reaffiche_un_item_panels(R_ENTIER, item);
        } else if (!silencieux) {
            // The state was not changed, so redrawing the field puts the former value back.
            reaffiche_un_item_panels(R_ENTIER, item);
        }
        return 1;
    }
    case 207: {
        istate[IS_PORT_TRACEUR] = valeur;
        // The port is applied for silent calls as well; the redraws below are kept for the user's
        // own changes.
        initialise_para_port(valeur);
        char titre[LONG_SSTATE];
        const bool reseau = is_plt_on_reseau_port(valeur) != 0;
        // One button serves both kinds of port: its title follows the port, and it is inactive
        // when the port is neither network nor serial.
        texte_panel(reseau ? 1236 : 717, titre);
        change_titre_un_item_panels(R_DRAPEAU, 509, titre);
        actif(R_DRAPEAU, 509, reseau || is_plt_on_serial_port(valeur));
        if (!silencieux) {
            reaffiche_un_item_panels(R_DRAPEAU, 509);
            reaffiche_un_item_panels(R_ENTIER, 207);
        }
        return 1;
    }
    case 254:
        if (user) {
            istate[IS_LANGAGE_TRACEUR] = valeur;
            maj_pan_new_plot();
        }
        return 1;
    case 255:
        if (user && valeur != 0) {
            istate[IS_FORMATS_TRACEUR] = valeur;
            lect_point_format();
        }
        return 1;
    case 256: case 257: case 258: case 259:
        // The panel state follows when the catalogue took the value, so the two do not drift apart
        // without a current format.
        if (user && ajoute_point_format(item, valeur) == 1) istate[item] = valeur;
        return 1;
    case 261:
        if (user) {
            istate[IS_LANGAGE_RASTER_TRACEUR] = valeur;
            // Choosing no raster language sets the resolution to 0; any other choice starts it at
            // 90, the lowest value item 285 accepts.
            istate[IS_RASTRES_TRACEUR] = valeur == 1 ? 0 : 90;
        }
        return 1;
    case 285:
        if (user && valeur >= 90 && valeur <= 2000) istate[IS_RASTRES_TRACEUR] = valeur;
        return 1;
    case 293:
        // Values outside 1 to 100 are dropped without a message. Silent calls are applied too,
        // unlike those for the definition fields above.
        if (valeur >= 1 && valeur <= 100) istate[IS_OUVERTURE_TRACEUR] = valeur;
        return 1;
    }
    return 0;
}
