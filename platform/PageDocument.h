#pragma once
// The pages of a printout, recorded in millimetres: what the preview shows
// and what a print job prints. A document is never without a page: clearing
// leaves one empty page, page 1, on which drawing goes.

#include "platform/PageCanvas.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quib {

// The pages of a printout that can be drawn one at a time, from data it
// holds itself: a page is drawn on a canvas in the state the page before it
// left the canvas (page 1: the state the build handed over).
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual void DrawPage(int page, PageCanvas& canvas) const = 0;
    // Page `page` run on a canvas that keeps nothing, for the state it
    // leaves the canvas in, which must be the state DrawPage leaves.
    virtual void PassPage(int page, PageCanvas& canvas) const { DrawPage(page, canvas); }
};

// The paper and the printer's unprintable offsets, in millimetres.
struct PageSetup {
    double PaperWidth = 210;   // portrait
    double PaperHeight = 297;
    bool Landscape = false;
    double MarginLeft = 0;     // unprintable offsets of the printer
    double MarginTop = 0;
    double MarginRight = 0;
    double MarginBottom = 0;
    // The preview's own bottom margin, against which the lists break pages.
    double PreviewBottomMargin = 25;

    double PageWidth() const { return Landscape ? PaperHeight : PaperWidth; }
    double PageHeight() const { return Landscape ? PaperWidth : PaperHeight; }
    double PrintableWidth() const { return PageWidth() - MarginLeft - MarginRight; }
    double PrintableHeight() const { return PageHeight() - MarginTop - MarginBottom; }
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// What the printouts draw on: pages to clear, add and choose, and a canvas
// on the current page.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    virtual PageCanvas& Canvas() = 0;
    virtual void ClearPages() = 0;          // one empty page, the current one
    virtual void AddPage() = 0;             // a new last page, the current one
    virtual void SetCurrentPage(int page) = 0; // 1-based; out of range is ignored
    virtual int CurrentPage() const = 0;
    virtual int PageCount() const = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual QString Title() const = 0;
    virtual const PageSetup& Setup() const = 0;
    // Thumbnails shown per row.
    virtual void SetGridWidth(int columns) = 0;
    // Pages 1 .. PageCount() are those of the source, drawn from the
    // canvas's present state on: here every one now, in turn, on the
    // canvas, which is left as the last page leaves it and on page 1.
    virtual void DrawPagesOf(std::shared_ptr<const PageSource> source);
};

struct RecordedPage {
    QList<DrawOp> Ops;
};

class PageDocument : public PrintSurface {
public:
    explicit PageDocument(const TextMeasurer& measurer = StandardTextMeasurer());
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    PageCanvas& Canvas() override { return canvas_; }
    void ClearPages() override;
    void AddPage() override;
    void SetCurrentPage(int page) override;
    // Empties page n (1-based) and makes it the current page; out of range is ignored.
    void ClearPage(int page);
    int CurrentPage() const override { return current_; }
    int PageCount() const override { return int(pages_.size()); }
    void SetTitle(const QString& title) override { title_ = title; }
    QString Title() const override { return title_; }
    const PageSetup& Setup() const override { return setup_; }
    void SetSetup(const PageSetup& setup) { setup_ = setup; }
    void SetGridWidth(int columns) override { gridWidth_ = columns; }
    int GridWidth() const { return gridWidth_; }

    // Kept, and each page drawn when it is first asked for, so a printout
    // of hundreds of pages shows its first at once. The canvas is left as
    // the build handed it over.
    void DrawPagesOf(std::shared_ptr<const PageSource> source) override;

    // Page n, 1-based, drawn first if it was not yet: one thread at a time.
    const RecordedPage& Page(int page) const;
    // How many pages are drawn, for the tests of drawing on demand.
    int DrawnPageCount() const;

private:
    void Aim();
    // Draws every page not drawn yet and lets the source go.
    void DrawRest();
    void DrawPending(int page) const;
    // An emptied page of an earlier build, else a new one.
    RecordedPage Spare();

    RecordingCanvas canvas_;
    // Pages are drawn on a canvas of their own, so the document's stays as
    // the build left it whatever order they are asked for in.
    mutable RecordingCanvas pageCanvas_;
    mutable QList<RecordedPage> pages_;
    std::shared_ptr<const PageSource> source_;
    // Per page (index page - 1): drawn yet, and the state it starts from
    // where known; one more state for after the last page.
    mutable std::vector<bool> drawn_;
    mutable std::vector<std::optional<CanvasState>> starts_;
    QList<RecordedPage> spare_;
    int current_ = 1;
    QString title_;
    PageSetup setup_;
    int gridWidth_ = 4;
};

// Counts pages and draws nothing: for measuring how long a layout takes.
class NullSurface : public PrintSurface {
public:
    explicit NullSurface(const TextMeasurer& measurer, const PageSetup& setup = {})
        : canvas_(measurer), setup_(setup) {}
    PageCanvas& Canvas() override { return canvas_; }
    void ClearPages() override { pages_ = 1; current_ = 1; }
    void AddPage() override { current_ = ++pages_; }
    void SetCurrentPage(int page) override { if (page >= 1 && page <= pages_) current_ = page; }
    int CurrentPage() const override { return current_; }
    int PageCount() const override { return pages_; }
    void SetTitle(const QString& title) override { title_ = title; }
    QString Title() const override { return title_; }
    const PageSetup& Setup() const override { return setup_; }
    void SetGridWidth(int) override {}
    int OpCount() const { return canvas_.OpCount(); }

private:
    NullCanvas canvas_;
    PageSetup setup_;
    int pages_ = 1;
    int current_ = 1;
    QString title_;
};

} // namespace quib
