// Working windows tiled over the free area of the main window, the temporary work window and the
// special window (both number 17), window frames and places, and the window-dependence masks.
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_ent.h"
#include "io_fme.h"
#include "io_pan.h"
#include "gx_int.h"

#include "ba_sta.h"
#include "zvx11.h"

#include <cmath>

namespace {

// Rows of the grid for 1 .. 16 windows, from the top; any other count is one window.
struct Grille {
    // Only the first lignes entries of par_ligne carry a count; the rest are zero.
    int lignes;
    int par_ligne[4];
};
// The index is the window count, and entry 0 serves as the fallback. For 7 the grid has three rows
// of 2, 2 and 3 windows, so the wider windows are at the top.
const Grille GRILLES[17] = {
    {1, {1}},          {1, {1}},          {2, {1, 1}},       {2, {2, 1}},       {2, {2, 2}},       {3, {2, 2, 1}},
    {3, {2, 2, 2}},    {3, {2, 2, 3}},    {3, {2, 3, 3}},    {3, {3, 3, 3}},    {4, {2, 2, 3, 3}}, {4, {2, 3, 3, 3}},
    {4, {3, 3, 3, 3}}, {4, {3, 3, 3, 4}}, {4, {3, 3, 4, 4}}, {4, {3, 4, 4, 4}}, {4, {4, 4, 4, 4}}};

// Item of bstate that is cleared while the work window is open and put back from the last slot of
// tampon_fentrav.
const int ETAT_SAUVEGARDE = 22;

// Flags of windows -7 .. 17 and, last, whether bstate[BS_SUSPENDU_FENETRE_TRAVAIL] was set, when the work window was asked
// for; istate[IS_NB_FENETRES] at that moment. The special window saves the flags apart, so that asking for it
// while the work window is open cannot lose what the work window has to restore.
int tampon_fentrav[NB_SLOTS_FEN + 1];
int tampon_fenspe[NB_SLOTS_FEN];
int memoistate5 = 0;

// -1 means that no special window is open; otherwise it holds 17. fen_spe_att is the mark given by
// whoever opened it.
int no_fen_spe = -1;
int fen_spe_att = 0;

// Slots are shifted by DECALAGE_FEN because window numbers start below zero: window -7 goes to
// slot 0 and window 17 to slot 24.
void sauve_drapeaux(int* tampon)
{
    for (int n = -DECALAGE_FEN; n <= FEN_TRAVAIL; n++)
        tampon[n + DECALAGE_FEN] = get_fenflag(n);
}

void restitue_drapeaux(const int* tampon)
{
    for (int n = -DECALAGE_FEN; n <= FEN_TRAVAIL; n++)
        put_fenflag(n, tampon[n + DECALAGE_FEN]);
}

// Every number but 17 in use, so that an opening can only give 17.
void reserve_sauf_17(void)
{
    // The loop stops short of 17, whose own flag is left as it was. Callers must save the flags
    // first, since this overwrites them.
    for (int n = -DECALAGE_FEN; n < FEN_TRAVAIL; n++)
        put_fenflag(n, 1);
}

void restitue_sauvegarde(void) { bstate[ETAT_SAUVEGARDE] = tampon_fentrav[NB_SLOTS_FEN] == 1 ? 1 : 0; }

void bornes(int n, int* x1, int* x2, int* y1, int* y2)
{
    *x1 = get_xfen_g(n);
    *x2 = get_xfen_d(n);
    *y1 = get_yfen_b(n);
    *y2 = get_yfen_h(n);
}

// A window whose bounds the work window may cover: the device, or an open window of the table.
bool fenetre_existante(int n)
{
    // The range is tested before the flag is read, as the number comes straight from a caller's
    // mode. Window 0 is accepted whatever its flag says.
    if (n < -DECALAGE_FEN || n > FEN_TRAVAIL)
        return false;
    return n == 0 || get_fenflag(n) == 1;
}

// The rectangle of a work-window mode; false for a window that does not exist.
bool rectangle_travail(int mode, int* x1, int* x2, int* y1, int* y2)
{
    switch (mode) {
    // The area left between the fixed windows, one unit inside their edges. When the auxiliary
    // window -1 is on side 1 the area starts at its right edge; on side 2 it ends at its left
    // edge; otherwise window 0 gives both limits.
    case 1:
        *x1 = (istate[IS_COTE_FENETRE_AUXILIAIRE] == 1 ? get_xfen_d(-1) : get_xfen_g(0)) + 1;
        *x2 = (istate[IS_COTE_FENETRE_AUXILIAIRE] == 2 ? get_xfen_g(-1) : get_xfen_d(0)) - 1;
        *y1 = get_yfen_h(-2) + 1;
        *y2 = get_yfen_b(-5) - 1;
        return true;
    // Full width of window 0, from the top of window -2 up to the top of window 0.
    case 0:
        *x1 = get_xfen_g(0);
        *x2 = get_xfen_d(0);
        *y1 = get_yfen_h(-2);
        *y2 = get_yfen_h(0);
        return true;
    case -1:
    case -4:
        bornes(mode, x1, x2, y1, y2);
        return true;
    // Other modes are 100 plus a window number: 103 covers window 3 and 100 covers window 0. A
    // mode such as 2 gives -98, which is out of range and refused.
    default:
        if (!fenetre_existante(mode - 100))
            return false;
        bornes(mode - 100, x1, x2, y1, y2);
        return true;
    }
}

void efface_noir_17(void)
{
    select_fenetre(FEN_TRAVAIL);
    sysclearall_noir();
    select_fenetre(FEN_TRAVAIL);
}

// The masks have one bit per working window, 1 to 16; window 17 has none.
bool bit_valide(int w) { return w >= 1 && w <= 16; }

}  // namespace

