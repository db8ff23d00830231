// Built by the layering test and expected to fail: core sits under the object model.
#include "engine/scene/GameObject.h"
