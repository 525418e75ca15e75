// The lights of a rendering: the first light (ambient or eye), the sun, and one kit light for
// every lamp element that the rendered window shows, with their shadows; and their release.
#include "lw_hel.h"
#include "lw_lmp.h"
#include "lw_rnd.h"

#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "ge_rch.h"

#include <cstring>

// Builds the kit's light list for one rendering and takes it down afterwards. definit_lwk_lampes
// fills table_lampes with the first light, then the sun, then the lamps that pass the window
// filter, and makes the list current. The table, its byte size, the light count and the list
// handle change together, and libere_lwk_lampes resets them all. A lamp's light is made from its
// stored points and attribute record, so the element must have been executed before the rendering.
LiShader* table_lampes = nullptr;
LiShaderList liste_lampes = 0;

namespace {

// Lights made, and the bytes table_lampes was given.
int nb_lampes = 0;
// Kept in bytes because reallocC and freeC are given the old size; it must follow every change of
// the table.
unsigned taille_table = 0;

constexpr int TYPE_POINT = 203, TYPE_SPOT = 204, TYPE_DISTANTE = 205;

void arg_reel(LiShader s, const char* nom, double v)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = v;
    LiShaderSetArg(s, nom, &d);
}

void arg_entier(LiShader s, const char* nom, int32_t type, int v)
{
    _data d{};
    d.type = type;
    d.value.i = v;
    LiShaderSetArg(s, nom, &d);
}

void arg_triple(LiShader s, const char* nom, int32_t type, const double* v)
{
    _data d{};
    d.type = type;
    std::memcpy(d.value.v, v, 3 * sizeof(double));
    LiShaderSetArg(s, nom, &d);
}

// The kit's shadow resolution of a resolution code: 100 is the kit's own (0), 100 + k gives
// 256 + k.
int resolution_kit(int code) { return code == 100 ? 0 : code + 156; }

// The four arguments are set before the shadow is created from them. Resolution code 356 gives
// 512. The type is a parameter because lamps pass their resolution as INT2 and the sun as INT.
void ombre(LiShader s, int32_t type_resolution, int resolution, int qualite, double douceur)
{
    arg_entier(s, "shadows", LI_DATA_BOOLEAN, 1);
    arg_entier(s, "shadow resolution", type_resolution, resolution_kit(resolution));
    arg_entier(s, "shadow quality", LI_DATA_INT, qualite);
    arg_reel(s, "shadow softness", douceur);
    LiLightCreateShadow(s);
}

// Grows the table by one entry. On failure the table, size and count are unchanged, and the shader
// still belongs to the caller.
bool ajoute(LiShader s)
{
    const unsigned taille = taille_table + sizeof(LiShader);
    void* t = reallocC(table_lampes, taille_table, taille);
    if (!t)
        return false;
    table_lampes = static_cast<LiShader*>(t);
    taille_table = taille;
    table_lampes[nb_lampes++] = s;
    return true;
}

// The light of lamp element n, or 0 when its record is not complete.
LiShader lumiere_lampe(int n, int permet_ombre)
{
    // Two points are needed, position then target, six doubles in all. A point lamp has both too,
    // although its target is not passed to the kit.
    double* fca = nullptr;
    int32_t nb = 0;
    if (!l_adrfca(3, &nb, &fca, n) || !fca || nb < 2)
        return 0;
    ATT a;
    l_struct_att_elt(&a, n);
    if (a.nbe < 7 || !a.adrsho || a.nbb < 1 || !a.adrbit || a.nbd < 4 || !a.adrdou)
        return 0;
    // The points are copied because the projection works in place and would otherwise change the
    // element's own geometry.
    double p[6];
    std::memcpy(p, fca, sizeof p);
    int err = 0;
    if (validite_projection(1, l_plan(n), &err))
        proj_3d(2, p);
    const int type = l_type(n);
    const LiShader s = LiShaderCreate(LI_SHADER_LIGHT, type == TYPE_POINT ? "point" : type == TYPE_SPOT ? "spot" : "distant");
    if (!s)
        return 0;
    const int16_t* c = a.adrsho;
    // The record holds a percentage, so 150 becomes 1.5. The colour shorts, 0 to 255, are likewise
    // brought to the range 0 to 1.
    arg_reel(s, "intensity", c[0] / 100.0);
    arg_triple(s, "location", LI_DATA_POINT, p);
    const double couleur[3] = {c[4] / 255.0, c[5] / 255.0, c[6] / 255.0};
    arg_triple(s, "colour", LI_DATA_COLOUR, couleur);
    if (type == TYPE_POINT) {
        // The record's fall-off codes start at 1 and the kit's at 0, so code 1 is passed as 0.
        // Distant lamps get no fall-off.
        arg_entier(s, "fall off", LI_DATA_CONVERSION, c[1] - 1);
    } else if (type == TYPE_SPOT) {
        arg_triple(s, "to", LI_DATA_POINT, p + 3);
        arg_entier(s, "fall off", LI_DATA_CONVERSION, c[1] - 1);
        arg_reel(s, "cone angle", a.adrdou[0]);
        arg_reel(s, "cone delta angle", a.adrdou[1]);
        arg_reel(s, "beam distribution", a.adrdou[2]);
    } else {
        arg_triple(s, "to", LI_DATA_POINT, p + 3);
    }
    // A shadow needs the caller's permission, the lamp's own flag and the general shadow switch,
    // all three together.
    if (permet_ombre && (a.adrbit[0] & 1) && bstate[BS_OMBRES])
        ombre(s, LI_DATA_INT2, c[2], c[3], a.adrdou[3]);
    return s;
}

} // namespace

