// The editing state of a vocabulary field: the kind, base, field and version choices of the
// vocabulary panel, the keyed entry list `lspec` of the element being edited, the text shown, and
// the panel handler that reacts to every change of a vocabulary item.
#include "gd_edit_voc.h"

#include "zvgda.h"

#include "ba_etf.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "fi_abs.h"
#include "io_fic.h"
#include "io_pan.h"

#include <cstdio>
#include <cstring>

// Keeps the item states, `lspec` and `lcc` in step as the vocabulary panel changes. A changed item
// enters gd_maj_state_vocab, which stores the value and then runs at most one change routine; that
// routine moves `lcc` or rewrites `lspec`, and gd_maj_texte_mire derives the shown text from the
// result. Choices count from 1 on the panel and from 0 in the arrays, hence the repeated `- 1`.
// Kind 12 takes its fields from `btecspe`, built for the selected line of LVOCAB, while the other
// kinds point `lcc` straight into the base store.
GD_LISTE_VOCAB* lcc = nullptr;
// Cleared by gd_prepare_panel_vocab when the kind changes and set again once list, field choice
// and text are ready, so reopening the same kind keeps the entries being edited.
int16_t gd_combo_deja_init = 0;
// Set when gd_affecte_lcc builds the kind-12 list; while it is 0, gd_maj_liste_vocab empties the
// list instead of rebuilding it.
int16_t gd_liste_deja_init = 0;

namespace {

// Panel item kinds of the item services.
constexpr int P_SSTATE = 1, P_BSTATE = 2, P_ISTATE = 3, P_LSTATE = 7;

// Message group of the sheets.
constexpr int GROUPE = 9;

const char* texte(const STRING& s) { return s.len >= 0 && s.str ? s.str : ""; }

// These kinds have no version choice: they read version 0 of their bases and edit version 0 of
// `lspec`.
bool type_simple(int type) { return type == 1 || type == 2 || type == 3 || type == 10; }

// Base b of the list, or null.
GD_BASE* base_de(GD_LISTE_BASE* l, int b)
{
    // A panel choice of 0 arrives here as b = -1 and gives null, so callers can subtract 1 without
    // checking first.
    return l && b >= 0 && b < l->nb_base ? &l->liste_base[b] : nullptr;
}

GD_LISTE_SPEC* version_spec(int v) { return v >= 0 && v < lspec.nb_version ? &lspec.liste_version[v] : nullptr; }

// The version of lspec that the panel edits: the chosen one for kinds 11 and 12, else the first.
int version_courante(void) { return istate[IS_TYPE_EDITION_VOCAB] == 11 || istate[IS_TYPE_EDITION_VOCAB] == 12 ? istate[IS_VERSION_EDITION_VOCAB] - 1 : 0; }

void nomme_base(const GD_BASE* b) { snprintf(sstate[108], LONG_SSTATE, "%s", b ? texte(b->nom_base) : ""); }

// Index of the field of that key in the list, else the first with the diagnostic.
int indice_clef(GD_LISTE_VOCAB* l, int clef, const char* diagnostic)
{
    const int i = l ? gd_trouve_clef_champ(l, clef) : -1;
    if (i >= 0)
        return i;
    // An unknown key falls back to index 0, which montre_champ turns into choice 1, so the panel
    // still has a valid choice.
    gd_printf(diagnostic);
    return 0;
}

// Key 0 stands for "no field" when the list is null or empty.
int premiere_clef(const GD_LISTE_VOCAB* l) { return l && l->nb_champ > 0 ? l->liste_champ[0].clef : 0; }

// Replaces the choices of an integer item; a choice array that cannot be had changes nothing.
int choix(int item, int n, const char* (*nom)(const void*, int), const void* source)
{
    // Only the pointer array is allocated here; the names stay owned by the source list. Both
    // callers send empty lists to gd_annule_combo, so n is at least 1.
    char** t = static_cast<char**>(mallocC(static_cast<unsigned>(n) * sizeof(char*)));
    if (!t)
        return 0;
    for (int i = 0; i < n; i++)
        t[i] = const_cast<char*>(nom(source, i));
    // The choice goes back to the first one, so a caller that wants another must set the state
    // after this call, as montre_champ does.
    istate[item] = 1;
    change_choix_item(P_ISTATE, item, n, t);
    freeC(t, static_cast<unsigned>(n) * sizeof(char*));
    reaffiche_un_item_panels(P_ISTATE, item);
    return 0;
}

const char* nom_base(const void* l, int i) { return texte(static_cast<const GD_LISTE_BASE*>(l)->liste_base[i].nom_base); }
const char* nom_champ(const void* l, int i) { return texte(static_cast<const GD_LISTE_VOCAB*>(l)->liste_champ[i].msg); }

// The field choice shows the fields of lcc, the one of that key chosen.
void montre_champ(int clef, const char* diagnostic)
{
    gd_maj_combo_vocab(318, lcc);
    // Must follow gd_maj_combo_vocab, which resets the choice to 1. A key found at index 2 gives
    // choice 3, and the item is then redisplayed with it.
    istate[IS_CHAMP_VOCABULAIRE] = indice_clef(lcc, clef, diagnostic) + 1;
    reaffiche_un_item_panels(P_ISTATE, 318);
}

void maj_qr(int valeur)
{
    bstate[BS_CHAMP_REPONSE] = valeur;
    reaffiche_un_item_panels(P_BSTATE, 522);
}

}  // namespace