// Writes as many entries of par_ligne as there are rows, so the caller must provide room for four
// and read no further than *lignes.
int repartition_fenetre(int n, int* lignes, int* par_ligne)
{
    const Grille& g = GRILLES[n >= 1 && n <= 16 ? n : 0];
    *lignes = g.lignes;
    for (int i = 0; i < g.lignes; i++)
        par_ligne[i] = g.par_ligne[i];
    return 0;
}

// Computes the free rectangle from the message window, raised at the bottom by the height of the
// list window and lowered at the top by the menu bar. The menu and tool columns narrow it only
// when they are both visible and embedded. Ordinates grow upwards here, so haut lies above bas.
int caracs_fenetrepleine(int* gauche, int* droite, int* bas, int* haut)
{
    int mx = 0, my = 0, mw = 0, mh = 0, bx = 0, by = 0, bw = 0, bh = 0;
    recup_position_fenetre_message(&mx, &my);
    recup_taille_fenetre_message(&mw, &mh);
    recup_position_taille_fenetre_liste(&bx, &by, &bw, &bh);
    *bas = my + bh;
    *haut = my + mh - grx_recup_tamenubar();
    *gauche = mx;
    *droite = mx + mw;
    if (recup_visibilite_fenetre_menu() && test_menu_incruste(DEROU_MENU))
        *gauche += recup_taille_menu_incruste(DEROU_MENU);
    if (recup_visibilite_fenetre_outil() && test_menu_incruste(DEROU_OUTILS))
        *droite -= recup_taille_menu_incruste(DEROU_OUTILS);
    return 0;
}

// Same rectangle as caracs_fenetrepleine, given as its lower left corner and its size. Mind the
// order of the arguments: width before x, height before y.
int position_fenetre_travail(int* largeur, int* x, int* hauteur, int* y)
{
    int g = 0, d = 0, b = 0, h = 0;
    caracs_fenetrepleine(&g, &d, &b, &h);
    *x = g;
    *y = b;
    *largeur = d - g;
    *hauteur = h - b;
    return 0;
}

// On entry *nombre is the number of windows wanted, on return the number really opened; their
// numbers fill numeros from 0.
int desfenetrespleines(int* nombre, int* numeros)
{
    int gauche = 0, droite = 0, bas = 0, haut = 0;
    caracs_fenetrepleine(&gauche, &droite, &bas, &haut);
    int W = droite - gauche, H = haut - bas;
    int lignes = 0, par_ligne[4] = {};
    repartition_fenetre(*nombre, &lignes, par_ligne);
    int k = 0;
    for (int i = 0; i < lignes; i++) {
        // Integer division drops the remainder: a width of 1000 shared by 3 windows gives 333 each
        // and leaves one unit free at the right.
        int c = par_ligne[i], rh = H / lignes, cw = W / c;
        for (int j = 0; j < c; j++) {
            int b1 = grx_get_tabord(), b2 = grx_get_tabord(), b3 = grx_get_tabord(), b4 = grx_get_tabord();
            int t = grx_get_tatitre();
            // Row 0 is the top one, so ordinates are taken downwards from haut. The borders are
            // taken off on four sides and the title height at the top, which keeps the decorations
            // inside the tile.
            int r = open_fenetre_graphique(gauche + j * cw + b1, gauche + (j + 1) * cw - b2,
                                           haut - (i + 1) * rh + b3, haut - i * rh - (b4 + t));
            numeros[k] = r;
            // A refused opening, or number 17, is not counted. The break ends this row only; the
            // next row goes on with the same slot of numeros.
            if (r <= 0 || r == FEN_TRAVAIL)
                break;
            k++;
        }
    }
    *nombre = k;
    return 0;
}

