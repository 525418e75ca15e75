// Test triangle in slot 17: one red, one green and one blue corner, with the listings of the
// implementation and of its colour depths.
#include "ogl_tri.h"

#include "ogl_aux.h"
#include "ogl_fen.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

constexpr int F = TK_FEN_OGL, COTE = 100;

}  // namespace

void affiche_triangle(void)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(5, 5);
    glColor3f(0, 1, 0);
    glVertex2f(25, 5);
    glColor3f(0, 0, 1);
    glVertex2f(5, 25);
    glEnd();
    X86_glFlush();
}

// The shorter side of the window spans 30 units.
void myReshapeTriangle(int w, int h)
{
    if (w <= 0)
        w = 1;
    if (h <= 0)
        h = 1;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (h < w)
        gluOrtho2D(0, 30.0 * w / h, 0, 30);
    else
        gluOrtho2D(0, 30, 0, 30.0 * h / w);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

int ogl_test_triangle(void)
{
    if (tkContexteExiste(F))
        return 0;
    if (!ogl_init_opengl(F, 1, 0, 0, 0, 0, 0, COTE, COTE)) {
        // Opened in another mode: closed, so that the slot is free for the next window.
        if (tkContexteExiste(F))
            auxCloseWindow(F);
        return 0;
    }
    auxSetContexteCourant(F);
    ListeInfoVersionOGL();
    ListeVariablesOGL();
    glShadeModel(GL_SMOOTH);
    auxReshapeFunc(F, myReshapeTriangle);
    auxDisplayFunc(F, affiche_triangle);
    myReshapeTriangle(COTE, COTE);
    affiche_triangle();
    ogl_erreur("GL_TES01");
    return 0;
}
