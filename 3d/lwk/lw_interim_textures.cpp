// Interim texture library command and texture mapping until textures are written; listed in
// doc/interim.md.
#include "ba_interim.h"
#include "lw_cmd.h"
#include "zvlwk.h"

// Gives primitives and texture entries plain or named kit materials while the library command only
// answers through the interim service. Materials come from three places that share no handles: a
// map kept inside affecte_texture_light, the palette list filled by init_def_colors, and the
// one-entry texture tables made by init_text_light. The palette list must be filled before
// def_color can return a material, and libere_def_colors empties it. cree_state_shader adds
// shaders to a material its caller already holds, and lwk_delete_materiau takes a material down
// together with its shaders.
int lwk_lib_textures(int, int) { return interim_commande("lwk_lib_textures"); }

// Interim mapping of a material's texture until the rendering tables are read: no material has
// a texture; listed in doc/interim.md.
int lwk_recup_mapping(int, char*, char*, double*, int*, int*, int*) { return 1; }

// Interim look of the primitives: the "prop_zor" record of each, and a plain material of the
// element's palette colour (one material per colour, made again after a restart of the kit).
#include "lw_ini.h"
#include "lw_rnd.h"

#include "io_ini.h"

#include <map>

// Gives each primitive of the list its record and its material, and returns 0 even when the list
// is empty. A negative materiau replaces the colour, so materiau -12 draws with palette colour 12
// in both the record and the material.
int affecte_texture_light(LiReference* primitives, int element, int materiau, int couleur, int couche, int trait)
{
    static std::map<int, LiMaterial> materiaux;
    if (!primitives || !*primitives)
        return 0;
    if (materiau < 0)
        couleur = -materiau;
    // The reference points into the map, so assigning m below also updates the entry kept for
    // later calls. A colour seen for the first time gives a null handle and takes the creation
    // path.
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
    // The first word packs four bytes, lowest first: colour, layer, trait modulo 100, trait
    // divided by 100. Colour 7, layer 5 and trait 203 give 0x02030507. The masks keep a larger
    // value from spilling into its neighbour: colour 300 is stored as 44, though its material is
    // still looked up under 300.
    PROP_ZOR r{uint32_t(couleur & 0xFF) | uint32_t(couche & 0xFF) << 8 | uint32_t((trait % 100) & 0xFF) << 16 |
                   uint32_t((trait / 100) & 0xFF) << 24,
               uint32_t(element)};
    _data d{};
    d.type = LI_DATA_RECORD;
    d.value.p = &r;
    LiReference q = *primitives;
    // The list may be circular or end with a null reference, so both ends are tested. The test
    // comes last because the walk starts on the head itself, which would otherwise stop it at
    // once.
    do {
        const LiPrimitive p = LiPrimitiveReferenceGetPrimitive(q);
        LiPrimitiveSetProperty(p, lwk_propriete_prim, &d);
        LiPrimitiveSetMaterial(p, m);
        q = LiPrimitiveReferenceGetNext(q);
    } while (q && q != *primitives);
    return 0;
}

// Interim materials of the texture table until textures are written; listed in doc/interim.md.
// Each drawing colour gets a plain material of its palette colour; the built-in entry
// "DEFAUT" is white; a texture's shaders are made by name with its arguments in the
// vocabulary's field order.
#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "lw_tab.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The palette materials, where the position in the vector is the palette index. The vector is
// built at the first call and handed out by reference, so callers change the one shared list.
std::vector<LiMaterial>& couleurs()
{
    static std::vector<LiMaterial> m;
    return m;
}

// Makes a new material with a single "plain" colour shader, from components between 0 and 1. The
// caller owns the result; lwk_delete_materiau releases it.
LiMaterial materiau_plain(const double rgb[3])
{
    const LiMaterial m = LiMaterialCreate();
    const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    _data c{};
    c.type = LI_DATA_COLOUR;
    for (int i = 0; i < 3; i++)
        c.value.v[i] = rgb[i];
    LiShaderSetArg(s, "colour", &c);
    LiMaterialSetShader(m, s);
    return m;
}

// Finds a shader's description by exact name within one category, or null when the name is not
// there. The category is used directly as an index, so it must be a valid one.
const t_shader* du_vocabulaire(int categorie, const char* nom)
{
    for (int i = 0; i < nb_shader[categorie]; i++)
        if (!std::strcmp(shaders[categorie][i].nom_shader, nom))
            return &shaders[categorie][i];
    return nullptr;
}

}  // namespace

