// The three-point arc command (235, 236, 30504, 30507, 9070). The entries arc3geom and arc3modif
// are declared in ap_cmd.h.
#pragma once

// The dialogue: indelt is the element limit on creation, the element to rewrite on
// modification. The next function code: the command's own after success, 0 after a failure or
// a cancel, another function's code when one was chosen.
int arc3moni(int nofo, int indelt);
