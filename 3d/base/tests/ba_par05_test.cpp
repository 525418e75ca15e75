// History analysis: ancestor lists, and on the shared X server the restoration of deleted
// elements, the walk through an element's ancestors and the profile references of a surface.
#include "../../geo/tests/ge_dialogue.h"
#include "../../geo/tests/ge_repm.h"
#include "../../geo/tests/ge_test.h"

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "ba_dmo.h"
#include "ba_ord.h"
#include "ba_svc.h"
#include "ba_par.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_poi.h"
#include "io_fer.h"

namespace {

using namespace std::chrono_literals;
using getest::record;

TRIPLET ref(int p0, int p1)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p0;
    t.p1 = p1;
    return t;
}

// An element of type `type` whose history refers to the given pairs.
int bati_sur(int type, int typdef, const std::vector<std::pair<int, int>>& refs)
{
    const int n = aj_bdd_elt();
    e_type(type, n);
    e_plan(0, n);
    cre_his(n);
    all_ent_his(3, n);
    e_ent_his(0, typdef, n);
    e_ent_his(1, 202, n);
    e_ent_his(2, int(refs.size()), n);
    all_tri_his(int32_t(refs.size()), n);
    for (size_t i = 0; i < refs.size(); i++) e_tri_his(int(i), ref(refs[i].first, refs[i].second), n);
    e_exis(n);
    e_visu(n);
    e_stock(n);
    return n;
}

struct Liste {
    int nb = 0, *tab = nullptr, *bit = nullptr;
    ~Liste()
    {
        if (tab) freeC(tab, unsigned(nb) * sizeof(int));
        if (bit) freeC(bit, unsigned(nb) * sizeof(int));
    }
    std::vector<std::pair<int, int>> v() const
    {
        std::vector<std::pair<int, int>> r;
        for (int i = 0; i < nb; i++) r.emplace_back(tab[i], bit[i]);
        return r;
    }
};

class AncestorLists : public getest::Base {
protected:
    // Elements up to 7 are no candidates: the piece starts with free points.
    void SetUp() override
    {
        Base::SetUp();
        ASSERT_EQ(alloc_buf_elt(), 1);
        while (dernier_elt() < 11) element(1, {0, 0, 0});
    }
    void TearDown() override
    {
        desalloc_buf_elt();
        Base::TearDown();
    }
};

// The list of all ancestors: the element, its direct references, then the rest depth first; a
// deleted ancestor is flagged 0; axes and the first elements are no candidates.
TEST_F(AncestorLists, ListsInTheirOrder)
{
    const int a = element(2, {0, 0, 0, 10, 0, 0}), b = element(2, {0, 5, 0, 10, 5, 0}), c = element(1, {1, 1, 0});
    const int d = bati_sur(1, 1070, {{a, b}});
    const int e = bati_sur(2, 1422, {{d, -1}, {c, 5}});
    ASSERT_EQ(sup_bdd_elt(b), 1);
    Liste l;
    EXPECT_EQ(tableau_tous_aieux(e, &l.nb, &l.tab, &l.bit), 0);
    EXPECT_EQ(l.v(), (std::vector<std::pair<int, int>>{{e, 1}, {d, 1}, {c, 1}, {a, 1}, {b, 0}}));
    Liste t;
    tableau_trisaieux(-d, &t.nb, &t.tab, &t.bit);
    tableau_trisaieux(d, &t.nb, &t.tab, &t.bit);
    tableau_trisaieux(7, &t.nb, &t.tab, &t.bit);
    tableau_trisaieux(MAXELT_gen, &t.nb, &t.tab, &t.bit);
    EXPECT_EQ(t.v(), (std::vector<std::pair<int, int>>{{d, 1}})) << "absolute values, once each";
}

// References that loop back: the walk ends, each element listed once.
TEST_F(AncestorLists, ALoopOfReferencesEnds)
{
    const int a = bati_sur(1, 1070, {});
    const int b = bati_sur(1, 1070, {{a, -1}});
    all_tri_his(1, a);
    e_ent_his(2, 1, a);
    e_tri_his(0, ref(b, -1), a);
    Liste l;
    EXPECT_EQ(tableau_tous_trisaieux(b, &l.nb, &l.tab, &l.bit), 0);
    EXPECT_EQ(l.v(), (std::vector<std::pair<int, int>>{{b, 1}, {a, 1}}));
}

