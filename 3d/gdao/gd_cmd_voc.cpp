// The vocabulary field commands: placing and editing a field's text through the text command,
// its keyed entry list written into the element's record, and a field loaded into the panel state
// and written back for the general modification.
#include "gd_cmd_voc.h"

#include "gd_att_voc.h"
#include "gd_edit_voc.h"
#include "gd_entree.h"
#include "gr_ent.h"
#include "zvgda.h"

#include "ba_mem.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ge_tra.h"
#include "ge_txt.h"
#include "io_fer.h"
#include "io_pan.h"

namespace {

bool type_simple(int type) { return type == 1 || type == 2 || type == 3 || type == 10; }

// The kind choice of a kind (istate 332).
int choix_type(int type)
{
    switch (type) {
    case 10: return 4;
    case 11: return 5;
    case 12: return 6;
    default: return type >= 1 && type <= 3 ? type : 1;
    }
}

void raz_drapeaux(void) { gd_combo_deja_init = gd_liste_deja_init = 0; }

// The saved keyed entry lists put back into those rebuilt for the element's base.
void restaure_specs(int type, const GD_LISPEC_VERSION& s)
{
    for (int v = 0; v < s.nb_version && v < lspec.nb_version; v++) {
        const GD_LISTE_SPEC& vs = s.liste_version[v];
        GD_LISTE_SPEC& vl = lspec.liste_version[v];
        if (vs.nb_spec <= 0 || vl.nb_spec <= 0)
            continue;
        if (type_simple(type)) {
            if (v == 0)
                vl.liste_spec[0] = vs.liste_spec[0];
        } else if (type == 11) {
            vl.liste_spec[0].type = vs.liste_spec[0].type;
            vl.liste_spec[0].clef = vs.liste_spec[0].clef;
        } else if (type == 12) {
            for (int i = 0; i < vl.nb_spec; i++)
                for (int j = 0; j < vs.nb_spec; j++)
                    if (vl.liste_spec[i].type == vs.liste_spec[j].type)
                        vl.liste_spec[i].clef = vs.liste_spec[j].clef;
        }
    }
}

}  // namespace

int gd_compte_nombre_de_champs(void)
{
    istate[IS_CHAMP_VOCAB] = gd_get_dernier_ch_vocab() + 1;
    return gd_maj_texte_mire();
}

int gd_cree_vocab(int ind)
{
    GD_LISPEC_VERSION s;
    int r = gd_simplifie_lispec_version(&lspec, &s);
    if (r == 1) {
        ATT a;
        gd_cree_structure_attribut(&s, &a);
        // A record that could not be built leaves the element's own.
        if (a.nbb <= 0 || e_struct_att_elt(&a, ind) != 1) {
            gd_desalloue_structure_vocab(&a);
            r = 0;
        }
    }
    gd_desalloue_lispec_version(&s);
    return r;
}

int gd_vocab_moni(int nofo, int ind)
{
    const int r = texte_com_moni(nofo, ind);
    return r == ANNULE ? 0 : r;
}

int gd_vocab_general(int nofo, int ind)
{
    if (gd_is_fiche_remplie())
        return 0;
    const bool creation = ind == MAXELT_gen;
    if (creation) {
        // The field count makes the sheet's database current: a new element is its own "none".
        gd_compte_nombre_de_champs();
        ind = MAXELT_gen;
        gd_prepare_panel_vocab(gd_convert_nofo_type_vocab(nofo));
    } else {
        gd_affecte_state_vocab(ind);
        nofo = gd_convert_type_vocab_nofo(istate[IS_TYPE_EDITION_VOCAB]);
    }
    change_activite_panel_vocab(1);
    affiche_panel_nofo(nofo);
    const int bdd = indice_passerelle_bdd(), avant = dernier_elt();
    int r = gd_vocab_moni(nofo, ind);
    passerelle_bdd(bdd);
    if (r == nofo) {
        // A dialogue that placed no text leaves the last element as it was: nothing to write.
        const int e = creation ? dernier_elt() : ind;
        if (!creation || (e > avant && valid_elt(e))) {
            const int ecrit = gd_cree_vocab(e);
            if (creation && ecrit) {
                if (bstate[BS_CHAMP_REPONSE] == 1) {
                    bstate[BS_CHAMP_REPONSE] = 0;
                    gd_change_qr();
                }
                gd_compte_nombre_de_champs();
            } else if (creation) {
                istate[IS_MODE_TRACE] = -4;
                pleltgeo_c(istate[IS_FENETRE_FEUILLE] >= 0 ? istate[IS_FENETRE_FEUILLE] : 0, e, 0, 0);
                istate[IS_MODE_TRACE] = 0;
                sup_bdd_elt(e);
            }
        }
        r = gd_convert_type_vocab_nofo(istate[IS_TYPE_EDITION_VOCAB]) + (creation ? 0 : 10);
    }
    bstate[BS_TEXTE_VOCAB] = 0;
    return r;
}

