// The configuration: its items, the buffer the panels edit against, "DEFAULT.CFG" and named
// ".CFG" files, its state handler; the initialisation files and the files they name.
#include "ba_cfg.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ba_cal.h"
#include "ba_etf.h"
#include "ba_fic.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_ini.h"
#include "x11_evt.h"
#include "x11_ini.h"
#include "x11_pal.h"
#include "zvacis.h"
#include "zvlwk.h"

// Arrays in pairs: slot k of a value array belongs to the global item whose number is in slot k of
// the matching index array. Until alloue_tampon_state_gfx succeeds the counts are 0 and the
// pointers null, so both transfers loop over nothing.
TAMPON_STATE_GFX tampon_state_gfx;

namespace {

// The rank of an item here is its slot in the buffer: item 322 stands fifth, so
// state_de_config(322, 1) gives 4. The length of each table is fixed by its NB_CFG_ constant,
// which also sizes the buffer arrays.
const int cfg_bstate[NB_CFG_BSTATE] = {86, 87, 88, 89, 322, 368, 369, 370, 371,
                                       372, 373, 374, 375, 376, 378, 379, 380};
const int cfg_istate[NB_CFG_ISTATE] = {59, 60, 132, 234, 235, 236, 237, 238, 239, 242, 243, 244, 251, 345};
const int cfg_rstate[NB_CFG_RSTATE] = {225, 226, 227, 285};

// The directory items and the system variable that may override each.
const struct {
    // Number of the text in sstate; its rank in the table, not this number, is the slot in the
    // buffer.
    int item;
    const char* variable;
} cfg_sstate[NB_CFG_SSTATE] = {
    {1, "ZZUSR"},    {2, "ZZDATA"},  {3, "ZZINI"},   {4, "ZZEXCHANGE"}, {5, "ZZRES"},
    {6, "ZZMSG"},    {7, "ZZASC"},   {9, ""},        {12, "ZZFIC"},     {13, "ZZPROC"},
    {15, "ZZMNU"},   {17, "ZZTEC"},  {18, "ZZSYST"}, {21, "ZZICON"},    {22, "ZZMAC "},
    {33, "ZZFONT"},  {35, "ZZPLT"},  {48, "ZZTMP"},  {49, "ZZMAT"},     {50, "ZZTTU"},
    {51, "ZZLAY"},   {52, "ZZCOL"},  {61, "ZZSYM"},  {62, "ZZHUI"},     {83, "ZZIMA"},
    {88, "ZZINT"},   {93, "ZZEQU"},  {100, "ZZTRANS"}, {109, ""},       {110, "ZZCOUPE"},
    {111, "ZZEDIT"}, {112, "ZZCFG"}, {114, "ZZTOOL"},
};

// DEFAUT_CFG is also the name that the reading and writing functions compare with to tell the
// default configuration from a named one; the comparison takes account of case.
const char DEFAUT_CFG[] = "DEFAULT.CFG", DEFAUT_INI[] = "DEFAULT.INI";

// The initialisation file loaded last.
char nom_init_stocke[80];
// One-slot store for sstate[95], filled by memorise_noms_fichiers_ini and given back, then freed,
// by reinjecte_noms_fichiers_ini.
TAMPON_STATE_NOM noms_ini;

template <class T>
T* alloue(int n)
{
    // Raw storage with no constructor run, so T must be a plain type. The result can be null and
    // the caller has to test it.
    return static_cast<T*>(mallocC(static_cast<unsigned>(n * sizeof(T))));
}

template <class T>
void libere(T*& p, int n)
{
    // freeC is told the size in bytes, so n must be the count that was given to alloue.
    if (p)
        freeC(p, static_cast<unsigned>(n * sizeof(T)));
    // The pointer is taken by reference and cleared, which makes a second release of the same
    // field do nothing.
    p = nullptr;
}

int index_de(const int* table, int n, int item)
{
    // Gives the rank of the first match, or -1 when the item is absent; callers use the sign as a
    // membership test.
    for (int k = 0; k < n; ++k)
        if (table[k] == item)
            return k;
    return -1;
}

void texte(char* slot, const char* valeur)
{
    // Longer texts are cut to LONG_SSTATE - 1 characters and the result is ended by a zero. The
    // slot must offer LONG_SSTATE bytes, and valeur must not overlap it, since memcpy does the
    // copy.
    const size_t n = strnlen(valeur, LONG_SSTATE - 1);
    memcpy(slot, valeur, n);
    slot[n] = 0;
}

// Both arguments are numbers of texts in sstate, not texts: lisible(49, 75) looks for the file
// named by item 75 in the directory held by item 49.
bool lisible(int repertoire, int nom) { return test_fic_zor(sstate[repertoire], sstate[nom], 2) == 0; }

// What a loaded initialisation changes around it.
struct MemoInit {
    int genre_travail, cache;
    double zooms[4];
};

MemoInit memo_init()
{
    // The bounds are kept as xmin, xmax, ymin, ymax because prise_en_compte_init compares zooms[k]
    // with rstate[RS_ZONE_XMIN + k]; the two orders must stay the same.
    MemoInit m{istate[IS_GENRE_TRAVAIL], bstate[BS_CACHE_AFFICHAGE], {rstate[RS_ZONE_XMIN], rstate[RS_ZONE_XMAX], rstate[RS_ZONE_YMIN], rstate[RS_ZONE_YMAX]}};
    return m;
}

void prise_en_compte_init(const MemoInit& m)
{
    // The tolerance just loaded is installed first: the comparison of the zone bounds below
    // already uses it.
    tolC = rstate[RS_TOLERANCE];
    init_tol_acis(tolC);
    for (int k = 0; k < 4; ++k)
        if (std::fabs(rstate[RS_ZONE_XMIN + k] - m.zooms[k]) > tolC) {
            // One bound moved by more than tolC is enough, and the break keeps the call from being
            // repeated for the others.
            def_memo_zoom();
            break;
        }
    valide_texte_altitude(bstate[BS_ALTITUDE]);
    // The display base is created or removed when the flag has changed, not each time a file is
    // read; an unchanged flag leaves the existing base alone.
    if (bstate[BS_CACHE_AFFICHAGE] != m.cache) {
        if (bstate[BS_CACHE_AFFICHAGE])
            cree_bdd_dra();
        else
            supp_bdd_dra();
    }
    if (istate[IS_GENRE_TRAVAIL] != m.genre_travail)
        change_type_version();
}

}  // namespace

