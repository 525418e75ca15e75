// Fixture of the curve command dialogues: the dialogue support with the display cache, through
// which the element search finds curves by their polylines, and clicks at user points.
#pragma once

#include "ge_dialogue.h"

#include "ba_dra.h"

namespace cotest {

class CurveDialogue : public getest::Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(alloue_bdd_dra(), 0);
    }
    void TearDown() override
    {
        desalloue_bdd_dra();
        Dialogue::TearDown();
    }
    // The user clicks at user point (x, y) of the window: its units are pixels, y counted up
    // from the bottom of the drawable area.
    void clique_user(double x, double y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(fen_), &a);
        clique(int(std::lround(x)), a.height - int(std::lround(y)));
    }
    // The valid elements of the piece.
    static std::vector<int> valides()
    {
        std::vector<int> v;
        for (int e = 0; !fin_elt(e); e++)
            if (valid_elt(e)) v.push_back(e);
        return v;
    }
};

}  // namespace cotest
