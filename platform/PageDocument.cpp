#include "platform/PageDocument.h"

#include <algorithm>

namespace quib {

void PrintSurface::DrawPagesOf(std::shared_ptr<const PageSource> source)
{
    for (int p = 1; p <= PageCount(); ++p) {
        SetCurrentPage(p);
        source->DrawPage(p, Canvas());
    }
    SetCurrentPage(1);
}

PageDocument::PageDocument(const TextMeasurer& measurer) : canvas_(measurer), pageCanvas_(measurer)
{
    pages_.append(RecordedPage{});
    Aim();
}

void PageDocument::Aim()
{
    canvas_.SetTarget(&pages_[current_ - 1].Ops);
}

void PageDocument::ClearPages()
{
    // The pages are emptied but keep their memory for the next build, which
    // mostly draws as many operations again: a rebuild of hundreds of pages
    // then neither frees nor grows them.
    source_.reset();
    drawn_.clear();
    starts_.clear();
    for (RecordedPage& page : pages_) {
        page.Ops.clear();
        spare_.append(std::move(page));
    }
    pages_.clear();
    pages_.append(Spare());
    current_ = 1;
    Aim();
}

void PageDocument::AddPage()
{
    DrawRest();
    pages_.append(Spare());
    current_ = int(pages_.size());
    Aim();
}

RecordedPage PageDocument::Spare()
{
    if (spare_.isEmpty())
        return {};
    RecordedPage page = std::move(spare_.last());
    spare_.removeLast();
    return page;
}

void PageDocument::SetCurrentPage(int page)
{
    if (page < 1 || page > pages_.size())
        return;
    current_ = page;
    Aim();
}

void PageDocument::ClearPage(int page)
{
    if (page < 1 || page > pages_.size())
        return;
    DrawRest();
    pages_[page - 1].Ops.clear();
    SetCurrentPage(page);
}

void PageDocument::DrawPagesOf(std::shared_ptr<const PageSource> source)
{
    DrawRest();
    const size_t count = size_t(pages_.size());
    for (RecordedPage& page : pages_)
        page.Ops.clear();
    source_ = std::move(source);
    drawn_.assign(count, false);
    starts_.assign(count + 1, std::nullopt);
    starts_[0] = canvas_.State();
    SetCurrentPage(1);
}

const RecordedPage& PageDocument::Page(int page) const
{
    DrawPending(page);
    return pages_[page - 1];
}

int PageDocument::DrawnPageCount() const
{
    if (!source_)
        return int(pages_.size());
    return int(std::count(drawn_.begin(), drawn_.end(), true));
}

void PageDocument::DrawPending(int page) const
{
    if (!source_ || page < 1 || size_t(page) > drawn_.size() || drawn_[size_t(page - 1)])
        return;
    // The state page `page` starts from is the one the page before left:
    // the pages between the last known state and it are run on a canvas
    // that keeps nothing, which is much cheaper than recording them.
    size_t known = size_t(page - 1);
    while (!starts_[known])
        --known;
    for (size_t q = known; q + 1 < size_t(page); ++q) {
        NullCanvas pass(pageCanvas_.Measurer());
        pass.SetState(*starts_[q]);
        source_->PassPage(int(q + 1), pass);
        starts_[q + 1] = pass.State();
    }
    pageCanvas_.SetState(*starts_[size_t(page - 1)]);
    pageCanvas_.SetTarget(&pages_[page - 1].Ops);
    source_->DrawPage(page, pageCanvas_);
    pageCanvas_.SetTarget(nullptr);
    starts_[size_t(page)] = pageCanvas_.State();
    drawn_[size_t(page - 1)] = true;
}

void PageDocument::DrawRest()
{
    if (!source_)
        return;
    for (int p = 1; p <= int(drawn_.size()); ++p)
        DrawPending(p);
    source_.reset();
    drawn_.clear();
    starts_.clear();
}

} // namespace quib