int sstate_est_adresse(int item, char* variable)
{
    // The return value tells whether the item is a directory. variable may be null; otherwise it
    // needs room for the longest name and its final zero, 11 bytes for ZZEXCHANGE, and it receives
    // an empty text when the item is not found.
    for (const auto& r : cfg_sstate)
        if (r.item == item) {
            if (variable)
                strcpy(variable, r.variable);
            return 1;
        }
    if (variable)
        variable[0] = 0;
    return 0;
}

int alloue_tampon_state_gfx(void)
{
    TAMPON_STATE_GFX& t = tampon_state_gfx;
    // Releasing first lets the function be called again without losing the earlier arrays.
    desalloue_tampon_state_gfx();
    t.bstate = alloue<int>(NB_CFG_BSTATE);
    t.istate = alloue<int>(NB_CFG_ISTATE);
    t.rstate = alloue<double>(NB_CFG_RSTATE);
    t.sstate = alloue<char[80]>(NB_CFG_SSTATE);
    t.var_sys = alloue<char[20]>(NB_CFG_SSTATE);
    t.index_bstate = alloue<int>(NB_CFG_BSTATE);
    t.index_istate = alloue<int>(NB_CFG_ISTATE);
    t.index_rstate = alloue<int>(NB_CFG_RSTATE);
    t.index_sstate = alloue<int>(NB_CFG_SSTATE);
    // All or nothing: one failed allocation gives back those that succeeded, and 0 is returned
    // with the counts still at 0.
    if (!t.bstate || !t.istate || !t.rstate || !t.sstate || !t.var_sys || !t.index_bstate ||
        !t.index_istate || !t.index_rstate || !t.index_sstate) {
        desalloue_tampon_state_gfx();
        return 0;
    }
    // The counts are set once every array exists, because the transfers trust them without testing
    // the pointers. The number and real arrays are not filled here:
    // transfert_state_vers_tampon_state_gfx must run before the buffer is copied back to the
    // state.
    t.nb_bstate = NB_CFG_BSTATE;
    t.nb_istate = NB_CFG_ISTATE;
    t.nb_rstate = NB_CFG_RSTATE;
    t.nb_sstate = NB_CFG_SSTATE;
    memcpy(t.index_bstate, cfg_bstate, sizeof cfg_bstate);
    memcpy(t.index_istate, cfg_istate, sizeof cfg_istate);
    memcpy(t.index_rstate, cfg_rstate, sizeof cfg_rstate);
    for (int k = 0; k < NB_CFG_SSTATE; ++k) {
        t.index_sstate[k] = cfg_sstate[k].item;
        snprintf(t.var_sys[k], 20, "%s", cfg_sstate[k].variable);
        t.sstate[k][0] = 0;
    }
    nom_init_stocke[0] = 0;
    return 1;
}

