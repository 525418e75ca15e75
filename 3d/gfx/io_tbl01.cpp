// Spreadsheet model: the layouts of "PAN_TABL.DAT", the table of a slot (columns shown, rows
// and cells) and the cell accessors.
#include "io_tbl.h"

#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "io_fic.h"
#include "x11_ini.h"
#include "x11_bou.h"
#include "x11_tbl.h"

#include <climits>
#include <cstdio>
#include <cstring>

// Builds table layouts from a text file of bar-separated lines, one DEBUT/FIN block per slot, then
// gives a slot its rows, its cells and the index arrays of its window. Loading comes first, since
// allocating a table is refused for a slot whose block was not read. Most cell and title calls
// take no slot: they act on the one in Itbl, which selecting, allocating or reallocating a table
// sets. Cells are addressed by storage row and column identifier, while the display order lives in
// each row's pos, so moving or deleting a row never changes its index. Cell writers store the
// value first, then ask for the cell to be redrawn.
TBL_TABLEUR Tableur[TBL_NB_SLOTS] = {};
// Counts the closed blocks. While the file is being read it is also the index of the slot being
// filled, which becomes valid for callers only when FIN increments it.
int Nb_tabl = 0;
// Slot that the calls without a slot argument work on. Helpers that free another slot must set it
// first.
int Itbl = 0;
// First row shown in each slot's window, also the value given to the scroll scale;
// tbl_realloue_tableur pulls it back when the rows no longer reach the bottom of the window.
int Idl_aff[TBL_NB_SLOTS] = {};
int Idx_aff[TBL_NB_SLOTS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

TBL_TABLEUR_AFF fenetres[TBL_NB_SLOTS] = {};

}  // namespace

TBL_TABLEUR_AFF* Taffiche = fenetres;

