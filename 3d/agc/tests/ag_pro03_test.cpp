// Profile input: the dialogue walked with scripted answers on a small chain of segments and an
// arc in an element database opened in process; prompts, results, database and memory checked.
#include "ag_pro_test.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "../../../bdd/tests/bd_test.h"
#include "ag_dia.h"
#include "agc_dia.h"
#include "ag_script_recherche.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ge_rch.h"
#include "x11_pal.h"

// Profile references compare field by field (found by argument lookup: global scope).
static bool operator==(const AGC_REF_PROFIL& a, const AGC_REF_PROFIL& b)
{
    return a.debut == b.debut && a.invdeb == b.invdeb && a.fin == b.fin && a.invfin == b.invfin;
}
static std::ostream& operator<<(std::ostream& o, const AGC_REF_PROFIL& r)
{
    return o << "{" << r.debut << ", " << r.invdeb << ", " << r.fin << ", " << r.invfin << "}";
}

namespace {

using agpro::Lien;
using agpro::liens;

// One scripted answer of agt_entree.
struct Reponse {
    int code = 0;  // 0 answered, 35 back, or a function code
    int fen = 0;
    int iclav = 0;
    int ires = 0;
    double x = 0, y = 0, v = 0;
};
Reponse pick(double x, double y) { return {0, 1, 0, 0, x, y, 0}; }
Reponse dehors(double x, double y) { return {0, 0, 0, 0, x, y, 0}; }
Reponse valeur_tapee(double v) { return {0, 0, 1, 0, 0, 0, v}; }
Reponse choix(int n) { return {0, 1, 0, n, 0, 0, 0}; }
Reponse code(int c) { return {c, 0, 0, 0, 0, 0, 0}; }
const Reponse retour = code(35);

struct Demande {
    int genre, message, groupe;
    bool operator==(const Demande&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Demande& d)
{
    return o << "{" << d.genre << ", " << d.message << ", " << d.groupe << "}";
}

std::deque<Reponse> script;
std::vector<Demande> demandes;
// Called with each prompt before it is answered.
std::function<void(int message)> a_la_demande;

// The search finds what lies under a pick: the valid element nearest to the point within 0.5
// (a segment by its distance, an arc by its circle, a block by the nearer of its two points,
// anything else by its first point), with the extremity nearer to the point (1 start, 2 end).
void scripte_recherche(double x, double y)
{
    SCRIPT_RECHERCHE& r = script_recherche;
    r.nombre = 0;
    double meilleure = 0.5;
    for (int n = NB_ELT_RESERVES; n <= pos_fin_elt_gen; ++n) {
        if (!valid_elt(n)) continue;
        double f[12] = {};
        int32_t nb = 12;
        l_tabfca(1, &nb, f, n);
        const int t = l_type(n);
        double d;
        if (t == 2) {
            const double dx = f[3] - f[0], dy = f[4] - f[1], l2 = dx * dx + dy * dy;
            const double u = std::clamp(l2 > 0 ? ((x - f[0]) * dx + (y - f[1]) * dy) / l2 : 0.0, 0.0, 1.0);
            d = std::hypot(f[0] + u * dx - x, f[1] + u * dy - y);
        } else if (t == 3) {
            d = std::fabs(std::hypot(x - f[6], y - f[7]) - std::hypot(f[0] - f[6], f[1] - f[7]));
        } else if (t == 200) {
            // A block by the nearer of its two points.
            d = std::min(std::hypot(x - f[0], y - f[1]), std::hypot(x - f[3], y - f[4]));
        } else {
            d = std::hypot(x - f[0], y - f[1]);
        }
        if (d < meilleure) {
            meilleure = d;
            r.nombre = 1;
            r.element[0] = n;
            r.type[0] = t;
            r.extremite[0] = std::hypot(x - f[0], y - f[1]) <= std::hypot(x - f[3], y - f[4]) ? 1 : 2;
        }
    }
}

// An exhausted script cancels, so that a dialogue that asks too much ends.
int repond(int genre, int message, int groupe, AGT_ENTREE* e)
{
    demandes.push_back({genre, message, groupe});
    if (a_la_demande) a_la_demande(message);
    if (script.empty()) return 17;
    Reponse r = script.front();
    script.pop_front();
    e->fen = r.fen;
    e->iclav = r.iclav;
    e->ires = r.ires;
    e->xut = r.x;
    e->yut = r.y;
    e->tabvn[0] = r.v;
    scripte_recherche(r.x, r.y);
    return r.code;
}

// The square of side 10 from the origin, counter-clockwise: s1 along the x axis, the arc a2
// bulging to the right, s3 stored from (0, 10) to (10, 10) and so run reversed, s4 down the y
// axis; further away a free segment.
class Input : public agpro::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        s1 = segment(0, 0, 10, 0);
        a2 = arc(10, 5, 5, -M_PI / 2, M_PI / 2);
        s3 = segment(0, 10, 10, 10);
        s4 = segment(0, 10, 0, 0);
        loin = segment(40, 0, 50, 0);
        agc_init_cree_profil(&s);
        // The selection box notes the elements it treated, as in the program.
        ASSERT_EQ(alloue_ordre(), 0);
        agt_entree_essai = repond;
        recherche_scriptee = true;
        script.clear();
        demandes.clear();
    }
    void TearDown() override
    {
        agt_entree_essai = nullptr;
        recherche_scriptee = false;
        a_la_demande = nullptr;
        agc_desalloue_saisie_profil(&s);
        desalloue_ordre();
        Screen::TearDown();
    }
    int lance(std::initializer_list<Reponse> r)
    {
        script.assign(r);
        return saisie();
    }
    // The input runs here while a second client presses Escape now and then, which acknowledges
    // the error boxes it shows.
    int saisie()
    {
        std::atomic<bool> fini{false};
        std::thread utilisateur([&] {
            Display* d = XOpenDisplay(DisplayString(peer_));
            while (d && !fini) {
                zvtest::fake_key(d, XK_Escape);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (d) XCloseDisplay(d);
        });
        int r = agc_alloue_saisie_profil(&s);
        fini = true;
        utilisateur.join();
        return r;
    }
    // A lasso: the first pick from the script, the box's second corner a click of the user in
    // the window (or Escape) once the script is used up; each corner read from `coins` by the
    // point reader.
    int lance_boite(std::initializer_list<Reponse> r, std::vector<std::array<double, 2>> c, bool echap = false)
    {
        script.assign(r);
        coins() = std::move(c);
        script_digit = {coin_suivant, nullptr};
        std::atomic<bool> fini{false};
        std::thread utilisateur([&] {
            Display* d = XOpenDisplay(DisplayString(peer_));
            bool fait = false;
            while (d && !fini) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (fini || fait || !script.empty()) continue;
                int x = 0, y = 0;
                Window e;
                XTranslateCoordinates(d, xwindow(fen_), DefaultRootWindow(d), 300, 200, &x, &y, &e);
                zvtest::fake_motion(d, x, y);
                if (echap)
                    zvtest::fake_key(d, XK_Escape);
                else
                    zvtest::fake_click(d, x, y);
                fait = true;
            }
            if (d) XCloseDisplay(d);
        });
        int res = agc_alloue_saisie_profil(&s);
        fini = true;
        utilisateur.join();
        script_digit = {nullptr, nullptr};
        return res;
    }
    static std::vector<std::array<double, 2>>& coins()
    {
        static std::vector<std::array<double, 2>> v;
        return v;
    }
    static int coin_suivant(int, int, int, int, double, double, double* pt, int* plan, int* p0, int* m0, int* p1,
                            int* m1, int* type, int* nb)
    {
        if (coins().empty()) return 0;
        pt[0] = coins().front()[0], pt[1] = coins().front()[1], pt[2] = 0;
        coins().erase(coins().begin());
        *plan = 0;
        *p0 = *p1 = -1, *m0 = *m1 = 0, *type = 0, *nb = 0;
        return 1;
    }
    std::vector<AGC_REF_PROFIL> profils() const
    {
        return std::vector<AGC_REF_PROFIL>(s.lprof, s.lprof + s.nbprof);
    }
    // A state of the database where no element is in a chain.
    std::vector<Lien> libres()
    {
        agc_annule_profil(MAXELT_gen);
        return liens();
    }

