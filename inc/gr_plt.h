// Plot output: the plotter configuration, the HP-GL and HP-GL/2 plot writer and the device
// functions that the pixel primitives call while the plotter is the device.
#pragma once

#include "x11_rec.h"

#define LANG_HPGL 0
#define LANG_HPGL2 1
#define LANG_BGL 2
#define LANG_DMPL 3

// Capability bits of `typ`.
#define PLT_RASTER 0x01
#define PLT_PALETTE 0x10
#define PLT_EPAISSEUR 0x20

typedef struct {
    char nplotter[40];
    char nformat[40];
    char npath[255];
    char nfile[255];
    int language;  // LANG_*
    int langrast;  // 1 RTL, 2 PCL
    int dim[4];    // plotting area in plotter units: x1, y1, x2, y2
    char chndeb[255];
    char chnfin[255];
    char chnprot[255];
    int pas;  // plotter step in micrometres
    int rastres;
    int nbpen;
    int typ;
    int orient;  // 0 landscape, 1 portrait
} PLOTTER;

extern PLOTTER plot;
extern const char* chnLang[4];
extern const char* chnLangRast[2];
extern int plt_rotation, plt_maxX, plt_maxY;
// Pen width in millimetres of each thickness index 0 .. NB_EPAISSEURS_PLT - 1 (element display).
#define NB_EPAISSEURS_PLT 8
extern double* tab_equi_epais;

// The plot file is created afresh, never through an existing link, with mode 0644 at most.
// 0 when the set-up was written, 1 when a write failed, -1 when the file could not be created
// or the configuration has no step or no area.
int plt_open(const char* repertoire, const char* nom, int pattern_mm);
void plt_close(void);
// 1 while every write of the session succeeded and the configuration has a step.
int is_plt_ok(void);
void plt_write(const char* chaine);
void plt_write_bin(const unsigned char* octets, int n);
void plt_select_pen(int p);
void plt_select_trait(int t);
void plt_select_epai(int e);
void plt_pen_def(void);
// Plotter units, already turned to the sheet.
void plt_move(int x, int y);
void plt_draw(int x, int y);
void plt_def_areas(int x1, int y1, int x2, int y2);
void plt_def_scale(int x1, int y1, int x2, int y2);
void plt_def_clip_window(int x1, int y1, int x2, int y2);
void plt_open_polygone(void);
void plt_open_subpolygone(void);
void plt_close_polygone(void);

// Device functions: window-layer frame (y down) in plotter units.
void plt_trace_point(GRX_POINT p);
void plt_trace_segment(GRX_SEGMENT s);
void plt_trace_polyline(GRX_POLY p);
void plt_trace_triangle(GRX_POLY p);
void plt_trace_rectangle(GRX_RECTANGLE r);
void plt_trace_arc(GRX_ARC a);
void plt_remplit_rectangle(GRX_RECTANGLE r);
void plt_remplit_arc(GRX_ARC a);
void plt_remplit_polygone(GRX_POLY p);
void plt_remplit_triangle(GRX_POLY p);
void plt_trace_texte(GRX_TEXTE t);
void plt_stretch_image(unsigned char* image, unsigned char* second, int l, int h, int x, int y, int dl, int dh);

int getplotdim(int* x1, int* y1, int* x2, int* y2);
// Plotter units per millimetre; 0 for a configuration without a step.
double getplotstep(void);
int getplotnbpen(void);
int getplotpalette(void);
int getplotwidth(void);
int getplotrast(void);
int getplotrastlanguage(void);
int getplotrastresolution(void);
int getplotorientation(void);
int is_plt_rotation(void);

// Raster images on the plot (raster language 1 RTL, 2 PCL); image rows of w pixels, each blue,
// green, red; the destination's top-left corner and size in plotter units, y down.
int rtl_stretch_image(unsigned char* image, unsigned char* second, int w, int h, int x, int y, int dw, int dh);
int pcl_stretch_image(unsigned char* image, unsigned char* second, int w, int h, int x, int y, int dw, int dh);
// Ordered dithering over N intervals: the quotient and remainder of each byte and a 16 x 16
// threshold matrix; one pixel's colour index (levels 2: bit 0 red, 1 green, 2 blue) or, with
// levels 0, 1 where a black-and-white pen inks.
int init_dither(double N, int* quotient, int* reste, int (*matrice)[16]);
int dithergb(int x, int y, int r, int g, int b, int niveaux, int* quotient, int* reste, int (*matrice)[16]);
// One raster row: three planes in colour (red, green, blue), one in black and white.
int writeplans(int niveaux, unsigned char* pixels, int nombre, int noctets);
