// Services of the file commands until their families are written: the top and left views (the
// framing of a window comes with the zoom commands).
#pragma once

#include "ba_zom.h"

// The top and left views: created as a work plane number that a test's script gives
// (script_interim_etat), 0 without one; the call is noted in the journal.
int cree_vuedessus(void);
int cree_vuegauche(void);
