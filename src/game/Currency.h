// Currency: what a caught human earns. A COIN (gold) human earns a level coin beside its point.
#pragma once

#include <cstdint>

namespace pellimo {

enum class Currency : int32_t { POINT = 0, COIN = 1 };

}  // namespace pellimo
