// The state of the open frame, for callers that check after a call that returns a value.
#include "internal/kit_occt.h"

int kit_frame_error() { return kit::frame_error(); }
