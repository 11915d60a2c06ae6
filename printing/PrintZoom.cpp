/*
 * Works out the zoom percentage for a choice in the zoom box. FitZoom must run first, as
 * ZoomForItem takes its two fits and either picks one or parses the item's own text. An empty
 * result means there is no zoom to apply.
 */
#include "printing/PrintZoom.h"

#include "school/Messages.h"
#include "school/TextHelpers.h"

#include <cmath>

namespace quib {

// Positions matter: ZoomForItem and the ZoomItem constants go by index.
QStringList ZoomItems()
{
    return {QStringLiteral("10%"),  QStringLiteral("25%"),  QStringLiteral("50%"),     QStringLiteral("75%"),
            QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),    QStringLiteral("300%"),
            QStringLiteral("400%"), QStringLiteral("Inny..."), QStringLiteral("cała strona"),
            QStringLiteral("szerokość strony")};
}

ZoomFit FitZoom(int previewWidth, int previewHeight, double pageWidthInches, double pageHeightInches,
                double screenDpi, int gutter, int shadow)
{
    auto fit = [&](int size, double inches) {
        // With 8 inches at 96 dpi and gutter and shadow of 16 each, 768 + 32 + 100 = 900, so a 900
        // wide preview gives 100.
        const double denominator = inches * screenDpi + gutter + shadow + 100;
        return denominator > 0 ? int(std::lround(size * 100.0 / denominator)) : 100;
    };
    return {fit(previewWidth, pageWidthInches), fit(previewHeight, pageHeightInches)};
}

std::optional<int> ZoomForItem(int item, const QString& itemText, const ZoomFit& fit)
{
    if (item >= 0 && item <= 8) {
        // Drops the final percent sign: "150%" gives 150.
        const qint32 value = ParseNonNegativeInt(itemText.left(itemText.size() - 1));
        if (value == NotANumber)
            return std::nullopt;
        return int(value);
    }
    if (item == ZoomItemWholePage)
        return fit.Width < fit.Height ? fit.Width : fit.Height;
    if (item == ZoomItemPageWidth)
        return fit.Width;
    return std::nullopt;
}

} // namespace quib
