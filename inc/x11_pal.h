// Colour palettes of the window layer and their place in the X colormap.
#pragma once

#include "x11_rec.h"

// Palettes and colormap. Colour indices: reserved 0..7, trace from 8, rendering from P.
void grx_determine_palette_trace();
void grx_determine_palette_icone();
void grx_determine_palette_reserve();
void grx_affecte_palette_reserve(int* palette, int nb_coul);
void grx_affecte_palette_trace(int* palette, int nb_coul);
void grx_maj_palette_reserve();
void grx_maj_palette_trace();
int grx_modif_rgb(int indice, int* rgb);
void grx_recup_rgb(int indice, int* rgb);
void grx_recup_rgb_icone(int indice, int* rgb);
int grx_recup_couleur(int couleur);
int grx_recup_couleur_icone(int couleur);
int grx_recup_epaisseur(int epaisseur);
int grx_premier_index_rendu();
int grx_dernier_index_rendu();
int grx_init_colormap_8_plans();
int grx_init_colormap_24_plans();
void grx_init_palette_icone(int couleur_8);
void grx_change_couleur_8_icone(int couleur);
void grx_restore_couleur_8_icone();
void grx_icone_zor_to_system(int largeur, int hauteur, unsigned char* tab_pix);
void grx_image_zor_to_system(int largeur, int hauteur, unsigned char* tab_pix);
void grx_icone_system_to_zor(int largeur, int hauteur, unsigned char* tab_pix);
void grx_image_system_to_zor(int largeur, int hauteur, unsigned char* tab_pix);
int grx_recup_index_image(int* rvb, int* index);
