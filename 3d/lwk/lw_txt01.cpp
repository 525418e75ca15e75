// Materials of the drawing: the per-colour and built-in materials, a texture's kit shaders
// built from its stored arguments, the look and "prop_zor" record of every primitive, and the
// image mapping handed to the OpenGL display.
#include "lw_ini.h"
#include "lw_rnd.h"
#include "lw_tab.h"
#include "lw_txt.h"
#include "zvlwk.h"

#include "ba_cal.h"
#include "ba_mat.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "io_ini.h"
#include "x11_ini.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The per-colour materials: entry c - R for drawing colour c, R the reserved colours.
LiMaterial* def_colors = nullptr;
uint8_t nb_def_colors = 0;

// The caller owns the result; lwk_delete_materiau releases it together with its shader.
LiMaterial materiau_plain(double r, double g, double b)
{
    const LiMaterial m = LiMaterialCreate();
    const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, "plain");
    _data c{};
    c.type = LI_DATA_COLOUR;
    c.value.v[0] = r, c.value.v[1] = g, c.value.v[2] = b;
    LiShaderSetArg(s, "colour", &c);
    LiMaterialSetShader(m, s);
    return m;
}

const t_shader* du_vocabulaire(int categorie, const char* nom)
{
    for (int i = 0; i < nb_shader[categorie]; i++)
        if (!std::strcmp(shaders[categorie][i].nom_shader, nom))
            return &shaders[categorie][i];
    return nullptr;
}

void pose_double(LiShader s, const char* nom, double v)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = v;
    LiShaderSetArg(s, nom, &d);
}

// One category's shader from the vocabulary's fields and the texture's argument lists; the
// lists are read no further than their counts.
void cree_categorie(int categorie, const t_shader& v, const t_shader_unitaire& u, LiMaterial materiau,
                    t_texture_space* espace)
{
    const LiShader s = LiShaderCreate(classe_categorie(categorie), u.nom_shader);
    if (!s)
        return;
    LiMaterialSetShader(materiau, s);
    const bool couleur = categorie == 0, image_possible = categorie == 0 || categorie == 3;
    // One cursor per argument list: the vocabulary's field order decides which stored value goes
    // where, a colour or vector taking three reals. Fields real, colour, integer read arg_dou[0],
    // arg_dou[1] to arg_dou[3] and arg_int[0]. A field whose list has run out is skipped and does
    // not stop the others.
    int ni = 0, nd = 0, ns = 0;
    bool image = false;
    // The image's size, by which its scales are given in percent.
    double taille = 0;
    // The first text of a pair (image file name) waits for its directory.
    const char* premier_chp = nullptr;
    const char* premier_nom = nullptr;
    for (int k = 0; k < v.nb_chp && k < 11; k++) {
        const t_shader_unit& f = v.comp[k];
        _data d{};
        switch (f.type) {
        case 1: {
            if (ni >= u.nb_int || !u.arg_int)
                continue;
            const int n = u.arg_int[ni++];
            // The mapping of an image: the scales and the angle of its own texture space.
            if (couleur && image && nd == 1 && espace && espace->ex && espace->ts) {
                if (!std::strcmp(f.chp, "space s") || !std::strcmp(f.chp, "space t")) {
                    // The scales are percentages of the image size: size 200 and value 50 give
                    // 100. Character 6 of the field name tells "space s" from "space t".
                    pose_double(espace->ts, f.chp[6] == 's' ? "scale s" : "scale t", taille * n / 100);
                    continue;
                }
                if (!std::strcmp(f.chp, "angle")) {
                    // The angle is stored in whole degrees and passed in radians. It also closes
                    // the mapping, so later integers are ordinary shader arguments again.
                    pose_double(espace->ts, "angle", n * piC / 180);
                    image = false;
                    continue;
                }
            }
            d.type = LI_DATA_INT, d.value.i = n;
            break;
        }
        case 2:
        case 6: {
            if (nd >= u.nb_dou || !u.arg_dou)
                continue;
            // Lengths are stored without the unit coefficient, which is applied as the shader is
            // built; without rstate it counts as 1.
            const double x = u.arg_dou[nd++] * (f.type == 6 && rstate ? rstate[RS_COEF_UNITE] : 1);
            if (couleur && image && !std::strcmp(f.chp, "space") && espace) {
                // A texture space made earlier for this entry is replaced, so its shader is
                // destroyed before the handle is overwritten.
                if (espace->ex && espace->ts)
                    LiShaderDestroy(espace->ts);
                espace->ex = 1;
                espace->ts = LiShaderCreate(LI_SHADER_TEXTURE_SPACE, "auto axis xy");
                pose_double(espace->ts, "angle", 0.0);
                taille = x;
                continue;
            }
            d.type = LI_DATA_DOUBLE, d.value.d = x;
            break;
        }
        case 3:
        case 4:
            if (nd + 3 > u.nb_dou || !u.arg_dou)
                continue;
            d.type = f.type == 3 ? LI_DATA_COLOUR : couleur ? LI_DATA_VECTOR : LI_DATA_POINT;
            for (int i = 0; i < 3; i++)
                d.value.v[i] = u.arg_dou[nd++];
            break;
        case 5: {
            if (ns >= u.nb_str || !u.arg_str)
                continue;
            const char* texte = u.arg_str[ns++];
            if (!image_possible) {
                d.type = LI_DATA_STRING, d.value.s = texte;
                break;
            }
            if (!premier_chp) {
                premier_chp = f.chp, premier_nom = texte;
                image = true;
                continue;
            }
            // The address can be composed only once the second text, the directory, is known. It
            // is set under the first text's field name; the second field sets no argument of its
            // own.
            char adresse[256] = {};
            compose_adresse_fichier(texte, premier_nom, adresse);
            _data chemin{};
            chemin.type = LI_DATA_STRING;
            chemin.value.s = adresse;
            LiShaderSetArg(s, premier_chp, &chemin);
            premier_chp = premier_nom = nullptr;
            // A colour image stays open for the size, scales and angle that may follow; a bump
            // image has no such mapping.
            if (!couleur)
                image = false;
            continue;
        }
        default: continue;
        }
        LiShaderSetArg(s, f.chp, &d);
    }
}

