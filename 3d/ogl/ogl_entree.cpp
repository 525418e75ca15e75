// Entry points of the OpenGL display: the commands of module 306, the panel state handler and the
// events of OpenGL windows.
#include "zvogl.h"

#include "ba_sta.h"
#include "io_pan.h"
#include "ogl_aux.h"
#include "ogl_fen.h"
#include "ogl_rendu.h"
#include "ogl_tri.h"

#include <algorithm>

// Runs one menu command and returns its result. Unknown numbers give 0, the same answer as the
// panel command.
int appel_opengl(int no_f, int)
{
    switch (no_f) {
    case 30600: return ogl_test_triangle();
    case 30601: return ogl_rendu();
    case 30602: affiche_panel_nofo(30602); return 0;
    case 30603: return ogl_passe_vers_lwk(30603);
    case 30604: return ogl_autorise_fenetre_opengl();
    case 30605: return ogl_switch_vue_eclaire(30605);
    case 30606: return ogl_switch_vue_eclaire(30606);
    default: return 0;
    }
}

int test_fenetre_opengl(int nofen_sys) { return auxTestFenetreOpengl(nofen_sys); }

// Always 0: the input routine goes on with its own handling of the event.
int gere_action_opengl(_GRX_EVENEMENT evt)
{
    // evt is a by-value parameter, so the handler works on this call's own copy of the event. Its
    // result is dropped.
    auxGereActionOpengl(&evt);
    return 0;
}

namespace {

// Panel kinds of change_activite_un_item_panels.
enum { PANEL_BSTATE = 2, PANEL_ISTATE = 3 };

void active_items(int ind, int val)
{
    bool oui = val != 0;
    // Item 495 switches between two sets of controls: when on, 286 is enabled while 290 and 494
    // are greyed out, and the reverse when off.
    if (ind == 495) {
        change_activite_un_item_panels(PANEL_ISTATE, 286, oui);
        change_activite_un_item_panels(PANEL_ISTATE, 290, !oui);
        change_activite_un_item_panels(PANEL_BSTATE, 494, !oui);
    } else if (ind == 525) {
        // Turning 525 on locks item 291 and forces the shadow state to 1. Turning it off unlocks
        // the item but leaves the state at 1.
        if (oui) {
            change_activite_un_item_panels(PANEL_ISTATE, 291, 0);
            istate[IS_RENDU_OMBRE_OGL] = 1;
        } else {
            change_activite_un_item_panels(PANEL_ISTATE, 291, 1);
        }
    }
}

int maj_bstate(int ind, int ival, int lect)
{
    if (ind != 494 && ind != 495 && ind != 525)
        return 0;
    // With lect set, the item is claimed as handled but nothing is written or refreshed.
    if (lect)
        return 1;
    // The state is stored first, so that the panel update and ogl_valide_params run with the new
    // value in place.
    bstate[ind] = ival;
    active_items(ind, ival);
    ogl_valide_params(1);
    return 1;
}

int maj_istate(int ind, int ival)
{
    switch (ind) {
    case 286: case 287: case 288: case 289: case 294:
        // These items are held to 0..100: an entry of 130 is stored as 100 and -5 as 0.
        istate[ind] = std::clamp(ival, 0, 100);
        break;
    case 324:
        istate[ind] = std::max(ival, 0);
        break;
    case 290: case 291: case 323: case 343:
        istate[ind] = ival;
        break;
    default:
        return 0;
    }
    ogl_valide_params(1);
    return 1;
}

int maj_rstate(int ind, double rval, int lect)
{
    if (ind < 290 || ind > 292)
        return 0;
    if (lect)
        return 1;
    rstate[ind] = rval;
    ogl_valide_params(1);
    return 1;
}

}  // namespace

// Each helper answers 1 for an item it handles and 0 for one that is not its own. The type numbers
// here (1, 2, 3) differ from the PANEL_ kinds, where bstate is 2 and istate is 3.
int ogl_maj_state(int type, int ind, int ival, double rval, char*, int lect)
{
    switch (type) {
    case 1: return maj_bstate(ind, ival, lect);
    case 2: return maj_istate(ind, ival);
    case 3: return maj_rstate(ind, rval, lect);
    default: return 0;
    }
}
