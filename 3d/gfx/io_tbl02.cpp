// Spreadsheet windows: building the widgets of a slot, filling its cells from the table,
// scrolling, marking and deleting rows on screen, and the text export of a table.
#include "io_tbl_int.h"

#include "ba_clc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "zvx11.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Turns each table slot into a window of buttons and keeps that window in step with the rows in
// memory. Tableur holds the data and Taffiche the widget numbers and the two maps, ibdd_lig
// (window row to memory row) and ibdd_col (shown column to layout column). Showing a window builds
// its functions, scrollbar, choices and headings, then tbl_raj_nb_lignes makes the row buttons,
// tbl_retrace_champs_tableur hides the spare ones and tbl_rempli_tableur writes the texts. Idl_aff
// is the position of the first row in view, so a change to it or to a row's pos needs a refill
// before the maps are right again. Several entry points take no slot and work on Itbl, which the
// caller must set first.
int Tableurs_caches = 0;

namespace {

// Per slot: a row label may be shown pressed, so a refill must set every label's shadow.
bool labels_enfonces[TBL_NB_SLOTS] = {};

int lar() { return grx_recup_lar_carac_alpha(); }
int hau() { return grx_recup_hau_carac_alpha(); }

// itype packs two digits: 12 gives kind 1 and sous_kind 2.
int kind(const TBL_COLONNE& c) { return c.itype / 10; }
int sous_kind(const TBL_COLONNE& c) { return c.itype % 10; }

bool slot_valide(int t) { return t >= 0 && t < TBL_NB_SLOTS; }

// Rows of slot t whose position is not negative.
int visibles(int t) { return tbl_nb_lignes_affichables(t); }

// A negative ty counts as no rows, so the heights computed from it cannot shrink below the fixed
// part of the window.
int ty_de(int t) { return std::max(Tableur[t].ty, 0); }

// min(visible rows, window rows): the window rows in use.
int rangs_utilises(int t) { return std::min(visibles(t), Taffiche[t].nb_lig); }

// Layout column of shown column c, -1 for an identifier no column has.
int colonne(int t, int c)
{
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    if (!a.ibdd_col || c < 0 || c >= a.nb_col) return -1;
    int k = a.ibdd_col[c];
    // Also yields -1 when the stored identifier lies outside the layout, so callers need only one
    // test before indexing col[].
    return k >= 0 && k < Tableur[t].nb_col ? k : -1;
}

int bouton_champ(int t, int r, int c)
{
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    if (!a.tbou_champ || r < 0 || r >= a.nb_lig || c < 0 || c >= a.nb_col) return -1;
    // Fields are stored row by row: with 6 shown columns, row 2 column 3 is entry 15. The stride
    // is nb_col, so the array is only valid for the column count it was made with.
    return a.tbou_champ[r * a.nb_col + c];
}

void tb_recup_pos_info_lig(int r, int* x, int* y, int* l, int* h)
{
    *x = 8;
    *y = 3 * hau() + r * hau() + 24;
    *l = 5 * lar();
    *h = hau();
}

void tb_recup_pos_fonction(int f, int* x, int* y, int* l, int* h)
{
    *x = 10 * lar() * (f / 2) + 8;
    *y = hau() * (f % 2) + 8;
    *l = 10 * lar();
    *h = hau();
}

// Left edge of shown column c: after the labels and the widths of the shown columns before it.
int x_colonne(int t, int c)
{
    // With characters 8 wide and earlier columns of 10 and 6, column 2 starts at 5 * 8 + 8 + 16 *
    // 8 = 176. Identifiers that match no column take no width, as in tb_calcul_largeur_tableur;
    // the two must agree or the last column would run into the scrollbar.
    int x = 5 * lar() + 8;
    for (int j = 0; j < c; ++j)
        if (int k = colonne(t, j); k >= 0) x += lar() * Tableur[t].col[k].nb_aff;
    return x;
}

int tb_calcul_largeur_tableur(int t)
{
    int somme = 0;
    for (int c = 0; c < Taffiche[t].nb_col; ++c)
        if (int k = colonne(t, c); k >= 0) somme += Tableur[t].col[k].nb_aff;
    // The 24 is three gaps of 8: left of the labels, between the last column and the scrollbar,
    // and right of the scrollbar.
    return 5 * lar() + grx_recup_largeur_scrollbar() + somme * lar() + 24;
}

// Counts the three lines above the rows, the n rows, and one more line left free below them.
int tb_calcul_hauteur_tableur(int n) { return hau() * n + 4 * hau() + 32; }

void detruit(int& nobou)
{
    // For a window that stays open: the widget itself is destroyed. Resetting the number to -1
    // makes a second call do nothing.
    if (nobou >= 0) grx_detruit_bouton(nobou);
    nobou = -1;
}

void oublie(int& nobou)
{
    // For a window already destroyed: only the index is given back, as there is no widget left to
    // destroy.
    if (nobou >= 0) grx_libere_indice_objet_bout(nobou);
    nobou = -1;
}

// Every button number of the window of Itbl, choice buttons apart.
template <class F>
void pour_chaque_bouton(TBL_TABLEUR_AFF& a, F f)
{
    // f receives each number by reference, so it can reset the stored entry to -1. An array that
    // was not allocated is skipped by the test in the loop condition.
    for (int i = 0; a.tbou_champ && i < a.nb_lig * a.nb_col; ++i) f(a.tbou_champ[i]);
    for (int i = 0; a.tbou_col && i < a.nb_col; ++i) f(a.tbou_col[i]);
    for (int i = 0; a.tbou_lig && i < a.nb_lig; ++i) f(a.tbou_lig[i]);
    for (int i = 0; a.tbou_fonc && i < a.nb_fonc; ++i) f(a.tbou_fonc[i]);
    f(a.nobou_scroll);
}

GRX_BOUTON bouton(int nofen, int type, int attrib, int x, int y, int l, int h, int no_fo, const char* titre)
{
    // The defaults are set first, so fields not named here, such as tabi, keep them until the
    // caller changes them. A title too long for the field is cut.
    GRX_BOUTON b;
    grx_init_bouton(&b);
    b.type = type;
    b.attrib = attrib;
    b.x = x;
    b.y = y;
    b.largeur = l;
    b.hauteur = h;
    b.no_fo = no_fo;
    b.fen_mere = nofen;
    snprintf(b.titre, sizeof b.titre, "%s", titre ? titre : "");
    return b;
}

void cree_fenetre(int t)
{
    // tb.tx must be up to date before this runs, since it gives both the window width and the
    // centring.
    TBL_TABLEUR& tb = Tableur[t];
    TBL_TABLEUR_AFF& a = Taffiche[t];
    GRX_FENETRE f;
    grx_init_fenetre(&f);
    snprintf(f.titre, sizeof f.titre, "%s", tb.titre);
    f.type = 1;
    f.attrib = 120;
    f.droite = tb.tx;
    f.haut = tb_calcul_hauteur_tableur(ty_de(t));
    f.fen_mere = grx_recup_nofen_principale();
    // A saved place counts only if both coordinates differ from -1. Otherwise the window is
    // centred on the main one: a main window at x = 100, 1000 wide, and a table 400 wide give x =
    // 400.
    if (tb.pox != -1 && tb.poy != -1) {
        f.x = tb.pox;
        f.y = tb.poy;
    } else {
        int mx = 0, my = 0, ml = 0, mh = 0;
        grx_recup_position_fenetre(f.fen_mere, &mx, &my);
        grx_recup_taille_fenetre(f.fen_mere, &ml, &mh);
        f.x = mx + (ml - f.droite) / 2;
        f.y = my + (mh - f.haut) / 2;
    }
    grx_cree_fenetre(&f);
    // The number exists only after creation, and every button made later needs it as its parent.
    a.nofen = f.nofen;
    GRX_BOUTON s = bouton(a.nofen, 768, 512, 0, 2 * hau() + 16, 2000, -1, 0, "");
    grx_cree_gadget(&s);
}

void cree_fonctions(int t)
{
    TBL_TABLEUR_AFF& a = Taffiche[t];
    for (int f = 0; a.tbou_fonc && f < a.nb_fonc; ++f) {
        int k = a.ibdd_fonc[f];
        // Set before the identifier is checked, so a skipped function leaves no stale number. Its
        // place stays empty, because the position comes from f and not from a count of buttons
        // made.
        a.tbou_fonc[f] = -1;
        if (k < 0 || k >= Tableur[t].nb_fonc) continue;
        int x, y, l, h;
        tb_recup_pos_fonction(f, &x, &y, &l, &h);
        GRX_BOUTON b = bouton(a.nofen, 1, 17, x, y, l, h, TBL_CODE_FONCTION + f, Tableur[t].fonc[k].titre);
        grx_cree_bouton(&b);
        a.tbou_fonc[f] = b.nobou;
    }
}

void cree_scroll(int t)
{
    TBL_TABLEUR& tb = Tableur[t];
    TBL_TABLEUR_AFF& a = Taffiche[t];
    const int s = grx_recup_largeur_scrollbar();
    GRX_BOUTON b = bouton(a.nofen, 64, 272, tb.tx - s - 8, 2 * hau() + 24, s, hau() * (ty_de(t) + 2),
        TBL_CODE_SCROLL, "");
    b.tabi[1] = 0;
    // Kept at 1 or more so that the range is never empty: 40 rows with ty = 15 give 25, but 5 rows
    // give 1 instead of -10.
    b.tabi[2] = std::max(tb.nb_lig - tb.ty, 1);
    b.tabi[3] = 0;
    grx_cree_bouton(&b);
    a.nobou_scroll = b.nobou;
}

void cree_entetes(int t)
{
    TBL_TABLEUR_AFF& a = Taffiche[t];
    for (int c = 0; a.tbou_col && c < a.nb_col; ++c) {
        a.tbou_col[c] = -1;
        int k = colonne(t, c);
        if (k < 0) continue;
        const TBL_COLONNE& col = Tableur[t].col[k];
        char texte[TBL_LONG_TOURNANT];
        tb_texte_entete(col, texte, sizeof texte);
        GRX_BOUTON b = bouton(a.nofen, 1, 17, x_colonne(t, c), 2 * hau() + 24, lar() * col.nb_aff, hau(),
            TBL_CODE_COLONNE + c, texte);
        grx_cree_bouton(&b);
        a.tbou_col[c] = b.nobou;
    }
}

void libelle_ligne(char* texte, size_t taille, bool marque, int numero)
{
    // Both forms put two characters before the number, so it keeps its place in the text when the
    // mark changes.
    snprintf(texte, taille, marque ? "* %d" : "  %d", numero);
}

void affiche_fenetre_tableur_general(TBL_PROC proc, int mode)
{
    const int t = Itbl;
    if (!slot_valide(t)) return;
    TBL_TABLEUR& tb = Tableur[t];
    TBL_TABLEUR_AFF& a = Taffiche[t];
    if (a.nb_col == 0) return;
    // Kept so that tbl_reaffiche_fenetre_tableur can show the window again without being given the
    // procedure.
    a.tproc = proc;
    // Must come before the window, the scrollbar and the choice buttons, which are all placed from
    // tx.
    tb.tx = tb_calcul_largeur_tableur(t);
    if (a.nofen == -1) {
        cree_fenetre(t);
    } else {
        // Showing a window again must not leave the previous buttons behind; the rows are
        // replaced where they are made.
        for (int i = 0; a.tbou_col && i < a.nb_col; ++i) detruit(a.tbou_col[i]);
        for (int i = 0; a.tbou_fonc && i < a.nb_fonc; ++i) detruit(a.tbou_fonc[i]);
        detruit(a.nobou_scroll);
    }
    cree_fonctions(t);
    cree_scroll(t);
    char copies[TBL_NB_CHOIX][20];
    char* libelles[TBL_NB_CHOIX];
    for (int i = 0; i < TBL_NB_CHOIX; ++i) {
        memcpy(copies[i], a.mchoix[i], sizeof copies[i]);
        libelles[i] = copies[i];
    }
    tbl_change_boutons_choix_tbl(a.nb_val_choix, libelles, a.ichoix);
    cree_entetes(t);
    // Mode 0 goes back to the first row and remakes the row buttons. Mode 1 keeps the scroll
    // position and leaves the rows alone, so the new scrollbar, created at 0, has to be given the
    // current offset.
    if (mode == 0) {
        Idl_aff[t] = 0;
        tbl_raj_nb_lignes();
    } else {
        grx_change_valeur_echelle(a.nobou_scroll, Idl_aff[t]);
    }
}

}  // namespace