namespace {

const char* const NOM_FICHIER = "PAN_TABL.DAT";

// Typed blocks of the window layer's allocator; null for a count of 0.
template <class T>
T* prend(int n)
{
    if (n <= 0) return nullptr;
    return reinterpret_cast<T*>(grx_malloc(unsigned(n) * unsigned(sizeof(T))));
}

// The allocator wants the block's size back, so n must be the count used at allocation. Hence
// counts are cleared or changed only after the arrays they measure are released. The pointer is
// nulled, so a second call does nothing.
template <class T>
void rend(T*& p, int n)
{
    if (p && n > 0) grx_free(reinterpret_cast<char*>(p), unsigned(n) * unsigned(sizeof(T)));
    p = nullptr;
}

// The size is recomputed from the text, which holds only for blocks made by copie_texte: such a
// text must be replaced, never shortened in place.
void rend_texte(char*& p)
{
    if (p) grx_free(p, unsigned(strlen(p) + 1));
    p = nullptr;
}

char* copie_texte(const char* s)
{
    size_t n = strlen(s) + 1;
    char* p = grx_malloc(unsigned(n));
    if (p) memcpy(p, s, n);
    return p;
}

// itype packs two digits: the tens give the state family, the units a variant within it. 31 splits
// into 3 and 1.
int kind(const TBL_COLONNE& c) { return c.itype / 10; }
int sous_kind(const TBL_COLONNE& c) { return c.itype % 10; }

// Rows: the cells and text buffers of n rows laid out for the columns of layout tb.
void rend_lignes(TBL_LIGNE*& lig, int n, int nb_col)
{
    if (!lig) return;
    for (int i = 0; i < n; ++i) {
        TBL_LIGNE& l = lig[i];
        // A row without cells is one that cree_lignes had not reached when memory ran out, or one
        // of a layout without columns.
        if (!l.cha) continue;
        for (int k = 0; k < nb_col; ++k) rend(l.cha[k].cval, TBL_TAILLE_TEXTE);
        rend(l.cha, nb_col);
    }
    rend(lig, n);
}

// n fresh rows for layout tb; on failure everything made is given back and -4 returned.
int cree_lignes(const TBL_TABLEUR& tb, int n, TBL_LIGNE** res)
{
    *res = nullptr;
    if (n <= 0) return 0;
    TBL_LIGNE* lig = prend<TBL_LIGNE>(n);
    if (!lig) return -4;
    // All rows get a null cell pointer before any cell is allocated, because rend_lignes walks all
    // n rows on a failure and must not meet uninitialised pointers. Row i starts at display
    // position i.
    for (int i = 0; i < n; ++i) lig[i] = TBL_LIGNE{i, 0, nullptr};
    for (int i = 0; i < n; ++i) {
        if (tb.nb_col > 0) {
            lig[i].cha = prend<TBL_CHAMP>(tb.nb_col);
            if (!lig[i].cha) {
                rend_lignes(lig, n, tb.nb_col);
                return -4;
            }
            // The same precaution within a row: every cval is null before the first text buffer is
            // requested.
            for (int k = 0; k < tb.nb_col; ++k) lig[i].cha[k] = TBL_CHAMP{0, 0, 0.0, nullptr};
        }
        for (int k = 0; k < tb.nb_col; ++k) {
            const TBL_COLONNE& c = tb.col[k];
            TBL_CHAMP& ch = lig[i].cha[k];
            // Only text columns get a buffer; in the others cval stays null, which is how
            // tbl_l_str and tbl_e_str recognise a cell that holds no text.
            if (kind(c) == TBL_SSTATE) {
                ch.cval = prend<char>(TBL_TAILLE_TEXTE);
                if (!ch.cval) {
                    rend_lignes(lig, n, tb.nb_col);
                    return -4;
                }
                memset(ch.cval, 0, TBL_TAILLE_TEXTE);
            } else if (kind(c) == TBL_ISTATE && sous_kind(c) == 1) {
                ch.ival = 1;
            }
        }
    }
    *res = lig;
    return 0;
}

// The window's button and index arrays (the choice buttons belong to the window layer's count).
void detruit_affichage_fenetre(TBL_TABLEUR_AFF& a)
{
    // Sizes come from the counts in the structure itself, so they are zeroed last. This also works
    // on a half-built structure, provided its counts were set before its arrays were requested.
    rend(a.tbou_champ, a.nb_lig * a.nb_col);
    rend(a.tbou_fonc, a.nb_fonc);
    rend(a.ibdd_fonc, a.nb_fonc);
    rend(a.tbou_lig, a.nb_lig);
    rend(a.ibdd_lig, a.nb_lig);
    rend(a.tbou_col, a.nb_col);
    rend(a.ibdd_col, a.nb_col);
    rend(a.tbou_choix, a.nb_choix);
    a.nb_col = a.nb_lig = a.nb_fonc = a.nb_choix = 0;
}

void reset_fenetre(TBL_TABLEUR_AFF& a)
{
    a = TBL_TABLEUR_AFF{};
    a.nofen = -1;
    a.nobou_scroll = -1;
}

// Overwrites the pointers without freeing them, so a slot that owns memory must go through
// libere_slot first. The -1 values mean not set: no size, no position, no window.
void reset_slot(int t)
{
    TBL_TABLEUR& tb = Tableur[t];
    tb = TBL_TABLEUR{};
    tb.tx = tb.ty = tb.pox = tb.poy = -1;
    reset_fenetre(Taffiche[t]);
    Idl_aff[t] = 0;
    Idx_aff[t] = 1;
}

// Slots and windows start empty, as after a reset.
const bool slots_vides = [] {
    for (int t = 0; t < TBL_NB_SLOTS; ++t) reset_slot(t);
    return true;
}();

// Everything a slot owns: window arrays, rows, column titles, columns and functions.
void libere_slot(int t)
{
    int garde = Itbl;
    Itbl = t;
    tbl_detruit_affichage_fenetre_tableur();
    Itbl = garde;
    TBL_TABLEUR& tb = Tableur[t];
    for (int k = 0; k < tb.nb_col; ++k) rend_texte(tb.col[k].titre);
    rend(tb.col, tb.nb_col);
    rend(tb.fonc, tb.nb_fonc);
    tb.nb_col = tb.nb_lig = tb.nb_fonc = 0;
}

// Leading decimal digits, 0 when there are none; saturates instead of overflowing.
int nombre(const char* s)
{
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > INT_MAX) return INT_MAX;
    }
    return int(v);
}