// On the shared X server: a segment and the point at its first end, built by their executors.
class Restoration : public getest::CommandScreen {
protected:
    void SetUp() override
    {
        CommandScreen::SetUp();
        if (HasFatalFailure()) return;
        ax[fen_] = 0;
        put_rap_search(3 * get_xutsys(fen_));
        istate[IS_FENETRE_ACTIVE] = fen_;
        snprintf(sstate[1], LONG_SSTATE, "%s/", work_.path().c_str());
        seg_ = segment(100, 100, 0, 300, 100, 0);
        double z[3] = {0, 0, 0};
        ASSERT_EQ(ecrit_pointgeom(1, 1090, 0, 0, 0, 0, 4, 0, 0, seg_, -1, 1, 0, z, z, &pt_), 0);
        e_stock(pt_);
        autre_ = segment(100, 300, 0, 300, 300, 0);
        for (int e : {seg_, pt_, autre_}) e_visu(e);
        int code = 0;
        l_ent_his(1, &code, pt_);
        ASSERT_EQ(exec_fonction(code, pt_), 0);
        settle();
    }
    void repond(const char* lettre)
    {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        vers(500, 300), tape(lettre);
        std::this_thread::sleep_for(200ms);
    }
    void entree()
    {
        ASSERT_NE(attend_fenetre("Question"), 0u);
        std::this_thread::sleep_for(200ms);
        vers(500, 300), touche(XK_Return);
        std::this_thread::sleep_for(200ms);
    }
    // Every element as the tests see it: flags, points and record.
    static std::vector<std::string> empreintes()
    {
        std::vector<std::string> v;
        for (int n = 4; !fin_elt(n); n++) {
            std::string s = std::to_string(l_type(n)) + "|" + std::to_string(valid_elt(n)) +
                            std::to_string(l_exis(n)) + std::to_string(tes_his(n)) + "|" + std::to_string(l_color(n)) + "|";
            // An element brought back from deletion may keep a longer coordinate array: trailing
            // zeros are not compared.
            auto c = getest::coords(n);
            while (!c.empty() && c.back() == 0.0) c.pop_back();
            for (double x : c) s += std::to_string(x + 0.0) + ",";
            if (tes_his(n)) {
                const auto h = record(n);
                for (int x : h.ent) s += std::to_string(x) + ";";
                for (const TRIPLET& t : h.tri) s += std::to_string(t.p0) + "/" + std::to_string(t.p1) + ";";
            }
            v.push_back(s);
        }
        return v;
    }
    static int largeur(int n)
    {
        char t[256] = "";
        int lg = 0;
        f_er_lire(0, n, t, &lg);
        return getest::largeur_attendue(t);
    }
    zvtest::TempDir work_;
    int seg_ = -1, pt_ = -1, autre_ = -1;
};

// A picked element with nothing deleted above it: the search goes forward to the deleted
// segment, shows it and restores it; no other deleted element is left (message 164).
TEST_F(Restoration, OneDeletedElementFoundAndRestored)
{
    ASSERT_EQ(sup_bdd_elt(seg_), 1);
    std::vector<int> widths;
    const int r = joue([&] { return recup_eltsup(9013, 0); }, [&] {
        clique_u(261, 200, 300);
        repond("f");
        repond("r");
        repond("f");
        widths.push_back(ferme_fenetre_erreur());
    });
    EXPECT_EQ(r, 9013);
    EXPECT_TRUE(valid_elt(seg_));
    EXPECT_EQ(widths, std::vector<int>{largeur(164)});
}

// Skipped, the element stays deleted and the whole piece is as it was; the search backward
// from a low element goes round to the last deleted one.
TEST_F(Restoration, SkippedOrSearchedBackward)
{
    const int fin = point(600, 100, 0);
    e_visu(fin);
    ASSERT_EQ(sup_bdd_elt(fin), 1);
    const std::string before = state();
    std::vector<int> widths;
    int r = joue([&] { return recup_eltsup(9013, 0); }, [&] {
        clique_u(261, 200, 100);  // the segment, first of the elements
        entree();                 // backward: round to the last element
        repond("s");
        entree();
        widths.push_back(ferme_fenetre_erreur());
    });
    EXPECT_EQ(r, 9013);
    EXPECT_FALSE(valid_elt(fin));
    EXPECT_TRUE(state() == before) << "the piece changed";
    EXPECT_EQ(widths, std::vector<int>{largeur(164)});
}

// An empty answer asks to restore every deleted element from 12 on; those before stay deleted.
TEST_F(Restoration, EveryDeletedElement)
{
    while (dernier_elt() < 12) e_visu(point(600, 50, 0));
    const int a = point(600, 60, 0), b = point(600, 70, 0), c = point(600, 80, 0);
    for (int e : {a, b, c}) e_visu(e);
    bati_sur(1, 1070, {{a, b}});  // referenced, the deleted points stay in the table
    const int bas = 11;
    for (int e : {bas, a, b}) ASSERT_EQ(sup_bdd_elt(e), 1) << e;
    e_manip(a);
    const int r = joue([&] { return recup_eltsup(9013, 0); }, [&] {
        EXPECT_TRUE(attend_invite(261));
        saisit("");
        repond("y");
    });
    EXPECT_EQ(r, 9013);
    EXPECT_TRUE(valid_elt(a));
    EXPECT_TRUE(valid_elt(b));
    EXPECT_EQ(l_manip(a), 0);
    EXPECT_FALSE(valid_elt(bas)) << "elements 4 to 11 are left as they were";
    recup_bdd_elt(bas);
}

