// Support of the dialogue tests of the three-point arc and the loop: the message window on the
// shared X server, gestures played by XTest while a command runs, and the pick interpretation
// answered by a script.
#pragma once

#include "ge_screen.h"

#include <X11/keysym.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "ap_cmd.h"
#include "ba_clc.h"
#include "ba_dmo.h"
#include "ba_mon.h"
#include "ge_blo.h"
#include "ba_msg.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fmn.h"

namespace getest {

// What the scripted pick interpretation answers, call after call.
struct Pick {
    int ok, count, type, p0, m0, p1, m1;
    double pt[3];
};
inline std::vector<Pick>& picks()
{
    static std::vector<Pick> v;
    return v;
}
inline size_t& pick_no()
{
    static size_t n = 0;
    return n;
}
inline int scripted(int, int, int, int, double, double, double pt[3], int* plane, int* p0, int* m0,
                    int* p1, int* m1, int* type, int* kind)
{
    if (pick_no() >= picks().size()) {
        *kind = 0;
        return 0;
    }
    const Pick& p = picks()[pick_no()++];
    memcpy(pt, p.pt, sizeof p.pt);
    if (*plane <= 0) *plane = 0;
    *p0 = p.p0;
    *m0 = p.m0;
    *p1 = p.p1;
    *m1 = p.m1;
    *type = p.type;
    *kind = p.count;
    return p.ok;
}
// The rubber band of each pick, taken when the pick is interpreted: a pick interpretation
// that records mactuel, then answers as scripted.
inline std::vector<PARAM_MIRE>& bandes()
{
    static std::vector<PARAM_MIRE> v;
    return v;
}
inline int espion_bande(int iext, int mask, int f1, int itaref, double x, double y, double* pt, int* nplan,
                        int* itab1, int* modf1, int* itab2, int* modf2, int* typdef, int* nbelt)
{
    bandes().push_back(mactuel);
    return scripted(iext, mask, f1, itaref, x, y, pt, nplan, itab1, modf1, itab2, modf2, typdef, nbelt);
}
// A free point, a point element, an element picked away from its points, a crossing.
inline Pick libre(double x, double y) { return {1, 0, 0, -1, 0, -1, 0, {x, y, 0}}; }
inline Pick point_elt(int e, double x, double y) { return {1, 1, 1, e, 1, -1, 0, {x, y, 0}}; }
inline Pick sur_elt(int e, int type, double x, double y) { return {0, 1, type, e, 0, -1, 0, {x, y, 0}}; }
inline Pick croisement(int a, int ma, int b, int mb, double x, double y)
{
    return {1, 2, 0, a, ma, b, mb, {x, y, 0}};
}

// One gesture: a click in the window, typed values, back, Escape, closing the error window.
struct Geste {
    enum { CLIC, FRAPPE, RETOUR, ECHAP, ERREUR } genre;
    const char* texte = "";
};
inline Geste clic_() { return {Geste::CLIC}; }
inline Geste frappe(const char* t) { return {Geste::FRAPPE, t}; }
inline Geste retour() { return {Geste::RETOUR}; }
inline Geste echap() { return {Geste::ECHAP}; }
inline Geste erreur() { return {Geste::ERREUR}; }

class Dialogue : public Screen {
protected:
    virtual std::vector<const char*> messages() const { return {}; }
    void before_window() override
    {
        namespace fs = std::filesystem;
        for (const auto& f : fs::directory_iterator(zvtest::source_dir() / "data" / "msg"))
            fs::copy_file(f.path(), rep_.path() / f.path().filename());
        const auto m = messages();
        if (!m.empty()) zvtest::ajoute_messages(rep_.path() / "MSG_ERRE.DAT", m.data(), m.size());
        ASSERT_TRUE(ouvre_messages(rep_.path().string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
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
        for (int b : {2, 3, 11, 14, 15, 39, 40, 127, 128}) bstate[b] = 0;
        bstate[BS_HORAIRE] = 1;
        bstate[BS_ILLIMITE] = 1;
        rstate[RS_ALTITUDE] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_COULEUR] = 3;
        istate[IS_ELEMENT_SUITE] = MAXELT_gen;
        picks().clear();
        pick_no() = 0;
        nofo_dapp = nofo_dmoins = f_dmoins = noel_dmoins = 0;
        delai_script_ = std::chrono::milliseconds(400);
        retour_ = bouton_fonction(35);
        settle();
    }
    void TearDown() override
    {
        script_digit = {nullptr, nullptr};
        if (fen_ > 0) {
            ferme_fenetre_message();
            memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
            annule_double_clic();
            efface_question(0);
            f_me_close();
            f_er_close();
        }
        Screen::TearDown();
    }
    void script_picks(std::vector<Pick> v)
    {
        picks() = std::move(v);
        pick_no() = 0;
        script_digit = {scripted, scripted};
    }
    // One gesture of a script: a click in the window, a typed text, the back button, Escape, or
    // the error window closed (its width kept).
    void fait(const Geste& g)
    {
        switch (g.genre) {
        case Geste::CLIC:
            vers(150, 100), clic();
            break;
        case Geste::FRAPPE:
            saisit(g.texte);
            break;
        case Geste::RETOUR:
            vers_bouton(retour_), clic();
            break;
        case Geste::ECHAP:
            vers(300, 200), touche(XK_Escape);
            break;
        case Geste::ERREUR:
            if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
            break;
        }
    }
    // Runs the command while the gestures are played, each after the previous one was taken.
    int dialogue(const std::function<int()>& commande, const std::vector<Geste>& gestes)
    {
        return joue(commande, [&] {
            bool premier = true;
            for (const Geste& g : gestes) {
                if (!premier) std::this_thread::sleep_for(std::chrono::milliseconds(300));
                premier = false;
                fait(g);
            }
        });
    }

    zvtest::TempDir rep_;
    char separateur_[CLC_LONG_NOM];
    int retour_ = 0;
    std::vector<int> largeurs_;
};

// The error window's width for a text: it tells which message was shown.
inline int largeur_attendue(const char* texte)
{
    return (int)(strlen(texte) + 1) * grx_recup_lar_carac_alpha() + 50;
}

}  // namespace getest
