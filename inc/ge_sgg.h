// Point references of a record shown in the panel items 297 to 309 for modification, and the
// edited coordinates written back.
#pragma once

// Both do nothing and give 0 when typdef is 0; otherwise they give typdef.
int affecte_state_generales_geo(int typdef, int ind);
int reinjecte_state_generales_geo(int typdef, int ind);