int desalloue_tampon_state_gfx(void)
{
    TAMPON_STATE_GFX& t = tampon_state_gfx;
    // Sizes come from the constants and not from the nb_ fields, which are still 0 when this is
    // called after a partly failed allocation.
    libere(t.bstate, NB_CFG_BSTATE);
    libere(t.istate, NB_CFG_ISTATE);
    libere(t.rstate, NB_CFG_RSTATE);
    libere(t.sstate, NB_CFG_SSTATE);
    libere(t.var_sys, NB_CFG_SSTATE);
    libere(t.index_bstate, NB_CFG_BSTATE);
    libere(t.index_istate, NB_CFG_ISTATE);
    libere(t.index_rstate, NB_CFG_RSTATE);
    libere(t.index_sstate, NB_CFG_SSTATE);
    t.nb_bstate = t.nb_istate = t.nb_rstate = t.nb_sstate = 0;
    return 1;
}

int transfert_state_vers_tampon_state_gfx(void)
{
    TAMPON_STATE_GFX& t = tampon_state_gfx;
    // Example of the indirection: slot 4 receives bstate[322]. What the buffer held before is
    // lost, so this call sets the values that a later cancel returns to.
    for (int k = 0; k < t.nb_bstate; ++k) t.bstate[k] = bstate[t.index_bstate[k]];
    for (int k = 0; k < t.nb_istate; ++k) t.istate[k] = istate[t.index_istate[k]];
    for (int k = 0; k < t.nb_rstate; ++k) t.rstate[k] = rstate[t.index_rstate[k]];
    for (int k = 0; k < t.nb_sstate; ++k) texte(t.sstate[k], sstate[t.index_sstate[k]]);
    return 0;
}

int transfert_tampon_state_gfx_vers_state(void)
{
    TAMPON_STATE_GFX& t = tampon_state_gfx;
    // The exact reverse: every configuration item of the state is overwritten, so edits made since
    // the last transfer in the other direction are undone.
    for (int k = 0; k < t.nb_bstate; ++k) bstate[t.index_bstate[k]] = t.bstate[k];
    for (int k = 0; k < t.nb_istate; ++k) istate[t.index_istate[k]] = t.istate[k];
    for (int k = 0; k < t.nb_rstate; ++k) rstate[t.index_rstate[k]] = t.rstate[k];
    for (int k = 0; k < t.nb_sstate; ++k) texte(sstate[t.index_sstate[k]], t.sstate[k]);
    return 0;
}

int state_de_config(int item, int genre)
{
    // genre is 0 for texts, 1 for bstate, 2 for istate and 3 for rstate. The result is a slot of
    // the buffer, or -1: item 345 with genre 2 gives 13, its rank in cfg_istate.
    switch (genre) {
    case 0:
        for (int k = 0; k < NB_CFG_SSTATE; ++k)
            if (cfg_sstate[k].item == item)
                return k;
        return -1;
    case 1: return index_de(cfg_bstate, NB_CFG_BSTATE, item);
    case 2: return index_de(cfg_istate, NB_CFG_ISTATE, item);
    case 3: return index_de(cfg_rstate, NB_CFG_RSTATE, item);
    default: return -1;
    }
}

