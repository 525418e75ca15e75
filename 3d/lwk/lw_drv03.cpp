// The rendering palette of 8-bit screens, grey ramp or colour cube, and the rendering window.
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_ini.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_dev.h"
#include "io_fic.h"
#include "io_ini.h"
#include "x11_ini.h"
#include "x11_ope.h"

#include <cmath>
#include <cstdlib>

// Sets up the driver's colour controls with the matching 8-bit palette and opens the window where
// a rendering is shown. lwk_definition_palette sends size, multipliers and base to the driver,
// resets it, then fills the palette. lwk_ouvre_fenetre_rendu divides an image larger than the
// screen by a whole factor, passes that factor to the drawing state and leaves the window in
// fen_visu, which is -1 if opening failed.
int fen_visu = -1;

namespace {

void controle(int32_t control, int32_t type, int32_t valeur)
{
    _data d{};
    d.type = type;
    d.value.i = valeur;
    LiDriverSetControl(v_driver, control, &d);
}

void controle_reel(int32_t control, double valeur)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = valeur;
    LiDriverSetControl(v_driver, control, &d);
}

} // namespace

// The truncation of the library's cube root: pow(64, 1/3) is just under 4, so 64 gives 3.
int lwk_cote_cube(int n) { return int(std::pow(double(n), 1.0 / 3.0)); }

int lwk_definition_palette(int gris)
{
    // Other depths use no palette, so the driver is only reset.
    if (!lwdrv::ecran_8bits()) {
        LiDriverReset(v_driver);
        return 0;
    }
    const int premier = premier_indice_palette();
    const int n = dernier_indice_palette() - premier;
    // Nine colours give a cube side of 2, which keeps c - 1 from being zero in the divisions
    // below.
    if (n < 9)
        return LI_STATUS_TOO_FEW_COLOURS;
    // The state takes the requested kind only while the palette is built; both branches have to
    // reach the line that puts it back.
    const int32_t garde = bstate[BS_PALETTE_GRIS];
    bstate[BS_PALETTE_GRIS] = gris ? 1 : 0;
    int r = 0;
    if (gris) {
        controle(LI_CONTROL_SIZE, LI_DATA_INT, n - 1);
        controle(LI_CONTROL_R_MULT, LI_DATA_INT, 0);
        controle(LI_CONTROL_G_MULT, LI_DATA_INT, 0);
        controle(LI_CONTROL_B_MULT, LI_DATA_INT, 1);
        controle(LI_CONTROL_BASE, LI_DATA_INT, premier);
        controle(LI_CONTROL_CONVERSION, LI_DATA_CONVERSION, 5);
        LiDriverReset(v_driver);
        r = init_palette_rendu(0, 0, 0);
    } else {
        const int c = lwk_cote_cube(n);
        controle(LI_CONTROL_SIZE, LI_DATA_INT, c);
        // The multipliers match the order in which the loops fill the palette. With c 6 they are
        // 36, 6 and 1, so levels 1, 2, 3 lie at premier + 51.
        controle(LI_CONTROL_R_MULT, LI_DATA_INT, c * c);
        controle(LI_CONTROL_G_MULT, LI_DATA_INT, c);
        controle(LI_CONTROL_B_MULT, LI_DATA_INT, 1);
        controle(LI_CONTROL_BASE, LI_DATA_INT, premier);
        controle(LI_CONTROL_CONVERSION, LI_DATA_CONVERSION, 7);
        controle_reel(LI_CONTROL_DITHER, 0.15);
        LiDriverReset(v_driver);
        for (int i = 0; i < c; i++)
            for (int j = 0; j < c; j++)
                for (int k = 0; k < c; k++) {
                    // Spreads the levels from 0 to 255: with c 6 the steps are 0, 51, 102, 153,
                    // 204 and 255.
                    int rgb[3] = {i * 255 / (c - 1), j * 255 / (c - 1), k * 255 / (c - 1)};
                    put_RGB_palette(premier + i * c * c + j * c + k, rgb);
                }
    }
    bstate[BS_PALETTE_GRIS] = garde;
    return r;
}

int lwk_ouvre_fenetre_rendu(int titre, int genre)
{
    int l = istate[IS_LARGEUR_IMAGE], h = istate[IS_HAUTEUR_IMAGE];
    const double rx = double(l) / grx_recup_lar_ecran(), ry = double(h) / grx_recup_hau_ecran();
    int f = 1;
    // The larger overshoot decides, the width on a tie. A ratio of 2.3 gives 3, and an exact 2
    // also gives 3.
    if ((rx > ry || std::fabs(rx - ry) < tolC) && rx > 1)
        f = int(std::trunc(rx)) + 1;
    else if (ry > rx && ry > 1)
        f = int(std::trunc(ry)) + 1;
    if (f > 1) {
        l /= f;
        h /= f;
    }
    lwk_set_control_values(8, f);
    // Centred on the application, but never left of or above the screen's origin.
    const int x = std::max(0, grx_get_pos_appli_x() + (get_nbr_xpel_crt() - l) / 2);
    const int y = std::max(0, grx_get_pos_appli_y() + (get_nbr_ypel_crt() - h) / 2);
    fen_visu = open_fenetre_speciale(x, x + l - 1, y, y + h - 1, genre);
    if (fen_visu == -1)
        return 1;
    char texte[256] = {};
    int longueur = 0;
    f_me_lire(8, titre, texte, &longueur);
    grx_change_titre_fenetre(get_nofen_systeme(fen_visu), texte);
    return 0;
}
