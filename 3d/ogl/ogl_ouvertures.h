// Blocks drawn cut around their openings, into the display list being compiled.
#pragma once

// Block ind (or member ind_groupe of group ind; -1 for the element itself): 0 drawn, -1 memory,
// -2 the block unread or a bad face record, or the face builder's error; on failure nothing is drawn.
int ogl_compose_bloc_ouvertures(int ind, int ind_groupe);