// Title of a line: message msg of the menu file when msg is not 0, else the given text.
void titre_ligne(const char* msg, const char* texte, char* dst, size_t taille)
{
    // Falls back to the given text when the number is 0 or the message cannot be read. The result
    // is cut to the size of dst.
    int n = nombre(msg);
    char lu[TAILLE_LIGNE_TEXTE * 2] = "";
    int l = 0;
    const char* src = texte;
    if (n != 0 && f_mess_menu_lire(0, n, lu, &l) == 0) src = lu;
    snprintf(dst, taille, "%s", src);
}

// Decodes one line of a block into slot t: 0, or -2.
int tb_decode_ligne(int t, char* ligne)
{
    char* curseur = strchr(ligne, '|');
    if (!curseur) return -2;
    char champ[6][BA_STR_TAMPON];
    char mot[BA_STR_TAMPON];
    if (mot_suivant(mot, &curseur) != 0 || !mot[0]) return -2;
    char cle[BA_STR_TAMPON];
    str_trim(cle, mot);
    // Reads the next n fields into champ; a missing or empty field makes the whole line invalid.
    auto champs = [&](int n) {
        for (int i = 0; i < n; ++i)
            if (mot_suivant(champ[i], &curseur) != 0 || !champ[i][0]) return false;
        return true;
    };
    TBL_TABLEUR& tb = Tableur[t];
    if (!strcmp(cle, "TITRE")) {
        if (!champs(2)) return -2;
        titre_ligne(champ[0], champ[1], tb.titre, sizeof tb.titre);
        return 0;
    }
    if (!strcmp(cle, "TAILLE")) {
        if (!champs(2)) return -2;
        int largeur = nombre(champ[1]);
        // A zero width leaves both dimensions as they were. The height is kept in rows, the width
        // is converted from characters to pixels.
        if (largeur > 0) {
            tb.ty = nombre(champ[0]);
            tb.tx = largeur * grx_recup_lar_carac_alpha();
        }
        return 0;
    }
    if (!strcmp(cle, "FONCTION")) {
        if (!champs(4)) return -2;
        TBL_FONCTION f{};
        titre_ligne(champ[2], champ[3], f.titre, sizeof f.titre);
        f.pos = -1;
        f.indent = nombre(champ[0]);
        auto* p = reinterpret_cast<TBL_FONCTION*>(grx_realloc(reinterpret_cast<char*>(tb.fonc),
            unsigned(tb.nb_fonc) * unsigned(sizeof(TBL_FONCTION)), unsigned(tb.nb_fonc + 1) * unsigned(sizeof(TBL_FONCTION))));
        if (!p) return -2;
        tb.fonc = p;
        tb.fonc[tb.nb_fonc++] = f;
        return 0;
    }
    // The order matters: index + 1 becomes the tens digit of itype and is compared with the TBL_
    // constants. "ISTATE" at index 2 gives 3, and with variant 1 the column's itype is 31.
    static const char* const sortes[] = {"SSTATE", "BSTATE", "ISTATE", "RSTATE"};
    int sorte = 0;
    for (int i = 0; i < 4; ++i)
        if (!strcmp(cle, sortes[i])) sorte = i + 1;
    if (!sorte || !champs(5)) return -2;
    TBL_COLONNE c{};
    c.itype = char(sorte * 10 + nombre(champ[1]));
    c.pos = -1;
    c.indent = nombre(champ[0]);
    c.nb_sto = 80;
    c.nb_aff = nombre(champ[4]);
    // Default number of decimals, taken from the state when it exists. A real column may override
    // it after a comma: "8,3" gives 8 characters shown and 3 decimals, while ",3" keeps the
    // default.
    c.nb_dec = istate ? istate[IS_DECIMALES_NOMBRES] : 0;
    const char* virgule = strchr(champ[4], ',');
    if (sorte == TBL_RSTATE && virgule && virgule != champ[4]) c.nb_dec = nombre(virgule + 1);
    char titre[TBL_LONG_TOURNANT];
    titre_ligne(champ[2], champ[3], titre, sizeof titre);
    c.titre = copie_texte(titre);
    if (!c.titre) return -2;
    auto* p = reinterpret_cast<TBL_COLONNE*>(grx_realloc(reinterpret_cast<char*>(tb.col),
        unsigned(tb.nb_col) * unsigned(sizeof(TBL_COLONNE)), unsigned(tb.nb_col + 1) * unsigned(sizeof(TBL_COLONNE))));
    // The title belongs to the column only once the column is stored in the array, so it is
    // released here on failure.
    if (!p) {
        rend_texte(c.titre);
        return -2;
    }
    tb.col = p;
    tb.col[tb.nb_col++] = c;
    return 0;
}

