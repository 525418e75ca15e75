// Steps between iso-curves of a patch within a sag tolerance and a distance bound. dir 0: the
// u-curves (u constant, steps in u); else the v-curves. Every operation starts with the
// evaluation arguments of point_uv_3d; sags and spreads are squared distances.
#pragma once

#include "bd_cou.h"
#include "fa_bs3.h"
#include "tk_typ.h"

// Length of the iso-curve at t over max(3, pole count) samples. Always 0.
int estimer_longueur_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double t,
                         double* length);
// Largest squared sag between the curves a and b at the samples w = 0, 0.25 .. 1. Always 0.
int calcule_fleche(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double a,
                   double b, double* sag);
// As calcule_fleche, with the largest squared spread |P(a, w) - P(b, w)|^2 too. Always 0.
int bezisodis(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double a, double b,
              double* spread, double* sag);
// Advances *pos by step while *acc plus the sag from start stays within tol^2. Always 0.
int calcule_pas_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double start,
                    double tol, double step, double end, double* acc, double* pos);
// Step from start towards end under the sag tolerance, three passes of finer steps. Always 0.
int rafine_pas_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double start,
                   double tol, double h, double end, double* dstep);
// Advances *pos under the sag tolerance and the distance bound dtol. Always 0.
int chercher_pas_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double start,
                     double tol, double step, double dtol, double* spread, double* sag, double* pos);
// Next iso step from start under both bounds for a curve family of the given length. Always 0.
int bezdef_pas_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU car, int dir, double start,
                   double tol, double dtol, double length, double* dstep);
// params with values inserted wherever the sag between neighbours exceeds tol; values within
// 0.001 of the last kept one are dropped. 0, or the append's code (out keeps what it has).
int rafine_param_iso(int mode, int side, double r1, double r2, double r3, BS3* bs, CARREAU* car, int dir, LD params,
                     double tol, LD* out);
