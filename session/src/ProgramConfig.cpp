/*
 * Opens the default configuration, keeps it in the session and loads its system settings there.
 */
#include "session/ProgramConfig.h"

#include "session/DataProcess.h"

void LoadProgramConfig(CDataProcess& session) {
  session.m_pConfig = CClientConfig::OpenDefault();
  session.LoadConfig(session.m_pConfig->LoadSystem());
}
