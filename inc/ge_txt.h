// Text commands: placing, modifying, copying, moving, splitting texts and copying their
// parameters; the frame and display data of a text; the text panel's editor and import.
#pragma once

#include "ba_txt.h"

// Function codes of the text commands.
#define TXT_NOFO_SIMPLE 479
#define TXT_NOFO_BLOC 480
#define TXT_NOFO_COPIE 481
#define TXT_NOFO_DECOMPOSE 482
#define TXT_NOFO_DEPLACE 488
#define TXT_NOFO_PARAM 489
#define TXT_NOFO_MODIF_SIMPLE 9085
#define TXT_NOFO_MODIF_BLOC 9253

// Prompts and errors (group 0): the position, the text to pick, a position that cannot be
// projected into the text's plane.
#define TXT_MSG_POSITION 202
#define TXT_MSG_TEXTE_D_ABORD 1456  // the position asked while the panel holds no text yet
#define TXT_MSG_CHOIX 204
#define TXT_ERR_PROJECTION 278

// ---- placing (ge_txt01) ----

// Creation (indelt MAXELT_gen) or modification of element indelt; the next function code.
int texte_com_moni(int nofo, int indelt);
// Prepare txt for a simple or block text; a creation takes its settings from the state. 0.
int initialise_texte_simple(int nofo, int indelt, TEXTE* txt);
int initialise_texte_bloc(int nofo, int indelt, TEXTE* txt);
// The accepted position into the record, projected into plane plan: 0 or 278.
int cree_historique_texte(TEXTE* txt, int plan);
// Writes and rebuilds the text; the error stays in txt->ier. nofo for a simple text, 0 for a
// block. A creation that fails leaves no element.
int creation_texte(TEXTE* txt);
// 1 for an accepted position kind (kind 4 takes the centre of its element), else 0.
int traite_typdef_texte(ELT_TEXTE* elt);
int prepa_cree_histo_texte(ELT_TEXTE* e1);
// The frame fca of stxt and its display arrays (from alloc_fca_texte) from the attachment point
// in the ptproj of elt. 0, or 1 when the arrays are missing.
int construit_texte(TXT* stxt, ELT_TEXTE elt);
// Text ind into the panels: affecte_state_generales's result.
int affecte_state_texte(int ind);
// The panels into text ind, rewritten in place: the position kind of its record, -1 when it
// cannot be read.
int reinjecte_state_texte(int ind);
int formes_canonique_texte(int ind);
// The text panel's editor and import of the block file: the status (1 the file holds the
// block, 0 nothing done).
int edite_texte_bloc(void);
int import_texte_bloc(void);

// ---- copy, move, parameters, split (ge_txt02) ----

int copie_deplace_text_com_moni(int nofo, TEXTE* txt);
// Splits block indelt into simple texts; the last error (0 none). On an error the block stays
// and the lines already written are deleted.
int decompose_bloc_en_texte_simple(int indelt);
