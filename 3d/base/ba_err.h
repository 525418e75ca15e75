// The error codes the parametric editing shows (group 0 messages): one name per code.
#pragma once

inline constexpr int ERR_NOM_ABSENT = 138;          // no element bears this name
inline constexpr int ERR_RIEN = 156;                // no element there
inline constexpr int ERR_REFERENCE_ABSENTE = 158;   // an element this one is built on no longer exists
inline constexpr int ERR_RIEN_A_EDITER = 231;       // no element of the selection can be edited
inline constexpr int ERR_FIN_REEXEC = 238;          // the re-execution ended on an error
inline constexpr int ERR_POSITION = 257;            // the place lies before a base or after a built element
inline constexpr int ERR_SUPPRESSION = 275;         // the reference cannot be removed
inline constexpr int ERR_HORS_REFERENCE = 276;      // the element is in no reference
