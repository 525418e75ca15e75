// The fixture of the scripted solid commands: the piece of the bridge's tests, both input
// scripts cleared before and after each test, and the piece's own tolerances.
#pragma once

#include "ai_script.h"
#include "ai_script_obj.h"
#include "ai_test.h"

namespace aitest {

class BaseScriptee : public Base {
  protected:
    void SetUp() override
    {
        Base::SetUp();
        script() = {};
        script_obj() = {};
    }
    void TearDown() override
    {
        script() = {};
        script_obj() = {};
        Base::TearDown();
    }
    Tolerances tolerances_;
};

}  // namespace aitest
