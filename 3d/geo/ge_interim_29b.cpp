// Interim element searches: they find what the test's script says and note their arguments.
#include "ge_interim_29b.h"

#include "gr_ent.h"

// Both searches answer from this one shared script and write their arguments and a call count back
// into it. Nothing here resets or advances it, so repeated calls get the same answer until the
// caller changes it.
SCRIPT_RECHERCHE script_recherche;

namespace {

int cherche(int n, int mode, double x, double y, int nofo, int debut, int fenetre, int* type, int* element,
            int* extremite)
{
    SCRIPT_RECHERCHE& s = script_recherche;
    s.appels++;
    s.mode = mode;
    s.x = x;
    s.y = y;
    s.nofo = nofo;
    s.debut = debut;
    s.fenetre = fenetre;
    // The scripted count is clamped to 0..n, n being the room in the caller's arrays: with n = 2,
    // a count of 5 gives 2 and -1 gives 0.
    int trouves = s.nombre < 0 ? 0 : (s.nombre < n ? s.nombre : n);
    for (int i = 0; i < trouves; i++) {
        type[i] = s.type[i];
        element[i] = s.element[i];
        extremite[i] = s.extremite[i];
    }
    return trouves;
}

}  // namespace

int search_3d_c(int mode, double x, double y, int nofo, int debut, int fenetre, int* type, int* element,
                int* extremite)
{
    return cherche(1, mode, x, y, nofo, debut, fenetre, type, element, extremite);
}

int search2_3d_c(int mode, double x, double y, int nofo, int debut, int fenetre, int* type1, int* type2,
                 int* element1, int* element2, int* extremite1, int* extremite2)
{
    int type[2] = {0, 0}, element[2] = {0, 0}, extremite[2] = {0, 0};
    int n = cherche(2, mode, x, y, nofo, debut, fenetre, type, element, extremite);
    // Outputs are written only for the elements found; with one hit, type2, element2 and
    // extremite2 keep the caller's values.
    if (n >= 1) {
        *type1 = type[0];
        *element1 = element[0];
        *extremite1 = extremite[0];
    }
    if (n == 2) {
        *type2 = type[1];
        *element2 = element[1];
        *extremite2 = extremite[1];
    }
    return n;
}
