// The solid text file: lists of bodies saved and restored, and the calls attributes use to
// write and read their own values.
#pragma once

#include "kit_entity.h"

#include <cstdio>

// Writes the bodies of the list to the caller's open file; text mode 1 only.
outcome api_save_entity_list(FILE* file, logical text_mode, const ENTITY_LIST& list);
// Reads every body of the file into the list, in the order saved; all or nothing.
outcome api_restore_entity_list(FILE* file, logical text_mode, ENTITY_LIST& list);

// Inside an attribute's save: one record, its identifier chain, then its values.
void save_begin();
void save_end();
void write_id_level(const char* name, int level);
void write_int(int value);
void write_real(double value);
void write_string(const char* text);

// Inside an attribute's restore: its values in the order written. A value of the wrong type
// or one past the record's end fails the restore.
int read_int();
double read_real();
// The text stays valid until the restore call returns.
const char* read_string();
