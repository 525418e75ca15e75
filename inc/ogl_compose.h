// Model objects composed into the display list being compiled.
#pragma once

// Block ind, or member nch of group ind (-1 for the element itself), as six lit quadrilaterals,
// cut around its openings when it has any shown; 0, or 2 for no block or unreadable corners.
int ogl_compose_bloc(int ind, int nch);
