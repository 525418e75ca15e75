// The render command: the primitive list of the drawing built by element kind, the box of the
// rendered elements, the view state, the grounds and special colours, and render-and-show.
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_ini.h"
#include "lw_rnd.h"
#include "zvlwk.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_att.h"
#include "ba_cal.h"
#include "ba_fen.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "ba_svc.h"
#include "bd_gen.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "ba_fil.h"
#include "ge_rch.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"
#include "io_ini.h"
#include "io_pan.h"
#include "x11_des.h"
#include "x11_evt.h"
#include "x11_fen.h"
#include "x11_ini.h"
#include "x11_sys.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

int nb_pol = 0;

namespace {

// The primitive list of the drawing: prim holds nb_pac blocks of 100 entries, each entry the
// chain one element made, a null entry after the last; lieu holds each entry's altitude class.
LiReference* prim = nullptr;
// Runs parallel to prim: both grow together and are freed with the same count of blocks, so entry
// i of one belongs to entry i of the other.
int8_t* lieu = nullptr;
// nb_prim counts the filled entries and nb_pac the blocks, so the capacity is nb_pac x 100.
// nb_prim stays below that capacity after a successful build, which leaves room for the null end
// entry.
int nb_prim = 0, nb_pac = 0;
// Scene lists handed to the kit: the whole drawing, the entries of class below 3, and those of
// class 3. Each is built on demand by def_primitives.
LiReference liste = 0, liste_ap = 0, liste_av = 0;
// 1 once the chains of prim have been joined into liste. The release then goes through liste and
// must not destroy the entries one by one as well.
int ex_prim = 0;

// View state.
int8_t vue_dependante = 0, fenetre_ref = 0, mode_creation = 0;
// Unit vector from the eye to the target while the view is dependent, zero once
// lwk_vue_independante has run.
double dir_vue[3] = {0, 0, 0};
// Filled by creation_primitives_lwk before the first converter runs, so that converters asking
// lwk_get_box_gen for a tolerance get the box of the current drawing.
double lwk_boite[6] = {0, 0, 0, 0, 0, 0};
// Image size at the last memo_visu, compared by fenetre_identique to decide whether the rendering
// window must be reopened.
int memo_x = 0, memo_y = 0;
LiShader my_back = 0, my_fore = 0;

// Special colours, red, green, blue 0 to 255.
int Col_p[3], Col_d1[3], Col_d2[3], Col_b[3], Col_dc[3];

constexpr int BLOC = 100;

// The element types that take part in a rendering; type 50 is a group, whose members are converted
// one by one. The box and the primitive build share this test.
bool type_rendu(int t) { return t == 50 || t == 80 || type_carreau(t) || type_solide(t) || (t >= 200 && t <= 202); }

// Grows prim and lieu by one block of 100 entries; false when memory runs out.
bool agrandit_prim()
{
    // The sizes go to reallocC in bytes, old then new. On the first call nb_pac is 0, so the old
    // size is 0 and the pointer null, which makes this the initial allocation too.
    const size_t avant = size_t(nb_pac) * BLOC, apres = avant + BLOC;
    auto* p = static_cast<LiReference*>(reallocC(prim, avant * sizeof *prim, apres * sizeof *prim));
    if (!p)
        return false;
    // Stored before lieu is grown: the block may have moved, and the former pointer must not be
    // used again whatever happens next.
    prim = p;
    auto* l = static_cast<int8_t*>(reallocC(lieu, avant * sizeof *lieu, apres * sizeof *lieu));
    if (!l)
        return false;
    lieu = l;
    // Counted once both arrays have grown, since nb_pac stands for the capacity of the two.
    nb_pac++;
    return true;
}

// The kit takes components from 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
_data couleur_kit(const int* c)
{
    _data d{};
    d.type = LI_DATA_COLOUR;
    for (int i = 0; i < 3; i++)
        d.value.v[i] = c[i] / 255.0;
    return d;
}

void arg_couleur(LiShader s, const char* nom, const int* c)
{
    const _data d = couleur_kit(c);
    LiShaderSetArg(s, nom, &d);
}

void arg_double(LiShader s, const char* nom, double v)
{
    _data d{};
    d.type = LI_DATA_DOUBLE;
    d.value.d = v;
    LiShaderSetArg(s, nom, &d);
}

// Gives the pointer shape to the graphic windows and, when it exists, to the rendering window.
// Callers pass 2 before a long step and 0 after it, so each path between the two must reach the
// second call.
void curseurs(int forme)
{
    change_curseur_graphique(forme);
    if (fen_visu != -1 && fenetre_speciale_existe())
        grx_change_curseur(forme, get_nofen_systeme(fen_visu));
}

// The events are flushed at once because callers go straight on to long work, during which the
// message would otherwise wait.
void message_ligne(int groupe, int numero)
{
    char texte[256] = {};
    int l = 0;
    f_me_lire(groupe, numero, texte, &l);
    change_message(texte);
    grx_flush_tous_evenements();
}

// The pixel size of a graphic window.
void taille_pixels(int fen, int* l, int* h)
{
    *l = get_xfen_d(fen) - get_xfen_g(fen) + 1;
    *h = get_yfen_h(fen) - get_yfen_b(fen) + 1;
}

// The file the overwrite question is about: the piece file of a line rendering in its own
// directory, else the image in the image directory.
bool fichier_existe(const char* repertoire, const char* nom)
{
    // An address that cannot be composed counts as no file, so no question is asked. A successful
    // stat is enough: a directory of that name counts as existing too.
    char adresse[512] = {};
    if (compose_adresse_fichier(const_cast<char*>(repertoire), const_cast<char*>(nom), adresse) != 0)
        return false;
    struct stat s;
    return stat(adresse, &s) == 0;
}

} // namespace

