// One input read as the solid file's fuzzer reads it.
#pragma once

#include "internal/kit_occt.h"

#include <BRepCheck_Analyzer.hxx>

#include <cstdio>
#include <string>

// Restores the text through a stream in memory.
inline outcome kit_restore_text(const std::string& text, ENTITY_LIST& list) {
    FILE* f = text.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!f) return outcome(KIT_BAD_ARGUMENT);
    outcome o = api_restore_entity_list(f, 1, list);
    std::fclose(f);
    return o;
}

// False when a promise is broken: an error that leaves something made, a body taken that the
// kernel's analyser refuses, or a body that does not go away whole.
inline bool fuzz_one(const std::string& text) {
    api_start_modeller(0);
    kit_counts before = kit_live_counts();
    ENTITY_LIST list;
    outcome o = kit_restore_text(text, list);
    bool sound = o.ok() || list.count() == 0;
    for (int i = 0; i < list.count(); ++i) {
        sound = sound && BRepCheck_Analyzer(kit::shape_of(list[i])).IsValid();
        api_delent(list[i]);
    }
    return sound && kit_live_counts() == before;
}
