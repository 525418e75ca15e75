// The piece window 17: its preparation from a working window, the wire and shaded pictures, its
// release, the new plane of a window, the full-screen command, and the rotations of the piece
// with the keypad.
#pragma once

// Depth bands of the shaded view: as many as the shading palette grants, never more than the
// band tables hold.
#define NBCOUL_FAC_MAX 44
extern int NBCOUL_FAC;

// Pixel and face matrices of the shaded view. Results: 1 done, 0 not done, unless said.
int cree_matrice_pixel(int window);  // of the current window; 0 when memory is short
int kill_matrice_pixel(void);        // 0
int existe_rendu(void);              // number of polyhedra loaded
int cree_matrice_faces(void);        // 1 when a polyhedron was loaded
int kill_matrice_faces(void);        // 0
int classe_faces(void);              // 0
int charge_direct_polygone(int mode);  // mode 2: the points were projected already; 1
int trace_direct_polygone(double matrix[12], int mode, int window);  // 0
int trace_axexyz(double matrix[12]);  // 0

// Window 17 made from a working window; the four memos hold istate[IS_MODE_XYZ], bstate[BS_STOPTRAJET], bstate[BS_REDESSIN_AUTO]
// and bstate[BS_AFFICHAGE_COORDONNEES] until the release gives them back. 1, or 0 with everything put back.
int cree_xyz(int shaded, int window, int* memo1, int* memo2, int* memo3, int* memo4, double matrix[12]);
int cree_xyz_specif(int shaded, int window, int* memo1, int* memo2, int* memo3, int* memo4, double matrix[12],
                    double origin[3], double shift[2]);
int plxyz(int shaded, int mode, double matrix[12]);                            // 0
int plxyz_specif(int shaded, int mode, double matrix[12], double origin[3]);  // 0
int kill_xyz(int shaded, int* memo1, int* memo2, int* memo3, int* memo4);     // 0
int kill_xyz_specif(int shaded, int window, int* memo1, int* memo2, int* memo3, int* memo4);  // 0
int trace_plan_specif(int window, int plane, int plane_kind, double coefficient1, double coefficient2);  // 0
int plein_ecran(int code, int elt);

// Keypad rotations. Keys are those of brkkbd.
int traite_touche_manipulation(int key, int* mode, int source, int* action, int* exit, double* rotation_step,
                               double* zoom_step, double* pan_step, double* step_rotation);  // 0
// 1 when the action is known.
int caracteristiques_rotationxyx_piece(int source, int window, int* mode, int key, int* action, int* exit,
                                       double starting_matrix[12], double matrix[12], double starting_x,
                                       double starting_y, double* ratio, double* centre_x, double* centre_y,
                                       double* rotation_step, double* zoom_step, double* pan_step,
                                       double* step_rotation);
int init_fenetrexyz_piece(void);
int recentre_fenetrexyz_piece(int window);
int comp_fenetrexyz_piece(int window);  // 1 when the window's view moved since the start of the run
int retour_fenetrexyz_piece(void);
int majvue_fenetrexyz_piece(void);
int calcul_rotation_instantanneexyz_piece(int window);  // the exit code
int rotation_instantanneexyz_piece(int code, int elt);   // 0
int rotationxyz_piece(int code, int elt);
