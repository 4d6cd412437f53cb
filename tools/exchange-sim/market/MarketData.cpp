/*
 * Reads the [market] section of a market text into a MarketData, one key and value at a time, and
 * builds the password digest and the board and real-time price bytes. A file goes through
 * LoadMarketDataFile, which hands its text to ParseMarketData. The two price builders share the
 * code field written by PutCode, so their layouts change together with it.
 */
#include <openssl/evp.h>

#include <charconv>
#include <cstring>
#include <sstream>

#include "exchange_sim/SimMarket.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SimText.h"

namespace exsim {
namespace {
// Files one setting in data and returns false when its value is unusable. Some branches append the
// record before their last check, so data may hold a bad record after a false return;
// ParseMarketData then drops the whole result.
bool ParseLine(MarketData& data, const std::string& key, const std::string& value) {
  std::istringstream in(value);
  if (key == "digest") {
    if (value != "sha1" && value != "md5") return false;
    // MarketDigest takes these same numbers as its mode.
    data.digestMode = value == "md5" ? 1 : 0;
    return true;
  }
  if (key == "fund") return static_cast<bool>(in >> data.balance);
  if (key == "charge") return static_cast<bool>(in >> data.chargePercent) && data.chargePercent >= 0;
  if (key == "login_error") return static_cast<bool>(in >> data.loginError);
  if (key == "order_error") return static_cast<bool>(in >> data.orderError);
  if (key == "modify_pwd_error") return static_cast<bool>(in >> data.modifyPwdError);
  if (key == "reset_pwd") {
    std::string which;
    in >> which;
    data.resetLoginPwd = which == "login" || which == "both";
    data.resetPhonePwd = which == "phone" || which == "both";
    return data.resetLoginPwd || data.resetPhonePwd;
  }
  if (key.rfind("user.", 0) == 0) {
    MarketUser user;
    user.account = key.substr(5);
    if (!(in >> user.password >> user.uid >> user.rights)) return false;
    // The fields are split at blanks, so an empty rights field cannot be written; "-" stands for
    // it.
    if (user.rights == "-") user.rights.clear();
    in >> user.userType >> user.memberId;
    data.users.push_back(user);
    return !user.account.empty();
  }
  if (key.rfind("goods.", 0) == 0) {
    MarketGoods goods;
    goods.code = key.substr(6);
    // Eight characters is the most PutCode can write without cutting the code.
    if (goods.code.empty() || goods.code.size() > 8) return false;
    if (!(in >> goods.decimals >> goods.open >> goods.high >> goods.low >> goods.last)) return false;
    // The name is the rest of the line, so it may contain spaces.
    std::getline(in, goods.name);
    goods.name = TrimText(goods.name);
    data.goods.push_back(goods);
    return goods.decimals >= 0 && goods.decimals <= 8;
  }
  if (key.rfind("rules.", 0) == 0) return ParseSpotGoodsRules(in, data.rules[key.substr(6)]);
  if (key.rfind("order.", 0) == 0) {
    MarketOrder order;
    const char* first = key.data() + 6;
    const char* last = key.data() + key.size();
    auto [end, ec] = std::from_chars(first, last, order.opensn);
    // The number must fill the rest of the key: "order.12x" stops at the x and is refused.
    if (ec != std::errc() || end != last) return false;
    if (!(in >> order.code >> order.tradeType >> order.status)) return false;
    // An optional price in ticks, for a position whose profit is to be seen.
    if (int64_t price = 0; in >> price) order.price = price;
    data.orders.push_back(order);
    return true;
  }
  if (key.rfind("closed.", 0) == 0) {
    MarketOrder closed;
    const std::string number = key.substr(7);
    if (std::from_chars(number.data(), number.data() + number.size(), closed.opensn).ec != std::errc()) return false;
    std::string day;
    if (!(in >> closed.code >> closed.direction >> closed.amount >> closed.price >> closed.closePrice >> day)) return false;
    closed.closeDay = day;
    closed.tradeType = '2';
    data.history.push_back(closed);
    // A day is either a minus with digits, such as "-3", or a text of ten characters, such as
    // "2024-01-05"; a lone "-" is refused.
    const bool relative = day.size() >= 2 && day[0] == '-' && day.find_first_not_of("0123456789", 1) == std::string::npos;
    return (closed.direction == 'b' || closed.direction == 's') && closed.amount > 0 && (day.size() == 10 || relative);
  }
  // Keys matched by no branch above end here, and the bank parser decides whether they are
  // accepted.
  return ParseBankLine(data.bank, key, value);
}

std::string Hex(const unsigned char* digest, unsigned int n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    out += digits[digest[i] >> 4];
    out += digits[digest[i] & 15];
  }
  return out;
}
}  // namespace

std::optional<MarketData> ParseMarketData(std::string_view text, std::string* error) {
  MarketData data;
  if (!ParseSection(text, "[market]", [&](const std::string& key, const std::string& value) {
        return ParseLine(data, key, value);
      }, error))
    return std::nullopt;
  return data;
}

std::optional<MarketData> LoadMarketDataFile(const std::string& path, std::string* error) {
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) return std::nullopt;
  return ParseMarketData(*text, error);
}

// Mode 1 hashes the account followed directly by the password with MD5; any other mode hashes the
// password alone with SHA-1. The hex text has 32 or 40 characters.
std::string MarketDigest(int mode, const std::string& account, const std::string& password) {
  const std::string input = mode == 1 ? account + password : password;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(input.data(), input.size(), digest, &n, mode == 1 ? EVP_md5() : EVP_sha1(), nullptr);
  return Hex(digest, n);
}

namespace {
// Appends nine bytes whatever the code's length: "AB" gives two letters and seven zeros, and a
// longer code is cut to eight so that a zero still ends it.
void PutCode(std::string& out, const std::string& code) {
  char field[9] = {};
  std::memcpy(field, code.data(), std::min<size_t>(code.size(), 8));
  out.append(field, 9);
}
}  // namespace

// Rows follow one another with no count in front, so an empty list gives an empty body.
std::string MakeBoardBody(const std::vector<MarketGoods>& goods) {
  std::string body;
  for (const MarketGoods& g : goods) {
    PutCode(body, g.code);
    body.push_back(static_cast<char>(g.decimals));
    PutLe32(body, g.open);
    PutLe32(body, g.high);
    PutLe32(body, g.low);
    PutLe32(body, g.last);
    PutLe32(body, 0);
  }
  return body;
}

std::string MakeRealTimePacket(const MarketGoods& goods, uint32_t last, int64_t time) {
  std::string body;
  PutCode(body, goods.code);
  body.push_back(static_cast<char>(goods.decimals));
  PutLe32(body, last);
  PutLe64(body, static_cast<uint64_t>(time));
  return MakePacket('2', body);
}

}  // namespace exsim
