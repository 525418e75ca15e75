// The standard views of a piece: finding them, and whether the piece holds anything else.
#pragma once

// The plane number of the view, or 0 when the piece has none.
int test_revolution(void);
int test_vuegauche(void);
int test_vuedroite(void);
int test_vuedessus(void);
int test_vuedessous(void);
int test_axonometrique(void);
int test_isometrique(void);
int test_vuecote(void);
// How many of the eight standard views the piece has.
int test_nbvuesactuelles(void);
// 1 when the piece holds an element beyond its standard views, or a trajectory; else 0.
int existe_elts_autres_que_vue(void);
// The window's matrix, view, plane type and coefficients from its plane number; 0.
int maj_matrice_fen(int fenetre);
