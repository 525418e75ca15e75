// The state of the open frame, for callers that check after a call that returns a value, and the
// test fault a program run asks for in its environment.
#include "internal/kit_occt.h"

#include <cstdlib>

int kit_frame_error() { return kit::frame_error(); }

void kit_test_fail_from_environment()
{
    const char* name = std::getenv("ZV_KIT_ECHEC");
    if (name && *name)
        kit_test_fail_call(name, 1);
}
