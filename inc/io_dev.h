// Output devices: the device in force, its pixel rectangle and pixel shape, marker and pattern
// factors, the screen settings and the character cell.
#pragma once

extern int xcrt_gauche, xcrt_droite, ycrt_bas, ycrt_haut;
extern double ratio_crt, ratiolue;
extern double cte_croix, cte_croix_crt, cte_croix_plot;
extern int cte_croix_fixe;
extern double rap_dist_larg, rap_dist_larg_crt, rap_dist_larg_plot;
extern double rap_search;
extern int hauteurcar, largeurcar;
extern int BAS_WIN, HAUT_WIN;
extern int alpha_deltax, alpha_deltay, alpha_nbrc, alpha_nbrl;

// 0, or 1 when the screen height is 0.
int initperif(char*);
int firstinitgrafix(void);
// 0, or 1 when the X application could not start.
int opengfxkbd(void);
int closegfxkbd(void);
void init_grafix(int periph);
void redefinir_fen_zero(void);
void new_param_window(void);
int echelle_periphe(int mode, int n, double x1, double x2, double y1, double y2);
int sauve_param_nof(int* xg, int* yb, int* xd, int* yh, double* xmin, double* xmax, double* ymin, double* ymax);
int restitue_param_nof(int xg, int yb, int xd, int yh, double xmin, double xmax, double ymin, double ymax);
int GetNbStepMMPeriphe(int periph, double* sx, double* sy);
int GetDimensionPeriphe(int periph, double* xmin, double* ymin, double* xmax, double* ymax);
// Opens a plot output: the device, or -1 (no printer), -2 (no plot file), -3 (another device),
// -4 (no file chosen).
int OpenPeriphe(int periph);
// Ends it: 0, the sending command's status, or -1 when the plot was not written whole (it is
// then not sent).
int ClosePeriphe(int periph);

// Services the plot output calls.
// A plot always leaves through a file (port 2), never a network or serial port.
int is_plt_on_file(int port);
int is_plt_on_reseau_port(int port);
int is_plt_on_serial_port(int port);
int getnetqueue(void);
// The print-abort window: a message and one button. Opening: 0, or -1 when it is open already.
int ouvre_fen_abandon_impression(const char* texte);
int ferme_fen_abandon_impression(void);
int init_var_equi_peri(void);
int select_un_fic(int mode, char* repertoire_icones, char* repertoire, char* extension, char* nom,
                  int* erreur);
int GetNbColorPeriphe(int periph);
int GetPalettePeriphe(int periph);
int GetWidthPeriphe(int periph);
int get_hauteurcar(void);
int get_largeurcar(void);
void put_hauteurcar(int v);
void put_largeurcar(int v);
int get_alpha_deltax(void);
int get_alpha_deltay(void);
int get_nbr_xpel_crt(void);
void put_nbr_xpel_crt(int v);
int get_nbr_ypel_crt(void);
void put_nbr_ypel_crt(int v);
void put_cte_croix(double v);
double get_cte_croix(void);
void affecte_cte_croix_crt(double v);
double recup_cte_croix(void);
void put_cte_croix_fixe(int v);
int get_cte_croix_fixe(void);
void put_rap_dist_larg(double v);
double get_rap_dist_larg(void);
void put_rap_search(double v);
double get_rap_search(void);
double get_interlig(void);
int get_txtf1(void);
int inittxt(int);
int inittxt_touches(void);
int openkbd(void);
int closekbd(void);
int closegrafix(void);
int clrscr(void);
int opendigit(void);
int closedigit(void);
