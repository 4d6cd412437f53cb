/*
 * These stateless rules read a number out of a control's name, map a chart button to its period
 * and compare a typed unlock password with the log-in's digest.
 */
#include "shell/IssueAreaRules.h"

#include <openssl/crypto.h>

#include "session/Digests.h"

namespace {

// Clearing alone would leave the characters in the buffer, so they are overwritten first.
void Wipe(std::string& text) {
  if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

}  // namespace

// With the prefix "Tree", "Tree3" gives 3. A bare prefix, a non-digit or more than six digits
// gives -1, so n stays within 999999.
int NameNumber(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 6)
    return -1;
  int n = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

int SlChartButtonPeriod(int button) {
  static const int kPeriods[] = {1, 5, 10, 15, 30, 60, 100, 101, 102};
  return button >= 2 && button <= 10 ? kPeriods[button - 2] : 0;
}

// Spaces around the typed text are dropped, those inside it count.
bool UnlockPasswordMatches(std::string typed, int encryptionMode, const std::string& account,
                           const std::string& loginDigest) {
  const std::size_t first = typed.find_first_not_of(' ');
  const std::size_t last = typed.find_last_not_of(' ');
  std::string password = first == std::string::npos ? std::string() : typed.substr(first, last - first + 1);
  Wipe(typed);
  std::string passwordBytes = PasswordBytes(password);
  Wipe(password);
  std::string digest = PasswordDigest(encryptionMode, PasswordBytes(account), passwordBytes);
  Wipe(passwordBytes);
  // An empty password never unlocks, whatever digest the log-in left.
  const bool match = !loginDigest.empty() && digest.size() == loginDigest.size() &&
                     CRYPTO_memcmp(digest.data(), loginDigest.data(), digest.size()) == 0;
  Wipe(digest);
  return match && first != std::string::npos;
}