// Table of slot t (Itbl = t): new window arrays and, unless keep, new rows. Everything is made
// before anything is given up, so a failure leaves the slot as it was.
int alloue_tableur_general(int t, int rows, int ncol, const int* col_ids, int nfonc, const int* fonc_ids, bool keep)
{
    if (t < 0 || t >= Nb_tabl || ncol < 0 || nfonc < 0 || rows < 0) return -4;
    // Needed by the tbl_ calls further down, which take no slot and work on Itbl. It stays changed
    // even when the allocation fails.
    Itbl = t;
    TBL_TABLEUR& tb = Tableur[t];
    const int nv = tb.ty > 0 ? tb.ty : 0;
    TBL_TABLEUR_AFF n{};
    // The counts are set before the arrays are requested, so that detruit_affichage_fenetre can
    // give back whatever was obtained if one of them is missing.
    n.nb_col = ncol;
    n.nb_lig = nv;
    n.nb_fonc = nfonc;
    n.tbou_col = prend<int>(ncol);
    n.ibdd_col = prend<int>(ncol);
    n.tbou_lig = prend<int>(nv);
    n.ibdd_lig = prend<int>(nv);
    n.tbou_champ = prend<int>(ncol * nv);
    n.tbou_fonc = prend<int>(nfonc);
    n.ibdd_fonc = prend<int>(nfonc);
    TBL_LIGNE* lig = nullptr;
    // A null array counts as a failure only when its count is not 0, since prend returns null for
    // an empty request.
    bool manque = (ncol && (!n.tbou_col || !n.ibdd_col)) || (nv && (!n.tbou_lig || !n.ibdd_lig)) ||
                  (ncol * nv > 0 && !n.tbou_champ) || (nfonc && (!n.tbou_fonc || !n.ibdd_fonc));
    if (!manque && !keep && cree_lignes(tb, rows, &lig) != 0) manque = true;
    if (manque) {
        detruit_affichage_fenetre(n);
        return -4;
    }
    for (int i = 0; i < ncol; ++i) n.tbou_col[i] = n.ibdd_col[i] = -1;
    for (int i = 0; i < nv; ++i) {
        n.tbou_lig[i] = -1;
        n.ibdd_lig[i] = i;
    }
    for (int i = 0; i < ncol * nv; ++i) n.tbou_champ[i] = -1;
    for (int i = 0; i < nfonc; ++i) n.tbou_fonc[i] = n.ibdd_fonc[i] = -1;
    // Turns identifiers into layout indices. With layout identifiers 3, 5, 7 and col_ids {7, 3},
    // ibdd_col becomes {2, 0}. An unknown identifier stays at -1, and if one is requested twice
    // only its first place is filled.
    for (int k = 0; k < tb.nb_col; ++k)
        for (int j = 0; j < ncol; ++j)
            if (col_ids[j] == tb.col[k].indent) {
                n.ibdd_col[j] = k;
                break;
            }
    for (int k = 0; k < tb.nb_fonc; ++k)
        for (int j = 0; j < nfonc; ++j)
            if (fonc_ids[j] == tb.fonc[k].indent) {
                n.ibdd_fonc[j] = k;
                break;
            }

    TBL_TABLEUR_AFF& a = Taffiche[t];
    // Runs while the old arrays are still in place; they are freed just after.
    tbl_supprime_boutons_fenetre_tableur();
    detruit_affichage_fenetre(a);
    // New rows replace the old ones and drop tproc; with keep, both the cells and tproc survive
    // the change of columns.
    if (!keep) {
        tbl_desalloue_nblig();
        tb.lig = lig;
        tb.nb_lig = rows;
        a.tproc = nullptr;
    }
    // The window and the choice state outlive the exchange of arrays, so they are carried into the
    // new structure. The scroll button is not: it restarts at -1.
    n.nofen = a.nofen;
    n.nb_val_choix = a.nb_val_choix;
    n.ichoix = a.ichoix;
    memcpy(n.mchoix, a.mchoix, sizeof n.mchoix);
    n.nobou_scroll = -1;
    n.tproc = a.tproc;
    a = n;
    return 0;
}

