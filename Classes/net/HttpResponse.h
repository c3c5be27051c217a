#pragma once
// The reply type sits with the data (data/HttpResponse.h), beside the reader that reads it; this name stays
// for the callers above that still include it from here.

#include "data/HttpResponse.h"