// Any kind but 11 ignores the version passed, so callers can hand over the version state as it is:
// kind 2 with version 4 still gives version 0 of `bgdao`. For kind 11 an index outside the loaded
// versions gives null, and kind 12 has a single list without versions.
GD_LISTE_BASE* gd_bases_type_vocab(int type, int version)
{
    GD_LIBASE_VERSION* v = nullptr;
    switch (type) {
    case 2: v = &bgdao; break;
    case 3: v = &bsyst; break;
    case 10: v = &bgene; break;
    case 11: v = &btech; break;
    case 12: return &btecs;
    default: v = &butil; break;
    }
    if (type != 11)
        version = 0;
    return version >= 0 && version < v->nb_version ? &v->liste_version[version] : nullptr;
}

int16_t gd_code_base_type_vocab(int type)
{
    switch (type) {
    case 2: return GD_BASE_GDAO;
    case 3: return GD_BASE_SYSTEM;
    case 10:
    case 11:
    case 12: return GD_BASE_TECHNIC;
    default: return GD_BASE_STDBDD;
    }
}

// ---- Choice lists.

int gd_annule_combo(int item)
{
    // Leaves the item with one choice, the text of message 266, and selects it, so an empty list
    // still shows something.
    char aucun[256] = "";
    litmess(266, GROUPE, aucun);
    char* t[1] = {aucun};
    istate[item] = 1;
    change_choix_item(P_ISTATE, item, 1, t);
    reaffiche_un_item_panels(P_ISTATE, item);
    return 0;
}

int gd_maj_combo_type(int item, GD_LISTE_BASE* bases)
{
    if (!bases || bases->nb_base <= 0)
        return gd_annule_combo(item);
    return choix(item, bases->nb_base, nom_base, bases);
}

int gd_maj_combo_vocab(int item, GD_LISTE_VOCAB* champs)
{
    if (!champs || champs->nb_champ <= 0)
        return gd_annule_combo(item);
    return choix(item, champs->nb_champ, nom_champ, champs);
}

// ---- The text shown.

int gd_maj_texte_mire(void)
{
    // Three outcomes: the label of the chosen field, the word of message 267 followed by a number,
    // or an empty text when `lcc` is null. In the last case BS_TEXTE_VOCAB keeps its value.
    char t[LONG_SSTATE] = "";
    if (lcc && bstate[BS_CHAMP_REPONSE] == 1) {
        if (lcc->nb_champ > 0) {
            int i = istate[IS_CHAMP_VOCABULAIRE] - 1;
            // Only the local index is corrected here; the stored choice is left as it was.
            if (i < 0 || i >= lcc->nb_champ) {
                gd_printf("maj_texte_mire : Erreur sur istate[318]\n");
                i = 0;
            }
            snprintf(t, sizeof t, "%s", texte(lcc->liste_champ[i].msg));
        }
        bstate[BS_TEXTE_VOCAB] = 1;
    } else if (lcc) {
        char champ[256] = "";
        litmess(267, GROUPE, champ);
        // A word X with field number 4 gives "X:4"; the word is cut at 60 characters.
        snprintf(t, sizeof t, "%.60s:%d", champ, istate[IS_CHAMP_VOCAB]);
        bstate[BS_TEXTE_VOCAB] = 2;
    }
    maj_state_general(0, 23, 1, 0, 0.0, t, 0);
    reaffiche_un_item_panels(P_SSTATE, 23);
    return 0;
}

