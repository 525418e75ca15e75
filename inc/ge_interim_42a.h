// Block modifier and pilot-dimension services of the architectural blocks that the input
// monitors call, until the blocks are written. Interim bodies.
#pragma once

// The block modifier moved to the next face (faces 0 to 5 in a cycle).
int recode_modificateur_increment_face(int m);
// The block modifier moved to the next side face, top and bottom skipped.
int recode_modificateur_increment_face_ss_haut(int mode, int m);
// Cycle the pilot dimension of the block, symbol or opening being placed; 0.
int incremente_cote_bloc_pilote(void);
int incremente_cote_symbole_pilote(void);
int incremente_cote_ouverture_pilote(void);