// The gate used before touching widgets: the slot must be in range, below Nb_tabl, and hold a
// window number other than -1.
bool tb_fenetre_existe(int t) { return slot_valide(t) && t < Nb_tabl && Taffiche[t].nofen != -1; }

void tb_texte_entete(const TBL_COLONNE& col, char* out, int taille)
{
    const char* titre = col.titre ? col.titre : "";
    int l = int(strlen(titre));
    // A title of subkind 1 carries its choices after the heading, separated by dashes, so "A-B-C"
    // gives the heading "A". Without a dash the whole title is used.
    if (sous_kind(col) == 1) l = int(strcspn(titre, "-"));
    snprintf(out, size_t(taille), "%.*s", l, titre);
}

char (*tb_prend_tournant(const char* titre, int* nb))[TBL_LONG_TOURNANT]
{
    // The caller owns the block and must return it through tb_rend_tournant, which frees it with
    // the same size. If the allocation fails, the result is null and *nb is 0.
    auto* textes = reinterpret_cast<char(*)[TBL_LONG_TOURNANT]>(
        grx_malloc(unsigned(TBL_MAX_TOURNANT) * unsigned(TBL_LONG_TOURNANT)));
    *nb = textes ? tb_decode_message_tournant(titre, textes) : 0;
    return textes;
}

