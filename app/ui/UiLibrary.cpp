// Anchors the window library so it builds before any window exists.
namespace quib { void QuibUiLibraryAnchor() {} }
