// Numbers as the tables and the master-data edits hold them. The reader is the
// store's (store/number_text.h), since the store may not include the engine;
// engine code names it here, so there is one reader for both.
#pragma once

#include "store/number_text.h"

namespace core {

using store::Blanks;
using store::DecimalText;
using store::ReadDecimal;
using store::ReadDigits;
using store::ReadDouble;
using store::ReadInteger;
using store::ReadNumber;

}  // namespace core
