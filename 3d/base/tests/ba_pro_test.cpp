// The profile commands on the shared X server: reversing, linking and cancelling profiles picked
// by the user's clicks, and the lasso and nearest-element services of the profile input, with
// the links and reversed flags of every element checked.
#include "../../geo/tests/ge_dialogue.h"
#include "../../geo/tests/ge_repm.h"

#include "agc_pro.h"
#include "../../../bdd/tests/bd_test.h"
#include "ba_boi.h"
#include "ba_ord.h"
#include "ba_pro.h"
#include "ba_trc.h"
#include "bd_loc.h"
#include "gr_fen.h"
#include "io_dev.h"

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;

const char* const prompts_pro[] = {"|0|328|Pick a profile to cancel, or a key for all|",
                                   "|0|329|Pick the first profile|", "|0|330|Pick the second profile|",
                                   "|0|525|Pick the profile to reverse|"};
const char* const erreurs_pro[] = {"|0|251|The two profiles do not meet at their ends|"};

// Profile links of one element: in a chain, previous, next, reversed.
using Lien = std::tuple<int, int, int, int>;

class ProfileCommands : public getest::CommandScreen {
protected:
    void before_window() override
    {
        getest::CommandScreen::before_window();
        if (HasFatalFailure()) return;
        f_me_close();
        f_er_close();
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", prompts_pro, std::size(prompts_pro));
        zvtest::ajoute_messages(rep_.path() / "MSG_ERRE.DAT", erreurs_pro, std::size(erreurs_pro));
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
    }
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(alloue_ordre(), 0);
        put_rap_search(3 * get_xutsys(fen_));
        istate[IS_FENETRE_ACTIVE] = fen_;
        for (int b : {8, 9, 10, 306, 307}) bstate[b] = 1;
    }
    void TearDown() override
    {
        desalloue_ordre();
        CommandScreen::TearDown();
    }
    static int shown(int n)
    {
        e_visu(n);
        return n;
    }
    static int seg(double x0, double y0, double x1, double y1) { return shown(segment(x0, y0, 0, x1, y1, 0)); }
    static int circle(double cx, double cy, double r)
    {
        return shown(element(6, {cx + r, cy, 0, cx + r, cy, 0, cx, cy, 0}));
    }
    static int line(double x0, double y0, double x1, double y1) { return shown(element(5, {x0, y0, 0, x1, y1, 0})); }
    // Chains the elements in this order (next links), closed when asked.
    static void chaine(const std::vector<int>& v, bool ferme = false)
    {
        const int n = (int)v.size();
        for (int i = 0; i < n; i++) {
            const int pr = i > 0 ? v[i - 1] : (ferme ? v[n - 1] : 0);
            const int su = i + 1 < n ? v[i + 1] : (ferme ? v[0] : 0);
            e_prof(v[i], pr, su);
        }
    }
    static std::vector<Lien> liens()
    {
        std::vector<Lien> v;
        for (int n = 12; !fin_elt(n); ++n) v.emplace_back(l_prof(n), l_propr(n), l_prosu(n), l_sinv(n));
        return v;
    }
    static Lien lien(int n) { return {l_prof(n), l_propr(n), l_prosu(n), l_sinv(n)}; }
    void tape_u(int numero, const char* texte)
    {
        EXPECT_TRUE(attend_invite(numero)) << "prompt " << numero;
        saisit(texte);
        std::this_thread::sleep_for(150ms);
    }
    void erreur()
    {
        std::this_thread::sleep_for(200ms);
        largeurs_.push_back(ferme_fenetre_erreur());
    }
    std::vector<int> largeurs_;
};

// Reversing an open profile gives every element the swapped links and the other flag; twice
// gives back what it was.
TEST_F(ProfileCommands, ReverseOpenProfileTwice)
{
    const int s1 = seg(100, 100, 200, 100), s2 = seg(200, 100, 200, 200), s3 = seg(100, 200, 200, 200);
    chaine({s1, s2, s3});
    e_sinv(s3);
    const auto avant = liens();
    const std::string piece = state();
    int r = joue([] { return inverse_profil(93, 0); }, [&] { clique_u(525, 200, 150); });
    EXPECT_EQ(r, 93);
    EXPECT_EQ(lien(s1), Lien(1, s2, MAXELT_gen, 1));
    EXPECT_EQ(lien(s2), Lien(1, s3, s1, 1));
    EXPECT_EQ(lien(s3), Lien(1, MAXELT_gen, s2, 0));
    EXPECT_EQ(pre_pro(s1), s3);
    r = joue([] { return inverse_profil(93, 0); }, [&] { clique_u(525, 150, 100); });
    EXPECT_EQ(r, 93);
    EXPECT_EQ(liens(), avant);
    EXPECT_EQ(state(), piece);
}

