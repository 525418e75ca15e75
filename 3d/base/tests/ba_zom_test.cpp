// Zoom, pan, framing, default extent, the zoom memory walk, named frames and the scale factor on
// the shared X server: corners and points picked and values typed through XTest, the extents
// compared with the arithmetic of each command and the proportions of the window.
#include "ba_fen_test.h"

#include <deque>
#include <functional>

// Picks and values requests may be answered from a script instead of the user (the test program
// is linked with --wrap for entidvn): each answer is a window, a point, a count of values and a
// value, given with code 0.
struct ReponseEntidvn {
    int fen;
    double x, y;
    // 0 goes with a picked point and 1 with a typed value, which is then in v: {0, 0, 0, 1, 2}
    // answers with the number 2.
    int nb;
    double v;
};
// The queue is shared by the wrapper and the tests and is created on first use. Nothing empties it
// between tests, so answers left over would be fed to the next command that asks for input.
std::deque<ReponseEntidvn>& reponses_entidvn()
{
    static std::deque<ReponseEntidvn> r;
    return r;
}

// The linker option works on mangled names, hence extern "C" around a name that is already
// mangled. If the parameters of entidvn change, its mangled name changes too, and both
// declarations and the link option have to follow.
extern "C" int __real__Z7entidvniiP17PARAM_MIRE_REDUITPiPdS2_S2_S1_(int, int, PARAM_MIRE_REDUIT*, int*, double*, double*, double*,
                                                        int*);
extern "C" int __wrap__Z7entidvniiP17PARAM_MIRE_REDUITPiPdS2_S2_S1_(int message, int groupe, PARAM_MIRE_REDUIT* m,
                                                                   int* fen, double* x, double* y, double* v,
                                                                   int* nb)
{
    // With no scripted answer the request goes to the real input layer, so the tests driven by
    // XTest work unchanged in the same program.
    if (reponses_entidvn().empty())
        return __real__Z7entidvniiP17PARAM_MIRE_REDUITPiPdS2_S2_S1_(message, groupe, m, fen, x, y, v, nb);
    // A copy, because a reference to the front element would dangle after pop_front.
    const ReponseEntidvn r = reponses_entidvn().front();
    reponses_entidvn().pop_front();
    *fen = r.fen, *x = r.x, *y = r.y, *nb = r.nb, *v = r.v;
    return 0;
}

