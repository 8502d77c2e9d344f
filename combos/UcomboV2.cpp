#include "vorlane/UcomboV2.h"
