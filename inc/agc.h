// Programming interface of the geometry and machining libraries: database and elements.
#pragma once

// The set of machining kinds used by the cycles of the piece: 1 turning, 2 EDM, 4 milling.
int agc_type_usinages(void);
