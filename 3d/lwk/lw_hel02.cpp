// The heliodon: the sun recomputed from the dialog, its height and azimuth published, and the
// sun display (a gnomon on a plate with a north letter, lit by the sun with its shadow) rendered
// into the heliodon panel.
#include "lw_hel.h"

#include "lw_cam.h"
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_rnd.h"
#include "zvlwk.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "io_pan.h"
#include "x11_des.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

constexpr double xpisur180 = 0.017453292519943;
constexpr double xpisur2 = 1.570796326794897;
constexpr double x2pi = 6.283185307179586;
constexpr int PANEL_HELIODON = 107;
constexpr int ZONE_SOLEIL = 2;

// The sun in compass axes, from which the height and azimuth are taken.
double soleil[3] = {0, 0, 1};
// The same vector turned by the north angle of the drawing; this is what recup_pos_soleil gives
// out. It points straight up until lwk_heliodon has run.
double el_direction[3] = {0, 0, 1};
short a_ajouter = 0;
// Set by lwk_heliodon_init; until then lwk_heliodon computes the sun without drawing it.
short affiche = 0;

// The scene of the sun display while it is rendered.
struct Scene {
    LiReference liste = 0;
    // Kept apart from the list because the letter alone is turned with the north.
    LiPrimitive lettre = 0;
    LiMaterial plaque = 0, nord = 0;
};

_data reel(double x)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = x;
    return d;
}
_data triple(int32_t type, double a, double b, double c)
{
    _data d{};
    d.type = type;
    d.value.v[0] = a, d.value.v[1] = b, d.value.v[2] = c;
    return d;
}
_data entier(int32_t type, int v)
{
    _data d{};
    d.type = type;
    d.value.i = v;
    return d;
}

// points holds n triples x, y, z, one after the other.
LiPrimitive polygone(int n, const double* points)
{
    const int32_t token = LI_TOKEN_POSITION;
    _data r{};
    r.type = LI_DATA_TRIPLES;
    r.value.p = const_cast<double*>(points);
    return LiPrimitiveCreatePolygon(n, 1, &token, &r);
}

// A material of one colour shader; a shader the kit does not know leaves it white.
LiMaterial materiau(const char* nom, double echelle, const double* fond)
{
    const LiMaterial m = LiMaterialCreate();
    const LiShader s = LiShaderCreate(LI_SHADER_COLOUR, nom);
    if (m && s) {
        const _data e = reel(echelle);
        LiShaderSetArg(s, "scale", &e);
        // Without a background colour, as for the north letter, the shader keeps its own.
        if (fond) {
            const _data c = triple(LI_DATA_COLOUR, fond[0], fond[1], fond[2]);
            LiShaderSetArg(s, "background colour", &c);
        }
        LiMaterialSetShader(m, s);
    }
    return m;
}

Scene cree_prim_helio()
{
    Scene s;
    const double base[3] = {0, 0, 0}, haut[3] = {0, 0, 250};
    const LiPrimitive gnomon = LiPrimitiveCreateCylinder(base, haut, 30);
    // The first reference starts the list; each later primitive is appended and the returned list
    // kept.
    s.liste = LiPrimitiveReferenceCreate(gnomon);
    LiPrimitiveSetSidedness(gnomon, 1);
    // The kit's cylinder is open: its top is a disk of its own.
    const double dessus[3] = {0, 0, 1};
    const LiPrimitive chapeau = LiPrimitiveCreateDisk(haut, dessus, 30);
    LiPrimitiveSetSidedness(chapeau, 1);
    s.liste = LiPrimitiveReferenceAppend(s.liste, LiPrimitiveReferenceCreate(chapeau));
    const double plaque[12] = {-500, 500, 0, -500, -500, 0, 500, -500, 0, 500, 500, 0};
    const LiPrimitive p = polygone(4, plaque);
    s.liste = LiPrimitiveReferenceAppend(s.liste, LiPrimitiveReferenceCreate(p));
    const double gris[3] = {0.7, 0.7, 0.7};
    s.plaque = materiau("wrapped grid", 100.0, gris);
    LiPrimitiveSetMaterial(p, s.plaque);
    // The corners of an N as x, y pairs, in order around its outline, on the north side of the
    // plate.
    const double n[20] = {-100, 270, -25, 270, -25, 370, 50, 270, 125, 270,
                          125, 470, 50, 470, 50, 370, -25, 470, -100, 470};
    double lettre[30];
    // The height of 5 lifts the letter off the plate, which lies at 0; in the same plane the two
    // surfaces would compete for the same pixels.
    for (int i = 0; i < 10; i++)
        lettre[3 * i] = n[2 * i], lettre[3 * i + 1] = n[2 * i + 1], lettre[3 * i + 2] = 5;
    s.lettre = polygone(10, lettre);
    s.liste = LiPrimitiveReferenceAppend(s.liste, LiPrimitiveReferenceCreate(s.lettre));
    s.nord = materiau("simple wood", 50.0, nullptr);
    LiPrimitiveSetMaterial(s.lettre, s.nord);
    return s;
}

