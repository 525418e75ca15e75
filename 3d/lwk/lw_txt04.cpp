// The material preview: a small model (cube, sphere or capped cylinder) above a checkered
// square, lit by two lights, rendered with the dialog's temporary texture into a graphic zone
// of the rendering panels and saved as "IMGTMP" or as a texture's icon image; icon images
// shown from their files.
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_rnd.h"
#include "lw_tab.h"
#include "lw_txt.h"
#include "zvlwk.h"

#include "ba_sta.h"
#include "io_pan.h"
#include "x11_des.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Everything the preview keeps between calls. The chain in liste holds the square and the model;
// sol and modele are extra handles on the same primitives and go stale when the chain is
// destroyed. The flag cree covers only the lights, materials and texture spaces:
// change_prim_preview can build a chain while it is still false.
struct Scene {
    bool cree;
    int genre;
    LiReference liste;
    LiPrimitive sol;
    LiPrimitive modele[2];
    LiShader lumieres[2];
    LiShaderList liste_lumieres;
    LiMaterial damier;
    LiShader shader_damier;
    // "auto axis", "spherical", "cylindrical".
    LiShader espaces[3];
};
Scene scene{};

// The preview zone as last found.
int zone_fenetre = -1, zone_largeur = 0, zone_hauteur = 0;

// A power of ten that scales the whole scene: a state of 2 gives 1, 3 gives 10 and 0 gives 0.01.
// Without a state table it counts as 2.
double unite(void) { return std::pow(10.0, double(istate ? istate[IS_PUISSANCE_UNITE] : 2) - 2); }

// The type chooses which member of the value is filled: a double takes a alone, any other type
// takes the three components, those not given being 0.
void pose(LiShader s, const char* nom, int32_t type, double a, double b = 0, double c = 0)
{
    _data d{};
    d.type = type;
    if (type == LI_DATA_DOUBLE)
        d.value.d = a;
    else
        d.value.v[0] = a, d.value.v[1] = b, d.value.v[2] = c;
    LiShaderSetArg(s, nom, &d);
}

// Keeps the checker and the wrapped textures in proportion to the model: for s = 1 the angular
// scales are about 0.278, for s = 10 about 0.0278. The shaders must exist already.
void echelles(double s)
{
    pose(scene.shader_damier, "size", LI_DATA_DOUBLE, s);
    pose(scene.espaces[1], "latitude scale", LI_DATA_DOUBLE, 1 / (3.6 * s));
    pose(scene.espaces[1], "longitude scale", LI_DATA_DOUBLE, 1 / (3.6 * s));
    pose(scene.espaces[2], "scale around axis", LI_DATA_DOUBLE, 1 / (3.6 * s));
}

// Shows the front side only, so the winding of a polygon or mesh matters. A zero handle passes
// through, which lets a creation call be wrapped directly.
LiPrimitive face_unique(LiPrimitive p)
{
    if (p)
        LiPrimitiveSetSidedness(p, 1);
    return p;
}

LiPrimitive cube(double s)
{
    double v[24];
    for (int i = 0; i < 8; i++) {
        // The exclusive or makes corners 0 to 3 go round the square instead of zigzagging: (-,-),
        // (+,-), (+,+), (-,+). The face indices below depend on that order.
        v[3 * i] = ((i & 1) ^ ((i >> 1) & 1) ? 0.5 : -0.5) * s;
        v[3 * i + 1] = (i & 2 ? 0.5 : -0.5) * s;
        v[3 * i + 2] = (i & 4 ? 0.5 : -0.5) * s;
    }
    // Corners 0 to 3 round the bottom, 4 to 7 above them; each face turns outward.
    const uint32_t indices[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7};
    const uint32_t comptes[6] = {4, 4, 4, 4, 4, 4};
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = v;
    const LiPrimitive p = LiPrimitiveCreateMesh(6, nullptr, comptes, indices, 1, &token, &r);
    if (p) {
        // Turned about the vertical axis because the eye lies in the plane x = 0: an unturned cube
        // would show only its front and its top.
        const LiTransform t = LiTransformCreate();
        const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
        LiTransformRotateAxis(t, o, z, 30.0);
        LiPrimitiveSetTransform(p, t);
        LiTransformDestroy(t);
    }
    return face_unique(p);
}

