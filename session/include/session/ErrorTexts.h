// Texts built from the server's error codes.
#pragma once

#include <string>

// "<text>:[<code>]", with "其它异常" standing in for a code the string table lacks.
std::string FormatErrorMessage(const std::string& tableText, int code);

// The issue-market store's error text: "提示:" + FormatErrorMessage of the
// session's skin string for the code.
std::string FormatServerError(int code);

// 1 when an order-result text ("提示:<text>:[<code>]") names an order-input
// error the user may correct and send again.
int IsOrderInputErrorText(const std::string& text);
