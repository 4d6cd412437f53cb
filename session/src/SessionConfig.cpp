/*
 * Copies the loaded settings into the session under m_csData and lets two of them change later,
 * writing each change back to the configuration.
 */
#include "session/DataProcess.h"

void CDataProcess::LoadConfig(const stuSystemConfig& c) {
  std::lock_guard<CriticalSection> lock(m_csData);
  m_strType = c.strType;
  m_strTypeD = c.strTypeD;
  m_iOrderConfirm = c.iOrderConfirmation;
  m_iDeviation = c.iDeviation;
  m_strSymbolUrl = c.strSymbolUrl;
  m_iDisplayCharegM = c.iDisplayCharegM;
  m_iIsShowXy = c.iIsShowXy;
  m_iDeliveryCustom = c.iDeliveryCustom;
  m_iUnLinkWaitTm = c.iUnLinkWaitTm;
  m_iOrderDlg = c.iOrderDlg;
  m_iLimitStop = c.iLimitStop;
  m_iDispChart = c.iDispChart;
  m_iCalcRiskMode = c.iCalcRiskMode;
  m_iIsDisplayDelivery = c.iIsDisplayDelivery;
  m_iFundDisplayMode = c.iFundDisplayMode;
  m_iDisplayPos = c.iDisplayPos;
  m_iDefAddrId = c.iDefAddrId;
}

void CDataProcess::SetOrderConfirmation(int flag) {
  {
    std::lock_guard<CriticalSection> lock(m_csData);
    // An unchanged flag returns here, so repeating a setting causes no configuration write.
    if (flag == m_iOrderConfirm) return;
    m_iOrderConfirm = flag;
  }
  if (m_pConfig) m_pConfig->WriteSystemFlag("OrderConfirmation", flag);
}

void CDataProcess::SetDeviation(int flag) {
  {
    // The inner block ends this method's hold on m_csData before WriteSystemFlag runs, so other
    // threads need not wait for that write.
    std::lock_guard<CriticalSection> lock(m_csData);
    if (flag == m_iDeviation) return;
    m_iDeviation = flag;
  }
  if (m_pConfig) m_pConfig->WriteSystemFlag("Deviation", flag);
}
