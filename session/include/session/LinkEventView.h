// What the main window's event sink reads of a link event, without the link
// layer's record: the kind, the whole packet of a read event and the head of
// a trade frame.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct stuLinkEvent;

enum class E_LinkEventKind { Connect, Close, Read, Other };
E_LinkEventKind LinkEventKind(const stuLinkEvent& ev);

// The whole packet of a read event, head included; empty for any other event.
std::span<const uint8_t> LinkEventPacket(const stuLinkEvent& ev);

// The message id and error code of a trade frame; nothing when the packet is
// no whole trade frame.
struct stuTradeHeadView {
  int32_t iMsgId = 0;
  int32_t iErrorCode = 0;
};
std::optional<stuTradeHeadView> ReadTradeHeadView(std::span<const uint8_t> packet);
