#pragma once
// Native stand-ins for the Java half's static methods that the game calls, answered from the host's
// options. Later features add theirs here as they need them.

#include "HostOptions.h"

namespace host {

void registerJavaHalfStandIns(const HostOptions& options);

}  // namespace host
