// Inside zvagc: the shared clearing of the exchange buffers and the scripting hook of the input.
#pragma once

#include "agc_dia.h"

#ifndef AG_INTERNE
#define AG_INTERNE __attribute__((visibility("hidden")))
#endif

// When set, agt_entree calls it in place of the input routine of the kind, after preparing the
// request (answer fields cleared, picker switched off unless bufi[2] is set) and with the prompt
// and group it would have passed; its result is agt_entree's. Step machines' tests script their
// answers with it.
AG_INTERNE extern int (*agt_entree_essai)(int genre, int message, int groupe, AGT_ENTREE* e);

// The exchange buffers cleared (agc_raz_buf).
AG_INTERNE void ag_raz_buffers(void);