// Cell of storage row m and column identifier ident in the current slot, or null when either does
// not exist. The pointer dies with the rows, so it must not be kept across a reallocation.
TBL_CHAMP* champ(int m, int ident)
{
    if (Itbl < 0 || Itbl >= TBL_NB_SLOTS) return nullptr;
    TBL_TABLEUR& tb = Tableur[Itbl];
    int k = tb_recherche_colonne(ident);
    if (k < 0 || m < 0 || m >= tb.nb_lig || !tb.lig || !tb.lig[m].cha) return nullptr;
    return &tb.lig[m].cha[k];
}

}  // namespace

int alloue_bdd_tableur(void)
{
    FILE* fic = nullptr;
    // The file is opened before anything is freed: when it cannot be read, 1 is returned and the
    // tables in memory remain.
    if (ftext_open(&fic, sstate ? sstate[15] : "", NOM_FICHIER, MODE_FIC_R) != 0 || !fic) return 1;
    // Freeing must precede the reset, which forgets the pointers.
    for (int t = 0; t < Nb_tabl; ++t) libere_slot(t);
    for (int t = 0; t < TBL_NB_SLOTS; ++t) reset_slot(t);
    Itbl = 0;
    Nb_tabl = 0;
    int res = 0;
    bool bloc = false;
    char ligne[TAILLE_LIGNE_TEXTE];
    for (;;) {
        int lu = ftext_lec(fic, ligne);
        // End of file is reached only when nothing was read either: a last line returned together
        // with the end indication is still handled, and the loop then stops at its bottom.
        if (!lu && !ligne[0]) break;
        if (ligne[0] != '#') {
            char net[TAILLE_LIGNE_TEXTE];
            str_trim(net, ligne);
            if (!net[0]) {
            } else if (!strcmp(net, "DEBUT")) {
                // Blocks past the last slot are ignored.
                if (Nb_tabl < TBL_NB_SLOTS) bloc = true;
            } else if (!strcmp(net, "FIN")) {
                if (bloc) Nb_tabl++;
                bloc = false;
            } else if (bloc) {
                // A bad line ends the reading, and its code is returned. Blocks already closed
                // stay usable; the one in progress is dropped below.
                res = tb_decode_ligne(Nb_tabl, net);
                if (res != 0) break;
            }
        }
        if (!lu) break;
    }
    ftext_close(fic);
    // A block not closed keeps nothing.
    if (Nb_tabl < TBL_NB_SLOTS) {
        libere_slot(Nb_tabl);
        reset_slot(Nb_tabl);
    }
    grx_tbl_init_boutons_choix();
    return res;
}

