// zvfi for its callers: data files, catalogues, catalogued entries, part files and tapes.
#pragma once

#include "fi_cat.h"
#include "fi_ent.h"
#include "fi_pce.h"
#include "fi_rub.h"
#include "fi_voc.h"
#include "fi_zor.h"