namespace {

using batest::Clic;
using batest::Ext;
using batest::Fenetres;

// Each test starts with two windows, b_ being the current one. The tests change the global window
// tables directly, then compare extents after the command.
class Zooms : public Fenetres {
protected:
    void SetUp() override
    {
        Fenetres::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested here before any window is opened.
        if (HasFatalFailure())
            return;
        a_ = ouvre_fen(40, 440, 200, 600);
        b_ = ouvre_fen(460, 860, 200, 600);
        istate[IS_FENETRE_ACTIVE] = b_;
    }
    // The expected extent goes through proportions() first, so a case can state the plain result
    // of the command's arithmetic and leave the adaptation to the window's shape to this helper.
    static void attend(int w, Ext e)
    {
        const Ext z = ext(w), p = proportions(w, e);
        EXPECT_NEAR(z.x0, p.x0, 1e-9) << w;
        EXPECT_NEAR(z.x1, p.x1, 1e-9) << w;
        EXPECT_NEAR(z.y0, p.y0, 1e-9) << w;
        EXPECT_NEAR(z.y1, p.y1, 1e-9) << w;
    }
    // Adds one entry to the window's zoom memory and makes it the current one: from count 1 and
    // index 0 to count 2 and index 1. The extent has to be set before memozoom, and w stays
    // selected afterwards.
    static void memorise(int w, Ext e)
    {
        select_fenetre(w);
        setscale(e.x0, e.x1, e.y0, e.y1);
        memozoom(w);
    }
    int a_ = 0, b_ = 0;
};

TEST_F(Zooms, ArithmeticOfTheEntries)
{
    // Thin in both directions: nothing; thin in one only: widened.
    const Ext e = ext(a_);
    // Both sides are half of tolC, below the tolerance, so the window must keep the extent read
    // just before.
    fenetre(a_, 5, 5 + tolC / 2, 7, 7 - tolC / 2);
    attend(a_, e);
    // The x bounds come in reverse order, 30 then -10, and are expected sorted.
    fenetre(a_, 30, -10, 5, 5);
    attend(a_, {-10, 30, 5, 5 + 1e-300});
    // Stretching: the present half extents divided by |f| around the point.
    select_fenetre(a_);
    setscale(-80, 80, -80, 80);
    // The extent is read back rather than assumed to be the values just set; it is the base of
    // every factor below.
    const Ext f = ext(a_);
    const struct {
        double f;
        // False for factors that must be refused, one too close to zero and one too large; the
        // extent then stays as it was.
        bool change;
    } facteurs[] = {{4, true}, {-4, true}, {0.5, true}, {tolmC / 2, false}, {1e9, false}};
    for (const auto& k : facteurs) {
        SCOPED_TRACE(k.f);
        select_fenetre(a_);
        // Without this reset each factor would apply to the result of the previous one.
        setscale(f.x0, f.x1, f.y0, f.y1);
        stretching(a_, 10, 20, k.f);
        if (k.change) {
            // With half extents of 80 and a factor of 4, both halves become 20, giving -10 to 30
            // in x and 0 to 40 in y. The factor -4 gives the same, and 0.5 widens the halves to
            // 160.
            const double hx = (f.x1 - f.x0) / 2 / std::fabs(k.f), hy = (f.y1 - f.y0) / 2 / std::fabs(k.f);
            attend(a_, {10 - hx, 10 + hx, 20 - hy, 20 + hy});
        } else {
            attend(a_, f);
        }
    }
}

TEST_F(Zooms, StepsOfTheCurrentWindow)
{
    const struct {
        const char* nom;
        // Runs after the memory and the extent of b_ have been reset, so a case only adds the
        // entries it needs.
        std::function<void()> prepare;
        int (*commande)(int, int);
        int code;
        Ext attendu;
        // Expected number of entries in the zoom memory of b_ and index of the current one. For
        // the default extent, memorise gives 2 and 1, then the command adds its own entry: 3 and
        // 2.
        int compte, courant;
    } cases[] = {
        {"zoom out doubles the extent, memory kept", [] {}, zoompetit, 30025, {-160, 160, -160, 160}, 1, 0},
        {"default extent, memorised", [&] { memorise(b_, {0, 10, 0, 10}); }, original, 24, {-80, 80, -80, 80}, 3, 2},
        {"back at the first entry stays", [] {}, zoomm, 20, {-80, 80, -80, 80}, 1, 0},
        {"forward at the last entry stays", [&] { memorise(b_, {0, 10, 0, 10}); }, zoomp, 21, {0, 10, 0, 10}, 2, 1},
        {"back one entry",
         [&] {
             memorise(b_, {0, 10, 0, 10});
             memorise(b_, {0, 20, 0, 20});
         },
         zoomm, 20, {0, 10, 0, 10}, 3, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.nom);
        // One entry, with index 0 as the current one. The cases share the window, so counts left
        // by the previous case would shift the expected ones.
        memozi[b_][0] = 1, memozi[b_][1] = 0;
        select_fenetre(b_);
        setscale(-80, 80, -80, 80);
        k.prepare();
        // Read after prepare, to show that the command itself leaves the other window alone.
        const Ext avant_a = ext(a_);
        EXPECT_EQ(k.commande(k.code, 0), 0);
        attend(b_, k.attendu);
        attend(a_, avant_a);
        EXPECT_EQ(memozi[b_][0], k.compte);
        EXPECT_EQ(memozi[b_][1], k.courant);
        EXPECT_EQ(nombinter, 0);
        EXPECT_EQ(noetat_com, 0);
    }
}

TEST_F(Zooms, DefaultExtentWithoutCurrentWindowChangesNoExtent)
{
    // Window a_ gets an extent other than the default one, so that a wrongly applied default would
    // show in the comparison.
    select_fenetre(a_);
    setscale(0, 10, 0, 10);
    istate[IS_FENETRE_ACTIVE] = 0;
    const batest::EtatFenetres avant = etat();
    EXPECT_EQ(original(24, 0), 0);
    EXPECT_TRUE(etat() == avant);
    EXPECT_EQ(get_fenetre(), ordfen[1]) << "all windows redrawn, the front one last";
}

// Framing every window from the back one: each on the box of what it shows with its margins; a
// window showing nothing keeps its extent.
TEST_F(Zooms, FramingOfEveryWindow)
{
    const int c = ouvre_fen(880, 1200, 200, 520);
    // The full state is kept, not only the extents, so an entry added to the zoom memory by an
    // empty framing would be noticed as well.
    const batest::EtatFenetres vide = etat();
    EXPECT_EQ(cadrage(30029, 0), 0);
    EXPECT_TRUE(etat() == vide) << "an empty piece frames nothing";
    // A segment from (-20, 10, 0) to (60, 30, 0): its box is 80 wide and 20 high.
    element(2, {-20, 10, 0, 60, 30, 0});
    traite_bdd_dra(0, dernier_elt());
    cree_bdd_dra();
    EXPECT_EQ(cadrage(30029, 0), 0);
    EXPECT_EQ(get_fenetre(), ordfen[1]) << "the front window framed and redrawn last";
    for (int w : {a_, b_, c}) {
        SCOPED_TRACE(w);
        // The margin on each side is a tenth of the box, 8 in x and 2 in y, which gives -28 to 68
        // and 8 to 32.
        attend(w, {-20 - 8, 60 + 8, 10 - 2, 30 + 2});
        // The entry present from the start plus one for this framing; the earlier call on the
        // empty piece added none.
        EXPECT_EQ(memozi[w][0], 2);
    }
    // Code 22: only the current window.
    for (int w : {a_, b_, c}) {
        // All three windows leave the framed extent, otherwise the next command could not be seen
        // to act on a_ alone.
        select_fenetre(w);
        setscale(-80, 80, -80, 80);
    }
    istate[IS_FENETRE_ACTIVE] = a_;
    EXPECT_EQ(cadrage(22, 0), 0);
    attend(a_, {-28, 68, 8, 32});
    attend(b_, {-80, 80, -80, 80});
    attend(c, {-80, 80, -80, 80});
}

// One case of a command that the user drives: its script and what must hold afterwards.
struct Scenario {
    // Besides labelling failures, the name is searched for "step back" to choose a different
    // preparation, so renaming that case changes its setup.
    const char* nom;
    std::function<int()> commande;
    // Plays the user while the command waits for input; pauses separate the answers to successive
    // requests.
    std::function<void()> script;
    // Called once the command has returned. It may be null where the loop makes its own checks, as
    // for the refused values.
    std::function<void()> verifie;
};

TEST_F(Zooms, PicksAndTypedValues)
{

    // Named frame 6 and the plane of window a for the plane check.
    const double cadre6[4] = {0, 40, 0, 40};
    // Atomic because the script sets it while the command is still running, and the check reads it
    // afterwards.
    std::atomic<bool> erreur{false};
    // The scenarios capture these by reference; the loop fills them in before each run, once the
    // extents of that case are set.
    Clic pa, pb, pb2, pmain;
    // Extent of a_ just before the command, for the cases where that window must not move.
    Ext e{};
    std::vector<Scenario> cases = {
        {"pan: the centre moves twice the way to the pick", [] { return panoramique(23, 0); },
         [&] { clique(pb); },
         [&] {
             // The old centre is 0, so the new one is twice the pick. For a pick at (12, 8) the
             // centre becomes (24, 16) and the extent -56 to 104 by -64 to 96.
             attend(b_, {2 * pb.xu - 0 - 80, 2 * pb.xu + 80, 2 * pb.yu - 80, 2 * pb.yu + 80});
             EXPECT_EQ(memozi[b_][0], 2);
             EXPECT_EQ(ordfen[1], b_);
             EXPECT_EQ(istate[IS_FENETRE_ACTIVE], b_);
         }},
        {"pan of the back window brings it to the front and makes it current",
         [] { return panoramique(23, 0); }, [&] { clique(pa); },
         [&] {
             attend(a_, {2 * pa.xu - 80, 2 * pa.xu + 80, 2 * pa.yu - 80, 2 * pa.yu + 80});
             EXPECT_EQ(ordfen[1], a_);
             EXPECT_EQ(istate[IS_FENETRE_ACTIVE], a_);
         }},
        {"zoom in: half the extent around the pick, the current window kept", [] { return zoomgrand(30026, 0); },
         [&] { clique(pa); },
         [&] {
             // The window picked comes to the front, but unlike after the pan, b_ remains the
             // current one.
             attend(a_, {pa.xu - 40, pa.xu + 40, pa.yu - 40, pa.yu + 40});
             EXPECT_EQ(ordfen[1], a_);
             EXPECT_EQ(istate[IS_FENETRE_ACTIVE], b_);
         }},
        {"zoom on two corners", [] { return zoom(19, 0); },
         [&] {
             clique(pb);
             pause();
             clique(pb2);
         },
         [&] {
             // The second corner lies to the left of the first and has a larger y, so the command
             // has to sort them: (12, 8) and (-30, 50) give -30 to 12 by 8 to 50.
             attend(b_, {std::min(pb.xu, pb2.xu), std::max(pb.xu, pb2.xu), std::min(pb.yu, pb2.yu),
                         std::max(pb.yu, pb2.yu)});
             EXPECT_EQ(memozi[b_][0], 2);
         }},
        {"a click outside the graphic windows at the second corner is no corner", [] { return zoom(19, 0); },
         [&] {
             clique(pb);
             pause();
             clique(pmain);
             pause();
             clique(pb2);
         },
         [&] {
             attend(b_, {std::min(pb.xu, pb2.xu), std::max(pb.xu, pb2.xu), std::min(pb.yu, pb2.yu),
                         std::max(pb.yu, pb2.yu)});
         }},
        {"a factor makes the first corner the centre", [] { return zoom(19, 0); },
         [&] {
             clique(pb);
             pause();
             // A number in place of the second corner is a factor: the half extent 80 / 4 = 20 is
             // laid around the first pick.
             saisit("4");
         },
         [&] { attend(b_, {pb.xu - 20, pb.xu + 20, pb.yu - 20, pb.yu + 20}); }},
        {"a negative factor does the same", [] { return zoom(19, 0); },
         [&] {
             clique(pb);
             pause();
             saisit("-4");
         },
         [&] { attend(b_, {pb.xu - 20, pb.xu + 20, pb.yu - 20, pb.yu + 20}); }},
        {"5.95 takes named frame 6 for the current window", [] { return zoom(19, 0); }, [&] { saisit("5.95"); },
         [&] {
             // A number typed at the first request is a frame number, not a factor, and 5.95 is
             // taken as 6.
             attend(b_, {0, 40, 0, 40});
             attend(a_, e);
         }},
        {"the same zoom for every window", [] { return zoom(30027, 0); },
         [&] {
             // Three requests follow one another: the centre, the factor, then the windows
             // concerned, where typing 1 means every window.
             clique(pb);
             pause();
             saisit("2");
             pause();
             saisit("1");
         },
         [&] {
             // The centre picked in b_ serves for a_ too, with the half extent 80 / 2 = 40 in
             // both.
             attend(a_, {pb.xu - 40, pb.xu + 40, pb.yu - 40, pb.yu + 40});
             attend(b_, {pb.xu - 40, pb.xu + 40, pb.yu - 40, pb.yu + 40});
             EXPECT_EQ(memozi[a_][0], 2);
             EXPECT_EQ(memozi[b_][0], 2);
         }},
        {"the zoom for the window picked last", [] { return zoom(30027, 0); },
         [&] {
             clique(pb);
             pause();
             saisit("2");
             pause();
             clique(pa);
         },
         [&] {
             // The centre still comes from the pick in b_; the last pick in a_ only tells which
             // window receives the zoom.
             attend(a_, {pb.xu - 40, pb.xu + 40, pb.yu - 40, pb.yu + 40});
             attend(b_, e);
             EXPECT_EQ(ordfen[1], a_);
             EXPECT_EQ(istate[IS_FENETRE_ACTIVE], a_);
         }},
        {"a named frame stored from a picked window", [] { return zoommemo(25, 0); },
         [&] {
             saisit("3");
             pause();
             clique(pa);
         },
         [&] {
             const Ext z = ext(a_);
             // Frame n starts at zstate[4 * (n - 1)], so frame 3 takes 8 to 11 and frame 6 starts
             // at 20. The comparison is exact because the stored bounds must equal those of the
             // window.
             EXPECT_EQ(zstate[8], z.x0);
             EXPECT_EQ(zstate[9], z.x1);
             EXPECT_EQ(zstate[10], z.y0);
             EXPECT_EQ(zstate[11], z.y1);
             EXPECT_EQ(memozi[a_][0], 1);
         }},
        {"a scale of 0 is accepted after a refused negative one", [] { return echellefen(18, 0); },
         [&] {
             saisit("-1");
             // The error has to be closed before the next value can be typed.
             erreur = ferme_erreur();
             saisit("0");
         },
         [&] {
             EXPECT_TRUE(erreur) << "error 365";
             EXPECT_EQ(ec[b_], 0);
             EXPECT_EQ(ec[a_], 1);
         }},
        {"every window one step back", [] { return zoomm(20, 0); }, [&] { saisit("1"); },
         [&] {
             attend(a_, {-80, 80, -80, 80});
             attend(b_, {-80, 80, -80, 80});
             EXPECT_EQ(memozi[a_][1], 0);
         }},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.nom);
        for (int w : {a_, b_}) {
            select_fenetre(w);
            setscale(-80, 80, -80, 80);
            // Only the count and the index are reset. The step back case counts on entry 0 still
            // holding -80 to 80.
            memozi[w][0] = 1, memozi[w][1] = 0;
            ec[w] = 1;
        }
        // Window b in front and current, a named frame 6; for the walk no current window and an
        // extent memorised in each window.
        devant_ordfen(b_);
        istate[IS_FENETRE_ACTIVE] = b_;
        // Written again for every case, so that none depends on what an earlier one stored.
        memcpy(zstate + 20, cadre6, sizeof cadre6);
        if (std::string(k.nom).find("step back") != std::string::npos) {
            istate[IS_FENETRE_ACTIVE] = 0;
            memorise(a_, {0, 10, 0, 10});
            memorise(b_, {0, 10, 0, 10});
        }
        // Has to follow memorise, which changes the extent of a_ in the step back case.
        e = ext(a_);
        // Where a user point falls on the screen depends on the window's extent, so the clicks are
        // computed last.
        pa = clic_user(a_, 10, 0);
        pb = clic_user(b_, 12, 8);
        pb2 = clic_user(b_, -30, 50);
        pmain = clic_ecran(600, 800);
        erreur = false;
        EXPECT_EQ(joue(k.commande, k.script), 0);
        k.verifie();
        EXPECT_EQ(nombinter, 0);
        EXPECT_EQ(noetat_com, 0);
        EXPECT_EQ(bstate[BS_CACHE_AFFICHAGE], 1);
    }
}

