// The renderer's start and stop in a fixed order, the property "prop_zor" every primitive
// carries, and the panels the rendering codes open.
#include "lw_cmd.h"
#include "lw_ini.h"
#include "zvlwk.h"

#include "ba_sta.h"
#include "io_pan.h"
#include "x11_ini.h"

#include <algorithm>

LiDriver v_driver, tga_driver, tif_driver, lwi_driver, ps_driver, bmp_driver;
LiView lwk_vue;
LiProperty lwk_propriete_prim;
// Screen depth in bits; 24 holds until ouvre_lightworks asks the screen.
int8_t nb_bit = 24;

namespace {

_data valeur_int(int32_t type, int32_t v)
{
    _data d{};
    d.type = type;
    d.value.i = v;
    return d;
}

// Only clears the variables and frees nothing; the callers stop the kit first, so no handle
// outlives it here.
void oublie_handles()
{
    v_driver = tga_driver = tif_driver = lwi_driver = ps_driver = bmp_driver = 0;
    lwk_vue = 0;
    lwk_propriete_prim = 0;
}

// A start that fails stops the kit again, which frees all it made.
int echec_demarrage()
{
    LiTerminate();
    oublie_handles();
    return 1;
}

} // namespace

int diagnostic_handler(void) { return 0; }

// Gives a new primitive a record with both words zero, so that later readers find the property
// present.
int lwk_propriete_prim_create(LiPrimitive prim)
{
    PROP_ZOR zero{0, 0};
    _data d{};
    d.type = LI_DATA_RECORD;
    d.value.p = &zero;
    LiPrimitiveSetProperty(prim, lwk_propriete_prim, &d);
    return 0;
}

int lwk_propriete_prim_copy(LiPrimitive source, LiPrimitive destination)
{
    _data d{};
    // A source without a record leaves the destination as it is, and the result is still 0.
    if (LiPrimitiveGetProperty(source, lwk_propriete_prim, &d) != LI_STATUS_OK || !d.value.p)
        return 0;
    // Copied into a local record first, so the destination is not handed a pointer into the
    // source's own data.
    PROP_ZOR copie = *static_cast<const PROP_ZOR*>(d.value.p);
    d.type = LI_DATA_RECORD;
    d.value.p = &copie;
    LiPrimitiveSetProperty(destination, lwk_propriete_prim, &d);
    return 0;
}

int lwk_propriete_prim_default(LiPrimitive, _data* data)
{
    // Static because its address is handed back through data and must stay valid after the return.
    // It is shared by all callers, so it must not be written through that pointer.
    static const PROP_ZOR zero{0, 0};
    data->type = LI_DATA_INT2;
    data->value.p = const_cast<PROP_ZOR*>(&zero);
    return 0;
}

// Gives 1, the kit stopped again, when the kit does not start, the display driver cannot be
// made or the view cannot be made.
int ouvre_lightworks(char*)
{
    nb_bit = int8_t(grx_recup_profondeur_ecran());
    if (LiInitialise() != LI_STATUS_OK)
        return echec_demarrage();
    const _data reduit = valeur_int(LI_DATA_FLAG, 1);
    LiControlSet(0x1A0011, &reduit);
    v_driver = LiDriverCreate(lw_point_entree_driver);
    if (!v_driver)
        return echec_demarrage();
    // The display driver has to exist before it can be made current, and it is the only driver
    // whose absence ends the start; the results of the searches by name below are not tested.
    LiDriverSet(v_driver);
    tga_driver = LiDriverFindFromName("lidrvtga");
    tif_driver = LiDriverFindFromName("lidrvtif");
    lwi_driver = LiDriverFindFromName("lidrvlwi");
    ps_driver = LiDriverFindFromName("lidrvps");
    bmp_driver = LiDriverFindFromName("lidrvbmp");
    if (LiSystemStart() != LI_STATUS_OK)
        return echec_demarrage();
    LiCallBackSet(0x10000, reinterpret_cast<LiFunction>(diagnostic_handler));
    lws_modez_displacement();
    lws_auto_axis_xy_texture_space();
    // The camera covers the longer side of the drawing zone: 300 by 200 gives 300.
    rstate[RS_TAILLE_CAMERA] = std::max(rstate[RS_ZONE_XMAX] - rstate[RS_ZONE_XMIN], rstate[RS_ZONE_YMAX] - rstate[RS_ZONE_YMIN]);
    // The callbacks are attached to this handle and also use it to read and write the record, so
    // the property is declared before them.
    lwk_propriete_prim = LiPrimitiveDeclareProperty("prop_zor", 2, 2);
    LiPropertySetCallBack(lwk_propriete_prim, 2, reinterpret_cast<LiFunction>(lwk_propriete_prim_create));
    LiPropertySetCallBack(lwk_propriete_prim, 1, reinterpret_cast<LiFunction>(lwk_propriete_prim_copy));
    LiPropertySetCallBack(lwk_propriete_prim, 4, reinterpret_cast<LiFunction>(lwk_propriete_prim_default));
    lwk_vue = LiViewCreate();
    if (!lwk_vue)
        return echec_demarrage();
    LiViewSet(lwk_vue);
    lwk_init_batch();
    lit_tableau_shaders(sstate[5]);
    lit_tableau_textures(sstate[1], "DEFAULT.TTU");
    lit_tableau_composites(sstate[1], "DEFAULT.CPO");
    lit_tableau_cameras(sstate[1], "DEFAULT.CAM");
    // Gives the sun a direction from the stored settings. Code 0 leaves the time texts unchanged,
    // and nothing is drawn unless lwk_heliodon_init has already run.
    lwk_heliodon(0);
    lwk_set_control_values(5, 1);
    lwk_init_pts_face();
    lwk_init_couleurs_speciales();
    const _data actif = valeur_int(LI_DATA_BOOLEAN, 1);
    LiControlSet(0x190004, &actif);
    return 0;
}

int ferme_lightworks(void)
{
    // Primitives, tables and the view are released while the kit is still running; LiTerminate
    // comes after them, and the handles are cleared last.
    detruit_primitives_lwk();
    libere_tableau_cameras();
    libere_tableau_composite();
    libere_tableau_textures();
    libere_tableau_shaders();
    libere_tableau_batch();
    LiViewDestroy(lwk_vue);
    LiTerminate();
    oublie_handles();
    return 0;
}

// The function code alone chooses the panel and the element number is ignored, as in
// lwk_init_coupe and lwk_init_facade.
int lwk_init_pan(int code, int)
{
    affiche_panel_nofo(code);
    return 0;
}

int lwk_init_camera(int, int) { return 0; }

int lwk_init_coupe(int code, int)
{
    affiche_panel_nofo(code);
    return 0;
}

int lwk_init_facade(int code, int)
{
    affiche_panel_nofo(code);
    return 0;
}
