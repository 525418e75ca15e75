// The kit's view from two points, from a graphic window, and its clipping distances.
#include "lw_ini.h"
#include "lw_rnd.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_pla.h"
#include "gr_fen.h"

#include <algorithm>

namespace {

// Sets up view 0 of the rendering kit, either from an eye and a target or from the extent of a
// graphic window. Both view setters finish by giving the image size: the dialog's when
// BS_TAILLE_IMAGE_ETAT is on, else the caller's.
void resolution(unsigned lar, unsigned hau)
{
    if (bstate[BS_TAILLE_IMAGE_ETAT])
        LiViewSetResolution(0, istate[IS_LARGEUR_IMAGE], istate[IS_HAUTEUR_IMAGE], 1.0);
    else
        LiViewSetResolution(0, int32_t(lar), int32_t(hau), 1.0);
}

} // namespace

int init_camera_lwk(unsigned lar, unsigned hau, double* oeil, double* cible, double taille, double focale)
{
    const double up[3] = {0, 0, 1};
    // The last argument follows the projection: focale in perspective, taille in parallel.
    if (bstate[BS_CAMERA_FOCALE])
        LiViewSetPinhole(0, oeil, cible, up, LI_VIEW_PERSPECTIVE, focale);
    else
        LiViewSetPinhole(0, oeil, cible, up, LI_VIEW_PARALLEL, taille);
    resolution(lar, hau);
    return 0;
}

int init_vue_render_lwk(unsigned lar, unsigned hau, double* pe, double* pt, double* v, double fov)
{
    LiViewSetPinhole(0, pe, pt, v, LI_VIEW_PARALLEL, fov);
    resolution(lar, hau);
    return 0;
}

int lwk_cree_camera_fen(int numfen, int nplan, double dist_eye, double min_eye, double* oeil, double* cible, double* up,
                        double* fov, double* dist)
{
    const double xmin = get_xut_min(numfen), xmax = get_xut_max(numfen);
    const double ymin = get_yut_min(numfen), ymax = get_yut_max(numfen);
    int err = 0;
    const int proj = validite_projection_fen_forcee(ma[numfen], np[numfen], nplan, &err);
    // Eye and target share the window's centre and differ only in height, so the view looks
    // straight along the plane's normal. A window 0..40 by 0..30 gives (20, 15) and a fov of 30,
    // the smaller side.
    cible[0] = oeil[0] = (xmin + xmax) / 2;
    cible[1] = oeil[1] = (ymin + ymax) / 2;
    cible[2] = min_eye;
    oeil[2] = dist_eye;
    up[0] = 0, up[1] = 1, up[2] = 0;
    double origine[3] = {0, 0, 0};
    if (proj) {
        invproj_3d(1, cible);
        invproj_3d(1, oeil);
        invrotproj_3d(1, up);
        proj_3d(1, origine);
    }
    *dist = proj ? origine[2] : 0;
    *fov = std::min(xmax - xmin, ymax - ymin);
    return 0;
}

int lwk_set_clipping(double pres, double loin)
{
    // One value under tolmC is enough to have the kit compute its own distances; a near distance
    // below the computed one is then raised to it.
    if (pres < tolmC || loin < tolmC) {
        LiViewAutoClipping(0);
        double auto_pres = 0, auto_loin = 0;
        LiViewGetClipping(0, &auto_pres, &auto_loin);
        if (pres < tolC || pres < auto_pres)
            pres = auto_pres;
        if (loin < tolC)
            loin = auto_loin;
    }
    LiViewSetClipping(0, pres, loin);
    return 0;
}
