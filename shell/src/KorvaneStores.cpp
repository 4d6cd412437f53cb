/*
 * Joins the router, built on the shared listing store and m_issueSeam, to the connection and
 * settings that Connect hands over later.
 */
#include "shell/KorvaneStores.h"

#include <cstdlib>

#include "dui/DuiSystem.h"
#include "session/ClientConfig.h"
#include "session/LtDataStore.h"

CKorvaneStores::CKorvaneStores() : m_router(CLtDataStore::GetInstance(), &m_issueSeam) {}

void CKorvaneStores::Connect(CClientComm* comm, std::shared_ptr<CClientConfig> config) {
  m_issue.m_pComm = comm;
  m_issue.m_pConfig = std::move(config);
  // atoi turns text that is no number into 0, which leaves the switch off.
  m_issue.m_bCompressed = std::atoi(DuiSystem::GetString("SLZip").c_str()) != 0;
  m_issue.m_bFilterGoods = std::atoi(DuiSystem::GetString("SLFilterGoods").c_str()) != 0;
}
