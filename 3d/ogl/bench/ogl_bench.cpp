// Display lists of blocks against the same quadrilaterals sent each frame, in slot 17.
#include "gx_bench.h"

#include "ge_blo_mat.h"
#include "ogl_aux.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ogl_compose.h"
#include "ogl_int.h"
#include "ogl_materiel.h"
#include "ogl_rendu.h"
#include "x11_xt.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int NB_BLOCS = 10000, NB_CARREAUX = 100;

// A quadratic Bezier patch over [x, x + 20] x [y, y + 20], a hump of 10 along x.
bool carreau(int n, double x, double y)
{
    e_type(110, n);
    e_exis(n);
    e_plan(1, n);
    if (!cre_sur(n))
        return false;
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1, s.cas = 1, s.nb = 6, s.nbu = s.nbv = 1;
    if (e_struct_surface(&s, n) != 1)
        return false;
    CARREAU c;
    init_carreau(&c);
    c.nplan = 1, c.cas = 1, c.nbpu = 3, c.nbpv = 2, c.nb = 6, c.nbu = c.nbv = 1;
    if (alloue_adpts_car(3, 2, 0, &c.adrpts) != 1)
        return false;
    const double p[18] = {x, y, 0, x + 10, y, 20, x + 20, y, 0, x, y + 20, 0, x + 10, y + 20, 20, x + 20, y + 20, 0};
    std::memcpy(c.adrpts, p, sizeof p);
    c.mincar[0] = x, c.mincar[1] = y, c.mincar[2] = 0;
    c.maxcar[0] = x + 20, c.maxcar[1] = y + 20, c.maxcar[2] = 10;
    const double boite[6] = {x, y, 0, x + 20, y + 20, 10};
    return e_tabfca(3, 2, boite, n) == 1 && e_carreau_surface(&c, 0, 0, n) == 1;
}

// The blocks of the table, slot 17 open, and the blocks' corners kept for the baseline.
struct Scene {
    bool ok = false;
    std::vector<int> blocs, carreaux;
    std::vector<double> coins;  // 24 per block
    Scene()
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (!gxbench::fenetre().ok || !gxbench::table_elements(NB_BLOCS + NB_CARREAUX))
            return;
        for (int i = 0; i < NB_BLOCS; i++) {
            const double x = (i % 100) * 3.0, y = (i / 100) * 3.0, h = 1 + (i % 7);
            // The block convention: the bottom clockwise seen from above, the top above it.
            const double c[24] = {x, y, 0, x, y + 2, 0, x + 2, y + 2, 0, x + 2, y, 0,
                                  x, y, h, x, y + 2, h, x + 2, y + 2, h, x + 2, y, h};
            int n = aj_bdd_elt();
            e_type(200, n);
            e_exis(n);
            e_plan(1, n);
            auto* m = static_cast<double*>(mallocC(sizeof c));
            std::memcpy(m, c, sizeof c);
            if (ecrit_specifiques_aretes_faces(m, n) != 0)
                return;
            blocs.push_back(n);
            coins.insert(coins.end(), c, c + 24);
        }
        for (int i = 0; i < NB_CARREAUX; i++) {
            const int n = aj_bdd_elt();
            if (!carreau(n, (i % 10) * 30.0, 310 + (i / 10) * 30.0))
                return;
            carreaux.push_back(n);
        }
        if (!auxOpenWindow(TK_FEN_OGL, TK_DOUBLE | TK_DEPTH, 0, 0, 400, 400, "bench"))
            return;
        glViewport(0, 0, 400, 400);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 310, -10, 310, -20, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        ok = true;
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

const int faces_bloc[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {0, 1, 2, 3}, {4, 7, 6, 5}};

// Vertices that reach the pipeline in one frame, counted under GL_FEEDBACK in the first iteration.
long sommets(void (*frame)())
{
    std::vector<GLfloat> buf(NB_BLOCS * 12 * 3 * 4 + 16);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    frame();
    int n = glRenderMode(GL_RENDER);
    long v = 0;
    for (int i = 0; i < n;) {
        if (static_cast<int>(buf[i++]) != GL_POLYGON_TOKEN)
            return -1;
        int k = static_cast<int>(buf[i++]);
        v += k;
        i += 3 * k;
    }
    return v;
}

GLuint premiere_liste = 0, liste_par_bloc = 0;

// The blocks as the shaded window composes them: blocks of one colour that follow each other
// share the list of the first of them (all the scene's blocks have one colour).
void frame_listes()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < NB_BLOCS; i++)
        X86_glCallList(premiere_liste + static_cast<GLuint>(i));
}

