// The dimension commands driven through the scripted input: plane points, the picks made of
// them, and a fixture that runs command NOFO on them.
#pragma once

#include "ge_dialogue.h"

#include <utility>
#include <vector>

#include "ba_svc.h"
#include "bd_max.h"
#include "ge_alloc_echec.h"

namespace getest {

struct Pt {
    double x, y;
};

inline Pick libre_(Pt p) { return libre(p.x, p.y); }
inline Pick pt_elt(int e, Pt p) { return point_elt(e, p.x, p.y); }
inline Pick ligne(int e, Pt p) { return sur_elt(e, 2, p.x, p.y); }

template <int NOFO>
class CoteDialogue : public Dialogue {
protected:
    void TearDown() override
    {
        echec_taille = 0;
        echec_taille_tenu = false;
        Dialogue::TearDown();
    }
    // Command nofo answered by picks p and gestures g; its result.
    int cree(std::vector<Pick> p, std::vector<Geste> g, int nofo = NOFO)
    {
        script_picks(std::move(p));
        return dialogue([nofo] { return exec_fonction(nofo, MAXELT_gen); }, g);
    }
    static int seg(Pt a, Pt b) { return segment(a.x, a.y, 0, b.x, b.y, 0); }
};

}  // namespace getest
