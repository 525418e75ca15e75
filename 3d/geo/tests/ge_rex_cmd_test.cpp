// The four re-execution commands on the shared X server: bounds typed, named and picked, the
// back step, a type, a layer and a colour chosen by the user through XTest; the chain follows
// as far as the command's filter lets it, the undo of the saved database is recorded, and a
// cancelled command leaves the piece byte for byte as it was.
#include "ge_rex_chain.h"

#include <X11/keysym.h>

#include <filesystem>
#include <thread>

#include "agc.h"
#include "ba_dmo.h"
#include "ba_msg.h"
#include "bd_fic.h"
#include "ge_rex.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using getest::Chain;
using getest::coords;

const char* const erreurs_essai[] = {
    "|0|97|E97 a layer lies from 0 to 255|",
    "|0|158|E158 invalid element, the last walked|",
};
int largeur_attendue(const char* texte) { return (int)(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50; }

class Commands : public getest::Screen {
protected:
    void before_window() override
    {
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        zvtest::ajoute_messages(rep_.path() / "MSG_ERRE.DAT", erreurs_essai, std::size(erreurs_essai));
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
    }
    void SetUp() override
    {
        Screen::SetUp();
        if (HasFatalFailure()) return;
        annule_double_clic();
        affecte_inter_clic(0);
        bstate[BS_SUPPRO] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        delai_script_ = 400ms;
        agu_exec_essai = getest::exec_essai;
        chain_.build(100, 300);
        e_couche(7, chain_.p1), e_couche(7, chain_.s4);
        e_couche(255, chain_.p2);
        e_color(3, chain_.p2), e_color(3, chain_.p3);
        e_snom(const_cast<char*>("JOIN"), chain_.s4);
        chain_.move_base(150, 260);
        settle();
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        if (fen_ > 0) {
            ferme_fenetre_message();
            annule_double_clic();
            efface_question(0);
            f_me_close();
            f_er_close();
        }
        Screen::TearDown();
    }
    // The pixel (counted down) of window fen_ that shows user point (x, y).
    void vers_user(double x, double y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)))), &a);
        select_fenetre(fen_);
        double x0, y0;
        systouser(0, a.height, &x0, &y0);  // the user point of pixel (0, 0) counted down
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, xwindow(fen_), DefaultRootWindow(peer_), (int)std::lround(x - x0),
                              (int)std::lround(y0 - y), &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    void pick(double x, double y) { vers_user(x, y), clic(); }
    void pause() { std::this_thread::sleep_for(300ms); }
    // Waits for the error window, notes its width and closes it with a click.
    void ferme_erreur()
    {
        if (const int l = ferme_fenetre_erreur()) {
            largeurs_.push_back(l);
        }
    }
    // A quarter of the way along s5, where no other element lies (s4 lies on the base).
    void on_s5(double* x, double* y)
    {
        const auto f = coords(chain_.s5);
        *x = f[0] + 0.25 * (f[3] - f[0]);
        *y = f[1] + 0.25 * (f[4] - f[1]);
    }
    // The model after a whole-piece walk with that filter.
    void expect_walked(int first, int last, int type, int layer, int colour)
    {
        chain_.walk([&](int e) {
            return e >= first && e <= last && (type < 0 || l_type(e) == type) &&
                   (layer < 0 || l_couche(e) == layer) && (colour < 0 || l_color(e) == colour);
        });
        EXPECT_EQ(chain_.differences(), "");
    }
    void expect_undo_recorded()
    {
        EXPECT_EQ(nofo_dapp, 0);
        EXPECT_EQ(nofo_dmoins, 198);
        EXPECT_TRUE(fs::exists(undo_.path() / "SAUV_ELT") || !fs::is_empty(undo_.path()))
            << "the database was saved for the undo";
    }

    Chain chain_;
    zvtest::TempDir rep_, undo_;
    std::vector<int> largeurs_;
};

// Two empty texts: from element 4 to the last; the whole chain follows its base.
TEST_F(Commands, RangeOfTheWholePiece)
{
    const int r = joue([&] { return reexec_elt_elt(9200, 0); }, [&] {
        saisit("");
        pause();
        saisit("");
    });
    EXPECT_EQ(r, 9200);
    expect_walked(4, dernier_elt(), -1, -1, -1);
    expect_undo_recorded();
}

// Bounds by number, given from high to low: the range is walked upwards; by name; and a back step
// at the second bound that asks for the first again.
TEST_F(Commands, TypedBounds)
{
    const std::string p2 = std::to_string(chain_.p2), s3 = std::to_string(chain_.s3);
    int r = joue([&] { return reexec_elt_elt(9200, 0); }, [&] {
        saisit(p2.c_str());
        pause();
        saisit("4");
    });
    EXPECT_EQ(r, 9200);
    expect_walked(4, chain_.p2, -1, -1, -1);
    // A name that no element bears is asked again; then the name of s4, a back step at the
    // second bound, s3's number as the first and an empty last.
    const int retour = bouton_fonction(35);
    chain_.move_base(120, 320);
    r = joue([&] { return reexec_elt_elt(9200, 0); }, [&] {
        saisit("NOBODY");
        pause();
        saisit("JOIN");
        pause();
        vers_bouton(retour), clic();
        pause();
        saisit(s3.c_str());
        pause();
        saisit("");
    });
    EXPECT_EQ(r, 9200);
    expect_walked(chain_.s3, dernier_elt(), -1, -1, -1);
}

