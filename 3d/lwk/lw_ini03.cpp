// The rendering dialog's state: the items of the rendering panels stored, limited, refused or
// acted upon, the panels' openings and closings, the rendering lists and the mosaics' pages.
#include "lw_cam.h"
#include "lw_cmd.h"
#include "lw_drv.h"
#include "lw_hac.h"
#include "lw_hel.h"
#include "lw_rnd.h"
#include "lw_tab.h"
#include "lw_txt.h"
#include "zvlwk.h"

#include "ba_cal.h"
#include "ba_maj.h"
#include "ba_maj_svc.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "fi_abs.h"
#include "fi_sel.h"
#include "gr_fen_trav.h"
#include "io_ini.h"
#include "io_pan.h"
#include "x11_sel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A page of a mosaic holds 8 samples.
int dec_text = 0, dec_comp = 0;

// Kinds of event received by lwk_maj_state as genre. They decide which of its other arguments
// counts: the text, the integer or the real; for CLOSED, OPENED and ZONE the item is a panel or
// zone number instead of a state index.
constexpr int STRING = 0, FLAG = 1, INTEGER = 2, REAL = 3, CLOSED = 4, ZONE = 5, OPENED = 6;

void active(int famille, int item, bool oui) { change_activite_un_item_panels(famille, item, oui ? 1 : 0); }
void refresh(int famille, int item) { reaffiche_un_item_panels(famille, item); }

// Fills a whole state string: dst must hold LONG_SSTATE bytes, all zeroed first, so a text cut at
// LONG_SSTATE - 1 characters still ends in 0. A null src gives an empty string. The two must not
// overlap, since zeroing dst would erase src before it is read.
void copie_texte(char* dst, const char* src)
{
    std::memset(dst, 0, LONG_SSTATE);
    if (src)
        std::memcpy(dst, src, strnlen(src, LONG_SSTATE - 1));
}

void trim(char* s)
{
    // The trimmed text goes through a second buffer because copie_texte clears its destination
    // before copying.
    char t[256] = {};
    str_trim(t, s);
    copie_texte(s, t);
}

// The name cut at its first "." and given ext (none: nothing appended); an empty name stays empty.
void avec_extension(char* nom, const char* ext)
{
    if (!nom[0])
        return;
    if (char* point = std::strchr(nom, '.'))
        *point = 0;
    // The sum must stay below LONG_SSTATE to leave room for the final 0. A name too long for ext
    // is left cut, with no extension at all.
    if (ext && std::strlen(nom) + std::strlen(ext) < LONG_SSTATE)
        std::strcat(nom, ext);
}

// Extension matching the current rendering type and image format. Type 1 gives .PCE whatever the
// format; otherwise formats 1 to 5 index the table from 0, so format 2 gives ".TIF". A format
// outside that range gives null, which avec_extension takes as no extension.
const char* extension_resultat(void)
{
    if (istate[IS_TYPE_RENDU] == 1)
        return ".PCE";
    static const char* const ext[] = {".TGA", ".TIF", ".LWI", ".PS", ".BMP"};
    return istate[IS_FORMAT_IMAGE_RENDU] >= 1 && istate[IS_FORMAT_IMAGE_RENDU] <= 5 ? ext[istate[IS_FORMAT_IMAGE_RENDU] - 1] : nullptr;
}

// Redraws the composites only in the panels that are open, each with its own drawing code: 3 for
// panel 113, 12 for panel 89. Called after a change to a hatch value so that both views follow it.
void redessine_composites(void)
{
    if (panel_ouvert_ref(113))
        lwk_trace_composite(3);
    if (panel_ouvert_ref(89))
        lwk_trace_composite(12);
}

// A file chosen in directory rep into sstate[dest]; true when a name was chosen.
bool choisit_fichier(int mode, char* rep, int dest)
{
    char nom[LONG_SSTATE] = {}, extension[8] = "";
    int erreur = 0;
    // A cancelled choice or an empty name leaves sstate[dest] as it was, and callers then skip
    // their extension step.
    if (select_un_fic(mode, sstate[21], rep, extension, nom, &erreur) != 1 || !nom[0])
        return false;
    copie_texte(sstate[dest], nom);
    return true;
}