void tb_rend_tournant(char (*textes)[TBL_LONG_TOURNANT])
{
    if (textes) grx_free(reinterpret_cast<char*>(textes), unsigned(TBL_MAX_TOURNANT) * unsigned(TBL_LONG_TOURNANT));
}

// Formats one cell. With show set, the text goes to out and no widget is touched, so r and c do
// not matter; otherwise it goes to the button at window row r, shown column c, and out may be
// null.
void tbl_rempli_champ(int show, int t, int m, int k, int r, int c, char* out)
{
    const TBL_COLONNE& col = Tableur[t].col[k];
    const TBL_CHAMP& ch = Tableur[t].lig[m].cha[k];
    char texte[TBL_TAILLE_TEXTE + 1] = "";
    // For this subkind the sign of ival is a flag and not part of the number: -7 is written as
    // "*7" and 7 as "7".
    const bool bascule = kind(col) == TBL_ISTATE && sous_kind(col) == 2;
    switch (kind(col)) {
    case TBL_ISTATE:
        if (sous_kind(col) == 1) {
            int nb = 0;
            auto* textes = tb_prend_tournant(col.titre, &nb);
            // Leaves before out is written, so a caller that passes show must preset its buffer.
            if (!textes) return;
            // A negative choice number names no choice.
            if (ch.ival >= 0 && ch.ival < nb) snprintf(texte, sizeof texte, "%s", textes[ch.ival]);
            tb_rend_tournant(textes);
        } else {
            char brut[TBL_TAILLE_TEXTE + 1];
            str_ftoa(brut, bascule ? std::abs(double(ch.ival)) : double(ch.ival), 5, 0);
            str_trim(texte, brut);
        }
        break;
    case TBL_RSTATE:
        clc_convert_to_string(ch.rval, texte, sous_kind(col), istate ? istate[IS_UNITES_NOMBRES] : 0, 8, col.nb_dec);
        break;
    case TBL_SSTATE:
        snprintf(texte, sizeof texte, "%s", ch.cval ? ch.cval : "");
        break;
    default:
        break;
    }
    const int nobou = show ? -1 : bouton_champ(t, r, c);
    if (bascule) {
        if (ch.ival < 0) {
            // Goes through a separate string because snprintf must not read from the buffer it is
            // writing to.
            const std::string signe = std::string("*") + texte;
            snprintf(texte, sizeof texte, "%s", signe.c_str());
        }
        if (!show) {
            grx_change_texte(nobou, texte);
            // For these buttons etat drives the pressed look: 1 is released, any other value is
            // pressed.
            if (ch.etat == 1)
                grx_relache_bouton(nobou);
            else
                grx_enfonce_bouton(nobou);
            grx_flush_dessin_bouton(nobou);
        }
    } else {
        // Here etat means something else than for the toggles: 2 blanks the text, in the export as
        // well, and any value but 0 passes 1 to grx_desactive_bouton.
        if (ch.etat == 2) texte[0] = 0;
        if (!show) {
            if (sous_kind(col) == 0)
                grx_affecte_champ_texte(nobou, texte);
            else
                grx_change_texte(nobou, texte);
            grx_desactive_bouton(nobou, ch.etat == 0 ? 0 : 1);
        }
    }
    if (show) snprintf(out, TBL_TAILLE_TEXTE + 1, "%s", texte);
}

