// The usage of the shown elements, taken once for a run of occupation updates: hidden, not exported.
#pragma once

#include "bd_geo.h"

#ifndef BA_INTERNE
#define BA_INTERNE __attribute__((visibility("hidden")))
#endif

// While one lives, the occupation updates of planes, layers and materials read the usage it took
// when it was made instead of each walking the elements; the elements must not change meanwhile.
class BA_INTERNE UsageCommune {
public:
    UsageCommune();
    ~UsageCommune();
    UsageCommune(const UsageCommune&) = delete;
    UsageCommune& operator=(const UsageCommune&) = delete;

private:
    const USAGE_ELTS* avant;
};

// The usage in force, or null when each update walks the elements itself.
BA_INTERNE const USAGE_ELTS* usage_commune();
