#pragma once
// Every message class of the protocol.

#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/ChatLine.h"
#include "game/protocol/PersonMessages.h"
#include "game/protocol/TableMessages.h"