// Refused values and corners: the error shown, the command cancelled, nothing changed.
TEST_F(Zooms, RefusedValuesChangeNothing)
{
    // Puts a_ on another plane than b_, which makes the corner picked there unacceptable in the
    // last case.
    np[a_] = 4;
    // Computed once for all the cases, since none of them may change an extent.
    const Clic pb = clic_user(b_, 12, 8), pa = clic_user(a_, 10, 0), principale = clic_ecran(600, 800);
    const std::vector<Scenario> cases = {
        {"frame 7", [] { return zoom(19, 0); }, [&] { saisit("7"); }, nullptr},
        {"frame 0.5", [] { return zoom(19, 0); }, [&] { saisit("0.5"); }, nullptr},
        {"frame 0 to store", [] { return zoommemo(25, 0); }, [&] { saisit("0"); }, nullptr},
        {"a second corner in a window of another plane", [] { return zoom(19, 0); },
         [&] {
             clique(pb);
             pause();
             clique(pa);
         },
         nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.nom);
        // Compared after the cancelled command, so a partial change in any window fails the test.
        const batest::EtatFenetres avant = etat();
        std::atomic<bool> erreur{false};
        EXPECT_EQ(joue(k.commande, [&] {
                      k.script();
                      erreur = ferme_erreur();
                      // The keyboard comes back to the program with a click (on the main
                      // window: no pick), then Escape.
                      clique(principale);
                      pause();
                      touche(XK_Escape);
                  }),
                  0);
        EXPECT_TRUE(erreur);
        EXPECT_TRUE(etat() == avant);
    }
}

