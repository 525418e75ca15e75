// The renderer's start and stop: the kit handles the library keeps while the renderer is up,
// the primitive property "prop_zor" and its callbacks, and the panels opened by function code.
#pragma once

#include "rkit.h"

#include <cstdint>

// The program's display driver, the kit's file drivers, the one view and the property, valid
// between ouvre_lightworks and ferme_lightworks (0 outside).
extern LiDriver v_driver, tga_driver, tif_driver, lwi_driver, ps_driver, bmp_driver;
extern LiView lwk_vue;
extern LiProperty lwk_propriete_prim;

// "prop_zor" of a primitive: word 0 the element's colour (bits 0-7), layer (8-15), line type
// (16-23) and thickness (24-31), word 1 its element number.
struct PROP_ZOR {
    uint32_t attributs;
    uint32_t element;
};

int lwk_propriete_prim_create(LiPrimitive prim);
int lwk_propriete_prim_copy(LiPrimitive source, LiPrimitive destination);
int lwk_propriete_prim_default(LiPrimitive prim, _data* data);

// The kit's diagnostics: neither shown nor logged.
int diagnostic_handler(void);

// Commands of this family: panels of their own function code, and the empty camera entry.
int lwk_init_pan(int code, int elt);
int lwk_init_camera(int code, int elt);
int lwk_init_coupe(int code, int elt);
int lwk_init_facade(int code, int elt);
