// Three-axis projection: the height of a vertical-axis tool dropped onto triangulated polyhedra
// and polylines, through a uniform grid of the query window.
#pragma once

#include "tk_ph.h"
#include "tk_typ.h"

// Records, vertices and queries inside the grid: x and y relative to the window's corner, heights
// negated and relative to the height origin (zorigine - z).
struct FACE_PROJ_3AXE {
    int ed[3];                          // global edge indices
    int ve[3];                          // global vertex indices
    float xmin, ymin, zmin, xmax, ymax; // box of the offset triangle
    float nx, ny, nz;                   // normal (negated z)
    float ox, oy, oz;                   // offset (negated z)
};

struct EDGE_PROJ_3AXE {
    int classe;                         // type_segment class; -1 never takes part
    int ve[2];                          // global indices of P0 and P1
    float xmin, xmax, ymin, ymax;       // box widened by R
    float zmin;                         // lower end minus r
    float hx, hy;                       // unit horizontal direction
    float ux, uy, uz;                   // unit direction
    float longueur;
};

struct DATA_PROJ_3AXE {
    int tampon;                         // query stamp
    int type_outil;                     // 0 sphere, 1 disk, 2 torus
    int reserve1, reserve2;
    double xmin, xmax, ymin, ymax;      // window, set by the caller before the build
    double zorigine;                    // height origin: the highest point of the input
    double taille_min;                  // R
    int nx, ny, ncells;
    double largeur, hauteur;            // cell size
    double Rt, r, Rt2, r2, R, R2;
    double k, k2, k2x;
    int reserve3;
    double reserve4[8];
    double vnx, vny, vnz;               // contact vector (written only when asked)
    double nzv;
    LLI faces_cell, edges_cell;
    LD fmin_cell, emin_cell;
    FACE_PROJ_3AXE** faces;
    EDGE_PROJ_3AXE** edges;
    double* vertices;                   // x, y, z (relative, negated) per vertex
    int nfaces, nedges, nvertices;
    int* tampons_faces;
    int* tampons_edges;
    int dernier_type;                   // 0 none, 1 face, 2 edge
    int dernier_indice;
};

int init_data_proj_3axe(double R, double r, DATA_PROJ_3AXE* d);
// 0 built (the polyhedra are consumed, the polylines kept); 1 out of memory, nothing kept and the
// input untouched.
int transf_llph_llpg(LLPH* llph, LLPG3* llpg, DATA_PROJ_3AXE* d);
// 0 with *z set when something lies under the tool (unchanged otherwise); -1 when (x, y) lies
// outside the grid's window or no grid is built, z untouched.
int calculer_z(double x, double y, double* z, DATA_PROJ_3AXE* d);
void desalloue_data_proj_3axe(DATA_PROJ_3AXE* d);
int inverse_z_llph_llpg(LLPH* llph, LLPG3* llpg);
// x, y, best and the cell minimum in the grid's frame (above): calculer_z gives the window's
// corner to box_test_data_proj_3axe as 0, 0.
int box_test_data_proj_3axe(double largeur, double hauteur, int type, double Rt, double Rt2, double r,
                            double r2, double R2, double k, double k2, double k2x, double nzv, double cmin,
                            double xmin, double ymin, double x, double y, double best, int i0, int j0, int i,
                            int j);
int intersec_vertical_ray_face(double x, double y, double* best, DATA_PROJ_3AXE* d, FACE_PROJ_3AXE* f);
