#pragma once
// A screen of a chosen width for the life of the object.

#include "platform/Screen.h"

namespace quib::test {

class FixedScreen : public ScreenInfo {
public:
    explicit FixedScreen(int width) : width_(width), previous_(InstallScreenInfo(this)) {}
    ~FixedScreen() override { InstallScreenInfo(previous_); }
    FixedScreen(const FixedScreen&) = delete;
    FixedScreen& operator=(const FixedScreen&) = delete;

    int ScreenWidth() const override { return width_; }
    void SetWidth(int width) { width_ = width; }

private:
    int width_;
    ScreenInfo* previous_;
};

} // namespace quib::test