int cree_desfenetres_pleines(int* nombre, int* numeros)
{
    // Closing comes first so that the old windows' numbers can be given out again by the tiling.
    close_toutes_fen_graph();
    desfenetrespleines(nombre, numeros);
    // Whatever the tiling did, number 17 ends up marked as free, since it is kept for the work
    // window and the special window.
    put_fenflag(FEN_TRAVAIL, 0);
    return 0;
}

// Opens one window over the whole free area. The result is stored before it is tested, so a
// refused opening returns its own code here.
int fenetrepleine(void)
{
    int n = 1, numeros[NB_FEN_UTIL] = {};
    desfenetrespleines(&n, numeros);
    return numeros[0];
}

int open_fenetre_graphique(int x1, int x2, int y1, int y2) { return open_fenetre(x1, x2, y1, y2); }

int close_fenetre_graphique(int n)
{
    close_fenetre(n);
    return 0;
}

// Stops at the first number that is not open, so it relies on the working windows being numbered
// without gaps. Drawing-sheet windows are passed over before that test and therefore neither close
// nor end the loop.
int close_toutes_fen_graph(void)
{
    for (int w = 1; w <= FEN_TRAVAIL; w++) {
        if (is_fenetre_gdao(w))
            continue;
        if (get_fenflag(w) != 1)
            break;
        close_fenetre_graphique(w);
    }
    return 0;
}

int cadre_exact_fenetre(int n, double* cadre)
{
    // The conversion to user coordinates works on the selected window, which stays selected on
    // return. cadre receives the lower left corner, then the upper right one.
    select_fenetre(n);
    systouser(get_xfen_g(n), get_yfen_b(n), &cadre[0], &cadre[1]);
    systouser(get_xfen_d(n), get_yfen_h(n), &cadre[2], &cadre[3]);
    return 0;
}

// Place and size of window n as fractions of the free area. With an area starting at 100 and 800
// wide, a window at 300 that is 400 wide gives *rx = 0.25 and *rw = 0.5.
int get_rapports_fenetre(int n, double* rx, double* ry, double* rw, double* rh)
{
    int W = 0, x = 0, H = 0, y = 0;
    position_fenetre_travail(&W, &x, &H, &y);
    int sys = get_nofen_systeme(n), px = 0, py = 0, pw = 0, ph = 0;
    grx_recup_position_fenetre(sys, &px, &py);
    grx_recup_taille_fenetre(sys, &pw, &ph);
    W = std::abs(W);
    H = std::abs(H);
    pw = std::abs(pw);
    ph = std::abs(ph);
    *rx = std::fabs(double(px - x) / W);
    *ry = std::fabs(double(py - y) / H);
    *rw = double(pw) / W;
    *rh = double(ph) / H;
    return 0;
}

int test_cree_fenetre_direct(void) { return 1; }

// Bounds for a window as large as window n, with its x1, y1 corner at the user point (x, y)
// brought to absolute coordinates. Window n is left selected.
int calcul_fenetre_direct(int n, double x, double y, int* x1, int* x2, int* y1, int* y2)
{
    select_fenetre(n);
    double px = 0, py = 0;
    usertosys(x, y, &px, &py);
    int ax = 0, ay = 0;
    grx_coord_relative_to_absolues(get_nofen_systeme(n), int(px), int(py), &ax, &ay);
    *x1 = ax;
    *x2 = ax + (get_xfen_d(n) - get_xfen_g(n));
    *y1 = ay;
    *y2 = ay + (get_yfen_h(n) - get_yfen_b(n));
    return 1;
}