    int s1 = 0, a2 = 0, s3 = 0, s4 = 0, loin = 0;
    AGC_SAISIE_PROFIL s{};
};


TEST(InputRecord, DefaultsAndRelease)
{
    zvtest::TempDir dir;
    dir.write("INI_MBDD.MAX", "MAXELT 200\n");
    ASSERT_EQ(ouvre_alloue_bdd(dir.path().c_str()), 0);
    AGC_SAISIE_PROFIL s;
    std::memset(&s, 0x5a, sizeof s);
    EXPECT_EQ(agc_init_cree_profil(&s), 0);
    const int aucun = MAXELT_gen;
    EXPECT_EQ(s.masq, 2);
    EXPECT_EQ(s.nomess, 2);
    EXPECT_EQ(s.lasso, 1);
    EXPECT_EQ(s.ouvert, 1);
    for (int v : {s.maxpro, s.itabpa, s.itabpr, s.itaba, s.itabp, s.iprof})
        EXPECT_EQ(v, aucun);
    EXPECT_EQ(s.nplanusi, -1);
    for (int v : {s.nover, s.altitude, s.profon, s.points, s.vecteur, s.choix, s.plan, s.tyref,
                  s.autom, s.retour, s.fen, s.typdef, s.iextra, s.iextrp, s.nbprof})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(s.alta, 0.0);
    EXPECT_EQ(s.altp, 0.0);
    for (double p : s.pref)
        EXPECT_EQ(p, 0.0);
    EXPECT_EQ(s.lprof, nullptr);
    ETAT e;
    init_trietat(&e);
    EXPECT_EQ(comp_trietat(&e, &s.eta), 1);
    TRIPLET t;
    init_triplet(&t);
    EXPECT_EQ(std::memcmp(&t, &s.vectapp, sizeof t), 0);
    EXPECT_EQ(std::memcmp(&t, &s.vectret, sizeof t), 0);

    // Releasing an empty record is harmless; a list of two gives back its 32 bytes.
    EXPECT_EQ(agc_desalloue_saisie_profil(&s), 0);
    const int64_t avant = bdtest::bytes_in_use();
    s.lprof = static_cast<AGC_REF_PROFIL*>(mallocC(32));
    s.nbprof = 2;
    EXPECT_EQ(agc_desalloue_saisie_profil(&s), 0);
    EXPECT_EQ(s.nbprof, 0);
    EXPECT_EQ(s.lprof, nullptr);
    EXPECT_EQ(bdtest::bytes_in_use(), avant);
    ferme_desalloue_bdd();
}