// Each block in a list of its own.
void frame_liste_par_bloc()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < NB_BLOCS; i++)
        X86_glCallList(liste_par_bloc + static_cast<GLuint>(i));
}

void frame_immediat_quads(int premier_elt = 0);

void frame_immediat()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame_immediat_quads();
}

// The quadrilaterals of the blocks from element premier_elt on, with their unit normals.
void frame_immediat_quads(int premier_elt)
{
    const std::vector<double>& c = scene().coins;
    for (int b = 0; b < NB_BLOCS; b++) {
        if (scene().blocs[static_cast<size_t>(b)] < premier_elt)
            continue;
        const double* p = &c[static_cast<size_t>(b) * 24];
        glBegin(GL_QUADS);
        for (const auto& f : faces_bloc) {
            double u[3], v[3], n[3];
            for (int k = 0; k < 3; k++) {
                u[k] = p[3 * f[0] + k] - p[3 * f[1] + k];
                v[k] = p[3 * f[0] + k] - p[3 * f[3] + k];
            }
            n[0] = u[1] * v[2] - u[2] * v[1];
            n[1] = u[2] * v[0] - u[0] * v[2];
            n[2] = u[0] * v[1] - u[1] * v[0];
            const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (int c4 : f) {
                glNormal3f(static_cast<float>(n[0] / l), static_cast<float>(n[1] / l), static_cast<float>(n[2] / l));
                glVertex3f(static_cast<float>(p[3 * c4]), static_cast<float>(p[3 * c4 + 1]),
                           static_cast<float>(p[3 * c4 + 2]));
            }
        }
        glEnd();
    }
}

long attendu() { return static_cast<long>(NB_BLOCS) * 12 * 3; }

void BM_BlockListsInSlot17(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no scene");
        return;
    }
    if (!premiere_liste) {
        premiere_liste = glGenLists(NB_BLOCS);
        glNewList(premiere_liste, GL_COMPILE);
        for (int i = 0; i < NB_BLOCS; i++) {
            const int n = scene().blocs[static_cast<size_t>(i)];
            if (i == 0 || l_color(n) != l_color(scene().blocs[static_cast<size_t>(i - 1)])) {
                if (i > 0) {
                    glEndList();
                    glNewList(premiere_liste + static_cast<GLuint>(i), GL_COMPILE);
                }
                ogl_affecte_materiel(l_color(n));
            }
            ogl_compose_bloc(n, -1);
        }
        glEndList();
    }
    long v = sommets(frame_listes);
    if (v != attendu()) {
        state.SkipWithError("the lists do not hold every block's quadrilaterals");
        return;
    }
    for (auto _ : state) {
        frame_listes();
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(v);
}
BENCHMARK(BM_BlockListsInSlot17)->Unit(benchmark::kMillisecond);

