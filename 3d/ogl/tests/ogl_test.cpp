// Shared set-up of the OpenGL tests: the server, the window layer, and GLX calls counted.
#include "ogl_test.h"

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_his.h"
#include "ge_blo_mat.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "x11_fen.h"
#include "x11_ini.h"
#include "x11_pal.h"
#include "zvgfx.h"
#include "zvlwk.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace ogltest {

// Only make-current calls with a non-zero drawable are counted, so releasing a context leaves this
// alone. Ogl::SetUp and Ogl::TearDown reset only indirect_force and buffer_inverse; the counters,
// the recorded lists, echap_au_test, plages_refusees and mappings carry over to the next test
// unless a test clears them.
int nb_make_current = 0;
std::vector<std::pair<int, int>> erreurs_montrees;
std::vector<std::string> textes_montres;
std::vector<std::string> lignes_message;
bool indirect_force = false;
int nb_swaps = 0;
bool buffer_inverse = false;
int echap_au_test = 0;
bool plages_refusees = false;
std::map<int, Mapping> mappings;

void ecrit_tga(const std::string& chemin, int w, int h, const std::function<Rgb8(int, int)>& couleur)
{
    std::ofstream f(chemin, std::ios::binary);
    // Uncompressed true-colour TGA header. Sizes are stored low byte first: a width of 300 gives
    // 44 then 1. The final 0x20 puts the origin at the top left, so row j = 0 is the top of the
    // picture.
    const unsigned char entete[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<unsigned char>(w & 255),
                                      static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(h & 255),
                                      static_cast<unsigned char>(h >> 8), 24, 0x20};
    f.write(reinterpret_cast<const char*>(entete), sizeof entete);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            const Rgb8 c = couleur(i, j);
            // TGA stores pixels as blue, green, red, hence the reversed indices.
            const char bgr[3] = {static_cast<char>(c[2]), static_cast<char>(c[1]), static_cast<char>(c[0])};
            f.write(bgr, 3);
        }
}

namespace {
std::unique_ptr<zvtest::Xvfb> serveur;
Display* pair = nullptr;
}  // namespace

void demarre_couche()
{
    // The server is shared by the whole test process: the first call does the work, later ones
    // return here.
    if (serveur)
        return;
    // Must precede any OpenGL context, since Mesa reads the variable when it picks its driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    serveur = std::make_unique<zvtest::Xvfb>(24);
    ASSERT_TRUE(serveur->ok());
    pair = XOpenDisplay(serveur->name().c_str());
    ASSERT_NE(pair, nullptr);
    gxtest::demarre_application([] {});
    // A zero piC means the tolerances have not been set yet; the third argument is pi, computed as
    // 4 * atan(1).
    if (piC == 0)
        affecte_tolc(1e-4, 1e-8, 4 * atan(1.0), 999999999.9);
}

Display* peer() { return pair; }

bool ouvre_17(GLenum mode, int w, int h)
{
    return auxOpenWindow(TK_FEN_OGL, mode, 20, 20, w, h, "zvogl test") == 1;
}

void ferme_17()
{
    // The existence check lets TearDown call this even when the test opened no window or has
    // already closed it.
    if (tkContexteExiste(TK_FEN_OGL))
        auxCloseWindow(TK_FEN_OGL);
}

void attend_visible(Window w)
{
    // Polls for at most about one second (100 waits of 10 ms). On timeout it returns without
    // reporting anything.
    for (int i = 0; i < 100; i++) {
        XWindowAttributes a;
        XGetWindowAttributes(x11_disp, w, &a);
        if (a.map_state == IsViewable)
            return;
        usleep(10000);
    }
}

std::vector<Polygone> feedback(const std::function<void()>& dessin)
{
    std::vector<GLfloat> buf(16384);
    // The buffer has to be declared before entering GL_FEEDBACK mode. With GL_3D each vertex comes
    // back as window x, y and depth, and nothing is rasterised meanwhile. A triangle takes 2 + 9 =
    // 11 floats.
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    dessin();
    // Leaving feedback mode returns the number of floats written, or a negative value on overflow;
    // the loop is then skipped and the result is empty.
    int n = glRenderMode(GL_RENDER);
    EXPECT_GE(n, 0) << "feedback buffer too small";
    std::vector<Polygone> polys;
    for (int i = 0; i < n;) {
        int tok = static_cast<int>(buf[i++]);
        // Points, lines or other tokens have different layouts, so reading cannot go on past one.
        if (tok != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "token " << tok;
            break;
        }
        int k = static_cast<int>(buf[i++]);
        Polygone p;
        for (int j = 0; j < k; j++, i += 3)
            p.push_back({buf[i], buf[i + 1], buf[i + 2]});
        polys.push_back(p);
    }
    return polys;
}

