#include "account/ViewerDialogs.h"

#include "account/AccountDlgControls.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "dui/ModalHandler.h"

std::string FillTextTemplate(const std::string& templ, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] == 's') {
      if (next < values.size()) out += values[next];
      ++next;
      ++i;
    } else if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += templ[i];
    }
  }
  return out;
}

std::map<std::string, std::string> ParseQualityAttributes(const std::string& text) {
  std::map<std::string, std::string> pairs;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string pair = text.substr(start, comma - start);
    const std::size_t colon = pair.find(':');
    if (colon != std::string::npos && colon > 0 && colon + 1 < pair.size())
      pairs[pair.substr(0, colon)] = pair.substr(colon + 1);
    start = comma + 1;
  }
  return pairs;
}

bool QualityValueRefused(const std::string& value) { return value.find_first_of(",:") != std::string::npos; }

// Every viewer runs the same way: created by its skin name, the handler
// attached, run modally, then removed (which frees the handler). The
// result is read by `after` while the handler still lives.
bool RunViewerDialog(const std::string& layout, CViewerDialog* handler,
                     const std::function<void(CViewerDialog&)>& after) {
  return RunModalHandler(layout, nullptr, handler, [&](CViewerDialog& h) {
    if (after) after(h);
  });
}
