// The geometric calculation and drawing services that the element display calls: boxes, block
// and dimension search, element search and drawing.
#pragma once

#include "ge_boi.h"
#include "ge_rbc.h"
#include "ge_rch.h"
#include "ge_tra.h"

