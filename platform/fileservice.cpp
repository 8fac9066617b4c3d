#include "platform/fileservice.h"
