#pragma once

// Every action of the core in one include.
#include "engine/core/action.h"
#include "engine/core/action_callback.h"
#include "engine/core/action_manager.h"
#include "engine/core/action_move.h"
#include "engine/core/action_move_then.h"
#include "engine/core/repeat.h"
#include "engine/core/sequence.h"
