#include "platform/PageDocument.h"

namespace quib {

PageDocument::PageDocument(const TextMeasurer& measurer) : canvas_(measurer)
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
    pages_.clear();
    pages_.append(RecordedPage{});
    current_ = 1;
    Aim();
}

void PageDocument::AddPage()
{
    pages_.append(RecordedPage{});
    current_ = int(pages_.size());
    Aim();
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
    pages_[page - 1].Ops.clear();
    SetCurrentPage(page);
}

} // namespace quib