int desalloue_bdd_tableur(void)
{
    for (int t = 0; t < Nb_tabl; ++t) {
        Itbl = t;
        libere_slot(t);
    }
    return 0;
}

int tbl_alloue_tableur(int t, int rows, int ncol, int* col_ids, int nfonc, int* fonc_ids)
{
    return alloue_tableur_general(t, rows, ncol, col_ids, nfonc, fonc_ids, false);
}

int tbl_change_tableur(int t, int ncol, int* col_ids, int nfonc, int* fonc_ids)
{
    if (t < 0 || t >= Nb_tabl) return -4;
    // The row count passed here only satisfies the argument check, because with keep no rows are
    // created.
    return alloue_tableur_general(t, Tableur[t].nb_lig, ncol, col_ids, nfonc, fonc_ids, true);
}

// Replaces the rows by n fresh ones, so the former cell values are lost, and adapts the window
// arrays if the height in rows has changed. The new rows are made first, and on a memory failure
// the old ones are still in the slot.
int tbl_realloue_tableur(int t, int n)
{
    if (t < 0 || t >= Nb_tabl || n < 0) return -4;
    Itbl = t;
    TBL_TABLEUR& tb = Tableur[t];
    TBL_TABLEUR_AFF& a = Taffiche[t];
    // Counted now because the old rows are gone by the time the redraw test needs it.
    const int c = tbl_nb_lignes_affichables(t);
    const int nv = tb.ty > 0 ? tb.ty : 0;
    TBL_LIGNE* lig = nullptr;
    if (cree_lignes(tb, n, &lig) != 0) return -4;
    // Also true when the height is unchanged but the index array was released earlier, as
    // tbl_desalloue_tableur does.
    if (nv != a.nb_lig || (nv && !a.ibdd_lig)) {
        int* p = nullptr;
        if (nv) {
            p = reinterpret_cast<int*>(grx_realloc(reinterpret_cast<char*>(a.ibdd_lig),
                unsigned(a.ibdd_lig ? a.nb_lig : 0) * unsigned(sizeof(int)), unsigned(nv) * unsigned(sizeof(int))));
            if (!p) {
                rend_lignes(lig, n, tb.nb_col);
                return -4;
            }
        } else {
            rend(a.ibdd_lig, a.nb_lig);
        }
        // The label and cell arrays follow the window's row count.
        rend(a.tbou_champ, a.nb_lig * a.nb_col);
        rend(a.tbou_lig, a.nb_lig);
        a.ibdd_lig = p;
        for (int i = 0; i < nv; ++i) p[i] = -1;
    }
    tbl_desalloue_nblig();
    tb.lig = lig;
    tb.nb_lig = n;
    a.nb_lig = nv;
    // Keeps the last page full. With 10 rows visible, 25 rows and a first row of 20, 25 < 30 moves
    // the first row to 15; with only 8 rows it goes to 0.
    if (n < Idl_aff[t] + tb.ty) Idl_aff[t] = tb.ty < n ? n - tb.ty : 0;
    // The cells are redrawn when the window is not filled by the new rows, or was not filled by
    // the displayable old ones.
    if (n < tb.ty || tb.ty > c) tbl_retrace_champs_tableur(t);
    tbl_rempli_tableur(t);
    if (a.nofen != -1 && a.nobou_scroll != -1) {
        int haut = tb.nb_lig - tb.ty;
        // Highest first row: 25 rows with 10 visible give 15. The upper bound is held at 1 or more
        // so that the scale never has an empty range.
        grx_change_bornes_echelle(a.nobou_scroll, 0, haut > 1 ? haut : 1);
        grx_change_valeur_echelle(a.nobou_scroll, Idl_aff[t]);
    }
    return 0;
}

