// Bitmap files, icons of buttons and labels, the icon table.
#pragma once

#include "x11_rec.h"

// Index image: one palette index a byte, rows top down, unpadded.
// Readers and writers: 0, or 1 on failure. Read images come from grx_malloc (size *taille).
extern unsigned long Mypixmap;
extern SICON* tab_icon_mem;
extern SICON icon_courante;
int pixel_size_image(int largeur, int hauteur);
int lit_fichier_bitmap(char* repertoire, char* nom, unsigned char** tab_pix, unsigned* largeur, unsigned* hauteur,
                       unsigned* taille, int* nb_couleurs);
int ecrit_fichier_bitmap(char* repertoire, char* nom, unsigned char* tab_pix, int largeur, int hauteur);
int ecrit_fichier_bitmap_256(char* repertoire, char* nom, unsigned char* tab_pix, int largeur, int hauteur);
int ecrit_fichier_bitmap_mono(char* repertoire, char* nom, unsigned char* tab_pix, int largeur, int hauteur);
int grx_alloue_tab_image_boutons(int nb);
void grx_desalloue_tab_image_boutons();
// 1 when installed (the button's record holds the pixmap, a label's is in Mypixmap), else 0.
int grx_installe_bitmap(char* icone, int nobou);
void grx_desinstalle_bitmap(int nobou);
int init_tab_icon();
int append_icon(SICON icon);
int cherche_icon(char* nom, SICON** out);
int desalloue_tab_icon();
