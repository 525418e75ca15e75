// The panel state update: the no-change test, the chain of the families' state handlers and the
// general table of items with their limits and side effects.
#include "ba_maj.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "ap_svc.h"
#include "ba_cal.h"
#include "ba_cfg.h"
#include "ba_eta.h"
#include "ba_fic.h"
#include "ba_ini.h"
#include "ba_maj_svc.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "fi_abs.h"
#include "fi_sel.h"
#include "io_dev.h"
#include "io_fer.h"
#include "io_fme.h"
#include "io_fmn.h"
#include "x11_des.h"
#include "x11_ini.h"
#include "x11_lst.h"
#include "x11_sys.h"
#include "ge_blo.h"
#include "ge_ecr.h"
#include "ge_poi.h"
#include "zvacis.h"
#include "zvgda.h"
#include "zvlwk.h"
#include "zvob.h"
#include "zvco.h"
#include "zvogl.h"
#include "zvsu.h"

namespace {

// Redisplay kinds of the panels: one more than the kinds of a change.
enum { R_TEXTE = 1, R_DRAPEAU = 2, R_ENTIER = 3, R_REEL = 4 };

// One change; silencieux set while values are being loaded: then nothing is redisplayed or
// shown and no command starts.
struct Changement {
    // genre is 0 for a text, 1 for a flag, 2 for an integer and 3 for a real. Texts are read from
    // texte, flags and integers from valeur, reals from reel; the unused ones still travel along
    // to the families' handlers.
    int genre, item, fenetre, valeur;
    double reel;
    const char* texte;
    int silencieux;
    // Starts at 0 and becomes the return value of maj_state_general; handlers that do not set it
    // therefore answer 0.
    int resultat;
};

// famille is one of the R_ kinds, not a genre: passing genre itself would redisplay the item of
// the kind before. Code that has already returned on silencieux calls reaffiche_un_item_panels
// directly.
void reaffiche(const Changement& c, int famille, int item)
{
    if (!c.silencieux) reaffiche_un_item_panels(famille, item);
}

// Not filtered by silencieux: a loaded value must enable or grey its dependent items just as a
// typed one does.
void active(int famille, int item, bool oui) { change_activite_un_item_panels(famille, item, oui ? 1 : 0); }

// Texts keep at most 79 characters.
void stocke_texte(int item, const char* t)
{
    // A null text counts as empty. The length is bounded before the copy, so the final 0 lands
    // inside the entry even for a longer source.
    const size_t n = t ? strnlen(t, LONG_SSTATE - 1) : 0;
    // memmove rather than memcpy, because the source may itself be an entry of sstate, even the
    // same one.
    if (n) memmove(sstate[item], t, n);
    sstate[item][n] = 0;
}

// The index of the current piece, or every piece while loading.
void par_piece(double* table, double valeur, int silencieux)
{
    if (silencieux)
        for (int i = 0; i < NB_BDD; ++i) table[i] = valeur;
    else
        table[indpiece_bdd] = valeur;
}

// Unit factor of a length or dimension unit choice.
double facteur_unite(int choix)
{
    // Choices 1 and 9 are exceptions to the power of ten: 1 gives 1000 and 9 gives 1/25.4.
    // Otherwise choice 2 gives 1, 3 gives 0.1 and 5 gives 0.001. An extreme choice such as 400
    // makes pow infinite and the factor 0, which facteur_valable then refuses.
    if (choix == 1) return 1000.0;
    if (choix == 9) return 1.0 / 25.4;
    return 1.0 / std::pow(10.0, choix - 2);
}

// A unit choice whose factor is no usable number (0 or overflowing) is refused.
bool facteur_valable(double f) { return std::isfinite(f) && f > tolmC; }

void liste_rafraichie(int liste)
{
    // The list's state is brought up to date first, since the open list is refilled afterwards.
    maj_liste_state(liste);
    if (grx_test_liste_ouverte(liste)) grx_modif_items_liste(liste);
}

void selection_catalogue()
{
    bstate[BS_CATALOGUE_CHANGE] = 1;
    memo_select_fichier_catalog();
    liste_rafraichie(7);
}

void message_unite(const Changement& c, int numero)
{
    if (!c.silencieux && existe_elts_autres_que_vue()) dispe(numero, 0, 0);
}

// A font typed or chosen for text item 85 also goes to the selected attribute set.
void police_dans_le_jeu(const Changement& c)
{
    if (c.silencieux || !bstate[BS_COPIE_ATTRIBUTS_TEXTE]) return;
    // Items 19 and 20 are the two stored copies of text 85, as in the last row of attributs_texte.
    // Both are redisplayed, whichever one was written.
    stocke_texte(bstate[BS_ATTRIBUTS_JEU1] ? 19 : 20, sstate[85]);
    reaffiche_un_item_panels(R_TEXTE, 20);
    reaffiche_un_item_panels(R_TEXTE, 19);
    affiche_apercu_font();
}

// ---- Text items.

void supprime_blancs(char* t)
{
    // The end is trimmed first, so n is already the shortened length when the start is skipped.
    // For two blanks, "ab" and one blank, n goes from 5 to 4, d is 2 and three bytes move, the
    // final 0 included. A text of blanks gives n = 0 and d = 0 and stays empty.
    size_t n = strlen(t);
    while (n > 0 && isspace(static_cast<unsigned char>(t[n - 1]))) t[--n] = 0;
    size_t d = 0;
    while (t[d] && isspace(static_cast<unsigned char>(t[d]))) ++d;
    memmove(t, t + d, n - d + 1);
}

bool sans_extension(const char* nom)
{
    // The dot is looked for after the last slash, so a dot in a directory name does not count:
    // "a.b/c" has no extension, "a/b.c" has one.
    const char* fin = strrchr(nom, '/');
    return strchr(fin ? fin + 1 : nom, '.') == nullptr;
}

void texte_police(Changement& c)
{
    // The text is cut to LONG_SSTATE - 1 characters, which leaves eight spare bytes behind it when
    // verifie_extension works on v in place.
    char v[LONG_SSTATE + 8];
    snprintf(v, LONG_SSTATE, "%s", c.texte);
    supprime_blancs(v);
    // A name recognised as TrueType skips the file test. Another name must be found in the
    // directory held by text 33; otherwise the function returns before storing and the previous
    // font stays.
    if (!grx_verifie_truetype(v)) {
        char ext[] = "ASC";
        verifie_extension(ext, v);
        if (test_directorie(sstate[33]) != 0 || test_fic_zor(sstate[33], v, 2) != 0) {
            // While loading, the font is refused just the same, but without the message.
            if (!c.silencieux) dispe(387, 0, 0);
            return;
        }
    }
    stocke_texte(c.item, v);
    if (c.item == 85) police_dans_le_jeu(c);
}

void texte_catalogue(Changement& c)
{
    char v[LONG_SSTATE + 8];
    snprintf(v, LONG_SSTATE, "%s", c.texte);
    // The default extension of text 45 is added when the name is not empty and has none: with
    // "CAT" in text 45, "BOLT" becomes "BOLT.CAT". The remaining size of v bounds the addition.
    if (v[0] && sans_extension(v) && sstate[45][0]) {
        const size_t n = strlen(v);
        snprintf(v + n, sizeof v - n, ".%s", sstate[45]);
    }
    // A result of 0 or more counts as found: text 38 is emptied and 581 is answered. Otherwise the
    // typed name stays in text 38 and, unless it is empty, is either marked or answered with 581.
    if (verifie_selection_catalog(v) >= 0) {
        sstate[38][0] = 0;
        c.resultat = 581;
        if (grx_test_liste_ouverte(7)) grx_modif_items_liste(7);
        affiche_icone_catalog(0, 0);
    } else {
        stocke_texte(38, v);
        if (sstate[38][0]) {
            if (istate[IS_CATALOGUE_SELECTION_EXIGEE] == 1) {
                char marque[LONG_SSTATE + 4];
                snprintf(marque, sizeof marque, "%.76s ??", sstate[38]);
                stocke_texte(38, marque);
            } else
                c.resultat = 581;
        }
    }
    reaffiche_un_item_panels(R_TEXTE, 38);
}

void maj_texte(Changement& c)
{
    char nom[LONG_SSTATE];
    // The renaming functions work on this bounded copy and not on the caller's text.
    snprintf(nom, sizeof nom, "%s", c.texte);
    switch (c.item) {
    // These texts cannot be changed through this path: the change is dropped without a redisplay.
    case 0: case 8: case 30: case 31: case 39: case 58: case 80:
        return;
    case 10: case 41: case 36: case 101: case 102: case 103:
        if (!c.silencieux) stocke_texte(c.item, c.texte);
        return;
    case 14: case 19: case 20: case 40: case 85: case 86:
        texte_police(c);
        return;
    case 23:
        if (c.silencieux) return;
        stocke_texte(23, c.texte);
        bstate[BS_TEXTE_23_CHANGE] = 1;
        reaffiche_un_item_panels(R_TEXTE, 23);
        return;
    // Text 28 goes with number 10 and text 29 with 0, the same numbers that flags 219 and 273 pass
    // to suppression_planvue.
    case 28: case 29:
        if (!c.silencieux) change_nom_planvue(c.item == 28 ? 10 : 0, nom);
        return;
    case 54: case 55:
        if (!c.silencieux) change_nom_couche(c.item == 54 ? 1 : 2, nom);
        return;
    // 3, 4 and 22 are the list numbers that the buttons also pass to ajoute_supprime_materiau;
    // keep both places in step.
    case 56: case 57: case 107:
        if (!c.silencieux) change_nom_materiau(c.item == 56 ? 3 : c.item == 57 ? 4 : 22, nom);
        return;
    case 37:
        if (c.silencieux) return;
        bstate[BS_CATALOGUE_CHANGE] = 1;
        stocke_texte(37, c.texte);
        memo_select_fichier_catalog();
        liste_rafraichie(7);
        return;
    case 38:
        if (!c.silencieux) texte_catalogue(c);
        return;
    // Ordinary texts are stored even while loading; only the redisplay is held back, by reaffiche.
    default:
        stocke_texte(c.item, c.texte);
        reaffiche(c, R_TEXTE, c.item);
    }
}

// ---- Flags.

// The current text attributes and their two stored sets (flag 16 set: the first).
struct Attribut {
    // famille selects the table (istate, rstate, bstate or sstate) and the three others are
    // indexes into that same table, so a row cannot mix kinds.
    int famille, courant, jeu1, jeu2;
};
const Attribut attributs_texte[] = {
    {R_ENTIER, 21, 57, 58},   {R_ENTIER, 267, 70, 71}, {R_REEL, 38, 24, 27},   {R_REEL, 39, 25, 28},
    {R_REEL, 194, 26, 29},    {R_REEL, 195, 34, 35},   {R_DRAPEAU, 518, 519, 520}, {R_TEXTE, 85, 19, 20},
};

// de and vers are indexes in the table of a.famille. Swapping them reverses the copy:
// choisit_jeu_texte goes from a set to the current value, attribut_dans_le_jeu from the current
// value to a set.
void copie_attribut(const Attribut& a, int de, int vers)
{
    switch (a.famille) {
    case R_ENTIER: istate[vers] = istate[de]; break;
    case R_REEL: rstate[vers] = rstate[de]; break;
    case R_DRAPEAU: bstate[vers] = bstate[de]; break;
    default: stocke_texte(vers, sstate[de]);
    }
}

void choisit_jeu_texte(const Changement& c)
{
    // Reads flag 16 to pick the set, so the caller must store the flag first. The copy also runs
    // while loading; only the redisplay and the preview are skipped.
    for (const Attribut& a : attributs_texte) copie_attribut(a, bstate[BS_ATTRIBUTS_JEU1] ? a.jeu1 : a.jeu2, a.courant);
    if (c.silencieux) return;
    for (const Attribut& a : attributs_texte) reaffiche_un_item_panels(a.famille, a.courant);
    affiche_apercu_font();
}

// While flag 90 is set, a user change of a current text attribute also goes to the selected set.
void attribut_dans_le_jeu(const Changement& c, int famille, int courant)
{
    if (c.silencieux || !bstate[BS_COPIE_ATTRIBUTS_TEXTE]) return;
    for (const Attribut& a : attributs_texte)
        if (a.famille == famille && a.courant == courant) {
            // Only the selected set is written, the other keeps its value. A change of integer 21
            // with flag 16 set goes to integer 57, with flag 16 clear to integer 58.
            copie_attribut(a, courant, bstate[BS_ATTRIBUTS_JEU1] ? a.jeu1 : a.jeu2);
            reaffiche_un_item_panels(famille, a.jeu2);
            reaffiche_un_item_panels(famille, a.jeu1);
        }
}

// Flags whose value enables one coupled item.
struct Couple {
    int drapeau, famille, item;
};
// A flag may have several rows, one for each item it commands: flag 135 enables or greys reals
// 136, 137 and 138 together.
const Couple couples[] = {{11, R_DRAPEAU, 55}, {60, R_REEL, 33},  {64, R_REEL, 100},  {82, R_ENTIER, 95},
                          {125, R_REEL, 59},   {126, R_REEL, 69}, {507, R_DRAPEAU, 77}, {124, R_REEL, 154},
                          {124, R_REEL, 155},  {135, R_REEL, 136}, {135, R_REEL, 137}, {135, R_REEL, 138}};

bool drapeau_couple(const Changement& c)
{
    // The loop goes on after a match because of flags with several rows; stopping at the first
    // would leave real 155 out of step with flag 124.
    bool trouve = false;
    for (const Couple& k : couples)
        if (k.drapeau == c.item) {
            bstate[c.item] = c.valeur;
            active(k.famille, k.item, c.valeur != 0);
            trouve = true;
        }
    return trouve;
}

// A file chosen into text item `item`, looked for in the font directory.
int choix_fichier_police(int item, bool general)
{
    char ext[] = "ASC";
    int erreur = 0;
    const int r = general ? select_un_fic_general(0, 1, sstate[21], sstate[33], ext, sstate[item], &erreur)
                          : select_un_fic(0, sstate[21], sstate[33], ext, sstate[item], &erreur);
    reaffiche_un_item_panels(R_TEXTE, item);
    return r;
}

// Buttons: the flag is not stored; nothing runs while loading. false when the item is none.
bool bouton(Changement& c)
{
    const int i = c.item;
    // This list decides what counts as a button, and the chain below decides what it does. A new
    // button must be added to both: missing here, its flag would be stored like an ordinary one.
    if ((i >= 209 && i <= 218) || (i >= 220 && i <= 223) || i == 219 || i == 273 || i == 91 || i == 92 ||
        i == 271 || i == 459 || i == 460 || i == 461 || i == 508 || i == 527 || i == 106 || i == 195 ||
        (i >= 243 && i <= 246) || i == 248 || (i >= 249 && i <= 255) || (i >= 259 && i <= 267) ||
        (i >= 487 && i <= 489) || (i >= 530 && i <= 534) || i == 517 || i == 553 || i == 562 || i == 565) {
        // Answering true while loading matters: with false, maj_drapeau would go on and store the
        // button's flag.
        if (c.silencieux) return true;
    } else {
        return false;
    }
    if (i == 91 || i == 92) choix_fichier_police(i == 91 ? 40 : 86, false);
    else if (i == 460 || i == 461) choix_fichier_police(i == 460 ? 19 : 20, false);
    else if (i == 271) choix_fichier_police(14, true);
    else if (i == 459) {
        // The font goes to the selected set when the choice answers 1; with another answer the set
        // is left alone.
        if (choix_fichier_police(85, true) == 1) police_dans_le_jeu(c);
    } else if (i == 508) {
        grx_select_font_truetype(sstate[85]);
        if (bstate[BS_COPIE_ATTRIBUTS_TEXTE]) {
            stocke_texte(bstate[BS_ATTRIBUTS_JEU1] ? 19 : 20, sstate[85]);
            supprime_panel_ref(282);
            reaffiche_un_item_panels(R_TEXTE, 20);
            reaffiche_un_item_panels(R_TEXTE, 19);
        }
    } else if (i == 527) grx_select_font_truetype(sstate[14]);
    else if (i == 106) affiche_icone_catalog(1, 0);
    else if (i == 195) inverse_affiche_etat_a_t();
    else if (i == 209 || i == 210 || i == 212 || i == 213)
        inverse_vis_rec_couche(i < 212 ? 1 : 2, (i == 210 || i == 213) ? 1 : 0);
    else if (i == 211 || i == 214) inverse_vis_rec_couche(1, i == 211 ? 2 : 3);
    else if (i >= 215 && i <= 218) ajoute_supprime_couche(i <= 216 ? 1 : 2, (i == 216 || i == 218) ? 1 : 0);
    else if (i == 219 || i == 273) suppression_planvue(i == 219 ? 10 : 0);
    else if (i >= 220 && i <= 223) inverse_vis_rec_planvue(i - 220);
    else if (i == 243 || i == 244 || i == 245 || i == 248) inverse_vis_rec_materiau(i == 248 ? 3 : i - 243);
    else if (i == 246) valide_materiau();
    else if ((i >= 249 && i <= 252) || (i >= 530 && i <= 534)) {
        // 249 and 250 give list 3, 251 and 252 list 4, 530 and 531 list 22, and 532 to 534 list
        // 23. The operation is 2 for 532, 1 for 250, 252, 531 and 534, and 0 for the rest.
        const int liste = i <= 250 ? 3 : i <= 252 ? 4 : i <= 531 ? 22 : 23;
        const int op = i == 532 ? 2 : (i == 250 || i == 252 || i == 531 || i == 534) ? 1 : 0;
        ajoute_supprime_materiau(liste, op);
    } else if (i >= 253 && i <= 255) fichier_materiaux(i - 253);
    else if (i >= 259 && i <= 261) fichier_couches(i - 259);
    else if (i >= 262 && i <= 264) fichier_couleurs(i - 262);
    else if (i >= 265 && i <= 267) fichier_init(i - 265);
    else if (i >= 487 && i <= 489) fichier_equivalences(i - 487);
    else if (i == 517) edite_texte_bloc();
    else if (i == 553) import_texte_bloc();
    else if (i == 562) {
        // One button empties texts 24 to 26 and zeroes reals 73 and 74, redisplaying each, since
        // these writes bypass maj_state_general.
        for (int t : {24, 25, 26}) {
            sstate[t][0] = 0;
            reaffiche_un_item_panels(R_TEXTE, t);
        }
        for (int r : {73, 74}) {
            rstate[r] = 0.0;
            reaffiche_un_item_panels(R_REEL, r);
        }
    } else if (i == 565) {
        // The current piece is read before choix_altitude runs, so a 0 answer gives back the
        // number that was current before the choice.
        const int courant = get_nofo_courant();
        const int r = choix_altitude(30030, c.fenetre);
        c.resultat = r ? r : courant;
    }
    return true;
}

void maj_drapeau(Changement& c)
{
    const int i = c.item, v = c.valeur;
    if (i == 1 || i == 19 || (i >= 107 && i <= 109) || (i >= 145 && i <= 149) || i == 187 || i == 247) return;
    // Buttons and coupled flags are finished here and never reach the switch; a case added below
    // for one of them would not run.
    if (bouton(c) || drapeau_couple(c)) return;
    switch (i) {
    case 13:
        if (c.silencieux) return;
        bstate[BS_AFFICHAGE_COORDONNEES] = v;
        affiche_cache_xy(v);
        return;
    case 16:
        // Stored before the call, because choisit_jeu_texte reads this flag to know which set to
        // load.
        bstate[BS_ATTRIBUTS_JEU1] = v;
        choisit_jeu_texte(c);
        return;
    case 20:
        bstate[BS_CACHE_AFFICHAGE] = v;
        if (!c.silencieux) v ? cree_bdd_dra() : supp_bdd_dra();
        return;
    case 23:
        bstate[BS_STOPTRAJET] = v;
        return;
    case 40:
        bstate[BS_ALTITUDE] = v;
        if (!c.silencieux) valide_texte_altitude(v);
        return;
    case 72:
        bstate[BS_LARGEUR_BLOC_UNIQUE] = v;
        // Real 68 and the pair 47 and 60 exclude each other: setting the flag enables the first
        // and greys the two others, clearing it does the reverse.
        active(R_REEL, 68, v != 0);
        active(R_REEL, 47, v == 0);
        active(R_REEL, 60, v == 0);
        return;
    case 363:
        // The three flags take the same value together, and flags 62 and 63 can be edited only
        // while it is not zero.
        bstate[BS_COTE_TRAIT_BIT1] = bstate[BS_COTE_TRAIT_BIT2] = bstate[BS_COTE_TRAIT_BIT1_ET_2] = v;
        active(R_DRAPEAU, 62, v != 0);
        active(R_DRAPEAU, 63, v != 0);
        reaffiche(c, R_DRAPEAU, 62);
        reaffiche(c, R_DRAPEAU, 63);
        return;
    case 462:
        bstate[BS_MAJUSCULES_TEXTE_23] = v;
        // The text is converted in place, so clearing the flag puts it all in lower case and does
        // not bring back the typed mix. The unsigned char casts keep accented characters within
        // what toupper and tolower accept.
        for (char* p = sstate[23]; *p; ++p)
            *p = char(v ? toupper(static_cast<unsigned char>(*p)) : tolower(static_cast<unsigned char>(*p)));
        bstate[BS_TEXTE_23_CHANGE] = 1;
        reaffiche(c, R_TEXTE, 23);
        return;
    case 224: case 225: case 226:
        // The flag is not stored here: the helper sets it, clears its neighbours and puts 1, 2 or
        // 3 in integer 80. Clearing the flag that is set has no effect, so the group keeps its
        // choice.
        traite_booleen_like_entier(i, 224, 3, 80);
        return;
    case 268: case 269: case 270:
        if (c.silencieux) return;
        bstate[i] = v;
        reaffiche_un_item_panels(R_DRAPEAU, i);
        c.resultat = 73;
        return;
    case 484: case 485:
        if (c.silencieux) return;
        bstate[i] = v;
        redessine_toutes_fenetres();
        return;
    case 498:
        if (!c.silencieux) bstate[BS_PIECE_MODIFIEE] = v;
        return;
    case 535:
        if (c.silencieux) return;
        bstate[BS_TRI_ALPHA_MATERIAUX] = v;
        tri_alpha_index_composite();
        liste_rafraichie(22);
        return;
    default:
        if (i >= 233 && i <= 242) {
            // v is not passed on: the helper inverts the stored flag. This matches a 0 or 1
            // request because sans_changement has already stopped a value equal to the stored one.
            combine_booleen_like_entier(i, 233, 160);
            return;
        }
        bstate[i] = v;
        reaffiche(c, R_DRAPEAU, i);
    }
}

// ---- Integers.

void unite_longueur(const Changement& c)
{
    const double f = facteur_unite(c.valeur);
    if (!facteur_valable(f)) return;
    // While loading, only the choice is recorded; the factors in rstate and in the tables by piece
    // keep their values.
    istate[IS_UNITE_DEMANDEE] = c.valeur;
    if (c.silencieux) return;
    rstate[RS_COEF_UNITE] = f;
    coef_bdd_uni_gen[indpiece_bdd] = f;
    reaffiche_un_item_panels(R_REEL, 9);
    message_unite(c, 412);
    // The dimension unit follows the length unit: factor, table by piece and choice are all
    // copied, so choice 5 leaves 0.001 in both factors. unite_cote changes the dimension side
    // alone.
    rstate[RS_COEF_DIMENSION] = rstate[RS_COEF_UNITE];
    coef_bdd_dim_gen[indpiece_bdd] = rstate[RS_COEF_DIMENSION];
    istate[IS_UNITE_PIECE] = istate[IS_UNITE_DEMANDEE];
    reaffiche_un_item_panels(R_REEL, 10);
    reaffiche_un_item_panels(R_ENTIER, 183);
    gd_maj_dim_fmt_papier(c.silencieux);
}

void unite_cote(const Changement& c)
{
    const double f = facteur_unite(c.valeur);
    if (!facteur_valable(f)) return;
    istate[IS_UNITE_PIECE] = c.valeur;
    rstate[RS_COEF_DIMENSION] = f;
    // Unlike unite_longueur, this also writes the factor while loading, and then for every piece.
    par_piece(coef_bdd_dim_gen, f, c.silencieux);
    reaffiche(c, R_REEL, 10);
    message_unite(c, 413);
}

void systeme_unites(const Changement& c)
{
    istate[IS_UNITES_NOMBRES] = c.valeur;
    const bool metrique = c.valeur == 1;
    char* t = const_cast<char*>(c.texte);
    // The dependent integers go back through the whole chain, so their own limits and side effects
    // apply. Metric asks for choice 2, a factor of 1, and the other systems for choice 9, a factor
    // of 1/25.4. Their results are not passed on to c.resultat.
    maj_state_general(2, 182, c.fenetre, metrique ? 2 : 9, c.reel, t, c.silencieux);
    active(R_ENTIER, 182, metrique);
    active(R_REEL, 9, metrique);
    active(R_REEL, 10, metrique);
    // Integer 66 in turn decides whether integers 68 and 183 are enabled, so this call does more
    // than store a notation.
    maj_state_general(2, 66, c.fenetre, metrique ? 1 : 2, c.reel, t, c.silencieux);
    maj_state_general(2, 60, c.fenetre, metrique ? 1 : 2, c.reel, t, c.silencieux);
    if (c.silencieux) return;
    force_reaffiche_altitude();
    reaffiche_un_item_panels(R_REEL, 2);
}

void fenetre_active(const Changement& c)
{
    // ordfen is used from index 1, the front being the active window. The second bound protects
    // the array if the window count is larger.
    for (int k = 1; k <= istate[IS_NB_FENETRES] && k < NB_FENETRES_STATE; ++k)
        if (ordfen[k] == c.valeur) {
            // Moves the window to the front and keeps the order of the others; it must run from k
            // downwards or entries would be overwritten. With 4, 2, 7 and window 7 chosen, k is 3
            // and the order becomes 7, 4, 2.
            for (int j = k; j > 1; --j) ordfen[j] = ordfen[j - 1];
            ordfen[1] = c.valeur;
            istate[IS_FENETRE_ACTIVE] = c.valeur;
            reaffiche_panels_complets_occupations();
            break;
        }
    // Runs even when the window was not found, so that the panel shows the stored value again.
    reaffiche_un_item_panels(R_ENTIER, 159);
    raj_mosaique_couches();
}

void maj_entier(Changement& c)
{
    const int i = c.item, v = c.valeur;
    // These integers are not changed from here; the change is dropped with result 0.
    if (i == 5 || i == 7 || i == 8 || i == 40 || (i >= 75 && i <= 79) || (i >= 161 && i <= 179) || i == 306)
        return;
    switch (i) {
    case 1:
        if (!c.silencieux && v >= 0) istate[IS_MODE_TRACE] = v;
        return;
    case 2: {
        const int reserve = grx_recup_max_couleur_reserve();
        // Accepts the trace colours, which follow the reserved ones: with 16 reserved and 200 for
        // tracing, 16 to 215. The redisplay below also follows a refusal and so puts the kept
        // colour back.
        if (v >= reserve && v < reserve + grx_recup_max_couleur_trace()) istate[IS_COULEUR] = v;
        if (!c.silencieux) reaffiche_couleur_trait();
        return;
    }
    case 11: case 84: case 90: case 111: case 181: case 233:
        if (!c.silencieux) istate[i] = v;
        return;
    case 12: case 13: case 14: case 20:
        if (v >= 0) istate[i] = v;
        return;
    case 18:
        if (v >= 0 && v < 7) istate[IS_DECIMALES_COTE] = v;
        return;
    case 21: case 57: case 58:
        istate[i] = v;
        // 57 and 58 are the stored sets of integer 21, so copying applies to 21 alone.
        if (i == 21) attribut_dans_le_jeu(c, R_ENTIER, 21);
        return;
    case 267:
        istate[IS_CADRE_TEXTE] = v;
        attribut_dans_le_jeu(c, R_ENTIER, 267);
        return;
    case 26:
        if (c.silencieux || v < 2) return;
        // The value holds only for the command run below: it is stored, the point, segment or
        // curve creation reads its state, then it returns to 1. Values under 2 are refused above.
        istate[IS_ENTREE_SPLINE] = v;
        reaffiche_un_item_panels(R_ENTIER, 26);
        if (istate[IS_COMMANDE_CREATION] == 1) c.resultat = pointgeom(0, 0);
        else if (istate[IS_COMMANDE_CREATION] == 2) c.resultat = segmentgeom(0, 0);
        else if (istate[IS_COMMANDE_CREATION] == 3) c.resultat = cree_courbe(20023, 0);
        istate[IS_ENTREE_SPLINE] = 1;
        reaffiche_un_item_panels(R_ENTIER, 26);
        return;
    case 29: case 30: case 31: case 32: case 33: case 95:
        if (v >= 1) istate[i] = v;
        return;
    case 35:
        // Plan numbers start at 1 and the upper limit is asked for at each change, since it is not
        // a constant here.
        if (!c.silencieux && v >= 1 && v <= lit_max_pla()) maj_nom_plan_actif(v);
        return;
    case 45: case 46:
        istate[i] = v;
        if (!c.silencieux) selection_catalogue();
        return;
    case 66:
        istate[IS_GENRE_NOTATION_COTE] = v;
        active(R_ENTIER, 68, v == 2);
        active(R_ENTIER, 183, v != 2);
        return;
    case 92:
        istate[IS_DIAMETRE_OU_RAYON_COTE] = v;
        active(R_DRAPEAU, 68, v != 2);
        return;
    case 67:
        if (!c.silencieux && v >= 0 && v < 256) maj_nom_couche_active(v);
        return;
    case 74:
        if (!c.silencieux && v >= 1 && v < 8160) maj_nom_materiau_actif(v);
        return;
    case 102:
        // Window 0 and numbers beyond the table are refused before ba is indexed. The stored value
        // is one less than the choice: 3 gives 2.
        if (c.fenetre > 0 && c.fenetre < NB_FENETRES_STATE) {
            istate[IS_BA_FENETRE] = v;
            ba[c.fenetre] = v - 1;
        }
        return;
    case 107:
        istate[IS_DISPOSITION_VUES] = v;
        if (c.silencieux) return;
        // The window plan is rebuilt before the redraw, which would otherwise use the previous
        // layout.
        cree_plan_fen();
        redessine_toutes_fenetres();
        return;
    case 128:
        if (c.silencieux || v == istate[IS_BDD_FENETRE]) return;
        traite_fenetre_bdd_quelconque(v - 1);
        c.resultat = 17;
        return;
    case 130:
        istate[IS_TYPE_HACHURE] = v;
        // Type 1 enables reals 131 and 132, type 2 none of the four items, type 3 reals 132 and
        // 133 and integer 131. Another type is stored but leaves the items as they were.
        if (v >= 1 && v <= 3) {
            active(R_REEL, 131, v == 1);
            active(R_REEL, 132, v != 2);
            active(R_REEL, 133, v == 3);
            active(R_ENTIER, 131, v == 3);
        }
        return;
    case 131:
        // A refused value is followed by a redisplay, so that the panel returns to the character
        // kept in the state.
        if (v >= 1 && v < 256) istate[IS_CARACTERE_HACHURE] = v;
        else reaffiche(c, R_ENTIER, 131);
        return;
    case 132:
        systeme_unites(c);
        return;
    case 136:
        istate[IS_MODE_DEFORMATION] = v;
        active(R_DRAPEAU, 125, v != 3);
        active(R_REEL, 59, v != 3);
        return;
    case 140: {
        istate[IS_CHOIX_TRAVAIL] = v;
        // Turns the choice into the working kind: 1 and 2 are unchanged, 3 gives 6, 4 gives 7 and
        // 5 gives 3.
        static const int travail[] = {1, 2, 6, 7, 3};
        const int avant = istate[IS_GENRE_TRAVAIL];
        if (v >= 1 && v <= 5) istate[IS_GENRE_TRAVAIL] = travail[v - 1];
        // Compares kinds, not choices: a choice outside 1 to 5 leaves the kind alone, and no
        // window is then rebuilt or redrawn.
        if (c.silencieux || istate[IS_GENRE_TRAVAIL] == avant) return;
        cree_plan_fen();
        change_type_version();
        redessine_toutes_fenetres();
        return;
    }
    case 141: {
        istate[IS_GENRE_POINTS_FICHIER] = v;
        // One row for each choice, one column for each of reals 147 to 150. Choice 4, "0011",
        // enables 149 and 150 and greys 147 and 148.
        static const char actifs[9][5] = {"1000", "0100", "0010", "0011", "1010",
                                          "0110", "1001", "0101", "0011"};
        if (v >= 1 && v <= 9)
            for (int k = 0; k < 4; ++k) active(R_REEL, 147 + k, actifs[v - 1][k] == '1');
        return;
    }
    case 150: case 152: case 153:
        // Choice 1 does nothing, and choices 2, 3 and 4 become operations 0, 1 and 2, as with the
        // matching buttons. The choice is not stored, so the same operation can be asked for
        // again.
        if (c.silencieux || v == 1) return;
        if (i == 150) fichier_materiaux(v - 2);
        else if (i == 152) fichier_couches(v - 2);
        else fichier_couleurs(v - 2);
        return;
    case 159:
        if (!c.silencieux) fenetre_active(c);
        return;
    case 182:
        // Choice 10 is ignored before facteur_unite, which would otherwise turn it into a factor
        // of 1e-8.
        if (v != 10) unite_longueur(c);
        return;
    case 183:
        if (v != 10) unite_cote(c);
        return;
    case 315:
        istate[IS_JUSTIFICATION_COTE_PROFIL] = v;
        // Goes through the general handler so that integer 98 gets its usual treatment; it
        // receives 1 when the choice is 1 and 5 otherwise.
        maj_state_general(2, 98, c.fenetre, v == 1 ? 1 : 5, c.reel, const_cast<char*>(c.texte), c.silencieux);
        return;
    default:
        istate[i] = v;
        reaffiche(c, R_ENTIER, i);
    }
}

// ---- Reals.

void zoom_change(const Changement& c)
{
    // The caller has already checked the bounds against each other. The zoom is memorised before
    // the windows are redrawn.
    rstate[c.item] = c.reel;
    if (c.silencieux) return;
    def_memo_zoom();
    redessine_toutes_fenetres();
}

void facteur_unite_piece(const Changement& c)
{
    rstate[RS_COEF_UNITE] = c.reel;
    par_piece(coef_bdd_uni_gen, c.reel, c.silencieux);
    // A typed length factor also becomes the dimension factor, as in unite_longueur.
    rstate[RS_COEF_DIMENSION] = c.reel;
    par_piece(coef_bdd_dim_gen, c.reel, c.silencieux);
    // The reverse of facteur_unite: the factor is known and the unit choice is deduced from it, so
    // that integers 182 and 183 agree with reals 9 and 10.
    istate[IS_UNITE_DEMANDEE] = maj_balance_unite(rstate[RS_COEF_UNITE]);
    istate[IS_UNITE_PIECE] = istate[IS_UNITE_DEMANDEE];
    reaffiche(c, R_ENTIER, 182);
    reaffiche(c, R_ENTIER, 183);
    gd_maj_dim_fmt_papier(c.silencieux);
    message_unite(c, 412);
}

void maj_reel(Changement& c)
{
    const int i = c.item;
    const double v = c.reel;
    switch (i) {
    case 318:
        return;
    case 1: case 3: case 23: case 33: case 40: case 53: case 60: case 70: case 71: case 131: case 133:
    case 338:
        // A value at or below the tolerance is dropped silently and the former one stays. tolC is
        // the current tolerance, so this limit moves with real 4.
        if (v > tolC) rstate[i] = v;
        return;
    case 12: case 25: case 28: case 39: case 278:
        if (v <= tolC) return;
        rstate[i] = v;
        if (i == 39) attribut_dans_le_jeu(c, R_REEL, 39);
        return;
    case 24: case 27: case 38: case 277:
        if (v <= tolmC) return;
        rstate[i] = v;
        if (i == 38) attribut_dans_le_jeu(c, R_REEL, 38);
        return;
    case 20: case 34: case 35: case 195:
        // Both ends, -70 and 70, are accepted. 34 and 35 are the stored sets of real 195, which
        // alone is copied into a set.
        if (v < -70 || v > 70) return;
        rstate[i] = v;
        if (i == 195) attribut_dans_le_jeu(c, R_REEL, 195);
        return;
    case 194:
        rstate[RS_TEXTE_REEL_194] = v;
        attribut_dans_le_jeu(c, R_REEL, 194);
        return;
    case 2:
        // Both copies of the altitude must change together.
        if (!c.silencieux) rstate[RS_ALTITUDE] = rstate[RS_ALTITUDE_COPIE] = v;
        return;
    case 4:
        // Both limits are excluded: 0.01 is accepted, 0.5 and 1e-8 are not.
        if (v <= 1e-8 || v >= 0.5) return;
        rstate[RS_TOLERANCE] = v;
        par_piece(tolc_bdd_uni_gen, v, c.silencieux);
        // tolC is the global that the other cases compare with, so a new tolerance takes effect
        // from the next change on. The modeller is told only outside loading.
        tolC = v;
        if (!c.silencieux) init_tol_acis(v);
        return;
    case 5: case 7:
        // Reals 5 and 6, and 7 and 8, form lower and upper bounds. Each is accepted only if it
        // stays strictly on its side of the other, so an interval can be neither empty nor
        // reversed.
        if (v < rstate[i + 1]) zoom_change(c);
        return;
    case 6: case 8:
        if (v > rstate[i - 1]) zoom_change(c);
        return;
    case 9:
        if (v > tolmC) facteur_unite_piece(c);
        return;
    case 10:
        if (v <= tolmC) return;
        rstate[RS_COEF_DIMENSION] = v;
        par_piece(coef_bdd_dim_gen, v, c.silencieux);
        istate[IS_UNITE_PIECE] = maj_balance_unite(rstate[RS_COEF_DIMENSION]);
        reaffiche(c, R_ENTIER, 183);
        message_unite(c, 413);
        return;
    case 11:
        if (v <= tolmC) return;
        rstate[RS_HAUTEUR_TEXTE_COTE] = v;
        // An offset of 0 is kept at 0; otherwise it follows the height at 0.4 of it, so a height
        // of 5 gives 2.
        if (rstate[RS_DECALAGE_TEXTE_COTE] != 0) {
            rstate[RS_DECALAGE_TEXTE_COTE] = 0.4 * v;
            reaffiche(c, R_REEL, 15);
        }
        return;
    case 22:
        if (v >= 0 && v <= 1) rstate[RS_COEFF_CONICITE] = v;
        return;
    case 30: case 31: case 45: case 46: case 101: case 102: case 104: case 105:
        if (!c.silencieux) rstate[i] = v;
        return;
    case 47:
        if (v > tolC) rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = v;
        return;
    case 48:
        rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = v;
        return;
    case 65:
        if (v > tolmC && v < 100 - tolmC) rstate[RS_POURCENT_POINT] = v;
        return;
    case 68:
        if (v >= 0) rstate[RS_LARGEUR_BLOC_UNIQUE] = v;
        return;
    case 85:
        if (v > tolC) rstate[RS_FACTEUR_ECHELLE_X] = rstate[RS_FACTEUR_ECHELLE_Y] = rstate[RS_FACTEUR_ECHELLE_Z] = v;
        return;
    case 86: case 87: case 139: case 150:
        // Zero is accepted, with a margin of tolC for rounding, so a very slightly negative value
        // can be stored as it is.
        if (v > -tolC) rstate[i] = v;
        return;
    case 110: case 111: case 112:
        if (c.silencieux || v <= tolC) return;
        rstate[i] = v;
        valide_materiau();
        return;
    case 123:
        if (c.fenetre > 0 && c.fenetre < NB_FENETRES_STATE) {
            rstate[RS_AL_FENETRE] = v;
            al[c.fenetre] = v;
        }
        return;
    case 134:
        // A clearly negative offset is brought to 0 rather than refused; one within tolC of zero
        // is stored unchanged.
        rstate[RS_DECALAGE_PROFIL_PARALLELE] = v < -tolC ? 0.0 : v;
        return;
    case 147:
        // Accepts -90 to 90 with a margin of tolC, so an exact right angle passes.
        if (std::fabs(v) - 90 < tolC) rstate[RS_PENTE_POINT_ALTITUDE] = v;
        return;
    case 293:
        // The state and the global epsuv must stay equal, since case 294 compares with the global.
        if (v > tolmC && v < 0.5) rstate[RS_EPSUV] = epsuv = v;
        return;
    case 294:
        // The step may not be smaller than epsuv; tolmC leaves room for a step meant to equal it.
        if (v > epsuv - tolmC && v < 0.5) rstate[RS_PAS_BALAYAGE_UV] = v;
        return;
    case 313:
        if (v > tolC && v < 0.5) rstate[RS_TOLERANCE_DISCONTINUITE] = v;
        return;
    case 320:
        // A loaded grid angle is not kept: loading always puts 0.
        rstate[RS_ANGLE_GRILLE_RETICULAIRE] = c.silencieux ? 0.0 : v;
        return;
    default:
        // No range applies here, but infinite and undefined values were already refused by
        // maj_state_general.
        rstate[i] = v;
        reaffiche(c, R_REEL, i);
    }
}

// ---- The chain.

bool hors_blocs(int genre, int item)
{
    // The limits are in the order of genre. A genre outside 0 to 3 is not refused: it goes on to
    // the families' handlers and, if none takes it, ends with result 0.
    const int limites[] = {NB_MAJ_SSTATE, NB_MAJ_BSTATE, NB_MAJ_ISTATE, NB_MAJ_RSTATE};
    return genre >= 0 && genre <= 3 && (item < 0 || item >= limites[genre]);
}

bool sans_changement(const Changement& c)
{
    // Indexes the state tables without a check, so hors_blocs must have run first. Two reals
    // closer than tolmC count as equal, and such a small change is dropped.
    switch (c.genre) {
    case 0: return strcmp(c.texte, sstate[c.item]) == 0;
    case 1: return c.valeur == bstate[c.item];
    case 2: return c.valeur == istate[c.item];
    case 3: return std::fabs(rstate[c.item] - c.reel) < tolmC;
    }
    return false;
}

// Offers the change to the families' handlers in their fixed order: true when one took it.
bool specialises(Changement& c, char* texte)
{
    // The first handler that answers non-zero ends the search, so moving one in the order can
    // change who treats an item that two of them accept.
    const int g = c.genre, i = c.item, v = c.valeur, s = c.silencieux;
    const double r = c.reel;
    int* res = &c.resultat;
    using Gestionnaire = int (*)(int, int, int, double, char*, int, int*);
    if (maj_state_config(g, i, c.fenetre, v, r, texte, s, res)) return true;
    if (pr_maj_state_usinage(g, i, v, r, texte, s, res) || us_maj_state_gamme(g, i, v, r, texte, s, res))
        return true;
    // These three receive no result pointer, so a change they take answers 0.
    if (lwk_maj_state(g, i, v, r, texte, s) || acis_maj_state(g, i, v, r, texte, s) ||
        ogl_maj_state(g, i, v, r, texte, s))
        return true;
    static const Gestionnaire avant_fca[] = {maj_state_manipulation, maj_state_conge, maj_state_chanfrein,
                                             maj_state_rect_oblo,    maj_state_cercle_arc, maj_state_droite};
    for (Gestionnaire f : avant_fca)
        if (f(g, i, v, r, texte, s, res)) return true;
    // Called apart because its arguments differ: silent comes before the real, and there is one
    // more pointer. It keeps its place between the two tables.
    if (maj_state_fca(g, i, v, s, r, texte, nullptr, res)) return true;
    static const Gestionnaire apres_fca[] = {
        maj_state_plan,      maj_state_courbe,      maj_state_surfaces,   maj_state_prof_s_prof,
        ge_maj_state_gear,   maj_state_couleur,     maj_state_equi_plot,  maj_state_modif_plot,
        maj_state_escalier,  maj_state_depouille,   maj_state_apercu_font, maj_state_gdao,
        maj_state_ouv_hui_sym, maj_state_simulation, maj_state_ginters};
    for (Gestionnaire f : apres_fca)
        if (f(g, i, v, r, texte, s, res)) return true;
    return false;
}

}  // namespace