// ---- String items.

void nom_resultat(void)
{
    trim(sstate[27]);
    avec_extension(sstate[27], extension_resultat());
}

// Normalizes the batch name in place, after typing or after a file choice: trimmed, upper case,
// extension forced to .PCE, then shown again because the text may differ from what was entered.
void nom_batch(void)
{
    trim(sstate[65]);
    str_upr(sstate[65]);
    avec_extension(sstate[65], ".PCE");
    refresh(FAM_SSTATE, 65);
}

// Stores a string item and returns 1, or 0 for an item it doesn't list. Items that return early on
// loading keep the string already in the state.
int texte(int item, const char* t, int loading)
{
    switch (item) {
    case 27:
        copie_texte(sstate[27], t);
        nom_resultat();
        return 1;
    case 32:
        copie_texte(sstate[32], t);
        trim(sstate[32]);
        str_upr(sstate[32]);
        refresh(FAM_SSTATE, 32);
        return 1;
    case 42: case 44:
        // An unchanged text stops here, so the heliodon is not computed again for nothing. A null
        // t compares as an empty string.
        if (loading || !std::strncmp(sstate[item], t ? t : "", LONG_SSTATE))
            return 1;
        // The text is stored before lwk_heliodon is called, so that the call finds the new value.
        // All of 42 to 44 are then shown again, not just the item edited.
        copie_texte(sstate[item], t);
        lwk_heliodon(item == 42 ? 5 : 6);
        for (int k = 42; k <= 44; k++)
            refresh(FAM_SSTATE, k);
        return 1;
    case 43:
        if (loading)
            return 1;
        copie_texte(sstate[43], t);
        refresh(FAM_SSTATE, 43);
        return 1;
    case 53: case 71: case 84:
        if (loading)
            return 1;
        copie_texte(sstate[item], t);
        trim(sstate[item]);
        str_upr(sstate[item]);
        // These names keep at most 19 characters. The cut comes after the trim, so leading blanks
        // don't use up the allowance.
        sstate[item][19] = 0;
        refresh(FAM_SSTATE, item);
        return 1;
    case 65:
        if (loading)
            return 1;
        copie_texte(sstate[65], t);
        nom_batch();
        return 1;
    case 96: case 97: case 98:
        copie_texte(sstate[item], t);
        return 1;
    default:
        return 0;
    }
}

// ---- Flag items.

void choix_facade(int item)
{
    // Item 342, the fifth facade, is not combined with height 2: the height moves to 3, and both
    // flags and the integer are changed together so that the radio group and its number agree.
    // drapeau refuses the reverse order, height 2 chosen while facade 5 is set.
    if (item == 342 && istate[IS_HAUTEUR_FACADE] == 2) {
        bstate[BS_HAUTEUR_FACADE_2] = 0, bstate[BS_HAUTEUR_FACADE_3] = 1, istate[IS_HAUTEUR_FACADE] = 3;
        refresh(FAM_BSTATE, 349);
        refresh(FAM_BSTATE, 350);
        refresh(FAM_ISTATE, 218);
    }
    traite_booleen_like_entier(item, 338, 9, 217);
    // Facade and height travel in one number, the facade as units and the height as tens: facade 5
    // with height 3 gives 35. This must follow the radio group's update, which settles the choice.
    calcul_vecteur_facade(istate[IS_CHOIX_FACADE] + 10 * istate[IS_HAUTEUR_FACADE]);
    refresh(FAM_RSTATE, 207);
    refresh(FAM_RSTATE, 208);
}

void choix_hauteur(int item)
{
    traite_booleen_like_entier(item, 348, 3, 218);
    calcul_vecteur_facade(istate[IS_CHOIX_FACADE] + 10 * istate[IS_HAUTEUR_FACADE]);
    refresh(FAM_RSTATE, 209);
}

