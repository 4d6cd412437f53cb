// The listing dialogs as the main window opens them: each runs its dialog
// modally on the calling thread, registered in the listing store under its
// skin name while it runs where the store reports to it, and returns false
// when the dialog could not be created or its record is gone.
#pragma once

#include <cstdint>
#include <string>

struct stuGpOrderDetail;

// "dlg_OrderGpReq": a new listing (listing-quote rows, listing menu, "重新挂牌").
bool ShowOrderGpReqDlg();
// "dlg_OrderDelistReq" for the listing of that number ("BtnDelist" + number);
// side 0 the buy listings, 1 the sell listings.
bool ShowOrderDelistDlg(const std::string& number, int side);
// "dlg_OrderGpDetail" for a listing of the market ("BtnGPDetail" + number).
bool ShowListingDetailDlg(const std::string& number, int side);
// "dlg_OrderGpDetail" for one of the user's orders ("BtnDetailWT" + number);
// kind as CLtDataStore::FindOrder takes it.
bool ShowOwnOrderDetailDlg(const std::string& number, int kind);
// The detail dialog over a record already filled; view mode 1 market, 2 own order.
bool ShowOrderGpDetailDlg(const stuGpOrderDetail& detail, int viewMode);
// "dlg_SymbolGpReq": the new goods application.
bool ShowSymbolGpReqDlg();
// "dlg_HistoryGp": the listing history query.
bool ShowHistoryGpDlg();
// The delivery step dialog of the delivery order's status ("BtnJG" + number);
// false for a status that has no step.
bool ShowDeliveryDlg(const std::string& number);
// "dlg_AddrManage": the contact addresses.
bool ShowAddrManageDlg();
// "dlg_ComplaintAppeal": the complaint and appeal form.
bool ShowComplaintAppealDlg();
