/*
 * Gives the session its own view of link events: the kind, the packet of a read event, and the
 * message id and error code from the packet's head.
 */
#include "session/LinkEventView.h"

#include "TradeFrame.h"
#include "link/LinkEvent.h"

E_LinkEventKind LinkEventKind(const stuLinkEvent& ev) {
  switch (ev.kind) {
    case EConnect:
      return E_LinkEventKind::Connect;
    case EClose:
      return E_LinkEventKind::Close;
    case EReadMessage:
      return E_LinkEventKind::Read;
    default:
      return E_LinkEventKind::Other;
  }
}

// The span refers to bytes held elsewhere and copies none, so it must not outlive them.
std::span<const uint8_t> LinkEventPacket(const stuLinkEvent& ev) {
  if (ev.kind != EReadMessage) return {};
  return ev.packet;
}

std::optional<stuTradeHeadView> ReadTradeHeadView(std::span<const uint8_t> packet) {
  const std::optional<stuTradeFrame> frame = ReadTradeFrame(packet.data(), packet.size());
  // A packet that the frame reader does not accept gives no head.
  if (!frame) return std::nullopt;
  return stuTradeHeadView{frame->iMsgId, frame->iErrorCode};
}