// New chains: the picks, the answer of the question at each end, and the chain in the database.
TEST_F(Input, NewChainsWalkAndReverse)
{
    struct Case {
        const char* quoi;
        std::vector<Reponse> r;
        AGC_REF_PROFIL attendu;
        std::vector<int> chaine;  // in order, a minus sign for a reversed element
    };
    // Picks near an end of an element (x along s1 from the origin).
    const Case cas[] = {
        {"accept both ends, closed square",
         {pick(1, 0), choix(1), pick(0, 1), choix(1)},
         {s1, 0, s4, 0},
         {s1, a2, -s3, s4}},
        {"reverse the start",
         {pick(1, 0), choix(4), choix(1), pick(15, 4.8), choix(1)},
         {s1, 1, a2, 1},
         {-s1, -s4, s3, -a2}},
        // Answer 2 at the start steps beyond the far end of the first element (the arc follows
        // s1 there); the chain then runs round to the end of s1.
        {"walk the start past its far end",
         {pick(1, 0), choix(2), choix(1), pick(9, 0), choix(1)},
         {a2, 0, s1, 0},
         {a2, -s3, s4, s1}},
        // Answer 3 continues the chain at its start point: s4 ends there.
        {"walk the start outwards",
         {pick(1, 0), choix(3), choix(1), pick(1, 10), choix(1)},
         {s4, 0, s3, 1},
         {s4, s1, a2, -s3}},
        // Answer 3 at the end steps beyond the other end of s1: s4, whose end closes the square.
        {"walk the end past its far end",
         {pick(1, 0), choix(1), pick(9, 0), choix(3), choix(1)},
         {s1, 0, s4, 0},
         {s1, a2, -s3, s4}},
        // Twice beyond (s4, then s3), then back at the point (s4 again).
        {"walk the end twice then back",
         {pick(1, 0), choix(1), pick(9, 0), choix(3), choix(3), choix(2), choix(1)},
         {s1, 0, s4, 0},
         {s1, a2, -s3, s4}},
        {"pick the last element at its start: the chain stops there",
         {pick(1, 0), choix(1), pick(1, 10), choix(1)},
         {s1, 0, s3, 1},
         {s1, a2, -s3}},
    };
    for (const Case& k : cas) {
        const auto avant = libres();
        script.assign(k.r.begin(), k.r.end());
        ASSERT_EQ(saisie(), 0) << k.quoi;
        EXPECT_TRUE(script.empty()) << k.quoi;
        ASSERT_EQ(s.nbprof, 1) << k.quoi;
        EXPECT_EQ(s.lprof[0], k.attendu) << k.quoi;
        EXPECT_EQ(s.typdef, 1) << k.quoi;
        EXPECT_EQ(s.fen, 1) << k.quoi;
        EXPECT_EQ(s.iprof, k.attendu.debut) << k.quoi;
        // The chain read back from the database, independently of the references.
        auto attendu = avant;
        for (size_t i = 0; i < k.chaine.size(); ++i) {
            int e = std::abs(k.chaine[i]);
            int pre = i ? std::abs(k.chaine[i - 1]) : MAXELT_gen;
            int sui = i + 1 < k.chaine.size() ? std::abs(k.chaine[i + 1]) : MAXELT_gen;
            attendu[e] = Lien(1, pre, sui, k.chaine[i] < 0);
        }
        EXPECT_EQ(liens(), attendu) << k.quoi;
        agc_desalloue_saisie_profil(&s);
        s.iprof = MAXELT_gen;
    }
}

