// The error codes the solid commands show (group 0 messages, except the negative system codes):
// one name per code.
#pragma once

inline constexpr int ERR_ECHEC = 1;                  // "Error"
inline constexpr int ERR_PICK = 3;                   // the picked edge does not join two faces
inline constexpr int ERR_VECTEUR = 3;                // a profile segment too short to give a direction
inline constexpr int ERR_PLEIN = 6;                  // no room is left for another element
inline constexpr int ERR_MEMOIRE = 8;                // not enough memory for this treatment
inline constexpr int ERR_PLAN = 117;                 // an element lies in another plane
inline constexpr int ERR_PAS_HISTOIRE = 119;         // the element has no construction history
inline constexpr int ERR_ARETES = 150;               // the edges of a profile element could not be made
inline constexpr int ERR_PAS_SOLIDE = 151;           // the element is not a solid
inline constexpr int ERR_SANS_CORPS = 153;           // the solid has no body
inline constexpr int ERR_SURFACE = 155;              // the surface of the element cannot be read
inline constexpr int ERR_VECTEUR_NUL = 388;          // a zero direction or axis
inline constexpr int ERR_FIL = 437;                  // the wire or its cover cannot be made
inline constexpr int ERR_MODELEUR = 438;             // the solid modeller could not make the solid
inline constexpr int ERR_CARREAU = 439;              // the patch could not be turned into a body
inline constexpr int ERR_BOOLEEN = 440;              // the Boolean operation failed
inline constexpr int ERR_SECOND_SANS_CORPS = 441;    // the second element is not a solid with a body
inline constexpr int ERR_CONGE_PLACE = 442;          // the blend cannot be placed on this solid
inline constexpr int ERR_BLEND = 444;                // the solid modeller refused the blend
inline constexpr int ERR_BLEND_SEULE = 12540;       // the edge alone refused, its tangent chain taken
inline constexpr int ERR_BLEND_CHAINE = 12541;      // the tangent chain refused, the edge alone taken
inline constexpr int ERR_BLEND_LES_DEUX = 12542;    // the edge alone and its tangent chain both refused
inline constexpr int ERR_FACE = 445;                 // a blend cannot start from a face
inline constexpr int ERR_OUTIL_A_COTE = 446;         // the tool does not meet the body
inline constexpr int ERR_FICHIER = 612;              // the file cannot be opened
inline constexpr int ERR_ALLOCATION = -1010;         // the system refused the memory
inline constexpr int ERR_SECOND_SANS_PREMIER = -1651;  // a second element named and no first