int fenetretravail(int mode)
{
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // A mode naming a window that does not exist is refused before anything changes.
    if (!rectangle_travail(mode, &x1, &x2, &y1, &y2))
        return ERR_FENETRE_TRAVAIL + 1;
    // The flags must be saved before reserve_sauf_17 overwrites them, and the window count before
    // it becomes 17.
    sauve_drapeaux(tampon_fentrav);
    tampon_fentrav[NB_SLOTS_FEN] = bstate[ETAT_SAUVEGARDE] ? 1 : 0;
    memoistate5 = istate[IS_NB_FENETRES];
    bstate[ETAT_SAUVEGARDE] = 0;
    reserve_sauf_17();
    int r = open_fenetre_graphique(x1, x2, y1, y2);
    // On failure the flags and the bstate item go back; the window count has not been touched yet.
    if (r != FEN_TRAVAIL) {
        restitue_drapeaux(tampon_fentrav);
        restitue_sauvegarde();
        return ERR_FENETRE_TRAVAIL - r;
    }
    supprime_sauvegarde_auto(FEN_TRAVAIL);
    istate[IS_NB_FENETRES] = FEN_TRAVAIL;
    ordfen[FEN_TRAVAIL] = FEN_TRAVAIL;
    // The other windows are marked closed while the work window is up, except -2, which is set
    // again just after.
    for (int n = -DECALAGE_FEN; n < FEN_TRAVAIL; n++)
        put_fenflag(n, 0);
    put_fenflag(-2, 1);
    efface_noir_17();
    return 0;
}

int kill_fenetretravail(int mode)
{
    // The flags and the count come back before the redraw below, which runs through the restored
    // count.
    restitue_drapeaux(tampon_fentrav);
    restitue_sauvegarde();
    istate[IS_NB_FENETRES] = memoistate5;
    close_fenetre_graphique(FEN_TRAVAIL);
    // Below 100 the working windows are redrawn from the last position to the first, except for
    // -1, which skips the redraw. From 100 on, only window mode - 100 is selected and redrawn.
    if (mode < 100) {
        if (mode != -1)
            for (int k = istate[IS_NB_FENETRES]; k >= 1; k--)
                redessine_c(ordfen[k], 1);
        select_fenetre(0);
    } else if (mode - 100 <= FEN_TRAVAIL) {
        select_fenetre(mode - 100);
        redessine_c(mode - 100, 1);
    }
    return 0;
}

int open_fenetre_speciale(int x1, int x2, int y1, int y2, int marque)
{
    sauve_drapeaux(tampon_fenspe);
    reserve_sauf_17();
    int r = open_fenetre_graphique(x1, x2, y1, y2);
    // Restored before the result is tested, so success and failure both leave the table as it was.
    // Unlike the work window, this one changes neither the window count nor ordfen.
    restitue_drapeaux(tampon_fenspe);
    if (r != FEN_TRAVAIL)
        return -1;
    efface_noir_17();
    no_fen_spe = FEN_TRAVAIL;
    fen_spe_att = marque;
    return FEN_TRAVAIL;
}

int close_fenetre_speciale(void)
{
    no_fen_spe = -1;
    fen_spe_att = 0;
    close_fenetre_graphique(FEN_TRAVAIL);
    return 0;
}

int test_fenetre_speciale(int n) { return no_fen_spe != -1 && n == no_fen_spe ? 1 : 0; }

// Returns the mark given at opening, so a window opened with mark 0 reads as absent here, while
// test_fenetre_speciale still recognises it.
int fenetre_speciale_existe(void) { return no_fen_spe == -1 ? 0 : fen_spe_att; }

// Window w uses bit w - 1: window 5 adds 16 to the mask. A number outside 1 to 16 leaves the mask
// alone, and the result is 1 either way.
int depfen(int* masque, int w)
{
    if (bit_valide(w))
        *masque |= 1 << (w - 1);
    return 1;
}

int indepfen(int* masque, int w)
{
    if (bit_valide(w) && (*masque & (1 << (w - 1))))
        *masque &= ~(1 << (w - 1));
    return 1;
}

int test_depfen(int masque, int w) { return bit_valide(w) && (masque & (1 << (w - 1))) ? 1 : 0; }

int dependance_fenetre(void)
{
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++)
        indfen[ordfen[k]] = 0;
    return 0;
}
