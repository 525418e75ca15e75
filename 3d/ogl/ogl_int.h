// Helpers shared inside the OpenGL library.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

// Unnormalised normal of a face of four corners: (Pa - Pb) x (Pa - Pd), or (Pc - Pd) x (Pc - Pb)
// when the first is shorter than tolC (the same side either way).
__attribute__((visibility("hidden"))) void ogl_normale_face(const double* pa, const double* pb, const double* pc,
                                                           const double* pd, double n[3]);
// Slices of discs and cones at the current precision (istate item 294): 4 to 32.
__attribute__((visibility("hidden"))) int ogl_nb_tranches(void);
// Stock segments (nine doubles each: x1, y1, _, x2, y2, ...) as discs and cone frustums about x.
__attribute__((visibility("hidden"))) void ogl_trace_segments_brut(int nseg, const double* seg);
// The GLU NURBS calls of the patch drawing; tests put their own in front of GLU's.
struct OglGluNurbs {
    GLUnurbs* (*nouveau)(void);
    void (*pwl)(GLUnurbs* rendu, GLint n, GLfloat* pts, GLint pas, GLenum type);
    void (*detruit)(GLUnurbs* rendu);
};
__attribute__((visibility("hidden"))) extern OglGluNurbs ogl_glu_nurbs;
// View state of the rendering window (slot 17), alive while it is open.
struct OglEtatVue {
    // The list of element n is liste_objets + n; elements of one run of a colour are drawn by
    // the list of the first of them, the others' lists empty.
    GLint liste_objets, max_liste, liste_lum;
    GLdouble boite_espace[6];                  // xmin, ymin, zmin, xmax, ymax, zmax
    GLdouble sphere_espace[4];                 // centre and radius
    GLfloat angleZ, angleP, scale;             // orbit: degrees about z then x; zoom >= 0.1
    GLfloat eyex, eyey, eyez, directx, directy, directz, upx, upy, upz;  // walk
    GLdouble clip, eqn[4];
    long lar, hau;
    GLboolean depth_test_actif, lumieres_actives, lumieres_fixes, clipping_actif;
    GLint etat_move, etat_scale, etat_clip, etat_trans;
    GLint xd_move, yd_move, rxd_scale, ryd_scale, ryd_clip, rxd_trans, ryd_trans;
};
__attribute__((visibility("hidden"))) extern OglEtatVue ogl_vue;
// Light 0 from the panel's percentages (istate 287 to 289), directional along +z of the eye.
__attribute__((visibility("hidden"))) void ogl_lumiere_oeil(void);
// The shading state every OpenGL window starts with: lighting, two-sided, smooth, the clear
// colour, depth test, filled counter-clockwise front faces, dithering, normalised and automatic
// normals, back faces culled.
__attribute__((visibility("hidden"))) void ogl_etat_ombre(void);

// The projection of a window's view state: orthographic about its space sphere at its zoom, or,
// walking, a perspective from its eye whose near and far planes enclose the sphere.
__attribute__((visibility("hidden"))) void ogl_projection_espace(double lar, double hau, const GLdouble sphere[4],
                                                                double scale, bool marche, const double up[3],
                                                                const double direct[3], const double oeil[3]);
template <class Etat>
void ogl_projection_etat(const Etat& e, bool marche)
{
    const double up[3] = {e.upx, e.upy, e.upz}, dir[3] = {e.directx, e.directy, e.directz};
    const double oeil[3] = {e.eyex, e.eyey, e.eyez};
    ogl_projection_espace(static_cast<double>(e.lar), static_cast<double>(e.hau), e.sphere_espace, e.scale, marche,
                          up, dir, oeil);
}

// The model-view of a window's view state: turned about its space sphere's centre, or, walking,
// looking from its eye along its direction.
template <class Etat>
void ogl_vue_etat(const Etat& e, bool marche)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!marche) {
        glRotatef(e.angleP, 1, 0, 0);
        glRotatef(e.angleZ, 0, 0, 1);
        glTranslated(-e.sphere_espace[0], -e.sphere_espace[1], -e.sphere_espace[2]);
    } else {
        gluLookAt(e.eyex, e.eyey, e.eyez, e.eyex + e.directx, e.eyey + e.directy, e.eyez + e.directz, e.upx, e.upy,
                  e.upz);
    }
}