// The per-colour materials' array lives in the tracked allocator: one taken under another
// generation of it went with the allocator it came from and is forgotten, never freed or read.
uint32_t generation_def_colors = 0;

// Has to run before def_colors is read or freed. The generation it compares with is recorded only
// when init_def_colors has built the array.
void oublie_def_colors_perimees()
{
    if (generation_def_colors != generation_allocC())
        def_colors = nullptr, nb_def_colors = 0;
}

} // namespace

// Rebuilds the materials from scratch and returns 0 even when there are none. The shaders get no
// colour here: affecte_texture_light sets it from the palette when it uses a material.
int init_def_colors(void)
{
    libere_def_colors();
    const int n = grx_recup_max_couleur_trace();
    // The count is held in 8 bits, so it is clamped first: 300 would otherwise become 44.
    nb_def_colors = uint8_t(n < 0 ? 0 : n > 255 ? 255 : n);
    if (nb_def_colors == 0)
        return 0;
    def_colors = static_cast<LiMaterial*>(mallocC_vierge(unsigned(nb_def_colors * sizeof(LiMaterial))));
    if (!def_colors) {
        nb_def_colors = 0;
        return 0;
    }
    for (int i = 0; i < nb_def_colors; i++) {
        def_colors[i] = LiMaterialCreate();
        LiMaterialSetShader(def_colors[i], LiShaderCreate(LI_SHADER_COLOUR, "plain"));
    }
    generation_def_colors = generation_allocC();
    return 0;
}

int libere_def_colors(void)
{
    // Forgetting comes first: destroying the materials would otherwise read handles from memory
    // that went with its allocator.
    oublie_def_colors_perimees();
    for (int i = 0; i < nb_def_colors && def_colors; i++)
        lwk_delete_materiau(&def_colors[i]);
    if (def_colors)
        freeC(def_colors, unsigned(nb_def_colors * sizeof(LiMaterial)));
    def_colors = nullptr;
    nb_def_colors = 0;
    return 0;
}

int nb_def_colors_lwk(void) { return nb_def_colors; }