int maj_state_general(int genre, int item, int fenetre, int valeur, double reel, char* texte,
                      int silencieux)
{
    // Items outside the blocks and values that are no number are refused before anything reads
    // them.
    if (hors_blocs(genre, item) || (genre == 3 && !std::isfinite(reel))) return 0;
    // Stands in for a null text, so that strcmp and the handlers always get a valid, writable
    // string.
    char vide[1] = "";
    Changement c{genre, item, fenetre, valeur, reel, texte ? texte : vide, silencieux, 0};
    // An unchanged value has no effect at all, not even a redisplay. Buttons can still be pressed
    // repeatedly with 1, because their flag is not stored.
    if (sans_changement(c)) return 0;
    if (specialises(c, texte ? texte : vide)) return c.resultat;
    switch (genre) {
    case 0: maj_texte(c); break;
    case 1: maj_drapeau(c); break;
    case 2: maj_entier(c); break;
    case 3: maj_reel(c); break;
    }
    return c.resultat;
}

int traite_booleen_like_entier(int item, int premier, int nombre, int entier)
{
    // Answers 1 when the item is already the chosen one, and nothing is touched; 0 means that the
    // choice moved.
    if (bstate[item]) return 1;
    for (int k = premier; k < premier + nombre; ++k)
        if (k != item && bstate[k]) {
            bstate[k] = 0;
            reaffiche_un_item_panels(R_DRAPEAU, k);
        }
    bstate[item] = 1;
    // The integer is the rank in the group, counted from 1: item 225 in a group starting at 224
    // gives 2.
    istate[entier] = item - premier + 1;
    reaffiche_un_item_panels(R_DRAPEAU, item);
    reaffiche_un_item_panels(R_ENTIER, entier);
    return 0;
}

