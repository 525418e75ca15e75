// Link-time wraps of the neighbours' services the switch and choice tests watch: a call is noted
// while the tests ask for it, then runs the service itself.
#include "ba_voisins.h"

#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "ge_blo.h"
#include "zvlwk.h"
#include "zvgda.h"

// Off by default, so calls made outside a watching test leave no trace.
bool voisins_notes = false;
// Order is kept within one name, not between names, and nothing here empties the lists.
std::map<std::string, std::vector<int>> voisins_appels;

// With the linker's wrap option for a symbol, references to it from other objects reach __wrap_
// and __real_ names the service itself. extern "C" keeps both names exactly as pasted.
#define VOISIN_INT(nom, mangle)                                                 \
    extern "C" int __real_##mangle(int);                                        \
    extern "C" int __wrap_##mangle(int a)                                       \
    {                                                                           \
        if (voisins_notes) voisins_appels[nom].push_back(a);                    \
        return __real_##mangle(a);                                              \
    }
// The 0 pushed makes the list's size the number of calls.
#define VOISIN_VOID(nom, mangle)                                                \
    extern "C" int __real_##mangle(void);                                       \
    extern "C" int __wrap_##mangle(void)                                        \
    {                                                                           \
        if (voisins_notes) voisins_appels[nom].push_back(0);                    \
        return __real_##mangle();                                               \
    }

// The second argument is the mangled symbol: 18 letters, then i for an int, or v for no argument.
// Changing a service's signature changes it, so this line and the link option must follow.
VOISIN_INT("maj_nom_plan_actif", _Z18maj_nom_plan_actifi)
VOISIN_INT("maj_nom_couche_active", _Z21maj_nom_couche_activei)
VOISIN_INT("maj_nom_materiau_actif", _Z22maj_nom_materiau_actifi)
VOISIN_VOID("cree_isometrique", _Z16cree_isometriquev)
VOISIN_VOID("cree_axonometrique", _Z18cree_axonometriquev)
VOISIN_VOID("init_visrec_toutescouches", _Z25init_visrec_toutescouchesv)
VOISIN_VOID("init_visrec_tousmateriaux", _Z25init_visrec_tousmateriauxv)
