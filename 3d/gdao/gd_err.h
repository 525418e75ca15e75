// The error codes the drawing-office commands show (group 0 messages): one name per code.
#pragma once

inline constexpr int ERR_LECTURE_VIDE = 6;      // the reader found nothing in the file
inline constexpr int ERR_REPERTOIRE = 81;       // the directory cannot be used
inline constexpr int ERR_LECTURE = 107;         // the file could not be read
inline constexpr int ERR_ECRITURE = 108;        // the file could not be written
inline constexpr int ERR_LECTURE_PIECE = 162;   // a piece header or piece not read (the modeller's message)
