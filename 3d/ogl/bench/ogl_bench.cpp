// Display lists of blocks against the same quadrilaterals sent each frame, in slot 17.
#include "gx_bench.h"

#include "ge_blo_mat.h"
#include "ogl_aux.h"
#include "ogl_compose.h"

#include <GL/gl.h>

namespace {

constexpr int NB_BLOCS = 10000;

// The blocks of the table, slot 17 open, and the blocks' corners kept for the baseline.
struct Scene {
    bool ok = false;
    std::vector<int> blocs;
    std::vector<double> coins;  // 24 per block
    Scene()
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (!gxbench::fenetre().ok || !gxbench::table_elements(NB_BLOCS))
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

GLuint premiere_liste = 0;

void frame_listes()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < NB_BLOCS; i++)
        X86_glCallList(premiere_liste + static_cast<GLuint>(i));
}

void frame_immediat()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const std::vector<double>& c = scene().coins;
    for (int b = 0; b < NB_BLOCS; b++) {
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
        for (int i = 0; i < NB_BLOCS; i++) {
            glNewList(premiere_liste + static_cast<GLuint>(i), GL_COMPILE);
            ogl_compose_bloc(scene().blocs[static_cast<size_t>(i)], -1);
            glEndList();
        }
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
