// Names shared inside zvgfx, and the services of other families and libraries that it calls.
#pragma once

#include "ba_sta.h"

#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "gr_fon.h"
#include "gr_plt.h"
#include "io_fmn_derou.h"
#include "x11_rec.h"

#include <cstddef>

// What ended a request: a function code was chosen.
#define RETOUR_FONCTION RET_FONCTION

#ifndef GX_INTERNE
#define GX_INTERNE __attribute__((visibility("hidden")))
#endif

// Height of the active window of the window layer (its y axis points down).
GX_INTERNE int hauteur_active(void);

int gfx_buffer_flush(void);

// Writes message `numero` of group 0 and the text `suite` into the message field while the
// input engine waits: the events queued behind it are left to the engine.
GX_INTERNE void note_message_saisie(int numero, const char* suite);

// Rewrites the progress text when the alarm has come since the last time; the interrupt-key
// polls call it.
GX_INTERNE void rafraichit_progression(void);

// The icon file of a menu button, as it is made: a leading "@" blanked, trimmed, joined to the
// window layer's icon directory.
GX_INTERNE void fichier_icone(const char* nom, char* chemin, size_t taille);

// Called with the highlighting off: it stays off until the cursor rests again for the delay on an
// element, the last one included. 0.
GX_INTERNE int oublie_surlignage(void);

// Panels, menu windows, the band and the function-code source, as the highlighting uses them.
int change_etat_un_item_fonction(int nofo, int etat);
int supprime_panels_sauf_un(int nofo);
int allumefctm_liste(int nofo, int couleur);
int fonc_etat_c(int code);

// The information band's fields (nobou < 0: absent), the input characteristics.
extern GRX_ZONE_INFO Zone_info;
void init_caracs_entree(void);

// The window layer's event record of the event being handled.
extern _GRX_EVENEMENT evt_global;

// Model extent in a window's view and redrawing (base library).
int boite_englobante_extrema(int n, double* xmin, double* ymin, double* xmax, double* ymax);
int redessine_c(int n, int mode);

// Display switches of a window (base library) and its OpenGL companion.
int in_visugel(int code, int n);
int in_visugei(int code, int n);
int in_visudim(int code, int n);
int in_visuclf(int code, int n);
int in_visuaxe(int code, int n);
