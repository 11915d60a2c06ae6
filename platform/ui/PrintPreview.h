#pragma once
// The print preview: the current page of a page document at a zoom, with
// mouse events in millimetres; the page thumbnails; the orientation picture.

#include "platform/PageDocument.h"
#include "platform/PrintFonts.h"

#include <QPointF>
#include <QScrollArea>
#include <QWidget>

namespace quib {

class PreviewPageView;

class PrintPreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int MinZoom = 10;
    static constexpr int MaxZoom = 500;
    static constexpr int ZoomIncrement = 10;
    static constexpr int Gutter = 20;      // free pixels around the page
    static constexpr int ShadowWidth = 3;

    explicit PrintPreview(PageDocument& document, QWidget* parent = nullptr);

    PageDocument& Document() { return document_; }
    int Zoom() const { return zoom_; }
    // Clamped to the limits; emits ZoomChanged when the zoom changes.
    void SetZoom(int zoom);
    bool Landscape() const { return document_.Setup().Landscape; }
    // Turns the page; emits OrientationChanged when it changes.
    void SetLandscape(bool landscape);
    // Takes the printer's paper and offsets, keeping the preview's orientation.
    void AdoptPrinterPage(const PageSetup& page);
    int CurrentPage() const { return document_.CurrentPage(); }
    void SetCurrentPage(int page);
    // The document changed: show it again.
    void Refresh();
    // Screen pixels per inch of the page's zoom 100.
    double ScreenDpi() const;
    // The page's pixel size at the current zoom.
    QSize PagePixelSize() const;
    // The texts of the pages laid out once, for the page and the thumbnails
    // (the thumbnails show the page's texts again, and a click on an option
    // mostly the texts of the click before).
    TextLayouts& Layouts() { return layouts_; }

Q_SIGNALS:
    void ZoomChanged(int oldZoom, int newZoom);
    void OrientationChanged(bool landscape);
    void CurrentPageChanged(int page);
    void PageMouseDown(int page, QPointF mm, Qt::MouseButton button);
    void PageMouseMove(int page, QPointF mm, Qt::MouseButtons buttons);
    void PageMouseUp(int page, QPointF mm, Qt::MouseButton button);

private:
    friend class PreviewPageView;
    PageDocument& document_;
    TextLayouts layouts_;
    PreviewPageView* view_;
    int zoom_ = 100;
};

// The pages in a grid of GridWidth per row; a press chooses a page.
class PageThumbnails : public QScrollArea {
    Q_OBJECT
public:
    explicit PageThumbnails(PrintPreview& preview, QWidget* parent = nullptr);
    // Re-reads the document's page count and grid width; the current
    // page's thumbnail is brought into view.
    void Refresh();
    // Scrolls the strip so the current page's thumbnail is in view.
    void ShowCurrentPage();
    // The page under a point of the inner widget, 0 for none.
    int PageAt(QPoint point) const;
    QWidget* Grid() const { return grid_; }

Q_SIGNALS:
    void ThumbnailMouseDown(int page);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    class ThumbnailGrid;
    PrintPreview& preview_;
    QWidget* grid_;
};

// A small picture of the page in its orientation; a click turns it.
class OrientationImage : public QWidget {
    Q_OBJECT
public:
    explicit OrientationImage(QWidget* parent = nullptr);
    bool Landscape() const { return landscape_; }
    // Emits OrientationSet.
    void SetLandscape(bool landscape);
    QSize sizeHint() const override { return {48, 48}; }

Q_SIGNALS:
    void OrientationSet(bool landscape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool landscape_ = false;
};

} // namespace quib