// A deleted element named by its number as the first bound: the walk starts from it, and it is
// deleted again afterwards.
TEST_F(Commands, DeletedFirstBound)
{
    ASSERT_EQ(sup_bdd_elt(chain_.p2), 1);
    const std::string p2 = std::to_string(chain_.p2);
    const int r = joue([&] { return reexec_elt_elt(9200, 0); }, [&] {
        saisit(p2.c_str());
        pause();
        saisit("");
    });
    EXPECT_EQ(r, 9200);
    EXPECT_EQ(valid_elt(chain_.p2), 0) << "deleted again";
    expect_walked(chain_.p2, dernier_elt(), -1, -1, -1);
}

// Picked bounds: s5 as the first, an empty place as the last (the window plane's position
// element, below the chain: the range is reversed and starts at 4).
TEST_F(Commands, PickedBounds)
{
    double x, y;
    on_s5(&x, &y);
    const int r = joue([&] { return reexec_elt_elt(9200, 0); }, [&] {
        pick(x, y);
        pause();
        saisit("");
    });
    EXPECT_EQ(r, 9200);
    expect_walked(chain_.s5, dernier_elt(), -1, -1, -1);
    chain_.move_base(180, 200);
    const int r2 = joue([&] { return reexec_elt_elt(9200, 0); }, [&] {
        pick(x, y);
        pause();
        pick(560, 60);
    });
    EXPECT_EQ(r2, 9200);
    expect_walked(4, chain_.s5, -1, -1, -1);
}

// Escape at either step and another function: nothing happens, the piece stays as it was.
TEST_F(Commands, CancelAndAnotherFunction)
{
    const std::string before = state();
    int r = joue([&] { return reexec_elt_elt(9200, 0); }, [&] { vers_user(300, 200), touche(XK_Escape); });
    EXPECT_EQ(r, 0);
    r = joue([&] { return reexec_elt_elt(9200, 0); }, [&] {
        saisit("");
        pause();
        vers_user(300, 200), touche(XK_Escape);
    });
    EXPECT_EQ(r, 0);
    const int autre = bouton_fonction(777);
    for (auto command : {reexec_elt_type, reexec_elt_couc, reexec_elt_coul}) {
        r = joue([&] { return command(9201, 0); }, [&] { vers_bouton(autre), clic(); });
        EXPECT_EQ(r, 777);
    }
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(nofo_dmoins, 0);
}

// The type of the picked element: only segments are walked; typed values are ignored.
TEST_F(Commands, ByType)
{
    double x, y;
    on_s5(&x, &y);
    const int r = joue([&] { return reexec_elt_type(9201, 0); }, [&] {
        saisit("1");
        pause();
        pick(x, y);
    });
    EXPECT_EQ(r, 9201);
    expect_walked(4, dernier_elt(), 2, -1, -1);
    expect_undo_recorded();
}

// Layers: typed 7, typed 254.95 (layer 255), 255.5 refused with message 97 and asked again, and
// the layer of a picked element.
TEST_F(Commands, ByLayer)
{
    struct Case {
        std::vector<const char*> typed;
        int layer, errors;
    };
    const Case cases[] = {{{"7"}, 7, 0}, {{"254.95"}, 255, 0}, {{"255.5", "7"}, 7, 1}, {{"-0.5", "255"}, 255, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed[0]);
        chain_.move_base(chain_.nodes[chain_.base].fca[1] + 7, chain_.nodes[chain_.base].fca[4] - 5);
        largeurs_.clear();
        const int r = joue([&] { return reexec_elt_couc(9202, 0); }, [&] {
            for (size_t i = 0; i < c.typed.size(); i++) {
                saisit(c.typed[i]);
                if (i + 1 < c.typed.size()) ferme_erreur(), pause();
            }
        });
        EXPECT_EQ(r, 9202);
        EXPECT_EQ((int)largeurs_.size(), c.errors);
        for (int w : largeurs_) EXPECT_EQ(w, largeur_attendue("E97 a layer lies from 0 to 255"));
        expect_walked(4, dernier_elt(), -1, c.layer, -1);
    }
    double x, y;
    e_couche(9, chain_.s5);
    on_s5(&x, &y);
    chain_.move_base(130, 290);
    const int r = joue([&] { return reexec_elt_couc(9202, 0); }, [&] { pick(x, y); });
    EXPECT_EQ(r, 9202);
    expect_walked(4, dernier_elt(), -1, 9, -1);
    expect_undo_recorded();
}

// Colours: the colour keys 11 to 16 choose colours 1 to 6; a pick and a back step ask again.
TEST_F(Commands, ByColour)
{
    const int retour = bouton_fonction(35), trois = bouton_fonction(13);
    const int r = joue([&] { return reexec_elt_coul(9203, 0); }, [&] {
        pick(300, 200);
        pause();
        vers_bouton(retour), clic();
        pause();
        vers_bouton(trois), clic();
    });
    EXPECT_EQ(r, 9203);
    expect_walked(4, dernier_elt(), -1, -1, 3);
    expect_undo_recorded();
}

}  // namespace
