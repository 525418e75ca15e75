// Zone repetition: the selected sheet elements copied along a vector into new zones.
#pragma once

// Over every valid field (27) and window (29) of the current database: *dern_zone the largest
// zone number (-1 none), *zone_min and *zone_max the smallest and largest of the selected ones
// (9999 and -1 none). 0.
__attribute__((visibility("hidden"))) int gd_recup_zone_manip(int* dern_zone, int* zone_min, int* zone_max);
