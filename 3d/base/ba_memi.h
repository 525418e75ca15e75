// The usage of the shown elements, taken once for a run of occupation updates: hidden, not exported.
#pragma once

#include <cstdint>

#include "bd_geo.h"

#ifndef BA_INTERNE
#define BA_INTERNE __attribute__((visibility("hidden")))
#endif

// While one lives, the occupation updates of planes, layers and materials read the usage it took
// when it was made instead of each walking the elements, as long as no element is written.
class BA_INTERNE UsageCommune {
public:
    UsageCommune();
    ~UsageCommune();
    UsageCommune(const UsageCommune&) = delete;
    UsageCommune& operator=(const UsageCommune&) = delete;

private:
    const USAGE_ELTS* avant;
    uint64_t generation_avant;
};

// The usage in force, or null when each update walks the elements itself.
BA_INTERNE const USAGE_ELTS* usage_commune();
