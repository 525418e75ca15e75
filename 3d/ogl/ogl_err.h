// The error codes of the OpenGL views (messages of their own group): one name per code.
#pragma once

inline constexpr int ERR_FENETRE = 5;   // the OpenGL window could not be opened
