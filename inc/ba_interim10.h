// Interim state update until the panel state update is written: maj_state passes the change to
// the general state handler (which stores a value of kinds 0 to 3), then asks the test's script,
// when one is set, for its answer.
#pragma once

extern int (*script_maj_state)(int genre, int indice, int fenetre, int ival, double dval, const char* texte);