int tbl_affiche_fenetre_tableur(TBL_PROC proc)
{
    affiche_fenetre_tableur_general(proc, 0);
    return 0;
}

int tbl_reaffiche_fenetre_tableur(void)
{
    // The slot is checked here first because tproc is read from it before the general function
    // makes its own check.
    if (slot_valide(Itbl)) affiche_fenetre_tableur_general(Taffiche[Itbl].tproc, 1);
    return 0;
}

int tbl_raj_nb_lignes(void)
{
    const int t = Itbl;
    if (!tb_fenetre_existe(t)) return 0;
    TBL_TABLEUR_AFF& a = Taffiche[t];
    // Makes buttons for all the window's rows, even those the table cannot fill yet;
    // tbl_retrace_champs_tableur then hides the spare ones. Scrolling and deleting therefore reuse
    // buttons and do not create any.
    for (int r = 0; a.tbou_lig && r < a.nb_lig; ++r) {
        int x, y, l, h;
        tb_recup_pos_info_lig(r, &x, &y, &l, &h);
        char texte[32];
        // A provisional number that ignores scrolling and marks; the fill at the end rewrites it
        // for the rows in use.
        snprintf(texte, sizeof texte, "%d", r + Idx_aff[t]);
        // Rows made before are replaced, not left behind.
        detruit(a.tbou_lig[r]);
        GRX_BOUTON b = bouton(a.nofen, 1, 16, x, y, l, h, TBL_CODE_LIGNE + r, texte);
        grx_cree_bouton(&b);
        a.tbou_lig[r] = b.nobou;
        for (int c = 0; a.tbou_champ && c < a.nb_col; ++c) {
            int& nobou = a.tbou_champ[r * a.nb_col + c];
            detruit(nobou);
            int k = colonne(t, c);
            if (k < 0) continue;
            const TBL_COLONNE& col = Tableur[t].col[k];
            const bool poussoir = kind(col) == TBL_ISTATE && sous_kind(col) != 0;
            // The number r * 100 + c gives 304 for row 3, column 4. It is unique only while c
            // stays below 100.
            GRX_BOUTON cb = bouton(a.nofen, poussoir ? 1 : 32, poussoir ? 16 + 4096 : 16, x_colonne(t, c), y,
                lar() * col.nb_aff, poussoir ? hau() : -1, r * 100 + c, "");
            cb.tabi[0] = col.nb_aff;
            grx_cree_bouton(&cb);
            nobou = cb.nobou;
        }
    }
    // The new labels have not been pressed, so the memory of the old ones is dropped before the
    // refill.
    labels_enfonces[t] = false;
    tbl_retrace_champs_tableur(t);
    tbl_rempli_tableur(t);
    return 0;
}

