// Visibility of the toolkit's own helpers: zvcam exports its names to the modeller's libraries
// (-rdynamic), so a helper shared by several toolkit files is marked hidden.
#pragma once

#ifndef TK_INTERNE
#define TK_INTERNE __attribute__((visibility("hidden")))
#endif
