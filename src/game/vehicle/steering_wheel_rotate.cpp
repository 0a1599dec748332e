#include "game/vehicle/steering_wheel_rotate.h"
