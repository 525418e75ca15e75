// Output devices: screen start-up, switching between screen, plotter and printer, device scales.
#include "io_dev.h"
#include "gr_fen.h"
#include "gr_fon.h"
#include "gr_gfx.h"
#include "gx_int.h"

#include "ba_fic.h"
#include "ba_sta.h"
#include "gr_plt.h"
#include "io_fer.h"
#include "io_fic.h"
#include "zvx11.h"
#include "zvlwk.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Keeps the geometry of the current output device in shared globals and switches it between
// devices. initperif fills the screen values from the state blocks; init_grafix then picks a
// device, sets the device rectangle and ratio_crt, and makes window 0 cover that rectangle.
// echelle_periphe copies the limits of window 0 into a drawing window, so init_grafix must have
// run for the wanted device first. OpenPeriphe and ClosePeriphe bracket the output itself and
// share the plot record, which holds the path and name of the file being written.
int xcrt_gauche, xcrt_droite, ycrt_bas, ycrt_haut;
double ratio_crt = 1.0, ratiolue = 1.0;
double cte_croix, cte_croix_crt, cte_croix_plot;
int cte_croix_fixe;
double rap_dist_larg, rap_dist_larg_crt, rap_dist_larg_plot;
double rap_search;
int hauteurcar, largeurcar;
int BAS_WIN, HAUT_WIN;
int alpha_deltax, alpha_deltay, alpha_nbrc, alpha_nbrl;

namespace {

// The limits are inclusive, so a width of 1024 gives 0 to 1023.
void rectangle_peripherique(int largeur, int hauteur)
{
    xcrt_gauche = 0;
    xcrt_droite = largeur - 1;
    ycrt_bas = 0;
    ycrt_haut = hauteur - 1;
}

}  // namespace

// The state blocks must be loaded before this call, since the screen size, position and ratios
// come from them. Gives 1 when the screen height is 0, before any rectangle is made from it.
int initperif(char*)
{
    if (grx_initialise_globales() == -1) {
        grx_erreur(8);
    }
    init_param_fenetre();
    lirefont_defaut(&engmenu);
    typeflabel = 0;
    snprintf(fontlabel, sizeof fontlabel, "%s", "ISO.ASC");
    hauteurcar = engmenu.h;
    largeurcar = engmenu.l + engmenu.e;
    // The label font shares the menu font's record, so a later change to engmenu also shows
    // through englabel.
    englabel = &engmenu;
    grx_put_nbr_xpel_crt(istate[IS_LARGEUR_ECRAN]);
    grx_put_nbr_ypel_crt(istate[IS_HAUTEUR_ECRAN]);
    grx_set_pos_appli_x(istate[IS_POSITION_APPLI_X]);
    grx_set_pos_appli_y(istate[IS_POSITION_APPLI_Y]);
    grx_affecte_cst_dc(istate[IS_DOUBLE_CLIC]);
    grx_affecte_zone_sensible_icone(istate[IS_ZONE_ICONES]);
    // Two switches packed into a number from 0 to 3: bit 0 off and bit 1 on give 2.
    grx_set_menu_fixe(bstate[BS_MENU_FIXE_BIT0] + 2 * bstate[BS_MENU_FIXE_BIT1]);
    rap_dist_larg_crt = rstate[RS_RAPPORT_DISTANCE_LARGEUR];
    cte_croix_crt = rstate[RS_CONSTANTE_CROIX];
    // The search distance is a fraction of the screen width: 1000 pixels and a ratio of 0.01 give
    // 10.
    rap_search = grx_get_nbr_xpel_crt() * rstate[RS_RAPPORT_RECHERCHE];
    if (grx_get_nbr_ypel_crt() == 0)
        return 1;
    new_param_window();
    ratiolue = 1.0;
    alpha_deltax = 6;
    alpha_deltay = 36;
    alpha_nbrl = 25;
    alpha_nbrc = 80;
    return 0;
}

