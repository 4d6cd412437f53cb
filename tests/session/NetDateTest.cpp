// The hand-off thread: callbacks by message, in posting order, and events
// released whether or not they could be posted.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "session/NetDate.h"

TEST(NetDate, RunsTheCallbackOfTheMessageInOrderAndDrainsOnStop) {
  CNetDate thread("test");
  std::string seen;  // written by the thread only, read after Stop
  ASSERT_TRUE(thread.Start());
  thread.SetCallbacks([&](stuLinkEvent* ev) { seen += 'M' + std::to_string(ev->kind); },
                      [&](stuLinkEvent* ev) { seen += 'T' + std::to_string(ev->kind); },
                      [&](stuLinkEvent* ev) { seen += 'Q' + std::to_string(ev->kind); });
  const uint8_t packet[5] = {0, 0, 0, 0, '1'};
  EXPECT_TRUE(thread.PostThreadMessage(E_LinkId_Trade, NewLinkEvent(EConnect)));
  EXPECT_TRUE(thread.PostThreadMessage(E_LinkId_Quote, NewLinkEvent(EReadMessage, packet, 5)));
  EXPECT_TRUE(thread.PostThreadMessage(E_LinkId_Manage, NewLinkEvent(EClose)));
  EXPECT_FALSE(thread.PostThreadMessage(1234, NewLinkEvent(EClose)));
  thread.Stop();
  EXPECT_EQ(seen, "T3Q5M4");
  // After the stop an event is released at once (the leak check shows it).
  EXPECT_FALSE(thread.PostThreadMessage(E_LinkId_Trade, NewLinkEvent(EReadMessage, packet, 5)));
}

TEST(NetDate, AThreadNeverStartedReleasesWhatIsPosted) {
  CNetDate thread("idle");
  const uint8_t packet[5] = {0, 0, 0, 0, '2'};
  EXPECT_FALSE(thread.PostThreadMessage(E_LinkId_Quote, NewLinkEvent(EReadMessage, packet, 5)));
}