// Skips zero handles, so an unused second model part or a primitive that could not be created
// simply stays out of the chain.
void ajoute(LiPrimitive p)
{
    if (p)
        scene.liste = LiPrimitiveReferenceAppend(scene.liste, LiPrimitiveReferenceCreate(p));
}

// Renders the scene with the temporary texture into the zone's size (integer states 104, 105),
// saved under that name when flag 94 is set.
void calcul_image_preview(const char* nom)
{
    // Cube to "auto axis", sphere to "spherical", anything else to "cylindrical".
    const int e = scene.genre == 1 ? 0 : scene.genre == 2 ? 1 : 2;
    for (LiPrimitive m : scene.modele)
        if (m) {
            LiPrimitiveSetTextureSpace(m, scene.espaces[e]);
            affecte_shader_tmp(m);
        }
    if (scene.sol)
        LiPrimitiveSetMaterial(scene.sol, scene.damier);
    const double s = unite();
    // Eye distance and target follow the same unit as the model, so the framing does not change
    // with the unit: the eye is always about 2.12 s from the origin.
    double oeil[3] = {0, -1.5 * s, 1.5 * s}, cible[3] = {0, 0, 0};
    init_camera_lwk(unsigned(istate[IS_LARGEUR_IMAGE]), unsigned(istate[IS_HAUTEUR_IMAGE]), oeil, cible, 2 * s, 50.0);
    lwk_set_clipping(0.01, 100000);
    LiLightListSet(scene.liste_lumieres);
    const LiShader fond = LiShaderCreate(LI_SHADER_BACKGROUND, "graduated");
    LiBackgroundSet(fond);
    LiForegroundSet(0);
    LiPrimitiveListSet(scene.liste);
    char repertoire[LONG_SSTATE];
    std::snprintf(repertoire, sizeof repertoire, "%s", lwk_repertoire_memo());
    char fichier[LONG_SSTATE];
    std::snprintf(fichier, sizeof fichier, "%s", nom);
    // Read once, so that the opening and the closing of the save stay paired around the rendering.
    const bool sauve = bstate[BS_TAILLE_IMAGE_ETAT] != 0;
    if (sauve)
        lwk_sauvegarde_fichier(3, istate[IS_LARGEUR_IMAGE], istate[IS_HAUTEUR_IMAGE], repertoire, fichier);
    LiExecute(0x200002);
    lwk_libere_image();
    if (sauve)
        lwk_fin_sauvegarde();
    // The kit keeps no background that is about to go.
    LiBackgroundSet(0);
    LiShaderDestroy(fond);
}

} // namespace

