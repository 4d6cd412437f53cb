// The routing chain: order, exact and prefix tests, codes, and the fall-through
// of a row whose operation leaves the event unhandled.
#include <gtest/gtest.h>

#include "shell/MessageRoute.h"

namespace {

struct Recorder {
  std::vector<std::string> calls;
  LRESULT exactResult = 1;
  LRESULT Exact(const stuRouteEvent&) {
    calls.push_back("exact");
    return exactResult;
  }
  LRESULT Prefix(const stuRouteEvent& ev) {
    calls.push_back("prefix:" + ev.name.substr(12));
    return 1;
  }
  LRESULT Unhandled(const stuRouteEvent&) {
    calls.push_back("unhandled");
    return 0;
  }
  LRESULT AnyCode(const stuRouteEvent&) {
    calls.push_back("any");
    return 1;
  }
};

// As the window's chain has them: the exact name ahead of the prefix sharing its start.
const std::vector<stuRouteRow<Recorder>> kRows = {
    {ROUTE_EXACT, "textbtn.menuorder", MSG_BUTTON_UP, &Recorder::Exact},
    {ROUTE_PREFIX, "textbtn.menu", MSG_BUTTON_UP, &Recorder::Prefix},
    {ROUTE_EXACT, "item_changeorder", MSG_BUTTON_UP, &Recorder::Unhandled, true},
    {ROUTE_EXACT, "skin.wnd", kRouteAnyCode, &Recorder::AnyCode},
};

LRESULT Route(Recorder& r, const std::string& name, UINT code) {
  return RouteMessage(kRows, r, stuRouteEvent{0, name, code, 0, 0});
}

}  // namespace

TEST(MessageRoute, TableOfEvents) {
  struct Case {
    const char* name;
    UINT code;
    LRESULT exactResult;
    LRESULT result;
    std::vector<std::string> calls;
  } cases[] = {
      {"textbtn.menuorder", MSG_BUTTON_UP, 1, 1, {"exact"}},
      // The exact row leaves it unhandled: the prefix row still gets it.
      {"textbtn.menuorder", MSG_BUTTON_UP, 0, 1, {"exact", "prefix:order"}},
      {"textbtn.menufunds", MSG_BUTTON_UP, 1, 1, {"prefix:funds"}},
      // Another code passes every row that names one.
      {"textbtn.menufunds", MSG_MOUSE_MOVE, 1, 0, {}},
      // Names are compared with their case.
      {"TEXTBTN.MENUFUNDS", MSG_BUTTON_UP, 1, 0, {}},
      {"textbtn.men", MSG_BUTTON_UP, 1, 0, {}},
      // Always handled, whatever its operation says.
      {"item_changeorder", MSG_BUTTON_UP, 1, 1, {"unhandled"}},
      {"skin.wnd", MSG_COMBO_SELECT, 1, 1, {"any"}},
      {"item_changeorder2", MSG_BUTTON_UP, 1, 0, {}},
  };
  for (const Case& c : cases) {
    Recorder r;
    r.exactResult = c.exactResult;
    EXPECT_EQ(Route(r, c.name, c.code), c.result) << c.name << " " << c.code;
    EXPECT_EQ(r.calls, c.calls) << c.name << " " << c.code;
  }
}
