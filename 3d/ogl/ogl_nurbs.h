// Surface patches as trimmed NURBS surfaces of GLU, into the display list being compiled.
#pragma once

// Patch 0 of surface ind: 0 emitted (or handed to the faceted drawing for a patch without
// poles); 1 no renderer or memory; 2 conversion, knots or work plane; else the limitation's code.
int ogl_compose_carreau_nurbs(int ind);
