#pragma once
// A data set with the session's signals and nothing else, for a page built on
// the session without the project commands around it.
#include "school/ProjectData.h"
#include "school/ProjectEvents.h"

namespace quib::test {

class ProjectEventsStub : public ProjectEvents {
public:
    explicit ProjectEventsStub(ProjectData data = {})
        : data_(std::move(data))
    {
    }
    ProjectData& Data() override { return data_; }
    // A load: the whole data set replaced, then the listeners told.
    void Replace(ProjectData data)
    {
        data_ = std::move(data);
        Q_EMIT ProjectReplaced();
    }

private:
    ProjectData data_;
};

} // namespace quib::test