// Radio group of three cut modes. The third, 447, enables the facade and height items and disables
// the items of the other modes; 445 and 446 do the reverse, so just one set can be edited at a
// time.
void choix_coupe(int item)
{
    traite_booleen_like_entier(item, 445, 3, 83);
    const bool facade = item == 447;
    for (int k : {111, 196})
        active(FAM_BSTATE, k, !facade);
    for (int k : {89, 109, 279})
        active(FAM_RSTATE, k, !facade);
    // The range covers both radio groups, facades 338 to 346 and heights 348 to 350; 347 lies
    // between them and belongs to neither.
    for (int k = 338; k <= 350; k++)
        if (k != 347)
            active(FAM_BSTATE, k, facade);
    for (int k = 207; k <= 209; k++)
        active(FAM_RSTATE, k, facade);
}

// Item 366 uses the first palette index and 367 the next one. The colour is made active before the
// palette window is called, and the item gets its index again afterwards, before it is redrawn.
void echantillon(int item)
{
    const int p = premier_indice_palette() + (item == 367 ? 1 : 0);
    grx_affecte_couleur_active(p);
    change_couleur_un_item_panels(FAM_BSTATE, item, p);
    affiche_fenetre_modif_palette_couleurs(-1, -1, 0);
    change_couleur_un_item_panels(FAM_BSTATE, item, p);
    refresh(FAM_BSTATE, item);
}