int gd_raz_combo_318(void)
{
    gd_annule_combo(318);
    // Has to come before gd_maj_texte_mire, which shows an empty text only because `lcc` is null.
    lcc = nullptr;
    sstate[108][0] = 0;
    return gd_maj_texte_mire();
}

// ---- The current field list and the attachment item.

int gd_affecte_lcc(void)
{
    const int type = istate[IS_TYPE_EDITION_VOCAB], b = istate[IS_BASE_EDITION_VOCAB] - 1, v = istate[IS_VERSION_EDITION_VOCAB] - 1;
    // Kind 12 does not set `lcc` here: its fields depend on the selected line, and gd_maj_vocab
    // sets it once they are built.
    if (type == 12) {
        gd_recree_liste();
        gd_select_1er_liste();
        gd_liste_deja_init = 1;
    } else {
        // A kind without that base has no field list.
        GD_BASE* base = base_de(gd_bases_type_vocab(type, v), b);
        lcc = base ? &base->contenu_base : nullptr;
    }
    return gd_activation_liste_no_attachement();
}

int gd_activation_liste_no_attachement(void)
{
    char nom[256] = "";
    litmess(255, GROUPE, nom);
    int trouve = -1;
    if (istate[IS_TYPE_EDITION_VOCAB] == 11 || istate[IS_TYPE_EDITION_VOCAB] == 12) {
        GD_LISTE_BASE* l = gd_bases_type_vocab(istate[IS_TYPE_EDITION_VOCAB], istate[IS_VERSION_EDITION_VOCAB] - 1);
        if (l)
            trouve = gd_recherche_base(l, GD_BASE_TECHNIC, nom);
    }
    // Item 342 is active only while the chosen base is the one named by message 255. The test on
    // `trouve >= 0` matters: with no base found and no base chosen, both sides would be -1 and
    // compare equal.
    change_activite_un_item_panels(P_ISTATE, 342, trouve >= 0 && trouve == istate[IS_BASE_EDITION_VOCAB] - 1 ? 1 : 0);
    return 0;
}

// ---- The keyed entry list.

int gd_memorise_spec(int version, int spec, int type, const char* msg, int clef)
{
    GD_LISTE_SPEC* l = version_spec(version);
    // An index out of range is ignored, and the return is 0 in either case, so callers cannot tell
    // from it whether the entry was written.
    if (!l || spec < 0 || spec >= l->nb_spec)
        return 0;
    GD_SPECIF& s = l->liste_spec[spec];
    s.type = type;
    // A label longer than the message keeps its first 39 characters.
    snprintf(s.msg, sizeof s.msg, "%s", msg ? msg : "");
    s.clef = clef;
    return 0;
}

int gd_alloue_init_reponse(int version, int clef)
{
    GD_LISTE_SPEC* l = version_spec(version);
    // gd_alloue_liste_spec answers 0 on success; only then is entry 0 filled, with type -1, an
    // empty label and the key given.
    if (!l || gd_alloue_liste_spec(l, 1) != 0)
        return 0;
    return gd_memorise_spec(version, 0, -1, "", clef);
}

// A version of lspec with the default entry list keyed by the first field of lcc.
static void ajoute_version_defaut(void)
{
    const int n = lspec.nb_version;
    gd_ajoute_lispec_version(&lspec);
    // The count shows whether the version was really added: going from 2 to 3 means index 2 is new
    // and can be filled.
    if (lspec.nb_version == n + 1)
        gd_alloue_init_reponse(n, premiere_clef(lcc));
}

