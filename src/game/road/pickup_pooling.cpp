#include "game/road/pickup_pooling.h"