// Needs hauteurcar, which initperif sets. The extra 0.8 of a character height is split in two, the
// odd pixel going to HAUT_WIN: a height of 14 gives 25 - 14 = 11, so 5 and 6.
int firstinitgrafix(void)
{
    init_tout_fenflag();
    int d = (int)(1.8 * hauteurcar) - hauteurcar;
    BAS_WIN = d / 2;
    HAUT_WIN = d - BAS_WIN;
    return 0;
}

int opengfxkbd(void)
{
    if (grx_init_application() == 0)
        return 1;
    init_tab_font();
    grx_configure_clavier_munerique();
    grx_init_double_clic();
    return 0;
}

int closegfxkbd(void)
{
    desalloue_tab_font();
    grx_restitue_clavier_munerique();
    return 0;
}

// An unavailable plotter falls back to the screen type and returns at once, leaving the rectangle,
// the ratio and window 0 as they were. Callers can read type_periph to learn which device was
// kept.
void init_grafix(int periph)
{
    type_periph = periph;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    switch (periph) {
    case PERIPH_TRACEUR:
        if (!is_plt_ok()) {
            type_periph = PERIPH_ECRAN;
            return;
        }
        getplotdim(&x0, &y0, &x1, &y1);
        // Scaled by the device span over the screen width, so the ratio keeps its proportion: 2.0
        // on a 1200-pixel screen becomes 14.0 on a span of 8400.
        rap_dist_larg_plot = rap_dist_larg_crt * (x1 - x0) / grx_get_nbr_xpel_crt();
        cte_croix_plot = 0.004;
        cte_croix_fixe = 0;
        cte_croix = 0.004;
        break;
    case PERIPH_IMPRIMANTE:
        getimpdim(&x0, &y0, &x1, &y1);
        rap_dist_larg = rap_dist_larg_crt * (x1 - x0) / grx_get_nbr_xpel_crt();
        cte_croix = 0.004;
        break;
    default:
        rap_dist_larg = rap_dist_larg_crt;
        cte_croix = cte_croix_crt;
        cte_croix_fixe = 0;
        new_param_window();
        ratio_crt = ratiolue;
        redefinir_fen_zero();
        return;
    }
    // The corners may come in either order. The 1 added here is taken off again by
    // rectangle_peripherique, so corners 0 and 8400 give a right limit of 8400.
    rectangle_peripherique(std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1);
    ratio_crt = 1.0;
    redefinir_fen_zero();
}

// One user unit equals one device point in window 0. The device rectangle must be set beforehand,
// and the window limits are written before the user maxima, which are read back from them.
void redefinir_fen_zero(void)
{
    put_xfen_g(0, 0);
    put_xfen_d(0, xcrt_droite);
    put_yfen_b(0, 0);
    put_yfen_h(0, ycrt_haut);
    put_xut_min(0, 0);
    put_xut_max(0, get_xfen_d(0));
    put_yut_min(0, 0);
    put_yut_max(0, get_yfen_h(0));
    put_xutsys(0, 1.0);
    put_yutsys(0, 1.0);
}

void new_param_window(void)
{
    rectangle_peripherique(grx_get_nbr_xpel_crt(), grx_get_nbr_ypel_crt());
}

// Mode 1 selects window n and keeps its own user extent, ignoring the four values passed; mode 2
// selects n and uses those values. In other modes the values go to the window current on entry,
// and n is selected only at the end.
int echelle_periphe(int mode, int n, double x1, double x2, double y1, double y2)
{
    if (mode == 1 || mode == 2)
        select_fenetre_gfx(n);
    if (mode == 1) {
        x1 = get_xut_min(n);
        x2 = get_xut_max(n);
        y1 = get_yut_min(n);
        y2 = get_yut_max(n);
    }
    int c = get_fenetre();
    put_xfen_g(c, get_xfen_g(0));
    put_xfen_d(c, get_xfen_d(0));
    put_yfen_b(c, get_yfen_b(0));
    put_yfen_h(c, get_yfen_h(0));
    setscale(x1, x2, y1, y2);
    select_fenetre_gfx(n);
    return 0;
}

