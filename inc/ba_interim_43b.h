// Correction of the references of an element whose re-execution failed: interim body in
// 3d/base/ba_interim_43b.cpp.
#pragma once

// Offers the correction of element elt's references; the next function code (17: none made).
int moni_modif_reference_elt(int nofo, int fen, int elt);
