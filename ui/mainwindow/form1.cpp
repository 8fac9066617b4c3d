#include "ui/mainwindow/form1.h"
