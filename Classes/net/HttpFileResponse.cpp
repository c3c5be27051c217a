#include "net/HttpFileResponse.h"
