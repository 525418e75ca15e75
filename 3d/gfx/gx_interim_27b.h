// The services the menu windows, the working-window layout and the window decorations call from
// the input engine, the main window and the panels.
#pragma once

#include "gr_ent.h"
#include "io_fme.h"
#include "io_pan.h"

// What ended a request: a function code was chosen.
#define RETOUR_FONCTION RET_FONCTION
