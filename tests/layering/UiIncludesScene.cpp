// Built by the layering test and expected to build: a leaf reads the object model below it.
#include "engine/scene/GameObject.h"
