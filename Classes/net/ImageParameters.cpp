#include "data/ImageParameters.h"
