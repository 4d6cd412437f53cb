// Placeholder painting until the canvas library is linked.
#include "dui/DuiBackend.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiEdit.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiProgress.h"
#include "dui/DuiTabCtrl.h"
#include "dui/DuiText.h"
#include "dui/DuiTreeCtrl.h"

// These empty bodies give the linker a definition for each drawing method, so the controls can be
// built and used while nothing appears on the canvas.
void CControlBase::DrawControl(gfx::Canvas&, const CRect&) {}
void CControlBaseFont::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiText::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiButton::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiCheckButton::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiRadioButton::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiEdit::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiComboBox::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiTabCtrl::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiTreeCtrl::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiGridCtrl::DrawControl(gfx::Canvas&, const CRect&) {}
void CDuiProgress::DrawControl(gfx::Canvas&, const CRect&) {}
void CDlgBase::Paint(gfx::Canvas&) {}
// No bitmap is produced, so a caller has to expect null.
std::unique_ptr<gfx::Bitmap> CHeadlessBackend::RenderWindow(CDlgBase*) { return nullptr; }
// Defined ahead of the destructor so that Impl is a complete type there, as deleting an owned Impl
// requires.
struct gfx::Bitmap::Impl {};
gfx::Bitmap::~Bitmap() = default;
// False tells the caller that no file was written.
bool gfx::Bitmap::SavePng(const std::string&) const { return false; }