int ecrit_fichier_config_nom(const char* repertoire, const char* nom)
{
    transfert_state_vers_tampon_state_gfx();
    int textes[NB_CFG_SSTATE];
    for (int k = 0; k < NB_CFG_SSTATE; ++k)
        textes[k] = cfg_sstate[k].item;
    // Local copies are handed to ecriture_state, so nothing it does with the lists can reach the
    // constant tables.
    int b[NB_CFG_BSTATE], i[NB_CFG_ISTATE], r[NB_CFG_RSTATE];
    memcpy(b, cfg_bstate, sizeof b);
    memcpy(i, cfg_istate, sizeof i);
    memcpy(r, cfg_rstate, sizeof r);
    const int resultat = ecriture_state(repertoire, nom, b, NB_CFG_BSTATE, i, NB_CFG_ISTATE, r,
                                        NB_CFG_RSTATE, textes, NB_CFG_SSTATE);
    // Saving under another name also rewrites DEFAULT.CFG. That call comes back here with
    // DEFAUT_CFG, and this test ends the recursion after one level; the result returned is that of
    // the named file.
    if (strcmp(nom, DEFAUT_CFG) != 0)
        ecrit_fichier_config();
    return resultat;
}

int ecrit_fichier_config(void) { return ecrit_fichier_config_nom(sstate[1], DEFAUT_CFG); }

int lit_fichier_config_nom(const char* repertoire, const char* nom, int mode)
{
    // Mode 1 reads the general state, mode 2 the directories, mode 3 item 345 alone. With another
    // mode nothing is read and 0 is returned, though the buffer is still refreshed.
    int resultat = 0;
    if (mode == 1) {
        resultat = lecture_state_general(0, repertoire, nom);
    } else if (mode == 2) {
        resultat = lecture_adresses_general(0, repertoire, nom);
    } else if (mode == 3) {
        int entier[] = {345};
        resultat = lecture_state_partiel(0, repertoire, nom, nullptr, 0, entier, 1, nullptr, 0,
                                         nullptr, 0);
    }
    if (mode == 1 || mode == 2)
        for (const auto& r : cfg_sstate)
            verifie_init_adresses(sstate[r.item], r.item);
    transfert_state_vers_tampon_state_gfx();
    // A named configuration is applied at once, and mise_a_jour_configuration then writes it as
    // DEFAULT.CFG. Reading DEFAULT.CFG itself just loads the values, so init_config does not
    // redraw windows through this path.
    if (strcmp(nom, DEFAUT_CFG) != 0)
        mise_a_jour_configuration();
    return resultat;
}

int lit_fichier_config(void) { return lit_fichier_config_nom(sstate[1], DEFAUT_CFG, 1); }

int init_config(void)
{
    lit_fichier_config();
    // Done after the reading, so that the number of windows in force follows the start-up number
    // found in the file.
    istate[IS_NB_FENETRES] = istate[IS_NB_FENETRES_DEMARRAGE];
    return 0;
}

int mise_a_jour_configuration(void)
{
    grx_affecte_cst_dc(istate[IS_DOUBLE_CLIC]);
    grx_reinit_double_clic();
    grx_affecte_zone_sensible_icone(istate[IS_ZONE_ICONES]);
    put_rap_dist_larg(rstate[RS_RAPPORT_DISTANCE_LARGEUR]);
    put_cte_croix(rstate[RS_CONSTANTE_CROIX]);
    affecte_cte_croix_crt(rstate[RS_CONSTANTE_CROIX]);
    put_rap_search(rstate[RS_RAPPORT_RECHERCHE] * grx_get_nbr_xpel_crt());
    // 285 is in cfg_rstate, so k is a valid slot (3) and needs no test; the buffer itself may not
    // be allocated, hence the test of its pointer.
    const int k = state_de_config(285, 3);
    if (tampon_state_gfx.rstate && rstate[RS_CACHE_AFFICHAGE_REGLAGE] != tampon_state_gfx.rstate[k])
        traite_bdd_dra(0, dernier_elt());
    // Must stay after the comparison above, which needs the former value still in the buffer.
    transfert_state_vers_tampon_state_gfx();
    // The window count, menu and redraw depend on reaffecte_attributs_graphiques returning 0; with
    // another result the values are still written to DEFAULT.CFG.
    if (reaffecte_attributs_graphiques() == 0) {
        istate[IS_NB_FENETRES] = istate[IS_NB_FENETRES_DEMARRAGE];
        init_menu_fenetres();
        redessine_toutes_fenetres();
    }
    return ecrit_fichier_config();
}