int lwk_boite_objets_rendus(int window, int plane, double* box)
{
    // The box starts inside out so that the first element sets all six values. With a count of 0
    // it stays that way, so callers must test the count before using the box.
    for (int i = 0; i < 3; i++)
        box[i] = infiniC, box[3 + i] = -infiniC;
    int compte = 0;
    const int dernier = dernier_elt();
    for (int elt = 5; elt <= dernier; elt++) {
        if (!valid_elt(elt) || !type_rendu(l_type(elt)) || !elt_filtre(window, elt, 0))
            continue;
        double* fca = nullptr;
        int32_t nb = 0;
        // Two points are required because six doubles are copied just below; an element with fewer
        // is neither boxed nor counted.
        if (!l_adrfca(3, &nb, &fca, elt) || !fca || nb < 2)
            continue;
        // Worked on as a copy: proj_3d changes the coordinates in place, and fca points at the
        // element's own data.
        double c[6];
        std::memcpy(c, fca, sizeof c);
        int err = 0;
        if (validite_projection(plane, l_plan(elt), &err)) {
            proj_3d(1, c);
            proj_3d(1, c + 3);
        }
        // Projection can swap which of the two points is the smaller along an axis, so both are
        // compared for the minimum and for the maximum.
        for (int i = 0; i < 3; i++) {
            box[i] = std::min(box[i], std::min(c[i], c[3 + i]));
            box[3 + i] = std::max(box[3 + i], std::max(c[i], c[3 + i]));
        }
        compte++;
    }
    return compte;
}

int lwk_get_box_gen(double* box, double* tolerance)
{
    std::memcpy(box, lwk_boite, sizeof lwk_boite);
    // In a dependent view the tolerance is three quarters of a pixel: a view 8000 wide in an 800 x
    // 600 image gives 8000 / 600 x 0.75 = 10. Otherwise it is the box diagonal over 500: a box of
    // 300 x 400 x 0 gives 1. The image sizes must not be 0.
    if (vue_dependante) {
        double e[3], t[3], u[3], largeur = 0;
        int32_t genre = 0;
        LiViewGetPinhole(0, e, t, u, &genre, &largeur);
        *tolerance = largeur / std::min(istate[IS_LARGEUR_IMAGE], istate[IS_HAUTEUR_IMAGE]) * 0.75;
    } else {
        const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
        *tolerance = std::sqrt(dx * dx + dy * dy + dz * dz) / 500;
    }
    return vue_dependante;
}

int lwk_test_clipping(int elt, double xmin, double ymin, double xmax, double ymax)
{
    double* fca = nullptr;
    int32_t nb = 0;
    // An element whose box cannot be read is reported as not outside, so it is kept for the
    // converters.
    if (!l_adrfca(3, &nb, &fca, elt) || !fca || nb < 2)
        return 0;
    int err = 0;
    const int proj = validite_projection_fen_forcee(ma[fenetre_ref], np[fenetre_ref], l_plan(elt), &err);
    int gauche = 0, droite = 0, bas = 0, haut = 0;
    // The bits of k choose the corner: k = 5 takes the maximum x, minimum y and maximum z. The
    // element is outside when its eight corners lie beyond one same side. Corners spread over
    // different sides prove nothing, so such an element is kept, and a corner exactly on a limit
    // counts as inside.
    for (int k = 0; k < 8; k++) {
        double p[3] = {fca[k & 1 ? 3 : 0], fca[k & 2 ? 4 : 1], fca[k & 4 ? 5 : 2]};
        if (proj)
            proj_3d(1, p);
        gauche += p[0] < xmin, droite += p[0] > xmax, bas += p[1] < ymin, haut += p[1] > ymax;
    }
    return gauche == 8 || droite == 8 || bas == 8 || haut == 8;
}

