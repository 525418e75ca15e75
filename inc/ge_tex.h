// Drawing of texts (types 26 and 27) and text blocks (type 28) from their canonical forms:
// fca the 3 frame corners (bottom-left, top-right, bottom-right), tab_bit the attachment mode,
// frame kind, filling (and justification for a block), tab_reel the slant and the fixed frame
// length, tab_pnt the base line start and end, the top of the first character cell (and the
// next line's start for a block), 3 doubles each. The lines of a block are separated by the
// byte 3. Every operation returns 0.
#pragma once

#include <functional>

// Text element elt in window fen, in the window's projection mode and user frame.
int trace_texte(int proj, double* cadre, int elt, int fen);
int trace_texte_bloc(int proj, double* cadre, int elt, int fen, int per_line_frames);
// A text given by its arrays, in window fen and the windows drawn with it (negative: none).
int pltext(int fen, int plane, int field_mark, double* fca, char* font, char* text, int nb_bit,
           unsigned char* tab_bit, int nb_reel, double* tab_reel, int nb_pnt, double* tab_pnt);
int pltext_bloc(int fen, int plane, double* fca, char* font, char* text, int nb_bit, unsigned char* tab_bit,
                int nb_reel, double* tab_reel, int nb_pnt, double* tab_pnt, int per_line_frames);
// One line of text in window fen alone. field_mark shows the sheet-field mark of a text without
// a frame that has a fixed frame length.
int trace_texte_glb(int proj, double* cadre, int field_mark, double* fca, char* font, char* text, int nb_bit,
                    unsigned char* tab_bit, int nb_reel, double* tab_reel, int nb_pnt, double* tab_pnt, int fen);
// One block in window fen alone; the block's string and tab_bit are changed while it is drawn and
// given back as they were.
int trace_texte_bloc_glb(int proj, double* cadre, double* fca, char* font, char* text, int nb_bit,
                         unsigned char* tab_bit, int nb_reel, double* tab_reel, int nb_pnt, double* tab_pnt, int fen,
                         int per_line_frames);

// Internal to the library: a line of n characters of height H and width W whose base line is
// (dx, dy) in the element's plane, measured in the current window (through the current frame
// when proj): base length L, pitch, height H (0 when too small to measure); with projection the
// projected base D, height vector V and image O of the origin.
struct GE_MESURES_TEXTE {
    double L, pas, H;
    double D[3], V[3], O[3];
};
__attribute__((visibility("hidden"))) GE_MESURES_TEXTE mesure_ligne_texte(int proj, double dx, double dy, int n,
                                                                          double H, double W);
// Height and pitch above tolC and more than 4 pixels high.
__attribute__((visibility("hidden"))) bool texte_lisible(const GE_MESURES_TEXTE& m);
// Direction, italic slant (s radians) and mirroring of the label for that line.
__attribute__((visibility("hidden"))) void oriente_ligne_texte(int proj, const GE_MESURES_TEXTE& m, double dx,
                                                               double dy, double s);
// Frame kind 0 to 7 of a text around the corners fca (bottom-left, top-right, bottom-right);
// clip and count go to plelt_3d; haut is the character height (rounded corners).
__attribute__((visibility("hidden"))) void plcadretexte(int kind, int proj, int clip, double* cadre, double* fca,
                                                        int count, int fen, double haut);
// The window loop of the text drawing: window 17 alone; otherwise the open windows from the
// last in the order to the first that are fen or, outside own-window display, not independent;
// dessin(proj, frame, window) draws where affecte_proj_valid allows. Window fen is selected at
// the end; selectionne selects each window before its drawing.
__attribute__((visibility("hidden"))) void boucle_fenetres_texte(int fen, int plane, bool selectionne,
                                                                 const std::function<void(int, double*, int)>& dessin);
