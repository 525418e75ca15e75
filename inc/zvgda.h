// Drawing sheets (zvgda) for their callers: vocabulary lists and panel transfers. Until the
// library is written, its bodies are interim (3d/gdao/gd_interim.cpp); doc/interim.md lists them.
#pragma once

// Vocabulary lists of the panels.
// Drawing sheets.
int gd_maj_liste_vocab(void);
int gd_maj_vocab(void);

// Panel transfers of vocabulary fields and sheet windows; the modification code of a field
// (0: none).
// zvgda: vocabulary fields and sheet windows; the modification code of a field (0: none).
int gd_affecte_state_vocab(int ind);
int gd_reinjecte_state_vocab(int ind);
int gd_affecte_state_fen_gdao(int ind);
int gd_reinjecte_state_fen_gdao(int ind);
int gd_get_nofo_edit_vocab(int ind);