// Items that act whatever their value (radio groups, colours, pages); buttons act only on 1.
int drapeau(int item, int v, int loading)
{
    const bool bouton = v == 1;
    switch (item) {
    case 75: case 76: case 80: case 110: case 111: case 196: case 365: case 423: case 424: case 422:
        bstate[item] = v;
        return 1;
    case 79:
        if (loading)
            return 1;
        bstate[BS_CAMERA_FOCALE] = v;
        // Reals 83 and 107 exclude each other: the flag enables the first and disables the second,
        // or the reverse. The view is updated last, once the flag is stored.
        active(FAM_RSTATE, 83, v != 0);
        active(FAM_RSTATE, 107, v == 0);
        maj_vue_lwk();
        return 1;
    case 83:
        bstate[BS_LAMPE_BIT0] = v;
        active(FAM_ISTATE, 120, v != 0);
        active(FAM_ISTATE, 121, v != 0);
        active(FAM_RSTATE, 88, v != 0);
        return 1;
    case 94:
        if (loading)
            return 1;
        active(FAM_SSTATE, 27, v != 0);
        active(FAM_ISTATE, 106, v != 0);
        bstate[BS_TAILLE_IMAGE_ETAT] = v;
        return 1;
    case 95: case 101: case 194: {
        if (loading)
            return 1;
        bstate[item] = v;
        // The three flags stand for axes 0, 1 and 2, and a set flag locks the two reals of its
        // axis. Item 101, for example, is axis 1 and disables reals 78 and 81.
        const int axe = item == 95 ? 0 : item == 101 ? 1 : 2;
        active(FAM_RSTATE, 77 + axe, v == 0);
        active(FAM_RSTATE, 80 + axe, v == 0);
        return 1;
    }
    case 203:
        return 1;
    case 205: case 206: case 207: case 208:
        // Items 205 to 208 give window types 1 to 4 and page indexes 0 to 3; each page reopens at
        // the number kept for it in istate. The refresh below runs in every case, even on loading
        // or for a value of 0.
        if (!loading && bouton) {
            lwk_type_fen2(item - 204);
            lwk_page_shader(item - 205, istate[IS_SHADER_PAGE_1 + item - 205]);
        }
        refresh(FAM_BSTATE, item);
        return 1;
    case 338: case 339: case 340: case 341: case 342: case 343: case 344: case 345: case 346:
        choix_facade(item);
        return 1;
    case 348: case 349: case 350:
        // Height 2 is refused while facade 5 is chosen; the item counts as handled but nothing
        // changes.
        if (item == 349 && istate[IS_CHOIX_FACADE] == 5)
            return 1;
        choix_hauteur(item);
        return 1;
    case 445: case 446: case 447:
        choix_coupe(item);
        return 1;
    case 452: case 453:
        if (bouton)
            item == 452 ? lwk_aj_camera() : lwk_supp_camera();
        return 1;
    default:
        break;
    }
    // The rest of the table: actions skipped while loading.
    switch (item) {
    case 201: case 202: case 204: case 352: case 353: case 357: case 358: case 384: case 385: case 425: case 552:
    case 256: case 257: case 258: case 354: case 355: case 356: case 381: case 382: case 383: case 455: case 456:
    case 457: case 366: case 367: case 448: case 449: case 496: case 497: case 483: case 550: case 551: case 563:
        break;
    default:
        return 0;
    }
    // Tested after the list above, so that an item unknown here still returns 0 during loading
    // while a known one returns 1 without acting.
    if (loading)
        return 1;
    switch (item) {
    case 256: case 257: case 258: fichier_textures(item - 256); return 1;
    case 354: case 355: case 356: fichier_batch(item - 354); return 1;
    case 381: case 382: case 383: fichier_composites(item - 381); return 1;
    case 455: case 456: case 457: fichier_cameras(item - 455); return 1;
    case 366: case 367: echantillon(item); return 1;
    case 448:
        // The next page exists only if textures remain beyond this one. Entry 0 of the table is
        // not shown, hence nb_textures - 1: with nb_textures at 10 there are 9 samples and page 1
        // is reached, with 9 the mosaic stays on page 0.
        if (dec_text * 8 + 8 < nb_textures - 1)
            dec_text++;
        lwk_affiche_mosaique(dec_text);
        return 1;
    case 449:
        if (dec_text > 0)
            dec_text--;
        lwk_affiche_mosaique(dec_text);
        return 1;
    case 496:
        // Composites are counted from entry 0, so nb_comp is compared as it is: 8 composites fill
        // page 0 and the ninth opens page 1.
        if (dec_comp * 8 + 8 < nb_comp)
            dec_comp++;
        lwk_affiche_composites(dec_comp);
        return 1;
    case 497:
        if (dec_comp > 0)
            dec_comp--;
        lwk_affiche_composites(dec_comp);
        return 1;
    case 483:
        choisit_fichier(0, sstate[50], 32);
        return 1;
    case 550:
        // The extension is put right only when a file was chosen; a cancelled choice leaves the
        // result's name alone.
        if (choisit_fichier(1, sstate[83], 27))
            nom_resultat();
        return 1;
    case 551:
        if (choisit_fichier(1, sstate[110], 65))
            nom_batch();
        return 1;
    case 563:
        choisit_fichier(0, sstate[83], 41);
        return 1;
    default:
        break;
    }
    // From here on the items are push buttons: a value other than 1 is accepted without running
    // the command.
    if (!bouton)
        return 1;
    switch (item) {
    case 201: lwk_ok_textures(); break;
    case 202: lwk_aj_textures(); break;
    case 204: lwk_supp_texture(); break;
    case 352: lwk_aj_batch(); break;
    case 353: lwk_supp_batch(); break;
    case 357: lwk_calcul_batch(); break;
    case 358: lwk_init_batch(); break;
    case 384: lwk_aj_composite(); break;
    case 385: lwk_supp_composite(); break;
    case 425: lwk_affiche_tour(istate[IS_TYPE_RENDU], bstate[BS_TOUR_SAUVE_VUES]); break;
    case 552: lwk_camera_affiche(); break;
    default: break;
    }
    return 1;
}

// ---- Integer items.

void type_composite(int v)
{
    // Enables only the values that hatch type v uses: reals 131 and 132 for type 1, reals 132 and
    // 133 and the character code for type 3, none of them for other types.
    active(FAM_RSTATE, 131, v == 1);
    active(FAM_RSTATE, 132, v == 1 || v == 3);
    active(FAM_RSTATE, 133, v == 3);
    active(FAM_ISTATE, 131, v == 3);
}

void ferme_panel(int reference)
{
    if (panel_ouvert_ref(reference))
        supprime_panel_ref(reference);
}

