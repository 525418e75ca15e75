// The solid services that the manipulation engine calls, until the solid bridge is written.
// Interim bodies in 3d/acis/ac_interim_48b.cpp.
#pragma once

// Gives element ind a copy of the body of element p0; ind.
int ecrit_struct_acis(int ind, int p0);
// Transforms the body of element ind by kind manip and the 12 values of mat (planes nplan_ref
// and np), rewrites its box from the body, sets its existence and refreshes its display; 0.
int manip_objet_acis(int ind, int manip, int nplan_ref, int np, double* mat);