int tbl_raj_affichage_lignes(int t)
{
    if (!slot_valide(t)) return 0;
    TBL_TABLEUR& tb = Tableur[t];
    TBL_TABLEUR_AFF& a = Taffiche[t];
    if (!a.ibdd_lig) return 0;
    // Clearing first matters: a window row that no memory row claims stays at -1, which the fill
    // and the lookups treat as empty.
    for (int r = 0; r < a.nb_lig; ++r) a.ibdd_lig[r] = -1;
    const int n = rangs_utilises(t);
    for (int m = 0; m < tb.nb_lig; ++m) {
        int p = tb.lig[m].pos;
        // Memory order is free; only pos decides the place. With Idl_aff = 5 and 10 rows in use,
        // positions 5 to 14 go to window rows 0 to 9, and a hidden row, with a negative pos,
        // matches none while the offset is not negative.
        if (p >= Idl_aff[t] && p < Idl_aff[t] + n) a.ibdd_lig[p - Idl_aff[t]] = m;
    }
    return 0;
}

int tbl_rempli_tableur(int t)
{
    if (!slot_valide(t)) return 0;
    TBL_TABLEUR& tb = Tableur[t];
    TBL_TABLEUR_AFF& a = Taffiche[t];
    const bool fenetre = tb_fenetre_existe(t);
    int n = visibles(t);
    if (fenetre) {
        // The scrollbar is shown only when there are more visible rows than window rows.
        if (n > a.nb_lig)
            grx_affiche_bouton(a.nobou_scroll);
        else
            grx_cache_bouton(a.nobou_scroll);
    }
    n = std::min(n, a.nb_lig);
    // The window shrinks with its content: 4 visible rows in a 10-row window give the height for
    // 4.
    if (fenetre) grx_change_taille_fenetre(a.nofen, tb.tx, tb_calcul_hauteur_tableur(n));
    tbl_raj_affichage_lignes(t);
    // Placed after the map is rebuilt, so ibdd_lig follows the data even while no window is open.
    if (!fenetre || !a.ibdd_lig) return 0;
    // Any mark, or a label left pressed, asks for every label's shadow to be set.
    bool marque = labels_enfonces[t];
    for (int m = 0; m < tb.nb_lig && !marque; ++m)
        if (tb.lig[m].mar) marque = true;
    for (int r = 0; r < n; ++r) {
        const int m = a.ibdd_lig[r];
        if (m < 0) continue;
        const int nobou = a.tbou_lig ? a.tbou_lig[r] : -1;
        const bool marquee = tb.lig[m].mar != 0;
        if (marque) {
            if (marquee)
                grx_enfonce_bouton(nobou);
            else
                grx_relache_bouton(nobou);
        }
        char texte[32];
        // The number shown is the position plus the slot's base: offset 20, window row 3 and
        // Idx_aff 1 give 24.
        libelle_ligne(texte, sizeof texte, marquee, Idl_aff[t] + r + Idx_aff[t]);
        grx_change_texte(nobou, texte);
        for (int c = 0; c < a.nb_col; ++c)
            if (int k = colonne(t, c); k >= 0) tbl_rempli_champ(0, t, m, k, r, c, nullptr);
    }
    if (marque) {
        // Recomputed from the rows in view. After the last mark is removed, one more fill still
        // releases the labels, and the flag then drops so later fills skip that work.
        labels_enfonces[t] = false;
        for (int r = 0; r < n; ++r)
            if (a.ibdd_lig[r] >= 0 && tb.lig[a.ibdd_lig[r]].mar) labels_enfonces[t] = true;
    }
    return 0;
}

