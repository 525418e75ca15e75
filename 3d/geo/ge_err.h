// The error codes the construction commands show (group 0 messages, except the negative codes of
// the element writers and the history): one name per code.
#pragma once

inline constexpr int ERR_PLEIN = 6;                   // no room is left for another element
inline constexpr int ERR_MEMOIRE = 8;                 // not enough memory for this treatment
inline constexpr int ERR_ALIGNES = 41;                // the three points are on one line
inline constexpr int ERR_CONFONDUS = 49;              // this input cannot be used here
inline constexpr int ERR_ARC = 100;                   // no solution for this construction
inline constexpr int ERR_ARETE = 102;                 // the window or its plane cannot be turned
inline constexpr int ERR_CONVERSION = 117;            // an element lies in another plane
inline constexpr int ERR_PAS_HISTOIRE = 119;          // the element has no construction history
inline constexpr int ERR_REFERENCE_ABSENTE = 158;     // an element this one is built on no longer exists
inline constexpr int ERR_LIGNE_COTE = 278;            // the dimension line cannot be placed
inline constexpr int ERR_JONCTION = 346;              // the faces of the join do not meet
inline constexpr int ERR_SANS_COORDONNEES = 357;      // the element holds no coordinates
inline constexpr int ERR_CONCAVE = 362;               // the four points make no convex base
inline constexpr int ERR_COMPTE = 369;                // the staircase has too few points or steps
inline constexpr int ERR_PLACE = 389;                 // the openings do not fit in the face
inline constexpr int ERR_CONTOUR = 405;               // the outline does not run around the centre
inline constexpr int ERR_MARCHES = 406;               // too few steps for the flights
inline constexpr int ERR_ALLOCATION = -1010;          // the system refused the memory
inline constexpr int ERR_REFERENCE_TAMPON = -1640;    // a history reference could not be written
inline constexpr int ERR_TYPE = -9003;                // the element writer refused the type
inline constexpr int ERR_COUCHE = -9005;              // the element writer refused the layer
inline constexpr int ERR_COULEUR = -9007;             // the element writer refused the colour
inline constexpr int ERR_HIS_LIMITE = -9900;          // the history reached its limit
inline constexpr int ERR_RESTAURE = -9996;            // the element could not be restored
inline constexpr int ERR_ECRIT = -9997;               // the element could not be written
inline constexpr int ERR_SUPPRIME = -9999;            // the element could not be removed
inline constexpr int ERR_RAYON_REF = -10019;          // the radius reference could not be written
inline constexpr int ERR_GENRE = -30003;              // the element is of another kind