int change_prim_preview(int genre)
{
    const double s = unite();
    // Destroying the chain takes its primitives along, hence the handles cleared just after; the
    // new chain starts from 0.
    if (scene.liste)
        LiPrimitiveReferenceDestroy(scene.liste, 1);
    scene.liste = 0;
    scene.sol = scene.modele[0] = scene.modele[1] = 0;
    scene.genre = genre;
    // A square of side 6 s at height -3 s, its corners counterclockwise seen from above so that
    // its single visible side faces the eye. The lowest model reaches only -0.7 s.
    double coins[12] = {-3 * s, 3 * s, -3 * s, -3 * s, -3 * s, -3 * s, 3 * s, -3 * s, -3 * s, 3 * s, 3 * s, -3 * s};
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = coins;
    scene.sol = face_unique(LiPrimitiveCreatePolygon(4, 1, &token, &r));
    ajoute(scene.sol);
    // During cree_prim_preview the flag is still false and the shaders do not exist yet; that
    // function sets the scales itself once they do.
    if (scene.cree)
        echelles(s);
    if (genre == 1) {
        scene.modele[0] = cube(s);
    } else if (genre == 2) {
        const double c[3] = {0, 0, 0};
        scene.modele[0] = face_unique(LiPrimitiveCreateSphere(c, 0.6 * s));
    } else if (genre == 3) {
        // Only the top gets a disk: the eye is above, so the open bottom is never seen.
        const double bas[3] = {0, 0, -0.7 * s}, haut[3] = {0, 0, 0.4 * s}, n[3] = {0, 0, 1};
        scene.modele[0] = face_unique(LiPrimitiveCreateCylinder(bas, haut, 0.5 * s));
        scene.modele[1] = face_unique(LiPrimitiveCreateDisk(haut, n, 0.5 * s));
    }
    for (LiPrimitive m : scene.modele)
        ajoute(m);
    return 0;
}

// Does nothing when the scene already exists, so it can be called again freely.
int cree_prim_preview(void)
{
    if (scene.cree)
        return 0;
    const double s = unite();
    change_prim_preview(istate[IS_PRIMITIVE_APERCU]);
    scene.lumieres[0] = LiShaderCreate(LI_SHADER_LIGHT, "ambient");
    pose(scene.lumieres[0], "intensity", LI_DATA_DOUBLE, 0.2);
    scene.lumieres[1] = LiShaderCreate(LI_SHADER_LIGHT, "distant");
    pose(scene.lumieres[1], "intensity", LI_DATA_DOUBLE, 0.7);
    pose(scene.lumieres[1], "location", LI_DATA_POINT, 1.0, -1.0, 3.0);
    scene.liste_lumieres = LiShaderListCreate(2, scene.lumieres);
    scene.damier = LiMaterialCreate();
    scene.shader_damier = LiShaderCreate(LI_SHADER_COLOUR, "wrapped checker");
    LiMaterialSetShader(scene.damier, scene.shader_damier);
    scene.espaces[0] = LiShaderCreate(LI_SHADER_TEXTURE_SPACE, "auto axis");
    scene.espaces[1] = LiShaderCreate(LI_SHADER_TEXTURE_SPACE, "spherical");
    pose(scene.espaces[1], "origin", LI_DATA_POINT, 1, 0, 0);
    pose(scene.espaces[1], "axis direction", LI_DATA_VECTOR, 0, 0, 0);
    scene.espaces[2] = LiShaderCreate(LI_SHADER_TEXTURE_SPACE, "cylindrical");
    pose(scene.espaces[2], "axis direction", LI_DATA_VECTOR, 0, 0, -0.7 * s);
    pose(scene.espaces[2], "scale along axis", LI_DATA_DOUBLE, 1.0);
    echelles(s);
    // Set last: from here on a change of model also refreshes the scales, and affiche_prim_preview
    // agrees to render.
    scene.cree = true;
    return 0;
}

int detruit_prim_preview(void)
{
    // A model built while no dialog was open goes too.
    if (scene.liste)
        LiPrimitiveReferenceDestroy(scene.liste, 1);
    scene.liste = 0;
    scene.sol = scene.modele[0] = scene.modele[1] = 0;
    if (!scene.cree)
        return 0;
    // The lights go through their list; they get no destroy call of their own.
    LiShaderReferenceDestroy(scene.liste_lumieres, 1);
    lwk_delete_materiau(&scene.damier);
    for (LiShader& e : scene.espaces)
        if (e)
            LiShaderDestroy(e);
    // Clears cree and every handle, so the next cree_prim_preview starts afresh.
    scene = Scene{};
    return 0;
}

