// Canonical forms: the panel that shows an element's defining data and lets the user rename it.
#pragma once

// The panel's function code for the element's type; the element becomes the panel's element.
int trouve_nofo_panel_formes_canonique_elt(int elt);
// Fills the panel for the panel's element: the common header, then the body of its kind. 0.
int forme_canonique(void);
int entete_formes_can_elt(int elt);
// The name field (item 69 of kind 0): 1 when handled here, else 0.
int maj_state_fca(int genre, int item, int valeur, int silencieux, double reel, char* texte, char* autre,
                  int* resultat);
// The panel's element (-1 when none).
int elt_formes_canonique(void);

// A label of the header: the name trimmed and cut to `longueur` characters, or, when it is
// empty, the number (width 8, no decimals) trimmed. `sortie` holds 81 bytes.
__attribute__((visibility("hidden"))) int libelle_fca(const char* nom, int numero, int longueur, char* sortie);

// Body fillers of the element kinds, in their own libraries.
int formes_canonique_point(int elt);
int formes_canonique_segment(int elt);
int formes_canonique_arc(int elt);
int formes_canonique_droite(int elt);
int formes_canonique_cercle(int elt);
int formes_canonique_rectangle(int elt);
int formes_canonique_oblong(int elt);
int formes_canonique_texte(int elt);