int entier(int item, int v, int loading)
{
    switch (item) {
    case 85:
        if (loading)
            return 1;
        // Stored before the name is rebuilt, because extension_resultat reads it. Going from type
        // 1 to type 2 with format 1 turns "VUE.PCE" into "VUE.TGA".
        istate[IS_TYPE_RENDU] = v;
        if (v > 1) {
            avec_extension(sstate[27], extension_resultat());
            // Flag 75 is open only to types above 4. Flag 76 is enabled only when nb_bit is 8, the
            // same condition that ouverture_panel applies to panel 100.
            active(FAM_BSTATE, 75, v > 4);
            if (nb_bit == 8)
                active(FAM_BSTATE, 76, true);
        } else {
            avec_extension(sstate[27], ".PCE");
            active(FAM_BSTATE, 75, false);
            active(FAM_BSTATE, 76, false);
        }
        return 1;
    case 96:
        istate[IS_GENRE_LAMPE] = v;
        for (int k : {96, 97, 115})
            active(FAM_RSTATE, k, v == 2);
        return 1;
    case 101: case 104: case 105: case 120: case 121: case 348: case 349: case 351:
        istate[item] = v;
        return 1;
    case 106:
        istate[IS_FORMAT_IMAGE_RENDU] = v;
        // Type 1 keeps its .PCE name whatever format is picked; the format is still stored and
        // serves when the type changes.
        if (istate[IS_TYPE_RENDU] != 1)
            avec_extension(sstate[27], extension_resultat());
        return 1;
    case 113:
        istate[IS_FOND_RENDU] = v;
        // A new value closes the panels that depend on the former one. ferme_panel skips those not
        // open, so the whole list can be given each time.
        for (int p : {111, 103, 112, 115})
            ferme_panel(p);
        return 0;
    case 114:
        istate[IS_AVANT_PLAN_RENDU] = v;
        ferme_panel(104);
        ferme_panel(105);
        return 0;
    case 117: case 118: case 193: case 281:
        // Held between 0 and 100: 130 is stored as 100 and -5 as 0.
        istate[item] = std::clamp(v, 0, 100);
        return 1;
    case 130:
        if (loading)
            return 1;
        istate[IS_TYPE_HACHURE] = v;
        type_composite(v);
        redessine_composites();
        return 1;
    case 131:
        if (loading)
            return 0;
        // Only codes 1 to 255 are taken. Any other value leaves the state alone and the item is
        // shown again, which puts the kept code back in the panel.
        if (v >= 1 && v <= 255) {
            istate[IS_CARACTERE_HACHURE] = v;
            redessine_composites();
        } else {
            refresh(FAM_ISTATE, 131);
        }
        return 1;
    case 143: case 144:
        if (loading || v == istate[item])
            return 1;
        istate[item] = v;
        lwk_heliodon(0);
        return 1;
    case 151:
        // Value 1 asks for nothing; the following ones are file actions, shifted by 2 to match
        // items 256 to 258 of drapeau: 2 gives action 0 and 4 gives action 2.
        if (!loading && v != 1)
            fichier_textures(v - 2);
        return 1;
    case 154: case 155: case 156: case 157:
        if (loading || v == istate[item])
            return 1;
        // maj_shader_init runs while istate still holds the former value; the new one is stored
        // only after the preview is redrawn.
        maj_shader_init(item - 154, v);
        affiche_prim_preview(0, 1);
        istate[item] = v;
        return 1;
    case 158:
        if (loading || v == istate[IS_PRIMITIVE_APERCU])
            return 1;
        istate[IS_PRIMITIVE_APERCU] = v;
        change_prim_preview(v);
        affiche_prim_preview(0, 1);
        return 1;
    case 224:
        return 1;
    case 282:
        if (loading || v == istate[IS_PUISSANCE_UNITE])
            return 1;
        istate[IS_PUISSANCE_UNITE] = v;
        // The primitive itself doesn't change, but it is set again so that the preview is rebuilt
        // with the new unit before being displayed.
        change_prim_preview(istate[IS_PRIMITIVE_APERCU]);
        affiche_prim_preview(0, 1);
        return 1;
    default:
        return 0;
    }
}

// ---- Real items.

void soleil(int item, double v, double limite, int mode, int loading)
{
    if (loading)
        return;
    // Limited before the comparison: with a limit of 180, entering 200 when 180 is already stored
    // counts as no change and triggers no computation.
    v = std::clamp(v, -limite, limite);
    if (std::fabs(v - rstate[item]) < tolmC)
        return;
    rstate[item] = v;
    lwk_heliodon(mode);
}