// Returns 0 even when the table cannot be allocated; no new list is then set.
int definit_lwk_lampes(int permet_ombre)
{
    // A table left by a rendering that did not end is freed first.
    if (table_lampes)
        libere_lwk_lampes();
    nb_lampes = 0;
    // Room for the two lights that are always made; ajoute makes room for each lamp.
    taille_table = 2 * sizeof(LiShader);
    table_lampes = static_cast<LiShader*>(mallocC(taille_table));
    if (!table_lampes) {
        taille_table = 0;
        return 0;
    }
    const LiShader premiere = LiShaderCreate(LI_SHADER_LIGHT, bstate[BS_LUMIERE_OEIL] ? "eye" : "ambient");
    arg_reel(premiere, "intensity", istate[IS_INTENSITE_LAMPE] / 100.0);
    table_lampes[nb_lampes++] = premiere;
    const LiShader soleil = LiShaderCreate(LI_SHADER_LIGHT, "distant");
    arg_reel(soleil, "intensity", istate[IS_INTENSITE_SOLEIL] / 100.0);
    double sol[3] = {0, 0, 1};
    recup_pos_soleil(sol);
    arg_triple(soleil, "location", LI_DATA_POINT, sol);
    if (permet_ombre && bstate[BS_OMBRES])
        ombre(soleil, LI_DATA_INT, istate[IS_RESOLUTION_OMBRE], istate[IS_QUALITE_OMBRE], rstate[RS_DOUCEUR_OMBRE]);
    table_lampes[nb_lampes++] = soleil;
    for (int n = 1; !fin_elt(n); n++) {
        // Only existing elements that pass the active window's filter give light, so a lamp hidden
        // there does not light the image.
        if (!valid_elt(n) || !l_exis(n) || !elt_filtre(istate[IS_FENETRE_ACTIVE], n, 0))
            continue;
        const int type = l_type(n);
        if (type < TYPE_POINT || type > TYPE_DISTANTE)
            continue;
        const LiShader s = lumiere_lampe(n, permet_ombre);
        // A lamp with an incomplete record is passed over and the search goes on. When the table
        // cannot grow, the unplaced light is destroyed and the search ends, keeping the lights
        // already made.
        if (s && !ajoute(s)) {
            LiShaderDestroy(s);
            break;
        }
    }
    // Made after the last lamp because reallocC may move the table and the count must be final.
    liste_lampes = LiShaderListCreate(nb_lampes, table_lampes);
    LiLightListSet(liste_lampes);
    return 0;
}

// Shadows go first, while the table still gives access to the lights; then the table and the list
// are released. A second call finds a zero count and null handles, and only clears the kit's
// current list again.
int libere_lwk_lampes(void)
{
    for (int i = 0; i < nb_lampes; i++) {
        const char* nom = nullptr;
        if (LiShaderEnquire(table_lampes[i], nullptr, &nom) != LI_STATUS_OK || !nom)
            continue;
        // These two kinds are never given a shadow here, so they are not asked for a "shadows"
        // argument.
        if (!std::strcmp(nom, "ambient") || !std::strcmp(nom, "eye"))
            continue;
        _data d{};
        if (LiShaderGetArg(table_lampes[i], "shadows", &d) == LI_STATUS_OK && d.value.i)
            LiLightDestroyShadow(table_lampes[i]);
    }
    if (table_lampes)
        freeC(table_lampes, taille_table);
    table_lampes = nullptr;
    taille_table = 0;
    if (liste_lampes)
        LiShaderReferenceDestroy(liste_lampes, 1);
    liste_lampes = 0;
    LiLightListSet(0);
    nb_lampes = 0;
    return 0;
}
