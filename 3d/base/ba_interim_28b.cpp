// Interim services of the layers and materials, the plotter panels, the canonical forms,
// the standard data-file commands, the curves and the surfaces, as the panel state update calls
// them: each action notes its call and arguments in the start-up journal; the state handlers take
// no change (0). Listed in doc/interim.md.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_maj_svc.h"

namespace {

int note(const char* format, ...)
{
    char ligne[160];
    va_list a;
    va_start(a, format);
    vsnprintf(ligne, sizeof ligne, format, a);
    va_end(a);
    journal_demarrage(ligne);
    return 0;
}

}  // namespace


// State handlers without a panel yet.
int maj_state_equi_plot(int, int, int, double, char*, int, int*) { return 0; }
int maj_state_courbe(int, int, int, double, char*, int, int*) { return 0; }
int maj_state_surfaces(int, int, int, double, char*, int, int*) { return 0; }

// The curve command and the parameter tolerance of patches.
double epsuv = 0.001;
