#include "vorlane/UBigIntsV4.h"