testing::AssertionResult couleur_courante(int c)
{
    // Compares the current colour with the palette entry scaled from 0-255 to 0-1; alpha is not
    // checked.
    GLfloat g[4];
    glGetFloatv(GL_CURRENT_COLOR, g);
    int rgb[3];
    grx_recup_rgb(c, rgb);
    for (int k = 0; k < 3; k++)
        if (std::fabs(g[k] - rgb[k] / 255.0) > 1e-6)
            return testing::AssertionFailure() << "component " << k << ": " << g[k] << " for " << rgb[k] / 255.0;
    return testing::AssertionSuccess();
}

void vue_ortho(int taille, double demi)
{
    glViewport(0, 0, taille, taille);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrtho multiplies the current matrix, hence the identity first. The visible volume is a
    // cube of half-side demi about the origin, and modele() inverts this projection.
    glOrtho(-demi, demi, -demi, demi, -demi, demi);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Ogl::SetUp()
{
    demarre_couche();
    ASSERT_NE(x11_disp, nullptr);
    indirect_force = false;
    buffer_inverse = false;
}

void Ogl::TearDown()
{
    ferme_17();
    indirect_force = false;
    buffer_inverse = false;
}

P modele(const std::array<float, 3>& w)
{
    // From window coordinates back to model ones, valid only for vue_ortho(VUE_TAILLE, VUE_DEMI)
    // with an identity model view. x = 0 gives -VUE_DEMI and x = VUE_TAILLE gives +VUE_DEMI; depth
    // runs the other way, 0 giving +VUE_DEMI, 0.5 giving 0 and 1 giving -VUE_DEMI.
    return {w[0] / VUE_TAILLE * 2 * VUE_DEMI - VUE_DEMI, w[1] / VUE_TAILLE * 2 * VUE_DEMI - VUE_DEMI,
            VUE_DEMI * (1 - 2.0 * w[2])};
}

std::vector<std::vector<P>> triangles(const std::function<void()>& dessin)
{
    // Same reading as feedback(), with room for about 381,000 triangles and vertices converted to
    // model coordinates. A token other than a polygon ends the reading without failing the test.
    std::vector<GLfloat> buf(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    dessin();
    const int n = glRenderMode(GL_RENDER);
    EXPECT_GE(n, 0) << "feedback buffer too small";
    std::vector<std::vector<P>> out;
    for (int i = 0; i < n;) {
        if (static_cast<int>(buf[i++]) != GL_POLYGON_TOKEN)
            break;
        const int k = static_cast<int>(buf[i++]);
        std::vector<P> t;
        for (int j = 0; j < k; j++, i += 3)
            t.push_back(modele({buf[i], buf[i + 1], buf[i + 2]}));
        out.push_back(t);
    }
    return out;
}

void OglBdd::SetUp()
{
    Ogl::SetUp();
    // The previous slot and limits are saved before switching to slot 0, where the fixture builds
    // its own database.
    slot_ = indpiece_bdd;
    elt_ = MAXELT_gen_bdd[0];
    pla_ = MAXPLA_gen_bdd[0];
    indpiece_bdd = 0;
    MAXELT_gen = 500;
    MAXPLA_gen = 10;
    ASSERT_EQ(alloue_glo_elt(), 1);
    ASSERT_EQ(alloue_glo_env(), 1);
    // Takes the first NB_ELT_RESERVES numbers, so elements made by element() come after them.
    for (int i = 0; i < NB_ELT_RESERVES; ++i)
        ASSERT_EQ(aj_bdd_elt(), i);
    p294_ = istate[IS_PRECISION_OGL];
    b332_ = bstate[BS_TRIHUI];
    b524_ = bstate[BS_OGL_CARREAU_NURBS];
    istate[IS_PRECISION_OGL] = 50;
    ASSERT_TRUE(ouvre_17(TK_DOUBLE | TK_DEPTH, VUE_TAILLE, VUE_TAILLE));
    vue_ortho(VUE_TAILLE, VUE_DEMI);
}

void OglBdd::TearDown()
{
    istate[IS_PRECISION_OGL] = p294_;
    bstate[BS_TRIHUI] = b332_;
    bstate[BS_OGL_CARREAU_NURBS] = b524_;
    // Freed while indpiece_bdd is still 0, the slot they were allocated under; the limits and the
    // previous slot come back afterwards.
    desalloue_glo_env();
    desalloue_glo_elt();
    MAXELT_gen_bdd[0] = elt_;
    MAXPLA_gen_bdd[0] = pla_;
    indpiece_bdd = slot_;
    Ogl::TearDown();
}

int OglBdd::element(int type, const std::vector<double>& pts)
{
    int n = aj_bdd_elt();
    EXPECT_GT(n, 0);
    e_type(type, n);
    e_plan(1, n);
    e_exis(n);
    // pts is a flat list of x, y, z, so 6 values make 2 points.
    e_tabfca(3, static_cast<int32_t>(pts.size() / 3), pts.data(), n);
    return n;
}

int OglBdd::bloc(double x0, double y0, double z0, double x1, double y1, double z1, int couleur, int type)
{
    // The four corners at z0, then the same four at z1: corner i + 4 is opposite corner i along z.
    const double p[24] = {x0, y0, z0, x0, y1, z0, x1, y1, z0, x1, y0, z0,
                          x0, y0, z1, x0, y1, z1, x1, y1, z1, x1, y0, z1};
    const int n = element(type, {x0, y0, z0, x1, y1, z1});
    if (couleur != -1)
        e_color(couleur, n);
    // Handed over in a mallocC block that is not freed here; the local p would not outlive this
    // call.
    auto* c = static_cast<double*>(mallocC(sizeof p));
    std::memcpy(c, p, sizeof p);
    EXPECT_EQ(ecrit_specifiques_aretes_faces(c, n), 0);
    return n;
}

}  // namespace ogltest

// In front of Mesa's: counts the make-current calls and can force indirect contexts, which the
// server refuses with an X error.
extern "C" Bool glXMakeCurrent(Display* d, GLXDrawable w, GLXContext c)
{
    using F = Bool (*)(Display*, GLXDrawable, GLXContext);
    // This definition is found before the library's, and RTLD_NEXT reaches the real one; the
    // static keeps the address after the first call.
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "glXMakeCurrent"));
    if (w != 0)
        ogltest::nb_make_current++;
    return vrai(d, w, c);
}

