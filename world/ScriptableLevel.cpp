#include "world/ScriptableLevel.h"
