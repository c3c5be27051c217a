#include "net/ImageParameters.h"