// Gives up the rows and window arrays of the current slot but keeps its layout, so the table can
// be allocated again without reading the file.
int tbl_desalloue_tableur(void)
{
    TBL_TABLEUR& tb = Tableur[Itbl];
    for (int k = 0; k < tb.nb_col; ++k) tb.col[k].pos = -1;
    for (int k = 0; k < tb.nb_fonc; ++k) tb.fonc[k].pos = -1;
    TBL_TABLEUR_AFF& a = Taffiche[Itbl];
    detruit_affichage_fenetre(a);
    return tbl_desalloue_nblig();
}

// Must run while nb_col is still the count the rows were built with, as it sizes the cell arrays.
int tbl_desalloue_nblig(void)
{
    TBL_TABLEUR& tb = Tableur[Itbl];
    rend_lignes(tb.lig, tb.nb_lig, tb.nb_col);
    tb.nb_lig = 0;
    return 0;
}

int tbl_detruit_affichage_fenetre_tableur(void)
{
    detruit_affichage_fenetre(Taffiche[Itbl]);
    return tbl_desalloue_nblig();
}

// Returns -1 and leaves *v untouched when the cell does not exist. The column's type is not
// checked: ival is read whatever the column holds.
int tbl_l_ent(int m, int ident, int* v)
{
    TBL_CHAMP* c = champ(m, ident);
    if (!c) return -1;
    *v = c->ival;
    return 0;
}

int tbl_e_ent(int m, int ident, int v)
{
    TBL_CHAMP* c = champ(m, ident);
    if (!c) return -1;
    c->ival = v;
    // The redraw takes the column's index in the layout, not its identifier, hence the second
    // search.
    tbl_reaffiche_champ(Itbl, m, tb_recherche_colonne(ident));
    return 0;
}

int tbl_l_ree(int m, int ident, double* v)
{
    TBL_CHAMP* c = champ(m, ident);
    if (!c) return -1;
    *v = c->rval;
    return 0;
}

int tbl_e_ree(int m, int ident, double v)
{
    TBL_CHAMP* c = champ(m, ident);
    if (!c) return -1;
    c->rval = v;
    tbl_reaffiche_champ(Itbl, m, tb_recherche_colonne(ident));
    return 0;
}

// texte must have room for TBL_TAILLE_TEXTE bytes. Columns other than text ones return -1.
int tbl_l_str(int m, int ident, char* texte)
{
    TBL_CHAMP* c = champ(m, ident);
    if (!c || !c->cval) return -1;
    snprintf(texte, TBL_TAILLE_TEXTE, "%s", c->cval);
    return 0;
}

// A longer text is cut to TBL_TAILLE_TEXTE - 1 characters; null empties the cell.
int tbl_e_str(int m, int ident, const char* texte)
{
    TBL_CHAMP* c = champ(m, ident);
    if (!c || !c->cval) return -1;
    snprintf(c->cval, TBL_TAILLE_TEXTE, "%s", texte ? texte : "");
    tbl_reaffiche_champ(Itbl, m, tb_recherche_colonne(ident));
    return 0;
}

int tbl_recup_etat_champ(int m, int ident, int* etat)
{
    TBL_CHAMP* c = champ(m, ident);
    if (!c) return -1;
    *etat = c->etat;
    return 0;
}

int tbl_change_etat_champ(int m, int ident, int etat)
{
    TBL_CHAMP* c = champ(m, ident);
    if (!c) return -1;
    c->etat = char(etat);
    tbl_reaffiche_champ(Itbl, m, tb_recherche_colonne(ident));
    return 0;
}

int tbl_select_tableur(int t)
{
    Itbl = t;
    return 0;
}

// Index in the layout of the current slot, -1 if not found; with a repeated identifier the first
// column wins.
int tb_recherche_colonne(int ident)
{
    if (Itbl < 0 || Itbl >= TBL_NB_SLOTS) return -1;
    const TBL_TABLEUR& tb = Tableur[Itbl];
    for (int k = 0; k < tb.nb_col; ++k)
        if (tb.col[k].indent == ident) return k;
    return -1;
}

