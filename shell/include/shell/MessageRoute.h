// The main window's routing: a fixed chain of rows, each a name test (exact
// or prefix, case-sensitive), an optional message code and an operation. The
// first row whose operation reports the event handled ends the walk; a row
// marked always-handled ends it whatever its operation gives.
#pragma once

#include <string>
#include <vector>

#include "dui/DuiDefs.h"

enum E_RouteMatch { ROUTE_EXACT, ROUTE_PREFIX };

constexpr UINT kRouteAnyCode = ~0u;

struct stuRouteEvent {
  UINT uID;
  const std::string& name;
  UINT code;
  WPARAM wParam;
  LPARAM lParam;
};

template <class Handler>
struct stuRouteRow {
  E_RouteMatch match;
  const char* name;
  UINT code;  // kRouteAnyCode matches every code
  LRESULT (Handler::*operation)(const stuRouteEvent&);
  bool alwaysHandled = false;
};

inline bool RouteNameMatches(E_RouteMatch match, const char* literal, const std::string& name) {
  return match == ROUTE_EXACT ? name == literal : name.rfind(literal, 0) == 0;
}

// Walks the rows in order; 0 when no row took the event.
template <class Handler>
LRESULT RouteMessage(const std::vector<stuRouteRow<Handler>>& rows, Handler& handler, const stuRouteEvent& ev) {
  for (const auto& row : rows) {
    if (!RouteNameMatches(row.match, row.name, ev.name)) continue;
    if (row.code != kRouteAnyCode && row.code != ev.code) continue;
    const LRESULT result = (handler.*row.operation)(ev);
    if (row.alwaysHandled) return 1;
    if (result != 0) return result;
  }
  return 0;
}
