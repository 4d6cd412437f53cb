// Texts of the one-character states and kinds of the issue-market messages,
// as the pages show them in their grids.
#pragma once

#include <string>

std::string GetBusinessTypeText(int code);
std::string GetBillStatusText(int code);
std::string GetPlacementStatusText(int code);
std::string GetSlOrderStatusText(int code);
std::string GetDirectionText(int code);
std::string GetSlFundFlowTypeText(int code);
std::string GetAuditStatusText(int code);
std::string GetPlacementKindText(int code);
std::string GetNoticeKindText(int code);
