#include "ui/main/diagram_view.h"

#include "ui/main/main_state.h"

TDiagramView::TDiagramView(TMainParts& parts) : parts_(parts) {}

void TDiagramView::InitOptions() {}

void TDiagramView::SetQuickDrawOptionsShort(TQuickDrawOptions& /*options*/, bool /*full*/) const {}

int TDiagramView::DrawPreview(HDC /*dc*/, int /*width*/, int /*height*/, const tIES& /*ies*/, std::int32_t /*flags*/) {
    return 0;
}

void TDiagramView::RedrawPreview() {}
void TDiagramView::RepaintPaintBox() {}
void TDiagramView::RepaintListView() {}
void TDiagramView::RepaintPaintBoxListView() {}
void TDiagramView::LayoutPaintBox() {}
