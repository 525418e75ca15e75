// The target forwarders: each hands its points and count to the pickers' routine of its kind
// and answers 0 whatever the routine gave.
#include "ap_app.h"

#include "ap_cmd.h"
#include "zvmi.h"

int appel_mire_cot(double* p1, double* p2, int nombre) { return mirecot(p1, p2, nombre), 0; }
int appel_mire_c3d(double* p1, double* p2, int nombre) { return mirec3d(p1, p2, nombre), 0; }
int appel_mire_b3d(double* p1, double* p2, int nombre) { return mireb3d(p1, p2, nombre), 0; }
int appel_mire_seg3d(double* p1, double* p2, int nombre) { return mire_seg3d(p1, p2, nombre), 0; }
int appel_mire_arc3d(double* p1, double* p2, int nombre) { return mire_arc3d(p1, p2, nombre), 0; }
int appel_mire_man3d(double* p1, double* p2, int nombre) { return mire_man3d(p1, p2, nombre), 0; }
int appel_mire_blo3d(double* p1, double* p2, int nombre) { return mire_blo3d(p1, p2, nombre), 0; }
int appel_mire_m3d(double* p1, double* p2, int nombre) { return mirem3d(p1, p2, nombre), 0; }
int appel_mire_p3d(double* p1, double* p2, int nombre) { return mirep3d(p1, p2, nombre), 0; }
int appel_mire_tex(double* p1, double* p2, int nombre) { return miretex(p1, p2, nombre), 0; }
int appel_mire_t3d(double* p1, double* p2, int nombre) { return miret3d(p1, p2, nombre), 0; }
