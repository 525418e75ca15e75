// Image output into windows and buttons, scaling, read-back and scan conversion.
#pragma once

#include "x11_rec.h"

// Colour images: blue, green, red a pixel, rows top down.
int grx_alloue_image_reel(int type, int numero);
int grx_desalloue_image_reel(int type, int numero);
void grx_trace_image_reel_xy(int type, int numero, unsigned char* pixels24, unsigned char* pixels8, int largeur,
                             int hauteur, int x, int y);
void grx_stretch_image(int type, int numero, unsigned char* pixels24, unsigned char* pixels8, int largeur,
                       int hauteur, int x, int y, int largeur_cible, int hauteur_cible);
// y counts from the bottom of the active window.
void grx_recup_image(int x, int y, int largeur, int hauteur, unsigned char* buffer);
int remplit_tableau_polygone(GRX_POINT_POLY* points, int nb, unsigned char couleur);
int remplit_tableau_triangles(GRX_POINT_POLY p0, GRX_POINT_POLY p1, GRX_POINT_POLY p2, unsigned char couleur);
int remplit_tableau_triangles_reel(unsigned char* buffer, GRX_POINT_POLY p0, GRX_POINT_POLY p1, GRX_POINT_POLY p2,
                                   unsigned char couleur, int lignes, int longueur_ligne);
int remplit_tableau_polygone_reel(unsigned char* buffer, GRX_POINT_POLY* points, int nb, unsigned char couleur,
                                  int lignes, int longueur_ligne);
