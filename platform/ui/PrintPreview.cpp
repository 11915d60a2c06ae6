/*
 * Shows a page document on screen: one view paints the current page at a zoom, a strip paints
 * pages small, and a separate picture toggles the orientation. The current page and the page setup
 * live in the PageDocument, so the views keep no copies and read them at each paint. A press on a
 * thumbnail goes by signal to SetCurrentPage, which tells the document, repaints the page and
 * emits CurrentPageChanged, and that signal brings the strip up to date. Methods that change the
 * page's size must resize the inner view, since the scroll ranges follow from it.
 */
#include "platform/ui/PrintPreview.h"

#include "platform/PrintFonts.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace quib {

// The current page, painted at the preview's zoom inside the gutter.
class PreviewPageView : public QWidget {
public:
    explicit PreviewPageView(PrintPreview& preview) : QWidget(nullptr), preview_(preview)
    {
        setMouseTracking(true);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(p);
    }

    // A page of 210 x 297 mm at zoom 100 on 96 dpi is 794 x 1123 pixels, which gives a view of 837
    // x 1166. A resize to the same size paints nothing, so update() covers a document that only
    // changed its contents.
    void Resize()
    {
        const QSize page = preview_.PagePixelSize();
        resize(page.width() + 2 * PrintPreview::Gutter + PrintPreview::ShadowWidth,
               page.height() + 2 * PrintPreview::Gutter + PrintPreview::ShadowWidth);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QSize page = preview_.PagePixelSize();
        const int g = PrintPreview::Gutter;
        painter.fillRect(g + PrintPreview::ShadowWidth, g + PrintPreview::ShadowWidth, page.width(), page.height(),
                         Qt::black);
        // From here the page's corner is the origin; the clip keeps what reaches beyond the paper
        // out of the gutter and shadow.
        painter.translate(g, g);
        painter.setClipRect(0, 0, page.width(), page.height());
        const PageDocument& doc = preview_.document_;
        PaintRecordedPage(painter, doc.Page(doc.CurrentPage()), doc.Setup(), PixelsPerMm(), &preview_.Layouts());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        Q_EMIT preview_.PageMouseDown(preview_.CurrentPage(), ToMm(e->position()), e->button());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        Q_EMIT preview_.PageMouseMove(preview_.CurrentPage(), ToMm(e->position()), e->buttons());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Q_EMIT preview_.PageMouseUp(preview_.CurrentPage(), ToMm(e->position()), e->button());
    }

private:
    // Has to stay the same scale as in PagePixelSize, or the drawing and the mouse positions no
    // longer match the page's rectangle.
    double PixelsPerMm() const { return preview_.ScreenDpi() * preview_.Zoom() / 100.0 / 25.4; }
    // Nothing is limited to the page: at 96 dpi and zoom 100 the view's corner gives about -5.3
    // mm, so receivers must expect negative and too large values.
    QPointF ToMm(QPointF p) const
    {
        return (p - QPointF(PrintPreview::Gutter, PrintPreview::Gutter)) / PixelsPerMm();
    }

    PrintPreview& preview_;
};

PrintPreview::PrintPreview(PageDocument& document, QWidget* parent)
    : QScrollArea(parent), document_(document), view_(new PreviewPageView(*this))
{
    setObjectName(QStringLiteral("Preview"));
    setWidget(view_);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    // The view is sized here and not in its own constructor, because view_ is initialised before
    // zoom_, whose value the size depends on.
    view_->Resize();
}

double PrintPreview::ScreenDpi() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // The horizontal dpi serves both directions, so the page keeps its proportions; 96 is used
    // where there is no screen.
    return s ? s->logicalDotsPerInchX() : 96.0;
}

QSize PrintPreview::PagePixelSize() const
{
    const double scale = ScreenDpi() * zoom_ / 100.0 / 25.4;
    return {int(std::lround(document_.Setup().PageWidth() * scale)),
            int(std::lround(document_.Setup().PageHeight() * scale))};
}

void PrintPreview::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom == zoom_)
        return;
    const int old = zoom_;
    zoom_ = zoom;
    // Resize reads zoom_, so the new value is stored first; the signal comes last, when size and
    // zoom agree. A request for 505 at zoom 500 is clamped to 500 and ends above without a signal.
    view_->Resize();
    Q_EMIT ZoomChanged(old, zoom_);
}

void PrintPreview::SetLandscape(bool landscape)
{
    if (landscape == Landscape())
        return;
    PageSetup setup = document_.Setup();
    setup.Landscape = landscape;
    document_.SetSetup(setup);
    view_->Resize();
    Q_EMIT OrientationChanged(landscape);
}

void PrintPreview::AdoptPrinterPage(const PageSetup& page)
{
    PageSetup setup = page;
    // The orientation is put in before SetSetup, so it does not change and no OrientationChanged
    // is due.
    setup.Landscape = Landscape();
    document_.SetSetup(setup);
    view_->Resize();
}

void PrintPreview::SetCurrentPage(int page)
{
    const int before = document_.CurrentPage();
    document_.SetCurrentPage(page);
    view_->update();
    // What counts is the page the document ends up on, not the number asked for.
    if (document_.CurrentPage() != before)
        Q_EMIT CurrentPageChanged(document_.CurrentPage());
}

void PrintPreview::Refresh()
{
    view_->Resize();
    // Sent although the page number may be the same, to make the thumbnails repaint. A new page
    // count or grid width also needs PageThumbnails::Refresh, which lays the grid out.
    Q_EMIT CurrentPageChanged(document_.CurrentPage());
}

// --- thumbnails ---

class PageThumbnails::ThumbnailGrid : public QWidget {
public:
    ThumbnailGrid(PrintPreview& preview, PageThumbnails& owner) : preview_(preview), owner_(owner) {}

