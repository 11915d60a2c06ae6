#pragma once
// The width of the screen behind an interface, so that what depends on it
// (panels shown only on wide screens) can be tested at any width. Without an
// installed source the primary screen answers.

namespace quib {

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual int ScreenWidth() const = 0;
};

// Installs the source (not owned); returns the one installed before.
ScreenInfo* InstallScreenInfo(ScreenInfo* screen);
ScreenInfo* CurrentScreenInfo();

// The installed source's width; else the primary screen's full width; else
// 1024 when there is no screen at all.
int ScreenWidth();

} // namespace quib
