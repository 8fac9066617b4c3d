#include "platform/prompts.h"
