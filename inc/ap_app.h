// The call tables of the command modules: (function code, element) -> the next function code;
// a code that no row of a table names gives 0 (back to the menu).
#pragma once

// A command: (function code, element) -> the next function code.
typedef int (*COMMANDE_AP)(int nofo, int elt);

#ifndef AP_INTERNE
#define AP_INTERNE __attribute__((visibility("hidden")))
#endif

// Without running it, the command that each table's entry point above would call for a code;
// null when the code reaches no command there.
AP_INTERNE COMMANDE_AP commande_geo(int nofo);
AP_INTERNE COMMANDE_AP commande_mes(int nofo);
AP_INTERNE COMMANDE_AP commande_cot(int nofo);
AP_INTERNE COMMANDE_AP commande_tex(int nofo);
AP_INTERNE COMMANDE_AP commande_man_geo(int nofo);
AP_INTERNE COMMANDE_AP commande_mgr_geo(int nofo);
AP_INTERNE COMMANDE_AP commande_pla(int nofo);
AP_INTERNE COMMANDE_AP commande_exe(int nofo);
AP_INTERNE COMMANDE_AP commande_cou_geo(int nofo);
AP_INTERNE COMMANDE_AP commande_sur_geo(int nofo);

// Geometry, with measurement (module 4) passed on to appel_mes.
int appel_geo(int nofo, int elt);
int appel_geo_monit(int nofo, int elt);
int appel_geo_exec(int nofo, int elt);

// Measurement: items 0 to 12 of any module.
int appel_mes(int nofo, int elt);
int appel_mes_monit(int nofo, int elt);

// Dimensions and texts: the item alone chooses the command.
int appel_cot(int nofo, int elt);
int appel_cot_monit(int nofo, int elt);
int appel_cot_exec(int nofo, int elt);
int appel_tex(int nofo, int elt);
int appel_tex_monit(int nofo, int elt);
int appel_tex_exec(int nofo, int elt);

// Manipulations, group manipulations and work planes.
int appel_man_geo(int nofo, int elt);
int appel_man_geo_monit(int nofo, int elt);
int appel_man_geo_exec(int nofo, int elt);
int appel_mgr_geo(int nofo, int elt);
int appel_mgr_geo_monit(int nofo, int elt);
int appel_mgr_geo_exec(int nofo, int elt);
int appel_pla(int nofo, int elt);
int appel_pla_monit(int nofo, int elt);
int appel_pla_exec(int nofo, int elt);

// Execution, modification and history: the item is code % 1000.
int appel_exe(int nofo, int elt);
int appel_exe_monit(int nofo, int elt);
int appel_exe_exec(int nofo, int elt);

// Curves and surfaces: codes 20000 and up, split by (code - 20000) / 100.
int appel_cou_geo(int nofo, int elt);
int appel_cou_geo_monit(int nofo, int elt);
int appel_cou_geo_exec(int nofo, int elt);
int appel_sur_geo(int nofo, int elt);
int appel_sur_geo_monit(int nofo, int elt);
int appel_sur_geo_exec(int nofo, int elt);
// 1 when the code has a curve-option initialiser and it was called, else 0.
int init_appel_cou(int nofo, int contexte);

// The absent EDM milling and scheduling modules.
int appel_fra_edm(int nofo, int elt);
int appel_fra_edm_monit(int nofo, int elt);
int appel_fra_edm_exec(int nofo, int elt);
int appel_ordo(int nofo, int elt);

// Targets: forward the points and the count to the pickers' routine; always 0.
int appel_mire_cot(double* p1, double* p2, int nombre);
int appel_mire_c3d(double* p1, double* p2, int nombre);
int appel_mire_b3d(double* p1, double* p2, int nombre);
int appel_mire_seg3d(double* p1, double* p2, int nombre);
int appel_mire_arc3d(double* p1, double* p2, int nombre);
int appel_mire_man3d(double* p1, double* p2, int nombre);
int appel_mire_blo3d(double* p1, double* p2, int nombre);
int appel_mire_m3d(double* p1, double* p2, int nombre);
int appel_mire_p3d(double* p1, double* p2, int nombre);
int appel_mire_tex(double* p1, double* p2, int nombre);
int appel_mire_t3d(double* p1, double* p2, int nombre);