// Makes the next build depend on the kit's current view, which must therefore be set first.
// Returns the distance from eye to target: an eye at (0, 0, 100) looking at the origin gives the
// direction (0, 0, -1) and 100.
double lwk_vue_dependante(int window)
{
    fenetre_ref = int8_t(window);
    vue_dependante = 1;
    double e[3], t[3], u[3], largeur = 0;
    int32_t genre = 0;
    LiViewGetPinhole(0, e, t, u, &genre, &largeur);
    double l = 0;
    for (int i = 0; i < 3; i++)
        dir_vue[i] = t[i] - e[i], l += dir_vue[i] * dir_vue[i];
    l = std::sqrt(l);
    // Eye and target that coincide give no direction to divide by, so the view falls back to
    // independent; fenetre_ref keeps the window given.
    if (l <= tolC)
        vue_dependante = 0;
    else
        for (double& d : dir_vue)
            d /= l;
    return l;
}

int def_mode_primitive(int mode)
{
    // 0 gives no altitude classes; above 0, a dependent view with a reference window classes the
    // elements, and 1 also leaves out those of class 3.
    mode_creation = int8_t(mode);
    return 0;
}

int lwk_vue_independante(void)
{
    // Clears the creation mode as well as the view, so a build that follows takes in the whole
    // drawing, without classes or clipping against a window.
    dir_vue[0] = dir_vue[1] = dir_vue[2] = 0;
    vue_dependante = 0;
    fenetre_ref = 0;
    def_mode_primitive(0);
    return 0;
}

int lwk_cree_toutes_primitives(int elt, int membre, int window, int nplan, int8_t dependent, int8_t refwindow,
                               int8_t classe, double* direction, int8_t creation, LiReference* slot)
{
    // A member number of 0 or more selects a member of group elt, -1 the element itself. The
    // caller reads the result in three ways: -73 ends the build, another non-zero value skips this
    // item, and 0 with a null slot means there was nothing to make.
    const int type = membre >= 0 ? l_type_grp(membre, elt) : l_type(elt);
    switch (type) {
    case 80: return lwk_transf_polyhedres(elt, membre, slot, nplan);
    case 200: {
        const int r = transf_blocs_lwk(elt, membre, slot, window, nplan, dependent, classe, direction);
        // -2 is the block converter's sign to pass the block on to the solid route, whose result
        // then replaces it.
        return r == -2 ? passe_bloc_acis(elt, membre, slot, window, nplan) : r;
    }
    case 201:
        // With this state off, elements of type 201 are left out: 0 is returned and the slot stays
        // null, which the caller takes as nothing made.
        if (!bstate[BS_TRIHUI])
            return 0;
        if (dependent && refwindow && classe != 1 && lwk_test_ouverture_vue(nplan, elt, direction) == 1)
            return 1;
        return lwk_prim_obs(elt, membre, slot, nplan, dependent, refwindow, classe, direction, creation);
    case 202:
        // Shares the converter of type 201; the 10 added to the creation mode tells the two types
        // apart, so mode 1 arrives as 11.
        return lwk_prim_obs(elt, membre, slot, nplan, dependent, refwindow, classe, direction, int8_t(creation + 10));
    default:
        if (type_solide(type))
            return facettise_objet_acis(elt, membre, slot, nplan, dependent, classe, direction);
        // A group found inside a group has type 50, matches none of the cases and ends at the
        // final 0, so nested groups give no primitive.
        if (type_carreau(type))
            return surface_zor_lwk_prim(elt, membre, slot, nplan);
        return 0;
    }
}

