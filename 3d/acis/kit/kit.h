// The solid kit: the calls the modeller makes of a solid modeller.
#pragma once

#include "kit_api.h"
#include "kit_curves.h"
#include "kit_draft.h"
#include "kit_attrib.h"
#include "kit_blend.h"
#include "kit_boolean.h"
#include "kit_entity.h"
#include "kit_facet.h"
#include "kit_file.h"
#include "kit_frame.h"
#include "kit_geometry.h"
#include "kit_local.h"
#include "kit_makers.h"
#include "kit_query.h"
#include "kit_values.h"
