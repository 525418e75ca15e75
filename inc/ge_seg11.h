// The infinite line command: its dialogue (also used for segments from one point, multiple
// parallels, point blocks and symbols), panel handler, state loader and write-back. The entries
// are in ap_cmd.h, the canonical-form panel in ba_fca.h, the panel handler in ba_maj_svc.h.
#pragma once

// The dialogue on indelt (the no-element value creates). bloc: 0 lines and segments, 1 point
// blocks, 2 symbols; segme 1 writes segments; multi 1 writes the parallels after the base line.
// The next function code.
int droitemoni(int nofo, int indelt, int bloc, int segme, int multi);
// Negates the four parallel offsets and shows them again; 1.
int inverse_valeurs_decalages_droites_multiples(void);
// Loads an infinite line into the state for editing, and writes it back; its typdef, or 0.
int affecte_state_droite(int ind);
int reinjecte_state_droite(int ind);
