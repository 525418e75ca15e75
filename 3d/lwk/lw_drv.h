// The program's display driver "lidrvlwk": its entry, controls and callbacks, the image buffers
// other families read and fill, the palette of 8-bit screens, the rendering window, and the
// saving and reading of image files. lw_cmd.h declares the driver's entry, the control setter and
// the two image-file commands.
#pragma once

#include "rkit.h"

#include <cstdint>
#include <cstdio>

// The rendering window, -1 when it could not be opened.
extern int fen_visu;

int lwk_init_control_values(void);
// Output into up to 2 panel-zone windows instead of the output window; lwk_fenetre goes back.
int lwk_bouton(int nombre, int* fenetres);
int lwk_fenetre(void);

// The whole image of the last raster output: freed (0), copied in (0), copied out (0, or 1 when
// there is no buffer or no pointer). Sizes are limited to the image's.
int lwk_libere_image(void);
int lwk_affecte_image_rgb(unsigned char* rgb, unsigned char* index, int hauteur, int largeur);
int lwk_recup_image_rgb(unsigned char* rgb, unsigned char* index, int hauteur, int largeur);

// The rendering palette of an 8-bit screen, grey or a colour cube; 11 with too few entries.
int lwk_definition_palette(int gris);
// The rendering window over the screen's middle, reduced to fit; 1 when it cannot be opened.
int lwk_ouvre_fenetre_rendu(int titre, int genre);

// Saving a rendering: genre 1 TGA, 2 TIFF, 3 LWI, 4 PostScript, 5 BMP. 0, or 0x20000006 when
// the file cannot be opened or the kind has no driver (no file is left then).
int lwk_sauvegarde_fichier(int genre, int largeur, int hauteur, char* repertoire, char* nom);
// The image is written beside the file and takes its place at lwk_fin_sauvegarde, when the
// drivers wrote a whole image that reached the disk (0); else the former file stays as it was
// and the result is -1.
int lwk_fin_sauvegarde(void);
// Reading an image file (kept until lwk_lit_fichier shows it); 0 or 0x20000006.
int lwk_taille_fichier(char* repertoire, char* nom, int* largeur, int* hauteur);
int lwk_lit_fichier(char* repertoire, char* nom);

// The driver's parts, shared by its files.
__attribute__((visibility("hidden"))) LiFunction lw_dd_call_back(int32_t callback);
__attribute__((visibility("hidden"))) int lw_dd_control_variable(int ecrit, int32_t control, _data* data);
__attribute__((visibility("hidden"))) int lw_dd_init_driver(void);
__attribute__((visibility("hidden"))) int lw_dd_term_driver(void);
// The side of the palette's colour cube for n rendering entries.
__attribute__((visibility("hidden"))) int lwk_cote_cube(int n);

// The driver's statics: control values (lwk_set_control_values), kit controls, image state.
namespace __attribute__((visibility("hidden"))) lwdrv {

extern int fen_affichage, fen_reference, coupe, increment, trait, efface, decalx, decaly, rapport_tracer;
extern short affiche_flg;
extern int lar_image_finale, hau_image_finale, escape, wire, bcking, nettoyage;
extern int nb_bout, bout[2];
extern double xu_mn, xu_mx, yu_mn, yu_mx, lar_ut, hau_ut;
extern int xf_g, yf_b;

extern double lwgamma, dither_amp;
extern int32_t convers, base, size, r_mult, g_mult, b_mult;
extern void* colormap;

extern int raster, lar_image, hau_image, numl, ind;
// tab_pix_24 and t24 hold 3 bytes a pixel (blue, green, red), tab_pix_8 and t8 one palette
// index; all from mallocC, of lar_image x hau_image (x 3) and lar_image x increment (x 3).
extern unsigned char *tab_pix_24, *tab_pix_8, *t24, *t8;
extern unsigned char CoulC, LayerC, TypeC, EpaisC;
extern int IndCourant;
extern double chrono_debut, chrono_fin;
extern FILE* file_out;
extern LiImage fimage;

// Whether the screen takes palette indices.
bool ecran_8bits();

} // namespace lwdrv
