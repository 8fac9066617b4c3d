#include "core/statusline.h"
