// Built by the layering test and expected to fail: one leaf never includes another.
#include "engine/render/Camera.h"
