#include "platform/dirlistbox.h"
