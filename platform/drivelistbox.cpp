#include "platform/drivelistbox.h"
