#include "platform/pictureloader.h"
