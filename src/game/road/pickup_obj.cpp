#include "game/road/pickup_obj.h"