LiMaterial def_color_lwk(int couleur)
{
    oublie_def_colors_perimees();
    // Colours below the reserved count have no material and give 0; with 8 reserved, colour 10 is
    // entry 2.
    const int i = couleur - grx_recup_max_couleur_reserve();
    return def_colors && i >= 0 && i < nb_def_colors ? def_colors[i] : 0;
}

// Makes the texture table with entry 0 alone, all three arrays or none: when one allocation fails,
// nothing is kept and 1 is returned. The former pointers are overwritten, so a table still held
// must be released first.
int init_text_light(void)
{
    tab_inst = static_cast<t_instance_shader*>(mallocC_vierge(sizeof(t_instance_shader)));
    tab_text = static_cast<LiMaterial*>(mallocC_vierge(sizeof(LiMaterial)));
    // The reader grows the three arrays together: the space array starts with them.
    tab_space = static_cast<t_texture_space*>(mallocC_vierge(sizeof(t_texture_space)));
    if (!tab_inst || !tab_text || !tab_space) {
        if (tab_inst)
            freeC(tab_inst, sizeof(t_instance_shader));
        if (tab_text)
            freeC(tab_text, sizeof(LiMaterial));
        if (tab_space)
            freeC(tab_space, sizeof(t_texture_space));
        tab_inst = nullptr, tab_text = nullptr, tab_space = nullptr;
        nb_textures = 0;
        return 1;
    }
    std::strcpy(tab_inst[0].nom_text, "DEFAUT");
    tab_inst[0].ind_icone = 0;
    tab_inst[0].modele = 1;
    tab_text[0] = materiau_plain(0.7, 0.7, 0.7);
    tab_space[0] = t_texture_space{};
    nb_textures = 1;
    return 0;
}

int lwk_delete_materiau(LiMaterial* materiau)
{
    if (!materiau || !*materiau)
        return 0;
    // The shaders are fetched through the material, so they have to go before it.
    for (int32_t c : {LI_SHADER_COLOUR, LI_SHADER_TRANSPARENCY, LI_SHADER_REFLECTANCE, LI_SHADER_DISPLACEMENT})
        if (const LiShader s = LiMaterialGetShader(*materiau, c))
            LiShaderDestroy(s);
    LiMaterialDestroy(*materiau);
    *materiau = 0;
    return 0;
}

int cree_state_shader(t_instance_shader* instance, LiMaterial* materiau, t_texture_space* espace)
{
    // The old space is dropped before the other arguments are checked, so that even an early
    // return leaves it empty. Only the colour category can fill it again.
    if (espace) {
        if (espace->ex && espace->ts)
            LiShaderDestroy(espace->ts);
        *espace = t_texture_space{};
    }
    if (!instance || !materiau || !*materiau)
        return 0;
    for (int c = 0; c < 4; c++) {
        const t_shader_unitaire& u = instance->comp[c];
        if (!u.nom_shader[0])
            continue;
        if (const t_shader* v = du_vocabulaire(c, u.nom_shader))
            cree_categorie(c, *v, u, *materiau, espace);
    }
    return 0;
}

// Colour 3, layer 2 and style 105 (type 5, thickness 1) give 0x01050203.
uint32_t mot_propriete(int couleur, int couche, int trait)
{
    // Each field is held to its 8 bits, so that a layer or a line style above 255 cannot spill
    // into the field beside it.
    return uint32_t(couleur & 0xFF) | uint32_t(couche & 0xFF) << 8 | uint32_t((trait % 100) & 0xFF) << 16 |
           uint32_t((trait / 100) & 0xFF) << 24;
}

int texture_nommee(const char* nom)
{
    if (!nom || !nom[0])
        return 0;
    for (int i = 1; i < nb_textures && tab_inst; i++)
        if (!std::strcmp(tab_inst[i].nom_text, nom))
            return i;
    return 0;
}

