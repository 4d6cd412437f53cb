/*
 * Empties a report's texts, pairs and sections so it can be refilled.
 */
#include "account/ReportData.h"

void stuReportData::Clear() {
  agency.clear();
  login.clear();
  start.clear();
  end.clear();
  queryTime.clear();
  pairs.clear();
  sections.clear();
}
