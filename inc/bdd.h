// Everything the element database library offers its callers: one header per family.
#pragma once

#if __has_include("bd_unx.h")
#include "bd_unx.h"
#endif
#if __has_include("bd_loc.h")
#include "bd_loc.h"
#endif
#if __has_include("bd_glo.h")
#include "bd_glo.h"
#endif
#if __has_include("bd_max.h")
#include "bd_max.h"
#endif
#if __has_include("bd_geo.h")
#include "bd_geo.h"
#endif
#if __has_include("bd_his.h")
#include "bd_his.h"
#endif
#if __has_include("bd_grp.h")
#include "bd_grp.h"
#endif
#if __has_include("bd_pla.h")
#include "bd_pla.h"
#endif
#if __has_include("bd_pro.h")
#include "bd_pro.h"
#endif
#if __has_include("bd_tra.h")
#include "bd_tra.h"
#endif
#if __has_include("bd_tam.h")
#include "bd_tam.h"
#endif
#if __has_include("bd_ref.h")
#include "bd_ref.h"
#endif
#if __has_include("bd_tmp.h")
#include "bd_tmp.h"
#endif
#if __has_include("bd_cou.h")
#include "bd_cou.h"
#endif
#if __has_include("bd_elr.h")
#include "bd_elr.h"
#endif
#if __has_include("bd_eta.h")
#include "bd_eta.h"
#endif
#if __has_include("bd_olm.h")
#include "bd_olm.h"
#endif
#if __has_include("bd_olg.h")
#include "bd_olg.h"
#endif
#if __has_include("bd_olt.h")
#include "bd_olt.h"
#endif
#if __has_include("bd_gen.h")
#include "bd_gen.h"
#endif
#if __has_include("bd_tec.h")
#include "bd_tec.h"
#endif
#if __has_include("bd_cyc.h")
#include "bd_cyc.h"
#endif
#if __has_include("bd_bin.h")
#include "bd_bin.h"
#endif
#if __has_include("bd_fic.h")
#include "bd_fic.h"
#endif
#if __has_include("bd_cpy.h")
#include "bd_cpy.h"
#endif
#if __has_include("bd_ren.h")
#include "bd_ren.h"
#endif
#if __has_include("bd_uti.h")
#include "bd_uti.h"
#endif
#if __has_include("bd_mac.h")
#include "bd_mac.h"
#endif
#if __has_include("bd_obs.h")
#include "bd_obs.h"
#endif
#if __has_include("bd_bru.h")
#include "bd_bru.h"
#endif
