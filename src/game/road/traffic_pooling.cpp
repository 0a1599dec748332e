#include "game/road/traffic_pooling.h"
