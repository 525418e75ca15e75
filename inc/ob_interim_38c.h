// Drawers of door and window frames and of symbols that the block drawing calls; interim bodies
// in 3d/obstacles/ob_interim_38c.cpp until the obstacles library draws them.
#pragma once

// Frame of frame block n (member `membre` of group n when membre >= 0) in window fen, colour
// filter (-1 all); 0.
int trace_huisserie(int mode, int membre, int n, int fen, int couleur);
// Symbol of symbol block n, the same arguments; 0.
int trace_symbole(int mode, int membre, int n, int fen, int couleur);