int maj_state_config(int genre, int item, int fenetre, int valeur, double reel, char* texte_saisi,
                     int silencieux, int*)
{
    // For these two kinds item designates a panel. On panels 178 and 160, genre 4 puts the buffer
    // back into the state and genre 6 takes the state into the buffer; other panels are left to
    // other handlers by returning 0.
    if (genre == 4 || genre == 6) {
        const int ref = reference_panel(item);
        if (ref != 178 && ref != 160)
            return 0;
        if (genre == 4)
            transfert_tampon_state_gfx_vers_state();
        else
            transfert_state_vers_tampon_state_gfx();
        return 1;
    }
    // Returning 0 means the item is not handled here, 1 that it is, even if its value is then
    // refused. Items 557 to 561 are commands that have no slot in the tables, so they are accepted
    // by number.
    const bool a_moi = (genre == 0 && state_de_config(item, 0) >= 0) ||
                       (genre == 1 && (state_de_config(item, 1) >= 0 || (item >= 557 && item <= 561))) ||
                       (genre == 2 && state_de_config(item, 2) >= 0) ||
                       (genre == 3 && state_de_config(item, 3) >= 0);
    if (!a_moi)
        return 0;
    // A silent call learns that the item is handled here, but nothing is changed.
    if (silencieux)
        return 1;
    switch (genre) {
    case 0: {
        char logique[TAILLE_NOM_FIC], physique[TAILLE_NOM_FIC];
        if (verif_dir_lp(texte_saisi, item, logique, physique) != 0) {
            dispe(81, 0, 0);
            return 1;
        }
        // The logical form of the directory is stored, not the physical one; on a refused
        // directory the function has already returned and the former text stands.
        texte(sstate[item], logique);
        if (item != 1 && item != 5 && item != 15 && item != 18 && item != 35) {
            reaffiche_un_item_panels(1, item);
            if (item == 4 || item == 17)
                pr_modif_path_usinage(item == 4 ? 0 : 1);
        }
        return 1;
    }
    case 1: {
        const struct {
            int item, code;
            int (*commande)(int, int);
            int32_t** drapeaux;
        } visus[] = {{86, 4, visugel, &gl}, {87, 5, visugei, &gi}, {88, 6, visudim, &di},
                     {89, 7, visuclf, &cl}, {322, 30091, visuaxe, &ax}};
        for (const auto& v : visus)
            if (v.item == item) {
                // These five items pass through bascule_visu_fenetres with their command, code and
                // flags, instead of being stored directly by the last branch below.
                bascule_visu_fenetres(v.commande, v.code, *v.drapeaux, item, fenetre, valeur, 0);
                reaffiche_un_item_panels(2, item);
                return 1;
            }
        if (item == 368) {
            bstate[BS_MESSAGE_PLEIN_ECRAN] = valeur;
            // Items 234 to 237 are active when the value is 0 and inactive otherwise.
            for (int i = 234; i <= 237; ++i)
                change_activite_un_item_panels(3, i, valeur ? 0 : 1);
        } else if (item == 376) {
            mise_a_jour_configuration();
            supprime_panel_ref(178);
        } else if (item == 557 || item == 559) {
            // Cancel: the buffer returns the values of the last transfer, the other panels are
            // redisplayed with them, then the panel is closed, 178 for item 557 and 160 for item
            // 559.
            transfert_tampon_state_gfx_vers_state();
            reaffiche_panels_sauf_listes();
            supprime_panel_ref(item == 557 ? 178 : 160);
        } else if (item == 558) {
            ecrit_fichier_config();
            supprime_panel_ref(160);
        } else if (item == 560 || item == 561) {
            fichier_config(item == 560 ? 0 : 1);
        } else {
            bstate[item] = valeur;
        }
        return 1;
    }
    case 2:
        switch (item) {
        case 59: case 60:
            istate[item] = valeur;
            break;
        // A value out of range is ignored without a message and the former one stays. The lower
        // bound is 1 here, 0 for the next group and 11 for item 242.
        case 234: case 235: case 238: case 345:
            if (valeur >= 1) istate[item] = valeur;
            break;
        case 236: case 237: case 239:
            if (valeur >= 0) istate[item] = valeur;
            break;
        case 242:
            if (valeur >= 11) istate[item] = valeur;
            break;
        // The size, 1 to 4, decides the icon width and height, so items 242 and 243 are recomputed
        // and shown again with it.
        case 244:
            if (valeur >= 1 && valeur <= 4) {
                istate[IS_TAILLE_ICONES] = valeur;
                calcule_taille_icone(valeur, &istate[IS_LARGEUR_ICONE], &istate[IS_HAUTEUR_ICONE]);
                reaffiche_un_item_panels(3, 242);
                reaffiche_un_item_panels(3, 243);
            }
            break;
        case 251:
            if (valeur >= 1) {
                istate[IS_VERSION_AFFICHEE] = valeur;
                // Item 60 follows through the general handler: version 2 gives 2, any other
                // accepted version gives 1, so 3 gives 1.
                maj_state_general(2, 60, 0, istate[IS_VERSION_AFFICHEE] == 2 ? 2 : 1, 0.0, nullptr, 0);
            }
            break;
        default:
            istate[item] = valeur;
        }
        return 1;
    case 3:
        // Item 225 must exceed tolC, 226 and 227 must be above zero, and 285 must also differ from
        // the present setting by more than tolC. A refused value leaves the state as it was and
        // still returns 1.
        if ((item == 225 && reel > tolC) || ((item == 226 || item == 227) && reel > 0) ||
            (item == 285 && reel > tolC && std::fabs(reel - rstate[RS_CACHE_AFFICHAGE_REGLAGE]) > tolC))
            rstate[item] = reel;
        return 1;
    }
    return 0;
}

