/*
 * Stores the login and quote credentials in the session under the data lock. The login passwords
 * are kept as digests made with the current encryption mode, so the mode has to be set before the
 * login credentials are.
 */
#include "session/DataProcess.h"
#include "session/Digests.h"

void CDataProcess::SetLoginCredentials(const std::string& account, const std::string& password,
                                       const std::string& proxyAccount, const std::string& proxyPassword) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_strAccount = account;
  m_strUserName = account;
  // Must run before the new digest is written; on a first login there is nothing to carry over.
  if (!m_strPwdDigest.empty()) m_strOldPwdDigest = m_strPwdDigest;
  const std::string userBytes = PasswordBytes(account);
  m_strPwdDigest = PasswordDigest(m_iEncryptionMode, userBytes, PasswordBytes(password));
  m_strProxyAccount = proxyAccount;
  m_strProxyPwdDigest =
      proxyPassword.empty() ? std::string() : PasswordDigest(m_iEncryptionMode, userBytes, PasswordBytes(proxyPassword));
}

void CDataProcess::SetQuoteCredentials(const std::string& user, const std::string& password) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_strQuoteUser = user;
  m_strQuotePwd = password;
}
