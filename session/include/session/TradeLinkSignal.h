// The trade link's changes as a window hears them: raised once a change (the
// link down, or up again with a log-in) is in the session's m_iTradeLinkDown,
// so that whoever follows the link looks then instead of by the clock.
#pragma once

#include "session/WindowPost.h"

CPostedSignal& TradeLinkSignal();