// ---- Initialisation files.

int lit_init_nom(const char* repertoire, const char* nom)
{
    // Taken before the reading: prise_en_compte_init works from the differences between this memo
    // and the loaded state.
    const MemoInit m = memo_init();
    const int r = lecture_state_general(1, repertoire, nom);
    prise_en_compte_init(m);
    return r;
}

int lit_init(void) { return lit_init_nom(sstate[1], DEFAUT_INI); }

void stocke_nom_fichier_ini(const char* nom) { texte(nom_init_stocke, nom); }

int lecture_init_nom(const char* repertoire, const char* nom)
{
    // An empty name falls back on DEFAULT.INI and forgets the stored name. A name that fails the
    // file test loads nothing, but the tables below are still brought in line with the names now
    // in sstate.
    if (!nom[0]) {
        nom_init_stocke[0] = 0;
        lit_init();
    } else if (test_fic_zor(repertoire, nom, 2) == 0) {
        stocke_nom_fichier_ini(nom);
        lit_init_nom(repertoire, nom);
    }
    // The same rule serves each table that follows: no name gives the defaults, a readable file is
    // loaded, and a named file that cannot be read leaves the present table in place.
    if (!sstate[75][0]) {
        desalloue_materiau();
        alloue_materiau();
    } else if (lisible(49, 75)) {
        desalloue_materiau();
        alloue_materiau_nom(sstate[49], sstate[75]);
    }
    if (!sstate[76][0]) {
        desalloue_couches();
        alloue_couches();
    } else if (lisible(51, 76)) {
        lit_couches_nom(sstate[51], sstate[76]);
    }
    if (!sstate[77][0])
        lit_palette();
    else if (lisible(52, 77))
        lit_palette_nom(sstate[52], sstate[77]);
    // Both calls come after the palette is settled, whichever way it was loaded.
    grx_maj_palette_trace();
    grx_maj_palette_reserve();
    if (!sstate[94][0])
        alloue_equivalences();
    else if (lisible(93, 94))
        lit_equivalences_plotter(sstate[93], sstate[94]);
    for (int table = 1; table <= 3; ++table) {
        // Tables 1, 2 and 3 take their file names from items 96, 97 and 98, all in the directory
        // of item 50. Each name goes in the argument of its own table, so item 97 travels as the
        // second name.
        const int item = 95 + table;
        if (!sstate[item][0]) {
            alloue_tout_lwk(table);
        } else if (lisible(50, item)) {
            const char* vide = "";
            lit_tout_lwk_nom(table, sstate[50], table == 1 ? sstate[item] : vide,
                             table == 2 ? sstate[item] : vide, table == 3 ? sstate[item] : vide);
        }
    }
    reaffiche_panels_complets_occupations();
    return 0;
}