int gd_prepare_liste_318(void)
{
    const int type = istate[IS_TYPE_EDITION_VOCAB], b = istate[IS_BASE_EDITION_VOCAB] - 1, v = istate[IS_VERSION_EDITION_VOCAB] - 1;
    // The entries of the previous base are dropped first, so the versions added below start again
    // from index 0.
    gd_desalloue_lispec_version(&lspec);
    if (type_simple(type)) {
        nomme_base(base_de(gd_bases_type_vocab(type, 0), b));
        // Sets `lcc` before ajoute_version_defaut, which reads the default key from its first
        // field.
        gd_affecte_lcc();
        ajoute_version_defaut();
    } else if (type == 11) {
        // Adds one `lspec` version per version of `btech`, moving `lcc` each time so that the
        // default key comes from that version's own fields. A version without the base gets key 0.
        // The gd_affecte_lcc call after the loop puts `lcc` back on the chosen version.
        for (int i = 0; i < btech.nb_version; i++) {
            GD_BASE* base = base_de(&btech.liste_version[i], b);
            lcc = base ? &base->contenu_base : nullptr;
            ajoute_version_defaut();
        }
        nomme_base(base_de(gd_bases_type_vocab(11, v), b));
        gd_affecte_lcc();
    } else if (type == 12) {
        gd_prepare_liste_318_tech();
        gd_affecte_lcc();
    }
    return gd_activation_liste_no_attachement();
}

int gd_reforme_liste_318(void)
{
    const int type = istate[IS_TYPE_EDITION_VOCAB];
    if (type == 12)
        return gd_maj_vocab();
    if (!type_simple(type) && type != 11)
        return 0;
    // The field shown is the one keyed by entry 0 of the edited version. Without an entry the key
    // searched is 0, and indice_clef settles on the first field if none has it.
    const GD_LISTE_SPEC* l = version_spec(type == 11 ? istate[IS_VERSION_EDITION_VOCAB] - 1 : 0);
    montre_champ(l && l->nb_spec > 0 ? l->liste_spec[0].clef : 0, "gd_reforme_liste : Clef Non trouve\n");
    return 0;
}

// ---- The panel.

int gd_prepare_panel_vocab(int type)
{
    // Done before the kind is checked, so the text mode follows BS_CHAMP_REPONSE even for a kind
    // that prepares nothing.
    bstate[BS_TEXTE_VOCAB] = bstate[BS_CHAMP_REPONSE] == 0 ? 2 : 1;
    if (!type_simple(type) && type != 11 && type != 12)
        return 0;
    if (istate[IS_TYPE_EDITION_VOCAB] != type || !gd_combo_deja_init) {
        istate[IS_TYPE_EDITION_VOCAB] = type;
        if (type == 11 || type == 12) {
            // A new kind starts on its first version, which matches the version 0 used for the
            // base choices below.
            istate[IS_VERSION_EDITION_VOCAB] = 1;
            reaffiche_un_item_panels(P_ISTATE, 320);
        }
        gd_maj_combo_type(317, gd_bases_type_vocab(type, 0));
        // Clearing the flag here is what makes the next block run after a change of kind.
        gd_combo_deja_init = gd_liste_deja_init = 0;
    }
    if (!gd_combo_deja_init) {
        // The order counts: the list sets up `lspec`, the field choice is found from its keys, and
        // the text is read from that choice.
        gd_prepare_liste_318();
        gd_reforme_liste_318();
        gd_maj_texte_mire();
        gd_combo_deja_init = 1;
    }
    return 0;
}

int change_activite_panel_vocab(int actif)
{
    // Item 342 is left out because its activity follows the chosen base, through
    // gd_activation_liste_no_attachement.
    static const int items[][2] = {{P_ISTATE, 332}, {P_ISTATE, 317}, {P_ISTATE, 318}, {P_BSTATE, 522},
                                   {P_BSTATE, 528}, {P_BSTATE, 16},  {P_ISTATE, 320}, {P_ISTATE, 325},
                                   {P_BSTATE, 538}, {P_LSTATE, LVOCAB}};
    for (const auto& it : items)
        change_activite_un_item_panels(it[0], it[1], actif);
    return 0;
}

// ---- Change routines.

int gd_change_type(void)
{
    // Runs when the base choice, item 317, changes. The entry list is rebuilt from nothing, so
    // keys chosen for the former base are lost.
    gd_prepare_liste_318();
    gd_reforme_liste_318();
    if (istate[IS_TYPE_EDITION_VOCAB] == 1)
        maj_qr(1);
    return gd_maj_texte_mire();
}

