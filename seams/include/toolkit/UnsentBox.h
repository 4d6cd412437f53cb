// How every window tells that its request did not go out: a box over the
// window with the session's text of the cause and what to do, the window
// staying as it was so that the person may try again.
#pragma once

#include "session/SendResult.h"

class CDlgBase;

// True when the request went out; otherwise the box is shown (on the calling
// thread, modally) and the result is false.
bool TellUnsent(E_SendResult result, CDlgBase* parent);
