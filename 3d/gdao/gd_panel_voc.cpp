// The vocabulary panel: a page of items built in the display buffer, whose values live in the
// state items the buffer hands out while the panel is up.
#include "gd_vocab.h"

#include "ba_aff.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "io_pan.h"

#include <cstdio>
#include <cstring>

// Starts the panel's life: the buffer is initialised, two lists are added, and gd_maj_panel_vocab
// is registered to receive the edits. Title and fields follow, then the display, and
// gd_detruit_panel_vocab at the end frees the buffer.
int gd_init_panel_vocab(void)
{
    pinit_tampon_aff();
    pajout_liste_tampon_aff();
    pajout_liste_tampon_aff();
    prepare_debut_creation_fenetres_items(gd_maj_panel_vocab);
    return 0;
}

int gd_ajoute_champ_panel_vocab(int type, const char* label, const char* comment, const char* domaine, int format,
                                int ligne, int col, int larg, int haut, double rval, int ival, const char* sval)
{
    PROC_AFFICHE it;
    pinit_mod_aff(&it);
    snprintf(it.label, sizeof it.label, "%s", label);
    it.type = type;
    snprintf(it.chaine, sizeof it.chaine, "%s", comment ? comment : "");
    snprintf(it.domaine, sizeof it.domaine, "%s", domaine ? domaine : "");
    it.mod = format;
    it.ligne = ligne, it.col = col, it.larg = larg, it.haut = haut;
    // Adding the item is what gives it.indice its value, the state slot used below. On refusal
    // nothing is written to the state.
    if (pajout_tampon_aff(0, &it) != 0)
        return -1;
    // The type picks both the state table and the argument that is read: ival for 1 and 2, rval
    // for 3, sval for 4, where null becomes an empty text.
    switch (type) {
    case 1: bstate[it.indice] = ival; break;
    case 2: istate[it.indice] = ival; break;
    case 3: rstate[it.indice] = rval; break;
    case 4: snprintf(sstate[it.indice], LONG_SSTATE, "%s", sval ? sval : ""); break;
    default: break;
    }
    return 0;
}

int gd_indice_state_panel_vocab(const char* label, int* indice)
{
    PROC_AFFICHE it;
    const int r = plit_tampon_aff(0, 0, label, &it);
    *indice = it.indice;
    return r;
}

int gd_init_titre_panel_vocab(const char* titre)
{
    pajout_titre_tampon_aff(titre);
    return 0;
}

int gd_affiche_panel_vocab(int* flag_conf)
{
    int resultat = 0;
    const int r = paffiche_tampon_aff(&resultat);
    *flag_conf = resultat ? 1 : 0;
    return r;
}

int gd_detruit_panel_vocab(void)
{
    supprime_fenetre_items(3);
    prepare_fin_creation_fenetres_items();
    pdesalloc_tampon_aff();
    return 0;
}

// Receives each edit. Its itype is not numbered like the type given when a field is added: text is
// 0 here and 4 there, while 1, 2 and 3 agree. An index that the buffer does not know is ignored.
int gd_maj_panel_vocab(int itype, int indice, int* ival, double* rval, char* cval)
{
    PROC_AFFICHE it;
    pinit_mod_aff(&it);
    if (!ptest_indice_tampon_aff(itype, indice, &it))
        return 0;
    switch (itype) {
    case 0: snprintf(sstate[indice], LONG_SSTATE, "%s", cval ? cval : ""); break;
    case 1:
        // Indices 1 and 2 are not fields: both close the panel, 1 as validated and 2 as not.
        if (indice == 1 || indice == 2) {
            force_fin_fenetres_items();
            bstate[BS_VALIDATION_FENETRE_ITEM] = indice == 1 ? 1 : 0;
        } else
            bstate[indice] = *ival;
        break;
    case 2:
        // A value is stored when the domain is empty, when mod is 1, or when it lies in the
        // domain. Otherwise the state keeps the old value, and showing the item again replaces the
        // refused entry on screen.
        if (it.domaine[0] == 0 || it.mod == 1 || int_in(*ival, it.domaine))
            istate[indice] = *ival;
        else {
            pmod_aff_erreur_domaine(it.domaine);
            reaffiche_un_item_panels(itype + 1, indice);
        }
        break;
    case 3:
        if (it.domaine[0] == 0 || it.mod == 1 || double_in(*rval, it.domaine))
            rstate[indice] = *rval;
        else {
            pmod_aff_erreur_domaine(it.domaine);
            reaffiche_un_item_panels(itype + 1, indice);
        }
        break;
    default: break;
    }
    return 0;
}
