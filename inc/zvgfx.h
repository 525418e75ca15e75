// Graphics and interaction library: everything its callers use.
#pragma once

#include "gr_fen.h"
#include "gr_fon.h"
#include "gr_gfx.h"
#include "gr_plt.h"
#include "gr_sym.h"
#include "io_dev.h"
#include "io_fic.h"
#include "io_ini.h"
#include "io_fmn.h"
#include "io_fer.h"
#include "gr_ent.h"
#include "io_pan.h"
#include "io_tbl.h"
#include "io_fmn_derou.h"
#include "gr_fen_trav.h"
