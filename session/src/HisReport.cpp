/*
 * Picks the report section for a trade type, splitting type '1' by order status; an unknown type
 * gives null.
 */
#include "session/HisReport.h"

std::vector<stuReportOrder>* ReportSectionFor(stuHisReport& report, char tradeType, char orderStatus) {
  switch (tradeType) {
    case '1':
      return orderStatus == '2' ? &report.vecPositions : &report.vecLimitOrders;
    case '2':
      return &report.vecClosedOrders;
    case '3':
      return &report.vecDeliveries;
    default:
      return nullptr;
  }
}
