// The window layer for its callers: records and operations by window, button and colour number.
#pragma once

#include "x11_rec.h"

#include "x11_ini.h"
#include "x11_pal.h"
#include "x11_sys.h"
#include "x11_fen.h"
#include "x11_evt.h"
#include "x11_ope.h"
#include "x11_des.h"
#include "x11_bou.h"
#include "x11_bmp.h"
#include "x11_img.h"
#include "x11_inf.h"
#include "x11_msg.h"
#include "x11_tbl.h"
#include "x11_itm.h"
#include "x11_lst.h"
#include "x11_sel.h"
#include "x11_edi.h"
#include "x11_mnu.h"
#include "x11_svc.h"
