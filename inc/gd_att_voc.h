// The attribute record of a vocabulary field (element type 27): 12 + V bytes (kind, flag, zone,
// field, attachment, decimals, unit styles, unit, constant flag, V, the key count of each
// version), two shorts per key (type, key number) and the base name.
#pragma once

#include "bd_elr.h"
#include "gd_bases.h"

#define GD_TYPE_VOCAB 27
#define GD_NB_OCTETS_VOC 12

// From the entry-list versions and the panel state; the arrays come from mallocC and go with
// the element that stores the record.
int gd_cree_structure_attribut(GD_LISPEC_VERSION* lspec, ATT* att);
// Back into the panel state and entry-list versions (messages empty).
int gd_cree_structure_lispec(ATT* att, GD_LISPEC_VERSION* lspec);
// Modification code of a vocabulary field (25111 to 25116); 0 when its kind is none of the six.
int gd_get_nofo_edit_vocab(int ind);
int gd_get_dernier_ch_vocab(void);
int gd_desalloue_structure_vocab(ATT* att);
int gd_verifie_cst_fct_voc(int clef);

// Unit style codes of the record and the panel items 335, 336, 338 and 340.
int gd_state_to_normel(void);
int gd_state_to_normea(void);
int gd_state_to_normet(void);
int gd_normel_to_state(int norme);
int gd_normea_to_state(int norme);
int gd_normet_to_state(int norme);
