// Shared set-up of the OpenGL display's tests: one private X server and the window layer started
// on it for the whole program (the toolkit keeps the display it took first), software Mesa.
#pragma once

#include "gx_test.h"

#include "ogl_aux.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ogltest {

// The window layer on its server, started on first use and kept until the program ends.
void demarre_couche();
Display* peer();
// Slot 17 opened through the event layer with that mode; false when it did not open.
bool ouvre_17(GLenum mode = TK_DOUBLE | TK_DEPTH, int w = 200, int h = 150);
void ferme_17();
// Until window w of the layer's display is viewable (a second at most).
void attend_visible(Window w);
// Calls of glXMakeCurrent and forced indirect contexts, counted by the test program's own
// glXMakeCurrent and glXCreateContext in front of Mesa's.
extern int nb_make_current;
extern bool indirect_force;
// Buffer swaps counted, and the buffering of every visual reported the other way round (a slot
// then opens in another mode than the one asked for), by the test program's own glXSwapBuffers
// and glXGetConfig in front of Mesa's.
extern int nb_swaps;
extern bool buffer_inverse;

// Escape pressed at the n-th break test from now on (brkkbd answers 1 at that call; 0 never),
// and display-list ranges of more than one name refused (glGenLists gives 0), by the test
// program's own brkkbd and glGenLists in front of the real ones.
extern int echap_au_test;
extern bool plages_refusees;

// The texture mapping of each material a test gives, answered by the test program's own
// lwk_recup_mapping; a material without one has no texture.
struct Mapping {
    std::string rep, nom;
    double scale;
    int scx, scy, angle;
};
extern std::map<int, Mapping> mappings;
using Rgb8 = std::array<unsigned char, 3>;
// An uncompressed 24-bit TGA image with its first row at the top.
void ecrit_tga(const std::string& chemin, int w, int h, const std::function<Rgb8(int, int)>& couleur);

// The errors shown through agt_erreur (number, group of bufi) or agt_error (code, group), and
// the texts of the error window, noted by the test program in front of the real services.
extern std::vector<std::pair<int, int>> erreurs_montrees;
extern std::vector<std::string> textes_montres;
// The lines written to the message line (outmsg), noted before the real service writes them.
extern std::vector<std::string> lignes_message;

// Vertices of the polygons that dessin draws, read back under GL_FEEDBACK in window coordinates
// (Mesa hands a quadrilateral back as two triangles).
using Polygone = std::vector<std::array<float, 3>>;
std::vector<Polygone> feedback(const std::function<void()>& dessin);
// The current colour is palette colour c (as a material sets it).
testing::AssertionResult couleur_courante(int c);
// A square viewport of `taille` pixels showing -demi..demi on the three axes.
void vue_ortho(int taille, double demi);

class Ogl : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A real element table in database slot 0 with its reserved first elements and an environment,
// slot 17 open on a square orthographic view; istate 294 and bstate 332 and 524 put back after.
constexpr int VUE_TAILLE = 200;
constexpr double VUE_DEMI = 10;
// A model point of a window point of the view of OglBdd, and the polygons that dessin draws
// in model points, read back in a buffer large enough for the finest solids.
using P = std::array<double, 3>;
P modele(const std::array<float, 3>& w);
std::vector<std::vector<P>> triangles(const std::function<void()>& dessin);

class OglBdd : public Ogl {
protected:
    void SetUp() override;
    void TearDown() override;
    // A new existing element of that type on plane 1 with those points (field 3).
    int element(int type, const std::vector<double>& pts = {0, 0, 0});
    // A block element between two corners with its material corner points (the bottom 0 to 3
    // clockwise seen from above, the top 4 to 7 above them), in that colour when not -1.
    int bloc(double x0, double y0, double z0, double x1, double y1, double z1, int couleur = -1, int type = 200);
    int cube(double a) { return bloc(0, 0, 0, a, a, a); }

private:
    int32_t slot_ = 0, elt_ = 0, pla_ = 0, p294_ = 0, b332_ = 0, b524_ = 0;
};

}  // namespace ogltest