int lit_nom_fichier_ini(void)
{
    // A partial read: of all that DEFAULT.INI holds, just the text of item 95 is brought into the
    // state.
    int textes[] = {95};
    return lecture_state_partiel(0, sstate[1], DEFAUT_INI, nullptr, 0, nullptr, 0, nullptr, 0,
                                 textes, 1);
}

int lecture_init_stocke(void)
{
    lit_nom_fichier_ini();
    char nom[LONG_SSTATE];
    // A copy is passed on because loading the file may rewrite sstate[95], and the name must stay
    // stable meanwhile.
    strcpy(nom, sstate[95]);
    return lecture_init_nom(sstate[3], nom);
}

int ecrit_init_nom(const char* repertoire, const char* nom)
{
    // No item lists are given, unlike ecrit_fichier_config_nom, which names each item it wants
    // written.
    return ecriture_state(repertoire, nom, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
}

int ecrit_init(void)
{
    char garde[LONG_SSTATE];
    // sstate[95] is lent for the time of the writing: DEFAULT.INI records the name of the file
    // loaded last, if one is stored, and the caller's text is then put back.
    strcpy(garde, sstate[95]);
    if (nom_init_stocke[0])
        texte(sstate[95], nom_init_stocke);
    const int r = ecrit_init_nom(sstate[1], DEFAUT_INI);
    strcpy(sstate[95], garde);
    return r;
}

int ecriture_init_stocke(void)
{
    // Each table is saved under its own name when it has one; those running on defaults have no
    // file to update and are skipped.
    if (sstate[95][0]) ecrit_init_nom(sstate[3], sstate[95]);
    if (sstate[75][0]) ecrit_materiau_nom(sstate[49], sstate[75]);
    if (sstate[76][0]) ecrit_couches_nom(sstate[51], sstate[76]);
    if (sstate[77][0]) ecrit_palette_nom(sstate[52], sstate[77]);
    if (sstate[94][0]) ecrit_equivalences_plotter(sstate[93], sstate[94]);
    ecrit_tout_lwk_nom(sstate[50], sstate[96], sstate[97], sstate[98]);
    return 0;
}

int reinit_init_default(int, int)
{
    // Read first, because it may fill the file names that are cleared one by one below; done last,
    // it could bring them back.
    lit_init();
    sstate[95][0] = 0;
    desalloue_materiau();
    alloue_materiau();
    sstate[75][0] = 0;
    desalloue_couches();
    alloue_couches();
    sstate[76][0] = 0;
    alloue_palette();
    grx_maj_palette_trace();
    grx_maj_palette_reserve();
    sstate[77][0] = 0;
    alloue_equivalences();
    sstate[94][0] = 0;
    alloue_tout_lwk(0);
    reaffiche_panels_complets_occupations();
    return 0;
}

int memorise_noms_fichiers_ini(void)
{
    // The slot is kept between calls, so a second call replaces the remembered name without
    // allocating again.
    if (!noms_ini.sstate)
        noms_ini.sstate = alloue<char[80]>(1);
    if (!noms_ini.sstate)
        return 0;
    noms_ini.nb_sstate = 1;
    texte(noms_ini.sstate[0], sstate[95]);
    return 1;
}

int reinjecte_noms_fichiers_ini(void)
{
    // Without a remembered name sstate[95] is left alone. The slot is freed in either case, so a
    // name can be given back once.
    if (noms_ini.nb_sstate == 1 && noms_ini.sstate)
        texte(sstate[95], noms_ini.sstate[0]);
    libere(noms_ini.sstate, 1);
    noms_ini.nb_sstate = 0;
    return 1;
}

namespace {

// The settings files the start reads from the work directory and the end of work writes there,
// with the item of the installation's directory that ships the defaults of each.
const struct {
    const char* nom;
    // Item of sstate holding the installation's directory, used by ecarte_reglages_illisibles to
    // fetch a replacement.
    int repertoire;
} fichiers_reglages[] = {{"DEFAULT.INI", 3},  {"DEFAULT.MAT", 49}, {"DEFAULT.LAY", 51}, {"DEFAULT.COL", 52},
                         {"DEFAULT.EQU", 93}, {"DEFAULT.TTU", 50}, {"DEFAULT.CPO", 50}, {"DEFAULT.CAM", 50}};
// What the start set aside, and could not, in the work directory: said once the windows are
// up, in one box of 255 characters at most.
std::string repertoire_ecartes, reglages_ecartes, reglages_bloques;

// Every writer puts this header first and ends each line; a text file holds no control byte
// but the tab and the line ends.
bool reglage_entier(const std::string& o)
{
    // The length compared is sizeof less the final zero. An empty text already fails this
    // comparison, so o.back() is not reached on an empty string.
    static const char entete[] = "#  Fichier de type ";
    if (o.compare(0, sizeof entete - 1, entete) != 0 || o.back() != '\n')
        return false;
    // The bytes are read as unsigned: accented letters above 0x7f would be negative in a signed
    // char and would be taken for control bytes.
    for (unsigned char c : o)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f)
            return false;
    return true;
}

// The bytes of a regular file that can be opened; false otherwise.
bool octets_de(const char* adresse, std::string* o)
{
    // The error code form reports a failure through the result instead of throwing, so a missing
    // file or a directory simply gives false.
    std::error_code e;
    if (!std::filesystem::is_regular_file(adresse, e))
        return false;
    std::ifstream f(adresse, std::ios::binary);
    if (!f)
        return false;
    o->assign(std::istreambuf_iterator<char>(f), {});
    return true;
}

// The installation's copy of a settings file put in the place of the one set aside, when the
// installation ships a whole one (in the work directory itself there is none left).
void reprend_defaut(const char* adresse, const char* installation, const char* nom)
{
    char source[TAILLE_ADRESSE_FIC];
    // The installed copy passes the same test as the file it replaces. copy_file without options
    // refuses an existing target, so the damaged file must have been renamed before; a failed copy
    // is not reported and leaves the name free.
    std::string o;
    std::error_code e;
    if (compose_adresse_fichier(installation, nom, source) == 0 && octets_de(source, &o) && reglage_entier(o))
        std::filesystem::copy_file(source, adresse, e);
}

}  // namespace

