// Materials, clear colour and boxes of the OpenGL pictures.
#include "ogl_materiel.h"

#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_pla.h"
#include "ogl_matrice.h"
#include "x11_ini.h"
#include "x11_pal.h"

#include <utility>

namespace {

// Turns palette entries into OpenGL materials and clear colours, and handles boxes both as bounds
// grown element by element and as solids drawn face by face. Colours go through one conversion
// from 0..255 to 0..1, so 51 becomes 0.2. The material and drawing calls act on the current
// context, which the caller must set first.
void rgb_palette(int couleur, float* r, float* g, float* b)
{
    int rgb[3] = {0, 0, 0};
    grx_recup_rgb(couleur, rgb);
    *r = static_cast<float>(rgb[0] / 255.0);
    *g = static_cast<float>(rgb[1] / 255.0);
    *b = static_cast<float>(rgb[2] / 255.0);
}

// Each corner flag picks the lower (0) or upper (1) bound of its axis. The faces list their
// corners counter-clockwise seen from outside, in the order of normales; another order would have
// them culled as back faces.
const int coins[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
                         {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}};
const GLdouble normales[6][3] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const int faces[6][4] = {{0, 1, 2, 3}, {3, 2, 6, 7}, {7, 6, 5, 4},
                         {4, 5, 1, 0}, {5, 6, 2, 1}, {7, 4, 0, 3}};

}  // namespace

// The alpha of the colours is 0.
void ogl_affecte_materiel_rgb(float r, float g, float b)
{
    const GLfloat couleur[4] = {r, g, b, 0.0f}, speculaire[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, couleur);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, couleur);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, speculaire);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
    // The plain colour is set as well, for drawing done with lighting off.
    glColor3f(r, g, b);
}

void ogl_affecte_materiel(int couleur)
{
    float r, g, b;
    rgb_palette(couleur, &r, &g, &b);
    ogl_affecte_materiel_rgb(r, g, b);
}

void ogl_affecte_couleur_fond(void)
{
    float r, g, b;
    rgb_palette(grx_recup_couleur_fond(), &r, &g, &b);
    glClearColor(r, g, b, 1.0f);
}

void ogl_affecte_boite(int ind, int nch, double boite_max[6])
{
    double boite[6];
    ogl_calcul_boite_elt(ind, nch, boite);
    int plan = nch == -1 ? l_plan(ind) : l_plan_grp(nch, ind);
    int err = 0;
    if (validite_projection(1, plan, &err))
        proj_3d(2, boite);
    // boite_max is read before it is written, so the caller must initialise it. Bounds 0 to 10
    // grown by 5 to 12 become 0 to 12.
    for (int i = 0; i < 3; i++) {
        if (boite[i] < boite_max[i])
            boite_max[i] = boite[i];
        if (boite[i + 3] > boite_max[i + 3])
            boite_max[i + 3] = boite[i + 3];
    }
}

void ogl_boite(double x0, double x1, double y0, double y1, double z0, double z1, GLenum type)
{
    // Bounds may come in either order; a reversed pair left as it is would mirror the box and turn
    // its faces inside out.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    if (z0 > z1)
        std::swap(z0, z1);
    const double bornes[3][2] = {{x0, x1}, {y0, y1}, {z0, z1}};
    GLdouble v[8][3];
    for (int c = 0; c < 8; c++)
        for (int k = 0; k < 3; k++)
            v[c][k] = bornes[k][coins[c][k]];
    for (int f = 0; f < 6; f++) {
        glBegin(type);
        for (int c : faces[f]) {
            glNormal3dv(normales[f]);
            glVertex3dv(v[c]);
        }
        glEnd();
    }
}