TEST_F(Input, SameElementAtTheSameEndAndAClosedArc)
{
    // First and last element the same, picked at the same end: the end point is the start of
    // s1, which the walk reaches round the closed square.
    EXPECT_EQ(lance({pick(1, 0), choix(1), pick(1, 0), choix(1)}), 0);
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.lprof[0].debut, s1);
    EXPECT_EQ(s.lprof[0].fin, s4);
    EXPECT_EQ(liens()[s1], Lien(1, MAXELT_gen, a2, 0));
    EXPECT_EQ(liens()[s4], Lien(1, s3, MAXELT_gen, 0));
    agc_desalloue_saisie_profil(&s);

    // A full circle stored as an arc whose ends meet: accepted as start, it is the profile.
    const int c = arc(30, 30, 2, 0, 2 * M_PI);
    demandes.clear();
    EXPECT_EQ(lance({pick(32, 30.1), choix(1)}), 0);
    EXPECT_EQ(demandes, (std::vector<Demande>{{3, 2, 0}, {1, 736, 0}}));
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.lprof[0].debut, c);
    EXPECT_EQ(s.lprof[0].fin, c);
    EXPECT_EQ(std::get<0>(liens()[c]), 1);
}

// An open element picked twice at the same end where no loop leads back: the element alone is
// the profile, from that end to the other, also when another element goes on from it; the
// other element is left out of any chain.
TEST_F(Input, SameOpenElementAtTheSameEndIsTheElementAlone)
{
    const int suite = segment(50, 0, 60, 0);
    const auto avant = liens();
    for (const double x : {41.0, 49.0}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(lance({pick(x, 0), choix(1), pick(x, 0), choix(1)}), 0);
        ASSERT_EQ(s.nbprof, 1);
        EXPECT_EQ(s.lprof[0].debut, loin);
        EXPECT_EQ(s.lprof[0].fin, loin);
        EXPECT_EQ(s.lprof[0].invdeb, s.lprof[0].invfin);
        EXPECT_EQ(s.lprof[0].invdeb, x > 45 ? 1 : 0) << "the profile starts at the picked end";
        auto attendu = avant;
        attendu[loin] = Lien(1, MAXELT_gen, MAXELT_gen, x > 45);
        EXPECT_EQ(liens(), attendu);
        agc_desalloue_saisie_profil(&s);
        agc_annule_profil(loin);
        EXPECT_EQ(liens(), avant);
    }
    EXPECT_FALSE(l_prof(suite));
}

TEST_F(Input, ExistingProfilesAndSpecialElements)
{
    // A chain already in the database: picking any member gives the whole of it.
    agc_ecrit_un_elt_profil(s1, 0, a2);
    agc_ecrit_un_elt_profil(a2, s1, s3);
    agc_ecrit_un_elt_profil(s3, a2, 0);
    e_sinv(s3);
    const auto avant = liens();
    EXPECT_EQ(lance({pick(15, 5)}), 0);
    EXPECT_EQ(demandes, (std::vector<Demande>{{3, 2, 0}}));
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.lprof[0], (AGC_REF_PROFIL{s1, 0, s3, 1}));
    EXPECT_EQ(s.iprof, a2);
    EXPECT_EQ(s.typdef, 1);
    EXPECT_EQ(liens(), avant);
    agc_desalloue_saisie_profil(&s);

    struct Case {
        int type;
        bool dans_profil;
        int typdef;
    };
    for (Case k : {Case{1, false, 1}, Case{6, false, 6}, Case{9, false, 9}, Case{19, true, 19},
                   Case{200, false, 200}, Case{-200, false, 200}}) {
        // -200: a block picked near its second point.
        const bool loin_du_debut = k.type < 0;
        k.type = std::abs(k.type);
        const int e = element(k.type, {60, 60, 0, 61, 61, 0});
        if (k.dans_profil) agc_ecrit_un_elt_profil(e, MAXELT_gen, MAXELT_gen);
        auto attendu = liens();
        attendu[e] = Lien(1, MAXELT_gen, MAXELT_gen, 0);
        s.iprof = MAXELT_gen;
        ASSERT_EQ(lance({loin_du_debut ? pick(60.9, 61) : pick(60, 60.1)}), 0) << k.type;
        ASSERT_EQ(s.nbprof, 1) << k.type;
        // The block carries the extremity code the search gave.
        const int ext = k.type == 200 ? (loin_du_debut ? 2 : 1) : 0;
        EXPECT_EQ(s.lprof[0], (AGC_REF_PROFIL{e, ext, e, ext})) << k.type;
        EXPECT_EQ(s.typdef, k.typdef) << k.type;
        EXPECT_EQ(liens(), attendu) << k.type;
        agc_desalloue_saisie_profil(&s);
        sup_bdd_elt(e);
    }
}

