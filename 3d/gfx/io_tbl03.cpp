// Spreadsheet window events: what the user did in a window becomes a record for the command's
// action procedure, and the cell then shows what the table holds.
#include "io_tbl_int.h"

#include "ba_clc.h"
#include "ba_str.h"
#include "gr_ent.h"
#include "zvx11.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The code the action procedure returned during the current event.
int Inter_tableur = 0;

bool dans(int code, int debut, int fin) { return code >= debut && code <= fin; }

// The answer is kept for tbl_inter_tableur; a slot without a procedure leaves it at the 0 set when
// the event began. The procedure gets the record by pointer and may change it, or close, scroll or
// refill the window, so callers test their indices again afterwards.
void appelle(int t, TB_ACTION& act)
{
    act.ind = t;
    if (TBL_PROC p = Taffiche[t].tproc) Inter_tableur = p(&act);
    // The procedure may have worked on another slot.
    Itbl = t;
}

// The value of an expression typed into a cell; false when the calculator rejects it.
bool evalue(const char* texte, double* v)
{
    // The calculator works on a local copy, cut to the buffer's size, so the caller's text stays
    // as typed.
    char t[BA_STR_TAMPON];
    snprintf(t, sizeof t, "%s", texte);
    int erreur = 0;
    double x = 0.0;
    compilst(t, &x, &erreur);
    // A division by zero still counts as a value: x is taken as compilst left it. After any other
    // error *v is untouched.
    if (erreur != CLC_OK && erreur != CLC_DIV_ZERO) return false;
    *v = x;
    return true;
}

// Truncated toward zero, held within the range of an int.
int tronque(double x)
{
    // These tests come before the cast because converting a NaN or an out-of-range double to int
    // is undefined. NaN gives 0, 3e9 gives INT_MAX, -2.7 gives -2.
    if (std::isnan(x)) return 0;
    if (x >= double(INT_MAX)) return INT_MAX;
    if (x <= double(INT_MIN)) return INT_MIN;
    return int(x);
}

// Cell (memory row m, column k) shown again in window row r, shown column c, when the procedure
// left all of them in place.
void remontre(int t, int m, int k, int r, int c)
{
    if (!tb_fenetre_existe(t)) return;
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    if (m < 0 || m >= Tableur[t].nb_lig || k < 0 || k >= Tableur[t].nb_col) return;
    if (!a.ibdd_lig || !a.ibdd_col || r >= a.nb_lig || c >= a.nb_col) return;
    // After a scroll, window row r may stand for another memory row; writing there would put this
    // cell's text in the wrong place.
    if (a.ibdd_lig[r] != m || a.ibdd_col[c] != k) return;
    tbl_rempli_champ(0, t, m, k, r, c, nullptr);
}

// Return in a cell: the focus moves down a row, scrolling when the last window row had it.
void descend(int t, int r, int c)
{
    if (!tb_fenetre_existe(t)) return;
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    // With 10 window rows, 25 lines and Idl_aff at 3, Return in row 4 goes to row 5. In row 9 the
    // window scrolls to 4 and the focus stays in row 9, which has moved on one line. At Idl_aff 15
    // nothing scrolls and the same cell is selected again.
    const int vis = tbl_nb_lignes_affichables(t);
    const int n = std::min(vis, a.nb_lig);
    int cible = r;
    if (r + 1 < n) {
        cible = r + 1;
    } else if (Idl_aff[t] + a.nb_lig < vis) {
        Idl_aff[t]++;
        tbl_rempli_tableur(t);
        tbl_raj_scroll(t);
    }
    if (!a.tbou_champ || cible < 0 || cible >= a.nb_lig || c >= a.nb_col) return;
    // Cell buttons are stored row by row: with 5 columns, row 2, column 3 is entry 13.
    const int nobou = a.tbou_champ[cible * a.nb_col + c];
    grx_force_focus_sur_bouton(nobou);
    grx_selectionne_champ(nobou);
}

