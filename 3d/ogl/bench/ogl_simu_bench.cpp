// Milling simulation steps: seven objects drawn from their display lists under the step
// matrices, against the same objects composed and drawn at every step, in turn in one run; the
// last pictures equal.
#include "gx_bench.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "ge_blo_mat.h"
#include "ogl_aux.h"
#include "ogl_compose.h"
#include "ogl_int.h"
#include "ogl_materiel.h"
#include "ogl_simu.h"
#include "io_fic.h"
#include "zvtest.h"

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cmath>
#include <dlfcn.h>
#include <set>

namespace {

constexpr int NB_OBJETS = 7, BLOCS_PAR_OBJET = 300, COTE = 300, NB_PAS = 60;

// The placements, and the step motions: object k turns about z and slides along x.
std::array<double, 12> placement(int k) { return {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5 * k, 0, 0}; }
std::array<double, 12> mouvement(int k, int pas)
{
    const double a = 0.001 * pas * (k + 1), c = std::cos(a), s = std::sin(a);
    return {c, s, 0, -s, c, 0, 0, 0, 1, 0.05 * pas, 0, 0};
}

void matrice(const double* p, GLfloat m[16])
{
    for (int c = 0; c < 4; c++) {
        for (int r = 0; r < 3; r++)
            m[4 * c + r] = static_cast<GLfloat>(p[3 * c + r]);
        m[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
}

// Seven objects of blocks in the element table, the simulation set up on them.
struct Scene {
    bool ok = false;
    std::vector<std::vector<int>> objets;
    std::vector<LI> listes;
    std::vector<std::array<double, 12>> pos;
    Scene()
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (!gxbench::fenetre().ok)
            return;
        // The benchmarks before these may have left their table and their window in slot 17.
        if (tkContexteExiste(TK_FEN_OGL))
            auxCloseWindow(TK_FEN_OGL);
        if (tab_glo_elt_gen)
            desalloue_glo_elt();
        if (!gxbench::table_elements(NB_OBJETS * BLOCS_PAR_OBJET + 10))
            return;
        for (int k = 0; k < NB_OBJETS; k++) {
            objets.emplace_back();
            for (int i = 0; i < BLOCS_PAR_OBJET; i++) {
                const double x = (i % 30) * 1.5, y = (i / 30) * 1.0 + 11.0 * k, h = 0.5 + (i % 5) * 0.2;
                const double c[24] = {x, y, 0, x, y + 0.8, 0, x + 1, y + 0.8, 0, x + 1, y, 0,
                                      x, y, h, x, y + 0.8, h, x + 1, y + 0.8, h, x + 1, y, h};
                const int n = aj_bdd_elt();
                e_type(200, n);
                e_exis(n);
                e_plan(1, n);
                e_color(2 + k, n);
                auto* m = static_cast<double*>(mallocC(sizeof c));
                std::memcpy(m, c, sizeof c);
                if (ecrit_specifiques_aretes_faces(m, n) != 0)
                    return;
                objets.back().push_back(n);
            }
        }
        for (auto& o : objets)
            listes.push_back(LI{static_cast<int>(o.size()), o.data()});
        for (int k = 0; k < NB_OBJETS; k++)
            pos.push_back(placement(k));
        std::vector<double*> p;
        for (auto& x : pos)
            p.push_back(x.data());
        // The messages, as the program has them: the window's title among them.
        init_msg_std();
        char texte[256];
        if (f_me_open(zvtest::data_file("msg").string().c_str(), texte) != 0)
            return;
        istate[IS_LARGEUR_SIMU] = istate[IS_HAUTEUR_SIMU] = COTE;
        istate[IS_LUMIERE_AMBIANTE_OGL] = 40, istate[IS_LUMIERE_DIFFUSE_OGL] = 60, istate[IS_LUMIERE_SPECULAIRE_OGL] = 0;
        if (ogl_init_simulation(LLI{NB_OBJETS, listes.data()}, p.data()) != 0)
            return;
        P3 pts[6] = {{1, 0.3, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 3}};
        PG3 fraise{0, 6, pts};
        const std::array<double, 12> mo = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 1};
        ogl_affecte_outil(LPG3{1, &fraise}, mo.data());
        ok = true;
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

// The picture the window shows, read from the server.
std::vector<unsigned long> image()
{
    glFinish();
    return gxbench::image(tabWindInfo[TK_FEN_OGL].glwin);
}

// One simulation step through the module's entry: 0, or -1 when the simulation has ended.
int pas_simulation(int pas)
{
    std::vector<std::array<double, 12>> m;
    std::vector<double*> p;
    for (int k = 0; k < NB_OBJETS; k++)
        m.push_back(mouvement(k, pas));
    for (auto& x : m)
        p.push_back(x.data());
    return ogl_affiche_simu(p.data(), 0);
}

// The same picture with every object composed from its elements under its placement and motion.
void pas_recompose(int pas)
{
    OglEtatSimu& s = ogl_simu;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();
    glCallList(static_cast<GLuint>(s.liste_lumiere));
    glPopMatrix();
    for (int k = 0; k < NB_OBJETS; k++) {
        GLfloat mv[16], pl[16];
        const auto m = mouvement(k, pas);
        matrice(m.data(), mv);
        matrice(scene().pos[static_cast<size_t>(k)].data(), pl);
        glPushMatrix();
        glMultMatrixf(mv);
        glPushMatrix();
        glMultMatrixf(pl);
        for (int e : scene().objets[static_cast<size_t>(k)]) {
            ogl_affecte_materiel(l_color(e));
            ogl_compose_bloc(e, -1);
        }
        glPopMatrix();
        if (k == 0)
            glCallList(static_cast<GLuint>(s.liste_outil));
        glPopMatrix();
    }
    glFlush();
    auxSwapBuffers(TK_FEN_OGL);
}

int nb_swaps = 0;

// The NB_PAS steps through the module's entry, each drawn: whether every one drew.
bool pas_listes()
{
    const int swaps = nb_swaps;
    int echecs = 0;
    for (int i = 0; i < NB_PAS; i++) {
        ogl_simu.step = 0;  // every step draws
        echecs += pas_simulation(i) != 0;
    }
    glFinish();
    return echecs == 0 && nb_swaps - swaps == NB_PAS;
}

// The picture shows the seven objects in their colours over the background.
bool montre_les_objets(const std::vector<unsigned long>& im)
{
    const std::set<unsigned long> couleurs(im.begin(), im.end());
    return couleurs.size() >= NB_OBJETS + 1;
}

double secondes(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_MillingSteps7Objects(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no simulation");
        return;
    }
    for (auto _ : state) {
        if (!pas_listes()) {
            state.SkipWithError("the simulation did not draw every step");
            return;
        }
    }
    if (!montre_les_objets(image())) {
        state.SkipWithError("the picture does not show the objects");
        return;
    }
    state.counters["steps"] = double(state.iterations() * NB_PAS);
}
BENCHMARK(BM_MillingSteps7Objects)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both in turn in the same run, each round the simulation's steps from its display lists, then
// the same steps recomposed; the last pictures of the two equal.
void BM_MillingStepsRecomposed(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no simulation");
        return;
    }
    double listes = 0, recompose = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!pas_listes()) {
            state.SkipWithError("the simulation did not draw every step");
            return;
        }
        listes += secondes(t0);
        const std::vector<unsigned long> simulation = image();
        if (!montre_les_objets(simulation)) {
            state.SkipWithError("the picture does not show the objects");
            return;
        }
        auxSetContexteCourant(TK_FEN_OGL);
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < NB_PAS; i++)
            pas_recompose(i);
        glFinish();
        recompose += secondes(t0);
        if (image() != simulation) {
            state.SkipWithError("the recomposed picture differs from the simulation's");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["lists_ms"] = 1e3 * listes / n;
    state.counters["recomposed_ms"] = 1e3 * recompose / n;
    state.counters["lists_over_recomposed"] = listes / recompose;
    if (listes > 1.1 * recompose)
        state.SkipWithError("the display lists are slower than recomposing");
}
BENCHMARK(BM_MillingStepsRecomposed)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// In front of Mesa's: the swaps counted, one per drawn step.
extern "C" void glXSwapBuffers(Display* d, GLXDrawable w)
{
    using F = void (*)(Display*, GLXDrawable);
    static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    nb_swaps++;
    vrai(d, w);
}
