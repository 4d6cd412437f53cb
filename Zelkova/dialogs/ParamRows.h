// The parameter rows that both indicator parameter dialogs show: per
// parameter a value box with its spin, labelled from the formula's
// description in ParamsDesc.tch, and the write-back of edited values into the
// formula's declarations.
#pragma once

#include <string>
#include <vector>

class CDlgBase;

namespace zelkova::dialogs {

constexpr int kParamRows = 7;

struct ParamRow {
  std::string name;  // GBK, as declared
  float minimum = 0, maximum = 0, fallback = 0, step = 0;
};

// The declared parameters of indicator formula `name` (GBK), checked with a
// parser of the dialog's own, never the charts' calculator; false when the
// formula is missing or does not check.
bool IndicatorParams(const std::string& name, std::vector<ParamRow>& rows);

// One declaration line of a parameter text: `name` with the range and step
// of `range` and the value text, all GBK.
std::string ParamDeclaration(const std::string& name, const ParamRow& range, const std::string& value);

// The row controls of a parameter dialog.
class ParamRowsView {
 public:
  explicit ParamRowsView(CDlgBase* dlg) : m_dlg(dlg) {}
  // Shows the rows of formula `name` (GBK); returns the number of parameters.
  int Layout(const std::string& name);
  // Writes rows whose value changed into the declarations of indicator
  // formula `name`, found by name now; rows left alone keep their lines.
  // `checkAtLeastOne`: values below 1 are refused with a message.
  enum class Result { Written, Unchanged, Refused, Missing };
  Result Apply(const std::string& name, bool checkAtLeastOne);
  const std::vector<ParamRow>& Rows() const { return m_rows; }

 private:
  CDlgBase* m_dlg;
  std::vector<ParamRow> m_rows;
  std::vector<std::string> m_shown;  // the values as the rows showed them
};

// The value of `name`'s key in region "ZBFormu" of the formula folder's
// ParamsDesc.tch (GBK), empty when there is none.
std::string ParamsDescOf(const std::string& name);

// Writes a parameter text (GBK) into indicator formula `name`, found by name
// under the library lock; refused with a message when it exceeds the stored
// field (499 bytes). With `body`, the body is replaced too.
bool WriteParamText(CDlgBase* parent, const std::string& name, const std::string& paramText, const std::string* body);

}  // namespace zelkova::dialogs
