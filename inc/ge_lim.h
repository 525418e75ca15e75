// Limited and unlimited elements: the commands lim_2_illim and illim_2_lim (declared with the
// dispatcher's commands) and the records they write.
#pragma once

#include "ge_rep.h"
