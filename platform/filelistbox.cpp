#include "platform/filelistbox.h"