int sauve_param_nof(int* xg, int* yb, int* xd, int* yh, double* xmin, double* xmax, double* ymin, double* ymax)
{
    int n = get_fenetre();
    *xg = get_xfen_g(n);
    *yb = get_yfen_b(n);
    *xd = get_xfen_d(n);
    *yh = get_yfen_h(n);
    *xmin = get_xut_min(n);
    *xmax = get_xut_max(n);
    *ymin = get_yut_min(n);
    *ymax = get_yut_max(n);
    return 0;
}

// Works on the current window, as sauve_param_nof does; neither records its number, so the same
// window must be current for both calls. The screen ratio is put back because init_grafix sets
// ratio_crt to 1.0 for paper devices.
int restitue_param_nof(int xg, int yb, int xd, int yh, double xmin, double xmax, double ymin, double ymax)
{
    int n = get_fenetre();
    put_xfen_g(n, xg);
    put_yfen_b(n, yb);
    put_xfen_d(n, xd);
    put_yfen_h(n, yh);
    ratio_crt = ratiolue;
    setscale(xmin, xmax, ymin, ymax);
    return 0;
}

// Gives 1 for devices other than the plotter and the printer and leaves the outputs untouched.
int GetNbStepMMPeriphe(int periph, double* sx, double* sy)
{
    if (periph == PERIPH_TRACEUR) {
        *sx = *sy = getplotstep();
        return 0;
    }
    if (periph == PERIPH_IMPRIMANTE) {
        *sx = getimpstepx();
        *sy = getimpstepy();
        return 0;
    }
    return 1;
}

// Device coordinates are divided by the steps per millimetre: 8400 at 40 steps gives 210. A zero
// step is refused before the division, and the outputs are then not written.
int GetDimensionPeriphe(int periph, double* xmin, double* ymin, double* xmax, double* ymax)
{
    double sx = 0, sy = 0;
    if (GetNbStepMMPeriphe(periph, &sx, &sy) != 0 || sx == 0 || sy == 0)
        return 1;
    int a = 0, b = 0, c = 0, d = 0;
    if (periph == PERIPH_TRACEUR)
        getplotdim(&a, &b, &c, &d);
    else
        getimpdim(&a, &b, &c, &d);
    *xmin = a / sx;
    *ymin = b / sy;
    *xmax = c / sx;
    *ymax = d / sy;
    return 0;
}

int GetNbColorPeriphe(int periph)
{
    return periph == PERIPH_TRACEUR ? getplotnbpen() : periph == PERIPH_IMPRIMANTE ? getimpnbpen() : 0;
}

int GetPalettePeriphe(int periph)
{
    return periph == PERIPH_TRACEUR ? getplotpalette() : periph == PERIPH_IMPRIMANTE ? getimppalette() : 0;
}

int GetWidthPeriphe(int periph)
{
    return periph == PERIPH_TRACEUR ? getplotwidth() : periph == PERIPH_IMPRIMANTE ? getimpwidth() : 0;
}

int get_hauteurcar(void) { return grx_recup_hau_carac_alpha(); }
int get_largeurcar(void) { return grx_recup_lar_carac_alpha(); }
void put_hauteurcar(int v) { hauteurcar = v; }
void put_largeurcar(int v) { largeurcar = v; }
int get_alpha_deltax(void) { return alpha_deltax; }
int get_alpha_deltay(void) { return alpha_deltay; }
int get_nbr_xpel_crt(void) { return grx_get_nbr_xpel_crt(); }
void put_nbr_xpel_crt(int v) { grx_put_nbr_xpel_crt(v); }
int get_nbr_ypel_crt(void) { return grx_get_nbr_ypel_crt(); }
void put_nbr_ypel_crt(int v) { grx_put_nbr_ypel_crt(v); }
void put_cte_croix(double v) { cte_croix = v; }
double get_cte_croix(void) { return cte_croix; }
// Changes the stored screen value, which reaches cte_croix only when init_grafix next selects the
// screen; put_cte_croix acts at once but lasts only until that call.
void affecte_cte_croix_crt(double v) { cte_croix_crt = v; }
double recup_cte_croix(void) { return cte_croix_crt; }
void put_cte_croix_fixe(int v) { cte_croix_fixe = v; }
int get_cte_croix_fixe(void) { return cte_croix_fixe; }
void put_rap_dist_larg(double v) { rap_dist_larg = v; }
double get_rap_dist_larg(void) { return rap_dist_larg; }
void put_rap_search(double v) { rap_search = v; }
double get_rap_search(void) { return rap_search; }
double get_interlig(void) { return 1.0; }
int get_txtf1(void) { return 65470; }
int inittxt(int) { return 0; }
int inittxt_touches(void) { return 0; }
int openkbd(void) { return 0; }
int closekbd(void) { return 0; }
int closegrafix(void) { return 0; }
int clrscr(void) { return 0; }
int opendigit(void) { return 0; }
int closedigit(void) { return 0; }

