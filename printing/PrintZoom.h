#pragma once
// The zoom box of the print page: its items and the zoom each one gives.

#include <QString>
#include <QStringList>

#include <optional>

namespace quib {

inline constexpr int ZoomItemOther = 9;      // "Inny...", or the current zoom
inline constexpr int ZoomItemWholePage = 10; // "cała strona"
inline constexpr int ZoomItemPageWidth = 11; // "szerokość strony"

QStringList ZoomItems();

// The zooms that fit the page into the preview by width and by height.
struct ZoomFit {
    int Width = 100;
    int Height = 100;
};
// w = round(previewWidth x 100 / (page width in inches x screen dpi + gutter
// + shadow + 100)); h the same with the heights.
ZoomFit FitZoom(int previewWidth, int previewHeight, double pageWidthInches, double pageHeightInches,
                double screenDpi, int gutter, int shadow);

// The zoom an item gives: items 0..8 their percentage, "cała strona" the
// smaller fit (the height's when equal), "szerokość strony" the width's fit;
// item 9 changes nothing.
std::optional<int> ZoomForItem(int item, const QString& itemText, const ZoomFit& fit);

// Item 9's text after a zoom change.
inline QString ZoomText(int zoom) { return QString::number(zoom) + QLatin1Char('%'); }

} // namespace quib
