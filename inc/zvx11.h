// The window layer for its callers: records and operations by window, button and colour number.
#pragma once

#include "x11_grx.h"
#include "x11_rec.h"
