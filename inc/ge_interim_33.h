// Services of the geometric calculation and of the drawing of geometric elements that the element
// display calls; interim bodies, declared here until the geometry library has its own headers.
#pragma once

#include "ge_boi.h"
#include "ge_rch.h"
#include "ge_tra.h"

int recherche_cote(int fen, int proj, int mask, int triext, double* pt, double dmini, int* extre, int elt);
int recherche_bloc(int proj, int mask, int triext, double* pt, double dmini, int* extre, int elt);
int recherche_bloc_grp(int proj, int mask, int triext, double* pt, double dmini, int* extre, int member,
                       int group);
int trace_texte_glb(double* box, char* text);
