/*
 * Holds the one CPostedSignal of the process, built on first use.
 */
#include "session/TradeLinkSignal.h"

CPostedSignal& TradeLinkSignal() {
  static CPostedSignal signal;
  return signal;
}
