// Linked into every modeller test program: the solid modeller is started before the tests, as
// the program's start-up does, so that pieces and undo steps can write their solids.
#include "zvacis.h"

#include <gtest/gtest.h>

namespace {

class Modeleur : public testing::Environment {
  public:
    void SetUp() override { ASSERT_EQ(ouvre_acis(), 0); }
};

testing::Environment* const modeleur = testing::AddGlobalTestEnvironment(new Modeleur);

}  // namespace