// Rebuilds the list from nothing: the former primitives are released, the box is measured, then
// each element goes through classing, clipping, conversion and material. The view state must be
// set beforehand by lwk_vue_dependante or lwk_vue_independante, as it is read here throughout.
int creation_primitives_lwk(int nplan)
{
    const int ref = fenetre_ref;
    const int32_t garde_ba = ba[ref];
    const double garde_al = al[ref];
    nb_pol = 0;
    detruit_primitives_lwk();
    if (!agrandit_prim())
        return 0;
    prim[0] = 0;
    // Without an active window, the first window in display order decides which elements are
    // shown.
    const int window = istate[IS_FENETRE_ACTIVE] > 0 ? istate[IS_FENETRE_ACTIVE] : ordfen[1];
    const int compte = lwk_boite_objets_rendus(window, 1, lwk_boite);
    if (compte == 0)
        return 0;
    double xmin = -infiniC, ymin = -infiniC, xmax = infiniC, ymax = infiniC;
    if (fenetre_ref) {
        xmin = get_xut_min(ref), xmax = get_xut_max(ref);
        ymin = get_yut_min(ref), ymax = get_yut_max(ref);
    }
    curseurs(2);
    char suffixe[64] = " / ";
    // Writes the element count just after the three characters of the separator, for the progress
    // line.
    str_ftoa(suffixe + 3, compte, 4, 0);
    char prefixe[256] = {};
    int l = 0;
    f_me_lire(8, 13, prefixe, &l);
    const int dernier = dernier_elt();
    int resultat = 0;
    for (int elt = 4; elt <= dernier && resultat == 0; elt++) {
        if (!valid_elt(elt) || !elt_filtre(window, elt, 0) || !type_rendu(l_type(elt)))
            continue;
        int8_t classe = 0;
        // The class comes from testing the element twice against the section altitude, with the
        // reference window's altitude mode set to 1, then 2. Passing the first gives class 1,
        // passing the second class 2, neither class 3. Without this test the class stays 0, which
        // def_primitives groups with 1 and 2.
        if (mode_creation > 0 && vue_dependante && fenetre_ref) {
            al[ref] = rstate[RS_COUPE_ALTITUDE];
            ba[ref] = 1;
            if (tri_altitudefen(0, ref, elt))
                classe = 1;
            else {
                ba[ref] = 2;
                classe = tri_altitudefen(0, ref, elt) ? 2 : 3;
            }
            // The window's own altitude settings are put back before the skip below; otherwise the
            // window would keep the section's filter.
            ba[ref] = garde_ba;
            al[ref] = garde_al;
            if (classe == 3 && mode_creation == 1)
                continue;
        }
        if (vue_dependante && fenetre_ref && lwk_test_clipping(elt, xmin, ymin, xmax, ymax))
            continue;
        const bool groupe = l_type(elt) == 50;
        // Each group member gets an entry of its own, while the count of the box takes the group
        // once. A group of three can thus add three to the number on the left of the progress line
        // and one to the total on the right.
        const int membres = groupe ? tes_grp(elt) : 1;
        for (int j = 0; j < membres; j++) {
            const int membre = groupe ? j : -1;
            // The slot is the current end entry, already null, so a converter that makes nothing
            // leaves it null. Its address holds until the list grows, which happens after the slot
            // has been used.
            const int r = lwk_cree_toutes_primitives(elt, membre, window, nplan, vue_dependante, fenetre_ref, classe,
                                                     dir_vue, mode_creation, &prim[nb_prim]);
            // The break leaves the members' loop, and resultat then stops the loop over the
            // elements. The entries made so far remain counted and usable.
            if (r == -73) {
                resultat = -73;
                break;
            }
            if (r != 0 || !prim[nb_prim])
                continue;
            const int type = groupe ? l_type_grp(j, elt) : l_type(elt);
            // Elements of type 201 and 202 outside a group get no material here. Group members do
            // whatever their type, with the attributes of the member, not those of the group.
            if (groupe || (type != 201 && type != 202)) {
                const int n = groupe ? l_ngda_grp(j, elt) : l_ngda(elt);
                const int couleur = groupe ? l_color_grp(j, elt) : l_color(elt);
                const int couche = groupe ? l_couche_grp(j, elt) : l_couche(elt);
                const int trait = groupe ? l_trait_grp(j, elt) : l_trait(elt);
                affecte_texture_light(&prim[nb_prim], elt, n, couleur, couche, trait);
            }
            lieu[nb_prim] = classe;
            nb_prim++;
            char ligne[400];
            std::snprintf(ligne, sizeof ligne, "%s%d%s (No %d)", prefixe, nb_prim, suffixe, elt);
            change_message(ligne);
            grx_flush_tous_evenements();
            // The end marker needs its own entry: the block grows before it is written.
            if (nb_prim % BLOC == 0 && !agrandit_prim()) {
                resultat = -73;
                break;
            }
            prim[nb_prim] = 0;
        }
    }
    curseurs(0);
    message_ligne(8, 14);
    return resultat;
}

// Can be called with nothing built, and again after itself: the handles, pointers and counters all
// end at zero, the state from which agrandit_prim starts a new list.
int detruit_primitives_lwk(void)
{
    for (LiReference* l : {&liste, &liste_ap, &liste_av})
        if (*l) {
            LiPrimitiveReferenceDestroy(*l, 1);
            *l = 0;
        }
    // Entries not gathered into a list yet still own their chains.
    if (!ex_prim)
        for (int i = 0; i < nb_prim; i++)
            if (prim[i])
                LiPrimitiveReferenceDestroy(prim[i], 1);
    // freeC needs the allocated size, so the arrays go before nb_pac is cleared.
    if (nb_pac) {
        freeC(prim, size_t(nb_pac) * BLOC * sizeof *prim);
        freeC(lieu, size_t(nb_pac) * BLOC * sizeof *lieu);
    }
    prim = nullptr;
    lieu = nullptr;
    nb_pac = nb_prim = ex_prim = 0;
    return 0;
}

