// Interim panel transfers of vocabulary fields and sheet windows: nothing changes; no field has a modification code (0).
#include "ba_interim_45d.h"

int gd_affecte_state_vocab(int) { return 0; }
int gd_reinjecte_state_vocab(int) { return 0; }
int gd_affecte_state_fen_gdao(int) { return 0; }
int gd_reinjecte_state_fen_gdao(int) { return 0; }
int gd_get_nofo_edit_vocab(int) { return 0; }
