#include "ScanCommand.h"
