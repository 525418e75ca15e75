// Inside the interface library: what the database side shares between its files and its tests.
#pragma once

#define AG_INTERNE __attribute__((visibility("hidden")))

// Classifiers of a cycle's function code, in the order agc_type_usinages tries them: turning,
// EDM, milling, 3D machining. They are the machining modules' entry points; a test may put its
// own in their place.
AG_INTERNE extern int (*agc_classe_cycle[4])(int nofo);