int tbl_affecte_titre_colonne(int ident, const char* texte)
{
    int k = tb_recherche_colonne(ident);
    if (k < 0 || !texte) return -1;
    // Copied before the old title is released, so a memory failure keeps the old title, and texte
    // may even be that title.
    char* p = copie_texte(texte);
    if (!p) return -1;
    TBL_COLONNE& c = Tableur[Itbl].col[k];
    rend_texte(c.titre);
    c.titre = p;
    return 0;
}

int tbl_affecte_titre_fonction(int ident, const char* texte)
{
    if (Itbl < 0 || Itbl >= TBL_NB_SLOTS || !texte) return -1;
    TBL_TABLEUR& tb = Tableur[Itbl];
    for (int k = 0; k < tb.nb_fonc; ++k)
        if (tb.fonc[k].indent == ident) {
            snprintf(tb.fonc[k].titre, sizeof tb.fonc[k].titre, "%s", texte);
            return 0;
        }
    return -1;
}

int tbl_change_index_debut_ligne(int n)
{
    Idx_aff[Itbl] = n;
    return 0;
}

// Only marks the row with position -1: its cells stay readable, nb_lig does not change and the
// other rows keep their positions.
int tbl_supprime_ligne(int m)
{
    TBL_TABLEUR& tb = Tableur[Itbl];
    if (m >= 0 && m < tb.nb_lig) tb.lig[m].pos = -1;
    return 0;
}

// Gives row a the display position of row b and shifts the rows between them by one; the cells do
// not move in memory. From position 4 to 1, the rows at 1, 2, 3 go to 2, 3, 4; from 1 to 4, those
// at 2, 3, 4 go to 1, 2, 3.
int tbl_deplace_ligne(int t, int a, int b)
{
    TBL_TABLEUR& tb = Tableur[t];
    if (a < 0 || b < 0 || a >= tb.nb_lig || b >= tb.nb_lig) return 0;
    const int pa = tb.lig[a].pos, pb = tb.lig[b].pos;
    // A deleted row has no place to give or take.
    if (pa < 0 || pb < 0) return 0;
    for (int i = 0; i < tb.nb_lig; ++i) {
        int& p = tb.lig[i].pos;
        if (pb <= pa) {
            if (pb <= p && p < pa) p++;
        } else if (pa < p && p <= pb) {
            p--;
        }
    }
    tb.lig[a].pos = pb;
    return 0;
}

// These four read the arrays directly, so the caller must pass a valid slot, column or row. The
// row count includes deleted rows; tbl_nb_lignes_affichables leaves them out.
int tbl_recup_nb_lignes(int t) { return Tableur[t].nb_lig; }
int tbl_recup_nb_colonnes(int t) { return Tableur[t].nb_col; }
int tbl_recup_ident_colonne(int t, int k) { return Tableur[t].col[k].indent; }
int tbl_position_ligne_affichage(int t, int m) { return Tableur[t].lig[m].pos; }

int tbl_nb_lignes_affichables(int t)
{
    int n = 0;
    for (int i = 0; i < Tableur[t].nb_lig; ++i)
        if (Tableur[t].lig[i].pos >= 0) n++;
    return n;
}

// Splits a title at each '-' into trimmed texts and returns their number, at least 1: "A-B" gives
// 2, an empty or null title gives one empty text. The caller provides TBL_MAX_TOURNANT entries;
// pieces beyond that are ignored.
int tb_decode_message_tournant(const char* titre, char (*textes)[TBL_LONG_TOURNANT])
{
    int n = 0;
    const char* p = titre ? titre : "";
    while (n < TBL_MAX_TOURNANT) {
        size_t l = strcspn(p, "-");
        char brut[TBL_LONG_TOURNANT];
        snprintf(brut, sizeof brut, "%.*s", int(l < TBL_LONG_TOURNANT - 1 ? l : TBL_LONG_TOURNANT - 1), p);
        str_trim(textes[n], brut);
        n++;
        if (!p[l]) break;
        // Advances by the full length of the piece, so the part cut off an overlong one does not
        // come back as the next text.
        p += l + 1;
    }
    return n;
}