int tbl_reaffiche_champ(int t, int m, int k)
{
    if (!tb_fenetre_existe(t) || k < 0) return 0;
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    if (!a.ibdd_lig || !a.ibdd_col || m < 0 || m >= Tableur[t].nb_lig) return 0;
    // Searches both maps for the cell. If its row or column is not in view nothing is drawn, and
    // the value appears at the next fill that brings it into view.
    int r = 0, c = 0;
    while (r < a.nb_lig && a.ibdd_lig[r] != m) ++r;
    while (c < a.nb_col && a.ibdd_col[c] != k) ++c;
    if (r < a.nb_lig && c < a.nb_col) tbl_rempli_champ(0, t, m, k, r, c, nullptr);
    return 0;
}

int tbl_retrace_champs_tableur(int t)
{
    if (!tb_fenetre_existe(t)) return 0;
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    const int n = rangs_utilises(t);
    for (int r = 0; a.tbou_lig && r < a.nb_lig; ++r) {
        const int label = a.tbou_lig[r];
        // Rows past the last one in use are hidden with their fields, not destroyed, so they can
        // come back when the table grows.
        if (r >= n) {
            grx_cache_bouton(label);
            for (int c = 0; c < a.nb_col; ++c) grx_cache_bouton(bouton_champ(t, r, c));
            continue;
        }
        grx_affiche_bouton(label);
        grx_flush_dessin_bouton(label);
        for (int c = 0; c < a.nb_col; ++c) {
            const int nobou = bouton_champ(t, r, c);
            grx_affiche_bouton(nobou);
            // The 16 x 16 layer table of slot 2 is left to the normal redraw.
            if (t != 2) grx_flush_dessin_bouton(nobou);
        }
    }
    return 0;
}

int tbl_raj_scroll(int t)
{
    // With 25 visible rows and 10 window rows, the scale runs from 0 to 15, the largest offset
    // that still fills the window.
    if (!tb_fenetre_existe(t)) return 0;
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    // The range first, so that the value is never outside it.
    grx_change_bornes_echelle(a.nobou_scroll, 0, std::max(visibles(t) - a.nb_lig, 1));
    grx_change_valeur_echelle(a.nobou_scroll, Idl_aff[t]);
    return 0;
}

// Takes a window row, not a memory row. The data stays in memory: the row only gets pos = -1, and
// the rows after it move up one place.
int tbl_supprime_ligne_affichage(int t, int r)
{
    if (!slot_valide(t)) return 0;
    TBL_TABLEUR& tb = Tableur[t];
    TBL_TABLEUR_AFF& a = Taffiche[t];
    if (!a.ibdd_lig || r < 0 || r >= a.nb_lig) return 0;
    // Relies on ibdd_lig matching the current offset, so the last fill must be newer than the last
    // scroll.
    const int m = a.ibdd_lig[r];
    if (m < 0 || m >= tb.nb_lig) return 0;
    tb.lig[m].pos = -1;
    if (Idl_aff[t] < 0) Idl_aff[t] = 0;
    // Closes the gap so positions stay consecutive, which the window map depends on. The deleted
    // row, now at -1, is not touched by this loop.
    for (int i = 0; i < tb.nb_lig; ++i)
        if (tb.lig[i].pos > r + Idl_aff[t]) tb.lig[i].pos--;
    tbl_retrace_champs_tableur(t);
    const int n = rangs_utilises(t);
    // If the window is still full but scrolled, the view steps back one row. With 12 rows, a
    // window of 10 and offset 2, 11 rows remain and the offset becomes 1, so the last window row
    // is not left empty.
    if (a.nb_lig < n + Idl_aff[t]) Idl_aff[t] = std::max(Idl_aff[t] - 1, 0);
    // Must follow the new offset, since it rebuilds the row map and the numbers from it.
    tbl_rempli_tableur(t);
    tbl_raj_scroll(t);
    return 0;
}

