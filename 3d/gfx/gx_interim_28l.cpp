// Interim services of zvgfx reached by the start-up and the piece files until their families
// are written; listed in doc/interim.md.
#include "gx_int.h"


// Graphics start-up and base windows, message files, configuration file and the function-code
// source: until their families are written the graphics come up with nothing to show, and no
// function is ever chosen but the end of work.
#include "ba_interim.h"
#include "ba_svc.h"

int change_configuration(const char*, const char*) { return 0; }

// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.
#include "ap_svc.h"
#include "ba_interim.h"


// The function's text in the message line and the work-plane number: nothing shown yet.

// Work area, window dependences, busy cursor, progress alarm, window titles and the yes/no
// question of the end of work, until their families are written.
#include "x11_ini.h"



// Settings applied to the windows, icon sizes and the altitude input:
// nothing changes on screen yet (the attributes report no change).
int calcule_taille_icone(int genre, int* largeur, int* hauteur)
{
    switch (genre) {
    case 1: case 3: *largeur = 24; *hauteur = 20; return 1;
    case 2: *largeur = *hauteur = 16; return 1;
    case 4: *largeur = *hauteur = 32; return 1;
    default: return 1;
    }
}
