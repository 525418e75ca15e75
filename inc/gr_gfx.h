// Drawing: attributes and pixel primitives routed to the output device, and drawing in the user
// coordinates of the current window with segment clipping.
#pragma once

#include "x11_rec.h"

// Output device: 2 plotter, 3 printer, anything else the screen.
#define PERIPH_ECRAN 1
#define PERIPH_TRACEUR 2
#define PERIPH_IMPRIMANTE 3
extern int type_periph;

// Attributes; a colour is stored modulo the reserved plus trace colours, keeping its sign.
int sysattribut_tracer(int mode, int couleur, int trait, int epaisseur, int intensite);
int lecattribut_tracer(int* mode, int* couleur, int* trait, int* epaisseur, int* intensite);
int sysattribut_tracer_mode(int v);
int sysattribut_tracer_couleur(int v);
int sysattribut_tracer_trait(int v);
int sysattribut_tracer_epaisseur(int v);
int sysattribut_tracer_intensite(int v);
int lecattribut_tracer_mode(void);
int lecattribut_tracer_couleur(void);
int lecattribut_tracer_trait(void);
int lecattribut_tracer_epaisseur(void);
int lecattribut_tracer_intensite(void);
int gere_clipping(int on);
int get_gere_clipping(void);
int select_bouton(int nobou);

// Pixel primitives: origin at the bottom left of the active window, y up.
void sysmove(int x, int y);
void sysdraw(int x, int y);
void sysline(int x1, int y1, int x2, int y2);
void sysrectangle(int x1, int y1, int x2, int y2);
void sysfill(int x1, int y1, int x2, int y2);
void sysclear(int x1, int y1, int x2, int y2);
void syspixel(int x, int y);
void sysarc(int xc, int yc, int r, int a1, int a2);
void sysell(int xc, int yc, int rx, int ry, int a1, int a2);
void syscircle(int xc, int yc, int r);
void syspacman(int xc, int yc, int r);
void sys_texte(int x, int y, const char* texte);
// Vertices in the window layer's frame (origin top left, y down).
void syssegment(GRX_POINT_POLY* p);
void syspolyline(GRX_POINT_POLY* p, int n);
void fillpolygone(GRX_POINT_POLY* p, int n);
void filltriangle(GRX_POINT_POLY* p);

// The active button, on the screen.
void sysmove_bouton(int x, int y);
void sysdraw_bouton(int x, int y);
void sysline_bouton(int x1, int y1, int x2, int y2);
void sysrectangle_bouton(int x1, int y1, int x2, int y2);
void sysfill_bouton(int x1, int y1, int x2, int y2);
void fillpolygone_bouton(GRX_POINT_POLY* p, int n);
void sys_texte_bouton(int x, int y, const char* texte);

int sysclearall(void);
void sysclearall_bouton(void);
void sysclearall_noir(void);
void sysclearall_win(int);
// Image of l x h pixels (3 bytes each) stretched to dl x dh at (x, y); genre 1 a window, 0 a button.
void sysimage(int genre, int numero, unsigned char* image, unsigned char* second, int l, int h, int x, int y, int dl,
              int dh);
// Pixels of the active window; on an 8-bit screen, palette colour numbers.
void sysget_image(int x, int y, int l, int h, unsigned char* buffer);

// User coordinates of the current window. Points are x, y, z triples; z is not used.
int code_point(double x, double y);
void clipseg(double* x1, double* y1, double* x2, double* y2, int* visible);
void xline(double x1, double y1, double x2, double y2);
// The segment xline would send, in the window layer's frame (x1, y1, x2, y2), without sending
// it: 1 when it is in view, 0 when xline sends nothing.
int xline_calcul(double x1, double y1, double x2, double y2, int16_t* s);
void xpolyline(double* points, int n);
void xpolyline_alloue(double* points, GRX_POINT_POLY* tampon, int n);
// Fills the buffer only; a vertex beyond 16 bits is held at the nearest 16-bit value.
void xpolyline_calcul(double* points, GRX_POINT_POLY* tampon, int n);
void xfillpolygone(double* points, int n);
void xcircle(double xc, double yc, double xp, double yp);
void xarc(double xc, double yc, double x1, double y1, double x2, double y2);
void xellipse(double xc, double yc, double xa, double ya, double xb, double yb, double xe, double ye);
void xpixel(double x, double y);
void xfill(double x1, double y1, double x2, double y2);