// What one list per block costs the engine: about half a microsecond a list.
void BM_BlockListPerBlockInSlot17(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no scene");
        return;
    }
    if (!liste_par_bloc) {
        liste_par_bloc = glGenLists(NB_BLOCS);
        for (int i = 0; i < NB_BLOCS; i++) {
            glNewList(liste_par_bloc + static_cast<GLuint>(i), GL_COMPILE);
            ogl_compose_bloc(scene().blocs[static_cast<size_t>(i)], -1);
            glEndList();
        }
    }
    long v = sommets(frame_liste_par_bloc);
    if (v != attendu()) {
        state.SkipWithError("the lists do not hold every block's quadrilaterals");
        return;
    }
    for (auto _ : state) {
        frame_liste_par_bloc();
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(v);
}
BENCHMARK(BM_BlockListPerBlockInSlot17)->Unit(benchmark::kMillisecond);

void BM_BlockQuadsImmediate(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no scene");
        return;
    }
    long v = sommets(frame_immediat);
    if (v != attendu()) {
        state.SkipWithError("not every quadrilateral was sent");
        return;
    }
    for (auto _ : state) {
        frame_immediat();
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(v);
}
BENCHMARK(BM_BlockQuadsImmediate)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The shaded window of the blocks and patches opened by its command, once, in place of the
// scene's slot; patches faceted (NURBS display off).
bool ouvre_rendu()
{
    static bool ouvert = false;
    if (ouvert)
        return tkContexteExiste(TK_FEN_OGL);
    ouvert = true;
    if (!scene().ok)
        return false;
    auxCloseWindow(TK_FEN_OGL);
    premiere_liste = liste_par_bloc = 0;
    istate[IS_LARGEUR_SIMU] = istate[IS_HAUTEUR_SIMU] = 400;
    istate[IS_RENDU_OMBRE_OGL] = 1;
    istate[IS_LUMIERE_AMBIANTE_OGL] = 40, istate[IS_LUMIERE_DIFFUSE_OGL] = 60, istate[IS_LUMIERE_SPECULAIRE_OGL] = 70;  // the light as the panel sets it first
    bstate[BS_OGL_CARREAU_NURBS] = bstate[BS_TEXTURES_OGL] = bstate[BS_DECOUPE_VUE_OGL] = bstate[BS_VUE_MARCHE] = 0;
    ogl_rendu();
    return tkContexteExiste(TK_FEN_OGL);
}

// Triangles of one frame under GL_FEEDBACK, culling off so that every face counts; -1 when the
// buffer could not hold them.
long triangles(void (*frame)())
{
    std::vector<GLfloat> buf(size_t{1} << 23);
    const bool cull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D, buf.data());
    glRenderMode(GL_FEEDBACK);
    frame();
    const int n = glRenderMode(GL_RENDER);
    if (cull)
        glEnable(GL_CULL_FACE);
    if (n < 0)
        return -1;
    long t = 0;
    for (int i = 0; i < n;) {
        if (static_cast<int>(buf[i++]) != GL_POLYGON_TOKEN)
            return -1;
        const int k = static_cast<int>(buf[i++]);
        t += k - 2;
        i += 3 * k;
    }
    return t;
}

void frame_rendu()
{
    etat_fen[TK_FEN_OGL].displayFunc();
    glFinish();
}

// The same triangles with the same normals in one list, under the window's light: the blocks'
// quadrilaterals and the patches' facets composed one after the other in a single list, with one
// material.
GLuint liste_brute = 0;
long triangles_rendu = 0;
void frame_brute()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();
    glCallList(static_cast<GLuint>(ogl_vue.liste_lum));
    glPopMatrix();
    glCallList(liste_brute);
    auxSwapBuffers(TK_FEN_OGL);
    glFinish();
}

// The pixels of the window once a frame is shown, read from the X server; none when it cannot be
// read.
std::vector<unsigned long> image(void (*frame)())
{
    const Window w = tabWindInfo[TK_FEN_OGL].glwin;
    for (int i = 0; i < 200; i++) {
        XWindowAttributes a;
        if (XGetWindowAttributes(x11_disp, w, &a) && a.map_state == IsViewable)
            break;
        usleep(10000);
    }
    frame();
    Display* d = glXGetCurrentDisplay();
    XSync(d, False);
    std::vector<unsigned long> p;
    XImage* im = XGetImage(d, w, 0, 0, 400, 400, AllPlanes, ZPixmap);
    if (!im)
        return p;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 400; x++)
            p.push_back(XGetPixel(im, x, y));
    XDestroyImage(im);
    return p;
}