// Every step with the options that show it: going back from it asks the step the user came from.
TEST_F(Input, BackAtEveryStepReturnsToThePreviousPrompt)
{
    s.points = 1;
    s.altitude = 1;
    s.profon = 1;
    s.nomess = 40;
    s.nover = 3;
    const Demande depart{3, 119, 3}, premier{3, 40, 3}, question{1, 736, 0}, dernier{2, 41, 3},
        arrivee{3, 120, 3}, altitude{3, 225, 0}, profondeur{3, 380, 0};
    const Reponse p0 = pick(60, 60.1);
    const int pt0 = element(1, {60, 60, 0}), pt1 = element(1, {70, 70, 0});
    const Reponse p1 = pick(70, 70.1);
    struct Case {
        std::vector<Reponse> r;
        std::vector<Demande> d;
    };
    const Case cas[] = {
        {{retour}, {depart}},
        {{p0, retour, retour}, {depart, premier, depart}},
        {{p0, pick(1, 0), retour, retour, retour}, {depart, premier, question, premier, depart}},
        {{p0, pick(1, 0), choix(1), retour, retour, retour},
         {depart, premier, question, dernier, premier, depart}},
        {{p0, pick(1, 0), choix(1), pick(9, 0), retour, retour, retour, retour},
         {depart, premier, question, dernier, question, dernier, premier, depart}},
        {{p0, pick(1, 0), choix(1), pick(9, 0), choix(1), retour, retour, retour, retour},
         {depart, premier, question, dernier, question, arrivee, dernier, premier, depart}},
        {{p0, pick(1, 0), choix(1), pick(9, 0), choix(1), p1, retour, retour, retour, retour,
          retour},
         {depart, premier, question, dernier, question, arrivee, altitude, arrivee, dernier,
          premier, depart}},
        {{p0, pick(1, 0), choix(1), pick(9, 0), choix(1), p1, valeur_tapee(5), retour, retour, retour,
          retour, retour, retour},
         {depart, premier, question, dernier, question, arrivee, altitude, profondeur, altitude,
          arrivee, dernier, premier, depart}},
    };
    const auto avant = liens();
    for (const Case& k : cas) {
        demandes.clear();
        script.assign(k.r.begin(), k.r.end());
        EXPECT_EQ(saisie(), 35);
        EXPECT_EQ(demandes, k.d);
        EXPECT_TRUE(script.empty());
        EXPECT_EQ(s.nbprof, 0);
        EXPECT_EQ(s.lprof, nullptr);
        // Forgotten on the way back.
        EXPECT_EQ(s.itabpa, MAXELT_gen);
        EXPECT_EQ(s.itabpr, MAXELT_gen);
        EXPECT_EQ(liens(), avant);
    }
    // The whole way forward.
    demandes.clear();
    EXPECT_EQ(lance({p0, pick(1, 0), choix(1), pick(9, 0), choix(1), p1, valeur_tapee(5), valeur_tapee(2)}), 0);
    EXPECT_EQ(s.itabpa, pt0);
    EXPECT_EQ(s.itabpr, pt1);
    EXPECT_EQ(s.alta, 5.0);
    EXPECT_EQ(s.iextra, 1);
    EXPECT_EQ(s.altp, 2.0);
    EXPECT_EQ(s.iextrp, 1);
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.lprof[0], (AGC_REF_PROFIL{s1, 0, s1, 0}));
}

TEST_F(Input, AnswersThatEndTheInputWriteNothing)
{
    const auto avant = liens();
    const int64_t octets = bdtest::bytes_in_use();
    struct Case {
        const char* quoi;
        std::vector<Reponse> r;
        int fin;
    };
    const Case cas[] = {
        {"back at the first prompt", {retour}, 35},
        {"function at the first prompt", {code(1234)}, 1234},
        {"function at the question", {pick(1, 0), code(77)}, 77},
        {"function at the last element", {pick(1, 0), choix(1), code(99)}, 99},
        {"cancel at the end question", {pick(1, 0), choix(1), pick(9, 0), code(17)}, 17},
    };
    for (const Case& k : cas) {
        script.assign(k.r.begin(), k.r.end());
        EXPECT_EQ(saisie(), k.fin) << k.quoi;
        EXPECT_EQ(s.nbprof, 0) << k.quoi;
        EXPECT_EQ(liens(), avant) << k.quoi;
        EXPECT_EQ(bdtest::bytes_in_use(), octets) << k.quoi;
    }
    // Typing at the first prompt asks again, unless retour ends the input at once.
    demandes.clear();
    EXPECT_EQ(lance({valeur_tapee(3), retour}), 35);
    EXPECT_EQ(demandes.size(), 2u);
    s.retour = 1;
    demandes.clear();
    EXPECT_EQ(lance({valeur_tapee(3)}), 0);
    EXPECT_EQ(demandes.size(), 1u);
    EXPECT_EQ(s.nbprof, 0);
    EXPECT_EQ(liens(), avant);
}

