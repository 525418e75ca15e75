// Drawing primitives of the window layer, off-screen images and backing store.
#pragma once

#include "x11_rec.h"

// Drawing, in pixels of the target, y downward.
extern int grx_trace_memoire, grx_trace_memoire_bouton;
void grx_affecte_gc(GRX_ATTRIBUTS_TRACER a);
void grx_reinit_gc();
void grx_init_memo_attrib();
int test_trace_memoire(unsigned long fenetre);
int test_trace_memoire_bouton(unsigned long fenetre);
void grx_trace_point(GRX_POINT p);
void grx_trace_segment(GRX_SEGMENT s);
void grx_trace_segment_bouton(GRX_SEGMENT s);
void grx_trace_rectangle(GRX_RECTANGLE r);
void grx_trace_rectangle_bouton(GRX_RECTANGLE r);
void grx_remplit_rectangle(GRX_RECTANGLE r);
void grx_remplit_rectangle_bouton(GRX_RECTANGLE r);
void grx_trace_arc(GRX_ARC a);
void grx_remplit_arc(GRX_ARC a);
void grx_trace_polyline(GRX_POLY p);
void grx_remplit_polygone(GRX_POLY p);
void grx_remplit_polygone_bouton(GRX_POLY p);
void grx_remplit_triangle(GRX_POLY p);
void grx_trace_texte_bouton(GRX_TEXTE t);
void grx_trace_texte(GRX_TEXTE t);
void grx_efface_zone_graphique(int n);

// The primitives aimed at one window, kept while a drawing runs so that the same drawing can be
// sent again: consecutive segments of the same attributes go as one XDrawSegments, each other
// primitive as it was sent, each through the attributes it was drawn with.
struct GRX_TRACES;
// Starts keeping what is aimed at system window nofen; nullptr while another list is being kept.
// A list given back (reprise) is emptied and used again with the room it had.
GRX_TRACES* grx_debut_traces(int nofen, GRX_TRACES* reprise = nullptr);
// Stops keeping; false when a primitive aimed at the window could not be kept (the list then
// holds only part of the drawing and must not be sent again).
bool grx_fin_traces(GRX_TRACES* t);
// Sends the list again, or only its first limite primitives when limite is not negative.
void grx_rejoue_traces(const GRX_TRACES* t, long limite = -1);
// Primitives kept so far, each segment counted as one.
long grx_taille_traces(const GRX_TRACES* t);
void grx_libere_traces(GRX_TRACES* t);
// Entry i of the list, in the order sent: its attributes and, for a run of segments (kind 0) or
// a polyline (kind 6), its segments (x1, y1, x2, y2) or points (x, y) as 16-bit values in the
// layout of the X requests; the other kinds are single shapes. 0 past the end.
int grx_entree_traces(const GRX_TRACES* t, int i, int* sorte, GRX_ATTRIBUTS_TRACER* a, const int16_t** segments,
                      const int16_t** points, int* nombre);
// Segments of the list, those of its polylines counted apart.
long grx_nombre_segments_traces(const GRX_TRACES* t);
// Where the list stands: its entries, segments and points so far.
struct GRX_POSITION_TRACES {
    long entrees = 0, segments = 0, points = 0;
};
GRX_POSITION_TRACES grx_position_traces(const GRX_TRACES* t);
// What was kept since position p when it is segments alone, all of the same attributes: their
// number, with the segments (x1, y1, x2, y2 as 16-bit values) and the attributes; -1 when
// anything else was kept since or the list is no longer whole.
long grx_segments_depuis(const GRX_TRACES* t, const GRX_POSITION_TRACES& p, const int16_t** segments,
                         GRX_ATTRIBUTS_TRACER* a);
// n segments (x1, y1, x2, y2 as 16-bit values, in the window layer's frame) drawn in system
// window nofen with attributes a in one request, and kept as grx_trace_segment keeps them.
void grx_trace_segments(int nofen, const GRX_ATTRIBUTS_TRACER& a, const int16_t* segments, long n);
void grx_efface_zone_graphique_bouton(int n);
int grx_alloue_image(int);
int grx_alloue_image_bouton(int, int garde);
int grx_desalloue_image();
int grx_desalloue_image_bouton();
void grx_trace_image(int garde);
void grx_trace_image_bouton(int garde);
int grx_sauve_fenetre(int n);
int grx_restore_fenetre(int n);
void grx_ecrit_fenetre(GRX_TEXTE t);
void grx_efface_chaine(GRX_TEXTE t);
void grx_recup_taille_chaine(char* chaine, int* largeur, int* ascent, int* descent);
unsigned long grx_noir_systeme();
unsigned long grx_blanc_systeme();
void dessine_rect(int x, int y, int largeur, int hauteur);
int grx_enable_backingstore(int, int on);
int grx_backingstore_deja_cours();
int grx_cree_bitmap_backingstore(int n);
void grx_supprime_bitmap_backingstore(int n);
int grx_recree_bitmap_backingstore(int n);
int grx_interdit_backingstore(int n, int interdit);
int grx_affiche_bitmap_backingstore(int n);
void grx_memorise_bitmap_backingstore(int n);
void grx_cree_bitmap_backingstore_bouton(int n, int largeur, int hauteur, int remplissage, int fond);
void grx_detruit_bitmap_backingstore_bouton(int n);
int grx_affiche_bitmap_backingstore_bouton(int n);
void grx_memorise_bitmap_backingstore_bouton(int n);
int grx_redess_necessaire();
int get_contours_texte_truetype(GRX_TEXTE, DEF_CONTOURS**);
int grx_select_font_truetype(char*);
void grx_texte_extent_truetype(int, char*, double, double, char*, double*);
int grx_verifie_truetype(char*);
