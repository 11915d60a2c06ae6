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
    // The pages are emptied but keep their memory for the next build, which
    // mostly draws as many operations again: a rebuild of hundreds of pages
    // then neither frees nor grows them.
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
    pages_[page - 1].Ops.clear();
    SetCurrentPage(page);
}

} // namespace quib
