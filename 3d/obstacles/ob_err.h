// The error codes of the obstacle commands (group 0 messages, except the negative code of the
// computation): one name per code.
#pragma once

inline constexpr int ERR_MEMOIRE = 8;                // not enough memory for this treatment
inline constexpr int ERR_LECTURE = 107;              // the file could not be read
inline constexpr int ERR_ECRITURE = 108;             // the file could not be written
inline constexpr int ERR_FACES_OBSTACLE = -12400;    // the faces of an obstacle could not be made