int reel(int item, double v, int loading)
{
    switch (item) {
    case 77: case 78: case 79: case 80: case 81: case 82: case 83: case 107: case 108:
        if (loading)
            return 1;
        rstate[item] = v;
        maj_vue_lwk();
        return 1;
    case 88: case 89: case 96: case 97: case 113: case 114: case 115: case 324: case 326:
        rstate[item] = v;
        return 1;
    case 90: soleil(90, v, 180, 2, loading); return 1;
    case 91: soleil(91, v, 90, 1, loading); return 1;
    case 92: soleil(92, v, 180, 3, loading); return 1;
    case 93: case 94:
        // Reals 93 and 94 are accepted but not stored: an entry there has no effect on the state.
        return 1;
    case 95:
        if (!loading) {
            rstate[RS_ROTATION_HELIO] = std::clamp(v, -360.0, 360.0);
            lwk_heliodon(0);
        }
        return 1;
    case 109: case 279:
        // Only values above tolC replace the stored one; zero or a negative entry keeps the former
        // value.
        if (!loading && v > tolC)
            rstate[item] = v;
        return 1;
    case 128: case 129: case 130: case 131: case 132: case 133:
        if (loading)
            return 0;
        rstate[item] = v;
        refresh(FAM_RSTATE, item);
        redessine_composites();
        return 1;
    case 207: case 208: case 209:
        rstate[item] = v;
        return 0;
    case 325:
        // Only values close to zero are refused here; the sign is not tested, so a negative value
        // is stored.
        if (std::fabs(v) > tolC)
            rstate[RS_TOLERANCE_DECOUPE] = v;
        return 0;
    default:
        return 0;
    }
}

// ---- Panels closed and opened, clicks in their zones (the item is the panel's number).

int fermeture_panel(int ipan)
{
    // ipan is the panel's number while open; the cases work on its fixed reference, which
    // reference_panel gives.
    switch (const int ref = reference_panel(ipan)) {
    case 108:
        // The textures are saved first, then validated as button 201 does, so closing the panel
        // has the effect of accepting it.
        sauvegarde_textures(sstate[1], "DEFAULT.TTU");
        lwk_ok_textures();
        break;
    case 107:
        // The special window is closed only if it is number 3; another one in use stays open.
        if (fenetre_speciale_existe() == 3)
            close_fenetre_speciale();
        break;
    case 111: case 112: case 104: case 105:
        lwk_recup_couleur(ref);
        break;
    default:
        break;
    }
    return 0;
}

int titre(int ipan, int item, const char* defaut)
{
    char d[LONG_SSTATE];
    // The default name is copied to a local buffer of full state length, so compose_titre_panel
    // works on writable memory and not on the literal.
    copie_texte(d, defaut);
    compose_titre_panel(ipan, item, d);
    return 1;
}

int ouverture_panel(int ipan)
{
    switch (reference_panel(ipan)) {
    case 89:
        lwk_trace_composite(12);
        return 1;
    case 100:
        if (nb_bit != 8)
            active(FAM_BSTATE, 76, false);
        return 1;
    case 101: {
        titre(ipan, 98, "DEFAULT.CAM");
        double oeil[3], cible[3];
        int filtre = 0;
        // The six camera reals are replaced only if the camera's position was obtained; otherwise
        // the panel opens on the values already in the state.
        if (recup_position_camera(oeil, cible, &filtre))
            for (int k = 0; k < 3; k++)
                rstate[RS_CAMERA_CIBLE_X + k] = oeil[k], rstate[RS_CAMERA_OEIL_X + k] = cible[k];
        return 1;
    }
    case 102: {
        const int p = premier_indice_palette();
        grx_affecte_couleur_active(p);
        change_couleur_un_item_panels(FAM_BSTATE, 366, p);
        return 1;
    }
    case 108: return titre(ipan, 96, "DEFAULT.TTU");
    case 109: return titre(ipan, 99, "DEFAULT.BTC");
    case 113: return titre(ipan, 97, "DEFAULT.CPO");
    default: return 0;
    }
}

