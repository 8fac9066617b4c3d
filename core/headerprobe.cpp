#include "core/headerprobe.h"