TEST_F(Input, RefusedPicksAskAgain)
{
    // Last element already in a profile: warning, asked again.
    agc_ecrit_un_elt_profil(loin, 0, 0);
    // A pick outside any window and a pick on nothing at the last-element prompt, then one
    // on the chained element, then a good one.
    EXPECT_EQ(lance({pick(1, 0), choix(1), dehors(9, 0), pick(25, 25), pick(45, 0), pick(9, 0),
                     choix(1)}),
              0);
    const Demande dernier{2, 3, 0};
    EXPECT_EQ(std::count(demandes.begin(), demandes.end(), dernier), 4);
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.lprof[0], (AGC_REF_PROFIL{s1, 0, s1, 0}));
}

TEST_F(Input, ClosedChainRequired)
{
    s.ouvert = 0;
    const auto avant = liens();
    const int64_t octets = bdtest::bytes_in_use();
    // Open: error 92, empty list, nothing linked, nothing kept.
    EXPECT_EQ(lance({pick(1, 0), choix(1), pick(15, 5.2), choix(1)}), 0);
    EXPECT_EQ(s.nbprof, 0);
    EXPECT_EQ(s.lprof, nullptr);
    EXPECT_EQ(liens(), avant);
    EXPECT_EQ(bdtest::bytes_in_use(), octets);
    // Closed: accepted.
    EXPECT_EQ(lance({pick(1, 0), choix(1), pick(0, 1), choix(1)}), 0);
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.lprof[0], (AGC_REF_PROFIL{s1, 0, s4, 0}));
}

TEST_F(Input, UnknownMaskAsksNothing)
{
    for (int m : {-1, 10}) {
        s.masq = m;
        demandes.clear();
        EXPECT_EQ(lance({pick(1, 0)}), 0);
        EXPECT_TRUE(demandes.empty());
        EXPECT_EQ(s.nbprof, 0);
    }
}

TEST_F(Input, AltitudeAndDepth)
{
    s.altitude = 1;
    s.profon = 1;
    const int haut = element(2, {60, 60, 4, 70, 60, 7});
    // Picked near its end: the z of the end; a depth below zero is refused once.
    EXPECT_EQ(lance({pick(1, 0), choix(1), pick(9, 0), choix(1), pick(69, 60), valeur_tapee(-1), valeur_tapee(2.5)}), 0);
    EXPECT_EQ(s.itaba, haut);
    EXPECT_EQ(s.iextra, 1);
    EXPECT_DOUBLE_EQ(s.alta, 7.0);
    EXPECT_DOUBLE_EQ(s.altp, 2.5);
    EXPECT_EQ(std::count(demandes.begin(), demandes.end(), Demande{3, 380, 0}), 2);
    agc_desalloue_saisie_profil(&s);
    agc_annule_profil(MAXELT_gen);

    // From the state: no prompt for either.
    bstate[BS_ALTA_ALTITUDE_COURANTE] = 1;
    rstate[RS_ALTITUDE] = 12.5;
    bstate[BS_ALTP_PROFIL_ETAT] = 1;
    rstate[RS_ALTP_PROFIL] = 3.25;
    demandes.clear();
    EXPECT_EQ(lance({pick(1, 0), choix(1), pick(9, 0), choix(1)}), 0);
    EXPECT_EQ(demandes.size(), 4u);
    EXPECT_DOUBLE_EQ(s.alta, 12.5);
    EXPECT_DOUBLE_EQ(s.altp, 3.25);
    EXPECT_EQ(s.iextra, 1);
    EXPECT_EQ(s.iextrp, 1);
}