// The typed value only travels in the record. The cell is then refilled from the table, so an
// entry the procedure did not store disappears from the window. Returns 0 only when the choices of
// a rotating title cannot be had.
int action_champ(int t, const GRX_EXEC_FONCTION& ev)
{
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    // The code holds the window row times 100 plus the shown column: 307 is row 3, column 7.
    const int r = ev.no_fo / 100, c = ev.no_fo % 100;
    if (!a.ibdd_lig || !a.ibdd_col || r >= a.nb_lig || c >= a.nb_col) return 1;
    const int m = a.ibdd_lig[r], k = a.ibdd_col[c];
    if (m < 0 || m >= Tableur[t].nb_lig || k < 0 || k >= Tableur[t].nb_col) return 1;
    const TBL_COLONNE& col = Tableur[t].col[k];
    // itype packs the kind in its tens and the sub-kind in its units.
    const int genre = col.itype / 10, sous = col.itype % 10;
    const int ident = col.indent;
    TB_ACTION act{};
    act.quoi = TBL_QUOI_CHAMP;
    act.memlig = m;
    act.indcol = ident;
    // Looked up afresh at each use, so that no reference into the rows is held while the procedure
    // runs.
    auto cellule = [&]() -> TBL_CHAMP& { return Tableur[t].lig[m].cha[k]; };
    char net[BA_STR_TAMPON];
    str_trim(net, ev.chaine);
    if (genre == TBL_ISTATE && sous == 1) {
        int nb = 0;
        auto* textes = tb_prend_tournant(col.titre, &nb);
        if (!textes) return 0;
        // With nb 4 successive clicks give 1, 2, 3, then 1 again; the wrap skips entry 0.
        const int v = cellule().ival + 1 < nb ? cellule().ival + 1 : 1;
        act.cell_type = 1;
        act.ival = v;
        appelle(t, act);
        // The button shows the choice the table now holds.
        int montre = -1;
        if (m < Tableur[t].nb_lig && k < Tableur[t].nb_col) montre = cellule().ival;
        const TBL_TABLEUR_AFF& b = Taffiche[t];
        // ev.nobou is written to only if it is still this cell's button, as the procedure may have
        // closed or rebuilt the window. A choice out of range shows as an empty text.
        if (tb_fenetre_existe(t) && b.tbou_champ && r < b.nb_lig && c < b.nb_col &&
            b.tbou_champ[r * b.nb_col + c] == ev.nobou)
            grx_change_texte(ev.nobou, const_cast<char*>(montre >= 0 && montre < nb ? textes[montre] : ""));
        tb_rend_tournant(textes);
        return 1;
    }
    if (genre == TBL_ISTATE && sous == 2) {
        act.cell_type = 1;
        // Here ival carries the cell's state and rval its value. The procedure answers through
        // act.ival, which is read back below as the new state; left alone, it passes the present
        // state again.
        act.ival = cellule().etat;
        act.rval = cellule().ival;
        appelle(t, act);
        tbl_change_etat_champ(m, ident, act.ival);
        return 1;
    }
    if (genre == TBL_ISTATE && sous == 0) {
        if (net[0]) {
            double x = 0.0;
            act.cell_type = 1;
            // A rejected expression sends the value the cell already has, and "2.9" sends 2. An
            // empty field makes no call at all.
            act.ival = evalue(net, &x) ? tronque(x) : cellule().ival;
            appelle(t, act);
        }
        remontre(t, m, k, r, c);
    } else if (genre == TBL_RSTATE) {
        double x = 0.0;
        act.cell_type = 2;
        // Unlike an integer cell, an empty field here means 0 and is sent to the procedure.
        act.rval = !net[0] ? 0.0 : evalue(net, &x) ? x : cellule().rval;
        appelle(t, act);
        remontre(t, m, k, r, c);
    } else if (genre == TBL_SSTATE) {
        act.cell_type = 0;
        // The text is sent untrimmed, with its leading and trailing blanks, cut to the size of
        // sval.
        snprintf(act.sval, sizeof act.sval, "%s", ev.chaine);
        appelle(t, act);
        remontre(t, m, k, r, c);
    }
    // Tab and Backtab also come through here, but leave the focus alone.
    if (ev.type_evenement == GRX_EVT_FONCTION) descend(t, r, c);
    return 1;
}

// Returns 2 when a row was handed to a waiting request, 0 when a row button is not found in the
// window, otherwise 1 or the result of action_champ.
int action_bouton(ENTREE* e, int t, const GRX_EXEC_FONCTION& ev)
{
    TBL_TABLEUR_AFF& a = Taffiche[t];
    TB_ACTION act{};
    const int code = ev.no_fo;
    if (code == TBL_CODE_CHOIX) {
        if (ev.valeur == a.ichoix) return 1;
        // Stored before the call, so the procedure already finds the new choice in the slot.
        a.ichoix = char(ev.valeur);
        act.quoi = TBL_QUOI_CHOIX;
        act.ival = ev.valeur;
        appelle(t, act);
        return 1;
    }
    if (tbl_nofo_ligne(code)) {
        int r = 0;
        while (a.tbou_lig && r < a.nb_lig && a.tbou_lig[r] != ev.nobou) ++r;
        if (!a.tbou_lig || r >= a.nb_lig) return 0;
        const int m = a.ibdd_lig ? a.ibdd_lig[r] : -1;
        // A request that accepts a table pick receives the slot and the memory row, and the action
        // procedure is not called.
        if (e && (e->demande & DEM_TABLEUR)) {
            e->carac = t;
            e->bouton = m;
            return 2;
        }
        act.quoi = TBL_QUOI_LIGNE;
        act.memlig = act.ival = m;
        appelle(t, act);
        return 1;
    }
    if (tbl_nofo_colonne(code)) {
        for (int c = 0; a.tbou_col && c < a.nb_col; ++c)
            if (a.tbou_col[c] == ev.nobou) {
                act.quoi = TBL_QUOI_COLONNE;
                act.indcol = act.ival = a.ibdd_col[c];
                appelle(t, act);
                // The search must stop here, since the procedure may have replaced the arrays
                // being walked.
                break;
            }
        return 1;
    }
    if (tbl_nofo_fonction(code)) {
        for (int f = 0; a.tbou_fonc && f < a.nb_fonc; ++f)
            if (a.tbou_fonc[f] == ev.nobou) {
                int k = a.ibdd_fonc[f];
                if (k < 0 || k >= Tableur[t].nb_fonc) break;
                act.quoi = TBL_QUOI_FONCTION;
                act.indfonc = Tableur[t].fonc[k].indent;
                appelle(t, act);
                break;
            }
        return 1;
    }
    if (tbl_nofo_champ(code)) return action_champ(t, ev);
    if (code == TBL_CODE_SCROLL) {
        // With 25 lines and 10 window rows, 15 is the last position accepted. An unchanged
        // position costs no refill.
        if (ev.valeur + a.nb_lig <= tbl_nb_lignes_affichables(t) && ev.valeur != Idl_aff[t]) {
            Idl_aff[t] = ev.valeur;
            tbl_rempli_tableur(t);
        }
        return 1;
    }
    return 1;
}

}  // namespace