int combine_booleen_like_entier(int item, int premier, int entier)
{
    bstate[item] = bstate[item] ? 0 : 1;
    // Each flag owns one bit, counted from the first item: with premier 233, item 235 is bit 2 and
    // adds or removes 4. The other bits are kept.
    const int32_t bit = int32_t(1) << (item - premier);
    istate[entier] = bstate[item] ? (istate[entier] | bit) : (istate[entier] & ~bit);
    reaffiche_un_item_panels(R_DRAPEAU, item);
    reaffiche_un_item_panels(R_ENTIER, entier);
    return 0;
}

double traite_coefficient_multiplicateur_entier(int choix, int* pchoix)
{
    // Choices 1 to 9 run from 10 down to 0.1, with 1 in the middle at choice 5. A choice outside
    // them also gives 1.
    static const double facteurs[] = {10.0, 5.0, 3.0, 2.0, 1.0, 0.5, 1.0 / 3.0, 0.2, 0.1};
    const double f = choix >= 1 && choix <= 9 ? facteurs[choix - 1] : 1.0;
    // Puts the choice back to 5, whose factor is 1, so that reading it again does not multiply
    // twice.
    if (pchoix) *pchoix = 5;
    return f;
}

int (*script_maj_state)(int, int, int, int, double, const char*) = nullptr;

// The panels' and option commands' update: the general handler with silent 0. A test that set
// script_maj_state answers in its place once the handler took the change.
int maj_state(int genre, int indice, int fenetre, int ival, double dval, char* texte)
{
    // The handler runs first in every case, so the state changes even when the test function
    // supplies the answer. That function is also called after a refused or unchanged value.
    const int r = maj_state_general(genre, indice, fenetre, ival, dval, texte, 0);
    return script_maj_state ? script_maj_state(genre, indice, fenetre, ival, dval, texte) : r;
}
