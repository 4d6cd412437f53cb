// The listing dialogs' forms as data: what the user typed and chose, checked
// and turned into the request the dialog sends, or the text that refuses it.
// Kept apart from the toolkit so every check can be shown on its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "session/commands/LtTickets.h"

class CLtDataStore;
struct stuLtListOrder;

// Who sends: a client (type "1") as its user, anyone else as its member;
// the operator is always the user. withTypeTwo also lets type "2" send as
// its user (the new goods application).
struct stuLtSender {
  std::string strType;
  std::string strUserId;
  int64_t iMemberId = 0;
};
int64_t ListingSenderId(const stuLtSender& sender, bool withTypeTwo = false);
// The session's sender.
stuLtSender SessionSender(CLtDataStore& store);

// A typed number: the whole text (blanks around it allowed) must be one
// finite decimal number; anything else is no number.
std::optional<double> ParseTypedNumber(const std::string& text);
// A typed price as ticks of the goods' decimals; no number, or a price whose
// ticks no order can carry, gives 0.
int64_t ParseTypedPriceTicks(const std::string& text, int decimals);

// The local calendar date of a time.
std::chrono::year_month_day LocalDate(std::time_t now);
std::string FormatDate(std::chrono::year_month_day date);
// The end date of a listing: 5 × choice calendar days after today.
std::string ListingEndDate(std::time_t now, int choice);

struct stuListingForm {
  std::string strGroup;  // shown text of "Gp_PZ"; nothing when the control is missing
  bool bHasGroup = true;
  std::string strGoods;     // shown text of "Gp_SP"
  int iSide = 0;            // value of "Gp_BY": 0 buy listing
  std::string strPrice;     // "Gp_JG"
  std::string strQuantity;  // "Gp_JYSL"
  std::string strMinimum;   // "Gp_ZXSL"
  int iEndChoice = 1;       // value of "Gp_JZZ"
  std::string strAddressInfo;
  bool bChatPrice = true;  // "Gp_SYCD"
  std::string strQuality;
};

struct stuDelistForm {
  std::string strGoods;                    // "Gp_SP"
  std::string strSide;                     // shown text of "Gp_BY"
  std::string strPrice;                    // "Gp_JG"
  std::optional<std::string> strQuantity;  // "Gp_JYSL"; nothing when the layout lacks it
  std::string strAddressInfo;
};

// The request, or the refusal text when one check fails.
struct stuFormResult {
  std::string strRefusal;
  stuLtOrderTicket request;
  bool Refused() const { return !strRefusal.empty(); }
};

// The listing request (100001).
stuFormResult BuildListingRequest(CLtDataStore& store, const stuListingForm& form,
                                  const stuLtSender& sender, std::time_t now);
// Taking up a listing (100009), judged against the copy taken when the dialog opened.
stuFormResult BuildDelistRequest(CLtDataStore& store, const stuLtListOrder& listing,
                                 const stuDelistForm& form, const stuLtSender& sender);