// Releases the former list first, so it can be called again after a palette change. A last index
// of -1 gives an empty list.
int init_def_colors(void)
{
    libere_def_colors();
    const int n = std::max(0, dernier_indice_palette() + 1);
    for (int i = 0; i < n; i++) {
        int rgb[3] = {255, 255, 255};
        get_RGB_palette(i, rgb);
        const double c[3] = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
        couleurs().push_back(materiau_plain(c));
    }
    return 0;
}

int libere_def_colors(void)
{
    for (LiMaterial m : couleurs())
        lwk_delete_materiau(m);
    couleurs().clear();
    return 0;
}

int nb_def_colors(void) { return int(couleurs().size()); }

// Returns 0 outside the list, and so for every colour before init_def_colors has run. The handle
// still belongs to the list and dies with it.
LiMaterial def_color(int couleur)
{
    return couleur >= 0 && couleur < nb_def_colors() ? couleurs()[size_t(couleur)] : 0;
}

// The three tables run in parallel: entry 0 of each describes the same texture, and nb_textures
// counts them all.
int init_text_light(void)
{
    t_instance_shader defaut{};
    std::strcpy(defaut.nom_text, "DEFAUT");
    const double blanc[3] = {1, 1, 1};
    tab_inst = static_cast<t_instance_shader*>(mallocC_vierge(sizeof(t_instance_shader)));
    tab_text = static_cast<LiMaterial*>(mallocC_vierge(sizeof(LiMaterial)));
    tab_space = static_cast<t_texture_space*>(mallocC_vierge(sizeof(t_texture_space)));
    tab_inst[0] = defaut;
    tab_text[0] = materiau_plain(blanc);
    tab_space[0] = t_texture_space{};
    nb_textures = 1;
    return 0;
}

// Builds up to four shaders, one per component of the instance, and sets them on the existing
// material. A component with an empty name, or one the kit cannot create, leaves that class as it
// was. The result is 0 in all cases, so it tells nothing about what was made.
int cree_state_shader(t_instance_shader* instance, LiMaterial* materiau, t_texture_space* espace)
{
    if (!instance || !materiau)
        return 0;
    if (espace)
        *espace = t_texture_space{};
    for (int c = 0; c < 4; c++) {
        const t_shader_unitaire& u = instance->comp[c];
        if (!u.nom_shader[0])
            continue;
        const LiShader s = LiShaderCreate(classe_categorie(c), u.nom_shader);
        if (!s)
            continue;
        if (const t_shader* v = du_vocabulaire(c, u.nom_shader)) {
            // Values are stored by kind in three arrays, so each kind has its own cursor, moved
            // only when a value is taken. Fields double, colour, integer read arg_dou[0],
            // arg_dou[1] to [3], then arg_int[0]. With only three doubles stored, the colour is
            // skipped, since 1 + 3 exceeds 3, and the cursor stays at 1.
            int ni = 0, nd = 0, ns = 0;
            for (int k = 0; k < v->nb_chp && k < 11; k++) {
                const t_shader_unit& f = v->comp[k];
                _data d{};
                if (f.type == 1 && ni < u.nb_int && u.arg_int)
                    d.type = LI_DATA_INT, d.value.i = u.arg_int[ni++];
                else if ((f.type == 2 || f.type == 6) && nd < u.nb_dou && u.arg_dou)
                    d.type = LI_DATA_DOUBLE, d.value.d = u.arg_dou[nd++] * (f.type == 6 && rstate ? rstate[9] : 1);
                else if ((f.type == 3 || f.type == 4) && nd + 3 <= u.nb_dou && u.arg_dou) {
                    d.type = f.type == 3 ? LI_DATA_COLOUR : LI_DATA_VECTOR;
                    for (int i = 0; i < 3; i++)
                        d.value.v[i] = u.arg_dou[nd++];
                } else if (f.type == 5 && ns < u.nb_str && u.arg_str)
                    d.type = LI_DATA_STRING, d.value.s = u.arg_str[ns++];
                else
                    continue;
                LiShaderSetArg(s, f.chp, &d);
            }
        }
        LiMaterialSetShader(*materiau, s);
    }
    return 0;
}

// The shaders are reached through the material, so they are destroyed before it. The loop relies
// on the class constants being consecutive from colour to texture space.
int lwk_delete_materiau(LiMaterial materiau)
{
    for (int32_t c = LI_SHADER_COLOUR; c <= LI_SHADER_TEXTURE_SPACE; c++)
        if (const LiShader s = LiMaterialGetShader(materiau, c))
            LiShaderDestroy(s);
    LiMaterialDestroy(materiau);
    return 0;
}
