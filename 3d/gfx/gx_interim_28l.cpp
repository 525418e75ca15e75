// Interim services of zvgfx reached by the start-up and the piece files until their families
// are written; listed in doc/interim.md.
#include "gx_int.h"

int initialise_ordfen(void)
{
    ordfen = ordfen_p + 7;
    return 0;
}

// Graphics start-up and base windows, message files, configuration file and the function-code
// source: until their families are written the graphics come up with nothing to show, and no
// function is ever chosen but the end of work.
#include "ba_interim.h"
#include "ba_svc.h"

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"


// The function's text in the message line and the work-plane number: nothing shown yet.

// Work area, window dependences, busy cursor, progress alarm, window titles and the yes/no
// question of the end of work, until their families are written.
#include "x11_ini.h"

int sysmire(int, int, int, int) { return 0; }
int demarre_alarme(int) { return 0; }
int arrete_alarme(void) { return 0; }
int affichenelt(int) { return 0; }

// The colour, line-type and width filter of the palettes, read from bits_filtre_couleur.
int recup_couleur_visible(int i) { return i >= 0 && i < 256 && bits_filtre_couleur[i] == '1' ? 1 : 0; }
int recup_type_trait_visible(int i) { return recup_couleur_visible(150 + i); }
int recup_epaisseur_visible(int i) { return recup_couleur_visible(200 + i); }