int def_primitives(int kind)
{
    // An unknown kind leaves the kit's scene list as it was and still answers 1.
    if (kind < 0 || kind > 2)
        return 1;
    if (nb_prim == 0)
        return 0;
    if (kind == 0) {
        // The joining is done once per build; later renderings of the same primitives reuse liste.
        if (!ex_prim) {
            // Every entry's chain joins liste: the list owns them from here on.
            for (int i = 0; i < nb_prim; i++)
                if (prim[i])
                    liste = LiPrimitiveReferenceAppend(liste, prim[i]);
            ex_prim = 1;
        }
        LiPrimitiveListSet(liste);
        return 1;
    }
    // The class lists refer to the same primitives through references of their own.
    LiReference& l = kind == 1 ? liste_ap : liste_av;
    // A class list is made afresh at each call, so the former one is released first.
    if (l) {
        LiPrimitiveReferenceDestroy(l, 0);
        l = 0;
    }
    for (int i = 0; i < nb_prim; i++) {
        // Kind 1 keeps the classes below 3 and kind 2 keeps class 3. For kind 2, an entry of class
        // 3 compares false with false and stays, while one of class 0 compares false with true and
        // is skipped.
        if (!prim[i] || (kind == 1) != (lieu[i] < 3))
            continue;
        LiReference q = prim[i];
        // A chain may end with a null reference or come back to its head; the condition stops on
        // both.
        do {
            l = LiPrimitiveReferenceAppend(l, LiPrimitiveReferenceCreate(LiPrimitiveReferenceGetPrimitive(q)));
            q = LiPrimitiveReferenceGetNext(q);
        } while (q && q != prim[i]);
    }
    LiPrimitiveListSet(l);
    return 1;
}

int set_primitive_disp_state_lwk(void)
{
    // One material serves the whole list, so a change made to it later would show on each of these
    // primitives.
    const LiMaterial m = LiMaterialCreate();
    const LiShader s = LiShaderCreate(LI_SHADER_DISPLACEMENT, "modez");
    LiMaterialSetShader(m, s);
    for (int i = 0; i < nb_prim; i++) {
        if (!prim[i])
            continue;
        LiReference q = prim[i];
        do {
            LiPrimitiveSetMaterial(LiPrimitiveReferenceGetPrimitive(q), m);
            q = LiPrimitiveReferenceGetNext(q);
        } while (q && q != prim[i]);
    }
    return 0;
}

int definit_grounds(void)
{
    // Cleared first so that a setting without a shader passes 0 to the kit below, which replaces
    // the ground of the previous rendering.
    my_back = my_fore = 0;
    switch (istate[IS_FOND_RENDU]) {
    case 1: {
        int c[3] = {0, 0, 0};
        get_RGB_palette(grx_recup_couleur_fond(), c);
        my_back = LiShaderCreate(LI_SHADER_BACKGROUND, "plain");
        arg_couleur(my_back, "colour", c);
        break;
    }
    case 2:
        my_back = LiShaderCreate(LI_SHADER_BACKGROUND, "plain");
        arg_couleur(my_back, "colour", Col_p);
        break;
    case 3: {
        my_back = LiShaderCreate(LI_SHADER_BACKGROUND, "clouds");
        _data d{};
        d.type = LI_DATA_INT;
        // Integer division: a setting of 59 gives a detail of 6. The scale below divides in
        // floating point, so 55 gives 6.5. The 1 added keeps both from reaching 0 for a setting of
        // 0.
        d.value.i = istate[IS_DETAIL_NUAGES] / 10 + 1;
        LiShaderSetArg(my_back, "detail", &d);
        arg_double(my_back, "scale", istate[IS_ECHELLE_NUAGES] / 10.0 + 1);
        break;
    }
    case 4:
        my_back = LiShaderCreate(LI_SHADER_BACKGROUND, "graduated");
        arg_couleur(my_back, "top colour", Col_d1);
        arg_couleur(my_back, "bottom colour", Col_d2);
        break;
    case 5: {
        my_back = LiShaderCreate(LI_SHADER_BACKGROUND, "image");
        char adresse[512] = {};
        compose_adresse_fichier(sstate[50], sstate[32], adresse);
        _data d{};
        d.type = LI_DATA_STRING;
        d.value.s = adresse;
        LiShaderSetArg(my_back, "file name", &d);
        break;
    }
    default: break;
    }
    switch (istate[IS_AVANT_PLAN_RENDU]) {
    case 1: my_fore = LiShaderCreate(LI_SHADER_FOREGROUND, "none"); break;
    case 2:
        my_fore = LiShaderCreate(LI_SHADER_FOREGROUND, "fog");
        arg_double(my_fore, "distance", rstate[RS_DISTANCE_AVANT_PLAN]);
        arg_couleur(my_fore, "fog colour", Col_b);
        break;
    case 3:
        my_fore = LiShaderCreate(LI_SHADER_FOREGROUND, "depth cue");
        arg_double(my_fore, "near", rstate[RS_LAMPE_ADRDOU_2]);
        // The far distance is the same setting as the fog's distance; the near one has its own.
        arg_double(my_fore, "far", rstate[RS_DISTANCE_AVANT_PLAN]);
        arg_couleur(my_fore, "background colour", Col_dc);
        break;
    case 4: my_fore = LiShaderCreate(LI_SHADER_FOREGROUND, "snow"); break;
    default: break;
    }
    LiBackgroundSet(my_back);
    LiForegroundSet(my_fore);
    return 0;
}

