// Support of the curve command tests: the dialogue fixture of the shared X server with clicks at
// points of the drawing (user units of one pixel, y counted up), typed texts, the error window
// closed and Escape, played while the command runs.
#pragma once

#include "ge_dialogue.h"

#include <X11/keysym.h>

#include <cmath>

namespace cotest {

class Clics : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        XWindowAttributes wa;
        XGetWindowAttributes(peer_, xwindow(fen_), &wa);
        H_ = wa.height;
    }
    // One gesture: a click at (x, y), a typed text, the error window closed, or Escape.
    struct Geste {
        double x = 0, y = 0;
        const char* texte = nullptr;
        bool erreur = false, echap = false;
    };
    static Geste en(double x, double y) { return {x, y, nullptr, false, false}; }
    static Geste tape_(const char* t) { return {0, 0, t, false, false}; }
    static Geste ferme() { return {0, 0, nullptr, true, false}; }
    static Geste echappe() { return {0, 0, nullptr, false, true}; }
    // Runs the command while the gestures are played, a moment apart.
    int lance(const std::function<int()>& commande, const std::vector<Geste>& gestes)
    {
        settle();
        return joue(commande, [&] {
            for (const Geste& g : gestes) {
                if (g.erreur) {
                    if (const int l = ferme_fenetre_erreur()) largeurs_.push_back(l);
                } else if (g.echap) {
                    vers(300, 200), touche(XK_Escape);
                } else if (g.texte) {
                    saisit(g.texte);
                } else {
                    clique((int)std::lround(g.x), H_ - 1 - (int)std::lround(g.y));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
        });
    }
    int H_ = 0;
};

}  // namespace cotest