int tbl_marque_ligne(int m, int mark)
{
    const int t = Itbl;
    if (!slot_valide(t) || m < 0 || m >= Tableur[t].nb_lig) return 0;
    // Stored before the window test, so a row can be marked while the table is closed or the row
    // is out of view; the next fill shows it.
    Tableur[t].lig[m].mar = char(mark);
    if (!tb_fenetre_existe(t)) return 0;
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    for (int r = 0; a.ibdd_lig && a.tbou_lig && r < a.nb_lig; ++r) {
        if (a.ibdd_lig[r] != m) continue;
        char texte[32];
        libelle_ligne(texte, sizeof texte, mark != 0, Idl_aff[t] + r + Idx_aff[t]);
        if (mark) {
            grx_enfonce_bouton(a.tbou_lig[r]);
            // Tells the next fill that a label is pressed. Releasing one does not clear the flag,
            // because other labels may still be pressed.
            labels_enfonces[t] = true;
        } else {
            grx_relache_bouton(a.tbou_lig[r]);
        }
        grx_change_texte(a.tbou_lig[r], texte);
    }
    return 0;
}

int tbl_change_etat_fonction(int ident, int pressed)
{
    const int t = Itbl;
    if (!tb_fenetre_existe(t)) return 0;
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    for (int f = 0; a.tbou_fonc && a.ibdd_fonc && f < a.nb_fonc; ++f) {
        int k = a.ibdd_fonc[f];
        // Matches on the function's own identifier, not its place, and goes on after a match so
        // that a function shown twice changes in both places.
        if (k < 0 || k >= Tableur[t].nb_fonc || Tableur[t].fonc[k].indent != ident) continue;
        if (pressed)
            grx_enfonce_bouton(a.tbou_fonc[f]);
        else
            grx_relache_bouton(a.tbou_fonc[f]);
    }
    return 0;
}

int tbl_change_boutons_choix_tbl(int n, char** labels, int current)
{
    const int t = Itbl;
    // An empty list changes nothing: the choices already stored stay as they are.
    if (n <= 0 || !slot_valide(t) || !labels) return 0;
    n = std::min(n, TBL_NB_CHOIX);
    TBL_TABLEUR_AFF& a = Taffiche[t];
    // The labels may be the slot's own: they are read before the slot's are cleared.
    char nouveaux[TBL_NB_CHOIX][20] = {};
    int plus_long = 0;
    for (int i = 0; i < n; ++i) {
        char net[BA_STR_TAMPON];
        str_trim(net, labels[i] ? labels[i] : "");
        // Labels are trimmed, then cut to 19 characters to leave room for the terminator in the
        // 20-character entries.
        snprintf(nouveaux[i], sizeof nouveaux[i], "%.19s", net);
        plus_long = std::max(plus_long, int(strlen(nouveaux[i])));
    }
    // Copies the whole array, so entries from n upwards are emptied. This is done even without a
    // window, and the next display builds its buttons from these stored labels.
    memcpy(a.mchoix, nouveaux, sizeof a.mchoix);
    a.nb_val_choix = n;
    a.ichoix = char(current);
    if (!tb_fenetre_existe(t)) return 0;
    char* tab[TBL_NB_CHOIX];
    for (int i = 0; i < n; ++i) tab[i] = a.mchoix[i];
    // Aligned to the right edge: the longest label plus 5 characters decides how far left the
    // choices begin.
    return grx_tbl_change_boutons_choix(a.nofen, Tableur[t].tx - (plus_long + 5) * lar() - 8, 8, TBL_CODE_CHOIX, n,
        tab, current);
}

int tbl_cache_retrace_tout_tableurs(int hide)
{
    bool une = false;
    for (int t = 0; t < Nb_tabl; ++t) {
        if (!tb_fenetre_existe(t)) continue;
        une = true;
        if (hide)
            grx_cache_fenetre(Taffiche[t].nofen);
        else
            grx_affiche_fenetre(Taffiche[t].nofen);
    }
    // The flag is shared by all the tables and changes only if at least one window was there to
    // hide or show.
    if (une) Tableurs_caches = hide ? 1 : 0;
    return 0;
}

int tbl_retrace_tableur(int t)
{
    if (!tb_fenetre_existe(t)) return 0;
    // While the tables are hidden, the window has to be shown again rather than redrawn. The
    // shared flag is not changed here, as the other tables may still be hidden.
    if (Tableurs_caches == 1)
        grx_affiche_fenetre(Taffiche[t].nofen);
    else
        grx_reaffiche_fenetre(Taffiche[t].nofen);
    return 0;
}

