// The element searches of the programming interface's tests: a test's script while one is set,
// the geometry library's own searches (found past this program) otherwise.
#include "ag_script_recherche.h"

#include <dlfcn.h>

// Answers the two element searches either from a test's script or from the next definition of the
// same function in the dynamic lookup order. While the flag is set, both go through one helper
// that records the arguments and copies out the scripted results; otherwise they forward their
// arguments unchanged. The script and the flag are globals that nothing here resets.
SCRIPT_RECHERCHE script_recherche;
bool recherche_scriptee = false;

namespace {

// The arguments are recorded even when nothing is found. The scripted count is clamped to 0..n:
// nombre 2 with n 1 returns 1, and a negative nombre returns 0.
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
    const int trouves = s.nombre < 0 ? 0 : (s.nombre < n ? s.nombre : n);
    for (int i = 0; i < trouves; i++) {
        type[i] = s.type[i];
        element[i] = s.element[i];
        extremite[i] = s.extremite[i];
    }
    return trouves;
}

// RTLD_NEXT skips the object holding this code, so a wrapper doesn't find itself and recurse. F
// must match the real signature, as the cast checks nothing.
template <class F>
F reelle(const char* nom)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nom));
}

}  // namespace

int search_3d_c(int mode, double x, double y, int nofo, int debut, int fenetre, int* type, int* element,
                int* extremite)
{
    if (recherche_scriptee)
        return cherche(1, mode, x, y, nofo, debut, fenetre, type, element, extremite);
    using F = int (*)(int, double, double, int, int, int, int*, int*, int*);
    // The mangled name encodes the parameter types, so it must change with the signature. The
    // lookup runs once, on the first unscripted call; a null result makes the search return 0.
    static const F f = reelle<F>("_Z11search_3d_ciddiiiPiS_S_");
    return f ? f(mode, x, y, nofo, debut, fenetre, type, element, extremite) : 0;
}

int search2_3d_c(int mode, double x, double y, int nofo, int debut, int fenetre, int* type1, int* type2,
                 int* element1, int* element2, int* extremite1, int* extremite2)
{
    if (!recherche_scriptee) {
        using F = int (*)(int, double, double, int, int, int, int*, int*, int*, int*, int*, int*);
        static const F f = reelle<F>("_Z12search2_3d_ciddiiiPiS_S_S_S_S_");
        return f ? f(mode, x, y, nofo, debut, fenetre, type1, type2, element1, element2, extremite1, extremite2)
                 : 0;
    }
    // Results land in local arrays first, so the caller's second set stays untouched when fewer
    // than two elements are found.
    int type[2] = {0, 0}, element[2] = {0, 0}, extremite[2] = {0, 0};
    const int n = cherche(2, mode, x, y, nofo, debut, fenetre, type, element, extremite);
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