    static constexpr int Spacing = 6;

    int Columns() const { return std::max(1, preview_.Document().GridWidth()); }
    QSize Cell() const
    {
        // With 200 pixels and 3 columns: 194 / 3 is 64, less the spacing leaves cells of 58, and a
        // 210 x 297 page makes them 82 high.
        const int width = std::max(20, (owner_.viewport()->width() - Spacing) / Columns() - Spacing);
        const PageSetup& s = preview_.Document().Setup();
        return {width, int(width * s.PageHeight() / std::max(1.0, s.PageWidth()))};
    }
    QRect CellRect(int page) const
    {
        const QSize c = Cell();
        // Pages count from 1, cells from 0: page 5 in 3 columns is index 4, so second column,
        // second row.
        const int i = page - 1;
        return {Spacing + (i % Columns()) * (c.width() + Spacing), Spacing + (i / Columns()) * (c.height() + Spacing),
                c.width(), c.height()};
    }
    // As wide as the strip, or wider where a row's thumbnails at their
    // smallest need more (the strip then scrolls sideways).
    void Relayout()
    {
        const int pages = preview_.Document().PageCount();
        const int rows = (pages + Columns() - 1) / Columns();
        const QSize cell = Cell();
        resize(std::max(owner_.viewport()->width(), Spacing + Columns() * (cell.width() + Spacing)),
               Spacing + rows * (cell.height() + Spacing));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Background);
        const PageDocument& doc = preview_.Document();
        // Only the pages in view are drawn (the document draws a page when
        // it is first asked for), so they are few and painted here.
        for (int p = 1; p <= doc.PageCount(); ++p) {
            const QRect r = CellRect(p);
            if (!event->rect().intersects(r))
                continue;
            painter.save();
            painter.translate(r.topLeft());
            painter.setClipRect(0, 0, r.width(), r.height());
            PaintThumbnail(painter, p, r.size());
            // Translation and clip end here; the frame is drawn in the grid's own coordinates,
            // over the edge of the thumbnail.
            painter.restore();
            painter.setPen(p == doc.CurrentPage() ? QPen(Qt::blue, 2) : QPen(Qt::black));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const int page = owner_.PageAt(e->position().toPoint());
        if (page > 0)
            Q_EMIT owner_.ThumbnailMouseDown(page);
    }

private:
    static inline const QColor Background{0x80, 0x80, 0x80};

    void PaintThumbnail(QPainter& painter, int page, QSize size) const
    {
        const PageDocument& doc = preview_.Document();
        PaintRecordedPage(painter, doc.Page(page), doc.Setup(), size.width() / doc.Setup().PageWidth(),
                          &preview_.Layouts());
    }

    PrintPreview& preview_;
    PageThumbnails& owner_;
};

PageThumbnails::PageThumbnails(PrintPreview& preview, QWidget* parent)
    : QScrollArea(parent), preview_(preview), grid_(new ThumbnailGrid(preview, *this))
{
    setObjectName(QStringLiteral("ikony"));
    setWidget(grid_);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &PageThumbnails::ThumbnailMouseDown, &preview_, &PrintPreview::SetCurrentPage);
    // Queued: a page shown again is painted before the thumbnails are.
    connect(&preview_, &PrintPreview::CurrentPageChanged, grid_, [this] {
        grid_->update();
        ShowCurrentPage();
    }, Qt::QueuedConnection);
}

void PageThumbnails::Refresh()
{
    // The casts rest on grid_ being set once, in the constructor, to a ThumbnailGrid.
    static_cast<ThumbnailGrid*>(grid_)->Relayout();
    ShowCurrentPage();
}

void PageThumbnails::ShowCurrentPage()
{
    const QRect cell = static_cast<ThumbnailGrid*>(grid_)->CellRect(preview_.Document().CurrentPage());
    const int margin = ThumbnailGrid::Spacing;
    // Half the cell plus the spacing around its centre asks for the whole cell with its border.
    ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + margin, cell.height() / 2 + margin);
}

// The thumbnails follow the strip's width, which a scroll bar coming or
// going changes too.
bool PageThumbnails::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        static_cast<ThumbnailGrid*>(grid_)->Relayout();
    return QScrollArea::viewportEvent(event);
}

int PageThumbnails::PageAt(QPoint point) const
{
    const auto* grid = static_cast<const ThumbnailGrid*>(grid_);
    for (int p = 1; p <= preview_.Document().PageCount(); ++p)
        if (grid->CellRect(p).contains(point))
            return p;
    return 0;
}

// --- orientation picture ---

OrientationImage::OrientationImage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orientacja"));
    setMinimumSize(40, 40);
}

void OrientationImage::SetLandscape(bool landscape)
{
    landscape_ = landscape;
    update();
    // Emitted even when the value stays the same; PrintPreview::SetLandscape, in contrast, returns
    // early then.
    Q_EMIT OrientationSet(landscape);
}

void OrientationImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int side = std::min(width(), height()) - 4;
    // Multiplied first, as 210 / 297 alone is 0 in whole numbers: a side of 44 gives 44 x 31.
    const QSize page = landscape_ ? QSize(side, side * 210 / 297) : QSize(side * 210 / 297, side);
    const QRect r((width() - page.width()) / 2, (height() - page.height()) / 2, page.width(), page.height());
    painter.fillRect(r.translated(2, 2), Qt::darkGray);
    painter.fillRect(r, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(r);
    // A few lines of "text" show which way the page reads.
    for (int i = 1; i <= 4; ++i) {
        const int y = r.top() + i * r.height() / 6;
        painter.drawLine(r.left() + 4, y, r.right() - 4, y);
    }
}

void OrientationImage::mousePressEvent(QMouseEvent*)
{
    SetLandscape(!landscape_);
}

} // namespace quib