// Picks one look for the whole list, in this order: the named texture, the colour's own material,
// then entry 0 of the texture table. Returns 0 whichever is used.
int affecte_texture_light(LiReference* primitives, int element, int materiau, int couleur, int couche, int trait)
{
    if (!primitives || !*primitives)
        return 0;
    // A negative material number carries a colour: -7 means colour 7 without texture. This comes
    // before mot_propriete so that the record holds that colour.
    if (materiau < 0)
        couleur = -materiau, materiau = 0;
    if (bstate && bstate[BS_TEXTURES_VISIBLES] == 0)
        materiau = 0;
    PROP_ZOR r{mot_propriete(couleur, couche, trait), uint32_t(element)};
    _data d{};
    d.type = LI_DATA_RECORD;
    d.value.p = &r;
    char nom[80] = {};
    const int t = materiau && indique_texture_materiau(materiau, nom) ? texture_nommee(nom) : 0;
    LiMaterial m = 0;
    LiShader espace = 0;
    if (t > 0) {
        m = tab_text[t];
        espace = tab_space[t].ex ? tab_space[t].ts : tab_space[0].ts;
    } else if (const LiMaterial c = def_color_lwk(couleur)) {
        // The colour is read from the palette again at each call. The material is shared by the
        // primitives of that colour, so setting it here also reaches those that already carry it.
        int rgb[3] = {255, 255, 255};
        get_RGB_palette(couleur, rgb);
        _data k{};
        k.type = LI_DATA_COLOUR;
        for (int i = 0; i < 3; i++)
            k.value.v[i] = rgb[i] / 255.0;
        LiShaderSetArg(LiMaterialGetShader(c, LI_SHADER_COLOUR), "colour", &k);
        m = c;
    } else if (tab_text) {
        m = tab_text[0];
    }
    LiReference q = *primitives;
    // The references may form a ring or end with a null link; the loop stops at either.
    do {
        const LiPrimitive p = LiPrimitiveReferenceGetPrimitive(q);
        LiContentsUnion(LiPrimitiveGetContents(p), 1, &lwk_propriete_prim);
        LiPrimitiveSetProperty(p, lwk_propriete_prim, &d);
        if (m)
            LiPrimitiveSetMaterial(p, m);
        if (t > 0)
            LiPrimitiveSetTextureSpace(p, espace);
        q = LiPrimitiveReferenceGetNext(q);
    } while (q && q != *primitives);
    return 0;
}

// Returns 0 with the mapping, or 1 with the outputs untouched. repertoire and nom need room for 80
// characters, and the scale is the stored value without the unit coefficient.
int lwk_recup_mapping(int no_m, char* repertoire, char* nom, double* scale, int* scx, int* scy, int* angle)
{
    char texture[80] = {};
    if (!indique_texture_materiau(no_m, texture))
        return 1;
    const int t = texture_nommee(texture);
    if (t <= 0)
        return 1;
    const t_shader_unitaire& u = tab_inst[t].comp[0];
    // The counts must match exactly, since the values are then read by fixed position: file name
    // before directory, as in cree_categorie.
    if (std::strcmp(u.nom_shader, "wrapped image") != 0 || u.nb_int != 3 || u.nb_dou != 1 || u.nb_str != 2 ||
        !u.arg_int || !u.arg_dou || !u.arg_str)
        return 1;
    std::snprintf(repertoire, 80, "%s", u.arg_str[1]);
    std::snprintf(nom, 80, "%s", u.arg_str[0]);
    *scale = u.arg_dou[0];
    *scx = u.arg_int[0];
    *scy = u.arg_int[1];
    *angle = u.arg_int[2];
    return 0;
}

int lwk_test_valeur_coef(int categorie, int k, char* nom)
{
    if (categorie < 0 || categorie > 3 || !nom)
        return 0;
    const t_shader* v = du_vocabulaire(categorie, nom);
    if (!v)
        return 0;
    int reels = 0;
    for (int i = 0; i < v->nb_chp && i < 11; i++) {
        const int type = v->comp[i].type;
        if (reels >= k)
            return reels == k && type == 6 ? 1 : 0;
        // A colour or vector fills three places in the real list, so a length that follows a
        // single colour is real argument 3; k of 1 or 2 falls inside the colour and gives 0.
        reels += type == 2 || type == 6 ? 1 : type == 3 || type == 4 ? 3 : 0;
    }
    return 0;
}
