#include "platform/runtimeerror.h"