int gd_change_vocab(void)
{
    if (!lcc || lcc->nb_champ <= 0)
        gd_printf("gd_change_vocab : ERREUR lcc NULL\n");
    else {
        if (istate[IS_CHAMP_VOCABULAIRE] < 1 || istate[IS_CHAMP_VOCABULAIRE] > lcc->nb_champ) {
            gd_printf("gd_change_vocab : Erreur sur istate[318]\n");
            // Unlike in gd_maj_texte_mire, the stored choice itself is corrected, because the code
            // below and the text both read it again.
            istate[IS_CHAMP_VOCABULAIRE] = 1;
        }
        if (istate[IS_TYPE_EDITION_VOCAB] == 12)
            gd_modif_ligne_liste_vocab();
        else {
            const GD_VOCAB& c = lcc->liste_champ[istate[IS_CHAMP_VOCABULAIRE] - 1];
            // Entry 0 takes the label and key of the field: choice 3 stores those of
            // liste_champ[2]. For kind 11 only the chosen version changes, so each version keeps
            // its own field.
            gd_memorise_spec(version_courante(), 0, -1, texte(c.msg), c.clef);
        }
    }
    // Picking a field switches the display to the field label; this must precede the text update,
    // which reads that state.
    maj_qr(1);
    return gd_maj_texte_mire();
}

int gd_change_version(void)
{
    // The entries of `lspec` stay as they are; only the fields, the base name and the choice move
    // to the new version.
    if (istate[IS_TYPE_EDITION_VOCAB] == 11) {
        GD_BASE* base = base_de(gd_bases_type_vocab(11, istate[IS_VERSION_EDITION_VOCAB] - 1), istate[IS_BASE_EDITION_VOCAB] - 1);
        lcc = base ? &base->contenu_base : nullptr;
        nomme_base(base);
        gd_reforme_liste_318();
        return gd_maj_texte_mire();
    }
    if (istate[IS_TYPE_EDITION_VOCAB] == 12)
        return gd_maj_liste_vocab();
    return 0;
}

int gd_change_qr(void)
{
    reaffiche_un_item_panels(P_BSTATE, 522);
    return gd_maj_texte_mire();
}

int gd_change_mode_liste(void) { return gd_maj_vocab(); }

int gd_change_raz_liste(void)
{
    // Only the keys are cleared; the entries keep their number, types and labels, and the list is
    // then rebuilt from them.
    if (GD_LISTE_SPEC* l = version_spec(istate[IS_VERSION_EDITION_VOCAB] - 1))
        for (int i = 0; i < l->nb_spec; i++)
            l->liste_spec[i].clef = 0;
    return gd_maj_liste_vocab();
}

int gd_change_famille(void) { return 0; }

int gd_change_type_general(void)
{
    // Choice 2 gives function number 25102, from which the kind is found and whose panel is shown.
    const int nofo = istate[IS_CHOIX_VOCAB] + 25100;
    const int type = gd_convert_nofo_type_vocab(nofo);
    // Set before gd_prepare_panel_vocab, which derives BS_TEXTE_VOCAB from it.
    bstate[BS_CHAMP_REPONSE] = 1;
    gd_prepare_panel_vocab(type);
    affiche_panel_nofo(nofo);
    return 0;
}

// ---- The keyed entry list of the technical specific kind.

int gd_maj_liste_vocab(void)
{
    if (gd_liste_deja_init) {
        gd_recree_liste();
        gd_select_1er_liste();
        return gd_maj_vocab();
    }
    gd_desalloue_liste_vocab();
    return gd_annule_combo(318);
}

// The selected line of LVOCAB, within the keyed entry lists of the edited version; -1 when none is
// selected.
static int ligne_choisie(const char* diagnostic)
{
    // -1 means that no line is selected. A selected line out of range gives 0 after the
    // diagnostic, even when the version has no entries, so callers compare the result with nb_spec
    // again before indexing.
    if (!listate || listate[LVOCAB] <= 0 || !lcstate || !lcstate[LVOCAB])
        return -1;
    const GD_LISTE_SPEC* l = version_spec(istate[IS_VERSION_EDITION_VOCAB] - 1);
    const int ligne = lcstate[LVOCAB][0];
    if (ligne >= 0 && l && ligne < l->nb_spec)
        return ligne;
    gd_printf(diagnostic);
    return 0;
}

