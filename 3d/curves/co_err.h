// The error codes the curve commands show (group 0 messages): one name per code.
#pragma once

inline constexpr int ERR_RESTRICTION = 224;   // the element gives no usable curve here
