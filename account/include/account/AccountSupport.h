// What the account dialogs share: their controls by name, the market and
// bank-channel choices, the fund password's digest and the one sender of
// their requests, which refuses while the trade link is down.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/FundRecords.h"

class CDataProcess;
class CSessionShell;
class CDuiHandler;
class CDlgBase;

namespace google::protobuf {
class MessageLite;
}

// --- Controls by name (a missing control reads as empty and ignores writes) ---
bool HasControl(const CDuiHandler& h, const std::string& name);
std::string ControlText(const CDuiHandler& h, const std::string& name);
void SetControlText(const CDuiHandler& h, const std::string& name, const std::string& text);
void ShowControl(const CDuiHandler& h, const std::string& name, bool show);
void DisableControl(const CDuiHandler& h, const std::string& name, bool disable);
void MoveControl(const CDuiHandler& h, const std::string& name, const std::string& pos);
// The combobox's value ("0", "1", "2" for the markets) and shown text.
std::string ComboValue(const CDuiHandler& h, const std::string& name);
std::string ComboText(const CDuiHandler& h, const std::string& name);
void SetComboValueOf(const CDuiHandler& h, const std::string& name, const std::string& value);

// --- Markets and bank channels ---
// One item per market right: spot "Market_1" "0", listing "Market_2" "1",
// issue "Market_3" "2"; the first added is selected unless selectFirst is false.
void FillMarketCombo(const CDuiHandler& h, const std::string& name, int rights, bool selectFirst = true);
// The market value of "Combox_Market": 0 when the control is missing or its
// value is not a market number.
int ChosenMarket(const CDuiHandler& h);
// A copy of a market's channel list taken under the session's data lock;
// empty when the market has none.
std::optional<std::vector<stuUserChannel>> CopyBankChannels(CDataProcess& session, int market);
// The first channel of the list named name; null when none.
const stuUserChannel* FindChannel(const std::vector<stuUserChannel>& channels, const std::string& name);
// Fills "bankname" with the channel names and shows the first; false when
// the list is empty or the control missing.
bool FillBankCombo(const CDuiHandler& h, const std::vector<stuUserChannel>& channels);
// Channels whose bank balance may be asked for.
bool IsBankQueryChannel(char code);
inline constexpr char kSmsChannel = 'Y';

// --- The session ---
int MarketRights(CDataProcess& session);
// The session's shell (its texts' tables), read under the data lock; may be null.
CSessionShell* SessionShell(CDataProcess& session);
// Shows the user's name in "账号名称" and the log-in account in "登录账号";
// returns the market rights, all three read under one hold of the data lock.
int ShowAccountNames(const CDuiHandler& h, CDataProcess& session);
// The user id of every request of these dialogs (head and body), 64 bits.
int64_t RequestUserId(CDataProcess& session);
// SHA-1 of the password in the wire's code page, 40 lower-case hex digits.
std::string FundPasswordDigest(const std::string& password);

// Sends one trade frame (message or head only) and stamps the trade request
// tick when asked. With the trade link down nothing is sent and the result
// is false: the caller tells the person and keeps its dialog open.
bool SendAccountRequest(CDataProcess& session, int msgId, const google::protobuf::MessageLite* body, bool stampTick);
// The same without the link check, for the sign-up's registration link,
// which the session does not track.
void SendRegistrationRequest(CDataProcess& session, int msgId, const google::protobuf::MessageLite* body);

// The local refusal box (no parent, empty caption, information icon).
void ShowAccountBox(const std::string& text, CDlgBase* parent = nullptr);
// The box for a request the trade link could not take.
void ShowLinkDownBox(CDlgBase* parent = nullptr);
