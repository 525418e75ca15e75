// The solid text file: lists of bodies saved and restored, and the calls attributes use to
// write and read their own values.
#pragma once

#include "kit_attrib.h"
#include "kit_entity.h"

#include <cstdio>
#include <vector>

// Writes the bodies of the list to the caller's open file; text mode 1 only.
outcome api_save_entity_list(FILE* file, logical text_mode, const ENTITY_LIST& list);
// Reads every body of the file into the list, in the order saved; all or nothing.
outcome api_restore_entity_list(FILE* file, logical text_mode, ENTITY_LIST& list);
// Reads the file body by body: the bodies that read go into the list, each with its place in the
// file in `positions`; `lost` counts those that do not. Fails only on a file that is not a
// solid file of this version.
outcome kit_restore_bodies(FILE* file, ENTITY_LIST& list, std::vector<int>& positions, int& lost);

// The calls an attribute's save and restore make (save_begin, write_int, read_int...) are
// declared with the attributes, in kit_attrib.h.
