// Services of the interaction layer that the window layer calls.
#pragma once

#include "x11_rec.h"

// Services of the interaction layer that the layer calls.
int f_mess_menu_lire(int groupe, int numero, char* texte, int* longueur);
