// The element search, declared by its family's header.
#pragma once

#include "ge_rch.h"
