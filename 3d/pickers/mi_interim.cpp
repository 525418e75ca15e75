// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ap_svc.h"
#include "ba_interim.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ge_man11.h"
#include "gr_ent.h"
#include "gr_fen.h"

#include <cmath>

// Interim targets of the interactive pickers until they are written; listed in doc/interim.md.
// Reached by the dispatcher: not handled yet; each notes its call in the journal and gives 0.

int mirecom2(double*, double*, int) { return interim_commande("mirecom2"); }
int mirecom3(double*, double*, int) { return interim_commande("mirecom3"); }
int mirecom1(double*, double*, int) { return interim_commande("mirecom1"); }
int mireco3d2(double*, double*, int) { return interim_commande("mireco3d2"); }
int mireco3d1(double*, double*, int) { return interim_commande("mireco3d1"); }

// Interim targets of the pickers that the target forwarders reach, until they are written; listed
// in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int mire_arc3d(double*, double*, int) { return interim_commande("mire_arc3d"); }
int mire_blo3d(double*, double*, int) { return interim_commande("mire_blo3d"); }
int mire_man3d(double*, double*, int) { return interim_commande("mire_man3d"); }
int mireb3d(double*, double*, int) { return interim_commande("mireb3d"); }
int mirec3d(double*, double*, int) { return interim_commande("mirec3d"); }
int mirecot(double*, double*, int) { return interim_commande("mirecot"); }
int mirem3d(double*, double*, int) { return interim_commande("mirem3d"); }
int mirep3d(double*, double*, int) { return interim_commande("mirep3d"); }
int miret3d(double*, double*, int) { return interim_commande("miret3d"); }
int miretex(double*, double*, int) { return interim_commande("miretex"); }

// The segment pickers: kind 233 (the dynamic stretch follows the cursor) is handled and draws
// nothing; the other kinds are interim, listed in doc/interim.md.
namespace {

constexpr int KIND_STRETCH = 233;

// The cursor's user point in window fen, against the previous one (e1, second point): a step
// longer than tolC moves the stretched elements and becomes the previous point.
void suit_stretch(double x, double y, int fen)
{
    const int courant = get_fenetre();
    select_fenetre(fen);
    double xu = 0, yu = 0;
    systouser(x, y, &xu, &yu);
    select_fenetre(courant);
    double d[3] = {xu - mactuel.e1[3], yu - mactuel.e1[4], 0};
    if (std::hypot(d[0], d[1]) <= tolC)
        return;
    effectue_stretchinggeom(mactuel.fen > 0 ? mactuel.fen : istate[35], d);
    mactuel.e1[3] = xu;
    mactuel.e1[4] = yu;
}

}  // namespace

int mire_seg3d(double* x, double* y, int fen)
{
    if (mactuel.t == KIND_STRETCH) {
        if (x && y && fen > 0)
            suit_stretch(*x, *y, fen);
        return 0;
    }
    return interim_commande("mire_seg3d");
}