int gd_maj_vocab(void)
{
    const int ligne = ligne_choisie("gd_maj_vocab : Erreur sur lcstate[LVOCAB][0]\n");
    if (ligne < 0)
        return gd_raz_combo_318();
    // The technical module's empty entry answers 580 and builds nothing: no base is a failure.
    const int r = gd_cree_base_spec(ligne);
    if (r == 0 || r == 580 || btecspe.nb_base <= 0)
        return gd_raz_combo_318();
    gd_tri_base(&btecspe);
    // From here `lcc` points into `btecspe` rather than the base store, so it holds only as long
    // as that built base does. It is taken after the sort, which may reorder the list.
    lcc = &btecspe.liste_base[0].contenu_base;
    // The name shown is that of the base chosen in `btecs`, not of the one built for the line.
    nomme_base(base_de(&btecs, istate[IS_BASE_EDITION_VOCAB] - 1));
    const GD_LISTE_SPEC* l = version_spec(istate[IS_VERSION_EDITION_VOCAB] - 1);
    montre_champ(l && ligne < l->nb_spec ? l->liste_spec[ligne].clef : 0, "gd_maj_vocab : Clef Non trouve\n");
    return gd_maj_texte_mire();
}

int gd_modif_ligne_liste_vocab(void)
{
    if (!listate || listate[LVOCAB] <= 0 || btecspe.nb_base <= 0)
        return 0;
    const GD_LISTE_VOCAB& champs = btecspe.liste_base[0].contenu_base;
    if (champs.nb_champ <= 0)
        return 0;
    int i = istate[IS_CHAMP_VOCABULAIRE] - 1;
    if (i < 0 || i >= champs.nb_champ) {
        gd_printf("gd_modif_ligne_liste_vocab : Erreur sur istate[318]\n");
        i = 0;
    }
    const int ligne = ligne_choisie("gd_modif_ligne_liste_vocab : Erreur sur lcstate[LVOCAB][0]\n");
    GD_LISTE_SPEC* l = version_spec(istate[IS_VERSION_EDITION_VOCAB] - 1);
    // Only the key of the selected line changes; its type and label stay.
    if (l && ligne >= 0 && ligne < l->nb_spec)
        l->liste_spec[ligne].clef = champs.liste_champ[i].clef;
    gd_recree_liste();
    return 0;
}

// ---- The panel handler.

int gd_maj_state_vocab(int type, int ind, int ival, double, char* sval, int lect, int*)
{
    using Changement = int (*)(void);
    // Returns 1 for an item of this panel and 0 for any other. The new state is stored before the
    // change routine runs, since the routines take no argument and read the states.
    Changement change = nullptr;
    if (type == 0) {
        if (ind != 108)
            return 0;
        snprintf(sstate[108], LONG_SSTATE, "%s", sval ? sval : "");
        return 1;
    }
    if (type == 1) {
        switch (ind) {
        case 522: change = gd_change_qr; break;
        case 538: change = gd_change_mode_liste; break;
        case 540: change = gd_change_raz_liste; break;
        case 528:
        case 543: break;
        default: return 0;
        }
        // The clearing button is never stored.
        if (ind != 540)
            bstate[ind] = ival;
    } else if (type == 2) {
        switch (ind) {
        case 317: change = gd_change_type; break;
        case 318: change = gd_change_vocab; break;
        case 320: change = gd_change_version; break;
        case 325: change = gd_change_famille; break;
        case 332: change = gd_change_type_general; break;
        case 321:
        case 335:
        case 336:
        case 337:
        case 342:
        case 344: break;
        default: return 0;
        }
        // A zone number read with the states is not taken.
        if (ind != 344 || lect == 0)
            istate[ind] = ival;
    } else
        return 0;
    // While states are being read (`lect` not 0) values are only stored, so a series of items can
    // be loaded without each one rebuilding the lists.
    if (change && lect == 0)
        change();
    return 1;
}
