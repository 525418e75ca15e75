// The block state the block tests start from: the piece open as the program has it, a wall
// 200 thick and 2500 high in layer 3, colour 5, line 1 on plane 0, no continuation, no offset.
#pragma once

#include "ge_test.h"

#include "ba_sta.h"
#include "bd_geo.h"

namespace getest {

class BlocBase : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // The piece open as the program has it: copies of elements are made in it.
        ouverte_ = test_bdd_ouverte[indpiece_bdd];
        test_bdd_ouverte[indpiece_bdd] = 1;
        istate[IS_CHOIX_224_226] = 1;
        istate[IS_ENTREE_SPLINE] = 1;
        istate[IS_PLAN_ACTIF] = 0;
        istate[IS_COUCHE] = 3, istate[IS_COULEUR] = 5, istate[IS_TRAIT] = 1, istate[IS_GROUPE] = 0, istate[IS_MATERIAU] = 0;
        bstate[BS_SUITE] = bstate[BS_LARGEUR_BLOC_UNIQUE] = bstate[BS_JOINT_AUTO_BLOC] = bstate[BS_RHUIS_BLOC] = 0;
        rstate[RS_ALTITUDE] = 0;
        rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = 200;
        rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = 2500;
        for (int i : {45, 46, 49, 50, 51, 52, 53, 54, 101, 102, 103, 104, 105, 106}) rstate[i] = 0;
        sstate[63][0] = 0;
    }
    void TearDown() override
    {
        test_bdd_ouverte[indpiece_bdd] = ouverte_;
        Base::TearDown();
    }
    int32_t ouverte_ = 0;
};

}  // namespace getest
