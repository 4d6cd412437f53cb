// What the account dialogs share: their controls by name, the market and
// bank-channel choices, the fund password's digest and how they tell a
// request that did not go out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/FundRecords.h"

class CDataProcess;
class CDuiHandler;
class CDlgBase;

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

// "大写": the amount typed in "金额" in capital figures, when the dialog has both.
void ShowCapitalAmount(const CDuiHandler& h);

// --- Markets and bank channels ---
// One item per market right: spot "Market_1" "0", listing "Market_2" "1",
// issue "Market_3" "2"; the first added is selected unless selectFirst is false.
void FillMarketCombo(const CDuiHandler& h, const std::string& name, int rights, bool selectFirst = true);
// The market value of "Combox_Market": 0 when the control is missing or its
// value is not a market number.
int ChosenMarket(const CDuiHandler& h);
// The first channel of the list named name; null when none.
const stuUserChannel* FindChannel(const std::vector<stuUserChannel>& channels, const std::string& name);
// Fills "bankname" with the channel names and shows the first; false when
// the list is empty or the control missing.
bool FillBankCombo(const CDuiHandler& h, const std::vector<stuUserChannel>& channels);
// Channels whose bank balance may be asked for.
bool IsBankQueryChannel(char code);
inline constexpr char kSmsChannel = 'Y';

// --- The session ---
// Shows the user's name in "账号名称" and the log-in account in "登录账号";
// returns the market rights, all three read under one hold of the data lock.
int ShowAccountNames(const CDuiHandler& h, CDataProcess& session);
// The user id of every request of these dialogs (head and body), 64 bits.
int64_t RequestUserId(CDataProcess& session);
// SHA-1 of the password in the wire's code page, 40 lower-case hex digits.
std::string FundPasswordDigest(const std::string& password);

// The local refusal box (no parent, empty caption, information icon).
void ShowAccountBox(const std::string& text, CDlgBase* parent = nullptr);
