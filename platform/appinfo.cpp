#include "platform/appinfo.h"
