// Test triangle in the OpenGL window, with the implementation listing.
#pragma once

int ogl_test_triangle(void);
