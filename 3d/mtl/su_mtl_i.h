// Helpers shared by the files of the marching engine, not exported.
#pragma once

#define MTL_INTERNE __attribute__((visibility("hidden")))

// Prints the failed check and the module, then stops the program. For the calling contract of
// the engine's own callers only, never for what input can reach.
[[noreturn]] MTL_INTERNE void mtl_echec_requis(const char* expression, const char* module);

#define MTL_REQUIS(condition, texte, module)          \
    do {                                              \
        if (!(condition)) mtl_echec_requis(texte, module); \
    } while (0)