// The approach and retreat vectors of an open profile s1, a2 (from (0, 0) along +x, to
// (10, 10) going -x): P1 = (0, 0), P2 = (10, 10), L = 4.
TEST_F(Input, ApproachAndRetreatVectors)
{
    s.vecteur = 1;
    const std::vector<Reponse> profil = {pick(1, 0), choix(1), pick(14.9, 6), choix(1)};
    struct Case {
        const char* quoi;
        std::vector<Reponse> r;
        double app, ret;
        int m0app, m0ret;
    };
    const Case cas[] = {
        {"typed", {valeur_tapee(90), valeur_tapee(180)}, M_PI / 2, M_PI, 0, 0},
        {"free points", {pick(-3, -3), pick(10, 14)}, M_PI / 4, M_PI / 2, 0, 0},
        {"along the tangents", {pick(5, 0), pick(13, 9)}, 0.0, M_PI, 1, 1},
        {"outside any window, then typed", {dehors(1, 1), valeur_tapee(45), dehors(2, 2), valeur_tapee(0)},
         M_PI / 4, 0.0, 0, 0},
        {"back from the retreat", {valeur_tapee(10), retour, valeur_tapee(30), valeur_tapee(60)}, M_PI / 6, M_PI / 3, 0,
         0},
    };
    for (const Case& k : cas) {
        std::vector<Reponse> r = profil;
        r.insert(r.end(), k.r.begin(), k.r.end());
        agc_annule_profil(MAXELT_gen);
        init_triplet(&s.vectapp);
        init_triplet(&s.vectret);
        script.assign(r.begin(), r.end());
        demandes.clear();
        ASSERT_EQ(saisie(), 0) << k.quoi;
        EXPECT_TRUE(script.empty()) << k.quoi;
        EXPECT_NEAR(s.vectapp.pt[0], k.app, 1e-9) << k.quoi;
        EXPECT_NEAR(s.vectret.pt[0], k.ret, 1e-9) << k.quoi;
        EXPECT_EQ(s.vectapp.m0, k.m0app) << k.quoi;
        EXPECT_EQ(s.vectret.m0, k.m0ret) << k.quoi;
        EXPECT_EQ(demandes[4], (Demande{3, 585, 0})) << k.quoi;
        EXPECT_EQ(demandes.back(), (Demande{3, 586, 0})) << k.quoi;
        agc_desalloue_saisie_profil(&s);
    }
}

// The vectors on screen while the input runs: typing 90 puts the approach origin straight below
// the start, so its arrow on the start points up; typing 0 puts the retreat tip to the right of
// the end, its arrow there pointing right. Both are gone when the input ends.
TEST_F(Input, VectorsDrawnWhileAskedAndErasedAfter)
{
    s.vecteur = 1;
    const int a = segment(200, 200, 300, 200), b = segment(300, 200, 300, 300);
    (void)a;
    (void)b;
    const unsigned long vert = static_cast<unsigned long>(grx_recup_couleur(20)) & 0xffffff;
    const unsigned long bleu = static_cast<unsigned long>(grx_recup_couleur(22)) & 0xffffff;
    XWindowAttributes att;
    XGetWindowAttributes(peer_, xwindow(fen_), &att);
    auto couleur = [&](const std::vector<unsigned long>& im, int x, int y) {
        return im[(size_t)(att.height - 1 - y) * att.width + x] & 0xffffff;
    };
    std::vector<unsigned long> a_la_retraite;
    a_la_demande = [&](int message) {
        if (message == 586) a_la_retraite = grab(fen_);
    };
    EXPECT_EQ(lance({pick(201, 200), choix(1), pick(300, 299), choix(1), valeur_tapee(90), valeur_tapee(0)}), 0);
    ASSERT_FALSE(a_la_retraite.empty());
    EXPECT_NEAR(s.vectapp.pt[0], M_PI / 2, 1e-12);
    EXPECT_NEAR(s.vectret.pt[0], 0.0, 1e-12);
    // Approach: the arrow's tip on P1 = (200, 200), pointing up, away from the origin (200, 160):
    // its head lies below the tip, nothing above it.
    int haut = 0, bas = 0;
    for (int d = 2; d <= 10; ++d) {
        haut += couleur(a_la_retraite, 200, 200 + d) == vert;
        bas += couleur(a_la_retraite, 200, 200 - d) == vert;
    }
    EXPECT_EQ(haut, 0);
    EXPECT_GT(bas, 2);
    const auto fin = grab(fen_);
    int reste = 0;
    for (unsigned long p : fin)
        reste += (p & 0xffffff) == vert || (p & 0xffffff) == bleu;
    EXPECT_EQ(reste, 0);
}

TEST_F(Input, BackFromTheApproachRunsTheProfileAgain)
{
    s.vecteur = 1;
    const int64_t octets = bdtest::bytes_in_use();
    // The first chain stays in the database; the second pick finds it as an existing profile.
    EXPECT_EQ(lance({pick(1, 0), choix(1), pick(9, 0), choix(1), retour, pick(1, 0), valeur_tapee(0),
                     valeur_tapee(0)}),
              0);
    EXPECT_TRUE(script.empty());
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.lprof[0], (AGC_REF_PROFIL{s1, 0, s1, 0}));
    agc_desalloue_saisie_profil(&s);
    // The list of the first run was given back (and the links go with the chain).
    agc_annule_profil(MAXELT_gen);
    EXPECT_EQ(bdtest::bytes_in_use(), octets);
}

