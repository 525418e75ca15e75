// The segment pickers: kind 233 (the dynamic stretch follows the cursor) is handled and draws
// nothing; the other kinds are interim, listed in doc/interim.md.
#include <cmath>

#include "ap_svc.h"
#include "ba_cal.h"
#include "ba_interim.h"
#include "ba_sta.h"
#include "ge_man11.h"
#include "gr_ent.h"
#include "gr_fen.h"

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
