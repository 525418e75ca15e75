// Work-plane services of the geometry that the views and the lists of planes call, until the
// work-plane commands are written (listed in doc/interim.md).
#pragma once

// Non-zero when plane p was deleted; refuses, with message 202, plane numbers below 2 or above
// the number of planes, a plane that a machining trajectory uses and a plane holding an element
// other than its own origin and axes.
int supprime_physiquement_plan(int p);