// The point and the normal Du x Dv at (u, v) of a Bezier patch of nu x nv poles (three doubles
// each, u running fastest), by the Bernstein sums.
void bezier(const double* P, int nu, int nv, double u, double v, double* q, double* n)
{
    auto bern = [](int m, double t, double* b, double* d) {
        for (int i = 0; i < m; i++) {
            double c = 1;
            for (int k = 1; k <= i; k++)
                c = c * (m - k) / k;
            b[i] = c * std::pow(t, i) * std::pow(1 - t, m - 1 - i);
            d[i] = c * ((i ? i * std::pow(t, i - 1) * std::pow(1 - t, m - 1 - i) : 0) -
                        (m - 1 - i ? (m - 1 - i) * std::pow(t, i) * std::pow(1 - t, m - 2 - i) : 0));
        }
    };
    double bu[8], du[8], bv[8], dv[8], su[3] = {0, 0, 0}, sv[3] = {0, 0, 0};
    bern(nu, u, bu, du);
    bern(nv, v, bv, dv);
    q[0] = q[1] = q[2] = 0;
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++)
            for (int c = 0; c < 3; c++) {
                const double x = P[3 * (j * nu + i) + c];
                q[c] += bu[i] * bv[j] * x, su[c] += du[i] * bv[j] * x, sv[c] += bu[i] * dv[j] * x;
            }
    n[0] = su[1] * sv[2] - su[2] * sv[1], n[1] = su[2] * sv[0] - su[0] * sv[2], n[2] = su[0] * sv[1] - su[1] * sv[0];
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int c = 0; c < 3; c++)
        n[c] = l > 0 ? n[c] / l : 0;
}

