// Interim classification of function codes until the control loop is written: no code is a
// state function.
int fonc_etat_c(int) { return 0; }