// Returns 0 for an event that concerns no spreadsheet window. The procedure's answer is cleared
// first, even for such events, so tbl_inter_tableur never gives one left from an earlier event.
int tbl_gere_actions_tableur(ENTREE* e, _GRX_EVENEMENT ev)
{
    Inter_tableur = 0;
    switch (ev.type_evenement) {
    case GRX_EVT_DESTRUCTION: {
        const int t = tbl_recup_indice_tableur(ev.destruction.nofen);
        if (t < 0) return 0;
        Itbl = t;
        // A window the manager has already taken leaves its number free for the procedure's
        // own windows: only one still there is destroyed here.
        const bool restante = grx_recup_objet_fen(ev.destruction.nofen) != nullptr;
        TB_ACTION act{};
        act.quoi = TBL_QUOI_FERMETURE;
        // Called while the slot still carries the window's number, so the procedure can still find
        // the table by it.
        appelle(t, act);
        // The procedure may have destroyed the window itself.
        if (Taffiche[t].nofen == ev.destruction.nofen) {
            if (restante) grx_detruit_fenetre(ev.destruction.nofen);
            tbl_efface_fenetre_tableur();
        }
        return 1;
    }
    case GRX_EVT_FONCTION:
    case GRX_EVT_TAB:
    case GRX_EVT_BACKTAB:
    case 112: {
        const int t = tbl_recup_indice_tableur(ev.exec_fonction.nofen);
        if (t < 0) return 0;
        Itbl = t;
        return action_bouton(e, t, ev.exec_fonction);
    }
    case GRX_EVT_APPUI:
    case GRX_EVT_TOUCHE: {
        const int t = tbl_recup_indice_tableur(ev.bouton_appui.nofen);
        if (t < 0) return 0;
        // A press or a key only makes the slot current; no procedure is called.
        Itbl = t;
        return 1;
    }
    default:
        return 0;
    }
}

int tbl_inter_tableur(void) { return Inter_tableur; }

int tbl_test_fenetre_tableur(int nofen) { return tbl_recup_indice_tableur(nofen) >= 0 ? 1 : 0; }

int tbl_recup_indice_tableur(int nofen)
{
    // A slot without a window has -1, which is no window's number.
    if (nofen < 0) return -1;
    for (int t = 0; t < Nb_tabl && t < TBL_NB_SLOTS; ++t)
        if (Taffiche[t].nofen == nofen) return t;
    return -1;
}

// True for cell buttons only; row, column and function buttons give 0.
int tbl_is_bouton_saisie_tableur(int nofen, int nobou)
{
    const int t = tbl_recup_indice_tableur(nofen);
    if (t < 0 || nobou < 0) return 0;
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    for (int i = 0; a.tbou_champ && i < a.nb_lig * a.nb_col; ++i)
        if (a.tbou_champ[i] == nobou) return 1;
    return 0;
}

int tbl_nofo_champ(int code) { return dans(code, 0, 9999) ? 1 : 0; }
int tbl_nofo_ligne(int code) { return dans(code, TBL_CODE_LIGNE, TBL_CODE_LIGNE + 99) ? 1 : 0; }
int tbl_nofo_colonne(int code) { return dans(code, TBL_CODE_COLONNE, TBL_CODE_COLONNE + 99) ? 1 : 0; }
// Both ends count, so this family has 21 codes, where rows and columns have 100 each.
int tbl_nofo_fonction(int code) { return dans(code, TBL_CODE_FONCTION, TBL_CODE_FONCTION + 20) ? 1 : 0; }