// The reference picture, made without the composer: the blocks' quadrilaterals from their
// corners, and each patch, read back from the table, from its Bernstein sums in 48 x 48 cells
// with its exact normals, each element in its colour, under the window's light and view,
// culling off for the patches as the window has it. The facets of a patch run clockwise in
// (u, v) and face their winding's normal, against Du x Dv: so do these cells.
GLuint liste_reference = 0;
void frame_reference()
{
    if (!liste_reference) {
        liste_reference = glGenLists(1);
        glNewList(liste_reference, GL_COMPILE);
        ogl_affecte_materiel(l_color(scene().blocs[0]));
        frame_immediat_quads(5);
        glDisable(GL_CULL_FACE);
        for (int e : scene().carreaux) {
            CARREAU c;
            init_carreau(&c);
            l_carreau_surface(&c, 0, 0, e);
            if (c.cas != 1 || c.nbpu > 8 || c.nbpv > 8)
                continue;
            ogl_affecte_materiel(l_color(e));
            constexpr int N = 48;
            for (int a = 0; a < N; a++) {
                glBegin(GL_QUAD_STRIP);
                for (int b = 0; b <= N; b++)
                    for (int k = 1; k >= 0; k--) {
                        double q[3], n[3];
                        bezier(c.adrpts, c.nbpu, c.nbpv, double(a + k) / N, double(b) / N, q, n);
                        glNormal3d(-n[0], -n[1], -n[2]);
                        glVertex3dv(q);
                    }
                glEnd();
            }
        }
        glEnable(GL_CULL_FACE);
        glEndList();
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();
    glCallList(static_cast<GLuint>(ogl_vue.liste_lum));
    glPopMatrix();
    glCallList(liste_reference);
    auxSwapBuffers(TK_FEN_OGL);
    glFinish();
}

// A frame's picture against the reference, channel by channel: the share of the pixels that
// differ by more than 24 levels in a channel, and the mean difference, within their limits. The
// window's patches are faceted at its precision (flat facets) where the reference's are smooth:
// 1.7 % of the pixels and a mean of 2.2 levels apart; negated patch normals give 8.9 % and 5.5,
// a picture moved or flipped far more. A picture of one colour is refused.
constexpr double ECART_PIXELS = 0.03, ECART_MOYEN = 3.0;
std::string compare_reference(void (*frame)(), benchmark::State& state)
{
    frame_rendu(); // the window's view, which the plain lists are drawn under
    const std::vector<unsigned long> vu = image(frame), ref = image(frame_reference);
    if (vu.empty() || vu.size() != ref.size())
        return "the picture could not be read";
    if (std::all_of(vu.begin(), vu.end(), [&](unsigned long c) { return c == vu[0]; }))
        return "the picture is of one colour";
    size_t loin = 0;
    double somme = 0;
    for (size_t i = 0; i < vu.size(); i++) {
        int pire = 0;
        for (int c = 0; c < 3; c++) {
            const int d = std::abs(int((vu[i] >> (8 * c)) & 0xFF) - int((ref[i] >> (8 * c)) & 0xFF));
            pire = std::max(pire, d);
            somme += d;
        }
        loin += pire > 24;
    }
    const double part = double(loin) / double(vu.size()), moyen = somme / double(3 * vu.size());
    state.counters["pixels_off"] = part;
    state.counters["mean_off"] = moyen;
    if (part > ECART_PIXELS || moyen > ECART_MOYEN)
        return "not the reference picture: " + std::to_string(part) + " of the pixels off, mean " + std::to_string(moyen);
    return "";
}

void BM_ShadedRedraw100kTriangles(benchmark::State& state)
{
    if (!ouvre_rendu()) {
        state.SkipWithError("no shaded window");
        return;
    }
    // The window shows the elements from number 5 on: every block's 12 triangles and the
    // patches' facets.
    long blocs = 0;
    for (int n : scene().blocs)
        blocs += n >= 5 ? 12 : 0;
    const long t = triangles(frame_rendu);
    if (t < 100000 || t <= blocs + static_cast<long>(scene().carreaux.size())) {
        state.SkipWithError(("the window does not draw every block and patch: " + std::to_string(t)).c_str());
        return;
    }
    triangles_rendu = t;
    if (const std::string e = compare_reference(frame_rendu, state); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    for (auto _ : state)
        frame_rendu();
    state.counters["triangles"] = static_cast<double>(t);
}
BENCHMARK(BM_ShadedRedraw100kTriangles)->Unit(benchmark::kMillisecond);

void BM_RawGl100kTriangles(benchmark::State& state)
{
    if (!ouvre_rendu()) {
        state.SkipWithError("no shaded window");
        return;
    }
    if (!liste_brute) {
        liste_brute = glGenLists(1);
        glNewList(liste_brute, GL_COMPILE);
        ogl_affecte_materiel(l_color(scene().blocs[0]));
        frame_immediat_quads(5);
        glDisable(GL_CULL_FACE);
        for (int n : scene().carreaux)
            ogl_compose_carreau(n, 10000 * tolC);
        glEnable(GL_CULL_FACE);
        glEndList();
    }
    if (!triangles_rendu)
        triangles_rendu = triangles(frame_rendu);
    const long t = triangles(frame_brute);
    if (t != triangles_rendu) {
        state.SkipWithError(("not the window's triangles: " + std::to_string(t) + " for " +
                             std::to_string(triangles_rendu)).c_str());
        return;
    }
    if (const std::string e = compare_reference(frame_brute, state); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    for (auto _ : state)
        frame_brute();
    state.counters["triangles"] = static_cast<double>(t);
}
BENCHMARK(BM_RawGl100kTriangles)->Unit(benchmark::kMillisecond);

}  // namespace

// In front of the search's filter: every valid existing element is shown.
int elt_filtre(int, int itab, int) { return valid_elt(itab) && l_exis(itab); }