int tbl_supprime_boutons_fenetre_tableur(void)
{
    const int t = Itbl;
    if (!tb_fenetre_existe(t)) return 0;
    TBL_TABLEUR_AFF& a = Taffiche[t];
    // The window itself stays open and nofen is kept. The choice buttons are not part of this
    // walk, so they are destroyed by their own call just after.
    pour_chaque_bouton(a, detruit);
    grx_tbl_detruit_boutons_choix();
    grx_tbl_init_bouton_choix(t);
    labels_enfonces[t] = false;
    return 0;
}

int tbl_detruit_fenetre_tableur(void)
{
    const int t = Itbl;
    if (!slot_valide(t)) return 0;
    if (tb_fenetre_existe(t)) {
        grx_detruit_fenetre(Taffiche[t].nofen);
        // Runs after the window is destroyed, because it only gives back the button indices. The
        // call that follows is made even if no window was open.
        tbl_efface_fenetre_tableur();
    }
    tbl_detruit_affichage_fenetre_tableur();
    return 0;
}

int tbl_efface_fenetre_tableur(void)
{
    const int t = Itbl;
    if (!slot_valide(t)) return 0;
    TBL_TABLEUR_AFF& a = Taffiche[t];
    pour_chaque_bouton(a, oublie);
    for (int i = 0; a.tbou_choix && i < a.nb_choix; ++i) oublie(a.tbou_choix[i]);
    // The choice buttons' array goes with them, or the next choice menu would lose it.
    if (a.tbou_choix && a.nb_choix > 0) grx_free(reinterpret_cast<char*>(a.tbou_choix), unsigned(a.nb_choix) * sizeof(int));
    a.tbou_choix = nullptr;
    a.nb_choix = 0;
    grx_tbl_init_bouton_choix(t);
    // From here on tb_fenetre_existe answers false for this slot, which stops the other functions
    // from using the old buttons.
    a.nofen = -1;
    labels_enfonces[t] = false;
    return 0;
}

// Writes the shown columns of every row in memory order, including rows whose pos is negative;
// scrolling and marks play no part. Returns 1 once written, 0 for a bad slot or a file that cannot
// be opened. No window is needed, only the column map.
int tbl_genere_fichier_tableur(int t, const char* repertoire, const char* nom)
{
    if (!slot_valide(t)) return 0;
    FILE* f = nullptr;
    if (ftext_open(&f, repertoire ? repertoire : "", nom ? nom : "", MODE_FIC_W) != 0 || !f) return 0;
    const TBL_TABLEUR& tb = Tableur[t];
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    auto centre = [](std::string& ligne, const char* texte, int largeur) {
        char tampon[2 * BA_STR_TAMPON];
        snprintf(tampon, sizeof tampon, "%s", texte);
        str_centre(tampon, largeur);
        ligne += tampon;
        ligne += '|';
    };
    std::string entete = "|";
    for (int c = 0; c < a.nb_col; ++c) {
        int k = colonne(t, c);
        if (k < 0) continue;
        char texte[TBL_LONG_TOURNANT];
        tb_texte_entete(tb.col[k], texte, sizeof texte);
        centre(entete, texte, tb.col[k].nb_aff);
    }
    // Built after the heading is complete, since the rule takes its length from it.
    const std::string regle(entete.size(), '-');
    ftext_ecr(f, regle.c_str());
    ftext_ecr(f, entete.c_str());
    ftext_ecr(f, regle.c_str());
    for (int m = 0; m < tb.nb_lig; ++m) {
        std::string ligne = "|";
        for (int c = 0; c < a.nb_col; ++c) {
            int k = colonne(t, c);
            if (k < 0) continue;
            // Preset to empty because tbl_rempli_champ can return without writing the text.
            char texte[TBL_TAILLE_TEXTE + 1] = "";
            tbl_rempli_champ(1, t, m, k, -1, c, texte);
            centre(ligne, texte, tb.col[k].nb_aff);
        }
        ftext_ecr(f, ligne.c_str());
    }
    ftext_ecr(f, regle.c_str());
    ftext_close(f);
    return 1;
}

int tbl_recup_choix_defaut(int t) { return slot_valide(t) ? Taffiche[t].ichoix : 0; }

int tbl_tableur_ouvert(int t) { return tb_fenetre_existe(t) ? 1 : 0; }

int tbl_nb_colonnes_affichables(int t) { return slot_valide(t) ? Taffiche[t].nb_col : 0; }

// Translates a window row into a memory row. The answer is -1 both for a row out of range and for
// a window row with nothing in it, so callers must test it before indexing lig[].
int tbl_recup_ligne_mem(int t, int r)
{
    if (!slot_valide(t) || !Taffiche[t].ibdd_lig || r < 0 || r >= Taffiche[t].nb_lig) return -1;
    return Taffiche[t].ibdd_lig[r];
}
