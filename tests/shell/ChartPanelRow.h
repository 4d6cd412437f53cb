// Puts a row of the chart's quote list into its right panel, as a click on
// the row does; false when the control is no chart or the list lacks the code.
#pragma once

#include <string>

class CControlBase;

bool ShowListRowInRightPanel(CControlBase* chart, const std::string& code);