// The order of the types matters to rendu_lightworks, which compares them as numbers: below 2
// there are no lamps, and above 5 shadows are allowed. A new type must respect these limits.
int code_execution_lwk(int type)
{
    switch (type) {
    case 1: return LI_EXECUTE_HIDDEN_LINES;
    case 2: return LI_EXECUTE_FLAT;
    case 3: return LI_EXECUTE_SMOOTH;
    case 4: return LI_EXECUTE_HIGHLIGHT;
    case 5: return LI_EXECUTE_TEXTURES;
    case 6: return LI_EXECUTE_SHADOWS;
    case 7: return LI_EXECUTE_TRACED;
    case 8: return LI_EXECUTE_SUPERSAMPLED;
    default: return LI_EXECUTE_UNLIT;
    }
}

// Expects the view and the window to be set already, as reaffiche_rendu does. Grounds, scene list,
// clipping and lamps must be in place before LiExecute, which draws from them.
int rendu_lightworks(int type, int, int, int, int)
{
    const int code = code_execution_lwk(type);
    definit_grounds();
    // Without primitives the scene is empty and the image shows the grounds alone.
    if (def_primitives(0) == 0)
        LiPrimitiveListSet(0);
    lwk_set_clipping(rstate[RS_CLIP_PROCHE], 0);
    lwk_set_clipping_acis(rstate[RS_CLIP_PROCHE], 0);
    if (type < 2)
        init_attribut_tracer();
    else if (const int r = definit_lwk_lampes(type > 5 ? 1 : 0); r != 0)
        return r;
    curseurs(2);
    LiExecute(code);
    lwk_libere_image();
    curseurs(0);
    grx_sync_server();
    // Same condition as the creation of the lamps above: types 0 and 1 made none.
    if (type > 1)
        libere_lwk_lampes();
    LiShaderDestroy(my_back);
    LiShaderDestroy(my_fore);
    my_back = my_fore = 0;
    return 0;
}

int memo_visu(void)
{
    memo_x = istate[IS_LARGEUR_IMAGE];
    memo_y = istate[IS_HAUTEUR_IMAGE];
    return 0;
}

int fenetre_identique(void) { return memo_x == istate[IS_LARGEUR_IMAGE] && memo_y == istate[IS_HAUTEUR_IMAGE]; }

// The test against -1 keeps a window number of -1 from matching when there is no rendering window.
int test_fenetre_visu(int window) { return window == fen_visu && fen_visu != -1; }

int reaffiche_rendu(int type, int view_window)
{
    // The image size has changed since the window was opened, so the window is replaced and the
    // new size remembered. If it cannot be opened, nothing is drawn.
    if (!fenetre_identique()) {
        close_fenetre_speciale();
        if (lwk_ouvre_fenetre_rendu(21, 1) != 0)
            return 1;
        memo_visu();
    }
    select_fenetre(fen_visu);
    lwk_set_control_values(4, 1);
    lwk_set_control_values(2, 1);
    lwk_set_control_values(0, fen_visu);
    lwk_set_control_values(6, 0);
    lwk_set_control_values(7, 0);
    // Controls 5 and 11 take opposite values: 1 and 0 for types 0 and 1, then 0 and 1 for the
    // types with lamps.
    lwk_set_control_values(5, type > 1 ? 0 : 1);
    lwk_set_control_values(11, type > 1 ? 1 : 0);
    lwk_fenetre();
    // -1 means the view of the camera elements. The result of the reading is not tested here, so a
    // caller must pass -1 only when both eye and target exist, as lwk_rendu does.
    if (view_window == -1) {
        double oeil[3], cible[3];
        int filtre = 0;
        recup_position_camera(oeil, cible, &filtre);
        init_camera_lwk(unsigned(istate[IS_LARGEUR_IMAGE]), unsigned(istate[IS_HAUTEUR_IMAGE]), oeil, cible, rstate[RS_TAILLE_CAMERA], rstate[RS_FOCALE]);
    } else {
        if (bstate[BS_TAILLE_IMAGE_ETAT])
            lwk_set_control_values(15, 1);
        double oeil[3], cible[3], up[3], fov = 0, dist = 0;
        lwk_cree_camera_fen(view_window, 1, 250000.0, 0.0, oeil, cible, up, &fov, &dist);
        init_vue_render_lwk(unsigned(istate[IS_LARGEUR_IMAGE]), unsigned(istate[IS_HAUTEUR_IMAGE]), oeil, cible, up, fov);
    }
    rendu_lightworks(type, get_xfen_g(fen_visu), get_xfen_d(fen_visu), get_yfen_b(fen_visu), get_yfen_h(fen_visu));
    grx_reinit_gc();
    // Set back for the next display, whichever view was taken above.
    lwk_set_control_values(15, 0);
    return 0;
}

