// Interim services that the input engine reaches before their families exist; each is listed in
// doc/interim.md and goes when its family arrives.
#include "gr_ent.h"
#include "gx_int.h"

#include "zvx11.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// ---- Menu windows and pull-downs: none.

// ---- Command calls: no picker draws; a function run at once runs nothing and asks for the menu.