// The analysis of the point: its deleted segment is shown; kept, it is restored; passed, it is
// deleted again and the piece is as it was.
TEST_F(Restoration, AnalysisKeepsOrDropsADeletedAncestor)
{
    ASSERT_EQ(sup_bdd_elt(seg_), 1);
    const auto before = empreintes();
    e_manip(pt_);
    int r = joue([&] { return analyse_historique(9040, 0); }, [&] {
        repond("n");  // the point itself
        repond("n");  // the segment
    });
    EXPECT_EQ(r, 9040);
    EXPECT_FALSE(valid_elt(seg_));
    EXPECT_EQ(empreintes(), before);
    e_manip(pt_);
    r = joue([&] { return analyse_historique(9040, 0); }, [&] {
        repond("n");
        repond("k");
    });
    EXPECT_EQ(r, 9040);
    EXPECT_TRUE(valid_elt(seg_));
    EXPECT_EQ(l_manip(pt_), 0);
    // A profile cycle shows nothing.
    const int cyc = bati_sur(2, 4950, {{seg_, -1}});
    const auto avant = empreintes();
    e_manip(cyc);
    EXPECT_EQ(analyse_historique(9040, 0), 9040);
    EXPECT_EQ(empreintes(), avant);
    nofo_select = 0;
    EXPECT_EQ(analyse_historique(9040, 0), 500) << "nothing selected";
    EXPECT_EQ(nofo_select, 9040);
    nofo_select = 0;
}

// A surface of n references made of horizontal segments, one pair per reference.
class SurfaceReferences : public Restoration {
protected:
    // Each new surface's pairs take the rows after those made before.
    int surface(int n)
    {
        std::vector<std::pair<int, int>> refs;
        for (int k = 0; k < n; k++) {
            const double y = 40 + 12.0 * double(debuts_.size());
            const int a = segment(400, y, 0, 460, y, 0);
            const int b = segment(500, y, 0, 560, y, 0);
            e_visu(a);
            e_visu(b);
            debuts_.push_back(a);
            fins_.push_back(b);
            refs.emplace_back(a, b);
        }
        const int s = bati_sur(110, 20000, refs);
        settle();
        return s;
    }
    std::vector<int> debuts_, fins_;
};

// The surface named by its number; typing 0 for a reference of a surface of 3 removes it: the
// count becomes 2 and the last TRIPLET is cleared. A surface of one reference takes no new one
// (a pick on an element of no reference shows error 276) and loses none (error 275); the piece
// is as it was.
TEST_F(SurfaceReferences, RemovingAReference)
{
    const int s = surface(3);
    const std::string numero = std::to_string(s);
    int r = joue([&] { return modif_reference_elt(9026, 0); }, [&] {
        EXPECT_TRUE(attend_invite(1096));
        saisit(numero.c_str());
        clique_u(2, 430, 52);
        EXPECT_TRUE(attend_invite(729));
        saisit("0");
    });
    EXPECT_EQ(r, 9026) << "the command starts again";
    const auto h = record(s);
    EXPECT_EQ(h.ent[2], 2);
    ASSERT_EQ(h.tri.size(), 3u);
    EXPECT_EQ(h.tri[0].p0, debuts_[0]);
    EXPECT_EQ(h.tri[1].p0, debuts_[2]);
    EXPECT_EQ(h.tri[1].p1, fins_[2]);
    EXPECT_EQ(h.tri[2].p0, MAXELT_gen);
    EXPECT_EQ(h.tri[2].p1, MAXELT_gen);
    const int seule = surface(1);  // its reference: the pair at the fourth row
    const std::string autre_numero = std::to_string(seule);
    const std::string before = state();
    std::vector<int> widths;
    r = joue([&] { return modif_reference_elt(9026, 0); }, [&] {
        EXPECT_TRUE(attend_invite(1096));
        saisit(autre_numero.c_str());
        clique_u(2, 200, 300);  // the other segment, in no reference
        widths.push_back(ferme_fenetre_erreur());
        clique_u(2, 430, 40 + 12.0 * 3);
        EXPECT_TRUE(attend_invite(729));
        saisit("0");
        widths.push_back(ferme_fenetre_erreur());
        vers(500, 300), touche(XK_Escape);
    });
    EXPECT_EQ(widths, (std::vector<int>{largeur(276), largeur(275)}));
    EXPECT_TRUE(state() == before) << "the piece changed";
    EXPECT_EQ(moni_modif_reference_elt(9026, 0, seg_), 17) << "not a surface nor a solid";
}

// More references than the former display table held: each one is shown and can be changed.
TEST_F(SurfaceReferences, ManyReferences)
{
    const int s = surface(25);
    const int r = joue([&] { return moni_modif_reference_elt(9026, 0, s); }, [&] {
        clique_u(2, 530, 40 + 12.0 * 24);  // the end of the last reference
        clique_u(729, 200, 300);           // replaced by the other segment, near its start
    });
    EXPECT_EQ(r, 9026);
    const auto h = record(s);
    EXPECT_EQ(h.ent[2], 25);
    EXPECT_EQ(h.tri[24].p0, debuts_[24]);
    EXPECT_EQ(h.tri[24].p1, autre_);
    for (int i = 0; i < 24; i++) EXPECT_EQ(h.tri[size_t(i)].p1, fins_[size_t(i)]) << i;
    for (int e : fins_) EXPECT_TRUE(valid_elt(e));
}

}  // namespace