void detruit_prim_helio(Scene& s)
{
    LiPrimitiveReferenceDestroy(s.liste, 1);
    for (LiMaterial m : {s.plaque, s.nord}) {
        // The shader is reached through its material, so it has to be fetched before the material
        // is destroyed.
        if (const LiShader c = LiMaterialGetShader(m, LI_SHADER_COLOUR))
            LiShaderDestroy(c);
        LiMaterialDestroy(m);
    }
    s = Scene{};
}

} // namespace

void recup_pos_soleil(double* sol) { std::memcpy(sol, el_direction, sizeof el_direction); }

// Reads the dialog into helio, brings the clock times into line, then computes the sun and
// publishes height and azimuth. ce_qui_change says which time leads: 3 or 5 the local time, 2 or 6
// the reference time. Any other code, such as the 0 passed by ouvre_lightworks, leaves the three
// texts alone and only recomputes the sun.
int lwk_heliodon(int ce_qui_change)
{
    int t = lwk_decode_heure(sstate[42]);
    // A text that cannot be read as a time leaves the previous value in helio.
    if (t != -1)
        helio.eurloc = short(t);
    if ((t = lwk_decode_heure(sstate[43])) != -1)
        helio.eursol = short(t);
    if ((t = lwk_decode_heure(sstate[44])) != -1)
        helio.eurref = short(t);
    helio.jour = short(istate[IS_HELIO_JOUR]);
    helio.mois = short(istate[IS_HELIO_MOIS]);
    helio.longipoin = rstate[RS_HELIO_LONGITUDE];
    helio.latitude = rstate[RS_HELIO_LATITUDE];
    helio.longiref = rstate[RS_HELIO_LONGITUDE_REF];
    // Choice 1 adds no hour, choice 2 adds one, any other value two.
    a_ajouter = short(istate[IS_HEURES_AJOUTEES] == 1 ? 0 : istate[IS_HEURES_AJOUTEES] == 2 ? 1 : 2);
    const int c = ce_qui_change;
    if (c == 3 || c == 5)
        helio.eurref = eurlocal(helio.eurloc, helio.longipoin, helio.longiref);
    else if (c == 2 || c == 6)
        helio.eurloc = eurlocal(helio.eurref, helio.longiref, helio.longipoin);
    if (c == 2 || c == 3 || c == 5 || c == 6) {
        // The solar time is derived again from the local time, replacing what was read from its
        // own text.
        helio.eursol = short(helio.eurloc + a_ajouter * 60);
        lwk_encode_heure(sstate[42], helio.eurloc);
        lwk_encode_heure(sstate[43], helio.eursol);
        lwk_encode_heure(sstate[44], helio.eurref);
    }
    // The sun follows the solar time shown, the local time plus the hours to add, within the day.
    const short solaire = short((helio.eurloc + a_ajouter * 60) % 1440);
    const double H = posabs(helio.longipoin, solaire);
    short j21 = 21, m3 = 3;
    // The date in helio itself is corrected here: day 31 of a 30-day month becomes 30, while
    // istate keeps the entered day.
    const short n = jourdelane(&helio.jour, &helio.mois, 0);
    // March 21, day 80 of a 365-day year, is the day of zero declination for rad_decline.
    const short e = jourdelane(&j21, &m3, 0);
    double delta = 0;
    rad_decline(n, e, &delta);
    calsol(soleil, H, helio.latitude, delta);
    std::memcpy(el_direction, soleil, sizeof soleil);
    if (rstate[RS_ROTATION_HELIO] != 0) {
        // The minus sign matches the turn given to the north letter in affiche_prim_helio, so
        // letter and shadow stay in agreement.
        const double a = -rstate[RS_ROTATION_HELIO] * xpisur180;
        // Both coordinates are saved first, as the second line of the rotation still needs the old
        // x.
        const double x = el_direction[0], y = el_direction[1];
        el_direction[0] = std::cos(a) * x - std::sin(a) * y;
        el_direction[1] = std::cos(a) * y + std::sin(a) * x;
    }
    // Rounding can push z just past 1 or -1, where asin gives no number.
    const double z = std::fmax(-1.0, std::fmin(1.0, soleil[2]));
    helio.hauteur = std::asin(z) / xpisur180;
    rstate[RS_HELIO_HAUTEUR] = helio.hauteur;
    const double x = soleil[0], y = soleil[1];
    // Angle to the east-west axis, 0 to 90 degrees; an x near zero is taken as 90 to avoid the
    // division. The signs of x and y then choose the quadrant: (-0.5, -0.5) gives 45 + 180 = 225,
    // and a sun due south gives 270. Since soleil is used, the azimuth does not depend on the
    // rotation of the drawing.
    double w = std::fabs(x) < tolmC ? xpisur2 : std::atan(std::fabs(y / x));
    if (x >= 0 && y < 0)
        w = x2pi - w;
    else if (x < 0 && y >= 0)
        w = piC - w;
    else if (x < 0 && y < 0)
        w = w + piC;
    helio.azimut = w / xpisur180;
    rstate[RS_HELIO_AZIMUT] = helio.azimut;
    if (affiche)
        affiche_prim_helio();
    return 0;
}