int zone(int numero, int valeur)
{
    if (numero != 7 && numero != 9 && numero != 10)
        return 0;
    // Zone 9 shows one preview: the texture whose name is in sstate[39] is searched from entry 1,
    // and its icon is drawn. No match leaves the zone as it is.
    if (numero == 9) {
        for (int t = 1; t < nb_textures; t++)
            if (!std::strncmp(tab_inst[t].nom_text, sstate[39], sizeof tab_inst[t].nom_text)) {
                affiche_prim_preview(tab_inst[t].ind_icone, 9);
                break;
            }
        return 1;
    }
    int nb = 1, fenetre[5] = {}, largeur[5] = {}, hauteur[5] = {};
    recupere_info_zone_graph(&nb, 10, numero, fenetre, largeur, hauteur);
    // A width under 8 would make the cell width below zero, and the division by it impossible.
    if (nb < 1 || largeur[0] < 8)
        return 1;
    int x = 0, y = 0, v = 0;
    decode_xy_ival(valeur, &x, &y, &v);
    // The zone is a row of 8 equal cells: with a width of 640 each takes 80, so x = 250 falls in
    // cell 3.
    const int cellule = x / (largeur[0] / 8);
    if (numero == 7) {
        // Entry in the whole table, from the cell and the current page; the 1 added skips entry 0.
        // Cell 3 of page 2 gives 3 + 16 + 1 = 20. A click on an empty cell past the last texture
        // is ignored by the test below.
        const int t = cellule + dec_text * 8 + 1;
        if (t >= 1 && t < nb_textures) {
            copie_texte(sstate[39], tab_inst[t].nom_text);
            affiche_prim_preview(tab_inst[t].ind_icone, 9);
            valide_materiau();
        }
    } else {
        const int c = cellule + dec_comp * 8;
        if (c >= 0 && c < nb_comp) {
            // One byte longer than the table's field and zeroed, so a name filling the whole field
            // still ends in 0 before copie_texte measures it.
            char nom[sizeof tab_comp[c].nom + 1] = {};
            std::memcpy(nom, tab_comp[c].nom, sizeof tab_comp[c].nom);
            copie_texte(sstate[58], nom);
            valide_materiau();
        }
    }
    return 1;
}

}  // namespace

// Single entry for the panels' events, sent on by genre to the handler of that kind. A nonzero
// loading means the values are being loaded, and many items then skip their actions. Panel
// closings, openings and zone clicks do not receive it. An unknown genre returns 0.
int lwk_maj_state(int genre, int item, int valeur, double reel_, char* texte_, int loading)
{
    switch (genre) {
    case STRING: return texte(item, texte_, loading);
    case FLAG: return drapeau(item, valeur, loading);
    case INTEGER: return entier(item, valeur, loading);
    case REAL: return reel(item, reel_, loading);
    case CLOSED: return fermeture_panel(item);
    case ZONE: return zone(item, valeur);
    case OPENED: return ouverture_panel(item);
    default: return 0;
    }
}

// Sends the update of a whole list to the family that owns it; lwk_maj_sst does the same, with the
// same numbers, for one entry. Other lists are ignored.
int lwk_maj_lst(int liste)
{
    switch (liste) {
    case 8: lwk_txt_maj_lst(); break;
    case 14: lwk_bat_maj_lst(); break;
    case 18: lwk_hac_maj_lst(); break;
    case 19: lwk_cam_maj_lst(); break;
    default: break;
    }
    return 0;
}

int lwk_maj_sst(int liste, int entree)
{
    switch (liste) {
    case 8: lwk_txt_maj_sst(entree); break;
    case 14: lwk_bat_maj_sst(entree); break;
    case 18: lwk_hac_maj_sst(entree); break;
    case 19: lwk_cam_maj_sst(entree); break;
    default: break;
    }
    return 0;
}

// Sets the page that the mosaic buttons step from and that zone uses to turn a click into a table
// entry. The page is taken without a range test and nothing is redrawn, so the caller must give an
// existing page and display it.
int lwk_set_decalage(int which, int page)
{
    if (which == 0)
        dec_text = page;
    else if (which == 1)
        dec_comp = page;
    return 0;
}