// The sign of icone chooses the work: 0 renders the model and saves it as "IMGTMP", a negative
// number renders it and saves it as that texture's icon, a positive one shows the icon's file. The
// result is 0 in every case, even when nothing could be drawn.
int affiche_prim_preview(int icone, int zone)
{
    // These six states are borrowed for the rendering; every way out goes through rend, which puts
    // them back. A new return must do the same.
    const int b76 = bstate[BS_PALETTE_GRIS], b79 = bstate[BS_CAMERA_FOCALE], b94 = bstate[BS_TAILLE_IMAGE_ETAT];
    const int i104 = istate[IS_LARGEUR_IMAGE], i105 = istate[IS_HAUTEUR_IMAGE], i106 = istate[IS_FORMAT_IMAGE_RENDU];
    auto rend = [&] {
        bstate[BS_PALETTE_GRIS] = b76, bstate[BS_CAMERA_FOCALE] = b79, bstate[BS_TAILLE_IMAGE_ETAT] = b94;
        istate[IS_LARGEUR_IMAGE] = i104, istate[IS_HAUTEUR_IMAGE] = i105, istate[IS_FORMAT_IMAGE_RENDU] = i106;
        return 0;
    };
    // Without a scene only an icon file can be shown.
    if (!scene.cree && icone <= 0)
        return rend();
    lwk_set_control_values(4, 1);
    lwk_set_control_values(2, 1);
    lwk_set_control_values(6, 0);
    lwk_set_control_values(7, 0);
    lwk_set_control_values(11, 0);
    int nb = 1, fenetre[5] = {}, largeur[5] = {}, hauteur[5] = {};
    recupere_info_zone_graph(&nb, 10, zone, fenetre, largeur, hauteur);
    if (nb >= 1) {
        lwk_bouton(1, &fenetre[0]);
        istate[IS_LARGEUR_IMAGE] = largeur[0], istate[IS_HAUTEUR_IMAGE] = hauteur[0];
        // Only zone 1 is remembered; when it is not found later, its last window and size serve
        // instead.
        if (zone == 1)
            zone_fenetre = fenetre[0], zone_largeur = largeur[0], zone_hauteur = hauteur[0];
    } else if (zone != 1 || zone_fenetre == -1) {
        // No zone to show it in (zone 1 never found yet either).
        lwk_set_control_values(11, 1);
        return rend();
    } else {
        lwk_bouton(1, &zone_fenetre);
        istate[IS_LARGEUR_IMAGE] = zone_largeur, istate[IS_HAUTEUR_IMAGE] = zone_hauteur;
    }
    bstate[BS_PALETTE_GRIS] = 0;
    bstate[BS_CAMERA_FOCALE] = 1;
    // Rendering saves its image, showing an icon file does not.
    bstate[BS_TAILLE_IMAGE_ETAT] = icone <= 0 ? 1 : 0;
    istate[IS_FORMAT_IMAGE_RENDU] = 1;
    char nom[32] = "IMGTMP";
    // Both signs give the same name: -4 writes the image that 4 reads.
    if (icone != 0)
        lwk_compose_nom_texture("DEFAULT.", std::abs(icone), nom);
    lwk_definition_palette(0);
    if (icone > 0) {
        lwk_set_control_values(6, 0);
        lwk_set_control_values(7, 0);
        lwk_set_control_values(4, 2);
        lwk_set_control_values(9, istate[IS_LARGEUR_IMAGE]);
        lwk_set_control_values(10, istate[IS_HAUTEUR_IMAGE]);
        if (lwk_lit_fichier(sstate[1], nom) == 0) {
            lwk_libere_image();
        } else if (zone != 9 && scene.cree) {
            // The icon's file could not be read: the current model is rendered in its place and
            // saved under the icon's name, so the saving flag goes back on. In zone 9, or without
            // a scene, nothing is drawn.
            bstate[BS_TAILLE_IMAGE_ETAT] = 1;
            lwk_set_control_values(4, 1);
            calcul_image_preview(nom);
        }
    } else {
        calcul_image_preview(nom);
    }
    grx_reinit_gc();
    return rend();
}