int lwk_heliodon_init(int, int)
{
    affiche = 1;
    // A panel that is already open is neither reopened nor redrawn.
    if (!panel_ouvert_ref(PANEL_HELIODON)) {
        affiche_panel_ref(PANEL_HELIODON);
        affiche_prim_helio();
    }
    return 0;
}

// Borrows the program's camera and image settings for one small rendering. They are saved here,
// overwritten once a zone is known, and put back at the end, so any new exit after the overwriting
// must restore them too.
int affiche_prim_helio(void)
{
    const int perspective = bstate[BS_CAMERA_FOCALE], largeur = istate[IS_LARGEUR_IMAGE], hauteur = istate[IS_HAUTEUR_IMAGE];
    const double taille = rstate[RS_TAILLE_CAMERA];
    lwk_definition_palette(bstate[BS_PALETTE_GRIS]);
    lwk_set_control_values(4, 1);
    lwk_set_control_values(2, 1);
    int nb = 0, boutons[5] = {0}, largeurs[5] = {0}, hauteurs[5] = {0};
    recupere_info_zone_graph(&nb, 10, ZONE_SOLEIL, boutons, largeurs, hauteurs);
    if (nb <= 0) {
        // No zone to render into: the panel is not shown.
        return 0;
    }
    lwk_bouton(nb > 2 ? 2 : nb, boutons);
    bstate[BS_CAMERA_FOCALE] = 0;
    rstate[RS_TAILLE_CAMERA] = 750.0;
    istate[IS_LARGEUR_IMAGE] = largeurs[0];
    istate[IS_HAUTEUR_IMAGE] = hauteurs[0];
    // The eye stands south-east of the gnomon and above it, about 693 from the origin it looks at.
    double oeil[3] = {400, -400, 400}, cible[3] = {0, 0, 0};
    init_camera_lwk(unsigned(istate[IS_LARGEUR_IMAGE]), unsigned(istate[IS_HAUTEUR_IMAGE]), oeil, cible, 750.0, 55.0);
    Scene s = cree_prim_helio();
    const LiTransform tr = LiTransformCreate();
    const double origine[3] = {0, 0, 0}, axe[3] = {0, 0, 1};
    // Only the letter turns; the plate and the gnomon keep to the axes of the drawing.
    LiTransformRotateAxis(tr, origine, axe, -rstate[RS_ROTATION_HELIO]);
    LiPrimitiveSetTransform(s.lettre, tr);
    LiPrimitiveListSet(s.liste);
    // The scene lies well inside these limits: the farthest plate corner is about 1334 from the
    // eye.
    lwk_set_clipping(1.0, 10000.0);
    LiShader lumieres[2] = {LiShaderCreate(LI_SHADER_LIGHT, "ambient"), LiShaderCreate(LI_SHADER_LIGHT, "distant")};
    // The setting is a percentage: 80 gives an intensity of 0.8.
    const _data ambiante = reel(0.4), intensite = reel(istate[IS_INTENSITE_SOLEIL] / 100.0);
    LiShaderSetArg(lumieres[0], "intensity", &ambiante);
    LiShaderSetArg(lumieres[1], "intensity", &intensite);
    double sol[3];
    recup_pos_soleil(sol);
    // The sun's direction serves as the position of the distant light, the foot of the gnomon
    // being the origin.
    const _data position = triple(LI_DATA_POINT, sol[0], sol[1], sol[2]), oui = entier(LI_DATA_BOOLEAN, 1),
                resolution = entier(LI_DATA_INT, istate[IS_RESOLUTION_OMBRE] == 100 ? 0 : istate[IS_RESOLUTION_OMBRE] + 156),
                qualite = entier(LI_DATA_INT, istate[IS_QUALITE_OMBRE]), douceur = reel(rstate[RS_DOUCEUR_OMBRE]);
    LiShaderSetArg(lumieres[1], "location", &position);
    LiShaderSetArg(lumieres[1], "shadows", &oui);
    LiShaderSetArg(lumieres[1], "shadow resolution", &resolution);
    LiShaderSetArg(lumieres[1], "shadow quality", &qualite);
    LiShaderSetArg(lumieres[1], "shadow softness", &douceur);
    LiLightCreateShadow(lumieres[1]);
    const LiShaderList liste = LiShaderListCreate(2, lumieres);
    LiLightListSet(liste);
    const LiShader fond = LiShaderCreate(LI_SHADER_BACKGROUND, "graduated");
    const LiShader devant = LiShaderCreate(LI_SHADER_FOREGROUND, "none");
    // With the sun above the horizon the background runs from white at the top to black at the
    // bottom; at or below the horizon the two are exchanged.
    const double blanc = sol[2] > 0 ? 1 : 0;
    const _data haut = triple(LI_DATA_COLOUR, blanc, blanc, blanc), bas = triple(LI_DATA_COLOUR, 1 - blanc, 1 - blanc, 1 - blanc);
    LiShaderSetArg(fond, "top colour", &haut);
    LiShaderSetArg(fond, "bottom colour", &bas);
    LiBackgroundSet(fond);
    LiForegroundSet(devant);
    LiExecute(LI_EXECUTE_SHADOWS);
    lwk_libere_image();
    grx_reinit_gc();
    LiShaderDestroy(fond);
    LiShaderDestroy(devant);
    LiLightDestroyShadow(lumieres[1]);
    LiShaderReferenceDestroy(liste, 1);
    LiLightListSet(0);
    // The letter still refers to the transform, so the scene goes first and the transform after
    // it.
    detruit_prim_helio(s);
    LiTransformDestroy(tr);
    LiBackgroundSet(0);
    LiForegroundSet(0);
    lwk_fenetre();
    // Put back only after lwk_fenetre, which therefore still runs with the panel's settings.
    bstate[BS_CAMERA_FOCALE] = perspective;
    rstate[RS_TAILLE_CAMERA] = taille;
    istate[IS_LARGEUR_IMAGE] = largeur;
    istate[IS_HAUTEUR_IMAGE] = hauteur;
    return 0;
}