int ecarte_reglages_illisibles(const char* repertoire)
{
    int n = 0;
    for (const auto& r : fichiers_reglages) {
        const char* nom = r.nom;
        char adresse[TAILLE_ADRESSE_FIC];
        std::string o;
        // A file that cannot be opened is left where it is: its reader says so.
        if (compose_adresse_fichier(repertoire, nom, adresse) != 0 || !octets_de(adresse, &o) || reglage_entier(o))
            continue;
        std::error_code e;
        // The content is kept under the new name, DEFAULT.INI becoming DEFAULT.INI.DAMAGED; a file
        // already bearing that name is replaced.
        std::filesystem::rename(adresse, std::string(adresse) + ".DAMAGED", e);
        if (!e)
            reprend_defaut(adresse, sstate[r.repertoire], nom);
        // A failed rename sends the name to the blocked list and the file stays in place, with no
        // default copied over it.
        std::string& liste = e ? reglages_bloques : reglages_ecartes;
        liste += std::string(liste.empty() ? "" : ", ") + nom;
        repertoire_ecartes = std::filesystem::path(adresse).parent_path().lexically_normal().string();
        // Counts the files really set aside; blocked ones appear in the message alone.
        n += e ? 0 : 1;
    }
    return n;
}

int dit_reglages_ecartes(void)
{
    // Nothing to say returns 0 and shows no box; 1 means that the box was shown.
    if (reglages_ecartes.empty() && reglages_bloques.empty())
        return 0;
    std::string t = repertoire_ecartes + " : ";
    if (!reglages_ecartes.empty())
        t += reglages_ecartes + " cannot be read whole (cut or damaged): kept beside as .DAMAGED, the defaults are used";
    if (!reglages_bloques.empty())
        t += std::string(reglages_ecartes.empty() ? "" : "; ") + reglages_bloques +
             " cannot be read whole and could not be set aside";
    // The message is already composed in t, so the lists can be emptied before it is shown, and a
    // later call does not repeat it.
    reglages_ecartes.clear();
    reglages_bloques.clear();
    disperr(t.c_str());
    return 1;
}
