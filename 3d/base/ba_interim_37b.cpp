// Interim re-execution helpers until the base library's re-execution family is written; listed
// in doc/interim.md.
#include "ba_interim_37b.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "ge_rex.h"
#include "ge_tra.h"

namespace {

// Both logs grow until init_erreur_reexec empties them, and the accessors at the end read them by
// index from 0.
std::vector<int> resultats;
std::vector<std::pair<int, int>> traces;

// Draws n in every window that shows it, in the drawing mode `mode` (-4 erases).
void dessine(int n, int mode)
{
    // The mode passes through the shared istate[1], so the previous value is put back for later
    // drawing.
    const int ancien = istate[1];
    istate[1] = mode;
    pleltgeo_c(0, n, 0, 0);
    istate[1] = ancien;
}

}  // namespace

int init_erreur_reexec(void)
{
    resultats.clear();
    traces.clear();
    return 0;
}

int print_erreur_reexec(int result, int)
{
    resultats.push_back(result);
    return 0;
}

int efface_elt_reexec(int n)
{
    if (valid_elt(n)) dessine(n, -4);
    return 0;
}

int trace_tout_elt_reexec(int, int n, int flag)
{
    // The call is logged even when the element no longer exists; only the drawing depends on that.
    traces.emplace_back(n, flag);
    if (valid_elt(n) && l_exis(n)) dessine(n, istate[1]);
    return 0;
}

int stop_reexec(void) { return brkkbd() == 1 ? 1 : 0; }

int maj_fenetre_reexec(double*, int) { return 0; }

// The bounds may come in either order and are then clamped: 10 and 2 become 4 to 10.
int reexec_elt_elt_exec(int first, int last, int type, int layer, int colour)
{
    if (first > last) std::swap(first, last);
    first = std::max(first, 4);
    last = std::min(last, dernier_elt());
    int filtre[3] = {type, layer, colour};
    // These three outputs stay local, so the caller learns only the return value.
    int profils = 0, erreur = 0, dernier = 0;
    return reexecution_elts(first, last, 1, 0, &profils, 1, 9002, filtre, &erreur, &dernier);
}

int nb_erreurs_reexec(void) { return (int)resultats.size(); }
// An index out of range also gives 0, so bound the loop with nb_erreurs_reexec.
int erreur_reexec(int i) { return i >= 0 && i < (int)resultats.size() ? resultats[(size_t)i] : 0; }
int nb_traces_reexec(void) { return (int)traces.size(); }
int trace_reexec(int i, int* flag)
{
    // A bad index gives -1 and leaves flag unwritten.
    if (i < 0 || i >= (int)traces.size()) return -1;
    *flag = traces[(size_t)i].second;
    return traces[(size_t)i].first;
}
