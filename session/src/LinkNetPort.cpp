/*
 * Puts the link layer behind the session's port interface. Most calls are passed straight on;
 * adding an address and sending data need some adapting.
 */
#include <string>

#include "link/LinkNet.h"
#include "session/LinkNetPort.h"

namespace {
class CLinkNetPort : public CLinkPort {
 public:
  int InitNet(uint32_t linkId, int useSsl, CDateTrans* sink) override { return m_net.InitNet(linkId, useSsl, sink); }
  void AddNetAddr(uint32_t linkId, const char* ip, int port) override {
    // The link layer is given a writable buffer, which lasts for this call only.
    std::string copy(ip);
    m_net.AddNetAddr(linkId, copy.data(), port);
  }
  int LinkNet(uint32_t linkId) override { return m_net.LinkNet(linkId); }
  int UnLink(uint32_t linkId) override { return m_net.UnLink(linkId); }
  int UnLinkAll() override { return m_net.UnLinkAll(); }
  int ResetLink(uint32_t linkId) override { return m_net.ResetLink(linkId); }
  int SendData(uint32_t linkId, const uint8_t* data, uint32_t len) override {
    // Zero means the data was taken. After a failure the link is asked whether it is online, to
    // tell a refused send from a lost link.
    if (m_net.SendData(linkId, reinterpret_cast<const char*>(data), len) == 0) return 0;
    return m_net.IsOnLine(linkId) != 0 ? kLinkSendRefused : kLinkSendOffline;
  }

 private:
  CLinkNet m_net;
};
}  // namespace

std::unique_ptr<CLinkPort> MakeLinkNetPort() { return std::make_unique<CLinkNetPort>(); }