int lwk_rendu(int code, int)
{
    int view_window = -1;
    double oeil[3], cible[3];
    int filtre = 0;
    // The camera elements give the view only if both exist and the eye is shown in the current
    // window; otherwise the active window does.
    if (!recup_position_camera(oeil, cible, &filtre) || !filtre)
        view_window = istate[IS_FENETRE_ACTIVE];
    if (panel_ouvert_ref(108))
        supprime_panel_ref(108);
    message_ligne(0, 134);
    int result = lwk_definition_palette(bstate[BS_PALETTE_GRIS]);
    const bool lignes = istate[IS_TYPE_RENDU] == 1;
    if (bstate[BS_TAILLE_IMAGE_ETAT] && result == 0) {
        // The file the rendering will write: the piece file of a line drawing, else the image.
        const char* repertoire = lignes ? sstate[109] : sstate[83];
        // The question is asked only for a named file that exists. An answer other than 2 leaves
        // the command here, before the annex database or the image file is touched.
        if (sstate[27][0] && fichier_existe(repertoire, sstate[27])) {
            int fen = 0, reponse = 0;
            if (question(83, 0, &fen, &reponse) != 0 || reponse != 2)
                return 0;
        }
        if (lignes) {
            // Database 2 is closed and reopened before it receives the lines, and takes the unit
            // coefficient of database 0 so that both measure alike.
            ferme_bdd_annexe(2);
            ouvre_bdd_annexe(2);
            coef_bdd_uni_gen[2] = coef_bdd_uni_gen[0];
            lwk_set_control_values(12, istate[IS_FENETRE_ACTIVE]);
            passerelle_bdd(0);
        } else {
            result = lwk_sauvegarde_fichier(istate[IS_FORMAT_IMAGE_RENDU], istate[IS_LARGEUR_IMAGE], istate[IS_HAUTEUR_IMAGE], sstate[83], sstate[27]);
        }
    }
    if (fenetre_speciale_existe() == 1 && fen_visu != -1) {
        // A line drawing saved from a window takes that window's size, so the rendering window is
        // reopened at it. Otherwise an unchanged size keeps the window open and shows its real
        // size in the panel, and a changed one reopens it.
        if (bstate[BS_TAILLE_IMAGE_ETAT] && lignes && view_window != -1) {
            close_fenetre_speciale();
            taille_pixels(view_window, &istate[IS_LARGEUR_IMAGE], &istate[IS_HAUTEUR_IMAGE]);
            lwk_ouvre_fenetre_rendu(21, 1);
        } else if (fenetre_identique()) {
            taille_pixels(fen_visu, &istate[IS_LARGEUR_IMAGE], &istate[IS_HAUTEUR_IMAGE]);
            trace_fenetre_commune(0, 0, 1, fen_visu);
            reaffiche_un_item_panels(FAM_ISTATE, 104);
            reaffiche_un_item_panels(FAM_ISTATE, 105);
        } else {
            close_fenetre_speciale();
            if (lwk_ouvre_fenetre_rendu(21, 1) != 0) {
                allumefctm(code, 15);
                return 0;
            }
        }
        memo_visu();
    } else {
        if (fenetre_speciale_existe())
            close_fenetre_speciale();
        if (bstate[BS_TAILLE_IMAGE_ETAT] && lignes && view_window != -1)
            taille_pixels(view_window, &istate[IS_LARGEUR_IMAGE], &istate[IS_HAUTEUR_IMAGE]);
        if (lwk_ouvre_fenetre_rendu(21, 1) == 0) {
            // The primitives are built here, when the rendering window is first opened. With the
            // window already open they are reused, and lwk_maj_bdd rebuilds them after a change to
            // the drawing. The view is made independent first, so the list suits later views as
            // well.
            lwk_vue_independante();
            creation_primitives_lwk(1);
        }
        memo_visu();
    }
    if (fen_visu == -1) {
        allumefctm(code, 15);
        return 0;
    }
    // An error of the palette or of the image file stops an image rendering, and its sign selects
    // the routine that reports it. A line drawing goes on regardless.
    if (!lignes && result != 0) {
        bufi[1] = 8;
        if (result > 0)
            agt_erreur(result);
        else
            agt_error(result);
    } else {
        reaffiche_rendu(istate[IS_TYPE_RENDU], view_window);
    }
    if (bstate[BS_TAILLE_IMAGE_ETAT]) {
        if (lignes) {
            const int w = istate[IS_FENETRE_ACTIVE];
            passerelle_bdd(2);
            lwk_suppress_confondus(tolC, dernier_elt());
            // The active window now shows database 2, in plane 1 and with an identity view matrix
            // (1 at places 0, 4 and 8 of the 3 x 3). The setting counts databases from 1, hence 3
            // for database 2.
            bd[w] = 2;
            istate[IS_BDD_FENETRE] = bd[w] + 1;
            np[w] = 1;
            std::memset(ma[w], 0, sizeof ma[w]);
            ma[w][0] = ma[w][4] = ma[w][8] = 1.0;
            trace_fenetre_commune(0, 0, 1, w);
            str_trim(sstate[27], sstate[27]);
            // The name has just been trimmed, so one made of blanks writes no file; the drawing
            // still stays in the window.
            if (sstate[27][0])
                ecrit_bdd_elt_general(0, sstate[109], sstate[27], "", "");
            reaffiche_panels();
        } else if (lwk_fin_sauvegarde() != 0) {
            // The former image is kept; the user learns that this one is not on disk.
            char suite[LONG_SSTATE + 4];
            std::snprintf(suite, sizeof suite, ": %s", sstate[27]);
            dispetc(108, 0, 0, suite);
        }
    }
    grx_reinit_gc();
    return 0;
}

