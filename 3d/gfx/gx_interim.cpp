// Interim services of zvgfx whose own families are not written yet; each is listed in
// doc/interim.md and goes when its family arrives.
#include "gx_int.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Information band: not built, every field absent.
GRX_ZONE_INFO Zone_info = [] {
    GRX_ZONE_INFO z;
    for (GRX_BOUTON* b : {&z.Bou_fleche_haut, &z.Bou_fonction, &z.Bou_mess, &z.Bou_saisie, &z.Bou_aff_x,
                          &z.Bou_aff_y, &z.Bou_fleche_bas, &z.Bou_plan, &z.Bou_saisie_plan, &z.Bou_fen,
                          &z.Bou_saisie_fen, &z.Bou_couche, &z.Bou_saisie_couche, &z.Bou_alt, &z.Bou_saisie_alt,
                          &z.Bou_force, &z.Bou_saisie_force, &z.Bou_grille, &z.Bou_polaire}) {
        memset(b, 0, sizeof *b);
        b->nobou = -1;
    }
    return z;
}();

// Input engine: no input characteristics to reset yet.
void init_caracs_entree(void) {}

// Drawing buffer: the window layer draws at once, nothing is held back.
int gfx_buffer_flush(void) { return 0; }

// Stroke fonts: the built-in font's cell without its strokes; no font chain.
ENR_JEU engmenu;
ENR_JEU* englabel = &engmenu;
char fontlabel[80];
short typeflabel;
int init_tab_font(void)
{
    fontlabel[0] = 0;
    typeflabel = 0;
    englabel = &engmenu;
    return 0;
}
int desalloue_tab_font(void) { return init_tab_font(); }
int lirefont_defaut(ENR_JEU* jeu)
{
    memset(jeu, 0, sizeof *jeu);
    jeu->signature = 2345;
    jeu->h = 36;
    jeu->l = 20;
    jeu->e = 2;
    return 0;
}

// Label settings of the text drawing: all zero.
double hauteurlabel, largeurlabel, cosinuslabel, sinuslabel, slantlabel;
int mirorlabel, filllabel;
double extentslabel[256];

// Plotter: never ready, so the screen stays the device; the plot writer draws nothing.
int is_plt_ok(void) { return 0; }
int getplotdim(int* x0, int* y0, int* x1, int* y1)
{
    *x0 = *y0 = *x1 = *y1 = 0;
    return 0;
}
double getplotstep(void) { return 0; }
int getplotnbpen(void) { return 0; }
int getplotpalette(void) { return 0; }
int getplotwidth(void) { return 0; }
void plt_trace_point(GRX_POINT) {}
void plt_trace_segment(GRX_SEGMENT) {}
void plt_trace_polyline(GRX_POLY) {}
void plt_trace_rectangle(GRX_RECTANGLE) {}
void plt_trace_arc(GRX_ARC) {}
void plt_remplit_rectangle(GRX_RECTANGLE) {}
void plt_remplit_arc(GRX_ARC) {}
void plt_remplit_polygone(GRX_POLY) {}
void plt_remplit_triangle(GRX_POLY) {}
void plt_trace_texte(GRX_TEXTE) {}
void plt_stretch_image(unsigned char*, unsigned char*, int, int, int, int, int, int) {}

// Panels and band: no panel item and no band button carries a function yet.
int change_etat_un_item_fonction(int, int) { return 0; }
int supprime_panels_sauf_un(int) { return 0; }
int allumefctm_liste(int, int) { return 0; }

// Current function of the function-code source: stored as it is given, -9999 for none.
namespace {
int nofo_courant = -9999;
}
int get_nofo_courant(void) { return nofo_courant; }
int set_nofo_courant(int nofo)
{
    nofo_courant = nofo;
    return 0;
}

// Interim spreadsheet table until the interaction layer allocates it: ten empty spreadsheets.
#include "x11_svc.h"

namespace {
TBL_TABLEUR_AFF tableurs[10] = {};
}
int Itbl = 0;
TBL_TABLEUR_AFF* Taffiche = tableurs;