// A kind choice outside the six would give this code again for ever: the user kind then.
int gd_vocab(int nofo, int) { return nofo + (istate[IS_CHOIX_VOCAB] >= 1 && istate[IS_CHOIX_VOCAB] <= 6 ? istate[IS_CHOIX_VOCAB] : 1); }

int gd_vocab_creation(int nofo, int) { return gd_vocab_general(nofo, MAXELT_gen); }

int gd_vocab_modif(int nofo, int ind)
{
    const int r = gd_vocab_general(nofo, ind);
    raz_drapeaux();
    return r;
}

int gd_affecte_state_vocab(int ind)
{
    ATT a;
    l_struct_att_elt(&a, ind);
    GD_LISPEC_VERSION sauve;
    // A field without a record keeps the kind the panel had (the user kind when it had none).
    gd_cree_structure_lispec(&a, &sauve);
    if (!type_simple(istate[IS_TYPE_EDITION_VOCAB]) && istate[IS_TYPE_EDITION_VOCAB] != 11 && istate[IS_TYPE_EDITION_VOCAB] != 12)
        istate[IS_TYPE_EDITION_VOCAB] = 1;
    const int type = istate[IS_TYPE_EDITION_VOCAB];
    char nom[LONG_SSTATE];
    snprintf(nom, sizeof nom, "%s", sstate[108]);
    const int qr = bstate[BS_CHAMP_REPONSE];
    // The text state's panel refresh makes the active window's database current: the field
    // stays in its own.
    const int bdd = indice_passerelle_bdd();
    affecte_state_texte(ind);
    passerelle_bdd(bdd);
    istate[IS_VERSION_EDITION_VOCAB] = 1, istate[IS_FAMILLE_VOCAB] = 1;
    raz_drapeaux();
    istate[IS_CHOIX_VOCAB] = choix_type(type);
    gd_prepare_panel_vocab(type);
    GD_LISTE_BASE* bases = gd_bases_type_vocab(type, 0);
    int b = bases ? gd_recherche_base(bases, gd_code_base_type_vocab(type), nom) : -1;
    if (b < 0) {
        dispe(29, 9, 0);
        b = 0;
    }
    istate[IS_BASE_EDITION_VOCAB] = b + 1;
    gd_change_type();
    restaure_specs(type, sauve);
    gd_desalloue_lispec_version(&sauve);
    if (type_simple(type)) {
        gd_reforme_liste_318();
        gd_maj_texte_mire();
    } else
        gd_change_version();
    if (bstate[BS_CHAMP_REPONSE] != qr) {
        bstate[BS_CHAMP_REPONSE] = qr;
        reaffiche_un_item_panels(2, 522);
        gd_maj_texte_mire();
    }
    change_activite_panel_vocab(gd_is_fiche_remplie() ? 0 : 1);
    // The kind of an existing field cannot be changed.
    change_activite_un_item_panels(3, 332, 0);
    return 0;
}

int gd_reinjecte_state_vocab(int ind)
{
    reinjecte_state_texte(ind);
    gd_cree_vocab(ind);
    gd_desalloue_lispec_version(&lspec);
    bstate[BS_TEXTE_VOCAB] = 0;
    raz_drapeaux();
    if (gd_is_fiche_remplie())
        change_activite_panel_vocab(1);
    return 0;
}
