// Interim services of zvagc whose own families are not written yet; each is listed in
// doc/interim.md and goes when its family arrives.
#include "agc.h"

// Dialogue of the programming interface: keys lit through the interaction layer; no answer can
// be asked yet, so every question is cancelled.
#include "ba_svc.h"
#include "io_fmn.h"

int agt_allumefctm(int nofo, int couleur) { return allumefctm(nofo, couleur); }
int agt_entree(int, int*)
{
    for (int& b : bufi)
        b = 0;
    return 17;
}
