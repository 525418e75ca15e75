// The editing state of a vocabulary field, shared inside the sheet library: the choice lists of
// the vocabulary panel, the current field list, the keyed entry list being built and the text shown.
#pragma once

#include "gd_bases.h"
#include "gd_int.h"

#include <cstdint>

// The list state of the technical keyed entry lists.
#define LVOCAB 20

// The fields of the chosen base (in the base store), or null.
GD_CACHE extern GD_LISTE_VOCAB* lcc;
// The base and field choices are prepared for the current kind; the kind-12 list is built.
GD_CACHE extern int16_t gd_combo_deja_init;
GD_CACHE extern int16_t gd_liste_deja_init;

// The bases of a kind (version index from 0 for kind 11), null when it has none; the type code its
// lookups by name take.
GD_CACHE GD_LISTE_BASE* gd_bases_type_vocab(int type, int version);
GD_CACHE int16_t gd_code_base_type_vocab(int type);

GD_CACHE int gd_annule_combo(int item);
GD_CACHE int gd_maj_combo_type(int item, GD_LISTE_BASE* bases);
GD_CACHE int gd_maj_combo_vocab(int item, GD_LISTE_VOCAB* champs);
GD_CACHE int gd_maj_texte_mire(void);
GD_CACHE int gd_raz_combo_318(void);
GD_CACHE int gd_affecte_lcc(void);
GD_CACHE int gd_activation_liste_no_attachement(void);
GD_CACHE int gd_memorise_spec(int version, int spec, int type, const char* msg, int clef);
GD_CACHE int gd_alloue_init_reponse(int version, int clef);
GD_CACHE int gd_prepare_liste_318(void);
GD_CACHE int gd_reforme_liste_318(void);
GD_CACHE int gd_modif_ligne_liste_vocab(void);
GD_CACHE int gd_prepare_panel_vocab(int type);
GD_CACHE int change_activite_panel_vocab(int actif);

GD_CACHE int gd_change_type(void);
GD_CACHE int gd_change_vocab(void);
GD_CACHE int gd_change_version(void);
GD_CACHE int gd_change_qr(void);
GD_CACHE int gd_change_mode_liste(void);
GD_CACHE int gd_change_raz_liste(void);
GD_CACHE int gd_change_famille(void);
GD_CACHE int gd_change_type_general(void);

