// Test triangle in the OpenGL window, with the implementation listing.
#pragma once

// Slot 17 opened at 100 x 100, the listings written to the standard error stream, the triangle
// drawn; 0, always. Nothing is done while slot 17 is open.
int ogl_test_triangle(void);
// Display and reshape functions of the test window.
void affiche_triangle(void);
void myReshapeTriangle(int w, int h);
