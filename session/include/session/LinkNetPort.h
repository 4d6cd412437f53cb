// The program's link facade behind the session's link port.
#pragma once

#include <memory>

#include "session/LinkPort.h"

std::unique_ptr<CLinkPort> MakeLinkNetPort();
