// Markers, arrows, the grid, the grid origin mark, pixel pictograms and filled discs, drawn in
// the current window.
#pragma once

// Marker unit in user units: the window's user width times the cross constant times k, so that
// a marker keeps its screen size under zoom.
double recup_long_point(double k);

// Markers at a user point, made of clipped segments in the current attributes.
void xpoint(double x, double y);
void xcarre(double x, double y);
void xpole(double x, double y);
void xlosan(double x, double y);
void xhexa(double x, double y);
void xtriangle(double x, double y);
void xtrianinv(double x, double y);
void xciseau(double x, double y);
void xaiguille(double x, double y);

// Arrowheads with their tip at (x, y), direction (ux, uy), size factor k; side -1 or +1 adds a
// tick on that side of the direction. xfleche picks the style 1 .. 4 (others draw nothing).
void xfleche1(double x, double y, double ux, double uy, double k, int side);
void xfleche2(double x, double y, double ux, double uy, double k, int side);
void xfleche3(double x, double y, double ux, double uy, double k, int side);
void xfleche4(double x, double y, double ux, double uy, double k, int side);
void xfleche(double x, double y, double ux, double uy, double k, int style, int side);
// A filled triangle drawn row by row in pixels; with clipping on it is drawn whole or not at all.
void xfillfleche(double x1, double y1, double x2, double y2, double x3, double y3);
// Hooked return arrow; sens +1 points toward -x, -1 toward +x.
void xretour(double x, double y, int sens);

// The grid origin mark (nothing on an axis: x or y exactly 0) and the Cartesian grid (mode 0
// dots, 1 lines); both leave the exclusive-or attributes in the target colour in force. A grid
// finer than two pixels a step is not drawn.
void xorigin(double x, double y);
void xgrille_cart(double x0, double y0, double x1, double y1, double step, int mode);
// Fixed pixel pictograms 203 .. 206 (angle in radians, used by 204).
void xsymbole(int code, double x, double y, double angle);
// Filled disc outlined in the contrasting colour; filled ellipse of semi-axes a along theta and
// b across it, its chord ends in the contrasting colour.
void xpac_man(double xc, double yc, double r);
void xpac_man_ellipse(double xc, double yc, double a, double b, double theta);
