// Interim texture library command until textures are written; listed in doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"

int lwk_lib_textures(int, int) { return interim_commande("lwk_lib_textures"); }

// Interim look of the primitives: the "prop_zor" record of each, and a plain material of the
// element's palette colour (one material per colour, made again after a restart of the kit).
#include "lw_ini.h"
#include "lw_rnd.h"

#include "io_ini.h"

#include <map>

int affecte_texture_light(LiReference* primitives, int element, int materiau, int couleur, int couche, int trait)
{
    static std::map<int, LiMaterial> materiaux;
    if (!primitives || !*primitives)
        return 0;
    if (materiau < 0)
        couleur = -materiau;
    LiMaterial& m = materiaux[couleur];
    if (!m || !LiMaterialGetShader(m, LI_SHADER_COLOUR)) {
        int rgb[3] = {255, 255, 255};
        get_RGB_palette(couleur, rgb);
        m = LiMaterialCreate();
        const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
        _data c{};
        c.type = LI_DATA_COLOUR;
        for (int i = 0; i < 3; i++)
            c.value.v[i] = rgb[i] / 255.0;
        LiShaderSetArg(s, "colour", &c);
        LiMaterialSetShader(m, s);
    }
    PROP_ZOR r{uint32_t(couleur & 0xFF) | uint32_t(couche & 0xFF) << 8 | uint32_t((trait % 100) & 0xFF) << 16 |
                   uint32_t((trait / 100) & 0xFF) << 24,
               uint32_t(element)};
    _data d{};
    d.type = LI_DATA_RECORD;
    d.value.p = &r;
    LiReference q = *primitives;
    do {
        const LiPrimitive p = LiPrimitiveReferenceGetPrimitive(q);
        LiPrimitiveSetProperty(p, lwk_propriete_prim, &d);
        LiPrimitiveSetMaterial(p, m);
        q = LiPrimitiveReferenceGetNext(q);
    } while (q && q != *primitives);
    return 0;
}
