// Shared set-up of the OpenGL display's tests: one private X server and the window layer started
// on it for the whole program (the toolkit keeps the display it took first), software Mesa.
#pragma once

#include "gx_test.h"

#include "ogl_aux.h"

#include <array>
#include <functional>
#include <vector>

namespace ogltest {

// The window layer on its server, started on first use and kept until the program ends.
void demarre_couche();
Display* peer();
// Slot 17 opened through the event layer with that mode; false when it did not open.
bool ouvre_17(GLenum mode = TK_DOUBLE | TK_DEPTH, int w = 200, int h = 150);
void ferme_17();
// Calls of glXMakeCurrent and forced indirect contexts, counted by the test program's own
// glXMakeCurrent and glXCreateContext in front of Mesa's.
extern int nb_make_current;
extern bool indirect_force;

// Vertices of the polygons that dessin draws, read back under GL_FEEDBACK in window coordinates
// (Mesa hands a quadrilateral back as two triangles).
using Polygone = std::vector<std::array<float, 3>>;
std::vector<Polygone> feedback(const std::function<void()>& dessin);
// A square viewport of `taille` pixels showing -demi..demi on the three axes.
void vue_ortho(int taille, double demi);

class Ogl : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ogltest
