#include "app/ui/korrin_view.h"

#include <QPainter>

#include "app/core/settings_store.h"
#include "app/ui/command_ids.h"
#include "app/ui/korrin_doc.h"

CKorrinView::CKorrinView(CKorrinDoc* doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setObjectName(QStringLiteral("view"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(doc_, &CKorrinDoc::viewsUpdated, this, &CKorrinView::OnUpdate);
}

bool CKorrinView::PrintDirect(const QString&) { return false; }

bool CKorrinView::HandlesCommand(int commandId) const {
  return commandId == cmd::kFilePrint || commandId == cmd::kFilePrintPreview;
}

void CKorrinView::OnCommand(int commandId) {
  if (commandId == cmd::kFilePrint) OnFilePrint();
  if (commandId == cmd::kFilePrintPreview) OnFilePrintPreview();
}

std::optional<CommandUpdate> CKorrinView::OnUpdateCommand(int) const { return std::nullopt; }

void CKorrinView::OnUpdate(int) { update(); }

void CKorrinView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const COLORREF bk = theSettings.GetBkColor();
  p.fillRect(rect(), QColor(RedOf(bk), GreenOf(bk), BlueOf(bk)));
  if (doc_->HasDisplayBitmap()) p.drawImage(0, 0, doc_->GetDisplayBitmap());
}
