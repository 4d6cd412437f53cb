// The placement agreement 协议配售确认书: the risk notice's layout in its
// text mode, over the main window.
#pragma once

class CDlgBase;

// Shows the agreement modally; true when the user agreed.
bool ReadPlacementAgreement(CDlgBase* parent);
