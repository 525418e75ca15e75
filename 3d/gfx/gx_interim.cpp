// Interim services of zvgfx whose own families are not written yet; each is listed in
// doc/interim.md and goes when its family arrives.
#include "gx_int.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>


// Interim spreadsheet table until the interaction layer allocates it: ten empty spreadsheets.
#include "x11_svc.h"

namespace {
TBL_TABLEUR_AFF tableurs[10] = {};
}
int Itbl = 0;
TBL_TABLEUR_AFF* Taffiche = tableurs;
