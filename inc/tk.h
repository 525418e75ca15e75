// The polygon and list toolkit of zvcam, for its callers.
#pragma once

#include "tk_typ.h"
#include "tk_lis.h"
#include "tk_pg3.h"
#include "tk_pg2.h"
#include "tk_lpg.h"
#include "tk_ptr.h"
#include "tk_ph.h"
#include "tk_out.h"
#include "tk_p3a.h"
