// Helpers shared by the drawing families of zvsu (hidden from the other libraries).
#pragma once

#include "su_cal_int.h"

struct CARREAU;

// Draws n points (3 doubles each, pas points apart) as a pole polygon: end poles in colour 7 at
// intensity 8, the others in couleur, legs in colour 8; projected first when proj is set.
SU_INTERNE int su_polygone_poles(int proj, double* pts, int n, int pas, int couleur);
// The Cartesian points of n poles of w doubles (weighted poles divided by their weight).
SU_INTERNE void su_cartesiens(const double* poles, int n, int w, double* pts);
// The pole net of a pole patch; the break key that stopped it, or 0.
SU_INTERNE int trace_poles_carreau(int proj, CARREAU c);
