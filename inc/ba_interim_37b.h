// Re-execution helpers of the base library, interim bodies until its dimensioning, monitors and
// re-execution family is written.
#pragma once

// Clears the results noted since the last walk; 0.
int init_erreur_reexec(void);
// Notes an element's result (flag as given); 0.
int print_erreur_reexec(int result, int flag);
// Erases element n from every window that shows it; 0.
int efface_elt_reexec(int n);
// Redraws element n after its re-execution (flag 1: the element was left as it was); 0.
int trace_tout_elt_reexec(int code, int n, int flag);
// 1 when the user asked to stop (Escape or button 2 at the keyboard poll), else 0.
int stop_reexec(void);
// Lets the windows follow plane element n, whose first four points were old_points; 0.
int maj_fenetre_reexec(double* old_points, int n);
// Re-executes the elements first to last (swapped when reversed, first at least 4, last at most
// the last element) that pass the filter; the walk's result.
int reexec_elt_elt_exec(int first, int last, int type, int layer, int colour);

// What the interim bodies noted, for the tests: the results given to print_erreur_reexec since
// init_erreur_reexec, and the (element, flag) pairs given to trace_tout_elt_reexec.
int nb_erreurs_reexec(void);
int erreur_reexec(int i);
int nb_traces_reexec(void);
int trace_reexec(int i, int* flag);