extern "C" GLXContext glXCreateContext(Display* d, XVisualInfo* vi, GLXContext share, Bool direct)
{
    using F = GLXContext (*)(Display*, XVisualInfo*, GLXContext, Bool);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "glXCreateContext"));
    return vrai(d, vi, share, ogltest::indirect_force ? False : direct);
}

extern "C" void glXSwapBuffers(Display* d, GLXDrawable w)
{
    using F = void (*)(Display*, GLXDrawable);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    ogltest::nb_swaps++;
    vrai(d, w);
}

extern "C" int glXGetConfig(Display* d, XVisualInfo* vi, int attrib, int* valeur)
{
    using F = int (*)(Display*, XVisualInfo*, int, int*);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "glXGetConfig"));
    const int r = vrai(d, vi, attrib, valeur);
    // The value is meaningful only when the call returned 0, so only then is it inverted.
    if (r == 0 && attrib == GLX_DOUBLEBUFFER && ogltest::buffer_inverse)
        *valeur = !*valeur;
    return r;
}

extern "C" GLuint glGenLists(GLsizei n)
{
    using F = GLuint (*)(GLsizei);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "glGenLists"));
    // Zero is how glGenLists reports failure. Requests for a single list still go through.
    return ogltest::plages_refusees && n > 1 ? 0 : vrai(n);
}

// In front of the graphics kernel's: Escape at the break test a test asked for.
int brkkbd(void)
{
    // With echap_au_test at 3, two calls reach the real function, the third returns 1, and the
    // counter then stays at 0.
    if (ogltest::echap_au_test > 0 && --ogltest::echap_au_test == 0)
        return 1;
    using F = int (*)();
    // C++ linkage requires the mangled name; it must follow any change of signature.
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z6brkkbdv"));
    return vrai();
}

// In front of the renderer's: the mappings a test gave.
int lwk_recup_mapping(int no_m, char* repertoire, char* nom, double* scale, int* scx, int* scy, int* angle)
{
    const auto i = ogltest::mappings.find(no_m);
    // For an unknown number the outputs are left untouched.
    if (i == ogltest::mappings.end())
        return 1;
    // Longer names are cut to 254 and 39 characters plus the terminator, so callers must provide
    // 255 and 40 bytes.
    std::snprintf(repertoire, 255, "%s", i->second.rep.c_str());
    std::snprintf(nom, 40, "%s", i->second.nom.c_str());
    *scale = i->second.scale;
    *scx = i->second.scx;
    *scy = i->second.scy;
    *angle = i->second.angle;
    return 0;
}

// In front of the programming interface's and the error window's: the errors are noted, no
// window waits for the user.
int agt_erreur(int numero)
{
    // bufi[1] is copied at the time of the call, so later changes to it do not alter the record.
    ogltest::erreurs_montrees.emplace_back(numero, bufi[1]);
    return 0;
}

int agt_error(int code)
{
    ogltest::erreurs_montrees.emplace_back(code, bufi[1]);
    return 0;
}

int disperr(const char* texte)
{
    // A std::string cannot be built from a null pointer, so null is recorded as an empty text.
    ogltest::textes_montres.emplace_back(texte ? texte : "");
    return 0;
}

void outmsg(int a, int b, const char* texte, int c)
{
    // Recorded, then passed on unchanged to the real function, unlike the error functions above.
    ogltest::lignes_message.emplace_back(texte ? texte : "");
    using F = void (*)(int, int, const char*, int);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z6outmsgiiPKci"));
    vrai(a, b, texte, c);
}
