#include "platform/wmf/wmfplayer.h"
