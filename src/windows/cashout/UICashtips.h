#pragma once

#include "views/Cash/FUICashtips.h"

namespace diceboard {

// A window of the order-list family over the Cash package's tips view; it has no
// behaviour of its own and nothing opens it.
class UICashtips : public Cash::FUICashtips {};

}  // namespace diceboard
