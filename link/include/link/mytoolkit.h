// Everything of the toolkit utilities in one include.
#pragma once

#include "link/FTByteBuf.h"
#include "link/FTLocks.h"
#include "link/MyThread.h"
#include "link/ReleaseGuard.h"
#include "link/StringUtil.h"
#include "link/ThreadCount.h"
#include "link/TickTime.h"