int lwk_maj_bdd(int, int)
{
    // Without an open rendering window nothing is built, as lwk_rendu builds the list when it
    // opens one.
    if (fen_visu != -1 && fenetre_speciale_existe()) {
        detruit_primitives_lwk();
        lwk_vue_independante();
        nb_pol = 0;
        creation_primitives_lwk(1);
    }
    return 0;
}

int lwk_init_couleurs_speciales(void)
{
    const int noir[3] = {0, 0, 0}, blanc[3] = {255, 255, 255};
    std::memcpy(Col_p, noir, sizeof noir);
    std::memcpy(Col_d1, noir, sizeof noir);
    std::memcpy(Col_d2, blanc, sizeof blanc);
    std::memcpy(Col_b, blanc, sizeof blanc);
    std::memcpy(Col_dc, noir, sizeof noir);
    return 0;
}

int lwk_recup_couleur(int code)
{
    // The codes are the numbers of the colour panels. The panels share the palette entries p and p
    // + 1, so a colour must be read back before another panel loads its own there.
    const int p = premier_indice_palette();
    switch (code) {
    case 111: get_RGB_palette(p, Col_p); break;
    case 112:
        get_RGB_palette(p, Col_d1);
        get_RGB_palette(p + 1, Col_d2);
        break;
    case 104: get_RGB_palette(p, Col_b); break;
    case 105: get_RGB_palette(p, Col_dc); break;
    default: break;
    }
    return 0;
}

// The reverse of lwk_recup_couleur: puts the stored colours into the shared entries for editing.
int lwk_set_couleur(int code)
{
    const int p = premier_indice_palette();
    switch (code) {
    case 111: put_RGB_palette(p, Col_p); break;
    case 112:
        put_RGB_palette(p, Col_d1);
        put_RGB_palette(p + 1, Col_d2);
        break;
    case 104: put_RGB_palette(p, Col_b); break;
    case 105: put_RGB_palette(p, Col_dc); break;
    default: break;
    }
    return 0;
}

namespace {

// Opens the colour panel of the ground, its items showing the edited palette entries.
int ouvre_panel_couleur(int panel, bool deux)
{
    // Loaded before the panel is shown, so that its items start from the stored colours; an open
    // panel gets its entries reloaded without being shown again.
    lwk_set_couleur(panel);
    if (!panel_ouvert_ref(panel)) {
        affiche_panel_ref(panel);
        const int p = premier_indice_palette();
        change_couleur_un_item_panels(FAM_BSTATE, 366, p);
        if (deux)
            change_couleur_un_item_panels(FAM_BSTATE, 367, p + 1);
    }
    return 0;
}

} // namespace

int lwk_option_bg(int, int)
{
    switch (istate[IS_FOND_RENDU]) {
    case 2: return ouvre_panel_couleur(111, true);
    // Panels 103 and 115 have no case in lwk_set_couleur, so opening them leaves the palette
    // entries as they are.
    case 3: return ouvre_panel_couleur(103, true);
    case 4: return ouvre_panel_couleur(112, true);
    case 5: return ouvre_panel_couleur(115, true);
    default: return 0;
    }
}

int lwk_option_fg(int, int)
{
    switch (istate[IS_AVANT_PLAN_RENDU]) {
    // The foreground kinds with a panel have a single colour, so the second item is left alone.
    case 2: return ouvre_panel_couleur(104, false);
    case 3: return ouvre_panel_couleur(105, false);
    default: return 0;
    }
}
