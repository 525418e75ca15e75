// Image files: a rendering saved through the kit's file drivers, an image file read and shown in
// the rendering window, and the two commands of the image file's panel.
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_ini.h"
#include "zvlwk.h"

#include "ba_sta.h"
#include "bd_bin.h"
#include "bd_unx.h"
#include "gr_ent.h"
#include "gr_fen_trav.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "x11_des.h"

namespace lwdrv {

FILE* file_out = nullptr;
LiImage fimage = 0;

} // namespace lwdrv

using namespace lwdrv;

namespace {

void controle(LiDriver driver, int32_t control, int32_t type, int32_t valeur)
{
    _data d{};
    d.type = type;
    d.value.i = valeur;
    LiDriverSetControl(driver, control, &d);
}

// The file driver of a kind: 1 TGA, 2 TIFF, 3 LWI, 4 PostScript, 5 BMP; 0 for another.
LiDriver driver_fichier(int genre)
{
    switch (genre) {
    case 1: return tga_driver;
    case 2: return tif_driver;
    case 3: return lwi_driver;
    case 4: return ps_driver;
    case 5: return bmp_driver;
    default: return 0;
    }
}

} // namespace

int lwk_sauvegarde_fichier(int genre, int largeur, int hauteur, char* repertoire, char* nom)
{
    // A kind without a driver would leave an open, empty file behind: it is refused first.
    const LiDriver driver = driver_fichier(genre);
    if (!driver) {
        outmsg(0, 0, "No image file driver for this kind", 0);
        return LI_STATUS_NO_MEMORY;
    }
    // Written beside: the former image stays until the new one is whole on disk.
    file_out = bin_ouvre_a_cote(repertoire, nom);
    if (!file_out)
        return LI_STATUS_NO_MEMORY;
    LiDriverEnable(driver);
    controle(driver, LI_CONTROL_WIDTH, LI_DATA_INT2, largeur);
    controle(driver, LI_CONTROL_HEIGHT, LI_DATA_INT2, hauteur);
    _data d{};
    d.type = LI_DATA_POINTER;
    d.value.p = file_out;
    LiDriverSetControl(driver, LI_CONTROL_FILE, &d);
    return 0;
}

int lwk_fin_sauvegarde(void)
{
    int r = 0;
    if (file_out) {
        // The file drivers write only a whole image: an empty file is a rendering broken off.
        const bool image = std::ftell(file_out) > 0;
        r = bin_ferme_a_cote(file_out, image);
    }
    file_out = nullptr;
    LiDriverSet(v_driver);
    return r;
}

int lwk_taille_fichier(char* repertoire, char* nom, int* largeur, int* hauteur)
{
    char adresse[256] = {};
    if (fimage)
        LiImageDestroy(fimage);
    fimage = 0;
    *largeur = *hauteur = 0;
    if (compose_adresse_fichier(repertoire, nom, adresse) != 0)
        return LI_STATUS_NO_MEMORY;
    fimage = LiImageRead(adresse);
    if (!fimage)
        return LI_STATUS_NO_MEMORY;
    int32_t l = 0, h = 0;
    LiImageEnquire(fimage, &l, &h);
    *largeur = l;
    *hauteur = h;
    return 0;
}

int lwk_lit_fichier(char* repertoire, char* nom)
{
    if (!fimage) {
        int l = 0, h = 0;
        if (lwk_taille_fichier(repertoire, nom, &l, &h) != 0)
            return LI_STATUS_NO_MEMORY;
    }
    int32_t l = 0, h = 0;
    LiImageEnquire(fimage, &l, &h);
    controle(v_driver, LI_CONTROL_WIDTH, LI_DATA_INT2, l);
    controle(v_driver, LI_CONTROL_HEIGHT, LI_DATA_INT2, h);
    LiDriverCopyImage(v_driver, fimage);
    LiImageDestroy(fimage);
    fimage = 0;
    return 0;
}

int lwk_affiche_fichier(int code, int)
{
    affiche_panel_nofo(code);
    return 0;
}

int lwk_calcul_fichier(int code, int)
{
    if (!sstate[41][0])
        return 0;
    lwk_definition_palette(bstate[BS_PALETTE_GRIS]);
    if (fen_visu != -1 && fenetre_speciale_existe()) {
        detruit_primitives_lwk();
        close_fenetre_speciale();
    }
    int l = 0, h = 0;
    lwk_taille_fichier(sstate[83], sstate[41], &l, &h);
    if (l == 0 || h == 0)
        return 0;
    istate[IS_LARGEUR_IMAGE] = l;
    istate[IS_HAUTEUR_IMAGE] = h;
    if (lwk_ouvre_fenetre_rendu(21, 10) != 0) {
        allumefctm(code, 15);
        return 0;
    }
    lwk_init_control_values();
    lwk_fenetre();
    lwk_set_control_values(0, fen_visu);
    lwk_lit_fichier(sstate[83], sstate[41]);
    lwk_libere_image();
    lwk_set_control_values(8, 1);
    grx_reinit_gc();
    return 0;
}