// ---- Plot output.

int OpenPeriphe(int periph)
{
    // Gives periph back on success, -1 when the printer cannot start, -2 for a plot file error, -3
    // for another device and -4 when no file was chosen and no error occurred.
    init_var_equi_peri();
    // Colour depth for the time of the output; ClosePeriphe puts the screen's depth back.
    nb_bit = 24;
    int r = periph;
    if (periph == PERIPH_IMPRIMANTE) {
        if (!device_output || StartDocumentOutput() != 0)
            r = -1;
    } else if (periph == PERIPH_TRACEUR) {
        if (is_plt_on_file(istate[IS_PORT_TRACEUR])) {
            int erreur = 0;
            const int choisi = select_un_fic(1, sstate[21], plot.npath, const_cast<char*>("PLT"),
                                             plot.nfile, &erreur);
            if (!choisi)
                r = erreur ? -2 : -4;
            else if (erreur)
                r = -2;
        } else {
            // A plot bound for a port is first written to a temporary file, which ClosePeriphe
            // sends.
            snprintf(plot.npath, sizeof plot.npath, "%s", sstate[48]);
            if (nomfic_tmp(sstate[48], plot.nfile, 3) != 0)
                r = -2;
        }
        // r still equals periph only if a file name was obtained, so nothing is opened after a
        // failure or a cancelled choice.
        if (r == periph && plt_open(plot.npath, plot.nfile, istate[IS_OUVERTURE_TRACEUR]) != 0)
            r = -2;
    } else {
        r = -3;
    }
    if (r == periph)
        grx_selectionne_curseur_attente();
    return r;
}

int ClosePeriphe(int periph)
{
    int statut = 0;
    if (periph == PERIPH_IMPRIMANTE && device_output) {
        EndDocumentOutput();
    } else if (periph == PERIPH_TRACEUR) {
        plt_close();
        // The port setting is read again here, so it must not change between OpenPeriphe and
        // ClosePeriphe: it decides whether the file is kept as the result or sent as a temporary
        // one.
        const bool vers_fichier = is_plt_on_file(istate[IS_PORT_TRACEUR]);
        if (!is_plt_ok()) {
            // A plot that was not written whole is never sent; the message line says so.
            dispm(1165, 0);
            statut = -1;
            // Only the temporary file is deleted; a file the user chose stays, even incomplete.
            if (!vers_fichier)
                suppfic_zor(plot.npath, plot.nfile);
        } else if (!vers_fichier) {
            char message[256] = "";
            litmess(1164, 0, message);
            LoadAbortPlotterComm(82, 56002, message);
            statut = OutputFileOnPort(istate[IS_PORT_TRACEUR], sstate[48], plot.nfile, plot.nplotter, plot.nformat,
                                      istate[IS_NUMERO_PORT_TRACEUR], istate[IS_VITESSE_PORT_TRACEUR], istate[IS_BITS_DONNEES_TRACEUR], istate[IS_PARITE_TRACEUR], istate[IS_BITS_STOP_TRACEUR],
                                      istate[IS_CONTROLE_FLUX_TRACEUR]);
            if (statut != 0)
                suppfic_zor(sstate[48], plot.nfile);
        }
    }
    nb_bit = grx_recup_profondeur_ecran();
    grx_deselectionne_curseur_attente();
    return statut;
}
