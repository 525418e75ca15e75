// The manipulation commands driven through the scripted input: the element order, no selection,
// no reference window, the undo files in a directory of their own, plane 0 at altitude 0.
#pragma once

#include "ge_dialogue.h"

#include <cstdio>

#include "ba_ord.h"
#include "ba_sta.h"
#include "ge_man.h"

namespace getest {

class ManipDialogue : public Dialogue {
protected:
    void SetUp() override
    {
        Dialogue::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(alloue_ordre(), 0);
        init_ordre();
        nofo_select = 0;
        affecte_fenetre_ref(0);
        snprintf(sstate[1], LONG_SSTATE, "%s", undo_.path().c_str());
        istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_MODHIS] = 0;
        bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 0;
        rstate[RS_ALTITUDE] = 0;
    }
    void TearDown() override
    {
        nofo_select = 0;
        affecte_fenetre_ref(0);
        desalloue_ordre();
        Dialogue::TearDown();
    }
    zvtest::TempDir undo_;
};

}  // namespace getest
