#include "platform/borderedlabel.h"