// A second zoom corner that the input layer gives in an auxiliary window (a negative number, no
// entry in the window tables) is asked again, as a pick outside every window is.
TEST_F(Zooms, SecondCornerInAnAuxiliaryWindowIsAskedAgain)
{
    np[b_] = 0;
    for (int aux : {-1, -5, -7}) {
        SCOPED_TRACE(aux);
        select_fenetre(b_);
        setscale(-80, 80, -80, 80);
        // A valid corner, the auxiliary window to be refused, then the corner that counts. The
        // commands can be called without a simulated user because the queue answers each request.
        reponses_entidvn() = {{b_, -30, -20, 0, 0}, {aux, 500, 500, 0, 0}, {b_, 10, 40, 0, 0}};
        EXPECT_EQ(zoom(19, 0), 0);
        EXPECT_TRUE(reponses_entidvn().empty()) << "the corner was asked again";
        // Only the first and third answers count; the point (500, 500) must leave no trace.
        attend(b_, {-30, 10, -20, 40});
    }
    // A typed factor after the refused corner.
    reponses_entidvn() = {{b_, 5, 5, 0, 0}, {-2, 0, 0, 0, 0}, {0, 0, 0, 1, 2}};
    // The queue now holds a centre at (5, 5), a refused window and the factor 2.
    select_fenetre(b_);
    setscale(-80, 80, -80, 80);
    const Ext e = ext(b_);
    EXPECT_EQ(zoom(19, 0), 0);
    // Factor 2 halves the half extent, which is a quarter of the full width: for -80 to 80 that is
    // 40, so -35 to 45.
    attend(b_, {5 - (e.x1 - e.x0) / 4, 5 + (e.x1 - e.x0) / 4, 5 - (e.y1 - e.y0) / 4, 5 + (e.y1 - e.y0) / 4});
    EXPECT_EQ(nombinter, 0);
}

}  // namespace