// A closed profile is reversed once round: the walk stops where it started.
TEST_F(ProfileCommands, ReverseClosedProfileStopsRoundTheCycle)
{
    const int s1 = seg(100, 100, 200, 100), s2 = seg(200, 100, 150, 200), s3 = seg(150, 200, 100, 100);
    chaine({s1, s2, s3}, true);
    const auto avant = liens();
    int r = joue([] { return inverse_profil(93, 0); }, [&] { clique_u(525, 150, 100); });
    EXPECT_EQ(r, 93);
    EXPECT_EQ(lien(s1), Lien(1, s2, s3, 1));
    EXPECT_EQ(lien(s2), Lien(1, s3, s1, 1));
    EXPECT_EQ(lien(s3), Lien(1, s1, s2, 1));
    EXPECT_LT(pre_pro(s1), 0) << "still closed";
    r = joue([] { return inverse_profil(93, 0); }, [&] { clique_u(525, 150, 100); });
    EXPECT_EQ(liens(), avant);
}

// An element in no profile is refused with 120 and asked again.
TEST_F(ProfileCommands, ReverseRefusesAFreeElement)
{
    seg(100, 100, 200, 100);
    const std::string avant = state();
    const int r = joue([] { return inverse_profil(93, 0); }, [&] {
        clique_u(525, 150, 100);
        erreur();
        echap(525);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(state(), avant);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("No profile was chosen"));
}

// Linking two open profiles end to start writes the two new links and nothing else.
TEST_F(ProfileCommands, LinkTwoOpenProfiles)
{
    const int a1 = seg(100, 100, 200, 100), a2 = seg(200, 100, 200, 200);
    const int b1 = seg(300, 200, 200, 200), b2 = seg(300, 200, 300, 300);
    chaine({a1, a2});
    chaine({b1, b2});
    e_sinv(b1);  // b1 runs from (200, 200) to (300, 200)
    int r = joue([] { return lie_profil(92, 0); }, [&] { clique_u(329, 200, 150), clique_u(330, 250, 200); });
    EXPECT_EQ(r, 92);
    EXPECT_EQ(lien(a1), Lien(1, MAXELT_gen, a2, 0));
    EXPECT_EQ(lien(a2), Lien(1, a1, b1, 0));
    EXPECT_EQ(lien(b1), Lien(1, a2, b2, 1));
    EXPECT_EQ(lien(b2), Lien(1, b1, MAXELT_gen, 0));
    EXPECT_EQ(der_pro(a1), b2);
}

// Refusals: a closed profile as either partner, the same profile twice (120), ends that do not
// meet (251); each asks again and the piece does not change.
TEST_F(ProfileCommands, LinkRefusalsLeaveThePiece)
{
    const int a1 = seg(100, 100, 200, 100), a2 = seg(200, 100, 200, 200);
    const int c1 = seg(400, 100, 500, 100), c2 = seg(500, 100, 450, 200), c3 = seg(450, 200, 400, 100);
    const int b1 = seg(250, 300, 350, 300);
    chaine({a1, a2});
    chaine({c1, c2, c3}, true);
    chaine({b1});
    const std::string avant = state();
    struct Case {
        const char* nom;
        std::function<void()> geste;
        std::vector<const char*> textes;
    } cases[] = {
        {"closed first", [&] { clique_u(329, 450, 100), erreur(), echap(329); }, {"No profile was chosen"}},
        {"closed second",
         [&] { clique_u(329, 200, 150), clique_u(330, 450, 100), erreur(), echap(330); },
         {"No profile was chosen"}},
        {"same profile", [&] { clique_u(329, 200, 150), clique_u(330, 150, 100), erreur(), echap(330); },
         {"No profile was chosen"}},
        {"ends apart",
         [&] { clique_u(329, 200, 150), clique_u(330, 300, 300), erreur(), echap(330); },
         {"The two profiles do not meet at their ends"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nom);
        largeurs_.clear();
        const int r = joue([] { return lie_profil(92, 0); }, k.geste);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(state(), avant);
        ASSERT_EQ(largeurs_.size(), k.textes.size());
        for (size_t i = 0; i < k.textes.size(); i++) EXPECT_EQ(largeurs_[i], getest::largeur_attendue(k.textes[i]));
    }
}

// Links that would close a cycle (an element reached by another's next link while it has no
// previous one) are undone whole: the piece is as before and 120 is shown.
TEST_F(ProfileCommands, LinkThatClosesACycleIsUndone)
{
    // f -> m -> l is one open profile whose running end meets f's start; e2 names f as its
    // previous element while f names none, so linking l to the start of e2's profile, f,
    // would close f -> m -> l -> f.
    const int f = seg(100, 100, 200, 100), m = seg(200, 100, 200, 200), l = seg(200, 200, 100, 100);
    const int e2 = seg(100, 100, 50, 200);
    chaine({f, m, l});
    e_prof(e2, f, 0);
    const std::string avant = state();
    const int r = joue([] { return lie_profil(92, 0); }, [&] {
        clique_u(329, 150, 150);
        clique_u(330, 75, 150);
        erreur();
        echap(329);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(state(), avant) << "the two new links are undone";
    EXPECT_GT(der_pro(f), 0);
    ASSERT_EQ(largeurs_.size(), 1u);
    EXPECT_EQ(largeurs_[0], getest::largeur_attendue("No profile was chosen"));
}

// Cancelling: a pick takes its profile out (open or closed), a key every profile.
TEST_F(ProfileCommands, CancelPickedProfileOrAll)
{
    const int a1 = seg(100, 100, 200, 100), a2 = seg(200, 100, 200, 200);
    const int c1 = seg(400, 100, 500, 100), c2 = seg(500, 100, 450, 200), c3 = seg(450, 200, 400, 100);
    const int d = seg(100, 300, 200, 300);
    chaine({a1, a2});
    chaine({c1, c2, c3}, true);
    chaine({d});
    e_sinv(c2);
    int r = joue([] { return moni_annule_profil(91, 0); }, [&] { clique_u(328, 475, 150); });
    EXPECT_EQ(r, 0);
    for (int n : {c1, c2, c3}) EXPECT_EQ(lien(n), Lien(0, MAXELT_gen, MAXELT_gen, 0)) << n;
    EXPECT_EQ(lien(a2), Lien(1, a1, MAXELT_gen, 0));
    r = joue([] { return moni_annule_profil(91, 0); }, [&] { tape_u(328, "1"); });
    EXPECT_EQ(r, 0);
    for (int n : {a1, a2, d}) EXPECT_EQ(lien(n), Lien(0, MAXELT_gen, MAXELT_gen, 0)) << n;
}

// The cancelling service walks a closed profile once from any element, both ways.
TEST_F(ProfileCommands, CancelServiceOnClosedAndOpenProfiles)
{
    struct Case {
        int nb, depuis;
        bool ferme;
    } cases[] = {{3, 0, true}, {4, 2, true}, {4, 0, false}, {4, 3, false}, {5, 2, false}, {1, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.nb) + (k.ferme ? " closed from " : " open from ") + std::to_string(k.depuis));
        std::vector<int> v;
        for (int i = 0; i < k.nb; i++) v.push_back(seg(10 * i, 0, 10 * i + 10, 0));
        const int autre = seg(0, 50, 10, 50);
        chaine(v, k.ferme);
        e_prof(autre, 0, 0);
        EXPECT_EQ(annule_efface_profil(1, fen_, v[k.depuis]), 0);
        for (int n : v) EXPECT_EQ(lien(n), Lien(0, MAXELT_gen, MAXELT_gen, 0)) << n;
        EXPECT_EQ(l_prof(autre), 1);
        for (int n : v) sup_bdd_elt(n);
        sup_bdd_elt(autre);
    }
}

// The profiles the input made for a command go back when it is left and stay when it ends; a
// profile lit before it, one the command released itself and one of another chain stay as they
// are; the list is emptied either way.
TEST_F(ProfileCommands, ProfilesMadeForACommandLeftGoBack)
{
    struct Case {
        const char* nom;
        bool laisse, relache;
        int fois;  // calls, the list emptied after the first
    } cases[] = {
        {"left", true, false, 1},
        {"ended", false, false, 1},
        {"released by the command", true, true, 1},
        {"ended, then left", false, false, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nom);
        std::vector<int> neuf, ouvert;
        for (int i = 0; i < 3; i++) neuf.push_back(seg(10 * i, 0, 10 * i + 10, 0));
        for (int i = 0; i < 2; i++) ouvert.push_back(seg(10 * i, 40, 10 * i + 10, 40));
        const int avant = seg(0, 80, 10, 80);
        chaine(neuf, true);
        chaine(ouvert);
        e_prof(avant, 0, 0);
        note_profil_neuf(neuf[1]);
        note_profil_neuf(ouvert[0]);
        if (k.relache) annule_profil(ouvert[0]);
        const std::vector<Lien> pris = liens();
        for (int i = 0; i < k.fois; i++) EXPECT_EQ(rend_profils_neufs(i == 0 ? k.laisse : 1), 0);
        std::vector<Lien> attendus = pris;
        if (k.laisse && k.fois == 1)
            for (const std::vector<int>* v : {&neuf, &ouvert})
                for (int n : *v) attendus[size_t(n - 12)] = Lien(0, MAXELT_gen, MAXELT_gen, 0);
        EXPECT_EQ(liens(), attendus);
        EXPECT_EQ(l_prof(avant), 1);
        for (int n : neuf) sup_bdd_elt(n);
        for (int n : ouvert) sup_bdd_elt(n);
        sup_bdd_elt(avant);
    }
}

// What the profile input drew lit is drawn over once: the windows are drawn again after it was
// noted, not when nothing was, nor once they were drawn since.
TEST_F(ProfileCommands, ALitProfileIsDrawnOverOnce)
{
    EXPECT_EQ(redessine_si_profil_trace(), 0);
    note_profil_trace();
    EXPECT_EQ(redessine_si_profil_trace(), 1);
    EXPECT_EQ(redessine_si_profil_trace(), 0);
    note_profil_trace();
    redessine_toutes_fenetres();
    EXPECT_EQ(redessine_si_profil_trace(), 0);
}

// The lasso: unbounded lines lose their marks and make nothing, lone kinds make one-element
// profiles with empty links, marked chains become one profile each up to maxpro; every mark is
// cleared.
TEST_F(ProfileCommands, LassoTreatmentOfMarkedElements)
{
    const int l = line(0, 0, 10, 10), c = circle(300, 300, 20);
    const int s1 = seg(100, 100, 200, 100), s2 = seg(200, 100, 200, 200), s3 = seg(200, 200, 100, 100);
    const int t = seg(400, 100, 500, 100);
    struct Case {
        const char* nom;
        std::vector<int> marques;
        int maxpro;
        std::vector<AGC_REF_PROFIL> attendus;
    } cases[] = {
        {"lines only", {l}, 10, {}},
        {"a circle", {c, l}, 10, {{c, 0, c, 1}}},
        {"surplus", {c, t}, 1, {{c, 0, c, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nom);
        agc_annule_profil(MAXELT_gen);
        for (int n : k.marques) e_manip(n);
        AGC_SAISIE_PROFIL s;
        agc_init_cree_profil(&s);
        s.maxpro = k.maxpro;
        EXPECT_EQ(lasso_traite_profil(1, fen_, &s), 0);
        ASSERT_EQ(s.nbprof, (int)k.attendus.size());
        for (int i = 0; i < s.nbprof; i++) {
            EXPECT_EQ(s.lprof[i].debut, k.attendus[i].debut);
            EXPECT_EQ(s.lprof[i].fin, k.attendus[i].fin);
        }
        for (int n = 12; !fin_elt(n); ++n) EXPECT_FALSE(l_manip(n)) << n;
        EXPECT_EQ(l_prof(l), 0);
        if (k.maxpro == 1) {
            EXPECT_EQ(l_prof(t), 0) << "the surplus stays unchained";
        }
        if (!k.attendus.empty()) {
            EXPECT_EQ(lien(c), Lien(1, MAXELT_gen, MAXELT_gen, 0));
        }
        EXPECT_EQ(s.typdef, 1);
        agc_desalloue_saisie_profil(&s);
    }
    // A marked triangle: one closed profile through its three sides, the marks cleared.
    agc_annule_profil(MAXELT_gen);
    for (int n : {s1, s2, s3}) e_manip(n);
    AGC_SAISIE_PROFIL s;
    agc_init_cree_profil(&s);
    EXPECT_EQ(lasso_traite_profil(0, fen_, &s), 0);
    ASSERT_EQ(s.nbprof, 1);
    AGC_PROFIL p{};
    ASSERT_EQ(agc_lit_profil(s.lprof[0].debut, &p), 1);
    EXPECT_EQ(p.nb_elts, 3);
    freeC(p.tab_elts, (unsigned)p.nb_elts * 4u);
    for (int n : {s1, s2, s3}) EXPECT_FALSE(l_manip(n));
    agc_desalloue_saisie_profil(&s);
}

// Seeded free segments: the nearest one to a point is the one the test's own distance finds,
// made a profile of its own.
TEST_F(ProfileCommands, NearestSegmentOnSeededCases)
{
    std::vector<std::array<double, 4>> segs;
    std::vector<int> elts;
    std::mt19937 g(43);
    std::uniform_real_distribution<double> u(10, 550);
    for (int i = 0; i < 30; i++) {
        std::array<double, 4> s = {u(g), u(g) * 0.6, u(g), u(g) * 0.6};
        segs.push_back(s);
        elts.push_back(seg(s[0], s[1], s[2], s[3]));
    }
    for (int essai = 0; essai < 20; essai++) {
        SCOPED_TRACE(essai);
        double pt[3] = {u(g), u(g) * 0.6, 0};
        size_t best = 0;
        double dbest = 1e300;
        for (size_t i = 0; i < segs.size(); i++) {
            const auto& s = segs[i];
            const double dx = s[2] - s[0], dy = s[3] - s[1];
            const double t = std::clamp(((pt[0] - s[0]) * dx + (pt[1] - s[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const double d = std::hypot(s[0] + t * dx - pt[0], s[1] + t * dy - pt[1]);
            if (d < dbest) dbest = d, best = i;
        }
        agc_annule_profil(MAXELT_gen);
        AGC_SAISIE_PROFIL a;
        agc_init_cree_profil(&a);
        a.nplanusi = 0;
        recherche_plus_proche_seg_arc(0, 0, fen_, pt, &a);
        ASSERT_EQ(a.nbprof, 1);
        EXPECT_EQ(a.autom, 1);
        EXPECT_EQ(a.lprof[0].debut, elts[best]);
        EXPECT_EQ(a.lprof[0].fin, elts[best]);
        EXPECT_EQ(a.pref[0], pt[0]);
        agc_desalloue_saisie_profil(&a);
    }
}

}  // namespace

namespace {

const char* const prompts_saisie[] = {"|0|322|Pick the first element of the profile|",
                                      "|0|323|Pick the last element of the profile|"};

class ProfileMonitor : public ProfileCommands {
protected:
    void before_window() override
    {
        ProfileCommands::before_window();
        if (HasFatalFailure()) return;
        f_me_close();
        f_er_close();
        zvtest::ajoute_messages(rep_.path() / "MSG_MESS.DAT", prompts_saisie, std::size(prompts_saisie));
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
    }
    struct Sortie {
        int r = -1, ierr = -1, typdef = -1, nplanusi = -1, debut = -1, invdeb = -1, fin = -1, invfin = -1;
        int itaba = -1, iextra = -1, itabp = -1, iextrp = -1, itabpa = -1, itabpr = -1, f1 = -1;
        double alta = -1, altp = -1;
    };
    Sortie moniteur(const std::function<void()>& gestes)
    {
        Sortie o;
        o.r = joue(
            [&] {
                return moniteur_profil1_c(95, 5, 322, 0, 0, 0, 0, 0, 0, 0, 0, &o.ierr, &o.typdef, &o.nplanusi,
                                          &o.debut, &o.invdeb, &o.fin, &o.invfin, &o.itaba, &o.iextra, &o.itabp,
                                          &o.iextrp, &o.itabpa, &o.itabpr, &o.f1, &o.alta, &o.altp);
            },
            gestes);
        return o;
    }
};

// An existing profile picked: it goes out as the first profile, its links unchanged.
TEST_F(ProfileMonitor, ExistingProfileGoesOut)
{
    const int s1 = seg(100, 100, 200, 100), s2 = seg(200, 100, 150, 200), s3 = seg(150, 200, 100, 100);
    chaine({s1, s2, s3}, true);
    const auto avant = liens();
    const int64_t memoire = bdtest::bytes_in_use();
    const Sortie o = moniteur([&] { clique_u(322, 150, 100); });
    EXPECT_EQ(o.r, 95);
    EXPECT_EQ(o.ierr, 0);
    EXPECT_EQ(o.f1, fen_);
    EXPECT_EQ(o.nplanusi, 0);
    EXPECT_TRUE(o.debut == s1 || o.debut == s2 || o.debut == s3) << o.debut;
    EXPECT_EQ(liens(), avant);
    EXPECT_EQ(bdtest::bytes_in_use(), memoire) << "the input record is given back";
}

// Cancelled: 0, the error code set, nothing linked; the profile command does the same.
TEST_F(ProfileMonitor, CancelledInputChoosesNothing)
{
    seg(100, 100, 200, 100);
    const std::string avant = state();
    const Sortie o = moniteur([&] { echap(322); });
    EXPECT_EQ(o.r, 0);
    EXPECT_EQ(o.ierr, 120);
    EXPECT_EQ(state(), avant);
    const int r = joue([] { return profil1(95, 0); }, [&] { echap(322); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(state(), avant);
}

}  // namespace
