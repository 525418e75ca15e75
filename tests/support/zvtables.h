// Tables of the base library that live in the tracked allocator: a test or benchmark that frees
// the allocator, or opens a database over another one, forgets them.
#pragma once

#include "ba_dra.h"
#include "ba_vue.h"
#include "gr_fon.h"

namespace zvtest {

inline void oublie_tables_allocateur()
{
    tab_planocc = tab_planmem = nullptr, nbt_planocc = 0;
    for (auto& t : addra_gen) t = nullptr;
    tab_typevue = nullptr, nbt_typevue = 0;
    // The chain of loaded fonts.
    init_tab_font();
}

}  // namespace zvtest