TEST_F(Input, LassoBuildsTheProfilesInTheBox)
{
    // Segments and arcs may be picked; the mask keeps both switches.
    bstate[BS_DROITE] = bstate[BS_CERCLE] = 1;
    istate[IS_PROFIL] = 2;
    // s1 stored from (10, 0) to the origin: the chain found from it runs clockwise.
    double inverse[12] = {10, 0, 0, 0, 0, 0};
    e_tabfca(1, 12, inverse, s1);
    const auto avant = libres();
    // A box round the square: one closed profile, found clockwise and turned counter-clockwise,
    // which changes the orientation word.
    EXPECT_EQ(lance_boite({pick(-2, -2)}, {{-2, -2}, {16, 12}}), 0);
    EXPECT_EQ(s.eta.profil, 3);
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.typdef, 1);
    EXPECT_EQ(s.fen, 1);
    AGC_PROFIL p{};
    ASSERT_EQ(agc_lit_profil(s.lprof[0].debut, &p), 1);
    EXPECT_EQ(p.nb_elts, 4);
    freeC(p.tab_elts, (unsigned)p.nb_elts * 4u);
    // Counter-clockwise: s1 and s3 run from their ends.
    EXPECT_EQ(l_sinv(s1), 1);
    EXPECT_EQ(l_sinv(s3), 1);
    agc_desalloue_saisie_profil(&s);

    // Escape at the box's second corner cancels the input and links nothing.
    libres();
    demandes.clear();
    EXPECT_EQ(lance_boite({pick(-2, -2)}, {{-2, -2}}, true), 17);
    EXPECT_EQ(s.nbprof, 0);
    EXPECT_EQ(demandes.size(), 1u);
    EXPECT_EQ(liens(), avant);

    // An empty box: the nearest element alone.
    EXPECT_EQ(lance_boite({pick(44, 3)}, {{44, 3}, {46, 4}}), 0);
    ASSERT_EQ(s.nbprof, 1);
    EXPECT_EQ(s.lprof[0].debut, loin);
    EXPECT_EQ(s.autom, 1);
    agc_desalloue_saisie_profil(&s);

    // A box round everything: two profiles, or as many as maxpro allows.
    libres();
    EXPECT_EQ(lance_boite({pick(-2, -2)}, {{-2, -2}, {60, 12}}), 0);
    EXPECT_EQ(s.nbprof, 2);
    agc_desalloue_saisie_profil(&s);
    libres();
    s.maxpro = 1;
    EXPECT_EQ(lance_boite({pick(-2, -2)}, {{-2, -2}, {60, 12}}), 0);
    EXPECT_EQ(s.nbprof, 1);
    agc_desalloue_saisie_profil(&s);
    s.maxpro = MAXELT_gen;

    // Switches off: the window shows no segment or arc, so neither the box nor the nearest
    // search finds one; nothing is linked.
    const auto sans = libres();
    bstate[BS_DROITE] = bstate[BS_CERCLE] = 0;
    EXPECT_EQ(lance_boite({pick(2, -2)}, {{2, -2}, {16, 12}}), 0);
    EXPECT_EQ(s.nbprof, 0);
    EXPECT_EQ(liens(), sans);
    agc_desalloue_saisie_profil(&s);

    // Without lasso an empty pick asks again.
    s.lasso = 0;
    demandes.clear();
    EXPECT_EQ(lance({pick(-2, -2), retour}), 35);
    EXPECT_EQ(demandes.size(), 2u);
}

TEST_F(Input, PlaneStepTakesTheMachiningPlane)
{
    s.plan = 1;
    istate[IS_PLAN_ACTIF] = 0;
    EXPECT_EQ(lance({pick(1, 0), choix(1), pick(9, 0), choix(1)}), 0);
    EXPECT_EQ(s.nbprof, 1);
    EXPECT_GE(s.nplanusi, 0);

    // A negative work plane refuses the plane: the dialogue ends with 17, nothing linked.
    agc_desalloue_saisie_profil(&s);
    const auto avant = libres();
    istate[IS_PLAN_ACTIF] = -3;
    EXPECT_EQ(lance({pick(1, 0), choix(1), pick(9, 0), choix(1)}), 17);
    EXPECT_EQ(s.nbprof, 0);
    EXPECT_EQ(liens(), avant);
}

TEST_F(Input, PlaneOfWork)
{
    struct Case {
        int mode, controle, attendu, plan_etat;
        int resultat;
    };
    for (Case k : {Case{1, 0, 0, 0, 0}, Case{0, 0, 0, 0, 0}, Case{1, 0, 10, 0, 0},
                   Case{1, 0, 0, -1, 17}, Case{1, 0, 7, 0, 17}}) {
        istate[IS_PLAN_ACTIF] = k.plan_etat;
        bufi[0] = k.mode;
        bufi[1] = k.controle;
        bufi[3] = k.attendu;
        int plan = -77;
        EXPECT_EQ(agc_caracteristiques_plan(&plan), k.resultat) << k.mode << " " << k.attendu;
        if (k.resultat == 17 && k.plan_etat < 0) {
            EXPECT_EQ(plan, -77);
        }
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(bufi[i], 0);
    }
}

}  // namespace
