// The display cache's refresh of one element, for the callers that included this header.
#pragma once

#include "ba_dra.h"
