// Graphics start-up and shutdown, the message files of the current language, and the palette
// file with the rendering colour ramps.
#pragma once

// Palette file: header, counts, then one "rrr ggg bbb;" line per reserved and drawing colour.
#define MAX_COULEURS_PALETTE 257
int alloue_palette(void);
int ecrit_palette_nom(const char* dir, const char* nom);
int ecrit_palette(void);
int lit_palette_nom(const char* dir, const char* nom);
int lit_palette(void);
// 0, the reduced count, or -1 for fewer than 8 colours.
int init_palette_rendu(int genre1, int genre2, int nombre);
int premier_indice_palette(void);
int dernier_indice_palette(void);
int put_RGB_palette(int indice, int* rgb);
int get_RGB_palette(int indice, int* rgb);
