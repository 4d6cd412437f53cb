/*
 * Decides which menu a button or a right-clicked control opens, and what that menu acts on. The
 * functions work from their arguments alone and show nothing themselves; an empty result means
 * that no menu applies.
 */
#include "shell/spot/SpotMenus.h"

#include <strings.h>

#include <cstdlib>

std::optional<stuTopMenu> TopMenuFor(const std::string& button, int market, bool issueQuoteOnly, char accountKind) {
  const char* b = button.c_str();
  if (strcasecmp(b, "textbtn.menusystem") == 0) {
    stuTopMenu m{"menu_system", {}};
    // The conditions add up: market 2 with issueQuoteOnly set disables all three items.
    if (market != 1) m.disabled.push_back("item_history");
    if (market != 3) m.disabled.push_back("item_SysSet");
    if (issueQuoteOnly) m.disabled.push_back("item_password");
    return m;
  }
  if (strcasecmp(b, "textbtn.menufunds") == 0) {
    if (accountKind != '1') return std::nullopt;
    stuTopMenu m{"menu_funds", {}};
    if (market != 1) m.disabled = {"item_moneyInTurn", "item_ReportShow"};
    return m;
  }
  if (strcasecmp(b, "textbtn.menutool") == 0) {
    stuTopMenu m{"menu_tool", {}};
    if (issueQuoteOnly) m.disabled.push_back("item_updatedata");
    return m;
  }
  return std::nullopt;
}

std::optional<stuContextMenu> ContextMenuFor(const std::string& control, bool client, int row,
                                             const std::optional<std::string>& rowKey) {
  stuContextMenu m;
  m.owner = control;
  // rfind at position 0 is a prefix test. "BJPAG" presets the goods "AG", while a bare "BJP" names
  // no goods and gets no menu. This comes before the client test, so it serves both kinds of
  // window.
  if (control.rfind("BJP", 0) == 0) {
    if (control.size() == 3) return std::nullopt;
    m.layout = "menu_neworder";
    m.owner = "bigboarddiv";
    m.goodsPreset = control.substr(3);
    return m;
  }
  if (!client) return std::nullopt;
  if (control == "gridctrl_Warn") {
    m.warnRow = row >= 0 ? row : -1;
    m.layout = row >= 0 ? "menu_newWarnModify" : "menu_newWarn";
    return m;
  }
  if (control == "gridctrl_order" || control == "gridctrl_limit") {
    if (row >= 0) {
      // A row whose key could not be read gets no menu, rather than one acting on an unknown
      // order.
      if (!rowKey) return std::nullopt;
      m.selectedOrder = std::strtoll(rowKey->c_str(), nullptr, 10);
      m.layout = control == "gridctrl_order" ? "menu_orderchild" : "menu_limitchild";
    } else {
      m.layout = "menu_neworder";
    }
    return m;
  }
  if (control == "bigboarddiv" || control == "gridctrl_quote") {
    // The board and the space below the rows preset an empty code; a click on a row replaces it
    // with that row's key.
    m.goodsPreset = std::string();
    if (control == "gridctrl_quote" && row >= 0) {
      if (!rowKey) return std::nullopt;
      m.goodsPreset = *rowKey;
    }
    m.layout = "menu_neworder";
    return m;
  }
  return std::nullopt;
}

// "order_15" with the prefix "order_" gives 15. A name equal to the prefix gives nothing, and a
// tail that is not a number gives 0.
std::optional<int64_t> OrderNumberFromName(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  return std::strtoll(name.c_str() + prefix.size(), nullptr, 10);
}
