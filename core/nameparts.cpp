#include "core/nameparts.h"
